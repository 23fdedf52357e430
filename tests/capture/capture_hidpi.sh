#!/usr/bin/env bash
# The region overlay at pixel ratio 2 (QT_SCALE_FACTOR=2): the selection is taken in native pixels, to
# the pixel, and the saved picture holds the screen's own pixels with no resampling (exactly the two
# colours on screen, no blend between them).
set -euo pipefail
here="$(dirname "$0")"
source "$here/../e2e/lib.sh"
source "$here/capture_lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x900x24
capture_map_super
start_test_window 0 0 1280 900 0 2a7fff >/dev/null
start_test_window 600 500 200 150 0 ff0000 >/dev/null

export QT_SCALE_FACTOR=2
e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
e2e_wait_log "AppService: registerHotKeys"
# Native pointer positions; at ratio 2 the overlay sees half of them, odd ones included.
xdotool mousemove 561 461
capture_hotkey p
wait_count "X11CaptureFacility: overlay ready for region" 1
[ "$(map_state "$win")" = "IsUnMapped" ] || fail "window still on screen during P"
xdotool mousedown 1 mousemove 700 520 mousemove 861 561
keep_screen overlay-region-ratio2
xdotool mouseup 1
wait_count "ScreenshotService: imported" 1
line=$(grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1)
file=$(imported_file "$line")
[ "$(picture_size "$file")" = "300x100" ] || fail "ratio 2 capture is $(picture_size "$file")"
colours=$(picture_colours "$file" | sort | tr '\n' ' ')
[ "$colours" = "2a7fff ff0000 " ] || fail "the capture was resampled; colours: $colours"
# The red window covers x 600..799 and y 500..560 of the selection (x 561..860, y 461..560).
red=$(convert "$file" -alpha off -fill black +opaque '#ff0000' -fill white -opaque '#ff0000' -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$red" = "12200" ] || fail "red pixels: $red, expected 200 x 61"
map_state "$win" | grep -q IsViewable || fail "window not shown again"
e2e_quit_app "$win"
pass
