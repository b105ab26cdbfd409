/*
 * Prepares a test's database on one of two roads, an SQLite file or PostgreSQL through ODBC, and
 * disturbs it from outside the program under test. Data starts in the SQLite file on both roads:
 * for ODBC its tables are read into memory, digested into a template key, and written into schema
 * dbo only when PgTestDb::FromTemplate calls for it. The program is then pointed at the chosen
 * road through Globals::Workstation, followed by a reset of its connections. Helpers report
 * failure as text, "" meaning success, and connections opened here under fixed names are removed
 * before their helper returns.
 */
#include "roads.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>
#include <QTime>

#include <functional>
#include <memory>

namespace Roads {
namespace {

const QString kFrom = QStringLiteral("Roads.from");
const QString kTo = QStringLiteral("Roads.to");
// Serves as both user name and password of the test role.
const QString kLogin = QStringLiteral("olvtest");

// The value bound for one SQLite value into a PostgreSQL column of the given data type.
QVariant ForColumn(const QVariant& v, const QString& type)
{
    // An empty text stays '' in a textual column but becomes NULL elsewhere, since PostgreSQL
    // takes no '' for a number or a date. SQLite may hand back a date as plain text, so dates are
    // parsed from the text's leading characters: "2024-05-01T10:20:30.5" for a timestamp is cut to
    // 19 characters, its T made a space, and read as 2024-05-01 10:20:30.
    const QString s = v.toString();
    const bool textual = type == QLatin1String("USER-DEFINED") || type.contains(QLatin1String("char")) ||
                         type == QLatin1String("text");
    if (v.isNull() || (s.isEmpty() && !textual))
        return QVariant();
    if (type.startsWith(QLatin1String("timestamp")))
        return QDateTime::fromString(s.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (type == QLatin1String("date"))
        return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    // Must stay below the timestamp test, because "timestamp without time zone" also starts with
    // "time".
    if (type.startsWith(QLatin1String("time")))
        return QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    if (type == QLatin1String("integer") || type == QLatin1String("smallint") || type == QLatin1String("bigint"))
        return s.toLongLong();
    if (type == QLatin1String("numeric") || type.startsWith(QLatin1String("double")) ||
        type == QLatin1String("real"))
        return s.toDouble();
    if (type == QLatin1String("bytea"))
        return v.toByteArray();
    return s;
}

// The data type of every column of schema dbo, by lower-case table and column name.
QHash<QString, QHash<QString, QString>> ColumnTypes(QSqlDatabase to, QString& why)
{
    QHash<QString, QHash<QString, QString>> types;
    QSqlQuery cols(to);
    // When the query fails, the loop below finds no row and the map comes back empty, so callers
    // must look at why before using it.
    if (!cols.exec(QStringLiteral("SELECT lower(table_name), lower(column_name), data_type FROM "
                                  "information_schema.columns WHERE table_schema = 'dbo'")))
        why = cols.lastError().text();
    while (cols.next())
        types[cols.value(0).toString()].insert(cols.value(1).toString(), cols.value(2).toString());
    return types;
}

// The rows of a table go over in statements of this many rows each (one exchange with the
// server per statement, not per row).
constexpr int kRowsPerInsert = 100;

// The rows of one table of the embedded database, as read.
struct TableRows {
    QString table;
    QStringList names;
    QList<QVariantList> rows;
};

// Every row of the tables, read from the embedded database; the first failure in why.
QList<TableRows> ReadTables(QSqlDatabase from, const QStringList& tables, QString& why)
{
    QList<TableRows> read;
    for (const QString& table : tables) {
        QSqlQuery q(from);
        // Rows are copied out in one pass, so the driver need not cache them for going back.
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
            why = table + QStringLiteral(": ") + q.lastError().text();
            return {};
        }
        TableRows t{table, {}, {}};
        // Taken before the first row is fetched, so an empty table still carries its column names
        // into the digest.
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            t.names << rec.fieldName(i);
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < rec.count(); ++i)
                row << q.value(i);
            t.rows << row;
        }
        read << t;
    }
    return read;
}

