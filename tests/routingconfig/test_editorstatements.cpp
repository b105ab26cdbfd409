// The editors' transaction and shared-connection runners on a demo hotel database.
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "testsupport.h"

using namespace Module_Common;

namespace test_editorstatements {

class EditorStatements : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        const QString file = Path(QStringLiteral("hotel.db"));
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(file));
        Globals::Workstation.DataSource = file;
    }
    void TearDown() override
    {
        ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    static QString Count(const QString& where)
    {
        Recordset rs;
        QString err;
        if (!ExecRS(QStringLiteral("select count(*) from tbDivision where ") + where, rs, err))
            return QStringLiteral("?");
        return rs.Text(0);
    }
};

TEST_F(EditorStatements, TransactionRunsEveryStatementOrNone)
{
    QString err;
    int failedAt = 7;
    ASSERT_TRUE(ExecTransaction(
        {QStringLiteral("insert into tbDivision (DivisionCode, Description) values ('A', 'One')"),
         QStringLiteral("insert into tbDivision (DivisionCode, Description) values ('B', 'Two')")},
        err, &failedAt))
        << err.toStdString();
    EXPECT_EQ(failedAt, -1);
    EXPECT_FALSE(DBConnectionPresent()); // closed after the change, as after ExecQuery
    EXPECT_EQ(Count(QStringLiteral("DivisionCode in ('A','B')")), QStringLiteral("2"));

    const QString bad = QStringLiteral("insert into NoSuchTable values (1)");
    EXPECT_FALSE(ExecTransaction({QStringLiteral("delete from tbDivision where DivisionCode = 'A'"), bad,
                                  QStringLiteral("delete from tbDivision where DivisionCode = 'B'")},
                                 err, &failedAt));
    EXPECT_EQ(failedAt, 1);
    EXPECT_TRUE(err.startsWith(bad + QStringLiteral(" : "))) << err.toStdString();
    EXPECT_TRUE(HasError());
    EXPECT_EQ(CurrentError().description, err);
    ClearError();
    EXPECT_EQ(Count(QStringLiteral("DivisionCode in ('A','B')")), QStringLiteral("2"));
    // Nothing is reported by the runner itself: the caller does it under its own label.
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();

    EXPECT_TRUE(ExecTransaction({}, err));
}

TEST_F(EditorStatements, SharedConnectionStatementOpensAClosedConnectionAndLeavesItOpen)
{
    // The shared connection is the road before the main window is up; once it is, the statement
    // runs on the station's worker (the editors' tests).
    const TestSupport::MainWindowNotUpYet beforeTheMainWindow;
    ASSERT_FALSE(DBConnectionPresent());
    QString err;
    ASSERT_TRUE(ExecOnSharedConnection(
        QStringLiteral("insert into tbDivision (DivisionCode, Description) values ('C', 'Three')"), err))
        << err.toStdString();
    EXPECT_TRUE(DBConnectionOpen());
    EXPECT_EQ(Count(QStringLiteral("DivisionCode = 'C'")), QStringLiteral("1"));

    EXPECT_FALSE(ExecOnSharedConnection(QStringLiteral("delete from NoSuchTable"), err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_TRUE(HasError());
    ClearError();
    EXPECT_TRUE(DBConnectionOpen());
}

// The lock a guarded change (and an Add's look for its key) takes first, by database, and the
// look itself: each key column compared trimmed and without letter case, its text quoted.
TEST(EditorStatementTexts, TheGuardLockAndTheKeyLookByDatabase)
{
    const struct {
        SqlDialect::Target target;
        const char* table;
        const char* lock;
    } cases[] = {
        {SqlDialect::Target::PostgreSQL, "tbDMCode", "LOCK TABLE tbDMCode IN SHARE ROW EXCLUSIVE MODE"},
        {SqlDialect::Target::PassThrough, "tbDMCode",
         "exec sp_getapplock @Resource = N'olv.guard.tbDMCode', @LockMode = N'Exclusive', @LockOwner = "
         "N'Transaction'"},
        {SqlDialect::Target::SQLite, "tbDMCode", ""},
        {SqlDialect::Target::PostgreSQL, "tbDMCode; drop table tbPM", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuardLockSql(c.target, QLatin1String(c.table)), QLatin1String(c.lock)) << c.table;
    EXPECT_EQ(
        KeyRowsSql(QStringLiteral("tbEmergency"), {{QStringLiteral("code"), QStringLiteral(" 105 ")},
                                                   {QStringLiteral("sPageGroup"), QStringLiteral("O'Neil")}}),
        QStringLiteral(
            "select code,sPageGroup from tbEmergency where upper(ltrim(rtrim(code))) = upper(N'105') "
            "and upper(ltrim(rtrim(sPageGroup))) = upper(N'O''Neil')"));
}

} // namespace test_editorstatements
