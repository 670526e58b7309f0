/*
 * Moves the held object to the world point under the pointer, then compares its screen position
 * with the tower positions kept by the Detector. A tower within reach is handed to load_onto,
 * after which the object is dropped and the hold ends. While keep is false, a frame only refreshes
 * the camera.
 */
#include "items/TwoDposFinder.h"

#include <cmath>
#include <cstdio>

#include "battle/Detector.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/log.h"
#include "towers/TowerManager.h"

namespace sg {

namespace {

constexpr float kAheadOfCamera = 10;
constexpr float kDropReach = 10;  // pixels, in x and in y
constexpr float kDroppedHeight = -10;

}  // namespace

void TwoDposFinder::on_first_frame() {
    if (Object* manager = scene().find("GameManager")) detect = manager->get<Detector>();
    allTow = scene().find("AllTowers");
}

void TwoDposFinder::on_frame() {
    cam = scene().first_camera();
    if (!keep || !cam) return;
    const vec2 pointer = scene().input().pointer_position();
    mousePos = cam->screen_to_world(vec3(pointer, kAheadOfCamera));
    object().set_position(mousePos);
    itemPos = cam->world_to_screen(object().position());
    // Without towers or a Detector the object still follows the pointer but cannot be dropped onto
    // anything.
    if (!allTow || !detect) return;

    for (std::size_t i = 0; i < allTow->child_count(); ++i) {
        // Entry i of realTargetPos and entry i of targetPos are taken as the same tower; the child
        // count only limits the loop.
        if (i >= detect->realTargetPos.size()) break;
        const vec3 tower = detect->realTargetPos[i];
        // Both offsets must stay under the reach: 9 and 9 match, 10 and 0 do not.
        if (std::abs(itemPos.x - tower.x) >= kDropReach || std::abs(itemPos.y - tower.y) >= kDropReach) continue;
        char line[160];
        std::snprintf(line, sizeof line, "(%.1f, %.1f, %.1f)     (%.1f, %.1f, %.1f)", mousePos.x, mousePos.y, mousePos.z, tower.x,
                      tower.y, tower.z);
        scene().log().line(line);
        if (i < detect->targetPos.size() && detect->targetPos[i]) load_onto(*detect->targetPos[i]);
        // Only y changes. With keep false the next frame returns early, so the object stays at
        // this height until a press makes it follow the pointer again.
        vec3 dropped = object().position();
        dropped.y = kDroppedHeight;
        object().set_position(dropped);
        keep = false;
    }
}

// A slot counts as free only while it holds its own marker value ("item0", "item1", "item2");
// no other part of the game writes those, so as things stand a drop loads nothing.
void TwoDposFinder::load_onto(Object& tower) {
    auto* slots = tower.get<TowerManager>();
    if (!slots) return;
    // At most one slot is filled per call. Item1 is tried only when Item0 is neither empty nor
    // still its marker.
    if (slots->Item0 == "item0") {
        slots->Item0 = object().name();
        scene().log().line("ITEM0 LOADED ON TOWER!");
    } else if (!slots->Item0.empty() && slots->Item1 == "item1") {
        slots->Item1 = object().name();
        scene().log().line("ITEM1 LOADED ON TOWER!");
    } else if (!slots->Item1.empty() && slots->Item2 == "item2") {
        slots->Item2 = object().name();
        scene().log().line("ITEM2 LOADED ON TOWER!");
    }
}

void TwoDposFinder::describe(Fields<TwoDposFinder>& f) {
    f.field("cam", &TwoDposFinder::cam);
    f.field("keep", &TwoDposFinder::keep);
    f.field("mousePos", &TwoDposFinder::mousePos);
    f.field("itemPos", &TwoDposFinder::itemPos);
    f.field("allTow", &TwoDposFinder::allTow);
    f.field("detect", &TwoDposFinder::detect);
}

SG_COMPONENT(TwoDposFinder)

}  // namespace sg
