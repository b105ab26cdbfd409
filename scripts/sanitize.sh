#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole
# suite (all arguments go to ctest, e.g. `sanitize.sh -L foundation`). SANITIZE_BUILD_DIR
# names the build folder (default build-asan). Leaks are not reported: Qt keeps its own
# caches to the end of the process.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
dir=${SANITIZE_BUILD_DIR:-build-asan}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOLV_SANITIZE=ON -DOLV_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
if [ -z "${OLV_PG_PORT:-}" ]; then
  OLV_PG_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  export OLV_PG_PORT
  export OLV_PG_DIR=$(mktemp -d /tmp/olv-pg.XXXXXX)
  [ "$(id -u)" = "0" ] && chown postgres:postgres "$OLV_PG_DIR"
  trap 'bash "$repo/scripts/pg-test-server.sh" stop; rm -rf "$OLV_PG_DIR"' EXIT
  bash "$repo/scripts/pg-test-server.sh" start >/dev/null
fi
export OLV_PG_PORT
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
