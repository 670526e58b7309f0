#pragma once
// Records every battle of a run into a replay (see Replay.h): what the battle took in, frame by
// frame, from the frame the battle scene is in place to the frame it is left or the run ends.
// The runners tell it about each frame, each script action and each new screen size; it hears the
// player's input itself. Each battle starts its random source afresh from a seed it records.
//
// Replays go to `folder` (the save's own folder, "replays" in it), newest kept, the oldest
// removed beyond kReplaysKept; with no folder (a save in memory only) nothing is written.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/Replay.h"
#include "app/Script.h"
#include "platform/input.h"

namespace sg {

class Engine;
class World;

// The scene number of the battle.
inline constexpr int kBattleScene = 1;

// The replays folder of a save file.
std::filesystem::path replays_folder_of(const std::filesystem::path& save_file);

class BattleRecorder final : public InputListener {
public:
    BattleRecorder(Engine& engine, std::uint64_t seed, std::filesystem::path folder, std::filesystem::path assets,
                   std::ostream& errors);
    ~BattleRecorder() override;
    BattleRecorder(const BattleRecorder&) = delete;
    BattleRecorder& operator=(const BattleRecorder&) = delete;

    // After the engine started its first scene.
    void after_start() { look_at_scene(); }
    // After every frame.
    void after_frame();
    // A script action about to be played and played: the ones that change the game are recorded,
    // and the input they feed (a tap's pointer) is not heard twice.
    void before_action(const ScriptAction& action);
    void after_action() { muted_ = false; }
    void screen_resized(vec2 size);
    // The run is over: the battle under way is written.
    void finish();

    void heard(const InputEvent& event) override;

    // The seed battle `index` of a run seeded with `seed` starts from (the first: `seed` itself, so
    // a run that starts in the battle draws what it always drew).
    static std::uint64_t battle_seed(std::uint64_t seed, std::uint64_t index);
    const std::vector<std::filesystem::path>& written() const { return written_; }

private:
    void look_at_scene();
    void begin_battle();
    void end_battle();
    void record(ReplayVerb what);
    void write(const Replay& replay);
    void prune();

    Engine& engine_;
    World& world_;
    std::uint64_t seed_;
    std::filesystem::path folder_;
    std::filesystem::path assets_;
    std::ostream& errors_;
    std::string data_;  // the data fingerprint, taken at the first battle
    bool recording_ = false;
    bool muted_ = false;
    bool start_shown_ = false;
    bool told_write_failure_ = false;
    std::uint64_t battles_ = 0;
    Replay replay_;
    std::vector<std::filesystem::path> written_;
};

}  // namespace sg
