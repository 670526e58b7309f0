// The contact buttons say where they lead, read from the address they open.
#include "menu/ContactCaption.h"

#include <gtest/gtest.h>

namespace sg {
namespace {

TEST(ContactCaption, AnAddressReadsWithoutItsSchemeWwwAndTrailingSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://www.instagram.com/spireguard.game/", "instagram.com/spireguard.game"},
        {"http://twitter.com/spireguardgame", "twitter.com/spireguardgame"},
        {"https://example.org//", "example.org"},
        {"ftp://example.org/", ""},  // not a web address: the button opens nothing either
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& [address, caption] : cases) EXPECT_EQ(ContactCaption::readable(address), caption) << address;
}

}  // namespace
}  // namespace sg
