#include "render/CanvasDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/HitTest.h"

namespace sg::render {

namespace {

FillMethod fill_method_of(const std::string& name) {
    if (name == "horizontal") return FillMethod::horizontal;
    if (name == "vertical") return FillMethod::vertical;
    if (name == "radial") return FillMethod::radial;
    return FillMethod::none;
}

const Button* button_above(const Object* object) {
    for (; object; object = object->parent())
        if (const Button* button = object->get<Button>()) return button;
    return nullptr;
}

// The slider whose "Fill" this object is: a child named Fill, or one in a "Fill Area".
const Slider* slider_filled_by(const Object& object) {
    if (object.name() != "Fill") return nullptr;
    const Object* parent = object.parent();
    if (!parent) return nullptr;
    if (const Slider* slider = parent->get<Slider>()) return slider;
    if (parent->name() == "Fill Area" && parent->parent()) return parent->parent()->get<Slider>();
    return nullptr;
}

struct Walk {
    const Button* hovered;
    std::vector<CanvasItem>& out;

    void object(const Object& object) {
        if (!object.active()) return;
        if (const ScreenRect* rect = object.get<ScreenRect>()) items_of(object, *rect);
        for (const Object* child : object.children()) this->object(*child);
    }

    void items_of(const Object& object, const ScreenRect& rect) {
        CanvasItem base;
        rect.screen_bounds(base.low, base.high);
        // a control turned in the screen's plane (the tutorial's arrow) is drawn turned
        const vec3 right = object.right();
        if (right.y != 0) base.turn = std::atan2(right.y, right.x);
        if (const Image* image = object.get<Image>()) {
            CanvasItem item = base;
            item.kind = CanvasItemKind::image;
            item.color = image->color;
            if (const Button* button = object.get<Button>())
                item.color = glm::min(item.color * button_tint(*button, button == hovered), vec4(1));
            item.texture = image->sprite.get();
            item.fill = fill_method_of(image->fill_method);
            item.fill_amount = image->fill_amount;
            if (const Slider* slider = slider_filled_by(object)) {
                // the fill shows the slider's value, whatever fill amount the image holds
                item.fill_amount = slider_fraction(*slider);
                if (item.fill == FillMethod::none) item.fill = FillMethod::horizontal;
            }
            out.push_back(item);
        }
        if (const Picture* picture = object.get<Picture>(); picture && picture->texture) {
            CanvasItem item = base;
            item.kind = CanvasItemKind::picture;
            item.color = picture->color;
            item.texture = picture->texture.get();
            out.push_back(item);
        }
        if (const Label* label = object.get<Label>(); label && !label->text.empty()) {
            CanvasItem item = base;
            item.kind = CanvasItemKind::text;
            item.color = label->color;
            item.label = label;
            item.font_pixels = label->font_size * std::abs(object.lossy_scale().y);
            out.push_back(item);
        }
    }
};

void find_canvases(const Object& object, std::vector<const Canvas*>& canvases) {
    if (!object.active()) return;
    // by its type's entry, not by a cast tried on each component: the walk meets every shown
    // object of the scene each frame, and the canvas has no subtype
    static const TypeInfo& canvas_type = Canvas::static_type();
    if (const auto* canvas = static_cast<const Canvas*>(object.component_of_type(canvas_type))) {
        canvases.push_back(canvas);
        return;  // a canvas inside a canvas draws as part of it
    }
    for (const Object* child : object.children()) find_canvases(*child, canvases);
}

}  // namespace

vec4 button_tint(const Button& button, bool hovered) {
    if (!button.interactable) return button.disabled_color;
    if (button.pressed_look) return button.pressed_color;
    // above 1 on purpose: the image's colour times it is clamped, so a white-tinted button still lights up
    if (hovered) return vec4(vec3(button.normal_color) * 1.15f, button.normal_color.w);
    return button.normal_color;
}

float slider_fraction(const Slider& slider) {
    const float range = slider.max_value - slider.min_value;
    if (range == 0) return 0;
    return std::clamp((slider.value - slider.min_value) / range, 0.0f, 1.0f);
}

void collect_canvas_items(const std::vector<Object*>& roots, std::optional<vec2> hover, std::vector<CanvasItem>& out) {
    out.clear();
    const Button* hovered = nullptr;
    if (hover) hovered = button_above(topmost_control_at(roots, *hover));

    // kept from frame to frame, so a steady frame allocates nothing here
    thread_local std::vector<const Canvas*> canvases;
    canvases.clear();
    for (const Object* root : roots) find_canvases(*root, canvases);
    // a stable insertion sort: a handful of canvases, and std::stable_sort would borrow a buffer
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j - 1]->sort_order > canvases[j]->sort_order; --j)
            std::swap(canvases[j - 1], canvases[j]);
    Walk walk{hovered, out};
    for (const Canvas* canvas : canvases) walk.object(canvas->object());
}

}  // namespace sg::render
