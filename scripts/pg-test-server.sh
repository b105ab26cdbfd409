#!/usr/bin/env bash
# A private PostgreSQL server on loopback for the ODBC road's tests.
#   pg-test-server.sh start   starts it (idempotent) and prints its port
#   pg-test-server.sh stop    stops it
#   pg-test-server.sh status  exits 0 when it answers
# The cluster lives in $OLV_PG_DIR (default /tmp/olv-pg), listens on 127.0.0.1:$OLV_PG_PORT
# (default 54329), and has the login role "olvtest" (password "olvtest") that may create
# databases. The server runs as the postgres system account, since it refuses root.
set -euo pipefail
PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
DIR=${OLV_PG_DIR:-/tmp/olv-pg}
PORT=${OLV_PG_PORT:-54329}

as_pg() {
  if [ "$(id -u)" = "0" ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

answering() { "$PGBIN/pg_isready" -q -h 127.0.0.1 -p "$PORT"; }

case "${1:-start}" in
  start)
    if answering; then echo "$PORT"; exit 0; fi
    if [ ! -f "$DIR/PG_VERSION" ]; then
      mkdir -p "$DIR"
      [ -n "$(ls -A "$DIR")" ] && { echo "$DIR is not empty and holds no cluster" >&2; exit 1; }
      [ "$(id -u)" = "0" ] && chown postgres:postgres "$DIR"
      as_pg "$PGBIN/initdb" -D "$DIR" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
    fi
    # No Unix-domain socket (everything connects over TCP): a socket's path in a deep $DIR
    # would pass the system's length limit and the server would not start.
    # Throwaway data: nothing is flushed, and no more WAL is written than a crash restart needs
    # (the tests copy template databases many times over, each copy a checkpoint).
    as_pg "$PGBIN/pg_ctl" -D "$DIR" -l "$DIR/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $PORT -k '' -c fsync=off -c synchronous_commit=off \
          -c full_page_writes=off -c wal_level=minimal -c max_wal_senders=0" start >/dev/null
    "$PGBIN/psql" -h 127.0.0.1 -p "$PORT" -U postgres -d postgres -qtA -c \
      "DO \$\$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname='olvtest') THEN
         CREATE ROLE olvtest LOGIN SUPERUSER PASSWORD 'olvtest'; END IF; END\$\$;" >/dev/null
    # The template databases the tests made (tests/common/pgtestdb.h) are made again on first
    # use: a new start begins without those of older scripts and demo data.
    for db in $("$PGBIN/psql" -h 127.0.0.1 -p "$PORT" -U postgres -d postgres -qtA -c \
                  "SELECT datname FROM pg_database WHERE datname LIKE 'olvtpl\\_%'"); do
      "$PGBIN/psql" -h 127.0.0.1 -p "$PORT" -U postgres -d postgres -qtA \
        -c "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null
    done
    echo "$PORT"
    ;;
  stop)
    if [ -f "$DIR/PG_VERSION" ]; then as_pg "$PGBIN/pg_ctl" -D "$DIR" -m fast stop >/dev/null || true; fi
    ;;
  status)
    answering
    ;;
  *)
    echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
