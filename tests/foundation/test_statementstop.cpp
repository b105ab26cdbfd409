// A read another thread stops (StatementStop) on both roads, and the ODBC road's own statement
// that the stop goes through (StoppableOdbcStatement): a stop before the statement starts is
// kept, a stop while it runs cancels it in the database, a stop while the rows come ends the
// read, and no cancel ever reaches the statement beside another call on it; the rows it reads
// are the values Qt's ODBC driver gives.
#include "dbroadfixture.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/odbcstatement.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>

using namespace Module_Common;

namespace {

enum class Road { SQLite, Odbc };

// A statement that never ends by itself, on either database.
const QString kEndless = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) AS n FROM c");

class StopRoads : public DbRoadFixture, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override { SetUpRoad(GetParam() == Road::Odbc); }

    bool Open(const QString& name) const
    {
        return OpenConnection(name, GetParam() == Road::Odbc,
                              GetParam() == Road::Odbc ? QStringLiteral("VuviVedari") : QStringLiteral("VuviVedari.db"));
    }

    struct Read {
        std::atomic<bool> done{false};
        bool ok = true;
        QString err;
        Recordset rs;
        QString afterwards; // a read of the same connection after the stopped one: "" or why not
    };

    // Runs sql on a thread and a connection of its own with stop; waits for it to end (stopping
    // it once stopWhen, when given, tells so), and when it does not end, stops it again so that
    // the test ends (false: the stop was missed).
    bool RunStopped(const QString& sql, StatementStop& stop, Read& read, const std::function<bool()>& stopWhen = {})
    {
        std::thread reader([&] {
            const QString name = QStringLiteral("stopped_read");
            if (Open(name)) {
                QSqlDatabase db = QSqlDatabase::database(name, false);
                read.ok = RunOnConnection(db, sql, read.rs, read.err, stop);
                read.afterwards = TestSupport::ReadsSeven(db);
            } else {
                read.err = QStringLiteral("not opened");
            }
            RemoveConnection(name);
            read.done.store(true);
        });
        const bool ended = TestSupport::WaitActing(read.done, 20000, stopWhen ? std::function<bool()>([&] {
            if (!stopWhen())
                return false;
            stop.Stop();
            return true;
        }) : std::function<bool()>());
        if (!ended)
            stop.Stop();
        reader.join();
        return ended;
    }
};

// A value as a test failure shows it: its type, null or not, and its text.
std::string Shown(const QVariant& v)
{
    const QString text = v.metaType().id() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                     : v.toString();
    return std::string(v.typeName() ? v.typeName() : "invalid") + (v.isNull() ? " null " : " ") +
           text.left(40).toStdString() + (text.size() > 40 ? "... (" + std::to_string(text.size()) + ")" : "");
}

// The stop, from a thread of its own as the windows give it; returns once it was given.
void StopFromAnotherThread(StatementStop& stop)
{
    std::thread([&stop] { stop.Stop(); }).join();
}

TEST_P(StopRoads, AStopBeforeTheStatementStartsIsKept)
{
    const int outside = StoppableOdbcStatement::CancelsOutsideExecution();
    StatementStop stop;
    stop.beforeStatement = [&stop] { StopFromAnotherThread(stop); };
    Read read;
    EXPECT_TRUE(RunStopped(kEndless, stop, read)) << "the stop given before the statement started was forgotten";
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.err, StatementStop::kStoppedText);
    EXPECT_FALSE(read.rs.IsOpen());
    EXPECT_EQ(read.afterwards, QString());
    EXPECT_EQ(StoppableOdbcStatement::CancelsOutsideExecution(), outside);
}

INSTANTIATE_TEST_SUITE_P(Roads, StopRoads, ::testing::Values(Road::SQLite, Road::Odbc),
                         [](const auto& info) { return std::string(info.param == Road::SQLite ? "SQLite" : "Odbc"); });

// The cases of the ODBC road's own statement (the embedded database's interrupt may come at any
// time).
class OdbcStops : public StopRoads {};

TEST_P(OdbcStops, AStopWhileTheStatementRunsCancelsItInTheDatabase)
{
    const int outside = StoppableOdbcStatement::CancelsOutsideExecution();
    StatementStop stop;
    std::atomic<bool> starting{false};
    stop.beforeStatement = [&starting] { starting.store(true); };
    // Once the server runs it.
    QSqlDatabase session = PgTestDb::Session();
    const auto running = [&] {
        if (!starting.load())
            return false;
        QSqlQuery q(session);
        return q.exec(QStringLiteral("select count(*) from pg_stat_activity where state = 'active' and query like "
                                     "'%RECURSIVE c(x)%' and pid <> pg_backend_pid() and datname = current_database()")) &&
               q.next() && q.value(0).toInt() > 0;
    };
    Read read;
    const bool ended = RunStopped(kEndless, stop, read, running);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.err, StatementStop::kStoppedText);
    EXPECT_EQ(read.afterwards, QString());
    EXPECT_EQ(StoppableOdbcStatement::CancelsOutsideExecution(), outside);
}

