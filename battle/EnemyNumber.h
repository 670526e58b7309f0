#pragma once
// The wave spawner on "GameManager/EnemyScript": picks the wave's row of the wave table, scales it
// by how often wave kinds were spawned in this scene, and spawns the enemies as "Enemy(i)" under
// "AllEnemies". Its names and public fields are the enemy registry the rest of the game reads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kept_find.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class GameManager;

class EnemyNumber : public Component {
public:
    // The registry holds this many enemies; every per-enemy table of the game has this size.
    static constexpr int kRegistrySize = 100;

    ObjectRef enemPrefab;       // the enemy template
    ObjectRef allEnem;          // "AllEnemies"
    int waweNum = 1;            // the current wave number (reduced modulo 23 at the spawn)
    std::vector<ObjectRef> target = std::vector<ObjectRef>(kRegistrySize);  // slot i: enemy i of the latest wave
    int enemNum = 0;            // enemies of the current wave; 0 until the first wave
    Ref<GameManager> GM;        // looked up on the first frame; not otherwise used
    int healthScore = 0;        // starting health of the wave's enemies, after scaling
    int enemGold = 0;           // gold per coin of the current wave, after scaling
    float speed = 0;            // walking speed of the wave's enemies, after scaling
    bool tutorial = false;      // set once the tutorial wave has been spawned
    std::vector<int> x = std::vector<int>(25, -1);  // repeat counters, one per wave kind
    Ref<Label> waveNummmm;      // the wave number shown to the player

    void on_first_frame() override;
    void CreateEnemy();
    void Tutorial();

    // "Enemy(" + i + ")", written into a caller's buffer so the per-frame scans allocate nothing.
    static std::string_view enemy_name(int index, char (&buffer)[24]);
    // What a global find of "Enemy(i)" gives now: the shown enemy of that name created first, or
    // null when it is gone or hidden. Every tower scans the registry every frame; a find is made
    // again only once something it could see has changed (see KeptFind).
    Object* find_enemy(int index) const;
    // Where the registry's enemies stand, for the towers that measure their distance to each of
    // them every frame: place i holds what find_enemy(i) gives and its world position. Taken again
    // only once an enemy came, went, was shown or hidden or moved.
    struct Places {
        std::array<Object*, kRegistrySize> enemy{};
        std::array<float, kRegistrySize> x{};
        std::array<float, kRegistrySize> y{};
        std::array<float, kRegistrySize> z{};
    };
    // The places below `count` (at most kRegistrySize) are filled in.
    const Places& places(int count) const;
    // The wave table's unscaled count and health for a wave number; false when it spawns nothing.
    static bool table_row(int wave_number, int& enemies, int& health);
    // The wave number after `wave_number`. Only the kind (the number mod 23) decides a wave, so at
    // the int limit the cycle goes on from the kind that follows instead of stopping there.
    static int next_wave(int wave_number);
    // What a start with this wave number would spawn now: the row scaled by this scene's counters.
    bool upcoming(int wave_number, int& enemies, int& health) const;
    // The guided first battle's own wave, which the start button plays while the tutorial runs.
    static void tutorial_row(int& enemies, int& health);

    static const TypeInfo& static_type();
    static void describe(Fields<EnemyNumber>& f);

private:
    void Creation();
    void scale(int& enemies, int& health, int& gold, float& walking_speed) const;
    // Enemy i of a wave: spawned, named, placed and given the wave's health, gold and speed.
    Object* spawn_enemy(int index);

    mutable std::array<KeptFind, kRegistrySize> found_{};
    // What the kept places were taken at: the find epoch, the count and the enemies' one parent
    // with its count of children's moves. Enemies under several parents, or under none, are
    // taken again at every call. A find epoch that moved only for other names (a projectile
    // spawned or gone) leaves them.
    struct PlacesTaken {
        std::uint64_t epoch = 0;  // 0: never
        int count = 0;
        bool one_parent = false;
        const Object* parent = nullptr;
        std::uint32_t moves = 0;
    };
    mutable Places places_;
    mutable PlacesTaken places_taken_;
    mutable std::array<std::uint64_t, kRegistrySize> places_stamps_{};  // each find's stamp then
    bool finds_unchanged_since_places(int count) const;
};

}  // namespace sg
