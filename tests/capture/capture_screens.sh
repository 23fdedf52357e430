#!/usr/bin/env bash
# Capture on several monitors of different sizes, places and pixel ratios (RandR monitors on one private
# display, a ratio per screen through QT_SCREEN_SCALE_FACTORS): for each layout a picture that tells every
# pixel's place is shown on the root, and a region dragged across two screens, the screen under the
# pointer and (in one layout) all screens together are compared pixel for pixel with that picture at the
# place asked; the editor imports each at its pixel size.
set -euo pipefail
here="$(dirname "$0")"
source "$here/../e2e/lib.sh"
source "$here/capture_lib.sh"
bin="$1"
e2e_setup

# Drags from (x1, y1) to (x2, y2) (native pixels, the second point on another screen) in a region
# capture and checks the picture against the pattern's cut.
check_region() {
  local x1="$1" y1="$2" x2="$3" y2="$4" n file cut diff w h
  w=$((x2 > x1 ? x2 - x1 : x1 - x2)) h=$((y2 > y1 ? y2 - y1 : y1 - y2))
  n=$(($(log_count "ScreenshotService: imported") + 1))
  xdotool mousemove "$x1" "$y1"
  "$bin" --capture region
  wait_count "X11CaptureFacility: overlay ready for region" "$n"
  xdotool mousedown 1 mousemove $(((x1 + x2) / 2)) $(((y1 + y2) / 2)) mousemove "$x2" "$y2"
  # A screen at a fractional ratio paints its first frames a moment later.
  [ -z "${SHOT:-}" ] || [ -z "${CAPTURE_ARTIFACTS:-}" ] || { sleep 1; keep_screen "$SHOT"; }
  xdotool mouseup 1
  wait_count "ScreenshotService: imported" "$n"
  file=$(imported_file)
  cut="${w}x$h+$((x1 < x2 ? x1 : x2))+$((y1 < y2 ? y1 : y2))"
  diff=$(capture_differences "$file" "$E2E_TMP/pattern.ppm" "$cut")
  [ "$diff" = "0" ] || fail "$ROW: region $cut differs in $diff pixels"
  grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1 | grep -q "media $w x $h," ||
    fail "$ROW: the editor did not import the region at its pixel size"
}

# A full-screen capture with the pointer at (x, y) (native pixels): exactly the screen WxH+X+Y. With a
# fourth argument, after a countdown of that many seconds, which must not be in the picture.
check_screen() {
  local x="$1" y="$2" cut="$3" delay="${4:-}" n file diff
  n=$(($(log_count "ScreenshotService: imported") + 1))
  # A full-screen capture keeps the window in the picture; it is taken off the screen first, so that the
  # whole picture is known.
  xdotool windowunmap --sync "$E2E_WIN"
  xdotool mousemove "$x" "$y"
  if [ -n "$delay" ]; then
    "$bin" --capture screen --delay "$delay"
    wait_count "ScreenshotService: countdown: $delay" 1
    sleep 0.3
    keep_screen "countdown-$ROW"
  else
    "$bin" --capture screen
  fi
  wait_count "ScreenshotService: imported" "$n"
  xdotool windowmap --sync "$E2E_WIN"
  file=$(imported_file)
  diff=$(capture_differences "$file" "$E2E_TMP/pattern.ppm" "$cut")
  [ "$diff" = "0" ] || fail "$ROW: screen $cut under the pointer differs in $diff pixels"
}

# One layout: its name, size, the ratios (QT_SCREEN_SCALE_FACTORS), then the monitors.
start_row() {
  ROW="$1" size="$2"
  export QT_SCREEN_SCALE_FACTORS="$3"
  shift 3
  export E2E_LOG="$E2E_TMP/app-$ROW.log"
  capture_start_monitors "$size" "$@"
  capture_show_pattern "$size" "$E2E_TMP/pattern.ppm"
  e2e_start_app "$bin"
  e2e_wait_main_window
}

end_row() {
  xdotool mousemove --window "$E2E_WIN" 50 50
  e2e_quit_app
  kill "${E2E_PIDS[@]}" 2>/dev/null || true
  E2E_PIDS=()
}

"$bin" settings set skip-auth true >/dev/null
"$bin" settings set window-width 400 >/dev/null
"$bin" settings set window-height 300 >/dev/null

# Two screens side by side, the right one smaller and lower; ratios 1 and 1.25.
start_row side-1-1.25 2304x900 "A=1;B=1.25" A:1280x800+0+0 B:1024x768+1280+132
SHOT=overlay-ratio-1-and-1.25 check_region 1100 500 1500 700
check_screen 1700 400 1024x768+1280+132 1
end_row

