#pragma once
// The wave watcher: shows the start button again once every enemy of the wave is gone, and stores
// the next wave number.
#include <cstdint>
#include <vector>

#include "platform/kept_find.h"
#include "platform/scene.h"

namespace sg {

class EnemyNumber;
class Turner;

class SilinecekKod : public Component {
public:
    ObjectRef start;               // "Canvas/StartBut", shown again when a wave ends
    Ref<EnemyNumber> enemyNumber;  // found on the first frame at "EnemyScript"
    ObjectRef buyPanel;            // the tower shop panel
    ObjectRef tutorial;            // the tutorial object

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<SilinecekKod>& f);

private:
    // What this frame's finds of the wave's enemies give, looked at again only once the wave's
    // count or anything a find could see has changed; each find is made again only once
    // something it could see has (see KeptFind).
    struct Seen {
        std::uint64_t epoch = 0;  // the scene's find epoch when found; 0: never
        int count = 0;
        bool last_there = false;  // the last in line, found under "AllEnemies"
        Object* last = nullptr;   // and found by its name alone
        const Turner* last_turner = nullptr;
        int gone = 0;             // enemies of the wave not found under "AllEnemies"
    };
    void look(int count);
    bool finds_hold() const;
    Seen seen_;
    std::vector<KeptFind> under_parent_;  // "AllEnemies/Enemy(i)"
    KeptFind last_by_name_;               // the last in line, by its name alone
    int last_index_ = -1;                 // whose name last_by_name_ finds
};

}  // namespace sg
