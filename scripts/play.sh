#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and plays: in a window where
# there is a display, headless (with the game printing what happens) where there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build-release/bin/game "$@"
fi
echo "No display: the game plays itself headless and reports each level."
# The demo plays in a folder of its own, so it never touches a player's saved game; a
# --data-dir given here comes later on the line and wins. 720 000 ticks are 100 minutes of play.
data_dir="$(mktemp -d /tmp/wheelshot-autoplay-XXXXXX)"
exec build-release/bin/game --headless --autoplay --ticks 720000 --data-dir "$data_dir" "$@"
