#pragma once
// The two-barrel tower ("Multi"): a single-target tower that shows every shot as two projectiles,
// one from each muzzle, and turns its top a quarter turn further. A shot still hits once.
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

class MultipleTower : public Component, public ItemModifiers<MultipleTower> {
public:
    ObjectRef PlatformUst;  // the rotating top
    int e = 1;              // number of the next shot
    Ref<EnemyNumber> enemNumArr;
    // held on the template, which fixes its length; never shorter than the registry
    std::vector<float> distance = std::vector<float>(EnemyNumber::kRegistrySize);
    bool timeStart = true;  // ready to choose a target and fire
    int enemInRange = 0;    // registry index of the current target
    // size of the shot record, the same for every two-barrel tower
    static constexpr int bulletNum = 100000;
    // The shot record: shot e's first projectile at entry e, its second at e + 1000, the latest
    // entries kept (see ShotRecord). It counts up to bulletNum entries; later shots still fly,
    // unrecorded. Left out of the describe table: it would swamp every dump.
    towers::ShotRecord bullets;
    ObjectRef bulletStart1;  // the two muzzles
    ObjectRef bulletStart2;
    ObjectRef EndMarker;     // the current target
    float maxAs = 2.05f;
    float health = 0;        // what the last hit left its target
    vec3 dir{0};
    vec3 rotation{0};
    towers::AimMemo aim_memo;  // the last aim, for a target that has not moved
    Ref<SoundSource> towerSound;
    float Range = 0;
    int Ad = 0;
    float As = 0;
    int crit = 0;
    Ref<TowerManager> towerManager;
    Ref<Animator> anim;
    std::vector<bool> k = std::vector<bool>(items::kLatches);
    std::vector<bool> j = std::vector<bool>(items::kLatches);
    std::vector<bool> l = std::vector<bool>(items::kLatches);

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;

    void Process(int x);
    Routine Hit(int x);
    int Critical();
    Routine Animasyon();

    static const TypeInfo& static_type();
    static void describe(Fields<MultipleTower>& f);

private:
    friend class ItemModifiers<MultipleTower>;
    Object* enemy_being_hit() const;
    Object* spawn_projectile(const ObjectRef& muzzle, long long shot);
    void record(long long entry, Object* projectile);
};

}  // namespace sg
