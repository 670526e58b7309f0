/*
 * Fires special powers from button operations: each sets the shared damage and effect template,
 * then starts a rain of effect copies, a series of damage pulses and a cooldown for its button.
 * The pulses take health from enemies found by name, wherever the copies land. Rain and pulses
 * read the shared members as they run, so the power fired last also governs those still running.
 * Their handles are kept so that a change of wave number can stop them; cooldown routines are left
 * out of that.
 */
#include "powers/EffectsInstantiator.h"

#include "battle/EnemyNumber.h"
#include "economy/Money.h"
#include "enemies/EnemyHealth.h"
#include "platform/fields.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace sg {

namespace {

using Power = EffectsInstantiator::Power;
constexpr Power kFlameBall{10, 60};
constexpr Power kRock{3, 40};
constexpr Power kThunder{2, 15};
constexpr int kThunderPrice = 400;

// The rain: 10 by 10 copies, 0.1 s apart, dropped from this height over the battlefield.
constexpr int kRainRows = 10;
constexpr float kRainInterval = 0.1f;
constexpr float kRainHeight = 10;
constexpr int kRainLowZ = 100, kRainHighZ = 124, kRainLowX = -5, kRainHighX = 24;
constexpr int kLeastPush = 1, kMostPush = 9;  // the downward force given to each copy

constexpr int kPulses = 5;
constexpr float kPulseInterval = 1.0f;

void set_interactable(const ObjectRef& clickable, bool interactable) {
    if (!clickable) return;
    if (auto* button = clickable->get<Button>()) button->interactable = interactable;
}

}  // namespace

void EffectsInstantiator::on_first_frame() {
    // While enemNum is null, the pulses reach no enemy and no wave change stops the rain.
    if (Object* spawner = scene().find("EnemyScript")) enemNum = spawner->get<EnemyNumber>();
    money = object().get_in_children<Money>();
}

void EffectsInstantiator::on_frame() {
    // a new wave ends the rain and the pulses of the powers fired before it; their buttons cool on
    if (!enemNum || tempWaveNum == enemNum->waweNum || rains_and_pulses_.empty()) return;
    for (RoutineHandle handle : rains_and_pulses_) stop_routine(handle);
    // Emptying the list makes the following frames return early until another power is fired.
    rains_and_pulses_.clear();
}

void EffectsInstantiator::read_wave_number() {
    if (enemNum) tempWaveNum = enemNum->waweNum;
}

// The button's fill image shows the cooldown from full.
Ref<Image> EffectsInstantiator::start_cooldown_look(const ObjectRef& button) {
    Image* image = button ? button->get_in_children<Image>() : nullptr;
    if (image) image->set_fill_amount(1);
    return image;
}

// Only routines recorded here end with the wave, so a cooldown must be started separately or its
// button could stay disabled.
void EffectsInstantiator::rain_and_pulse() {
    rains_and_pulses_.push_back(start_routine(EffectCreator()));
    rains_and_pulses_.push_back(start_routine(HealthDecreaser()));
}

// The flame ball and the rock fire the same way, each only once armed, which firing undoes.
void EffectsInstantiator::fire_armed(bool& armed, const Power& power, const ObjectRef& effect, const ObjectRef& button,
                                     int& counter) {
    // Recorded before anything starts: with an old number, on_frame would take the new routines
    // for those of an earlier wave and stop them.
    read_wave_number();
    if (!armed) return;
    armed = false;
    // Damage and template must be set before the routines start, which read these members instead
    // of taking arguments.
    damage = power.damage;
    obj = effect;
    Ref<Image> image = start_cooldown_look(button);
    counter = 0;
    rain_and_pulse();
    start_routine(TimerClock(power.cooldown, image, button, counter));
}

void EffectsInstantiator::Flame() { fire_armed(flame, kFlameBall, flameBall, fireImage, seconds1); }

void EffectsInstantiator::Rock() { fire_armed(stone, kRock, rock, stoneImage, seconds2); }

void EffectsInstantiator::Electric() {
    read_wave_number();
    // Exactly 400 is enough and leaves 0; with 399, or without a Money component, nothing is
    // charged or started.
    if (!money || money->money < kThunderPrice) return;
    money->money -= kThunderPrice;
    damage = kThunder.damage;
    obj = thunder;
    Ref<Image> image = start_cooldown_look(thunderImage);
    seconds3 = 0;
    start_routine(TimerClock(kThunder.cooldown, image, thunderImage, seconds3));
    rain_and_pulse();
}

