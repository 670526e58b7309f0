#pragma once
// Runs the timed routines and the delayed and repeating calls of one scene, in game time.
#include <cstdint>
#include <vector>

#include "platform/routine.h"

namespace sg {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the routine's first step at once; keeps it if it waits. The handle is empty when the
    // routine ended without waiting.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stop_all(const Component& owner);
    // Ends every routine and call whose owner is marked dead or is no longer shown.
    void drop_stopped_owners();

    // period < 0: a single delayed call.
    void invoke(Component& owner, void (*call)(Component&), float delay, float period);
    void cancel_invokes(const Component& owner);

    // The timed-routines phase: resumes the routines whose waits have ended (only those that
    // suspended in an earlier frame) and runs the calls that fell due, in the order they started.
    void resume(double clock, std::uint64_t frame);
    // Ends everything (scene switch).
    void clear();

    double clock() const { return clock_; }
    std::uint64_t frame() const { return frame_; }
    void set_time(double clock, std::uint64_t frame) {
        clock_ = clock;
        frame_ = frame;
    }
    std::size_t waiting_routines() const;

private:
    struct Waiting {
        Routine::Handle handle;
        Component* owner;
        std::uint64_t id;
    };
    struct Call {
        Component* owner;
        void (*call)(Component&);
        double due;
        float period;
        bool cancelled;
    };
    bool wait_has_ended(const Routine::promise_type& promise) const;
    void destroy_waiting(Waiting& waiting);
    void compact();  // drops ended routines and calls (never while resuming)
    bool resuming_ = false;

    std::vector<Waiting> routines_;
    std::vector<Call> calls_;
    std::uint64_t next_id_ = 1;
    // Routines in the middle of a step (a step may start another routine), which cannot be
    // destroyed before their step returns; a stop asked meanwhile is remembered here.
    struct Running {
        std::uint64_t id;
        const Component* owner;
        bool stopped;
    };
    Running* find_running(std::uint64_t id);
    // Resumes one step; true when the routine is over (returned or stopped meanwhile).
    bool run_step(Routine::Handle handle, std::uint64_t id, const Component* owner);
    std::vector<Running> running_;
    double clock_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace sg
