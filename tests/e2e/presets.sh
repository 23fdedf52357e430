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
e2e_start_xvfb 1280x850x24
"$bin" settings set skip-auth true >/dev/null
"$bin" settings set window-width 1280 >/dev/null
"$bin" settings set window-height 850 >/dev/null
python3 "$here/../media/make_png.py" "$E2E_TMP/shot.png" 1200 700 2266aa
python3 "$here/../media/make_png.py" "$E2E_TMP/next.png" 500 400 aa2266
presets="$XDG_CONFIG_HOME/Vellumo/Vellumo/presets"

control="$E2E_TMP/control"
mkfifo "$control"
VELLUMO_TEST_CONTROL=1 "$bin" <"$control" >"$E2E_LOG" 2>&1 &
E2E_APP_PID=$!
E2E_PIDS+=($E2E_APP_PID)
exec 3>"$control"
win=$(e2e_wait_window "Vellumo")
e2e_wait_log "MainScreenController: onReady"
echo demo >&3
e2e_wait_log "decoded: 1600 x 1000"
sleep 1

# The side menu; MEDIA (open at start) closed, then PRESETS (the fifth header) opened.
xdotool mousemove --window "$win" 25 28 click 1
sleep 1.2
xdotool mousemove --window "$win" 100 139 click 1
sleep 0.8
xdotool mousemove --window "$win" 100 271 click 1
sleep 0.8
# "Save current as…" (the first button while there are no presets), the name, Enter.
xdotool mousemove --window "$win" 98 347 click 1
sleep 0.8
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
echo copy >&3
e2e_wait_log "copied: "
uri=$(xclip -selection clipboard -t text/uri-list -o | tr -d '\r' | head -n 1)
window_png="${uri#file://}"
[ -f "$window_png" ] || fail "the copied file does not exist: $uri"

"$bin" render "$E2E_TMP/shot.png" --preset "Purple demo" -o "$E2E_TMP/cli.png" 2>"$E2E_TMP/err.txt" \
  || fail "render --preset failed: $(cat "$E2E_TMP/err.txt")"
[ "$(identify -format '%wx%h' "$E2E_TMP/cli.png")" = "$(identify -format '%wx%h' "$window_png")" ] \
  || fail "sizes differ: $(identify -format '%wx%h' "$E2E_TMP/cli.png") and $(identify -format '%wx%h' "$window_png")"
# 1200 wide at 4 : 3 (the demo's canvas followed its image), at the pixel ratio (100 - 80 + 100) / 100.
[ "$(identify -format '%wx%h' "$E2E_TMP/cli.png")" = "1440x1080" ] || fail "size $(identify -format '%wx%h' "$E2E_TMP/cli.png")"
differing=$(compare -metric AE "$E2E_TMP/cli.png" "$window_png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "the command line's picture differs from the window's in $differing pixels"

# Chosen for every import (the section's last control: Off, then the presets), the next import is styled.
xdotool mousemove --window "$win" 200 439 click 1
sleep 0.8
xdotool key Down Return
sleep 0.5
echo "decode $E2E_TMP/next.png" >&3
e2e_wait_log "decoded: 500 x 400"
for _ in $(seq 1 50); do
  [ "$(grep -c 'PresetsController: applied: Purple demo' "$E2E_LOG")" -ge 2 ] && break
  sleep 0.1
done
[ "$(grep -c 'PresetsController: applied: Purple demo' "$E2E_LOG")" -ge 2 ] || fail "the import was not styled"

xdotool key ctrl+q
for _ in $(seq 1 50); do kill -0 "$E2E_APP_PID" 2>/dev/null || break; sleep 0.1; done
[ "$("$bin" settings get import-preset)" = "Purple demo" ] || fail "import-preset is $("$bin" settings get import-preset)"
exec 3>&-
pass
