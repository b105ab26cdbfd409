#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each from its seed corpus for a bounded number of inputs.
#   fuzz.sh                     every target, OLV_FUZZ_RUNS inputs each (default 200000)
#   fuzz.sh <target> [args...]  one target with libFuzzer's own arguments, e.g.
#                               fuzz.sh fuzz_sqldialect -runs=10000000 -jobs=4
# FUZZ_BUILD_DIR names the build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${FUZZ_BUILD_DIR:-build-fuzz}
runs=${OLV_FUZZ_RUNS:-200000}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOLV_FUZZERS=ON -DOLV_BUILD_TESTS=OFF -DOLV_BUILD_BENCHMARKS=OFF -DOLV_FUZZ_RUNS="$runs" >/dev/null
cmake --build "$dir" --target olv_fuzzers -j "$(nproc)"
if [ $# -gt 0 ]; then
  target=$1; shift
  mkdir -p "$dir/tests/fuzz/found/$target"
  # A small quarantine and no allocation stacks: with the defaults most of the time goes to page
  # faults (rerun a finding with plain ASAN_OPTIONS for its allocation stack).
  ASAN_OPTIONS=detect_leaks=0:malloc_context_size=0:quarantine_size_mb=32 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/tests/fuzz/$target" -timeout=10 -rss_limit_mb=1024 -max_len=4096 -artifact_prefix="$dir/tests/fuzz/$target-" "$@" \
    "$dir/tests/fuzz/found/$target" "tests/fuzz/corpus/$target"
else
  ctest --test-dir "$dir" -L fuzz --output-on-failure -j "$(nproc)"
fi
