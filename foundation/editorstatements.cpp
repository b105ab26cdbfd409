// The configuration editors' writes: Unicode literals, batched deletes, transactions.
#include "foundation/editorstatements.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"
#include "foundation/textutil.h"

#include <algorithm>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

namespace Module_Common {

// database.cpp: one statement through the bridge of db (rs filled when given).
bool ExecStatement(QSqlDatabase& db, const QString& sql, Recordset* rs, QString& errText);

// The N prefix makes the literal Unicode on SQL Server, so characters outside the database's code
// page are kept.
QString SqlNText(const QString& text) { return QStringLiteral("N") + SqlText(text); }

// The condition opens with " (" on the first id of a batch and flush adds the closing bracket, so
// prefix must end where a bracketed condition may follow, for example after "where". Ids 1, 2, 3
// with perStatement 2 and the column ID give one statement ending in (ID=1 or ID=2) and one ending
// in (ID=3).
QStringList BatchedDeleteStatements(const QString& prefix, const QString& idColumn, const QStringList& ids,
                                    int perStatement)
{
    QStringList statements;
    if (perStatement < 1)
        perStatement = 1;
    QString condition;
    int pending = 0;
    auto flush = [&] {
        // Without this an empty list, or one that divides evenly, would end in a statement with no
        // condition.
        if (pending == 0)
            return;
        statements << prefix + condition + QLatin1Char(')');
        condition.clear();
        pending = 0;
    };
    for (const QString& id : ids) {
        condition += (pending == 0 ? QStringLiteral(" (") : QStringLiteral(" or ")) + idColumn +
                     QLatin1Char('=') + SqlNumber(id.trimmed());
        if (++pending >= perStatement)
            flush();
    }
    flush();
    return statements;
}

// Must split just as BatchedDeleteStatements does, the lower limit of 1 included, so that entry k
// is the number of ids in statement k: 5 ids by 2 give 2, 2, 1. Used as rowsChanged, the counts
// hold only if the ids are distinct, as a repeated id deletes one row but counts twice.
QList<int> BatchedDeleteCounts(qsizetype ids, int perStatement)
{
    if (perStatement < 1)
        perStatement = 1;
    QList<int> counts;
    for (qsizetype left = ids; left > 0; left -= perStatement)
        counts << int(std::min<qsizetype>(left, perStatement));
    return counts;
}

QString RowByKeySql(const QString& selectFrom, const QString& keyColumn, const QString& key)
{
    return selectFrom + QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ") + SqlNumber(key.trimmed());
}

bool ExecTransaction(const QStringList& statements, QString& errText, int* failedAt)
{
    return ExecTransactionIfUnchanged({}, statements, errText, nullptr, failedAt);
}

QStringList RowsOf(const Recordset& rs)
{
    QStringList rows;
    if (!rs.IsOpen())
        return rows;
    // The walk starts where the copy stands, not at the first row; ReadRowsSeen therefore calls
    // MoveFirst before it.
    Recordset r = rs;
    for (; !r.IsEOF(); r.MoveNext()) {
        QStringList fields;
        // Trimming keeps the padding of fixed-width columns from counting as a change when two
        // reads are compared.
        for (int f = 0; f < r.FieldCount(); ++f)
            fields << r.Text(f).trimmed();
        rows << fields.join(QLatin1Char('\t'));
    }
    return rows;
}

QStringList FieldsOf(const QString& row) { return row.split(QLatin1Char('\t')); }

ReadResult ReadRowsSeen(const QString& sql, const QString& table, RowsSeen& seen)
{
    ReadResult read = ReadRows(sql);
    // Without a recordset seen is left as it was. Otherwise its rows come from the very read the
    // caller gets, so no write can slip in between what is shown and what is compared later.
    if (Recordset* rs = read.Rows()) {
        seen = RowsSeen{sql, {}, table};
        if (rs->IsOpen() && rs->RecordCount() > 0) {
            rs->MoveFirst();
            seen.rows = RowsOf(*rs);
        }
    }
    return read;
}

// Compares the lists without regard to order: each seen row uses up one equal row of now, so
// duplicates count. Seen a, a, b against now a, b, c gives gone a and added c.
RowsChange CompareRows(const QStringList& seen, const QStringList& now)
{
    RowsChange change;
    QStringList left = now;
    for (const QString& row : seen) {
        const qsizetype at = left.indexOf(row);
        if (at < 0)
            change.gone << row;
        else
            left.removeAt(at);
    }
    change.added = left;
    // Order is judged only when both lists hold the same rows; otherwise gone and added already
    // tell the change.
    change.reordered = change.gone.isEmpty() && change.added.isEmpty() && seen != now;
    return change;
}

QString NothingSavedText() { return Module_Main::CaptionText(838, QStringLiteral("Nothing was saved.")); }

namespace {

// The text of ChangedElsewhereText: rows added or removed named by `name`, a changed row (its key,
// the first field, on both sides) told by `changed`.
QString ChangedElsewhere(const QString& what, const RowsChange& change,
                         const std::function<QString(const QStringList&)>& name,
                         const std::function<QString(const QStringList&, const QStringList&)>& changedRow,
                         const QString& whatToDo);

} // namespace

QString ChangedElsewhereText(const QString& what, const RowsChange& change,
                             const std::function<QString(const QStringList&)>& name, const QString& whatToDo)
{
    return ChangedElsewhere(
        what, change, name,
        [&name](const QStringList& before, const QStringList& after) {
            // Only the names are compared here: a row whose name stayed the same is told by it
            // once, even though other fields differ.
            const QString was = name(before);
            const QString now = name(after);
            return was == now ? now : Module_Main::CaptionText(845, QStringLiteral("%1 to %2")).arg(was, now);
        },
        whatToDo);
}

QString ShownFields(const QStringList& fields, const QStringList& captions)
{
    QStringList shown;
    // value() gives an empty caption past the end of the list, so fields without a caption are
    // left out, as are empty fields: 7, Pump and an empty note under the captions "", Name, Note
    // show as "Pump".
    for (qsizetype k = 0; k < fields.size(); ++k)
        if (!captions.value(k).isEmpty() && !fields.at(k).isEmpty())
            shown << fields.at(k);
    return shown.join(QStringLiteral(" / "));
}

QString ChangedFields(const QStringList& before, const QStringList& after, const QStringList& captions)
{
    QStringList changed;
    const qsizetype n = std::max(before.size(), after.size());
    for (qsizetype k = 0; k < n; ++k) {
        const QString caption = captions.value(k);
        if (caption.isEmpty() || before.value(k) == after.value(k))
            continue;
        // All three values go into one arg() call, so a %1 inside the data is not replaced in
        // turn.
        changed << Module_Main::CaptionText(844, QStringLiteral("%1 \"%2\" to \"%3\""))
                       .arg(caption, before.value(k), after.value(k));
    }
    return changed.join(QStringLiteral(", "));
}

QString ChangedElsewhereText(const QString& what, const RowsChange& change, const QStringList& captions,
                             bool rowNamed, const QString& whatToDo)
{
    const auto name = [&captions](const QStringList& fields) {
        const QString shown = ShownFields(fields, captions);
        return shown.isEmpty() ? fields.join(QStringLiteral(" / ")) : shown;
    };
    return ChangedElsewhere(
        what, change, name,
        [&](const QStringList& before, const QStringList& after) {
            QString fields = ChangedFields(before, after, captions);
            // Only captioned fields are compared, so the result is empty when the difference lies
            // in a column without a caption.
            if (fields.isEmpty())
                fields = Module_Main::CaptionText(843, QStringLiteral("what the list does not show"));
            if (!rowNamed)
                return fields;
            // The row by its key under the key's caption ("Level 1"), else by what the list shows.
            const QString row = captions.value(0).isEmpty() ? name(before)
                                                            : captions.value(0) + QLatin1Char(' ') + before.value(0);
            return row + QStringLiteral(": ") + fields;
        },
        whatToDo);
}

namespace {

// Works in two steps: added and gone rows with the same key are paired into changes, then each
// group that is not empty becomes one part of the text. How a row is named and a change worded
// comes from the two callers, so both ChangedElsewhereText overloads pair rows alike.
QString ChangedElsewhere(const QString& what, const RowsChange& change,
                         const std::function<QString(const QStringList&)>& name,
                         const std::function<QString(const QStringList&, const QStringList&)>& changedRow,
                         const QString& whatToDo)
{
    auto names = [&](const QStringList& rows) {
        QStringList out;
        for (const QString& row : rows)
            out << name(FieldsOf(row));
        return out.join(QStringLiteral(", "));
    };
    // A row whose key (its first field) is on both sides was changed, not added and removed.
    QStringList gone = change.gone;
    QStringList added;
    QStringList changed;
    for (const QString& row : change.added) {
        const QStringList now = FieldsOf(row);
        qsizetype at = -1;
        for (qsizetype k = 0; k < gone.size() && at < 0; ++k)
            if (FieldsOf(gone.at(k)).value(0) == now.value(0))
                at = k;
        if (at < 0) {
            added << row;
            continue;
        }
        // takeAt removes the partner, so it is paired once and what stays in gone was really
        // removed. Gone "3, A" and added "3, B" make one change of row 3.
        changed << changedRow(FieldsOf(gone.takeAt(at)), now);
    }
    QStringList parts;
    if (!added.isEmpty())
        parts << Module_Main::CaptionText(839, QStringLiteral("added there: %1")).arg(names(added));
    if (!gone.isEmpty())
        parts << Module_Main::CaptionText(840, QStringLiteral("removed there: %1")).arg(names(gone));
    if (!changed.isEmpty())
        parts << Module_Main::CaptionText(841, QStringLiteral("changed there: %1")).arg(changed.join(QStringLiteral(", ")));
    if (parts.isEmpty())
        parts << Module_Main::CaptionText(842, QStringLiteral("its order changed"));
    return Module_Main::CaptionText(837, QStringLiteral("%1 was changed at another station since you opened it (%2)."))
               .arg(what, parts.join(QStringLiteral("; "))) +
           QStringLiteral("\r\n") + NothingSavedText() + QLatin1Char(' ') + whatToDo;
}

} // namespace

// Trims and upper-cases both sides, so " ab" and "AB" are the same key. The upper() of the value
// is left to the database, so that both sides follow the same case rules. An empty list gives
// empty text, so KeyRowsSql needs at least one column.
QString KeyConditionSql(const QList<QPair<QString, QString>>& key)
{
    QStringList where;
    for (const auto& [column, value] : key)
        where << QStringLiteral("upper(ltrim(rtrim(") + column + QStringLiteral("))) = upper(") +
                     SqlNText(value.trimmed()) + QLatin1Char(')');
    return where.join(QStringLiteral(" and "));
}

QString KeyJoinSql(const QString& a, const QString& b)
{
    // The same comparison as in KeyConditionSql, between two columns. The last test keeps rows
    // with a blank key from being matched with each other.
    return QStringLiteral("upper(ltrim(rtrim(") + a + QStringLiteral("))) = upper(ltrim(rtrim(") + b +
           QStringLiteral("))) and ltrim(rtrim(") + a + QStringLiteral(")) <> ''");
}

QString KeyRowsSql(const QString& table, const QList<QPair<QString, QString>>& key)
{
    QStringList columns;
    for (const auto& column : key)
        columns << column.first;
    return QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") + table +
           QStringLiteral(" where ") + KeyConditionSql(key);
}

QString KeyRowsSql(const QString& table, const QList<QPair<QString, QString>>& key, const QString& idColumn,
                   const QString& id)
{
    // An Update that keeps its row's key (as the key compares) gives it no key it did not have: a
    // twin stored before it (two rows of one key written outside this program) does not refuse it.
    const QString row = idColumn + QStringLiteral(" = ") + SqlNumber(id.trimmed());
    // Leaves out the row `id` itself, and finds nothing at all when that row already holds the
    // key. If row 8 holds AB, changing row 5 from CD to AB finds row 8; if row 5 already holds ab,
    // no row is found.
    return KeyRowsSql(table, key) + QStringLiteral(" and ") + idColumn + QStringLiteral(" <> ") +
           SqlNumber(id.trimmed()) + QStringLiteral(" and not exists (select 1 from ") + table +
           QStringLiteral(" where ") + row + QStringLiteral(" and ") + KeyConditionSql(key) + QLatin1Char(')');
}

QString GuardLockSql(SqlDialect::Target target, const QString& table)
{
    // The table name goes into the statement as it is, so only letters, digits, underscores and
    // dots are accepted. Other names give the empty string, which CheckGuards takes as no lock to
    // run.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(QStringLiteral("[\\w.]+")));
    if (!name.match(table).hasMatch())
        return QString();
    switch (target) {
    case SqlDialect::Target::PostgreSQL:
        // The mode conflicts with itself and with every writer: readers go on, a second guarded
        // change (or a plain insert of another station) waits here, and then reads what it wrote.
        return QStringLiteral("LOCK TABLE ") + table + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE");
    case SqlDialect::Target::PassThrough:
        // SQL Server: a lock of the application's own, named by the table, held to the end of the
        // transaction; the wait is bounded by the connection's lock time-out.
        return QStringLiteral("exec sp_getapplock @Resource = N'olv.guard.") + table +
               QStringLiteral("', @LockMode = N'Exclusive', @LockOwner = N'Transaction'");
    case SqlDialect::Target::SQLite: break; // BEGIN IMMEDIATE already holds the only write lock of the file
    }
    return QString();
}

namespace {

// Reads the guards again on db, in the open transaction. False with errText when a read failed;
// change->guard >= 0 when rows differ.
bool CheckGuards(QSqlDatabase& db, const QList<RowsSeen>& guards, RowsChange& change, QString& errText)
{
    const SqlDialect::Target target = DialectOf(db);
    // One lock for each table, however many guards name it; names that differ in case alone count
    // as one.
    QStringList tables;
    for (const RowsSeen& g : guards)
        if (!g.table.isEmpty() && !tables.contains(g.table, Qt::CaseInsensitive))
            tables << g.table;
    // All locks are taken before the first guard is read. Taken later, another station could write
    // between a comparison and the statements that rely on it.
    for (const QString& table : std::as_const(tables)) {
        const QString lock = GuardLockSql(target, table);
        QString description;
        if (!lock.isEmpty() && !ExecStatement(db, lock, nullptr, description)) {
            errText = description;
            return false;
        }
    }
    for (qsizetype k = 0; k < guards.size(); ++k) {
        Recordset rs;
        QString description;
        if (!ExecStatement(db, guards.at(k).sql, &rs, description)) {
            errText = guards.at(k).sql + QStringLiteral(" : ") + description;
            return false;
        }
        RowsChange c = CompareRows(guards.at(k).rows, RowsOf(rs));
        // The first guard that differs ends the check, with its index in change.guard. The result
        // is still true, since the read itself worked: the caller must look at change as well. A
        // new order alone counts unless the guard sets anyOrder.
        if (!c.gone.isEmpty() || !c.added.isEmpty() || (c.reordered && !guards.at(k).anyOrder)) {
            c.guard = static_cast<int>(k);
            change = c;
            return true;
        }
    }
    return true;
}

} // namespace

namespace {

// The change on db, in one transaction that holds the write lock from its start (see
// ExecTransactionIfUnchanged).
bool RunChange(QSqlDatabase& db, const QList<RowsSeen>& guards, const QStringList& statements, QString& errText,
               RowsChange* change, int* failedAt, const QList<int>& rowsChanged, Recordset* lastRows = nullptr)
{
    // The order matters from here on: transaction, guards, statements, commit. The guards are read
    // inside the transaction so that their locks last until the statements are committed, and each
    // failure after this point rolls the whole change back.
    if (!BeginWriteTransaction(db, errText))
        return false;
    if (!guards.isEmpty()) {
        RowsChange found;
        if (!CheckGuards(db, guards, found, errText)) {
            db.rollback();
            SetError(ErrNo::Database, errText);
            return false;
        }
        // Reported as a failure, with the differing rows in change to tell it from a database
        // error. No statement has run yet, so failedAt is not touched.
        if (found.Changed()) {
            db.rollback();
            errText = QStringLiteral("The rows were changed at another station since they were read.");
            SetError(ErrNo::Database, errText);
            if (change)
                *change = found;
            return false;
        }
    }
    for (qsizetype k = 0; k < statements.size(); ++k) {
        QString description;
        int rows = -1;
        // A list shorter than statements gives -1 for the rest, which means that any number of
        // rows is accepted.
        const int expected = rowsChanged.value(k, -1);
        if (!ExecCounted(db, statements.at(k), rows, description,
                         k == statements.size() - 1 ? lastRows : nullptr)) {
            // A wait given up is told in its own words, without the statement.
            errText = IsLockWaitText(description) ? description
                                                  : statements.at(k) + QStringLiteral(" : ") + description;
        } else if (expected >= 0 && rows != expected) {
            errText = statements.at(k) +
                      QStringLiteral(" : %1 rows were changed where %2 were expected: the rows are no longer "
                                     "as shown.")
                          .arg(rows)
                          .arg(expected);
            // The rows shown are not there as shown: told as gone, as a guard tells it.
            const qsizetype g = std::min<qsizetype>(k, guards.size() - 1);
            // Statement k is matched with guard k, and statements past the last guard with that
            // last one: with a single guard, g is 0 for every statement. Without guards g is -1
            // and change stays as it is.
            if (change && g >= 0 && !guards.at(g).rows.isEmpty()) {
                change->guard = static_cast<int>(g);
                change->gone = guards.at(g).rows;
            }
        } else {
            // Only success moves on to the next statement; both failures above fall through to the
            // shared rollback.
            continue;
        }
        if (failedAt)
            *failedAt = static_cast<int>(k);
        db.rollback();
        SetError(ErrNo::Database, errText);
        return false;
    }
    // A failed commit is told by failedAt one past the last statement: 3 for three statements,
    // whose own indexes are 0 to 2.
    if (!db.commit()) {
        // Read before the rollback, which can replace the connection's last error.
        errText = db.lastError().text();
        db.rollback();
        if (failedAt)
            *failedAt = static_cast<int>(statements.size());
        SetError(ErrNo::Database, errText);
        return false;
    }
    return true;
}

// Clears what a guarded change tells; true when it has nothing to run.
bool NothingToChange(const QList<RowsSeen>& guards, const QStringList& statements, QString& errText,
                     RowsChange* change, int* failedAt)
{
    // Resets the results first, so that a failure before the first statement, at the start of the
    // transaction or in a guard, leaves failedAt at -1.
    errText.clear();
    if (failedAt)
        *failedAt = -1;
    if (change)
        *change = RowsChange{};
    // Guards without statements still run: the call then just checks that the rows are unchanged.
    return statements.isEmpty() && guards.isEmpty();
}

} // namespace

bool ExecTransactionIfUnchanged(const QList<RowsSeen>& guards, const QStringList& statements,
                                QString& errText, RowsChange* change, int* failedAt, const QList<int>& rowsChanged)
{
    if (NothingToChange(guards, statements, errText, change, failedAt))
        return true;
    // On a connection of its own, off the window's thread: a wait for another station's lock
    // leaves the window answering.
    return RunOnConnectionOfItsOwn(
        MainConnectionLogin(),
        [&](QSqlDatabase& db, QString& err) {
            return RunChange(db, guards, statements, err, change, failedAt, rowsChanged);
        },
        errText);
}

bool ExecTransactionIfUnchangedOn(QSqlDatabase& db, const QList<RowsSeen>& guards, const QStringList& statements,
                                  QString& errText, RowsChange* change, int* failedAt, const QList<int>& rowsChanged)
{
    if (NothingToChange(guards, statements, errText, change, failedAt))
        return true;
    // Runs on the caller's connection and thread, so a wait for a lock holds up the caller.
    // RunChange begins and commits by itself: db must not already be in a transaction.
    return RunChange(db, guards, statements, errText, change, failedAt, rowsChanged);
}

bool ExecWriteReading(const QString& sql, Recordset& rs, QString& errText)
{
    rs.Close();
    if (RunOnConnectionOfItsOwn(
            MainConnectionLogin(),
            [&](QSqlDatabase& db, QString& err) { return RunChange(db, {}, {sql}, err, nullptr, nullptr, {}, &rs); },
            errText))
        return true;
    // The database's words alone, as ExecRS gives them.
    const QString prefix = sql + QStringLiteral(" : ");
    // RunChange puts the statement before the database's error, but a lock wait comes without it,
    // so the prefix is tested before it is cut.
    if (errText.startsWith(prefix))
        errText = errText.mid(prefix.size());
    return false;
}

bool ExecOnSharedConnection(const QString& sql, QString& errText)
{
    errText.clear();
    // Holds for the application's main thread alone; calls from other threads, and calls before
    // the window is up, use the shared connection below.
    if (MainWindowUp() && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        // Once the main window is up, on the station's worker (database.h).
        return RunOnConnectionOfItsOwn(
            MainConnectionLogin(), [&sql](QSqlDatabase& db, QString& err) { return ExecStatement(db, sql, nullptr, err); },
            errText);
    }
    // A missing or closed connection is opened here. If that fails and ConnectDB left no error,
    // one is set, so that errText can be filled from CurrentError() either way.
    if (!DBConnectionPresent() || !DBConnectionOpen()) {
        if (!ConnectDB()) {
            // ConnectDB has reported why; the caller learns that the statement did not run.
            if (!HasError())
                SetError(ErrNo::Database, QStringLiteral("The database could not be opened."));
            errText = CurrentError().description;
            return false;
        }
    }
    QSqlDatabase db = DBConnection();
    // Runs without guards and without a transaction begun here, so several calls in a row are not
    // undone together.
    return ExecStatement(db, sql, nullptr, errText);
}

} // namespace Module_Common
