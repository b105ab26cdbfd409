#!/usr/bin/env bash
# Creates a fresh demo database of the call center (SQLite): the schema and the demo hotel.
#   make-demo-db.sh [--force] <file> [<sms-file>]
#   make-demo-db.sh [--force] --sms <sms-file>
# <file>      the call-center database to create (db/schema-sqlite.sql, db/demo-data.sql, then
#             each db/demo-data-*.sql in name order: the extra rows of one area each)
# <sms-file>  optional: also create the SMS gateway's database (db/sms-schema-sqlite.sql,
#             then its failed messages, db/sms-demo-data.sql); with --sms, only that one
# An existing file is left alone unless --force is given, in which case it is replaced.
set -euo pipefail

usage() { echo "usage: $0 [--force] <file> [<sms-file>] | [--force] --sms <sms-file>" >&2; exit 2; }

force=0
sms_only=0
args=()
for a in "$@"; do
  case "$a" in
    --force|-f) force=1 ;;
    --sms) sms_only=1 ;;
    -h|--help) usage ;;
    -*) echo "unknown option: $a" >&2; usage ;;
    *) args+=("$a") ;;
  esac
done
[ "${#args[@]}" -ge 1 ] && [ "${#args[@]}" -le $((2 - sms_only)) ] || usage

here=$(cd "$(dirname "$0")/.." && pwd)
db_dir="$here/db"
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed" >&2; exit 1; }

# make <target> <sql files...>: builds into a temporary file beside the target, then moves it
# into place, so a failed load never leaves a half-made database behind.
make_db() {
  local target=$1; shift
  if [ -e "$target" ] && [ "$force" -ne 1 ]; then
    echo "$target exists; use --force to replace it" >&2
    return 1
  fi
  local dir; dir=$(dirname -- "$target")
  mkdir -p -- "$dir"
  local tmp; tmp=$(mktemp "$dir/.make-demo-db.XXXXXX")
  rm -f -- "$tmp"
  # One sqlite3 for all the files, read in order; -bail stops at the first error.
  local f reads=()
  for f in "$@"; do reads+=(".read '${f//\'/\'\'}'"); done
  if ! sqlite3 -bail "$tmp" "${reads[@]}" </dev/null; then
    rm -f -- "$tmp"
    echo "loading $* failed" >&2
    return 1
  fi
  mv -f -- "$tmp" "$target"
  echo "created $target"
}

if [ "$sms_only" -eq 1 ]; then
  make_db "${args[0]}" "$db_dir/sms-schema-sqlite.sql" "$db_dir/sms-demo-data.sql"
  exit
fi
main_db=${args[0]}
sms_db=${args[1]:-}
if [ -n "$sms_db" ] && [ -e "$sms_db" ] && [ "$force" -ne 1 ]; then
  echo "$sms_db exists; use --force to replace it" >&2
  exit 1
fi
shopt -s nullglob
extra=("$db_dir"/demo-data-*.sql)
shopt -u nullglob
make_db "$main_db" "$db_dir/schema-sqlite.sql" "$db_dir/demo-data.sql" "${extra[@]}"
if [ -n "$sms_db" ]; then
  make_db "$sms_db" "$db_dir/sms-schema-sqlite.sql" "$db_dir/sms-demo-data.sql"
fi
