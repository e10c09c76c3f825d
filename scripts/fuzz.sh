#!/usr/bin/env bash
# Builds the RTF fuzzer with clang into build-fuzz/ and runs it on the seed corpus with the RTF
# dictionary. Arguments go to libFuzzer, e.g. scripts/fuzz.sh -max_total_time=600 -jobs=1.
# New findings go to build-fuzz/corpus; crashes and hangs to build-fuzz/findings (copy the ones
# worth keeping into fuzz/regressions, which the test suite replays).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --fuzz
CXX=clang++ CC=clang cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzz_rtf -j"$(nproc)"
mkdir -p build-fuzz/corpus build-fuzz/findings
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}"
exec build-fuzz/fuzz_rtf -dict=fuzz/rtf.dict -max_len=16384 -timeout=1 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/findings/ "$@" build-fuzz/corpus fuzz/corpus fuzz/regressions
