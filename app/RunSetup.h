#pragma once
// What every front end of the binary does before its first frame: read the script, check the
// assets folder and turn the command line into the engine's options.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/BattleRecorder.h"
#include "app/Options.h"
#include "app/Script.h"
#include "engine/Engine.h"

namespace sg {

// Ends the run with exit code 2; the message names the flag or the script line at fault.
struct RunFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string in_quotes(const std::string& text);
std::string seconds_text(double seconds);

// Throws RunFailure for a file that cannot be read or a line that does not parse.
Script load_script(const std::filesystem::path& file);
// Throws RunFailure when the assets folder is missing.
void check_assets_folder(const std::filesystem::path& assets);
EngineOptions engine_options_for(const RunOptions& options);
// Before the script is read: throws RunFailure when --script, --dump or --screenshot names the save
// file or one of the files SQLite keeps beside it, or an output lies in a missing directory.
void check_run_paths(const RunOptions& options);
// The same for the script's own dump lines, before the first frame.
void check_script_outputs(const RunOptions& options, const Script& script);
// The recorder of a run's battles: replays beside the save, none for a save in memory.
std::unique_ptr<BattleRecorder> recorder_for(Engine& engine, const RunOptions& options, std::ostream& errors);

}  // namespace sg
