/*
 * Drives sound sources against a silent backend whose clock moves only when a test advances it, so
 * how long a sound lasts can be checked exactly. Most tests build a world on that backend, put a
 * source on an object and play it. They then compare two sides: what the source reports, and what
 * the backend holds for the voice it gave out. The voice number is read from the backend right
 * after the play it belongs to, because the next play replaces it as the last voice. The final
 * test does without a world and checks the backend's voice numbers alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/World.h"
#include "engine/sound/SilentAudio.h"
#include "platform/sound.h"

namespace {

using sg::AudioClip;
using sg::Object;
using sg::SilentAudio;
using sg::SoundSource;
using sg::VoiceId;
using sg::World;
using sg::WorldServices;

constexpr float kFrame = 1.0f / 60.0f;

// Path and name are the same for every clip, so only the length matters; a length of zero makes a
// sound that is over as soon as it starts.
std::shared_ptr<const AudioClip> clip_of(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = clip->name = "shot";
    clip->length = seconds;
    return clip;
}

// Passes the address of the backend, so a test steers and questions the very backend the world
// plays through.
WorldServices with_audio(SilentAudio& audio) {
    WorldServices services;
    services.audio = &audio;
    return services;
}

// The backend is declared first: it outlives the world, as in the game.
class SoundOnSilentAudio : public ::testing::Test {
protected:
    SilentAudio audio;
    World world{with_audio(audio)};

    // Always sets a clip; a test that needs a source without one adds the component itself.
    SoundSource& make_source(float clip_seconds, const char* name = "Speaker") {
        SoundSource& source = world.create(name)->add<SoundSource>();
        source.set_clip(clip_of(clip_seconds));
        return source;
    }
};

TEST_F(SoundOnSilentAudio, PlaysUntilTheClipLengthHasPassedInRealTime) {
    SoundSource& source = make_source(2);
    source.play();
    EXPECT_TRUE(source.playing());
    audio.advance(1.5);
    EXPECT_TRUE(source.playing());
    // 1.5 and 0.5 add up to exactly 2: the sound is over when its length is reached, not only once
    // it is passed.
    audio.advance(0.5);
    EXPECT_FALSE(source.playing());
    EXPECT_EQ(audio.plays(), 1);
}

TEST_F(SoundOnSilentAudio, PlayingAgainStartsTheClipOver) {
    SoundSource& source = make_source(2);
    source.play();
    const VoiceId first = audio.last_voice();
    audio.advance(1.5);
    source.play();
    EXPECT_FALSE(audio.playing(first)) << "the earlier voice is stopped";
    // Three seconds after the first play but 1.5 after the second: the source still plays only if
    // the second play began at the start of the clip.
    audio.advance(1.5);
    EXPECT_TRUE(source.playing());
    audio.advance(0.5);
    EXPECT_FALSE(source.playing());
    EXPECT_EQ(audio.plays(), 2);
}

TEST_F(SoundOnSilentAudio, LoopsNeverEndAndEmptyClipsEndAtOnce) {
    SoundSource& music = make_source(3, "Music");
    music.loop = true;
    music.play();
    SoundSource& click = make_source(0, "Click");
    click.play();
    EXPECT_FALSE(click.playing());
    // More than 333 rounds of the 3 second clip, so only stop() can end it.
    audio.advance(1000);
    EXPECT_TRUE(music.playing());
    music.stop();
    EXPECT_FALSE(music.playing());
}

TEST_F(SoundOnSilentAudio, WithoutAClipNothingPlays) {
    SoundSource& source = world.create("Speaker")->add<SoundSource>();
    source.play();
    EXPECT_FALSE(source.playing());
    EXPECT_EQ(audio.plays(), 0);
}

TEST_F(SoundOnSilentAudio, MuteAndVolumeReachTheLiveVoice) {
    SoundSource& source = make_source(5);
    source.set_volume(0.8f);
    source.play();
    const VoiceId voice = audio.last_voice();
    EXPECT_EQ(audio.volume(voice), 0.8f);

    source.set_mute(true);
    EXPECT_EQ(audio.volume(voice), 0.0f);
    source.set_volume(0.5f);
    EXPECT_EQ(audio.volume(voice), 0.0f) << "still muted";
    // The field keeps the level asked for while the voice is held at zero; that is where unmuting
    // gets its 0.5 from.
    EXPECT_EQ(source.volume, 0.5f);
    source.set_mute(false);
    EXPECT_EQ(audio.volume(voice), 0.5f);

    // a tower sets its mute every frame, to the same value: a volume written as a field meanwhile
    // still reaches the voice at the next set
    source.set_mute(false);
    source.volume = 0.3f;
    // A set_mute that returned early on an unchanged value would leave the voice at 0.5 here.
    source.set_mute(false);
    EXPECT_EQ(audio.volume(voice), 0.3f);
    source.mute = true;
    // The other way round: mute is written as a field, and set_volume must heed it although the
    // volume is the same as before.
    source.set_volume(0.3f);
    EXPECT_EQ(audio.volume(voice), 0.0f);
    source.mute = false;
    source.set_mute(false);
    EXPECT_EQ(audio.volume(voice), 0.3f);

    source.set_mute(true);
    source.play();
    EXPECT_EQ(audio.volume(audio.last_voice()), 0.0f) << "a muted source starts silent";
    source.mute = false;
    source.play();
    source.set_mute(true);
    EXPECT_EQ(audio.volume(audio.last_voice()), 0.0f) << "a voice started loud hears of the mute";
}

TEST_F(SoundOnSilentAudio, ACopyHasTheFieldsButNotTheVoice) {
    SoundSource& source = make_source(4);
    source.volume = 0.3f;
    source.loop = true;
    source.play();
    {
        // The block ends the copy's life while the source is playing; a copy that shared the voice
        // would silence it there.
        SoundSource copy(source);
        EXPECT_EQ(copy.clip, source.clip);
        EXPECT_EQ(copy.volume, 0.3f);
        EXPECT_TRUE(copy.loop);
        EXPECT_FALSE(copy.playing());
    }
    EXPECT_TRUE(source.playing()) << "the copy going away leaves the original's voice alone";

    Object* spawned = world.spawn(source.object());
    SoundSource& spawned_source = *spawned->get<SoundSource>();
    EXPECT_FALSE(spawned_source.playing());
    // The spawned source starts and stops a voice of its own, so the original must play on.
    spawned_source.play();
    spawned_source.stop();
    EXPECT_TRUE(source.playing());
}

TEST_F(SoundOnSilentAudio, PlayOnAwakeStartsASpawnedCopy) {
    Object* original = world.create("Speaker");
    SoundSource& source = original->add<SoundSource>();
    source.set_clip(clip_of(1));
    source.play_on_awake = true;
    // Setting the flag on an object already made starts nothing; the spawned one has it from the
    // beginning, hence one play in all.
    Object* copy = world.spawn(*original);
    EXPECT_TRUE(copy->get<SoundSource>()->playing());
    EXPECT_FALSE(source.playing());
    EXPECT_EQ(audio.plays(), 1);
}

TEST_F(SoundOnSilentAudio, DestroyingTheObjectStopsItsSound) {
    SoundSource& source = make_source(10);
    source.play();
    const VoiceId voice = audio.last_voice();
    world.destroy(source.object());
    // The check waits for a step, so the world may put the destruction off until then.
    world.step(kFrame);
    EXPECT_FALSE(audio.playing(voice));
}

TEST(SilentAudio, ReusedVoiceSlotsDoNotAnswerForOldVoices) {
    SilentAudio audio;
    AudioClip clip;
    clip.length = 1;
    const VoiceId old_voice = audio.play(clip, 0.7f, false);
    audio.advance(2);
    // The 1 second clip ended during the 2 seconds, so its slot is free again. The number must
    // differ all the same, or whoever kept the old one would steer the new sound.
    const VoiceId new_voice = audio.play(clip, 0.2f, false);
    ASSERT_NE(new_voice, old_voice);

    EXPECT_FALSE(audio.playing(old_voice));
    // Calls with an outdated number are ignored: the new voice neither jumps to 1.0 nor stops.
    audio.set_volume(old_voice, 1.0f);
    audio.stop(old_voice);
    EXPECT_TRUE(audio.playing(new_voice));
    EXPECT_EQ(audio.volume(new_voice), 0.2f);
    // Zero names no voice.
    EXPECT_FALSE(audio.playing(0));
}

}  // namespace
