#!/usr/bin/env bash
# Ending the app from the editor, as a user does: with a picture open, Ctrl+Q and the window's close
# button each end it with exit status 0 (disposing of the services used to abort it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin="$1"
e2e_setup
python3 "$here/../media/make_png.py" "$E2E_TMP/shot.png" 800 600 2266aa
e2e_start_xvfb 1280x850x24
e2e_window_settings "$bin"

# Ctrl+Q in the editor.
e2e_start_app "$bin" "$E2E_TMP/shot.png"
e2e_wait_main_window
e2e_wait_log "decoded: 800 x 600"
xdotool mousemove --window "$E2E_WIN" 500 300
e2e_quit_app
grep -q "already disposed of" "$E2E_LOG" && fail "a service was used after it was disposed of"

# The window's close button in the editor.
e2e_start_app "$bin" "$E2E_TMP/shot.png"
e2e_wait_main_window
e2e_wait_log "decoded: 800 x 600"
e2e_close_window "$E2E_WIN"

pass
