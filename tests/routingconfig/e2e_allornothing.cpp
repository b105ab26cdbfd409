// A change of several statements runs as one transaction, on both database roads (the SQLite
// file and PostgreSQL through ODBC): a statement that fails in the middle leaves nothing of the
// change behind, and no web notice goes out. The failure is a trigger that refuses one row.
#include "routingfixture.h"

#include "pgtestdb.h"

#include "foundation/pgcompat.h"
#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace e2e_allornothing {

// Runs each test once on a SQLite file and once on PostgreSQL, with the same rows in both. SetUp
// builds the schema, fills it and points the program's settings at it; a test then opens a real
// window and works it by clicks and keys. For a failure it first sets a trigger through the test's
// own connection, outside the program's, so that one statement of the change is refused.
// Afterwards it compares the tables with their earlier content and looks for the log line, and for
// the directory also for the absence of a web notice. The windows must be gone before the
// connections are taken down.
enum class Road { SQLite, PostgreSQL };
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in
// messages, so it has to stay in the namespace of Road.
void PrintTo(Road road, std::ostream* os) { *os << (road == Road::SQLite ? "SQLite" : "PostgreSQL"); }

// The same rows on both roads: twelve pagers, a group of two, a call path, two speed-dial rows
// of one code (one of a property that the traps name) and one job code with two levels.
QString FixtureRows()
{
    QString pagers;
    // Each row but the first brings its own leading comma, so the list needs no trimming. For 3102
    // the text is ", ('3102', '60-3102', 'Pager 3102', ...": the first arg fills %1, the second
    // each %2.
    for (int n = 3101; n <= 3112; ++n)
        pagers += QStringLiteral("%1('%2', '60-%2', 'Pager %2', 'Harbour Tower', 'Housekeeping')")
                      .arg(n == 3101 ? QString() : QStringLiteral(", "))
                      .arg(n);
    // Pager 3101 is used in three tables: the directory, the group _HT and the call path HK.
    // Changing its number therefore takes several statements, which gives the failure tests
    // something to leave half done.
    return QStringLiteral(
               "INSERT INTO tbSecurityUser (sUserID, sUserPassword, UserGroupId) VALUES ('admin', 'pw', 2);\n"
               "INSERT INTO tbSecurityUserGroupFunction (UserGroupId, FunctionID) VALUES (2, 13);\n"
               "INSERT INTO BlockNo (nBlock, BlockDesc) VALUES (1, 'Harbour Tower');\n"
               "INSERT INTO tbDivision (DivisionCode, Description) VALUES ('HK', 'Housekeeping');\n"
               "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) "
               "VALUES ") +
           pagers +
           QStringLiteral(
               ";\n"
               "INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_HT', '60-3101', "
               "'3101'), "
               "('_HT', '60-3102', '3102');\n"
               "INSERT INTO tbCallPath (sPath, nLevel, sPagerNo, dtStartTime, dtEndTime) VALUES ('HK', 0, "
               "'3101', "
               "'000000', '235959');\n"
               "INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES ('101', 'Fire', '*', "
               "'_HT'), "
               "('101', 'Fire', 'Trap', '_HT');\n"
               "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (1001, '001', 'Towels', "
               "'1001');\n"
               "INSERT INTO tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) VALUES ('1001', 1, 10), "
               "('1001', 2, 20);\n");
}

