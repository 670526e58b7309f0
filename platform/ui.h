#pragma once
// Screen controls: a canvas of rectangles anchored in their parents, with labels, buttons, images,
// pictures and sliders, and the hit test of the controls under the pointer.
//
// A canvas fills the screen. Its own units ("canvas units") are screen pixels divided by a scale
// that follows the window size from a reference resolution, so a layout reads the same on a phone
// and a desktop. The world position of a screen control is its pivot in screen pixels (origin at
// the bottom-left), which is what "move it to the slot's world position" relies on.
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/rendering.h"
#include "platform/scene.h"

namespace sg {

class Screen {
public:
    virtual ~Screen() = default;
    virtual vec2 size() const = 0;  // pixels
    // The part of the screen a phone keeps clear of its notch and rounded corners, as insets from
    // the left, bottom, right and top edges in pixels (all 0 where the whole screen is usable).
    virtual vec4 safe_area() const = 0;
    // How many pixels make a millimetre, when the front end knows; 0 when it does not.
    virtual float pixels_per_mm() const = 0;
    // True when a shown screen control that catches the pointer lies under this screen position.
    virtual bool pointer_over_control(vec2 screen_position) const = 0;
};

class Canvas : public Component {
public:
    vec2 reference_resolution{800, 480};
    float match_width_or_height = 0.5f;  // 0 follows the width, 1 the height
    int sort_order = 0;
    // While a modal canvas is shown at the root, presses reach only its own controls: nothing
    // beneath it, no other canvas's button and no scene object (a full-screen card).
    bool modal = false;
    // Millimetres one canvas unit stands for, for a layout sized by its length under the finger;
    // 0 for one that follows the screen as `match_width_or_height` says. With it, the canvas is
    // never smaller than the reference resolution in either direction (the layout always fits)
    // and, where the screen's density is known, a unit never longer than this.
    float unit_mm = 0;

    float scale_factor() const;
    // Canvas units. The canvas covers the screen's safe area: the screen less a notch's insets,
    // so whatever is anchored to its edges stays where a finger can reach it.
    vec2 size() const;

    // Keeps the canvas over the screen's safe area; the engine calls it when the screen size, the
    // safe area or the pixel density changes and after a scene load. Anchored positions stay as they are.
    void fit_to_screen(vec2 screen_size, vec4 safe_insets = vec4(0), float pixels_per_mm = 0);
    // A canvas spawned into a running scene fits the screen at once.
    void on_create() override;

    static const TypeInfo& static_type();
    static void describe(Fields<Canvas>& f);

private:
    vec2 safe_size() const;  // pixels

    vec2 screen_size_{0};
    vec4 insets_{0};  // pixels: left, bottom, right, top
    float pixels_per_mm_ = 0;
};

// The rectangle of a screen control inside its parent's rectangle. The anchored position and the
// object's local position are kept in step: setting either moves the other.
class ScreenRect : public Component {
public:
    vec2 anchor_min{0.5f};
    vec2 anchor_max{0.5f};
    vec2 pivot{0.5f};
    vec2 size_delta{100};
    vec2 anchored_position{0};  // the pivot's offset from the anchors' reference point

    void set_anchored_position(vec2 position);
    // Width and height in the object's own units.
    vec2 rect_size() const;
    // The rectangle in screen pixels (low and high corners), ignoring rotation.
    void screen_bounds(vec2& low, vec2& high) const;
    // Puts the object where its anchored position says, inside its parent as it is now.
    void place();
    // Takes the anchored position from the object's local position (the engine calls it when the
    // local position is set).
    void follow_local_position();

    void on_create() override { place(); }

    static const TypeInfo& static_type();
    static void describe(Fields<ScreenRect>& f);

private:
    vec2 anchor_reference() const;
};

// Base of the controls that draw on the canvas and may catch the pointer.
class Graphic : public Component {
public:
    vec4 color{1};
    bool raycast_target = true;  // catches the pointer for the hit test and for presses
};

class Label : public Graphic {
public:
    std::string text;
    float font_size = 24;
    std::string alignment = "center";  // "left", "center" or "right"

    Label() { raycast_target = false; }
    static const TypeInfo& static_type();
    static void describe(Fields<Label>& f);
};

// An image: a colour or picture with a fill amount (the power cooldowns drain it).
class Image : public Graphic {
public:
    std::shared_ptr<const Texture> sprite;
    std::string fill_method = "none";  // "none", "horizontal", "vertical" or "radial"
    float fill_amount = 1;

    void set_fill_amount(float amount) { fill_amount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }

    static const TypeInfo& static_type();
    static void describe(Fields<Image>& f);
};

// A picture showing a named texture; without a texture it shows nothing.
class Picture : public Graphic {
public:
    std::shared_ptr<const Texture> texture;

    bool shows_picture() const { return texture != nullptr; }
    const std::string& picture_name() const;  // "" without a texture

    static const TypeInfo& static_type();
    static void describe(Fields<Picture>& f);
};

// A button runs its bound operations when tapped while interactable.
class Button : public Component {
public:
    struct Binding {
        ObjectRef target;
        std::string operation;  // "Component.Operation"
        std::string argument = {};  // the text handed to an operation that takes one
    };
    bool interactable = true;
    std::vector<Binding> on_click;
    vec4 normal_color{1};
    vec4 pressed_color{0.78f, 0.78f, 0.78f, 1};
    vec4 disabled_color{0.55f, 0.55f, 0.55f, 0.6f};

    // Runs the bound operations, if interactable. Returns whether it did.
    bool click();
    bool pressed_look = false;  // the pointer is held down on it (for the front end)

    static const TypeInfo& static_type();
    static void describe(Fields<Button>& f);
};

class Slider : public Component {
public:
    float min_value = 0;
    float max_value = 1;
    float value = 0;
    bool whole_numbers = false;

    void set_value(float v);

    static const TypeInfo& static_type();
    static void describe(Fields<Slider>& f);
};

}  // namespace sg
