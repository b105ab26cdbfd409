// The statements of the server link's queries and runner lookups, letter for letter, in both
// date-literal forms, with outside values made safe.
#include "serverlink/querystatements.h"
#include "qstringprint.h"

#include <gtest/gtest.h>

namespace QS = QueryStatements;

namespace {

// Day and month are both single digits and differ from each other, so a missing leading zero or a
// swapped day and month shows up: 5 March has to read 05/03/2018, 05/Mar/2018 or 2018-03-05.
const QDate Mar5(2018, 3, 5);
// The range ends on another day than it starts, so a statement that mixes up its two bounds cannot
// match.
const QDate Mar7(2018, 3, 7);

// With security left out, the job list is expected to carry the filter on user and department. A
// text given here takes the place of that filter in the job list.
QS::QueryContext Ctx(bool sqlServer, const QString& security = QString())
{
    // The values are matched to the fields of QueryContext by position. User and department are
    // both strings, so swapping them would still compile and only show as wrong names in FilterA
    // and FilterPlain.
    return {sqlServer, QStringLiteral("op1"), QStringLiteral("Call Centre"), security};
}

// For the job list, where tbJobMaster has the alias a. The user name op1 goes into three
// conditions and the department into two. The carets around the name in the sNotifyUsers pattern
// are part of the expected text, as is the space before the closing bracket.
const QString FilterA =
    QStringLiteral(" and (a.sAssignToUser = 'op1' or a.sAssignToDept = 'Call Centre' or a.sAddedBy = 'op1' "
                   "or a.sAddedUserDept = 'Call Centre' or sNotifyUsers like '*^op1^*' )");
// For the sub-select on tbJobMaster inside the follow-up and reminder lists. There the alias a
// belongs to the outer follow-up or reminder table, so an "a." prefix would test the wrong table's
// columns. The two spaces before "or sAddedBy" are part of the expected text.
const QString FilterPlain =
    QStringLiteral(" and (sAssignToUser = 'op1' or sAssignToDept = 'Call Centre'  or sAddedBy = 'op1' or "
                   "sAddedUserDept = 'Call Centre' or sNotifyUsers like '*^op1^*' )");

// One case of a table: a label, the text the builder returned and the text it must equal. The
// builders run while the table is being filled, so every actual value exists before Check looks at
// the first one.
struct Golden {
    const char* name;
    QString actual;
    QString expected;
};

// Compares case by case with EXPECT rather than ASSERT, so one wrong statement does not hide the
// results of those after it.
void Check(const std::vector<Golden>& cases)
{
    for (const Golden& g : cases) {
        // All cases fail on the same source line, so the name in the trace is what tells them
        // apart.
        SCOPED_TRACE(g.name);
        // Converted to std::string because GoogleTest prints that as readable text when the two
        // differ. The comparison is exact: letter case, double spaces and trailing spaces all
        // count.
        EXPECT_EQ(g.actual.toStdString(), g.expected.toStdString());
    }
}

} // namespace

// The other statements and descriptions are built around these literals, so a change in their form
// breaks most of the cases below as well.
TEST(QueryStatements, DateRangeLiteralsInBothForms)
{
    // The end bound is the last second of its day, so BETWEEN takes in 7 March as well as 5 March.
    // The quotes or hash signs belong to the literal, and the caption brings its own space at both
    // ends.
    Check({
        {"sql server start", QS::RangeStart(Mar5, true), "'2018-03-05 00:00:00.000'"},
        {"sql server end", QS::RangeEnd(Mar7, true), "'2018-03-07 23:59:59.000'"},
        {"jet start", QS::RangeStart(Mar5, false), "#05/Mar/2018 00:00:00#"},
        {"jet end", QS::RangeEnd(Mar7, false), "#07/Mar/2018 23:59:59#"},
        {"caption", QS::RangeCaption(Mar5, Mar7), " (05/03/2018 - 07/03/2018 ) "},
    });
}

