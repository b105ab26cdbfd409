// The job list's statement, against whole expected texts.
#include "mainwindow/joblistquery.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace test_joblistquery {

using JobListQuery::Inputs;

// The expected texts are compared character for character, so the order of the columns and the
// second a.sAddedBy at the end count too.
const QString kSelAll = QStringLiteral(
    "SELECT a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,a.sExtNo,a.sGuestName,a.sRemarks,"
    "a.sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,a.sCourtesy,b.Description,a.dtSettledDate,"
    "a.Duration,a.dtNextExpire,a.sMobileNo,a.nPicture,a.sAddedBy");
// Differs from kSelAll only by c.BlockNo before a.nPicture, so it goes with a FROM list that joins
// Room as c.
const QString kSelSite = QStringLiteral(
    "SELECT a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,a.sExtNo,a.sGuestName,a.sRemarks,"
    "a.sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,a.sCourtesy,b.Description,a.dtSettledDate,"
    "a.Duration,a.dtNextExpire,a.sMobileNo,c.BlockNo,a.nPicture,a.sAddedBy");
const QString kV = QStringLiteral(
    " and (a.sAssignToUser = 'op1' or a.sAssignToDept = 'Call Centre' or a.sAddedBy = 'op1' or "
    "a.sAddedUserDept = 'Call Centre' or a.sNotifyUsers like '%^op1^%' )");
// Base()'s userJobTypeFilter with " and " put in front; the filter brings its own brackets.
const QString kTypes = QStringLiteral(" and (a.sJobType = '001' OR a.sJobType = '002')");
// The end day is included whole: endDate 6 March becomes 23:59:59 of that day.
const QString kJet = QStringLiteral("#05/Mar/2024 00:00:00# and #06/Mar/2024 23:59:59#");
const QString kOrder = QStringLiteral(" order by nJobID desc");
// The last bracket closes the one opened before "a.dtAddedDate between" in the cases that use this
// piece. The cutoff is 365 days before Base()'s now, at midnight: 5 March 2024 less 365 days is 6
// March 2023, since 29 February 2024 lies between.
const QString kPendingOnly = QStringLiteral(
    " AND ((a.nstatus=1 OR a.nstatus=2 or a.nstatus=4) AND (a.dtAddedDate > '2023-03-06 00:00:00.000')))");
const QString kPendingOrTimeout = QStringLiteral(
    " OR ((a.nstatus=1 OR a.nstatus=2 or a.nstatus=4) OR (a.nstatus=7 AND dtSettledDate IS NULL) AND "
    "(a.dtAddedDate > '2023-03-06 00:00:00.000')))");
// This text appears in no expected statement. Being non-empty is what changes the statement's
// form, while the types listed still come from userJobTypeFilter.
const QString kSecurity = QStringLiteral("(a.sJobType = '001')");

// Fields not set here keep the defaults of Inputs, and the cases lean on them: dates take the #
// form until sqlServer is set, and the pending clause appears until showAllPending is turned off.
Inputs Base()
{
    Inputs in;
    in.userID = QStringLiteral("op1");
    in.userDept = QStringLiteral("Call Centre");
    in.property = QStringLiteral("*");
    in.userJobTypeFilter = QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002')");
    // "3" adds no clause, here and in showAddedBy; the cases below show what "1" and "2" add.
    in.showByType = QStringLiteral("3");
    in.showAddedBy = QStringLiteral("3");
    in.startDate = QDate(2024, 3, 5);
    in.endDate = QDate(2024, 3, 6);
    // A fixed time keeps the cutoff in the pending clauses from moving with the day the test runs.
    in.now = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 0));
    return in;
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Case {
    const char* name;
    std::function<void(Inputs&)> change;
    QString expected;
};

// GoogleTest finds this by argument lookup, so it must stay in Case's namespace; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class JobListStatement : public ::testing::TestWithParam<Case> {};

TEST_P(JobListStatement, IsBuiltExactly)
{
    Inputs in = Base();
    GetParam().change(in);
    EXPECT_EQ(JobListQuery::BuildStatement(in).toStdString(), GetParam().expected.toStdString());
}

