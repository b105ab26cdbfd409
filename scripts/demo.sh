#!/usr/bin/env bash
# Runs the operator client against the stand-ins of the outside parties, all on loopback:
# the call-center server (olv-ccserver), the web endpoint (olv-httpendpoint) and the FTP
# service (olv-ftpservice). Everything lives in demo-run/ under the repository: the demo
# database and the SMS gateway's, VADazuze.ini, the alert sounds, the Chinese captions
# (Lang/captions.txt), the ODBC data sources (odbc/), the logs and the served files. The
# stand-ins stop when the client exits (or when this script is interrupted).
#
# VADazuze.ini is made on the first run and kept: later runs add only the keys that are missing
# and change only what the stand-ins of this run need (DATA_SOURCE, CCServerIP, CCServerPort,
# WireEncoding, URL, FTPPort, and FTPUser when OLV_DEMO_FTP_USER is given), so an operator's own
# settings (LoadNewJob, LoadRoomAssignment, the [Refresh] keys ...) stay as set.
#
#   scripts/demo.sh [--reset] [--standins-only] [--tessarund] [-- <client arguments>]
#     --reset           recreate the demo database
#     --standins-only   start the stand-ins and wait (Ctrl-C stops them); no client
#     --tessarund       start the stand-alone reporting program Tessarund instead of the
#                       client (no stand-ins): it reads the demo database through the ODBC
#                       data source "VuviVedari" (the SQLite ODBC driver)
#
# The data sources "VuviVedari" (the demo database) and "SMSServer" (the SMS gateway's, whose
# failed messages the main window lists) are defined in demo-run/odbc/ for the SQLite ODBC
# driver, through ODBCSYSINI and ODBCINI, so nothing outside demo-run/ is touched.
#
# Ports (environment): OLV_DEMO_CC_PORT (2000), OLV_DEMO_CONTROL_PORT (2001),
# OLV_DEMO_HTTP_PORT (8081), OLV_DEMO_FTP_PORT (2121). BUILD_DIR (build) and DEMO_DIR
# (demo-run) move the build and the demo folder. OLV_DEMO_WIRE_ENCODING (UTF-8) is how text
# becomes bytes between the client and the call-center stand-in; both are given it.
# OLV_DEMO_FTP_USER names the FTP user (else VADazuze.ini's FTPUser, else olvftp).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$repo/build}
DEMO_DIR=${DEMO_DIR:-$repo/demo-run}
CC_PORT=${OLV_DEMO_CC_PORT:-2000}
CONTROL_PORT=${OLV_DEMO_CONTROL_PORT:-2001}
HTTP_PORT=${OLV_DEMO_HTTP_PORT:-8081}
FTP_PORT=${OLV_DEMO_FTP_PORT:-2121}
WIRE_ENCODING=${OLV_DEMO_WIRE_ENCODING:-UTF-8}

reset=0
standins_only=0
tessarund=0
client_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --reset) reset=1 ;;
    --standins-only) standins_only=1 ;;
    --tessarund) tessarund=1 ;;
    -h|--help) sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    --) shift; client_args=("$@"); break ;;
    *) echo "unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

# A fresh machine: packages, configure and build first. OLV_DEMO_NO_BUILD=1 takes the programs
# of BUILD_DIR as they are (the desktop tests run the demo so: their build is done already).
if [ "${OLV_DEMO_NO_BUILD:-0}" != 1 ] && [ ! -d "$BUILD_DIR" ]; then
  bash "$repo/scripts/setup.sh"
  cmake -S "$repo" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if [ "${OLV_DEMO_NO_BUILD:-0}" = 1 ]; then
  :
elif [ "$tessarund" -eq 1 ]; then
  cmake --build "$BUILD_DIR" --target Tessarund
else
  cmake --build "$BUILD_DIR" --target Olvarin olv-ccserver olv-httpendpoint olv-ftpservice
fi

