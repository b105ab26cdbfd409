// The follow-up dialog's rules without a window: the status list, the extension's reading and
// arithmetic, and the statements of each status in both dialects.
#include "joblookup/followuprules.h"
#include "serverlink/jobstatements.h"

#include "testsupport.h"

#include <QDateTime>

namespace F = FollowUpRules;

namespace {

// Builds the change the tests start from: job 10003, a fixed moment and a text awkward on purpose.
// The status serves both as the code and as the index into the full status list, so this works
// only while entry n of that list begins with n. The afternoon hour matters: 14:05:09 reads
// differently in the 24-hour and 12-hour date literals.
F::FollowUpChange Change(int status, bool sqlServer)
{
    F::FollowUpChange c;
    c.jobNo = 10003;
    c.user = QStringLiteral("operator");
    c.now = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
    c.sqlServer = sqlServer;
    c.status = status;
    // An empty current status yields the full list of five. Status 4 picks "4 - Extended", and the
    // word kept is "Extended".
    c.statusWord = F::StatusWord(F::StatusEntries(QString()).at(status));
    // The apostrophe must come out doubled and the bar must vanish. The spaces on both sides of
    // the bar stay, so expected remarks hold two spaces between "towels" and "delivered".
    c.text = QStringLiteral("Guest's towels | delivered");
    return c;
}

// Character 6 separates the statements of a batch. A stray separator, even a trailing one, gives
// an extra piece and fails the comparisons of whole lists.
QStringList Statements(const QString& batch) { return batch.split(QChar(6)); }

} // namespace

// The match on "Completed" is exact: another case or a trailing space still gets all five entries,
// as does an empty status.
TEST(FollowUpRules, StatusListOffersOnlyCompletionForACompletedJob)
{
    EXPECT_EQ(F::StatusEntries(QStringLiteral("Completed")), QStringList{QStringLiteral("0 - Completed")});
    const QStringList all{QStringLiteral("0 - Completed"), QStringLiteral("1 - Opened"), QStringLiteral("2 - Pending"),
                          QStringLiteral("3 - Cancelled"), QStringLiteral("4 - Extended")};
    for (const char* status : {"", "Opened", "completed", "Completed ", "Time-out"})
        EXPECT_EQ(F::StatusEntries(QLatin1String(status)), all) << status;
    EXPECT_EQ(F::StatusWord(QStringLiteral("4 - Extended")), QStringLiteral("Extended"));
}

