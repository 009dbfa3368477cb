#!/usr/bin/env bash
# Plays the shipped (or given) tables with the autoplayer and plots how far games get: the
# share of games that reach each level and the share of those that win it.
#   scripts/curve.sh [GAMES] [OUT.png] [--assets DIR]
# GAMES defaults to 500, OUT to docs/curve.png; the merged table goes beside it as .csv.
# The games are shared out over one process per core, each with a seed range of its own, so
# the same command gives the same plot.
set -euo pipefail
cd "$(dirname "$0")/.."
games=${1:-500}
out=${2:-docs/curve.png}
shift $(($# < 2 ? $# : 2))
extra=("$@")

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
jobs=$(nproc)
per=$(((games + jobs - 1) / jobs))
pids=()
for ((j = 0; j < jobs; j++)); do
  first=$((j * per))
  count=$((games - first < per ? games - first : per))
  ((count > 0)) || break
  mkdir -p "$work/$j"
  build-release/bin/game --headless --autoplay --games "$count" --seed $((1000 + first)) \
    --data-dir "$work/$j" --curve "$work/$j/curve.csv" "${extra[@]}" >"$work/$j/out.txt" 2>&1 &
  pids+=($!)
done
# A process whose game stopped waiting (its own line says why) still writes the games it
# played; the plot is drawn from those, and the script fails at the end.
stopped=0
for j in "${!pids[@]}"; do
  if ! wait "${pids[$j]}"; then
    stopped=1
    echo "seeds from $((1000 + j * per)): $(grep -m1 '^stopped:' "$work/$j/out.txt" || tail -1 "$work/$j/out.txt")" >&2
  fi
done

mkdir -p "$(dirname "$out")"
"$py" tools/curve/plot_curve.py "$games" "${out%.png}.csv" "$out" "$work"/*/curve.csv
echo "wrote $out and ${out%.png}.csv"
exit "$stopped"
