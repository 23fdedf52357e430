#!/usr/bin/env bash
# Minimise to tray with a desktop tray (a status-notifier watcher on a private session bus): the icon
# registers with its menu (Show, the capture entries, Quit); the close button hides the window in the
# tray and the application goes on; a click on the icon brings it back; the menu's "Full screen"
# captures; the menu's "Quit" ends the app with exit status 0, also while the window is in the tray.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
bin="$1"
watcher="${E2E_TRAY_WATCHER:?the fake tray watcher (E2E_TRAY_WATCHER) is not set}"
e2e_setup
e2e_start_xvfb 1280x850x24

dbus-daemon --session --nofork --print-address=1 >"$E2E_TMP/bus" 2>"$E2E_TMP/bus.err" &
E2E_PIDS+=($!)
for _ in $(seq 1 50); do [ -s "$E2E_TMP/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/bus")
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] || fail "no session bus: $(cat "$E2E_TMP/bus.err")"
export DBUS_SESSION_BUS_ADDRESS
"$watcher" >"$E2E_TMP/tray" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 50); do grep -q '^ready' "$E2E_TMP/tray" && break; sleep 0.1; done
grep -q '^ready' "$E2E_TMP/tray" || fail "the tray did not start: $(cat "$E2E_TMP/tray")"

e2e_window_settings "$bin"
"$bin" settings set minimize-to-tray true >/dev/null
e2e_start_with_shot "$bin"
for _ in $(seq 1 50); do grep -q '^item ' "$E2E_TMP/tray" && break; sleep 0.1; done
read -r _ item_service item_path < <(grep '^item ' "$E2E_TMP/tray" | head -n 1) \
  || fail "no icon registered with the tray: $(cat "$E2E_TMP/tray")"
grep -q "no tray on this desktop" "$E2E_LOG" && fail "the tray was taken for missing"

# The menu the tray shows, as "id label" lines.
menu() {
  gdbus call --session --dest "$item_service" --object-path /MenuBar \
    --method com.canonical.dbusmenu.GetLayout -- 0 -1 "[]" |
    python3 -c 'import re, sys; [print(i, l) for i, l in re.findall(r"<\((\d+), \{[^}]*'"'"'label'"'"': <[\x27\x22](.*?)[\x27\x22]>", sys.stdin.read())]'
}
choose() {
  local id
  id=$(menu | awk -v label="$1" '{ id = $1; $1 = ""; sub(/^ /, ""); if ($0 == label) print id }')
  [ -n "$id" ] || fail "the tray menu has no \"$1\": $(menu)"
  gdbus call --session --dest "$item_service" --object-path /MenuBar \
    --method com.canonical.dbusmenu.Event -- "$id" clicked "<0>" 0 >/dev/null
}
labels=$(menu | cut -d' ' -f2- | paste -sd '|')
[ "$labels" = "Show|Portion|Window|Full screen|Portion (Don't hide)|Delay: off|Quit" ] || fail "tray menu: $labels"

await_map_state() { e2e_await_map_state "$E2E_WIN" "$1" "the window is not $1"; }
# The close button: into the tray, the application goes on.
e2e_press_close "$E2E_WIN"
e2e_wait_log "MainScreenController: hidden in the tray"
await_map_state IsUnMapped
kill -0 "$E2E_APP_PID" 2>/dev/null || fail "closing ended the application"
# A click on the icon brings it back.
gdbus call --session --dest "$item_service" --object-path "$item_path" \
  --method org.kde.StatusNotifierItem.Activate -- 0 0 >/dev/null
await_map_state IsViewable
# A capture from the menu.
choose "Full screen"
e2e_wait_log "ScreenshotService: imported"
await_map_state IsViewable

# Back in the tray, "Quit" ends the application.
e2e_press_close "$E2E_WIN"
await_map_state IsUnMapped
choose "Quit"
e2e_expect_exit "The tray's Quit"
pass
