/*
 * Mouse buttons, moves and fingers reach Input at once, while the wheel and the right-button drag
 * only change the wanted spread and angle in two_. before_frame turns that state into two touches:
 * they begin at the shown shape, move to the wanted one and lift once neither gesture is active,
 * at most one of these steps in a frame. It also times a still finger and then holds W through the
 * same key table that the keyboard uses. Spread limits and drag slop follow the window size last
 * set.
 */
#include "frontend/InputMapper.h"

#include <algorithm>
#include <cmath>

namespace sg::frontend {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

}  // namespace

InputMapper::InputMapper() { fingers_.reserve(16); }

// Window points count y down from the top and pixels count up from the bottom, so y is flipped;
// the half aims at the middle of the point. With 1280x720 points on 2560x1440 pixels, (0, 0) gives
// (1, 1439). A side of zero scales by 1, which avoids a division by zero.
vec2 InputMapper::pixel_of_point(float x, float y) const {
    const float sx = size_.width > 0 ? static_cast<float>(size_.pixel_width) / static_cast<float>(size_.width) : 1.0f;
    const float sy = size_.height > 0 ? static_cast<float>(size_.pixel_height) / static_cast<float>(size_.height) : 1.0f;
    return {(x + 0.5f) * sx, (static_cast<float>(size_.height) - y - 0.5f) * sy};
}

std::optional<vec2> InputMapper::hover() const {
    if (!pointer_inside_) return std::nullopt;
    return pointer_;
}

// Returns the id already held by this finger, or -1 for an unknown one unless allocate is set. Ids
// are reused: with 0 and 1 down, lifting 0 lets the next finger take 0 while the other keeps 1.
int InputMapper::finger_id(FingerId finger, bool allocate) {
    for (const auto& [known, id] : fingers_)
        if (known == finger) return id;
    if (!allocate) return -1;
    // the smallest id not in use, as a phone numbers its fingers
    for (int id = 0; id < kMostRealFingers; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == id; })) {
            fingers_.emplace_back(finger, id);
            return id;
        }
    return -1;
}

void InputMapper::forget_finger(FingerId finger) {
    std::erase_if(fingers_, [&](const auto& entry) { return entry.first == finger; });
}

// Each finger sits half the spread from the centre, on opposite sides: spread 144 at angle 0 gives
// centre + (72, 0) and centre - (72, 0).
std::array<vec2, 2> InputMapper::TwoFingers::at(float spread_now, float angle_now) const {
    const float radians = angle_now * kRadiansPerDegree;
    const vec2 arm = vec2(std::cos(radians), std::sin(radians)) * (spread_now * 0.5f);
    return {centre + arm, centre - arm};
}

// A wheel turn and a right drag share one pair of fingers, so whichever comes second joins the
// first without resetting centre or spread. On a 720 pixel shorter side the spread starts at
// max(40, 72) * 2 = 144.
void InputMapper::start_two_fingers() {
    if (two_.twisting || two_.wheeling || two_.down) return;  // already on the glass
    const float shorter = static_cast<float>(std::min(size_.pixel_width, size_.pixel_height));
    two_.centre = pointer_;
    two_.spread = two_.shown_spread = std::max(40.0f, shorter * kStartSpreadShare) * 2.0f;
    two_.angle = two_.shown_angle = 0;
}

void InputMapper::mouse_move(vec2 pixel, Input& input) {
    pointer_ = pixel;
    pointer_inside_ = true;
    input.pointer_move(pointer_);
    // Measured from where the drag began, not added up per event: 100 pixels to the right of it is
    // 40 degrees less, which is clockwise with y up.
    if (two_.twisting) two_.angle = two_.twist_from_angle - (pointer_.x - two_.twist_from_x) * kTwistDegreesPerPixel;
}

bool InputMapper::mouse_button(MouseButton button, bool down, vec2 pixel, Input& input) {
    pointer_ = pixel;
    if (button == MouseButton::left) {
        if (down) input.pointer_down(pointer_);
        else input.pointer_up(pointer_);
        return true;
    }
    if (button == MouseButton::right) {
        if (down) {
            // Must come before twisting is set, since that flag makes start_two_fingers return
            // early; and before the angle is read below, since a fresh start zeroes it.
            start_two_fingers();
            two_.twisting = true;
            two_.twist_from_x = pointer_.x;
            two_.twist_from_angle = two_.angle;
        } else {
            two_.twisting = false;
        }
        return true;
    }
    return false;
}

