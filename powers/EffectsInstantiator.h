#pragma once
// The three special powers on "GameManager": flame ball, rock and thunder. A power that fires rains
// 100 copies of its effect over the battlefield for about ten seconds, deals five damage pulses a
// second apart to every enemy of the wave still about, and locks its button while the button's
// fill drains over the power's cooldown. Thunder is bought for 400 gold; the flame ball and the
// rock fire through the advertisements, each only once armed.
#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class EnemyNumber;
class Money;

class EffectsInstantiator : public Component {
public:
    ObjectRef flameBall;   // the effect templates of the three powers
    ObjectRef rock;
    ObjectRef thunder;
    ObjectRef obj;         // the template the running rains copy: the last power fired sets it
    Ref<EnemyNumber> enemNum;  // the wave spawner, "EnemyScript"
    std::vector<ObjectRef> enemy = std::vector<ObjectRef>(100);  // the last lookup of each enemy by a pulse
    int damage = 0;        // of one pulse, set by the last power fired
    ObjectRef fireImage;   // the three powers' buttons, each with its fill image on it or below it
    ObjectRef stoneImage;
    ObjectRef thunderImage;
    int seconds1 = 0;      // cooldown counters of flame ball, rock and thunder
    int seconds2 = 0;
    int seconds3 = 0;
    bool flame = false;    // the flame ball is armed
    bool stone = false;    // the rock is armed
    Ref<Money> money;      // the wallet, on this object or below it
    int tempWaveNum = 0;   // the wave number at the last call of a power

    void on_first_frame() override;
    void on_frame() override;

    void Flame();
    void Rock();
    void Electric();
    void Flametrue() { flame = true; }
    void Stonetrue() { stone = true; }

    Routine EffectCreator();
    Routine HealthDecreaser();
    Routine TimerClock(int time, Ref<Image> image, ObjectRef clickable, int seconds);

    struct Power {
        int damage;    // of each of the five pulses
        int cooldown;  // seconds
    };

    static const TypeInfo& static_type();
    static void describe(Fields<EffectsInstantiator>& f);

private:
    void fire_armed(bool& armed, const Power& power, const ObjectRef& effect, const ObjectRef& button, int& counter);
    void read_wave_number();
    Ref<Image> start_cooldown_look(const ObjectRef& button);
    void rain_and_pulse();

    // the rains and pulses started so far: a new wave stops them (cooldowns run on)
    std::vector<RoutineHandle> rains_and_pulses_;
};

}  // namespace sg
