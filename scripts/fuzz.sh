#!/usr/bin/env bash
# Fuzzes every reader of outside content with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), each target for the given number of seconds (default 60), all
# at once. Starts from the committed corpus in tests/fuzz/corpus/TARGET; inputs that grow the
# coverage land in build-fuzz/corpus/TARGET, and a crash, hang or leak in
# tests/fuzz/crashes/TARGET/, where the ordinary test suite replays it from then on.
#   scripts/fuzz.sh [seconds] [target...]   (targets: xlsx table prefs script template)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds] [target...]" >&2
  exit 2
fi
targets=("$@")
if ((${#targets[@]} == 0)); then targets=(xlsx table prefs script template); fi

# libFuzzer comes with clang's runtime libraries; only fuzzing needs them.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]/%/_fuzz}"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "tests/fuzz/crashes/$t"
  # Inputs past 64 KiB teach little and slow every run; a run over 10 s is a hang.
  build-fuzz/bin/${t}_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="tests/fuzz/crashes/$t/" -print_final_stats=1 \
    "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" >"build-fuzz/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    status=ok
  else
    status="FINDING (see build-fuzz/fuzz-${targets[$i]}.log)"
    failed=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/fuzz-${targets[$i]}.log" | grep -o '[0-9]*$' || echo "?")
  echo "${targets[$i]}: $status, $runs runs in ${seconds}s"
done
exit "$failed"