// Covers the three parts that vary in the job list: the date literals, the filter and the status
// condition.
TEST(QueryStatements, JobMasterListInBothFormsWithFiltersAndStatus)
{
    // Stops right after "between " so that each case can add its own pair of literals, then the
    // filter, then the status and the sort order.
    const QString head = QStringLiteral(
        "SELECT "
        "a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,a.sExtNo,a.sGuestName,a.sRemarks,a."
        "sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,a.sCourtesy,b.Description FROM "
        "tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND a.dtAddedDate between ");
    // Status -1 leaves the status condition out, while 4 adds " and nStatus = 4" between the
    // filter and the order by. A rights filter is set in after " and " exactly as given, so it has
    // to bring its own brackets, and nothing of the user filter remains beside it.
    Check({
        {"jet, every status, user filter", QS::JobMaster(Ctx(false), -1, Mar5, Mar7),
         head + "#05/Mar/2018 00:00:00# and #07/Mar/2018 23:59:59#" + FilterA + " order by nJobID desc"},
        {"sql server, status 4", QS::JobMaster(Ctx(true), 4, Mar5, Mar7),
         head + "'2018-03-05 00:00:00.000' and '2018-03-07 23:59:59.000'" + FilterA +
             " and nStatus = 4 order by nJobID desc"},
        {"rights filter replaces the user filter",
         QS::JobMaster(Ctx(false, "(a.sJobType = '001')"), -1, Mar5, Mar7),
         head + "#05/Mar/2018 00:00:00# and #07/Mar/2018 23:59:59# and (a.sJobType = '001') order by nJobID "
                "desc"},
        {"description", QS::JobMasterDescription(true, Mar5, Mar7),
         "Query Job Detail ('2018-03-05 00:00:00.000' - '2018-03-07 23:59:59.000')"},
    });
}

// Jobs are read straight from tbJobMaster, while reminders and follow-ups are found through a
// sub-select of the guest's job numbers. The dates therefore limit when the job was added, not
// when the reminder or follow-up was.
TEST(QueryStatements, GuestCodeQueriesInBothForms)
{
    const QString jet = QStringLiteral("between #05/Mar/2018 00:00:00# and #07/Mar/2018 23:59:59#");
    const QString mss = QStringLiteral("between '2018-03-05 00:00:00.000' and '2018-03-07 23:59:59.000'");
    // A quote inside the guest code is doubled so that it stays within the SQL text: O'Neil
    // becomes 'O''Neil'. The descriptions put the range caption directly behind the code, which is
    // where the space after G1 and the one at the very end come from.
    Check({
        {"job, jet", QS::JobByGuestCode(false, "G1", Mar5, Mar7),
         "SELECT *   FROM tbJobMaster where sGuestCode = 'G1' and dtAddedDate " + jet +
             " order by dtAddedDate "},
        {"job, sql server", QS::JobByGuestCode(true, "G1", Mar5, Mar7),
         "SELECT *   FROM tbJobMaster where sGuestCode = 'G1' and dtAddedDate " + mss +
             " order by dtAddedDate "},
        {"reminder", QS::ReminderByGuestCode(false, "G1", Mar5, Mar7),
         "SELECT *  from tbJobReminder where nJobID in ( select nJobID  FROM tbJobMaster where sGuestCode = "
         "'G1' and dtAddedDate " +
             jet + " ) "},
        {"follow-up", QS::FollowUpByGuestCode(true, "G1", Mar5, Mar7),
         "SELECT *  from tbJobFollowUp where nJobID in ( select nJobID  FROM tbJobMaster where sGuestCode = "
         "'G1' and dtAddedDate " +
             mss + " ) "},
        {"quote doubled", QS::JobByGuestCode(true, "O'Neil", Mar5, Mar7),
         "SELECT *   FROM tbJobMaster where sGuestCode = 'O''Neil' and dtAddedDate " + mss +
             " order by dtAddedDate "},
        {"descriptions", QS::JobByGuestCodeDescription("G1", Mar5, Mar7),
         "Query Job Based On Guest Code. Guest Code :: G1 (05/03/2018 - 07/03/2018 ) "},
        {"reminder description", QS::ReminderByGuestCodeDescription("G1", Mar5, Mar7),
         "Query Reminder Based On Guest Code. Guest Code :: G1 (05/03/2018 - 07/03/2018 ) "},
        {"follow-up description", QS::FollowUpByGuestCodeDescription("G1", Mar5, Mar7),
         "Query FollowUp Based On Guest Code. Guest Code :: G1 (05/03/2018 - 07/03/2018 ) "},
    });
}