// A file that cannot be opened gives an empty string and no message. SetUp still notices, because
// the fixture rows are then inserted into tables that do not exist.
QString ReadSource(const char* relative)
{
    QFile f(QStringLiteral(OLV_SOURCE_DIR "/") + QLatin1String(relative));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class AllOrNothing : public RoutingFixture, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        RoutingFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure())
            return;
        if (GetParam() == Road::SQLite) {
            const QString file = Path(QStringLiteral("road.db"));
            // Creates a file of no length, which SQLite takes as a new, empty database.
            QFile(file).open(QIODevice::WriteOnly);
            QString err;
            {
                // The handle lives in this block only, while the connection stays registered under
                // kSetup and open, for Trap and Add to fetch by name.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kSetup);
                db.setDatabaseName(file);
                ASSERT_TRUE(db.open());
                ASSERT_TRUE(
                    Module_Common::RunSqlScript(db, ReadSource("db/schema-sqlite.sql") + FixtureRows(), err))
                    << err.toStdString();
            }
            // The program opens its own connection to the same file. What it has not committed is
            // therefore not seen through kSetup.
            Globals::Workstation.DataSource = file;
        } else {
            OLV_REQUIRE_PG();
            // The PostgreSQL database outlives the test, so the whole schema is dropped first.
            // CASCADE takes the tables with it, and with them the traps an earlier test left.
            // RunScript returns the reason of a failure, so an empty string means success.
            const QString why = PgTestDb::RunScript(QStringLiteral("DROP SCHEMA IF EXISTS dbo CASCADE;\n") +
                                                    ReadSource("db/schema-postgres.sql") + FixtureRows());
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            Globals::Workstation.DBUser = QStringLiteral("olvtest");
            Globals::Workstation.DBPassword = QStringLiteral("olvtest");
            // Despite its name this flag is set for the PostgreSQL road; the SQLite road sets only
            // the file.
            Globals::Workstation.SQLServer = true;
        }
        // Comes after the settings, so that the next connection is made from them and not carried
        // on from earlier ones.
        Module_Common::ResetConnections();
    }
    void TearDown() override
    {
        // The windows go first, while the database and settings they work with are still in place.
        windows_.clear();
        // Only the SQLite road adds this connection. Qt warns when a connection is removed while a
        // handle to it is alive, which is why the helpers keep theirs in local variables.
        if (QSqlDatabase::contains(kSetup))
            QSqlDatabase::removeDatabase(kSetup);
        RoutingFixture::TearDown();
    }

    // A trigger that refuses the statement when a row meets the condition.
    void Trap(const QString& event, const QString& table, const QString& condition)
    {
        // The trigger is named after its table, so a test can set one trap per table. The
        // condition speaks of OLD for an update or delete and of NEW for an insert.
        if (GetParam() == Road::SQLite) {
            QSqlDatabase db = QSqlDatabase::database(kSetup);
            QSqlQuery q(db);
            // ABORT undoes only the refused statement and leaves the transaction open with the
            // earlier ones in it. They vanish only if the program rolls back, which is exactly
            // what the tests are after.
            ASSERT_TRUE(
                q.exec(QStringLiteral("CREATE TRIGGER trap_%1 BEFORE %2 ON %1 FOR EACH ROW WHEN %3 BEGIN "
                                      "SELECT RAISE(ABORT, 'refused by the test'); END")
                           .arg(table, event, condition)))
                << q.lastError().text().toStdString();
        } else {
            // PostgreSQL triggers call a function, so the refusal sits in one that OR REPLACE lets
            // several traps share. The exception spoils the running transaction: it accepts no
            // further statement until it is rolled back.
            const QString why = PgTestDb::RunScript(
                QStringLiteral(
                    "CREATE OR REPLACE FUNCTION dbo.olv_trap() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                    "RAISE EXCEPTION 'refused by the test'; END $$;\n"
                    "CREATE TRIGGER trap_%1 BEFORE %2 ON dbo.%1 FOR EACH ROW WHEN (%3) EXECUTE FUNCTION "
                    "dbo.olv_trap();\n")
                    .arg(table, event, condition));
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        }
    }

    // Rows added on the test's own connection.
    void Add(const QString& statements)
    {
        // The ASSERTs here end only this helper; a caller that depends on the rows wraps the call
        // in ASSERT_NO_FATAL_FAILURE.
        if (GetParam() == Road::SQLite) {
            QString err;
            QSqlDatabase db = QSqlDatabase::database(kSetup);
            ASSERT_TRUE(Module_Common::RunSqlScript(db, statements, err)) << err.toStdString();
        } else {
            const QString why = PgTestDb::RunScript(statements);
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        }
    }

    // The fixture owns the window and the returned Hands only points at it, so it is usable until
    // TearDown. The wait is an EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    template <typename W>
    Hands<W> Open()
    {
        auto* w = new W();
        windows_.emplace_back(w);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return Hands<W>{w};
    }

    static QStringList Directory()
    {
        // Rows gives each record as one string with its columns joined by "|", as in
        // "3199|60-3199|Renamed". The order by pager number makes the comparisons repeatable.
        return Rows(
            QStringLiteral("select sPagerNo, sCallingNo, sPagingName from tbPagingGroup order by sPagerNo"));
    }
    static QStringList Members()
    {
        return Rows(QStringLiteral(
            "select sGroupName, sCallingNo, sPagerNo from tbPagingGroupDetail order by sPagerNo"));
    }
    static QStringList CallPaths() { return Rows(QStringLiteral("select sPath, sPagerNo from tbCallPath")); }

    // Ben's directory row becomes 3199 / 60-3199.
    void UpdatePager3101(Hands<frmEscalation>& op)
    {
        // The row is picked before the fields are typed over: by the time of the click they hold
        // the new numbers, and the old ones are still needed to find the rows to change.
        op.ClickRow("lstGroupPage", 2, QStringLiteral("3101"));
        op.Type("txtPagerNo", QStringLiteral("3199"));
        op.Type("txtPagingNumber", QStringLiteral("60-3199"));
        op.Type("txtDescription", QStringLiteral("Renamed"));
        op.Click("cmdUpdate");
    }

    // A connection name of the test's own, so that its triggers and rows do not pass through the
    // connection of the program under test.
    const QString kSetup = QStringLiteral("allornothing.setup");
    std::vector<std::unique_ptr<QWidget>> windows_;
};

