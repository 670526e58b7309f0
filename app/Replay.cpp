/*
 * Turns a Replay into text and back, and works out the hashes that tie a replay to one program,
 * one set of game data and one course of play. Writing goes from the whole body down to single
 * events, and reading retraces the same path, so a change to what one side writes needs the
 * matching change in what the other reads. Reading works from the outside in: header, checksum,
 * JSON, fields, the order of frames, and last the build and data. The first check that fails ends
 * it with a ReplayError, so a caller gets a complete Replay or none. Only the build identity is
 * kept between calls.
 */
#include "app/Replay.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <link.h>

#include <nlohmann/json.hpp>

#include "app/Dump.h"
#include "engine/World.h"

namespace sg {

namespace {

constexpr std::string_view kMagic = "spireguard-replay";

// Passing an earlier result as `hash` continues it, so hashing "ab" equals hashing "a" and then
// "b" with the first result. An empty text returns `hash` unchanged.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xcbf29ce484222325ull) {
    // The bytes must be read as unsigned: a negative char would sign-extend in the XOR and change
    // the upper bits too.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// `digits` is a minimum width padded with zeros: 10 with 2 digits gives "0a". A larger value is
// written in full, at most 16 digits, which with the closing zero byte fills the 17 chars.
std::string hex(std::uint64_t value, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// Takes 1 to 16 hex digits and nothing else. Sixteen digits fill 64 bits exactly, so the length
// check also rules out overflow. On false, `value` may already hold the digits before the bad
// character ("12g" leaves 0x12), so callers must look at the result first.
bool read_hex(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.size() > 16) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

// A body that passed its checksum yet does not read is still not something to play.
[[noreturn]] void damaged(const std::string& what) { throw ReplayError("damaged: " + what); }

// ---- frame times: float bits in hex, a run of equal times as bits*count

std::string frame_times_text(const std::vector<float>& times) {
    std::string out;
    for (std::size_t i = 0; i < times.size();) {
        std::size_t run = 1;
        // Compares the bits rather than the floats, so 0 and -0 stay apart and each time comes
        // back exactly. Three frames of 1/60 s and one of 0 become "3c888889*3 00000000".
        while (i + run < times.size() && std::bit_cast<std::uint32_t>(times[i + run]) == std::bit_cast<std::uint32_t>(times[i]))
            ++run;
        if (!out.empty()) out += ' ';
        out += hex(std::bit_cast<std::uint32_t>(times[i]), 8);
        if (run > 1) out += '*' + std::to_string(run);
        i += run;
    }
    return out;
}

// The inverse of frame_times_text: each word adds one time, or `count` copies of it. An empty text
// gives no frames, while two spaces in a row make an empty word, which read_hex refuses.
std::vector<float> parse_frame_times(std::string_view text) {
    std::vector<float> times;
    while (!text.empty()) {
        std::size_t space = text.find(' ');
        std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        std::size_t star = word.find('*');
        std::uint64_t bits = 0, count = 1;
        // Without a star, substr(0, npos) takes the whole word. The bits must fit the 32 of a
        // float, or the cast below would cut them short.
        if (!read_hex(word.substr(0, star), bits) || bits > 0xffffffffull) damaged("a frame time that is not a number");
        if (star != std::string_view::npos) {
            std::string_view n = word.substr(star + 1);
            auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), count);
            // The bound on the count keeps one short word from asking for an enormous vector; the
            // count must also use up the rest of the word, so "3c888889*3x" is refused.
            if (error != std::errc() || end != n.data() + n.size() || count == 0 || count > 100'000'000)
                damaged("a bad run of frame times");
        }
        float time = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well.
        if (!(time >= 0 && time <= 1)) damaged("a frame time outside 0 to 1 s");
        times.insert(times.end(), count, time);
    }
    return times;
}

// ---- events

constexpr const char* kKeyNames[] = {"W", "A", "S", "D", "R"};

// Writes one row: frame, verb, then the verb's arguments in the order parse_event asks for them. A
// variant alternative without a branch here would still compile but leave only the frame in the
// row, which parse_event refuses as too short.
Json event_json(const ReplayEvent& event) {
    Json out = Json::array({event.frame});
    // The comma fold pushes the parts from left to right, so the argument order here is the order
    // in the file.
    auto add = [&](auto&&... parts) { (out.push_back(parts), ...); };
    std::visit(
        [&](const auto& what) {
            using T = std::decay_t<decltype(what)>;
            if constexpr (std::is_same_v<T, InputEvent>) {
                using K = InputEvent::Kind;
                switch (what.kind) {
                    case K::pointer_move: add("pointer", "move", what.position.x, what.position.y); break;
                    case K::pointer_down: add("pointer", "down", what.position.x, what.position.y); break;
                    case K::pointer_up: add("pointer", "up", what.position.x, what.position.y); break;
                    case K::touch_begin: add("touch", what.id, "begin", what.position.x, what.position.y); break;
                    case K::touch_move: add("touch", what.id, "move", what.position.x, what.position.y); break;
                    case K::touch_end: add("touch", what.id, "end", what.position.x, what.position.y); break;
                    // The key's enum value is the index into kKeyNames, and parse_event casts the
                    // index back. The table must therefore keep the order of Key and have an entry
                    // for each key that can be recorded.
                    case K::key_down: add("key", "down", kKeyNames[static_cast<int>(what.key)]); break;
                    case K::key_up: add("key", "up", kKeyNames[static_cast<int>(what.key)]); break;
                }
            } else if constexpr (std::is_same_v<T, PressAction>) {
                add("press", what.path);
            } else if constexpr (std::is_same_v<T, CallAction>) {
                add("call", what.path, what.component, what.operation);
            } else if constexpr (std::is_same_v<T, StoreIntAction>) {
                add("store", "int", what.key, what.value);
            } else if constexpr (std::is_same_v<T, StoreStringAction>) {
                add("store", "string", what.key, what.value);
            } else if constexpr (std::is_same_v<T, StoreDeleteAction>) {
                add("store", "delete", what.key);
            } else if constexpr (std::is_same_v<T, SpeedAction>) {
                add("speed", what.factor);
            } else if constexpr (std::is_same_v<T, ScreenSizeAction>) {
                add("screen", what.width, what.height);
            }
        },
        event.what);
    return out;
}

// Hands out a row's arguments one by one. It starts at 2, past the frame and the verb, and each
// call moves on by one, so the order of the calls is the layout of the row.
struct EventReader {
    const Json& row;
    std::size_t at = 2;
    const Json& next() {
        if (at >= row.size()) damaged("an event cut short");
        return row[at++];
    }
    std::string text() {
        const Json& v = next();
        if (!v.is_string()) damaged("an event with a text missing");
        return v.get<std::string>();
    }
    float number() {
        const Json& v = next();
        // Takes whole numbers too, so a coordinate may stand in the file as 640 or as 640.5.
        if (!v.is_number()) damaged("an event with a number missing");
        return v.get<float>();
    }
    int whole() {
        const Json& v = next();
        if (!v.is_number_integer()) damaged("an event with a whole number missing");
        return v.get<int>();
    }
};

// Needs at least a frame and a verb. A negative frame is not an unsigned JSON number and is
// refused here; whether the frame fits the replay is checked later in from_body, once all rows are
// known.
ReplayEvent parse_event(const Json& row) {
    if (!row.is_array() || row.size() < 2 || !row[0].is_number_unsigned() || !row[1].is_string()) damaged("a bad event");
    ReplayEvent event;
    event.frame = row[0].get<std::uint64_t>();
    const std::string verb = row[1].get<std::string>();
    EventReader r{row};
    using K = InputEvent::Kind;
    if (verb == "pointer") {
        std::string phase = r.text();
        InputEvent e;
        // Any phase other than "down" and "up" is taken for a move at first; the next line refuses
        // whatever is not "move" either.
        e.kind = phase == "down" ? K::pointer_down : phase == "up" ? K::pointer_up : K::pointer_move;
        if (phase != "down" && phase != "up" && phase != "move") damaged("a pointer event of no known phase");
        e.position.x = r.number();
        e.position.y = r.number();
        event.what = e;
    } else if (verb == "touch") {
        InputEvent e;
        // A touch has its id before the step, unlike a pointer row, which starts with the phase:
        // [12, "touch", 1, "begin", 640, 360].
        e.id = r.whole();
        std::string step = r.text();
        e.kind = step == "begin" ? K::touch_begin : step == "end" ? K::touch_end : K::touch_move;
        if (step != "begin" && step != "end" && step != "move") damaged("a touch event of no known step");
        e.position.x = r.number();
        e.position.y = r.number();
        event.what = e;
    } else if (verb == "key") {
        InputEvent e;
        std::string direction = r.text();
        if (direction != "down" && direction != "up") damaged("a key event of no known direction");
        e.kind = direction == "down" ? K::key_down : K::key_up;
        std::string name = r.text();
        auto known = std::find(std::begin(kKeyNames), std::end(kKeyNames), name);
        if (known == std::end(kKeyNames)) damaged("a key event of no known key");
        e.key = static_cast<Key>(known - std::begin(kKeyNames));
        event.what = e;
    } else if (verb == "press") {
        event.what = PressAction{r.text()};
    } else if (verb == "call") {
        CallAction call;
        call.path = r.text();
        call.component = r.text();
        call.operation = r.text();
        event.what = call;
    } else if (verb == "store") {
        std::string kind = r.text();
        std::string key = r.text();
        if (kind == "int") event.what = StoreIntAction{key, r.whole()};
        else if (kind == "string") event.what = StoreStringAction{key, r.text()};
        else if (kind == "delete") event.what = StoreDeleteAction{key};
        else damaged("a store event of no known kind");
    } else if (verb == "speed") {
        event.what = SpeedAction{r.number()};
    } else if (verb == "screen") {
        // Read into named variables one after the other, so that width is surely taken before
        // height.
        float width = r.number();
        float height = r.number();
        event.what = ScreenSizeAction{width, height};
    } else {
        damaged("an event of no known kind");
    }
    return event;
}

Json body_json(const Replay& replay) {
    Json store = Json::array();
    for (const auto& [key, value] : replay.store) {
        // The JSON type alone carries the kind of entry: the number 5 is read back as an integer,
        // the text "5" as a string. Both make a two-element row [key, value].
        if (const auto* number = std::get_if<std::int32_t>(&value)) store.push_back({key, *number});
        else store.push_back({key, std::get<std::string>(value)});
    }
    Json events = Json::array();
    for (const ReplayEvent& event : replay.events) events.push_back(event_json(event));
    Json waves = Json::array();
    for (const WaveMark& mark : replay.waves) waves.push_back({mark.frame, mark.wave, digest_text(mark.digest)});
    return Json{{"build", replay.build},
                {"data", replay.data},
                {"seed", replay.seed},
                {"clock", replay.clock},
                {"real_clock", replay.real_clock},
                {"start_frame", replay.start_frame},
                {"first_serial", replay.first_serial},
                {"speed", replay.speed},
                {"screen", {replay.screen.x, replay.screen.y}},
                {"safe_area", {replay.safe_area.x, replay.safe_area.y, replay.safe_area.z, replay.safe_area.w}},
                {"pixels_per_mm", replay.pixels_per_mm},
                {"pointer", {replay.pointer.x, replay.pointer.y}},
                {"store", std::move(store)},
                {"frame_times", frame_times_text(replay.frame_times)},
                {"events", std::move(events)},
                {"waves", std::move(waves)},
                {"end", digest_text(replay.end_digest)}};
}

std::uint64_t read_digest(const Json& value) {
    std::uint64_t digest = 0;
    if (!value.is_string() || !read_hex(value.get<std::string>(), digest)) damaged("a digest that is not one");
    return digest;
}

// Fills a Replay from the parsed body, then checks the rules that span several fields. A field
// that is absent or of the wrong type makes at() or get() throw, so each field read here is
// required.
Replay from_body(const Json& body) {
    Replay replay;
    try {
        replay.build = body.at("build").get<std::string>();
        replay.data = body.at("data").get<std::string>();
        replay.seed = body.at("seed").get<std::uint64_t>();
        replay.clock = body.at("clock").get<double>();
        replay.real_clock = body.at("real_clock").get<double>();
        replay.start_frame = body.at("start_frame").get<std::uint64_t>();
        replay.first_serial = body.at("first_serial").get<std::uint64_t>();
        // This throws a ReplayError, which is not a Json::exception, so it passes the catch below
        // with its own message; the same goes for the helpers called inside the try.
        if (replay.first_serial == 0 || replay.first_serial > 100'000'000) damaged("a first object number out of range");
        replay.speed = body.at("speed").get<float>();
        replay.screen = vec2(body.at("screen").at(0).get<float>(), body.at("screen").at(1).get<float>());
        const Json& safe = body.at("safe_area");
        replay.safe_area = vec4(safe.at(0).get<float>(), safe.at(1).get<float>(), safe.at(2).get<float>(), safe.at(3).get<float>());
        replay.pixels_per_mm = body.at("pixels_per_mm").get<float>();
        replay.pointer = vec2(body.at("pointer").at(0).get<float>(), body.at("pointer").at(1).get<float>());
        for (const Json& entry : body.at("store")) {
            std::string key = entry.at(0).get<std::string>();
            const Json& value = entry.at(1);
            if (value.is_number_integer()) replay.store.emplace_back(key, value.get<std::int32_t>());
            else replay.store.emplace_back(key, value.get<std::string>());
        }
        replay.frame_times = parse_frame_times(body.at("frame_times").get<std::string>());
        for (const Json& row : body.at("events")) replay.events.push_back(parse_event(row));
        for (const Json& row : body.at("waves")) {
            if (!row.is_array() || row.size() != 3) damaged("a bad wave mark");
            replay.waves.push_back({row[0].get<std::uint64_t>(), row[1].get<int>(), read_digest(row[2])});
        }
        replay.end_digest = read_digest(body.at("end"));
    } catch (const Json::exception&) {
        damaged("its contents do not read as a replay");
    }
    if (!(replay.screen.x > 0 && replay.screen.y > 0)) damaged("a screen of no size");
    // Events may share a frame and then keep their order in the list; only a step backwards is
    // refused.
    for (std::size_t i = 1; i < replay.events.size(); ++i)
        if (replay.events[i].frame < replay.events[i - 1].frame) damaged("events out of order");
    // Looking at the last event is enough because the order was checked just above. A frame number
    // counts frames already played, so with 3 frames the values 0 to 3 are allowed, 3 being after
    // the last one.
    if (!replay.events.empty() && replay.events.back().frame > replay.frame_times.size()) damaged("an event after the last frame");
    // The marks have had no order check, so each one is compared.
    for (const WaveMark& mark : replay.waves)
        if (mark.frame > replay.frame_times.size()) damaged("a wave mark after the last frame");
    return replay;
}

// Drops the music's counter, which follows the sound device rather than the game.
void forget_audio_timing(Json& dump) {
    for (Json& object : dump["objects"]) {
        Json& components = object["components"];
        // The contains() check matters because operator[] on a missing key would add a null
        // "Music" entry and so change the dump being hashed.
        if (components.contains("Music")) components["Music"].erase("x");
    }
}

}  // namespace

