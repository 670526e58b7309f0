#include "battle/Detector.h"

#include "battle/StartBut.h"
#include "platform/fields.h"

namespace sg {

void Detector::on_first_frame() {
    if (!allTow) allTow = scene().find("AllTowers");
    if (Object* button = scene().find("StartButton")) start = button->get<StartBut>();
}

void Detector::on_frame() {
    // recorded here rather than on the first frame: the build spots rebuild the stored towers in
    // theirs, and every one of them must be in the cache
    if (x != 0) return;
    cam = scene().first_camera();
    if (cam && allTow) {
        const std::size_t towers = allTow->child_count();
        // the scene sizes both tables; towers beyond them are not dragged onto
        for (std::size_t j = 0; j < towers; ++j) {
            Object* tower = allTow->child(j);
            if (j < targetPos.size()) targetPos[j] = tower;
            if (j < realTargetPos.size()) realTargetPos[j] = cam->world_to_screen(tower->position());
        }
    }
    x += 1;
}

void Detector::describe(Fields<Detector>& f) {
    f.field("x", &Detector::x);
    f.field("allTow", &Detector::allTow);
    f.field("start", &Detector::start);
    f.field("targetPos", &Detector::targetPos);
    f.field("realTargetPos", &Detector::realTargetPos);
    f.field("cam", &Detector::cam);
}

SG_COMPONENT(Detector)

}  // namespace sg
