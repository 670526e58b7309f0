#!/usr/bin/env bash
# Builds the browser page (Emscripten, one optimised build) into build/web/page: spireguard.js,
# .wasm and .data, the page, its offline cache and its manifest. Installs Emscripten and the npm
# packages (SQLite's amalgamation, the test driver) when they are missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" web
# Debian's Emscripten runs its tools with the system's node modules
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build="$root/build/web"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "${SPIREGUARD_JOBS:-$(nproc)}"
