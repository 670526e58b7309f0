/*
 * Keeps one Replay in memory for the stretch of frames spent in the battle scene and writes it out
 * when that stretch ends. look_at_scene compares the active scene with recording_ and opens or
 * closes the battle, so after_start and after_frame have to be called for recording to follow the
 * game. Events and waves are stamped with the number of frame times stored so far, which serves as
 * the replay's clock. On closing, write puts the file in place and prune then thins the folder.
 */
#include "app/BattleRecorder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <ostream>

#include "battle/EnemyNumber.h"
#include "engine/Engine.h"
#include "engine/FileStamp.h"

namespace sg {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFramesReserved = 60 * 60 * 30;  // half an hour at 60 frames a second

// Both ends of the name are checked, so a leftover ending in ".replay.part" or some other file in
// the folder is neither counted nor removed by prune.
bool is_replay_name(const fs::path& file) {
    const std::string name = file.filename().string();
    return name.starts_with("battle-") && file.extension() == ".replay";
}

// Gives 0 when the spawner or its EnemyNumber is absent. A waweNum of 0 is reported as 23, other
// values as they stand.
int shown_wave(World& world) {
    Object* spawner = world.find_any("GameManager/EnemyScript");
    EnemyNumber* numbers = spawner ? spawner->get<EnemyNumber>() : nullptr;
    if (!numbers) return 0;
    return numbers->waweNum == 0 ? 23 : numbers->waweNum;
}

}  // namespace

fs::path replays_folder_of(const fs::path& save_file) { return save_file.parent_path() / "replays"; }

BattleRecorder::BattleRecorder(Engine& engine, std::uint64_t seed, fs::path folder, fs::path assets, std::ostream& errors)
    : engine_(engine), world_(engine.world()), seed_(seed), folder_(std::move(folder)), assets_(std::move(assets)), errors_(errors) {
    world_.input().set_listener(this);
}

// Only detaches from the input. A battle still open is not written here, so finish has to come
// first.
BattleRecorder::~BattleRecorder() { world_.input().set_listener(nullptr); }

