#!/usr/bin/env bash
# device-contact-sheet.sh [VELLUMO] [OUTPUT.png] [OPTION...]: renders the demo screenshot in every device
# mockup with `vellumo render --device` at medium quality and lays the pictures out on one sheet, each
# labelled with its device (ImageMagick's montage, installed by scripts/install-deps.sh). To look at all
# the mockups at once after changing one. Further options go to every render, for example
# `--device-orientation portrait` or `--device-fit fit`.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/test/src/main/vellumo}"
out="${2:-device-contact-sheet.png}"
shift $(($# < 2 ? $# : 2))
[ -x "$bin" ] || bin="$(find build -path '*/src/main/vellumo' -type f -perm -u+x | head -n 1)"
[ -x "$bin" ] || { echo "device-contact-sheet: no vellumo binary; build first" >&2; exit 2; }
command -v montage >/dev/null || { echo "device-contact-sheet: montage (ImageMagick) is missing" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
demo=src/media/assets/demo/demo.png
labels=()
i=0
while IFS=$'\t' read -r key name group size; do
  i=$((i + 1))
  file="$work/$(printf '%02d' "$i").png"
  "$bin" render "$demo" -o "$file" -q medium -b 32 --watermark none --device "$key" "$@" 2>/dev/null
  labels+=(-label "$group: $name\n$key, $size" "$file")
done < <("$bin" render --list-devices)

montage -font DejaVu-Sans -pointsize 15 -background '#202124' -fill '#e8eaed' \
  -geometry 420x320+10+10 -tile 6x "${labels[@]}" "$out"
echo "$out: $i devices"
