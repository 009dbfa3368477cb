#!/bin/sh
# One contact sheet of every level of a level table, numbered, as the player meets each level.
#   scripts/levels-sheet.sh [TABLES] [OUT.png]
# TABLES is a folder of level spreadsheets (as data/Excel) or a table asset (.json); without it
# the shipped table is drawn. OUT defaults to docs/levels-sheet.png. Needs a build (the
# release one when there is one).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tables=${1:-}
out=${2:-$root/docs/levels-sheet.png}
bin=$root/build-release/bin
[ -x "$bin/game" ] || bin=$root/build/bin
if [ ! -x "$bin/game" ]; then
  echo "levels-sheet: build the game first (scripts/setup.sh release)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/assets/DataAssets"
if [ -n "$tables" ]; then
  case "$tables" in
    *.json) cp "$tables" "$work/assets/DataAssets/DateManager.json" ;;
    *) "$bin/excel_tool" "$tables" "$work/assets/DataAssets/DateManager.json" ;;
  esac
fi
# A data folder of its own: drawing the levels must not touch a saved game.
SDL_AUDIODRIVER=dummy "$bin/game" --headless --data-dir "$work/data" --assets "$work/assets" \
  --levels-sheet "$out" ${LEVELS_LAST:+--last-level "$LEVELS_LAST"}
