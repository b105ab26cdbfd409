// The job save's harder cases against the call-center server stand-in (an item the server may
// or may not have stored, texts the frame cannot carry) and the follow-up commands: reassign,
// courtesy call, cancel and complete with the pages and the web-endpoint notice they send.
#include "jobsavefixture.h"

using namespace JobSaveTest;

namespace e2e_jobsave_followup {

// The server dies with the second item's insert: stored, or lost before it ran.
TEST_P(JobSaveE2E, AnUnconfirmedItemIsSettledWithTheServerAndNeverStoredTwice)
{
    // Each pass ends the link around the same insert, once after it ran and once before. The
    // client sees the same silence both times, so the differing results below can come only from
    // what the database holds.
    for (const bool storedBeforeTheCrash : {true, false}) {
        SCOPED_TRACE(storedBeforeTheCrash ? "stored before the crash" : "lost before it ran");
        // With the counter back at 1000 and both tables empty, each pass numbers its jobs from
        // 1001 and the final count per item code covers this pass alone.
        Exec(QStringLiteral(
            "DELETE FROM tbJobMaster; DELETE FROM tbJobSent; UPDATE CounterJob SET CounterNo = 1000;"));
        link_->ReplyTimeoutSec = 3; // short, yet room for a busy machine to answer the first item
        // The open bracket in the match keeps out longer table names such as tbJobMasterSchedule,
        // and 'H02' keeps out the other items' inserts. The statements are joined first, so it
        // does not matter which one in the batch holds which part.
        auto isH02Insert = [](const QStringList& statements) {
            const QString batch = statements.join(QLatin1Char(' '));
            return batch.contains(QStringLiteral("insert into tbJobMaster (")) &&
                   batch.contains(QStringLiteral("'H02'"));
        };
        // Returning true keeps the batch from being run, so the H02 row never exists in the "lost"
        // pass. Returning false lets the batch go ahead.
        beforeBatch_ = [&](const QStringList& statements) {
            if (!isH02Insert(statements) || storedBeforeTheCrash)
                return false;
            link_->Disconnect();
            return true;
        };
        // This hook sees the H02 batch after it has run, so in the "stored" pass the row is in the
        // table and only the confirmation is lost.
        afterBatch_ = [&](const QStringList& statements) {
            if (isH02Insert(statements))
                link_->Disconnect();
        };

        // The three items end in three states: H01 is confirmed as 1001, H02 is cut off holding
        // 1002, and H03 is not reached and takes no number yet.
        TestJobWindow w = GuestRoomWindow();
        w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                             QStringLiteral("TBA"))
                     << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("1"),
                             QStringLiteral("TBA"))
                     << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"),
                             QStringLiteral("TBA"));
        JobSaveOutcome first;
        // The result is true although only item 1 was saved. A caller has to read the outcome to
        // learn about the rest.
        EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &first));
        // The outcome counts items from 0 in the list as it was sent, while the operator's text
        // counts from 1, so index 1 here is "item 2" in the message.
        EXPECT_EQ(first.unconfirmed, (QList<int>{1}));
        // A confirmed item leaves the list at once, which moves H02 to index 0 and H03 to index 1
        // for all later sends.
        ASSERT_EQ(w.snap.items.size(), 2);
        // The job number stays on the unsettled item. It is what the next send uses to ask whether
        // the row was stored.
        EXPECT_EQ(w.snap.items[0].unconfirmedJobNo, 1002);
        ASSERT_EQ(w.told.size(), 1);
        // The database says whether item 2 is stored: stored, it is never told as not saved.
        EXPECT_EQ(w.told[0],
                  storedBeforeTheCrash
                      ? QStringLiteral(
                            "Saved: item 1 (job 1001).\n"
                            "Not saved: item 3. The call-center server is not answering. It is still in the "
                            "list: send again once the server answers.\n"
                            "Item 2 is stored as job 1002, but its runner was not paged: the call-center server "
                            "could not be reached. It stays in the list: send again once the server answers, and "
                            "job 1002 is paged then, not stored again.")
                      : QStringLiteral(
                            "Saved: item 1 (job 1001).\n"
                            "Not saved: items 2, 3. The call-center server is not answering. They are still in "
                            "the list: send again once the server answers.\n"
                            "Item 2 may already be stored as job 1002: the server did not confirm it. "
                            "It is checked with the server before it is sent again."));

        // Sent again while the link is still down: nothing is sent, the number stays with the item.
        w.told.clear();
        JobSaveOutcome down;
        EXPECT_FALSE(link_->SendSaveJobCmd(w, 1, &down));
        // This is H02 again, the item reported as 1 before. It became index 0 when H01 left the
        // list.
        EXPECT_EQ(down.unconfirmed, (QList<int>{0}));
        EXPECT_EQ(w.snap.items[0].unconfirmedJobNo, 1002);

        // The link comes back; the operator sends again.
        beforeBatch_ = nullptr;
        // Both hooks must go before the link returns: they refer to locals of this pass, and in
        // the "lost" pass the resent H02 insert would cut the link again.
        afterBatch_ = nullptr;
        link_->Connect();
        // Connecting finishes later than the call that starts it, and a send on a link that is
        // still down fails as it did above.
        ASSERT_TRUE(WaitFor([this] { return link_->State() == frmSocket::sckConnected; }));
        w.told.clear();
        JobSaveOutcome retry;
        EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &retry));
        EXPECT_TRUE(retry.AllSaved());
        EXPECT_TRUE(w.snap.items.isEmpty());
        if (storedBeforeTheCrash) {
            // H02 counts as saved under its old number 1002 without a second insert, so H03 takes
            // the next free number, 1003.
            EXPECT_EQ(retry.settledStored, (QList<int>{0}));
            EXPECT_EQ(retry.savedJobNos, (QList<qint32>{1002, 1003}));
            EXPECT_EQ(
                w.told,
                QStringList{QStringLiteral(
                    "Item 1 was found stored as job 1002 after the link came back; it was not sent again.")});
        } else {
            // The number 1002 is given up and not used again: H02 is sent as a new job 1003 and
            // H03 follows as 1004.
            EXPECT_EQ(retry.settledMissing, (QList<int>{0}));
            EXPECT_EQ(retry.savedJobNos, (QList<qint32>{1003, 1004}));
            EXPECT_EQ(w.told, QStringList{QStringLiteral(
                                  "Item 1 had not been stored after all and was sent again.")});
        }
        // Every item is stored once.
        EXPECT_EQ(Rows(QStringLiteral(
                      "select sJobCode, count(*) from tbJobMaster group by sJobCode order by sJobCode")),
                  (QList<QStringList>{{"H01", "1"}, {"H02", "1"}, {"H03", "1"}}));
    }
}

