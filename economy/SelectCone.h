#pragma once
// The marker that rises over the tower the player selected and bobs there for ten seconds.
#include <string>

#include "platform/scene.h"

namespace sg {

class GameManager;

class SelectCone : public Component {
public:
    Ref<GameManager> gameManager;  // the battle controller on "GameManager"
    ObjectRef transformTower;      // the tower the marker is on
    int x = 0;                     // 0: move to the selected tower on the next frame

    // First-frame call: finds the battle controller.
    void on_first_frame() override;
    // Per-frame call: follows the selection.
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<SelectCone>& f);

private:
    Routine Shaker();
    // "AllTowers/" + the selected name, rebuilt only when the selection changes.
    Object* selected_tower();

    std::string selected_name_;
    std::string selected_path_;
};

}  // namespace sg
