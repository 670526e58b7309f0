// The shot record: the latest entries read back, older ones and overwritten slots read empty, and
// the count follows the highest entry however long a tower fires.
#include "towers/ShotRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/TestWorld.h"

namespace sg::testing {
namespace {

TEST(ShotRecordTest, KeepsTheLatestEntriesAndCountsToTheHighest) {
    TestWorld tw;
    tw.load(R"js({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}]})js");
    Object* a = &tw.object("A");
    Object* b = &tw.object("B");
    Object* c = &tw.object("C");
    constexpr std::size_t room = towers::ShotRecord::kRoom;

    towers::ShotRecord record;
    EXPECT_EQ(record.size(), 0u);
    EXPECT_FALSE(record.at(0));
    EXPECT_FALSE(record.back());

    record.put(1, a);
    record.put(1001, b);  // a two-barrel shot's second projectile
    EXPECT_EQ(record.size(), 1002u);
    EXPECT_EQ(record.at(1), a);
    EXPECT_EQ(record.at(1001), b);
    EXPECT_EQ(record.back(), b);
    EXPECT_FALSE(record.at(2)) << "never written";
    EXPECT_FALSE(record.at(5000)) << "past the end";

    record.put(1 + room, c);  // the same slot of the ring as entry 1
    EXPECT_EQ(record.at(1 + room), c);
    EXPECT_FALSE(record.at(1)) << "an entry a whole ring back is gone, not read as the newer one";
    EXPECT_EQ(record.at(1001), b);
    EXPECT_EQ(record.size(), room + 2);

    record.put(99999, a);
    EXPECT_EQ(record.size(), 100000u);
    EXPECT_EQ(record.back(), a);

    record.clear();
    EXPECT_EQ(record.size(), 0u);
    EXPECT_FALSE(record.at(99999));
}

}  // namespace
}  // namespace sg::testing