// Fixed at 16 digits, so equal digests are equal texts; read_digest turns the text back into the
// number.
std::string digest_text(std::uint64_t digest) { return hex(digest, 16); }

// The checksum covers the body without the final newline, and parse_replay strips that newline
// before it compares. dump() without an indent keeps the body on one line.
std::string replay_text(const Replay& replay) {
    std::string body = body_json(replay).dump();
    return std::string(kMagic) + " " + std::to_string(kReplayFormat) + " " + hex(fnv1a(body), 16) + "\n" + body + "\n";
}

// An empty `data` or `build` skips its check. The build is compared before the data, so a replay
// that differs in both is reported as another build's.
Replay parse_replay(std::string_view text, std::string_view data, std::string_view build) {
    std::size_t newline = text.find('\n');
    std::string_view header = text.substr(0, newline);
    std::istringstream words{std::string(header)};
    std::string magic, format, checksum, extra;
    words >> magic >> format >> checksum;
    if (magic != kMagic || newline == std::string_view::npos) throw ReplayError("not a replay file");
    // Checked before the checksum and the body, so a file of another format is named as such and
    // not called damaged, whatever the rest of it looks like.
    if (format != std::to_string(kReplayFormat))
        throw ReplayError("made by another version of the game (replay format " + format + ", this game plays format " +
                          std::to_string(kReplayFormat) + ")");
    std::uint64_t expected = 0;
    // Exactly three words are allowed; a fourth makes the header bad.
    if (!read_hex(checksum, expected) || (words >> extra)) damaged("a bad header line");
    std::string_view body = text.substr(newline + 1);
    // Takes off one newline at most. A file that lost its last newline still matches, while a
    // second one would count as part of the body and fail the checksum.
    if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    if (fnv1a(body) != expected) damaged("its checksum does not match");
    // With exceptions off, a syntax error comes back as a discarded value, which the next line
    // turns into a ReplayError.
    Json json = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) damaged("its contents are not JSON");
    Replay replay = from_body(json);
    if (!build.empty() && replay.build != build)
        throw ReplayError("recorded by another build of the game (build " + replay.build.substr(0, 12) + ", this is " +
                          std::string(build.substr(0, 12)) + ")");
    if (!data.empty() && replay.data != data)
        throw ReplayError("recorded with another version of the game's data (its scenes or tuning differ)");
    return replay;
}

