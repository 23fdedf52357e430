#!/usr/bin/env bash
# A few hundred damaged and hostile pictures (a fixed seed: bit flips, truncations, lying dimensions and
# chunk lengths, decompression bombs, an empty file) made from small valid ones of every format the
# decoder reads, plus devices and a pipe, go through `vellumo render` under a memory limit. Every input
# ends as a picture or as exit 3 with a message naming it; nothing crashes, nothing hangs, and a failed
# input leaves no output behind.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e/lib.sh"
bin="$1"
corpus_bin="${VELLUMO_HOSTILE_CORPUS:?the corpus generator}"
e2e_setup
cd "$E2E_TMP"

"$corpus_bin" corpus 21 >corpus.txt 2>corpus.err || fail "the generator failed: $(cat corpus.err)"
count=$(wc -l <corpus.txt)
[ "$count" -ge 300 ] || fail "only $count files were generated"
mkfifo corpus/pipe.png

# A limit on the memory the process may write to (heap and private mappings; the data limit, not the
# address space, which thread arenas reserve freely): far below what the hostile files ask for, well above
# what a render of the largest picture within the pixel budget needs. A sanitizer build maps its shadow
# memory up front, so it runs without; its own checks are the point there.
limit_kib=$((2 * 1024 * 1024))
[ -n "${VELLUMO_SANITIZED:-}" ] && limit_kib=unlimited

# Renders a list of inputs in one process into out/, one at a time; prints the exit status. A generous
# time-out only catches a hang.
render() {
  local status=0
  (ulimit -d "$limit_kib"; exec timeout -k 10 600 "$bin" render "$@" -o out/ -q low -j 1) \
    >>render.out 2>>render.err || status=$?
  echo "$status"
}

mkdir -p out
inputs=(corpus/* /dev/zero /dev/urandom)
# In batches: a crash would end every input after it in the same process, so a batch that ends badly is
# run again one input at a time to name the culprit.
for ((i = 0; i < ${#inputs[@]}; i += 40)); do
  batch=("${inputs[@]:i:40}")
  status=$(render "${batch[@]}")
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    for input in "${batch[@]}"; do
      one=$(render "$input")
      [ "$one" -eq 0 ] || [ "$one" -eq 3 ] || fail "$input ($(grep -F "$(basename "$input")" corpus.txt | cut -f2)) ended with status $one"
    done
    fail "a batch ended with status $status, but each of its inputs alone did not"
  fi
done

# Every input has exactly one progress line; a failed one has a message and no output, a rendered one a
# complete PNG.
printf '%s\n' "${inputs[@]}" >inputs.txt
PYTHONPATH="$here" python3 - inputs.txt render.err out <<'EOF' || fail "the results do not hold (see above)"
import os, re, sys
from png_check import png_ok
inputs = open(sys.argv[1], encoding="utf-8", errors="surrogateescape").read().splitlines()
log = open(sys.argv[2], encoding="utf-8", errors="surrogateescape").read().splitlines()
out = sys.argv[3]
progress = {}
for line in log:
    m = re.match(r"^(rendered|failed) \d+/\d+ (.*)$", line)
    if m:
        progress.setdefault(m.group(2), []).append(m.group(1))


problems, rendered, failed = [], 0, 0
outputs = set(os.listdir(out))
for path in inputs:
    name = os.path.basename(path)
    stem = name.rsplit(".", 1)[0]
    made = sorted(f for f in outputs if f == stem + "-vellumo.png" or f.startswith(stem + "-vellumo-"))
    states = progress.get(name, [])
    if len(states) != 1:
        problems.append("%s: %d progress lines" % (path, len(states)))
    elif states[0] == "failed":
        failed += 1
        if not any(line.startswith("vellumo render: " + path + ": ") for line in log):
            problems.append(path + ": failed without a message")
        if made:
            problems.append(path + ": failed but left " + ", ".join(made))
    else:
        rendered += 1
        if made != [stem + "-vellumo.png"] or not png_ok(os.path.join(out, made[0])):
            problems.append(path + ": rendered, but its output is missing or not a complete PNG")
leftovers = [f for f in outputs if ".part-" in f]
if leftovers:
    problems.append("temporary files left: " + ", ".join(leftovers))
if not rendered or not failed:
    problems.append("rendered %d, failed %d: the corpus tells nothing" % (rendered, failed))
for problem in problems:
    print(problem, file=sys.stderr)
print("hostile inputs: %d rendered, %d refused, of %d" % (rendered, failed, len(inputs)))
sys.exit(1 if problems else 0)
EOF
pass
