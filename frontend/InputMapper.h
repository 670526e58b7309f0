#pragma once
// A front end's input events turned into the engine's input, the same on a desktop and in a
// browser: the mouse is the primary pointer, fingers are touches (the first finger down also works
// the pointer, as on a phone), W A S D R are the keys. A mouse has no second finger, so its wheel
// and a right-button drag play two fingers around the pointer: the wheel spreads or closes them (a
// pinch), a sideways right drag turns them about the point where the drag began (a twist). A
// touch screen has no keys, so a finger held still walks as W does (the free-look camera goes
// forward while it stays down, and turns as it drags). The front end turns its own events (SDL's,
// the browser's) into the calls below.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace sg::frontend {

// The window in the system's units (SDL's points, CSS pixels) and in drawn pixels; they differ on a
// high-DPI screen.
struct WindowSize {
    int width = 1280, height = 720;                  // points
    int pixel_width = 1280, pixel_height = 720;      // drawable
};

// The touch ids the wheel and right-drag fingers use. Real fingers get ids from 0 up, below these.
inline constexpr std::array<int, 2> kTwoFingerIds = {1000, 1001};
inline constexpr int kMostRealFingers = 1000;

enum class MouseButton : std::uint8_t { left, right, other };
enum class FingerPhase : std::uint8_t { down, move, up };
// The system's name for a finger, kept for as long as it touches.
using FingerId = std::int64_t;

class InputMapper {
public:
    // Spread of the two played fingers when they first touch, as a share of the shorter side.
    static constexpr float kStartSpreadShare = 0.1f;
    // Each wheel notch moves them apart (up) or together (down) by this factor.
    static constexpr float kPinchPerNotch = 1.15f;
    // Degrees the fingers turn per pixel of sideways right drag; to the right turns them clockwise.
    static constexpr float kTwistDegreesPerPixel = 0.4f;
    // Frames after the last wheel notch before the played fingers lift.
    static constexpr int kWheelQuietFrames = 8;
    // A lone finger held this long without moving holds W until it lifts.
    static constexpr float kLongPressSeconds = 0.5f;
    // Moving more than this share of the shorter side first makes it a drag instead.
    static constexpr float kLongPressSlopShare = 0.03f;

    InputMapper();

    void set_window_size(const WindowSize& size) { size_ = size; }
    const WindowSize& window_size() const { return size_; }

    // Positions are pixels from the bottom-left (pixel_of_point turns window points into them).
    void mouse_move(vec2 pixel, Input& input);
    // Returns whether the button is one the game uses (left: the pointer; right: the twist).
    bool mouse_button(MouseButton button, bool down, vec2 pixel, Input& input);
    // Wheel notches, away from the player positive.
    void mouse_wheel(float notches);
    // The mouse entered or left the window.
    void mouse_inside(bool inside) { pointer_inside_ = inside; }
    // A finger went down, moved or lifted (a cancelled touch lifts). Returns false for a finger the
    // mapper does not know or has no room for.
    bool finger(FingerPhase phase, FingerId finger, vec2 pixel, Input& input);
    // A game key went down (a repeat of a held key is no new press) or came up.
    void key(Key key, bool down, bool repeat, Input& input);
    // Once before each engine frame, with the real time since the last one: moves, places or lifts
    // the played fingers, one step a frame, so that each touch begins, moves and ends in frames of
    // its own; and counts how long a finger has been held still.
    void before_frame(Input& input, float real_seconds = 1.0f / 60.0f);

    // Where the mouse is, when it is over the window (for the hover tint).
    std::optional<vec2> hover() const;
    // The window lost the keyboard: held keys are let go, so none stays stuck down.
    void release_keys(Input& input);

    // Window points to pixels from the bottom-left (the pixel's centre).
    vec2 pixel_of_point(float x, float y) const;

private:
    struct TwoFingers {
        bool down = false;        // begun in the input
        bool twisting = false;    // the right button is held
        int quiet_frames = 0;     // since the last wheel notch
        bool wheeling = false;
        vec2 centre{0};
        float spread = 0, angle = 0;                  // now
        float shown_spread = 0, shown_angle = 0;      // as last fed to the input
        float twist_from_x = 0, twist_from_angle = 0;
        std::array<vec2, 2> at(float spread_now, float angle_now) const;
    };
    // The first finger down, while it may yet become a long press.
    struct LongPress {
        bool counting = false;  // down, alone and still so far
        bool walking = false;   // held long enough: W is down
        float seconds = 0;
        vec2 from{0};
    };
    void start_two_fingers();
    void end_long_press(Input& input);
    int finger_id(FingerId finger, bool allocate);
    void forget_finger(FingerId finger);

    WindowSize size_;
    vec2 pointer_{0};
    bool pointer_inside_ = false;
    std::array<bool, static_cast<std::size_t>(Key::count)> keys_held_{};
    std::vector<std::pair<FingerId, int>> fingers_;
    std::optional<FingerId> pointer_finger_;
    TwoFingers two_;
    LongPress press_;
};

}  // namespace sg::frontend
