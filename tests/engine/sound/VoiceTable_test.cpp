/*
 * Checks which slot a table of voices gives to a new sound when all are in use. A test fills the
 * slots in order, with some voices looping or kept, and asks for one more. slot_for_new names the
 * slot, and start then puts a voice there and returns its number. Whether a sound has ended is
 * answered by a function the caller passes in.
 */
#include "engine/sound/VoiceTable.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace sg {
namespace {

// With this answer a slot comes free only by clear(), and otherwise a running voice has to be
// taken over.
constexpr auto kNoneEnded = [](int) { return false; };

// Fills every slot: the ones listed loop or are kept, the others are plain shots, started in slot order.
std::vector<VoiceId> fill(VoiceTable& table, const std::vector<int>& looping, const std::vector<int>& kept) {
    // Filled in slot order, so ids[n] is the voice in slot n, and a lower slot means an older
    // voice.
    std::vector<VoiceId> ids;
    for (int slot = 0; slot < VoiceTable::kSlots; ++slot) {
        EXPECT_EQ(table.slot_for_new(kNoneEnded), slot);
        const bool loops = std::find(looping.begin(), looping.end(), slot) != looping.end();
        ids.push_back(table.start(slot, loops));
        if (std::find(kept.begin(), kept.end(), slot) != kept.end()) table.keep(ids.back());
    }
    return ids;
}

TEST(VoiceTable, OneMoreSoundTakesTheOldestShotThatNeitherLoopsNorIsKept) {
    struct Case { const char* name; std::vector<int> looping, kept; int taken; };
    const Case cases[] = {
        {"all shots: the first started", {}, {}, 0},
        {"the oldest loops", {0}, {}, 1},
        {"the oldest is kept (the music), the next loops", {1}, {0}, 2},
    };
    for (const Case& c : cases) {
        VoiceTable table;
        const std::vector<VoiceId> ids = fill(table, c.looping, c.kept);
        const int slot = table.slot_for_new(kNoneEnded);
        EXPECT_EQ(slot, c.taken) << c.name;
        const VoiceId next = table.start(slot, false);
        EXPECT_EQ(table.slot_of(ids[static_cast<std::size_t>(c.taken)]), -1) << c.name << ": the voice taken over is gone";
        EXPECT_EQ(table.slot_of(next), c.taken) << c.name;
        // the new sound is now the youngest: the one after it in age goes next
        EXPECT_EQ(table.slot_for_new(kNoneEnded), c.taken + 1) << c.name;
    }
}

TEST(VoiceTable, AnEndedOrStoppedSlotComesFirstAndLoopsAndKeptVoicesAreNeverTakenOver) {
    VoiceTable table;
    fill(table, {}, {});
    EXPECT_EQ(table.slot_for_new([](int slot) { return slot == 7; }), 7) << "a sound that ended frees its slot";
    table.clear(12);
    EXPECT_EQ(table.slot_for_new(kNoneEnded), 12) << "a stopped voice frees its slot";

    VoiceTable held;
    std::vector<int> every;
    for (int slot = 0; slot < VoiceTable::kSlots; ++slot) every.push_back(slot);
    // Sixteen slots loop and the rest are kept, so each slot is held for one reason or the other.
    const std::vector<VoiceId> loops = fill(held, std::vector<int>(every.begin(), every.begin() + 16),
                                            std::vector<int>(every.begin() + 16, every.end()));
    EXPECT_EQ(held.slot_for_new(kNoneEnded), -1) << "every slot loops or is kept: no more shots";
    // Zero is the number of no voice: it is found in no slot, and no voice started here was given
    // it.
    EXPECT_EQ(held.slot_of(0), -1);
    for (VoiceId id : loops) EXPECT_NE(id, 0u);
}

}  // namespace
}  // namespace sg
