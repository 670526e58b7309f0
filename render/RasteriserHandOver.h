#pragma once
// Keeps the software rasteriser's threads filling while the drawing thread bins the rest of the
// frame. Mesa's llvmpipe fills nothing of what is drawn until it is handed over (a flush, a fence, a
// change of framebuffer), and until then its threads wait.
//
// The shadow map: llvmpipe keeps a pass it has filled "in use" until it starts a scene in that
// pass's place, and a program that reads a texture still in use makes it finish everything sent so
// far (the shadow map, the ground's clear, the glows) before the next draw may be binned: the
// drawing thread waits while the rasteriser works, then bins the lit meshes while the rasteriser has
// nothing to do. Handed over, the shadow pass is waited for by itself, once its fill is all but done,
// and a scene started in its place lets go of it: the lit meshes are then binned while the glows are
// filled.
//
// The lit meshes: binning them takes the drawing thread about a quarter of a full-load frame. Handed
// over in parts, the first parts are filled while the later ones are binned, where the rasteriser
// would wait for the last of them. A part costs a scene of its own, about 0.05 M instructions of
// both threads' 260 M; drawn in turn with and without the parts, a full-load frame took about 4 %
// less with them.
//
// Only for llvmpipe: a GPU driver, or a browser, has neither the waits nor their cost, and a wait
// on a fence or a flush there would only hold the frame back.
#include "render/Gl.h"

#include <cstddef>
#include <string_view>

namespace sg::render {

// Whether the driver named by GL_RENDERER is the software rasteriser the hand-over is for.
bool hand_over_helps(std::string_view renderer);
std::string_view gl_renderer_name();  // of the current context; "" when it gives none

class RasteriserHandOver {
public:
    // Triangles in a part of the lit meshes: about 0.4 ms of binning, a tenth of a full-load
    // frame's lit meshes. Parts of 2000 to 8000 came out alike.
    static constexpr std::size_t kPartTriangles = 4000;

    explicit RasteriserHandOver(bool enabled) : enabled_(enabled) {}
    ~RasteriserHandOver();
    RasteriserHandOver(const RasteriserHandOver&) = delete;
    RasteriserHandOver& operator=(const RasteriserHandOver&) = delete;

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
    // After each draw of the lit meshes, with its triangles: hands what is binned over once it
    // comes to a part. True when it did.
    bool binned(std::size_t triangles);

private:
    bool wait_for_shadow_pass();  // false when there was none to wait for

    bool enabled_;
    GLsync sent_ = nullptr;
    std::size_t binned_ = 0;  // since the last hand-over
};

}  // namespace sg::render