Replay read_replay(const std::filesystem::path& file, std::string_view data) {
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a missing path gets the same
    // message as one that does not open. Asking for a regular file also refuses a directory.
    if (!std::filesystem::is_regular_file(file, error) || !in) throw ReplayError(file.string() + ": cannot read it");
    std::stringstream text;
    text << in.rdbuf();
    try {
        // Where the program has no build id, build_identity() is empty and parse_replay leaves out
        // the build check.
        return parse_replay(text.str(), data, build_identity());
    } catch (const ReplayError& refused) {
        throw ReplayError(file.string() + ": " + refused.what() + "; not played");
    }
}

const std::string& build_identity() {
    // Worked out on the first call and kept for the life of the program; initialisation of a local
    // static is thread-safe, and the returned reference stays valid.
    static const std::string identity = [] {
        std::string id;
        // the first object the loader lists is the program itself
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* out) {
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& header = info->dlpi_phdr[i];
                    if (header.p_type != PT_NOTE) continue;
                    // p_vaddr is relative to where the object was loaded, so the load address is
                    // added to reach the note segment in memory.
                    const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
                    const char* end = at + header.p_memsz;
                    // Walks the notes packed one after another in the segment, as long as a whole
                    // note header still fits.
                    while (at + sizeof(ElfW(Nhdr)) <= end) {
                        const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
                        const char* name = at + sizeof(ElfW(Nhdr));
                        // Name and descriptor are each padded to a multiple of 4 bytes: a name of
                        // 4 bytes takes 4, one of 5 takes 8. The recorded sizes leave the padding
                        // out, so it is added here and again in the step to the next note.
                        const char* desc = name + ((note->n_namesz + 3) & ~3u);
                        // The name size of 4 counts the closing zero byte of "GNU".
                        if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::string_view(name, 3) == "GNU") {
                            auto& text = *static_cast<std::string*>(out);
                            for (std::uint32_t b = 0; b < note->n_descsz; ++b)
                                text += hex(static_cast<unsigned char>(desc[b]), 2);
                            return 1;
                        }
                        at = desc + ((note->n_descsz + 3) & ~3u);
                    }
                }
                // A nonzero return stops dl_iterate_phdr, so only the first object is looked at
                // even if it has no build id; the id then stays empty. Returning 0 would go on to
                // the shared libraries and could pick up the id of one of them.
                return 1;
            },
            &id);
        return id;
    }();
    return identity;
}

// Hashes path and contents of each file into one running value, so an edit, a rename, an added or
// a removed file all change the result.
std::string data_fingerprint(const std::filesystem::path& assets) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(assets, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory iteration has no specified order, and the chained hash depends on order; without
    // the sort the same files could give different fingerprints.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = fnv1a("");
    for (const auto& file : files) {
        // The path relative to `assets` keeps the fingerprint the same wherever the folder is
        // installed.
        hash = fnv1a(std::filesystem::relative(file, assets).generic_string(), hash);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        hash = fnv1a(text.str(), hash);
    }
    return hex(hash, 16);
}

// Hashes the text of the dump, so whatever dump_world writes, apart from the music counter,
// counts, down to how it is formatted. A change to its output changes the digests, and those
// stored in earlier recordings no longer match.
std::uint64_t state_digest(World& world) {
    Json dump = dump_world(world, world.time().frame());
    forget_audio_timing(dump);
    // Compact output. The `replace` handler substitutes bytes that are not valid UTF-8, where the
    // default would throw, so a stray byte in a string cannot stop the digest.
    return fnv1a(dump.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace sg
