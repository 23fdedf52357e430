#!/usr/bin/env bash
# Installs what is missing, builds Vellumo with its tests (warnings as errors) and runs every test
# through CTest: unit, QML and end-to-end. The C++ sources must follow .clang-format
# (scripts/check-format.sh --fix reformats them). Extra arguments go to ctest (for example -R tst_registry).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh
./scripts/build.sh test
cd build/test
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