// The ids stand in the SQL without quotes, so doubling quotes would not protect them. They are
// turned into numbers instead.
TEST(QueryStatements, SingleItemsAndJobIdQueriesTakeNumbersOnly)
{
    // " 7 " is taken as 7, but "42 or 1=1" is not a number as a whole and becomes 0 rather than
    // 42. The single reminder and follow-up hold two statements in one string, split by character
    // 6: first the update that clears nIsNew, then the select. SingleJob uses a left join and so
    // keeps a job without a matching paging group, whereas ReminderByJobId uses inner joins and
    // drops a reminder without one. The job-id descriptions show the dates although the statements
    // take none.
    Check({
        {"single job", QS::SingleJob("42"),
         "SELECT * FROM tbJobMaster left outer JOIN tbPagingGroup on upper(ltrim(rtrim(tbJobMaster.sSettledBy))) = "
         "upper(ltrim(rtrim(tbPagingGroup.sCallingNo))) and ltrim(rtrim(tbJobMaster.sSettledBy)) <> ''  where nJobID = 42"},
        {"single job, injected", QS::SingleJob("42 or 1=1"),
         "SELECT * FROM tbJobMaster left outer JOIN tbPagingGroup on upper(ltrim(rtrim(tbJobMaster.sSettledBy))) = "
         "upper(ltrim(rtrim(tbPagingGroup.sCallingNo))) and ltrim(rtrim(tbJobMaster.sSettledBy)) <> ''  where nJobID = 0"},
        {"single job description", QS::SingleJobDescription("42"), " Query Single Job. Job ID :: 42"},
        {"single reminder", QS::SingleReminder(" 7 "),
         QStringLiteral("update tbJobReminder set nIsNew = 0 where JobReminderIdx  = 7") + QChar(6) +
             "SELECT * FROM tbJobReminder where JobReminderIdx = 7"},
        {"single follow-up", QS::SingleFollowUp("8"),
         QStringLiteral("update tbJobFollowUp set nIsNew = 0 where FollowUpIdx = 8") + QChar(6) +
             "SELECT * FROM tbJobFollowUp where FollowUpIdx = 8"},
        {"reminder description", QS::SingleReminderDescription("7"),
         " Query Single Reminder. Reminder ID :: 7"},
        {"follow-up description", QS::SingleFollowUpDescription("8"),
         " Query Single FollowUp. FollowUp ID :: 8"},
        {"reminders of a job, no database name", QS::ReminderByJobId("10003"),
         "SELECT tbJobReminder.JobReminderIdx, "
         "tbJobReminder.sAddedBy,tbJobReminder.dtAddedDate,tbJobReminder.nStatus,tbJobReminder.sRemarks,"
         "tbJobReminder.sPagingName,tbPagingGroup.sCallingNo"
         " FROM   (tbJobReminder tbJobReminder INNER JOIN tbJobMaster tbJobMaster ON "
         "tbJobReminder.nJobID=tbJobMaster.nJobID) INNER JOIN tbPagingGroup tbPagingGroup ON "
         "upper(ltrim(rtrim(tbJobReminder.sPagingName))) = upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) and "
         "ltrim(rtrim(tbJobReminder.sPagingName)) <> '' where tbJobReminder.nJobID =10003 order by tbJobReminder.dtAddedDate"},
        {"follow-ups of a job", QS::FollowUpByJobId("10003"),
         "SELECT *  from tbJobFollowUp where nJobID = 10003 order by dtAddedDate"},
        {"job-id descriptions carry the dates", QS::ReminderByJobIdDescription("5", Mar5, Mar7),
         "Query Reminder Based On Job ID. JobID :: 5 (05/03/2018 - 07/03/2018 ) "},
        {"follow-up job-id description", QS::FollowUpByJobIdDescription("5", Mar5, Mar7),
         "Query FollowUp Based On Job ID. JobID :: 5 (05/03/2018 - 07/03/2018 ) "},
    });
}

