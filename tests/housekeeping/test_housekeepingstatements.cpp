// The statements of the housekeeping windows: quoting of every value, the roster saves (one
// delete by the key the list is read by, started rooms kept), the usage ranges and the front
// desk's room entries.
#include "housekeeping/housekeepingstatements.h"

#include "foundation/sqldialect.h"
#include "roads.h"
#include "testsupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace test_housekeepingstatements {

using namespace Housekeeping;

// Checks the statement builders by their text: each SqlCase pairs a built statement with the SQL
// expected, and one parameterised test compares them. The roster tests read the returned list as a
// sequence to be run in order: the delete first, then one statement per room. RoomListPlan alone
// opens a database, to see how SQLite would walk the room lists. The remaining tests cover the
// helpers that take codes, rooms and names out of list entries, and the report button table. The
// fixed day keeps the expected texts independent of the date of the run.
const QDate kDay(2025, 5, 12);

struct SqlCase {
    // Becomes the test's name suffix through the lambda at the end of the suite, so it must be
    // unique in the list and made of letters, digits or underscores.
    const char* name;
    // Built while the suite is being registered, before a test body runs, so a builder listed here
    // must work without a database or fixture.
    QString actual;
    // An empty text means that the builder gives no statement, as RaUpdateSql does for an empty
    // key. Null and empty strings compare as equal here.
    QString expected;
};

class Statements : public ::testing::TestWithParam<SqlCase> {};

// The match is to the character: the double blanks in some expected texts and the case of the
// keywords count, so a rewording that leaves the meaning alone still fails here.
TEST_P(Statements, AreWrittenAsExpected)
{
    EXPECT_EQ(GetParam().actual.toStdString(), GetParam().expected.toStdString());
}

