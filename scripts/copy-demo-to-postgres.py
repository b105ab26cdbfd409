#!/usr/bin/env python3
"""Copies the rows of a demo database (SQLite) into a PostgreSQL database of the same schema.

    copy-demo-to-postgres.py <sqlite-file> [psql connection arguments ...]

The PostgreSQL database must hold db/schema-postgres.sql (and db/postgres-compat.sql) already.
The demo data is written for SQLite (its dates are reckoned from "now" as it is loaded), so the
demo hotel is made as an SQLite file first and its rows are copied over: every table found in
both, each column matched by its name, all in one transaction (rows already there, such as the
counters' first rows, give way to the file's), then each identity column's sequence is moved
past its highest value. The tests do the same copy in C++ (Roads::CopySqliteToPostgres); this
one serves the demo script, which has no program of its own to run it. An empty text
in a date column (SQLite takes one, PostgreSQL does not) becomes Null.

The rows travel to psql as COPY data on its standard input; the connection arguments are
passed to psql as they are (-h 127.0.0.1 -p 54330 -U olvtest -d vuvivedari, say).
"""
import io
import sqlite3
import subprocess
import sys


def psql(args, sql, stdin=None):
    """Runs psql with the connection arguments; its output (tuples only, unaligned)."""
    command = ["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-tA", *args]
    if stdin is None:
        command += ["-c", sql]
    result = subprocess.run(command, input=stdin, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit("psql failed: " + result.stderr.strip())
    return result.stdout


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    source, args = sys.argv[1], sys.argv[2:]
    # The tables and columns of the PostgreSQL side (names folded to lower case there).
    pg = {}
    identity = {}
    rows = psql(args, "SELECT table_name, column_name, data_type, is_identity FROM information_schema.columns "
                      "WHERE table_schema = 'dbo' ORDER BY table_name, ordinal_position")
    for line in rows.splitlines():
        table, column, kind, ident = line.split("|")
        pg.setdefault(table, {})[column] = kind
        if ident == "YES":
            identity[table] = column

    db = sqlite3.connect(f"file:{source}?mode=ro", uri=True)
    db.text_factory = lambda b: b.decode("utf-8", "replace")
    tables = [r[0] for r in db.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")]
    script = io.StringIO()
    script.write("SET search_path = dbo, public;\nSET DateStyle = 'ISO, DMY';\nBEGIN;\n")
    copied = []
    for table in tables:
        target = pg.get(table.lower())
        if target is None:
            print(f"{table}: not in the PostgreSQL schema, left out", file=sys.stderr)
            continue
        columns = [c[1] for c in db.execute(f'PRAGMA table_info("{table}")') if c[1].lower() in target]
        script.write(f"DELETE FROM {table.lower()};\n")
        data = db.execute("SELECT {} FROM \"{}\"".format(", ".join(f'"{c}"' for c in columns), table)).fetchall()
        if not data:
            continue
        # Columns that take no empty text (dates, numbers): an empty text there is Null.
        texts = ("citext", "text", "character varying", "character")
        dates = [target[c.lower()] not in texts for c in columns]
        script.write("COPY {} ({}) FROM STDIN WITH (FORMAT csv);\n".format(
            table.lower(), ", ".join(c.lower() for c in columns)))
        for row in data:
            script.write(",".join(csv_field(v, d) for v, d in zip(row, dates)) + "\n")
        script.write("\\.\n")
        copied.append((table, len(data)))
    for table, column in sorted(identity.items()):
        script.write(f"SELECT setval(pg_get_serial_sequence('dbo.{table}', '{column}'), "
                     f"coalesce((SELECT max({column}) FROM {table}), 0) + 1, false);\n")
    script.write("COMMIT;\n")
    psql(args, None, stdin=script.getvalue())
    print("copied {} rows of {} tables".format(sum(n for _, n in copied), len(copied)))


def csv_field(value, not_text):
    """One field of COPY's csv format: Null is an unquoted empty field, a text is always quoted
    (so an empty text stays a text), a number is written as it is."""
    if value is None or (not_text and value == ""):
        return ""
    if isinstance(value, (int, float)):
        return repr(value) if isinstance(value, float) else str(value)
    if isinstance(value, bytes):
        value = "\\x" + value.hex()
    return '"' + str(value).replace('"', '""') + '"'


if __name__ == "__main__":
    main()
