#!/usr/bin/env bash
# The Debian package from the build tree (the binary already built for the tests, so only CPack's staging,
# stripping and dpkg-shlibdeps run): its control fields (name, version, architecture, dependencies from the
# shared libraries plus the QML modules loaded at run time), its file list (exactly the installed files
# under /usr, owned by root, with the right modes), and the packaged binary and desktop entry working
# once unpacked (its menu command opens the window on a private X display). Where apt can resolve it, an
# install is simulated as well.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
build="$1" out="$2" expected="$3"

rm -rf "$out"
mkdir -p "$out"
# gzip instead of xz: the test checks the contents, not the compression, and xz is slow on the binary.
(cd "$build" && cpack -G DEB -B "$out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$out/cpack.log" 2>&1) \
  || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
mapfile -t debs < <(find "$out" -maxdepth 1 -name '*.deb')
[ "${#debs[@]}" -eq 1 ] || fail "expected one .deb in $out, found ${#debs[@]}"
deb="${debs[0]}"
version=$("$build/src/main/vellumo" --version | awk '{print $2}')
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "vellumo_${version}_${arch}.deb" ] || fail "unexpected file name $(basename "$deb")"

info=$(dpkg-deb -I "$deb")
echo "$info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vellumo ] || fail "Package"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version) is not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture"
[ "$(field Section)" = graphics ] || fail "Section"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] && [ -n "$(field Homepage)" ] || fail "fields"
[ "$(field Installed-Size)" -gt 0 ] || fail "Installed-Size"
depends=$(field Depends)
# From dpkg-shlibdeps (the linked libraries, with versions) and the list of what is loaded by name.
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6qml6 libqt6quick6 libqt6network6 libqt6dbus6 \
  libqt6svg6 libssl3 zlib1g libdeflate0 libxcb1 libxcb-keysyms1 \
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-dialogs \
  qml6-module-qt5compat-graphicaleffects qt6-image-formats-plugins; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] \
    || fail "Depends lacks $package: $depends"
done
grep -q "libqt6core6 (>= " <<<"$depends" || fail "the shared-library dependencies carry no versions: $depends"
[[ "$(field Recommends)" == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland"

# The files: exactly the installed list under /usr, owned by root, executable only the binary.
listing=$(dpkg-deb -c "$deb")
diff -u <(sed 's|^|usr/|' "$expected") \
  <(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sed 's|^\./||' | LC_ALL=C sort) \
  || fail "the package's files differ from the installed list"
! awk '$2 != "root/root"' <<<"$listing" | grep -q . || fail "a file not owned by root: $(awk '$2 != "root/root"' <<<"$listing")"
awk '$6 == "./usr/bin/vellumo" {print $1}' <<<"$listing" | grep -qx -- '-rwxr-xr-x' || fail "binary mode"
! awk '$1 !~ /^d/ && $6 != "./usr/bin/vellumo" && $1 != "-rw-r--r--"' <<<"$listing" | grep -q . \
  || fail "a data file with an unusual mode"

# Unpacked, the stripped binary runs and the entry still validates.
dpkg-deb -x "$deb" "$out/unpacked"
"$out/unpacked/usr/bin/vellumo" --version | grep -q "^Vellumo $version " || fail "the packaged binary does not run"
file "$out/unpacked/usr/bin/vellumo" | grep -q "stripped" && ! file "$out/unpacked/usr/bin/vellumo" | grep -q "not stripped" \
  || fail "the packaged binary is not stripped"
desktop-file-validate "$out/unpacked/usr/share/applications/$APP_ID.desktop" | grep -v '^.*hint:' | grep . \
  && fail "the packaged desktop entry does not validate"

# The menu entry's command, as the desktop runs it, starts the packaged binary: on a private X display
# with a private HOME its window comes up with the class the entry names.
(
  source "$here/../e2e/lib.sh"
  e2e_setup
  e2e_start_xvfb
  export PATH="$out/unpacked/usr/bin:$PATH"
  command=$(entry_value "$out/unpacked/usr/share/applications/$APP_ID.desktop" 'Desktop Entry' Exec)
  e2e_start_app ${command% %U}
  win=$(e2e_wait_window "Vellumo")
  class=$(entry_value "$out/unpacked/usr/share/applications/$APP_ID.desktop" 'Desktop Entry' StartupWMClass)
  xprop -id "$win" WM_CLASS | grep -q "\"$class\"\$" || fail "the packaged window's class is not $class"
  echo "the menu entry's command opened the packaged window"
)

# apt resolves the dependencies against this system without installing anything (as root only, as apt
# needs its lock for that).
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  simulated=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1) || fail "apt-get --simulate: $simulated"
  grep -q "^Inst vellumo " <<<"$simulated" || fail "apt would not install vellumo: $simulated"
  echo "apt-get --simulate: $(grep -c '^Inst ' <<<"$simulated") package(s) to install"
fi
pass "$(basename "$deb"), $(stat -c %s "$deb") bytes"
