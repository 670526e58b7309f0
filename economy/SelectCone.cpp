#include "economy/SelectCone.h"

#include "battle/GameManager.h"
#include "platform/fields.h"

namespace sg {

namespace {

constexpr float kRise = 2.0f;
constexpr float kBob = 0.5f;
constexpr float kBobSeconds = 0.5f;
constexpr int kBobs = 10;
// Out of sight below the ground once the bobbing is over.
const vec3 kParked(0, -10, 0);

}  // namespace

void SelectCone::on_first_frame() {
    if (Object* manager = scene().find("GameManager")) gameManager = manager->get<GameManager>();
}

void SelectCone::on_frame() {
    if (!gameManager || gameManager->tempTowerName.empty()) return;
    Object* tower = selected_tower();
    // a name with no tower under it yet is tried again next frame
    if (x == 0 && tower) {
        transformTower = tower;
        object().set_position(tower->position());
        start_routine(Shaker());
        ++x;
    }
    // another tower was selected: the marker follows it on the next frame
    if (transformTower != tower) x = 0;
}

Routine SelectCone::Shaker() {
    object().translate(vec3(0, kRise, 0));
    for (int bob = 0; bob < kBobs; ++bob) {
        object().translate(vec3(0, kBob, 0));
        co_await wait_seconds(kBobSeconds);
        object().translate(vec3(0, -kBob, 0));
        co_await wait_seconds(kBobSeconds);
    }
    object().set_position(kParked);
}

Object* SelectCone::selected_tower() {
    const std::string& name = gameManager->tempTowerName;
    if (name != selected_name_) {
        selected_name_ = name;
        selected_path_.assign("AllTowers/");
        selected_path_.append(name);
    }
    return scene().find(selected_path_);
}

void SelectCone::describe(Fields<SelectCone>& f) {
    f.field("gameManager", &SelectCone::gameManager);
    f.field("transformTower", &SelectCone::transformTower);
    f.field("x", &SelectCone::x);
}

SG_COMPONENT(SelectCone)

}  // namespace sg
