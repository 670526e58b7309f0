/*
 * Collects pointer, touch and key events as they arrive and turns them into a state that holds
 * still for one frame. Each event is first told on, then stored in pending members; begin_frame
 * moves those into the current ones, so events that come after it wait for the next frame. Presses
 * last one frame, while held states stay until the release.
 */
#include <algorithm>

#include "platform/input.h"

namespace sg {

void Input::pointer_move(vec2 position) {
    tell(InputEvent::Kind::pointer_move, position);
    pointer_position_ = position;
}

void Input::pointer_down(vec2 position) {
    tell(InputEvent::Kind::pointer_down, position);
    pointer_position_ = position;
    // Down is a one-frame flag and held a lasting one, kept apart so that a click begun and ended
    // between two frames still gives down and up true with held false.
    pending_down_ = true;
    pending_held_ = true;
}

void Input::pointer_up(vec2 position) {
    tell(InputEvent::Kind::pointer_up, position);
    pointer_position_ = position;
    pending_up_ = true;
    pending_held_ = false;
}

void Input::touch_begin(int id, vec2 position) {
    tell(InputEvent::Kind::touch_begin, position, id);
    pending_touches_.push_back({id, position, false, true});
}
void Input::touch_move(int id, vec2 position) {
    tell(InputEvent::Kind::touch_move, position, id);
    pending_touches_.push_back({id, position, false, false});
}
void Input::touch_end(int id, vec2 position) {
    tell(InputEvent::Kind::touch_end, position, id);
    pending_touches_.push_back({id, position, true, false});
}

void Input::key_down(Key key) {
    tell(InputEvent::Kind::key_down, vec2(0), 0, key);
    pending_keys_down_[static_cast<std::size_t>(key)] = true;
    pending_keys_held_[static_cast<std::size_t>(key)] = true;
}

void Input::key_up(Key key) {
    tell(InputEvent::Kind::key_up, vec2(0), 0, key);
    pending_keys_held_[static_cast<std::size_t>(key)] = false;
}

// Sends the event through the same method as live input, so it is told on and stored just the
// same.
void Input::feed(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::pointer_move: pointer_move(event.position); break;
        case InputEvent::Kind::pointer_down: pointer_down(event.position); break;
        case InputEvent::Kind::pointer_up: pointer_up(event.position); break;
        case InputEvent::Kind::touch_begin: touch_begin(event.id, event.position); break;
        case InputEvent::Kind::touch_move: touch_move(event.id, event.position); break;
        case InputEvent::Kind::touch_end: touch_end(event.id, event.position); break;
        case InputEvent::Kind::key_down: key_down(event.key); break;
        case InputEvent::Kind::key_up: key_up(event.key); break;
    }
}

void Input::begin_frame() {
    pointer_went_down_ = pending_down_;
    pointer_went_up_ = pending_up_;
    pointer_held_ = pending_held_;
    pending_down_ = pending_up_ = false;
    // Measured from frame to frame, so several moves in between add up: from x 100 to 130 gives 3.
    mouse_axes_ = (pointer_position_ - last_pointer_position_) * 0.1f;
    last_pointer_position_ = pointer_position_;

    keys_down_ = pending_keys_down_;
    keys_held_ = pending_keys_held_;
    pending_keys_down_.fill(false);

    // Fingers that lifted last frame are gone; the others are stationary unless they moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::stationary;
        touch.delta = vec2(0);
    }
    // Events are applied in arrival order, so one finger's moves add up in delta: begun at x 10
    // and moved to 14, it keeps phase began with delta 4.
    for (const PendingTouch& event : pending_touches_) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == event.id; });
        // A move or an end from an unknown id starts a touch too, and a new begin replaces the
        // touch that had its id.
        if (event.began || it == touches_.end()) {
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back({event.id, event.position, vec2(0), TouchPhase::began});
            if (!event.ended) continue;
            it = touches_.end() - 1;
        }
        it->delta += event.position - it->position;
        it->position = event.position;
        if (event.ended) it->phase = TouchPhase::ended;
        else if (it->phase != TouchPhase::began) it->phase = TouchPhase::moved;
    }
    pending_touches_.clear();
}

}  // namespace sg
