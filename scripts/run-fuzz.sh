#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz, clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on the committed seed corpus for a bounded time.
# Fails on any crash, sanitizer report, leak, hang or exception the loader does not turn into its
# own error. Usage: scripts/run-fuzz.sh [SECONDS_PER_TARGET] (default 30)
# A failing input is kept in build/fuzz/artifacts/; once its fault is mended, copy it into
# tests/fuzz/corpus/<target>/ as "fault-<what>" so that every later run tries it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=$root/build/fuzz
command -v clang++ >/dev/null || { echo "scripts/run-fuzz.sh: clang++ is missing (scripts/deps.sh test installs it)" >&2; exit 1; }

cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

mkdir -p "$build/artifacts"
# The settings and save targets write each input to a file (and the save's checks make copies and
# syncs): in memory that is ten times as many inputs a second as on a disk.
if [[ -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
# the targets' scratch files go into one folder of this run, removed at the end whatever happens
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/spireguard-fuzz-run.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
for target in SceneFile Script JsonSettings SqliteStore; do
  # new inputs go to a scratch corpus; the committed seeds are only read
  work=$build/corpus/$target
  mkdir -p "$work"
  echo "-- fuzzing $target for $seconds s"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$work" "$root/tests/fuzz/corpus/$target" \
    2>"$build/$target.log" || { tail -n 60 "$build/$target.log" >&2; echo "fuzzing $target failed: see $build/$target.log" >&2; exit 1; }
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "$build/$target.log" | tail -n 2
done
echo "Fuzzing found nothing."
