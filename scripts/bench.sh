#!/usr/bin/env bash
# Measures the engine against its peers on the wheel workload (W: wheel, bottles and bullets;
# W0: the wheel alone): ours (bench/wheel_bench), the raw Box2D floor and, where installed,
# Godot 3 headless. Every benchmark runs once per round, interleaved, so a busy machine slows
# all of them alike; the ratios come from the medians of this one run.
# Then, where valgrind is installed, the figures that do not swing with the machine's load:
# instructions of W and W0 (ours and the floor's, callgrind), of one headless game tick, and of
# a bullet, a shell and a burst of pieces made and destroyed; and the game's allocations a tick.
# Then the real game, autoplayed headless from seed 7: ticks per second and peak resident memory
# over about 100 levels (and about 10 000 with --long, some 20 minutes).
# Last, in a section of its own, a window's first frame and memory against the bare SDL window
# (scripts/window-bench.sh), where there is a display or Xvfb to make one.
#   scripts/bench.sh [--with-godot] [--rounds N] [--peers DIR] [--long]
#     --with-godot  install godot3-server with apt-get when it is missing
#     --peers DIR   where the peers' sources are (default: ../shared/peers beside the repo)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

with_godot=0
long=0
rounds=5
peers="$root/../shared/peers"
while (($#)); do
  case "$1" in
    --with-godot) with_godot=1 ;;
    --long) long=1 ;;
    --rounds)
      rounds=${2:?--rounds needs a number}
      shift
      ;;
    --peers)
      peers=${2:?--peers needs a folder}
      shift
      ;;
    *)
      echo "usage: scripts/bench.sh [--with-godot] [--rounds N] [--peers DIR] [--long]" >&2
      exit 2
      ;;
  esac
  shift
done
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "--rounds needs a positive number" >&2
  exit 2
fi

if ((with_godot)) && ! command -v godot3-server >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends godot3-server
fi

cmake --preset release >/dev/null
cmake --build --preset release --target wheel_bench game_bench game >/dev/null

out="$root/build-release/peers"
mkdir -p "$out"
floor_src="$peers/box2d-floor/floor.cpp"
if [ ! -f "$floor_src" ]; then
  echo "no Box2D floor at $floor_src (give --peers DIR)" >&2
  exit 1
fi
g++ -O2 -std=c++20 "$floor_src" -lbox2d -o "$out/floor"

godot=()
if command -v godot3-server >/dev/null && [ -d "$peers/godot-wheel" ]; then
  # Godot writes its import cache into the project: it runs from a copy of its own.
  rm -rf "$out/godot-wheel"
  cp -r "$peers/godot-wheel" "$out/godot-wheel"
  godot=(godot3-server --path "$out/godot-wheel" --fixed-fps 120 --disable-render-loop)
elif ((with_godot)); then
  echo "godot3-server is not available: the table has no Godot rows" >&2
fi

results="$out/results.txt"
: >"$results"

# One line per run: ENGINE VARIANT US_PER_TICK FIRED BOTTLE_HITS DISC_HITS
run_floor_form() { # engine variant command...
  local engine=$1 variant=$2 line
  shift 2
  line=$("$@" | grep "^$variant:")
  # "W: 6.30 us/tick, fired 1000, bottle hits 895, disc hits 104"
  read -r us fired bottles discs < <(echo "$line" |
    sed -E 's/^[^:]+: ([0-9.]+) us\/tick, fired ([0-9]+), bottle hits ([0-9]+), disc hits ([0-9]+).*/\1 \2 \3 \4/')
  echo "$engine $variant $us $fired $bottles $discs" >>"$results"
}

