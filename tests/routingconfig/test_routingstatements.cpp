// The routing editors' statements and rules, without a window.
#include "foundation/editorstatements.h"
#include "routingconfig/printrequests.h"
#include "routingconfig/routingstatements.h"

#include <gtest/gtest.h>

namespace RS = RoutingStatements;

namespace test_routingstatements {

// Holds the routing builders to the exact SQL text written out here, and checks the small rules
// beside them: expiry boxes, directory notices, group names and print requests. No statement is
// run, so what is pinned is wording and order, not the effect on rows. Builders of a single
// statement go through one parameterised suite, each case pairing the built text with the expected
// one. Builders that return a list have tests of their own, where a statement's place in the list
// counts as much as its text. A builder's wording cannot change by even one blank without a change
// here.
struct StatementCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique and hold letters and digits alone.
    const char* name;
    QString built;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the struct's namespace.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

class Statements : public ::testing::TestWithParam<StatementCase> {};

TEST_P(Statements, AreBuiltWithEveryTextQuoteDoubled)
{
    // The compare is byte for byte, odd spacing included: the member update is expected with two
    // blanks before its "where".
    EXPECT_EQ(GetParam().built.toStdString(), std::string(GetParam().expected));
}

// The leading blank in the pager and the quote in the name are deliberate input. Values are
// written with the blank kept (N' 3101'), while compares use the trimmed N'3101', so the tests can
// tell the two uses apart.
const RS::DirectoryEntry kEntry{QStringLiteral(" 3101"), QStringLiteral("60-3101"), QStringLiteral("O'Brien"),
                                QStringLiteral("Harbour Tower"), QStringLiteral("Housekeeping")};

// Besides doubled quotes, the cases fix what happens to awkward input. An id goes in as a number,
// so "7 or 1=1" and a null id both become 0. A job code that is no number, "A'12", gives id 0 but
// stays whole as text in sJobCode. Search text with wildcards is escaped: "5%_[" becomes
// '%5!%!_![%' with ESCAPE '!', and the clause is left out when there is nothing to escape. An
// empty search or property drops the where clause, so the whole table is listed.
INSTANTIATE_TEST_SUITE_P(
    Routing, Statements,
    ::testing::Values(
        StatementCase{"EditRight", RS::UserFunctionSql(QStringLiteral("o'neil"), 13),
                      "select * from tbSecurityUser INNER JOIN tbSecurityUserGroupFunction ON "
                      "tbSecurityUser.UserGroupId = tbSecurityUserGroupFunction.UserGroupId WHERE "
                      "tbSecurityUser.sUserID = 'o''neil' AND tbSecurityUserGroupFunction.FunctionId=13"},
        StatementCase{
            "DirectoryList", RS::DirectoryListSql(),
            "select id,sPagerNo,sCAllingNo,SPagingName,sProperty,sDepartment from tbPagingGroup order by "
            "sPagerNo"},
        StatementCase{
            "DirectoryListOfOnePager", RS::DirectoryListSql(QStringLiteral("31'01")),
            "select id,sPagerNo,sCAllingNo,SPagingName,sProperty,sDepartment from tbPagingGroup where "
            "upper(ltrim(rtrim(sPagerNo))) = upper(N'31''01') order by sPagerNo"},
        StatementCase{
            "DirectoryInsert", RS::DirectoryInsert(kEntry),
            "Insert into tbPagingGroup (sPagerNo,sCallingNo,sPagingName,sProperty,sDepartment) VALUES (N' "
            "3101','60-3101',N'O''Brien',N'Harbour Tower',N'Housekeeping')"},
        StatementCase{
            "GroupMembersOfOneGroup", RS::GroupMembersSql(QStringLiteral("_Night's")),
            "SELECT tbPagingGroupDetail.ID,tbPagingGroupDetail.sGroupName, tbPagingGroupDetail.sCallingNo, "
            "tbPagingGroupDetail.sPagerNo, tbPagingGroup.sPagingName FROM tbPagingGroupDetail "
            "tbPagingGroupDetail LEFT OUTER JOIN tbPagingGroup tbPagingGroup ON "
            "upper(ltrim(rtrim(tbPagingGroupDetail.sPagerNo))) = upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) and "
            "ltrim(rtrim(tbPagingGroupDetail.sPagerNo)) <> '' WHERE "
            "upper(ltrim(rtrim(tbPagingGroupDetail.sGroupName))) = upper(N'_Night''s') ORDER BY "
            "tbPagingGroup.sPagingName"},
        StatementCase{
            "PagerSearch", RS::PagerPickerSql(QStringLiteral("O'B")),
            "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where (sCallingNo like '%O''B%' "
            "OR sPagingName Like '%O''B%') order by sPagingName"},
        StatementCase{"PagerSearchWildcards", RS::PagerPickerSql(QStringLiteral("5%_[")),
                      "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where (sCallingNo like "
                      "'%5!%!_![%' ESCAPE '!' "
                      "OR sPagingName Like '%5!%!_![%' ESCAPE '!') order by sPagingName"},
        StatementCase{"PagerPickerAll", RS::PagerPickerSql(QString()),
                      "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by sPagingName"},
        StatementCase{
            "GroupMemberInsert",
            RS::GroupMemberInsert(QStringLiteral("_HT's"), QStringLiteral("60-1"), QStringLiteral("1")),
            "Insert into tbPagingGroupDetail (sGroupName,sCallingNo,sPagerNo) VALUES "
            "(N'_HT''s','60-1',N'1')"},
        StatementCase{
            "GroupMemberUpdateIdIsANumber",
            RS::GroupMemberUpdate(QStringLiteral("7 or 1=1"), QStringLiteral("60-1"), QStringLiteral("1")),
            "Update tbPagingGroupDetail Set sCallingNo = '60-1',sPagerNo=N'1'  where ID = 0"},
        StatementCase{
            "DivertInsert",
            RS::DivertInsert({QStringLiteral("3104"), QStringLiteral("60-3104"), QStringLiteral("3'105"),
                              QStringLiteral("60-3105")},
                             QStringLiteral("2026-12-13 09:00:00.000")),
            "insert into tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo, "
            "dtDateModified) VALUES ('3104','60-3104','3''105','60-3105','2026-12-13 09:00:00.000')"},
        StatementCase{"DivertUpdate",
                      RS::DivertUpdate({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                        QStringLiteral("d")},
                                       QStringLiteral("2026-12-13 09:00:00.000"), QStringLiteral("12")),
                      "update tbPagingGroupDivert set sPagerNo = 'a',sCallingNo = 'b',sDivertPagerNo = "
                      "'c',sDivertCallingNo = 'd',dtDateModified = '2026-12-13 09:00:00.000' where ID = 12"},
        StatementCase{"DivertDeleteBeforeAClick", RS::DivertDelete(QString()),
                      "delete from tbPagingGroupDivert where ID =0"},
        StatementCase{"PartnerOfAPager", RS::PartnerSql(true, QStringLiteral("31'04")),
                      "select sCallingNo from tbPagingGroup where upper(ltrim(rtrim(sPagerNo))) = upper(N'31''04')"},
        StatementCase{"PartnerOfANumber", RS::PartnerSql(false, QStringLiteral("60-3104")),
                      "select sPagerNo from tbPagingGroup where upper(ltrim(rtrim(sCallingNo))) = upper(N'60-3104')"},
        StatementCase{"SpeedDialListOfAProperty", RS::SpeedDialListSql(QStringLiteral("Harbour Tower")),
                      "select * from tbEmergency where upper(ltrim(rtrim(sProperty))) = upper(N'Harbour Tower') order "
                      "by sProperty,code"},
        StatementCase{"SpeedDialListOfAll", RS::SpeedDialListSql(QString()),
                      "select * from tbEmergency order by sProperty,code"},
        StatementCase{"SpeedDialInsert",
                      RS::SpeedDialInsert({QStringLiteral("1'1"), QStringLiteral("Don't run"),
                                           QStringLiteral("*"), QStringLiteral("_HT")}),
                      "Insert into tbEmergency (code,sMessage,sProperty,sPageGroup) VALUES ('1''1',N'Don''t "
                      "run','*','_HT')"},
        StatementCase{
            "JobInsertNumeric",
            RS::JobInsert(QStringLiteral("105"), QStringLiteral("001"), QStringLiteral("Kid's cot")),
            "insert into tbJobInput (id,sJobGroup,JobDetail,sJobCode) VALUES (105,'001',N'Kid''s "
            "cot','105')"},
        StatementCase{
            "JobInsertNotNumeric",
            RS::JobInsert(QStringLiteral("A'12"), QStringLiteral("0'1"), QStringLiteral("x")),
            "insert into tbJobInput (id,sJobGroup,JobDetail,sJobCode) VALUES (0,'0''1',N'x','A''12')"},
        StatementCase{"JobUpdateKeyedOnTheCode",
                      RS::JobUpdate(QStringLiteral("A12"), QStringLiteral("002"), QStringLiteral("Bulb")),
                      "update tbJobInput set sJobGroup = '002', JobDetail = N'Bulb' where upper(ltrim(rtrim(sJobCode))) "
                      "= upper(N'A12')"},
        StatementCase{"JobDelete", RS::JobDelete(QStringLiteral("A'12")),
                      "delete from tbJobInput where upper(ltrim(rtrim(sJobCode))) = upper(N'A''12')"}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry passed in holds the new numbers and the two texts after the id are the old ones. Old
// "3'100" and new " 3101" differ once trimmed, which is what brings in the delete of duplicate
// group members.
TEST(RoutingStatements, DirectoryUpdateCarriesTheOldNumbersIntoGroupsAndCallPaths)
{
    // The date is the first work day whose roster rows follow the change. It appears as
    // '2026-03-05 00:00:00' in the two tbDutyRoster updates, and rows of earlier days keep the old
    // pager.
    const QStringList changed = RS::DirectoryUpdate(kEntry, QStringLiteral("5"), QStringLiteral("3'100"),
                                                    QStringLiteral("60-3100"), QDate(2026, 3, 5));
    // Stops the test before the indexing below can run past the list. The 17 are the entry itself,
    // one delete and one update of group members, twelve updates keyed on the old pager and two
    // keyed on the old calling number.
    ASSERT_EQ(changed.size(), 17);
    // The entry's own row has to come first. The last two statements act only if no directory
    // entry holds the old calling number, and before this update the entry itself would still hold
    // it and block them.
    EXPECT_EQ(changed[0],
              QStringLiteral("Update tbPagingGroup Set sPagerNo = N' 3101', sCallingNo = '60-3101',"
                             "sPagingName = N'O''Brien',sProperty=N'Harbour Tower',"
                             "sDepartment=N'Housekeeping' Where ID = 5"));
    // A group that holds the new pager already keeps that member alone.
    EXPECT_EQ(changed[1],
              QStringLiteral("Delete From tbPagingGroupDetail Where upper(ltrim(rtrim(sPagerNo))) = upper(N'3''100') "
                             "and not (upper(ltrim(rtrim(tbPagingGroupDetail.sPagerNo))) = upper(N'3101')) and exists "
                             "(select 1 from tbPagingGroupDetail held where upper(ltrim(rtrim(held.sGroupName))) = "
                             "upper(ltrim(rtrim(tbPagingGroupDetail.sGroupName))) and "
                             "upper(ltrim(rtrim(held.sPagerNo))) = upper(N'3101') and not "
                             "(upper(ltrim(rtrim(held.sPagerNo))) = upper(N'3''100')))"));
    // The member kept of the new pager takes the entry's calling number too.
    EXPECT_EQ(changed[2],
              QStringLiteral("Update tbPagingGroupDetail Set sCallingNo = '60-3101',sPagerNo=N' 3101' "
                             "Where upper(ltrim(rtrim(sPagerNo))) = upper(N'3''100') or "
                             "upper(ltrim(rtrim(sPagerNo))) = upper(N'3101')"));
    // Every other table naming the runner by its old pager follows; a row naming it by calling
    // number alone follows while no other entry holds that number.
    const QString oldPager = QStringLiteral(" upper(ltrim(rtrim(%1))) = upper(N'3''100')");
    // Compares the rest of the list at once, so a missing, extra or reordered statement fails too.
    // The divert table takes two updates because a runner can stand on either side of a divert,
    // and each side sets its pager and calling number together. Tables with just a pager column
    // get the pager alone, and the two keyed on the calling number write the new calling number,
    // not the pager.
    EXPECT_EQ(changed.mid(3),
              (QStringList{
                  QStringLiteral("Update tbCallPath Set sPagerNo = ' 3101' Where") + oldPager.arg("sPagerNo"),
                  QStringLiteral("Update tbRoomEscalationDetail Set sPagerNo = ' 3101' Where") + oldPager.arg("sPagerNo"),
                  QStringLiteral("Update tbRoomEscalationDetailByJob Set sPagerNo = ' 3101' Where") +
                      oldPager.arg("sPagerNo"),
                  QStringLiteral("Update tbAssignRA Set sPagerNo = ' 3101' Where") + oldPager.arg("sPagerNo"),
                  QStringLiteral("Update tbAssignRoom Set sPagerNo = ' 3101' Where") + oldPager.arg("sPagerNo"),
                  QStringLiteral("Update tbPagingGroupDivert Set sPagerNo = ' 3101', sCallingNo = '60-3101' Where") +
                      oldPager.arg("sPagerNo"),
                  QStringLiteral("Update tbPagingGroupDivert Set sDivertPagerNo = ' 3101', sDivertCallingNo = "
                                 "'60-3101' Where") +
                      oldPager.arg("sDivertPagerNo"),
                  QStringLiteral("Update tbEmployeeDetails Set sPagerNo = ' 3101' Where") + oldPager.arg("sPagerNo"),
                  QStringLiteral("Update tbDutyRosterRA Set RA = ' 3101' Where") + oldPager.arg("RA"),
                  QStringLiteral("Update tbDutyRoster Set maid = ' 3101' Where workDate in (select distinct workDate from "
                                 "tbDutyRoster where workDate >= '2026-03-05 00:00:00') and") +
                      oldPager.arg("maid"),
                  QStringLiteral("Update tbDutyRoster Set supervisor = ' 3101' Where workDate in (select distinct "
                                 "workDate from tbDutyRoster where workDate >= '2026-03-05 00:00:00') and") +
                      oldPager.arg("supervisor"),
                  QStringLiteral("Update tbJobMasterSchedule Set sAssignToUser = ' 3101', sMobileNo = '60-3101' Where "
                                 "nStatus = 8 and") +
                      oldPager.arg("sAssignToUser"),
                  QStringLiteral("Update BlockNo Set DefaultRunner = '60-3101' Where upper(ltrim(rtrim(DefaultRunner))) "
                                 "= upper(N'60-3100') and not exists (select 1 from tbPagingGroup where "
                                 "upper(ltrim(rtrim(sCallingNo))) = upper(N'60-3100'))"),
                  QStringLiteral("Update tbRunner Set sRunnerID = '60-3101' Where upper(ltrim(rtrim(sRunnerID))) = "
                                 "upper(N'60-3100') and not exists (select 1 from tbPagingGroup where "
                                 "upper(ltrim(rtrim(sCallingNo))) = upper(N'60-3100'))")}));

    // An unchanged pager (as the key compares it) deletes no member; its rows still take the
    // pager as the entry stores it.
    const QStringList same = RS::DirectoryUpdate(kEntry, QStringLiteral("5"), QStringLiteral("3101 "),
                                                 QStringLiteral("60-1"), QDate(2026, 3, 5));
    // One fewer than the 17 above: "3101 " and " 3101" both trim to 3101, so the delete is not
    // built and everything after it moves up one place.
    ASSERT_EQ(same.size(), 16);
    // With the old and new keys equal, one compare is enough, so the "or" arm seen in the first
    // half of this test is gone.
    EXPECT_EQ(same[1], QStringLiteral("Update tbPagingGroupDetail Set sCallingNo = '60-3101',sPagerNo=N' 3101' Where "
                                      "upper(ltrim(rtrim(sPagerNo))) = upper(N'3101')"));
    // The following tables are still updated although the key is the same, which turns a stored
    // "3101 " into " 3101" there as well.
    EXPECT_EQ(same[2], QStringLiteral("Update tbCallPath Set sPagerNo = ' 3101' Where upper(ltrim(rtrim(sPagerNo))) = "
                                      "upper(N'3101')"));
}

// A blank names nobody: an entry stored with no pager or no calling number is updated alone.
TEST(RoutingStatements, DirectoryUpdateOfAnEntryWithBlanksChangesThatEntryAlone)
{
    // The counts are the parts of the full list of 17. With both blank, just the entry is left, 1.
    // With a calling number alone, the two statements keyed on it are added, 1 + 2 = 3. With a
    // pager alone, the member delete, the member update and the twelve pager updates are added, 1
    // + 2 + 12 = 15. The " " shows that a number made of blanks counts as blank.
    struct Case {
        const char* oldPager;
        const char* oldCalling;
        int statements;
    } cases[] = {{"", "", 1}, {" ", "60-3106", 3}, {"3106", " ", 15}};
    for (const Case& c : cases) {
        // The roster date is left to its default, as this test looks at the number of statements
        // and their compares, not at the dates in them.
        const QStringList s = RS::DirectoryUpdate(kEntry, QStringLiteral("5"), QLatin1String(c.oldPager),
                                                  QLatin1String(c.oldCalling));
        EXPECT_EQ(s.size(), c.statements) << c.oldPager << "/" << c.oldCalling;
        // A compare with upper(N'') would match each row whose column is empty or blank, and so
        // give this entry's numbers to rows that name no runner.
        for (const QString& statement : s)
            EXPECT_FALSE(statement.contains(QStringLiteral("upper(N'')"))) << statement.toStdString();
    }
}

// The message belongs to the code, not to the single row. The first statement changes the edited
// row by id; the second gives the same message to the rows that share its code, leaving their
// property and page group as they are.
TEST(RoutingStatements, SpeedDialUpdateCarriesTheMessageToTheCode)
{
    const QStringList s = RS::SpeedDialUpdate({QStringLiteral("101"), QStringLiteral("It's on"),
                                               QStringLiteral("Garden Wing"), QStringLiteral("_GW")},
                                              QStringLiteral("4"));
    // The second statement is keyed on the new code, 101, and not on the one the row had before.
    // The edited row matches it too and is simply given the same message again.
    EXPECT_EQ(s, (QStringList{
                     QStringLiteral("Update tbEmergency Set code = '101', sMessage = N'It''s on',sProperty = "
                                    "N'Garden Wing',sPageGroup = N'_GW' Where id = 4"),
                     QStringLiteral("Update tbEmergency Set sMessage = N'It''s on' Where upper(ltrim(rtrim(code))) = "
                                    "upper(N'101')")}));
}

// A long selection is split into several deletes, each with at most eleven ids joined by "or".
TEST(BatchedDelete, ElevenIdsAStatement)
{
    // The edges are what matter here: 11 ids still fit in one statement, 12 start a second one
    // with a single id, and 25 give 11 + 11 + 3. No ids must give no statement at all, since a
    // delete with no condition on ids would not be limited to a selection.
    struct Case {
        int ids;
        QList<int> perStatement;
    } cases[] = {{0, {}}, {1, {1}}, {11, {11}}, {12, {11, 1}}, {23, {11, 11, 1}}, {25, {11, 11, 3}}};
    for (const Case& c : cases) {
        QStringList ids;
        for (int i = 1; i <= c.ids; ++i)
            ids << QString::number(i);
        const QStringList s = RS::SpeedDialDelete(ids);
        // An assert and not an expect, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(s.size(), c.perStatement.size()) << c.ids;
        // Counting "id=" counts the ids in the statement. The count is case-sensitive, so it
        // relies on the speed dial delete writing its column in lower case, unlike the "ID=" of
        // the directory and group deletes.
        for (int k = 0; k < s.size(); ++k)
            EXPECT_EQ(s[k].count(QStringLiteral("id=")), c.perStatement[k]) << c.ids << " statement " << k;
    }
    // The two blanks after "where" are expected: the prefix ends with one and the batch puts
    // another before its bracket.
    EXPECT_EQ(RS::DirectoryDelete({QStringLiteral("4"), QStringLiteral("9")}),
              QStringList{QStringLiteral("delete from tbPagingGroup where  (ID=4 or ID=9)")});
    // An id that does not read as a number becomes 0, so text from a row can never become part of
    // the statement.
    EXPECT_EQ(RS::GroupMemberDelete({QStringLiteral("x'; drop table Room --")}),
              QStringList{QStringLiteral("Delete From tbPagingGroupDetail Where  (ID=0)")});
    // The shared helper takes the batch size as its last argument. Three ids by two give a full
    // statement and one with the remainder, each starting with the whole prefix again.
    EXPECT_EQ(Module_Common::BatchedDeleteStatements(
                  QStringLiteral("delete from t where "), QStringLiteral("k"),
                  {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 2),
              (QStringList{QStringLiteral("delete from t where  (k=1 or k=2)"),
                           QStringLiteral("delete from t where  (k=3)")}));
}

// Saving a job's expiry times deletes the old rows first and then inserts the new ones, so a bad
// box has to be found before any statement is built. Otherwise the old times could be gone with
// nothing to replace them.
TEST(ExpiryBoxes, AreAllCheckedBeforeAnythingIsWritten)
{
    // A box's position is its level, counted from 1, and blank boxes leave gaps: "  15", "", "30
    // ", "", "", "6" gives rows for levels 1, 3 and 6. Blanks around a number are dropped. Signs,
    // decimals, exponents and other text are refused. So is 1234567890, although it would fit a
    // 32-bit int, so the limit is tighter than the type's.
    struct Case {
        QStringList boxes;
        bool ok;
        // The first level that was refused, or 0 when all the boxes are good.
        int badLevel;
        QStringList rewrite; // the inserts after the delete
    } cases[] = {
        {{"10", "", "", "", "", ""}, true, 0, {"('1001',1,10)"}},
        {{"  15", "", "30 ", "", "", "6"}, true, 0, {"('1001',1,15)", "('1001',3,30)", "('1001',6,6)"}},
        {{"", "", "", "", "", ""}, true, 0, {}},
        {{"  ", "", "", "", "", ""}, true, 0, {}}, // blanks only: no row for the level
        {{"10", "x", "", "", "", ""}, false, 2, {}},
        {{"10", "20", "30", "40", "50", "1e3"}, false, 6, {}},
        {{"-5", "", "", "", "", ""}, false, 1, {}},
        {{"1.5", "", "", "", "", ""}, false, 1, {}},
        {{"1234567890", "", "", "", "", ""}, false, 1, {}},
        {{"5); delete from tbJobInput; --", "", "", "", "", ""}, false, 1, {}},
    };
    for (const Case& c : cases) {
        // An optional keeps a blank box apart from a number while holding its place, which is how
        // the rewrite knows the level of the boxes after it.
        QList<std::optional<int>> minutes;
        // Starts at a value no case expects, so the 0 of a good set proves that the function
        // writes it on success as well.
        int bad = -1;
        EXPECT_EQ(RS::ParseExpiryBoxes(c.boxes, minutes, &bad), c.ok) << c.boxes.join('|').toStdString();
        EXPECT_EQ(bad, c.badLevel) << c.boxes.join('|').toStdString();
        // After a refusal the minutes are not used, and no rewrite is asked for.
        if (!c.ok)
            continue;
        const QStringList s = RS::ExpiryRewrite(QStringLiteral("1001"), minutes);
        // One more than the inserts, for the delete. With all boxes blank the delete stands alone,
        // which clears the job's expiry times.
        ASSERT_EQ(s.size(), c.rewrite.size() + 1);
        EXPECT_EQ(s[0], QStringLiteral("Delete from tbJobExpirebyJob where upper(ltrim(rtrim(sJobCode))) = upper(N'1001')"));
        // The inserts follow in order of level, shifted by one because the delete holds place 0.
        for (int k = 0; k < c.rewrite.size(); ++k)
            EXPECT_EQ(
                s[k + 1],
                QStringLiteral("Insert into tbJobExpirebyJob (sJobCode,nExpireLevel,nExpireTimer) VALUES ") +
                    c.rewrite[k]);
    }
}

// A notice holds the action, the number it concerns and, for an update, the number before it. For
// an add and an update the number is the entry's calling number, 60-3101, and not its pager.
TEST(DirectoryNotices, CarryTheRowsNumbers)
{
    EXPECT_EQ(RS::AddNotice(kEntry),
              (RS::Notice{QStringLiteral("add"), QStringLiteral("60-3101"), QString()}));
    // The new number comes before the old one. Swapped, the notice would still compile, as both
    // are plain strings.
    EXPECT_EQ(RS::UpdateNotice(kEntry, QStringLiteral("60-3100")),
              (RS::Notice{QStringLiteral("update"), QStringLiteral("60-3101"), QStringLiteral("60-3100")}));
    // Gives one notice per number, in the order given, with the last field left empty.
    EXPECT_EQ(RS::DeleteNotices({QStringLiteral("3101"), QStringLiteral("3102")}),
              (QList<RS::Notice>{{QStringLiteral("delete"), QStringLiteral("3101"), QString()},
                                 {QStringLiteral("delete"), QStringLiteral("3102"), QString()}}));
}

// The name is tested as typed, without trimming, so " _HT" fails on its leading blank. An empty
// name has no first character and must be refused, not read.
TEST(GroupNames, BeginWithAnUnderscoreAsTyped)
{
    EXPECT_TRUE(RS::ValidGroupName(QStringLiteral("_HT")));
    EXPECT_FALSE(RS::ValidGroupName(QStringLiteral(" _HT")));
    EXPECT_FALSE(RS::ValidGroupName(QStringLiteral("HT")));
    EXPECT_FALSE(RS::ValidGroupName(QString()));
}

// The button's name alone picks the report, so the names here must match the ones passed in letter
// for letter, "cmPrint1" included.
TEST(PrintRequests, NameTheReportOfEachButton)
{
    // A button that prints nothing, such as cmdAdd, gives an empty report name, not an error. A
    // caller can tell by that name that there is nothing to print.
    struct Case {
        const char* button;
        const char* report;
    } cases[] = {{"cmdPrint", "PagingGroup"},
                 {"cmPrint1", "PagingGroupDetail"},
                 {"Command15", "PagingGroupByMobileDetail"},
                 {"cmdAdd", ""}};
    for (const Case& c : cases) {
        const RoutingPrint::PrintRequest r = RoutingPrint::EscalationPrintRequest(QLatin1String(c.button));
        EXPECT_EQ(r.PrintReportName, QLatin1String(c.report)) << c.button;
        // These requests leave the property empty whichever of these buttons was pressed.
        EXPECT_TRUE(r.PrintProperty.isEmpty());
    }
}

// The N prefix makes the literal Unicode in SQL Server. Without it, characters outside the
// database's code page would be lost.
TEST(SqlNText, IsAUnicodeLiteralWithQuotesDoubled)
{
    EXPECT_EQ(Module_Common::SqlNText(QStringLiteral("it's")), QStringLiteral("N'it''s'"));
    // A null string gives an empty literal and not the word NULL, so a statement built with it
    // stays well formed and stores empty text.
    EXPECT_EQ(Module_Common::SqlNText(QString()), QStringLiteral("N''"));
}

} // namespace test_routingstatements
