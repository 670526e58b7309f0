#include "battle/EnemyNumber.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "battle/GameManager.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turner.h"
#include "platform/fields.h"
#include "platform/store.h"

namespace sg {

namespace {

constexpr int kKinds = 23;
constexpr int kCounters = 25;

// One row of the wave table: what a wave of that kind starts from before scaling.
struct WaveRow {
    int enemies;
    int health;
    int gold;
    float speed;
};

// Indexed by kind (waweNum mod 23). Kinds 5 and 18 are only played at exactly wave 5 and 18.
constexpr WaveRow kWaveTable[kKinds] = {
    {1, 7000, 700, 2.0f},  // 0: the big boss, wave 23
    {2, 30, 50, 1.0f},     {3, 35, 50, 1.0f},    {5, 40, 50, 1.0f},    {7, 45, 50, 1.0f},
    {1, 500, 300, 1.0f},   // 5: boss
    {15, 40, 50, 1.3f},    {20, 40, 50, 1.2f},   {10, 60, 50, 1.5f},   {5, 100, 50, 1.5f},
    {7, 70, 50, 1.5f},     {10, 75, 50, 1.5f},
    {1, 1300, 300, 1.0f},  // 12: boss
    {20, 80, 100, 1.0f},   {15, 94, 100, 1.0f},  {3, 200, 100, 1.5f},  {5, 200, 100, 1.5f},
    {7, 200, 100, 1.5f},
    {1, 5000, 500, 1.5f},  // 18: boss
    {15, 160, 125, 1.5f},  {20, 170, 100, 1.5f}, {10, 210, 125, 1.5f}, {5, 400, 125, 1.5f},
};

// Kind a counts its spawns in counter a - 1; kind 0, the last wave of the cycle, in counter 22.
int counter_of(int kind) { return kind == 0 ? kKinds - 1 : kind - 1; }

// How much harder a wave gets for one counter: a kind seen once before doubles it, and so on up
// to five times from the fifth repeat on. Counters at 0 or below leave the wave alone.
struct Scaling {
    int factor;
    float added;
};
Scaling scaling_for(int counter) {
    if (counter <= 0) return {0, 0};
    if (counter == 1) return {2, 1.0f};
    if (counter == 2) return {3, 1.5f};
    if (counter == 3) return {4, 2.5f};
    return {5, 3.5f};
}

// The tutorial wave: always the same six enemies, in the tutorial's own look.
constexpr int kTutorialEnemies = 6;
constexpr int kTutorialHealth = 60;
constexpr int kTutorialGold = 100;
constexpr float kTutorialSpeed = 1.0f;
constexpr int kTutorialLook = 22;

// The boss's two attachments sit at fixed heights, whatever the template says.
constexpr std::size_t kLiftLow = 24;
constexpr std::size_t kLiftHigh = 25;
constexpr float kLiftShiftX = -0.3f;

// Later passes through the cycle multiply the counts and values; past the int range they stay at
// its edge rather than wrap round into nonsense.
int saturating_multiply(int value, int factor) {
    const std::int64_t product = static_cast<std::int64_t>(value) * factor;
    return static_cast<int>(std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

void lift(Object& enemy, std::size_t index, float height, float shift_x) {
    if (Object* attachment = enemy.child(index)) {
        const vec3 at = enemy.position();
        attachment->set_position(vec3(at.x + shift_x, height, at.z));
    }
}

}  // namespace

std::string_view EnemyNumber::enemy_name(int index, char (&buffer)[24]) {
    constexpr char kPrefix[] = "Enemy(";
    constexpr std::size_t kPrefixLength = sizeof(kPrefix) - 1;
    std::memcpy(buffer, kPrefix, kPrefixLength);
    char* end = std::to_chars(buffer + kPrefixLength, buffer + sizeof(buffer) - 1, index).ptr;
    *end++ = ')';
    return std::string_view(buffer, static_cast<std::size_t>(end - buffer));
}

Object* EnemyNumber::find_enemy(int index) const {
    char name[24];
    if (index < 0 || index >= kRegistrySize) return scene().find(enemy_name(index, name));
    KeptFind& found = found_[static_cast<std::size_t>(index)];
    return found.holds(scene()) ? found.found() : found.find(scene(), enemy_name(index, name));
}

bool EnemyNumber::finds_unchanged_since_places(int count) const {
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!found_[at].holds(scene()) || found_[at].stamp() != places_stamps_[at]) return false;
    }
    return true;
}

const EnemyNumber::Places& EnemyNumber::places(int count) const {
    count = std::clamp(count, 0, kRegistrySize);
    PlacesTaken& taken = places_taken_;
    const std::uint64_t epoch = scene().find_epoch();
    if (taken.epoch != 0 && taken.epoch != epoch && taken.count == count && finds_unchanged_since_places(count))
        taken.epoch = epoch;
    if (taken.epoch == epoch && taken.count == count && taken.one_parent &&
        (!taken.parent || taken.parent->children_moved() == taken.moves))
        return places_;
    taken = PlacesTaken{epoch, count, true, nullptr, 0};
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        Object* enemy = find_enemy(i);
        places_.enemy[at] = enemy;
        places_stamps_[at] = found_[at].stamp();
        if (!enemy) continue;
        const vec3 p = enemy->position();
        places_.x[at] = p.x;
        places_.y[at] = p.y;
        places_.z[at] = p.z;
        if (!any) taken.parent = enemy->parent();
        else if (enemy->parent() != taken.parent) taken.one_parent = false;
        any = true;
    }
    if (any && !taken.parent) taken.one_parent = false;  // a root has no parent to count its moves
    if (taken.parent) taken.moves = taken.parent->children_moved();
    return places_;
}

