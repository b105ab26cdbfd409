#include "standins/sqlbatch.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <memory>

namespace StandinDb {
namespace {

// The day a time alone is stored on.
const QDate kTimeOnlyDay(1899, 12, 30);

QString CellText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().date() == kTimeOnlyDay)
        return clsRSFormat::FieldText(value.toDateTime().time());
    return clsRSFormat::FieldText(value);
}

// Owns the connection for as long as an executor copy lives.
// The executor's connection, used on the thread that opened it only (a connection of the access
// layer belongs to its thread): a batch run on another thread opens one of its own there first.
struct Connection {
    QString name;
    QThread* thread = nullptr;
    ~Connection() { Drop(); }
    void Drop()
    {
        // Closed on its own thread; from another one it is only given up (it closes as it goes).
        if (thread == QThread::currentThread())
            Module_Common::RemoveConnection(name);
        else
            QSqlDatabase::removeDatabase(name);
    }
};

std::function<void(QSqlDatabase&, int)>& StatementHook()
{
    static std::function<void(QSqlDatabase&, int)> hook;
    return hook;
}

// A statement of the transaction's own (begin, commit, the transaction's id), run as written.
bool Control(QSqlDatabase& db, const QString& sql, QString* value = nullptr, QString* error = nullptr)
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    if (value) {
        *value = query.next() ? query.value(0).toString() : QString();
        // A value the database broke off is no value.
        if (query.lastError().isValid()) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

// True when the connection still runs a statement: a failure before was the statement's own.
bool ConnectionAnswers(const QString& connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    Module_Common::Recordset rs;
    QString errText;
    const bool answers = Module_Common::RunOnConnection(db, QStringLiteral("select 1"), rs, errText);
    Module_Common::ClearError();
    return answers;
}

// How one run of a batch ended.
enum class Run {
    Done,       // committed
    Refused,    // the database refused a statement (or the commit): nothing kept
    NotAsSeen,  // a statement that must change a row changed none: nothing kept
    Lost,       // the connection was lost before the commit: nothing kept
    CommitLost, // the connection was lost during the commit: kept or not, the database knows
};

// Undoes the open transaction and tells a refusal from a lost connection.
Run Undo(const QString& connection, QSqlDatabase& db, bool sqlite)
{
    if (sqlite)
        Control(db, QStringLiteral("ROLLBACK"));
    else
        db.rollback();
    return ConnectionAnswers(connection) ? Run::Refused : Run::Lost;
}

// True when every statement of the batch only reads: it takes no write lock, and running it again
// can store nothing twice.
bool ReadsOnly(const Batch& batch)
{
    for (const QString& statement : batch.statements)
        if (!statement.trimmed().isEmpty() &&
            !statement.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            return false;
    return true;
}

// Runs the batch on the named connection in one transaction into the outcome. On PostgreSQL
// *xid gets the transaction's id before it commits, so that a commit whose answer was lost can be
// looked up.
Run RunBatch(const QString& connection, const Batch& batch, BatchOutcome& out, QString* xid)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    const bool readsOnly = ReadsOnly(batch);
    QString error;
    // SQLite: a batch that writes takes the write lock first, so it never fails half-way for want
    // of it.
    const QString begin = readsOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    const bool begun = db.isOpen() && (sqlite ? Control(db, begin, nullptr, &error) : db.transaction());
    if (!begun) {
        out.error = error.isEmpty() ? db.lastError().text() : error;
        return ConnectionAnswers(connection) ? Run::Refused : Run::Lost;
    }
    qsizetype last = batch.statements.size() - 1;
    while (last >= 0 && batch.statements.at(last).trimmed().isEmpty())
        --last;
    for (qsizetype k = 0; k <= last; ++k) {
        const QString& statement = batch.statements.at(k);
        if (statement.trimmed().isEmpty())
            continue;
        if (StatementHook())
            StatementHook()(db, static_cast<int>(k));
        Module_Common::Recordset rs;
        int changed = -1;
        if (!Module_Common::ExecCounted(db, statement, changed, out.error, &rs)) {
            Module_Common::ClearError();
            return Undo(connection, db, sqlite);
        }
        if (changed == 0 && batch.mustChange.contains(static_cast<int>(k))) {
            out.error = QStringLiteral("statement %1 changed no row: ").arg(k + 1) + statement;
            out.notAsSeen = true;
            Undo(connection, db, sqlite);
            return Run::NotAsSeen;
        }
        if (k == last)
            out.dta = RecordSetText(rs);
    }
    if (!readsOnly && Module_Common::DialectOf(db) == SqlDialect::Target::PostgreSQL &&
        !Control(db, QStringLiteral("select txid_current()"), xid, &out.error))
        return Undo(connection, db, sqlite);
    if (StatementHook())
        StatementHook()(db, static_cast<int>(batch.statements.size()));
    if (!db.isOpen())
        return Run::Lost; // closed before the commit was sent: nothing kept
    const bool committed = sqlite ? Control(db, QStringLiteral("COMMIT"), nullptr, &error) : db.commit();
    if (!committed) {
        out.error = error.isEmpty() ? db.lastError().text() : error;
        const Run undone = Undo(connection, db, sqlite);
        return undone == Run::Lost && !readsOnly ? Run::CommitLost : undone;
    }
    out.ok = true;
    return Run::Done;
}

// After a commit whose answer was lost, on the connection opened again: "committed",
// "aborted", or "" when the database cannot tell.
QString CommitStatus(const QString& connection, const QString& xid)
{
    bool number = false;
    xid.toULongLong(&number);
    if (!number)
        return QString();
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QString status;
    if (!Control(db, QStringLiteral("select txid_status(%1)").arg(xid), &status))
        return QString();
    return status.trimmed();
}

} // namespace

