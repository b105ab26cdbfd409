#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"
# The ODBC road's tests run against a private PostgreSQL server on loopback. Unless OLV_PG_PORT
# names one that is already running, this run starts its own on a free port in a folder of its
# own (so two runs on one machine never share one) and stops it when it ends.
if [ -z "${OLV_PG_PORT:-}" ] || ! OLV_PG_PORT=$OLV_PG_PORT bash scripts/pg-test-server.sh status 2>/dev/null; then
  if [ -z "${OLV_PG_PORT:-}" ]; then
    OLV_PG_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  fi
  export OLV_PG_PORT
  export OLV_PG_DIR=$(mktemp -d /tmp/olv-pg.XXXXXX)
  [ "$(id -u)" = "0" ] && chown postgres:postgres "$OLV_PG_DIR"
  trap 'bash "$repo/scripts/pg-test-server.sh" stop; rm -rf "$OLV_PG_DIR"' EXIT
  bash "$repo/scripts/pg-test-server.sh" start >/dev/null
fi
export OLV_PG_PORT
cd "$BUILD_DIR"
# The tests that mostly wait (label waits: the censuses under another station's lock, about a sixth
# of their time on a core) run beside the others, in a CTest run of their own, so that the others
# keep one test a core; its output follows the others'.
waits_log=$(pwd)/tests/waits/ctest.log
QT_QPA_PLATFORM=offscreen ctest --test-dir tests/waits --output-on-failure -j "$(nproc)" --timeout 300 -L waits \
  >"$waits_log" 2>&1 &
waits=$!
# An end of this script before that run's own ends it too (the EXIT trap above still runs).
trap 'kill "$waits" 2>/dev/null || true; '"$(trap -p EXIT | sed -E "s/^trap -- '(.*)' EXIT$/\1/")" EXIT
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE waits || status=$?
waits_status=0
wait "$waits" || waits_status=$?
echo "The tests that mostly wait (label waits), run beside the others:"
cat "$waits_log"
[ "$status" -eq 0 ] && [ "$waits_status" -eq 0 ] || exit 1
# The fuzz targets: a clang build of their own, each run for a bounded number of inputs.
cd "$repo"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-${BUILD_DIR}-fuzz}" bash scripts/fuzz.sh