// Built from the strings above during static initialisation, which runs top to bottom within one
// source file; moved above them, the table would read strings not yet constructed.
const Case kCases[] = {
    {"OwnJobsAllSites", [](Inputs&) {},
     kSelAll + " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND a.dtAddedDate between " + kJet +
         kV + kTypes + kOrder},
    {"OwnJobsOneSiteSqlServerRoomsByUser",
     [](Inputs& in) {
         // The spaces are trimmed before the value is quoted: " 2 " gives c.BlockNo='2'.
         in.property = QStringLiteral(" 2 ");
         in.sqlServer = true;
         in.showByType = QStringLiteral("1");
         in.showAddedBy = QStringLiteral("1");
     },
     kSelSite +
         " FROM tbJobMaster AS a, tbJobDetail AS b,Room AS c where a.sJobType=b.sJobType AND a.sRoomNo=c.RoomNo AND "
         "a.dtAddedDate between '2024-03-05 00:00:00.000' and '2024-03-06 23:59:59.000'" +
         kV + " and (c.BlockNo='2')" + kTypes +
         " AND a.sGuestCode <> 'CommonArea' AND (a.sAddedBy = 'op1' OR a.sAddedBy='[System]')" + kOrder},
    {"QuotesAreDoubledAndAnEmptyTypeFilterIsLeftOut",
     [](Inputs& in) {
         in.userID = QStringLiteral("o'brien");
         in.userDept = QStringLiteral("Chef's");
         // With no filter the whole " and (...)" piece goes, not just its contents.
         in.userJobTypeFilter.clear();
         in.showByType = QStringLiteral("2");
         in.showAddedBy = QStringLiteral("2");
     },
     kSelAll + " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND a.dtAddedDate between " + kJet +
         " and (a.sAssignToUser = 'o''brien' or a.sAssignToDept = 'Chef''s' or a.sAddedBy = 'o''brien' or "
         "a.sAddedUserDept = 'Chef''s' or a.sNotifyUsers like '%^o''brien^%' )"
         " AND a.sGuestCode = 'CommonArea' AND (a.sAddedUserDept = 'Chef''s' OR a.sAddedBy='[System]')" +
         kOrder},
    {"RightsWithoutShowAllPending",
     [](Inputs& in) {
         // With rights the statement is a UNION ALL of tbJobMaster and tbJobMasterSchedule. The
         // own-jobs clause kV moves to the schedule half, and the one ORDER BY closes the whole.
         in.securityJobTypeFilter = kSecurity;
         in.showAllPending = false;
         // The status filter lands in the tbJobMaster half only, after the job types.
         in.userStatusFilter = QStringLiteral("(a.nStatus = 0 OR a.nStatus = 1)");
     },
     kSelAll + " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND a.dtAddedDate between " + kJet +
         kTypes + " AND (a.nStatus = 0 OR a.nStatus = 1)" + " UNION ALL " + kSelAll +
         " FROM tbJobMasterSchedule AS a, tbJobDetail AS b where a.sJobType=b.sJobType" + kV + kTypes + kOrder},
    {"RightsWithPendingAndTimeouts",
     [](Inputs& in) {
         in.securityJobTypeFilter = kSecurity;
         in.showAllIncompleteTimeout = true;
     },
     kSelAll + " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND (a.dtAddedDate between " +
         kJet + kPendingOrTimeout + kTypes + " UNION ALL " + kSelAll +
         " FROM tbJobMasterSchedule AS a, tbJobDetail AS b where a.sJobType=b.sJobType" + kV + kTypes + kOrder},
    {"RightsOnOneSiteWithALongStatusFilter",
     [](Inputs& in) {
         in.securityJobTypeFilter = kSecurity;
         in.property = QStringLiteral("1");
         // This filter is 108 characters long, over the limit of 104 that StatusFilterLengthLimit
         // checks, so the expected text has no trace of it. With a single site chosen, kV is
         // absent from the schedule half as well.
         in.userStatusFilter = QStringLiteral("(a.nStatus = 0 OR a.nStatus = 1 OR a.nStatus = 2 OR a.nStatus = 3 OR "
                                              "a.nTurnAroundTime > 0 OR a.nStatus = 7)");
     },
     kSelSite +
         " FROM tbJobMaster AS a, tbJobDetail AS b,Room AS c where a.sJobType=b.sJobType AND a.sRoomNo=c.RoomNo AND "
         "(a.dtAddedDate between " +
         kJet + kPendingOnly + " and (c.BlockNo='1')" + kTypes + " UNION ALL " + kSelSite +
         " FROM tbJobMasterSchedule AS a, tbJobDetail AS b,Room AS c where a.sJobType=b.sJobType AND "
         "a.sRoomNo=c.RoomNo and (c.BlockNo='1')" +
         kTypes + kOrder},
};

INSTANTIATE_TEST_SUITE_P(Families, JobListStatement, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(JobListStatementPieces, StatusFilterLengthLimit)
{
    Inputs in = Base();
    in.securityJobTypeFilter = kSecurity;
    in.userStatusFilter = QString(104, QLatin1Char('x'));
    EXPECT_TRUE(JobListQuery::BuildStatement(in).contains(QStringLiteral(" AND ") + in.userStatusFilter));
    // One character past the limit the filter is left out; at 104 it still went in whole behind "
    // AND ".
    in.userStatusFilter = QString(105, QLatin1Char('x'));
    EXPECT_FALSE(JobListQuery::BuildStatement(in).contains(in.userStatusFilter));
}

} // namespace test_joblistquery