void EnemyNumber::on_first_frame() {
    // the counters belong to this scene: a reloaded battle plays the table unscaled again
    x.assign(kCounters, -1);
    target.resize(kRegistrySize);
    waweNum = scene().store().get_int("WaweNumber", 1);
    // the label tells the wave the next start plays from the first frame on, not only after it
    if (waveNummmm) waveNummmm->text = std::to_string(waweNum);
    if (Object* manager = scene().find("GameManager")) GM = manager->get<GameManager>();
}

namespace {
// The row a wave number plays, or none. A negative wave number keeps its sign and matches no row;
// the two mid-cycle bosses come only at exactly waves 5 and 18, never on a later pass.
const WaveRow* row_for(int wave_number) {
    const int a = wave_number % kKinds;
    if (a >= 0 && a <= 4) return &kWaveTable[a];
    if (wave_number == 5) return &kWaveTable[5];
    if (a >= 6 && a <= 17) return &kWaveTable[a];
    if (wave_number == 18) return &kWaveTable[18];
    if (a < 19) return nullptr;
    return &kWaveTable[a];
}
}  // namespace

int EnemyNumber::next_wave(int wave_number) {
    if (wave_number < std::numeric_limits<int>::max()) return wave_number + 1;
    return wave_number % kKinds + 1;
}

void EnemyNumber::tutorial_row(int& enemies, int& health) {
    enemies = kTutorialEnemies;
    health = kTutorialHealth;
}

bool EnemyNumber::table_row(int wave_number, int& enemies, int& health) {
    const WaveRow* row = row_for(wave_number);
    if (!row) return false;
    enemies = row->enemies;
    health = row->health;
    return true;
}

// Every kind already seen more than once in this scene makes a wave harder again.
void EnemyNumber::scale(int& enemies, int& health, int& gold, float& walking_speed) const {
    for (int c : x) {
        const Scaling scaling = scaling_for(c);
        if (scaling.factor == 0) continue;
        enemies = saturating_multiply(enemies, scaling.factor);
        health = saturating_multiply(health, scaling.factor);
        gold = saturating_multiply(gold, scaling.factor);
        walking_speed += scaling.added;
    }
    // every per-enemy table of the game has room for this many enemies and no more
    enemies = std::min(enemies, kRegistrySize);
}

bool EnemyNumber::upcoming(int wave_number, int& enemies, int& health) const {
    const WaveRow* row = row_for(wave_number);
    if (!row) return false;
    enemies = row->enemies;
    health = row->health;
    int gold = row->gold;
    float walking_speed = row->speed;
    scale(enemies, health, gold, walking_speed);
    return true;
}

