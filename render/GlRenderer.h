#pragma once
// The front end's drawing: the scene through its current camera, then every shown canvas on top.
// Needs a current GL 3.3 core context; everything it makes is made once and reused.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "render/CanvasDrawList.h"
#include "render/CanvasPainter.h"
#include "render/FrameStats.h"
#include "render/SceneRenderer.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"

namespace sg::render {

class GlRenderer {
public:
    // Throws GlError when a shader does not build. Warnings (a missing font or picture) go to `warnings`.
    explicit GlRenderer(std::ostream& warnings, const std::filesystem::path& font = TextCache::default_font());

    // Draws one frame into the bound framebuffer, `screen_size` pixels. `hover`: the mouse pointer
    // over the window, for the buttons' hover tint. Reads the world, writes nothing in it.
    // From the second frame on, each frame also builds one of the programs no frame has needed
    // yet, after its own drawing, so the first frame is not held up and the first battle frame or
    // shot does not wait for them.
    FrameStats render(World& world, vec2 screen_size, std::optional<vec2> hover);

    const SceneRenderer& scene() const { return scene_; }
    const CanvasPainter& canvas() const { return canvas_; }
    const TextCache& texts() const { return texts_; }

private:
    TextureCache textures_;
    TextCache texts_;
    SceneRenderer scene_;
    CanvasPainter canvas_;
    std::vector<CanvasItem> items_;
    bool first_frame_drawn_ = false, warmed_up_ = false;
};

// A framebuffer of its own (colour and depth) to draw into when the picture must be read back
// whatever the window system does with a window's pixels.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    void bind() const;
    // Copies the picture to the window's own framebuffer (bound afterwards), to be shown.
    void show_in_window(int window_width, int window_height) const;
    // The picture as RGB rows, top row first.
    std::vector<unsigned char> read_rgb() const;

private:
    int width_, height_;
    unsigned int framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

// Writes RGB rows (top first) as a PNG file. Returns whether it could.
bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<unsigned char>& rgb);

}  // namespace sg::render
