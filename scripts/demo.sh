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
#   scripts/demo.sh --odbc [--stations N] [--reset] [--standins-only] [-- <client arguments>]
#     --reset           recreate the demo database
#     --standins-only   start the stand-ins and wait (Ctrl-C stops them); no client
#     --tessarund       start the stand-alone reporting program Tessarund instead of the
#                       client (no stand-ins): it reads the demo database through the ODBC
#                       data source "VuviVedari" (the SQLite ODBC driver)
#     --odbc            several stations on one database server: a private PostgreSQL server
#                       on loopback (demo-run/pg/, port OLV_DEMO_PG_PORT, 54330; stopped when
#                       the demo ends) holds the demo hotel (database vuvivedari, loaded once;
#                       --reset loads it afresh), the data source "VuviVedari" reaches it
#                       through psqlODBC, and the call-center stand-in and every client use it
#                       (SQLServer=1)
#     --stations N      with --odbc: N clients (default 1), each with a program folder of its
#                       own (demo-run/station1 ... stationN: settings, logs, captions, sounds)
#                       and station id DEMO01 ... DEMOnn, which its main window's title shows
#
# The data sources "VuviVedari" (the demo database) and "SMSServer" (the SMS gateway's, whose
# failed messages the main window lists) are defined in demo-run/odbc/ for the SQLite ODBC
# driver, through ODBCSYSINI and ODBCINI, so nothing outside demo-run/ is touched.
#
# Ports (environment): OLV_DEMO_CC_PORT (2000), OLV_DEMO_CONTROL_PORT (2001),
# OLV_DEMO_HTTP_PORT (8081), OLV_DEMO_FTP_PORT (2121), OLV_DEMO_PG_PORT (54330). BUILD_DIR (build) and DEMO_DIR
# (demo-run) move the build and the demo folder. OLV_DEMO_WIRE_ENCODING (UTF-8) is how text
# becomes bytes between the client and the call-center stand-in; both are given it.
# OLV_DEMO_FTP_USER names the FTP user (else VADazuze.ini's FTPUser, else olvftp).
# OLV_DEMO_PG_DIR (demo-run/pg) moves the database server's cluster: run as root, the server
# runs as the postgres account, which must be able to reach that folder (not so under a home
# folder only root may enter). OLV_DEMO_PG_SHARED=1: a PostgreSQL server of the same kind (made by
# scripts/pg-test-server.sh) already runs on OLV_DEMO_PG_PORT; the demo neither starts nor stops
# it, and keeps the hotel in a database of its own there, OLV_DEMO_PG_DB (vuvivedari).
# OLV_DEMO_CACHE names a folder for what is the same on every run (the photos, the alert
# sounds): made there once and copied from there, so many demo folders are made quickly.
# OLV_DEMO_PYTHON names the Python interpreter to run the demo's scripts with (else python3 as
# the PATH resolves it).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
# The interpreter's own path, asked once: a version manager's shim in front of python3 can cost
# seconds on every call on a busy machine (2.6 s for this one question under pyenv's). Whoever
# starts the demo knowing it already names it in OLV_DEMO_PYTHON.
PYTHON=${OLV_DEMO_PYTHON:-$(python3 -c 'import sys; print(sys.executable)')}
CACHE_DIR=${OLV_DEMO_CACHE:-}
BUILD_DIR=${BUILD_DIR:-$repo/build}
DEMO_DIR=${DEMO_DIR:-$repo/demo-run}
CC_PORT=${OLV_DEMO_CC_PORT:-2000}
CONTROL_PORT=${OLV_DEMO_CONTROL_PORT:-2001}
HTTP_PORT=${OLV_DEMO_HTTP_PORT:-8081}
FTP_PORT=${OLV_DEMO_FTP_PORT:-2121}
WIRE_ENCODING=${OLV_DEMO_WIRE_ENCODING:-UTF-8}

PG_PORT=${OLV_DEMO_PG_PORT:-54330}
PG_SHARED=${OLV_DEMO_PG_SHARED:-0}

