// The access layer on the embedded road: the shared connection, ExecRS / ExecQuery and
// their failure reports, the record set, and the client's statements on SQLite.
#include "test_database_cases.h"
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace Module_Common;

namespace test_database {

// Builds the sample database anew for each test, with a fixed clock and no shared connection held.
// Tests may therefore change rows, break the connection or point the data source elsewhere without
// the next one noticing. The tests judge the access layer by its results, its error text and the
// lines it leaves in the day's log.
class SqliteRoad : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // A connection held over from an earlier test would make DBConnectionPresent() true before
        // the first query, which BlankQueryIsNotSent relies on being false.
        ResetConnections();
        // Only a bare file name is set here, while the file itself is created under Path() below;
        // the access layer has to find it in the program folder by itself.
        Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
        // Log lines carry the time, so it is pinned: FailedQueryIsReportedAndTheConnectionReplaced
        // compares a whole line that begins with 15:04:05.
        Clock::SetFixed(QDateTime(QDate(2018, 3, 7), QTime(15, 4, 5)));
        {
            // The script runs on a connection of its own name, apart from the shared one under
            // test. The inner block matters: Qt warns that a connection is still in use if
            // removeDatabase() is called while a QSqlDatabase handle to it is alive, so db has to
            // go out of scope first.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(Path(QStringLiteral("VuviVedari.db")));
            ASSERT_TRUE(db.open());
            QString err;
            // NOCASE makes text columns compare without case, which statements such as sUserId =
            // 'u1' need to find the stored 'U1'.
            ASSERT_TRUE(RunSqlScript(db,
                                     DbCases::Schema(QStringLiteral("varchar(50) COLLATE NOCASE"),
                                                     QStringLiteral("DATETIME"), QStringLiteral("INTEGER")),
                                     err))
                << err.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }
    void TearDown() override
    {
        ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    // Skipping empty parts drops the piece after the last line end, so the size is the number of
    // reports and an empty log gives an empty list.
    QStringList LogLines() const
    {
        QStringList lines = TodaysLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines;
    }
};

TEST_F(SqliteRoad, QueryWithRowsIsOpenOnItsFirstRowAndReadsByNameOrPosition)
{
    Recordset rs;
    QString err;
    // The rows come back as jobs 5, 6 and 7. Column 0 is JobIdx and column 1 is nJobID, so
    // Value(1) must give 5 and not the JobIdx of 1.
    ASSERT_TRUE(ExecRS(QStringLiteral("select * from tbJobMaster order by nJobID"), rs, err));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_TRUE(DBConnectionOpen()); // opened by the query, shared afterwards
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.IsEOF());
    // The column is declared nJobID; field names are matched without regard to case.
    EXPECT_EQ(rs.Value(QStringLiteral("NJOBID")).toInt(), 5);
    EXPECT_EQ(rs.Value(1).toInt(), 5);
    EXPECT_EQ(rs.Text(QStringLiteral("sguestname")), QStringLiteral("Smith"));
    EXPECT_EQ(rs.Value(QStringLiteral("dtAddedDate")).toDateTime(),
              QDateTime(QDate(2018, 3, 5), QTime(14, 30)));
    EXPECT_TRUE(rs.Value(QStringLiteral("dtSettledDate")).isNull());
    // An unknown name gives an invalid value and index -1 instead of an error. QVariant::isNull()
    // is true for an invalid value as well, so only the index tells a missing field from a Null
    // one.
    EXPECT_FALSE(rs.Value(QStringLiteral("nosuchfield")).isValid());
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("nosuchfield")), -1);

    // Both directions, then the set outlives the connection.
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs.Value(QStringLiteral("nJobID")).toInt(), 7);
    // The third step from job 5 passes job 7 and lands behind the last row, where reads give an
    // invalid value. One step back must return to job 7, not to job 6.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.Value(0).isValid());
    rs.MovePrevious();
    EXPECT_EQ(rs.Value(QStringLiteral("nJobID")).toInt(), 7);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsBOF());
    // The connection name serves as its identity: the same name after a second query shows that no
    // new connection was made.
    const QString connection = DBConnection().connectionName();
    Recordset second;
    ASSERT_TRUE(ExecRS(QStringLiteral("select count(*) from Room"), second, err));
    EXPECT_EQ(DBConnection().connectionName(), connection);
    CloseDB();
    EXPECT_FALSE(DBConnectionPresent());
    rs.MoveLast();
    EXPECT_EQ(rs.Value(QStringLiteral("sRemarks")).toString(), QStringLiteral("Bath"));
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(SqliteRoad, QueryWithoutRowsGivesFalseWithoutReport)
{
    Recordset rs;
    QString err;
    // False stands for "no rows" as well as for failure. A caller can tell them apart by err,
    // which stays empty here.
    EXPECT_FALSE(ExecRS(QStringLiteral("select * from tbJobMaster where nJobID = 999"), rs, err));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(err.isEmpty());
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(SqliteRoad, StatementThroughExecRSRunsButGivesFalseAndAClosedSet)
{
    Recordset rs;
    QString err;
    // The result is false although the update took effect, as the select below proves by reading
    // 3. Code that sends statements through ExecRS cannot take its result as success.
    EXPECT_FALSE(ExecRS(QStringLiteral("update tbJobMaster set nStatus = 3 where nJobID = 5"), rs, err));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(LogLines().isEmpty());
    ASSERT_TRUE(ExecRS(QStringLiteral("select nStatus from tbJobMaster where nJobID = 5"), rs, err));
    EXPECT_EQ(rs.Value(0).toInt(), 3);
}

TEST_F(SqliteRoad, BlankQueryIsNotSent)
{
    Recordset rs;
    QString err;
    // Both a null string and one of blanks are turned away before a connection is even opened.
    for (const QString& sql : {QString(), QStringLiteral("   ")}) {
        EXPECT_FALSE(ExecRS(sql, rs, err));
        EXPECT_FALSE(DBConnectionPresent());
    }
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_F(SqliteRoad, FailedQueryIsReportedAndTheConnectionReplaced)
{
    Recordset rs;
    QString err;
    ASSERT_TRUE(ExecRS(QStringLiteral("select * from Room"), rs, err));
    // Kept to show that recovery makes a connection under a new name instead of reopening the old
    // one.
    const QString before = DBConnection().connectionName();
    const QString sql = QStringLiteral("select * frm Room");
    EXPECT_FALSE(ExecRS(sql, rs, err));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(err.contains(QStringLiteral("syntax error"))) << err.toStdString();
    const QStringList lines = LogLines();
    // One failure leaves two lines: the query with its error, then the successful reconnect.
    ASSERT_EQ(lines.size(), 2) << TodaysLog().toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tselect * frm Room:ExecRS\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(err));
    EXPECT_EQ(lines[1], QStringLiteral("15:04:05 ExecRS Reconnected 07/03/2018 03:04:05 PM"));
    EXPECT_TRUE(DBConnectionOpen());
    EXPECT_NE(DBConnection().connectionName(), before);
    // The query was not repeated; the next one uses the new connection.
    EXPECT_TRUE(ExecRS(QStringLiteral("select * from Room"), rs, err));
}

TEST_F(SqliteRoad, ExecQueryRunsOnAFreshConnectionAndClosesIt)
{
    Recordset rs;
    QString err;
    // Leaves a shared connection open, so the test also covers ExecQuery being called while one is
    // in use.
    ASSERT_TRUE(ExecRS(QStringLiteral("select * from Room order by RoomNo"), rs, err));
    // The N prefix is not SQLite syntax; the insert works only because the statement is translated
    // before it is sent.
    ASSERT_TRUE(ExecQuery(QStringLiteral("insert into Room (RoomNo, GuestName, GroupID, BlockNo) "
                                         "values (N'104', N'Ng', 'G', '1')"),
                          err));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_FALSE(DBConnectionPresent());
    EXPECT_EQ(rs.RecordCount(), 4); // the buffered set is unaffected by the close
    ASSERT_TRUE(ExecRS(QStringLiteral("select GuestName from Room where RoomNo = '104'"), rs, err));
    EXPECT_EQ(rs.Text(0), QStringLiteral("Ng"));
}

TEST_F(SqliteRoad, FailedStatementOfExecQuery)
{
    QString err;
    const QString sql = QStringLiteral("update NoSuchTable set x = 1");
    EXPECT_FALSE(ExecQuery(sql, err));
    // Here err holds the statement, " : " and the database's message.
    EXPECT_TRUE(err.startsWith(sql + QStringLiteral(" : no such table"))) << err.toStdString();
    const QStringList lines = LogLines();
    // One line only: unlike ExecRS, a failed ExecQuery does not reconnect, and it also skips the
    // close that follows a success.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\tupdate NoSuchTable set x = 1:ExecQuery\t")));
    EXPECT_TRUE(DBConnectionOpen()); // left as the failure left it
}

TEST_F(SqliteRoad, UnreachableDatabase)
{
    Globals::Workstation.DataSource = QStringLiteral("missing.db");
    QString err;
    EXPECT_FALSE(ExecQuery(QStringLiteral("delete from Room"), err));
    // The cause is found only in the log; a caller of ExecQuery sees false with an empty err when
    // the connection cannot be opened.
    EXPECT_TRUE(err.isEmpty());
    QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2) << TodaysLog().toStdString();
    for (const QString& line : lines) {
        EXPECT_TRUE(line.contains(QStringLiteral("\tConnectDB\t"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("missing.db")));
    }
    // SQLite by default creates a missing file when it is opened, which would turn a wrong path
    // into an empty database.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing.db")))); // not created by the attempt

    // A query: the open, the query and the reopen are each reported; no "Reconnected".
    Recordset rs;
    EXPECT_FALSE(ExecRS(QStringLiteral("select * from Room"), rs, err));
    EXPECT_FALSE(err.isEmpty());
    lines = LogLines();
    // Two of the four lines remain from ExecQuery above; this query adds its own failure and the
    // failed reopen.
    ASSERT_EQ(lines.size(), 4) << TodaysLog().toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("\tselect * from Room:ExecRS\t")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("\tReConnectDB\t")));

    // Once the file is back, the closed connection still held fails one more query, whose
    // recovery opens it; nothing was deleted.
    Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
    EXPECT_FALSE(ExecRS(QStringLiteral("select count(*) from Room"), rs, err));
    EXPECT_TRUE(LogLines().last().contains(QStringLiteral("ExecRS Reconnected ")));
    ASSERT_TRUE(ExecRS(QStringLiteral("select count(*) from Room"), rs, err));
    // All four rooms of the fixture are still there.
    EXPECT_EQ(rs.Value(0).toInt(), 4);
}

