#pragma once
// A second set of item operations for the scene's controls: stat changes on a named tower, a
// shrinking marker on it, and short slows of enemies. Nothing else in the game calls them; they
// are independent of the modifiers the towers apply themselves.
#include <string>
#include <vector>

#include "platform/scene.h"

namespace sg {

class EnemyNumber;

class ItemEffects : public Component {
public:
    std::vector<int> x = std::vector<int>(20);  // the operations' window counters and latches
    float time = 0;                             // game clock at the start of the current window
    std::vector<ObjectRef> enemy;               // the enemies the slows change; nothing fills it

    void on_first_frame() override;

    // Value queries.
    int adItem() const { return 5; }
    int adOp() const { return 20; }
    int asItem() const { return 10; }
    int asOp() const { return 4; }
    int Critical() const { return x[11] == 0 ? 10 : 0; }

    // Markers on the named tower.
    void Poison(const std::string& tower);
    void poisonOp(const std::string& tower);
    void poiAD(const std::string& tower);
    void poiAS(const std::string& tower);
    // Slows, some with a marker or a stat change on the named tower.
    void Slow();
    void slowOp();
    void poiSlow(const std::string& tower);
    void adSlow(const std::string& tower);
    void asSlow(const std::string& tower);
    // A stat change on the named tower.
    void adAS(const std::string& tower);

    static const TypeInfo& static_type();
    static void describe(Fields<ItemEffects>& f);

private:
    float open_window(int counter);
    void shrink_marker(Object* tower, float amount);
    template <class Speed>
    void slow_enemies(int counter, float t, float window, Speed inside);
    template <class Change>
    void change_stats_once(int latch, const std::string& tower, Change change);

    Ref<EnemyNumber> enemies_;  // the registry count, on "GameManager/EnemyScript"
};

}  // namespace sg
