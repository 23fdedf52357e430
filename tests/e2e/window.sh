#!/usr/bin/env bash
# The real binary: terminal commands answer without a window, no display gives one clear line, and under
# a private X display the window opens at 1000 x 850 with a minimum size of 400 x 700, and asks the window
# manager for a title bar that follows the theme (dark by default, light after `settings set theme light`);
# a second start shows the running window instead of opening another; Ctrl+Q ends it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin="$1"
e2e_setup

"$bin" --version | grep -q '^Vellumo '
"$bin" --help | grep -q -- '--version'
set +e
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin" 2>&1); rc=$?
set -e
[ "$rc" -ne 0 ] || fail "no display should exit non-zero"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "no display should print one line, got: $out"
grep -q "no display" <<<"$out" || fail "unexpected message: $out"

e2e_start_xvfb
e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
geometry=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w"x"h}')
[ "$geometry" = "1000x850" ] || fail "window is $geometry, expected 1000x850"
# Without a window manager nothing enforces the minimum, so check the size hints the window gives one.
xprop -id "$win" WM_NORMAL_HINTS | grep -q "program specified minimum size: 400 by 700" \
  || fail "minimum size hint is not 400x700: $(xprop -id "$win" WM_NORMAL_HINTS)"

# The title bar's variant is set once the first frame is drawn.
e2e_await_variant "$win" dark
e2e_quit_app "$win"
"$bin" settings set theme light >/dev/null
e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
e2e_await_variant "$win" light

# A second start shows the running window and ends at once, leaving the settings to the first.
e2e_wait_log "MainScreenController: onReady"
timeout 10 "$bin" >"$E2E_TMP/second.log" 2>&1 || fail "the second start did not end by itself: $(cat "$E2E_TMP/second.log")"
e2e_wait_log "window shown for another start"
[ "$(xdotool search --onlyvisible --name '^Vellumo$' | wc -l)" -eq 1 ] || fail "a second window opened"

# Ctrl+Q ends the application (without a window manager the keys go to the window under the pointer).
xdotool mousemove --window "$win" 500 300
e2e_quit_app
pass
