/*
 * Keeps a lightning line between the object and one point on the ground. The first frame fetches
 * the line strip, sizes the point list and picks the far end; on_frame then has the shared
 * LightningLine code work the points out again, with bolt_ends supplying the two ends.
 */
#include "towers/Thunder.h"

#include "platform/fields.h"
#include "platform/random.h"

namespace sg {

void Thunder::on_first_frame() {
    lRend = get<LineStrip>();
    // A negative count becomes 0 first: cast straight to size_t, -1 would ask for a huge list.
    points.assign(static_cast<std::size_t>(pointsCount > 0 ? pointsCount : 0), vec3(0));
    if (lRend) lRend->set_point_count(points.size());
    // somewhere on the ground over the far end of the field, in whole units; z is drawn first
    Random& random = scene().random();
    const int z = random.range(100, 125);
    const int x = random.range(-5, 25);
    EndMarker = vec3(static_cast<float>(x), 0, static_cast<float>(z));
}

void Thunder::on_frame() { CalculatePoints(); }

// The start is read afresh on each call, so the bolt follows a moving object. Start (5, 40, 90)
// and end (5, 0, 120) give length 50.
bool Thunder::bolt_ends(vec3& start, vec3& end, float& length) const {
    start = object().position();
    end = EndMarker;
    length = glm::distance(start, end);
    return true;
}

void Thunder::describe(Fields<Thunder>& f) {
    f.field("lRend", &Thunder::lRend);
    f.field("pointsCount", &Thunder::pointsCount);
    f.field("half", &Thunder::half);
    f.field("randomness", &Thunder::randomness);
    f.field("points", &Thunder::points);
    f.field("pointIndexA", &Thunder::pointIndexA);
    f.field("pointIndexB", &Thunder::pointIndexB);
    f.field("pointIndexC", &Thunder::pointIndexC);
    f.field("pointIndexD", &Thunder::pointIndexD);
    f.field("pointIndexE", &Thunder::pointIndexE);
    f.field("mainTexture", &Thunder::mainTexture);
    f.field("mainTextureScale", &Thunder::mainTextureScale);
    f.field("mainTextureOffset", &Thunder::mainTextureOffset);
    f.field("timer", &Thunder::timer);
    f.field("timerTimeOut", &Thunder::timerTimeOut);
    f.field("EndMarker", &Thunder::EndMarker);
    f.operation("CalculatePoints", &Thunder::CalculatePoints);
    f.operation("SetRandomness", &Thunder::SetRandomness);
}

SG_COMPONENT(Thunder)

}  // namespace sg
