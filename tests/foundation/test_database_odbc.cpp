// The access layer on ODBC data sources: the SMS gateway connection (an SQLite file behind
// the data source "SMSServer") and the server road on PostgreSQL (data source "VuviVedari").
#include "pgtestdb.h"
#include "test_database_cases.h"
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>

using namespace Module_Common;

namespace test_database_odbc {

// Gives each test a fixed login, a fixed time and no open connection. ResetConnections runs in
// both SetUp and TearDown, so a connection opened by one test, perhaps under other credentials, is
// not carried into the next.
class OdbcRoad : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        ResetConnections();
        Globals::Workstation.DBUser = QStringLiteral("olvtest");
        Globals::Workstation.DBPassword = QStringLiteral("olvtest");
        // Log lines take their time from this clock, which is why the tests can expect texts such
        // as "09:00:00" and "07/03/2018 09:00:00 AM" to the letter.
        Clock::SetFixed(QDateTime(QDate(2018, 3, 7), QTime(9, 0, 0)));
    }
    void TearDown() override
    {
        ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    // Splits on CR LF and drops empty parts, so the break after the last line does not count as a
    // line of its own and an empty log gives an empty list.
    QStringList LogLines() const { return TodaysLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }
};

// Builds the gateway's database file with Qt's own SQLite driver, not through the access layer.
// The gateway connection is therefore still closed when a test begins, which the first test
// depends on.
class SmsGateway : public OdbcRoad {
protected:
    void SetUp() override
    {
        OdbcRoad::SetUp();
        // The file outlives a test. Left in place, it would make CREATE TABLE fail on the tables
        // of the test before.
        QFile::remove(PgTestDb::SmsDbFile());
        {
            // The inner block ends the life of db before removeDatabase is called. Qt wants no
            // QSqlDatabase object to refer to a connection that is being removed.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("smsfixture"));
            db.setDatabaseName(PgTestDb::SmsDbFile());
            ASSERT_TRUE(db.open());
            QString err;
            ASSERT_TRUE(RunSqlScript(db, QStringLiteral(R"SQL(
                CREATE TABLE GNS_MessageTxFailLog (msg_id INTEGER, msg_date DATETIME, msg_receiver TEXT, msg_text TEXT);
                INSERT INTO GNS_MessageTxFailLog VALUES (1, '2018-03-06 10:00:00', '+6511', 'Towels ready');
                INSERT INTO GNS_MessageTxFailLog VALUES (2, '2018-03-06 11:00:00', '+6522', 'Aircon fixed');
                CREATE TABLE GNS_MessageTx (msg_receiver TEXT, msg_text TEXT, msg_status INTEGER, msg_processing INTEGER);
            )SQL"),
                                     err))
                << err.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("smsfixture"));
    }
};

// ExecRSSMS does not repeat a failed query. The first call returns false and logs, then reopens
// the connection, so it is the caller's next call that succeeds.
TEST_F(SmsGateway, QueryBeforeTheConnectionWasOpenedFailsOnceAndReconnects)
{
    Recordset rs;
    QString err;
    const QString sql = QStringLiteral("SELECT * FROM GNS_MessageTxFailLog order by msg_id");
    EXPECT_FALSE(ExecRSSMS(sql, rs, err));
    EXPECT_FALSE(err.isEmpty());
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2) << TodaysLog().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\t") + sql + QStringLiteral(":ExecRSSMS\t")));
    EXPECT_EQ(lines[1], QStringLiteral("09:00:00 ExecQuerySMS Reconnected 07/03/2018 09:00:00 AM"));
    EXPECT_TRUE(SMSConnectionOpen());

    ASSERT_TRUE(ExecRSSMS(sql, rs, err)) << err.toStdString();
    EXPECT_EQ(rs.RecordCount(), 2);
    // The column was created as msg_id and is asked for as MSG_ID: field lookup ignores case.
    EXPECT_EQ(rs.Value(QStringLiteral("MSG_ID")).toInt(), 1);
    EXPECT_EQ(rs.Text(QStringLiteral("msg_text")), QStringLiteral("Towels ready"));
}

// A successful ExecQuerySMS leaves no gateway connection behind, while ExecRSSMS needs one opened
// first; hence the ConnectDBSMS call between the two halves of the test.
TEST_F(SmsGateway, StatementRunsOnItsOwnConnection)
{
    QString err;
    // N'...' is the SQL Server form of a Unicode literal. The row read back further down holds
    // +6511 and Towels ready, without the N or the quotes.
    ASSERT_TRUE(ExecQuerySMS(QStringLiteral("insert into GNS_MessageTx (msg_receiver, msg_text, msg_status, "
                                            "msg_processing) values (N'+6511', N'Towels ready', 3, 0)"),
                             err))
        << err.toStdString();
    ASSERT_TRUE(ExecQuerySMS(QStringLiteral("Delete from GNS_MessageTxFailLog where msg_id = 1"), err));
    EXPECT_FALSE(SMSConnectionPresent());
    ASSERT_TRUE(ConnectDBSMS());
    Recordset rs;
    ASSERT_TRUE(ExecRSSMS(QStringLiteral("select msg_id from GNS_MessageTxFailLog"), rs, err));
    // Of the two rows from SetUp, number 1 was deleted above, so one row with the single value 2
    // remains.
    EXPECT_EQ(DbCases::Render(rs, QString()), QStringLiteral("2"));
    ASSERT_TRUE(ExecRSSMS(QStringLiteral("select * from GNS_MessageTx"), rs, err));
    EXPECT_EQ(DbCases::Render(rs, QString()), QStringLiteral("+6511|Towels ready|3|0"));
    EXPECT_TRUE(LogLines().isEmpty()) << TodaysLog().toStdString();
}

