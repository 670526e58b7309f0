#pragma once
namespace sg {
class Registry;
// Registers every component type of the game (battle, enemies, towers, ...).
void register_game_components(Registry& registry);
}  // namespace sg
