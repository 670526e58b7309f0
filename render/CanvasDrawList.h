#pragma once
// What the screen canvases show this frame, as a list of rectangles in screen pixels, in drawing
// order. Built from the scene without GL, so the choices (tints, fills, what is skipped) can be
// checked on their own; the canvas painter turns the list into batched quads.
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg::render {

enum class CanvasItemKind : std::uint8_t { image, picture, text };
enum class FillMethod : std::uint8_t { none, horizontal, vertical, radial };

struct CanvasItem {
    CanvasItemKind kind = CanvasItemKind::image;
    vec2 low{0}, high{0};  // the control's rectangle in pixels (before any fill)
    vec4 color{1};         // the graphic's colour times its button's tint
    const Texture* texture = nullptr;  // the sprite or picture; none: plain colour
    FillMethod fill = FillMethod::none;
    float fill_amount = 1;  // 0..1; horizontal fills from the left, vertical from the bottom,
                            // radial clockwise from the top
    const Label* label = nullptr;  // for text
    float font_pixels = 0;         // the label's font size in screen pixels
    float turn = 0;  // radians counter-clockwise about the rectangle's centre (images and pictures)
};

// The tint a button puts on its own image: disabled when not interactable, pressed while the
// pointer is held on it, 15% brighter (past 1: the tinted colour is clamped) while the pointer
// hovers over it, else normal.
vec4 button_tint(const Button& button, bool hovered);

// The share of a slider's range its value stands at, 0..1 (0 for an empty range).
float slider_fraction(const Slider& slider);

// Every shown canvas under `roots`, lower sort_order first and otherwise in hierarchy order; in
// each, parents before children. `hover`: where the mouse pointer is, when it is over the window.
void collect_canvas_items(const std::vector<Object*>& roots, std::optional<vec2> hover, std::vector<CanvasItem>& out);

}  // namespace sg::render
