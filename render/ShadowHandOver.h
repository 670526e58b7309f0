#pragma once
// Lets the software rasteriser fill the shadow map while the frame goes on. Mesa's llvmpipe keeps
// a pass it has filled "in use" until it starts a scene in that pass's place, and a program that
// reads a texture still in use makes it finish everything sent so far (the shadow map, the ground's
// clear, the glows) before the next draw may be binned: the drawing thread waits while the
// rasteriser works, then bins the lit meshes while the rasteriser has nothing to do. Handed over,
// the shadow pass is waited for by itself, once its fill is all but done, and a scene started in its
// place lets go of it: the lit meshes are then binned while the glows are filled.
//
// Only for llvmpipe: a GPU driver, or a browser, has neither the wait nor its cost, and a wait on
// a fence there would only hold the frame back.
#include "render/Gl.h"

#include <string_view>

namespace sg::render {

// Whether the driver named by GL_RENDERER is the software rasteriser the hand-over is for.
bool hand_over_helps(std::string_view renderer);
std::string_view gl_renderer_name();  // of the current context; "" when it gives none

class ShadowHandOver {
public:
    explicit ShadowHandOver(bool enabled) : enabled_(enabled) {}
    ~ShadowHandOver();
    ShadowHandOver(const ShadowHandOver&) = delete;
    ShadowHandOver& operator=(const ShadowHandOver&) = delete;

    bool enabled() const { return enabled_; }
    // Right after the shadow map's draws, before another framebuffer is bound: sends them off.
    void shadow_pass_sent();
    // Before the first draw that reads the shadow map. Sends what was drawn since, waits for the
    // shadow pass only, and calls `start_scene` (a draw that shows nothing and reads no shadow map).
    // Nothing when no shadow pass was sent this frame.
    template <class StartScene>
    void before_shadow_reads(StartScene&& start_scene) {
        if (wait_for_shadow_pass()) start_scene();
    }

private:
    bool wait_for_shadow_pass();  // false when there was none to wait for

    bool enabled_;
    GLsync sent_ = nullptr;
};

}  // namespace sg::render