// Both lists test the date range twice, once on their own rows and once on the jobs in the
// sub-select, so a row needs both its own date and its job's date inside the range.
TEST(QueryStatements, FollowUpAndReminderListsInBothForms)
{
    // The status condition sits inside the sub-select, so status 2 is the status of the job and
    // not of the follow-up. The first case passes a rights filter, yet the user filter is
    // expected: only the job list uses the rights filter. UserJobFilter is also called directly,
    // to show that quotes are doubled in all five places where a name or department goes in.
    Check({
        {"follow-ups, jet, status 2", QS::JobFollowUp(Ctx(false, "(a.sJobType = '001')"), 2, Mar5, Mar7),
         "SELECT *  FROM tbJobFollowUp a where a.dtAddedDate between #05/Mar/2018 00:00:00# and #07/Mar/2018 "
         "23:59:59# and nJobId in (select distinct(nJobId) from tbJobMaster where dtAddedDate between "
         "#05/Mar/2018 00:00:00# and #07/Mar/2018 23:59:59#" +
             FilterPlain + " and nStatus = 2 ) order by FollowUpIdx desc"},
        {"reminders, sql server, every status", QS::JobReminder(Ctx(true), -1, Mar5, Mar7),
         "SELECT *  FROM tbJobReminder a where a.dtAddedDate between '2018-03-05 00:00:00.000' and "
         "'2018-03-07 23:59:59.000' and nJobId in (select distinct(nJobId)  FROM tbJobMaster where "
         "dtAddedDate between '2018-03-05 00:00:00.000' and '2018-03-07 23:59:59.000'" +
             FilterPlain + ") order by JobReminderIdx desc"},
        {"follow-up description", QS::JobFollowUpDescription(false, Mar5, Mar7),
         "Query Job FollowUp (#05/Mar/2018 00:00:00# - #07/Mar/2018 23:59:59#)"},
        {"reminder description", QS::JobReminderDescription(false, Mar5, Mar7),
         "Query Job Reminder (#05/Mar/2018 00:00:00# - #07/Mar/2018 23:59:59#)"},
        {"user filter quotes doubled", QS::UserJobFilter(true, "o'b", "d'x"),
         " and (a.sAssignToUser = 'o''b' or a.sAssignToDept = 'd''x' or a.sAddedBy = 'o''b' or "
         "a.sAddedUserDept = 'd''x' or sNotifyUsers like '*^o''b^*' )"},
    });
}