TEST_P(AllOrNothing, DirectoryUpdateReachesGroupsAndCallPaths)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    // A disabled button ignores clicks, and the failure tests would then find the tables unchanged
    // without a single statement having run.
    ASSERT_TRUE(op.Button("cmdUpdate")->isEnabled());
    UpdatePager3101(op);
    // 3199 sorts behind 3112, so the renamed entry is now the last one.
    EXPECT_EQ(Directory().last(), QStringLiteral("3199|60-3199|Renamed"));
    EXPECT_EQ(Members(), (QStringList{"_HT|60-3102|3102", "_HT|60-3199|3199"}));
    EXPECT_EQ(CallPaths(), QStringList{QStringLiteral("HK|3199")});
    // Exactly one notice for the whole change, with the new calling number before the old one.
    EXPECT_EQ(Notices(), QStringList{QStringLiteral("update|60-3199|60-3101")});
}

// The rows that carry a changed key follow it however they store it (in other letters, with
// blanks around it): a directory entry's members and call paths (those of its pager: another
// entry sharing its calling number is left), every row of a speed-dial code.
TEST_P(AllOrNothing, AnUpdateReachesEveryRowOfItsKeyHoweverTheRowStoresIt)
{
    // Added before the window opens. The pager number stands here with a blank behind it and with
    // one before it, and entry 3120 has the same calling number under another pager.
    ASSERT_NO_FATAL_FAILURE(
        Add(QStringLiteral("INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES "
                           "('_FO', '60-3101', '3101 '), ('_GW', '60-3101', ' 3101');\n"
                           "INSERT INTO tbCallPath (sPath, nLevel, sPagerNo, dtStartTime, dtEndTime) VALUES "
                           "('FO', 0, '3101 ', '000000', '235959');\n"
                           "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) "
                           "VALUES ('3120', '60-3101 ', 'Shared line', 'Harbour Tower', 'Housekeeping');\n"
                           "INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES "
                           "('101 ', 'Fire', 'Garden', '_HT');\n")));
    Hands<frmEscalation> directory = Open<frmEscalation>();
    UpdatePager3101(directory);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    // The padded numbers have been replaced whole, so the new ones carry no blanks, and the row of
    // 3102 is as it was.
    EXPECT_EQ(Rows(QStringLiteral("select sGroupName, sCallingNo, sPagerNo from tbPagingGroupDetail order by "
                                  "sGroupName, sPagerNo")),
              (QStringList{"_FO|60-3199|3199", "_GW|60-3199|3199", "_HT|60-3102|3102", "_HT|60-3199|3199"}));
    EXPECT_EQ(Rows(QStringLiteral("select sPath, sPagerNo from tbCallPath order by sPath")),
              (QStringList{"FO|3199", "HK|3199"}));
    // Another entry that shares the old calling number is another runner: it keeps its number.
    EXPECT_EQ(Value(QStringLiteral("select sCallingNo from tbPagingGroup where sPagerNo = '3120'")),
              QStringLiteral("60-3101 "));

    Hands<frmAdhocSpeedDial> dials = Open<frmAdhocSpeedDial>();
    // Only the row with property * is picked, yet the message belongs to the code, so the rows of
    // Garden (stored as "101 ") and Trap have to change with it.
    dials.ClickRow("lstAdhoc", 4, QStringLiteral("*"));
    auto* message = dials.template Control<QPlainTextEdit>("txtMessage");
    message->clear();
    QTest::keyClicks(message, QStringLiteral("Evacuate"));
    dials.Click("cmdUpdate");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sMessage, sProperty from tbEmergency order by sProperty")),
              (QStringList{"Evacuate|*", "Evacuate|Garden", "Evacuate|Trap"}));
}

TEST_P(AllOrNothing, DirectoryUpdateFailingAtTheGroupsLeavesTheDirectoryAsItWas)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    // Taken before the change, so the comparison covers all rows and not only that of 3101.
    const QStringList directory = Directory();
    const QStringList members = Members();
    // The trap sits on the group members and not on the directory, so a directory row already
    // written by then has to be taken back.
    Trap(QStringLiteral("UPDATE"), QStringLiteral("tbPagingGroupDetail"),
         QStringLiteral("OLD.sPagerNo = '3101'"));
    UpdatePager3101(op);
    EXPECT_EQ(Directory(), directory);
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(CallPaths(), QStringList{QStringLiteral("HK|3101")});
    EXPECT_TRUE(Notices().isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - Update tbPagingGroup : ")));
}

