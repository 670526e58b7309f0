#include "render/CanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "render/GlBuffers.h"

namespace sg::render {

namespace {

// Pictures and labels: the radial fill's own vertex stage reads two more attributes, and the
// software rasteriser's compiled vertex stage costs a start more for each one it reads.
const char* kVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_screen;
out vec2 v_uv;
flat out vec4 v_color;  // a quad is one colour
void main() {
    gl_Position = u_screen * vec4(a_position, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

const char* kRadialVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in float a_fill;
uniform mat4 u_screen;
out vec2 v_uv;
flat out vec4 v_color;
out vec2 v_local;
flat out float v_fill;  // one to a control
void main() {
    gl_Position = u_screen * vec4(a_position, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_fill = a_fill;
}
)";

// A plain quad's colour is all its pixels need: no picture to read, and when it is opaque nothing
// under it to blend with. A software rasteriser pays for both on every pixel, and the panels and
// buttons of a battle's screen cover a fifth of it. It compiles each program (and each blending
// state of one) before the frame that first draws with it shows, so the first frames paint plain
// quads as white pictures and this program is built after them, in the frames' warm-up.
const char* kPlainFragment = R"(
precision mediump float;
flat in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

const char* kRadialFragment = R"(
precision mediump float;
in vec2 v_uv;
flat in vec4 v_color;
in vec2 v_local;
flat in float v_fill;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    // clockwise from twelve o'clock, as a cooldown drains
    vec2 d = v_local - vec2(0.5);
    float turn = atan(d.x, d.y) / 6.28318530718;
    if (turn < 0.0) turn += 1.0;
    if (turn > v_fill) discard;
    o_color = v_color * texture(u_texture, v_uv);
}
)";

const char* kPictureFragment = R"(
precision mediump float;
in vec2 v_uv;
flat in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

// The canvas is painted over everything, but through a depth test that always passes and writes
// nothing: the same picture as with no test. A simple shader drawn with no depth test at all has the
// software rasteriser compile a second, fast version of it for targets without a depth buffer,
// which the game's are not (about 25 ms of a start with no shader cache).
void begin_canvas_state() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void end_canvas_state() {
    glDisable(GL_BLEND);
    // a clear writes depth only where the mask lets it
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
}

TextAlign align_of(const std::string& alignment) {
    if (alignment == "left") return TextAlign::left;
    if (alignment == "right") return TextAlign::right;
    return TextAlign::center;
}

}  // namespace

CanvasPainter::CanvasPainter(TextureCache& textures, TextCache& texts)
    : textures_(textures),
      texts_(texts),
      picture_("canvas", kVertex, kPictureFragment),
      radial_("canvas radial fill", kRadialVertex, kRadialFragment,
              [](const ShaderProgram& program) { glUniform1i(program.uniform("u_texture"), 0); }),
      plain_colour_("canvas plain colour", kVertex, kPlainFragment) {
    // three by three: the rasteriser's shader also depends on whether a side is a power of two, and
    // a label's seldom is
    const std::vector<unsigned char> white(3 * 3 * 4, 255);
    plain_ = make_label_texture(3, 3, white.data());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    float_attribute(0, 2, sizeof(Vertex), offsetof(Vertex, position));
    float_attribute(1, 2, sizeof(Vertex), offsetof(Vertex, uv));
    float_attribute(2, 4, sizeof(Vertex), offsetof(Vertex, color));
    float_attribute(3, 2, sizeof(Vertex), offsetof(Vertex, local));
    float_attribute(4, 1, sizeof(Vertex), offsetof(Vertex, fill));
    glBindVertexArray(0);
    picture_.use();
    glUniform1i(picture_.uniform("u_texture"), 0);
}

CanvasPainter::~CanvasPainter() {
    glDeleteTextures(1, &plain_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

void CanvasPainter::quad(vec2 low, vec2 high, vec2 uv_low, vec2 uv_high, vec4 color, GLuint texture, float radial,
                         float turn, vec2 centre) {
    if (high.x <= low.x || high.y <= low.y || color.w <= 0) return;
    const auto first = static_cast<std::uint32_t>(vertex_data_.size());
    const float c = std::cos(turn), s = std::sin(turn);
    const auto at = [&](vec2 corner) {
        if (turn == 0) return corner;
        const vec2 d = corner - centre;
        return centre + vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    };
    // pictures are uploaded top row first: the top edge reads v = uv_low.y
    const vec2 a = at(low), b = at(vec2(high.x, low.y)), e = at(high), f = at(vec2(low.x, high.y));
    vertex_data_.push_back({{a.x, a.y}, {uv_low.x, uv_high.y}, color, {0, 0}, radial});
    vertex_data_.push_back({{b.x, b.y}, {uv_high.x, uv_high.y}, color, {1, 0}, radial});
    vertex_data_.push_back({{e.x, e.y}, {uv_high.x, uv_low.y}, color, {1, 1}, radial});
    vertex_data_.push_back({{f.x, f.y}, {uv_low.x, uv_low.y}, color, {0, 1}, radial});
    const std::size_t first_index = index_data_.size();
    index_data_.insert(index_data_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    const Look look = radial <= 1.0f                               ? Look::radial
                      : texture == plain_ && plain_colour_.built() ? Look::plain
                                                                   : Look::picture;
    const bool opaque = look == Look::plain && color.w >= 1.0f;
    if (!runs_.empty() && runs_.back().texture == texture && runs_.back().look == look && runs_.back().opaque == opaque)
        runs_.back().index_count += 6;
    else runs_.push_back({texture, look, opaque, first_index, 6});
}

void CanvasPainter::paint(const std::vector<CanvasItem>& items, vec2 screen_size, FrameStats& stats) {
    vertex_data_.clear();
    index_data_.clear();
    runs_.clear();
    for (const CanvasItem& item : items) {
        switch (item.kind) {
            case CanvasItemKind::image: {
                const GLuint texture = item.texture ? textures_.texture_of(*item.texture) : plain_;
                vec2 high = item.high;
                vec2 uv_low(0), uv_high(1);
                const float amount = std::clamp(item.fill_amount, 0.0f, 1.0f);
                if (item.fill == FillMethod::horizontal) {
                    high.x = item.low.x + (item.high.x - item.low.x) * amount;
                    uv_high.x = amount;
                } else if (item.fill == FillMethod::vertical) {
                    high.y = item.low.y + (item.high.y - item.low.y) * amount;
                    uv_low.y = 1.0f - amount;
                }
                quad(item.low, high, uv_low, uv_high, item.color, texture, item.fill == FillMethod::radial ? amount : 2.0f,
                     item.turn, (item.low + item.high) * 0.5f);
                break;
            }
            case CanvasItemKind::picture:
                quad(item.low, item.high, vec2(0), vec2(1), item.color, textures_.texture_of(*item.texture), 2.0f, item.turn,
                     (item.low + item.high) * 0.5f);
                break;
            case CanvasItemKind::text: {
                const int pixels = static_cast<int>(std::lround(item.font_pixels));
                const int wrap = std::max(1, static_cast<int>(std::lround(item.high.x - item.low.x)));
                const TextAlign align = align_of(item.label->alignment);
                const TextTexture& text = texts_.text(item.label->text, pixels, wrap, align);
                if (!text.texture) break;
                const vec2 size(static_cast<float>(text.width), static_cast<float>(text.height));
                float x = (item.low.x + item.high.x - size.x) * 0.5f;
                if (align == TextAlign::left) x = item.low.x;
                else if (align == TextAlign::right) x = item.high.x - size.x;
                const float y = (item.low.y + item.high.y - size.y) * 0.5f;
                // whole pixels keep the glyphs as sharp as the font drew them
                const vec2 low(std::round(x), std::round(y));
                quad(low, low + size, vec2(0), vec2(1), item.color, text.texture);
                break;
            }
        }
    }
    stats.canvas_quads = vertex_data_.size() / 4;
    if (runs_.empty()) return;

    begin_canvas_state();
    const glm::mat4 screen = glm::ortho(0.0f, screen_size.x, 0.0f, screen_size.y, -1.0f, 1.0f);
    // the radial fill's program is built when a frame first has one, the plain colour's in the
    // warm-up (a quad is painted with it only once it is built)
    const auto has = [&](Look look) {
        return std::any_of(runs_.begin(), runs_.end(), [&](const Run& run) { return run.look == look; });
    };
    const auto program_for = [&](Look look) -> const ShaderProgram& {
        return look == Look::radial ? radial_.get() : look == Look::plain ? plain_colour_.get() : picture_;
    };
    for (const Look look : {Look::picture, Look::radial, Look::plain}) {
        if (look != Look::picture && !has(look)) continue;
        const ShaderProgram& program = program_for(look);
        program.use();
        glUniformMatrix4fv(program.uniform("u_screen"), 1, GL_FALSE, &screen[0][0]);
    }
    GLuint current = 0;
    bool blending = true;  // as the canvas's state begins
    glBindVertexArray(vao_);
    stream_buffer(GL_ARRAY_BUFFER, vertices_, vertex_capacity_, vertex_data_.data(), vertex_data_.size() * sizeof(Vertex));
    stream_buffer(GL_ELEMENT_ARRAY_BUFFER, indices_, index_capacity_, index_data_.data(), index_data_.size() * sizeof(std::uint32_t));
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs_) {
        const ShaderProgram& program = program_for(run.look);
        if (program.id() != current) {
            current = program.id();
            program.use();
        }
        if (run.opaque == blending) {
            blending = !run.opaque;
            if (blending) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.first_index * sizeof(std::uint32_t)));
        ++stats.draw_calls;
    }
    glBindVertexArray(0);
    end_canvas_state();
}

std::size_t CanvasPainter::programs_waiting() const {
    return std::size_t{!radial_.built()} + !plain_colour_.built();
}

bool CanvasPainter::warm_up_one() {
    const bool radial = !radial_.built();
    if (!radial && plain_colour_.built()) return false;
    const ShaderProgram& program = radial ? radial_.get() : plain_colour_.get();
    // one triangle of no size, in the state a frame paints in (for a plain colour, blended and not):
    // nothing is seen
    const Vertex point{vec2(0), vec2(0), vec4(0), vec2(0), 0.0f};
    const Vertex none[3] = {point, point, point};
    const std::uint32_t indices[3] = {0, 1, 2};
    begin_canvas_state();
    program.use();
    glBindVertexArray(vao_);
    stream_buffer(GL_ARRAY_BUFFER, vertices_, vertex_capacity_, none, sizeof(none));
    stream_buffer(GL_ELEMENT_ARRAY_BUFFER, indices_, index_capacity_, indices, sizeof(indices));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, plain_);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    if (!radial) {
        glDisable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    end_canvas_state();
    return true;
}

}  // namespace sg::render