// Each case spoils one field of an otherwise good window and expects the save to stop before it
// takes a job number or sends a frame.
TEST_P(JobSaveE2E, TextsTheFrameCannotCarryAreRefusedNamingTheirBox)
{
    const QString stx(QChar(2));
    // The function makes the one bad change, and the text is what both the outcome and the
    // operator must get, word for word.
    const struct {
        std::function<void(JobEntrySnapshot&)> type;
        const char* told;
    } cases[] = {
        {[](JobEntrySnapshot& s) { s.txtCustName = QStringLiteral("Ann|Lee"); },
         "Guest Name holds \"|\", which cannot be sent. Remove it and send again."},
        {[&](JobEntrySnapshot& s) { s.txtRoomNo = QStringLiteral("05") + stx; },
         "Room No holds Chr(2), which cannot be sent. Remove it and send again."},
        {[](JobEntrySnapshot& s) {
             // A control character does not print, so the message names it by its code as Chr(6).
             s.items[0].others = QStringLiteral("x") + QChar(6) + QStringLiteral("delete from tbJobMaster");
         },
         "Item 1 other details holds Chr(6), which cannot be sent. Remove it and send again."},
        {[](JobEntrySnapshot& s) { s.items[0].assignee = QStringLiteral("Lobby | Runner || 501 ; 701"); },
         "Item 1 assignee \"Lobby | Runner || 501 ; 701\" holds \"|\", which cannot be sent. It is the runner's "
         "name, calling number and pager as the paging directory stores them, and cannot be removed here: have the "
         "entry corrected in the paging directory (Escalation Table, Page Group), or choose another runner."},
        {[](JobEntrySnapshot& s) { s.items[0].assignee = QStringLiteral("Lobby; nights || 501 ; 701"); },
         "Item 1 assignee \"Lobby; nights || 501 ; 701\" holds \";\", which cannot be sent. It is the runner's "
         "name, calling number and pager as the paging directory stores them, and cannot be removed here: have the "
         "entry corrected in the paging directory (Escalation Table, Page Group), or choose another runner."},
        {[](JobEntrySnapshot& s) { s.items[0].assignee = QStringLiteral("Free | text"); },
         "Item 1 assignee holds \"|\", which cannot be sent. Remove it and send again."},
    };
    // The assignee cases differ in their advice. An entry with "||" counts as a directory entry,
    // whose text the operator cannot edit here, so the message points to the directory. "Free |
    // text" has no "||" and counts as typed, so the operator is told to remove the bar.
    for (const auto& c : cases) {
        TestJobWindow w = GuestRoomWindow();
        w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                             QStringLiteral("TBA"));
        // The change comes after the item is added because several cases write to items[0], which
        // must exist by then.
        c.type(w.snap);
        JobSaveOutcome outcome;
        EXPECT_FALSE(link_->SendSaveJobCmd(w, 1, &outcome));
        EXPECT_EQ(outcome.refusal, QString::fromUtf8(c.told));
        EXPECT_EQ(w.told, QStringList{QString::fromUtf8(c.told)});
        // A refused item is reported as not saved and stays in the list, so the operator can
        // correct it and send again.
        EXPECT_EQ(outcome.notSaved, (QList<int>{0}));
        EXPECT_EQ(w.snap.items.size(), 1);
    }
    // Nothing reached the server: no job number taken, nothing stored.
    QTest::qWait(100);
    // That nothing arrives cannot be waited for as an event, so the short wait above gives a stray
    // frame time to show up first.
    EXPECT_TRUE(serverFrames_.isEmpty());
    // A counter still at 1000 shows that the texts are checked before a number is drawn, so a
    // refusal leaves no gap in the job numbers.
    EXPECT_EQ(Rows(QStringLiteral("select CounterNo from CounterJob")), (QList<QStringList>{{"1000"}}));
    // A runner entry's own "||" is no refusal.
    TestJobWindow ok = GuestRoomWindow();
    ok.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                          QStringLiteral("Lobby Runner || 501 ; 701"));
    // This save also shows that the link was working, so the empty frame list above was due to the
    // refusals and not to a dead server.
    EXPECT_TRUE(link_->SendSaveJobCmd(ok, 1));
}

