// The job save against the call-center server stand-in, on both database roads: what lands in the database, which frames
// the server received and what a second client is told, and how a save stops when the server
// refuses or the link goes down. The harder cases and the follow-up commands are in
// e2e_jobsave_followup.cpp.
#include "jobsavefixture.h"

using namespace JobSaveTest;

namespace e2e_jobsave {

// One call saves both items. The outcome lists items by their position in the window, counted from
// 0, and the job numbers in the same order; saved items leave the window's list.
TEST_P(JobSaveE2E, TwoItemImmediateJobIsStoredFramedAndAnnounced)
{
    TestJobWindow w = GuestRoomWindow();
    // The blanks around the text are there on purpose: the stored remarks must end in " quickly",
    // with one blank before it and none after.
    w.snap.txtOthers = QStringLiteral(" quickly ");
    // The runner text splits at "||" and ";": "Lobby Runner || 501 ; 701" is stored as the name
    // Lobby Runner, 501 and 701, each in its own column. The second item has no blanks around its
    // ";" and must split the same way. Its quote and the double blank in its description must
    // reach the database unchanged.
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("**Towel"), QStringLiteral("2"),
                         QStringLiteral("Lobby Runner || 501 ; 701"))
                 << Item(QStringLiteral("C10"), QStringLiteral("Cleaning  deep"), QStringLiteral("1"),
                         QStringLiteral("Sean O'Brien || 502;702"), QStringLiteral("near bar"));

    JobSaveOutcome outcome;
    ASSERT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0, 1}));
    EXPECT_EQ(outcome.savedJobNos, (QList<qint32>{1001, 1002}));
    EXPECT_TRUE(outcome.AllSaved());
    EXPECT_TRUE(w.snap.items.isEmpty());

    // Sorted by job number, so the rows stand in the order of the items.
    const QList<QStringList> jobs =
        Rows(QStringLiteral("select ") + kJobColumns + QStringLiteral(" from tbJobMaster order by nJobID"));
    ASSERT_EQ(jobs.size(), 2);
    // The server's form of the insert puts the guest's name (and the "**" mark of a marked item)
    // before the remarks.
    const bool server = road_ == Roads::Road::Odbc;
    // The code H01 has its own duration of 15 minutes: 14:30:07 plus 15 gives the expiry 14:45:07.
    // On the road without the server's form the "**" mark is dropped and the remarks start with
    // the quantity.
    EXPECT_EQ(jobs[0], (QStringList{"1001",
                                    "2024-03-05 14:30:07",
                                    "op1",
                                    "1",
                                    "0512",
                                    "5512",
                                    "G77",
                                    "00H",
                                    "Ann O'Lee",
                                    "0",
                                    "Lobby Runner",
                                    "701",
                                    server ? "**Ann O'Lee-2xTowel quickly" : "2xTowel quickly",
                                    "1",
                                    "",
                                    "FO",
                                    "H01",
                                    "0",
                                    "15",
                                    "2024-03-05 14:45:07",
                                    "501",
                                    "",
                                    "2",
                                    "0"}));
    // The code's own level-1 row says 0 minutes: the job type's 20 apply.
    EXPECT_EQ(jobs[1], (QStringList{"1002",
                                    "2024-03-05 14:30:07",
                                    "op1",
                                    "1",
                                    "0512",
                                    "5512",
                                    "G77",
                                    "00C",
                                    "Ann O'Lee",
                                    "0",
                                    "Sean O'Brien",
                                    "702",
                                    server ? "Ann O'Lee-1xCleaning  deep quickly" : "1xCleaning  deep quickly",
                                    "1",
                                    "",
                                    "FO",
                                    "C10",
                                    "0",
                                    "20",
                                    "2024-03-05 14:50:07",
                                    "502",
                                    "near bar",
                                    "1",
                                    "0"}));
    // Each job also has one sent record, with the item's code and quantity under the same job
    // number.
    EXPECT_EQ(Rows(QStringLiteral("select nJobID, sJobcode, nQty from tbJobSent order by nJobID")),
              (QList<QStringList>{{"1001", "H01", "2"}, {"1002", "C10", "1"}}));

    // The save can return before the server has handled the last notice, so the test waits for
    // both before it looks at frames. A notice ends its item's frames, so the queries are then
    // complete.
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 2; }));
    const QList<clsMsgFmt> queries = Received(QStringLiteral("MSGQ"));
    QStringList infs;
    for (const clsMsgFmt& q : queries)
        infs << q.GetField(QStringLiteral("INF"));
    // The order per item is fixed: draw a number, store the sent record, then insert the job. The
    // second item starts only after the first is through.
    EXPECT_EQ(infs, (QStringList{"GetNextJobCounterRetrieve Next Job Counter.", "Send Job Sent",
                                 "Save Job Command", "GetNextJobCounterRetrieve Next Job Counter.",
                                 "Send Job Sent", "Save Job Command"}));
    // Index 2 is the first item's insert, after its counter query and its sent record.
    EXPECT_TRUE(queries[2]
                    .GetField(QStringLiteral("QRY"))
                    .startsWith(QStringLiteral("insert into tbJobMaster (nJobID")));
    EXPECT_EQ(queries[2].GetField(QStringLiteral("MAC")), QStringLiteral("ST01"));

    const QList<clsMsgFmt> notices = Received(QStringLiteral("MNEW"));
    // What each notice must carry: ASD holds the runner's name, ASU the part after the ";", ITE
    // the item code.
    struct Expected {
        const char *job, *asd, *asu, *ite;
    } expected[] = {{"1001", "Lobby Runner", "701", "H01"}, {"1002", "Sean O'Brien", "702", "C10"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(notices[i].GetField(QStringLiteral("INF")),
                  QStringLiteral("Notification for New Job :: ") + expected[i].job);
        EXPECT_EQ(notices[i].GetField(QStringLiteral("JOB")), QString::fromLatin1(expected[i].job));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("AST")), QStringLiteral("0"));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("ASD")), QString::fromLatin1(expected[i].asd));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("ASU")), QString::fromLatin1(expected[i].asu));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("ITE")), QString::fromLatin1(expected[i].ite));
    }
    // Counters: job number, sent record, insert, notice per item, from 2 upwards.
    EXPECT_EQ(notices[1].GetField(QStringLiteral("CNT")), QStringLiteral("9"));

    // The second client is told by the server, which takes a further trip, so it gets a wait of
    // its own.
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs().size() == 2; }));
    EXPECT_EQ(OtherClientNoticeJobs(), (QStringList{"1001", "1002"}));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Save Job:insert into tbJobMaster (nJobID")));
}