// Unlike a successful statement, a failed one does leave the gateway connection open, because the
// error path reconnects after logging.
TEST_F(SmsGateway, FailedStatementIsReportedAndTheConnectionReopened)
{
    QString err;
    const QString sql = QStringLiteral("Delete from NoSuchTable where msg_id = 1");
    EXPECT_FALSE(ExecQuerySMS(sql, err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(err.startsWith(sql)); // the description alone
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2) << TodaysLog().toStdString();
    // The statement text goes into the log line, followed by the routine's name; the caller's err
    // holds the driver's description without it.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\t") + sql + QStringLiteral(":ExecQuerySMS\t")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(" ExecQuerySMS Reconnected ")));
    EXPECT_TRUE(SMSConnectionOpen()); // the reopened connection stays open
}

// Needs no running server: the login fails whether the role is unknown or nothing answers, and the
// rule about the password is the same in both cases.
TEST_F(OdbcRoad, FailedLoginKeepsThePasswordOutOfTheLog)
{
    Globals::Workstation.SQLServer = true;
    Globals::Workstation.DBUser = QStringLiteral("nosuchrole");
    Globals::Workstation.DBPassword = QStringLiteral("S3cret-Pw");
    QString err;
    EXPECT_FALSE(ExecQuery(QStringLiteral("delete from Room"), err));
    const QString log = TodaysLog();
    // Shows that the failure was logged at all. Without this check, an empty log would satisfy the
    // password check below.
    EXPECT_TRUE(log.contains(QStringLiteral("\tConnectDB\t"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("S3cret-Pw")));
}

// The server road on PostgreSQL.
class PgRoad : public OdbcRoad {
protected:
    void SetUp() override
    {
        OdbcRoad::SetUp();
        OLV_REQUIRE_PG();
        const QString schema =
            DbCases::Schema(QStringLiteral("citext"), QStringLiteral("timestamp"), QStringLiteral("integer"));
        QStringList tables;
        // Table names are taken from the schema text itself, so a table added there is also
        // dropped here. The pattern needs the exact words CREATE TABLE and an unquoted name after
        // them.
        const QRegularExpression create(QStringLiteral("CREATE TABLE (\\w+)"));
        for (auto it = create.globalMatch(schema); it.hasNext();)
            tables.append(it.next().captured(1));
        // Dropping and creating in one script gives each test fresh tables, whatever the last one
        // changed. The script's result is an error text, empty on success.
        const QString why =
            PgTestDb::RunScript(QStringLiteral("DROP TABLE IF EXISTS ") + tables.join(QLatin1Char(',')) +
                                QStringLiteral(";\n") + schema);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        Globals::Workstation.SQLServer = true;
    }
};

TEST_F(PgRoad, ContractsHoldOnTheServerRoad)
{
    Recordset rs;
    QString err;
    // A query without rows also returns false, but logs nothing and does not reconnect. False
    // alone therefore does not tell a caller that the statement failed.
    EXPECT_FALSE(ExecRS(QStringLiteral("select * from tbJobMaster where nJobID = 999"), rs, err));
    EXPECT_TRUE(LogLines().isEmpty());
    ASSERT_TRUE(ExecRS(QStringLiteral("select * from tbJobMaster order by nJobID"), rs, err))
        << err.toStdString();
    EXPECT_EQ(SqlDialect::Target::PostgreSQL, DialectOf(DBConnection()));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.Value(QStringLiteral("dtAddedDate")).toDateTime(),
              QDateTime(QDate(2018, 3, 5), QTime(14, 30)));
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("sGuestName")), 9);

    // The misspelt "frm" is a syntax error, so this false comes with an error text and two log
    // lines: the failure, then the reconnection.
    const QString sql = QStringLiteral("select * frm Room");
    EXPECT_FALSE(ExecRS(sql, rs, err));
    EXPECT_FALSE(err.isEmpty());
    QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2) << TodaysLog().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tselect * frm Room:ExecRS\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("09:00:00 ExecRS Reconnected ")));

    ASSERT_TRUE(ExecQuery(QStringLiteral("update tbJobMaster set nStatus = 3 where nJobID = 6"), err));
    // The reconnection above had left a connection, and the successful ExecQuery dropped it. The
    // ExecRS that follows opens one by itself, where ExecRSSMS on a closed gateway fails its first
    // call.
    EXPECT_FALSE(DBConnectionPresent());
    ASSERT_TRUE(ExecRS(QStringLiteral("select nStatus from tbJobMaster where nJobID = 6"), rs, err));
    EXPECT_EQ(rs.Value(0).toInt(), 3);
}

// SetUp of PgRoad runs for each case, so a statement that changes rows cannot affect the rows
// another case expects.
class PgStatements : public PgRoad, public ::testing::WithParamInterface<DbCases::Case> {};

TEST_P(PgStatements, GiveTheSameRowsAsTheEmbeddedRoad)
{
    const DbCases::Case& c = GetParam();
    if (c.jetOnly)
        GTEST_SKIP() << "a function of the desktop database only";
    DbCases::ExpectRows(c, SqlDialect::Target::PostgreSQL);
    EXPECT_TRUE(LogLines().isEmpty()) << TodaysLog().toStdString();
}

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Client, PgStatements, ::testing::ValuesIn(DbCases::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace test_database_odbc
