/*
 * Runs a tower that picks the nearest enemy, draws lightning to it and strikes it on a timer.
 * UpdateTarget sets EndMarker on its own half-second schedule, while on_frame reads it to redraw
 * the line, turn the emitter and start Hit. timeStart passes between the last two: on_frame clears
 * it when it starts Hit, and Hit sets it again after its waits, so hits do not overlap.
 */
#include "towers/Electric.h"

#include "platform/fields.h"
#include "towers/FiringFamily.h"
#include "towers/TowerManager.h"

namespace sg {

namespace {

constexpr float kRechoiceSeconds = 0.5f;   // how long a target is kept before the next choice
constexpr float kStrikeSeconds = 0.05f;    // from the shot to the hit
constexpr float kQuarterTurn = 90;         // the emitter's model faces sideways
constexpr float kAboveTarget = 1;          // the bolt ends above the enemy's feet

}  // namespace

void Electric::on_first_frame() {
    lRend = get<LineStrip>();
    // Bolt points whose index lies past this size are skipped: with pointsCount 3, the default
    // indices 3 and 4 are never written.
    points.assign(static_cast<std::size_t>(pointsCount > 0 ? pointsCount : 0), vec3(0));
    if (lRend) lRend->set_point_count(points.size());
    anim = get<Animator>();
    towerSound = get<SoundSource>();
    start_routine(Animasyon());
    towerManager = get<TowerManager>();
    k.assign(items::kLatches, false);
    l.assign(items::kLatches, false);
    j.assign(items::kLatches, false);
    // The first choice is made at once, so the tower need not wait for the timer to have a target.
    UpdateTarget();
    invoke_repeating([](Component& self) { static_cast<Electric&>(self).UpdateTarget(); }, kRechoiceSeconds,
                     kRechoiceSeconds);
}

// The nearest enemy, whatever its registry index; on a tie the first collected stays.
void Electric::UpdateTarget() {
    scene().find_all_with_tag("Enemy", enemies_);
    const vec3 here = object().position();
    Object* nearest = nullptr;
    float best = 0;
    for (Object* enemy : enemies_) {
        const float d = glm::distance(enemy->position(), here);
        if (!nearest || d < best) {
            nearest = enemy;
            best = d;
        }
    }
    // An enemy exactly at Range still counts. Between two choices the target is kept even if it
    // walks out of range.
    EndMarker = nearest && best <= Range ? nearest : nullptr;
}

void Electric::on_frame() {
    // Done before the target test, so passive items are handled even while there is nobody to
    // shoot at.
    if (towerManager) {
        CallItemPassive(towerManager->Item0, 1);
        CallItemPassive(towerManager->Item1, 2);
        CallItemPassive(towerManager->Item2, 3);
    }
    if (!EndMarker) {
        // Returning here also skips CalculatePoints, so the redraw timer stands still without a
        // target.
        if (lRend && lRend->enabled) lRend->enabled = false;
        return;
    }
    if (lRend) lRend->enabled = true;
    CalculatePoints();
    // Aim is measured from the tower's own position, although the bolt starts at the emitter.
    dir = EndMarker->position() - object().position();
    aim_memo.turn(dir, rotation, transformPointA.get(), kQuarterTurn);
    if (timeStart) {
        timeStart = false;
        start_routine(Hit());
    }
}

// The hit lands on whatever the tower holds when it is due, which may be a newer target.
Routine Electric::Hit() {
    // EndMarker is read again after this wait because the target can change or vanish meanwhile.
    // With no target left the sound still plays and the reload still runs, but nothing is struck.
    co_await wait_seconds(kStrikeSeconds);
    if (towerSound) towerSound->play();
    if (Object* target = EndMarker.get()) towers::strike(*this, *target);
    // Adds to the strike delay: with maxAs 2.05 and As 0.5 the waits are 0.05 and 1.55, so about
    // 1.6 s pass between shots. A higher As shortens this.
    co_await wait_seconds(maxAs - As);
    timeStart = true;
}

int Electric::Critical() { return towers::critical_multiplier(scene().random(), crit); }

Routine Electric::Animasyon() { return towers::switch_animation_off_later(*this); }

bool Electric::bolt_ends(vec3& start, vec3& end, float& length) const {
    if (!EndMarker) return false;
    start = transformPointA ? transformPointA->position() : object().position();
    end = EndMarker->position() + vec3(0, kAboveTarget, 0);
    // Leaves out the lift added to end. An emitter 3 above the enemy's feet and 4 away sideways
    // gives 5, and with 5 points a texture scale of 1.
    length = glm::distance(start, EndMarker->position());
    return true;
}

void Electric::describe(Fields<Electric>& f) {
    f.field("lRend", &Electric::lRend);
    f.field("transformPointA", &Electric::transformPointA);
    f.field("pointsCount", &Electric::pointsCount);
    f.field("half", &Electric::half);
    f.field("randomness", &Electric::randomness);
    f.field("points", &Electric::points);
    f.field("pointIndexA", &Electric::pointIndexA);
    f.field("pointIndexB", &Electric::pointIndexB);
    f.field("pointIndexC", &Electric::pointIndexC);
    f.field("pointIndexD", &Electric::pointIndexD);
    f.field("pointIndexE", &Electric::pointIndexE);
    f.field("mainTexture", &Electric::mainTexture);
    f.field("mainTextureScale", &Electric::mainTextureScale);
    f.field("mainTextureOffset", &Electric::mainTextureOffset);
    f.field("timer", &Electric::timer);
    f.field("timerTimeOut", &Electric::timerTimeOut);
    f.field("timeStart", &Electric::timeStart);
    f.field("EndMarker", &Electric::EndMarker);
    f.field("maxAs", &Electric::maxAs);
    f.field("health", &Electric::health);
    f.field("dir", &Electric::dir);
    f.field("rotation", &Electric::rotation);
    f.field("towerSound", &Electric::towerSound);
    f.field("Range", &Electric::Range);
    f.field("Ad", &Electric::Ad);
    f.field("As", &Electric::As);
    f.field("crit", &Electric::crit);
    f.field("towerManager", &Electric::towerManager);
    f.field("anim", &Electric::anim);
    f.field("k", &Electric::k);
    f.field("j", &Electric::j);
    f.field("l", &Electric::l);
    f.operation("UpdateTarget", &Electric::UpdateTarget);
    f.operation("CalculatePoints", &Electric::CalculatePoints);
    f.operation("SetRandomness", &Electric::SetRandomness);
    describe_item_operations(f);
}

SG_COMPONENT(Electric)

}  // namespace sg
