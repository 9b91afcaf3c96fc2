#!/bin/sh
# Runs one test binary with HOME in a fresh temporary folder, removed afterwards.
home=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-home-XXXXXX") || exit 1
HOME="$home" XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen "$@"
rc=$?
rm -rf "$home"
exit $rc
