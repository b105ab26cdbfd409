// The query window's statements and checks: the lists, the room tree's and the groupings'
// statements in both dialects, the job-type condition, the job number a search may send, the
// location id of an entry, and what counts as the same room.
#include "joblookup/queryrules.h"

#include "testsupport.h"

namespace R = QueryRules;

namespace {

// Both days count in full: the statements below run from 00:00:00 on the first to 23:59:59 on the
// second, so a job added late on 31 May is still found.
const QDate kStart(2025, 5, 1);
const QDate kEnd(2025, 5, 31);

} // namespace

// The texts are compared whole, so the blank at the end of the floor statement counts too.
// LocationsSql takes the property first and the floor second, and an asterisk leaves that
// condition out. With both given, the floor condition comes first. A quote inside a value is
// doubled, so the floor G' is written as 'G'''.
TEST(QueryRules, ListStatementsQuoteWhatTheOperatorPicked)
{
    const struct {
        QString got;
        QString want;
    } cases[] = {
        {R::PropertiesSql(), "select nBlock,BlockDesc from BlockNo order by nBlock"},
        {R::FloorsSql("Harbour Tower"),
         "select distinct Floor from tbLocation where sProperty ='Harbour Tower' order by Floor "},
        {R::FloorsSql("O'Hara Wing"),
         "select distinct Floor from tbLocation where sProperty ='O''Hara Wing' order by Floor "},
        {R::LocationsSql("*", "*"), "select LocationID,Floor,Location from tbLocation order by Floor"},
        {R::LocationsSql("*", "G'"),
         "select LocationID,Floor,Location from tbLocation where Floor='G''' order by Floor"},
        {R::LocationsSql("Garden Wing", "*"),
         "select LocationID,Floor,Location from tbLocation where sProperty='Garden Wing' order by Floor"},
        {R::LocationsSql("Garden Wing", "2"), "select LocationID,Floor,Location from tbLocation where "
                                              "Floor='2' AND sProperty='Garden Wing' order by Floor"},
        {R::JobTypesSql(), "select distinct sJobType,description from tbJobDetail order by sJobType"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// The two kinds of entry are joined differently: a location by a bare dash, a job type by a dash
// with blanks around it, and both have their parts trimmed first. LocationIdOf goes the other way
// and returns the trimmed text before the dash. Without a dash the whole entry is the id, and an
// entry that starts with the dash has an empty one.
TEST(QueryRules, EntriesAndTheLocationIdOfAnEntry)
{
    EXPECT_EQ(R::LocationEntry(" 1L01 ", " Main Lobby "), "1L01-Main Lobby");
    EXPECT_EQ(R::JobTypeEntry("001 ", " Housekeeping"), "001 - Housekeeping");
    const struct {
        const char* entry;
        const char* id;
    } cases[] = {
        {"1L01-Main Lobby", "1L01"},
        {"  1L01 - Main Lobby ", "1L01"},
        {"NoDash", "NoDash"},
        {"-Lobby", ""},
        {"", ""},
        {"O'Hara-Bar", "O'Hara"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::LocationIdOf(QString::fromUtf8(c.entry)), QString::fromUtf8(c.id)) << c.entry;
}

// Accepted numbers run from 1 to 2147483647, the largest signed 32-bit value, so 2147483648 is
// refused. Blanks around the number and leading zeros are dropped: 0010001 becomes 10001. Signs,
// exponents, separators, hex notation and digits of other scripts are refused, and blank input
// gets a message of its own.
TEST(QueryRules, AJobNumberIsAWholeNumberOrRefused)
{
    const struct {
        const char* typed;
        const char* number; // "" = refused
        const char* why;    // the start of the refusal
    } cases[] = {
        {"10001", "10001", ""},
        {"  10001 ", "10001", ""},
        {"0010001", "10001", ""},
        {"2147483647", "2147483647", ""},
        {"", "", "Please input the job ID!"},
        {"   ", "", "Please input the job ID!"},
        {"0", "", "The job ID is a number"},
        {"-5", "", "The job ID is a number"},
        {"2147483648", "", "The job ID is a number"},
        {"99999999999", "", "The job ID is a number"},
        {"1e3", "", "The job ID is a number"},
        {"&H10", "", "The job ID is a number"},
        {"1,000", "", "The job ID is a number"},
        {"10.5", "", "The job ID is a number"},
        {"1 OR 1=1", "", "The job ID is a number"},
        {"1; delete from tbJobMaster", "", "The job ID is a number"},
        {"10001'--", "", "The job ID is a number"},
        {"\xd9\xa1\xd9\xa2", "", "The job ID is a number"}, // Arabic-Indic digits
    };
    for (const auto& c : cases) {
        // The text is filled beforehand so that an accepted number has to clear it. If JobNumberOf
        // left it alone on success, a message from an earlier try could stay with the caller.
        QString why = QStringLiteral("untouched");
        EXPECT_EQ(R::JobNumberOf(QString::fromUtf8(c.typed), &why), QString::fromUtf8(c.number)) << c.typed;
        if (*c.number)
            EXPECT_TRUE(why.isEmpty()) << c.typed;
        else
            EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.why))) << c.typed << " -> " << why.toStdString();
    }
}

// Only blanks at the end are ignored. A leading blank makes another room, and so does a trailing
// tab, which is not counted as a blank.
TEST(QueryRules, TheSameRoomWithoutRegardToCaseOrTrailingBlanks)
{
    const struct {
        const char* stored;
        const char* searched;
        bool same;
    } cases[] = {
        {"1101", "1101", true},      {"1101  ", "1101", true},
        {"1101", "1101 ", true},     {"lobby", "LOBBY", true},
        {"Lobby ", "LOBBY  ", true}, {" 1101", "1101", false},
        {"1101", "1102", false},     {"", "", true},
        {"1101\t", "1101", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::SameValue(QString::fromUtf8(c.stored), QString::fromUtf8(c.searched)), c.same)
            << c.stored << "|" << c.searched;
    // The text for the statement follows the same rule as SameValue: trailing blanks go, leading
    // ones stay because they tell rooms apart.
    EXPECT_EQ(R::RoomForStatement("1101  "), "1101");
    EXPECT_EQ(R::RoomForStatement("  1101"), "  1101");
}

// No type ticked and all types ticked both give an empty condition, which leaves the search open
// to every type. Only a real choice is written out, as a list joined by or inside parentheses,
// with its own leading And so that it can be appended to a where clause.
TEST(QueryRules, JobTypeConditionOnlyWhenSomeButNotAllAreTicked)
{
    const QList<R::JobTypeItem> none{
        {"001 - Housekeeping", false}, {"002 - Engineering", false}, {"003 - F&B", false}};
    QList<R::JobTypeItem> two = none;
    // Ticking the first and third leaves a gap, so the expected text shows that the unticked 002
    // is skipped and that or stands only between the chosen codes. The list is a copy, so none
    // keeps its unticked items for the lists made after it.
    two[0].ticked = two[2].ticked = true;
    QList<R::JobTypeItem> all = none;
    for (R::JobTypeItem& i : all)
        i.ticked = true;
    QList<R::JobTypeItem> one = none;
    one[1].ticked = true;
    // The code is the part before the dash, trimmed, with quotes doubled: 0'1 - Odd gives '0''1'.
    // The second item stays unticked on purpose; with it ticked too, all would be chosen and the
    // condition would be empty.
    const QList<R::JobTypeItem> quoted{{"0'1 - Odd", true}, {"002 - Engineering", false}};
    // An entry without a dash is used whole after trimming, so " 004 " gives '004'.
    const QList<R::JobTypeItem> noDash{{" 004 ", true}, {"005 - Concierge", false}};
    EXPECT_EQ(R::JobTypeCondition({}), "");
    EXPECT_EQ(R::JobTypeCondition(none), "");
    EXPECT_EQ(R::JobTypeCondition(all), "");
    EXPECT_EQ(R::JobTypeCondition(two), " And  (sJobType = '001' or sJobType = '003' )");
    EXPECT_EQ(R::JobTypeCondition(one), " And  (sJobType = '002' )");
    EXPECT_EQ(R::JobTypeCondition(quoted), " And  (sJobType = '0''1' )");
    EXPECT_EQ(R::JobTypeCondition(noDash), " And  (sJobType = '004' )");
}

// The flag picks the dialect: false writes dates between number signs with the month's name, true
// writes quoted timestamps in year-month-day order with milliseconds.
TEST(QueryRules, RoomTreeStatementsInBothDialects)
{
    const R::RoomStatements jet = R::RoomTreeSql("1101", kStart, kEnd, false, "");
    EXPECT_EQ(jet.jobs,
              "select nJobId, dtAddedDate, nStatus, sRoomNo, sExtNo, sGuestCode, sGuestName, sRemarks, "
              "sAssignToDept, sAssignToUser  from tbJobMaster  where sRoomno='1101' AND dtAddedDate between "
              "#01/May/2025 00:00:00# and #31/May/2025 23:59:59# ");
    // The room and the dates are tested on the job in the inner select, not on the reminder. A
    // reminder added after the last day therefore still comes along with its job, and the history
    // rows belong to the same jobs that the first statement fetches. BuildRoomTree needs this,
    // because a history row whose job is not in the tree stops the build.
    EXPECT_EQ(
        jet.reminders,
        "select JobReminderIdx, nJobId, dtAddedDate, nStatus, sRemarks from tbJobReminder where nJobId in ( "
        "select nJobId from tbJobMaster where sRoomno='1101' AND dtAddedDate between #01/May/2025 00:00:00# "
        "and "
        "#31/May/2025 23:59:59#  ) order by dtAddedDate ");
    EXPECT_EQ(
        jet.followUps,
        "select FollowUpIdx, nJobId, dtAddedDate, nStatus, sRemarks from tbJobFollowUp where nJobId in ( "
        "select nJobId from tbJobMaster where sRoomno='1101' AND dtAddedDate between #01/May/2025 00:00:00# "
        "and "
        "#31/May/2025 23:59:59#  ) order by dtAddedDate ");
    const QString types = " And  (sJobType = '001' or sJobType = '003' )";
    const R::RoomStatements sql = R::RoomTreeSql("1101", kStart, kEnd, true, types);
    EXPECT_TRUE(sql.jobs.endsWith("between '2025-05-01 00:00:00.000' and '2025-05-31 23:59:59.000' " + types))
        << sql.jobs.toStdString();
    // The job-type condition has to stand inside the inner select, before the closing parenthesis,
    // since it filters the jobs and not the history rows. Checking the end of the text pins that
    // place.
    EXPECT_TRUE(sql.reminders.endsWith("'2025-05-31 23:59:59.000' " + types + " ) order by dtAddedDate "));
    EXPECT_TRUE(sql.followUps.endsWith("'2025-05-31 23:59:59.000' " + types + " ) order by dtAddedDate "));
}

// Each quote in the room is doubled, so the text stays one literal whatever it holds. A room of
// two quotes becomes four, and with the enclosing pair six.
TEST(QueryRules, RoomTextsGoInQuoteDoubledWithoutTrailingBlanks)
{
    const struct {
        const char* room;
        const char* inStatement;
    } cases[] = {
        {"O'Brien Suite", "sRoomno='O''Brien Suite'"},
        {"1101' or '1'='1", "sRoomno='1101'' or ''1''=''1'"},
        {"x'; delete from tbJobMaster; --", "sRoomno='x''; delete from tbJobMaster; --'"},
        {"1101   ", "sRoomno='1101'"},
        {"''", "sRoomno=''''''"},
    };
    for (const auto& c : cases) {
        const R::RoomStatements sql = R::RoomTreeSql(QString::fromUtf8(c.room), kStart, kEnd, false, "");
        // All three statements carry the room, so each is checked. The search text runs on into
        // the date condition, which shows that the literal ends where it should.
        for (const QString& s : {sql.jobs, sql.reminders, sql.followUps})
            EXPECT_TRUE(s.contains(QString::fromUtf8(c.inStatement) + " AND dtAddedDate between"))
                << s.toStdString();
    }
}

// The levels statement supplies the values to group by, and the other three fetch what hangs under
// them. For departments the test for a non-empty value is repeated in the jobs and reminders
// statements, so that a job without a department, which has no level to hang under, is not fetched
// either.
TEST(QueryRules, GroupingStatements)
{
    const R::GroupStatements dept = R::GroupTreeSql(R::Grouping::DeptAssigned, kStart, kEnd, false);
    EXPECT_EQ(dept.levels,
              "select Distinct(sAssignToDept) from tbJobMaster where dtAddedDate between #01/May/2025 "
              "00:00:00# and #31/May/2025 23:59:59#  and sAssignToDept <>  '' order by sAssignToDept ");
    EXPECT_EQ(dept.jobs,
              "select nJobId, dtAddedDate, nStatus, sRoomNo, sExtNo, sGuestCode, sGuestName, sRemarks, "
              "sAssignToDept, sAssignToUser  from tbJobMaster  where dtAddedDate between #01/May/2025 "
              "00:00:00# and #31/May/2025 23:59:59#  and sAssignToDept <> '' ");
    EXPECT_EQ(
        dept.reminders,
        "select JobReminderIdx, nJobId, dtAddedDate, nStatus, sRemarks from tbJobReminder where nJobId in ( "
        "select nJobId from tbJobMaster  where dtAddedDate between #01/May/2025 00:00:00# and #31/May/2025 "
        "23:59:59#  and sAssignToDept <> ''   ) order by dtAddedDate ");
    // The extra condition brings its own leading and. It must come before the order by in the
    // levels statement and inside the inner select of the follow-ups.
    const R::GroupStatements ext =
        R::GroupTreeSql(R::Grouping::ExtNo, kStart, kEnd, true, " and nStatus = 1");
    EXPECT_EQ(ext.levels, "select Distinct(sExtNo) from tbJobMaster where dtAddedDate between '2025-05-01 "
                          "00:00:00.000' and '2025-05-31 23:59:59.000'  and nStatus = 1 order by sExtNo ");
    EXPECT_EQ(
        ext.followUps,
        "select FollowUpIdx, nJobId, dtAddedDate, nStatus, sRemarks from tbJobFollowUp where nJobId in ( "
        "select nJobId from tbJobMaster where dtAddedDate between '2025-05-01 00:00:00.000' and '2025-05-31 "
        "23:59:59.000'  and nStatus = 1 ) order by dtAddedDate ");
    // Formatting to the day makes all times of one day a single level. The order by repeats the
    // formatted expression, because a distinct select can only be sorted by what it selects.
    const R::GroupStatements date = R::GroupTreeSql(R::Grouping::DateAdded, kStart, kEnd, false);
    EXPECT_EQ(date.levels,
              "select Distinct(Format(dtAddedDate,\"dd/mmm/yyyy\")) as dtAddedDate from tbJobMaster "
              "where dtAddedDate between #01/May/2025 00:00:00# and #31/May/2025 23:59:59#  order by "
              "Format(dtAddedDate,\"dd/mmm/yyyy\") ");
    EXPECT_TRUE(
        date.jobs.startsWith("select nJobId, dtAddedDate, nStatus, sRoomNo, sExtNo, sGuestCode, sGuestName, "
                             "sRemarks, sAssignToDept, sAssignToUser from tbJobMaster  where"));
    // The server's form: a date, not the desktop database's Format with a double-quoted pattern.
    const R::GroupStatements serverDate = R::GroupTreeSql(R::Grouping::DateAdded, kStart, kEnd, true);
    EXPECT_EQ(serverDate.levels,
              "select Distinct(CAST(dtAddedDate AS date)) as dtAddedDate from tbJobMaster where dtAddedDate "
              "between '2025-05-01 00:00:00.000' and '2025-05-31 23:59:59.000'  order by CAST(dtAddedDate AS "
              "date) ");
    EXPECT_FALSE(serverDate.levels.contains(u'"'));
    // The level field is a position counted from 0 in the jobs statement's column list, where
    // sAssignToUser is the tenth column. Changing the order of those columns means changing these
    // positions as well.
    EXPECT_EQ(R::LayoutOf(R::Grouping::AgentAssigned).levelField, 9);
    EXPECT_EQ(R::LayoutOf(R::Grouping::GuestCode).rootCaption, "Query by Guest Code");
}

// Positions -1 and 0 leave the status open. For the others the number is read from the entry's
// text before the dash, not from the position: position 3 with a text that is no number gives 0.
TEST(QueryRules, StatusConditionOfTheGroupings)
{
    EXPECT_EQ(R::StatusCondition(-1, ""), "");
    EXPECT_EQ(R::StatusCondition(0, "0 - Completed"), "");
    EXPECT_EQ(R::StatusCondition(2, "2 - Pending"), " and nStatus = 2");
    EXPECT_EQ(R::StatusCondition(3, "1 or 1=1 - x"), " and nStatus = 0");
}

// Both notations end up as day/month/year without the time, and the 13th can only be a day, so a
// swap with the month would show. Text that cannot be read as a date is returned as it came.
TEST(QueryRules, DayTextOfANode)
{
    EXPECT_EQ(R::DayText("13/05/2025 12:28:00 PM"), "13/05/2025");
    EXPECT_EQ(R::DayText("2025-05-13 12:28:00"), "13/05/2025");
    EXPECT_EQ(R::DayText("not a date"), "not a date");
    EXPECT_EQ(R::DayText(""), "");
}
