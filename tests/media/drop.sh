#!/usr/bin/env bash
# Drag and drop through the real X drag protocol between two processes: a small drag source (playing the
# file manager) drags files onto the editor. Of three dropped files only the first is imported; a dropped
# text file ends in the decode error. With E2E_KEEP=DIR the editor is photographed while the drag hovers
# (the drop zone then reads "Don't be shy. Drop it now 😎").
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
bin="$1"
source_bin="${VELLUMO_DRAG_SOURCE:?the drag source program}"
e2e_setup
e2e_start_xvfb 1600x1000x24
"$bin" settings set skip-auth true >/dev/null

python3 "$here/make_png.py" "$E2E_TMP/first.png" 320 200 3366cc
python3 "$here/make_png.py" "$E2E_TMP/second.png" 100 100 cc3366
python3 "$here/make_png.py" "$E2E_TMP/third.png" 50 50 33cc66
echo "just some notes" >"$E2E_TMP/notes.png"

e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
xdotool windowmove "$win" 400 0
e2e_wait_log "MainScreenController: onReady"

# Drags the given files from the source window (top left) to the middle of the editor and drops them
# there. With E2E_KEEP set, the editor is photographed while the drag hovers over it.
drag_files() {
  "$source_bin" "$@" >"$E2E_TMP/source.log" 2>&1 &
  local pid=$!
  E2E_PIDS+=($pid)
  e2e_wait_window "drag-source" >/dev/null
  xdotool mousemove 100 100 mousedown 1
  sleep 0.3
  for x in 300 500 700 850 900; do xdotool mousemove "$x" 420; sleep 0.2; done
  # The target must have answered the drag's last position before the drop, or the source cancels it.
  sleep 1
  if [ -n "${E2E_KEEP:-}" ]; then import -window root -crop 1000x850+400+0 "$E2E_KEEP/hover.png"; fi
  xdotool mouseup 1
  # The source says "drag ended" before it has answered the editor's request for the dropped data, so
  # it stays alive until the editor has taken the drop (end_drag, after the "dropped:" line).
  source_pid=$pid
}

end_drag() {
  kill "$source_pid" 2>/dev/null || true
}

drag_files "$E2E_TMP/first.png" "$E2E_TMP/second.png" "$E2E_TMP/third.png"
e2e_wait_log "dropped: $E2E_TMP/first.png"
end_drag
e2e_wait_log "decoded: 320 x 200"
grep -q "second.png\|third.png" "$E2E_LOG" && fail "more than the first file was imported"

drag_files "$E2E_TMP/notes.png"
e2e_wait_log "dropped: $E2E_TMP/notes.png"
end_drag
e2e_wait_log "decode error: "
e2e_quit_app "$win"
pass