reset=0
standins_only=0
tessarund=0
odbc=0
stations=1
client_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --reset) reset=1 ;;
    --standins-only) standins_only=1 ;;
    --tessarund) tessarund=1 ;;
    --odbc) odbc=1 ;;
    --stations)
      [ $# -ge 2 ] || { echo "--stations needs a number" >&2; exit 2; }
      stations=$2
      shift ;;
    --stations=*) stations=${1#--stations=} ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    --) shift; client_args=("$@"); break ;;
    *) echo "unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
if ! [[ "$stations" =~ ^[0-9]+$ ]] || [ "$stations" -lt 1 ] || [ "$stations" -gt 20 ]; then
  echo "--stations takes a number from 1 to 20, not \"$stations\"" >&2
  exit 2
fi
if [ "$odbc" -eq 0 ] && [ "$stations" -ne 1 ]; then
  echo "several stations share a database server: give --odbc with --stations" >&2
  exit 2
fi
if [ "$odbc" -eq 1 ] && [ "$tessarund" -eq 1 ]; then
  echo "--tessarund reads the embedded demo database; run it without --odbc" >&2
  exit 2
fi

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
make_photo() { # colour text file
  command -v convert >/dev/null || return 0
  convert -size 480x320 "xc:$1" -font DejaVu-Sans -fill white -gravity center -pointsize 36 -annotate 0 "$2" "$3" \
    2>/dev/null || true
}
# Made once into the cache (when there is one; a new file under another name first, so another
# demo copying it never sees half of it) and copied from there.
from_cache() { # name maker arguments...
  local name=$1; shift
  local cached=$CACHE_DIR/$name
  if [ ! -e "$cached" ]; then
    mkdir -p "$(dirname "$cached")"
    local tmp; tmp=$(mktemp -d "$CACHE_DIR/.new.XXXXXX")
    "$@" "$tmp/$(basename "$name")"
    # -T: where another demo put it meanwhile, theirs stays.
    if [ -e "$tmp/$(basename "$name")" ]; then mv -fT "$tmp/$(basename "$name")" "$cached" 2>/dev/null || true; fi
    rm -rf "$tmp"
  fi
}
demo_photo() {
  local file=$WEB_ROOT/$1 colour=$2 text=$3
  [ -e "$file" ] && return 0
  mkdir -p "$(dirname "$file")"
  if [ -n "$CACHE_DIR" ]; then
    from_cache "photos/$1" make_photo "$colour" "$text"
    [ ! -e "$CACHE_DIR/photos/$1" ] || cp "$CACHE_DIR/photos/$1" "$file"
  else
    make_photo "$colour" "$text" "$file"
  fi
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

# The ODBC data sources of the demo (written on every run): the SMS gateway's SQLite file, and
# the demo database, its SQLite file or, with --odbc, the PostgreSQL database.
ODBC_DIR=$DEMO_DIR/odbc
odbc_driver=$(ls /usr/lib/*/odbc/libsqlite3odbc.so 2>/dev/null | head -n 1 || true)
pg_driver=$(ls /usr/lib/*/odbc/psqlodbcw.so 2>/dev/null | head -n 1 || true)
PG_DIR=${OLV_DEMO_PG_DIR:-$DEMO_DIR/pg}
# Run as root, the server runs as the postgres account: when that account cannot enter the demo
# folder (a checkout under /root, say), the cluster goes to a folder of its own under /tmp.
if [ "$odbc" -eq 1 ] && [ -z "${OLV_DEMO_PG_DIR:-}" ] && [ "$(id -u)" = 0 ] &&
  ! runuser -u postgres -- test -x "$DEMO_DIR" 2>/dev/null; then
  PG_DIR=/tmp/olv-demo-pg-$(printf '%s' "$DEMO_DIR" | md5sum | cut -c1-12)
  echo "the postgres account cannot enter $DEMO_DIR: the database server's cluster is in $PG_DIR"
fi
PG_DB=${OLV_DEMO_PG_DB:-vuvivedari}
# The login of the private server (it trusts loopback connections; the settings file and the
# call-center stand-in give it all the same, as a site's SQL Server login).
PG_USER=olvtest
PG_PASSWORD=olvtest
if [ "$odbc" -eq 1 ] && [ -z "$pg_driver" ]; then
  echo "the PostgreSQL ODBC driver is missing: sudo apt-get install odbc-postgresql (scripts/setup.sh does)" >&2
  exit 1
fi
# The demo hotel's data source "VuviVedari".
if [ "$odbc" -eq 1 ]; then
  vuvi_source=$(printf '[VuviVedari]\nDescription=Demo hotel (PostgreSQL on loopback)\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%s\nDatabase=%s' \
    "$PG_PORT" "$PG_DB")
else
  vuvi_source=$(printf '[VuviVedari]\nDescription=Demo hotel (SQLite ODBC)\nDriver=SQLite3\nDatabase=%s\nTimeout=5000' "$DB_FILE")
fi
if [ -n "$odbc_driver" ] || [ "$odbc" -eq 1 ]; then
  mkdir -p "$ODBC_DIR"
  {
    [ -n "$odbc_driver" ] && printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\nSetup=%s\n\n' \
      "$odbc_driver" "$odbc_driver"
    [ -n "$pg_driver" ] && printf '[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver (Unicode)\nDriver=%s\n' \
      "$pg_driver"
  } > "$ODBC_DIR/odbcinst.ini"
  {
    printf '%s\n\n' "$vuvi_source"
    [ -n "$odbc_driver" ] && printf '[SMSServer]\nDescription=Demo SMS gateway (SQLite ODBC)\nDriver=SQLite3\nDatabase=%s\nTimeout=5000\n' \
      "$SMS_FILE"
  } > "$ODBC_DIR/odbc.ini"
  : > "$ODBC_DIR/odbc-user.ini"
  export ODBCSYSINI=$ODBC_DIR ODBCINI=$ODBC_DIR/odbc-user.ini
fi

# The client's settings file (VADazuze.ini): -k writes a key only when it is missing, so the
# operator's value stays; -s writes it when it is missing or differs.
settings_of() { local file=$1; shift; "$PYTHON" "$repo/scripts/make-demo-settings.py" "$file" "$@"; }
settings() { settings_of "$DEMO_DIR/VADazuze.ini" "$@"; }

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
# The demo's own database server, left running by a demo that was killed, may hold its port.
pg_ours() { [ -f "$PG_DIR/postmaster.pid" ] && [ "$(sed -n 4p "$PG_DIR/postmaster.pid" 2>/dev/null)" = "$PG_PORT" ]; }
ports=("$CC_PORT" "$CONTROL_PORT" "$HTTP_PORT" "$FTP_PORT")
[ "$odbc" -eq 1 ] && [ "$PG_SHARED" != 1 ] && ! pg_ours && ports+=("$PG_PORT")
for p in "${ports[@]}"; do
  if port_open "$p"; then
    echo "port $p is already in use on 127.0.0.1; set OLV_DEMO_*_PORT (see --help)" >&2
    exit 1
  fi
done

# The program folders of the clients: the demo folder itself, or with --odbc one folder per
# station, each made like the demo folder (captions, sounds, settings, first run done).
station_dirs=("$DEMO_DIR")
if [ "$odbc" -eq 1 ]; then
  station_dirs=()
  for i in $(seq 1 "$stations"); do
    station_dirs+=("$DEMO_DIR/station$i")
    mkdir -p "$DEMO_DIR/station$i/Lang"
    if [ "$DEMO_DIR/Lang/captions.txt" -nt "$DEMO_DIR/station$i/Lang/captions.txt" ]; then
      cp -p "$DEMO_DIR/Lang/captions.txt" "$DEMO_DIR/station$i/Lang/captions.txt"
    fi
  done
fi

# The alert sounds of the demo, our own short tones (kept when already there): the client
# plays NewJob.wav for a new-job notice and Timeout.wav for a reminder, from its program folder.
make_sounds() { "$PYTHON" "$repo/scripts/make-demo-sounds.py" "$1"; }
for dir in "${station_dirs[@]}"; do
  if [ -n "$CACHE_DIR" ]; then
    from_cache sounds make_sounds
    mkdir -p "$dir"
    cp -n "$CACHE_DIR/sounds/"*.wav "$dir/"
  else
    make_sounds "$dir"
  fi
done

# The FTP account: OLV_DEMO_FTP_USER, else the settings file's, else the demo's. The password
# is made once, when the settings file has none; it lives only in the settings files and the
# environment of the FTP stand-in, never on a command line.
first_ini=${station_dirs[0]}/VADazuze.ini
if [ -n "${OLV_DEMO_FTP_USER:-}" ]; then
  FTP_USER=$OLV_DEMO_FTP_USER
else
  FTP_USER=$(settings_of "$first_ini" -g General FTPUser || true)
  FTP_USER=${FTP_USER:-olvftp}
fi
FTP_PASSWORD=$(settings_of "$first_ini" -g General FTPPassword || true)
[ -n "$FTP_PASSWORD" ] || FTP_PASSWORD=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)

