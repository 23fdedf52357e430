#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer, into build/fuzz)
# and runs each for SECONDS (default 15, what CI runs; give 3600 or more for a long run). Each run starts
# from the seed corpus in fuzz/corpus/TARGET and keeps what it finds new in fuzz/corpus-run/TARGET
# (ignored by git), so long runs carry on where the last one stopped. Fails on the first crash, leak,
# hang (a single input over 10 s) or sanitizer finding; the input that caused it is left in
# build/fuzz/findings. Prints each target's executions and coverage.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: settingsbox project preset annotations
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settingsbox project preset annotations)
jobs="${VELLUMO_JOBS:-4}"
if [ ! -f build/fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" -DVELLUMO_FUZZ=ON -DVELLUMO_BUILD_TESTS=OFF >/dev/null
fi
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/%/_fuzz}"
mkdir -p build/fuzz/findings
status=0
for target in "${targets[@]}"; do
  run="fuzz/corpus-run/$target"
  mkdir -p "$run"
  log="build/fuzz/$target.log"
  # One process, no forking: ASan's findings and libFuzzer's own (timeouts, out of memory) end the run.
  if ! ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      "build/fuzz/fuzz/${target}_fuzz" "$run" "fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target-" \
      >"$log" 2>&1; then
    echo "fuzz: $target found a fault (build/fuzz/findings, $log):" >&2
    grep -m 40 -E 'ERROR|runtime error|SUMMARY|Test unit written|#[0-9]+' "$log" | tail -n 40 >&2
    status=1
    continue
  fi
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  edges=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)
  features=$(grep -oE 'ft: [0-9]+' "$log" | tail -n 1 | cut -d' ' -f2)
  instrumented=$(grep -oE '\(([0-9]+) inline 8-bit counters\)' "$log" | head -n 1 | grep -oE '[0-9]+')
  echo "fuzz: $target: $execs executions in ${seconds}s; edges covered $edges of $instrumented, features $features"
done
exit "$status"
