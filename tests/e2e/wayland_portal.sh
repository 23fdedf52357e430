#!/usr/bin/env bash
# Capture on Wayland through the desktop's real portal, not a fake: headless sway, PipeWire, the real
# xdg-desktop-portal with its wlroots back end (and the GTK one for the interfaces wlroots lacks) on a
# private D-Bus session. First without any portal: the capture fails with a message to the user. Then
# with the portals: a full-screen capture arrives as the portal's own file, byte for byte, twice in a
# row with nothing to confirm in between (the portal asks nothing of an application it trusts, so no
# prompt comes at every capture); a region comes through the portal's picker (a stand-in for slurp, as
# there is no pointer), and leaving the picker is a quiet cancel, not a refusal. Everything runs as an
# unprivileged user (sway refuses root); the test starts and stops its compositor and portals itself,
# and is skipped only where they are not installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

missing=()
for tool in sway pipewire dbus-daemon grim /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr \
  /usr/libexec/xdg-desktop-portal-gtk /usr/libexec/xdg-permission-store; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: the real-portal test needs ${missing[*]} (scripts/install-deps.sh installs them)"
  exit 77
fi

# sway will not run as root: the whole test goes on as nobody, with a clean home of its own. Sanitizer
# findings of that run are written to a folder nobody may write and then put where the run wants them.
if [ "$(id -u)" = 0 ]; then
  reports="${VELLUMO_SANITIZER_REPORTS:-}"
  box=$(mktemp -d)
  chown nobody:nogroup "$box"
  if [ -n "$reports" ]; then
    export VELLUMO_SANITIZER_REPORTS="$box"
    ASAN_OPTIONS="$(sed "s|log_path=[^:]*|log_path=$box/asan|" <<<"${ASAN_OPTIONS:-}")"
    export ASAN_OPTIONS
  fi
  status=0
  setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent "$0" "$bin" || status=$?
  if [ -n "$reports" ] && compgen -G "$box/*" >/dev/null; then cp "$box"/* "$reports"/; fi
  rm -rf "$box"
  exit "$status"
fi

source "$here/lib.sh"
e2e_setup

# A private session bus that starts nothing by itself but the permission store the portal keeps its
# grants in, so that "no portal" really means none.
services="$E2E_TMP/services"
mkdir -p "$services"
cp /usr/share/dbus-1/services/org.freedesktop.impl.portal.PermissionStore.service "$services/"
cat >"$E2E_TMP/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:path=$E2E_TMP/bus</listen>
  <servicedir>$services</servicedir>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$E2E_TMP/bus.conf" --nofork >"$E2E_TMP/bus.log" 2>&1 &
E2E_PIDS+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/bus"
for _ in $(seq 1 50); do [ -S "$E2E_TMP/bus" ] && break; sleep 0.1; done
[ -S "$E2E_TMP/bus" ] || fail "the session bus did not start: $(cat "$E2E_TMP/bus.log")"

export XDG_CURRENT_DESKTOP=sway
printf 'output HEADLESS-1 resolution 1280x800\nxwayland disable\n' >"$E2E_TMP/sway.conf"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$E2E_TMP/sway.conf" \
  >"$E2E_TMP/sway.log" 2>&1 &
E2E_PIDS+=($!)
socket=""
for _ in $(seq 1 100); do
  socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-[0-9]*' -type s -printf '%f\n' | head -n 1)
  [ -n "$socket" ] && break
  sleep 0.1
done
[ -n "$socket" ] || fail "sway did not start: $(tail -n 20 "$E2E_TMP/sway.log")"
unset DISPLAY
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose

"$bin" settings set skip-auth true >/dev/null
e2e_start_app "$bin"
e2e_wait_log "MainScreenController: onReady"

# No portal on the bus: the user is told, nothing is imported.
"$bin" --capture screen
e2e_wait_log "ScreenshotService: told the user: This desktop offers no way to capture the screen"
grep -q "ScreenshotService: imported" "$E2E_LOG" && fail "a capture without a portal was imported"

# Waits up to 10 s until the bus name $1 has an owner.
wait_bus_name() {
  for _ in $(seq 1 100); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true && return 0
    sleep 0.1
  done
  fail "$1 did not come up"
}

# The portals, as a desktop session starts them, each once what it needs is there: the wlroots back
# end quits without PipeWire, and the portal looks its back ends up as it starts.
pipewire >"$E2E_TMP/pipewire.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || fail "PipeWire did not start: $(tail -n 5 "$E2E_TMP/pipewire.log")"
picker="$E2E_TMP/picker"
mkdir -p "$picker"
cat >"$picker/slurp" <<'PICK'
#!/bin/sh
# Stands in for the user's drag in slurp: the rectangle in slurp's output format, or a cancel.
[ -e "${0%/*}/cancel" ] && exit 1
echo "100,120 400x300"
PICK
chmod +x "$picker/slurp"
PATH="$picker:$PATH" /usr/libexec/xdg-desktop-portal-wlr >"$E2E_TMP/portal-wlr.log" 2>&1 &
E2E_PIDS+=($!)
/usr/libexec/xdg-desktop-portal-gtk >"$E2E_TMP/portal-gtk.log" 2>&1 &
E2E_PIDS+=($!)
wait_bus_name org.freedesktop.impl.portal.desktop.wlr
wait_bus_name org.freedesktop.impl.portal.desktop.gtk
/usr/libexec/xdg-desktop-portal -r >"$E2E_TMP/portal.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 100); do
  gdbus call --session --dest org.freedesktop.portal.Desktop --object-path /org/freedesktop/portal/desktop \
    --method org.freedesktop.DBus.Properties.Get org.freedesktop.portal.Screenshot version >/dev/null 2>&1 && break
  sleep 0.1
done

for n in 1 2; do
  "$bin" --capture screen
  for _ in $(seq 1 150); do
    [ "$(grep -c "ScreenshotService: imported" "$E2E_LOG")" -ge "$n" ] && break
    sleep 0.1
  done
  [ "$(grep -c "ScreenshotService: imported" "$E2E_LOG")" -ge "$n" ] ||
    fail "capture $n through the portal did not arrive: $(tail -n 5 "$E2E_TMP/portal.log" "$E2E_TMP/portal-wlr.log")"
  portal_file=$(grep "PortalCaptureFacility: the portal's file: " "$E2E_LOG" | tail -n 1 | sed 's/.*file: //')
  file=$(imported_file)
  cmp -s "$portal_file" "$file" || fail "capture $n is not the portal's picture"
  grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1 | grep -q "media 1280 x 800," ||
    fail "capture $n is not the whole screen: $(grep "ScreenshotService: imported" "$E2E_LOG" | tail -n 1)"
  [ "$(stat -c %a "$file")" = "600" ] || fail "capture $n is readable by others"
  echo "capture $n: $(basename "$file") is the portal's $portal_file, $(stat -c %s "$file") bytes"
done
[ "$(grep -c "told the user" "$E2E_LOG")" = 1 ] || fail "a capture through the portal was refused"

# A region: the portal's interactive screenshot, in which the wlroots back end runs the picker slurp.
# Headless sway has no pointer to drag with, so a stand-in slurp found first on the back end's PATH
# answers the rectangle a user would have dragged, or gives up as Escape in slurp does.
"$bin" --capture region
wait_count "ScreenshotService: imported" 3 "the region through the portal: not imported"
line=$(grep "ScreenshotService: imported" "$E2E_LOG" | sed -n 3p)
grep -q "media 400 x 300," <<<"$line" || fail "the region through the portal: ${line:-not imported}"
file=$(imported_file "$line")
portal_file=$(grep "PortalCaptureFacility: the portal's file: " "$E2E_LOG" | tail -n 1 | sed 's/.*file: //')
cmp -s "$portal_file" "$file" || fail "the region is not the portal's picture"
echo "region: $(basename "$file") is the portal's $portal_file, 400 x 300"
# Leaving the picker is the user's choice: nothing is imported and nothing is said.
touch "$picker/cancel"
"$bin" --capture region
e2e_wait_log "PortalCaptureFacility: the screenshot portal's picker ended without a picture"
e2e_wait_log "ScreenshotService: capture cancelled"
[ "$(grep -c "told the user" "$E2E_LOG")" = 1 ] || fail "leaving the picker was told as a refusal"
[ "$(grep -c "ScreenshotService: imported" "$E2E_LOG")" = 3 ] || fail "a cancelled region was imported"

kill "$E2E_APP_PID"
wait "$E2E_APP_PID" 2>/dev/null || true
rm -f "$portal_file"
pass
