#!/usr/bin/env bash
# Builds the game (Release) and runs it. Extra arguments go to the game; see `--help`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPIREGUARD_TESTS=OFF -DSPIREGUARD_BENCH=OFF >/dev/null
cmake --build "$build" --target spireguard -j "$(nproc)"
# Without arguments: the window on the main menu (scene 0).
exec "$build/spireguard" "$@"