BUILD_DIR=$(cd "$BUILD_DIR" && pwd)
CLIENT=$BUILD_DIR/programs/Olvarin
CCSERVER=$BUILD_DIR/standins/olv-ccserver
HTTPENDPOINT=$BUILD_DIR/standins/olv-httpendpoint
FTPSERVICE=$BUILD_DIR/standins/olv-ftpservice

mkdir -p "$DEMO_DIR"
DEMO_DIR=$(cd "$DEMO_DIR" && pwd)
LOG_DIR=$DEMO_DIR/standins
WEB_ROOT=$DEMO_DIR/www
FTP_ROOT=$WEB_ROOT/uploads
DB_FILE=$DEMO_DIR/VuviVedari.db
SMS_FILE=$DEMO_DIR/SMSServer.db
mkdir -p "$LOG_DIR" "$FTP_ROOT/message" "$FTP_ROOT/DMLog" "$FTP_ROOT/jobs" "$FTP_ROOT/lost"

# The demo database.
if [ "$reset" -eq 1 ] || [ ! -e "$DB_FILE" ]; then
  if [ -e "$SMS_FILE" ] || [ -e "$DB_FILE" ]; then
    bash "$repo/scripts/make-demo-db.sh" --force "$DB_FILE" "$SMS_FILE"
  else
    bash "$repo/scripts/make-demo-db.sh" "$DB_FILE" "$SMS_FILE"
  fi
fi
# The SMS gateway's database with its failed messages (also for a demo folder made without it).
[ -e "$SMS_FILE" ] || bash "$repo/scripts/make-demo-db.sh" --sms "$SMS_FILE"

# The demo's photos on the web endpoint: the runner's two photos of job 10001 and the two of
# lost item 904, as the database names them (made once; replace them with your own if you like).
# They are JPEG files, as the phones' photos are and as the photo chooser lists them.
demo_photo() {
  local file=$WEB_ROOT/$1 colour=$2 text=$3
  [ -e "$file" ] && return 0
  mkdir -p "$(dirname "$file")"
  command -v convert >/dev/null || return 0
  convert -size 480x320 "xc:$colour" -font DejaVu-Sans -fill white -gravity center -pointsize 36 -annotate 0 "$text" "$file" \
    2>/dev/null || true
}
demo_photo uploads/job/10001/IMG_10001_1.jpg steelblue "Room 1101: towels"
demo_photo uploads/job/10001/IMG_10001_2.jpg seagreen "Towels delivered"
demo_photo uploads/lost/904/IMG_904_1.jpg sienna "Reading glasses"
demo_photo uploads/lost/904/IMG_904_2.jpg slategray "Glasses case"
# A demo database made when these photos were PNG files is given their new names.
sqlite3 "$DB_FILE" "UPDATE tbMobilePhoto SET sPath = substr(sPath, 1, length(sPath) - 3) || 'jpg'
  WHERE sPath IN ('uploads/job/10001/IMG_10001_1.png', 'uploads/job/10001/IMG_10001_2.png',
                  'uploads/lost/904/IMG_904_1.png', 'uploads/lost/904/IMG_904_2.png')"

# The Chinese (Simplified) captions: the language library reads Lang/captions.txt of the
# program folder over its built-in English texts. Copied again only when the repository's file
# is newer than the copy, so an edited copy stays.
mkdir -p "$DEMO_DIR/Lang"
if [ "$repo/foundation/lang/captions-zh-CN.txt" -nt "$DEMO_DIR/Lang/captions.txt" ]; then
  cp -p "$repo/foundation/lang/captions-zh-CN.txt" "$DEMO_DIR/Lang/captions.txt"
fi

