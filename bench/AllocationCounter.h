#pragma once
// Counts heap allocations made by the benchmark binary, so a benchmark can report how many one
// iteration makes (a steady-state frame should make none).
#include <cstdint>

namespace sg::bench {
std::uint64_t allocations();
}
