#pragma once
// Timed routines: behaviour that waits in game time, written top to bottom as a coroutine.
//
//   Routine Money::Bakiye() {
//       text->set_active(true);
//       co_await wait_seconds(0.5f);   // game time: stands still while paused, runs faster at 2x
//       text->set_active(false);
//   }
//   ...  start_routine(Bakiye());
//
// A routine is started by Component::start_routine, which runs its first step at once, inside the
// call. It belongs to that component and ends with its object (destroyed or hidden). A routine that
// ends without waiting costs a pooled frame and no heap allocation once the pool is warm.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/coroutine.h"

namespace sg {

class Scheduler;
class Component;

enum class WaitKind : std::uint8_t { none, seconds, next_frame, until };

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        WaitKind wait = WaitKind::none;
        double wake_at = 0;                 // game clock at which a seconds-wait ends
        bool (*condition)(void*) = nullptr;  // wait-until test, with its awaiter as context
        void* condition_context = nullptr;
        std::uint64_t suspended_frame = 0;

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies one started routine, for stopping just that one. Empty when it ended at once.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The game clock, for the awaiters below.
double scheduler_clock(const Scheduler& scheduler);
std::uint64_t scheduler_frame(const Scheduler& scheduler);

// co_await wait_seconds(s): resumes in the first frame whose game clock has passed s seconds of game
// time since the wait began; a wait of 0 or less resumes in the next frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.wait = WaitKind::seconds;
        promise.wake_at = scheduler_clock(*promise.scheduler) + static_cast<double>(seconds);
        promise.suspended_frame = scheduler_frame(*promise.scheduler);
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }

// co_await next_frame(): resumes in the next frame's timed-routines phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        auto& promise = handle.promise();
        promise.wait = WaitKind::next_frame;
        promise.suspended_frame = scheduler_frame(*promise.scheduler);
    }
    void await_resume() const noexcept {}
};
inline NextFrame next_frame() { return {}; }

// co_await wait_until(test): tests once per frame, from the next frame on, in the timed-routines
// phase, and resumes in the first frame in which the test holds.
template <class Test>
struct WaitUntil {
    Test test;
    static bool call(void* self) { return static_cast<WaitUntil*>(self)->test(); }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept {
        auto& promise = handle.promise();
        promise.wait = WaitKind::until;
        promise.condition = &WaitUntil::call;
        promise.condition_context = this;
        promise.suspended_frame = scheduler_frame(*promise.scheduler);
    }
    void await_resume() const noexcept {}
};
template <class Test>
WaitUntil<Test> wait_until(Test test) {
    return WaitUntil<Test>{std::move(test)};
}

}  // namespace sg