// In schedule mode the same call writes to the schedule table and its log and leaves tbJobMaster
// empty.
TEST_P(JobSaveE2E, ScheduledJobGoesToTheScheduleTableAndItsLog)
{
    TestJobWindow w = GuestRoomWindow();
    w.snap.scheduleMode = true;
    w.snap.tbaSelected = true;
    // The two pickers together give the job's time, 2024-03-06 09:15:00. It takes the place of the
    // current time in the row, and the expiry counts from it: 15 minutes later is 09:30:00.
    w.snap.dtPicker1 = QDate(2024, 3, 6);
    w.snap.dtPicker2 = QTime(9, 15, 0);
    // A runner text without "||" is not split: "TBA" fills the name and both of the columns that
    // held 501 and 701 in the test above. With tbaSelected set, the assign type becomes 1.
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Iron"), QStringLiteral("1"),
                         QStringLiteral("TBA"));

    JobSaveOutcome outcome;
    ASSERT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_TRUE(outcome.AllSaved());

    EXPECT_TRUE(Rows(QStringLiteral("select * from tbJobMaster")).isEmpty());
    // Both forms store the job as status 8 (scheduled) with its duration and expiry, as the
    // server's own scheduled rows are; the server's form puts the guest's name before the remarks.
    const bool server = road_ == Roads::Road::Odbc;
    const QStringList scheduled{"1001",
                                "2024-03-06 09:15:00",
                                "op1",
                                "8",
                                "0512",
                                "5512",
                                "G77",
                                "00H",
                                "Ann O'Lee",
                                "1",
                                "TBA",
                                "TBA",
                                server ? "Ann O'Lee-1xIron " : "1xIron ",
                                "1",
                                "",
                                "FO",
                                "H01",
                                "0",
                                "15",
                                "2024-03-06 09:30:00",
                                "TBA",
                                "",
                                "1",
                                "0"};
    EXPECT_EQ(Rows(QStringLiteral("select ") + kJobColumns + QStringLiteral(" from tbJobMasterSchedule")),
              QList<QStringList>{scheduled});
    // The log row keeps both times: the scheduled one as the added date and the moment of saving,
    // 14:30:07 the day before, as dtCreated. Its remarks lack the guest's name on both roads,
    // unlike the job row on the server's road.
    EXPECT_EQ(Rows(QStringLiteral(
                  "select nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName, sAssignToUser, sRemarks, "
                  "dtCreated, nAction from tbJobMasterScheduleLog")),
              (QList<QStringList>{{"1001", "2024-03-06 09:15:00", "op1", "0512", "Ann O'Lee", "TBA",
                                   "1xIron ", "2024-03-05 14:30:07", "0"}}));

    // The notice is sent last, so once it has arrived the schedule frame must be there as well.
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    const QList<clsMsgFmt> sche = Received(QStringLiteral("SCHE"));
    // Only the job's own insert travels as SCHE; the log entry must not add a second one.
    ASSERT_EQ(sche.size(), 1);
    EXPECT_EQ(sche[0].GetField(QStringLiteral("INF")), QStringLiteral("Send Schedule Job"));
    EXPECT_TRUE(sche[0]
                    .GetField(QStringLiteral("QRY"))
                    .startsWith(QStringLiteral("insert into tbJobMasterSchedule")));
    const clsMsgFmt notice = Received(QStringLiteral("MNEW")).first();
    EXPECT_EQ(notice.GetField(QStringLiteral("INF")),
              QStringLiteral("Notification for Schedule Job :: 1001"));
    EXPECT_EQ(notice.GetField(QStringLiteral("AST")), QStringLiteral("1"));
    // A scheduled job's notice has no item code, whereas an immediate job's carries ITE.
    EXPECT_FALSE(notice.MsgText().contains(QStringLiteral("|ITE")));
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs() == QStringList{"1001"}; }));
    // This log line belongs to the immediate insert and must not appear for a scheduled job.
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("Save Job:")));
}

