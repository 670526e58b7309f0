// The system browser: which addresses it hands over, and that it hands one over as a single
// argument of "xdg-open" without a shell. A stand-in "xdg-open" on PATH records what it gets, so
// no browser starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/SystemBrowser.h"

namespace sg {
namespace {

using namespace std::string_view_literals;

TEST(SystemBrowser, AcceptsOnlyAbsoluteWebAddressesWithAHost) {
    struct Case {
        std::string_view address;
        bool accepted;
    };
    const Case cases[] = {
        {"http://x", true},
        {"https://x", true},
        {"https://www.instagram.com/spireguard.game/", true},
        {"https://twitter.com/spireguardgame", true},
        {"HTTPS://Example.COM/Path", true},
        {"http://localhost:8080/a/b?c=d&e=f#g", true},
        {"https://[::1]:443/", true},
        {"https://x/a%20b", true},
        {"https://x?q", true},
        {"https://my_host.example/", true},

        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://x", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443", false},
        {"https:x", false},
        {"http:/x", false},
        {"https//x", false},
        {" https://x", false},
        {"-https://x", false},
        {"https://a b", false},
        {"https://x\n", false},
        {"https://x\t", false},
        {"https://x\r\n--help", false},
        {"https://x/\x7f", false},
        {"https://x/\0y"sv, false},
        {"https://x/\xc2\xa0", false},  // a no-break space, and non-ASCII altogether
        {"https://x/\"quoted\"", false},
        {"https://x/`id`", false},
        {"https://x/a|b", false},
        {"https://x/%zz", false},
        {"https://x/%2", false},
        {"https://trusted.example@elsewhere.example/", false},
        {"https://x:", false},
        {"https://x:80a", false},
        {"https://x:123456", false},
        {"https://x:99999", false},
        {"https://x:65536", false},
        {"https://x:0", false},
        {"https://x:65535/", true},
        {"https://x:00080", true},
        {"https://[::1", false},
        {"https://[]/", false},
        {"https://.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.address)));
        EXPECT_EQ(SystemBrowser::acceptable(c.address), c.accepted);
    }
}

// A folder with a stand-in "xdg-open" that appends its argument count and arguments to a log,
// put first on PATH for the test's duration.
class FakeXdgOpen : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("spireguard-browser-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        log_ = dir_ / "calls.log";
        std::filesystem::path script = dir_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" << log_.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        had_path_ = path != nullptr;
        ::setenv("PATH", dir_.c_str(), 1);
    }
    void TearDown() override {
        if (had_path_) ::setenv("PATH", old_path_.c_str(), 1);
        else ::unsetenv("PATH");
        std::filesystem::remove_all(dir_);
    }
    // The log once it holds `expected`, or what it holds after a few seconds.
    std::string log_when(const std::string& expected) const {
        std::string text;
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(log_);
            std::stringstream all;
            all << in.rdbuf();
            text = all.str();
            if (text == expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::filesystem::path dir_;
    std::filesystem::path log_;
    std::string old_path_;
    bool had_path_ = false;
};

TEST_F(FakeXdgOpen, HandsTheAddressOverAsOneArgumentWithoutAShellAndRefusesTheRest) {
    for (std::string_view refused : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "-https://x"})
        EXPECT_FALSE(SystemBrowser::open(refused)) << refused;

    // quotes, semicolons and "$(...)" are all legal in an address; a shell would act on them
    const std::string address = "https://example.org/a'b;c&d=$(e)";
    EXPECT_TRUE(SystemBrowser::open(address));
    const std::string expected = "1\n" + address + "\n";
    EXPECT_EQ(log_when(expected), expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log_when(expected), expected) << "nothing else was started";
}

TEST_F(FakeXdgOpen, ReportsFailureWhenTheProgramCannotBeStarted) {
    std::filesystem::remove(dir_ / "xdg-open");
    EXPECT_FALSE(SystemBrowser::open("https://example.org/"));
}

}  // namespace
}  // namespace sg
