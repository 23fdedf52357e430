#!/usr/bin/env bash
# Key grabs of the real binary on a private X display: exactly the seven Shift + Super + Alt combinations
# (E, C, V, P, O, W, F), each in all four lock states; a press fires its handler once, also with Num Lock
# or Caps Lock on; the grabs go with the process, and a second start has again exactly seven.
set -euo pipefail
here="$(dirname "$0")"
source "$here/../e2e/lib.sh"
source "$here/capture_lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb 1280x900x24
capture_map_super
expected=$'c 4\ne 4\nf 4\no 4\np 4\nv 4\nw 4'

[ -z "$("$CAPTURE_HELPERS/capture_grabcheck")" ] || fail "the display has grabs before the start"

for run in 1 2; do
  export E2E_LOG="$E2E_TMP/app-$run.log"
  e2e_start_app "$bin"
  e2e_wait_window "Vellumo" >/dev/null
  e2e_wait_log "AppService: registerHotKeys"
  [ "$(log_count 'AppService: registerHotKeys')" -eq 1 ] || fail "run $run registered more than once"
  grabs=$("$CAPTURE_HELPERS/capture_grabcheck")
  [ "$grabs" = "$expected" ] || fail "run $run holds these grabs (key, lock states): $grabs"

  # One press, one handler call. E on the empty canvas answers "not ready" after V's line, and events
  # are handled in order, so a second V would be in the log by then.
  capture_hotkey v
  capture_hotkey e
  wait_count "AppService: not ready" 1
  [ "$(log_count 'AppService: paste')" -eq 1 ] || fail "run $run: V fired $(log_count 'AppService: paste') times"
  [ "$(log_count 'AppService: export')" -eq 1 ] || fail "run $run: E fired $(log_count 'AppService: export') times"

  # With a lock key on, the hotkey still fires.
  xdotool key Num_Lock
  capture_hotkey e
  wait_count "AppService: not ready" 2
  xdotool key Num_Lock Caps_Lock
  capture_hotkey e
  wait_count "AppService: not ready" 3
  xdotool key Caps_Lock
  [ "$(log_count 'AppService: export')" -eq 3 ] || fail "run $run: E fired $(log_count 'AppService: export') times for 3 presses"

  e2e_quit_app "$(e2e_wait_window Vellumo)"
  # The server drops a client's grabs with its connection.
  grabs=$("$CAPTURE_HELPERS/capture_grabcheck")
  [ -z "$grabs" ] || fail "grabs left after run $run ended: $grabs"
done
pass
