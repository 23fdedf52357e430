#!/usr/bin/env bash
# `cmake --install` into a private prefix, as a user or a distribution would run it, and a check of every
# installed file: exactly the expected list; the binary runs from there and accepts what the desktop
# entry runs; each icon has its size and shows the logo; the desktop entry names the installed binary and
# icon; the metainfo names the entry, the binary and the version; the manual page renders without
# warnings and covers the window, the commands and the exit codes; the licences are there.
# The prefix stays for the validators that follow (fixture packaging_root).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
build="$1" root="$2" expected="$3"

rm -rf "$root"
cmake --install "$build" --prefix "$root" >/dev/null
diff -u "$expected" <(file_list "$root") || fail "the installed files differ from $expected"
[ -z "$(find "$root" -type f ! -path "$root/bin/*" -perm /111)" ] || fail "a data file is executable"
[ -x "$root/bin/vellumo" ] || fail "the binary is not executable"

# The binary runs from the prefix; the desktop actions' arguments are accepted (without a display the
# window cannot open, which is the other error), an unknown mode is refused.
version=$("$root/bin/vellumo" --version)
[[ "$version" =~ ^Vellumo\ ([0-9.]+)\  ]] || fail "unexpected version line: $version"
version="${BASH_REMATCH[1]}"
grep -q -- '--capture MODE' <<<"$("$root/bin/vellumo" --help)" || fail "--help does not name --capture"
set +e
nodisplay=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/vellumo" --capture region 2>&1); rc=$?
"$root/bin/vellumo" --capture everything 2>/dev/null; bad=$?
set -e
[ "$rc" -eq 1 ] && grep -q "no display" <<<"$nodisplay" || fail "--capture region was not accepted: $rc $nodisplay"
[ "$bad" -eq 2 ] || fail "an unknown capture mode gave $bad, not 2"

# Icons: each PNG at its size, transparent in the corner (the logo's margin) and opaque in the middle.
for png in "$root"/share/icons/hicolor/*x*/apps/$APP_ID.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(identify -format '%wx%h' "$png")" = "$size" ] || fail "$png is not $size"
  n=${size%x*}
  alpha=$(convert "$png" -alpha on -format "%[fx:p{0,0}.a] %[fx:p{$((n / 2)),$((n / 2))}.a]" info:)
  [ "$alpha" = "0 1" ] || fail "$png does not show the logo (corner and centre alpha: $alpha)"
done
grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$APP_ID.svg" || fail "the scalable icon is no SVG"

# The desktop entry: what it runs and shows is what was installed.
entry="$root/share/applications/$APP_ID.desktop"
value() { entry_value "$entry" "$@"; }
[ "$(value 'Desktop Entry' Icon)" = "$APP_ID" ] || fail "Icon is not $APP_ID"
[ -x "$root/bin/$(value 'Desktop Entry' TryExec)" ] || fail "TryExec names no installed binary"
[ "$(value 'Desktop Entry' Exec)" = "vellumo %U" ] || fail "Exec: $(value 'Desktop Entry' Exec)"
[ "$(value 'Desktop Entry' StartupWMClass)" = "Vellumo" ] || fail "StartupWMClass is not the window class"
[ "$(value 'Desktop Entry' Categories)" = "Graphics;Utility;" ] || fail "Categories"
for key in Name GenericName Comment Keywords; do
  [ -n "$(value 'Desktop Entry' $key)" ] || fail "no $key"
done
for type in image/png image/jpeg x-scheme-handler/vellumo; do
  [[ ";$(value 'Desktop Entry' MimeType)" == *";$type;"* ]] || fail "MimeType lacks $type"
done
[ "$(value 'Desktop Entry' Actions)" = "capture-region;capture-screen;" ] || fail "Actions"
[ "$(value 'Desktop Action capture-region' Name)" = "Capture region" ] || fail "capture-region Name"
[ "$(value 'Desktop Action capture-region' Exec)" = "vellumo --capture region" ] || fail "capture-region Exec"
[ "$(value 'Desktop Action capture-screen' Name)" = "Capture screen" ] || fail "capture-screen Name"
[ "$(value 'Desktop Action capture-screen' Exec)" = "vellumo --capture screen" ] || fail "capture-screen Exec"

# The metainfo: the same id, the installed entry as launchable, the binary, this version as a release.
metainfo="$root/share/metainfo/$APP_ID.metainfo.xml"
grep -q "<id>$APP_ID</id>" "$metainfo" || fail "metainfo id"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" || fail "launchable"
grep -q "<binary>vellumo</binary>" "$metainfo" || fail "provides binary"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "no release $version"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "content rating"
[ "$(grep -c '<image type="source"' "$metainfo")" -ge 1 ] || fail "no screenshots"
! grep -q '@[A-Z_]*@' "$metainfo" "$entry" || fail "an unreplaced @VARIABLE@ is left"

# The manual page: renders without a warning and covers the window, the commands and the exit codes.
page="$root/share/man/man1/vellumo.1.gz"
warnings=$(zcat "$page" | groff -man -ww -z -Tutf8 2>&1)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
text=$(zcat "$page" | groff -man -rLL=300n -Tutf8 -P -cbou 2>/dev/null)
for section in NAME SYNOPSIS "THE WINDOW" COMMANDS "EXIT STATUS" FILES; do
  grep -q "^$section" <<<"$text" || fail "the manual page has no $section section"
done
for phrase in "--capture mode" "vellumo render" "vellumo settings list" "Capture region" "Ctrl+Q"; do
  grep -qF -- "$phrase" <<<"$text" || fail "the manual page does not mention $phrase"
done
grep -q "Vellumo $version" <<<"$text" || fail "the manual page does not carry version $version"

# Licences: ours, the package's summary, and each bundled font's.
head -n 1 "$root/share/doc/vellumo/LICENSE" | grep -q "MIT License" || fail "LICENSE"
head -n 1 "$root/share/doc/vellumo/copyright" | grep -q "^Format: https://www.debian.org" || fail "copyright"
grep -qi "Open Font License" "$root/share/doc/vellumo/fonts/Lato-OFL.txt" || fail "Lato licence"
grep -q "Apache License" "$root/share/doc/vellumo/fonts/Apache-2.0.txt" || fail "Apache licence"
pass "$(wc -l <"$expected") files in $root"
