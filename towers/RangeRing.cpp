/*
 * Draws a circle of line points around the selected tower. Each frame goes from the selected name
 * to a tower, from the tower to its radius, and from the radius to points; when no tower comes out
 * of the first steps, the radius is -1 and the line is switched off. The partners are looked up on
 * the first frame, and without a line strip or a game manager the later frames do nothing.
 */
#include "towers/RangeRing.h"

#include <cmath>

#include "battle/GameManager.h"
#include "platform/fields.h"
#include "platform/ui.h"
#include "towers/Electric.h"
#include "towers/KuleHit.h"
#include "towers/MultipleTower.h"

namespace sg {

float RangeRing::range_of(const Object& tower) {
    if (auto* single = tower.get<KuleHit>()) return single->Range;
    if (auto* twin = tower.get<MultipleTower>()) return twin->Range;
    if (auto* tesla = tower.get<Electric>()) return tesla->Range;
    return -1;
}

void RangeRing::on_first_frame() {
    if (!line) line = get<LineStrip>();
    if (Object* manager = scene().find("GameManager")) gameManager = manager->get<GameManager>();
    if (!panel) panel = scene().find("Canvas/TowerProperties");
}

// The panel slides out of sight to the left when closed; a scene without one shows the ring with
// the selection.
bool RangeRing::panel_in_view() const {
    const Object* shown = panel.get();
    if (!shown) return true;
    const ScreenRect* rect = shown->get<ScreenRect>();
    if (!shown->active() || !rect) return false;
    vec2 low, high;
    rect->screen_bounds(low, high);
    const vec2 screen = scene().screen().size();
    // Partial overlap is enough, but touching is not: a panel whose right edge lies at x = 0 is
    // out of view.
    return high.x > 0 && low.x < screen.x && high.y > 0 && low.y < screen.y;
}

void RangeRing::on_frame() {
    if (!line || !gameManager) return;
    Object* tower = nullptr;
    if (!gameManager->tempTowerName.empty() && panel_in_view()) {
        char path[96];
        const std::string& name = gameManager->tempTowerName;
        constexpr std::string_view kParent = "AllTowers/";
        // The prefix takes 10 of the 96 characters, so a name longer than 85 is not looked up and
        // gets no ring.
        if (name.size() + kParent.size() < sizeof path) {
            std::copy(kParent.begin(), kParent.end(), path);
            std::copy(name.begin(), name.end(), path + kParent.size());
            tower = scene().find(std::string_view(path, kParent.size() + name.size()));
        }
    }
    const float range = tower ? range_of(*tower) : -1;
    // Hiding keeps the points and the remembered centre and radius, so the same tower selected
    // again needs only this switch.
    line->enabled = range > 0;
    if (range <= 0) return;
    const vec3 centre = tower->position();
    if (range == drawn_range_ && centre == drawn_centre_) return;  // points change only with the tower or its range
    drawn_range_ = range;
    drawn_centre_ = centre;
    const int count = segments < 3 ? 3 : segments;
    line->set_point_count(static_cast<std::size_t>(count) + 1);
    // The end is inclusive: 48 segments give 49 points, 7.5 degrees apart, the last meeting the
    // first.
    for (int i = 0; i <= count; ++i) {
        const float angle = 6.28318531f * static_cast<float>(i) / static_cast<float>(count);
        line->set_point(static_cast<std::size_t>(i), vec3(centre.x + range * std::sin(angle), height, centre.z + range * std::cos(angle)));
    }
}

void RangeRing::describe(Fields<RangeRing>& f) {
    f.field("segments", &RangeRing::segments);
    f.field("height", &RangeRing::height);
    f.field("line", &RangeRing::line);
    f.field("gameManager", &RangeRing::gameManager);
    f.field("panel", &RangeRing::panel);
}

SG_COMPONENT(RangeRing)

}  // namespace sg
