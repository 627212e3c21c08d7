#!/usr/bin/env bash
# Fuzzes for as long as wanted: tools/fuzz.sh [SECONDS [TARGET...]]
# Builds the fuzz configuration (build/fuzz, clang + libFuzzer + ASan + UBSan) and runs every
# target of tests/fuzz (or the ones named) side by side for SECONDS each (default 600); on a
# shared machine FUZZ_PARALLEL=N runs at most N at a time (and builds with N jobs). What a
# target finds is kept in build/fuzz/long/<target>/ and reused by the next run; a crash stops that
# target, leaves the input as build/fuzz/long/<target>-crash-*, and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DZEP_FUZZ=ON >/dev/null
parallel=${FUZZ_PARALLEL:-0}
cmake --build build/fuzz -j "$([ "$parallel" -gt 0 ] && echo "$parallel" || nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/*_fuzz.cpp; do n=$(basename "$src" _fuzz.cpp); targets+=("$n"); done
fi
mkdir -p build/fuzz/long
pids=()
for t in "${targets[@]}"; do
  # At most $parallel at a time: wait for the oldest still running.
  if [ "$parallel" -gt 0 ] && [ ${#pids[@]} -ge "$parallel" ]; then
    running=()
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && running+=("$p"); done
    while [ ${#running[@]} -ge "$parallel" ]; do
      sleep 1
      still=()
      for p in "${running[@]}"; do kill -0 "$p" 2>/dev/null && still+=("$p"); done
      running=("${still[@]}")
    done
  fi
  mkdir -p "build/fuzz/long/$t"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/fuzz/tests/fuzz/fuzz_"$t" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix="build/fuzz/long/$t-" \
    "build/fuzz/long/$t" "tests/fuzz/corpus/$t" >"build/fuzz/long/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/long/$t.log")
    echo "$t: ${runs:-?} inputs, no crash"
  else
    echo "$t: FAILED, see build/fuzz/long/$t.log"; status=1
  fi
done
exit $status
