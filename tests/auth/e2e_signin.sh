#!/usr/bin/env bash
# Sign-in with the real binary against the fake back end: the welcome screen on a fresh installation,
# the link request from the panel, a second start with the returned link handing it to the running
# instance, the stored session opening the editor at the next start (restored once), a link with an error
# fragment, skipping, and a cold start from the e-mail link that signs in without the panel.
set -u
VELLUMO="$1"
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/../e2e/lib.sh"
FAKE="$(dirname "$VELLUMO")/../../tests/auth/vellumo_fake_auth"
[ -x "$FAKE" ] || fail "fake back end not built: $FAKE"

e2e_setup
e2e_start_xvfb 1280x900x24
SHOTS="${VELLUMO_E2E_SHOTS:-}"
shot() { [ -n "$SHOTS" ] && import -window root "$SHOTS/$1.png"; true; }

"$FAKE" "$E2E_TMP/fake-address" > "$E2E_TMP/fake.log" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 1 100); do [ -s "$E2E_TMP/fake-address" ] && break; sleep 0.1; done
[ -s "$E2E_TMP/fake-address" ] || fail "fake back end did not start"
export VELLUMO_SUPABASE_URL="$(cat "$E2E_TMP/fake-address")"
export VELLUMO_SUPABASE_KEY="public-anon-key-e2e"
export VELLUMO_URL_SCHEME=null

wait_fake() {
  for _ in $(seq 1 200); do grep -q -- "$1" "$E2E_TMP/fake.log" && return 0; sleep 0.1; done
  echo "--- fake log ---" >&2; cat "$E2E_TMP/fake.log" >&2
  fail "the back end never saw: $1"
}
# Ends the running app as a user does (Ctrl+Q) and checks its exit status.
stop_app() { e2e_quit_app "$(e2e_wait_window Vellumo)"; }
# Keys go to the window through XTEST (Qt ignores sent events); without a window manager the window gets
# the input focus directly.
focus_app() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.3; }
# A new installation: a home of its own (the settings live in its documents folder).
fresh_home() {
  export HOME="$E2E_TMP/$1"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
}
TOKENS="access_token=e2e-access&expires_in=3600&refresh_token=e2e-refresh&token_type=bearer&type=magiclink"

# 1. A fresh installation opens on the welcome screen.
e2e_start_app "$VELLUMO"
win=$(e2e_wait_window Vellumo)
e2e_wait_log "WelcomeScreenController: shown"
sleep 2
shot welcome

# 2. Enter opens the sign-in panel; the address typed, the newsletter box unticked (Tab, Tab, Space) and
#    the send button pressed (Shift+Tab, Space) request the link with the return address.
focus_app "$win"
xdotool key Return
e2e_wait_log "AppService: initDeepLinks"
sleep 1
xdotool type --delay 20 "ada@example.com"
xdotool key Tab Tab space
sleep 0.3
shot panel
xdotool key shift+Tab space
wait_fake 'POST otp {"create_user":true,"email":"ada@example.com"}'
e2e_wait_log "AuthWidgetController: success! magic link sent"
sleep 1
shot sent

# 3. The desktop starts a second vellumo with the link; it hands the link over and ends at once.
"$VELLUMO" "vellumo://auth-callback#$TOKENS" > "$E2E_TMP/second.log" 2>&1
[ $? -eq 0 ] || fail "the second start did not end with status 0"
kill -0 "$E2E_APP_PID" 2>/dev/null || fail "the running instance ended"
e2e_wait_log "SupabaseAuthService: signInUri session user id: user-1"
wait_fake 'GET user'
wait_fake 'PUT user {"data":{"newsletter":false}}'
grep -q "e2e-access\|e2e-refresh\|public-anon-key-e2e" "$E2E_LOG" && fail "a token or the key reached the log"
sleep 2
shot signed-in
stop_app