// Sets tbaSelected, which gives type 1 in the scheduled save above, and expects 0 in both the row
// and the notice: the save for this window does not take the type from that flag.
TEST_P(JobSaveE2E, SingleListWindowAlwaysWritesAssignTypeZero)
{
    TestJobWindow w = GuestRoomWindow();
    w.snap.windowName = QStringLiteral("frmNewJob2");
    w.snap.tbaSelected = true;
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Soap"), QStringLiteral("3"),
                         QStringLiteral("Lobby Runner || 501 ; 701"));
    ASSERT_TRUE(link_->SendSaveJobCmd2(w, 1));
    EXPECT_EQ(Rows(QStringLiteral("select nAssignType from tbJobMaster")), (QList<QStringList>{{"0"}}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    EXPECT_EQ(Received(QStringLiteral("MNEW")).first().GetField(QStringLiteral("AST")), QStringLiteral("0"));
}

TEST_P(JobSaveE2E, RefusedItemIsReportedAndKeptWhileTheOthersAreSaved)
{
    // The database refuses one job code; an empty list saves nothing.
    ASSERT_EQ(db_->Refuse(QStringLiteral("refuse"), QStringLiteral("INSERT"), QStringLiteral("tbJobMaster"),
                          QStringLiteral("NEW.sJobCode = 'BAD'")),
              QString());
    TestJobWindow empty = GuestRoomWindow();
    // With no items there is nothing to store, and the result is false.
    EXPECT_FALSE(link_->SendSaveJobCmd(empty, 1));

    TestJobWindow w = GuestRoomWindow();
    // Two items fail in different ways: the database refuses the code BAD, and the third has "x"
    // where a quantity belongs. Neither stops the save, so the fourth item must still be stored.
    w.snap.items
        << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("BAD"), QStringLiteral("Broken"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("x"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    // True because at least one item was stored; only the outcome tells that the save was partial.
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0, 3}));
    EXPECT_EQ(outcome.notSaved, (QList<int>{1, 2}));
    EXPECT_TRUE(outcome.Partial());
    ASSERT_EQ(w.snap.items.size(), 2);
    // The items left keep their order, ready to be corrected and sent again.
    EXPECT_EQ(w.snap.items[0].code, QStringLiteral("BAD"));
    EXPECT_EQ(w.snap.items[1].code, QStringLiteral("H02"));
    // The refused item had already drawn 1002, which stays unused. The item with the bad quantity
    // drew no number, or H03 would have become 1004.
    EXPECT_EQ(Rows(QStringLiteral("select nJobID, sJobCode from tbJobMaster order by nJobID")),
              (QList<QStringList>{{"1001", "H01"}, {"1003", "H03"}}));
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs().size() == 2; }));
    EXPECT_EQ(OtherClientNoticeJobs(), (QStringList{"1001", "1003"})) << "no notice for the refused item";
    // The log counts items from 1, the outcome from 0: saved 0 and 3 read as 1 and 4.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendSaveJobCmd : items saved: 1, 4; not saved: 2, 3")));
}

