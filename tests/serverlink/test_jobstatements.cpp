// The statements and frames of the job save and the follow-up commands, as exact text.
#include "foundation/sqldialect.h"
#include "serverlink/jobstatements.h"
#include "qstringprint.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>

using namespace JobStatements;

namespace {

// The 24 columns that the value lists below fill in this order, including the opening of the
// values clause. The uneven blanks are part of the exact text. Three columns hold something other
// than their names suggest: sAssignToDept takes the assignee's name, sAssignToUser the pager and
// sMobileNo the calling number.
const QString kColumns = QStringLiteral("(nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, "
                                        "sGuestCode, sJobType, sGuestName,  nAssignType, "
                                        "sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, "
                                        "sAddedUserDept,sJobCode,sCourtesy,Duration,"
                                        "dtNextExpire,sMobileNo,sOther,sQty,nPicture) values ( ");

// An afternoon time with a one-digit day and month, so zero padding and the 12-hour form both
// show: 14:30:07 in one dialect, 02:30:07PM in the other.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30, 7));
// A morning time on the following day, so a statement that mixed up the scheduled time and the
// present one would not match.
const QDateTime kScheduled(QDate(2024, 3, 6), QTime(9, 15, 0));

// A guest-room job for room 0512, assigned to a runner entry.
JobInsert GuestRoomJob()
{
    // The base that the other job tests copy and then change. Its fields hold plain values;
    // quoting, prefixes and date forms are added by BuildJobInsert.
    JobInsert v;
    v.jobNo = 1001;
    v.added = kNow;
    // Has to agree with minutes below, since both are stored: 14:30:07 plus 15 minutes gives
    // 14:45:07 next to a Duration of 15.
    v.expiry = kNow.addSecs(15 * 60);
    v.user = QStringLiteral("op1");
    v.userDept = QStringLiteral("FO");
    v.room = QStringLiteral("0512");
    v.ext = QStringLiteral("5512");
    v.guestCode = QStringLiteral("G77");
    // The apostrophe shows in each expected text whether the value was doubled to O''Lee.
    v.guestName = QStringLiteral("Ann O'Lee");
    v.jobType = QStringLiteral("00H");
    // Splits into the name "Lobby Runner", the calling number 501 and the pager 701.
    v.assignee = SplitAssignee(QStringLiteral("Lobby Runner || 501 ; 701"));
    JobItemEntry item{QStringLiteral("H01"), QStringLiteral("**Towel"), QStringLiteral("2"), QString(),
                      QString()};
    // Returns "2xTowel " and sets marked, because the description starts with "**". The marker is
    // thus carried by the flag and no longer by the text.
    v.remarksTail = RemarksTail(item, QString(), &v.marked);
    v.jobCode = QStringLiteral("H01");
    v.minutes = 15;
    v.qty = QStringLiteral("2");
    v.sqlServer = true;
    return v;
}

JobInsert ScheduledJob(bool sqlServer)
{
    // Starts from the immediate job, so the guest, the user and the assignee stay the same and the
    // differences lie in the fields set below.
    JobInsert v = GuestRoomJob();
    v.jobNo = 1003;
    v.scheduled = true;
    // A scheduled job stores the time it is due as its added date, and the expiry counts from
    // there: 09:15 plus 30 minutes is 09:45.
    v.added = kScheduled;
    v.expiry = kScheduled.addSecs(30 * 60);
    v.minutes = 30;
    v.jobCode = QStringLiteral("H02");
    v.qty = QStringLiteral("1");
    JobItemEntry item{QStringLiteral("H02"), QStringLiteral("Iron"), QStringLiteral("1"), QString(),
                      QString()};
    // Needed again for the new item: "Iron" has no marker, so this call also clears the flag left
    // by the towel. Remarks of blanks add nothing, which leaves "1xIron ".
    v.remarksTail = RemarksTail(item, QStringLiteral("  "), &v.marked);
    v.sqlServer = sqlServer;
    return v;
}

} // namespace

TEST(JobInsertForms, ImmediateSqlServerGuestRoom)
{
    // On the server the guest's name goes before the remarks with a dash, and the marker moves to
    // the very front: **Ann O'Lee-2xTowel. An immediate job has status 1, and sNotifyUsers stays
    // empty for a guest room.
    EXPECT_EQ(BuildJobInsert(GuestRoomJob()),
              QStringLiteral("insert into tbJobMaster ") + kColumns +
                  QStringLiteral(
                      "1001,'2024-03-05 14:30:07.000','op1', 1,'0512','5512','G77','00H',N'Ann O''Lee',0,"
                      "'Lobby Runner','701',N'**Ann O''Lee-2xTowel ',1,'','FO','H01',0,15,"
                      "'2024-03-05 14:45:07.000','501',N'','2',0)"));
}

