#!/usr/bin/env bash
# Damaged and hostile projects, presets and drawing files (make_hostile_designs.py, a fixed seed:
# truncations, bit flips with the checksums wrong and made right, lying lengths and counts, huge numbers,
# NaN and infinities, deep nesting, huge texts and point lists, background addresses of every scheme) go
# through `vellumo render` under a memory limit: projects as inputs, presets with --preset, drawings with
# --annotations. Every one ends as a picture or as exit 3 with a message; nothing crashes, nothing hangs,
# no address is contacted, and nothing is left behind (no output of a refused input, no temporary file).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
bin="$1"
e2e_setup
cd "$E2E_TMP"

python3 "$here/make_hostile_designs.py" corpus 34 >corpus.txt || fail "the generator failed"
python3 "$here/make_png.py" shot.png 64 48 3060c0

# As for the hostile pictures: the data limit, far below what the files ask for; none under a sanitizer.
limit_kib=$((2 * 1024 * 1024))
[ -n "${VELLUMO_SANITIZED:-}" ] && limit_kib=unlimited

# A listener on the port the files' network addresses name: the command line must never connect to it.
python3 -c '
import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
try:
    s.bind(("127.0.0.1", 9))
except OSError:
    sys.exit(0)  # the port is not ours to take here; the addresses then only fail
s.listen(8); s.settimeout(0.5)
deadline = time.time() + 600
while time.time() < deadline:
    try:
        c, _ = s.accept(); open("contacted", "a").write("connection\n"); c.close()
    except socket.timeout:
        pass
' &
E2E_PIDS+=($!)

run() {
  local status=0
  (ulimit -d "$limit_kib"; exec timeout -k 10 120 "$bin" render "$@" -q low -j 1) >>render.out 2>>render.err || status=$?
  echo "$status"
}

mkdir -p out
projects=(corpus/projects/*)
for ((i = 0; i < ${#projects[@]}; i += 60)); do
  batch=("${projects[@]:i:60}")
  status=$(run "${batch[@]}" -o out/)
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    for input in "${batch[@]}"; do
      one=$(run "$input" -o out/)
      [ "$one" -eq 0 ] || [ "$one" -eq 3 ] || fail "$input ($(grep -F "$input" corpus.txt | cut -f2)) ended with status $one"
    done
    fail "a batch of projects ended with status $status, but each alone did not"
  fi
done

# One process per preset and per drawing file: each is an option of the whole run.
: >singles.txt
for file in corpus/presets/* corpus/drawings/*; do
  option=--preset
  [[ "$file" == corpus/drawings/* ]] && option=--annotations
  output="out/single-$(basename "$(dirname "$file")")-$(basename "$file").png"
  before=$(wc -l <render.err 2>/dev/null || echo 0)
  status=$(run shot.png -o "$output" "$option" "$file")
  printf '%s\t%s\t%s\t%s\n' "$file" "$status" "$output" "$before" >>singles.txt
done

PYTHONPATH="$here" python3 - corpus.txt render.err singles.txt out <<'PY' || fail "the results do not hold (see above)"
import os, re, sys
from png_check import png_ok
corpus = dict(line.rstrip("\n").split("\t", 1) for line in open(sys.argv[1]))
log = open(sys.argv[2], encoding="utf-8", errors="replace").read().splitlines()
singles = [line.rstrip("\n").split("\t") for line in open(sys.argv[3])]
out = sys.argv[4]


problems, rendered, refused = [], 0, 0
progress = {}
for line in log:
    m = re.match(r"^(rendered|failed) \d+/\d+ (.*)$", line)
    if m:
        progress.setdefault(m.group(2), []).append(m.group(1))
outputs = set(os.listdir(out))
for path in (p for p in corpus if p.startswith("corpus/projects/")):
    name = os.path.basename(path)
    made = [f for f in outputs if f == name.rsplit(".", 1)[0] + "-vellumo.png"]
    states = progress.get(name, [])
    if len(states) != 1:
        problems.append("%s (%s): %d progress lines" % (path, corpus[path], len(states)))
    elif states[0] == "failed":
        refused += 1
        if not any(line.startswith("vellumo render: " + path + ": ") for line in log):
            problems.append("%s (%s): refused without a message" % (path, corpus[path]))
        if made:
            problems.append("%s: refused but left %s" % (path, made[0]))
    else:
        rendered += 1
        if not made or not png_ok(os.path.join(out, made[0])):
            problems.append("%s: rendered, but its output is missing or not a complete PNG" % path)
for index, (path, status, output, before) in enumerate(singles):
    after = int(singles[index + 1][3]) if index + 1 < len(singles) else len(log)
    said = log[int(before):after]
    if status == "0":
        rendered += 1
        if not os.path.exists(output) or not png_ok(output):
            problems.append("%s: exit 0 without a complete PNG" % path)
    elif status == "3":
        refused += 1
        if os.path.exists(output):
            problems.append("%s: refused but left its output" % path)
        if not any(line.startswith("vellumo render: ") for line in said):
            problems.append("%s (%s): refused without a message" % (path, corpus[path]))
    else:
        problems.append("%s (%s): exit %s" % (path, corpus[path], status))
leftovers = [f for f in outputs if ".part-" in f]
if leftovers:
    problems.append("temporary files left: " + ", ".join(leftovers))
if os.path.exists("contacted"):
    problems.append("an address from a file was contacted")
for valid in ("corpus/projects/valid.vellumo", "corpus/presets/valid.json", "corpus/drawings/valid.json"):
    ok = progress.get(os.path.basename(valid)) == ["rendered"] or any(p == valid and s == "0" for p, s, _, _ in singles)
    if not ok:
        problems.append(valid + ": the valid file did not render")
for problem in problems:
    print(problem, file=sys.stderr)
print("hostile designs: %d rendered, %d refused, of %d" % (rendered, refused, len(corpus)))
sys.exit(1 if problems else 0)
PY
pass
