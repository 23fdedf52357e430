#!/usr/bin/env bash
# build.sh release|test|bench|asan|package: configures (once) and builds into build/<kind>. asan is the
# test build under AddressSanitizer + UndefinedBehaviorSanitizer (-O1: fast enough to run the suite, with
# usable stack traces); scripts/sanitized-tests.sh runs it. package builds the release tree and makes the
# Debian package from it in build/package (cpack; dpkg-shlibdeps computes the library dependencies).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DVELLUMO_BUILD_TESTS=OFF) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Release -DVELLUMO_BUILD_TESTS=ON -DVELLUMO_WERROR=ON) ;;
  bench)   flags=(-DCMAKE_BUILD_TYPE=Release -DVELLUMO_BUILD_TESTS=OFF -DVELLUMO_BENCH=ON) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG"
                  "-DCMAKE_C_FLAGS_RELEASE=-O1 -DNDEBUG" -DVELLUMO_BUILD_TESTS=ON -DVELLUMO_SANITIZE=ON) ;;
  package) "$0" release
           rm -f build/package/*.deb
           (cd build/release && cpack -G DEB -B "$PWD/../package")
           ls -1 "$PWD"/build/package/*.deb
           exit 0 ;;
  *) echo "build.sh: unknown build kind '$kind' (release, test, bench, asan or package)" >&2; exit 2 ;;
esac
dir="build/$kind"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${flags[@]}"
fi
# Libraries pick their files up by folder. When a file is added, CMake's glob check re-runs the configure
# step, but AutoMoc keeps its old list until its stamp is gone, and a new class with Q_OBJECT would then link
# without its meta-object; so a changed file list drops the stamps.
sources="$(find src tests bench -name '*.h' -o -name '*.cpp' | LC_ALL=C sort | sha1sum)"
if [ "$(cat "$dir/.source-list" 2>/dev/null)" != "$sources" ]; then
  find "$dir" -path '*_autogen/timestamp' -delete
  echo "$sources" > "$dir/.source-list"
fi
# VELLUMO_JOBS caps the parallel compiles (several builds sharing one machine).
cmake --build "$dir" -j "${VELLUMO_JOBS:-$(nproc)}"
