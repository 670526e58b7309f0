/*
 * Checks that reporting_failures turns the failures it knows into one "spireguard: " line and exit
 * code 2. A normal return passes its own code through, and other exceptions leave the call with
 * nothing written.
 */
#include "app/ReportingFailures.h"

#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace sg {
namespace {

// Only a caller that passes this type as the template argument gets it reported; without the
// argument the same exception escapes.
struct NoWindow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(ReportingFailures, AFailureThePlayerCanMendIsOneLineAndExitTwo) {
    struct Case { const char* name; void (*fail)(); const char* line; };
    const Case cases[] = {
        {"bad flag", [] { throw RunFailure("--speed: not a number"); }, "spireguard: --speed: not a number\n"},
        {"broken scene", [] { throw SceneError("assets/scenes/Menu.scene: line 3: no name"); },
         "spireguard: assets/scenes/Menu.scene: line 3: no name\n"},
        {"front end's own", [] { throw NoWindow("no display"); }, "spireguard: no display\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        // c.fail() throws in each case, so the 2 can't come from the lambda; its return 0 only
        // fixes the result type as int.
        EXPECT_EQ(reporting_failures<NoWindow>(errors, [&] { c.fail(); return 0; }), 2) << c.name;
        EXPECT_EQ(errors.str(), c.line) << c.name;
    }
}

TEST(ReportingFailures, ARunThatEndsGivesItsOwnCodeAndAFaultOfTheGameIsNotSwallowed) {
    std::ostringstream errors;
    EXPECT_EQ(reporting_failures(errors, [] { return 1; }), 1);
    EXPECT_THROW(reporting_failures(errors, []() -> int { throw std::logic_error("a bug"); }), std::logic_error);
    // a front end's failure that the caller did not name is not one the run knows how to report
    EXPECT_THROW(reporting_failures(errors, []() -> int { throw NoWindow("no display"); }), NoWindow);
    // One stream serves the three calls, so this covers both escaping exceptions.
    EXPECT_EQ(errors.str(), "");
}

}  // namespace
}  // namespace sg