# Ratios 2 and 1.5, the left screen lower; the drag goes right to left and up.
start_row side-2-1.5 2560x1100 "A=2;B=1.5" A:1280x800+0+300 B:1280x1024+1280+0
SHOT=overlay-ratio-2-and-1.5 check_region 1501 401 1001 801
check_screen 200 600 1280x800+0+300
end_row

# Three screens in a row at 1.25, 2 and 1, with every screen taken at once as the full screen, and a
# window with rounded corners taken without the desktop behind it.
"$bin" settings set capture-all-screens true >/dev/null
"$bin" settings set capture-window-transparent true >/dev/null
start_row three-1.25-2-1 3104x1000 "A=1.25;B=2;C=1" A:1024x768+0+232 B:1280x720+1024+0 C:800x600+2304+400
check_region 900 300 1111 701
check_region 2200 450 2403 651
xdotool windowunmap --sync "$E2E_WIN"
"$bin" --capture screen
wait_count "ScreenshotService: imported" 3
xdotool windowmap --sync "$E2E_WIN"
file=$(imported_file)
# Where no screen is, the picture is black; elsewhere it is the screens' own pixels.
pattern="$E2E_TMP/pattern.ppm"
convert -size 3104x1000 xc:black \
  \( "$pattern" -crop 1024x768+0+232 \) -geometry +0+232 -composite \
  \( "$pattern" -crop 1280x720+1024+0 \) -geometry +1024+0 -composite \
  \( "$pattern" -crop 800x600+2304+400 \) -geometry +2304+400 -composite "$E2E_TMP/all.png"
diff=$(capture_differences "$file" "$E2E_TMP/all.png" 3104x1000+0+0)
[ "$diff" = "0" ] || fail "all screens differ in $diff pixels"

# A window cut to rounded corners (SHAPE) on the screen at ratio 2: outside its outline the picture is
# transparent, inside it is the window's own colour and nothing of the desktop.
TESTWINDOW_ROUND=24 start_rounded_window 1100 100 300 200 0 00ff00
cut="$TEST_WINDOW_CUT"
xdotool mousemove 1250 200
"$bin" --capture window
wait_count "X11CaptureFacility: overlay ready for windowNoShadow" 1
xdotool click 1
wait_count "ScreenshotService: imported" 4
file=$(imported_file)
[ -z "${CAPTURE_ARTIFACTS:-}" ] || cp "$file" "$CAPTURE_ARTIFACTS/window-without-desktop.png"
[ "$(picture_size "$file")" = "300x200" ] || fail "rounded window: $(picture_size "$file")"
clear=$(transparent_pixels "$file")
[ "$clear" = "$cut" ] || fail "rounded window: $clear transparent pixels, the outline cuts $cut"
opaque=$(convert "$file" -alpha extract -threshold 99% -format '%[fx:int(mean*w*h+0.5)]' info:)
[ "$opaque" = "$((300 * 200 - cut))" ] || fail "rounded window: $opaque opaque pixels of $((300 * 200 - cut))"
colours=$(picture_colours "$file" 00ff00)
[ "$colours" = "00ff00" ] || fail "the desktop shows in the rounded window's picture: $colours"
grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1 | grep -q "radius 0, border width 0" ||
  fail "the window was not imported as it is"

# A 32-bit window that paints its own rounded corners with alpha (as under a compositor): its own
# pixels, transparent where it drew nothing.
TESTWINDOW_ARGB=20 start_rounded_window 2400 500 240 160 0 3366ff
cut="$TEST_WINDOW_CUT"
xdotool mousemove 2500 580
"$bin" --capture window
wait_count "X11CaptureFacility: overlay ready for windowNoShadow" 2
xdotool click 1
wait_count "ScreenshotService: imported" 5
grep -q "X11CaptureFacility: window without the desktop: its own pixels" "$E2E_LOG" ||
  fail "the 32-bit window's own pixels were not read"
file=$(imported_file)
[ "$(picture_size "$file")" = "240x160" ] || fail "32-bit window: $(picture_size "$file")"
clear=$(transparent_pixels "$file")
[ "$clear" = "$cut" ] || fail "32-bit window: $clear transparent pixels, it left $cut"
colours=$(picture_colours "$file" 3366ff)
[ "$colours" = "3366ff" ] || fail "the desktop shows in the 32-bit window's picture: $colours"
[ -z "${CAPTURE_ARTIFACTS:-}" ] || { sleep 1; keep_screen editor-window-without-desktop; }
end_row
"$bin" settings set capture-all-screens false >/dev/null
"$bin" settings set capture-window-transparent false >/dev/null

# Stacked: ratio 1.5 above 1, the lower screen set in; the drag goes down across the edge.
start_row stacked-1.5-1 1280x1568 "A=1.5;B=1" A:1280x800+0+0 B:1024x768+128+800
check_region 300 700 601 901
check_screen 600 1200 1024x768+128+800
end_row
pass
