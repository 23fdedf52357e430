#!/usr/bin/env bash
# Copy and paste through the real X clipboard: after a copy the clipboard offers the exported file as a
# file list (text/uri-list, x-special/gnome-copied-files) and its PNG data (image/png), and the file it
# names is that PNG; a PNG put on the clipboard by xclip, and a copied file as a file manager offers it,
# are imported by paste. The running application is driven through its test control (standard input,
# VELLUMO_TEST_CONTROL=1).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
bin="$1"
e2e_setup
e2e_start_xvfb

e2e_start_controlled "$bin"
e2e_wait_log "test control is on"

# Copy the demo design.
echo demo >&3
e2e_wait_log "decoded: 1600 x 1000"
echo copy >&3
e2e_wait_log "copied: "

targets=$(xclip -selection clipboard -t TARGETS -o)
for t in text/uri-list x-special/gnome-copied-files image/png; do
  grep -qx "$t" <<<"$targets" || fail "clipboard does not offer $t: $targets"
done
uri=$(xclip -selection clipboard -t text/uri-list -o | tr -d '\r' | head -n 1)
file="${uri#file://}"
[[ "$uri" == file://* ]] || fail "not a file address: $uri"
[[ "$(basename "$file")" =~ ^Vellumo-[A-Z][a-z]{2}-[0-9]{2}-[0-9]{4}_[0-9]{2}-[0-9]{2}-[0-9]{2}_[AP]M\.png$ ]] \
  || fail "unexpected file name: $file"
[ -f "$file" ] || fail "the copied file does not exist: $file"
[ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the copied file is not a PNG"
xclip -selection clipboard -t image/png -o >"$E2E_TMP/clip.png"
cmp -s "$file" "$E2E_TMP/clip.png" || fail "image/png on the clipboard differs from the copied file"
grep -q "gnome-copied-files" <<<"$targets"
[ "$(xclip -selection clipboard -t x-special/gnome-copied-files -o | head -n 1)" = "copy" ] \
  || fail "gnome file list does not start with copy"

# Waits until the clipboard offers the given target, then half a second more for the application to
# see the owner change (it learns of it through an X event, and a paste before that reads stale formats).
await_clipboard_target() {
  for _ in $(seq 1 50); do
    xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx "$1" && { sleep 0.5; return 0; }
    sleep 0.1
  done
  fail "clipboard never offered $1"
}

# Paste a PNG that xclip owns.
python3 "$here/make_png.py" "$E2E_TMP/small.png" 200 100 3366cc
xclip -selection clipboard -t image/png -i "$E2E_TMP/small.png"
await_clipboard_target image/png
echo paste >&3
e2e_wait_log "decoded: 200 x 100"

# Paste a copied file, as file managers put it on the clipboard.
python3 "$here/make_png.py" "$E2E_TMP/copied file.png" 300 150 cc3366
printf 'file://%s\n' "$E2E_TMP/copied%20file.png" | xclip -selection clipboard -t text/uri-list -i
await_clipboard_target text/uri-list
echo paste >&3
e2e_wait_log "decoded: 300 x 150"

# A copied device and a copied pipe are refused at once and never read: the window neither grows
# (/dev/zero never ends) nor waits (a pipe waits for a writer), and the next paste works.
printf 'file:///dev/zero\n' | xclip -selection clipboard -t text/uri-list -i
await_clipboard_target text/uri-list
echo paste >&3
e2e_wait_log "/dev/zero: not a regular file"
mkfifo "$E2E_TMP/copied pipe"
printf 'file://%s\n' "$E2E_TMP/copied%20pipe" | xclip -selection clipboard -t text/uri-list -i
await_clipboard_target text/uri-list
echo paste >&3
e2e_wait_log "copied pipe: not a regular file"
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$E2E_APP_PID/status")
[ "${peak_kb:-0}" -lt 1048576 ] || fail "the window grew to ${peak_kb} kB while refusing a device"
python3 "$here/make_png.py" "$E2E_TMP/after.png" 120 60 33cc66
xclip -selection clipboard -t image/png -i "$E2E_TMP/after.png"
await_clipboard_target image/png
echo paste >&3
e2e_wait_log "decoded: 120 x 60"

e2e_quit_app "$(e2e_wait_window Vellumo)"
exec 3>&-
pass
