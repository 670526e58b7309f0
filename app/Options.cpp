/*
 * Turns the command line into RunOptions in two stages. CLI11 first splits the arguments and
 * collects most values as plain text; each given value is then read, range-checked and stored, and
 * flags that exclude each other are refused. Problems leave as a UsageError whose message usually
 * begins with the flag concerned. Options that were not given keep the defaults already in
 * RunOptions. The check on the length of a run comes last because it needs both --seconds and
 * --frame-time.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/store/SqliteStore.h"

namespace sg {

namespace {

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole text has to be the number: "12abc", " 5", "+5" and an empty text all fail, as does a
// value too large for T. from_chars also accepts "inf" and "nan", which the finite check turns
// away. After trailing characters `value` may already be changed, so callers must not use it when
// this returns false.
template <class T>
bool read_number(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
    return true;
}

// Values are taken as text and read here, so that each bad one gets a message in the game's words
// rather than CLI11's.
template <class T>
T whole_number(const std::string& flag, const std::string& text, T low, const char* what) {
    // Only the lower bound is checked here; a caller with an upper bound tests it afterwards, as
    // --waves does.
    T value{};
    if (!read_number(text, value) || value < low) throw UsageError(flag + ": expected " + what + ", got " + in_quotes(text));
    return value;
}

double seconds_value(const std::string& flag, const std::string& text) {
    double value = 0;
    if (!read_number(text, value) || value < 0)
        throw UsageError(flag + ": expected a number of seconds (0 or more), got " + in_quotes(text));
    return value;
}

void read_size(const std::string& text, int& width, int& height) {
    // Splits at the first x, so "1280x720x2" leaves "720x2" for the height and fails. The test for
    // a missing x has to come first, because the later parts use its position. Width and height
    // may be partly written on failure, but the throw abandons them.
    std::size_t x = text.find('x');
    bool ok = x != std::string::npos && read_number(std::string_view(text).substr(0, x), width) &&
              read_number(std::string_view(text).substr(x + 1), height) && width > 0 && height > 0;
    if (!ok) throw UsageError("--size: expected WxH such as 1280x720, got " + in_quotes(text));
}

void read_safe_area(const std::string& text, RunOptions& options) {
    float values[4] = {};
    std::size_t start = 0;
    bool ok = true;
    // The first three numbers must be followed by a comma and the fourth must not, which rejects
    // both too few and too many. For "90,0,0,0" the parts start at 0, 3, 5 and 7. A trailing comma
    // with nothing after it leaves an empty fourth part, which read_number refuses.
    for (int i = 0; i < 4 && ok; ++i) {
        std::size_t comma = text.find(',', start);
        if ((i < 3) != (comma != std::string::npos)) ok = false;
        std::string_view part = std::string_view(text).substr(start, i < 3 ? comma - start : std::string::npos);
        ok = ok && read_number(part, values[i]) && values[i] >= 0;
        start = comma + 1;
    }
    if (!ok)
        throw UsageError("--safe-area: expected four pixel insets LEFT,BOTTOM,RIGHT,TOP such as 90,0,0,0, got " +
                         in_quotes(text));
    // Stored only once all four have passed, in the order left, bottom, right, top.
    options.safe_left = values[0];
    options.safe_bottom = values[1];
    options.safe_right = values[2];
    options.safe_top = values[3];
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    RunOptions& options = line.options;

    CLI::App app("Spireguard, a tower-defence game.", "spireguard");
    // Unknown arguments are collected instead of making CLI11 throw, so they can be reported
    // further down in the game's own words.
    app.allow_extras();
    // The options below are bound to these strings by reference, so they have to outlive the
    // parse.
    std::string scene, frames, seconds, seed, store, size, safe_area, frame_time, script, dump, assets, screenshot, replay, waves, out;

    app.add_flag("--headless", options.headless, "Run without a window (the default is a window)");
    app.add_option("--scene", scene, "Scene number to start in (default 0)")->type_name("N");
    CLI::Option* frames_flag =
        app.add_option("--frames", frames, "Run this many frames, then stop (or give --seconds)")->type_name("N");
    CLI::Option* seconds_flag =
        app.add_option("--seconds", seconds, "Run this many seconds of frames, then stop")->type_name("S");
    app.add_option("--seed", seed, "Seed of the random source (default 1)")->type_name("N");
    CLI::Option* store_flag =
        app.add_option("--store", store, "Save file (default " + default_store_path().string() + ")")->type_name("PATH");
    CLI::Option* memory_flag =
        app.add_flag("--memory-store", options.memory_store, "Keep the save in memory only (instead of --store)");
    app.add_option("--size", size, "Screen size in pixels: headless, the virtual screen; windowed, the window (default 1280x720)")->type_name("WxH");
    app.add_option("--safe-area", safe_area, "A notch: pixel insets from the left, bottom, right and top edges")
        ->type_name("L,B,R,T");
    app.add_option("--frame-time", frame_time, "Seconds per frame (default 1/60)")->type_name("S");
    app.add_option("--script", script, "Play this script of timed actions (see app/Script.h)")->type_name("FILE");
    app.add_option("--dump", dump, "At the end, write the world as JSON to this file")->type_name("FILE");
    app.add_option("--assets", assets, "Assets folder (default " SPIREGUARD_ASSET_DIR ")")->type_name("DIR");
    app.add_option("--screenshot", screenshot,
                   "Windowed: after the last frame save the window as a PNG file and stop (works without a display)")
        ->type_name("FILE");
    app.add_option("--replay", replay,
                   "Play back a battle's replay (from the replays folder beside the save) and check it reaches the same state")
        ->type_name("FILE");
    app.add_flag("--balance", options.balance,
                 "Play the fixed strategies headless and write the balance tables and plots (into --out)");
    app.add_option("--waves", waves, "--balance: waves of the first pass to play (default 23, at most 23)")->type_name("N");
    app.add_option("--out", out, "--balance: folder for the report (default ./balance)")->type_name("DIR");

    // The order of the handlers matters: the help request and ArgumentMismatch both derive from
    // ParseError, which would swallow them if it stood first.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Returns before any value is read or checked, so with help set the options are incomplete
        // and not meant for a run.
        line.help = true;
        line.help_text = app.help();
        return line;
    } catch (const CLI::ArgumentMismatch& error) {
        // CLI11 words it "--scene: 1 required N missing"; the flag comes first
        std::string text = error.what();
        // The example above becomes "--scene: needs a value". A mismatch without the word
        // "missing", such as a flag given twice, becomes "give it once".
        std::string flag = text.substr(0, text.find(':'));
        throw UsageError(flag + (text.find("missing") != std::string::npos ? ": needs a value" : ": give it once"));
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        // Only the first leftover is reported. A leading dash decides whether it is called an
        // unknown flag or a stray argument.
        const std::string& first = extras.front();
        if (first.starts_with("-")) throw UsageError("unknown flag " + in_quotes(first) + " (spireguard --help lists them)");
        throw UsageError("unexpected argument " + in_quotes(first) + " (spireguard --help lists the flags)");
    }

    // An option tests true when it appeared on the command line, whatever its value, so conflicts
    // are found even if the value is bad. get_option throws for a name that was not registered, so
    // the names used below must match those above.
    if (*frames_flag && *seconds_flag) throw UsageError("--frames and --seconds: give one or the other");
    if (*store_flag && *memory_flag) throw UsageError("--store and --memory-store: give one or the other");
    if (*app.get_option("--scene")) options.scene = whole_number<int>("--scene", scene, 0, "a scene number (0 or more)");
    // Zero is allowed: run_fixed_frames then runs no frame and only plays the script lines due at
    // the start.
    if (*frames_flag) options.frames = whole_number<std::uint64_t>("--frames", frames, 0, "a number of frames");
    if (*seconds_flag) options.seconds = seconds_value("--seconds", seconds);
    if (*app.get_option("--seed")) options.seed = whole_number<std::uint64_t>("--seed", seed, 0, "a whole number (0 or more)");
    if (*store_flag) {
        if (store.empty()) throw UsageError("--store: expected a file path, got \"\"");
        options.store = store;
    }
    if (*app.get_option("--size")) read_size(size, options.width, options.height);
    if (*app.get_option("--safe-area")) read_safe_area(safe_area, options);
    if (*app.get_option("--frame-time")) {
        // A frame longer than a second is no longer a simulation of the game; and the bound keeps
        // the value inside a float.
        double value = 0;
        // The last test catches values such as 1e-60, which are above 0 as a double but become 0
        // as a float. The frame time is a divisor later, so it must stay above 0.
        if (!read_number(frame_time, value) || value <= 0 || value > 1 || static_cast<float>(value) <= 0)
            throw UsageError("--frame-time: expected seconds above 0 and at most 1, got " + in_quotes(frame_time));
        options.frame_time = static_cast<float>(value);
    }
    if (*app.get_option("--script")) options.script = script;
    if (*app.get_option("--dump")) {
        if (dump.empty()) throw UsageError("--dump: expected a file path, got \"\"");
        options.dump = dump;
    }
    if (*app.get_option("--assets")) options.assets = assets;
    if (*app.get_option("--screenshot")) {
        if (screenshot.empty()) throw UsageError("--screenshot: expected a file path, got \"\"");
        if (options.headless) throw UsageError("--screenshot: a headless run draws nothing; leave out --headless");
        options.screenshot = screenshot;
    }
    if (*app.get_option("--replay")) {
        if (replay.empty()) throw UsageError("--replay: expected a replay file, got \"\"");
        // These flags would change where the battle starts, what is played or how long it lasts,
        // all of which come from the replay.
        if (*app.get_option("--script") || *app.get_option("--scene") || *frames_flag || *seconds_flag)
            throw UsageError("--replay: plays the recorded battle as it was; leave out --script, --scene, --frames and --seconds");
        if (*app.get_option("--screenshot")) throw UsageError("--replay and --screenshot: give one or the other");
        if (options.balance) throw UsageError("--replay and --balance: give one or the other");
        options.replay = replay;
    }
    if (options.balance && (*app.get_option("--script") || *app.get_option("--scene") || *frames_flag || *seconds_flag ||
                            *app.get_option("--screenshot")))
        throw UsageError("--balance: plays battles of its own; leave out --script, --scene, --frames, --seconds and --screenshot");
    if (*app.get_option("--waves")) {
        if (!options.balance) throw UsageError("--waves: only with --balance");
        options.balance_waves = whole_number<int>("--waves", waves, 1, "a number of waves from 1 to 23");
        // whole_number has already refused anything below 1; this adds the upper end with the same
        // wording, so 0 and 24 read alike to the player.
        if (options.balance_waves > 23) throw UsageError("--waves: expected a number of waves from 1 to 23, got " + in_quotes(waves));
    }
    if (*app.get_option("--out")) {
        if (!options.balance) throw UsageError("--out: only with --balance");
        if (out.empty()) throw UsageError("--out: expected a folder, got \"\"");
        options.balance_out = out;
    }
    // At 1/60 second a frame, 1e14 seconds would be 6e15 frames and is refused, while 1e13
    // seconds, 6e14 frames, passes. The bound keeps the rounding to a 64-bit frame count in
    // run_fixed_frames within range.
    if (options.seconds && *options.seconds / options.frame_time > 1e15)
        throw UsageError("--seconds: " + in_quotes(seconds) + " is too long a run to count in frames");
    return line;
}

}  // namespace sg
