/*
 * Draws range rings around the build spot the player has picked, one for each kind of tower. Each
 * frame on_frame compares the chosen spot and tower names with the last ones seen, to learn which
 * choice is newer, then finds the spot's object and checks through its BuyTower that it is
 * available. If any of that fails, every ring is hidden; otherwise each ring takes its range from
 * the matching template in Money.
 */
#include "towers/BuildPreview.h"

#include <cmath>

#include "battle/GameManager.h"
#include "economy/BuyTower.h"
#include "economy/Money.h"
#include "platform/fields.h"
#include "towers/RangeRing.h"

namespace sg {

void BuildPreview::on_first_frame() {
    if (Object* wallet = scene().find("GameManager/MoneyManager")) money_ = wallet->get<Money>();
    if (Object* manager = scene().find("GameManager")) gameManager_ = manager->get<GameManager>();
    show(false);
}

void BuildPreview::show(bool shown) {
    for (const ObjectRef& ring : rings)
        if (LineStrip* line = ring ? ring->get<LineStrip>() : nullptr) line->enabled = shown;
}

void BuildPreview::on_frame() {
    if (!money_ || !gameManager_) return;
    // whichever was chosen last, a spot or a tower, has the ground
    if (money_->scriptName != seen_spot_) {
        seen_spot_ = money_->scriptName;
        spot_chosen_last_ = true;
        // Dropping the old object makes the lookup below run again under the new name.
        drawn_spot_ = ObjectRef();
    }
    // Tested after the spot, so if both names change in one frame the tower wins.
    if (gameManager_->tempTowerName != seen_tower_) {
        seen_tower_ = gameManager_->tempTowerName;
        spot_chosen_last_ = false;
    }
    Object* spot = nullptr;
    if (spot_chosen_last_ && !seen_spot_.empty()) {
        // While nothing is found the search repeats each frame; once found, the object is reused.
        if (!drawn_spot_) {
            path_.assign("Place/").append(seen_spot_);
            drawn_spot_ = scene().find(path_);
        }
        spot = drawn_spot_.get();
    }
    const BuyTower* buy = spot ? spot->get<BuyTower>() : nullptr;
    if (!buy || !buy->available) {
        show(false);
        return;
    }
    const ObjectRef* templates[] = {&money_->go1, &money_->go2, &money_->go3, &money_->go4};
    const vec3 centre = spot->position();
    const int count = segments < 3 ? 3 : segments;
    for (std::size_t kind = 0; kind < rings.size() && kind < 4; ++kind) {
        LineStrip* line = rings[kind] ? rings[kind]->get<LineStrip>() : nullptr;
        const Object* tower = templates[kind]->get();
        // A missing template gives -1, which hides its ring below.
        const float range = tower ? RangeRing::range_of(*tower) : -1;
        if (!line) continue;
        line->enabled = range > 0;
        if (range <= 0) continue;
        // Point 0 lies at angle 0, where sine is 0 and cosine is 1, so it reveals the centre and
        // range of the ring last drawn.
        const bool same = line->points.size() == static_cast<std::size_t>(count) + 1 &&
                          std::abs(line->points[0].x - centre.x) < 1e-4f &&
                          std::abs(line->points[0].z - (centre.z + range)) < 1e-4f;
        if (same) continue;  // points change only with the spot
        line->set_point_count(static_cast<std::size_t>(count) + 1);
        // The last point repeats the first to close the ring: 48 segments take 49 points.
        for (int i = 0; i <= count; ++i) {
            const float angle = 6.28318531f * static_cast<float>(i) / static_cast<float>(count);
            line->set_point(static_cast<std::size_t>(i),
                            vec3(centre.x + range * std::sin(angle), height, centre.z + range * std::cos(angle)));
        }
    }
}

void BuildPreview::describe(Fields<BuildPreview>& f) {
    f.field("rings", &BuildPreview::rings);
    f.field("segments", &BuildPreview::segments);
    f.field("height", &BuildPreview::height);
}

SG_COMPONENT(BuildPreview)

}  // namespace sg
