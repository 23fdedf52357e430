#!/usr/bin/env bash
# "Open with Vellumo" and the desktop entry's actions against the real binary on a private X display:
# while Vellumo runs, `vellumo shot.png` (a relative path, from another folder) hands the picture to the
# running window, which imports it and comes forward, and the second process ends at once; a file that is
# no picture ends in the decode error there; a name that is not UTF-8 arrives as it is; a missing file is refused by the second start itself;
# `vellumo --capture screen` (the "Capture screen" action) captures into the running window. A first
# start with a file opens it once its window is up. The window's class is the installed entry's
# StartupWMClass, so the shell shows the entry's icon for it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
bin="$1"
entry="${VELLUMO_DESKTOP_ENTRY:?the configured desktop entry}"
e2e_setup
e2e_start_xvfb 1280x900x24
"$bin" settings set skip-auth true >/dev/null
mkdir -p "$E2E_TMP/pictures" "$E2E_TMP/elsewhere"
python3 "$here/../media/make_png.py" "$E2E_TMP/pictures/shot one.png" 320 200 3366cc
python3 "$here/../media/make_png.py" "$E2E_TMP/pictures/first.png" 240 120 cc3366
echo "just some notes" >"$E2E_TMP/pictures/notes.png"

e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
e2e_wait_log "MainScreenController: onReady"
class=$(grep -m1 '^StartupWMClass=' "$entry" | cut -d= -f2)
xprop -id "$win" WM_CLASS | grep -q "\"$class\"\$" || fail "WM_CLASS $(xprop -id "$win" WM_CLASS) is not $class"

# How much of the window shows the colour of the picture to open (none before the import).
colour_pixels() {
  import -window "$win" "$E2E_TMP/window.png"
  convert "$E2E_TMP/window.png" -fill black +opaque '#3366cc' -fill white -opaque '#3366cc' \
    -format '%[fx:int(mean*w*h)]' info:
}
before=$(colour_pixels)
[ "$before" -lt 100 ] || fail "the empty editor already shows the picture's colour ($before pixels)"

# The second start with a file, as a file manager runs it (from another working folder).
(cd "$E2E_TMP/pictures" && timeout 10 "$bin" "shot one.png" >"$E2E_TMP/second.log" 2>&1) \
  || fail "the second start did not end by itself: $(cat "$E2E_TMP/second.log")"
e2e_wait_log "LaunchRequests: open: $E2E_TMP/pictures/shot one.png"
e2e_wait_log "decoded: 320 x 200"
e2e_wait_log "window shown for another start"
[ "$(xdotool search --onlyvisible --name '^Vellumo$' | wc -l)" -eq 1 ] || fail "a second window opened"
# The picture is on the canvas: its colour fills part of the window.
pixels=0
for _ in $(seq 1 50); do
  pixels=$(colour_pixels)
  [ "$pixels" -gt 5000 ] && break
  sleep 0.2
done
[ "$pixels" -gt 5000 ] || fail "the imported picture's colour covers only $pixels pixels of the window"

# Not a picture: the running window reports the decode error; nothing new is imported.
(cd "$E2E_TMP/elsewhere" && timeout 10 "$bin" "$E2E_TMP/pictures/notes.png") || fail "second start with notes.png"
e2e_wait_log "decode error: "

# A name that is not UTF-8 reaches the running window byte for byte.
odd=$(printf 'caf\xe9.png')
python3 "$here/../media/make_png.py" "$E2E_TMP/pictures/$odd" 64 48 33cc66
(cd "$E2E_TMP/pictures" && timeout 10 "$bin" "$odd") || fail "second start with a name that is not UTF-8"
e2e_wait_log "decoded: 64 x 48"

# A missing file never reaches the window: the second start says so and ends with 2.
set +e
out=$(timeout 10 "$bin" "$E2E_TMP/pictures/missing.png" 2>&1); rc=$?
set -e
[ "$rc" -eq 2 ] || fail "a missing file gave exit status $rc: $out"
grep -q "no such file" <<<"$out" || fail "unexpected message: $out"
grep -q "missing.png" "$E2E_LOG" && fail "the missing file reached the running window"

# The "Capture screen" action: the running window captures the whole screen and imports it.
timeout 10 "$bin" --capture screen || fail "the capture request did not end by itself"
e2e_wait_log "LaunchRequests: capture: screen"
e2e_wait_log "decoded: 1280 x 900"

e2e_quit_app "$win"

# A first start with a file opens it once the window is up.
e2e_start_app "$bin" "$E2E_TMP/pictures/first.png"
e2e_wait_window "Vellumo" >/dev/null
e2e_wait_log "LaunchRequests: open: $E2E_TMP/pictures/first.png"
e2e_wait_log "decoded: 240 x 120"
e2e_quit_app "$(e2e_wait_window Vellumo)"
pass
