/*
 * Plays clips through a fixed set of OpenAL sources, one for each slot of the voice table, so
 * later calls on a voice look up its slot first and then the source. The constructor opens the
 * output once; if that fails the context stays null, and playing, volume, stopping and queries go
 * to the silent backend instead. A clip's WAV file is parsed into an OpenAL buffer on its first
 * play, and that buffer is kept by file name until destruction. Pausing bypasses the sources and
 * acts on the page's audio context.
 */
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

// Read through unsigned char, since a plain char of 0x80 or more could sign-extend into the higher
// bytes. The top byte is cast before its shift because it could overflow an int. Bytes 44 AC 00 00
// give 0xAC44, a rate of 44100.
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
        // The loop condition keeps body within the file, so this subtraction can't go below zero,
        // while body + size could wrap where size_t has 32 bits. A chunk claiming more than is
        // left rejects the whole file.
        if (size > bytes.size() - body) return false;
        // The fields read below end 16 bytes into the body; a shorter chunk is stepped over like
        // an unknown one.
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (little16(bytes.data() + body) != 1) return false;  // PCM only
            channels = little16(bytes.data() + body + 2);
            sound.rate = static_cast<int>(little32(bytes.data() + body + 4));
            bits = little16(bytes.data() + body + 14);
            have_format = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && have_format) {
            // Reached only after a format chunk; a data chunk that comes earlier is skipped. The
            // first one taken ends the search.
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
    // Other layouts, such as 24 bits or six channels, leave the format at 0 and fail here. The
    // sound may be partly filled when the answer is false.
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
    // Stored only once both exist and the context is current, so a non-null context_ stands for a
    // complete output everywhere else.
    device_ = device;
    context_ = context;
    for (unsigned& source : sources_) alGenSources(1, &source);
}

OpenAlAudio::~OpenAlAudio() {
    if (!context_) return;
    // Sources go first because OpenAL refuses to delete a buffer still attached to one. The
    // context is then released before it is destroyed, and the device closes last.
    for (unsigned& source : sources_) alDeleteSources(1, &source);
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
    // A failure is stored too, as 0, so a bad file is read and reported only once.
    buffers_.emplace(clip.file, buffer);
    return buffer;
}

unsigned OpenAlAudio::source_of(VoiceId voice) const {
    const int slot = voices_.slot_of(voice);
    return slot < 0 ? 0 : sources_[static_cast<std::size_t>(slot)];
}

// A paused source counts as playing, so its voice isn't taken for finished.
bool OpenAlAudio::source_playing(unsigned source) const {
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

VoiceId OpenAlAudio::play(const AudioClip& clip, float volume, bool loop) {
    if (!context_) return silent_.play(clip, volume, loop);
    const ALuint buffer = buffer_of(clip);
    const int slot = voices_.slot_for_new([this](int s) { return !source_playing(sources_[static_cast<std::size_t>(s)]); });
    if (slot < 0) return 0;  // every source holds a looping or kept voice: those win over one more shot
    const ALuint source = sources_[static_cast<std::size_t>(slot)];
    // OpenAL refuses a new buffer on a source that is playing or paused, so whatever the slot held
    // is stopped and its voice cleared before the source is set up again.
    alSourceStop(source);
    voices_.clear(slot);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    if (!buffer) return 0;  // said once, when the file did not load
    alSourcePlay(source);
    return voices_.start(slot, loop);
}

void OpenAlAudio::set_volume(VoiceId voice, float volume) {
    if (!context_) silent_.set_volume(voice, volume);
    else if (const ALuint source = source_of(voice)) alSourcef(source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
}

void OpenAlAudio::stop(VoiceId voice) {
    if (!context_) {
        silent_.stop(voice);
    } else if (const int slot = voices_.slot_of(voice); slot >= 0) {
        alSourceStop(sources_[static_cast<std::size_t>(slot)]);
        voices_.clear(slot);
    }
}

bool OpenAlAudio::playing(VoiceId voice) const {
    if (!context_) return silent_.playing(voice);
    const ALuint source = source_of(voice);
    return source != 0 && source_playing(source);
}

// Works on the whole audio context, so the sources need no pausing or restarting of their own.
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
