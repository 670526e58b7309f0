#pragma once
// How a run that cannot go on ends, the same in every front end: one line on the error stream that says
// why, and exit code 2. Anything else thrown is a fault of the game and is not caught here.
#include <ostream>

#include "app/RunSetup.h"
#include "engine/SceneFile.h"

namespace sg {

namespace detail {

template <class Run, class Failure, class... Others>
int reporting(std::ostream& errors, Run& run) {
    try {
        if constexpr (sizeof...(Others) == 0) return run();
        else return reporting<Run, Others...>(errors, run);
    } catch (const Failure& failure) {
        errors << "spireguard: " << failure.what() << '\n';
        return 2;
    }
}

}  // namespace detail

// Runs `run` and returns its exit code; a bad flag or script (RunFailure), a broken scene (SceneError) or one of a
// front end's own `FrontEndFailures` (no window, no GL) is reported instead.
template <class... FrontEndFailures, class Run>
int reporting_failures(std::ostream& errors, Run run) {
    return detail::reporting<Run, RunFailure, SceneError, FrontEndFailures...>(errors, run);
}

}  // namespace sg
