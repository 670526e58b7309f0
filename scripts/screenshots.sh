#!/usr/bin/env bash
# Screenshots of the game's looks, each from a scripted run on a save made for it: the menu, a battle
# before a wave, wave 20 in progress, thunder falling, the tower panel and the game over.
# Usage: scripts/screenshots.sh [OUT_DIR [WxH ...]]   (default: build/screenshots, 1280x720 2400x1080)
#        scripts/screenshots.sh --readme-screens [OUT_DIR]   (default: docs/screens)
# --readme-screens makes the pictures of the README's table of screens instead: the battle, the tower
# panel, the craft panel, pause, the game over and the tutorial's first and "press Start" steps at
# 1600x720 and 2400x1080, and the menu and its reset question at 2400x1080.
# Draws offscreen where there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
readme=0
if [[ ${1:-} == --readme-screens ]]; then
  readme=1
  shift
  out=${1:-$root/docs/screens}
  sizes=(1600x720 2400x1080)
else
  out=${1:-$root/build/screenshots}
  shift || true
  sizes=("$@")
  [[ ${#sizes[@]} -eq 0 ]] && sizes=(1280x720 2400x1080)
fi
game=$root/build/release/spireguard
[[ -x $game ]] || { echo "scripts/screenshots.sh: build the release binary first (build/release)" >&2; exit 1; }
command -v sqlite3 >/dev/null || "$root/scripts/deps.sh" test
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]] || export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

# a save: a returning player (the tutorial done) with this much gold at this wave
save() {
  rm -f "$work/save.sqlite"*
  sqlite3 "$work/save.sqlite" "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value);
    INSERT INTO entries VALUES ('Tutorial', 1), ('Money', $1), ('WaweNumber', $2);"
}

# a save for a new player: no "Tutorial" key, so the battle opens with the tutorial's first step
new_player_save() {
  rm -f "$work/save.sqlite"*
  sqlite3 "$work/save.sqlite" "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value);"
}

# towers of every kind along the road, some raised a level or two
build_towers() {
  local t=3  # tenths of a second
  at() { printf '%d.%d %s\n' $((t / 10)) $((t % 10)) "$1"; t=$((t + 2)); }
  local towers="184 Normal 0
172 Range 1
174 Multi 2
176 Tesla 1
178 Normal 2
180 Range 0
182 Tesla 2
171 Multi 0"
  # every tower bought first, then the levels (an open panel would cover the next spot)
  while read -r spot kind ups; do
    at "press Place/yol ($spot)"
    at "press Canvas/ShopPanel/$kind"
  done <<< "$towers"
  while read -r spot kind ups; do
    for ((i = 0; i < ups; ++i)); do
      at "press AllTowers/yol ($spot)"
      at "press Canvas/ShopPanel/Upgrade"
    done
  done <<< "$towers"
  at "press Canvas/TowerProperties/Close"
}

shoot() {  # name size seconds script
  local name=$1 size=$2 seconds=$3
  printf '%s\n' "$4" > "$work/script.txt"
  (cd "$work" && "$game" --store "$work/save.sqlite" --size "$size" --scene "${scene:-1}" --seconds "$seconds" \
    --script "$work/script.txt" --screenshot "$out/$name-$size.png" > "$work/log.txt" 2>&1) ||
    { cat "$work/log.txt" >&2; exit 1; }
  echo "$out/$name-$size.png"
}

readme_screens() {
  local size
  for size in "${sizes[@]}"; do
    save 60000 20; shoot battle "$size" 16 "$(build_towers)
7 press Canvas/StartBut"
    save 60000 20; shoot tower "$size" 14 "$(build_towers)
7 press Canvas/StartBut
13.5 press AllTowers/yol (174)"
    save 60000 1; shoot craft "$size" 8.5 "$(build_towers)
7.5 press Canvas/SlotOpener
8 press Canvas/CraftBut"
    save 60000 20; shoot pause "$size" 10 "$(build_towers)
7 press Canvas/StartBut
9.5 press Canvas/PauseBut"
    save 3500 7; shoot game-over "$size" 50 "0.3 press Canvas/StartBut
0.5 speed 4"
    new_player_save; shoot tutorial-first "$size" 2 "# a new player's first battle opens on the tutorial"
    new_player_save; shoot tutorial "$size" 3 "0.5 press Place/yol (184)
1.5 press Canvas/ShopPanel/Normal"
  done
  save 3500 1; scene=0 shoot menu 2400x1080 2 "# the menu's view turns behind its buttons"
  save 3500 1; scene=0 shoot reset-question 2400x1080 2 "1 press Canvas/Main Screen/Reset"
}

if ((readme)); then
  readme_screens
  exit 0
fi

for size in "${sizes[@]}"; do
  save 3500 1; scene=0 shoot menu "$size" 2 "# the menu's view turns behind its buttons"
  save 60000 1; shoot before-wave "$size" 7.5 "$(build_towers)"
  save 60000 20; shoot wave20 "$size" 15.7 "$(build_towers)
7 press Canvas/StartBut"
  save 60000 20; shoot tower-panel "$size" 14 "$(build_towers)
7 press Canvas/StartBut
13.5 press AllTowers/yol (174)"
  save 3500 5; shoot thunder "$size" 4.0 "0.3 press Canvas/StartBut
3.2 press Canvas/ShopPanel/RawImage (5)"
  save 3500 7; shoot game-over "$size" 50 "0.3 press Canvas/StartBut
0.5 speed 4"
done
