/*
 * Prepares a run from the options, plays it through run_fixed_frames and turns failures into an
 * exit code.
 */
#include "app/HeadlessRunner.h"

#include <ostream>

#include "app/FixedStepRun.h"
#include "app/ReportingFailures.h"
#include "app/RunSetup.h"
#include "engine/Engine.h"
#include "engine/SceneFile.h"
#include "game_registry.h"

namespace sg {

namespace {

int run(const RunOptions& options, std::ostream& errors) {
    // Paths, script and assets are checked before the engine is built, so a bad one stops the run
    // before any frame.
    check_run_paths(options);
    Script script;
    if (options.script) script = load_script(*options.script);
    check_script_outputs(options, script);
    check_assets_folder(options.assets);
    Engine engine(engine_options_for(options), register_game_components);
    engine.start(options.scene);
    // Declared after the engine, so it is destroyed first, while the input it detaches from still
    // exists.
    std::unique_ptr<BattleRecorder> recorder = recorder_for(engine, options, errors);
    recorder->after_start();
    run_fixed_frames(engine, options, script, errors, {}, recorder.get());
    recorder->finish();
    return 0;
}

}  // namespace

int run_headless(const RunOptions& options, std::ostream& errors) {
    return reporting_failures(errors, [&] { return run(options, errors); });
}

}  // namespace sg
