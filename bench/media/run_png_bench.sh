#!/usr/bin/env bash
# Times `vellumo render` of a 1920 x 1080 screenshot at ultra (4032 x 3024 out) as a whole process, next
# to plain libpng encoding that same output alone at zlib level 1 and at its default level (6), and
# compares the file sizes.
#   bench/media/run_png_bench.sh BUILD_DIR   (a build with -DVELLUMO_BENCH=ON and the vellumo target)
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
vellumo="$build/src/main/vellumo"
libpng="$build/bench/media/png_libpng"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A screenshot-like input: the demo screenshot at 1920 x 1080.
"$build/bench/media/png_vellumo" --shot "$here/../../src/media/assets/demo/demo.png" shot.png 1920 1080
"$vellumo" render shot.png -o ultra.png -q ultra 2>/dev/null
"$libpng" --dump ultra.png ultra.rgba
python3 -c 'import struct;d=open("ultra.png","rb").read(24);print("output %dx%d" % struct.unpack(">II", d[16:24]))'

hyperfine --warmup 2 --runs "${RUNS:-10}" --export-json times.json \
  -n "vellumo render (whole process)" "$vellumo render shot.png -o ultra.png -q ultra" \
  -n "libpng level 1 (encode only)" "$libpng ultra.rgba libpng1.png 1" \
  -n "libpng level 6 (encode only)" "$libpng ultra.rgba libpng6.png 6"
python3 - <<'PY'
import json, os
for r in json.load(open("times.json"))["results"]:
    print("%-34s median %.3f s" % (r["command"] if len(r["command"]) < 34 else r["command"][:34], r["median"]))
v, l1, l6 = (os.path.getsize(f) for f in ("ultra.png", "libpng1.png", "libpng6.png"))
print("sizes: vellumo %d, libpng level 1 %d, libpng level 6 %d; vellumo / libpng-6 = %.3f" % (v, l1, l6, v / l6))
PY
