#pragma once
// Player input as the components see it during one frame. An input source (the desktop front end,
// a test, a script) feeds the events; the engine turns them into this frame's state before the
// physics phase.
//
// Screen positions are pixels with the origin at the bottom-left corner and y going up.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace sg {

enum class Key : std::uint8_t { W, A, S, D, R, count };

enum class TouchPhase : std::uint8_t { began, moved, stationary, ended, canceled };

// One event as an input source fed it, for a replay to hear and feed back in the same order.
struct InputEvent {
    enum class Kind : std::uint8_t { pointer_move, pointer_down, pointer_up, touch_begin, touch_move, touch_end, key_down, key_up };
    Kind kind = Kind::pointer_move;
    vec2 position{0};  // pointer and touch events
    int id = 0;        // touch events
    Key key = Key::W;  // key events
};

class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void heard(const InputEvent& event) = 0;
};

struct Touch {
    int id = 0;
    vec2 position{0};
    vec2 delta{0};  // movement since the last frame
    TouchPhase phase = TouchPhase::began;
};

class Input {
public:
    // Primary pointer (the mouse on desktop, the first finger on a phone).
    vec2 pointer_position() const { return pointer_position_; }
    bool pointer_held() const { return pointer_held_; }
    bool pointer_went_down() const { return pointer_went_down_; }  // pressed anew in this frame
    bool pointer_went_up() const { return pointer_went_up_; }

    // Touches of this frame, in the order the fingers touched down; the mouse is not a touch.
    std::size_t touch_count() const { return touches_.size(); }
    const Touch& touch(std::size_t index) const { return touches_[index]; }

    bool key_held(Key key) const { return keys_held_[static_cast<std::size_t>(key)]; }
    bool key_went_down(Key key) const { return keys_down_[static_cast<std::size_t>(key)]; }

    // Mouse movement axes ("Mouse X", "Mouse Y"): pointer movement of this frame in pixels times 0.1.
    float mouse_x() const { return mouse_axes_.x; }
    float mouse_y() const { return mouse_axes_.y; }

    // ---- Fed by the input source, between frames.
    void pointer_move(vec2 position);
    void pointer_down(vec2 position);
    void pointer_up(vec2 position);
    void touch_begin(int id, vec2 position);
    void touch_move(int id, vec2 position);
    void touch_end(int id, vec2 position);
    void key_down(Key key);
    void key_up(Key key);
    // Any of the above, by its description.
    void feed(const InputEvent& event);
    // Hears every event fed from now on (null: nobody).
    void set_listener(InputListener* listener) { listener_ = listener; }
    // A replay puts the pointer back where it rested when its battle began, as no movement.
    void rest_pointer_at(vec2 position) { pointer_position_ = last_pointer_position_ = position; }

    // ---- Called by the engine at the start of each frame: turns the events since the last
    // frame into this frame's state. Touches that ended last frame are dropped.
    void begin_frame();

private:
    struct PendingTouch {
        int id;
        vec2 position;
        bool ended;
        bool began;
    };
    vec2 pointer_position_{0};
    vec2 last_pointer_position_{0};
    bool pointer_held_ = false;
    bool pointer_went_down_ = false;
    bool pointer_went_up_ = false;
    bool pending_down_ = false;
    bool pending_up_ = false;
    bool pending_held_ = false;
    vec2 mouse_axes_{0};
    std::vector<Touch> touches_;
    std::vector<PendingTouch> pending_touches_;
    InputListener* listener_ = nullptr;
    void tell(InputEvent::Kind kind, vec2 position, int id = 0, Key key = Key::W) {
        if (listener_) listener_->heard(InputEvent{kind, position, id, key});
    }
    std::array<bool, static_cast<std::size_t>(Key::count)> keys_held_{};
    std::array<bool, static_cast<std::size_t>(Key::count)> keys_down_{};
    std::array<bool, static_cast<std::size_t>(Key::count)> pending_keys_down_{};
    std::array<bool, static_cast<std::size_t>(Key::count)> pending_keys_held_{};
};

}  // namespace sg