run_godot() { # variant
  local line
  line=$(HOME="$out/godot-home" "${godot[@]}" --variant="$1" 2>/dev/null | grep '^RESULT' || true)
  if [ -z "$line" ]; then
    echo "Godot printed no RESULT for $1" >&2
    return
  fi
  field() { echo "$line" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
  echo "godot $1 $(field us_per_tick) $(field fired) $(field bottle_hits) $(field disc_hits)" >>"$results"
}

for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds" >&2
  for variant in W W0; do
    run_floor_form ours "$variant" build-release/bin/wheel_bench "$variant"
    run_floor_form floor "$variant" "$out/floor" "$variant"
    if ((${#godot[@]})); then run_godot "$variant"; fi
  done
done

python3 - "$results" <<'EOF'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    engine, variant, us, fired, bottles, discs = line.split()
    rows.setdefault((variant, engine), []).append((float(us), fired, bottles, discs))
names = {"ours": "our engine", "floor": "raw Box2D", "godot": "Godot 3"}
median = {k: statistics.median(r[0] for r in v) for k, v in rows.items()}
print("| workload | engine | us/tick min | median | max | fired | bottle hits | disc hits |")
print("|---|---|---|---|---|---|---|---|")
for variant in ("W", "W0"):
    for engine in ("ours", "floor", "godot"):
        v = rows.get((variant, engine))
        if not v:
            continue
        us = [r[0] for r in v]
        counts = sorted({r[1:] for r in v})
        c = counts[0] if len(counts) == 1 else ("/".join(x[i] for x in counts) for i in range(3))
        c = list(c)
        print(f"| {variant} | {names[engine]} | {min(us):.2f} | {median[(variant, engine)]:.2f} "
              f"| {max(us):.2f} | {c[0]} | {c[1]} | {c[2]} |")
print()
for variant in ("W", "W0"):
    ours = median.get((variant, "ours"))
    floor = median.get((variant, "floor"))
    godot = median.get((variant, "godot"))
    parts = []
    if ours and floor:
        parts.append(f"ours/floor {ours / floor:.2f}")
    if ours and godot:
        parts.append(f"Godot/ours {godot / ours:.2f}")
    print(f"{variant}: " + ", ".join(parts))
EOF

# ---- instructions and allocations -------------------------------------------------------
# Callgrind counts the same instructions on a busy machine as on a quiet one. At most four
# runs at a time: the machine is shared.
if command -v valgrind >/dev/null; then
  echo "counting instructions with callgrind (a few minutes)" >&2
  cg="$out/callgrind"
  mkdir -p "$cg"
  # Keeps the instructions callgrind collected in one run: NAME COMMAND...
  count() {
    local name=$1
    shift
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" >/dev/null 2>"$cg/$name.log"
    sed -n 's/.*Collected : *//p' "$cg/$name.log" >"$cg/$name.count"
  }
  count ours.W build-release/bin/wheel_bench W &
  count ours.W0 build-release/bin/wheel_bench W0 &
  count floor.W "$out/floor" W &
  count floor.W0 "$out/floor" W0 &
  wait
  # 6000 ticks of play, the ticks alone (not the set-up before them).
  count tick --toggle-collect='*PlayedGame::tick*' build-release/bin/game_bench \
    --benchmark_filter=BM_TickPlayedGame &
  for kind in Bullet Shell Burst; do
    count "$kind" --toggle-collect='*PlayedGame::makeAndDestroy*' build-release/bin/game_bench \
      "--benchmark_filter=BM_MakeAndDestroy/$kind" &
  done
  wait
  python3 - "$cg" <<'EOF'
import sys
folder = sys.argv[1]
def n(name):
    return int(open(f"{folder}/{name}.count").read().split()[0])
print("| workload | our engine, instructions | raw Box2D | ours / floor |")
print("|---|---|---|---|")
for v in ("W", "W0"):
    ours, floor = n(f"ours.{v}"), n(f"floor.{v}")
    print(f"| {v} | {ours / 1e6:.1f} M | {floor / 1e6:.1f} M | {ours / floor:.3f} |")
print()
print(f"headless game tick (game_bench BM_TickPlayedGame, 6000 ticks): {n('tick') / 6000:,.0f} "
      "instructions a tick")
made = 1000  # BM_MakeAndDestroy's iterations
print("made and destroyed, instructions each: " +
      ", ".join(f"{k.lower()} {n(k) / made:,.0f}" for k in ("Bullet", "Shell", "Burst")))
EOF
else
  echo "no valgrind: no instruction counts" >&2
fi
echo
build-release/bin/game_bench --benchmark_filter=Allocations 2>/dev/null |
  sed -n '/^allocations over/,/^  worst tick/p'
echo

# One autoplayed run of GAMES games in a process of its own, so its peak memory is its own.
long_run() { # games
  python3 - "$root/build-release/bin/game" "$1" <<'EOF'
import json, re, resource, subprocess, sys, tempfile, time
game, games = sys.argv[1], sys.argv[2]
folder = tempfile.mkdtemp(prefix="wheelshot-bench-")
start = time.monotonic()
out = subprocess.run([game, "--headless", "--autoplay", "--seed", "7", "--games", games,
                      "--data-dir", folder, "--report", folder + "/report.json"],
                     capture_output=True, text=True, check=True).stdout
wall = time.monotonic() - start
ticks = json.load(open(folder + "/report.json"))["tick"]
summary = re.search(r"summary: (\d+) games, (\d+) levels", out)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"autoplay: {summary.group(1)} games, {summary.group(2)} levels, {ticks} ticks in "
      f"{wall:.1f} s ({ticks / wall:.0f} ticks/s), peak resident memory {peak:.0f} MB")
EOF
}
echo
long_run 6
if ((long)); then long_run 600; fi

# A window's first frame and peak memory against the bare SDL2 window, where a display is
# present (or Xvfb is installed to make one): scripts/window-bench.sh, in rounds of its own.
echo
scripts/window-bench.sh --rounds "$rounds" --peers "$peers" --game "$root/build-release/bin/game"
