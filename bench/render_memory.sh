#!/usr/bin/env bash
# Memory and cores of `vellumo render` and of the window, one row per measure:
#   bench/render_memory.sh [VELLUMO] [ROWS]
# VELLUMO is the binary (build/release/src/main/vellumo unless given); ROWS picks rows by number
# ("1 2 6", all unless given). Peak memory is the kernel's maximum resident set (/usr/bin/time -v),
# times are hyperfine medians, processors are chosen with taskset (cores 0..N-1). RUNS sets hyperfine's
# runs (10). The machine's load is printed first: on a shared machine compare medians and ratios of one
# sitting, not absolute times of different ones.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
vellumo="$(realpath "${1:-$here/../build/release/src/main/vellumo}")"
rows="${2:-1 2 3 4 5 6 7 8 9 10}"
runs="${RUNS:-10}"
cores=$(nproc)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

echo "binary: $vellumo"
echo "machine: $cores processors, load $(cut -d' ' -f1-3 /proc/loadavg)"

# Peak resident set in MiB of a command on N cores (median of three), and the exit status of the last run:
#   peak N COMMAND...
peak() {
  local n=$1 out=() status=0 i
  shift
  for i in 1 2 3; do
    status=0
    /usr/bin/time -v taskset -c "0-$((n - 1))" "$@" >/dev/null 2>time.txt || status=$?
    out+=("$(awk -F': ' '/Maximum resident/ {printf "%.0f", $2 / 1024}' time.txt)")
  done
  printf '%s\n' "${out[@]}" | sort -n | sed -n 2p | tr '\n' ' '
  echo "MiB (exit $status)"
}
# Hyperfine median in seconds of one command; also user and system seconds (means).
median() {
  hyperfine -N --warmup 1 --runs "$runs" --export-json h.json "$@" >/dev/null 2>&1
  python3 -c 'import json;r=json.load(open("h.json"))["results"][0];print("%.3f s (user %.2f, system %.2f, max %.3f, max/median %.2f)" % (r["median"], r["user"], r["system"], max(r["times"]), max(r["times"]) / r["median"]))'
}
med() { python3 -c 'import json;print(json.load(open("h.json"))["results"][0]["median"])'; }

demo="$here/../src/media/assets/demo/demo.png"
shot() { [ -f "$2" ] || convert "$demo" -resize "$1!" "$2"; }
shot 1920x1080 s1080.png
want() { [[ " $rows " == *" $1 "* ]]; }

if want 1; then
  echo "1. 1920 x 1080 in, 4032 x 3024 out (ultra), peak RSS"
  for n in 1 $cores; do echo "   $n core(s): $(peak "$n" "$vellumo" render s1080.png -o o.png -q ultra)"; done
fi
if want 2; then
  shot 3840x2160 s2160.png
  echo "2. 3840 x 2160 in, medium, peak RSS"
  for n in 2 $cores; do echo "   $n cores: $(peak "$n" "$vellumo" render s2160.png -o o.png -q medium)"; done
fi
if want 3; then
  shot 7680x4320 s4320.png
  echo "3. 7680 x 4320 in, ultra, peak RSS ($cores cores)"
  echo "   $(peak "$cores" "$vellumo" render s4320.png -o o.png -q ultra)"
fi
if want 4; then
  # Two colours in large areas: a small file that decodes to 64 million pixels.
  [ -f big.png ] || python3 - <<'PY'
import struct, zlib
w = h = 8000
edge = b"\x3b\x6e\xa8" * w
inner = b"\x3b\x6e\xa8" * 400 + b"\xf0\xf0\xf0" * (w - 800) + b"\x3b\x6e\xa8" * 400
raw = b"".join(b"\x00" + (inner if 400 <= y < h - 400 else edge) for y in range(h))
chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open("big.png", "wb").write(png)
PY
  echo "4. 8000 x 8000 PNG ($(stat -c %s big.png) bytes), peak RSS ($cores cores)"
  echo "   $(peak "$cores" "$vellumo" render big.png -o o.png)"
