#!/usr/bin/env bash
# Installs every Debian package the build, the programs, the demo and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # a faster linker for the many test programs (the build falls back to the default without it)
  mold
  # Qt 6: widgets, network, sql (SQLite and ODBC drivers), multimedia, charts (its CMake
  # package needs the OpenGL one), http server
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  # the main window's watch over the window system's events while a window keeps it waiting
  libxcb1-dev
  qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-qpa-plugins
  # database roads: SQLite C API, unixODBC, PostgreSQL with psqlODBC, SQLite ODBC driver
  libsqlite3-dev sqlite3 unixodbc unixodbc-dev odbc-postgresql libsqliteodbc
  postgresql postgresql-contrib
  # settings files, FTP client, ICU for SimpleIni's conversions
  libsimpleini-dev libicu-dev libcurl4-openssl-dev
  # tests and benchmarks (the benchmarks time the event loop's own sleep in GLib's poll)
  libgtest-dev libgmock-dev libbenchmark-dev libglib2.0-dev
  # the fuzz targets: clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-14-dev
  # FTP peer for tests and the demo
  python3 python3-pyftpdlib
  # the report tests read the text of the PDFs they render (pdftotext)
  poppler-utils
  # screenshots of windows
  xvfb xauth imagemagick fonts-dejavu-core
  # the acceptance suite: a window manager, keys typed through the X server, the clipboard read
  # back (what a message box says, copied with Ctrl+C); a CJK font so the demo's Chinese
  # captions can be read
  openbox xdotool xclip fonts-wqy-microhei
  # the desktop freeze benchmark's probe asks the window manager's ping through Xlib
  python3-xlib
  # the icon set the toolbar and notice-window icons were taken from (public domain; the
  # chosen files are copied into mainwindow/icons/, so the programs do not need it)
  tango-icon-theme
)

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # Another install holding the package lock is waited for (up to ten minutes), not failed on.
  wait_lock=(-o DPkg::Lock::Timeout=600)
  $SUDO apt-get "${wait_lock[@]}" update
  $SUDO apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}"
fi
