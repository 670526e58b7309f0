#pragma once
// Sound sources play clips through an audio backend: the desktop front end's mixer, or a silent
// backend for headless runs that still knows how long each clip plays.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/resources.h"
#include "platform/scene.h"

namespace sg {

struct AudioClip : Resource {
    static constexpr ResourceKind kind = ResourceKind::clip;
    std::string file;   // the sound file under assets/resources
    float length = 0;   // seconds
};

using VoiceId = std::uint32_t;  // 0: none

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual VoiceId play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void set_volume(VoiceId voice, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool playing(VoiceId voice) const = 0;
    // The voice keeps its channel for as long as it plays, however many others want one (the
    // music). Backends without a limit on voices need do nothing.
    virtual void keep_channel(VoiceId) {}
};

class SoundSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool play_on_awake = false;
    bool keep_channel = false;  // never cut off for another sound (the music)

    void play();  // from the start of the clip, also when already playing
    void stop();
    bool playing() const;
    void set_volume(float v);
    void set_mute(bool m);
    void set_clip(std::shared_ptr<const AudioClip> c) { clip = std::move(c); }

    void on_create() override {
        if (play_on_awake) play();
    }
    ~SoundSource() override;
    SoundSource() = default;
    SoundSource(const SoundSource& other);  // a copy does not share the original's voice
    SoundSource& operator=(const SoundSource&) = delete;

    static const TypeInfo& static_type();
    static void describe(Fields<SoundSource>& f);

private:
    float effective_volume() const { return mute ? 0.f : volume; }
    void give_voice_its_volume();
    VoiceId voice_ = 0;
    float voice_volume_ = 0;  // what the voice was last given
};

}  // namespace sg
