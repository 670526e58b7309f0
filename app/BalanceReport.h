#pragma once
// `spireguard --balance [--waves N] [--out DIR]`: plays fixed strategies through the wave table
// headless and writes what they show about the towers' tuning (see BalanceReport.cpp).
#include <iosfwd>

#include "app/Options.h"

namespace sg {

// Returns the exit code: 0, or 2 after one line on `errors` (a folder that cannot be written).
int run_balance(const RunOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace sg
