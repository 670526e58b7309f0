#pragma once
// The showcase director: once the first wave has started it runs a fixed sequence of shots over
// the battlefield (two fly-overs, a descent, two tower views, a ride behind an enemy and a last
// orbit), moving from shot to shot by distance, time or event.
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace sg {

class ZVideoScript : public Component {
public:
    ObjectRef rotator;               // the centre of the last orbit
    std::vector<ObjectRef> cameras;  // the shots' cameras, 0 to 7
    float speed = 0;                 // of the moving shots, units per second
    float deltaTime = 0;             // seconds of game time since the timed shot began
    vec3 cam3pos{0};                 // where shots 3 and 4 stand, over two towers
    vec3 cam4pos{0};
    int x = 0;                       // progress: 0 before the show, then 1, raised by shots 3, 4 and 7
    float time = 0;                  // game clock at the start of the timed shot

    void on_frame() override;

    static const TypeInfo& static_type();
    static void describe(Fields<ZVideoScript>& f);

private:
    Object* camera(std::size_t shot) const;
    void cut(std::size_t from, std::size_t to);
    void start_timed_shot(int progress);
    void track_shot_positions();
    void stand_over_tower(Object& shot, vec3 position, const char* tower);
    bool enemy_ride_over() const;
};

}  // namespace sg
