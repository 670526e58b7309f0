#!/usr/bin/env bash
# Counts the instructions of one full-load frame (100 enemies, 40 towers, 300 falling copies at
# 1280x720 through Mesa's software rasteriser) under valgrind's callgrind: the drawing thread's and
# the rest's (the rasteriser's two threads). A count does not move with the host's speed, where the
# timed benchmark does: the figure to compare a change by when the host is busy.
# It runs the frame after 60 and after 80 warm frames (about six minutes, the two side by side) and
# gives the difference over 20. Usage: scripts/count-render-work.sh [BUILD_DIR]   (default build/release-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" test
"$root/scripts/deps.sh" profile
build=${1:-$root/build/release-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPIREGUARD_TESTS=OFF >/dev/null
cmake --build "$build" --target spireguard_bench -j "$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without Mesa's cache of compiled shaders on disk, both runs compile the same shaders in their
# first frames, and the difference leaves them out: run side by side with the cache, each compiled
# as much as it lost the race for it, and the difference took that in.
export MESA_SHADER_CACHE_DISABLE=true
for warm in 60 80; do
  # two rasteriser threads, as on the two cores the target names
  LP_NUM_THREADS=2 valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/$warm.%p" \
    "$build/spireguard_bench" --benchmark_filter="RenderFullBattleWork/warm_frames:$warm/" > "$work/$warm.log" 2>&1 &
done
wait
# callgrind writes one file a thread, its number last: thread 1 is the drawing thread
count() {
  local drawing=0 rest=0 file n
  for file in "$work/$1".*-*; do
    n=$(awk '/^summary:/ {print $2; exit}' "$file")
    if [[ $file == *-01 ]]; then drawing=$n; else rest=$((rest + n)); fi
  done
  echo "$drawing $rest"
}
read -r drawing60 rest60 < <(count 60)
read -r drawing80 rest80 < <(count 80)
[[ $drawing60 -gt 0 && $drawing80 -gt $drawing60 ]] ||
  { echo "scripts/count-render-work.sh: callgrind gave no counts; see the logs:" >&2; tail -n 5 "$work"/*.log >&2; exit 1; }
awk -v d60="$drawing60" -v d80="$drawing80" -v r60="$rest60" -v r80="$rest80" 'BEGIN {
  printf "instructions a full-load frame: drawing thread %.1f M, rasteriser %.1f M\n", (d80 - d60) / 20e6, (r80 - r60) / 20e6 }'
