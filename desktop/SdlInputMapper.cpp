/*
 * Translates SDL's events into calls on the shared mapper it derives from, which gets pixels
 * measured from the bottom-left, engine keys and wheel notches instead of SDL's own values. Mouse
 * positions arrive in window points and fingers as shares of the window, so each takes its own
 * conversion. Mouse events that SDL makes up from a touch are dropped, since the same touch also
 * arrives as a finger event.
 */
#include "desktop/SdlInputMapper.h"

#include <SDL_touch.h>

#include <optional>

namespace sg::desktop {

namespace {

std::optional<Key> key_of(SDL_Scancode code) {
    // by position on the keyboard, so W A S D sit under the same fingers on any layout
    switch (code) {
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_R: return Key::R;
        default: return std::nullopt;
    }
}

frontend::MouseButton button_of(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return frontend::MouseButton::left;
    if (button == SDL_BUTTON_RIGHT) return frontend::MouseButton::right;
    return frontend::MouseButton::other;
}

}  // namespace

vec2 SdlInputMapper::pixel_of_touch(float x, float y) const {
    // SDL gives fingers as shares of the window, y down
    const WindowSize& size = window_size();
    // In a 1280 by 720 drawable, a finger at (0.25, 0.25) lands on pixel (320, 540): a quarter
    // across and, with y turned over, three quarters up.
    return {x * static_cast<float>(size.pixel_width), (1.0f - y) * static_cast<float>(size.pixel_height)};
}

bool SdlInputMapper::feed(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;  // a finger, already a touch
            mouse_move(pixel_of_point(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)), input);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            // Whether the click was used is the shared mapper's answer; buttons besides left and
            // right still reach it, as other.
            return mouse_button(button_of(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                                pixel_of_point(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), input);
        case SDL_MOUSEWHEEL: {
            // preciseY carries the fractions of a notch that smooth wheels and touchpads send;
            // zero means a purely sideways scroll, which has no use here.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.preciseY == 0) return false;
            float notches = event.wheel.preciseY;
            // SDL reports a flipped wheel with its sign reversed, so -1 becomes 1 again and the
            // same turn of the wheel acts alike under either setting.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            mouse_wheel(notches);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const frontend::FingerPhase phase = event.type == SDL_FINGERDOWN     ? frontend::FingerPhase::down
                                                : event.type == SDL_FINGERMOTION ? frontend::FingerPhase::move
                                                                                 : frontend::FingerPhase::up;
            return finger(phase, static_cast<frontend::FingerId>(event.tfinger.fingerId),
                          pixel_of_touch(event.tfinger.x, event.tfinger.y), input);
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<Key> game_key = key_of(event.key.keysym.scancode);
            if (!game_key) return false;
            // Auto-repeats are passed on marked as such, not filtered out here.
            key(*game_key, event.type == SDL_KEYDOWN, event.key.repeat != 0, input);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouse_inside(false);
            else if (event.window.event == SDL_WINDOWEVENT_ENTER) mouse_inside(true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_keys(input);
            // False even when the event was acted on: the window's events change the mapper's
            // state but are not input.
            return false;
        default: return false;
    }
}

}  // namespace sg::desktop