// Adds one stored job, 1234, and its reminders to the job save fixture, so that the follow-up
// commands have something to act on in each test.
class FollowUpE2E : public JobSaveE2E {
protected:
    void SetUp() override
    {
        JobSaveE2E::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function. Without this
        // check the inserts would run against a database that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The reminders cover the cases that matter for paging: 701 is there twice, 702 once, 799
        // has no directory entry, and the 702 row of job 999 must not be paged for job 1234. That
        // leaves three pages for each command.
        Exec(QStringLiteral("INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, "
                            "sAssignToDept, sAssignToUser, "
                            "sMobileNo, sJobCode, sCourtesy) VALUES (1234, '2024-03-05 10:00:00', 'op2', 1, "
                            "'0512', 'Lobby Runner', "
                            "'701', '501', 'H01', 0);"
                            "INSERT INTO tbJobReminder (nJobID, sPagingName) VALUES (1234, '701'), (1234, "
                            "'799'), (1234, '701'), "
                            "(1234, '702'), (999, '702');"));
    }
    // Takes the reminder table out of reach of the client's statements (and brings it back), on
    // the client's own connection.
    static void RemindersAway(bool away)
    {
        // Renaming the table makes the query fail while keeping its rows. Emptying it would look
        // like a job without reminders, which is a different result. Each call with true needs a
        // later call with false.
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            away ? QStringLiteral("ALTER TABLE tbJobReminder RENAME TO tbJobReminderAway")
                 : QStringLiteral("ALTER TABLE tbJobReminderAway RENAME TO tbJobReminder"),
            err))
            << err.toStdString();
    }
};

