#!/usr/bin/env bash
# Plays the shipped (or given) tables with the autoplayer's three player models and plots, per
# model, how far games get: the share of games that reach each level and the share of those
# that win it. Prints, per model, the median level a game reaches and the median length of a
# game in minutes of play.
#   scripts/curve.sh [GAMES] [OUT.png] [--assets DIR]
# GAMES (per model) defaults to 500, OUT to docs/curve.png; the merged per-level table goes
# beside it as .csv and the per-game one as -games.csv. The games are shared out in blocks of
# CURVE_BLOCK (25) over at most CURVE_JOBS processes (8, or fewer cores), each block with a
# seed range of its own, the same seeds for every model; so the same command gives the same
# plot. CURVE_SKILLS picks the models (default "novice casual expert").
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-500}
out=${2:-docs/curve.png}
shift $(($# < 2 ? $# : 2))
extra=("$@")
skills=(${CURVE_SKILLS:-novice casual expert})
block=${CURVE_BLOCK:-25}
cores=$(nproc)
jobs=${CURVE_JOBS:-$((cores < 8 ? cores : 8))}

# Debian's own interpreter, where the packaged plotting library goes.
py=python3
if [ -x /usr/bin/python3 ]; then py=/usr/bin/python3; fi
if ! "$py" -c 'import matplotlib' 2>/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends python3-matplotlib
fi
scripts/setup.sh release >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The longest games first (the expert's), so that the last blocks to finish are short ones.
order=()
for ((k = ${#skills[@]} - 1; k >= 0; k--)); do order+=("${skills[$k]}"); done
run() {
  local skill=$1 first=$2 count=$3 dir="$work/$1-$2"
  mkdir -p "$dir"
  if ! build-release/bin/game --headless --autoplay --skill "$skill" --games "$count" \
    --seed $((1000 + first)) --data-dir "$dir" --curve "$dir/curve.csv" "${extra[@]}" \
    >"$dir/out.txt" 2>&1; then
    # A process whose game stopped waiting (its own line says why) still writes the games it
    # played; the plot is drawn from those, and the script fails at the end.
    echo "$skill, seeds from $((1000 + first)): $(grep -m1 '^stopped:' "$dir/out.txt" ||
      tail -1 "$dir/out.txt")" >"$dir/stopped"
  fi
}
running=0
for skill in "${order[@]}"; do
  for ((first = 0; first < games; first += block)); do
    count=$((games - first < block ? games - first : block))
    run "$skill" "$first" "$count" &
    running=$((running + 1))
    if ((running >= jobs)); then
      wait -n || true
      running=$((running - 1))
    fi
  done
done
wait || true
stopped=0
if compgen -G "$work/*/stopped" >/dev/null; then
  cat "$work"/*/stopped >&2
  stopped=1
fi

# One line per game: skill, level reached, minutes of play.
games_csv="${out%.png}-games.csv"
mkdir -p "$(dirname "$out")"
{
  echo "skill,level,minutes"
  for dir in "$work"/*/; do
    skill=$(basename "$dir")
    skill=${skill%-*}
    sed -n 's/^game over: score [0-9]*, level \([0-9]*\), \([0-9.]*\) minutes of play$/'"$skill"',\1,\2/p' \
      "$dir/out.txt"
  done
} >"$games_csv"
"$py" tools/curve/plot_curve.py "$games" "${out%.png}.csv" "$out" "$games_csv" "$work"/*/curve.csv
echo "wrote $out, ${out%.png}.csv and $games_csv"
exit "$stopped"
