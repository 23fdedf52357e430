#!/usr/bin/env bash
# Builds the sanitizer kind (build/asan) and runs the unit and end-to-end tests under AddressSanitizer +
# UndefinedBehaviorSanitizer. Fails when a test fails or when any process of the run (a test, the vellumo
# binary an end-to-end script starts, a helper) reported a finding, also one at exit that no test saw.
# Then each libFuzzer target runs briefly (scripts/fuzz.sh). Extra arguments go to ctest (for example -R
# tst_settingsbox) and leave the fuzz run out.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh asan
reports="$PWD/build/asan/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# Leaks are not looked for: Qt and the graphics stack keep caches until exit by design, and the findings
# wanted here are use-after-free, overflows and undefined behaviour.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:halt_on_error=1:detect_stack_use_after_return=0:log_path=$reports/asan"
# UBSan, when linked beside ASan, ignores log_path and reports on standard error: the ctest log and the
# end-to-end scripts' app logs (copied into $reports when they hold a finding) are searched as well.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export VELLUMO_SANITIZER_REPORTS="$reports"
status=0
(cd build/asan && ctest --output-on-failure --timeout 1200 -j "$(nproc)" -L 'unit|e2e' "$@") || status=$?
if grep -nE 'runtime error:|ERROR: [A-Za-z]+Sanitizer' build/asan/Testing/Temporary/LastTest.log > "$reports/ctest-findings.txt"; then
  echo "sanitized-tests: the test output holds findings (build/asan/Testing/Temporary/LastTest.log)" >&2
else
  rm -f "$reports/ctest-findings.txt"
fi
# The readers of outside files under libFuzzer (same sanitizers, clang): a short bounded run of each
# target, seconds each (VELLUMO_FUZZ_SECONDS, default 15); scripts/fuzz.sh 3600 is the long run.
if [ "$#" -eq 0 ] && ! ./scripts/fuzz.sh "${VELLUMO_FUZZ_SECONDS:-15}"; then
  echo "sanitized-tests: a fuzz target found a fault (build/fuzz/findings)" >&2
  status=1
fi
if compgen -G "$reports/*" > /dev/null; then
  echo "sanitized-tests: findings:" >&2
  for report in "$reports"/*; do
    echo "=== $report" >&2
    head -n 60 "$report" >&2
  done
  status=1
fi
exit "$status"
