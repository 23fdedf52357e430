#!/usr/bin/env bash
# The settings screen in the real window: opened from the side menu on a 1280 x 850 window (a dialog there),
# "ultra" chosen with the mouse and "light" with the keyboard; the title bar turns light at once, both values
# are in the settings box when the window ends, and the next start opens light.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x850x24
"$bin" settings set skip-auth true >/dev/null
"$bin" settings set window-width 1280 >/dev/null
"$bin" settings set window-height 850 >/dev/null

await_variant() {
  for _ in $(seq 1 100); do
    xprop -id "$1" _GTK_THEME_VARIANT 2>/dev/null | grep -q "= \"$2\"" && return 0
    sleep 0.1
  done
  fail "title bar variant is not $2: $(xprop -id "$1" _GTK_THEME_VARIANT)"
}
setting() { "$bin" settings get "$1"; }

e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
e2e_wait_log "MainScreenController: onReady"
await_variant "$win" dark
sleep 1
# The menu button; the MEDIA section (open at start, its height that of the media panel) is closed so the
# application section sits at a fixed place (below the closed CANVAS, MEDIA, BACKGROUND, WATERMARK and
# PRESETS headers); then "Settings" in it.
xdotool mousemove --window "$win" 25 28 click 1
sleep 1.2
xdotool mousemove --window "$win" 100 139 click 1
sleep 0.8
xdotool mousemove --window "$win" 87 368 click 1
sleep 1.5
# Export settings (third section) opens; its chips sit under the header: ultra is the fourth.
xdotool mousemove --window "$win" 640 212 click 1
sleep 0.6
xdotool mousemove --window "$win" 640 275 click 1
sleep 0.3

# The theme section (first) by keyboard: its header is pressed, then Tab to the rows and Space on "Light".
xdotool mousemove --window "$win" 640 108 click 1
sleep 0.6
xdotool key Tab Tab Tab space
e2e_wait_log "SettingsScreenController: theme: light"
await_variant "$win" light
# The settings box is the running window's until it ends (Ctrl+Q, so it closes the box as a user would).
xdotool mousemove --window "$win" 1100 600
xdotool key ctrl+q
for _ in $(seq 1 50); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$E2E_APP_PID" 2>/dev/null && fail "Ctrl+Q did not end the application"
[ "$(setting pixel-ratio)" = "200" ] || fail "pixel-ratio is $(setting pixel-ratio) after choosing ultra"
[ "$(setting theme)" = "light" ] || fail "theme is $(setting theme)"

e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
await_variant "$win" light
e2e_wait_log "MainScreenController: onReady"
pass
