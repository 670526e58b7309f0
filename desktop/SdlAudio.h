#pragma once
// The desktop's audio backend: the game's sound sources played through SDL2_mixer, one mixer channel
// a voice. Without a usable audio device it plays nothing but keeps the clips' timing, as the
// headless backend does, so the music still takes its turns.
#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/sound/SilentAudio.h"
#include "engine/sound/VoiceTable.h"
#include "platform/sound.h"

struct Mix_Chunk;

namespace sg {

class SdlAudio final : public AudioBackend {
public:
    // Voices playing at once; one more clip takes the channel of the oldest non-looping voice that
    // is not kept.
    static constexpr int kChannels = VoiceTable::kSlots;
    // The mixer's rate, that of the game's sound files (tools/make_assets.py), and its buffer: 512
    // samples, 23 ms of sound.
    static constexpr int kMixRate = 22050;
    static constexpr int kMixSamples = 512;

    // Opens the default audio device; a failure is said once on `messages`.
    explicit SdlAudio(std::ostream& messages);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void set_volume(VoiceId voice, float volume) override;
    void stop(VoiceId voice) override;
    bool playing(VoiceId voice) const override;
    void keep_channel(VoiceId voice) override;

    // The device is open and sounds are heard.
    bool open() const { return open_; }
    // The volume the mixer has for a voice still playing, 0 to 1 in steps of 1/128.
    std::optional<float> volume(VoiceId voice) const;

private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const;
    };

    // The clip's sound, read from its file the first time; null for a file that does not load.
    Mix_Chunk* chunk_of(const AudioClip& clip);
    // Without a device: moves the silent timing on to now.
    void catch_up() const;

    std::ostream& messages_;
    bool subsystem_ = false;
    bool open_ = false;
    VoiceTable channels_;  // a slot a mixer channel
    // by file; a clip's file is a std::string already, so a lookup allocates nothing
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> chunks_;

    mutable SilentAudio silent_;
    mutable std::chrono::steady_clock::time_point silent_clock_;
};

}  // namespace sg