TEST(JobInsertForms, ImmediateSqlServerCommonArea)
{
    JobInsert v = GuestRoomJob();
    v.jobNo = 1002;
    v.guestRoom = false;
    // A common area has no extension of its own, so its location code fills both columns.
    v.room = v.ext = QStringLiteral("L01");
    // Not stored as given: the guest code column receives the fixed text CommonArea.
    v.guestCode = QStringLiteral("3");
    // The location's name ends up in front of the remarks, trimmed, as "Pool Deck-"; the guest
    // name column takes the requester instead.
    v.guestName = QStringLiteral("Pool Deck ");
    v.jobType = QStringLiteral("00C");
    v.assignType = 1;
    // Text without "||" serves as name, pager and calling number alike, so TBA appears three times
    // in the values.
    v.assignee = SplitAssignee(QStringLiteral("TBA"));
    JobItemEntry item{QStringLiteral("C10"), QStringLiteral("Cleaning"), QStringLiteral("1"), QString(),
                      QString()};
    v.remarksTail = RemarksTail(item, QStringLiteral(" asap "), &v.marked);
    v.jobCode = QStringLiteral("C10");
    v.minutes = 0;
    // With no minutes the expiry equals the added time, and the expected text repeats the same
    // stamp.
    v.expiry = kNow;
    v.others = QStringLiteral("near bar");
    v.qty = QStringLiteral("1");
    // The first name wins when it is not blank, and it is trimmed to "Mr Tan".
    v.requester = Requester(QStringLiteral("  Mr Tan "), QStringLiteral("ignored"));
    v.property = QStringLiteral("Main Tower");
    // The sOther value is written without the N prefix here, whereas the guest-room form above has
    // N''. The texts are compared exactly, so the prefix is part of what is checked.
    EXPECT_EQ(BuildJobInsert(v),
              QStringLiteral("insert into tbJobMaster ") + kColumns +
                  QStringLiteral(
                      "1002,'2024-03-05 14:30:07.000','op1', 1,'L01','L01','CommonArea','00C',N'Mr Tan',1,"
                      "'TBA','TBA',N'Pool Deck-1xCleaning asap',1,'Main Tower','FO','C10',0,0,"
                      "'2024-03-05 14:30:07.000','TBA','near bar','1',0)"));
}

TEST(JobInsertForms, ScheduledSqlServerGuestRoom)
{
    // Scheduling changes the table and the status, which is 8 instead of 1. The rest of the layout
    // stays as for an immediate job.
    EXPECT_EQ(BuildJobInsert(ScheduledJob(true)),
              QStringLiteral("insert into tbJobMasterSchedule ") + kColumns +
                  QStringLiteral(
                      "1003,'2024-03-06 09:15:00.000','op1', 8,'0512','5512','G77','00H',N'Ann O''Lee',0,"
                      "'Lobby Runner','701',N'Ann O''Lee-1xIron ',1,'','FO','H02',0,30,"
                      "'2024-03-06 09:45:00.000','501','','1',0)"));
}

TEST(JobInsertForms, ScheduledJetIsStoredAsTheServerStoresItsScheduledJobs)
{
    // Status 8, the duration and the expiry, as the server form and the server's own rows.
    EXPECT_EQ(BuildJobInsert(ScheduledJob(false)),
              QStringLiteral("insert into tbJobMasterSchedule ") + kColumns +
                  QStringLiteral(
                      "1003,#06/Mar/2024 09:15:00AM#,'op1', 8,'0512','5512','G77','00H',N'Ann O''Lee',0,"
                      "'Lobby Runner','701','1xIron ',1,'','FO','H02',0,30,#06/Mar/2024 09:45:00AM#,'501',"
                      "N'','1',0)"));
}

TEST(JobInsertForms, ImmediateJetGuestRoom)
{
    JobInsert v = GuestRoomJob();
    v.sqlServer = false;
    // The desktop form writes dates between # signs with a month name, and its guest-room remarks
    // have neither the guest's name nor the "**" marker, although marked is set: just '2xTowel '.
    EXPECT_EQ(
        BuildJobInsert(v),
        QStringLiteral("insert into tbJobMaster ") + kColumns +
            QStringLiteral("1001,#05/Mar/2024 02:30:07PM#,'op1', 1,'0512','5512','G77','00H',N'Ann O''Lee',0,"
                           "'Lobby Runner','701','2xTowel ',1,'','FO','H01',0,15,#05/Mar/2024 02:45:07PM#,"
                           "'501',N'','2',0)"));
}

