#!/usr/bin/env bash
# A window's first frame and peak resident memory against the bare SDL2 window floor
# (peers/sdl-window-floor/floor.cpp: the same window and renderer, one clear and one present).
# Every round runs the floor, the floor with SDL's audio opened as the game does, and the game
# (`--ticks 240`, the menu) one after another on one display, so a busy machine slows all of
# them alike; the ratios are of the medians of this one run. The game's draws per frame and
# texture switches come from its `--timing` report.
#   scripts/window-bench.sh [--rounds N] [--peers DIR] [--game BINARY]
# Uses $DISPLAY when it is set, else starts a virtual one with Xvfb (package xvfb); without
# either it says so and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rounds=5
peers="$root/../shared/peers"
game="$root/build-release/bin/game"
while (($#)); do
  case "$1" in
    --rounds)
      rounds=${2:?--rounds needs a number}
      shift
      ;;
    --peers)
      peers=${2:?--peers needs a folder}
      shift
      ;;
    --game)
      game=${2:?--game needs a binary}
      shift
      ;;
    *)
      echo "usage: scripts/window-bench.sh [--rounds N] [--peers DIR] [--game BINARY]" >&2
      exit 2
      ;;
  esac
  shift
done
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "--rounds needs a positive number" >&2
  exit 2
fi

scratch=$(mktemp -d /tmp/wheelshot-window-XXXXXX)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null; then
    echo "window: no display and no Xvfb (apt-get install xvfb): not measured"
    exit 0
  fi
  export DISPLAY=":$((90 + RANDOM % 100))"
  Xvfb "$DISPLAY" -screen 0 1080x1920x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi

floor_src="$peers/sdl-window-floor/floor.cpp"
if [ ! -f "$floor_src" ]; then
  echo "window: no SDL floor at $floor_src (give --peers DIR)" >&2
  exit 1
fi
[ -x "$game" ] || {
  echo "window: no game at $game (build the release preset)" >&2
  exit 1
}
# Built beside the game's build, as bench.sh builds the Box2D floor.
floor_bin="$(dirname "$(dirname "$game")")/peers/sdlfloor"
mkdir -p "$(dirname "$floor_bin")"
# shellcheck disable=SC2046
g++ -O2 "$floor_src" $(pkg-config --cflags --libs sdl2) -o "$floor_bin"

results="$scratch/results.txt"
: >"$results"
# One line per run: NAME FIRST_FRAME_MS PEAK_KB
for ((round = 1; round <= rounds; round++)); do
  echo "window round $round of $rounds" >&2
  /usr/bin/time -f "peak %M" -o "$scratch/time.txt" "$floor_bin" >"$scratch/out.txt" 2>/dev/null
  echo "floor $(sed -n 's/^sdlfloor: first present \([0-9.]*\) ms.*/\1/p' "$scratch/out.txt") \
$(sed -n 's/^peak //p' "$scratch/time.txt")" >>"$results"
  /usr/bin/time -f "peak %M" -o "$scratch/time.txt" "$floor_bin" audio >"$scratch/out.txt" 2>/dev/null
  echo "floor_audio $(sed -n 's/^sdlfloor: first present \([0-9.]*\) ms.*/\1/p' "$scratch/out.txt") \
$(sed -n 's/^peak //p' "$scratch/time.txt")" >>"$results"
  rm -rf "$scratch/data"
  /usr/bin/time -f "peak %M" -o "$scratch/time.txt" "$game" --data-dir "$scratch/data" \
    --ticks 240 --timing 1 >"$scratch/game.txt" 2>/dev/null || true
  echo "game $(sed -n 's/^timing: first frame \([0-9.]*\) ms.*/\1/p' "$scratch/game.txt") \
$(sed -n 's/^peak //p' "$scratch/time.txt")" >>"$results"
  [ "$round" -eq 1 ] && cp "$scratch/game.txt" "$scratch/game-first.txt"
done

python3 - "$results" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 3:
        rows.setdefault(parts[0], []).append((float(parts[1]), float(parts[2]) / 1024))
names = {"floor": "bare SDL window", "floor_audio": "bare SDL window, audio opened",
         "game": "the game (menu)"}
print("| window | first frame ms, min | median | max | peak resident MB, median |")
print("|---|---|---|---|---|")
med = {}
for key in ("floor", "floor_audio", "game"):
    v = rows.get(key)
    if not v:
        continue
    ms = [r[0] for r in v]
    mb = [r[1] for r in v]
    med[key] = (statistics.median(ms), statistics.median(mb))
    print(f"| {names[key]} | {min(ms):.0f} | {med[key][0]:.0f} | {max(ms):.0f} | {med[key][1]:.1f} |")
print()
if "game" in med:
    for key in ("floor", "floor_audio"):
        if key in med:
            print(f"game / {names[key]}: first frame {med['game'][0] / med[key][0]:.2f}x, "
                  f"memory {med['game'][1] - med[key][1]:+.1f} MB")
EOF
grep -E '^timing: (draws|read from disk)' "$scratch/game-first.txt" || true
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