void EnemyNumber::CreateEnemy() {
    const int a = waweNum % kKinds;
    const WaveRow* row = row_for(waweNum);
    if (!row) return;

    enemNum = row->enemies;
    healthScore = row->health;
    enemGold = row->gold;
    speed = row->speed;

    Creation();

    // counted after the spawn, so the scaling above saw how often the kind had come before
    const auto counter = static_cast<std::size_t>(counter_of(a));
    if (counter < x.size() && x[counter] < std::numeric_limits<int>::max()) ++x[counter];
}

void EnemyNumber::Creation() {
    const int a = waweNum % kKinds;  // CreateEnemy only gets here with a row, so 0 to 22

    scale(enemNum, healthScore, enemGold, speed);

    if (waveNummmm) waveNummmm->text = std::to_string(waweNum);

    if (enemNum < 1) return;
    for (int i = 0; i < enemNum; ++i) {
        Object* enemy = spawn_enemy(i);
        if (!enemy) return;
        waweNum %= kKinds;
        if (Object* look = enemy->child(static_cast<std::size_t>(a))) look->set_active(true);
        if (a == 0 || a == 18) {
            lift(*enemy, kLiftLow, 3.8f, 0);
            lift(*enemy, kLiftHigh, 4.46f, kLiftShiftX);
        } else if (a == 5) {
            lift(*enemy, kLiftLow, 1.5f, 0);
            lift(*enemy, kLiftHigh, 2.16f, kLiftShiftX);
        } else if (a == 12) {
            lift(*enemy, kLiftLow, 1.8f, 0);
            lift(*enemy, kLiftHigh, 2.46f, kLiftShiftX);
        }
    }
    // slots from enemNum upward keep the earlier waves' references; nothing reads them
}

void EnemyNumber::Tutorial() {
    enemNum = kTutorialEnemies;
    healthScore = kTutorialHealth;
    enemGold = kTutorialGold;
    speed = kTutorialSpeed;
    for (int i = 0; i < enemNum; ++i) {
        Object* enemy = spawn_enemy(i);
        if (!enemy) break;
        if (Object* look = enemy->child(kTutorialLook)) look->set_active(true);
    }
    tutorial = true;
}

Object* EnemyNumber::spawn_enemy(int index) {
    if (!enemPrefab) return nullptr;
    // one behind the other along the path's first leg, which runs along +z: enemy 0 leads
    const vec3 place(1.52f, 0.0f, 101.6f - static_cast<float>(index));
    Object* enemy = scene().spawn(*enemPrefab, place, enemPrefab->rotation(), allEnem.get());
    if (static_cast<std::size_t>(index) < target.size()) target[static_cast<std::size_t>(index)] = enemy;
    char name[24];
    enemy->set_name(std::string(enemy_name(index, name)));
    if (auto* health = enemy->get<EnemyHealth>()) {
        health->LevelOneEnemyHealth = static_cast<float>(healthScore);
        health->enemyGold = enemGold;
    }
    if (auto* turner = enemy->get<Turner>()) turner->speed = speed;
    return enemy;
}

void EnemyNumber::describe(Fields<EnemyNumber>& f) {
    f.field("enemPrefab", &EnemyNumber::enemPrefab);
    f.field("allEnem", &EnemyNumber::allEnem);
    f.field("waweNum", &EnemyNumber::waweNum);
    f.field("target", &EnemyNumber::target);
    f.field("enemNum", &EnemyNumber::enemNum);
    f.field("GM", &EnemyNumber::GM);
    f.field("healthScore", &EnemyNumber::healthScore);
    f.field("enemGold", &EnemyNumber::enemGold);
    f.field("speed", &EnemyNumber::speed);
    f.field("tutorial", &EnemyNumber::tutorial);
    f.field("x", &EnemyNumber::x);
    f.field("waveNummmm", &EnemyNumber::waveNummmm);
    f.operation("CreateEnemy", &EnemyNumber::CreateEnemy);
    f.operation("Tutorial", &EnemyNumber::Tutorial);
}

SG_COMPONENT(EnemyNumber)

}  // namespace sg