// A common-area job keeps its requester, its location's name and its property on every road and
// in schedule mode: guest code "CommonArea", the requester as guest name, the location before
// the remarks, the property in sNotifyUsers.
TEST(JobInsertForms, CommonAreaIsStoredAlikeOnEveryRoadAndInScheduleMode)
{
    // Three of the four combinations; the immediate server form of a common area has its own test
    // above. The expected values begin after kColumns.
    struct Case {
        bool sqlServer;
        bool scheduled;
        const char* values;
    } cases[] = {
        {false, false,
         "1001,#05/Mar/2024 02:30:07PM#,'op1', 1,'L01','L01','CommonArea','00H',N'Mr Tan',0,'Lobby "
         "Runner','701',"
         "'**Main Lobby-2xTowel ',1,'Main Tower','FO','H01',0,15,#05/Mar/2024 02:45:07PM#,'501',N'','2',0)"},
        {false, true,
         "1003,#06/Mar/2024 09:15:00AM#,'op1', 8,'L01','L01','CommonArea','00H',N'Mr Tan',0,'Lobby "
         "Runner','701',"
         "'Main Lobby-1xIron ',1,'Main Tower','FO','H02',0,30,#06/Mar/2024 09:45:00AM#,'501',N'','1',0)"},
        {true, true,
         "1003,'2024-03-06 09:15:00.000','op1', 8,'L01','L01','CommonArea','00H',N'Mr Tan',0,'Lobby Runner',"
         "'701',N'Main Lobby-1xIron ',1,'Main Tower','FO','H02',0,30,'2024-03-06 "
         "09:45:00.000','501','','1',0)"},
    };
    for (const Case& c : cases) {
        // The base job decides the number, the dates and the item, so the expected 1001 or 1003
        // follows from it.
        JobInsert v = c.scheduled ? ScheduledJob(c.sqlServer) : GuestRoomJob();
        // GuestRoomJob has set this to true, which would be wrong for the first case.
        v.sqlServer = c.sqlServer;
        v.guestRoom = false;
        v.room = v.ext = QStringLiteral("L01");
        // Differs from the stored CommonArea on purpose, so a guest code passed through unchanged
        // would be noticed.
        v.guestCode = QStringLiteral("G");
        v.guestName = QStringLiteral("Main Lobby");
        // An empty first name falls back to the second, the other way to arrive at "Mr Tan".
        v.requester = Requester(QString(), QStringLiteral("Mr Tan"));
        v.property = QStringLiteral("Main Tower");
        EXPECT_EQ(BuildJobInsert(v), (c.scheduled ? QStringLiteral("insert into tbJobMasterSchedule ")
                                                  : QStringLiteral("insert into tbJobMaster ")) +
                                         kColumns + QString::fromLatin1(c.values))
            << "sqlServer " << c.sqlServer << " scheduled " << c.scheduled;
    }
}

