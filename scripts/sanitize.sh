#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (or, with --thread as the first
# argument, ThreadSanitizer) and runs the suite; the other arguments go to ctest, e.g.
# `sanitize.sh -L foundation`, `sanitize.sh --thread -R ReportRoads --repeat until-fail:20`.
# SANITIZE_BUILD_DIR names the build folder (default build-asan, build-tsan with --thread);
# SANITIZE_TARGETS, when set, builds only those targets (e.g. "reports_tests reports_e2e_tests":
# run only their tests then), SANITIZE_JOBS the build's and ctest's parallel jobs (default all
# cores). Leaks are not reported: Qt keeps its own caches to the end of the process.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
mode=address
if [ "${1:-}" = "--thread" ]; then
  mode=thread
  shift
fi
jobs=${SANITIZE_JOBS:-$(nproc)}
if [ "$mode" = thread ]; then
  dir=${SANITIZE_BUILD_DIR:-build-tsan}
  flags=(-DOLV_SANITIZE_THREAD=ON)
else
  dir=${SANITIZE_BUILD_DIR:-build-asan}
  flags=(-DOLV_SANITIZE=ON)
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" -DOLV_BUILD_BENCHMARKS=OFF >/dev/null
targets=()
for t in ${SANITIZE_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt's libraries are not built with the sanitizer: what they synchronise inside themselves
# (their own locks, atomics and event queues) ThreadSanitizer cannot see.
# QProcess starts a program from a child that shares the parent's memory until it runs the
# program (a clone with CLONE_VM|CLONE_VFORK); the test program itself then died at its next
# thread ("starting new threads after multi-threaded fork"): every test that starts the server
# stand-in or another program.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$repo/scripts/tsan.supp"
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
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
