#pragma once
// Paints the canvas items over the 3D picture: one vertex buffer of quads a frame, one draw call
// per run of quads that share a texture and a look.
#include "render/Gl.h"

#include <array>
#include <cstdint>
#include <vector>

#include "render/CanvasDrawList.h"
#include "render/FrameStats.h"
#include "render/ShaderProgram.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"

namespace sg::render {

class CanvasPainter {
public:
    CanvasPainter(TextureCache& textures, TextCache& texts);
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    void paint(const std::vector<CanvasItem>& items, vec2 screen_size, FrameStats& stats);
    // Builds the radial fill's program, or else the plain colour's, if no frame has needed it yet,
    // drawing with it where nothing is seen so the software rasteriser compiles it then; false when
    // both were built already. One that does not build throws its GlError.
    bool warm_up_one();
    std::size_t programs_waiting() const;  // of those two, the ones not built yet

private:
    struct Vertex {
        vec2 position;
        vec2 uv;
        vec4 color;
        vec2 local;  // 0..1 across the control, for the radial fill
        float fill;  // the radial fill amount; above 1 for no radial fill
    };
    enum class Look : std::uint8_t { picture, radial, plain };
    struct Run {
        GLuint texture;
        Look look;
        bool opaque;  // a plain colour that hides what is under it: drawn without blending
        std::size_t first_index, index_count;
    };
    // `turn`: radians counter-clockwise about `centre` (the whole control's centre, so a partly
    // filled image turns with its control)
    void quad(vec2 low, vec2 high, vec2 uv_low, vec2 uv_high, vec4 color, GLuint texture, float radial = 2.0f,
              float turn = 0, vec2 centre = vec2(0));

    TextureCache& textures_;
    TextCache& texts_;
    ShaderProgram picture_;
    LazyProgram radial_, plain_colour_;
    GLuint plain_ = 0;  // white: what a plain quad's picture is
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    std::size_t vertex_capacity_ = 0, index_capacity_ = 0;
    std::vector<Vertex> vertex_data_;
    std::vector<std::uint32_t> index_data_;
    std::vector<Run> runs_;
};

}  // namespace sg::render