TEST(JobStatementsTest, EachItemCarriesItsOwnAssignType)
{
    // TBA, with or without blanks around it, gives type 1 and another assignee gives 0. With
    // singleList set the result is 0 even for TBA.
    struct Case {
        const char* assignee;
        bool singleList;
        int type;
    } cases[] = {{"TBA", false, 1},    {" TBA ", false, 1}, {"Lobby Runner || 501 ; 701", false, 0},
                 {"Mr Tan", false, 0}, {"TBA", true, 0},    {"Lobby Runner || 501 ; 701", true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(AssignTypeOf(QString::fromLatin1(c.assignee), c.singleList), c.type) << c.assignee;
}

TEST(JobInsertForms, FreeTextCannotBreakTheFrameOrTheStatement)
{
    // The bar separates fields, character 6 separates statements and character 3 ends a frame.
    // Left in a value, each would cut the request short or split it.
    JobInsert v = GuestRoomJob();
    v.guestName = QStringLiteral("Ann|x") + QChar(6) + QStringLiteral("drop table tbJobMaster");
    v.others = QStringLiteral("a|b") + QChar(3) + QStringLiteral("'c");
    const QString s = BuildJobInsert(v);
    EXPECT_FALSE(s.contains(QLatin1Char('|')));
    EXPECT_FALSE(s.contains(QChar(6)));
    EXPECT_FALSE(s.contains(QChar(3)));
    // The characters are taken out, not replaced by blanks: "Ann|x", character 6 and "drop" become
    // "Annxdrop", which remains inside the quoted literal.
    EXPECT_TRUE(s.contains(QStringLiteral("N'Annxdrop table tbJobMaster'")));
    // An apostrophe is kept and doubled, unlike the frame characters.
    EXPECT_TRUE(s.contains(QStringLiteral("N'ab''c'")));
}

TEST(JobStatementsTest, AssigneeParts)
{
    // The text is split at "||" and then at ";", with the calling number before the pager, and the
    // parts are trimmed. Without "||" the whole text serves as all three. The name is cut to 50
    // characters, and single bars inside a part are removed, so "5|01" gives 501.
    struct Case {
        QString text, name, pager, calling;
    } cases[] = {
        {QStringLiteral("Lobby Runner || 501 ; 701"), QStringLiteral("Lobby Runner"), QStringLiteral("701"),
         QStringLiteral("501")},
        {QStringLiteral("TBA"), QStringLiteral("TBA"), QStringLiteral("TBA"), QStringLiteral("TBA")},
        {QStringLiteral(" Front office "), QStringLiteral("Front office"), QStringLiteral("Front office"),
         QStringLiteral("Front office")},
        {QString(60, QLatin1Char('N')) + QStringLiteral(" || 5;7"), QString(50, QLatin1Char('N')),
         QStringLiteral("7"), QStringLiteral("5")},
        {QStringLiteral("Pat|ty || 5|01 ; 7|01"), QStringLiteral("Patty"), QStringLiteral("701"),
         QStringLiteral("501")},
    };
    for (const Case& c : cases) {
        const AssigneeParts p = SplitAssignee(c.text);
        EXPECT_EQ(p.name, c.name) << c.text.toStdString();
        EXPECT_EQ(p.pager, c.pager) << c.text.toStdString();
        EXPECT_EQ(p.calling, c.calling) << c.text.toStdString();
    }
}

// A runner box's text with the "||" of a runner entry but no ";" before a pager is no entry of the
// paging directory: refused at Send naming the box (a job's item, the re-assignment's runner),
// never sent with the whole text as its pager.
TEST(JobStatementsTest, ARunnerEntryWithoutItsPagerIsRefusedNamingTheBox)
{
    // The first two entries lack the ";" and are refused. The accepted ones show that blanks
    // around the separators do not matter and that text without "||", such as TBA, passes.
    const struct {
        const char* runner;
        const char* told; // "" = sent
    } cases[] = {
        {"Ann || 5001", "Runner holds \"|\", which cannot be sent. Remove it and send again."},
        {"Ann || 60-5001", "Runner holds \"|\", which cannot be sent. Remove it and send again."},
        {"Ann || 60-5001;5001", ""},
        {"Ann||60-5001 ; 5001", ""},
        {"TBA", ""},
    };
    for (const auto& c : cases) {
        AssignJobSnapshot f;
        f.cboIndv = QString::fromUtf8(c.runner);
        // The re-assignment has one runner box, so the message alone tells the user where to look.
        EXPECT_EQ(UnsendableText(f), QString::fromUtf8(c.told)) << c.runner;
        JobEntrySnapshot w;
        JobItemEntry item;
        item.code = QStringLiteral("1001");
        item.description = QStringLiteral("Extra Towels");
        item.qty = QStringLiteral("1");
        item.assignee = QString::fromUtf8(c.runner);
        w.items << item;
        // Starts at -1 so that the 0 expected below proves the call has set it to the index of the
        // refused item.
        int refused = -1;
        const QString told = UnsendableText(w, &refused);
        // For a job's item just the presence of a message is compared; the exact wording is
        // checked on the re-assignment above.
        EXPECT_EQ(told.isEmpty(), !*c.told) << c.runner << ": " << told.toStdString();
        if (*c.told)
            EXPECT_EQ(refused, 0) << c.runner;
    }
}

TEST(JobStatementsTest, RemarksTailMarkerAndRequester)
{
    bool marked = false;
    // The blank after the description is there even without remarks, and the expected statements
    // rely on it.
    EXPECT_EQ(RemarksTail({QStringLiteral("H01"), QStringLiteral("**Towel"), QStringLiteral("2"), {}, {}},
                          QString(), &marked),
              QStringLiteral("2xTowel "));
    EXPECT_TRUE(marked);
    // The remarks are trimmed and the quotes stay single, because doubling them is left to the
    // statement builder. Doing it here too would double them twice.
    EXPECT_EQ(RemarksTail({QStringLiteral("H01"), QStringLiteral("Tea 'hot'"), QStringLiteral("1"), {}, {}},
                          QStringLiteral(" now "), &marked),
              QStringLiteral("1xTea 'hot' now"));
    // The flag is written on each call, so the true left by the item before does not carry over.
    EXPECT_FALSE(marked);
    // The fallback name comes back as it is, blanks included; the trimming applies to the first
    // name.
    EXPECT_EQ(Requester(QStringLiteral("   "), QStringLiteral(" Combo ")), QStringLiteral(" Combo "));
    // Limited to 50 characters, like an assignee's name.
    EXPECT_EQ(Requester(QString(70, QLatin1Char('r')), QString()), QString(50, QLatin1Char('r')));
    // The type is the code's leading letter behind two zeros, the value the sample jobs use for
    // H01.
    EXPECT_EQ(JobTypeOf(QStringLiteral("H01")), QStringLiteral("00H"));
}

TEST(JobStatementsTest, QuantityIsANumber)
{
    // The quantity goes into tbJobSent as a bare number without quotes, so text such as "1)" would
    // change the statement and has to be refused. Blanks around the number are accepted because
    // the builder trims them.
    EXPECT_TRUE(ValidQuantity(QStringLiteral("2")));
    EXPECT_TRUE(ValidQuantity(QStringLiteral(" 10 ")));
    EXPECT_FALSE(ValidQuantity(QString()));
    EXPECT_FALSE(ValidQuantity(QStringLiteral("1)")));
    EXPECT_FALSE(ValidQuantity(QStringLiteral("x")));
    // " 2 " is written as 2, while the job code is a quoted text whose apostrophe is doubled.
    EXPECT_EQ(BuildJobSentInsert(1001, QStringLiteral("H'01"), QStringLiteral(" 2 ")),
              QStringLiteral("insert into tbJobSent (nJobID, sJobcode,nQty) values ( 1001,'H''01',2)"));
}

TEST(JobStatementsTest, ExpiryQueriesAndScheduleLog)
{
    // The stored code is trimmed and compared in upper case on both sides, so stray blanks or
    // lower case in the table still match. Just the first expiry level is asked for.
    EXPECT_EQ(ExpiryByCodeSql(QStringLiteral("H01")),
              QStringLiteral(
                  "Select nExpireTimer From tbJobExpireByJob Where upper(ltrim(rtrim(sJobCode))) = upper(N'H01') AND "
                  "nExpireLevel = 1"));
    EXPECT_EQ(
        ExpiryByTypeSql(QStringLiteral("00H")),
        QStringLiteral(
            "SELECT nExpireTimer From tbJobExpireAction WHERE (nExpireLevel = 1) AND (upper(ltrim(rtrim(sJobType))) "
            "= upper(N'00H'))"));
    // Two times go in: the scheduled one as dtAddedDate and the present one as dtCreated. Swapping
    // the arguments would still give a valid statement, which is why the two constants differ. The
    // remarks lose their bar, as in the job insert.
    EXPECT_EQ(BuildScheduleLogInsert(1003, kScheduled, QStringLiteral("op1"), QStringLiteral("0512"),
                                     QStringLiteral("Ann O'Lee"), QStringLiteral("701"),
                                     QStringLiteral("1xIron a|b"), kNow),
              QStringLiteral(
                  "insert into tbJobMasterScheduleLog (nJobID,dtAddedDate,sAddedBy,sRoomNo,sGuestName,"
                  "sAssignToUser, sRemarks,dtCreated,nAction) values (1003,'2024-03-06 09:15:00.000','op1',"
                  "'0512','Ann O''Lee','701',N'1xIron ab','2024-03-05 14:30:07.000',0)"));
}

TEST(JobStatementsTest, NewJobNotices)
{
    const QString S(QChar(2)), E(QChar(3));
    // The last argument decides whether the item code is sent; with true the frame ends in ITEH01.
    EXPECT_EQ(BuildNewJobNotice(QStringLiteral("ST01"), QStringLiteral("op1"),
                                QStringLiteral("Notification for New Job :: 1001"), 9, 1001,
                                QStringLiteral("0"), QStringLiteral("Lobby Runner"), QStringLiteral("701"),
                                QStringLiteral("H01"), true),
              S +
                  QStringLiteral("MNEW|MACST01|UIDop1|INFNotification for New Job :: 1001|CNT9|JOB1001|AST0|"
                                 "ASDLobby Runner|ASU701|ITEH01|") +
                  E);
    // H02 is passed here as well but does not appear, because the flag is false. The bar in the
    // name is removed, so A|B travels as AB and cannot start a new field.
    EXPECT_EQ(
        BuildNewJobNotice(QStringLiteral("ST01"), QStringLiteral("op1"),
                          QStringLiteral("Notification for Schedule Job :: 1003"), 10, 1003,
                          QStringLiteral("1"), QStringLiteral("A|B"), QStringLiteral("7"),
                          QStringLiteral("H02"), false),
        S +
            QStringLiteral("MNEW|MACST01|UIDop1|INFNotification for Schedule Job :: 1003|CNT10|JOB1003|AST1|"
                           "ASDAB|ASU7|") +
            E);
}

TEST(FollowUpStatements, ReassignBatchInBothForms)
{
    // The job as seen is left at its default, so the batch begins directly with the follow-up
    // insert and has no guard in front.
    AssignChange c;
    c.jobNo = 1234;
    c.user = QStringLiteral("op1");
    c.now = kNow;
    c.sqlServer = true;
    c.previous = QStringLiteral("Lobby Runner");
    c.name = QStringLiteral("Sean O'Brien");
    c.pager = QStringLiteral("702");
    c.calling = QStringLiteral("502");
    // Character 6 at the front makes this the second statement of the batch. It contains no date
    // and no prefixed text, so both dialects share it.
    const QString update =
        QString(QChar(6)) +
        QStringLiteral("update tbJobMaster set sAssignToUser='702',sAssignToDept='Sean O''Brien',"
                       "sMobileNo ='502' where nJobID = 1234");
    EXPECT_EQ(
        BuildAssignBatch(c),
        QStringLiteral(
            "INSERT into tbJobFollowUp (nJobId, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) values "
            "(1234,'op1','2024-03-05 14:30:07.000',1,'ReAssign Job 1234 By:op1 From : Lobby Runner "
            "To : Sean O''Brien',0)") +
            update);
    // The dialect changes just the date of the follow-up row. This form has a blank before PM,
    // unlike the dates of the job insert.
    c.sqlServer = false;
    EXPECT_EQ(
        BuildAssignBatch(c),
        QStringLiteral(
            "INSERT into tbJobFollowUp (nJobId, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) values "
            "(1234,'op1',#05/Mar/2024 02:30:07 PM#,1,'ReAssign Job 1234 By:op1 From : Lobby Runner "
            "To : Sean O''Brien',0)") +
            update);
}

TEST(FollowUpStatements, CourtesyInBothForms)
{
    // The status is the feedback's position plus one, so 0 to 3 become 1 to 4.
    struct Case {
        int feedback, status;
    } statuses[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    for (const Case& c : statuses)
        EXPECT_EQ(CourtesyStatus(c.feedback), c.status);

    const QDate day(2024, 3, 5);
    const QTime time(14, 30, 0);
    // The date and the time are stored in separate columns. The agent and the remarks are trimmed,
    // and the apostrophe is doubled.
    EXPECT_EQ(BuildCourtesyInsert(1234, day, time, 4, QStringLiteral(" Amy "),
                                  QStringLiteral("Guest's asleep "), true),
              QStringLiteral("insert into tbCourtesy (JobID,cDate,cTime,Status,Agent,Remarks) values ( "
                             "1234,'2024-03-05','14:30:00.000',4,N'Amy',N'Guest''s asleep')"));
    // The desktop form puts the day first, so 5 March is 05/03/2024, writes the time as its own #
    // literal and leaves out the N prefixes.
    EXPECT_EQ(
        BuildCourtesyInsert(1234, day, time, 1, QStringLiteral("Amy"), QStringLiteral("ok|fine"), false),
        QStringLiteral("insert into tbCourtesy (JobID,cDate,cTime,Status,Agent,Remarks) values ( "
                       "1234,#05/03/2024#,#02:30:00PM#,1,'Amy','okfine')"));
    EXPECT_EQ(BuildCourtesyUpdate(1234, true),
              QStringLiteral("update tbJobMaster set sCourtesy = 1 where nJobID = 1234"));
    // The flag is written as True for the desktop database and as 1 for the server.
    EXPECT_EQ(BuildCourtesyUpdate(1234, false),
              QStringLiteral("update tbJobMaster set sCourtesy = True where nJobID = 1234"));
}

// A batch that changes a job a window saw begins with the guard of the job as seen: an update
// that changes nothing and names the row as seen, so it changes no row once another station
// changed the job, and the request names it ("CHK" "1") as one that must change a row.
TEST(FollowUpStatements, TheJobAsSeenGuardsTheBatch)
{
    JobSeen seen;
    // Without this the values below would be ignored: a default JobSeen yields an empty guard, as
    // the last case shows.
    seen.known = true;
    seen.status = QStringLiteral("1");
    seen.assignedName = QStringLiteral("Sean O'Brien");
    seen.assignedPager = QStringLiteral("702");
    seen.courtesy = QStringLiteral("0");
    // Fits the cases seen with status 1. Status 7 is accepted beside the status seen, so a job
    // that has moved to 7 still passes the guard.
    const QString head = QStringLiteral(
        "update tbJobMaster set nIsNew = nIsNew where nJobID = 1234 and (nStatus = 1 or nStatus = 7)");
    // The first two cases differ in the N prefixes alone. In the settled case the stamp becomes a
    // range of one second, from 10:00:00 up to but not including 10:00:01, so a stored fraction
    // still matches. A called job is tested with <> 0, which holds for whatever nonzero value
    // marks it.
    const struct {
        const char* name;
        JobSeen seen;
        bool sqlServer;
        QString guard;
    } cases[] = {
        {"OpenedOnTheServer", seen, true,
         head + QStringLiteral(
                    " and coalesce(sAssignToDept, '') = N'Sean O''Brien' and coalesce(sAssignToUser, '') "
                    "= N'702' and coalesce(sSettledBy, '') = N'' and dtSettledDate is null and "
                    "coalesce(sCourtesy, 0) = 0")},
        {"OpenedOnTheDesktopDatabase", seen, false,
         head + QStringLiteral(
                    " and coalesce(sAssignToDept, '') = 'Sean O''Brien' and coalesce(sAssignToUser, '') "
                    "= '702' and coalesce(sSettledBy, '') = '' and dtSettledDate is null and "
                    "coalesce(sCourtesy, 0) = 0")},
        {"SettledAndCalled",
         [&] {
             // Works on a copy, because seen is used again for the follow-up batches at the end.
             JobSeen s = seen;
             s.status = QStringLiteral("3");
             s.settledBy = QStringLiteral("3105");
             s.settledDate = QStringLiteral("2024-03-05 10:00:00");
             s.courtesy = QStringLiteral("1");
             return s;
         }(),
         true,
         QStringLiteral(
             "update tbJobMaster set nIsNew = nIsNew where nJobID = 1234 and (nStatus = 3 or nStatus = 7) "
             "and coalesce(sAssignToDept, '') = N'Sean O''Brien' and coalesce(sAssignToUser, '') = N'702' "
             "and coalesce(sSettledBy, '') = N'3105' and dtSettledDate >= '2024-03-05 10:00:00.000' and "
             "dtSettledDate < '2024-03-05 10:00:01.000' and coalesce(sCourtesy, 0) <> 0")},
        {"AValueNoFrameCarriesIsNotNamed",
         [&] {
             JobSeen s = seen;
             // The frame cannot carry the bar, and comparing a stripped name would never match the
             // row, so the name is left out of the guard altogether.
             s.assignedName = QStringLiteral("A|B");
             // An empty status is compared as null, since "nStatus = " with nothing behind it
             // would be no valid statement.
             s.status = QString();
             return s;
         }(),
         true,
         QStringLiteral(
             "update tbJobMaster set nIsNew = nIsNew where nJobID = 1234 and (nStatus is null or nStatus = "
             "7) and coalesce(sAssignToUser, '') = N'702' and coalesce(sSettledBy, '') = N'' and "
             "dtSettledDate is null and coalesce(sCourtesy, 0) = 0")},
        {"NothingSeen", JobSeen{}, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JobAsSeenGuard(1234, c.seen, c.sqlServer), c.guard);
        const QString batch = QStringLiteral("update tbJobMaster set sCourtesy = 1 where nJobID = 1234");
        // The plain row lock goes before the guard. It names the job number alone and so applies
        // whatever another station has changed.
        const QString lock = QStringLiteral("update tbJobMaster set nIsNew = nIsNew where nJobID = 1234");
        // With nothing seen the batch goes out untouched, without the lock too.
        EXPECT_EQ(GuardedBatch(1234, c.seen, c.sqlServer, batch),
                  c.guard.isEmpty() ? batch : lock + QChar(6) + c.guard + QChar(6) + batch);
        EXPECT_EQ(GuardPositions(c.seen), c.guard.isEmpty() ? QString() : QStringLiteral("1,2"));
    }

    // The re-assignment and the courtesy call carry it.
    AssignJobSnapshot assign;
    assign.cboIndv = QStringLiteral("Ben Tan || 502;3102");
    assign.seen = seen;
    // The same text that the loop above spelled out by hand, now taken from its builder.
    const QString lock = JobRowLock(1234);
    // The time is left invalid because just the start of the batch is compared, ahead of the place
    // where a date is written.
    EXPECT_TRUE(BuildAssignBatch(AssignChangeOf(assign, 1234, QStringLiteral("op1"), QDateTime(), true))
                    .startsWith(lock + QChar(6) + cases[0].guard + QChar(6) + QStringLiteral("INSERT into tbJobFollowUp")));
    CourtesySnapshot call;
    call.seen = seen;
    // Splitting at character 6 gives the statements one by one, which works because free text
    // cannot contain that character.
    const QStringList statements = BuildCourtesyBatch(call, 1234, true).split(QChar(6));
    // Lock, guard, insert and update. It has to be an ASSERT, as the at() calls below need all
    // four.
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements.at(0), lock);
    EXPECT_EQ(statements.at(1), cases[0].guard);
    EXPECT_TRUE(statements.at(2).startsWith(QStringLiteral("insert into tbCourtesy")));
    EXPECT_EQ(statements.at(3), BuildCourtesyUpdate(1234, true));
}

// The guard names the settled stamp in the form it is stored (to the second, as the ISO "T" text,
// as a date alone), leaves out a stamp that read as no moment, and names what another station's
// follow-up changes even when it leaves the row as it was: the count of follow-ups, and for an
// extension the turnaround and the expiry it reckoned from.
TEST(FollowUpStatements, TheGuardNamesTheStampAsStoredTheFollowUpsAndTheTimes)
{
    // Name and pager stay empty, and the guard compares them with '' instead of leaving them out.
    JobSeen seen;
    seen.known = true;
    seen.status = QStringLiteral("3");
    seen.settledBy = QStringLiteral("4102");
    seen.courtesy = QStringLiteral("0");
    // Written as it reads after translation to SQLite, so there are no N prefixes and the dates
    // are plain quoted text.
    const QString head = QStringLiteral(
        "update tbJobMaster set nIsNew = nIsNew where nJobID = 1234 and (nStatus = 3 or nStatus = 7) and "
        "coalesce(sAssignToDept, '') = '' and coalesce(sAssignToUser, '') = '' and coalesce(sSettledBy, "
        "'') = '4102'");
    const QString tail = QStringLiteral(" and coalesce(sCourtesy, 0) = 0");
    // Stamps with a blank before the time become a one-second range, and a fraction is cut off:
    // 10:00:00.250 is sought from 10:00:00 to 10:00:01. The T form and a bare date are compared
    // for equality with their own text. A stamp not named, or one containing a bar, adds no
    // condition.
    const struct {
        const char* name;
        QString stamp;
        bool named;
        QString compared;
    } stamps[] = {
        {"ToTheSecond", QStringLiteral("2024-03-05 10:00:00"), true,
         QStringLiteral(" and dtSettledDate >= '2024-03-05 10:00:00' and dtSettledDate < '2024-03-05 10:00:01'")},
        {"WithAFraction", QStringLiteral("2024-03-05 10:00:00.250"), true,
         QStringLiteral(" and dtSettledDate >= '2024-03-05 10:00:00' and dtSettledDate < '2024-03-05 10:00:01'")},
        {"TheIsoTForm", QStringLiteral("2024-03-05T10:00:00.000"), true,
         QStringLiteral(" and dtSettledDate = '2024-03-05T10:00:00.000'")},
        {"ADateAlone", QStringLiteral("2024-03-05"), true, QStringLiteral(" and dtSettledDate = '2024-03-05'")},
        {"ALocalTimeASummerTimeChangeSkips", QStringLiteral("2026-03-29 02:30:00"), true,
         QStringLiteral(" and dtSettledDate >= '2026-03-29 02:30:00' and dtSettledDate < '2026-03-29 02:30:01'")},
        {"ReadAsNoMoment", QString(), false, QString()},
        {"ATextNoFrameCarries", QStringLiteral("2024|03"), true, QString()},
    };
    // The time zone belongs to the whole process, so it is saved here and put back after the loop.
    // The check inside is an EXPECT, so a mismatch does not skip the restoring.
    const QString saved = qEnvironmentVariable("TZ");
    qputenv("TZ", "Europe/Berlin"); // where 02:30 on 29/03/2026 is no local time
    // Makes the C library read the changed variable; without it the old zone could stay in force.
    tzset();
    for (const auto& c : stamps) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one stamp from leaking into the next.
        JobSeen s = seen;
        s.settledDate = c.stamp;
        s.settledDateNamed = c.named;
        // The desktop database's literal, as the bridge gives it to SQLite.
        EXPECT_EQ(SqlDialect::Translate(JobAsSeenGuard(1234, s, false), SqlDialect::Target::SQLite),
                  head + c.compared + tail);
    }
    // An unset variable reads as empty text, so it is removed again instead of being set to
    // nothing, which could select another zone.
    if (saved.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved.toUtf8());
    tzset();

    // Adds the values that reveal a change leaving the status and assignee alone, such as a
    // follow-up or an extension made elsewhere.
    JobSeen counted = seen;
    counted.settledDate = QStringLiteral("2024-03-05 10:00:00");
    // Compared with a count taken inside the guard itself, so the comparison uses the number of
    // follow-ups at the moment the batch runs.
    counted.followUps = 2;
    counted.turnaround = QStringLiteral("90");
    counted.nextExpire = QStringLiteral("2024-03-05 11:30:00");
    // Just the end is compared, as the conditions before it are covered by the other cases. The
    // expiry gets the same one-second range as the settled stamp.
    EXPECT_TRUE(JobAsSeenGuard(1234, counted, true)
                    .endsWith(QStringLiteral(
                        " and coalesce(sCourtesy, 0) = 0 and (select count(*) from tbJobFollowUp where nJobID = "
                        "1234) = 2 and nTurnAroundTime = 90 and dtNextExpire >= '2024-03-05 11:30:00.000' and "
                        "dtNextExpire < '2024-03-05 11:30:01.000'")))
        << JobAsSeenGuard(1234, counted, true).toStdString();
}

TEST(FollowUpStatements, PagesOfCancelAndComplete)
{
    // The outer join keeps a reminder whose name matches no paging group; such a row comes back
    // with null numbers but still has its sPagingName. Names are matched trimmed and in upper
    // case, and blank ones are kept from joining.
    EXPECT_EQ(ReminderPagersSql(1234),
              QStringLiteral(
                  "select tbPagingGroup.sCallingNo,tbPagingGroup.sPagerNo,tbJobReminder.sPagingName from "
                  "tbJobReminder LEFT OUTER JOIN "
                  "tbpagingGroup ON upper(ltrim(rtrim(tbJobReminder.sPagingName))) = upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) "
                  "and ltrim(rtrim(tbJobReminder.sPagingName)) <> '' where nJobID=1234"));
    // The number paged is what follows the first dash, trimmed: 65-91234567 gives 91234567 and "9
    // - 1-2 " gives "1-2", with the later dash kept. Without a dash the whole number is used.
    struct Case {
        QString calling, paged;
    } numbers[] = {{QStringLiteral("65-91234567"), QStringLiteral("91234567")},
                   {QStringLiteral(" 501 "), QStringLiteral("501")},
                   {QStringLiteral("9 - 1-2 "), QStringLiteral("1-2")}};
    for (const Case& c : numbers)
        EXPECT_EQ(PagedNumber(c.calling), c.paged);
    // The calling number goes out as PGP and the pager as PGN. The JOB field is 888 although the
    // call passes no job number; the real one, 1234, travels in the REM text.
    EXPECT_EQ(BuildPageFrame(QStringLiteral("ST01"), QStringLiteral("op1"), QStringLiteral("501"),
                             QStringLiteral("701"), QStringLiteral("OK#1234"), 7),
              QString(QChar(2)) +
                  QStringLiteral("MPAG|MACST01|UIDop1|PGP501|PGN701|JOB888|REMOK#1234|CNT7|") + QChar(3));
}
