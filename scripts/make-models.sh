#!/usr/bin/env bash
# Draws every model under assets/models again from the scripts in tools/models (headless Blender).
# Not part of the build: the .glb files are committed, and this is run after changing a script.
# The output is the same byte for byte on every run, so git shows only what a change touched.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" models
mkdir -p "$root/build"  # for the logs, also in a fresh clone
for script in board enemies props towers; do
  # a script that raises stops the run with Blender's exit code 1 instead of a quiet 0
  blender -b --factory-startup --python-exit-code 1 -P "$root/tools/models/$script.py" > "$root/build/make-models-$script.log" 2>&1 ||
    { echo "tools/models/$script.py failed; see build/make-models-$script.log" >&2; exit 1; }
  grep "^wrote" "$root/build/make-models-$script.log"
done
