#pragma once
// The tesla tower ("tesla"): targets the nearest enemy within range, re-chosen every 0.5 s, draws a
// jagged lightning line to it and hits whatever it holds 0.05 s after each shot. Also the bolt
// maths it shares with `Thunder`.
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/sound.h"
#include "towers/AimMemo.h"
#include "towers/ItemModifiers.h"

namespace sg {

class TowerManager;

// The lightning line of `Electric` and `Thunder`: the ends A and E, the middle C and the points B
// and D between, the inner three jittered at every redraw and the texture stretched and shifted.
// A bolt provides the lightning fields and bolt_ends(start, end, length).
template <class Bolt>
class LightningLine {
public:
    void CalculatePoints();
    void SetRandomness();
    vec3 GetCenter(vec3 a, vec3 b) const;

private:
    Bolt& bolt() { return static_cast<Bolt&>(*this); }
    const Bolt& bolt() const { return static_cast<const Bolt&>(*this); }
    void put(int index, vec3 point) {
        if (index >= 0 && static_cast<std::size_t>(index) < bolt().points.size())
            bolt().points[static_cast<std::size_t>(index)] = point;
    }
};

class Electric : public Component, public ItemModifiers<Electric>, public LightningLine<Electric> {
public:
    Ref<LineStrip> lRend;       // shows the lightning
    ObjectRef transformPointA;  // the emitter, turned toward the target
    int pointsCount = 5;
    int half = 2;               // divisor of the midpoint rule
    float randomness = 0;       // jitter in world units, recomputed at every redraw
    std::vector<vec3> points;
    int pointIndexA = 0;        // the emitter end
    int pointIndexB = 1;
    int pointIndexC = 2;        // the middle
    int pointIndexD = 3;
    int pointIndexE = 4;        // the target end
    std::string mainTexture = "_MainTex";
    vec2 mainTextureScale{1, 1};
    vec2 mainTextureOffset{1, 1};
    float timer = 0;            // game time gathered since the last redraw
    float timerTimeOut = 0.05f;
    bool timeStart = true;      // ready to fire
    ObjectRef EndMarker;        // the current target, or none
    float maxAs = 2.05f;
    float health = 0;
    vec3 dir{0};
    vec3 rotation{0};
    towers::AimMemo aim_memo;  // the last aim, for a target that has not moved
    Ref<SoundSource> towerSound;
    float Range = 0;
    int Ad = 0;
    float As = 0;
    int crit = 0;
    Ref<TowerManager> towerManager;
    Ref<Animator> anim;
    std::vector<bool> k = std::vector<bool>(items::kLatches);
    std::vector<bool> j = std::vector<bool>(items::kLatches);
    std::vector<bool> l = std::vector<bool>(items::kLatches);

    void on_first_frame() override;
    void on_frame() override;

    void UpdateTarget();
    Routine Hit();
    int Critical();
    Routine Animasyon();

    static const TypeInfo& static_type();
    static void describe(Fields<Electric>& f);

private:
    friend class ItemModifiers<Electric>;
    friend class LightningLine<Electric>;
    Object* enemy_being_hit() const { return EndMarker.get(); }
    // From the emitter to a point 1 above the target; the length is taken between the two themselves.
    bool bolt_ends(vec3& start, vec3& end, float& length) const;

    std::vector<Object*> enemies_;  // scratch for the collection by tag, kept to spare allocations
};

// ---- The bolt, in the order it is drawn ---------------------------------------------------------

template <class Bolt>
void LightningLine<Bolt>::CalculatePoints() {
    Bolt& b = bolt();
    // redrawn once more than timerTimeOut has gathered, at most once a frame; the rest is dropped
    b.timer += b.scene().time().delta();
    if (b.timer <= b.timerTimeOut) return;
    b.timer = 0;

    vec3 a{0};
    vec3 e{0};
    float dist = 0;
    if (!b.bolt_ends(a, e, dist)) return;
    if (b.pointsCount <= 0 || b.half == 0) return;  // a line without points has nothing to draw
    // B and D come from the middle before it jitters
    const vec3 c = GetCenter(a, e);
    put(b.pointIndexA, a);
    put(b.pointIndexB, GetCenter(a, c));
    put(b.pointIndexC, c);
    put(b.pointIndexD, GetCenter(c, e));
    put(b.pointIndexE, e);

    const auto count = static_cast<float>(b.pointsCount);
    b.mainTextureScale.x = dist / count;
    // the shift uses the jitter of the redraw before (0 at the first)
    b.mainTextureOffset.x = b.scene().random().range(-b.randomness, b.randomness);
    if (b.lRend) {
        b.lRend->set_texture_scale(b.mainTexture, b.mainTextureScale);
        b.lRend->set_texture_offset(b.mainTexture, b.mainTextureOffset);
    }
    b.randomness = b.mainTextureScale.x / (count * static_cast<float>(b.half));
    SetRandomness();
    if (b.lRend) {
        b.lRend->set_point_count(b.points.size());
        for (std::size_t i = 0; i < b.points.size(); ++i) b.lRend->set_point(i, b.points[i]);
    }
}

template <class Bolt>
vec3 LightningLine<Bolt>::GetCenter(vec3 a, vec3 b) const {
    if (bolt().half == 0) return (a + b) * 0.5f;  // no divisor: the plain midpoint
    return (a + b) / static_cast<float>(bolt().half);
}

// Every point but the two ends moves on x, then y, then z by its own draw.
template <class Bolt>
void LightningLine<Bolt>::SetRandomness() {
    Bolt& b = bolt();
    Random& random = b.scene().random();
    for (std::size_t i = 0; i < b.points.size(); ++i) {
        const auto index = static_cast<int>(i);
        if (index == b.pointIndexA || index == b.pointIndexE) continue;
        b.points[i].x += random.range(-b.randomness, b.randomness);
        b.points[i].y += random.range(-b.randomness, b.randomness);
        b.points[i].z += random.range(-b.randomness, b.randomness);
    }
}

}  // namespace sg
