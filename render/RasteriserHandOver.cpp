#include "render/RasteriserHandOver.h"

namespace sg::render {

bool hand_over_helps(std::string_view renderer) { return renderer.find("llvmpipe") != std::string_view::npos; }

std::string_view gl_renderer_name() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? std::string_view(name) : std::string_view();
}

RasteriserHandOver::~RasteriserHandOver() {
    if (sent_) glDeleteSync(sent_);
}

void RasteriserHandOver::shadow_pass_sent() {
    if (!enabled_) return;
    if (sent_) glDeleteSync(sent_);
    // the fence sends the pass to the rasteriser by itself, before the screen's own scene begins
    sent_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool RasteriserHandOver::wait_for_shadow_pass() {
    if (!sent_) return false;
    glFlush();  // what was drawn since is filled after the shadow map, while the lit meshes are binned
    binned_ = 0;
    // A fence that is not signalled in time only costs the driver's own wait at the next read
    constexpr GLuint64 kLongest = 100'000'000;  // ns
    glClientWaitSync(sent_, 0, kLongest);
    glDeleteSync(sent_);
    sent_ = nullptr;
    return true;
}

bool RasteriserHandOver::binned(std::size_t triangles) {
    if (!enabled_) return false;
    binned_ += triangles;
    if (binned_ < kPartTriangles) return false;
    glFlush();
    binned_ = 0;
    return true;
}

}  // namespace sg::render
