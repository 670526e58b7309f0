#!/usr/bin/env bash
# Installs the Debian packages a step needs, only those that are missing (as root or via sudo).
# Usage: scripts/deps.sh build|test|models (models: what scripts/make-models.sh needs, not the build)
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev
  # the desktop front end: window, GL loader, sound; pictures and labels (stb), the labels' font
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev fonts-dejavu-core
  # the models (glTF binaries) through tinygltf
  libtinygltf-dev
  # GL at run time (installs leave recommends out, so the Mesa drivers are named): GLX for a window
  # on X, EGL for Wayland and for SDL's offscreen driver, llvmpipe where there is no GPU
  libgl1 libglx-mesa0 libegl1 libegl-mesa0 libgl1-mesa-dri)
case "${1:-build}" in
  build) ;;
  # the fuzz targets: clang with its libFuzzer and sanitizer runtimes; python3-matplotlib draws the
  # balance report's plots (tools/plot_balance.py)
  test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev sqlite3 clang libclang-rt-14-dev python3-matplotlib) ;;
  # Blender, headless, draws the models; its glTF exporter needs numpy
  models) packages=(blender python3-numpy) ;;
  *) echo "scripts/deps.sh: unknown step \"$1\" (build, test or models)" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "scripts/deps.sh: these packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}" ||
  { "${as_root[@]}" apt-get update && "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; }