void InputMapper::mouse_wheel(float notches) {
    if (notches == 0) return;
    start_two_fingers();
    two_.wheeling = true;
    two_.quiet_frames = 0;
    const float shorter = static_cast<float>(std::min(size_.pixel_width, size_.pixel_height));
    // The upper bound is never below 64, so clamp's limits stay in order even for a tiny window.
    // One notch up from 144 gives 165.6.
    two_.spread = std::clamp(two_.spread * std::pow(kPinchPerNotch, notches), 16.0f, std::max(64.0f, shorter * 2.0f));
}

bool InputMapper::finger(FingerPhase phase, FingerId finger, vec2 at, Input& input) {
    const int id = finger_id(finger, phase == FingerPhase::down);
    if (id < 0) return false;
    // Only a new touch can become the pointer, and only while no finger is. If the pointer finger
    // lifts first, those still down are not promoted.
    const bool is_pointer = phase == FingerPhase::down ? !pointer_finger_ : pointer_finger_ == finger;
    if (phase == FingerPhase::down) {
        input.touch_begin(id, at);
        if (is_pointer) {
            pointer_finger_ = finger;
            input.pointer_down(at);
            press_ = {true, false, 0, at};
        } else if (!press_.walking) {
            press_.counting = false;  // a second finger makes it a pinch
        }
    } else if (phase == FingerPhase::move) {
        input.touch_move(id, at);
        if (is_pointer) {
            input.pointer_move(at);
            const float slop = kLongPressSlopShare * static_cast<float>(std::min(size_.pixel_width, size_.pixel_height));
            // Distance is taken from the first contact, so slow drift adds up; on a 720 pixel side
            // the limit is 21.6. Once walking has begun, passing it no longer stops W.
            if (press_.counting && glm::distance(at, press_.from) > slop) press_.counting = false;
        }
    } else {
        input.touch_end(id, at);
        forget_finger(finger);
        if (is_pointer) {
            pointer_finger_.reset();
            input.pointer_up(at);
            end_long_press(input);
        }
    }
    return true;
}

// Releases W only if the long press had pressed it, so walking has to be read before press_ is
// cleared.
void InputMapper::end_long_press(Input& input) {
    if (press_.walking) key(Key::W, false, false, input);
    press_ = {};
}

void InputMapper::key(Key key, bool down, bool repeat, Input& input) {
    auto& held = keys_held_[static_cast<std::size_t>(key)];
    if (down) {
        if (repeat || held) return;  // held down is one press, not many
        held = true;
        input.key_down(key);
    } else {
        held = false;
        input.key_up(key);
    }
}

void InputMapper::release_keys(Input& input) {
    for (std::size_t i = 0; i < keys_held_.size(); ++i)
        if (keys_held_[i]) {
            keys_held_[i] = false;
            input.key_up(static_cast<Key>(i));
        }
}

void InputMapper::before_frame(Input& input, float real_seconds) {
    // The time is added inside the condition, so it grows only while the finger is still counting
    // and not yet walking.
    if (press_.counting && !press_.walking && (press_.seconds += real_seconds) >= kLongPressSeconds) {
        press_.walking = true;
        key(Key::W, true, false, input);
    }
    // Each notch resets the count, so the wheel gesture ends on the ninth call after the last one.
    if (two_.wheeling && ++two_.quiet_frames > kWheelQuietFrames) two_.wheeling = false;
    const bool wanted = two_.twisting || two_.wheeling;
    if (wanted && !two_.down) {
        // they touch where the gesture began; the wheel's or drag's change shows from the next frame
        const auto at = two_.at(two_.shown_spread, two_.shown_angle);
        input.touch_begin(kTwoFingerIds[0], at[0]);
        input.touch_begin(kTwoFingerIds[1], at[1]);
        two_.down = true;
        return;
    }
    if (!two_.down) return;
    // Checked ahead of lifting, so a change made just before the button is released is still
    // shown; the fingers then lift in a later frame, at that same place.
    if (two_.spread != two_.shown_spread || two_.angle != two_.shown_angle) {
        two_.shown_spread = two_.spread;
        two_.shown_angle = two_.angle;
        const auto at = two_.at(two_.spread, two_.angle);
        input.touch_move(kTwoFingerIds[0], at[0]);
        input.touch_move(kTwoFingerIds[1], at[1]);
        return;
    }
    if (!wanted) {
        const auto at = two_.at(two_.shown_spread, two_.shown_angle);
        input.touch_end(kTwoFingerIds[0], at[0]);
        input.touch_end(kTwoFingerIds[1], at[1]);
        two_.down = false;
    }
}

}  // namespace sg::frontend
