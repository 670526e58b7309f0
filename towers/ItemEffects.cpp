/*
 * Applies item effects to a tower named by the caller and to the enemies listed in `enemy`. An
 * operation that slows takes the elapsed seconds from open_window and hands them to slow_enemies,
 * which either changes speeds or closes the window. Others shrink the tower's marker or change its
 * stats behind a latch. Counters and latches share the array x, which on_first_frame must size
 * before any operation runs. The windows also share one start time, so opening one restarts the
 * elapsed time of the others.
 */
#include "towers/ItemEffects.h"

#include <cstdint>
#include <limits>

#include "battle/EnemyNumber.h"
#include "enemies/Turner.h"
#include "platform/fields.h"
#include "platform/time.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg {

namespace {

// Entries of x: the window counters and the once-only latches.
constexpr int kPoisonWindow = 1, kPoisonOpWindow = 2, kSlowWindow = 3, kSlowOpWindow = 4, kPoiStatWindow = 9;
constexpr int kAdAsLatch = 10, kAdSlowWindow = 11, kAdSlowLatch = 12, kAsSlowLatch = 13, kAsSlowWindow = 14;

// How far each marker shrinks a tower's chosen bar a call.
constexpr float kPoisonShrink = 0.005f, kPoisonOpShrink = 0.025f, kPoiSlowShrink = 0.0075f;
constexpr float kPoiAdShrink = 0.03f, kPoiAsShrink = 0.01f;

constexpr float kSlowWindowSeconds = 0.2f, kPoiSlowWindowSeconds = 0.25f;

// Adds in 64 bits so the sum cannot overflow before it is clamped: the largest int plus 7 stays
// the largest int.
int saturated_sum(std::int64_t a, std::int64_t b) {
    const std::int64_t sum = a + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

void ItemEffects::on_first_frame() {
    // Slots up to 14 are used, and they are indexed without a bounds check.
    x.assign(20, 0);
    if (Object* spawner = scene().find("GameManager/EnemyScript")) enemies_ = spawner->get<EnemyNumber>();
}

// Opens the operation's window if it is closed; the seconds since the shared window began.
float ItemEffects::open_window(int counter) {
    // Because `time` is shared, a slow window opened at 10.0 followed by a poison window opened at
    // 10.15 reads only 0.1 s at 10.25, and so is still inside its 0.2 s.
    const double clock = scene().time().clock();
    if (x[static_cast<std::size_t>(counter)] == 0) {
        time = static_cast<float>(clock);
        x[static_cast<std::size_t>(counter)] = 1;
    }
    return static_cast<float>(clock - time);
}

void ItemEffects::shrink_marker(Object* tower, float amount) {
    const auto* kule = tower ? tower->get<KuleHit>() : nullptr;
    Object* marker = kule ? kule->healthBarChoosen.get() : nullptr;
    if (!marker) return;  // a two-barrel tower, or a tower without its marker, shows nothing
    vec3 scale = marker->local_scale();
    // The amount is per call, not per second: at 0.025 a call, a y scale of 1 reaches about 0
    // after 40 calls.
    scale.y -= amount;
    marker->set_local_scale(scale);
}

// Inside the window each call slows every listed enemy again from its current speed; once the
// window is over a call closes it, so that the next one opens a new window.
template <class Speed>
void ItemEffects::slow_enemies(int counter, float t, float window, Speed inside) {
    // Without the spawner's counter no enemy is touched. The loop also stops at the end of
    // `enemy`, as enemNum may be larger than the list.
    const int count = enemies_ ? enemies_->enemNum : 0;
    for (int i = 0; i < count && i < static_cast<int>(enemy.size()); ++i) {
        Object* walking = enemy[static_cast<std::size_t>(i)].get();
        auto* turner = walking ? walking->get<Turner>() : nullptr;
        if (!turner) continue;
        const float s = turner->speed;
        // The call that opens the window has t at about 0 and normally slows nobody. After that
        // the cuts add up: under Slow, a speed of 1 becomes 0.8, then 0.6 on the next call.
        if (t > 0 && t <= window) {
            turner->speed = inside(s);
        } else if (t > window) {
            turner->speed = s;
            // Reached only through a listed enemy that has a Turner, so with none the window stays
            // open. t does not change during the loop, so the remaining enemies take this same
            // branch.
            x[static_cast<std::size_t>(counter)] = 0;
        }
    }
}

// Each stat change acts once in the component's life, and the latch is spent even on a name that
// is no firing tower.
template <class Change>
void ItemEffects::change_stats_once(int latch, const std::string& tower, Change change) {
    int& spent = x[static_cast<std::size_t>(latch)];
    if (spent != 0) return;
    spent = 1;
    Object* named = scene().find(tower);
    if (!named) return;
    if (auto* kule = named->get<KuleHit>()) change(kule->Ad, kule->As);
    else if (auto* multiple = named->get<MultipleTower>()) change(multiple->Ad, multiple->As);
}

void ItemEffects::Poison(const std::string& tower) {
    // Only slow_enemies clears counters, so the poison ones stay set and move the shared start
    // time just once.
    open_window(kPoisonWindow);
    shrink_marker(scene().find("AllTowers/" + tower), kPoisonShrink);
}

void ItemEffects::poisonOp(const std::string& tower) {
    open_window(kPoisonOpWindow);
    shrink_marker(scene().find("AllTowers/" + tower), kPoisonOpShrink);
}

void ItemEffects::poiAD(const std::string& tower) {
    open_window(kPoiStatWindow);
    // The name is looked up as given here, while Poison, poisonOp and poiSlow put "AllTowers/" in
    // front.
    shrink_marker(scene().find(tower), kPoiAdShrink);
}

void ItemEffects::poiAS(const std::string& tower) {
    open_window(kPoiStatWindow);
    shrink_marker(scene().find(tower), kPoiAsShrink);
}

void ItemEffects::Slow() {
    const float t = open_window(kSlowWindow);
    slow_enemies(kSlowWindow, t, kSlowWindowSeconds, [](float s) { return s - 0.2f; });
}

void ItemEffects::slowOp() {
    const float t = open_window(kSlowOpWindow);
    // Sets the speed outright instead of subtracting, so repeated calls give the same 0.
    slow_enemies(kSlowOpWindow, t, kSlowWindowSeconds, [](float) { return 0.0f; });
}

void ItemEffects::poiSlow(const std::string& tower) {
    // Shares its counter with Slow but allows a longer window: at 0.22 s this call still slows,
    // whereas Slow would close the window.
    const float t = open_window(kSlowWindow);
    shrink_marker(scene().find("AllTowers/" + tower), kPoiSlowShrink);
    slow_enemies(kSlowWindow, t, kPoiSlowWindowSeconds, [](float s) { return s - 0.25f; });
}

void ItemEffects::adSlow(const std::string& tower) {
    const float t = open_window(kAdSlowWindow);
    slow_enemies(kAdSlowWindow, t, kSlowWindowSeconds, [](float s) { return s - 0.4f; });
    change_stats_once(kAdSlowLatch, tower, [](int& ad, float&) { ad = saturated_sum(ad, 7); });
}

void ItemEffects::asSlow(const std::string& tower) {
    const float t = open_window(kAsSlowWindow);
    slow_enemies(kAsSlowWindow, t, kSlowWindowSeconds, [](float s) { return s - 0.4f; });
    // Raises As by an eighth, for example from 0.8 to 0.9.
    change_stats_once(kAsSlowLatch, tower, [](int&, float& as) { as += as * 0.125f; });
}

void ItemEffects::adAS(const std::string& tower) {
    change_stats_once(kAdAsLatch, tower, [](int& ad, float& as) {
        as += as / 3;
        // Gives twice the old Ad plus 7, so 10 becomes 27. Both sums are clamped, which keeps the
        // inner one within int before it is added.
        ad = saturated_sum(ad, saturated_sum(ad, 7));
    });
}

void ItemEffects::describe(Fields<ItemEffects>& f) {
    f.field("x", &ItemEffects::x);
    f.field("time", &ItemEffects::time);
    f.field("enemy", &ItemEffects::enemy);
    f.operation("Poison", &ItemEffects::Poison);
    f.operation("poisonOp", &ItemEffects::poisonOp);
    f.operation("poiAD", &ItemEffects::poiAD);
    f.operation("poiAS", &ItemEffects::poiAS);
    f.operation("Slow", &ItemEffects::Slow);
    f.operation("slowOp", &ItemEffects::slowOp);
    f.operation("poiSlow", &ItemEffects::poiSlow);
    f.operation("adSlow", &ItemEffects::adSlow);
    f.operation("asSlow", &ItemEffects::asSlow);
    f.operation("adAS", &ItemEffects::adAS);
}

SG_COMPONENT(ItemEffects)

}  // namespace sg