// A job number that cannot be drawn ends the save, unlike a refused insert, which only costs its
// own item. The third item is therefore not tried, although nothing is wrong with it.
TEST_P(JobSaveE2E, LostJobNumberStopsTheSaveAndARetrySavesTheRestOnce)
{
    // Makes the second request for a job number fail, which is the one for H02. The first item is
    // stored by then, and the requests of the retry get through.
    failCounterCall_ = 2;
    TestJobWindow w = GuestRoomWindow();
    w.snap.items
        << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("2"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    // One text: what was saved, what not, and that the server refused.
    ASSERT_EQ(w.told.size(), 1) << w.told.join('\n').toStdString();
    // The text shown to the operator counts items from 1 as well, and gives the job number of the
    // one already stored.
    EXPECT_EQ(w.told.first(),
              QStringLiteral("Saved: item 1 (job 1001).\nNot saved: items 2, 3. The call-center server "
                             "refused to store them. They are still in the list; send again to save "
                             "them."));
    EXPECT_EQ(outcome.saved, (QList<int>{0}));
    EXPECT_EQ(outcome.notSaved, (QList<int>{1, 2}));
    EXPECT_FALSE(outcome.AllSaved());
    ASSERT_EQ(w.snap.items.size(), 2);

    // The operator sends again: only the two items left are stored.
    JobSaveOutcome retry;
    // The window now holds only H02 and H03, so sending again cannot store H01 twice.
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &retry));
    EXPECT_TRUE(retry.AllSaved());
    EXPECT_TRUE(w.snap.items.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster order by nJobID")),
              (QList<QStringList>{{"H01"}, {"H02"}, {"H03"}}));
    // Three records and not four: the number is drawn before the sent record is written, so the
    // failed attempt left none behind.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbJobSent")), (QList<QStringList>{{"3"}}));
    // One notice from the first save and two from the retry.
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs().size() == 3; }));
}

TEST_P(JobSaveE2E, LinkDownSavesNothingAndKeepsEveryItem)
{
    TestJobWindow w = GuestRoomWindow();
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                         QStringLiteral("TBA"));
    server_->Stop();
    // The save must find the link already down; until the link has noticed the stop, it would
    // still count as connected.
    ASSERT_TRUE(WaitFor([this] { return link_->State() != frmSocket::sckConnected; }));
    JobSaveOutcome outcome;
    // False because nothing was stored, and the item stays in the window for a later try.
    EXPECT_FALSE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.notSaved, (QList<int>{0}));
    EXPECT_EQ(w.snap.items.size(), 1);
}