TEST_F(SqliteRoad, CloseDBWithoutAnOpenConnectionDoesNothing)
{
    CloseDB();
    EXPECT_FALSE(DBConnectionPresent());
    Globals::Workstation.DataSource = QStringLiteral("missing.db");
    // The failed open leaves a connection that is present but not open. CloseDB acts on open ones
    // only, so the second call leaves it held.
    EXPECT_FALSE(ConnectDB());
    EXPECT_TRUE(DBConnectionPresent()); // a closed connection stays held
    CloseDB();
    EXPECT_TRUE(DBConnectionPresent());
    EXPECT_FALSE(DBConnectionOpen());
}

TEST_F(SqliteRoad, DataSourceWithAFullPath)
{
    // A full path must be used as it is, without the program folder being put in front of it.
    Globals::Workstation.DataSource = Path(QStringLiteral("VuviVedari.db"));
    Recordset rs;
    QString err;
    EXPECT_TRUE(ExecRS(QStringLiteral("select * from tbJobDetail"), rs, err));
}

TEST(ConnectionStrings, JetStringCarriesTheDataSource)
{
    // This test runs without the fixture, so it puts the global settings back itself. The checks
    // are EXPECT and not ASSERT, so a failed one still reaches the restoring lines at the end.
    const QString saved = Globals::Workstation.DataSource;
    Globals::Workstation.SQLServer = false;
    Globals::Workstation.DataSource = QStringLiteral("VuviVedari.mdb");
    EXPECT_EQ(MainConnectionString(),
              QStringLiteral(
                  "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=VuviVedari.mdb;Persist Security Info=False"));
    Globals::Workstation.SQLServer = true;
    EXPECT_EQ(MainConnectionString(), QStringLiteral("Provider=MSDASQL;DSN=VuviVedari;UID=sa; PWD=") +
                                          Globals::Workstation.DBPassword + QLatin1Char(';'));
    EXPECT_TRUE(
        SMSConnectionString().startsWith(QStringLiteral("Provider=MSDASQL;DSN=SMSServer;UID=sa; PWD=")));
    Globals::Workstation.SQLServer = false;
    Globals::Workstation.DataSource = saved;
}

