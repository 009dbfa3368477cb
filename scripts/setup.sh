#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing need, then configures and
# builds. Safe to run again: installed packages are skipped and the build is incremental.
#   scripts/setup.sh [preset]     (preset: default or release; default is "default")
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}

packages=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev libzip-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin fonts-dejavu-core default-jdk-headless
  python3 libgl1-mesa-dri
)
# Only for remaking the level spreadsheets and the reader's fixtures (both are committed):
#   apt-get install python3-openpyxl libreoffice-calc-nogui
# Only for scripts/window-check.sh and scripts/window-bench.sh (a real window on a virtual
# display):
#   apt-get install xvfb xdotool
# Only for the instruction counts of scripts/bench.sh:
#   apt-get install valgrind

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake --preset "$preset"
cmake --build --preset "$preset"