# The client's settings: every outside party is a stand-in on loopback. What this run's
# stand-ins need is set; everything else is only added when missing. With --odbc each station
# is on the ODBC road (SQLServer=1, the login of the private server) with its own station id.
umask 077
for i in "${!station_dirs[@]}"; do
  dir=${station_dirs[$i]}
  if [ "$odbc" -eq 1 ]; then
    road=(-s General SQLServer 1 -s General DBUser "$PG_USER" -s General DBPassword "$PG_PASSWORD"
          -s General MAC "$(printf 'DEMO%02d' $((i + 1)))")
  else
    road=(-k General SQLServer 0 -k General MAC DEMO01)
  fi
  settings_of "$dir/VADazuze.ini" "${road[@]}" \
    -k General GCM 0 -k General CompanyName "Demo Hotel" -k General LogQuery 1 \
    -k General EscMode True -s General FTPPassword "$FTP_PASSWORD" \
    -k General Property '*' -k General LoadNewJob 1 -k General LoadRoomAssignment 1 -k General FrontDesk 007 \
    -k General AlertNewJobSound "$dir/NewJob.wav" -k General AlertTimeoutSound "$dir/Timeout.wav" \
    -k Refresh ShowOnlyActiveJob 1 -k Refresh ShowAllPending 1 -k Refresh ShowAllIncompleteTimeout 0 \
    -s General DATA_SOURCE "$DB_FILE" -s General CCServerIP 127.0.0.1 -s General CCServerPort "$CC_PORT" \
    -s General WireEncoding "$WIRE_ENCODING" -s General URL "http://127.0.0.1:$HTTP_PORT" \
    -s General FTPUser "$FTP_USER" -s General FTPPort "$FTP_PORT"
  chmod go-rwx "$dir/VADazuze.ini" # it holds the FTP password
  # The first-run set-up has been done for the program folder. Run again (FirstRun.dat removed),
  # it installs the demo's own data source: the folder's templates describe it, in place of the
  # built-in ones for a site's SQL Server.
  [ -e "$dir/FirstRun.dat" ] || : > "$dir/FirstRun.dat"
  for t in odbc-x64.ini odbc-x86.ini; do printf '%s\n' "$vuvi_source" > "$dir/$t"; done