// The cases pin the edge values. A quote is doubled, so 1'02 becomes '1''02'. An item number is
// written as a number, so "2 or 1=1" becomes 0. A property position of 0 drops the linen filter,
// while -1, nothing chosen, keeps it as BlockNo='-1' and does not widen the list to all
// properties. Adding an item trims its text; updating one keeps the blanks. The staff flag "true"
// in lower case is stored as 0.
INSTANTIATE_TEST_SUITE_P(
    Housekeeping, Statements,
    ::testing::Values(
        SqlCase{"StaffOfAllProperties", RosterStaffSql(RosterMode::RA, QStringLiteral("*")),
                QStringLiteral("select distinct RA from tbDutyRosterRA where bSupervisor=0 order by RA")},
        SqlCase{"SupervisorsOfAQuotedProperty", RosterStaffSql(RosterMode::Supervisor, QStringLiteral(" O'Hara Wing ")),
                QStringLiteral("select distinct RA from tbDutyRosterRA where Property='O''Hara Wing' And "
                               "bSupervisor=1 order by RA")},
        SqlCase{"TakenRooms", TakenRoomsSql(kDay, false),
                QStringLiteral("select roomnumber from tbDutyRoster where workDate ='2025-05-12 00:00:00'")},
        SqlCase{"RoomsOfABlock",
                RoomListSql(RosterMode::RA, kDay, {QStringLiteral("1101"), QStringLiteral("1'02")}, 2),
                QStringLiteral("select Roomno,Guestname,BlockNo,CheckOutTime from Room where GroupId<>'CommonArea' "
                               "AND upper(ltrim(rtrim(Roomno))) NOT IN (upper(N'1101'),upper(N'1''02'))  AND BlockNo='2' "
                               "order by upper(ltrim(rtrim(Roomno)))")},
        SqlCase{"RoomsOfNoChosenBlock", RoomListSql(RosterMode::RA, kDay, {}, -1),
                QStringLiteral("select Roomno,Guestname,BlockNo,CheckOutTime from Room where GroupId<>'CommonArea' AND "
                               "BlockNo='-1' order by upper(ltrim(rtrim(Roomno)))")},
        SqlCase{"SupervisorRooms", RoomListSql(RosterMode::Supervisor, kDay, {}, 1),
                QStringLiteral("select RoomNumber,Guestname,maid,CheckOutTime from tbDutyRoster LEFT OUTER JOIN Room ON "
                               "upper(ltrim(rtrim(roomnumber))) = upper(ltrim(rtrim(roomno))) where "
                               "workDate='2025-05-12 00:00:00' order by upper(ltrim(rtrim(RoomNumber)))")},
        SqlCase{"AttendantsUnstartedRooms", AssignedListSql(RosterMode::RA, kDay, QStringLiteral("31'01")),
                QStringLiteral("select roomnumber,Guestname,maid,priority from tbDutyRoster left outer join room on "
                               "upper(ltrim(rtrim(roomnumber))) = upper(ltrim(rtrim(roomno)))  where workDate "
                               "='2025-05-12 00:00:00.000' AND upper(ltrim(rtrim(maid))) = upper(N'31''01') and "
                               "maidInTime is null order by priority,roomnumber")},
        SqlCase{"SecondRosterListsBySupervisor", AssignedListSql2(kDay, QStringLiteral("3103")),
                QStringLiteral("select roomnumber,Guestname,maid,priority,active,remark from tbDutyRoster left outer "
                               "join room on upper(ltrim(rtrim(roomnumber))) = upper(ltrim(rtrim(roomno)))  where "
                               "workDate ='2025-05-12 00:00:00.000' AND upper(ltrim(rtrim(supervisor))) = "
                               "upper(N'3103') order by priority,roomnumber")},
        SqlCase{"StaffInsertFlagOnlyForExactTrue",
                RaInsertSql(QStringLiteral("Harbour Tower"), QStringLiteral("3101"), QStringLiteral("true")),
                QStringLiteral("Insert into tbDutyRosterRA (Property,RA,bSupervisor) VALUES (N'Harbour "
                               "Tower','3101',0)")},
        SqlCase{"StaffUpdateWithoutKey", RaUpdateSql(QString(), QStringLiteral("True")), QString()},
        SqlCase{"CheckOutJobByItsNumber", CheckOutJobSql(10042),
                QStringLiteral("select sRoomNo, sAssignToUser from tbJobMaster where nJobID = 10042 AND sJobCode = "
                               "'8888' AND sRemarks = 'Check-Out'")},
        SqlCase{"ItemAddTrims", ItemInsertSql(ItemKind::Linen, QStringLiteral(" Guest's bag ")),
                QStringLiteral("Insert into tbLinenItem (itemDesc) VALUES (N'Guest''s bag')")},
        SqlCase{"ItemUpdateKeepsBlanks", ItemUpdateSql(ItemKind::Material, QStringLiteral(" Soap "), QStringLiteral("2")),
                QStringLiteral("Update tbMaterialItem Set itemDesc = N' Soap ' where itemId = 2")},
        SqlCase{"ItemUpdateKeyIsANumber", ItemUpdateSql(ItemKind::Material, QStringLiteral("x"), QStringLiteral("2 or 1=1")),
                QStringLiteral("Update tbMaterialItem Set itemDesc = N'x' where itemId = 0")},
        SqlCase{"LinenOfAllProperties",
                LinenUsageSql(QStringLiteral("2025-05-12 00:00:00"), QStringLiteral("2025-05-12 23:59:59"), 0),
                QStringLiteral("Select room,itemDesc,qty,txnDate,maid from tbLinen INNER JOIN tbLinenItem ON "
                               "tbLinen.ItemID = tbLinenItem.ItemId AND (txnDate Between '2025-05-12 00:00:00' AND "
                               "'2025-05-12 23:59:59')  order by txndate desc")},
        SqlCase{"LinenOfNoChosenProperty", LinenUsageSql(QStringLiteral("a"), QStringLiteral("b"), -1),
                QStringLiteral("Select room,itemDesc,qty,txnDate,maid from tbLinen INNER JOIN tbLinenItem ON "
                               "tbLinen.ItemID = tbLinenItem.ItemId INNER JOIN Room ON tbLinen.room=Room.Roomno AND "
                               "(txnDate Between 'a' AND 'b')  AND Room.BlockNo='-1' order by txndate desc")},
        SqlCase{"LostFindQuotes", LostFindSql(kDay, kDay, QStringLiteral(" child's ")),
                QStringLiteral("select LostID,itemdesc,locationId,postdatetime,lastupdate,maid_id,status,numberOfPhoto "
                               "from tbLostAndFound where postdatetime between '2025-05-12 00:00:00' AND '2025-05-12 "
                               "23:59:59' AND (itemdesc LIKE N'%child''s%' OR locationid LIKE N'%child''s%')")},
        SqlCase{"LostClaim", LostClaimSql(905, QStringLiteral("op'x"), QDateTime(kDay, QTime(9, 5, 7))),
                QStringLiteral("Update tbLostAndFound set status=0,lastupdate_maid_id='op''x',lastupdate='2025-05-12 "
                               "09:05:07.000' where LostID=905")}),
    [](const ::testing::TestParamInfo<SqlCase>& info) { return std::string(info.param.name); });

// The room lists leave out the rooms taken and list the others in the key's order: on the embedded
// database each walks its key index in that order (the roster's by the day and room, the rooms' by
// the room), reading each row's key from it, and sorts nothing.
class RoomListPlan : public TestSupport::ProgramFolderFixture {};

