#!/usr/bin/env bash
# Builds the game (Release) and runs it. Extra arguments go to the game; see `--help`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" build
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPIREGUARD_TESTS=OFF -DSPIREGUARD_BENCH=OFF >/dev/null
cmake --build "$build" --target spireguard -j "$(nproc)"
if [[ $# -eq 0 ]]; then
  # Until the window front end lands the game runs headless: the main menu for ten seconds.
  set -- --headless --scene 0 --seconds 10
fi
exec "$build/spireguard" "$@"