// Fixed statements, along with two whose argument decides whether a where condition is added.
TEST(QueryStatements, DirectoryAndListQueries)
{
    // For GuestListDetail a "*" stands for every block and adds no BlockNo condition. Other values
    // are compared as text with their quotes doubled, so B'1 gives BlockNo='B''1'. The condition
    // that leaves out CommonArea stays in both forms. A lookup of one name sorts by pager number,
    // the whole directory by name.
    Check({
        {"departments", QS::DeptCode(), "Select DeptCode, Description from tbDepartment order by DeptCode "},
        {"contacts", QS::ContactList(),
         "SELECT tbDepartment.DeptCode, tbEmployeeDetails.sEmployeeCode, tbEmployeeDetails.DisplayName FROM "
         "tbEmployeeDetails INNER JOIN tbDepartment ON tbEmployeeDetails.DepartmentCode = "
         "tbDepartment.DeptCode"},
        {"whole directory", QS::IndividualList(""),
         "select sPagerNo,sCallingNo from tbPagingGroup order by sPagingName"},
        {"one name", QS::IndividualList("Ann's"),
         "select sPagerNo,sCallingNo from tbPagingGroup where sPagingName = 'Ann''s' order by sPagerNo"},
        {"job types", QS::JobList(), "SELECT sJobType, Description   FROM tbJobDetail order by sJobType"},
        {"rooms of every block", QS::GuestListDetail("*"),
         "Select RoomNo, ExtNo, GuestName, CustomerID,BlockNo From Room where GroupID <> 'CommonArea' order "
         "by RoomNo"},
        {"rooms of one block", QS::GuestListDetail("B'1"),
         "Select RoomNo, ExtNo, GuestName, CustomerID,BlockNo From Room where GroupID <> 'CommonArea' AND "
         "BlockNo='B''1' order by RoomNo"},
    });
}

// The first character of the JobTemplate argument picks the kind of lookup, and JobTemplateByGroup
// is the one builder here that can refuse its input.
TEST(QueryStatements, ReferenceLookups)
{
    // Starts as true, so a refused group has to set it to false for the checks at the end to pass.
    bool ok = true;
    // A leading "!" asks for a search in JobDetail by the text behind it, so "!towel" gives
    // '%towel%' and "!" alone gives '%%', which puts no limit on the text. Without it the argument
    // is a group to match exactly. JobTemplateByGroup reads "007" as the number 7, and the prefix
    // compared with sJobCode is one character long to fit.
    Check({
        {"templates, all", QS::JobTemplate(""), "select * from tbJobInput ORDER BY sJobGroup"},
        {"templates, search", QS::JobTemplate("!towel"),
         "select * from tbJobInput where JobDetail Like '%towel%'"},
        {"templates, empty search", QS::JobTemplate("!"),
         "select * from tbJobInput where JobDetail Like '%%'"},
        {"templates, group with quote", QS::JobTemplate("0'1"),
         "select * from tbJobInput where sJobGroup = '0''1'"},
        {"templates by group number", QS::JobTemplateByGroup("007", &ok),
         "select * from tbJobInput where LEFT(ltrim(sJobCode),1) = '7'"},
        {"combo", QS::TemplateCombo(), "select distinct sJobGroup from tbJobInput order by sJobGroup"},
        {"pagers", QS::UserPagerList(), "select sPagerNo,sCallingNo from tbPagingGroup order by sPagerNo"},
        {"groups", QS::UserPagerGroups(),
         "select distinct sGroupName from tbPagingGroupDetail order by sGroupName"},
        {"members", QS::UserPagerDetail("Night's"),
         "select sCallingNo from tbPagingGroupDetail where sGroupName = 'Night''s' ORDER BY sCallingNo"},
        {"item codes", QS::ItemCodes(), "select * from tbJobInput order by sJobCode"},
        {"job-type tabs", QS::JobTypeByTab(), "select * from tbJobDetail order by sJobType"},
        {"runners", QS::RunnerIds(), "select * from tbRunner order by sRunnerID"},
    });
    // The table above has already made the call with "007", so this is the flag as that call left
    // it.
    EXPECT_TRUE(ok);
    // A refused group gives an empty result instead of a statement, so a caller has to look at the
    // flag before running anything.
    EXPECT_EQ(QS::JobTemplateByGroup("abc", &ok), QString());
    EXPECT_FALSE(ok);
    // Being a number is not enough: this one is refused as well.
    EXPECT_EQ(QS::JobTemplateByGroup("99999", &ok), QString());
    EXPECT_FALSE(ok);
}

