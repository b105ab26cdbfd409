#pragma once
// The call-center server stand-in's database side: runs a batch of the client's statements on
// the call-center database through the shared access layer (with its dialect bridge) and
// writes the last statement's rows as record-set text, the way the server sends them: values
// as text, dates "dd/mm/yyyy hh:mm:ss AMPM", a time alone "hh:mm:ss AMPM".
#include "standins/callcenterserver.h"

#include <QString>

namespace Module_Common {
class Recordset;
}

namespace StandinDb {

// An executor over the call-center database: an SQLite file (odbc false) or an ODBC data
// source (odbc true, login Globals::Workstation.DBUser / DBPassword). On failure an empty executor and
// *error set.
BatchExecutor OpenExecutor(bool odbc, const QString& source, QString* error = nullptr);
inline BatchExecutor OpenSqliteExecutor(const QString& databaseFile, QString* error = nullptr)
{
    return OpenExecutor(false, databaseFile, error);
}

// A record set as record-set text: the field-name row, then one row per record; "" for a
// closed set (a statement that returned no result). Values lose "|" and the protocol's
// control characters, which neither a frame nor the table text can carry.
QString RecordSetText(const Module_Common::Recordset& rs);

} // namespace StandinDb
