#!/usr/bin/env bash
# Presets in the real window, and the command line on the same files: the demo design (styled by the demo)
# is saved as a preset from the side menu's PRESETS section, another screenshot is imported, the preset is
# applied with a click and the design is exported (the copy's file, rendered as an export renders);
# `vellumo render --preset` of the same screenshot gives the very same pixels. Then the preset chosen for
# every import styles the next import by itself.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin="$1"
e2e_setup
python3 "$here/../media/make_png.py" "$E2E_TMP/shot.png" 1200 700 2266aa
python3 "$here/../media/make_png.py" "$E2E_TMP/next.png" 500 400 aa2266
presets="$XDG_CONFIG_HOME/Vellumo/Vellumo/presets"
e2e_start_demo_window "$bin"
win="$E2E_WIN"

# The side menu, then PRESETS (the fifth header) opened.
e2e_open_side_menu "$win"
e2e_click "$win" 100 271 0.8
# "Save current as…" (the first button while there are no presets), the name, Enter.
e2e_click "$win" 98 347 0.8
xdotool type --delay 40 "Purple demo"
xdotool key Return
e2e_wait_log "PresetsController: saved: Purple demo"
[ -f "$presets/Purple demo.json" ] || fail "no preset file: $(ls -la "$presets")"
grep -q '"version": 1' "$presets/Purple demo.json" || fail "the preset has no format version"

echo "decode $E2E_TMP/shot.png" >&3
e2e_wait_log "decoded: 1200 x 700"
sleep 0.5
# The preset's row, now the first of the section.
xdotool mousemove --window "$win" 100 324 click 1
e2e_wait_log "PresetsController: applied: Purple demo"
sleep 0.5
e2e_copy_file
window_png="$E2E_COPIED"

"$bin" render "$E2E_TMP/shot.png" --preset "Purple demo" -o "$E2E_TMP/cli.png" 2>"$E2E_TMP/err.txt" \
  || fail "render --preset failed: $(cat "$E2E_TMP/err.txt")"
[ "$(identify -format '%wx%h' "$E2E_TMP/cli.png")" = "$(identify -format '%wx%h' "$window_png")" ] \
  || fail "sizes differ: $(identify -format '%wx%h' "$E2E_TMP/cli.png") and $(identify -format '%wx%h' "$window_png")"
# 1200 wide at 4 : 3 (the demo's canvas followed its image), at the pixel ratio (100 - 80 + 100) / 100.
[ "$(identify -format '%wx%h' "$E2E_TMP/cli.png")" = "1440x1080" ] || fail "size $(identify -format '%wx%h' "$E2E_TMP/cli.png")"
differing=$(compare -metric AE "$E2E_TMP/cli.png" "$window_png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "the command line's picture differs from the window's in $differing pixels"

# Chosen for every import (the section's last control: Off, then the presets), the next import is styled.
e2e_click "$win" 200 439 0.8
xdotool key Down Return
sleep 0.5
echo "decode $E2E_TMP/next.png" >&3
e2e_wait_log "decoded: 500 x 400"
wait_count 'PresetsController: applied: Purple demo' 2 "the import was not styled"

e2e_quit_app
[ "$("$bin" settings get import-preset)" = "Purple demo" ] || fail "import-preset is $("$bin" settings get import-preset)"
exec 3>&-
pass
