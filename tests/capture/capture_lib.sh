# Shared steps of the capture end-to-end tests: the helpers' folder, test windows, monitors, and reading
# pictures with ImageMagick.

CAPTURE_HELPERS="${CAPTURE_HELPERS:?the test helpers folder (CAPTURE_HELPERS) is not set}"

# Starts capture_testwindow with the given arguments and prints its window id once it is on screen.
start_test_window() {
  local out
  out=$(mktemp "$E2E_TMP/window.XXXXXX")
  "$CAPTURE_HELPERS/capture_testwindow" "$@" >"$out" &
  E2E_PIDS+=($!)
  for _ in $(seq 1 100); do
    [ -s "$out" ] && { head -n 1 "$out"; return 0; }
    sleep 0.1
  done
  fail "test window $* did not appear"
}

picture_size() { identify -format '%wx%h' "$1"; }
# The distinct colours of a picture as rrggbb, one per line: its alpha left out, or with $2 (rrggbb) the
# picture laid on that colour first.
picture_colours() {
  local alpha=(-alpha off)
  [ -z "${2:-}" ] || alpha=(-background "#$2" -alpha remove)
  convert "$1" "${alpha[@]}" -unique-colors -depth 8 txt:- | awk 'NR>1{print tolower(substr($3,2,6))}'
}
# How many pixels of a picture are wholly transparent.
transparent_pixels() { convert "$1" -alpha extract -threshold 0 -negate -format '%[fx:int(mean*w*h+0.5)]' info:; }
pixel_at() { convert "$1" -alpha off -depth 8 -format "%[hex:p{$2,$3}]" info: | tr 'A-F' 'a-f' | cut -c1-6; }

# Starts capture_testwindow as a window with rounded corners (TESTWINDOW_ROUND or TESTWINDOW_ARGB in the
# environment says which kind) with the given arguments; TEST_WINDOW_CUT is then how many of its pixels
# the corners leave out, which it tells once it is on screen.
start_rounded_window() {
  local out
  out=$(mktemp "$E2E_TMP/window.XXXXXX")
  "$CAPTURE_HELPERS/capture_testwindow" "$@" >"$out" &
  E2E_PIDS+=($!)
  for _ in $(seq 1 100); do
    [ "$(wc -l <"$out")" -ge 2 ] && break
    sleep 0.1
  done
  TEST_WINDOW_CUT=$(sed -n 2p "$out")
  [ -n "$TEST_WINDOW_CUT" ] || fail "rounded test window $* did not appear"
}

# Keeps a picture of the whole display for a human to look at, when CAPTURE_ARTIFACTS names a folder.
keep_screen() {
  [ -n "${CAPTURE_ARTIFACTS:-}" ] || return 0
  mkdir -p "$CAPTURE_ARTIFACTS"
  import -window root "$CAPTURE_ARTIFACTS/$1.png"
}

# A private display of the given size (WxH) split into RandR monitors, each written NAME:WxH+X+Y; the
# first one takes over the server's only output, so that the monitors are all the screens there are.
# The server keeps them only while it does not reset, hence -noreset.
capture_start_monitors() {
  local size="$1" first=1 monitor name geometry w h x y
  shift
  e2e_start_xvfb "${size}x24" -noreset
  for monitor in "$@"; do
    name="${monitor%%:*}" geometry="${monitor#*:}"
    IFS='x+' read -r w h x y <<<"$geometry"
    xrandr --setmonitor "$name" "$w/$((w / 4))x$h/$((h / 4))+$x+$y" "$([ $first = 1 ] && echo screen || echo none)" \
      >/dev/null || fail "cannot set monitor $monitor"
    first=0
  done
  [ "$(xrandr --listmonitors | head -n 1)" = "Monitors: $#" ] || fail "monitors: $(xrandr --listmonitors)"
}

# A picture on the root window where every pixel's colour says where it is (red: x mod 256, green: y mod
# 256, blue: x / 256 and y / 256 in its two halves), so a capture that is shifted, scaled or taken from
# the wrong screen differs from the expected cut. $1 is the size (WxH), $2 the file it is kept in.
capture_show_pattern() {
  python3 - "${1%x*}" "${1#*x}" >"$2" <<'PY'
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
out = bytearray(b"P6\n%d %d\n255\n" % (w, h))
red = bytes(x & 255 for x in range(w))
blue = [((x >> 8) & 15) << 4 for x in range(w)]
for y in range(h):
    row = bytearray(3 * w)
    row[0::3] = red
    row[1::3] = bytes([y & 255]) * w
    row[2::3] = bytes(b | ((y >> 8) & 15) for b in blue)
    out += row
sys.stdout.buffer.write(out)
PY
  # display answers 1 also when it did set the root's background; a missing picture shows in the checks.
  display -window root "$2" || true
}

# How many pixels of picture $1 differ from the part WxH+X+Y of picture $2 (0 when equal; a size
# mismatch counts as a difference).
capture_differences() {
  local cut="$E2E_TMP/expected.png"
  convert "$2" -crop "$3" +repage "$cut"
  [ "$(picture_size "$1")" = "${3%%+*}" ] || { echo "size $(picture_size "$1")"; return; }
  compare -metric AE "$1" "$cut" null: 2>&1 || true
}