QString RecordSetText(const Module_Common::Recordset& rs)
{
    if (!rs.IsOpen())
        return QString();
    const QChar fs = clsRSFormat::FieldSep;
    const QChar re = clsRSFormat::RowEnd;
    const int columns = rs.FieldCount();
    QString text;
    for (int i = 0; i < columns; ++i) {
        if (i > 0)
            text += fs;
        text += MsgFrame::FrameSafe(rs.FieldName(i));
    }
    text += re;
    for (int r = 0; r < rs.RecordCount(); ++r) {
        for (int i = 0; i < columns; ++i) {
            if (i > 0)
                text += fs;
            text += MsgFrame::FrameSafe(CellText(rs.At(r, i)));
        }
        text += re;
    }
    return text;
}

BatchExecutor OpenExecutor(bool odbc, const QString& source, QString* error)
{
    static std::atomic<int> counter{0};
    auto conn = std::make_shared<Connection>();
    conn->name = QStringLiteral("olv-standin-%1").arg(++counter);
    conn->thread = QThread::currentThread();
    const QString where = odbc ? source : QFileInfo(source).absoluteFilePath();
    if (!Module_Common::OpenConnection(conn->name, odbc, where)) {
        if (error)
            *error = Module_Common::CurrentError().description;
        Module_Common::ClearError();
        return {};
    }
    return [conn, odbc, where](const Batch& batch) {
        const Module_Common::GuiThreadStatementsNamed named(kStatementsSite);
        if (conn->thread != QThread::currentThread()) {
            // Run on another thread than the last batch (the server's own): the connection moves
            // there, opened afresh.
            conn->Drop();
            conn->name = QStringLiteral("olv-standin-%1").arg(++counter);
            conn->thread = QThread::currentThread();
            Module_Common::OpenConnection(conn->name, odbc, where);
            Module_Common::ClearError(); // a connection that did not open is told by the batch
        }
        BatchOutcome out;
        QString xid;
        Run run = RunBatch(conn->name, batch, out, &xid);
        if (run != Run::Lost && run != Run::CommitLost)
            return out; // kept, or refused by the database itself: nothing kept, never run twice
        // The connection no longer answers (the database restarted, or the network between went
        // down): it is opened afresh. A batch lost before its commit left nothing and runs once
        // more; one lost during its commit runs again only when the database says it was not kept.
        Module_Common::RemoveConnection(conn->name);
        if (!Module_Common::OpenConnection(conn->name, odbc, where)) {
            out = BatchOutcome{};
            out.error = QStringLiteral("The database cannot be reached: ") +
                        Module_Common::CurrentError().description;
            out.databaseDown = run == Run::Lost;
            out.outcomeUnknown = run == Run::CommitLost;
            Module_Common::ClearError();
            return out;
        }
        if (run == Run::CommitLost) {
            const QString status = CommitStatus(conn->name, xid);
            if (status == QLatin1String("committed")) {
                out.ok = true;
                out.error.clear();
                return out;
            }
            if (status != QLatin1String("aborted")) {
                out.outcomeUnknown = true;
                return out;
            }
        }
        out = BatchOutcome{};
        run = RunBatch(conn->name, batch, out, &xid);
        if (run == Run::Lost)
            out.databaseDown = true; // lost again: nothing kept, the database is not to be relied on
        if (run == Run::CommitLost)
            out.outcomeUnknown = true;
        return out;
    };
}

void SetStatementHook(std::function<void(QSqlDatabase& db, int position)> hook)
{
    StatementHook() = std::move(hook);
}

} // namespace StandinDb