// What the rows are, exactly (table, columns, each value with its type): the name of the
// server's template that holds them.
QByteArray Digest(const QList<TableRows>& tables)
{
    // The stream writes lengths and the row count ahead of the content, so values cannot run into
    // one another, and writes each QVariant with its type, so the number 1 and the text "1" digest
    // differently. Order counts too: the same rows read in another order give another key, hence
    // another template.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const TableRows& t : tables) {
        out << t.table << t.names << qsizetype(t.rows.size());
        for (const QVariantList& row : t.rows)
            out << row;
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Replaces the content of one dbo table with the rows read. types maps this table's lower-case
// column names to their data types; the caller passes an empty map when schema dbo has no such
// table.
QString CopyTable(const TableRows& t, QSqlDatabase to, const QHash<QString, QString>& types)
{
    if (types.isEmpty())
        return QString(); // a table of the embedded database only
    const QString& table = t.table;
    QStringList marks;
    for (qsizetype i = 0; i < t.names.size(); ++i)
        marks << QStringLiteral("?");
    // Only the copied rows stay: the counter rows db/schema-postgres.sql puts in go first.
    QSqlQuery clear(to);
    if (!clear.exec(QStringLiteral("DELETE FROM dbo.%1").arg(table)))
        return table + QStringLiteral(": ") + clear.lastError().text();
    const QString oneRow = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    // With 250 rows this sends statements of 100, 100 and 50 rows; with none the loop does not run
    // and the table is left empty.
    for (qsizetype first = 0; first < t.rows.size(); first += kRowsPerInsert) {
        const qsizetype count = qMin<qsizetype>(kRowsPerInsert, t.rows.size() - first);
        QStringList values;
        for (qsizetype r = 0; r < count; ++r)
            values << oneRow;
        QSqlQuery write(to);
        if (!write.prepare(QStringLiteral("INSERT INTO dbo.%1 (%2) VALUES %3")
                               .arg(table, t.names.join(QLatin1Char(',')), values.join(QLatin1Char(',')))))
            return table + QStringLiteral(": ") + write.lastError().text();
        // Placeholders are numbered straight through the statement, row by row: with 3 columns,
        // the second row's first value is bound at 3.
        int at = 0;
        for (qsizetype r = first; r < first + count; ++r)
            for (qsizetype i = 0; i < t.names.size(); ++i)
                write.bindValue(at++, ForColumn(t.rows[r][i], types.value(t.names[i].toLower())));
        if (!write.exec())
            return table + QStringLiteral(": ") + write.lastError().text();
    }
    return QString();
}

// Moves every identity of schema dbo past the highest value its table holds.
QString MoveIdentities(QSqlDatabase to)
{
    QSqlQuery ids(to);
    if (!ids.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns WHERE "
                                 "table_schema = 'dbo' AND is_identity = 'YES'")))
        return ids.lastError().text();
    QList<QPair<QString, QString>> found;
    while (ids.next())
        found.append({ids.value(0).toString(), ids.value(1).toString()});
    for (const auto& [table, column] : found) {
        QSqlQuery move(to);
        // The last argument, false, makes the value set the next one handed out: a highest id of
        // 41 gives 42 next, and an empty table gives 1.
        if (!move.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('dbo.%1', '%2'), "
                                      "coalesce((SELECT max(%2) FROM dbo.%1), 0) + 1, false)")
                           .arg(table, column.toLower())))
            return table + QStringLiteral(": ") + move.lastError().text();
    }
    return QString();
}

// Runs work on a connection of its own (olvtest's login) to the PostgreSQL database target, an
// ODBC connection string or data source. "" or why not.
QString OnPostgres(const QString& target, const std::function<QString(QSqlDatabase&)>& work)
{
    QString why;
    if (!Module_Common::OpenConnection(kTo, Module_Common::ConnectionLogin{true, target, kLogin, kLogin,
                                                                            Module_Common::LockWaitSeconds()}))
        why = Module_Common::CurrentError().description;
    else {
        // This handle must be gone before RemoveConnection below, as Qt wants no copy of a
        // connection alive when it is removed; the else block ends it in time.
        QSqlDatabase to = QSqlDatabase::database(kTo);
        why = work(to);
    }
    Module_Common::RemoveConnection(kTo);
    return why;
}