done
umask 022
if [ -z "$odbc_driver" ]; then
  echo "the SQLite ODBC driver is missing (sudo apt-get install libsqliteodbc): the failed-SMS list stays empty" >&2
fi

pids=()
pg_started=0
pg_server() { OLV_PG_DIR=$PG_DIR OLV_PG_PORT=$PG_PORT bash "$repo/scripts/pg-test-server.sh" "$@"; }
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ "$pg_started" -eq 1 ]; then
    pg_server stop || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The database server of the stations: a private PostgreSQL cluster in the demo folder, and the
# demo hotel in it. The hotel is made as an SQLite file first (its dates are reckoned from the
# day it is made) and copied over row by row.
if [ "$odbc" -eq 1 ]; then
  if [ "$PG_SHARED" = 1 ]; then
    pg_server status || { echo "no database server answers on 127.0.0.1:$PG_PORT (OLV_DEMO_PG_SHARED)" >&2; exit 1; }
  else
    pg_started=1
    pg_server start >/dev/null
  fi
  pg_sql() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PORT" -U postgres "$@"; }
  have_db=$(pg_sql -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$PG_DB'")
  if [ "$reset" -eq 1 ] || [ "$have_db" != 1 ]; then
    echo "loading the demo hotel into the database $PG_DB (127.0.0.1:$PG_PORT)"
    hotel=$(mktemp -d "$DEMO_DIR/.hotel.XXXXXX")
    bash "$repo/scripts/make-demo-db.sh" "$hotel/hotel.db" >/dev/null
    # A file copy of the empty template: the server's default (each page through its log) took two
    # to twenty times as long (50-480 ms against 20-30).
    pg_sql -d postgres -c "DROP DATABASE IF EXISTS $PG_DB WITH (FORCE)" \
      -c "CREATE DATABASE $PG_DB OWNER $PG_USER STRATEGY FILE_COPY"
    pg_sql -d "$PG_DB" -f "$repo/db/schema-postgres.sql" -f "$repo/db/postgres-compat.sql"
    "$PYTHON" "$repo/scripts/copy-demo-to-postgres.py" "$hotel/hotel.db" -h 127.0.0.1 -p "$PG_PORT" -U postgres -d "$PG_DB"
    rm -rf "$hotel"
  fi
fi

wait_port() { # port name pid
  local i
  for i in $(seq 1 100); do
    port_open "$1" && return 0
    if ! kill -0 "$3" 2>/dev/null; then
      # Why, when it says so: a port another program took after the check above (the tests
      # try again with other ports when it is that).
      grep -h "already in use" "$LOG_DIR"/*.log "$LOG_DIR"/*.out 2>/dev/null | tail -n 1 >&2
      echo "$2 stopped; see $LOG_DIR" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "$2 does not answer on port $1; see $LOG_DIR" >&2
  return 1
}

# The call-center server works on the stations' database: the file, or the data source.
if [ "$odbc" -eq 1 ]; then
  database=(--odbc VuviVedari)
else
  database=(--db "$DB_FILE")
fi
OLV_DB_USER=$PG_USER OLV_DB_PASSWORD=$PG_PASSWORD "$CCSERVER" serve "${database[@]}" --port "$CC_PORT" \
  --control-port "$CONTROL_PORT" --wire-encoding "$WIRE_ENCODING" \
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
if [ "$odbc" -eq 1 ]; then
  echo "Database server: PostgreSQL 127.0.0.1:$PG_PORT, database $PG_DB (data source VuviVedari in $ODBC_DIR)"
  for i in "${!station_dirs[@]}"; do
    printf '  station %d: DEMO%02d, program folder %s\n' $((i + 1)) $((i + 1)) "${station_dirs[$i]}"
  done
fi

if [ "$standins_only" -eq 1 ]; then
  echo "Press Ctrl-C to stop the stand-ins."
  wait "${pids[0]}"
  exit 0
fi

# From the demo folder, where the photo chooser opens (the demo's photos are in www/uploads/).
if [ "$odbc" -eq 0 ]; then
  set +e
  (cd "$DEMO_DIR" && exec "$CLIENT" --program-folder="$DEMO_DIR" "${client_args[@]}")
  rc=$?
  set -e
  echo "Olvarin ended ($rc); stopping the stand-ins."
  exit "$rc"
fi
# Every station: a client with its own program folder and its own per-user settings (the last
# user, the window's place), as on a machine of its own. The demo ends when every client did.
clients=()
for dir in "${station_dirs[@]}"; do
  mkdir -p "$dir/config"
  (cd "$DEMO_DIR" && XDG_CONFIG_HOME=$dir/config exec "$CLIENT" --program-folder="$dir" "${client_args[@]}") &
  clients+=($!)
done
rc=0
for pid in "${clients[@]}"; do
  wait "$pid" || rc=$?
done
echo "Every station's Olvarin ended ($rc); stopping the stand-ins and the database server."
exit "$rc"
