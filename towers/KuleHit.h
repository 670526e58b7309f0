#pragma once
// The single-target towers ("Normal" and "Range"). Every frame the tower scans the enemy registry;
// when ready it shoots the lowest-index enemy within range, hits it 0.1 s later (double on a
// critical hit), then pauses `maxAs` - `As` seconds. The projectile only shows the shot.
#include <string_view>
#include <vector>

#include "battle/EnemyNumber.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/sound.h"
#include "towers/AimMemo.h"
#include "towers/ItemModifiers.h"
#include "towers/ShotRecord.h"

namespace sg {

class TowerManager;

class KuleHit : public Component, public ItemModifiers<KuleHit> {
public:
    // latches of the item bonuses, one array per slot
    std::vector<bool> k = std::vector<bool>(items::kLatches);
    std::vector<bool> j = std::vector<bool>(items::kLatches);
    std::vector<bool> l = std::vector<bool>(items::kLatches);
    ObjectRef PlatformUst;       // the rotating top
    ObjectRef healthBarChoosen;  // read only by the item effects component
    int e = 1;                   // number of the next shot
    // size of the shot record, the same for every tower of this kind
    static constexpr int bulletNum = 100000;
    // The shot record: entry e holds shot e's projectile, the latest entries kept (see ShotRecord).
    // It counts up to bulletNum entries; later shots still fly, unrecorded. Left out of the
    // describe table: it would put thousands of references into every dump.
    towers::ShotRecord bullets;
    ObjectRef bulletStart;  // the muzzle
    ObjectRef EndMarker;    // the current target
    Ref<EnemyNumber> enemNumArr;
    Ref<SoundSource> towerSound;
    std::vector<float> distance = std::vector<float>(EnemyNumber::kRegistrySize);
    float health = 0;     // what the last hit left its target
    vec3 dir{0};          // target minus tower, as last computed
    vec3 rotation{0};     // Euler degrees of `dir`; only the yaw is used
    towers::AimMemo aim_memo;  // the last aim, for a target that has not moved
    bool timeStart = true;  // ready to choose a target and fire
    int enemInRange = 0;  // registry index of the current target
    float Range = 0;
    int Ad = 0;
    float As = 0;
    int crit = 0;
    float maxAs = 2.05f;
    Ref<TowerManager> towerManager;
    Ref<Animator> anim;

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;

    void Process(int x);
    Routine Hit(int x);
    int Critical();
    Routine Animasyon();

    static const TypeInfo& static_type();
    static void describe(Fields<KuleHit>& f);

private:
    friend class ItemModifiers<KuleHit>;
    Object* enemy_being_hit() const;
    Object* spawn_projectile();
};

}  // namespace sg