TEST_P(OdbcStops, AStopWhileTheRowsAreFetchedEndsTheRead)
{
    const int outside = StoppableOdbcStatement::CancelsOutsideExecution();
    StatementStop stop;
    stop.whileFetching = [&stop] { StopFromAnotherThread(stop); };
    Read read;
    EXPECT_TRUE(RunStopped(QStringLiteral("select x, 'row ' || x as label from generate_series(1, 20000) as g(x)"),
                           stop, read));
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.err, StatementStop::kStoppedText);
    EXPECT_FALSE(read.rs.IsOpen());
    EXPECT_EQ(read.afterwards, QString());
    EXPECT_EQ(StoppableOdbcStatement::CancelsOutsideExecution(), outside);
}

// One row of every column type the schema uses (and a few more), then the same columns all
// null: read through Qt's ODBC driver and through the stoppable statement, the same values of
// the same types; and a failing statement fails in the same words.
TEST_P(OdbcStops, EveryColumnTypeReadsAsQtReadsIt)
{
    const QString columns = QStringLiteral(
        "CAST(%1 AS citext) AS c_citext, CAST(%2 AS citext) AS c_national, CAST(%3 AS text) AS c_text, "
        "CAST(%4 AS varchar(20)) AS c_varchar, CAST(%5 AS integer) AS c_int, CAST(%6 AS smallint) AS c_small, "
        "CAST(%7 AS bigint) AS c_big, CAST(%8 AS boolean) AS c_bool, CAST(%9 AS numeric(12,2)) AS c_numeric, "
        "CAST(%10 AS real) AS c_real, CAST(%11 AS double precision) AS c_double, CAST(%12 AS date) AS c_date, "
        "CAST(%13 AS time) AS c_time, CAST(%14 AS time(3)) AS c_time3, CAST(%15 AS timestamp(3)) AS c_stamp, "
        "CAST(%16 AS bytea) AS c_bytes, CAST(%17 AS text) AS c_long, CAST(%18 AS bytea) AS c_longbytes");
    const QStringList values = {QStringLiteral("'Towels, 2'"),
                                QStringLiteral("'Żółw 毛巾 ready — ok'"),
                                QStringLiteral("'plain text'"),
                                QStringLiteral("'v20'"),
                                QStringLiteral("-42"),
                                QStringLiteral("7"),
                                QStringLiteral("9000000000"),
                                QStringLiteral("true"),
                                QStringLiteral("12.50"),
                                QStringLiteral("1.5"),
                                QStringLiteral("2.25"),
                                QStringLiteral("'2018-03-07'"),
                                QStringLiteral("'09:30:15'"),
                                QStringLiteral("'09:30:15.250'"),
                                QStringLiteral("'2018-03-07 09:30:15.250'"),
                                QStringLiteral("'\\x00ff10'"),
                                QStringLiteral("repeat('x毛', 3000)"),
                                QStringLiteral("decode(repeat('ab01', 6000), 'hex')")};
    QString filled = columns;
    QString nulls = columns;
    for (const QString& v : values) {
        filled = filled.arg(v);
        nulls = nulls.arg(QStringLiteral("NULL"));
    }
    const QString sql = QStringLiteral("SELECT ") + filled + QStringLiteral(" UNION ALL SELECT ") + nulls;
    ASSERT_TRUE(Open(QStringLiteral("values")));
    // Every statement goes before its connection is closed.
    struct Close {
        ~Close() { RemoveConnection(QStringLiteral("values")); }
    } close;
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("values"), false);

    QSqlQuery query(db);
    query.setForwardOnly(true);
    ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    StoppableOdbcStatement statement(db);
    ASSERT_TRUE(statement.Prepare(sql)) << statement.LastError().text().toStdString();
    ASSERT_EQ(statement.Execute(), StoppableOdbcStatement::Outcome::Executed)
        << statement.LastError().text().toStdString();
    const QSqlRecord record = query.record();
    ASSERT_EQ(statement.Names().size(), record.count());
    for (int i = 0; i < record.count(); ++i)
        EXPECT_EQ(statement.Names()[i], record.fieldName(i));
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row == 0 ? "values" : "nulls");
        ASSERT_TRUE(query.next());
        ASSERT_TRUE(statement.Next()) << statement.LastError().text().toStdString();
        for (int i = 0; i < record.count(); ++i) {
            SCOPED_TRACE(record.fieldName(i).toStdString());
            const QVariant qt = query.value(i);
            const QVariant ours = statement.Value(i);
            EXPECT_EQ(Shown(ours), Shown(qt));
            EXPECT_TRUE(ours == qt && ours.metaType() == qt.metaType() && ours.isNull() == qt.isNull());
        }
    }
    EXPECT_FALSE(query.next());
    EXPECT_FALSE(statement.Next());
    EXPECT_FALSE(statement.LastError().isValid());

    // Through the access layer: the record set of a read that may be stopped is the one Qt's reads.
    Recordset plain;
    Recordset stoppable;
    QString err;
    StatementStop stop;
    ASSERT_TRUE(RunOnConnection(db, sql, plain, err)) << err.toStdString();
    ASSERT_TRUE(RunOnConnection(db, sql, stoppable, err, stop)) << err.toStdString();
    ASSERT_EQ(stoppable.RecordCount(), plain.RecordCount());
    ASSERT_EQ(stoppable.FieldCount(), plain.FieldCount());
    for (int row = 0; row < plain.RecordCount(); ++row)
        for (int i = 0; i < plain.FieldCount(); ++i) {
            EXPECT_EQ(stoppable.FieldName(i), plain.FieldName(i));
            EXPECT_EQ(Shown(stoppable.At(row, i)), Shown(plain.At(row, i))) << plain.FieldName(i).toStdString();
            EXPECT_TRUE(stoppable.At(row, i) == plain.At(row, i)) << plain.FieldName(i).toStdString();
        }

    // Bound values of every kind the reports bind, and a failing statement: the same words.
    const QVariantList bound = {QStringLiteral("Żółw %"), qint64(42), 2.5,
                                QDateTime(QDate(2018, 3, 7), QTime(9, 30, 15)), QString()};
    const QString withMarkers =
        QStringLiteral("SELECT CAST(? AS citext) AS a, CAST(? AS integer) + 1 AS b, CAST(? AS double precision) AS c, "
                       "CAST(? AS timestamp(3)) AS d, CAST(? AS text) AS e");
    QSqlQuery bindQuery(db);
    ASSERT_TRUE(bindQuery.prepare(withMarkers));
    for (const QVariant& v : bound)
        bindQuery.addBindValue(v);
    ASSERT_TRUE(bindQuery.exec()) << bindQuery.lastError().text().toStdString();
    ASSERT_TRUE(bindQuery.next());
    StoppableOdbcStatement bindStatement(db);
    ASSERT_TRUE(bindStatement.Prepare(withMarkers, bound)) << bindStatement.LastError().text().toStdString();
    ASSERT_EQ(bindStatement.Execute(), StoppableOdbcStatement::Outcome::Executed)
        << bindStatement.LastError().text().toStdString();
    ASSERT_TRUE(bindStatement.Next());
    for (int i = 0; i < bound.size(); ++i) {
        EXPECT_EQ(Shown(bindStatement.Value(i)), Shown(bindQuery.value(i))) << i;
        EXPECT_TRUE(bindStatement.Value(i) == bindQuery.value(i)) << i;
    }

    // A failing statement fails in the words Qt gives for it run as it is, as the read that may
    // not be stopped runs it (a statement without values is not prepared).
    const QString wrong = QStringLiteral("select nothing from nowhere_at_all");
    QSqlQuery failing(db);
    failing.setForwardOnly(true);
    EXPECT_FALSE(failing.exec(wrong));
    StoppableOdbcStatement failingStatement(db);
    const bool prepared = failingStatement.Prepare(wrong);
    EXPECT_FALSE(prepared && failingStatement.Execute() == StoppableOdbcStatement::Outcome::Executed);
    EXPECT_EQ(failingStatement.LastError().text().toStdString(), failing.lastError().text().toStdString());
    EXPECT_EQ(failingStatement.LastError().nativeErrorCode(), failing.lastError().nativeErrorCode());
    Recordset none;
    QString stoppableErr;
    EXPECT_FALSE(RunOnConnection(db, wrong, none, stoppableErr, stop));
    EXPECT_EQ(stoppableErr.toStdString(), failing.lastError().databaseText().trimmed().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Roads, OdbcStops, ::testing::Values(Road::Odbc),
                         [](const auto&) { return std::string("Odbc"); });

} // namespace
