// The job catalogue's text search that both job-entry windows' lists and the job-code picker
// run: a search text is quote-doubled and its LIKE wildcards stand for themselves, on the
// embedded database and on the server road (PostgreSQL through ODBC).
#include "../common/pgtestdb.h"
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"
#include "jobentry/newjobrules.h"

#include <QSqlDatabase>

#include <gtest/gtest.h>

namespace R = NewJobRules;

namespace test_jobsearch {

// LikeLiteral puts "!" before %, _, [ and "!" itself, and leaves quotes alone. Doubling the quotes
// is the work of LikeContains, which also adds the surrounding % signs and the ESCAPE clause.
TEST(JobSearchStatements, WildcardsAreEscapedAndQuotesDoubled)
{
    struct Case {
        const char* text;
        const char* literal;
    } cases[] = {
        {"towel", "towel"},       {"50%", "50!%"},         {"Key_Card", "Key!_Card"},
        {"[A]", "![A]"},          {"Bang!", "Bang!!"},     {"Guest's", "Guest's"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(R::LikeLiteral(QString::fromUtf8(c.text)), QString::fromUtf8(c.literal)) << c.text;

    // "Guest's 5%" becomes "Guest''s 5!%" and is then wrapped in % signs. Of the two % signs at
    // the end, the escaped one is text and the last one is the wildcard.
    EXPECT_EQ(R::LikeContains(QStringLiteral("Guest's 5%"), false), QStringLiteral("Like '%Guest''s 5!%%' ESCAPE '!'"));
    // The second argument selects the server form, which puts N before the literal.
    EXPECT_EQ(R::LikeContains(QStringLiteral("a_b"), true), QStringLiteral("Like N'%a!_b%' ESCAPE '!'"));
    // A search of blanks only counts as empty and drops the where clause; in the next check "
    // towel " loses its outer blanks.
    EXPECT_EQ(R::JobTemplateSql(QStringLiteral("  "), true), QStringLiteral("select * from tbJobInput ORDER BY sJobCode"));
    EXPECT_EQ(R::JobTemplateSql(QStringLiteral(" towel "), false),
              QStringLiteral("select * from tbJobInput where JobDetail Like '%towel%' ESCAPE '!' ORDER BY sJobCode"));
    EXPECT_TRUE(R::JobListSql(QString(), false).endsWith(QStringLiteral("tbJobDetail.sJobType=tbJobInput.sJobGroup ORDER BY sJobCode")));
    EXPECT_TRUE(R::JobListSql(QStringLiteral("O'Neil"), true)
                    .endsWith(QStringLiteral(" where JobDetail Like N'%O''Neil%' ESCAPE '!' ORDER BY sJobCode")));
}

// A catalogue whose descriptions hold the characters a search must take literally; each row
// that only an unescaped pattern would find sits beside the one the search means.
const char* const Catalogue = R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping'), ('007', 'Front Office');
INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES
 (1001, '001', 'Extra Towels', '1001'),
 (7005, '007', '50% Off Spa Voucher', '7005'),
 (7006, '007', '500 Welcome Points', '7006'),
 (7007, '007', 'Key_Card Reprint', '7007'),
 (7008, '007', 'KeyXCard Fault', '7008'),
 (7009, '007', 'Guest''s Own Item', '7009'),
 (7010, '007', 'Bracket [A] Case', '7010'),
 (7011, '007', 'Bracket A Case', '7011'),
 (7012, '007', 'Bang! Alert', '7012');
)SQL";

// The codes stand in ascending order because both statements end in ORDER BY sJobCode, and the
// comparison includes the order.
struct SearchCase {
    const char* search;
    QStringList codes;
};

const QList<SearchCase>& SearchCases()
{
    // Unescaped, "50%" would also find 7006 through "500", "Key_Card" would also find 7008, since
    // _ matches one character of any kind, and "%" alone would list the nine rows. "TOWEL" finds
    // "Extra Towels", so the search must ignore case on both databases.
    static const QList<SearchCase> cases{
        {"", {"1001", "7005", "7006", "7007", "7008", "7009", "7010", "7011", "7012"}},
        {"TOWEL", {"1001"}},
        {"50%", {"7005"}},
        {"%", {"7005"}},
        {"Key_Card", {"7007"}},
        {"_", {"7007"}},
        {"Guest's", {"7009"}},
        {"[A]", {"7010"}},
        {"!", {"7012"}},
        {"nothing like it", {}},
    };
    return cases;
}

// The codes a statement lists, in its order (column `codeField`).
QStringList Codes(const QString& sql, int codeField)
{
    // A statement that fails gives an empty list, which shows up as a mismatch wherever codes are
    // expected.
    QStringList codes;
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(sql, rs, err))
        return codes;
    for (; !rs.IsEOF(); rs.MoveNext())
        codes << rs.Text(codeField);
    return codes;
}

void ExpectEverySearchLiteral()
{
    for (const SearchCase& c : SearchCases()) {
        const QString search = QString::fromUtf8(c.search);
        // Field 3 counts from 0: the PostgreSQL table below has ID, sJobGroup, JobDetail,
        // sJobCode. The flag set by the fixture decides which form of the statement is built, so
        // it has to match the database in use.
        EXPECT_EQ(Codes(R::JobListSql(search, Globals::Workstation.SQLServer), 3), c.codes) << c.search;
        EXPECT_EQ(Codes(R::JobTemplateSql(search, Globals::Workstation.SQLServer), 3), c.codes) << c.search;
    }
}

class JobSearchSqlite : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Module_Common::ResetConnections();
        {
            // The inner block ends the life of this handle before removeDatabase is called; Qt
            // warns and leaves queries unusable when a connection is removed while a handle to it
            // still exists.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("searchseed"));
            db.setDatabaseName(Path(QStringLiteral("search.db")));
            ASSERT_TRUE(db.open());
            QString err;
            // The schema has to run before the catalogue, whose inserts need its tables. A failed
            // ASSERT in SetUp also keeps the test body from running.
            ASSERT_TRUE(Module_Common::RunSqlScript(
                db, TestSupport::ReadFile(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql")), err))
                << err.toStdString();
            ASSERT_TRUE(Module_Common::RunSqlScript(db, QString::fromUtf8(Catalogue), err)) << err.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("searchseed"));
        Globals::Workstation.SQLServer = false;
        Globals::Workstation.DataSource = QStringLiteral("search.db");
    }
    void TearDown() override
    {
        // Connections are dropped while the base fixture is still set up, the reverse of the order
        // in SetUp.
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
};

TEST_F(JobSearchSqlite, SearchTextsAreTakenLiterally) { ExpectEverySearchLiteral(); }

class JobSearchPostgres : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        Module_Common::ResetConnections();
        Globals::Workstation.DBUser = QStringLiteral("olvtest");
        Globals::Workstation.DBPassword = QStringLiteral("olvtest");
        OLV_REQUIRE_PG();
        // Dropping the tables first lets the test run again on the same server. The citext columns
        // compare without regard to case, which the "TOWEL" search relies on. The script gives
        // back an empty text on success, otherwise the reason.
        const QString why = PgTestDb::RunScript(
            QStringLiteral("DROP TABLE IF EXISTS tbJobInput, tbJobDetail;\n"
                           "CREATE TABLE tbJobDetail (sJobType citext, Description citext);\n"
                           "CREATE TABLE tbJobInput (ID integer, sJobGroup citext, JobDetail citext, sJobCode citext);\n") +
            QString::fromUtf8(Catalogue));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        // Switches the statements to the server form with N'...' literals and the lookups to the
        // server road.
        Globals::Workstation.SQLServer = true;
    }
    void TearDown() override
    {
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
};

TEST_F(JobSearchPostgres, SearchTextsAreTakenLiterally) { ExpectEverySearchLiteral(); }

} // namespace test_jobsearch
