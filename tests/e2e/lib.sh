# Helpers for end-to-end tests: a private HOME and XDG tree, a private Xvfb display, the app in the
# background with its log captured, and cleanup on exit.
E2E_PIDS=()

fail() { echo "FAIL: $*" >&2; [ -f "${E2E_LOG:-}" ] && { echo "--- app log ---" >&2; tail -n 50 "$E2E_LOG" >&2; }; exit 1; }
pass() { echo "PASS: $(basename "$0")"; }

e2e_cleanup() {
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  # Under the sanitizer build UBSan writes its findings to standard error, which here is the app's log:
  # keep a log that holds one where the sanitizer run looks for reports.
  if [ -n "${VELLUMO_SANITIZER_REPORTS:-}" ] && [ -f "${E2E_LOG:-}" ] &&
    grep -qE 'runtime error:|ERROR: [A-Za-z]+Sanitizer' "$E2E_LOG"; then
    cp "$E2E_LOG" "$VELLUMO_SANITIZER_REPORTS/e2e-$(basename "$0" .sh)-$$.log"
  fi
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
}

e2e_setup() {
  E2E_TMP=$(mktemp -d)
  trap e2e_cleanup EXIT
  export HOME="$E2E_TMP/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$E2E_TMP/run"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  export E2E_LOG="$E2E_TMP/app.log"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  export VELLUMO_LOG=1
}

# Starts Xvfb on a free display number and exports DISPLAY.
e2e_start_xvfb() {
  local size="${1:-1280x900x24}"
  local n
  for n in $(shuf -i 100-899 -n 20); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
  done
  fail "could not start Xvfb"
}

e2e_start_app() {
  "$@" >"$E2E_LOG" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=($E2E_APP_PID)
}

# Prints the id of the first visible window with the given name, waiting up to 20 s.
e2e_wait_window() {
  local name="$1" id
  for _ in $(seq 1 200); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  fail "no window named $name appeared"
}

# Waits up to 20 s for a line matching the pattern in the app log.
e2e_wait_log() {
  local pattern="$1"
  for _ in $(seq 1 200); do
    grep -q -- "$pattern" "$E2E_LOG" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "log never showed: $pattern"
}
