#pragma once
// Keeps the tutorial's shown pop-up clear of the controls on every screen shape: it stays at the
// first of its rows (heights from the screen's middle, low to high) where it fits beside what is
// shown there, as near the middle as it can, and takes the last row in the middle where none has
// room. On a wide phone it stands low between the corner groups, under the build spots; on a 4:3
// screen, or beside an open panel, it rises above them. Presentation only: which pop-up shows, and
// when, is the tutorial's.
#include <vector>

#include "platform/scene.h"

namespace sg {

class PopUpPlacer : public Component {
public:
    std::vector<ObjectRef> popUps;     // the pop-ups it places (one shows at a time)
    std::vector<float> rows;           // anchored heights to try, in canvas units from the middle
    std::vector<ObjectRef> obstacles;  // what a pop-up must not cover, while it is shown
    ObjectRef arrow;                   // the tutorial's arrow, kept clear over all its bounce
    float arrowTravel = 30;            // canvas units the bounce moves the arrow
    ObjectRef arrowHolder;             // stands on what the arrow points at
    float targetReach = 40;            // canvas units kept clear round that point
    float gap = 6;                     // canvas units kept free round a pop-up

    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<PopUpPlacer>& f);

private:
    void place(Object& popUp);
    void block(const Object* obstacle, vec2 reach, float y, float half_height, float margin, vec2 low, vec2 high);

    struct Span {
        float low, high;
    };
    std::vector<Span> blocked_;  // kept between frames: placing allocates nothing once it has grown
};

}  // namespace sg
