#pragma once
// The PostgreSQL road's compatibility layer: the SQL functions of the server dialect that
// PostgreSQL lacks (len, str, isnull, getdate), kept in db/postgres-compat.sql and run once
// on a new database. The statement rewrites of that road are the dialect bridge's.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Module_Common {

// Splits a script into statements at ';' outside quotes, $$ bodies and comments; blank
// statements are dropped.
QStringList SplitSqlScript(const QString& script);
// Runs every statement of a script on db, as written (no bridge). Stops at the first
// failure: false, errText = the statement and the database's description.
bool RunSqlScript(QSqlDatabase& db, const QString& script, QString& errText);

} // namespace Module_Common
