#!/usr/bin/env bash
# Configures and builds into build/ (QUORVEL_SANITIZE=1 builds with ASan and UBSan into build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build; extra=()
if [ "${QUORVEL_SANITIZE:-0}" = 1 ]; then dir=build-asan; extra=(-DQUORVEL_SANITIZE=ON); fi
cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j "$(nproc)"
