/*
 * Keeps voices as slots holding an id and an end time, and compares that time with a clock that
 * moves only in advance(). Whether a voice plays is worked out when asked, so nothing has to be
 * updated when a clip ends.
 */
#include "engine/sound/SilentAudio.h"

namespace sg {

VoiceId SilentAudio::play(const AudioClip& clip, float volume, bool loop) {
    Voice* slot = nullptr;
    for (Voice& voice : voices_)
        if (voice.id == 0 || !still_playing(voice)) {
            slot = &voice;
            break;
        }
    if (!slot) slot = &voices_.emplace_back();
    // Each play takes a new id, so an old id stops matching once its slot is reused.
    const VoiceId id = next_id_++;
    if (next_id_ == 0) next_id_ = 1;  // 0 means no voice
    // a clip of no length has ended before anyone asks
    *slot = Voice{id, now_ + static_cast<double>(clip.length > 0 ? clip.length : 0), volume, loop};
    last_voice_ = id;
    ++plays_;
    return id;
}

void SilentAudio::set_volume(VoiceId voice, float volume) {
    if (Voice* found = find(voice)) found->volume = volume;
}

void SilentAudio::stop(VoiceId voice) {
    // Clearing the id is enough: find() no longer matches the slot and play() may take it.
    if (Voice* found = find(voice)) found->id = 0;
}

bool SilentAudio::playing(VoiceId voice) const {
    const Voice* found = find(voice);
    return found && still_playing(*found);
}

void SilentAudio::advance(double real_seconds) {
    if (real_seconds > 0) now_ += real_seconds;
}

std::optional<float> SilentAudio::volume(VoiceId voice) const {
    const Voice* found = find(voice);
    if (!found) return std::nullopt;
    return found->volume;
}

const SilentAudio::Voice* SilentAudio::find(VoiceId voice) const {
    // Stopped slots hold id 0, so without this check 0 would find one of them.
    if (voice == 0) return nullptr;
    for (const Voice& candidate : voices_)
        if (candidate.id == voice) return &candidate;
    return nullptr;
}

SilentAudio::Voice* SilentAudio::find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const SilentAudio&>(*this).find(voice));
}

}  // namespace sg
