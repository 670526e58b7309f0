// The game's component types, by the names the scene files use. Each subsystem adds its own here.
#include "engine/Registry.h"

namespace sg {

void register_game_components(Registry& /*registry*/) {}

}  // namespace sg
