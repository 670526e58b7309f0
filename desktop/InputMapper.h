#pragma once
// SDL's input events turned into the engine's input: the mouse is the primary pointer, fingers are
// touches (the first finger down also works the pointer, as on a phone), W A S D R are the keys.
// A desktop has no second finger, so the mouse wheel and a right-button drag play two fingers
// around the pointer: the wheel spreads or closes them (a pinch), a sideways right drag turns them
// about the point where the drag began (a twist).
#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input.h"

namespace sg::desktop {

// The window in SDL's units (points) and in drawn pixels; they differ on a high-DPI screen.
struct WindowSize {
    int width = 1280, height = 720;                  // points
    int pixel_width = 1280, pixel_height = 720;      // drawable
};

// The touch ids the wheel and right-drag fingers use. Real fingers get ids from 0 up, below these.
inline constexpr std::array<int, 2> kTwoFingerIds = {1000, 1001};
inline constexpr int kMostRealFingers = 1000;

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

    InputMapper();

    void set_window_size(const WindowSize& size) { size_ = size; }
    // Feeds one SDL event into `input`. Returns whether it was an input event it used.
    bool feed(const SDL_Event& event, Input& input);
    // Once before each engine frame: moves, places or lifts the played fingers, one step a frame,
    // so that each touch begins, moves and ends in frames of its own.
    void before_frame(Input& input);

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
    void start_two_fingers();
    int finger_id(SDL_FingerID finger, bool allocate);
    void forget_finger(SDL_FingerID finger);
    vec2 pixel_of_touch(float x, float y) const;

    WindowSize size_;
    vec2 pointer_{0};
    bool pointer_inside_ = false;
    std::array<bool, static_cast<std::size_t>(Key::count)> keys_held_{};
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    std::optional<SDL_FingerID> pointer_finger_;
    TwoFingers two_;
};

}  // namespace sg::desktop
