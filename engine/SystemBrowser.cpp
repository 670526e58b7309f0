#include "engine/SystemBrowser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

namespace sg {

namespace {

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters of an address (unreserved, reserved and "%"). Whitespace, control bytes, bytes
// above ASCII and the few printable characters an address never holds raw (" < > \ ^ ` { | })
// are all outside it, so nothing that reaches the browser can be read as anything but an address.
bool is_address_char(char c) {
    if (is_alpha(c) || is_digit(c)) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':                                         // unreserved
        case ':': case '/': case '?': case '#': case '[': case ']': case '@':           // gen-delims
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+':
        case ',': case ';': case '=':                                                  // sub-delims
        case '%':
            return true;
        default:
            return false;
    }
}

bool starts_with_no_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool acceptable_host(std::string_view host) {
    if (host.empty() || !(is_alpha(host.front()) || is_digit(host.front()))) return false;
    return std::all_of(host.begin(), host.end(), [](char c) { return is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_'; });
}

bool acceptable_ipv6(std::string_view literal) {
    if (literal.empty()) return false;
    return std::all_of(literal.begin(), literal.end(), [](char c) { return is_hex(c) || c == ':' || c == '.'; });
}

// A port is a 16-bit number; 0 names no service a browser can reach.
bool acceptable_port(std::string_view port) {
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), is_digit)) return false;
    int number = 0;
    for (char c : port) number = number * 10 + (c - '0');
    return number >= 1 && number <= 65535;
}

// Browsers started earlier, reaped once they have finished so that none is left as a zombie;
// only our own children, never another part of the program's.
std::mutex& spawned_mutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<pid_t>& spawned() {
    static std::vector<pid_t> pids;
    return pids;
}

void reap_finished_locked() {
    std::erase_if(spawned(), [](pid_t pid) {
        int status = 0;
        pid_t result = ::waitpid(pid, &status, WNOHANG);
        return result == pid || (result < 0 && errno == ECHILD);
    });
}

}  // namespace

bool SystemBrowser::acceptable(std::string_view address) {
    std::size_t after_scheme;
    if (starts_with_no_case(address, "https://")) after_scheme = 8;
    else if (starts_with_no_case(address, "http://")) after_scheme = 7;
    else return false;

    for (std::size_t i = 0; i < address.size(); ++i) {
        if (!is_address_char(address[i])) return false;
        if (address[i] == '%' && (i + 2 >= address.size() || !is_hex(address[i + 1]) || !is_hex(address[i + 2])))
            return false;
    }

    std::size_t authority_end = address.find_first_of("/?#", after_scheme);
    if (authority_end == std::string_view::npos) authority_end = address.size();
    std::string_view authority = address.substr(after_scheme, authority_end - after_scheme);
    // "https://trusted.example@elsewhere" shows one site and opens another; a contact page never
    // needs a user part
    if (authority.find('@') != std::string_view::npos) return false;

    std::string_view rest;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos || !acceptable_ipv6(authority.substr(1, close - 1))) return false;
        rest = authority.substr(close + 1);
    } else {
        std::size_t colon = authority.find(':');
        if (!acceptable_host(authority.substr(0, colon))) return false;
        if (colon != std::string_view::npos) rest = authority.substr(colon);
    }
    if (rest.empty()) return true;
    return rest.front() == ':' && acceptable_port(rest.substr(1));
}

bool SystemBrowser::open(std::string_view address) {
    if (!acceptable(address)) return false;

    std::string program = "xdg-open";
    std::string argument(address);
    char* argv[] = {program.data(), argument.data(), nullptr};

    // the browser gets no input from the game's terminal and the ordinary signal setup, whatever
    // the game itself blocks or ignores
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::lock_guard lock(spawned_mutex());
    reap_finished_locked();
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    spawned().push_back(pid);  // not waited for: the browser lives on its own
    return true;
}

}  // namespace sg
