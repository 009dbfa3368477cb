#!/usr/bin/env bash
# Start-up, tick and memory figures of the release build, from the game's --timing report:
#   the first frame, headless with no picture, headless drawing a picture, and in a window on a
#   virtual X display (needs xvfb); each the median of RUNS runs, with peak resident memory;
#   then one autoplayed game from seed 7 with its slowest ticks and its peak memory.
#   scripts/timing.sh [RUNS]      (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
[ -x build-release/bin/game ] || scripts/setup.sh release
game=$PWD/build-release/bin/game
scratch=$(mktemp -d /tmp/wheelshot-timing-XXXXXX)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# RUNS runs of the game with ARGS: the median first frame, shutdown and peak memory.
first_frame() { # label args...
  local label=$1
  shift
  for ((i = 0; i < runs; i++)); do
    rm -rf "$scratch/data"
    /usr/bin/time -f "peak %M" "$game" --data-dir "$scratch/data" --timing 1 "$@" \
      >"$scratch/out.txt" 2>"$scratch/err.txt" || true
    sed -n 's/^timing: first frame \([0-9.]*\) ms.*/\1/p' "$scratch/out.txt" | tr '\n' ' '
    sed -n 's/^timing: shutdown \([0-9.]*\) ms.*/\1/p' "$scratch/out.txt" | tr '\n' ' '
    sed -n 's/^peak \([0-9]*\)/\1/p' "$scratch/err.txt"
  done | /usr/bin/python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in sys.stdin if len(l.split()) == 3]
med = [statistics.median(c) for c in zip(*rows)]
print(f"{sys.argv[1]}: first frame {med[0]:.0f} ms (runs: " +
      ", ".join(f"{r[0]:.0f}" for r in rows) +
      f"), shutdown {med[1]:.0f} ms, peak resident {med[2] / 1024:.0f} MB")' "$label"
}

first_frame "headless, no picture" --headless --ticks 1
first_frame "headless, picture of tick 1" --headless --ticks 1 --screenshot "$scratch/shot.png"
if command -v Xvfb >/dev/null; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 800x1100x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display first_frame "window (Xvfb)" --ticks 240
else
  echo "window: Xvfb is not installed"
fi

rm -rf "$scratch/data"
/usr/bin/time -f "peak %M" "$game" --headless --autoplay --seed 7 --data-dir "$scratch/data" \
  --timing 8 >"$scratch/out.txt" 2>"$scratch/err.txt"
echo "autoplay, seed 7, one game, peak resident $(($(sed -n 's/^peak //p' "$scratch/err.txt") / 1024)) MB:"
sed -n '/^timing: [0-9]* ticks/,$p' "$scratch/out.txt"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
