#include "desktop/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <ostream>

namespace sg {

namespace {

// Raised when a channel stops: by the mixer's audio thread when a clip plays out, or on the game's
// thread inside Mix_HaltChannel. The mixer takes one plain callback for the whole process, so the
// flags live here rather than in the object; there is one SdlAudio at a time, as there is one mixer.
std::array<std::atomic<bool>, SdlAudio::kChannels> g_finished;
static_assert(std::atomic<bool>::is_always_lock_free, "the audio thread must never wait on a lock");

void SDLCALL channel_finished(int channel) {
    // nothing else may happen here: the audio thread holds the device while it calls
    if (channel >= 0 && channel < SdlAudio::kChannels) g_finished[static_cast<std::size_t>(channel)].store(true);
}

int mixer_volume(float volume) {
    if (!(volume > 0)) return 0;  // also a NaN from a bad scene value
    if (volume >= 1) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

void SdlAudio::FreeChunk::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlAudio::SdlAudio(std::ostream& messages) : messages_(messages), silent_clock_(std::chrono::steady_clock::now()) {
    for (auto& finished : g_finished) finished.store(true);
    // the front end's own SDL_Init leaves audio out; the subsystem counts its users, so this pairs
    // with the quit in the destructor whatever else started SDL
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The mixer works at the format every sound of the game is made in (22050 Hz mono 16-bit) and SDL
    // converts its output to the device's as it streams. Mixing at the device's format instead made
    // each clip be converted whole as it loaded: a theme's first play held the frame 40-140 ms and
    // took a 28 MB buffer for a moment, which stayed in the process's memory.
    if (subsystem_) open_ = Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, 1, kMixSamples, nullptr, 0) == 0;
    if (!open_) {
        messages_ << "sound: no audio device (" << SDL_GetError() << "); the game runs silent\n";
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(channel_finished);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_ChannelFinished(nullptr);
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlAudio::play(const AudioClip& clip, float volume, bool loop) {
    if (!open_) {
        catch_up();
        return silent_.play(clip, volume, loop);
    }
    Mix_Chunk* chunk = chunk_of(clip);
    if (!chunk) return 0;
    const int channel = channels_.slot_for_new([](int slot) { return g_finished[static_cast<std::size_t>(slot)].load(); });
    if (channel < 0) return 0;  // every channel holds a looping or kept voice: those win over one more shot
    const auto slot = static_cast<std::size_t>(channel);
    // a voice still on the channel is the oldest one, taken over; its finish is reported inside the
    // halt, so the flag lowered next belongs to the new voice alone
    if (channels_.voice_in(channel) != 0) Mix_HaltChannel(channel);
    g_finished[slot].store(false);
    Mix_Volume(channel, mixer_volume(volume));  // before the first sample
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        g_finished[slot].store(true);
        channels_.clear(channel);
        return 0;
    }
    return channels_.start(channel, loop);
}

void SdlAudio::set_volume(VoiceId voice, float volume) {
    if (!open_) {
        silent_.set_volume(voice, volume);
        return;
    }
    if (playing(voice)) Mix_Volume(channels_.slot_of(voice), mixer_volume(volume));
}

void SdlAudio::stop(VoiceId voice) {
    if (!open_) {
        silent_.stop(voice);
        return;
    }
    const int channel = channels_.slot_of(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_.clear(channel);
}

bool SdlAudio::playing(VoiceId voice) const {
    if (!open_) {
        catch_up();
        return silent_.playing(voice);
    }
    const int channel = channels_.slot_of(voice);
    return channel >= 0 && !g_finished[static_cast<std::size_t>(channel)].load();
}

void SdlAudio::keep_channel(VoiceId voice) {
    channels_.keep(voice);
}

std::optional<float> SdlAudio::volume(VoiceId voice) const {
    if (!open_) return silent_.volume(voice);
    if (!playing(voice)) return std::nullopt;
    return static_cast<float>(Mix_Volume(channels_.slot_of(voice), -1)) / MIX_MAX_VOLUME;
}

Mix_Chunk* SdlAudio::chunk_of(const AudioClip& clip) {
    if (auto found = chunks_.find(clip.file); found != chunks_.end()) return found->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
    // a file that does not load is said once and then stays silent, like a missing picture
    if (!chunk) messages_ << "sound: cannot play " << clip.file << " (" << Mix_GetError() << ")\n";
    chunks_.emplace(clip.file, std::unique_ptr<Mix_Chunk, FreeChunk>(chunk));
    return chunk;
}

void SdlAudio::catch_up() const {
    // the silent timing runs on the real clock, as the headless backend's does
    const auto now = std::chrono::steady_clock::now();
    silent_.advance(std::chrono::duration<double>(now - silent_clock_).count());
    silent_clock_ = now;
}

}  // namespace sg
