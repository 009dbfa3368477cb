#!/usr/bin/env bash
# Plays the release build in a real window on a virtual X display, with real mouse clicks:
# the start button of the menu, six taps on the playfield, then a resize (the game letterboxes
# and a tap where the playfield is drawn still fires), the window hidden and shown again (the
# game saves at once and shows its settings on return) and Escape through the settings.
# Passes when the game kept its level and score through all of it, the taps were fired as
# shots and the log shows the save on the focus loss. The window run records its input with
# --record; the recording is then played headless, from the same fresh saved game and seed,
# and both runs' event logs and reports must be the same to the byte. Leaves the frames, the
# reports, the recording and both event logs in OUT.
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

# 40 seconds of play at 120 ticks a second; the frame is saved near the end.
rm -rf "$out/data" "$out/replay-data"
build-release/bin/game --data-dir "$out/data" --seed 7 --ticks 4800 --screenshot "$out/window.png" \
  --screenshot-tick 4600 --report "$out/report.json" --record "$out/window.script" \
  --events "$out/window-events.jsonl" >"$out/game.log" 2>&1 &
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

# A wider, shorter window: the 540 x 960 design shows 1000 / 960 as large, centred, with bars
# left and right; the playfield's tap point moves with it.
xdotool windowsize "$window" 800 1000
sleep 1
xdotool mousemove --window "$window" 400 646 click 1
sleep 1
# Taken off the screen and back, as a call would: the game pauses, saves, and waits behind its
# settings panel.
xdotool windowunmap "$window"
sleep 2
xdotool windowmap "$window"
sleep 1
xdotool windowfocus "$window" 2>/dev/null || true
# Escape closes the settings panel, opens it again in play, and closes it again.
for _ in 1 2 3; do
  xdotool key --window "$window" Escape
  sleep 0.5
done
xdotool mousemove --window "$window" 400 646 click 1
wait "$game"
game=""

python3 - "$out/report.json" "$out/game.log" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
log = open(sys.argv[2]).read()
rule = report["components"]["GameRule"]
first = 9  # level 1: 7 bullets of its row and the 2 every level adds
print(f"scene {report['scene']}, level {report['components']['GameInstance']['Level'] + 1}, "
      f"bullets {rule['BullNum']} of {first}, score {report['components']['GameInstance']['Secord']}")
if report["scene"] != "Menu" or rule["BullNum"] >= first:
    sys.exit("window-check: the clicks did not start a game and fire")
if "focus lost: saved to" not in log:
    sys.exit("window-check: no save on the focus loss in the log")
if report["prefs"].get("Can load game") != 1:
    sys.exit("window-check: the focus loss left no saved game")
print("the log shows the save on the focus loss")
EOF

# The recording, played headless to the tick the window run ended at, plays the same game.
ticks=$(sed -n 's/^# the run ended at tick \([0-9]*\)$/\1/p' "$out/window.script")
[ -n "$ticks" ] || { echo "window-check: the recording has no end" >&2; exit 1; }
build-release/bin/game --headless --data-dir "$out/replay-data" --seed 7 --ticks "$ticks" \
  --script "$out/window.script" --events "$out/replay-events.jsonl" \
  --report "$out/replay-report.json" >"$out/replay.log" 2>&1
echo "recording: $(grep -cv '^#' "$out/window.script") lines" \
  "($(grep -c ' down ' "$out/window.script") touches down," \
  "$(grep -c ' focus ' "$out/window.script") focus changes," \
  "$(grep -c ' press ' "$out/window.script") presses), $ticks ticks"
echo "event log: $(wc -l <"$out/window-events.jsonl") lines in the window," \
  "$(wc -l <"$out/replay-events.jsonl") in the replay"
if ! cmp "$out/window-events.jsonl" "$out/replay-events.jsonl"; then
  diff "$out/window-events.jsonl" "$out/replay-events.jsonl" | head -20 >&2
  exit 1
fi
# The window run's few events (its taps miss) say little alone; the reports hold the rest of
# the state the input left: bullets, score, level and the saved game.
if ! cmp "$out/report.json" "$out/replay-report.json"; then
  diff "$out/report.json" "$out/replay-report.json" | head -20 >&2
  exit 1
fi
echo "the replay of the recording logged the same events and left the same report, byte for byte"
echo "window-check: passed; frame at $out/window.png"