// Asks SQLite for its plan and so needs no timing: the steps name the index walked, and a sort
// would show up as a step of its own. The demo hotel is built first because the plan depends on
// the indexes in its schema.
TEST_F(RoomListPlan, WalksTheKeyIndexInTheKeysOrder)
{
    const QString file = Path(QStringLiteral("VuviVedari.db"));
    const QString why = Roads::MakeDemoHotel(Roads::Road::SQLite, file);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // With rooms taken, the attendant list carries its NOT IN condition on the room key. An empty
    // list drops that condition, and the plan would no longer cover it.
    const QStringList taken{QStringLiteral("101"), QStringLiteral("102")};
    const struct {
        const char* name;
        QString sql;
        // The supervisor list is driven by the roster, the other two by Room. The names must match
        // the indexes that the demo database creates.
        const char* index;
    } lists[] = {{"supervisor", RoomListSql(RosterMode::Supervisor, kDay, taken, 0), "ix_key_tbDutyRoster_workDate_roomNumber"},
                 {"attendant", RoomListSql(RosterMode::RA, kDay, taken, 1), "ix_key_Room_RoomNo"},
                 {"second", RoomListSql2(taken, QStringLiteral("1")), "ix_key_Room_RoomNo"}};
    {
        // The connection lives inside this block so that the handle and its queries are gone
        // before removeDatabase is called. Qt warns about a connection removed while still in use,
        // and its queries stop working.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        for (const auto& list : lists) {
            SCOPED_TRACE(list.name);
            QSqlQuery q(db);
            // The builders write the server's dialect, with N'...' literals that SQLite does not
            // accept, so the list is translated first and the EXPLAIN prefix is put in front of
            // the result.
            ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") +
                               SqlDialect::Translate(list.sql, SqlDialect::Target::SQLite)))
                << q.lastError().text().toStdString();
            QStringList plan;
            // The fourth column of SQLite's plan rows holds the readable description of the step.
            while (q.next())
                plan << q.value(3).toString();
            const std::string shown = plan.join(QStringLiteral("; ")).toStdString();
            // The first step is the outer loop, and its index sets the order in which rows come
            // out. In the supervisor list the lookup in Room follows it.
            EXPECT_TRUE(plan.first().contains(QLatin1String(list.index))) << shown;
            // SQLite names a temporary B-tree when it has to sort for ORDER BY; its absence shows
            // that the index order was enough.
            EXPECT_FALSE(plan.join(QLatin1Char(' ')).contains(QLatin1String("TEMP B-TREE"))) << shown;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
}

TEST(RosterSave, DeletesOnlyUnstartedRowsAndKeepsStartedOnesInPlace)
{
    const QList<RosterRow> rows{{QStringLiteral("1102"), {}, {}, {}}, {QStringLiteral("1103"), {}, {}, {}}};
    // The last argument names the started rooms. The delete leaves their rows in place, so 1103
    // gets an update; an insert would put a second row beside the kept one.
    const QStringList s = RosterSaveStatements(RosterMode::RA, kDay, QStringLiteral("3102"), rows,
                                               {QStringLiteral("1103")});
    ASSERT_EQ(s.size(), 3);
    // Has to run first: run after the inserts, it would remove the new rows too, since they have
    // no maidInTime yet.
    EXPECT_EQ(s.at(0), QStringLiteral("Delete tbDutyRoster where workdate='2025-05-12 00:00:00.000' AND "
                                      "upper(ltrim(rtrim(maid))) = upper(N'3102') AND maidInTime is null"));
    // The priority is ten times the room's place in the list: 1102 is first and gets 10. The row
    // names no supervisor, so an empty text is written.
    EXPECT_EQ(s.at(1), QStringLiteral("Insert into tbDutyRoster(roomNumber,status,maid,supervisor,workDate,priority) "
                                      "VALUES ('1102','2','3102','','2025-05-12 00:00:00.000',10)"));
    // Places are counted across new and started rooms alike, so 1103, second in the list, gets 20.
    // Only the priority changes.
    EXPECT_EQ(s.at(2), QStringLiteral("Update tbDutyRoster set priority=20 where workDate='2025-05-12 00:00:00.000' AND "
                                      "upper(ltrim(rtrim(maid))) = upper(N'3102') AND upper(ltrim(rtrim(roomNumber))) = "
                                      "upper(N'1103') AND maidInTime is not null"));
}

