// The `spireguard` binary: a window by default, the headless runner with --headless.
#include <exception>
#include <iostream>

#include "app/BalanceReport.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/ReplayPlayback.h"
#include "desktop/WindowedRunner.h"

int main(int argc, char** argv) {
    try {
        sg::CommandLine line = sg::parse_command_line(argc, argv);
        if (line.help) {
            std::cout << line.help_text;
            return 0;
        }
        if (line.options.balance) return sg::run_balance(line.options, std::cout, std::cerr);
        if (line.options.replay && line.options.headless) return sg::run_replay_headless(line.options, std::cout, std::cerr);
        if (line.options.replay) return sg::run_windowed_replay(line.options, std::cout, std::cerr);
        if (line.options.headless) return sg::run_headless(line.options, std::cerr);
        return sg::run_windowed(line.options, std::cerr);
    } catch (const sg::UsageError& usage) {
        std::cerr << "spireguard: " << usage.what() << '\n';
        return 2;
    } catch (const std::exception& failure) {
        // a fault of the game itself, not of how it was asked to run
        std::cerr << "spireguard: stopped by an unexpected error: " << failure.what() << '\n';
        return 1;
    }
}
