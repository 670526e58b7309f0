#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
build="$root/build/release-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPIREGUARD_TESTS=OFF >/dev/null
cmake --build "$build" --target spireguard_bench -j "$(nproc)"
exec "$build/spireguard_bench" "$@"
