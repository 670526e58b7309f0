/*
 * Checks the paths a run is given and turns its command line into engine options and a battle
 * recorder. Problems are thrown as RunFailure with the flag at fault in the message. The path
 * checks share one test for whether a file belongs to the save, and it picks the save's path by
 * the same rule as the recorder's folder. Checking a script's dump lines needs the parsed script,
 * so it comes after loading, while the check of the flags needs only the options.
 */
#include "app/RunSetup.h"

#include <cstdio>
#include <fstream>
#include <variant>

#include "engine/store/SqliteStore.h"

#include "engine/store/SqliteStore.h"

namespace sg {

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

// Two decimals: 1.5 becomes "1.50 s". snprintf cuts the text at the buffer's size for huge values.
std::string seconds_text(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

Script load_script(const std::filesystem::path& file) {
    std::error_code error;
    std::ifstream in(file);
    // Opening a directory as a stream can succeed on some platforms, hence the separate test for a
    // regular file. With an error code the test yields false instead of throwing.
    if (!std::filesystem::is_regular_file(file, error) || !in)
        throw RunFailure("--script: cannot read " + in_quotes(file.string()));
    try {
        return parse_script(in);
    } catch (const ScriptError& bad_line) {
        throw RunFailure("--script: " + std::string(bad_line.what()));
    }
}

void check_assets_folder(const std::filesystem::path& assets) {
    std::error_code error;
    if (!std::filesystem::is_directory(assets, error))
        throw RunFailure("--assets: no such directory " + in_quotes(assets.string()));
}

namespace {

namespace fs = std::filesystem;

// When both files exist the file system decides, which sees through links. Otherwise the
// normalized absolute paths are compared, so a save not yet created is still recognized when
// "x/../save" is given for "save".
bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && left == right;
}

// "the save file" or "the save file's journal" when `file` is one of them; empty otherwise.
std::string save_file_named(const RunOptions& options, const fs::path& file) {
    if (options.memory_store) return {};
    const fs::path save = options.store.empty() ? default_store_path() : options.store;
    if (same_file(file, save)) return "the save file";
    // SQLite keeps these files beside the database under its full name plus the suffix. suffix + 1
    // drops the dash for the message: "-wal" reads "the save file's wal file".
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (same_file(file, save.string() + suffix)) return "the save file's " + std::string(suffix + 1) + " file";
    return {};
}

// Throws RunFailure, worded after `what` ("--dump" or "--script: line 4: dump"), for an output that
// would overwrite the save or that has no directory to go into.
void check_output(const RunOptions& options, const std::string& what, const fs::path& file) {
    if (std::string save = save_file_named(options, file); !save.empty())
        throw RunFailure(what + ": " + in_quotes(file.string()) + " is " + save + "; give another file");
    // A bare name such as "out.json" has an empty parent path, which stands for the working
    // directory.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw RunFailure(what + ": cannot write " + in_quotes(file.string()) + ": no such directory " +
                         in_quotes(dir.string()));
}

}  // namespace

// The script is only read, so it just must not be the save; outputs also need an existing
// directory.
void check_run_paths(const RunOptions& options) {
    if (options.script) {
        if (std::string save = save_file_named(options, *options.script); !save.empty())
            throw RunFailure("--script: " + in_quotes(options.script->string()) + " is " + save + ", not a script");
    }
    if (options.dump) check_output(options, "--dump", *options.dump);
    if (options.screenshot) check_output(options, "--screenshot", *options.screenshot);
}

// Looks at every dump line up front, so a bad path stops the run before any action is played.
void check_script_outputs(const RunOptions& options, const Script& script) {
    for (const ScriptAction& action : script.actions)
        if (const auto* dump = std::get_if<DumpAction>(&action.what))
            check_output(options, "--script: line " + std::to_string(action.line) + ": dump", dump->file);
}

EngineOptions engine_options_for(const RunOptions& options) {
    EngineOptions engine_options;
    engine_options.assets = options.assets;
    engine_options.store_path = options.store;
    engine_options.memory_store = options.memory_store;
    engine_options.seed = options.seed;
    engine_options.screen_size = vec2(static_cast<float>(options.width), static_cast<float>(options.height));
    engine_options.frame_time = options.frame_time;
    // The order is left, bottom, right, top.
    engine_options.safe_area = vec4(options.safe_left, options.safe_bottom, options.safe_right, options.safe_top);
    return engine_options;
}

// With the save in memory the folder stays empty, which stands for no place to keep replays.
std::unique_ptr<BattleRecorder> recorder_for(Engine& engine, const RunOptions& options, std::ostream& errors) {
    std::filesystem::path folder;
    if (!options.memory_store) folder = replays_folder_of(options.store.empty() ? default_store_path() : options.store);
    return std::make_unique<BattleRecorder>(engine, options.seed, folder, options.assets, errors);
}

}  // namespace sg
