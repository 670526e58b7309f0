#include "web/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

namespace sg::web {

namespace {

struct PcmSound {
    ALenum format = 0;
    int rate = 0;
    std::vector<char> samples;
};

std::uint32_t little32(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
std::uint16_t little16(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

// A PCM WAV file of 8 or 16 bits, mono or stereo; false for anything else.
bool read_wav(const std::string& file, PcmSound& sound) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, bits = 0;
    bool have_format = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = little32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) return false;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (little16(bytes.data() + body) != 1) return false;  // PCM only
            channels = little16(bytes.data() + body + 2);
            sound.rate = static_cast<int>(little32(bytes.data() + body + 4));
            bits = little16(bytes.data() + body + 14);
            have_format = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && have_format) {
            sound.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                 bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
            break;
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (channels == 1 && bits == 8) sound.format = AL_FORMAT_MONO8;
    else if (channels == 1 && bits == 16) sound.format = AL_FORMAT_MONO16;
    else if (channels == 2 && bits == 8) sound.format = AL_FORMAT_STEREO8;
    else if (channels == 2 && bits == 16) sound.format = AL_FORMAT_STEREO16;
    return sound.format != 0 && sound.rate > 0 && !sound.samples.empty();
}

}  // namespace

OpenAlAudio::OpenAlAudio(std::ostream& messages) : messages_(messages) {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        messages_ << "spireguard: the browser gives no audio output; the game plays silently\n";
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
    for (Voice& voice : voices_) alGenSources(1, &voice.source);
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    for (Voice& voice : voices_) alDeleteSources(1, &voice.source);
    for (auto& [file, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlAudio::buffer_of(const AudioClip& clip) {
    auto found = buffers_.find(clip.file);
    if (found != buffers_.end()) return found->second;
    PcmSound sound;
    ALuint buffer = 0;
    if (read_wav(clip.file, sound)) {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, sound.format, sound.samples.data(), static_cast<ALsizei>(sound.samples.size()), sound.rate);
    } else {
        messages_ << "spireguard: cannot play the sound " << clip.file << " (not an 8 or 16-bit PCM WAV file)\n";
    }
    buffers_.emplace(clip.file, buffer);
    return buffer;
}

OpenAlAudio::Voice* OpenAlAudio::find(VoiceId voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

const OpenAlAudio::Voice* OpenAlAudio::find(VoiceId voice) const {
    return const_cast<OpenAlAudio*>(this)->find(voice);
}

VoiceId OpenAlAudio::play(const AudioClip& clip, float volume, bool loop) {
    if (!context_) return silent_.play(clip, volume, loop);
    const ALuint buffer = buffer_of(clip);
    // a free source, else the one playing the oldest clip that does not loop
    Voice* chosen = nullptr;
    for (Voice& v : voices_)
        if (!v.id || !playing(v.id)) {
            chosen = &v;
            break;
        }
    if (!chosen)
        for (Voice& v : voices_)
            if (!v.loop && (!chosen || v.started < chosen->started)) chosen = &v;
    if (!chosen) return 0;
    alSourceStop(chosen->source);
    alSourcei(chosen->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(chosen->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(chosen->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    if (!buffer) return 0;  // said once, when the file did not load
    alSourcePlay(chosen->source);
    chosen->id = next_id_++;
    chosen->loop = loop;
    chosen->started = ++plays_;
    return chosen->id;
}

void OpenAlAudio::set_volume(VoiceId voice, float volume) {
    if (!context_) silent_.set_volume(voice, volume);
    else if (Voice* v = find(voice)) alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::stop(VoiceId voice) {
    if (!context_) {
        silent_.stop(voice);
    } else if (Voice* v = find(voice)) {
        alSourceStop(v->source);
        v->id = 0;
    }
}

bool OpenAlAudio::playing(VoiceId voice) const {
    if (!context_) return silent_.playing(voice);
    const Voice* v = find(voice);
    if (!v) return false;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlAudio::set_paused(bool paused) {
    if (!context_) return;
    // Emscripten's alcSuspendContext does nothing; the Web Audio context underneath can pause
    EM_ASM(
        {
            if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) {
                if ($0) AL.currentCtx.audioCtx.suspend();
                else AL.currentCtx.audioCtx.resume();
            }
        },
        paused ? 1 : 0);
}

}  // namespace sg::web
