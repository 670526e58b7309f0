// The desktop's mixer backend on SDL's dummy audio driver (no sound card needed): playing, volume,
// stopping, clips playing out, channels taken over without old voices answering for new ones, and
// a machine without audio, where it keeps the clips' timing silently.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/SdlAudio.h"

namespace sg {
namespace {

using Clock = std::chrono::steady_clock;

// A 440 Hz tone, 22050 Hz mono 16-bit, as the game's own clips are.
AudioClip write_tone(const std::filesystem::path& file, float seconds) {
    // The count is cut to a whole number: 0.3 s gives 6615 samples, so 13230 bytes of data.
    constexpr std::uint32_t kRate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    // The braces build the string from a list of chars, so zero bytes stay in it. Low byte first:
    // 22050 is 0x5622, which le32 turns into 22 56 00 00.
    auto le16 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    auto le32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The RIFF size leaves out the file's first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head make the 36.
    std::string wav = "RIFF" + le32(36 + 2 * samples) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(kRate) +
                      le32(2 * kRate) + le16(2) + le16(16) + "data" + le32(2 * samples);
    // Each sample goes through a signed 16-bit value first, because converting a negative double
    // straight to an unsigned type is undefined.
    for (std::uint32_t i = 0; i < samples; ++i)
        wav += le16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * std::numbers::pi * 440 / kRate))));
    // The unnamed stream is destroyed at the end of this statement, so the file is closed and
    // complete before a backend can load it.
    std::ofstream(file, std::ios::binary) << wav;
    AudioClip clip;
    clip.path = clip.name = file.stem().string();
    clip.file = file.string();
    clip.length = seconds;
    return clip;
}

