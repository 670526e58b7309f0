#pragma once
// The system browser, for the menu's contact pages: hands a web address to "xdg-open".
//
// The addresses come from a settings file the player may edit, so only a plain absolute http or
// https address is ever handed over, and it goes as one argument of a spawned program, never
// through a shell.
#include <string_view>

namespace sg {

class SystemBrowser {
public:
    // Opens the address in the system browser without waiting for it. Returns whether the browser
    // was asked: false for an address that is not acceptable (nothing is started) or when
    // "xdg-open" could not be started.
    static bool open(std::string_view address);

    // An absolute "http://" or "https://" address (the scheme in any case) with a host name or a
    // bracketed IPv6 address, an optional port from 1 to 65535, no user part, and only the printable ASCII
    // characters an address may hold: no whitespace, no control or non-ASCII bytes, and "%" only
    // as a two-digit escape.
    static bool acceptable(std::string_view address);
};

}  // namespace sg
