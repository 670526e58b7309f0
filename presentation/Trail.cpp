#include "presentation/Trail.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/rendering.h"

namespace sg {

void Trail::on_first_frame() {
    line_ = get<LineStrip>();
    if (!line_) return;
    // all at the start: the tail grows out of the muzzle instead of from the world's origin
    line_->points.assign(static_cast<std::size_t>(std::max(points, 2)), object().position());
    line_->enabled = true;
}

void Trail::on_frame() {
    if (!line_ || line_->points.empty()) return;
    std::vector<vec3>& p = line_->points;
    std::rotate(p.rbegin(), p.rbegin() + 1, p.rend());  // every point one frame older
    p.front() = object().position();
}

void Trail::describe(Fields<Trail>& f) { f.field("points", &Trail::points); }

SG_COMPONENT(Trail)

}  // namespace sg