TEST_P(FollowUpE2E, ReassignToARunnerAndToFreeText)
{
    AssignJobSnapshot f;
    // The entry splits into name, calling number and pager, which go to sAssignToDept, sMobileNo
    // and sAssignToUser. This one has no blanks around the semicolon and must split just the same.
    f.cboIndv = QStringLiteral("Sean O'Brien || 502;702");
    f.lblAssignTo = QStringLiteral("Lobby Runner");
    f.lblItemCode = QStringLiteral("H01");
    ASSERT_TRUE(link_->SendAssignJobCmd(f, 1234, 30));
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"702", "Sean O'Brien", "502"}}));
    // The follow-up row takes its "From" name from lblAssignTo and its "To" name from the chosen
    // entry, without the numbers.
    EXPECT_EQ(Rows(QStringLiteral(
                  "select nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew from tbJobFollowUp")),
              (QList<QStringList>{{"1234", "op1", "2024-03-05 14:30:07", "1",
                                   "ReAssign Job 1234 By:op1 From : Lobby Runner To : Sean O'Brien", "0"}}));
    // The notice comes back over the link after the command has returned, so last() may be read
    // only once one has arrived.
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    clsMsgFmt notice = Received(QStringLiteral("MNEW")).last();
    EXPECT_EQ(Received(QStringLiteral("MSGQ")).last().GetField(QStringLiteral("INF")),
              QStringLiteral("AssignJobAdd FollowUp for Job : 1234"));
    EXPECT_EQ(notice.GetField(QStringLiteral("JOB")), QStringLiteral("1234"));
    EXPECT_EQ(notice.GetField(QStringLiteral("AST")), QStringLiteral("0"));
    // The notice carries the apostrophe doubled, while the stored row above holds it once.
    EXPECT_EQ(notice.GetField(QStringLiteral("ASD")), QStringLiteral("Sean O''Brien"));
    EXPECT_EQ(notice.GetField(QStringLiteral("ASU")), QStringLiteral("702"));
    EXPECT_EQ(notice.GetField(QStringLiteral("ITE")), QStringLiteral("H01"));

    // Free text: no pager and no runner's number, whatever the runner combo shows.
    f.runnerChosen = false;
    // The outer blanks are there to be trimmed, and the bar to be refused.
    f.txtAssign = QStringLiteral(" Night | desk ");
    f.lblAssignTo = QStringLiteral("Sean O'Brien");
    // A bar the frame cannot carry is refused, not dropped.
    EXPECT_EQ(JobStatements::UnsendableText(f),
              QStringLiteral("Assign To holds \"|\", which cannot be sent. Remove it and send again."));
    EXPECT_FALSE(link_->SendAssignJobCmd(f, 1234, 0));
    // The count of MSGQ frames is still the one from the first reassign, so the refusal came
    // before anything was sent.
    EXPECT_EQ(Received(QStringLiteral("MSGQ")).size(), 1);
    f.txtAssign = QStringLiteral(" Night  desk ");
    ASSERT_TRUE(link_->SendAssignJobCmd(f, 1234, 0));
    // Pager and calling number are overwritten with empty text, so 702 and 502 do not linger from
    // the earlier runner. Only the outer blanks are trimmed; the two inside the name stay.
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"", "Night  desk", ""}}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 2; }));
    notice = Received(QStringLiteral("MNEW")).last();
    EXPECT_EQ(notice.GetField(QStringLiteral("ASU")), QString());
    EXPECT_EQ(notice.GetField(QStringLiteral("ASD")), QStringLiteral("Night  desk"));
    // The other connected client must hear of both reassigns, one notice for each.
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs() == QStringList{"1234", "1234"}; }));
}

