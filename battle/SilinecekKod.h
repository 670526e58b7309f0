#pragma once
// The wave watcher: shows the start button again once every enemy of the wave is gone, and stores
// the next wave number.
#include <cstdint>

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
    // What this frame's finds of the wave's enemies give, found again only once the wave's count
    // or anything a find could see has changed.
    struct Seen {
        std::uint64_t epoch = 0;  // the scene's find epoch when found; 0: never
        int count = 0;
        bool last_there = false;  // the last in line, found under "AllEnemies"
        Object* last = nullptr;   // and found by its name alone
        const Turner* last_turner = nullptr;
        int gone = 0;             // enemies of the wave not found under "AllEnemies"
    };
    void look(int count);
    Seen seen_;
};

}  // namespace sg
