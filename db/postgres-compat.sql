-- Compatibility functions for running the client's SQL Server statements on PostgreSQL
-- (the ODBC road). Run once on a new database, after which the access layer's rewrites
-- (TOP, DELETE without FROM, brackets, three-part names, + on text) cover the rest.
-- Text columns are citext, so that names and codes compare without case.

CREATE EXTENSION IF NOT EXISTS citext;

-- LEN: the length without trailing blanks.
CREATE OR REPLACE FUNCTION len(text) RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT length(rtrim($1, ' ')) $$;

-- STR(x [, length [, decimals]]): right-justified in length (10) characters, '*' when too long.
CREATE OR REPLACE FUNCTION str(double precision, integer DEFAULT 10, integer DEFAULT 0) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN $1 IS NULL OR $2 <= 0 THEN NULL
                WHEN length(trim(to_char(round($1::numeric, $3), 'FM9999999999999999990' || CASE WHEN $3 > 0 THEN '.' || repeat('0', $3) ELSE '' END))) > $2 THEN repeat('*', $2)
                ELSE lpad(trim(to_char(round($1::numeric, $3), 'FM9999999999999999990' || CASE WHEN $3 > 0 THEN '.' || repeat('0', $3) ELSE '' END)), $2) END $$;

-- ISNULL(a, b): a, or b when a is Null.
CREATE OR REPLACE FUNCTION isnull(anyelement, anyelement) RETURNS anyelement
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;

-- GETDATE(): the server's current date and time.
CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp
    LANGUAGE sql STABLE AS $$ SELECT localtimestamp(0) $$;
