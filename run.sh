#!/usr/bin/env bash
# Installs what is missing, builds Vellumo (Release, incremental) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display available (neither DISPLAY nor WAYLAND_DISPLAY is set); start Vellumo from a desktop session or under xvfb-run." >&2
  exit 1
fi
exec ./build/release/src/main/vellumo "$@"