// The statements of the client on the embedded road.
class SqliteStatements : public SqliteRoad, public ::testing::WithParamInterface<DbCases::Case> {};

TEST_P(SqliteStatements, GiveTheExpectedRows)
{
    // The fixture is rebuilt for each case, so an update or delete in one cannot change the rows
    // another expects.
    const DbCases::Case& c = GetParam();
    DbCases::ExpectRows(c, SqlDialect::Target::SQLite);
    // Also reached when ExpectRows gives up early, since an ASSERT in a helper returns from that
    // helper only.
    EXPECT_TRUE(LogLines().isEmpty()) << TodaysLog().toStdString();
}

// The case name becomes part of the test name, so that a failing statement can be picked out and
// run alone.
INSTANTIATE_TEST_SUITE_P(Client, SqliteStatements, ::testing::ValuesIn(DbCases::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteRoad, BatchOnAConnectionReturnsTheLastRows)
{
    ASSERT_TRUE(OpenConnection(QStringLiteral("server"), false, QStringLiteral("VuviVedari.db")));
    // The second argument keeps Qt from opening the connection here; it must already be open from
    // OpenConnection.
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("server"), false);
    Recordset rs;
    QString err;
    // Character 6 separates the statements of a batch. The update turns nIsNew from 1 to 0 and the
    // select after it supplies the rows, so reading 0 shows that both ran in order.
    const QString batch = QStringLiteral("update tbJobReminder set nIsNew = 0 where JobReminderIdx = 1") +
                          QChar(6) + QStringLiteral("SELECT * FROM tbJobReminder where JobReminderIdx = 1");
    ASSERT_TRUE(RunOnConnection(db, batch, rs, err)) << err.toStdString();
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(QStringLiteral("nIsNew")).toInt(), 0);

    // A statement without rows leaves the set closed; a failing one stops the batch.
    EXPECT_TRUE(
        RunOnConnection(db, QStringLiteral("update CounterJob set CounterNo = CounterNo + 1"), rs, err));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_FALSE(RunOnConnection(db,
                                 QStringLiteral("select * frm x") + QChar(6) +
                                     QStringLiteral("update CounterJob set CounterNo = 0"),
                                 rs, err));
    EXPECT_FALSE(err.isEmpty());
    ASSERT_TRUE(RunOnConnection(db, QStringLiteral("select CounterNo from CounterJob"), rs, err));
    // The counter starts at 41 and the single update made it 42. A batch that went on after its
    // failed first statement would have left 0.
    EXPECT_EQ(rs.Value(0).toInt(), 42);
    EXPECT_TRUE(LogLines().isEmpty()); // no reports at this level
    RemoveConnection(QStringLiteral("server"));
}

} // namespace test_database
