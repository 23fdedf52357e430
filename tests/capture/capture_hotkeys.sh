#!/usr/bin/env bash
# The capture hotkeys on a private X display with the real binary: E with nothing imported, F (full
# screen), P (region with the window hidden: drag 100,100 -> 500,400), Escape in the overlay, O (region,
# window kept), C (copy as a file list), W (a window with a client-side shadow).
set -euo pipefail
here="$(dirname "$0")"
source "$here/../e2e/lib.sh"
source "$here/capture_lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x900x24
capture_map_super
# A backdrop of a known colour below everything (Xvfb paints its root black whatever it is told):
# wherever the application window is not, a capture shows exactly this colour.
root_colour=2a7fff
start_test_window 0 0 1280 900 0 "$root_colour" >/dev/null

e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
e2e_wait_log "AppService: registerHotKeys"
support="$XDG_DATA_HOME/Vellumo/Vellumo"

# E on an empty canvas: "not ready", nothing written.
capture_hotkey e
e2e_wait_log "AppService: not ready"
[ "$(log_count 'AppService: export')" -eq 1 ] || fail "export handler ran $(log_count 'AppService: export') times"
[ -z "$(find "$HOME" -name '*.png' -print -quit)" ] || fail "E wrote a file: $(find "$HOME" -name '*.png')"

# F: the whole display, imported on a 4:3 canvas with the border in the capture's top-left colour.
capture_hotkey f
wait_count "ScreenshotService: imported" 1
line=$(grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1)
file=$(imported_file "$line")
[[ "$(basename "$file")" =~ ^screenshot_[0-9]{13}\.png$ ]] || fail "capture file name: $file"
[ "$(dirname "$file")" = "$support" ] || fail "capture not in the support directory: $file"
[ "$(picture_size "$file")" = "1280x900" ] || fail "full capture is $(picture_size "$file")"
grep -q "media 1280 x 900, canvas 1280 x 960" <<<"$line" || fail "not a 4:3 canvas: $line"
top_left=$(pixel_at "$file" 0 0)
grep -q "border colour #ff$top_left" <<<"$line" || fail "border is not the top-left colour $top_left: $line"
map_state "$win" | grep -q IsViewable || fail "window not shown after F"

# P: the window goes away, the overlay freezes the screen, a drag selects 400 x 300 of the root.
xdotool mousemove 100 100
capture_hotkey p
wait_count "X11CaptureFacility: overlay ready for region" 1
[ "$(map_state "$win")" = "IsUnMapped" ] || fail "window still on screen during P: $(map_state "$win")"
xdotool mousedown 1 mousemove 300 250 mousemove 500 400
keep_screen overlay-region-dragging
xdotool mouseup 1
wait_count "ScreenshotService: imported" 2
line=$(grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1)
grep -q "media 400 x 300, canvas 400 x 300" <<<"$line" || fail "region import: $line"
file=$(imported_file "$line")
[ "$(picture_size "$file")" = "400x300" ] || fail "region capture is $(picture_size "$file")"
[ "$(picture_colours "$file")" = "$root_colour" ] || fail "the hidden window is in the picture: $(picture_colours "$file" | head)"
map_state "$win" | grep -q IsViewable || fail "window not shown again after P"

# Escape cancels: the window comes back, nothing is captured or imported.
captures=$(ls "$support" | wc -l)
capture_hotkey p
wait_count "X11CaptureFacility: overlay ready for region" 2
xdotool key Escape
wait_count "ScreenshotService: capture cancelled" 1
map_state "$win" | grep -q IsViewable || fail "window not shown after Escape"
[ "$(ls "$support" | wc -l)" -eq "$captures" ] || fail "a cancelled capture wrote a file"
[ "$(log_count 'ScreenshotService: imported')" -eq 2 ] || fail "a cancelled capture imported something"

# O keeps the window on screen while the overlay is up.
capture_hotkey o
wait_count "X11CaptureFacility: overlay ready for region" 3
map_state "$win" | grep -q IsViewable || fail "O hid the window"
xdotool key Escape
wait_count "ScreenshotService: capture cancelled" 2

# C: the design is still the 400 x 300 capture; its rendering lands on the clipboard as a file list.
capture_hotkey c
e2e_wait_log "EditorController: copied: "
targets=$(xclip -selection clipboard -t TARGETS -o)
grep -qx "text/uri-list" <<<"$targets" || fail "clipboard has no file list: $targets"
uri=$(xclip -selection clipboard -t text/uri-list -o | tr -d '\r' | head -n 1)
copied="${uri#file://}"
[ -f "$copied" ] || fail "clipboard file missing: $uri"
[ "$(identify -format '%m' "$copied")" = "PNG" ] || fail "clipboard file is not PNG"
# Canvas 400 x 300 at pixel ratio (100 - 90 + 100) / 100 = 1.1.
[ "$(picture_size "$copied")" = "440x330" ] || fail "copied design is $(picture_size "$copied")"

# W: the window under the pointer, without the shadow it draws around itself, radius and border 0.
start_test_window 300 200 360 280 20 >/dev/null
xdotool mousemove 480 340
capture_hotkey w
wait_count "X11CaptureFacility: overlay ready for windowNoShadow" 1
keep_screen overlay-window-highlight
xdotool click 1
wait_count "ScreenshotService: imported" 3
line=$(grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1)
grep -q "media 320 x 240, canvas 320 x 240, border colour #[0-9a-f]*, radius 0, border width 0" <<<"$line" \
  || fail "window import: $line"
file=$(imported_file "$line")
[ "$(picture_colours "$file")" = "ff0000" ] || fail "window capture holds more than the content: $(picture_colours "$file" | head)"
map_state "$win" | grep -q IsViewable || fail "window not shown after W"
e2e_quit_app "$win"
pass