Routine EffectsInstantiator::EffectCreator() {
    Random& random = scene().random();
    for (int t = 0; t < kRainRows; ++t) {
        for (int i = 0; i < kRainRows; ++i) {
            // The three draws come before the template test, so an empty template uses up the same
            // random numbers and time. Reordering them changes where copies fall for a given
            // random sequence.
            const int z = random.range(kRainLowZ, kRainHighZ + 1);
            const int x = random.range(kRainLowX, kRainHighX + 1);
            const int f = random.range(kLeastPush, kMostPush + 1);
            // the template is read at each copy: a power fired meanwhile rains its own from now on
            if (Object* original = obj.get()) {
                Object* copy = scene().spawn(*original, vec3(static_cast<float>(x), kRainHeight, static_cast<float>(z)),
                                             original->rotation());
                if (auto* body = copy->get<Body>()) body->add_force(vec3(0, -static_cast<float>(f), 0));
            }
            co_await wait_seconds(kRainInterval);
        }
    }
}

Routine EffectsInstantiator::HealthDecreaser() {
    // The first pulse comes before any wait, so the pulses land at about 0, 1, 2, 3 and 4 s. With
    // damage 10 throughout, an enemy present for all of them loses 50; if another power sets
    // damage to 3 after the second pulse, it loses 20 + 9 = 29.
    for (int l = 0; l < kPulses; ++l) {
        const int count = enemNum ? enemNum->enemNum : 0;
        // The size of enemy is a second limit: enemies numbered beyond its slots are not hit.
        for (int i = 0; i < count && i < static_cast<int>(enemy.size()); ++i) {
            char name[24];
            Object* found = scene().find(EnemyNumber::enemy_name(i, name));
            // The lookup is repeated at each pulse, so the slot of an enemy no longer found
            // becomes null and is skipped.
            enemy[static_cast<std::size_t>(i)] = found;
            if (auto* health = found ? found->get<EnemyHealth>() : nullptr)
                health->Health(health->Health() - static_cast<float>(damage));
        }
        co_await wait_seconds(kPulseInterval);
    }
}

Routine EffectsInstantiator::TimerClock(int time, Ref<Image> image, ObjectRef clickable, int seconds) {
    while (seconds < time + 1) {
        set_interactable(clickable, false);
        // With time 15, the button is disabled on the passes for seconds 0 to 14 and enabled on
        // the one for 15, after 15 waits; one more wait ends the loop.
        if (seconds == time) set_interactable(clickable, true);
        co_await wait_seconds(1);
        ++seconds;
        // Each second drains 1/15 of the fill for a time of 15, and the setter clamps any rounding
        // below 0. Without an image the other branch enables the button, but the top of the loop
        // disables it again before the next wait, so the cooldown still holds.
        if (image && image->fill_amount > 0) image->set_fill_amount(image->fill_amount - 1.0f / static_cast<float>(time));
        else set_interactable(clickable, true);
    }
}

void EffectsInstantiator::describe(Fields<EffectsInstantiator>& f) {
    f.field("flameBall", &EffectsInstantiator::flameBall);
    f.field("rock", &EffectsInstantiator::rock);
    f.field("thunder", &EffectsInstantiator::thunder);
    f.field("obj", &EffectsInstantiator::obj);
    f.field("enemNum", &EffectsInstantiator::enemNum);
    f.field("enemy", &EffectsInstantiator::enemy);
    f.field("damage", &EffectsInstantiator::damage);
    f.field("fireImage", &EffectsInstantiator::fireImage);
    f.field("stoneImage", &EffectsInstantiator::stoneImage);
    f.field("thunderImage", &EffectsInstantiator::thunderImage);
    f.field("seconds1", &EffectsInstantiator::seconds1);
    f.field("seconds2", &EffectsInstantiator::seconds2);
    f.field("seconds3", &EffectsInstantiator::seconds3);
    f.field("flame", &EffectsInstantiator::flame);
    f.field("stone", &EffectsInstantiator::stone);
    f.field("money", &EffectsInstantiator::money);
    f.field("tempWaveNum", &EffectsInstantiator::tempWaveNum);
    // Button bindings refer to operations by text, so renaming one of these strings also means
    // changing the bindings that use it.
    f.operation("Flame", &EffectsInstantiator::Flame);
    f.operation("Rock", &EffectsInstantiator::Rock);
    f.operation("Electric", &EffectsInstantiator::Electric);
    f.operation("Flametrue", &EffectsInstantiator::Flametrue);
    f.operation("Stonetrue", &EffectsInstantiator::Stonetrue);
}

SG_COMPONENT(EffectsInstantiator)

}  // namespace sg
