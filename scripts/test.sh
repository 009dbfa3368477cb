#!/usr/bin/env bash
# Sets up, builds and runs every test: the formatting check, then the whole CTest suite of the
# development preset (AddressSanitizer + UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default
scripts/check-format.sh
ctest --preset default -j "$(nproc)"
