#pragma once
// The wave watcher: shows the start button again once every enemy of the wave is gone, and stores
// the next wave number.
#include "platform/scene.h"

namespace sg {

class EnemyNumber;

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
};

}  // namespace sg
