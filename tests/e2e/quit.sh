#!/usr/bin/env bash
# Ending the app from the editor, as a user does: with a picture open, Ctrl+Q, "Save" in the
# unsaved-changes prompt and the window's close button each end it with exit status 0 (disposing of the
# services used to abort it). With "minimize to
# tray" on and no tray on the desktop (Xvfb has none), the option says so, closing minimises the window
# and Ctrl+Q still ends the app.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x850x24
e2e_window_settings "$bin"

# Ctrl+Q in the editor.
e2e_start_with_shot "$bin"
xdotool mousemove --window "$E2E_WIN" 500 300
e2e_quit_app
grep -q "already disposed of" "$E2E_LOG" && fail "a service was used after it was disposed of"

# "Save" in the unsaved-changes prompt: a project saved (Ctrl+Shift+S, the dialog's SAVE), changed (a
# picture of the background strip), then Ctrl+Q and the prompt's SAVE.
e2e_start_with_shot "$bin"
# Window keys need the focus, which no window manager gives here.
xdotool windowfocus "$E2E_WIN"
sleep 0.3
xdotool key ctrl+shift+s
sleep 1
# The dialog opens with the name field focused; Enter saves.
xdotool key Return
sleep 1
e2e_wait_log "ProjectController: saved: $HOME/Untitled.vellumo"
e2e_click "$E2E_WIN" 705 743 0.8
xdotool key ctrl+q
sleep 1
e2e_click "$E2E_WIN" 848 482 0.3
e2e_expect_exit "Save in the unsaved-changes prompt"
[ "$(grep -c "ProjectController: saved: " "$E2E_LOG")" -eq 2 ] || fail "the prompt's SAVE did not save the project"

# The window's close button in the editor.
e2e_start_with_shot "$bin"
e2e_close_window "$E2E_WIN"

# "Minimize to tray" on, no tray here: the close button minimises, Ctrl+Q ends the app.
"$bin" settings set minimize-to-tray true >/dev/null
e2e_start_with_shot "$bin"
e2e_wait_log "no tray on this desktop; closing the window minimises it"
e2e_press_close "$E2E_WIN"
# Without a window manager nothing can iconify a window, so minimising takes it off the screen.
e2e_await_map_state "$E2E_WIN" IsUnMapped "closing did not minimise the window"
kill -0 "$E2E_APP_PID" 2>/dev/null || fail "closing ended the application"
# A second start brings the window back.
timeout 10 "$bin" >/dev/null 2>&1 || fail "the second start did not end by itself"
e2e_await_map_state "$E2E_WIN" IsViewable "the window did not come back"
xdotool mousemove --window "$E2E_WIN" 500 300
e2e_quit_app
pass
