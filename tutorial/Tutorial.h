#pragma once
// The guided first battle on "TutorialManager": one pop-up and a bouncing arrow a step, each step
// waiting for the player to do one thing (choose the spot "yol (184)", buy there, start the wave,
// use thunder, switch camera, pick up two items, speed up, heal, craft, equip, upgrade). A skip
// button puts the game where the tutorial would have left it. Once finished or skipped it is
// stored as done and never runs again.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class EnemyNumber;
class GameManager;
class Money;

class Tutorial : public Component {
public:
    int tutorialOn = 0;               // the stored "Tutorial": 1 once finished or skipped
    std::vector<ObjectRef> popUps;    // one pop-up a step index, 0 to 11; unset ones are skipped
    int index = -1;                   // the current step
    Ref<ScreenRect> rectArrow;        // the arrow's rect
    vec2 pos{0};                      // the arrow's rest position
    Ref<GameManager> gmScript;
    Ref<Image> arrow;                 // the pointing arrow
    Ref<EnemyNumber> enemyNumber;
    Ref<Money> money;
    bool itemlerAlindi = false;       // step 8 has seen both first slots empty
    bool geri = false;                // the crafted item has arrived; step 7 waits for the panel to close
    std::vector<int> x = std::vector<int>(20);  // entry 0: step 9 has moved the arrow once
    bool up = false;                  // the bounce's phase
    ObjectRef skipButton;
    // Where the arrow rests at each move of the steps, in the order of the step table: the places
    // the scene's layout puts the controls and objects each step points at.
    std::vector<vec2> arrowPositions = default_arrow_positions();
    // Presentation: the move the arrow made last (an index into arrowPositions), which tells the
    // arrow's holder what to stand on; and the pop-up of index -1, before any step's own.
    int arrowMove = 0;
    ObjectRef startPopUp;

    void on_create() override;
    void on_first_frame() override;
    void on_frame() override;
    void SkipTutorial();
    void ArrowCastle() { bounce_once(); }
    void UpAndDown() { bounce_once(); }

    static std::vector<vec2> default_arrow_positions();
    static const TypeInfo& static_type();
    static void describe(Fields<Tutorial>& f);

private:
    enum class Bounce { up_and_down, arrow_castle };
    void bounce_once();
    void end_of_tutorial();
    void run_step();
    void move_arrow(std::size_t position, bool cancel, bool flip, Bounce bounce);
    void show_own_heal_button();
    void show_pop_up_of_index();
    Object* tower() const;
};

}  // namespace sg
