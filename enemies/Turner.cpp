#include "enemies/Turner.h"

#include <algorithm>

#include "battle/EnemyNumber.h"
#include "battle/GameManager.h"
#include "battle/StartBut.h"
#include "platform/fields.h"
#include "platform/physics.h"

namespace sg {

namespace {

// The enemy's speed during the ordinary and the strong slow.
constexpr float kCrawlSpeed = 0.2f;
constexpr float kSlowSeconds = 2.0f;

// The direction markers along the path, by object name: the heading and facing they give.
struct Marker {
    const char* name;
    const char* way;
    float facing;
};
constexpr Marker kMarkers[] = {
    {"right1", "forward", 0},  {"back1", "left", 270}, {"for2", "forward", 0}, {"right2", "right", 90},
    {"back2", "back", 180},    {"back3", "left", 270},
};

bool is_marker(const std::string& name) {
    if (name == "for1") return true;
    for (const Marker& entry : kMarkers)
        if (name == entry.name) return true;
    return false;
}

// What an enemy must touch on its way however long its step: the markers that turn it and the
// trigger volumes that notice it (the home tower's above all).
bool stops_a_long_step(const Collider& collider) { return collider.is_trigger || is_marker(collider.object().name()); }

// How far a long step reaches into what stops it, so that the contact is certain on the next frame.
constexpr float kReachInto = 0.01f;

// Out of line: only an enemy without a box yet asks, and the step of one with a box stays as lean.
[[gnu::noinline]] const Collider* own_box(const Object& enemy) { return enemy.get<Collider>(); }

}  // namespace

void Turner::on_first_frame() {
    // the spawner set the wave's speed right after the spawn: that is the enemy's own speed
    tempSpeed = speed;
    // the enemy's own child: an older enemy of an earlier wave may still carry the same name
    slowEffect = object().find_child("SnowEffect");
    if (Object* button = scene().find("StartButton")) sta = button->get<StartBut>();
    if (Object* manager = scene().find("GameManager")) gameManager = manager->get<GameManager>();
    ses = get<SoundSource>();
    shape_ = get<Collider>();
    way = "forward";
    object().set_euler_angles(vec3(0, 0, 0));
}

void Turner::on_frame() {
    SoundSource* sound = ses.get();
    const GameManager* manager = gameManager.get();
    if (sound && manager) sound->set_mute(!manager->gameSound);
    // enemies wait for the first wave start, except the tutorial's, which walk at once
    const StartBut* button = sta.get();
    if ((button && button->start) || scene().find("TutorialManager") != nullptr) Way();
    // without a slow asked for, the routine would end at once
    if (Slow || SlowOP || Slowyan) start_routine(SlowNum());
}

void Turner::Way() {
    vec3 direction(0);
    if (way == "forward") direction = vec3(0, 0, 1);
    else if (way == "right") direction = vec3(1, 0, 0);
    else if (way == "back") direction = vec3(0, 0, -1);
    else if (way == "left") direction = vec3(-1, 0, 0);
    else return;  // "stop", or a word no marker gives: stand still
    if (held_in_frame_ != 0 && held_in_frame_ == scene().time().frame()) return;
    object().translate(up_to_first_stop(direction * (scene().time().delta() * speed)));
}

// The physics sees the enemy once a frame. A step no longer than the enemy itself always ends
// touching whatever it passed; a longer one (a fast wave at game speed 3, a long frame) could jump
// a marker, so it ends just inside the first marker or trigger volume on its way instead.
vec3 Turner::up_to_first_stop(const vec3& motion) {
    // an enemy keeps its components for life, so its first box stays its first once it has one;
    // one without a box yet looks again, as a box may be given later
    if (!shape_) shape_ = own_box(object());
    if (!shape_) return motion;
    vec3 low, high;
    shape_->world_bounds(low, high);
    const float length = glm::length(motion);
    const vec3 along = glm::abs(motion) / (length > 0 ? length : 1.0f);
    if (length <= glm::dot(high - low, along)) return motion;
    SweepHit hit;
    if (!scene().physics().sweep_box(low, high, motion, object(), stops_a_long_step, hit)) return motion;
    held_in_frame_ = scene().time().frame();
    return motion * std::min(1.0f, hit.fraction + kReachInto / length);
}

void Turner::on_collision_enter(Object& other) {
    const std::string& marker = other.name();
    if (marker == "for1") {
        // the first corner: the step is taken before the turn shows
        way = "right";
        Way();
        object().set_euler_angles(vec3(0, 90, 0));
        return;
    }
    for (const Marker& entry : kMarkers) {
        if (marker != entry.name) continue;
        object().set_euler_angles(vec3(0, entry.facing, 0));
        way = entry.way;
        Way();
        return;
    }
}

Routine Turner::SlowNum() {
    if (Slow) {
        if (slowEffect) slowEffect->set_active(true);
        Slow = false;
        speed = kCrawlSpeed;
        co_await wait_seconds(kSlowSeconds);
        // the ordinary slow leaves the enemy a little slower for good
        speed = tempSpeed - 0.2f;
        if (slowEffect) slowEffect->set_active(false);
    } else if (SlowOP) {
        if (slowEffect) slowEffect->set_active(true);
        SlowOP = false;
        speed = kCrawlSpeed;
        co_await wait_seconds(kSlowSeconds);
        speed = tempSpeed;
        if (slowEffect) slowEffect->set_active(false);
    } else if (Slowyan) {
        if (slowEffect) slowEffect->set_active(true);
        Slowyan = false;
        speed = tempSpeed * 0.5f;
        co_await wait_seconds(kSlowSeconds);
        speed = tempSpeed;
        if (slowEffect) slowEffect->set_active(false);
    }
}

void Turner::describe(Fields<Turner>& f) {
    f.field("sta", &Turner::sta);
    f.field("way", &Turner::way);
    f.field("speed", &Turner::speed);
    f.field("carpti", &Turner::carpti);
    f.field("Slow", &Turner::Slow);
    f.field("SlowOP", &Turner::SlowOP);
    f.field("Slowyan", &Turner::Slowyan);
    f.field("tempSpeed", &Turner::tempSpeed);
    f.field("slowEffect", &Turner::slowEffect);
    f.field("enemyNumber", &Turner::enemyNumber);
    f.field("ses", &Turner::ses);
    f.field("gameManager", &Turner::gameManager);
}

SG_COMPONENT(Turner)

}  // namespace sg
