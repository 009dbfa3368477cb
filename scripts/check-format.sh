#!/usr/bin/env bash
# Fails when a C++ file in the tree is not formatted by the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.h' '*.cpp' | grep -v '^build')
if ((${#files[@]} == 0)); then exit 0; fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Formatting check failed: run scripts/format.sh" >&2
  exit 1
fi
echo "Formatting check passed (${#files[@]} files)."