# 4. The next start restores the session and opens the editor, not the welcome screen.
: > "$E2E_LOG"
e2e_start_app "$VELLUMO"
e2e_wait_window Vellumo >/dev/null
e2e_wait_log "SupabaseAuthService: authenticated: true, session user id: user-1"
sleep 2
grep -q "WelcomeScreenController: shown" "$E2E_LOG" && fail "the welcome screen opened although a session is stored"
restored=$(grep -c "SupabaseAuthService: authenticated: " "$E2E_LOG")
[ "$restored" -eq 1 ] || fail "the session was restored $restored times at one start"
shot restored
stop_app

# 5. A fresh installation: a link with an error fragment leads to the welcome screen with "Auth Error";
#    a link for another host never signs in.
fresh_home home-error
: > "$E2E_LOG"; : > "$E2E_TMP/fake.log"
e2e_start_app "$VELLUMO"
win=$(e2e_wait_window Vellumo)
e2e_wait_log "WelcomeScreenController: shown"
sleep 1
focus_app "$win"
xdotool key Return
e2e_wait_log "AppService: initDeepLinks"
"$VELLUMO" "vellumo://elsewhere#$TOKENS" > /dev/null 2>&1 || fail "the second start with a foreign link failed"
e2e_wait_log "AppService: ignored a link that is not the sign-in return address"
"$VELLUMO" "vellumo://auth-callback#error=unauthorized_client&error_code=401&error_description=Email+link+is+invalid" \
  > /dev/null 2>&1 || fail "the second start with an error link failed"
e2e_wait_log "WelcomeScreenController: the sign-in link came back with an error"
sleep 2
shot auth-error
grep -q "GET user" "$E2E_TMP/fake.log" && fail "a foreign or failed link reached the back end"
grep -q "signInUri session user id" "$E2E_LOG" && fail "a foreign or failed link signed in"

stop_app

# 6. Skip: from the panel, Shift+Tab reaches "skip"; the editor opens and stays the first screen.
fresh_home home-skip
: > "$E2E_LOG"
e2e_start_app "$VELLUMO"
win=$(e2e_wait_window Vellumo)
e2e_wait_log "WelcomeScreenController: shown"
sleep 1
focus_app "$win"
xdotool key Return
e2e_wait_log "AppService: initDeepLinks"
sleep 1
xdotool key shift+Tab
xdotool key space
e2e_wait_log "snack bar: Welcome to Vellumo"
stop_app
: > "$E2E_LOG"
e2e_start_app "$VELLUMO"
e2e_wait_window Vellumo >/dev/null
sleep 3
grep -q "WelcomeScreenController: shown" "$E2E_LOG" && fail "the welcome screen opened after skipping"
shot skipped
stop_app

# 7. A fresh installation started by the desktop with the link from the e-mail (no instance running):
#    the sign-in completes on its own, without "Get Started", and the editor replaces the welcome screen.
fresh_home home-cold
: > "$E2E_LOG"; : > "$E2E_TMP/fake.log"
e2e_start_app "$VELLUMO" "vellumo://auth-callback#$TOKENS"
e2e_wait_window Vellumo >/dev/null
e2e_wait_log "SupabaseAuthService: signInUri session user id: user-1"
wait_fake 'GET user'
e2e_wait_log "SupabaseAuthService: onAuthStateChange: signedIn, user id: user-1"
grep -q "AppService: initDeepLinks" "$E2E_LOG" && fail "the sign-in panel was needed for the start link"
sleep 2
shot cold-start
stop_app
# The session was stored: the next start opens the editor.
: > "$E2E_LOG"
e2e_start_app "$VELLUMO"
e2e_wait_window Vellumo >/dev/null
e2e_wait_log "SupabaseAuthService: authenticated: true, session user id: user-1"
sleep 2
grep -q "WelcomeScreenController: shown" "$E2E_LOG" && fail "the welcome screen opened after the cold-start sign-in"
stop_app

pass
