#!/usr/bin/env bash
# Remakes the screenshots of the AppStream metadata from Vellumo's own renders, on a private X display with
# a private HOME: the empty editor is photographed, that picture is opened in the running window with
# `vellumo FILE` (editor.png), and framed by `vellumo render` (render.png). Needs Xvfb, xdotool and
# ImageMagick (scripts/install-deps.sh). Run after a build:
#   data/screenshots/make.sh [BINARY]      (default build/release/src/main/vellumo)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/data/screenshots"
bin="$(realpath "${1:-$root/build/release/src/main/vellumo}")"
source "$root/tests/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1280x800x24
"$bin" settings set skip-auth true >/dev/null
"$bin" settings set window-width 1280 >/dev/null
"$bin" settings set window-height 800 >/dev/null

e2e_start_app "$bin"
win=$(e2e_wait_window "Vellumo")
e2e_wait_log "MainScreenController: onReady"
sleep 3 # the welcome animations settle
import -window "$win" "$E2E_TMP/empty.png"

"$bin" "$E2E_TMP/empty.png"
e2e_wait_log "decoded: "
sleep 3
import -window "$win" -strip "$out/editor.png"

"$bin" render "$E2E_TMP/empty.png" -o "$E2E_TMP/render.png" -q low -b 32 2>/dev/null
convert "$E2E_TMP/render.png" -strip "$out/render.png"
identify -format '%f: %wx%h\n' "$out/editor.png" "$out/render.png"