// Copies the rows read from the SQLite tables into schema dbo of to, in one transaction, and
// moves each identity past the highest id copied.
QString CopyRows(const QList<TableRows>& tables, QSqlDatabase& to)
{
    QString why;
    const QHash<QString, QHash<QString, QString>> types = ColumnTypes(to, why);
    if (!why.isEmpty())
        return why;
    to.transaction();
    for (const TableRows& table : tables) {
        // A table name unknown to schema dbo yields an empty map here, which CopyTable takes as a
        // table to skip.
        why = CopyTable(table, to, types.value(table.table.toLower()));
        if (!why.isEmpty())
            break;
    }
    // Runs after the last table and inside the same transaction, so max() sees the rows just
    // copied though they are not committed yet.
    if (why.isEmpty())
        why = MoveIdentities(to);
    if (why.isEmpty())
        to.commit();
    else
        to.rollback();
    return why;
}

// An unreadable file and an empty one both give an empty text, which the caller reports as
// unreadable.
QString ReadSource(const QString& relative)
{
    QFile f(QStringLiteral(OLV_SOURCE_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

std::string Name(const ::testing::TestParamInfo<Road>& info)
{
    return info.param == Road::SQLite ? "SQLite" : "Odbc";
}

// What to open for the road: the ODBC data source name, or the path of the SQLite file itself.
QString RoadSource(Road road, const QString& sqliteFile)
{
    return road == Road::Odbc ? QStringLiteral("VuviVedari") : sqliteFile;
}

// On the SQLite road the login in Globals::Workstation is left as it was. The reset comes last,
// once the new settings are complete.
void UseRoad(Road road, const QString& sqliteFile)
{
    Globals::Workstation.SQLServer = road == Road::Odbc;
    Globals::Workstation.DataSource = sqliteFile;
    if (road == Road::Odbc) {
        Globals::Workstation.DBUser = kLogin;
        Globals::Workstation.DBPassword = kLogin;
    }
    Module_Common::ResetConnections();
}

// Rebuilds the PostgreSQL test database from the SQLite file. The file is read in full on every
// call, because its rows are part of the template's key; building the schema and inserting the
// rows happens only inside the callback.
QString CopySqliteToPostgres(const QString& sqliteFile)
{
    const QString schema = ReadSource(QStringLiteral("db/schema-postgres.sql"));
    if (schema.isEmpty())
        return QStringLiteral("db/schema-postgres.sql cannot be read");
    if (!Module_Common::OpenConnection(kFrom, false, sqliteFile)) {
        const QString why = Module_Common::CurrentError().description;
        Module_Common::RemoveConnection(kFrom);
        return why;
    }
    QString why;
    // The inner block ends the handle and the query on it before the connection is removed.
    QList<TableRows> rows;
    {
        QSqlDatabase from = QSqlDatabase::database(kFrom);
        QStringList tables;
        QSqlQuery list(from);
        // The name filter leaves out SQLite's own tables, such as sqlite_sequence. The order by
        // name keeps the digest the same for the same content, whatever order the tables were
        // created in.
        list.exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        while (list.next())
            tables << list.value(0).toString();
        rows = ReadTables(from, tables, why);
    }
    Module_Common::RemoveConnection(kFrom);
    if (!why.isEmpty())
        return why;
    // The schema and the rows are the same for most tests: the server keeps them made as a
    // template (one per content), and each test gets a copy of it.
    return PgTestDb::FromTemplate(QByteArray("dbo schema and rows\n") + schema.toUtf8() + '\n' + Digest(rows),
                                  [&](const QString& target) {
                                      // FromTemplate may run this on the test database itself,
                                      // where an earlier test's dbo still stands, so the schema is
                                      // dropped before it is made. Rows go in only when the script
                                      // gave no error. The lambdas hold references to this
                                      // function's locals and must not outlive the call.
                                      return OnPostgres(target, [&](QSqlDatabase& to) {
                                          QString err;
                                          Module_Common::RunSqlScript(
                                              to, QStringLiteral("DROP SCHEMA IF EXISTS dbo CASCADE;\n") + schema, err);
                                          return err.isEmpty() ? CopyRows(rows, to) : err;
                                      });
                                  });
}

// The SQLite file is made on both roads, since it is the source of the PostgreSQL copy. The
// program is switched over only after the data is in place, so a failure leaves its settings
// alone.
QString MakeDemoHotel(Road road, const QString& sqliteFile)
{
    if (!TestSupport::CopyDemoDatabase(sqliteFile))
        return QStringLiteral("the demo database could not be made");
    if (road == Road::Odbc) {
        const QString why = CopySqliteToPostgres(sqliteFile);
        if (!why.isEmpty())
            return why;
    }
    UseRoad(road, sqliteFile);
    return QString();
}

// Makes a change on another connection and returns while it is still uncommitted, so the caller's
// next access meets the lock. With holdMs 500 the commit follows about half a second after the
// change; the future then gives "" or the first failure. The future comes from std::async, so
// dropping it waits for the thread as well. The connection name is fixed, which allows one such
// hold at a time.
std::future<QString> WriteElsewhereHolding(Road road, const QString& sqliteFile, const QString& sql, int holdMs)
{
    auto held = std::make_shared<std::promise<void>>();
    std::future<void> locked = held->get_future();
    // The connection is opened, used and removed inside this thread, as Qt ties a connection to
    // the thread that made it.
    std::future<QString> done = std::async(std::launch::async, [=] {
        const QString name = QStringLiteral("holding");
        QString why;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(road == Road::Odbc ? QStringLiteral("QODBC")
                                                                           : QStringLiteral("QSQLITE"),
                                                        name);
            db.setDatabaseName(road == Road::Odbc ? PgTestDb::TestConnectionString() : sqliteFile);
            const bool open = db.open();
            QSqlQuery q(db);
            // Does nothing once a failure is noted, so why keeps the first one.
            const auto run = [&](const QString& statement) {
                if (why.isEmpty() && !q.exec(statement))
                    why = statement + QStringLiteral(" : ") + q.lastError().text();
            };
            if (!open) {
                why = db.lastError().text();
            } else if (road == Road::Odbc) {
                if (!db.transaction())
                    why = db.lastError().text();
                run(sql);
            } else {
                // Takes SQLite's write lock at once; a plain BEGIN would take none until the first
                // statement needs it.
                run(QStringLiteral("BEGIN IMMEDIATE"));
                run(sql);
            }
            // Signalled after a failure too, or the wait at the end of the function would never
            // return.
            held->set_value();
            if (why.isEmpty()) {
                QThread::msleep(holdMs);
                // Each road commits the way it began: through the driver after db.transaction(),
                // by statement after BEGIN IMMEDIATE.
                if (!(road == Road::Odbc ? db.commit() : q.exec(QStringLiteral("COMMIT"))))
                    why = QStringLiteral("COMMIT : ") + (road == Road::Odbc ? db.lastError() : q.lastError()).text();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return why;
    });
    locked.wait();
    return done;
}

// Makes the database unreachable for the program, or brings it back. On ODBC only the login name
// changes, and the server stays up for the tests' own session; on SQLite the file is moved to a
// name ending in ".away". Restoring relies on an earlier cut, since it needs that moved file.
QString CutDatabase(Road road, const QString& sqliteFile, bool cut)
{
    const QString away = sqliteFile + QStringLiteral(".away");
    QString why;
    if (road == Road::Odbc) {
        Globals::Workstation.DBUser = cut ? QStringLiteral("olv_nobody") : kLogin;
    } else if (cut) {
        if (!QFile::rename(sqliteFile, away))
            why = QStringLiteral("cannot move ") + sqliteFile + QStringLiteral(" aside");
    } else {
        // QFile::rename does not overwrite an existing file, so a new one under the old name would
        // block the way back.
        QFile::remove(sqliteFile); // one the driver made meanwhile
        if (!QFile::rename(away, sqliteFile))
            why = QStringLiteral("cannot move ") + sqliteFile + QStringLiteral(" back");
    }
    // Reached after a failed move as well, so the program's connections are reset in either case.
    Module_Common::ResetConnections();
    return why;
}

// Runs sql outside the program's own connections. For a text used on both roads keep to a single
// statement: the ODBC road takes a whole script, while Qt's SQLite driver executes one statement
// per call.
QString RunElsewhere(Road road, const QString& sqliteFile, const QString& sql)
{
    if (road == Road::Odbc)
        return PgTestDb::RunScript(sql);
    const QString name = QStringLiteral("elsewhere");
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(sqliteFile);
        if (!db.open()) {
            why = db.lastError().text();
        } else {
            QSqlQuery q(db);
            if (!q.exec(sql))
                why = sql + QStringLiteral(" : ") + q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return why;
}

} // namespace Roads
