/*
 * Passes the browser's touch, mouse, wheel and key events on to the input mapper, together with
 * the Input it works on. The constructor registers plain callbacks with this object as their user
 * data, so it must stay at the same address until the destructor removes them. Pointer positions
 * arrive in CSS pixels and go through pixel_of before the mapper sees them. A handler's return
 * value tells Emscripten whether to suppress the browser's own response to the event.
 */
#include "web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>
#include <optional>

namespace sg::web {

namespace {

// The code names a physical key: on a French layout the key in W's place types z but still reports
// KeyW. An empty result makes on_key leave the event to the browser.
std::optional<Key> key_of(const char* code) {
    // by position on the keyboard, as on a desktop
    if (std::strcmp(code, "KeyW") == 0) return Key::W;
    if (std::strcmp(code, "KeyA") == 0) return Key::A;
    if (std::strcmp(code, "KeyS") == 0) return Key::S;
    if (std::strcmp(code, "KeyD") == 0) return Key::D;
    if (std::strcmp(code, "KeyR") == 0) return Key::R;
    return std::nullopt;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& self = *static_cast<WebInput*>(data);
    // A cancelled touch ends as up, just like a lifted one, so a gesture the browser takes over
    // leaves no finger down.
    const frontend::FingerPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? frontend::FingerPhase::down
                                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? frontend::FingerPhase::move
                                                                             : frontend::FingerPhase::up;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also holds fingers this event is not about. Without this check, lifting one of
        // two fingers would report both as up.
        if (!touch.isChanged) continue;
        self.mapper().finger(phase, touch.identifier, self.pixel_of(touch.targetX, touch.targetY), self.input());
    }
    return EM_TRUE;  // no scrolling, no zoom, no mouse events made from the fingers
}

// The DOM numbers the middle button 1 and the right one 2; the middle and side buttons all become
// other.
frontend::MouseButton button_of(unsigned short button) {
    if (button == 0) return frontend::MouseButton::left;
    if (button == 2) return frontend::MouseButton::right;
    return frontend::MouseButton::other;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& self = *static_cast<WebInput*>(data);
    const vec2 at = self.pixel_of(event->targetX, event->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEMOVE: self.mapper().mouse_move(at, self.input()); return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // The mapper's answer decides whether the browser's default action is suppressed.
            return self.mapper().mouse_button(button_of(event->button), type == EMSCRIPTEN_EVENT_MOUSEDOWN, at, self.input());
        case EMSCRIPTEN_EVENT_MOUSEENTER: self.mapper().mouse_inside(true); return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE: self.mapper().mouse_inside(false); return EM_FALSE;
        default: return EM_FALSE;
    }
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* event, void* data) {
    auto& self = *static_cast<WebInput*>(data);
    // A purely sideways scroll has no vertical part and stays with the browser.
    if (event->deltaY == 0) return EM_FALSE;
    // a notch is about 100 pixels, or 3 lines; up (negative) spreads the fingers
    const double per_notch = event->deltaMode == DOM_DELTA_PIXEL ? 100.0 : event->deltaMode == DOM_DELTA_LINE ? 3.0 : 1.0;
    // A deltaY of -200 pixels gives 2 notches, and 3 lines give -1. In page mode, the last case
    // above, one page is one notch.
    self.mapper().mouse_wheel(static_cast<float>(-event->deltaY / per_notch));
    return EM_TRUE;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* data) {
    auto& self = *static_cast<WebInput*>(data);
    const std::optional<Key> key = key_of(event->code);
    // Combinations with Ctrl, Alt or Meta stay with the browser, so Ctrl+R still reloads the page
    // instead of acting as the game's R.
    if (!key || event->ctrlKey || event->metaKey || event->altKey) return EM_FALSE;
    self.mapper().key(*key, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat, self.input());
    return EM_TRUE;
}

// A window without focus gets no keyup, so a key held at that moment would otherwise stay down in
// the mapper.
EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* data) {
    auto& self = *static_cast<WebInput*>(data);
    self.mapper().release_keys(self.input());
    return EM_FALSE;
}

}  // namespace

WebInput::WebInput(const char* canvas, Input& input) : canvas_(canvas), input_(input) {
    emscripten_set_touchstart_callback(canvas_, this, EM_FALSE, on_touch);
    emscripten_set_touchmove_callback(canvas_, this, EM_FALSE, on_touch);
    emscripten_set_touchend_callback(canvas_, this, EM_FALSE, on_touch);
    emscripten_set_touchcancel_callback(canvas_, this, EM_FALSE, on_touch);
    emscripten_set_mousedown_callback(canvas_, this, EM_FALSE, on_mouse);
    emscripten_set_mouseup_callback(canvas_, this, EM_FALSE, on_mouse);
    emscripten_set_mousemove_callback(canvas_, this, EM_FALSE, on_mouse);
    emscripten_set_mouseenter_callback(canvas_, this, EM_FALSE, on_mouse);
    emscripten_set_mouseleave_callback(canvas_, this, EM_FALSE, on_mouse);
    emscripten_set_wheel_callback(canvas_, this, EM_FALSE, on_wheel);
    // Keys and blur are taken from the window because a canvas receives key events only while it
    // has the focus itself.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, on_blur);
    // the right button twists the camera; the long press of a finger is the game's, not a menu's
    EM_ASM({ document.querySelector(UTF8ToString($0)).addEventListener('contextmenu', e => e.preventDefault()); }, canvas_);
}

// This removes every handler registered through Emscripten's HTML5 API, not just those of this
// object. The contextmenu listener was added by script and stays, but it refers to nothing in this
// object.
WebInput::~WebInput() { emscripten_html5_remove_all_event_listeners(); }

vec2 WebInput::pixel_of(long css_x, long css_y) const {
    return mapper_.pixel_of_point(static_cast<float>(css_x), static_cast<float>(css_y));
}

}  // namespace sg::web
