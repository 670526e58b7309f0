#pragma once
// The coin a dying enemy drops: once it lands on the ground it pays the running wave's gold into
// the wallet and goes.
#include "platform/scene.h"
#include "platform/sound.h"

namespace sg {

class EnemyNumber;

class GoldArranger : public Component {
public:
    Ref<EnemyNumber> eneNum;     // the wave spawner on "GameManager/EnemyScript"
    Ref<SoundSource> audioData;  // the coin's own sound

    // First-frame call: finds the spawner and the coin's sound.
    void on_first_frame() override;
    // Contact call: something entered the coin's trigger volume.
    void on_trigger_enter(Object& other) override;

    static const TypeInfo& static_type();
    static void describe(Fields<GoldArranger>& f);

private:
    Routine SeeYa();
};

}  // namespace sg
