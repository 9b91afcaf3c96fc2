#!/usr/bin/env bash
# Makes the pictures of the help pages again, offscreen, from the built installation folder, into
# data/help/img/: the main window, the search window and the three definition editors (see
# tests/support/make_screenshots.cpp). Builds first.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j 6 --target make_screenshots quorvel_install
mkdir -p data/help/img
# A private HOME, so the pictures show the installation as shipped and nothing of the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" QT_QPA_PLATFORM=offscreen build/tests/make_screenshots build/install data/help/img
