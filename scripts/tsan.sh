#!/usr/bin/env bash
# Builds the Z39.50 tests with ThreadSanitizer into build-tsan/ and runs them: the worker on its
# thread beside the interface thread's status reads and message-table reloads, and the worker's
# other tests. A race report fails the run. Slow to build, so not part of the test command.
# Usage: bash scripts/tsan.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DQUORVEL_TSAN=ON >/dev/null
cmake --build build-tsan -j "${QUORVEL_JOBS:-6}" --target test_z3950
cd build-tsan
TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  QT_QPA_PLATFORM=offscreen ctest -R '^z3950\.' --output-on-failure -j "${QUORVEL_JOBS:-6}" "$@"
