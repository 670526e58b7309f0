#include "engine/FileStamp.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace sg {
namespace {

TEST(FileStamp, WritesTheMomentSortablyWithTheChosenClock) {
    struct Case { std::time_t when; const char* utc; };
    const Case cases[] = {
        {0, "19700101-000000"},
        {1798083047, "20261224-033047"},   // a day like this one, seconds kept
        {951782400, "20000229-000000"},    // a leap day
    };
    for (const Case& c : cases) EXPECT_EQ(file_stamp(c.when, StampClock::utc), c.utc) << c.when;

    // The local clock follows the machine's zone: two hours east of UTC moves the stamp on by two hours.
    const char* before = std::getenv("TZ");
    const std::string kept = before ? before : "";
    setenv("TZ", "EET-2", 1);
    tzset();
    EXPECT_EQ(file_stamp(0, StampClock::local), "19700101-020000");
    if (before) setenv("TZ", kept.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

}  // namespace
}  // namespace sg
