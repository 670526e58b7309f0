#pragma once
// A lightning bolt from its own object down to a random fixed point on the ground, drawn like the
// tesla tower's.
#include <string>
#include <vector>

#include "platform/rendering.h"
#include "platform/scene.h"
#include "towers/Electric.h"

namespace sg {

class Thunder : public Component, public LightningLine<Thunder> {
public:
    Ref<LineStrip> lRend;
    int pointsCount = 5;
    int half = 2;
    float randomness = 0;
    std::vector<vec3> points;
    int pointIndexA = 0;
    int pointIndexB = 1;
    int pointIndexC = 2;
    int pointIndexD = 3;
    int pointIndexE = 4;
    std::string mainTexture = "_MainTex";
    vec2 mainTextureScale{1, 1};
    vec2 mainTextureOffset{1, 1};
    float timer = 0;
    float timerTimeOut = 0.05f;
    vec3 EndMarker{0};  // the far end, fixed on the first frame

    void on_first_frame() override;
    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<Thunder>& f);

private:
    friend class LightningLine<Thunder>;
    bool bolt_ends(vec3& start, vec3& end, float& length) const;
};

}  // namespace sg
