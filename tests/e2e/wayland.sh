#!/usr/bin/env bash
# The real binary on Wayland: a headless weston compositor on a private socket, Qt's wayland platform.
# The window comes up, an import decodes and renders, a copy completes (the headless compositor has no
# seat, so the clipboard itself cannot be checked here), and a second start hands over to the running
# instance and ends; the app ends with exit status 0. Qt 6.4's text-input context dereferences a missing seat, so this seatless
# compositor needs another input-method module; desktops always have a seat.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
bin="$1"
e2e_setup
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps.sh)"

socket="vellumo-e2e-$$"
weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=900 --idle-time=0 \
  >"$E2E_TMP/weston.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(cat "$E2E_TMP/weston.log")"

unset DISPLAY
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose
e2e_start_controlled "$bin"
e2e_wait_log "test control is on"
e2e_wait_log "MainScreenController: onReady"

echo demo >&3
e2e_wait_log "decoded: 1600 x 1000"
echo copy >&3
e2e_wait_log "copied: "
file=$(ls "$XDG_DATA_HOME"/Vellumo/Vellumo/Vellumo-*.png 2>/dev/null | head -n 1)
[ -n "$file" ] || fail "the copy wrote no working file"
[ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the working file is not a PNG"

timeout 10 "$bin" >"$E2E_TMP/second.log" 2>&1 || fail "the second start did not end: $(cat "$E2E_TMP/second.log")"
e2e_wait_log "window shown for another start"
kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the application ended"
# A seatless compositor takes no keys: the test control's "quit" ends it as the quit action would.
echo quit >&3
e2e_expect_exit "The quit command"
exec 3>&-
pass
