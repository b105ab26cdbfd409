#pragma once
// What the configuration editors share when they write the call-center database: the Unicode
// text literal, the batched delete by ids, a change of several statements run as one
// transaction, and a statement on the shared connection that opens it when it is closed.
//
// None of these reports: a failure sets the current error (Module_Common::SetError) and gives
// false, and the editor reports it under its own label (Module_Common::ReportError).
#include <QString>
#include <QStringList>

namespace Module_Common {

// N'…': the value quote-doubled between single quotes, marked as Unicode.
QString SqlNText(const QString& text);

// The deletes of rows by their ids, perStatement ids in each statement:
//   prefix + " (" + idColumn + "=1 or " + idColumn + "=2 … )"
// e.g. prefix "delete from tbEmergency where " gives "delete from tbEmergency where  (id=4 or id=7)".
// Every id is written as a number (SqlNumber: a text that is no number becomes 0). No id, no
// statement.
QStringList BatchedDeleteStatements(const QString& prefix, const QString& idColumn, const QStringList& ids,
                                    int perStatement = 11);

// Runs the statements in order in one transaction on the shared connection, opened afresh for
// them and closed after them (as ExecQuery does for one statement): all of them or none. At
// the first failing statement everything before it is rolled back; errText = that statement,
// " : " and the database's description; *failedAt (when given) = its position; the current
// error is set; false. An empty list runs nothing and gives true.
bool ExecTransaction(const QStringList& statements, QString& errText, int* failedAt = nullptr);

// Runs one statement on the shared connection as it is held, opening it first when there is
// none or it is closed (ConnectDB). The connection stays open afterwards. A failure: errText =
// the database's description, the current error set, false.
bool ExecOnSharedConnection(const QString& sql, QString& errText);

} // namespace Module_Common
