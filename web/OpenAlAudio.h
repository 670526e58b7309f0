#pragma once
// The browser's audio backend: the game's sound sources played through Emscripten's OpenAL, which
// is Web Audio underneath, from the same WAV clips as the desktop. The page's audio starts on the
// player's first touch (browsers allow no sound before one); until then the clips still keep their
// timing. Without an audio device it plays nothing but keeps the clips' timing, as the headless
// backend does, so the music still takes its turns.
#include <array>
#include <iosfwd>
#include <string>
#include <unordered_map>

#include "engine/sound/SilentAudio.h"
#include "engine/sound/VoiceTable.h"
#include "platform/sound.h"

namespace sg::web {

class OpenAlAudio final : public AudioBackend {
public:
    static constexpr int kVoices = VoiceTable::kSlots;

    explicit OpenAlAudio(std::ostream& messages);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void set_volume(VoiceId voice, float volume) override;
    void stop(VoiceId voice) override;
    bool playing(VoiceId voice) const override;
    void keep_channel(VoiceId voice) override { voices_.keep(voice); }

    // Once a frame with the real frame time: the silent timing of a run without a device.
    void advance(double real_seconds) { silent_.advance(real_seconds); }
    // The tab went out of sight or came back: its sound stops and starts with it.
    void set_paused(bool paused);
    bool open() const { return context_ != nullptr; }

private:
    // The clip's buffer, read from its WAV file the first time; 0 for a file that does not load.
    unsigned buffer_of(const AudioClip& clip);
    // The source playing a voice we still hold, 0 for none.
    unsigned source_of(VoiceId voice) const;
    bool source_playing(unsigned source) const;

    std::ostream& messages_;
    void* device_ = nullptr;
    void* context_ = nullptr;
    std::array<unsigned, kVoices> sources_{};  // a slot of voices_ each
    VoiceTable voices_;
    std::unordered_map<std::string, unsigned> buffers_;
    SilentAudio silent_;
};

}  // namespace sg::web