fi
if want 5; then
  shot 3840x2160 s2160.png
  echo "5. the window after one 4K export (the copy: render, encode, file), RSS"
  n=$(shuf -i 300-899 -n 1)
  Xvfb ":$n" -screen 0 1280x850x24 -nolisten tcp >/dev/null 2>&1 &
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  "$vellumo" settings set skip-auth true >/dev/null
  mkfifo control
  VELLUMO_LOG=1 VELLUMO_TEST_CONTROL=1 "$vellumo" <control >app.log 2>&1 &
  app=$!
  exec 3>control
  rss() { awk '/VmRSS/ {printf "%.0f MiB", $2 / 1024}' "/proc/$app/status"; }
  for _ in $(seq 1 200); do grep -q "onReady" app.log && break; sleep 0.1; done
  echo "decode $work/s2160.png" >&3
  for _ in $(seq 1 200); do grep -q "decoded: 3840 x 2160" app.log && break; sleep 0.1; done
  sleep 3
  before=$(rss)
  echo copy >&3
  for _ in $(seq 1 300); do grep -q "copied: " app.log && break; sleep 0.1; done
  sleep 0.5
  after=$(rss)
  sleep 10
  idle=$(rss)
  echo "   before $before, just after $after, after 10 s idle $idle"
  exec 3>&-
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
fi
if want 6; then
  shot 3840x2160 s2160.png
  echo "6. one 3840 x 2160 render (medium), wall median by cores"
  for n in 2 4 8 $cores; do
    echo "   $n cores: $(median "taskset -c 0-$((n - 1)) $vellumo render s2160.png -o o.png")"
    eval "t$n=$(med)"
  done
  tc=$(eval echo "\$t$cores")
  python3 -c "print('   $cores cores against 4: %.2fx the speed; 8 against 2: %.2fx' % ($t4 / $tc, $t2 / $t8))"
fi
if want 7; then
  mkdir -p many
  for i in $(seq -w 1 100); do [ -f "many/s$i.png" ] || cp s1080.png "many/s$i.png"; done
  echo "7. 100 files (1920 x 1080, medium) into a folder"
  for n in 1 $cores; do
    hyperfine -N --runs 3 --export-json h.json "taskset -c 0-$((n - 1)) $vellumo render $(echo many/*.png) -o out/" >/dev/null 2>&1
    echo "   $n core(s): $(python3 -c 'import json;r=json.load(open("h.json"))["results"][0];print("%.2f s, user + system %.2f s" % (r["median"], r["user"] + r["system"]))')"
    eval "m$n=$(med)"
  done
  mc=$(eval echo "\$m$cores")
  python3 -c "print('   $cores cores against 1: %.1fx' % ($m1 / $mc))"
fi
if want 8; then
  python3 - <<'PY'
import json, random
random.seed(7)
kinds = ["freehand", "line", "arrow", "double_arrow", "rectangle", "oval", "text"]
out = []
for i in range(500):
    k = kinds[i % len(kinds)]
    x, y = random.uniform(50, 1800), random.uniform(50, 1350)
    o = {"kind": k, "paint": {"color": "#ffff5252", "width": random.uniform(2, 14)}}
    if k == "text":
        o["points"] = [[x, y]]
        o["text"] = "Note %d" % i
        o["textStyle"] = {"family": "Actor", "size": 40, "weight": 700, "color": "#ffffca28"}
    elif k == "freehand":
        o["points"] = [[x + 6 * j, y + 20 * ((j * 37) % 7) / 7] for j in range(40)]
    else:
        o["points"] = [[x, y], [x + random.uniform(20, 200), y + random.uniform(20, 150)]]
    out.append(o)
json.dump(out, open("marks.json", "w"))
PY
  echo "8. 500 drawn objects in an export (ultra), against the plain render"
  for n in $cores 2; do
    median "taskset -c 0-$((n - 1)) $vellumo render s1080.png -o o.png -q ultra" >/dev/null
    p=$(med)
    a=$(median "taskset -c 0-$((n - 1)) $vellumo render s1080.png -o o.png -q ultra --annotations marks.json")
    echo "   $n cores: plain $(printf %.3f "$p") s, with objects $a: $(python3 -c "print('%.2fx' % ($(med) / $p))")"
  done
fi
if want 9; then
  echo "9. 2 cores, the headline render (1920 x 1080, ultra), $((runs * 2)) runs"
  echo "   $(RUNS=$((runs * 2)); runs=$((runs * 2)); median "taskset -c 0-1 $vellumo render s1080.png -o o.png -q ultra")"
fi
if want 10; then
  echo "10. start of a returning user under Xvfb: window mapped, first frame drawn (median of 5)"
  n=$(shuf -i 300-899 -n 1)
  Xvfb ":$n" -screen 0 1280x850x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  "$vellumo" settings set skip-auth true >/dev/null
  python3 "$here/start_times.py" "$vellumo" 5
  kill "$xvfb" 2>/dev/null || true
fi
