#pragma once
// The call-center server stand-in's database side: runs a batch of the client's statements on
// the call-center database through the shared access layer (with its dialect bridge) and
// writes the last statement's rows as record-set text, the way the server sends them: values
// as text, dates "dd/mm/yyyy hh:mm:ss AMPM", a time alone "hh:mm:ss AMPM".
#include "standins/callcenterserver.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace Module_Common {
class Recordset;
}

namespace StandinDb {

// The name the stand-in's statements carry on the GUI thread (Module_Common::GuiThreadStatementsNamed):
// a test may run a batch there, or have the server run it in the frame's handling; they are the
// server's statements, never the program's.
inline constexpr const char* kStatementsSite = "call-center stand-in";

// An executor over the call-center database: an SQLite file (odbc false) or an ODBC data
// source (odbc true, login Globals::Workstation.DBUser / DBPassword). On failure an empty executor and
// *error set. Each batch runs in one transaction: all of it is kept or none. A batch cut by a lost
// connection runs once more on a connection opened afresh when it was not committed; when it
// cannot be found out whether the commit was kept, the outcome says so and nothing runs again.
BatchExecutor OpenExecutor(bool odbc, const QString& source, QString* error = nullptr);
inline BatchExecutor OpenSqliteExecutor(const QString& databaseFile, QString* error = nullptr)
{
    return OpenExecutor(false, databaseFile, error);
}

// A test's hook, called before each statement of every batch with the executor's connection and
// the statement's position (from 0), and once more before the commit with the number of
// statements: it may end the connection in the middle of a batch, as a database restart does.
// An empty hook removes it.
void SetStatementHook(std::function<void(QSqlDatabase& db, int position)> hook);

// A record set as record-set text: the field-name row, then one row per record; "" for a
// closed set (a statement that returned no result). Values lose "|" and the protocol's
// control characters, which neither a frame nor the table text can carry.
QString RecordSetText(const Module_Common::Recordset& rs);

} // namespace StandinDb
