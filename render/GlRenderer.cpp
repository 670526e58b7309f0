/*
 * Draws a frame in a fixed order: the 3D scene, then the canvas items collected from the same
 * world, then at most one step of program warm-up. Both drawing stages add to one FrameStats,
 * which goes back to the caller. The offscreen target holds a colour and a depth renderbuffer; its
 * picture can be stretched onto the window or read back as rows that write_png takes as they are.
 */
#include "render/GlRenderer.h"

#include "render/Gl.h"
#include <stb_image_write.h>

namespace sg::render {

// canvas_ keeps references to textures_ and texts_, so those two must stay declared ahead of it:
// members are built in declaration order and destroyed in reverse.
GlRenderer::GlRenderer(std::ostream& warnings, const std::filesystem::path& font)
    : textures_(warnings), texts_(font, warnings), scene_(textures_, warnings), canvas_(textures_, texts_) {}

FrameStats GlRenderer::render(World& world, vec2 screen_size, std::optional<vec2> hover) {
    FrameStats stats;
    glViewport(0, 0, static_cast<GLsizei>(screen_size.x), static_cast<GLsizei>(screen_size.y));
    scene_.draw(world, screen_size, stats);
    collect_canvas_items(world.roots(), hover, items_);
    canvas_.paint(items_, screen_size, stats);
    texts_.finish_frame();
    // The && stops at the scene while it still has something to build, so one frame never warms up
    // both. The canvas gets its turn once the scene answers false, and when both do, the flag ends
    // the calls for good.
    if (first_frame_drawn_ && !warmed_up_) warmed_up_ = !scene_.warm_up_one() && !canvas_.warm_up_one();
    first_frame_drawn_ = true;
    return stats;
}

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw GlError("the offscreen framebuffer is not complete");
    }
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

void OffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void OffscreenTarget::show_in_window(int window_width, int window_height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering is allowed here because the mask copies colour alone; GL demands nearest
    // filtering once depth is included.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, window_width, window_height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<unsigned char> OffscreenTarget::read_rgb() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA with unsigned bytes is a pair OpenGL ES accepts for such a colour buffer, so four
    // channels are read and alpha is dropped below.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom first; a picture file's top first
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width_) * height_ * 3);
    for (int y = 0; y < height_; ++y) {
        // In a picture 3 rows high, output row 0 comes from GL row 2 and output row 2 from GL row
        // 0.
        const unsigned char* from = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ * 4;
        unsigned char* to = rgb.data() + static_cast<std::size_t>(y) * width_ * 3;
        for (int x = 0; x < width_; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
    return rgb;
}

bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<unsigned char>& rgb) {
    return stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace sg::render