// A hyphen without spaces belongs to the number, so "60-3101" survives whole. An entry with two
// spaced hyphens is cut at the first one, and outer spaces go: " R7 - Ben Tan - nights" gives
// "R7".
TEST(FollowUpRules, RunnerIdKeepsCallingNumbersWhole)
{
    const struct {
        const char* entry;
        const char* id;
    } cases[] = {{"60-3101 - Aisha Rahman", "60-3101"},
                 {" R7 - Ben Tan - nights", "R7"},
                 {"60-3101", "60-3101"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(F::RunnerIdOf(QLatin1String(c.entry)), QLatin1String(c.id)) << c.entry;
}

// The total is days * 1440 + hours * 60 + minutes: 10, 23 and 59 make 14400 + 1380 + 59 = 15839.
// The largest whole number of days that fits is 1491308, which makes 2147483520, just 127 below
// the 32-bit limit.
TEST(FollowUpRules, ExtensionIsReadAsWholeNumbersIn32Bits)
{
    const struct {
        const char *day, *hour, *minute;
        bool ok;
        // Compared only when the reading succeeds; the zeros in the refused rows are fillers.
        qint32 total;
    } cases[] = {
        {"0", "0", "0", true, 0},
        {"10", "23", "59", true, 15839},
        {"23", "0", "0", true, 33120},   // 16-bit arithmetic overflowed here
        {"365", "0", "0", true, 525600}, // a year
        {" 1 ", "2", "30", true, 1590},
        {"1491308", "0", "0", true, 2147483520},
        {"1491309", "0", "0", false, 0}, // beyond 32 bits in minutes
        {"0", "0", "2147483648", false, 0},
        {"abc", "0", "0", false, 0},
        {"-1", "0", "0", false, 0},
        {"1.5", "0", "0", false, 0},
        {"", "0", "0", false, 0},
        {"1", "&H10", "0", false, 0},
    };
    for (const auto& c : cases) {
        F::Extension e;
        // Declared anew for each row, so a message left by an earlier refusal cannot satisfy the
        // check for this one.
        QString problem;
        const bool ok = F::ReadExtension(QLatin1String(c.day), QLatin1String(c.hour), QLatin1String(c.minute), &e,
                                         &problem);
        EXPECT_EQ(ok, c.ok) << c.day << "/" << c.hour << "/" << c.minute;
        if (c.ok)
            EXPECT_EQ(e.total, c.total) << c.day;
        else
            EXPECT_FALSE(problem.isEmpty());
    }
}

// 23 days, 1 hour and 5 minutes are 33120 + 60 + 5 = 33185 minutes. The same amount moves the
// expiry over the year's end, from 13 December 10:00 to 5 January 11:05, and is added to the
// turnaround of 30.
TEST(FollowUpRules, ExtendingAddsMinutesToExpiryAndTurnaround)
{
    F::JobTimes now{QDateTime(QDate(2026, 12, 13), QTime(10, 0)), 30};
    F::Extension e;
    ASSERT_TRUE(F::ReadExtension(QStringLiteral("23"), QStringLiteral("1"), QStringLiteral("5"), &e, nullptr));
    F::JobTimes out;
    ASSERT_TRUE(F::Extend(now, e, &out, nullptr));
    EXPECT_EQ(out.nextExpire, QDateTime(QDate(2027, 1, 5), QTime(11, 5)));
    EXPECT_EQ(out.turnaround, 30 + 33185);

    QString problem;
    // A job without a valid expiry has nothing to extend from, so it is refused with a message.
    EXPECT_FALSE(F::Extend(F::JobTimes{QDateTime(), 0}, e, &out, &problem));
    EXPECT_FALSE(problem.isEmpty());
    // The extension alone fits in 32 bits, but 2147483520 + 1000 passes the limit of 2147483647 by
    // 873. Reading an extension successfully is therefore no promise that it can be applied.
    F::Extension huge;
    ASSERT_TRUE(F::ReadExtension(QStringLiteral("1491308"), QStringLiteral("0"), QStringLiteral("0"), &huge, nullptr));
    EXPECT_FALSE(F::Extend(F::JobTimes{now.nextExpire, 1000}, huge, &out, &problem)); // turnaround overflows
}

// Whole statements are compared, spaces included, so any change in the SQL's wording or order
// shows up here. The follow-up insert comes first, then the updates of the job row.
TEST(FollowUpRules, BatchOfEachStatusInTheServerDialect)
{
    // The part of the insert shared by all statuses. It stops just before the status code, which
    // each case adds together with its remark.
    const QString insertHead = QStringLiteral(
        "INSERT into tbJobFollowUp (nJobId, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) values (10003,'operator',"
        "'2026-12-13 14:05:09.000',");
    // After the status word the remark carries the user between double asterisks, then the cleaned
    // text. The closing 0 is the value for nIsNew.
    const QString remarkTail = QStringLiteral(" ** operator ** Guest''s towels  delivered',0)");

    F::FollowUpChange opened = Change(F::Opened, true);
    EXPECT_EQ(Statements(F::BuildFollowUpBatch(opened)),
              (QStringList{insertHead + QStringLiteral("1,N'Opened") + remarkTail,
                           QStringLiteral("update tbJobMaster set nStatus = 1, nIsNew = 0 where nJobID = 10003 AND "
                                          "nStatus <> 7")}));

    // Cancelling takes two updates with conditions that exclude each other. A job already at 7 or
    // 3 keeps its status and only gets the settling fields; any other status is set to 3 as well.
    // The chosen runner becomes the settler, with the apostrophe doubled.
    F::FollowUpChange cancelled = Change(F::Cancelled, true);
    cancelled.runnerId = QStringLiteral("60-31'01");
    EXPECT_EQ(Statements(F::BuildFollowUpBatch(cancelled)),
              (QStringList{insertHead + QStringLiteral("3,N'Cancelled") + remarkTail,
                           QStringLiteral("update tbJobMaster set nIsNew = 0, dtSettledDate = '2026-12-13 "
                                          "14:05:09.000', sSettledBy = '60-31''01'  where nJobID = 10003 AND "
                                          "(nStatus = 7 or nStatus =3) "),
                           QStringLiteral("update tbJobMaster set nStatus = 3, nIsNew = 0, dtSettledDate = "
                                          "'2026-12-13 14:05:09.000', sSettledBy = '60-31''01'  where nJobID = 10003 "
                                          "AND (nStatus <> 7 AND nStatus <> 3)")}));

    F::FollowUpChange completed = Change(F::Completed, true);
    EXPECT_TRUE(F::BuildFollowUpBatch(completed).contains(QStringLiteral("sSettledBy = 'operator'")))
        << "no runner chosen: the user settled it";

    // The two parts of an extension are used separately: ext supplies the words "1 day 2 hour 30
    // min", while extended supplies the new turnaround and expiry as they stand. A caller must
    // fill both consistently, as here: 30 + 1590 = 1620.
    F::FollowUpChange extended = Change(F::Extended, true);
    ASSERT_TRUE(F::ReadExtension(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("30"), &extended.ext, nullptr));
    extended.extended = {QDateTime(QDate(2026, 12, 14), QTime(16, 35)), 1620};
    EXPECT_EQ(Statements(F::BuildFollowUpBatch(extended)),
              (QStringList{insertHead + QStringLiteral("4,N'Extended ** operator ** 1 day 2 hour 30 min Guest''s "
                                                       "towels  delivered',0)"),
                           QStringLiteral("update tbJobMaster set nStatus = 4, nIsNew = 0,nTurnAroundTime =1620,"
                                          "dtNextExpire = '2026-12-14 16:35:00.000' where nJobID = 10003 AND "
                                          "nStatus <> 7")}));
}

// Once the seen state is marked known, exactly two statements go in front and the rest stays the
// same. The other tests leave it unmarked and so get the bare statements.
TEST(FollowUpRules, TheBatchBeginsWithTheGuardOfTheJobAsTheDialogSawIt)
{
    F::FollowUpChange c = Change(F::Cancelled, true);
    const QStringList unguarded = Statements(F::BuildFollowUpBatch(c));
    c.seen.known = true;
    c.seen.status = QStringLiteral("2");
    const QStringList guarded = Statements(F::BuildFollowUpBatch(c));
    // Stops the test on a wrong count, before the positions below are read.
    ASSERT_EQ(guarded.size(), unguarded.size() + 2);
    EXPECT_EQ(guarded.first(), JobStatements::JobRowLock(10003)) << "the job row's lock comes first";
    EXPECT_EQ(guarded.at(1), JobStatements::JobAsSeenGuard(10003, c.seen, true));
    EXPECT_EQ(guarded.mid(2), unguarded) << "the statements themselves are as before";
}

// Here dates stand between # signs with a month name and a 12-hour clock, so 14:05:09 becomes
// 02:05:09 PM, and the remark has no N prefix. With the text cleared, the remark is a single space
// without a status word.
TEST(FollowUpRules, BatchInTheDesktopDialectWritesItsOwnLiterals)
{
    F::FollowUpChange extended = Change(F::Extended, false);
    extended.text.clear();
    extended.extended = {QDateTime(QDate(2026, 12, 14), QTime(16, 35)), 45};
    EXPECT_EQ(Statements(F::BuildFollowUpBatch(extended)),
              (QStringList{QStringLiteral("INSERT into tbJobFollowUp (nJobId, sAddedBy, dtAddedDate, nStatus, "
                                          "sRemarks, nIsNew) values (10003,'operator',#13/Dec/2026 02:05:09 PM#,4,"
                                          "' ',0)"),
                           QStringLiteral("update tbJobMaster set nStatus = 4, nIsNew = 0,nTurnAroundTime =45,"
                                          "dtNextExpire = #14/Dec/2026 04:35:00 PM# where nJobID = 10003 AND "
                                          "nStatus <> 7")}));
}

// Text, user and runner each carry a character that has a meaning in the batch. A surviving
// character 6 would raise the count above the three statements a completion needs.
TEST(FollowUpRules, NoTextCanAddAStatementOrAFrameField)
{
    F::FollowUpChange c = Change(F::Completed, true);
    c.text = QStringLiteral("a'); delete from tbJobMaster; --") + QChar(6) + QStringLiteral("drop|x") + QChar(3);
    c.user = QStringLiteral("op'") + QChar(2);
    c.runnerId = QStringLiteral("r") + QChar(6) + QStringLiteral("update tbJobMaster set nStatus=9");
    const QString batch = F::BuildFollowUpBatch(c);
    EXPECT_EQ(Statements(batch).size(), 3);
    EXPECT_FALSE(batch.contains(u'|'));
    // Character 6 is left out of this loop because the batch itself uses it between statements;
    // the count above covers it.
    for (ushort code = 2; code <= 5; ++code)
        EXPECT_FALSE(batch.contains(QChar(code))) << code;
    // The words are kept, not filtered. The doubled apostrophe is what holds them inside the
    // quoted remark.
    EXPECT_TRUE(batch.contains(QStringLiteral("a''); delete from tbJobMaster; --")));
    EXPECT_EQ(F::RequestTitle(10003), QStringLiteral("Add FollowUp for Job : 10003"));
}

// The count finds the saved row by job, user, moment and status. If either side cleaned or
// formatted a value differently, a row that was saved would not be counted.
TEST(FollowUpRules, TheSavedCountLooksForTheInsertByItsNaturalKey)
{
    for (const bool sqlServer : {true, false}) {
        F::FollowUpChange c = Change(F::Completed, sqlServer);
        c.user = QStringLiteral("O'Hara|x");
        // The insert is first only because no seen state is set; with the guard, two statements
        // would precede it.
        const QString insert = Statements(F::BuildFollowUpBatch(c)).first();
        const QString count = F::SavedCountSql(c);
        EXPECT_TRUE(
            count.startsWith(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = 10003 and ")))
            << count.toStdString();
        // The same user, moment and status the insert writes, made safe the same way.
        const QString moment = F::DateLiteral(c.now, sqlServer);
        EXPECT_TRUE(insert.contains(QStringLiteral("'O''Harax',") + moment + QStringLiteral(",0,")))
            << insert.toStdString();
        EXPECT_TRUE(count.contains(QStringLiteral("sAddedBy = 'O''Harax'"))) << count.toStdString();
        EXPECT_TRUE(count.contains(QStringLiteral("dtAddedDate = ") + moment)) << count.toStdString();
        EXPECT_TRUE(count.endsWith(QStringLiteral(" and nStatus = 0"))) << count.toStdString();
        // Without a separator the count stays a single statement.
        EXPECT_FALSE(count.contains(QChar(6)));
    }
}
