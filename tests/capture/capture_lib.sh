# Shared steps of the capture end-to-end tests: the helpers' folder, the hotkey modifiers on the private
# display, counting log lines, and reading pictures with ImageMagick.

CAPTURE_HELPERS="${CAPTURE_HELPERS:?the test helpers folder (CAPTURE_HELPERS) is not set}"

# Xvfb's default map has Super on mod4; make sure of it, since the hotkeys are Shift + Super + Alt.
capture_map_super() {
  if ! xmodmap -pm | grep -E '^mod4' | grep -q Super_L; then
    xmodmap -e "add mod4 = Super_L" || fail "cannot map Super to mod4"
  fi
  xmodmap -pm | grep -E '^mod1' | grep -q Alt_L || fail "Alt is not on mod1: $(xmodmap -pm)"
}

# Presses Shift + Super + Alt + the given key.
capture_hotkey() { xdotool key --clearmodifiers "shift+super+alt+$1"; }

log_count() { grep -c -- "$1" "$E2E_LOG" 2>/dev/null || true; }

# Waits up to 20 s until the pattern occurs at least n times in the app log.
wait_count() {
  local pattern="$1" n="$2"
  for _ in $(seq 1 200); do
    [ "$(log_count "$pattern")" -ge "$n" ] && return 0
    sleep 0.1
  done
  fail "log never showed '$pattern' $n times (saw $(log_count "$pattern"))"
}

# Starts capture_testwindow with the given arguments and prints its window id once it is on screen.
start_test_window() {
  local out
  out=$(mktemp "$E2E_TMP/window.XXXXXX")
  "$CAPTURE_HELPERS/capture_testwindow" "$@" >"$out" &
  E2E_PIDS+=($!)
  for _ in $(seq 1 100); do
    [ -s "$out" ] && { head -n 1 "$out"; return 0; }
    sleep 0.1
  done
  fail "test window $* did not appear"
}

map_state() { xwininfo -id "$1" | awk -F': ' '/Map State/{print $2}'; }

picture_size() { identify -format '%wx%h' "$1"; }
# The distinct colours of a picture as rrggbb, one per line.
picture_colours() { convert "$1" -alpha off -unique-colors -depth 8 txt:- | awk 'NR>1{print tolower(substr($3,2,6))}'; }
pixel_at() { convert "$1" -alpha off -depth 8 -format "%[hex:p{$2,$3}]" info: | tr 'A-F' 'a-f' | cut -c1-6; }

# Keeps a picture of the whole display for a human to look at, when CAPTURE_ARTIFACTS names a folder.
keep_screen() {
  [ -n "${CAPTURE_ARTIFACTS:-}" ] || return 0
  mkdir -p "$CAPTURE_ARTIFACTS"
  import -window root "$CAPTURE_ARTIFACTS/$1.png"
}
