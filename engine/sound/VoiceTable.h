#pragma once
// The bookkeeping of a backend that mixes a fixed number of voices (a mixer's channels, a browser's
// sources): which of our voices each slot plays, and which slot one more sound takes.
#include <array>
#include <cstdint>

#include "platform/sound.h"

namespace sg {

class VoiceTable {
public:
    static constexpr int kSlots = 32;

    // The slot for one more sound: a slot playing nothing of ours or whose sound has ended
    // (`ended(slot)`), else the one with the oldest sound that neither loops nor is kept; -1 when every
    // slot holds a looping or kept voice, which win over one more shot.
    template <class Ended>
    int slot_for_new(Ended ended) const {
        int oldest = -1;
        for (int slot = 0; slot < kSlots; ++slot) {
            const Entry& entry = entries_[static_cast<std::size_t>(slot)];
            if (entry.voice == 0 || ended(slot)) return slot;
            if (!entry.loop && !entry.kept && (oldest < 0 || entry.started < entries_[static_cast<std::size_t>(oldest)].started))
                oldest = slot;
        }
        return oldest;
    }

    // A new voice now plays in `slot`; returns its id, never 0.
    VoiceId start(int slot, bool loop);
    // The slot plays nothing of ours any more.
    void clear(int slot) { entries_[static_cast<std::size_t>(slot)] = Entry{}; }
    // The slot of a voice we still hold, -1 for none (0, stopped, or taken over by a later sound).
    int slot_of(VoiceId voice) const;
    // The voice keeps its slot for as long as it plays.
    void keep(VoiceId voice);
    // The voice a slot plays, 0 for none.
    VoiceId voice_in(int slot) const { return entries_[static_cast<std::size_t>(slot)].voice; }

private:
    struct Entry {
        VoiceId voice = 0;
        bool loop = false;
        bool kept = false;
        std::uint64_t started = 0;  // the order of the plays, to find the oldest
    };
    std::array<Entry, kSlots> entries_{};
    std::uint64_t plays_ = 0;
    VoiceId next_id_ = 1;
};

}  // namespace sg
