#pragma once
// What the configuration editors share when they write the call-center database: the Unicode
// text literal, the batched delete by ids, a change of several statements run as one
// transaction, and a statement on the shared connection that opens it when it is closed.
//
// None of these reports: a failure sets the current error (Module_Common::SetError) and gives
// false, and the editor reports it under its own label (Module_Common::ReportError).
#include "foundation/readresult.h"
#include "foundation/sqldialect.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace Module_Common {

class Recordset;

// N'…': the value quote-doubled between single quotes, marked as Unicode.
QString SqlNText(const QString& text);

// The deletes of rows by their ids, perStatement ids in each statement:
//   prefix + " (" + idColumn + "=1 or " + idColumn + "=2 … )"
// e.g. prefix "delete from tbEmergency where " gives "delete from tbEmergency where  (id=4 or id=7)".
// Every id is written as a number (SqlNumber: a text that is no number becomes 0). No id, no
// statement.
QStringList BatchedDeleteStatements(const QString& prefix, const QString& idColumn, const QStringList& ids,
                                    int perStatement = 11);

// Runs the statements in order in one transaction on a connection of its own to the call-center
// database, off the window's thread (RunOnConnectionOfItsOwn: the window keeps answering and says
// that it waits for another station): all of them or none. At the first failing statement
// everything before it is rolled back; errText = that statement, " : " and the database's
// description (a wait for another station's lock given up: LockWaitText alone); *failedAt (when
// given) = its position; the current error is set; false. *failedAt = the number of statements:
// the commit failed (the database may have been lost as it committed); -1: nothing ran (no
// connection, the write lock not had, a guard). An empty list runs nothing and gives true.
bool ExecTransaction(const QStringList& statements, QString& errText, int* failedAt = nullptr);

// What a window saw of rows it is about to change or replace (another station may change them
// meanwhile): the statement that reads them and the rows it gave, in its order, each row its
// fields trimmed and joined by a tab. table: the table the change writes; on PostgreSQL the
// guarded change locks it against other guarded changes until it ends, so two stations cannot
// both pass the check.
struct RowsSeen {
    QString sql;
    QStringList rows;
    QString table;
    // The caption of each field as the window's list shows it (its column's caption); "" for a
    // field the list does not show (an internal number). None: the rows are named by all their
    // fields.
    QStringList captions = {};
    // The rows may come back in any order (rows no order tells apart): only which rows are there
    // is checked.
    bool anyOrder = false;
};
// A window's list as it loads it (ReadRows): when the read succeeds, seen becomes the statement's rows
// as RowsSeen holds them; when it fails, seen is left as it was and the result says why.
ReadResult ReadRowsSeen(const QString& sql, const QString& table, RowsSeen& seen);
// The rows of a record set from its current row to its end, as RowsSeen holds them.
QStringList RowsOf(const Recordset& rs);
// One held row's fields.
QStringList FieldsOf(const QString& row);

// How rows read again differ from the rows seen.
struct RowsChange {
    int guard = -1;         // the position of the first guard whose rows differ; -1: none
    QStringList gone;       // rows seen that are there no more
    QStringList added;      // rows there now that were not seen
    bool reordered = false; // the same rows in another order
    bool Changed() const { return guard >= 0; }
};
// The difference between two lists of rows (guard left at -1).
RowsChange CompareRows(const QStringList& seen, const QStringList& now);

// "Nothing was saved.", in the chosen language.
QString NothingSavedText();

// The box's text for a change refused because rows changed at another station: what changed,
// each row named by `name` from its fields ("added there", "removed there", "changed there" for
// a row whose first field is on both sides, or "its order changed"), that nothing was saved, and
// what to do.
QString ChangedElsewhereText(const QString& what, const RowsChange& change,
                             const std::function<QString(const QStringList&)>& name, const QString& whatToDo);
// The same for rows read with their fields' captions (RowsSeen::captions): a row added or removed
// is named by the fields the list shows; a changed row by each shown field that changed, under
// its column's caption (Description "Hand Towel" to "Hand Towel (white)"), after the row's name
// when rowNamed is true (a guard of several rows): its key under the key's caption ("Level 1"),
// or its shown fields. A change of fields the list does not show only is told as such.
QString ChangedElsewhereText(const QString& what, const RowsChange& change, const QStringList& captions,
                             bool rowNamed, const QString& whatToDo);
