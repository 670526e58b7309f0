/*
 * Polls the tower's level and its firing component each frame instead of being told of changes.
 * The level picks the base's model, and a fall of ready() from true to false starts a countdown,
 * left_, that drives both the barrels' offset and the flashes.
 */
#include "presentation/TowerLook.h"

#include <algorithm>

#include "economy/HitPoint.h"
#include "platform/fields.h"
#include "platform/rendering.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg {

void TowerLook::on_first_frame() {
    level_ = get<HitPoint>();
    kuleHit_ = get<KuleHit>();
    multipleTower_ = get<MultipleTower>();
    electric_ = get<Electric>();
    rest_.clear();
    // An empty reference gets an entry too, so rest_[i] always belongs to barrels[i].
    for (const ObjectRef& barrel : barrels) rest_.push_back(barrel ? barrel->local_position() : vec3(0));
    for (const ObjectRef& flash : flashes)
        if (flash) flash->set_active(false);
    // Taken now so that a tower that starts out not ready shows no shot on its first frame.
    was_ready_ = ready();
}

// The first firing component found decides; with none the tower is always ready and never kicks.
bool TowerLook::ready() const {
    if (kuleHit_) return kuleHit_->timeStart;
    if (multipleTower_) return multipleTower_->timeStart;
    if (electric_) return electric_->timeStart;
    return true;
}

void TowerLook::on_frame() {
    if (level_ && base && !models.empty()) {
        // The level counts from 0 here; with three models, level 5 still shows the last, index 2.
        const auto index = std::min<std::size_t>(static_cast<std::size_t>(level_->currentLevel), models.size() - 1);
        Object* shown_base = base.get();
        if (!renderer_ || renderer_of_ != shown_base) {
            renderer_ = shown_base->get<Renderer>();
            renderer_of_ = shown_base;
        }
        if (Renderer* renderer = renderer_.get(); renderer && renderer->model != models[index]) renderer->model = models[index];
    }
    // a shot is the moment the tower stops being ready
    const bool now_ready = ready();
    if (was_ready_ && !now_ready) left_ = seconds;
    was_ready_ = now_ready;
    if (left_ <= 0 && rest_.empty()) return;
    // With 0.16 seconds and a 0.04 frame, a shot's first frame has t = 0.75: barrels 0.105 back,
    // flashes on.
    left_ = std::max(0.0f, left_ - scene().time().delta());
    const float t = seconds > 0 ? left_ / seconds : 0;
    for (std::size_t i = 0; i < barrels.size() && i < rest_.size(); ++i)
        if (barrels[i]) barrels[i]->set_local_position(rest_[i] - kickAxis * (kick * t));
    for (const ObjectRef& flash : flashes)
        if (flash && flash->active_self() != (t > 0.5f)) flash->set_active(t > 0.5f);
}

void TowerLook::describe(Fields<TowerLook>& f) {
    f.field("base", &TowerLook::base);
    f.field("models", &TowerLook::models);
    f.field("barrels", &TowerLook::barrels);
    f.field("kickAxis", &TowerLook::kickAxis);
    f.field("kick", &TowerLook::kick);
    f.field("flashes", &TowerLook::flashes);
    f.field("seconds", &TowerLook::seconds);
}

SG_COMPONENT(TowerLook)

}  // namespace sg
