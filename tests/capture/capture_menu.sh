#!/usr/bin/env bash
# A full-screen capture chosen from the app bar's capture menu, in the real window with the real X grab:
# the picture shows the window as it was before the menu opened, not the menu.
set -euo pipefail
here="$(dirname "$0")"
source "$here/../e2e/lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x850x24
e2e_window_settings "$bin"
e2e_start_controlled "$bin"
e2e_wait_main_window
e2e_open_demo
win="$E2E_WIN"

xdotool mousemove --window "$win" 640 500
sleep 0.3
import -window root "$E2E_TMP/before.png"
# The capture button, then "Full screen", the menu's third entry.
e2e_click "$win" 1097 28 0.8
import -window root "$E2E_TMP/open.png"
xdotool mousemove --window "$win" 1000 134 click 1
e2e_wait_log "ScreenshotService: captured "
shot=$(grep -o 'ScreenshotService: captured [^ ]*' "$E2E_LOG" | head -n 1 | cut -d' ' -f3)
[ -f "$shot" ] || fail "no capture file: $shot"

# Where the menu was open: it differs from before there, and the capture must not.
region=250x120+930+60
crop() { convert "$1" -crop "$region" +repage "$2"; }
crop "$E2E_TMP/before.png" "$E2E_TMP/before-menu.png"
crop "$E2E_TMP/open.png" "$E2E_TMP/open-menu.png"
crop "$shot" "$E2E_TMP/shot-menu.png"
differs() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 || true; }
open_diff=$(differs "$E2E_TMP/before-menu.png" "$E2E_TMP/open-menu.png")
[ "${open_diff%.*}" -gt 10000 ] || fail "the menu did not open where expected ($open_diff pixels differ)"
shot_diff=$(differs "$E2E_TMP/before-menu.png" "$E2E_TMP/shot-menu.png")
[ "${shot_diff%.*}" -lt 300 ] || fail "the capture shows the menu: $shot_diff of 30000 pixels differ from before it opened"

e2e_quit_app
exec 3>&-
pass
