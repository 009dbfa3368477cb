#!/usr/bin/env bash
# Formats the given C++ files, or every C++ file of the tree when none is given.
#   scripts/format.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# > 0)); then
  clang-format -i "$@"
  exit 0
fi
git ls-files -co --exclude-standard -- '*.h' '*.cpp' | grep -v '^build' | xargs -r clang-format -i
