#!/usr/bin/env bash
# Makes the pictures of the help pages again, offscreen, from the built installation folder:
# data/help/img/main_window.png is the main window with the demo catalogue open.
# Run after scripts/build.sh (it needs build/install and build/bench/startup_bench).
set -euo pipefail
cd "$(dirname "$0")/.."
out=data/help/img
mkdir -p "$out"
install=build/install
[ -d "$install" ] || { echo "build first: bash scripts/build.sh" >&2; exit 1; }
# A private HOME, so the picture shows the installation as shipped and nothing of the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" QT_QPA_PLATFORM=offscreen build/bench/startup_bench "$install" --grab "$PWD/$out/main_window.png"
echo "wrote $out/main_window.png"