TEST_P(FollowUpE2E, CourtesyCallIsRecordedAndARefusedRecordIsAFailure)
{
    CourtesySnapshot f;
    f.dtDate = QDate(2024, 3, 5);
    f.dtTime = QTime(15, 0, 0);
    f.txtAgent = QStringLiteral(" Amy ");
    // Feedback 3 is stored as Status 4, one higher than the value in the snapshot.
    f.guestFeedback = 3;
    f.txtComment = QStringLiteral("Guest's on DND");
    f.lblItemCode = QStringLiteral("H01");
    ASSERT_TRUE(link_->SendSaveCourtesyCmd(f, 1234));
    // The two roads give the date back differently: ODBC as the bare day, the other with a
    // midnight time behind it.
    EXPECT_EQ(
        Rows(QStringLiteral("select JobID, cDate, cTime, Status, Agent, Remarks from tbCourtesy")),
        (QList<QStringList>{{"1234", road_ == Roads::Road::Odbc ? "2024-03-05" : "2024-03-05 00:00:00", "15:00:00",
                             "4", "Amy", "Guest's on DND"}}));
    EXPECT_EQ(Rows(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"1"}}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    const clsMsgFmt notice = Received(QStringLiteral("MNEW")).last();
    // The whole frame is compared, so a field added, lost or moved fails the test. CNT is read
    // from the client's current counter, so no other command may be sent before this check. ASD
    // and ASU are empty because a courtesy call assigns nobody.
    EXPECT_EQ(
        notice.MsgText(),
        QStringLiteral(
            "MNEW|MACST01|UIDop1|INFNotification for New Job :: 1234|CNT%1|JOB1234|AST0|ASD|ASU|ITEH01|")
            .arg(link_->CommandCounter()));

    // A record the database refuses: no mark on the job, no notice, and the caller hears of it.
    Exec(QStringLiteral("UPDATE tbJobMaster SET sCourtesy = 0;"));
    // The mark was set back to 0 just before, since the first call left it at 1 and a wrongly set
    // mark would not show. An empty answer here means that the refusal is in place.
    ASSERT_EQ(db_->Refuse(QStringLiteral("refuse"), QStringLiteral("INSERT"), QStringLiteral("tbCourtesy")),
              QString());
    EXPECT_FALSE(link_->SendSaveCourtesyCmd(f, 1234));
    EXPECT_EQ(Rows(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"0"}}));
    QTest::qWait(100);
    EXPECT_EQ(Received(QStringLiteral("MNEW")).size(), 1);
}

TEST_P(FollowUpE2E, CancelAndCompletePageEveryRemindedRunnerAndTheEndpointHearsOfIt)
{
    HttpEndpoint endpoint;
    const quint16 httpPort = endpoint.Listen();
    ASSERT_NE(httpPort, 0);
    // This setting is global and outlives the test, so it is cleared again at the end.
    Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(httpPort);

    // The reminder to a pager without a directory entry (799) is skipped, not the end, and named.
    QString notPaged;
    // One reminder that cannot be paged makes the whole result false, even though the other three
    // pages go out.
    EXPECT_FALSE(link_->SendCancelJobCmd(QStringLiteral("1234"), &notPaged));
    EXPECT_EQ(notPaged,
              QStringLiteral("Not paged: the reminder of job 1234 to pager 799, which has no entry in "
                             "the paging directory."));
    ASSERT_TRUE(WaitFor([this] { return server_->Pages().size() == 3; }));
    // Completing reads the same reminders again, so it adds three more pages and fails for the
    // same pager 799.
    EXPECT_FALSE(link_->SendCompleteJobCmd(QStringLiteral("1234")));
    ASSERT_TRUE(WaitFor([this] { return server_->Pages().size() == 6; }));
    SMSHttp().sendSMS(QStringLiteral("completejob"), QStringLiteral("1234"), QString());

    const QList<CallCenterServer::Page> pages = server_->Pages();
    QStringList seen;
    QStringList counters;
    for (const CallCenterServer::Page& p : pages) {
        // The list keeps the order of arrival, and 701 appears twice per command because duplicate
        // reminders are not merged. The job field holds 888; the real job number is only in the
        // remark.
        seen << p.pgp + QLatin1Char('/') + p.pgn + QLatin1Char('/') + p.job + QLatin1Char('/') + p.rem;
        counters << p.cnt;
        EXPECT_EQ(p.mac, QStringLiteral("ST01"));
        EXPECT_EQ(p.uid, QStringLiteral("op1"));
        EXPECT_TRUE(p.aid.isEmpty() && p.att.isEmpty());
    }
    EXPECT_EQ(seen, (QStringList{"501/701/888/Cancel Job# (1234)", "501/701/888/Cancel Job# (1234)",
                                 "502/702/888/Cancel Job# (1234)", "501/701/888/OK#1234",
                                 "501/701/888/OK#1234", "502/702/888/OK#1234"}));
    // If two pages shared a counter, removing duplicates would leave fewer than six.
    counters.removeDuplicates();
    EXPECT_EQ(counters.size(), 6);
    EXPECT_TRUE(TodaysLog().contains(
        QStringLiteral("SendCancelJobCmd : a reminder of job 1234 has no paging-directory entry")));

    // The only post is the one from sendSMS, so neither cancelling nor completing posts by itself.
    // Nothing waits before this check, so the post must be delivered by the time sendSMS returns.
    ASSERT_EQ(endpoint.Posts().size(), 1);
    const HttpEndpoint::Post post = endpoint.Posts().first();
    EXPECT_EQ(post.path, QStringLiteral("/DERUdavaz.php"));
    EXPECT_EQ(post.body, QByteArray("maid_id=1234&action=completejob"));
    EXPECT_EQ(post.Field(QStringLiteral("action")), QStringLiteral("completejob"));
    // The host is expected without its port, although the URL set above has one.
    EXPECT_EQ(post.hostHeader, QByteArray("127.0.0.1"));

    // No reminders: nobody is paged; a job id that is no number pages nobody and fails.
    EXPECT_TRUE(link_->SendCompleteJobCmd(QStringLiteral("4321")));
    EXPECT_FALSE(link_->SendCompleteJobCmd(QStringLiteral("1234 or 1=1")));
    QTest::qWait(100);
    EXPECT_EQ(server_->Pages().size(), 6);
    Globals::Workstation.URL.clear();
}

