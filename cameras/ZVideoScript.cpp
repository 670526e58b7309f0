#include "cameras/ZVideoScript.h"

#include "enemies/Turner.h"
#include "platform/fields.h"
#include "platform/time.h"

namespace sg {

namespace {

constexpr float kAboveTower = 0.3f;
constexpr float kTowerShotSeconds = 8;
constexpr float kAboveEnemy = 1;
constexpr float kOrbitDegreesPerSecond = 30;

// Where the moving shots hand over.
constexpr float kFirstFlyOverEndX = 9;
constexpr float kSecondFlyOverEndX = 4.5f;
constexpr float kSecondFlyOverFactor = 1.5f;
constexpr float kDescentFloor = 1.5f;
constexpr float kDescentEndZ = 111;

constexpr std::size_t kHiddenShot = 5;  // hidden when the show starts and never shown again

}  // namespace

Object* ZVideoScript::camera(std::size_t shot) const { return shot < cameras.size() ? cameras[shot].get() : nullptr; }

void ZVideoScript::cut(std::size_t from, std::size_t to) {
    if (Object* current = camera(from)) current->set_active(false);
    if (Object* next = camera(to)) next->set_active(true);
}

void ZVideoScript::start_timed_shot(int progress) {
    if (x != progress) return;
    time = static_cast<float>(scene().time().clock());
    x = progress + 1;
}

void ZVideoScript::track_shot_positions() {
    Object* towers = scene().find("AllTowers");
    if (!towers || !towers->child(1)) return;
    // the view over a tower stands on its third part; a tower built with fewer leaves the spot as it was
    if (Object* top = towers->child(1)->child(2)) cam3pos = top->position() + vec3(0, kAboveTower, 0);
    if (Object* second = towers->child(2); second && second->child(2))
        cam4pos = second->child(2)->position() + vec3(0, kAboveTower, 0);
}

void ZVideoScript::stand_over_tower(Object& shot, vec3 position, const char* tower) {
    // towers named after their build spots give the show no view of its own: the shot then keeps
    // the one the scene gave its camera
    Object* view = scene().find(tower);
    if (!view) return;
    shot.set_position(position);
    if (Object* turning = view->child(1)) shot.set_rotation(turning->rotation());
}

// The ride ends when the enemy it follows, or the one before it, reaches the home tower; also when
// both are gone some other way, so that the show does not stand still behind nothing.
bool ZVideoScript::enemy_ride_over() const {
    Object* eighth = scene().find("Enemy(8)");
    Object* ninth = scene().find("Enemy(9)");
    if (!eighth && !ninth) return true;
    for (Object* enemy : {eighth, ninth}) {
        const auto* walker = enemy ? enemy->get<Turner>() : nullptr;
        if (walker && walker->carpti) return true;
    }
    return false;
}

void ZVideoScript::on_frame() {
    if (!scene().find("AllBullets(Clone)")) return;  // the show waits for the first wave
    track_shot_positions();
    if (x == 0) {
        if (Object* hidden = camera(kHiddenShot)) hidden->set_active(false);
        if (Object* first = camera(0)) first->set_active(true);
        x = 1;
    }

    const float t = scene().time().delta();
    const double clock = scene().time().clock();
    for (std::size_t shot : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) {
        Object* view = camera(shot);
        if (!view || !view->active_self()) continue;
        switch (shot) {
            case 0:
                view->translate(vec3(speed * t, 0, 0));
                if (view->position().x >= kFirstFlyOverEndX) cut(0, 1);
                break;
            case 1:
                view->translate(vec3(-kSecondFlyOverFactor * speed * t, 0, 0));
                if (view->position().x <= kSecondFlyOverEndX) cut(1, 2);
                break;
            case 2:
                if (view->position().y > kDescentFloor) view->translate(vec3(0, -speed * t, -speed * t));
                else view->translate(vec3(0, 0, -speed * t));
                if (view->position().z <= kDescentEndZ) cut(2, 3);
                break;
            case 3:
                start_timed_shot(1);
                deltaTime = static_cast<float>(clock - time);
                stand_over_tower(*view, cam3pos, "AllTowers/Range1");
                if (deltaTime >= kTowerShotSeconds) cut(3, 4);
                break;
            case 4:
                start_timed_shot(2);
                deltaTime = static_cast<float>(clock - time);
                stand_over_tower(*view, cam4pos, "AllTowers/Range2");
                if (deltaTime >= kTowerShotSeconds) cut(4, 6);
                break;
            case 6:
                if (Object* ridden = scene().find("Enemy(9)")) {
                    view->set_position(ridden->position() + vec3(0, kAboveEnemy, 0));
                    view->set_rotation(ridden->rotation());
                }
                if (enemy_ride_over()) cut(6, 7);
                break;
            case 7:
                start_timed_shot(3);
                deltaTime = static_cast<float>(clock - time);
                if (rotator) view->rotate_around(rotator->position(), vec3(0, 1, 0), kOrbitDegreesPerSecond * t);
                break;
            default: break;
        }
        return;  // only the first shown shot acts
    }
}

void ZVideoScript::describe(Fields<ZVideoScript>& f) {
    f.field("rotator", &ZVideoScript::rotator);
    f.field("cameras", &ZVideoScript::cameras);
    f.field("speed", &ZVideoScript::speed);
    f.field("deltaTime", &ZVideoScript::deltaTime);
    f.field("cam3pos", &ZVideoScript::cam3pos);
    f.field("cam4pos", &ZVideoScript::cam4pos);
    f.field("x", &ZVideoScript::x);
    f.field("time", &ZVideoScript::time);
}

SG_COMPONENT(ZVideoScript)

}  // namespace sg
