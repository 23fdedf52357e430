#!/usr/bin/env bash
# The app lock along a user's path in the real window: a PIN is chosen in Settings; the window loses the
# focus and is covered at once, so the click that brings it back lands on the cover, not on the
# background strip under it; away past the lock's time it locks, the global hotkeys (copy, export,
# paste, capture) do nothing, and the PIN unlocks to the editor exactly as it was. Closing the window and
# starting again asks for the PIN first. Every end is Ctrl+Q with exit status 0.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x850x24
capture_map_super
e2e_window_settings "$bin"
"$bin" settings set time-lock-duration 3 >/dev/null
# Pixels that differ between two pictures in the canvas and the background strip (a click on the strip
# changes both); the tab bar below can still be settling its anti-aliasing after the dialog closed.
differ() {
  compare -metric AE "$E2E_TMP/$1.png[1280x740+0+50]" "$E2E_TMP/$2.png[1280x740+0+50]" null: 2>&1 || true
}
# The whole display as a picture (kept in $E2E_SHOTS when set, to look at); the pointer is not in it.
shot() {
  import -window root "$E2E_TMP/$1.png"
  if [ -n "${E2E_SHOTS:-}" ]; then cp "$E2E_TMP/$1.png" "$E2E_SHOTS/lock-$1.png"; fi
}
# The PIN typed, then Return.
enter_pin() {
  xdotool type --delay 40 4711
  xdotool key Return
}
# Back to the window as a user comes back: a click on the fourth picture of the background strip, then
# the focus; waits for the log line $1.
come_back() {
  xdotool mousemove --window "$win" 745 743 click 1
  sleep 0.3
  xdotool windowfocus "$win"
  e2e_wait_log "$1"
}

e2e_start_with_shot "$bin"
win="$E2E_WIN"
sleep 0.5
# Settings, the App lock section (below Capture and Language), its switch.
e2e_open_settings "$win"
e2e_click "$win" 640 420 0.8
e2e_click "$win" 889 467 0.8
enter_pin
enter_pin
e2e_wait_log "AppLock: app lock on"
sleep 0.8
# Back to the editor (the dialog's close button); the picture of it to compare with after the unlock.
e2e_click "$win" 364 39 1
xdotool mousemove --window "$win" 1000 650
sleep 0.3
shot before

root_window=$(xwininfo -root | awk '/Window id/{print $4}')
# Away for a moment: the focus goes to the root window (no window manager here) and the window is
# covered at once. The click that brings it back, on the fourth picture of the background strip, lands
# on the cover; back in time, the window is uncovered unchanged and not locked.
xdotool windowfocus "$root_window"
e2e_wait_log "AppLock: covered"
come_back "AppLock: uncovered"
xdotool mousemove --window "$win" 1000 650
sleep 0.8
shot back
# A click on the strip changes the whole canvas (tens of thousands of pixels); a few may still be settling
# (the strips' edge fades, anti-aliasing), so a handful is not a click.
differing=$(differ before back)
[ "${differing%%.*}" -le 50 ] || fail "the returning click reached the editor ($differing pixels changed)"
[ "$(log_count 'AppLock: locked')" -eq 0 ] || fail "locked after a moment away"

# Away past the lock's time: locked while away.
xdotool windowfocus "$root_window"
e2e_wait_log "AppLock: locked"
# The returning click on the same picture, then the focus.
come_back "AppLifecycleState.resumed"
xdotool mousemove --window "$win" 1000 650
sleep 0.5
shot locked
[ "$(differ before locked)" != "0" ] \
  || fail "the lock screen does not cover the editor"

# The global hotkeys do nothing while locked.
for key in c e v f; do capture_hotkey "$key"; sleep 0.3; done
wait_count 'locked: the hotkey does nothing' 4 "not every hotkey was held"
[ "$(log_count 'locked: the hotkey does nothing')" -eq 4 ] || fail "not every hotkey was held: $(log_count 'locked: the hotkey does nothing')"
[ "$(log_count 'EditorController: copied')" -eq 0 ] || fail "copied while locked"
[ "$(log_count 'ScreenshotService: imported')" -eq 0 ] || fail "captured while locked"
[ -z "$(find "$HOME" -name '*-vellumo*.png' -print -quit)" ] || fail "exported while locked"

# The PIN gives the editor back as it was: the click under the lock changed nothing.
enter_pin
e2e_wait_log "AppLock: unlocked"
xdotool mousemove --window "$win" 1000 650
sleep 0.8
shot after
differing=$(differ before after)
[ "${differing%%.*}" -le 50 ] || fail "the editor changed under the lock ($differing pixels)"
e2e_quit_app

# A new start with the PIN chosen asks for it before anything else.
e2e_start_app "$bin"
e2e_wait_main_window
e2e_wait_log "AppLock: locked"
xdotool mousemove --window "$E2E_WIN" 640 300
enter_pin
e2e_wait_log "AppLock: unlocked"
e2e_quit_app
pass
