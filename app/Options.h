#pragma once
// The command line of the `spireguard` binary.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace sg {

struct RunOptions {
    bool headless = false;
    int scene = 0;
    // At most one of the two; neither: until the script ends (one frame without a script).
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;  // fixed, so that two runs with the same script play the same game
    std::filesystem::path store;  // empty: the player's own save
    bool memory_store = false;
    int width = 1280;
    int height = 720;
    // A phone's notch: insets from the left, bottom, right and top edges in pixels.
    float safe_left = 0, safe_bottom = 0, safe_right = 0, safe_top = 0;
    float frame_time = 1.0f / 60.0f;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> dump;
    std::filesystem::path assets = SPIREGUARD_ASSET_DIR;
    // Windowed runs only: after the last frame, save the window's picture as PNG here and stop.
    std::optional<std::filesystem::path> screenshot;
    // Play this replay back instead of a game (in a window, or with `headless` as fast as it goes).
    std::optional<std::filesystem::path> replay;
    // The balance report: play the fixed strategies headless and write the tables and plots.
    bool balance = false;
    int balance_waves = 23;  // waves of the first pass; the second pass follows as far as it goes
    std::filesystem::path balance_out = "balance";
};

// A flag or value the binary cannot use. what() names it: "--size: expected WxH such as
// 1280x720, got \"12x\"".
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    RunOptions options;
    bool help = false;  // --help was asked: print `help_text` and stop
    std::string help_text;
};

// Throws UsageError. Checks the form of each value; whether the files exist is the run's business.
CommandLine parse_command_line(int argc, const char* const* argv);

}  // namespace sg
