// The battle's music: the scene's clip, then the two themes in turn at 0.2; the music switch mutes
// without stopping, and no clip starts while it is off; scenes with fewer themes or no controller.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "menu/Music.h"
#include "platform/sound.h"
#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Clips of known, different lengths, so that a restart or a wrong clip shows in the timing.
constexpr float kIntro = 0.5f;
constexpr float kTheme0 = 1.0f;
constexpr float kTheme1 = 0.75f;

// PCM WAV files of a given length (8 kHz mono 8-bit: one byte a sample) in a folder of their own.
struct ClipFolder {
    ClipFolder() {
        static int made = 0;
        root = std::filesystem::temp_directory_path() /
               ("spireguard-music-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(root);
        write_wav("intro", kIntro);
        write_wav("theme0", kTheme0);
        write_wav("theme1", kTheme1);
    }
    ~ClipFolder() { std::filesystem::remove_all(root); }
    void write_wav(const std::string& name, float seconds) {
        const auto bytes = static_cast<std::uint32_t>(seconds * 8000);
        auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        std::string wav = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + std::string("\x01\0\x01\0", 4) + le32(8000) +
                          le32(8000) + std::string("\x01\0\x08\0", 4) + "data" + le32(bytes) + std::string(bytes, '\x80');
        std::ofstream(root / (name + ".wav"), std::ios::binary) << wav;
    }
    std::filesystem::path root;
};

// One clip the backend was asked to play: which, when (real clock) and at what volume by the end of
// the frame it started in.
struct Start {
    std::string clip;
    double at;
    float volume;
};

struct MusicWorld {
    // music: the Music component's fields; manager: whether the scene has the battle controller.
    explicit MusicWorld(const std::string& music = R"js("musicSources": {"object": "Music"}, "main": ["theme0", "theme1"])js",
                        bool manager = true, bool music_off = false)
        : tw(folder.root) {
        tw.registry.add<GameManager>();
        tw.registry.add<Music>();
        std::string objects;
        if (manager)
            objects += R"js({"name": "GameManager", "components": [{"GameManager": {"stopBGmusic": )js" +
                       std::string(music_off ? "true" : "false") + "}}]},";
        objects += R"js({"name": "Music", "components": [{"SoundSource": {"clip": "intro"}}, {"Music": {)js" + music + "}}]}";
        tw.load(R"js({"objects": [)js" + objects + "]}");
    }
    // Steps frame by frame, noting every clip that starts.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            const int before = tw.audio.plays();
            tw.step();
            if (tw.audio.plays() != before)
                starts.push_back({source().clip ? source().clip->name : "", tw.audio.now(),
                                  tw.audio.volume(tw.audio.last_voice()).value_or(-1)});
        }
    }
    std::vector<std::string> clips() const {
        std::vector<std::string> names;
        for (const Start& start : starts) names.push_back(start.clip);
        return names;
    }
    SoundSource& source() { return *tw.object("Music").get<SoundSource>(); }
    Music& music() { return *tw.object("Music").get<Music>(); }
    GameManager& manager() { return *tw.object("GameManager").get<GameManager>(); }
    std::optional<float> volume_now() { return tw.audio.volume(tw.audio.last_voice()); }

    ClipFolder folder;
    TestWorld tw;
    std::vector<Start> starts;
};

float length_of(const std::string& clip) { return clip == "intro" ? kIntro : clip == "theme0" ? kTheme0 : kTheme1; }

// ---- Music on -------------------------------------------------------------------------------

TEST(Music, PlaysTheScenesClipThenTheThemesInTurnEachRightAfterTheLastEnds) {
    MusicWorld w;
    w.run(6);
    ASSERT_EQ(w.clips(), (std::vector<std::string>{"intro", "theme0", "theme1", "theme0", "theme1", "theme0", "theme1",
                                                    "theme0"}));
    for (std::size_t i = 0; i < w.starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(w.starts[i].volume, 0.2f);
        if (i == 0) continue;
        // never cut short, and no frame of silence beyond the one in which the last clip ended
        const double gap = w.starts[i].at - w.starts[i - 1].at - length_of(w.starts[i - 1].clip);
        EXPECT_GE(gap, -1e-6);
        EXPECT_LT(gap, kFrame + 1e-6);
    }
    EXPECT_EQ(w.music().x, 7) << "the scene's clip is not counted";
}

// ---- The music switch -----------------------------------------------------------------------

