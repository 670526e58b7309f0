// The replay file: what is written reads back the same, and what is not a whole replay of this
// game is refused.
#include "app/Replay.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sg {
namespace {

Replay every_kind_of_event() {
    Replay replay;
    replay.build = "9f1f9d62f2e652a8db5a9f5965fff165f9505b77";
    replay.data = "0123456789abcdef";
    replay.seed = 987654321987ull;
    replay.clock = 12.345678901234567;
    replay.real_clock = 0.1 + 0.2;
    replay.start_frame = 741;
    replay.first_serial = 312;
    replay.speed = 2;
    replay.screen = vec2(1280, 720);
    replay.pointer = vec2(640.5f, 0.25f);
    replay.safe_area = vec4(88, 0, 44, 0.5f);
    replay.pixels_per_mm = 16.5f;
    replay.store = {{"Money", 3500}, {"Slot0", "ad(Clone)"}, {"Name", "with \"quotes\" # and a\nnewline"}, {"Empty", ""}};
    replay.frame_times = {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.0123456789f, 0.1f, 0, 1.0f / 60};
    using K = InputEvent::Kind;
    replay.events = {
        {0, InputEvent{K::pointer_down, vec2(0.1f, 719.75f)}},
        {0, InputEvent{K::pointer_up, vec2(0.1f, 719.75f)}},
        {1, InputEvent{K::pointer_move, vec2(-3, 1e-7f)}},
        {2, InputEvent{K::touch_begin, vec2(10, 20), 1000}},
        {2, InputEvent{K::touch_move, vec2(11, 21), 1000}},
        {2, InputEvent{K::touch_end, vec2(12, 22), 1000}},
        {3, InputEvent{K::key_down, vec2(0), 0, Key::R}},
        {3, InputEvent{K::key_up, vec2(0), 0, Key::D}},
        {4, PressAction{"Place/yol (184)"}},
        {4, CallAction{"GameManager", "GameManager", "TimeFast"}},
        {5, StoreIntAction{"WaweNumber", -7}},
        {5, StoreStringAction{"Slot1", "  spaced  "}},
        {5, StoreDeleteAction{"Slot2"}},
        {6, SpeedAction{0.5f}},
        {6, ScreenSizeAction{390, 844}},
        {7, PressAction{"Canvas/StartBut"}},  // after the last frame: a script's very last line
    };
    replay.waves = {{3, 1, 0xffffffffffffffffull}, {6, 23, 1}};
    replay.end_digest = 0x0123456789abcdefull;
    return replay;
}

void expect_same(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.build, b.build);
    EXPECT_EQ(a.data, b.data);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(a.real_clock, b.real_clock);
    EXPECT_EQ(a.start_frame, b.start_frame);
    EXPECT_EQ(a.first_serial, b.first_serial);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.screen, b.screen);
    EXPECT_EQ(a.pointer, b.pointer);
    EXPECT_EQ(a.safe_area, b.safe_area);
    EXPECT_EQ(a.pixels_per_mm, b.pixels_per_mm);
    EXPECT_EQ(a.store, b.store);
    ASSERT_EQ(a.frame_times.size(), b.frame_times.size());
    for (std::size_t i = 0; i < a.frame_times.size(); ++i) EXPECT_EQ(a.frame_times[i], b.frame_times[i]) << "frame " << i;
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].frame, b.events[i].frame) << "event " << i;
        const auto* ia = std::get_if<InputEvent>(&a.events[i].what);
        const auto* ib = std::get_if<InputEvent>(&b.events[i].what);
        if (ia && ib) {
            EXPECT_EQ(ia->kind, ib->kind) << "event " << i;
            EXPECT_EQ(ia->position, ib->position) << "event " << i;
            EXPECT_EQ(ia->id, ib->id) << "event " << i;
            EXPECT_EQ(ia->key, ib->key) << "event " << i;
        } else {
            EXPECT_TRUE(!ia && !ib && a.events[i].what.index() == b.events[i].what.index()) << "event " << i;
        }
    }
    ASSERT_EQ(a.waves.size(), b.waves.size());
    for (std::size_t i = 0; i < a.waves.size(); ++i) {
        EXPECT_EQ(a.waves[i].frame, b.waves[i].frame);
        EXPECT_EQ(a.waves[i].wave, b.waves[i].wave);
        EXPECT_EQ(a.waves[i].digest, b.waves[i].digest);
    }
    EXPECT_EQ(a.end_digest, b.end_digest);
}

TEST(ReplayFile, EveryKindOfEventAndEveryNumberReadsBackBitForBit) {
    Replay written = every_kind_of_event();
    std::string text = replay_text(written);
    Replay read = parse_replay(text, written.data);
    expect_same(written, read);
    EXPECT_EQ(std::get<StoreStringAction>(read.events[11].what).value, "  spaced  ");
    EXPECT_EQ(std::get<CallAction>(read.events[9].what).operation, "TimeFast");
    EXPECT_EQ(replay_text(read), text) << "written again, the same bytes";
    EXPECT_NE(text.find("3c888889*3"), std::string::npos) << "a run of equal frame times is written once: " << text;
}

TEST(ReplayFile, WhatIsNotAWholeReplayOfThisGameIsRefused) {
    const std::string good = replay_text(every_kind_of_event());
    struct Case {
        const char* what;
        std::string text;
        const char* data;
        const char* build;
        const char* says;
    };
    std::string flipped = good;
    flipped[flipped.size() - 10] ^= 0x20;
    const Case cases[] = {
        {"empty", "", "", "", "not a replay file"},
        {"a header alone", good.substr(0, good.find('\n')), "", "", "not a replay file"},
        {"a flipped byte", flipped, "", "", "damaged: its checksum does not match"},
        {"cut short", good.substr(0, good.size() / 2), "", "", "damaged"},
        {"another format", "spireguard-replay 2 0\n{}", "", "", "another version of the game (replay format 2"},
        {"other game data", good, "fedcba9876543210", "", "another version of the game's data"},
        {"another build", good, "", "0123", "recorded by another build of the game (build 9f1f9d62f2e6, this is 0123)"},
    };
    for (const Case& c : cases) {
        try {
            parse_replay(c.text, c.data, c.build);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ReplayError& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.says), std::string::npos) << c.what << ": " << refused.what();
            EXPECT_EQ(std::string(refused.what()).find('\n'), std::string::npos) << c.what << ": one line";
        }
    }
}

}  // namespace
}  // namespace sg