// These statements find who is to be called for a room, a location or a diverted pager at a given
// time of day.
TEST(QueryStatements, RunnerLookupStatements)
{
    // Shared ending of the room and location lookups. The time is compared as text, which works
    // because the key always has six digits: 00:05:09 becomes 000509 and so sorts before 143005.
    // Without the leading zeros the text order would not follow the clock.
    const QString clause = QStringLiteral(" AND ('143005' BETWEEN tbCallPath.dtStartTime AND "
                                          "tbCallPath.dtEndTime) order by tbCallPath.dtStartTime");
    // Ends before the where because the two location lookups differ from there on, down to one or
    // two spaces after "nLevel = 0". The inner join needs a pager number from tbCallPath, so a
    // location without a call path drops out despite the left join before it.
    const QString locHead =
        QStringLiteral("SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName "
                       "FROM (tbJobExpireLocationByRoom LEFT Outer JOIN tbCallPath ON "
                       "tbJobExpireLocationByRoom.sPath=tbCallPath.sPath) INNER JOIN tbPagingGroup ON "
                       "upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) ");
    // RoomByJobType makes the job type from "00" and the first character of the job code, so 1005
    // gives 001, while RoomByJobCode uses the whole code. In the case "'x" the first character is
    // itself a quote, and it must be doubled after the cut: doubling first and then keeping one
    // character would leave a single quote that ends the SQL text early. Divert takes no time, and
    // its left join keeps a divert whose pager has no paging group. RunnerEntry trims each part,
    // so " 501" and "701 " become "501;701".
    Check({
        {"time key", QS::TimeKey(QTime(14, 30, 5)), "143005"},
        {"time key before ten", QS::TimeKey(QTime(0, 5, 9)), "000509"},
        {"room and type", QS::RoomByJobType("1005", "1101", "143005"),
         "SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName, "
         "tbRoomEscalationDetail.sRoom FROM   (tbRoomEscalationDetail tbRoomEscalationDetail INNER JOIN "
         "tbCallPath ON tbRoomEscalationDetail.sPath=tbCallPath.sPath) INNER JOIN tbPagingGroup ON "
         "upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) where tbCallPath.nLevel = 0 AND "
         "upper(ltrim(rtrim(tbRoomEscalationDetail.sJobType))) = upper(N'001') AND "
         "upper(ltrim(rtrim(tbRoomEscalationDetail.sRoom))) = upper(N'1101')" +
             clause},
        {"room and type, quotes", QS::RoomByJobType("'x", "1'1", "143005"),
         "SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName, "
         "tbRoomEscalationDetail.sRoom FROM   (tbRoomEscalationDetail tbRoomEscalationDetail INNER JOIN "
         "tbCallPath ON tbRoomEscalationDetail.sPath=tbCallPath.sPath) INNER JOIN tbPagingGroup ON "
         "upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) where tbCallPath.nLevel = 0 AND "
         "upper(ltrim(rtrim(tbRoomEscalationDetail.sJobType))) = upper(N'00''') AND "
         "upper(ltrim(rtrim(tbRoomEscalationDetail.sRoom))) = upper(N'1''1')" +
             clause},
        {"room and code", QS::RoomByJobCode("3001", "1101", "143005"),
         "SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName FROM   "
         "(tbRoomEscalationDetailByJob INNER JOIN tbCallPath ON "
         "tbRoomEscalationDetailByJob.sPath=tbCallPath.sPath) INNER JOIN tbPagingGroup ON "
         "upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) where tbCallPath.nLevel = 0 AND "
         "upper(ltrim(rtrim(tbRoomEscalationDetailByJob.sJobCode))) = upper(N'3001') AND "
         "upper(ltrim(rtrim(tbRoomEscalationDetailByJob.sRoom))) = upper(N'1101')" +
             clause},
        {"location alone", QS::LocationByKey("L'1", "143005"),
         locHead +
             "where tbCallPath.nLevel = 0  AND upper(ltrim(rtrim(tbJobExpireLocationByRoom.sFloor))) = upper(N'L''1')" +
             clause},
        {"location by code and floor", QS::LocationByCodeAndFloor("8003", "G", "143005"),
         locHead +
             "where tbCallPath.nLevel = 0 AND upper(ltrim(rtrim(tbJobExpireLocationByRoom.sJobCode))) = "
             "upper(N'8003') AND upper(ltrim(rtrim(tbJobExpireLocationByRoom.sFloor))) = upper(N'G')" +
             clause},
        {"divert", QS::Divert("3104"),
         "SELECT tbPagingGroupDivert.sDivertPagerNo, tbPagingGroupDivert.sDivertCallingNo, "
         "tbPagingGroup.sPagingName FROM tbPagingGroupDivert tbPagingGroupDivert LEFT OUTER JOIN "
         "tbPagingGroup tbPagingGroup ON upper(ltrim(rtrim(tbPagingGroupDivert.sDivertPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo)))  WHERE "
         "upper(ltrim(rtrim(tbPagingGroupDivert.sPagerNo))) = upper(N'3104')"},
        {"entry", QS::RunnerEntry(" Lobby Runner ", " 501", "701 "), "Lobby Runner || 501;701"},
        {"entry of nothing", QS::RunnerEntry("", "", ""), " || ;"},
    });
}

