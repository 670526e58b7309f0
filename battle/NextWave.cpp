#include "battle/NextWave.h"

#include "battle/EnemyNumber.h"
#include "battle/StartBut.h"
#include "platform/fields.h"

namespace sg {

void NextWave::on_first_frame() {
    if (!label) label = get<Label>();
    if (Object* spawner = scene().find("GameManager/EnemyScript")) enemyNumber = spawner->get<EnemyNumber>();
    if (Object* button = scene().find("StartButton")) startBut = button->get<StartBut>();
    if (!startButton) startButton = scene().find_any("Canvas/StartBut");
}

void NextWave::on_frame() {
    if (!label || !enemyNumber || !startBut) return;
    const bool between_waves = startButton.shown();
    // the first press of a scene plays the stored number; every later one the number after it
    const int current = enemyNumber->waweNum;
    const int next = startBut->x > 0 ? EnemyNumber::next_wave(current) : current;
    // while the guided first battle runs, the start button plays its own wave
    const bool tutorial = scene().find("TutorialManager") != nullptr;
    // the counters that scale a wave change only at a spawn, while the line is hidden
    if (between_waves == shown_ && next == shown_wave_ && tutorial == shown_tutorial_) return;  // built only on a change
    shown_ = between_waves;
    shown_wave_ = next;
    shown_tutorial_ = tutorial;
    int enemies = 0, health = 0;
    if (tutorial) EnemyNumber::tutorial_row(enemies, health);
    if (!between_waves) label->text.clear();
    else if (tutorial || enemyNumber->upcoming(next, enemies, health))
        label->text = "Next: " + std::to_string(enemies) + (enemies == 1 ? " enemy" : " enemies") + ", " +
                      std::to_string(health) + " health";
    else label->text = "Next: no wave";
}

void NextWave::describe(Fields<NextWave>& f) {
    f.field("label", &NextWave::label);
    f.field("enemyNumber", &NextWave::enemyNumber);
    f.field("startBut", &NextWave::startBut);
    f.field("startButton", &NextWave::startButton);
}

SG_COMPONENT(NextWave)

}  // namespace sg
