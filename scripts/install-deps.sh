#!/usr/bin/env bash
# Installs every Debian 12 package needed to build, run and test Vellumo. Idempotent: packages that are
# already present are skipped, and the package lists are refreshed only when something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang clang-format
  # Qt 6.4
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qt6-httpserver-dev qt6-websockets-dev qt6-image-formats-plugins qt6-qpa-plugins qt6-wayland
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-dialogs
  qml6-module-qtquick-shapes qml6-module-qt-labs-platform qml6-module-qt-labs-folderlistmodel
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  libgl-dev libvulkan-dev libxkbcommon-dev
  # native libraries
  libssl-dev zlib1g-dev libdeflate-dev libxcb1-dev libxcb-keysyms1-dev libxcb-xfixes0-dev libxcb-randr0-dev libxcb-shape0-dev
  libx11-dev
  # tests and benchmarks
  libbenchmark-dev xvfb xauth xdotool xclip x11-utils dbus dbus-x11 hyperfine
  # capture tests: modifier map (xmodmap) and reading the captured pictures (identify, convert)
  x11-xserver-utils imagemagick
  # the Wayland end-to-end tests: a headless compositor; and the real desktop portal under headless sway
  # (PipeWire for the wlroots back end, grim and slurp are its screenshot tools, the GTK back end brings
  # the interfaces wlroots lacks, gdbus to wait for them)
  weston
  sway pipewire xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk grim slurp libglib2.0-bin
  # the PNG benchmark's yardstick (bench/media only)
  libpng-dev
  fonts-dejavu-core
  # the interface's fonts: Lato (OFL) and the Material icon font are bundled from these; CJK and emoji glyphs
  fonts-lato fonts-material-design-icons-iconfont fonts-noto-cjk fonts-noto-color-emoji
  # packaging: the .deb (dpkg-deb, dpkg-shlibdeps), the validators of the installed desktop files and the
  # manual page (groff)
  dpkg-dev file desktop-file-utils appstream groff-base
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