// Waits for a voice to end, at most `limit` seconds; the time it took.
double wait_until_silent(const SdlAudio& audio, VoiceId voice, double limit = 3) {
    // Polls every 5 ms. It also returns when the limit runs out with the voice still playing, so
    // callers check playing() or the time afterwards.
    const auto start = Clock::now();
    while (audio.playing(voice) && std::chrono::duration<double>(Clock::now() - start).count() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class SdlAudioOnTheDummyDriver : public ::testing::Test {
protected:
    SdlAudioOnTheDummyDriver() {
        // read when the audio subsystem starts, inside the backend's constructor
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs running side by side apart, and the counter keeps
        // apart the fixtures made within one process.
        static int made = 0;
        dir = std::filesystem::temp_directory_path() /
              ("spireguard-sdlaudio-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(dir);
        tone = write_tone(dir / "tone.wav", 0.3f);
        long_tone = write_tone(dir / "long.wav", 5);
        audio = std::make_unique<SdlAudio>(messages);
    }
    ~SdlAudioOnTheDummyDriver() override {
        // Members are destroyed only after this body, so without the reset the backend would still
        // be alive while its clips' directory is removed.
        audio.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    AudioClip tone, long_tone;
    // Declared before audio, so it is built first and destroyed last: the backend is given this
    // stream in its constructor.
    std::ostringstream messages;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioOnTheDummyDriver, PlaysAtTheVolumeAskedChangesItAndStops) {
    ASSERT_TRUE(audio->open()) << messages.str();
    EXPECT_EQ(messages.str(), "");

    const VoiceId voice = audio->play(long_tone, 0.5f, false);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(audio->playing(voice));
    EXPECT_EQ(audio->volume(voice), 0.5f);

    struct Case {
        float asked;
        float heard;  // in the mixer's 128 steps
    };
    // 0.2 * 128 is 25.6, which rounds to step 26 and reads back as 0.203125. Values outside 0 to 1
    // are clamped, and NAN has to come out as silence.
    const Case cases[] = {{1, 1}, {0.25f, 0.25f}, {0.2f, 26 / 128.0f}, {0, 0}, {1.5f, 1}, {-1, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        audio->set_volume(voice, c.asked);
        EXPECT_EQ(audio->volume(voice), c.heard);
    }
    EXPECT_TRUE(audio->playing(voice)) << "a voice at volume 0 still plays";

    audio->stop(voice);
    EXPECT_FALSE(audio->playing(voice));
    EXPECT_EQ(audio->volume(voice), std::nullopt);
    audio->stop(voice);  // again: nothing to do
    EXPECT_FALSE(audio->playing(0));
}

TEST_F(SdlAudioOnTheDummyDriver, AClipPlaysOutInAboutItsLengthAndALoopDoesNot) {
    ASSERT_TRUE(audio->open()) << messages.str();
    const VoiceId once = audio->play(tone, 1, false);
    const VoiceId looped = audio->play(tone, 1, true);
    const double took = wait_until_silent(*audio, once);
    EXPECT_FALSE(audio->playing(once));
    // The tone lasts 0.3 s, and both bounds leave room for timing. The upper one lies below the
    // wait's 3 s limit, so a voice that never ends fails here too.
    EXPECT_GT(took, 0.2) << "the dummy device plays in real time";
    EXPECT_LT(took, 2.0);

    // With the 0.2 s or more already waited, this takes the loop to about twice the tone's length.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(audio->playing(looped)) << "past its length";
    audio->stop(looped);
    EXPECT_FALSE(audio->playing(looped));
}

TEST_F(SdlAudioOnTheDummyDriver, AnEndedVoiceGivesUpItsChannelFirstThenTheOldestNonLoopingVoiceMakesRoom) {
    ASSERT_TRUE(audio->open()) << messages.str();
    const VoiceId music = audio->play(long_tone, 0.2f, true);
    std::vector<VoiceId> shots;
    // The music and kChannels - 1 shots fill the mixer. The shot made at i == 2 is shots[1], the
    // only one short enough to end during the test.
    for (int i = 1; i < SdlAudio::kChannels; ++i) shots.push_back(audio->play(i == 2 ? tone : long_tone, 0.5f, false));
    const VoiceId short_shot = shots[1];
    wait_until_silent(*audio, short_shot);
    // The checks below mean something only if exactly one voice has ended, so a failure here stops
    // the test.
    for (VoiceId shot : shots) ASSERT_EQ(audio->playing(shot), shot != short_shot);

    const VoiceId into_the_ended = audio->play(long_tone, 0.75f, false);
    EXPECT_TRUE(audio->playing(into_the_ended));
    EXPECT_TRUE(audio->playing(shots[0])) << "a channel whose voice ended is free; nothing is cut";

    // The mixer is full again, so this play has to cut a voice: the music is older than shots[0]
    // but loops.
    const VoiceId newest = audio->play(long_tone, 0.75f, false);
    ASSERT_NE(newest, 0u);
    EXPECT_TRUE(audio->playing(newest));
    EXPECT_TRUE(audio->playing(music)) << "the older, looping voice keeps its channel";
    EXPECT_FALSE(audio->playing(shots[0])) << "the oldest shot was stopped";
    for (std::size_t i = 2; i < shots.size(); ++i) EXPECT_TRUE(audio->playing(shots[i]));
    EXPECT_TRUE(audio->playing(into_the_ended));

    // the old voice no longer reaches the channel it had
    audio->set_volume(shots[0], 0);
    // If an id stood for a channel alone, this would silence the newest voice, and the volume set
    // before it would have changed its 0.75.
    audio->stop(shots[0]);
    EXPECT_TRUE(audio->playing(newest));
    EXPECT_EQ(audio->volume(newest), 0.75f);
}

TEST_F(SdlAudioOnTheDummyDriver, AnEndedVoiceDoesNotAnswerForTheNextOnItsChannel) {
    ASSERT_TRUE(audio->open()) << messages.str();
    const VoiceId first = audio->play(tone, 1, false);
    wait_until_silent(*audio, first);
    ASSERT_FALSE(audio->playing(first));
    const VoiceId second = audio->play(long_tone, 0.5f, false);
    ASSERT_NE(second, first);
    EXPECT_FALSE(audio->playing(first));
    audio->stop(first);
    audio->set_volume(first, 1);
    EXPECT_TRUE(audio->playing(second));
    EXPECT_EQ(audio->volume(second), 0.5f);
}

// The music is one clip after another, never a loop: kept, it is not the oldest voice to cut when
// a battle's shots and coins want every channel.
TEST_F(SdlAudioOnTheDummyDriver, AKeptVoiceIsNeverTakenOverWhenEveryChannelIsBusy) {
    ASSERT_TRUE(audio->open()) << messages.str();
    const VoiceId music = audio->play(long_tone, 0.2f, false);
    audio->keep_channel(music);
    std::vector<VoiceId> shots;
    // Twice as many shots as channels, so they must cut voices again and again; without the hold,
    // the music would go first as the oldest non-looping voice.
    for (int i = 0; i < 2 * SdlAudio::kChannels; ++i) shots.push_back(audio->play(long_tone, 0.5f, false));
    EXPECT_TRUE(audio->playing(music));
    EXPECT_NEAR(*audio->volume(music), 0.2f, 1.0f / 128);
    EXPECT_TRUE(audio->playing(shots.back())) << "the shots take each other's channels";
    EXPECT_FALSE(audio->playing(shots.front()));

    audio->stop(music);
    const VoiceId next_theme = audio->play(long_tone, 0.2f, false);
    EXPECT_TRUE(audio->playing(next_theme)) << "the next theme finds a channel at once";
}

TEST_F(SdlAudioOnTheDummyDriver, WhenEveryChannelLoopsOneMoreClipIsNotPlayed) {
    ASSERT_TRUE(audio->open()) << messages.str();
    std::vector<VoiceId> loops;
    for (int i = 0; i < SdlAudio::kChannels; ++i) loops.push_back(audio->play(tone, 0.1f, true));
    // The tones loop, so no channel frees itself, and a looping voice is not cut to make room;
    // play() gives 0 instead.
    EXPECT_EQ(audio->play(tone, 1, false), 0u);
    for (VoiceId loop : loops) EXPECT_TRUE(audio->playing(loop));
}

TEST_F(SdlAudioOnTheDummyDriver, AFileThatDoesNotLoadIsSaidOnceAndPlaysNothing) {
    ASSERT_TRUE(audio->open()) << messages.str();
    // Only the file differs; path and name stay the tone's. So the last check also shows that the
    // failure is not held against the path or name.
    AudioClip broken = tone;
    broken.file = (dir / "missing.wav").string();
    EXPECT_EQ(audio->play(broken, 1, false), 0u);
    EXPECT_EQ(audio->play(broken, 1, false), 0u);
    const std::string said = messages.str();
    EXPECT_NE(said.find("missing.wav"), std::string::npos);
    EXPECT_EQ(said.find("missing.wav"), said.rfind("missing.wav")) << said;
    EXPECT_NE(audio->play(tone, 1, false), 0u) << "other clips still play";
}

// A sound in another format than the mixer's is converted whole as it first plays, holding that
// frame; the game's own sounds must never need it.
TEST(SdlAudioFormat, EverySoundOfTheGameIsInTheMixersFormat) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(SPIREGUARD_ASSET_DIR))) {
        if (entry.path().extension() != ".wav") continue;
        ++files;
        SDL_AudioSpec spec{};
        Uint8* samples = nullptr;
        Uint32 bytes = 0;
        // A file that will not load ends the test, as its spec would mean nothing; the format
        // checks below go on to the next file.
        ASSERT_NE(SDL_LoadWAV(entry.path().c_str(), &spec, &samples, &bytes), nullptr) << entry.path() << ": " << SDL_GetError();
        SDL_FreeWAV(samples);
        EXPECT_EQ(spec.freq, SdlAudio::kMixRate) << entry.path();
        EXPECT_EQ(spec.channels, 1) << entry.path();
        EXPECT_EQ(spec.format, AUDIO_S16LSB) << entry.path();
    }
    EXPECT_GT(files, 0) << "no sounds found under " << SPIREGUARD_ASSET_DIR;
}

TEST(SdlAudioWithoutADevice, SaysSoOnceAndKeepsTheClipsTimingSilently) {
    // the driver is chosen when the audio subsystem starts; one that something else keeps running
    // has its driver already
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL audio is already running in this process";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::ostringstream messages;
    {
        // The inner block ends the backend before the driver name is set back and the messages are
        // read, so anything it says while closing counts too.
        SdlAudio audio(messages);
        EXPECT_FALSE(audio.open());
        AudioClip clip;
        clip.file = "/nonexistent/short.wav";  // never read: nothing is played
        clip.length = 0.15f;
        const VoiceId voice = audio.play(clip, 0.2f, false);
        const VoiceId again = audio.play(clip, 0.2f, false);
        ASSERT_NE(voice, 0u);
        EXPECT_TRUE(audio.playing(voice));
        // Exact here: without a device the volume asked is not rounded to the mixer's 128 steps.
        EXPECT_EQ(audio.volume(voice), 0.2f);
        audio.stop(again);
        EXPECT_FALSE(audio.playing(again));
        const double took = wait_until_silent(audio, voice);
        EXPECT_GT(took, 0.1);
        EXPECT_LT(took, 1.0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string said = messages.str();
    EXPECT_NE(said.find("silent"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
}  // namespace sg