TEST(RosterSave, AnEmptyListOnlyDeletes)
{
    // Saving an empty list for an attendant clears the unstarted rooms of that day.
    EXPECT_EQ(RosterSaveStatements(RosterMode::RA, kDay, QStringLiteral("3102"), {}).size(), 1);
    // For a supervisor an empty list gives no statement at all, so the stored rows stay as they
    // are.
    EXPECT_TRUE(RosterSaveStatements(RosterMode::Supervisor, kDay, QStringLiteral("3105"), {}).isEmpty());
}

// AssignedListSql2 lists by supervisor, so the delete must use that column too. A delete by maid
// would miss listed rows whose maid is someone else, and they would stay beside the newly inserted
// ones.
TEST(RosterSave, TheSecondWindowDeletesByTheColumnItListsBy)
{
    // The third and fourth values of a row are its active mark and its remark, which the first
    // roster window's statements do not write.
    const QList<RosterRow> rows{{QStringLiteral("1204"), QStringLiteral("3103"), QString(), QString()},
                                {QStringLiteral("1202"), QStringLiteral("3103"), QStringLiteral("1"),
                                 QStringLiteral("Feather's")},
                                {QStringLiteral("1203"), QStringLiteral("3103"), QString(), QString()}};
    const QStringList s = RosterSaveStatements2(kDay, QStringLiteral("3103"), rows, {QStringLiteral("1203")});
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s.at(0), QStringLiteral("Delete tbDutyRoster where workdate='2025-05-12 00:00:00.000' AND "
                                      "upper(ltrim(rtrim(supervisor))) = upper(N'3103') AND maidInTime is null"));
    // 1202 is second in the list, hence 20. The quote in the remark is doubled.
    EXPECT_EQ(s.at(2), QStringLiteral("Insert into tbDutyRoster(roomNumber,status,maid,supervisor,workDate,priority,"
                                      "active,remark) VALUES ('1202','2','3103','3103','2025-05-12 00:00:00.000',20,"
                                      "'1','Feather''s')"));
    // 1203 is started and third, hence 30. Unlike the first window's update, this one also
    // rewrites active and remark, and unset values become empty texts.
    EXPECT_TRUE(s.at(3).startsWith(QStringLiteral("Update tbDutyRoster set priority=30,active='',remark=''")));
}

TEST(StaffEntries, TheCodeIsWhatFollowsTheBars)
{
    EXPECT_EQ(StaffCodeOfEntry(QStringLiteral("Chloe Lim || 3103")), QStringLiteral("3103"));
    // An entry without bars is taken as the code itself, less the blanks around it.
    EXPECT_EQ(StaffCodeOfEntry(QStringLiteral(" 3103 ")), QStringLiteral("3103"));
    // A letter in front of the code is left out even when there are no bars.
    EXPECT_EQ(StaffCodeOfEntry(QStringLiteral("x3103")), QStringLiteral("3103"));
}

TEST(FrontDeskEntries, SplitAtTheFirstDash)
{
    // The room is trimmed before it is joined to the guest with " - ".
    EXPECT_EQ(FrontDeskEntry(QStringLiteral(" 1101 "), QStringLiteral("Ann Lee-Smith")),
              QStringLiteral("1101 - Ann Lee-Smith"));
    EXPECT_EQ(FrontDeskRoomOf(QStringLiteral("1101 - Ann Lee-Smith")), QStringLiteral("1101"));
    // The hyphen inside the name must survive: splitting at the last dash would leave only
    // "Smith".
    EXPECT_EQ(FrontDeskGuestOf(QStringLiteral("1101 - Ann Lee-Smith")), QStringLiteral("Ann Lee-Smith"));
    // An entry with no dash has no guest, and the room is not returned in its place.
    EXPECT_EQ(FrontDeskGuestOf(QStringLiteral("1101")), QString());
}

TEST(UsageButtons, SixPerViewWithTheirKeys)
{
    for (ItemKind kind : {ItemKind::Linen, ItemKind::Material}) {
        const QList<UsageButton> buttons = UsageButtons(kind);
        // Stops the test on a wrong count, so the look at index 5 below stays within the list.
        ASSERT_EQ(buttons.size(), 6);
        for (const UsageButton& b : buttons)
            EXPECT_TRUE(QLatin1String(b.key).startsWith(kind == ItemKind::Linen ? QLatin1String("Linen")
                                                                                 : QLatin1String("Material")));
    }
    // The same text is the ReportNumber that the end-to-end test expects from Command7, so a
    // changed key or order has to be matched there.
    EXPECT_STREQ(UsageButtons(ItemKind::Linen).at(5).key, "LinenDetailByRoom");
}

} // namespace test_housekeepingstatements