// The site is optional, and having no site is different from having an empty one.
TEST(QueryStatements, RunnerRuleStatementsWithAndWithoutSite)
{
    // Ends after the job code because the site condition, when there is one, comes next, ahead of
    // the time.
    const QString codeHead = QStringLiteral(
        "SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName FROM   "
        "(tbEscalationByJobcode  LEFT Outer JOIN tbCallPath ON tbEscalationByJobcode.sPath=tbCallPath.sPath) "
        " LEFT Outer JOIN tbPagingGroup ON upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) where "
        "upper(ltrim(rtrim(tbEscalationByJobcode.sJobCode))) = upper(N'1009')");
    // The level condition comes last here and is written in small letters, unlike in the other
    // lookups. The comparison is exact, so the spelling has to stay as the builder writes it.
    const QString codeTail =
        QStringLiteral(" AND ('080000' BETWEEN tbCallPath.dtStartTime AND tbCallPath.dtEndTime) AND "
                       "tbcallpath.nlevel = 0 order by tbCallPath.dtStartTime");
    // Breaks off inside the quoted time, so each case goes on with the closing quote. The job type
    // follows the same rule as in RoomByJobType: code 2004 gives 002.
    const QString floorHead = QStringLiteral(
        "SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName, "
        "tbJobExpireLocation.sFloor FROM   (tbJobExpireLocation  LEFT Outer JOIN tbCallPath ON "
        "tbJobExpireLocation.sPath=tbCallPath.sPath)  LEFT Outer JOIN tbPagingGroup ON "
        "upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) where tbCallPath.nLevel = 0 AND "
        "upper(ltrim(rtrim(tbJobExpireLocation.sJobType))) = upper(N'002') AND "
        "upper(ltrim(rtrim(tbJobExpireLocation.sFloor))) = upper(N'G') AND ('080000");
    // std::nullopt adds no site condition, but a site that is present and empty still adds
    // sSite=''. Treating the two alike would widen the lookup to all sites. The code path puts the
    // condition before the time, the floor path between the time and the order by. Quotes in the
    // site are doubled, so Harbour's becomes 'Harbour''s'.
    Check({
        {"code path, no site", QS::JobCodePath("1009", std::nullopt, "080000"), codeHead + codeTail},
        {"code path, site", QS::JobCodePath("1009", QStringLiteral("Harbour's"), "080000"),
         codeHead + " And sSite='Harbour''s'" + codeTail},
        {"code path, empty site", QS::JobCodePath("1009", QString(), "080000"),
         codeHead + " And sSite=''" + codeTail},
        {"floor path, no site", QS::FloorPath("2004", "G", std::nullopt, "080000"),
         floorHead +
             "' BETWEEN tbCallPath.dtStartTime AND tbCallPath.dtEndTime) order by tbCallPath.dtStartTime"},
        {"floor path, site", QS::FloorPath("2004", "G", QStringLiteral("GW"), "080000"),
         floorHead + "' BETWEEN tbCallPath.dtStartTime AND tbCallPath.dtEndTime) AND "
                     "tbJobExpireLocation.sSite = 'GW' order by tbCallPath.dtStartTime"},
    });
}

