#!/usr/bin/env bash
# The annotation tools in the real window, by mouse and keyboard: on the demo design a rectangle and an
# arrow are dragged with the shape tool, a text is added and typed, and Ctrl+Z takes the text away again
# (typing and all, one step). The copies exported before and after the undo are probed: the shapes are
# where they were dragged (in the export's pixels) in the shape colour, the text is there before the undo
# and gone after it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin="$1"
e2e_setup
e2e_start_demo_window "$bin"
win="$E2E_WIN"

click() { e2e_click "$win" "$@"; }
# A drag as a hand makes it: press, eight moves, release.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 i
  xdotool mousemove --window "$win" "$x1" "$y1" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$win" $((x1 + (x2 - x1) * i / 8)) $((y1 + (y2 - y1) * i / 8))
    sleep 0.03
  done
  xdotool mouseup 1
  sleep 0.4
}
# "WxH+X+Y COUNT": the box around the pixels of one colour, and how many there are.
probe() {
  convert "$1" -alpha off -fuzz 1% -fill '#FF00FF' -opaque "$2" -fuzz 0 -fill black +opaque '#FF00FF' \
    -format '%@ %[fx:round(mean.r*w*h)]' info: 2>/dev/null
}
count() { probe "$1" "$2" | awk '{print $2}'; }

# The demo's own pixels in the two colours, before anything is drawn.
e2e_copy_file
base="$E2E_COPIED"
base_shape=$(count "$base" '#FFCA28')
base_text=$(count "$base" '#FFC107')

# The annotations tab; the shape chip, its rectangle segment, the sheet closed; a drag.
click 830 811
click 248 743 1
click 525 703 0.4
xdotool key Escape
sleep 0.8
drag 300 120 500 240
# Again for an arrow.
click 248 743 1
click 605 703 0.4
xdotool key Escape
sleep 0.8
drag 800 600 640 400
# The text chip: a larger size, Add Text, typing, Escape.
click 159 743 1
click 676 783 0.4
click 781 545 1
xdotool type --delay 60 "Hello"
sleep 0.3
xdotool key Escape
sleep 0.5

e2e_copy_file
with_text="$E2E_COPIED"
text_pixels=$(count "$with_text" '#FFC107')
[ "$text_pixels" -gt $((base_text + 200)) ] || fail "the typed text is not in the export ($text_pixels pixels)"

xdotool key ctrl+z
sleep 0.5
e2e_copy_file
after_undo="$E2E_COPIED"
[ "$(count "$after_undo" '#FFC107')" -le "$base_text" ] || fail "the text is still there after Ctrl+Z"

# The shapes (the shape colour is amber 400 after the import's reset) lie where they were dragged: the
# canvas (1600 x 1200) is shown at (222.3, 56), 837.3 wide; the export is the canvas at its pixel ratio.
read -r box shape_pixels <<<"$(probe "$after_undo" '#FFCA28')"
[ "$shape_pixels" -gt $((base_shape + 5000)) ] || fail "the shapes are missing from the export ($shape_pixels pixels)"
width=$(identify -format '%w' "$after_undo")
python3 - "$box" "$width" <<'PY' || fail "the shapes are not where they were drawn: $box"
import re, sys
w, h, x, y = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[1]).groups())
scale = int(sys.argv[2]) / 837.3
half = 5 * int(sys.argv[2]) / 1600           # half the stroke width of 10 canvas pixels
def at(sx, sy): return ((sx - 222.3) * scale, (sy - 56) * scale)
left, top = at(300, 120)                      # the rectangle's top-left corner
right, bottom = at(800, 600)                  # the arrow's tail
want = (left - half, top - half, right + half, bottom + half)
got = (x, y, x + w, y + h)
slack = 4 * scale
sys.exit(0 if all(abs(a - b) <= slack for a, b in zip(want, got)) else 1)
PY

e2e_quit_app "$win"
exec 3>&-
pass
