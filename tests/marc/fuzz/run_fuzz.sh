#!/usr/bin/env bash
# Builds the ISO 2709 reader's fuzz target with clang, libFuzzer and AddressSanitizer, apart from
# the normal build, and runs it on the corpus.
#
#   bash tests/marc/fuzz/run_fuzz.sh [seconds]     # default 300
#
# Needs clang++ with libFuzzer's runtime (Debian: clang, libclang-rt-14-dev). New inputs go to a
# scratch corpus in the build folder, so tests/marc/fuzz/corpus/ stays as committed; findings
# (crash-*, leak-*, timeout-*) are written to the build folder. The normal test run replays the
# committed corpus through the reader (test_marc, MarcFuzzCorpus).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
seconds="${1:-300}"
out="$root/build-fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" -I"$here" \
  "$here/fuzz_reader.cpp" "$root/src/marc/iso2709_reader.cpp" -o "$out/fuzz_reader"
cd "$out"
./fuzz_reader -max_total_time="$seconds" -max_len=16384 -timeout=10 -print_final_stats=1 \
  corpus "$here/corpus"
