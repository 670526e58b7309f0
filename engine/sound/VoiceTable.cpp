/*
 * Hands out voice ids and finds the slot that holds one by linear search.
 */
#include "engine/sound/VoiceTable.h"

namespace sg {

VoiceId VoiceTable::start(int slot, bool loop) {
    const VoiceId id = next_id_++;
    if (next_id_ == 0) next_id_ = 1;  // 0 means no voice
    // Replacing the whole entry also drops the previous voice's `kept` mark.
    entries_[static_cast<std::size_t>(slot)] = Entry{id, loop, false, ++plays_};
    return id;
}

int VoiceTable::slot_of(VoiceId voice) const {
    // Free slots hold 0 and would match.
    if (voice == 0) return -1;
    for (int slot = 0; slot < kSlots; ++slot)
        if (entries_[static_cast<std::size_t>(slot)].voice == voice) return slot;
    return -1;
}

void VoiceTable::keep(VoiceId voice) {
    if (const int slot = slot_of(voice); slot >= 0) entries_[static_cast<std::size_t>(slot)].kept = true;
}

}  // namespace sg
