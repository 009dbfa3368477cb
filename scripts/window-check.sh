#!/usr/bin/env bash
# Plays the release build in a real window on a virtual X display, with real mouse clicks:
# the start button of the menu, then six taps on the playfield. Passes when the game scene is
# loaded and the taps were fired as shots. Leaves the frame it saved and the report in OUT.
#   scripts/window-check.sh [OUT]        (needs the packages xvfb and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-$(mktemp -d /tmp/window-check-XXXXXX)}"
mkdir -p "$out"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window-check: $tool is not installed" >&2; exit 2; }
done
[ -x build-release/bin/game ] || scripts/setup.sh release

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 800x1100x24 >"$out/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# 20 seconds of play at 120 ticks a second; the frame is saved near the end.
rm -rf "$out/data"
build-release/bin/game --data-dir "$out/data" --ticks 2400 --screenshot "$out/window.png" \
  --screenshot-tick 2200 --report "$out/report.json" >"$out/game.log" 2>&1 &
game=$!
window=$(xdotool search --sync --name '^wheelshot$' | head -1)
sleep 1
# The window is 540 x 960 and the menu canvas 1080 x 1920: the start button's centre sits
# 545 reference pixels above the bottom edge.
xdotool mousemove --window "$window" 270 688 click 1
sleep 4
for _ in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" 270 620 click 1
  sleep 0.7
done
wait "$game"
game=""

python3 - "$out/report.json" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
rule = report["components"]["GameRule"]
first = 9  # level 1: 7 bullets of its row and the 2 every level adds
print(f"scene {report['scene']}, bullets {rule['BullNum']} of {first}, score {report['components']['GameInstance']['Secord']}")
if report["scene"] != "Menu" or rule["BullNum"] >= first:
    sys.exit("window-check: the clicks did not start a game and fire")
EOF
echo "window-check: passed; frame at $out/window.png"
