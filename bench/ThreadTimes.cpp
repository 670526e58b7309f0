/*
 * Walks the per-thread stat files under /proc/self/task, turns the user and system ticks of each
 * thread it can read into milliseconds, and adds them to one of two sums picked by the thread's
 * name.
 */
#include "bench/ThreadTimes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sg::bench {

ThreadTimes thread_times() {
    ThreadTimes times;
    std::error_code error;
    const double ms_per_tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    // With the error code given, a missing directory yields an empty loop and zero sums.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream file(task.path() / "stat");
        std::string line;
        if (!std::getline(file, line)) continue;
        // "pid (name) state ..."; the name may hold spaces, so the fields are counted after its ")"
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        std::istringstream fields(line.substr(close + 1));
        std::string skipped;
        // The state is field 3 of the line, so skipping 11 fields leaves the stream at 14 and 15,
        // utime and stime.
        for (int i = 0; i < 11; ++i) fields >> skipped;  // state to cmajflt
        unsigned long long user = 0, system = 0;
        if (!(fields >> user >> system)) continue;
        const double ms = static_cast<double>(user + system) * ms_per_tick;
        (name.rfind("llvmpipe", 0) == 0 ? times.rasteriser_ms : times.other_ms) += ms;
    }
    return times;
}

}  // namespace sg::bench
