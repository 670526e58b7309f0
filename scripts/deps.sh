#!/usr/bin/env bash
# Installs the Debian packages a step needs, only those that are missing (as root or via sudo); for
# the browser page also its npm packages, as web/package-lock.json pins them.
# Usage: scripts/deps.sh build|test|web|models|profile (models: what scripts/make-models.sh needs, not the
# build; profile: the instruction counter scripts/count-render-work.sh runs)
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
  # the browser page and its tests: the compiler, npm for the pinned packages, a browser to test in,
  # python3 for the local server
  web) packages+=(emscripten chromium python3)
    # npm comes with Debian's npm package or with a nodejs from elsewhere that carries its own
    command -v npm >/dev/null 2>&1 || packages+=(npm) ;;
  # Blender, headless, draws the models; its glTF exporter needs numpy
  models) packages=(blender python3-numpy) ;;
  profile) packages=(valgrind) ;;
  *) echo "scripts/deps.sh: unknown step \"$1\" (build, test, web, models or profile)" >&2; exit 2 ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)

# The browser page's npm packages: SQLite's amalgamation and the test driver, sources only (their
# install steps would build or download native parts the page never uses).
npm_packages() {
  [[ -f "$root/web/node_modules/better-sqlite3/deps/sqlite3/sqlite3.c" &&
     -f "$root/web/node_modules/playwright-core/package.json" ]] && return 0
  (cd "$root/web" && npm ci --ignore-scripts --no-audit --no-fund)
}

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -eq 0 ]]; then
  [[ "${1:-build}" == web ]] && npm_packages
  exit 0
fi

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
# another install running at the same time (a second build on the machine) is waited for
apt=("${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900)
"${apt[@]}" install -y --no-install-recommends "${missing[@]}" ||
  { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; }
[[ "${1:-build}" == web ]] && npm_packages
exit 0
