#pragma once
// Before paying: while a free build spot is chosen, a ring for each kind of tower shows on the
// ground how far that kind would fire from there, in the colour of its buy button. Presentation
// only: it reads the chosen spot and the towers' templates and draws with its rings' own line
// strips; choosing a tower hands the ground back to that tower's own ring.
#include <string>
#include <vector>

#include "platform/rendering.h"
#include "platform/scene.h"

namespace sg {

class GameManager;
class Money;

class BuildPreview : public Component {
public:
    std::vector<ObjectRef> rings;  // one line strip a kind, by kind code (0 normal to 3 tesla)
    int segments = 48;
    float height = 0.05f;          // above the ground, a little under the selected tower's ring

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<BuildPreview>& f);

private:
    void show(bool shown);

    Ref<Money> money_;
    Ref<GameManager> gameManager_;
    std::string seen_spot_;   // the choices the preview last saw, to tell which came last
    std::string seen_tower_;
    bool spot_chosen_last_ = false;
    ObjectRef drawn_spot_;
    std::string path_;
};

}  // namespace sg
