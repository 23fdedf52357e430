#!/usr/bin/env bash
# The settings screen in the real window: opened from the side menu on a 1280 x 850 window (a dialog there),
# "ultra" chosen with the mouse and "light" with the keyboard; the title bar turns light at once, both values
# are in the settings box when the window ends, and the next start opens light.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x850x24
e2e_window_settings "$bin"
setting() { "$bin" settings get "$1"; }

e2e_start_app "$bin"
e2e_wait_main_window
win="$E2E_WIN"
e2e_await_variant "$win" dark
sleep 1
e2e_open_settings "$win"
# Export settings (third section) opens; its chips sit under the header: ultra is the fourth.
e2e_click "$win" 640 212
e2e_click "$win" 640 275 0.3

# The theme section (first) by keyboard: its header is pressed, then Tab to the rows and Space on "Light".
e2e_click "$win" 640 108
xdotool key Tab Tab Tab space
e2e_wait_log "SettingsScreenController: theme: light"
e2e_await_variant "$win" light
# The settings box is the running window's until it ends (Ctrl+Q, so it closes the box as a user would).
xdotool mousemove --window "$win" 1100 600
e2e_quit_app
[ "$(setting pixel-ratio)" = "200" ] || fail "pixel-ratio is $(setting pixel-ratio) after choosing ultra"
[ "$(setting theme)" = "light" ] || fail "theme is $(setting theme)"

e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
e2e_await_variant "$win" light
e2e_wait_log "MainScreenController: onReady"
pass
