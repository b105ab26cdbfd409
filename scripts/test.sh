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
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300
# The fuzz targets: a clang build of their own, each run for a bounded number of inputs.
cd "$repo"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-${BUILD_DIR}-fuzz}" bash scripts/fuzz.sh
