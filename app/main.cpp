// The `spireguard` binary. Only the headless runner exists so far; the window front end will take
// over the runs without --headless.
#include <exception>
#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    try {
        sg::CommandLine line = sg::parse_command_line(argc, argv);
        if (line.help) {
            std::cout << line.help_text;
            return 0;
        }
        if (!line.options.headless) {
            std::cerr << "spireguard: the window front end is not built yet; run with --headless\n";
            return 2;
        }
        return sg::run_headless(line.options, std::cerr);
    } catch (const sg::UsageError& usage) {
        std::cerr << "spireguard: " << usage.what() << '\n';
        return 2;
    } catch (const std::exception& failure) {
        // a fault of the game itself, not of how it was asked to run
        std::cerr << "spireguard: stopped by an unexpected error: " << failure.what() << '\n';
        return 1;
    }
}