// A row by the fields its list shows (captions as RowsSeen holds them), " / " between them.
QString ShownFields(const QStringList& fields, const QStringList& captions);
// The fields that differ between two versions of a row, each by its caption:
// Caption "before" to "after", ", " between them; "" when no shown field differs.
QString ChangedFields(const QStringList& before, const QStringList& after, const QStringList& captions);

// ExecTransaction that first reads every guard's statement again inside the transaction, on its
// connection: when one of them gives other rows than were seen, nothing is written, *change
// (when given) names the difference, errText says that the rows changed, the current error is
// set and the result is false (*failedAt stays -1 and change->guard names the guard). With no
// guard it is ExecTransaction. The transaction holds the write lock from its start (on
// PostgreSQL the guards' tables are locked besides), so a second guarded change waits and then
// reads what the first one wrote.
// rowsChanged: for each statement, the rows it must change (-1 or no entry: any number). A
// statement that changes another number is undone with the rest: errText names it, *failedAt =
// its position, and *change (when given) tells it as the rows of the guard at that position (the
// last guard when there are fewer) gone.
bool ExecTransactionIfUnchanged(const QList<RowsSeen>& guards, const QStringList& statements,
                                QString& errText, RowsChange* change = nullptr, int* failedAt = nullptr,
                                const QList<int>& rowsChanged = {});
// The same on a connection the caller has opened (another database than the call-center's, as
// the SMS gateway's), on the caller's thread: the guards' tables are locked and read again in the
// transaction as above.
bool ExecTransactionIfUnchangedOn(QSqlDatabase& db, const QList<RowsSeen>& guards, const QStringList& statements,
                                  QString& errText, RowsChange* change = nullptr, int* failedAt = nullptr,
                                  const QList<int>& rowsChanged = {});

// The statement that a guarded change runs first, inside its transaction, for each guard's table:
// it makes a second guarded change of that table wait until the first has ended, so the second
// reads what the first wrote (PostgreSQL: LOCK TABLE ... IN SHARE ROW EXCLUSIVE MODE; SQL Server:
// an application lock named by the table, held to the end of the transaction). "" where the
// transaction's own start already holds the only write lock (SQLite: BEGIN IMMEDIATE), or for a
// table name that is no plain name.
QString GuardLockSql(SqlDialect::Target target, const QString& table);

// The stored rows whose key columns hold these texts, as the look of an Add for its key reads
// them: each column compared trimmed and without letter case (as the key columns compare),
// "select <columns> from <table> where upper(ltrim(rtrim(c1))) = upper(N'v1') and ...".
QString KeyRowsSql(const QString& table, const QList<QPair<QString, QString>>& key);
// The same for an Update of the row whose idColumn holds id: the stored rows of other ids with the
// key the Update would give that row, when that row does not hold the key already (an Update that
// keeps its row's key, as the key compares, finds no row, though another row held it before).
QString KeyRowsSql(const QString& table, const QList<QPair<QString, QString>>& key, const QString& idColumn,
                   const QString& id);
// The condition of those looks alone: "upper(ltrim(rtrim(c1))) = upper(N'v1') and ...", for a read
// that finds a row by its key as the key compares.
QString KeyConditionSql(const QList<QPair<QString, QString>>& key);
// The condition that two columns name one runner, job or room as the key compares them:
// "upper(ltrim(rtrim(a))) = upper(ltrim(rtrim(b)))", a key stored with a blank after it or in
// other letters being the same key; a blank names nobody, so a row whose a is blank joins none.
QString KeyJoinSql(const QString& a, const QString& b);

// The select of one row by its numeric key: selectFrom + " where " + keyColumn + " = " + the key
// as a number (a list's own select and from, so the row reads as the list showed it).
QString RowByKeySql(const QString& selectFrom, const QString& keyColumn, const QString& key);
// What BatchedDeleteStatements(…, ids, perStatement) changes, statement by statement: one row
// per id.
QList<int> BatchedDeleteCounts(qsizetype ids, int perStatement = 11);

// One statement that writes and reads (an insert that gives its new row's id) in a transaction as
// ExecTransaction runs it, off the window's thread; rs gets its rows (closed when it gave none).
// A failure: errText = the database's description (or LockWaitText), the current error set, false.
bool ExecWriteReading(const QString& sql, Recordset& rs, QString& errText);

// Runs one statement on the shared connection as it is held, opening it first when there is
// none or it is closed (ConnectDB). The connection stays open afterwards. A failure: errText =
// the database's description, the current error set, false.
bool ExecOnSharedConnection(const QString& sql, QString& errText);

} // namespace Module_Common