TEST_P(JobSaveE2E, LinkLostWhileWaitingLeavesTheItemUnconfirmedAndStopsTheSave)
{
    // The server stores the second item, but the link drops before its answer arrives.
    link_->ReplyTimeoutSec = 3; // short, yet room for a busy machine to answer the first item
    // Runs once the server has executed a batch, so H02 is already stored when the link drops.
    // Both conditions are needed: the code alone could also match the sent record, which goes out
    // before the job, and the table name alone would match the first item.
    afterBatch_ = [this](const QStringList& statements) {
        const QString batch = statements.join(QLatin1Char(' '));
        if (batch.contains(QStringLiteral("insert into tbJobMaster (")) &&
            batch.contains(QStringLiteral("'H02'")))
            link_->Disconnect();
    };

    TestJobWindow w = GuestRoomWindow();
    w.snap.items
        << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    // Still true, since the first item was stored and confirmed before the link went.
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0}));
    // The database holds the second item: stored, though its runner could not be paged with the
    // link down; it is never told as not saved.
    EXPECT_EQ(outcome.notSaved, (QList<int>{2}));
    // The second item stands in both lists: its row is in the database, but its answer never came
    // and no notice went out. It is therefore neither among the saved nor the unsaved items, and
    // it stays in the window.
    EXPECT_EQ(outcome.storedNotPaged, (QList<int>{1}));
    EXPECT_EQ(outcome.unconfirmed, (QList<int>{1}));
    EXPECT_TRUE(outcome.Partial());
    ASSERT_EQ(w.snap.items.size(), 2);
    EXPECT_EQ(w.snap.items[0].code, QStringLiteral("H02"));
    // The server did store the unconfirmed item; the third was never sent.
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster order by nJobID")),
              (QList<QStringList>{{"H01"}, {"H02"}}));
    // Waits for the first item's notice; the pause after it would let an unwanted second one show
    // up before the count.
    EXPECT_TRUE(WaitFor([this] { return !Received(QStringLiteral("MNEW")).isEmpty(); }));
    QTest::qWait(100); // a second notice would come now
    EXPECT_EQ(Received(QStringLiteral("MNEW")).size(), 1);
    // Item 2 is missing from both halves of the line, because the save can call it neither saved
    // nor unsaved.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendSaveJobCmd : items saved: 1; not saved: 3")));
}

// The job row is written before its log entry. When the entry fails, the job remains stored and
// counts as saved, but its notice is held back and the save ends there.
TEST_P(JobSaveE2E, FailedScheduleLogStopsTheSaveWithoutANotice)
{
    // No condition is given here, so every insert into the log table is refused while the schedule
    // table itself still takes rows.
    ASSERT_EQ(
        db_->Refuse(QStringLiteral("refuse"), QStringLiteral("INSERT"), QStringLiteral("tbJobMasterScheduleLog")),
        QString());
    TestJobWindow w = GuestRoomWindow();
    w.snap.scheduleMode = true;
    w.snap.dtPicker1 = QDate(2024, 3, 6);
    w.snap.dtPicker2 = QTime(9, 15, 0);
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Iron"), QStringLiteral("1"),
                         QStringLiteral("TBA"))
                 << Item(QStringLiteral("H02"), QStringLiteral("Board"), QStringLiteral("1"),
                         QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    // The first job is stored (so the result is true and it leaves the window), but not
    // announced; the second is not handled.
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0}));
    EXPECT_EQ(outcome.notSaved, (QList<int>{1}));
    ASSERT_EQ(w.snap.items.size(), 1);
    EXPECT_EQ(w.snap.items[0].code, QStringLiteral("H02"));
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterSchedule")), (QList<QStringList>{{"1001"}}));
    // One schedule frame only: the second item was not sent.
    EXPECT_EQ(Received(QStringLiteral("SCHE")).size(), 1);
    // A notice that should not come can only be shown by giving it time to arrive.
    QTest::qWait(100);
    EXPECT_TRUE(Received(QStringLiteral("MNEW")).isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendSaveJobCmd : ")));
}

// The code's own minutes come first and the job type's apply when the code gives 0: H01 has 15 of
// its own, C10 has 0 and takes 20 from 00C. Z99 finds nothing in either place and ends at 0. The
// quote in Q'1 must not break the query; it gives 0 too.
TEST_P(JobSaveE2E, JobDurationFallsBackFromTheCodeToTheType)
{
    struct Case {
        const char *code, *type, *minutes;
    } cases[] = {{"H01", "00H", "15"}, {"C10", "00C", "20"}, {"Z99", "00Z", "0"}, {"Q'1", "00Q", "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(QString::number(
                      JobStatements::ReadExpiryMinutes(QString::fromUtf8(c.code), QString::fromUtf8(c.type))),
                  QString::fromUtf8(c.minutes))
            << c.code;
}

// Each test above runs on both database roads; where the stored remarks differ between them, the
// test asks road_ which form to expect.
INSTANTIATE_TEST_SUITE_P(Roads, JobSaveE2E, Roads::Both(), Roads::Name);

} // namespace e2e_jobsave