TEST(Music, OffFromTheStartTheScenesClipRunsOutSilentlyAndNothingFollowsUntilSwitchedOn) {
    MusicWorld w(R"js("musicSources": {"object": "Music"}, "main": ["theme0", "theme1"])js", true, true);
    w.run(kIntro - 0.05f);
    EXPECT_TRUE(w.source().playing()) << "muted, not stopped";
    EXPECT_EQ(w.volume_now(), 0.0f);
    w.run(3);
    EXPECT_FALSE(w.source().playing());
    EXPECT_EQ(w.clips(), std::vector<std::string>{"intro"});
    EXPECT_EQ(w.music().x, 0);

    w.manager().GameMusic();
    w.run(kFrame);
    ASSERT_EQ(w.clips(), (std::vector<std::string>{"intro", "theme0"}));
    EXPECT_FLOAT_EQ(w.starts.back().volume, 0.2f);
    EXPECT_TRUE(w.source().playing());
    EXPECT_EQ(w.music().x, 1);
}

TEST(Music, OffAndOnWithinAClipMutesItWithoutARestart) {
    MusicWorld w;
    w.run(kIntro + 0.2f);
    ASSERT_EQ(w.clips(), (std::vector<std::string>{"intro", "theme0"}));
    const VoiceId theme = w.tw.audio.last_voice();

    w.manager().GameMusic();
    w.run(kFrame);
    EXPECT_EQ(w.tw.audio.volume(theme), 0.0f);
    w.run(0.3f);
    EXPECT_TRUE(w.tw.audio.playing(theme));
    w.manager().GameMusic();
    w.run(kFrame);
    EXPECT_EQ(w.tw.audio.volume(theme), 0.2f);
    EXPECT_TRUE(w.tw.audio.playing(theme));

    w.run(1);
    ASSERT_EQ(w.clips(), (std::vector<std::string>{"intro", "theme0", "theme1"}));
    const double theme0_ran = w.starts[2].at - w.starts[1].at;
    EXPECT_GE(theme0_ran, kTheme0 - 1e-6) << "theme0 ran its whole length from its first start";
    EXPECT_LT(theme0_ran, kTheme0 + kFrame + 1e-6);
}

TEST(Music, OffAcrossTheEndOfAThemeTheNextOneWaitsAndTheTurnIsKept) {
    MusicWorld w;
    w.run(kIntro + 0.2f);
    w.manager().GameMusic();
    w.run(2);
    EXPECT_FALSE(w.source().playing());
    EXPECT_EQ(w.clips(), (std::vector<std::string>{"intro", "theme0"}));

    w.manager().GameMusic();
    w.run(kFrame);
    EXPECT_EQ(w.clips(), (std::vector<std::string>{"intro", "theme0", "theme1"}));
    EXPECT_FLOAT_EQ(w.starts.back().volume, 0.2f);
}

// ---- Scenes that give less ------------------------------------------------------------------

TEST(Music, ScenesWithFewerThemesACounterSetOddOrNoControllerPlayWhatTheyHave) {
    struct Case {
        const char* label;
        const char* music;
        bool manager;
        std::vector<std::string> clips;  // in the first 2.5 s
        float intro_volume;
    };
    const Case cases[] = {
        {"no themes", R"js("musicSources": {"object": "Music"}, "main": [])js", true, {"intro"}, 0.2f},
        {"one theme", R"js("musicSources": {"object": "Music"}, "main": ["theme0"])js", true, {"intro", "theme0"}, 0.2f},
        // -1 is odd: element 1 first, and the turn goes on from there
        {"counter at -1", R"js("musicSources": {"object": "Music"}, "main": ["theme0", "theme1"], "x": -1)js", true,
         {"intro", "theme1", "theme0", "theme1"}, 0.2f},
        // without a switch to follow the scene's clip plays out at the source's own volume, alone
        {"no controller", R"js("musicSources": {"object": "Music"}, "main": ["theme0", "theme1"])js", false, {"intro"}, 1.0f},
        {"no source", R"js("main": ["theme0", "theme1"])js", true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MusicWorld w(c.music, c.manager);
        w.run(2.5f);
        EXPECT_EQ(w.clips(), c.clips);
        if (!w.starts.empty()) {
            EXPECT_FLOAT_EQ(w.starts.front().volume, c.intro_volume);
        }
    }
}

}  // namespace
}  // namespace sg::testing
