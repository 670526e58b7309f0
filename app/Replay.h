#pragma once
// A replay: everything a battle took in from outside, so that the battle can be played again to
// the very same state. The game's frame is a pure function of what it is fed, so a battle is
//   the save as the battle began, the random seed it started from, the clocks and the screen,
//   each frame's time, and each input with the frame it came before;
// plus a digest of the game state at every wave's end and at the end, against which a playback
// checks itself.
//
// The file is one header line and a JSON body:
//
//   spireguard-replay 1 0123456789abcdef      magic, format, FNV-1a 64 of the body in hex
//   {"build": "9f1f...", "data": "...", "seed": 7, "clock": 0, "real_clock": 0, "start_frame": 0, "speed": 1,
//    "screen": [1280, 720], "safe_area": [0, 0, 0, 0], "pixels_per_mm": 0, "pointer": [640, 360], "store": [["Money", 3500], ["Slot0", ""]],
//    "frame_times": "3c888889*3600 3c88a000",     each frame's time as float bits, runs as *count
//    "events": [[0, "press", "Canvas/StartBut"], [12, "pointer", "down", 640, 360], ...],
//    "waves": [[1812, 1, "89ab..."], ...],        frames played, wave number, digest
//    "end": "cdef..."}                            digest after the last frame
//
// `build` names the program that recorded it and `data` is a fingerprint of the game's data
// (scenes, templates, tuning): another build or other data may play another game, so such a
// replay is refused like a file of another format.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/Script.h"
#include "platform/input.h"
#include "platform/math.h"

namespace sg {

class World;

inline constexpr int kReplayFormat = 1;
inline constexpr std::size_t kReplaysKept = 20;

// The screen (window) took a new size before that frame.
struct ScreenSizeAction {
    float width, height;
    bool operator==(const ScreenSizeAction&) const = default;
};

using ReplayVerb = std::variant<InputEvent, PressAction, CallAction, StoreIntAction, StoreStringAction,
                                StoreDeleteAction, SpeedAction, ScreenSizeAction>;

struct ReplayEvent {
    std::uint64_t frame = 0;  // battle frames played before it (0: before the battle's first frame)
    ReplayVerb what;
};

struct WaveMark {
    std::uint64_t frame = 0;  // battle frames played when the wave was seen over
    int wave = 0;             // its number as the player saw it (1 to 23)
    std::uint64_t digest = 0;
};

using SavedEntry = std::pair<std::string, std::variant<std::int32_t, std::string>>;

struct Replay {
    std::string build;  // build_identity() of the recording program
    std::string data;   // data_fingerprint() of the recording game
    std::uint64_t seed = 0;
    double clock = 0, real_clock = 0;
    std::uint64_t start_frame = 0;
    // the creation number of the battle's first object: objects made before it (the menu's) count
    std::uint64_t first_serial = 1;
    float speed = 1;
    vec2 screen{1280, 720};
    vec4 safe_area{0};       // the notch: pixel insets from the left, bottom, right and top edges
    float pixels_per_mm = 0;  // the screen's density, 0 where unknown
    vec2 pointer{0, 0};  // where the pointer rested (a tap from the menu leaves it over the play button)
    std::vector<SavedEntry> store;
    std::vector<float> frame_times;
    std::vector<ReplayEvent> events;  // in the order they were fed
    std::vector<WaveMark> waves;
    std::uint64_t end_digest = 0;
};

// A file that is not a replay this game can play. what() is the one line to show.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string replay_text(const Replay& replay);
// Throws ReplayError: not a replay, another format, damaged (the checksum does not match), or
// recorded by another build than `build` or with other game data than `data` (each when given).
Replay parse_replay(std::string_view text, std::string_view data = {}, std::string_view build = {});
// The same for a file, against this program and `data`; the message starts with the file's name.
Replay read_replay(const std::filesystem::path& file, std::string_view data);

// The running program's build id (the linker's note), in hex; "" where there is none.
const std::string& build_identity();

// FNV-1a 64 of every JSON file of the assets folder (scenes, templates, materials, settings), by
// relative path: what decides how the game plays, not how it looks or sounds.
std::string data_fingerprint(const std::filesystem::path& assets);

// A digest of the game state: every scene object with every field, the clocks and the speed.
// The music's theme counter is left out: it follows the sound device's timing, which a replay
// does not record.
std::uint64_t state_digest(World& world);

std::string digest_text(std::uint64_t digest);

}  // namespace sg
