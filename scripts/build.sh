#!/usr/bin/env bash
# build.sh release|test: configures (once) and builds into build/<kind>.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DVELLUMO_BUILD_TESTS=OFF) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Release -DVELLUMO_BUILD_TESTS=ON -DVELLUMO_WERROR=ON) ;;
  bench)   flags=(-DCMAKE_BUILD_TYPE=Release -DVELLUMO_BUILD_TESTS=OFF -DVELLUMO_BENCH=ON) ;;
  *) echo "build.sh: unknown build kind '$kind' (release, test or bench)" >&2; exit 2 ;;
esac
dir="build/$kind"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${flags[@]}"
fi
cmake --build "$dir" -j "$(nproc)"
