#include "engine/Scheduler.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/scene.h"

namespace sg {

// ---- Pooled coroutine frames ------------------------------------------------------------------
// Several components start a routine per enemy every frame that ends at once; their frames come
// from free lists by size class, so a warm game allocates nothing for them.

namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

struct FreeFrame {
    FreeFrame* next;
};

std::array<FreeFrame*, kClasses>& free_lists() {
    static std::array<FreeFrame*, kClasses> lists{};
    return lists;
}

std::size_t size_class(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = size_class(size);
    if (cls >= kClasses) return ::operator new(size);
    auto& head = free_lists()[cls];
    if (head) {
        FreeFrame* frame = head;
        head = frame->next;
        return frame;
    }
    return ::operator new(cls * kGranule);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::size_t cls = size_class(size);
    if (cls >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* free_frame = static_cast<FreeFrame*>(frame);
    free_frame->next = free_lists()[cls];
    free_lists()[cls] = free_frame;
}

double scheduler_clock(const Scheduler& scheduler) { return scheduler.clock(); }
std::uint64_t scheduler_frame(const Scheduler& scheduler) { return scheduler.frame(); }

// ---- Scheduler --------------------------------------------------------------------------------

namespace {
// Clocks are sums of frame times; a wait of 0.1 s at 60 frames a second must end on the sixth frame
// even when the sum comes out a hair short.
constexpr double kClockTolerance = 1e-6;

// A hidden object's routines stop; a destroyed object's component is marked dead.
bool owner_stopped(const Component* owner) { return owner->dead() || !owner->object().active(); }
}  // namespace

Scheduler::~Scheduler() { clear(); }

Scheduler::Running* Scheduler::find_running(std::uint64_t id) {
    for (Running& running : running_)
        if (running.id == id) return &running;
    return nullptr;
}

bool Scheduler::run_step(Routine::Handle handle, std::uint64_t id, const Component* owner) {
    running_.push_back({id, owner, false});
    handle.resume();
    bool stopped = running_.back().stopped;
    running_.pop_back();
    return handle.done() || stopped;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    handle.promise().scheduler = this;
    std::uint64_t id = next_id_++;
    if (run_step(handle, id, &owner)) {
        handle.destroy();
        return {};
    }
    routines_.push_back({handle, &owner, id});
    return {id};
}

void Scheduler::destroy_waiting(Waiting& waiting) {
    if (!waiting.handle) return;
    if (Running* running = find_running(waiting.id)) {
        running->stopped = true;  // destroyed once its current step returns
        return;
    }
    waiting.handle.destroy();
    waiting.handle = {};
}

void Scheduler::stop(RoutineHandle handle) {
    if (!handle) return;
    if (Running* running = find_running(handle.id)) {
        running->stopped = true;
        return;
    }
    for (Waiting& waiting : routines_)
        if (waiting.id == handle.id) destroy_waiting(waiting);
}

void Scheduler::stop_all(const Component& owner) {
    for (Running& running : running_)
        if (running.owner == &owner) running.stopped = true;
    for (Waiting& waiting : routines_)
        if (waiting.owner == &owner) destroy_waiting(waiting);
}

void Scheduler::drop_stopped_owners() {
    for (Waiting& waiting : routines_)
        if (waiting.handle && owner_stopped(waiting.owner)) destroy_waiting(waiting);
    for (Call& call : calls_)
        if (owner_stopped(call.owner)) call.cancelled = true;
    if (!resuming_) compact();
}

void Scheduler::compact() {
    std::erase_if(routines_, [](const Waiting& waiting) { return !waiting.handle; });
    std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
}

void Scheduler::invoke(Component& owner, void (*call)(Component&), float delay, float period) {
    calls_.push_back({&owner, call, clock_ + static_cast<double>(delay), period, false});
}

void Scheduler::cancel_invokes(const Component& owner) {
    for (Call& call : calls_)
        if (call.owner == &owner) call.cancelled = true;
}

bool Scheduler::wait_has_ended(const Routine::promise_type& promise) const {
    if (promise.suspended_frame >= frame_) return false;  // suspended in this very frame
    switch (promise.wait) {
        case WaitKind::seconds:
            return clock_ + kClockTolerance >= promise.wake_at;
        case WaitKind::next_frame:
            return true;
        case WaitKind::until:
            return promise.condition(promise.condition_context);
        case WaitKind::none:
            return true;
    }
    return true;
}

void Scheduler::resume(double clock, std::uint64_t frame) {
    clock_ = clock;
    frame_ = frame;
    resuming_ = true;

    // Routines started during this phase are appended and wait for a later frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!routines_[i].handle) continue;
        Routine::Handle handle = routines_[i].handle;
        Component* owner = routines_[i].owner;
        if (owner_stopped(owner)) {
            destroy_waiting(routines_[i]);
            continue;
        }
        if (!wait_has_ended(handle.promise())) continue;
        // the step may start routines: routines_ may grow, so nothing refers into it across the call
        if (run_step(handle, routines_[i].id, owner)) {
            handle.destroy();
            routines_[i].handle = {};
        }
    }
    const std::size_t call_count = calls_.size();
    for (std::size_t i = 0; i < call_count; ++i) {
        Call& call = calls_[i];
        if (call.cancelled) continue;
        if (owner_stopped(call.owner)) {
            call.cancelled = true;
            continue;
        }
        if (clock_ + kClockTolerance < call.due) continue;
        if (call.period < 0) call.cancelled = true;
        else call.due += std::max(static_cast<double>(call.period), 1e-4);
        void (*fn)(Component&) = call.call;
        Component* owner = call.owner;
        fn(*owner);  // may append calls: `call` is not used after this line
    }
    resuming_ = false;
    compact();
}

std::size_t Scheduler::waiting_routines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const Waiting& w) { return bool(w.handle); }));
}

void Scheduler::clear() {
    for (Waiting& waiting : routines_)
        if (waiting.handle) waiting.handle.destroy();
    routines_.clear();
    calls_.clear();
}

}  // namespace sg
