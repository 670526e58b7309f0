#pragma once
// The audio backend of headless runs: plays nothing, but knows for each voice when its clip would
// have ended, on the real clock (a paused game still lets its music run out).
#include <optional>
#include <vector>

#include "platform/sound.h"

namespace sg {

class SilentAudio final : public AudioBackend {
public:
    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void set_volume(VoiceId voice, float volume) override;
    void stop(VoiceId voice) override;
    bool playing(VoiceId voice) const override;

    // Moves the real clock on; the engine calls it once a frame with the real frame time.
    void advance(double real_seconds);
    double now() const { return now_; }

    // ---- What a test looks at.
    // The volume last given to a voice that is still known (playing, or ended and not yet reused).
    std::optional<float> volume(VoiceId voice) const;
    int plays() const { return plays_; }
    VoiceId last_voice() const { return last_voice_; }

private:
    struct Voice {
        VoiceId id = 0;  // 0: a free slot
        double ends_at = 0;
        float volume = 0;
        bool loop = false;
    };
    bool still_playing(const Voice& voice) const { return voice.loop || now_ < voice.ends_at; }
    const Voice* find(VoiceId voice) const;
    Voice* find(VoiceId voice);

    // slots are reused once their voice ended or stopped, so a steady game allocates no more
    std::vector<Voice> voices_;
    double now_ = 0;
    VoiceId next_id_ = 1;
    VoiceId last_voice_ = 0;
    int plays_ = 0;
};

}  // namespace sg
