#pragma once
// The main menu's operations: play (load the battle with a progress bar), quit, erase progress,
// and the contact page with its two addresses.
#include <memory>
#include <string>

#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui.h"

namespace sg {

class MenuLoad : public Component {
public:
    ObjectRef loadScreen;   // hidden until the battle is started
    Ref<Slider> slider;     // the loading bar, 0 to 1
    Ref<Label> text;        // the loading percentage
    ObjectRef resetText;    // "Canvas/Main Screen/ResetText", found on creation
    int tutorial = 0;       // the tutorial value read during a reset
    ObjectRef contact;      // the contact page
    ObjectRef mainScene;    // the main menu page

    void on_create() override;

    void PlayGame();
    void QuitGame();
    void ResetSave();
    void Contact();
    void Back();
    void Orlen();
    void Tavik();

    // The label for a load progress p: p / 0.9 within [0, 1], as a whole percentage with halves
    // going to the even neighbour.
    static std::string percentage_text(float progress);

    static const TypeInfo& static_type();
    static void describe(Fields<MenuLoad>& f);

private:
    Routine LoadScene();
    Routine ResetCo();
    std::shared_ptr<const SceneLoad> load_;
};

}  // namespace sg
