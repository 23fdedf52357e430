#!/usr/bin/env bash
# `vellumo render` as a user runs it: a 1920 x 1080 screenshot at ultra gives 4032 x 3024 pixels; several
# inputs go to a directory with one progress line each (inputs of the same name each get their own); bad
# options, unreadable or undecodable inputs, devices and pipes, and unwritable outputs end with their own
# exit codes and a clear message; names that are not UTF-8 work.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
bin="$1"
e2e_setup
cd "$E2E_TMP"
python3 "$here/make_png.py" shot.png 1920 1080 2266aa
python3 "$here/make_png.py" small.png 400 200 aa2266

size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"; }
expect_code() {
  local want="$1"; shift
  set +e; "$@" >out.txt 2>err.txt; local got=$?; set -e
  [ "$got" -eq "$want" ] || fail "'$*' exited $got, expected $want: $(cat err.txt)"
}

env -u DISPLAY "$bin" render shot.png -o ultra.png -q ultra 2>err.txt
[ "$(size ultra.png)" = "4032x3024" ] || fail "ultra render is $(size ultra.png)"
"$bin" render small.png -o default.png 2>/dev/null
[ "$(size default.png)" = "440x330" ] || fail "default render is $(size default.png)"

"$bin" render shot.png small.png -o outdir -b 12 2>progress.txt
[ -f outdir/shot-vellumo.png ] && [ -f outdir/small-vellumo.png ] || fail "directory output missing"
[ "$(grep -c '^rendered [12]/2 ' progress.txt)" -eq 2 ] || fail "progress lines: $(cat progress.txt)"

# Not piped into grep -q: grep leaves at the first match, and with pipefail the help's SIGPIPE on the rest
# of its text would fail the check now and then.
grep -q -- '--background' <<<"$("$bin" render --help)" || fail "help lacks --background"
# The example of the help runs as printed (its input named shot.png exists here).
example=$("$bin" render --help | sed -n 's/^Example: vellumo //p')
[ -n "$example" ] || fail "the help has no example"
read -r -a example_args <<<"$example"
"$bin" "${example_args[@]}" 2>err.txt || fail "the help's example failed: $example: $(cat err.txt)"
[ "$(size framed.png)" = "4032x3024" ] || fail "the help's example wrote $(size framed.png)"
expect_code 2 "$bin" render shot.png -o x.png --quality best
grep -q "unknown quality" err.txt || fail "bad option message: $(cat err.txt)"
expect_code 2 "$bin" render -o x.png
expect_code 3 "$bin" render missing.png -o x.png
grep -q "missing.png" err.txt || fail "missing input not named: $(cat err.txt)"
echo "not a picture" >notes.png
expect_code 3 "$bin" render notes.png small.png -o mixed
grep -q "not a picture" err.txt || fail "undecodable input message: $(cat err.txt)"
[ -f mixed/small-vellumo.png ] || fail "the good input of a mixed batch was not rendered"
grep -q '^failed [12]/2 notes.png' err.txt && grep -q '^rendered [12]/2 small.png' err.txt \
  || fail "progress of a mixed batch: $(cat err.txt)"
expect_code 4 "$bin" render small.png -o /proc/no-such-dir/x.png

# Same names from two folders: two pictures.
mkdir -p a b
cp small.png a/x.png
cp shot.png b/x.png
"$bin" render a/x.png b/x.png -o same 2>/dev/null
[ "$(size same/x-vellumo.png)" = "440x330" ] && [ "$(size same/x-vellumo-2.png)" = "2112x1584" ] \
  || fail "inputs of the same name: $(ls same)"

# Devices and pipes are refused at once (a generous time-out only catches a hang), and leave nothing.
mkfifo pipe.png
for input in /dev/zero /dev/urandom pipe.png; do
  expect_code 3 timeout 60 "$bin" render "$input" -o from-device.png
  grep -q "not a regular file" err.txt || fail "$input: $(cat err.txt)"
  [ ! -e from-device.png ] || fail "$input left an output"
done
# An output that is a device is not replaced by a plain file (this may run as root).
expect_code 4 "$bin" render small.png -o /dev/null
[ -c /dev/null ] || fail "/dev/null was replaced"
expect_code 4 timeout 60 "$bin" render small.png -o pipe.png
[ -p pipe.png ] || fail "the pipe was replaced"

# Out of memory ends at once with exit 4 and a message, and leaves nothing: under a 250 MB address space a
# 14700 x 10500 render does not fit. (A sanitizer's shadow memory does not fit either: not under one.)
if [ -z "${ASAN_OPTIONS:-}" ]; then
  expect_code 4 timeout 60 bash -c 'ulimit -v 250000 && exec "$0" render small.png -o huge.png --canvas 7000x5000 -q ultra -b 3' "$bin"
  grep -q "memory" err.txt || fail "out of memory without a message: $(cat err.txt)"
  [ ! -e huge.png ] || fail "running out of memory left an output"
fi

# A name that is not valid UTF-8, in and out.
cp small.png $'\xff-shot.png'
"$bin" render $'\xff-shot.png' -o $'\xfe-out.png' 2>err.txt || fail "non-UTF-8 name: $(cat err.txt)"
[ "$(size $'\xfe-out.png')" = "440x330" ] || fail "non-UTF-8 output missing"
# Drawn objects from a JSON file; a file that is no list of objects is refused by name.
printf '[{"kind": "arrow", "points": [[20, 20], [300, 200]]}, {"kind": "text", "points": [[10, 250]], "text": "Hi"}]' >marks.json
"$bin" render small.png -o marked.png --annotations marks.json 2>err.txt || fail "annotations: $(cat err.txt)"
[ "$(size marked.png)" = "440x330" ] || fail "annotated render is $(size marked.png)"
printf '[{"kind": "star", "points": []}]' >bad-marks.json
expect_code 3 "$bin" render small.png -o unmarked.png --annotations bad-marks.json
grep -q 'annotations bad-marks.json: annotation 1: "kind"' err.txt || fail "bad annotations message: $(cat err.txt)"
[ ! -e unmarked.png ] || fail "a bad annotations file left an output"
expect_code 3 "$bin" render small.png -o unmarked.png --annotations no-such.json
grep -q "no-such.json" err.txt || fail "missing annotations file not named: $(cat err.txt)"

# Bad input is exit 3 with a message that names what is wrong, never a silent picture or "could not
# encode": a picture of no pixels, a preset whose built-in photo is missing, a preset's number beyond
# its slider.
printf '<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"></svg>' >zero.svg
expect_code 3 "$bin" render zero.svg -o zero.png
grep -q "no pixels" err.txt || fail "zero-size SVG message: $(cat err.txt)"
printf '{"format":"vellumo-preset","version":1,"name":"M","design":{"backgroundType":"url","backgroundUrl":"qrc:/no/such.jpg"}}' >missing-photo.json
expect_code 3 "$bin" render small.png -o missing-photo.png --preset missing-photo.json
grep -q "qrc:/no/such.jpg" err.txt || fail "missing built-in photo message: $(cat err.txt)"
printf '{"format":"vellumo-preset","version":1,"name":"S","design":{"mediaScale":250}}' >big-scale.json
expect_code 3 "$bin" render small.png -o big-scale.png --preset big-scale.json -q ultra
grep -q '"mediaScale" is out of range (from 25 to 95)' err.txt || fail "scale message: $(cat err.txt)"
for f in zero.png missing-photo.png big-scale.png; do
  [ ! -e "$f" ] || fail "a refused input left $f"
done
pass
