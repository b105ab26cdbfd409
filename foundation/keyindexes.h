#pragma once
// The indexes on the key compare: the statements compare a key as the person typed it,
// upper(ltrim(rtrim(column))) = upper(N'value'), and join tables the same way on both sides,
// which the dialect bridge turns into the trim of every blank on SQLite and PostgreSQL. An
// index on exactly that expression lets each such look-up and join be a search instead of a
// scan. The schemas (db/make-schemas.py) make them with the tables; a database made before
// them gets them when the program first connects to it.
#include "foundation/database.h"
#include "foundation/sqldialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Module_Common {

// The key indexes' statements for the target, "CREATE INDEX IF NOT EXISTS ix_key_<table>_<columns>
// ON <table> (<the key compare of each column>)" as the database receives them; none on SQL
// Server, whose statements go as written and whose ltrim(rtrim()) no index is made on. blanks:
// those the database holds (SqlDialect::Translate), empty for every one.
QStringList KeyIndexStatements(SqlDialect::Target target, QStringView blanks = {});

// Makes on db the key indexes its tables lack, once per database and road in the program's run.
// A table without the key columns (a database of another shape) is left as it is; a database that
// cannot take them now (its file read-only or locked by another station, a login that does not own
// the tables) keeps working without them: the indexes still missing are logged and the connection
// goes on; the next run of the program tries again. Every wait for another session's lock, the
// catalogue's read included, ends within 2 s together; stations that start at once on one
// PostgreSQL database make them one after the other. On the program's main thread only the look
// runs there: the build runs on the station's worker on a connection of its own (login), the
// windows answering and the wait notice telling what is being done (StationWorkKind::Prepares).
void MakeMissingKeyIndexes(QSqlDatabase& db, const ConnectionLogin& login, SqlDialect::Target target,
                           QStringView blanks = {});
// What the last start of this run (MakeMissingKeyIndexes that looked) found: how long its look and
// build took, on the clock their bound of 2 s for every wait counts (a build of large tables adds
// its own work to it; opening the build's connection is not counted), and what a statement of the
// build answered when it failed ("" when none did, also when nothing was missing).
struct KeyIndexStart {
    qint64 ms = -1; // -1: no start looked yet
    QString failure;
};
KeyIndexStart LastKeyIndexStart();
// Forgets which databases were looked at (ResetConnections): the next connection to each looks again.
void ForgetKeyIndexesTried();

} // namespace Module_Common
