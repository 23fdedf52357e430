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

# Starts Xvfb on a free display number and exports DISPLAY; $1 is the screen (WxHxD, 1280x900x24 unless
# told), further arguments go to Xvfb.
e2e_start_xvfb() {
  local size="${1:-1280x900x24}"
  local n
  shift || true
  for n in $(shuf -i 100-899 -n 20); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" "$@" -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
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

# How many lines of the app log match the pattern.
log_count() { grep -c -- "$1" "$E2E_LOG" 2>/dev/null || true; }

# Waits up to 20 s until the pattern occurs at least n times in the app log; fails with $3 (or a message
# naming the pattern) and the count it saw unless.
wait_count() {
  local pattern="$1" n="$2"
  for _ in $(seq 1 200); do
    [ "$(log_count "$pattern")" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "${3:-log never showed '$pattern' $n times} (saw $(log_count "$pattern"))"
}

# Xvfb's default map has Super on mod4; make sure of it, since the global hotkeys are Shift + Super + Alt.
capture_map_super() {
  if ! xmodmap -pm | grep -E '^mod4' | grep -q Super_L; then
    xmodmap -e "add mod4 = Super_L" || fail "cannot map Super to mod4"
  fi
  xmodmap -pm | grep -E '^mod1' | grep -q Alt_L || fail "Alt is not on mod1: $(xmodmap -pm)"
}

# Presses Shift + Super + Alt + the given key.
capture_hotkey() { xdotool key --clearmodifiers "shift+super+alt+$1"; }

# The picture file an import line of the screenshot service names: of the line $1, or of the log's last.
imported_file() {
  sed -E 's/.*imported (.*\.png): .*/\1/' <<<"${1:-$(grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1)}"
}

# The settings for a start straight into the editor (no sign-in screen) in a window of the given size,
# 1280 x 850 unless told. $1 is the binary.
e2e_window_settings() {
  local bin="$1"
  "$bin" settings set skip-auth true >/dev/null
  "$bin" settings set window-width "${2:-1280}" >/dev/null
  "$bin" settings set window-height "${3:-850}" >/dev/null
}

# Starts the app (the command and its arguments) with its test control on: lines written to descriptor 3
# ("demo", "copy", "decode FILE", "quit") are its commands.
e2e_start_controlled() {
  local control="$E2E_TMP/control"
  mkfifo "$control"
  VELLUMO_TEST_CONTROL=1 "$@" <"$control" >"$E2E_LOG" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=($E2E_APP_PID)
  exec 3>"$control"
}

# Waits for the main window and its main screen; E2E_WIN is the window's id.
e2e_wait_main_window() {
  E2E_WIN=$(e2e_wait_window "Vellumo")
  e2e_wait_log "MainScreenController: onReady"
}

# Starts the app ($1) on a picture to edit, an 800 x 600 one of one colour ($E2E_TMP/shot.png, written on
# the first start), and waits for the main window and the picture decoded in it; E2E_WIN is the window.
e2e_start_with_shot() {
  local shot="$E2E_TMP/shot.png"
  [ -f "$shot" ] || python3 "$(dirname "${BASH_SOURCE[0]}")/../media/make_png.py" "$shot" 800 600 2266aa
  e2e_start_app "$1" "$shot"
  e2e_wait_main_window
  e2e_wait_log "decoded: 800 x 600"
}

# The demo design (a 1600 x 1000 screenshot, styled) through the test control, drawn.
e2e_open_demo() {
  echo demo >&3
  e2e_wait_log "decoded: 1600 x 1000"
  sleep 1
}

# A private 1280 x 850 display with the app ($1) started on it under test control and showing the demo
# design; E2E_WIN is its window.
e2e_start_demo_window() {
  e2e_start_xvfb 1280x850x24
  e2e_window_settings "$1"
  e2e_start_controlled "$1"
  e2e_wait_main_window
  e2e_open_demo
}

# Copies the design through the test control and waits for this copy's own log line; E2E_COPIED is the
# file the clipboard's file list names.
E2E_COPIES=0
e2e_copy_file() {
  local uri _
  E2E_COPIES=$((E2E_COPIES + 1))
  echo copy >&3
  wait_count 'EditorController: copied: ' "$E2E_COPIES" "copy $E2E_COPIES did not finish"
  uri=$(xclip -selection clipboard -t text/uri-list -o | tr -d '\r' | head -n 1)
  E2E_COPIED=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1][len("file://"):]))' "$uri")
  [ -f "$E2E_COPIED" ] || fail "copy $E2E_COPIES named no file: $uri"
}

# A click at (x, y) in the window $1, then a pause for what it opens (0.6 s unless told).
e2e_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep "${4:-0.6}"
}

# The map state of the window $1: IsViewable, IsUnMapped or IsUnviewable.
map_state() { xwininfo -id "$1" | awk -F': ' '/Map State/{print $2}'; }

# Waits up to 5 s for the window $1 to have the map state $2; fails with $3 and the state it has unless.
e2e_await_map_state() {
  for _ in $(seq 1 50); do
    [ "$(map_state "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$3: $(map_state "$1")"
}

# The side menu of the window $1 (the app bar's menu button), with its MEDIA section (open at start, as
# tall as the media panel) closed, so that the headers below it (CANVAS, MEDIA, BACKGROUND, WATERMARK,
# PRESETS, then the application section) sit at fixed places.
e2e_open_side_menu() {
  e2e_click "$1" 25 28 1.2
  e2e_click "$1" 100 139 0.8
}

# Settings of the window $1, from the application section of the side menu.
e2e_open_settings() {
  e2e_open_side_menu "$1"
  e2e_click "$1" 87 368 1.5
}

# Waits up to 10 s for the window $1 to ask for the title bar variant $2 ("dark" or "light").
e2e_await_variant() {
  for _ in $(seq 1 100); do
    xprop -id "$1" _GTK_THEME_VARIANT 2>/dev/null | grep -q "= \"$2\"" && return 0
    sleep 0.1
  done
  fail "title bar variant is not $2: $(xprop -id "$1" _GTK_THEME_VARIANT)"
}

# Waits up to 10 s for the app to end and fails unless it ended with exit status 0; $1 says how it was
# asked to end.
e2e_expect_exit() {
  local how="$1" rc=0
  for _ in $(seq 1 100); do
    kill -0 "$E2E_APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$E2E_APP_PID" 2>/dev/null && fail "$how did not end the application"
  wait "$E2E_APP_PID" || rc=$?
  [ "$rc" -eq 0 ] || fail "$how ended the application with exit status $rc"
}

# Ctrl+Q, as a user ends the app (so it closes the settings box), to the window under the pointer, or to
# the window $1 when given (focused, the pointer moved into it); fails unless the app has ended with exit
# status 0.
e2e_quit_app() {
  if [ -n "${1:-}" ]; then
    xdotool windowfocus "$1" 2>/dev/null || true
    xdotool mousemove --window "$1" 40 120
    sleep 0.2
  fi
  xdotool key ctrl+q
  e2e_expect_exit "Ctrl+Q"
}

# The window's close button as a window manager passes it on: WM_DELETE_WINDOW to the window $1.
e2e_press_close() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$1" || fail "could not ask window $1 to close"
}

# The window's close button (e2e_press_close); fails unless the app has ended with exit status 0.
e2e_close_window() {
  e2e_press_close "$1"
  e2e_expect_exit "Closing the window"
}
