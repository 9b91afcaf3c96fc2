#!/usr/bin/env bash
# Installs, builds and starts Quorvel on the demo catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display found. Run under a desktop session, or offscreen with QT_QPA_PLATFORM=offscreen," >&2
  echo "or in a virtual display (package xvfb) with: xvfb-run bash scripts/run.sh" >&2
  exit 1
fi
root=$(pwd)
install=build/install
if [ -d "$install" ]; then cd "$install"; fi
exec "$root/build/src/main/quorvel" "$@"