# The ODBC data sources of the demo over its two SQLite files (written on every run).
ODBC_DIR=$DEMO_DIR/odbc
odbc_driver=$(ls /usr/lib/*/odbc/libsqlite3odbc.so 2>/dev/null | head -n 1 || true)
if [ -n "$odbc_driver" ]; then
  mkdir -p "$ODBC_DIR"
  printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\nSetup=%s\n' "$odbc_driver" "$odbc_driver" \
    > "$ODBC_DIR/odbcinst.ini"
  {
    printf '[VuviVedari]\nDescription=Demo hotel (SQLite ODBC)\nDriver=SQLite3\nDatabase=%s\nTimeout=5000\n\n' \
      "$DB_FILE"
    printf '[SMSServer]\nDescription=Demo SMS gateway (SQLite ODBC)\nDriver=SQLite3\nDatabase=%s\nTimeout=5000\n' \
      "$SMS_FILE"
  } > "$ODBC_DIR/odbc.ini"
  : > "$ODBC_DIR/odbc-user.ini"
  export ODBCSYSINI=$ODBC_DIR ODBCINI=$ODBC_DIR/odbc-user.ini
fi

# The client's settings file (VADazuze.ini): -k writes a key only when it is missing, so the
# operator's value stays; -s writes it when it is missing or differs.
settings() { python3 "$repo/scripts/make-demo-settings.py" "$DEMO_DIR/VADazuze.ini" "$@"; }

# Tessarund: its data source over the demo database, then the program; no stand-ins.
if [ "$tessarund" -eq 1 ]; then
  if [ -z "$odbc_driver" ]; then
    echo "the SQLite ODBC driver is missing: sudo apt-get install libsqliteodbc" >&2
    exit 1
  fi
  # Tessarund reads [GENERAL] DATA_SOURCE, SQLServer and ODBCDriver of VADazuze.ini (the
  # client's settings file).
  settings -k General SQLServer 0 -k General CompanyName "Demo Hotel" -k General ODBCDriver SQLite3 \
    -s General DATA_SOURCE "$DB_FILE"
  echo "Tessarund reads $DB_FILE through the data source VuviVedari ($ODBC_DIR)."
  set +e
  "$BUILD_DIR/programs/Tessarund" --program-folder="$DEMO_DIR" "${client_args[@]}"
  rc=$?
  set -e
  echo "Tessarund ended ($rc)."
  exit "$rc"
fi

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
for p in "$CC_PORT" "$CONTROL_PORT" "$HTTP_PORT" "$FTP_PORT"; do
  if port_open "$p"; then
    echo "port $p is already in use on 127.0.0.1; set OLV_DEMO_*_PORT (see --help)" >&2
    exit 1
  fi
done

# The alert sounds of the demo, our own short tones (kept when already there): the client
# plays NewJob.wav for a new-job notice and Timeout.wav for a reminder, from its program folder.
python3 "$repo/scripts/make-demo-sounds.py" "$DEMO_DIR"

# The FTP account: OLV_DEMO_FTP_USER, else the settings file's, else the demo's. The password
# is made once, when the settings file has none; it lives only in the settings file and the
# environment of the FTP stand-in, never on a command line.
if [ -n "${OLV_DEMO_FTP_USER:-}" ]; then
  FTP_USER=$OLV_DEMO_FTP_USER
else
  FTP_USER=$(settings -g General FTPUser || true)
  FTP_USER=${FTP_USER:-olvftp}
fi
FTP_PASSWORD=$(settings -g General FTPPassword || true)
[ -n "$FTP_PASSWORD" ] || FTP_PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)

# The client's settings: every outside party is a stand-in on loopback. What this run's
# stand-ins need is set; everything else is only added when missing.
umask 077
settings \
  -k General SQLServer 0 -k General GCM 0 -k General CompanyName "Demo Hotel" -k General LogQuery 1 \
  -k General EscMode True -k General MAC DEMO01 -k General FTPPassword "$FTP_PASSWORD" \
  -k General Property '*' -k General LoadNewJob 1 -k General LoadRoomAssignment 1 -k General FrontDesk 007 \
  -k General AlertNewJobSound "$DEMO_DIR/NewJob.wav" -k General AlertTimeoutSound "$DEMO_DIR/Timeout.wav" \
  -k Refresh ShowOnlyActiveJob 1 -k Refresh ShowAllPending 1 -k Refresh ShowAllIncompleteTimeout 0 \
  -s General DATA_SOURCE "$DB_FILE" -s General CCServerIP 127.0.0.1 -s General CCServerPort "$CC_PORT" \
  -s General WireEncoding "$WIRE_ENCODING" -s General URL "http://127.0.0.1:$HTTP_PORT" \
  -s General FTPUser "$FTP_USER" -s General FTPPort "$FTP_PORT"
chmod go-rwx "$DEMO_DIR/VADazuze.ini" # it holds the FTP password
umask 022
if [ -z "$odbc_driver" ]; then
  echo "the SQLite ODBC driver is missing (sudo apt-get install libsqliteodbc): the failed-SMS list stays empty" >&2
fi
# The first-run set-up has been done for the demo folder.
[ -e "$DEMO_DIR/FirstRun.dat" ] || : > "$DEMO_DIR/FirstRun.dat"

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wait_port() { # port name pid
  local i
  for i in $(seq 1 100); do
    port_open "$1" && return 0
    kill -0 "$3" 2>/dev/null || { echo "$2 stopped; see $LOG_DIR" >&2; return 1; }
    sleep 0.1
  done
  echo "$2 does not answer on port $1; see $LOG_DIR" >&2
  return 1
}

"$CCSERVER" serve --db "$DB_FILE" --port "$CC_PORT" --control-port "$CONTROL_PORT" \
  --wire-encoding "$WIRE_ENCODING" \
  --log "$LOG_DIR/ccserver.log" --program-folder "$LOG_DIR" --quiet >"$LOG_DIR/ccserver.out" 2>&1 &
pids+=($!)
wait_port "$CC_PORT" olv-ccserver "${pids[-1]}"

"$HTTPENDPOINT" --port "$HTTP_PORT" --root "$WEB_ROOT" --log "$LOG_DIR/httpendpoint.log" --quiet \
  >"$LOG_DIR/httpendpoint.out" 2>&1 &
pids+=($!)
wait_port "$HTTP_PORT" olv-httpendpoint "${pids[-1]}"

(cd "$LOG_DIR" && OLV_FTP_PASSWORD=$FTP_PASSWORD exec "$FTPSERVICE" --root "$FTP_ROOT" \
  --user "$FTP_USER" --port "$FTP_PORT" --log "$LOG_DIR/ftp.log" >"$LOG_DIR/ftpservice.out" 2>&1) &
pids+=($!)
wait_port "$FTP_PORT" olv-ftpservice "${pids[-1]}"

cat <<EOF
Stand-ins running (logs in $LOG_DIR):
  call-center server  127.0.0.1:$CC_PORT   (control port $CONTROL_PORT)
  web endpoint        http://127.0.0.1:$HTTP_PORT/   (files from $WEB_ROOT)
  FTP service         ftp://127.0.0.1:$FTP_PORT/   (user $FTP_USER, home $FTP_ROOT)
Push notices to the client from another terminal:
  $CCSERVER push-call --control-port $CONTROL_PORT --room 1203 --ext 1203 --guest "Mr Lee" --code G123
  $CCSERVER push-reminder --control-port $CONTROL_PORT --job 42 --text "Towels overdue"
  $CCSERVER pages --control-port $CONTROL_PORT
EOF

if [ "$standins_only" -eq 1 ]; then
  echo "Press Ctrl-C to stop the stand-ins."
  wait "${pids[0]}"
  exit 0
fi

set +e
# From the demo folder, where the photo chooser opens (the demo's photos are in www/uploads/).
(cd "$DEMO_DIR" && exec "$CLIENT" --program-folder="$DEMO_DIR" "${client_args[@]}")
rc=$?
set -e
echo "Olvarin ended ($rc); stopping the stand-ins."
exit "$rc"
