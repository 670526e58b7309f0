#!/usr/bin/env bash
# Builds and runs every test twice: a plain debug build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer; then fuzzes each loader for about 30 s where clang is installed
# (scripts/run-fuzz.sh); then builds the browser page and plays it in a headless Chromium at a
# phone's size. The benchmarks are built (so they keep compiling) but not run here;
# scripts/run-benchmarks.sh runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
jobs=$(nproc)

run_suite() {
  local build=$1; shift
  cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300
}

echo "== tests =="
run_suite "$root/build/debug" -DCMAKE_BUILD_TYPE=Debug
echo "== tests under AddressSanitizer + UndefinedBehaviorSanitizer =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DSPIREGUARD_SANITIZE=ON -DSPIREGUARD_BENCH=OFF
if command -v clang++ >/dev/null; then
  echo "== fuzzing the loaders =="
  "$root/scripts/run-fuzz.sh" 30
else
  echo "== fuzzing skipped: no clang++ =="
fi
echo "== the page in a phone's browser =="
"$root/scripts/build-web.sh"
node --test "$root"/tests/web/*_test.mjs
echo "All tests passed."
