#!/usr/bin/env bash
# The save dialog in the real window, with the keyboard only: Ctrl+S puts the focus in the name field,
# so Enter saves at once, also in an empty folder; a full path typed as the name writes there; the next
# export's dialog opens where the last one saved, also after a restart (the setting "export-folder").
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin="$1"
e2e_setup
mkdir -p "$E2E_TMP/empty" "$E2E_TMP/out"
e2e_start_xvfb 1280x850x24
e2e_window_settings "$bin"
"$bin" settings set export-folder "$E2E_TMP/empty" >/dev/null
e2e_start_controlled "$bin"
e2e_wait_main_window
e2e_open_demo
win="$E2E_WIN"

# Ctrl+S, then waits for the n-th save dialog to be open (the export renders first).
save_dialog() {
  xdotool key ctrl+s
  wait_count 'MediaController: save dialog ' "$1" "save dialog $1 did not open"
  sleep 0.6
}

# Waits for the n-th finished desktop export.
exported() {
  wait_count 'done exporting: desktop' "$1" "export $1 did not finish"
  # (and the dialog's fade-out over: a modal popup holds the window's shortcuts back)
  sleep 0.5
}

# 1. An empty folder: Ctrl+S, Enter.
# A click on the app bar's empty middle makes the window the active one, which its shortcuts need.
e2e_click "$win" 640 28 0.3
save_dialog 1
xdotool key Return
exported 1
[ "$(ls "$E2E_TMP/empty" | grep -c '^Vellumo-.*\.png$')" -eq 1 ] || fail "nothing saved in the empty folder: $(ls -la "$E2E_TMP/empty")"

# 2. A full path typed over the suggested name.
save_dialog 2
xdotool key ctrl+a
xdotool type --delay 20 "$E2E_TMP/out/typed.png"
xdotool key Return
exported 2
[ -f "$E2E_TMP/out/typed.png" ] || fail "the typed path was not written: $(ls -la "$E2E_TMP/out")"
identify "$E2E_TMP/out/typed.png" >/dev/null || fail "typed.png is no picture"

# 3. After a restart the dialog opens in that folder: a bare name lands there.
e2e_quit_app
exec 3>&-
rm -f "$E2E_TMP/control"
e2e_start_controlled "$bin"
e2e_wait_main_window
e2e_open_demo
win="$E2E_WIN"
# A click on the app bar's empty middle makes the window the active one, which its shortcuts need.
e2e_click "$win" 640 28 0.3
save_dialog 1
xdotool key ctrl+a
xdotool type --delay 20 "again.png"
xdotool key Return
exported 1
[ -f "$E2E_TMP/out/again.png" ] || fail "the remembered folder was not used: $(ls -la "$E2E_TMP/out" "$E2E_TMP/empty")"

e2e_quit_app
exec 3>&-
[ "$("$bin" settings get export-folder)" = "$E2E_TMP/out" ] || fail "export-folder is $("$bin" settings get export-folder)"
pass