std::uint64_t BattleRecorder::battle_seed(std::uint64_t seed, std::uint64_t index) {
    if (index == 0) return seed;
    // splitmix64 of the pair: neighbouring battles get unrelated streams
    std::uint64_t z = seed + index * 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void BattleRecorder::look_at_scene() {
    const bool in_battle = world_.active_scene() == kBattleScene;
    if (recording_ && !in_battle) end_battle();
    if (!recording_ && in_battle) begin_battle();
}

void BattleRecorder::begin_battle() {
    const std::uint64_t seed = battle_seed(seed_, battles_++);
    // Done before the folder check, so a run that writes nothing still draws the same random
    // numbers as one that does.
    engine_.reseed(seed);
    recording_ = true;
    // Notes whether the button is already there, so that after_frame does not take it for a new
    // wave.
    start_shown_ = world_.find("Canvas/StartBut") != nullptr;
    if (folder_.empty()) return;  // nothing will be written: the seed was all that mattered
    if (data_.empty()) data_ = data_fingerprint(assets_);
    replay_ = Replay{};
    replay_.build = build_identity();
    replay_.data = data_;
    replay_.seed = seed;
    replay_.clock = world_.time().clock();
    replay_.real_clock = world_.time().real_clock();
    replay_.start_frame = world_.time().frame();
    // Starts at the largest value so that the minimum can only come down. A scene without objects
    // leaves it untouched, and 1 is used instead.
    replay_.first_serial = ~std::uint64_t{0};
    for (Object* object : world_.scene_objects()) replay_.first_serial = std::min(replay_.first_serial, object->serial());
    if (replay_.first_serial == ~std::uint64_t{0}) replay_.first_serial = 1;
    replay_.speed = world_.time().speed();
    replay_.screen = world_.size();
    replay_.safe_area = world_.safe_area();
    replay_.pixels_per_mm = world_.pixels_per_mm();
    replay_.pointer = world_.input().pointer_position();
    replay_.store = engine_.saved_entries();
    replay_.frame_times.reserve(kFramesReserved);
}

void BattleRecorder::end_battle() {
    recording_ = false;
    if (folder_.empty()) return;
    replay_.end_digest = state_digest(world_);
    write(replay_);
    replay_ = Replay{};
}

// The frame time is stored before look_at_scene, because end_battle writes the replay at once. The
// frame that enters the battle is not stored, as recording_ is still false at that point.
void BattleRecorder::after_frame() {
    // the frame that leaves the battle (the menu button) is the battle's last
    if (recording_ && !folder_.empty()) replay_.frame_times.push_back(world_.time().real_delta());
    if (recording_ && world_.active_scene() == kBattleScene && !folder_.empty()) {
        const bool shown = world_.find("Canvas/StartBut") != nullptr;
        // Only the change from absent to present counts as a wave. If the button appears in the
        // 120th recorded frame, the entry carries 120, since that frame's time is already stored.
        if (shown && !start_shown_)
            replay_.waves.push_back({replay_.frame_times.size(), shown_wave(world_), state_digest(world_)});
        start_shown_ = shown;
    }
    look_at_scene();
}

void BattleRecorder::finish() {
    if (recording_) end_battle();
}

void BattleRecorder::record(ReplayVerb what) {
    if (!recording_ || folder_.empty()) return;
    // An event that comes after 90 stored frames gets 90, and one before the first frame gets 0.
    replay_.events.push_back({replay_.frame_times.size(), std::move(what)});
}

void BattleRecorder::heard(const InputEvent& event) {
    if (!muted_) record(event);
}

void BattleRecorder::screen_resized(vec2 size) { record(ScreenSizeAction{size.x, size.y}); }

// Must be paired with after_action, which lifts the mute. Actions recorded here go in as
// themselves while the input they cause is ignored by heard. Pointer, touch and key actions do the
// reverse: they are not recorded here, and heard picks up their input.
void BattleRecorder::before_action(const ScriptAction& action) {
    muted_ = true;
    std::visit(
        [&](const auto& what) {
            using T = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<T, PressAction> || std::is_same_v<T, CallAction> ||
                          std::is_same_v<T, StoreIntAction> || std::is_same_v<T, StoreStringAction> ||
                          std::is_same_v<T, StoreDeleteAction> || std::is_same_v<T, SpeedAction>) {
                record(what);
            } else if constexpr (std::is_same_v<T, PointerAction>) {
                // a scripted pointer is the player's pointer: heard as input
                muted_ = false;
            } else if constexpr (std::is_same_v<T, TouchAction> || std::is_same_v<T, KeyAction>) {
                muted_ = false;
            }
            // dumps and the quit change nothing in the game
        },
        action.what);
}

void BattleRecorder::write(const Replay& replay) {
    std::error_code error;
    fs::create_directories(folder_, error);
    const std::string stem = "battle-" + file_stamp(std::time(nullptr), StampClock::utc);
    // a counter of fixed width after the time keeps name order the order of writing
    fs::path file;
    // Takes the first free number from 01 to 99, which with its terminator fits the four
    // characters. If the folder cannot be looked into, exists returns false and the loop ends;
    // opening the file then shows the failure.
    for (int n = 1; n < 100; ++n) {
        char counter[4];
        std::snprintf(counter, sizeof counter, "%02d", n);
        file = folder_ / (stem + "-" + counter + ".replay");
        if (!fs::exists(file, error)) break;
    }
    const fs::path partial = file.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << replay_text(replay);
        // Pushes buffered text out so that a full disk shows in the stream's state before the
        // rename. The enclosing block closes the file first.
        out.flush();
        if (!out) {
            fs::remove(partial, error);
            if (!told_write_failure_)
                errors_ << "spireguard: cannot write the battle's replay into " << folder_.string() << "; play goes on without it\n";
            told_write_failure_ = true;
            return;
        }
    }
    fs::rename(partial, file, error);  // a replay is whole or absent, never half written
    if (error) return;
    written_.push_back(file);
    prune();
}

void BattleRecorder::prune() {
    std::vector<fs::path> replays;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error))
        if (entry.is_regular_file() && is_replay_name(entry.path())) replays.push_back(entry.path());
    if (replays.size() <= kReplaysKept) return;
    // the names carry the time they were written, so name order is age order
    std::sort(replays.begin(), replays.end());
    // Adding to i instead of subtracting from the size keeps the unsigned arithmetic from
    // wrapping. With three files too many, i runs over 0, 1 and 2, the oldest three.
    for (std::size_t i = 0; i + kReplaysKept < replays.size(); ++i) fs::remove(replays[i], error);
}

}  // namespace sg