TEST_P(FollowUpE2E, PagesFailWithTheLinkDown)
{
    server_->Stop();
    // The client notices the stop only after a while. Sending before that would test a link it
    // still believes to be up.
    ASSERT_TRUE(WaitFor([this] { return link_->State() != frmSocket::sckConnected; }));
    QString notPaged;
    EXPECT_FALSE(link_->SendCancelJobCmd(QStringLiteral("1234"), &notPaged));
    EXPECT_EQ(notPaged,
              QStringLiteral("The call-center server could not be reached: the runners reminded of job "
                             "1234 were not all paged."));
    // The result is true even with the link down, because the reminders are read from the database
    // and the link matters only if there is someone to page.
    EXPECT_TRUE(link_->SendCancelJobCmd(QStringLiteral("4321"))); // nobody to page
}

// A recipient query that fails is no "nobody was reminded": nobody is paged, the answer is false
// and the operator's text says the reminders could not be read; a job without reminders is true.
TEST_P(FollowUpE2E, AReminderQueryThatFailsIsAFailureNotNobody)
{
    // The flag named paged is the expected return value. It is also true when there was nobody to
    // page.
    const struct {
        const char* name;
        const char* job;
        bool unreadable;
        bool paged;
        const char* told;
    } cases[] = {
        {"reminders unreadable", "1234", true, false,
         "The reminders of job 1234 could not be read from the database: nobody reminded of it was paged."},
        {"no reminders", "4321", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unreadable)
            RemindersAway(true);
        // Both commands must tell an unreadable table from an empty answer, so each runs in both
        // cases.
        for (const bool cancel : {true, false}) {
            QString notPaged;
            EXPECT_EQ(cancel ? link_->SendCancelJobCmd(QLatin1String(c.job), &notPaged)
                             : link_->SendCompleteJobCmd(QLatin1String(c.job), &notPaged),
                      c.paged);
            EXPECT_EQ(notPaged, QLatin1String(c.told));
        }
        if (c.unreadable) {
            // The table has to be back before the next case, which needs a query that works and
            // finds no rows.
            RemindersAway(false);
            EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendCompleteJobCmd : ")));
        }
    }
    QTest::qWait(100);
    EXPECT_TRUE(server_->Pages().isEmpty());
}

// Runs each of these tests once per database road. A derived fixture is a suite of its own in
// GoogleTest, so it needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(Roads, FollowUpE2E, Roads::Both(), Roads::Name);

} // namespace e2e_jobsave_followup