TEST_P(AllOrNothing, DirectoryDeleteFailingInTheSecondBatchDeletesNothing)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    // The refused entry is the last of the twelve the fixture writes. If deletions made before the
    // refusal were kept, fewer than twelve entries would be left.
    Trap(QStringLiteral("DELETE"), QStringLiteral("tbPagingGroup"), QStringLiteral("OLD.sPagerNo = '3112'"));
    op.List("lstGroupPage")->selectAll();
    op.Click("cmdDelete");
    EXPECT_EQ(Directory().size(), 12);
    EXPECT_TRUE(Notices().isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - Delete tbPagingGroup : ")));
}

TEST_P(AllOrNothing, SpeedDialUpdateFailingAtTheCodesMessageLeavesTheRowAsItWas)
{
    Hands<frmAdhocSpeedDial> op = Open<frmAdhocSpeedDial>();
    // The trap names the other row of code 101. The picked row, with property *, can be written,
    // and only carrying the message to the rest of the code is refused.
    Trap(QStringLiteral("UPDATE"), QStringLiteral("tbEmergency"), QStringLiteral("OLD.sProperty = 'Trap'"));
    op.ClickRow("lstAdhoc", 4, QStringLiteral("*"));
    op.Type("txtCode", QStringLiteral("101"));
    auto* message = op.template Control<QPlainTextEdit>("txtMessage");
    message->clear();
    QTest::keyClicks(message, QStringLiteral("Evacuate"));
    op.Click("cmdUpdate");
    // Had the first write been kept, the row of * would read "Evacuate" here.
    EXPECT_EQ(Rows(QStringLiteral("select sMessage, sProperty from tbEmergency order by sProperty")),
              (QStringList{"Fire|*", "Fire|Trap"}));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmAdhocSpeedidial - Update  : ")));
}

TEST_P(AllOrNothing, ExpiryRewriteFailingAtLevelThreeLeavesTheCodeAsItWas)
{
    Hands<frmEditJob> op = Open<frmEditJob>();
    // The code starts with levels 1 and 2, so a level 3 can only come from the third timer typed
    // below. What was written before it, the description and the timers 11 and 22, has to give way
    // to Towels, 10 and 20.
    Trap(QStringLiteral("INSERT"), QStringLiteral("tbJobExpireByJob"),
         QStringLiteral("NEW.nExpireLevel = 3"));
    op.ClickRow("lstJob", 4, QStringLiteral("1001"));
    op.Type("txtDesc", QStringLiteral("Bath Towels"));
    op.Type("txtTimer1", QStringLiteral("11"));
    op.Type("txtTimer2", QStringLiteral("22"));
    op.Type("txtTimer3", QStringLiteral("33"));
    op.Click("Command1");
    EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1001'")),
              QStringLiteral("Towels"));
    EXPECT_EQ(
        Rows(QStringLiteral("select nExpireLevel, nExpireTimer from tbJobExpireByJob order by nExpireLevel")),
        (QStringList{"1|10", "2|20"}));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEditJob - Update")));

    // Without the refusal the same change goes through whole.
    op.Type("txtTimer3", QString());
    op.Click("Command1");
    EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1001'")),
              QStringLiteral("Bath Towels"));
    EXPECT_EQ(
        Rows(QStringLiteral("select nExpireLevel, nExpireTimer from tbJobExpireByJob order by nExpireLevel")),
        (QStringList{"1|11", "2|22"}));
}

// The divert editor's single statements on the shared connection, on both roads.
TEST_P(AllOrNothing, DivertIsAddedAndDeletedOnTheSharedConnection)
{
    Hands<frmDivert> op = Open<frmDivert>();
    for (const auto& [combo, keys] :
         {std::pair{"cboPagerName", "3101"}, std::pair{"cboDivertPageName", "3102"}}) {
        Keyboard::Retype(op.Combo(combo), QLatin1String(keys));
    }
    // With the shared connection closed beforehand, the Add has to open it again by itself.
    Module_Common::CloseDB();
    op.Click("cmdAdd");
    // Only the two pager numbers were entered; the calling numbers 60-3101 and 60-3102 come from
    // the directory entries.
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo from tbPagingGroupDivert")),
              QStringList{QStringLiteral("3101|60-3101|3102|60-3102")});
    // The new row must already be in the list, as the delete below starts by clicking on it.
    ASSERT_EQ(op.List("ListView1")->topLevelItemCount(), 1);
    op.ClickRow("ListView1", 2, QStringLiteral("3101"));
    op.Click("cmdDelete");
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbPagingGroupDivert")).isEmpty());
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("JobDivert - Add"))) << TodaysLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, AllOrNothing, ::testing::Values(Road::SQLite, Road::PostgreSQL),
                         [](const auto& info) {
                             // The name ends up in the test's full name, where GoogleTest accepts
                             // only letters, digits and underscores and wants each one to be
                             // unique.
                             return info.param == Road::SQLite ? "SQLite" : "PostgreSQL";
                         });

} // namespace e2e_allornothing