// Every statement over a date range carries the whole first and last day in the literal form
// of the dialect, and no literal of the other one.
TEST(QueryStatements, EveryDateRangeStatementInBothLiteralForms)
{
    // One dialect with the bounds it must produce. The last field is a piece of the other
    // dialect's date that must not turn up in any text.
    struct Form {
        bool sqlServer;
        QString start;
        QString end;
        QString foreign;
    };
    // The two forms write the month differently, as "Mar" or as "03", so a piece of one can never
    // be found by chance in the other.
    const Form forms[] = {
        {false, "#05/Mar/2018 00:00:00#", "#07/Mar/2018 23:59:59#", "2018-03-05"},
        {true, "'2018-03-05 00:00:00.000'", "'2018-03-07 23:59:59.000'", "Mar/2018"},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.sqlServer ? "SQL Server" : "Jet");
        // Both bounds are checked as one piece, which also fixes their order and the words between
        // them.
        const QString range = "between " + f.start + " and " + f.end;
        const struct {
            const char* name;
            QString sql;
            // How many times the full range must occur. The follow-up and reminder lists need 2,
            // for the outer rows and for the jobs in the sub-select. 0 marks a description, which
            // shows the range in brackets instead of testing it.
            int ranges;
        } statements[] = {
            {"job list", QS::JobMaster(Ctx(f.sqlServer), -1, Mar5, Mar7), 1},
            {"jobs of a guest", QS::JobByGuestCode(f.sqlServer, "G1", Mar5, Mar7), 1},
            {"reminders of a guest", QS::ReminderByGuestCode(f.sqlServer, "G1", Mar5, Mar7), 1},
            {"follow-ups of a guest", QS::FollowUpByGuestCode(f.sqlServer, "G1", Mar5, Mar7), 1},
            {"follow-up list", QS::JobFollowUp(Ctx(f.sqlServer), -1, Mar5, Mar7), 2},
            {"reminder list", QS::JobReminder(Ctx(f.sqlServer), -1, Mar5, Mar7), 2},
            {"job list description", QS::JobMasterDescription(f.sqlServer, Mar5, Mar7), 0},
            {"follow-up list description", QS::JobFollowUpDescription(f.sqlServer, Mar5, Mar7), 0},
            {"reminder list description", QS::JobReminderDescription(f.sqlServer, Mar5, Mar7), 0},
        };
        for (const auto& s : statements) {
            // Nested in the dialect's trace, so a failure names both the dialect and the
            // statement.
            SCOPED_TRACE(s.name);
            // The exact count catches a list that has lost one of its two ranges, which a plain
            // contains would let through.
            if (s.ranges)
                EXPECT_EQ(s.sql.count(range), s.ranges) << s.sql.toStdString();
            else
                EXPECT_TRUE(s.sql.contains("(" + f.start + " - " + f.end + ")")) << s.sql.toStdString();
            // Catches a statement that has the right range but also a date in the other form, for
            // example in only one of its two conditions.
            EXPECT_FALSE(s.sql.contains(f.foreign)) << s.sql.toStdString();
        }
    }
    // The job-id statements carry no date at all.
    for (const QString& sql : {QS::ReminderByJobId("5"), QS::FollowUpByJobId("5")}) {
        // The id passed in is 5, so a "2018" in the text could only have come from a date.
        EXPECT_FALSE(sql.contains("2018"));
        EXPECT_FALSE(sql.contains(".dbo.")) << sql.toStdString(); // no three-part names
    }
}
