#!/usr/bin/env bash
# Installs, builds and runs every test. Benchmarks are built, never run here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
dir=build; [ "${QUORVEL_SANITIZE:-0}" = 1 ] && dir=build-asan
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
