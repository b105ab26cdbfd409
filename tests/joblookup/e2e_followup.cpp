// The follow-up dialog end to end, opened as the job list's Reply command opens it: jobs of the
// demo hotel completed, cancelled, extended, re-opened and set pending, each checked in the
// database, in the pages the call-center server stand-in recorded and in the notices the web
// endpoint stand-in received; and the refusals that leave everything as it was.
#include "lookupfixture.h"

#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "joblookup/frmreplymessage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>


namespace e2e_followup {

using TestSupport::WaitFor;

class FollowUpDialog : public RoadLookupFixture {
protected:
    // Returns the single open follow-up window, or null when none came up, which is why callers
    // assert on the result before using it. A dialog left over from an earlier step makes the
    // count two and fails the expectation here, so a loop must see its dialog closed or deleted
    // before it calls this again.
    frmReplyMessage* Open(const QString& job, const QString& listStatus)
    {
        JobLookupWindows::OpenFollowUpWindow(job, listStatus);
        EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
        const QList<frmReplyMessage*> open = Windows<frmReplyMessage>();
        EXPECT_EQ(open.size(), 1);
        if (open.isEmpty())
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(open.first()));
        return open.first();
    }
    // Runs a statement straight on the database file (test set-up only).
    int FollowUps(const QString& job)
    {
        // The answer goes through toInt, so an empty or non-numeric one reads as 0 follow-ups.
        return DbValue(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job).toInt();
    }
    // Counts the follow-up batches that were sent, whether or not they were kept. This separates a
    // refusal inside the dialog (0 requests) from one made after sending (1 request).
    int FollowUpRequests() const
    {
        int n = 0;
        for (const clsMsgFmt& m : Frames(QStringLiteral("MSGQ")))
            if (m.GetField(QStringLiteral("INF")).contains(QStringLiteral("Add FollowUp for Job")))
                ++n;
        return n;
    }
};

// One row of the table below. The texts are plain C strings tested by their first character, so ""
// switches a step or a check off; they must not be null.
struct FollowUpCase {
    const char* name;
    const char* job;
    const char* listStatus; // the job list's status text of the selected row
    // Index in the status box, which is also the nStatus expected in the new follow-up row. The
    // job's own status can differ from it, hence the separate jobStatus.
    int position;           // the status chosen
    const char* runnerKeys; // typed into the runner box, then Enter ("" = none)
    const char *day, *hour, *minute;
    const char* text;
    const char* jobStatus; // nStatus afterwards
    // An empty value skips the check of the settler; it does not assert that the column is empty.
    const char* settledBy; // "" = not settled
    QStringList pages;     // "pager calling text"
    QStringList notices;   // "action:job"
};

TEST_P(FollowUpDialog, SettlesDemoJobsOneStatusEach)
{
    // Each case uses a different job, so no case depends on the result of another. Only the
    // completion expects a web notice, while the cancellation expects two pages and no notice.
    const FollowUpCase cases[] = {
        {"complete",
         "10003",
         "Pending",
         0,
         "60-3102",
         "",
         "",
         "",
         "Air-con fixed, guest's happy",
         "0",
         "60-3102",
         {QStringLiteral("4201 4201 OK#10003")},
         {QStringLiteral("completejob:10003")}},
        {"cancel a timed-out job",
         "10007",
         "Time-out",
         3,
         "",
         "",
         "",
         "",
         "Guest has left",
         "7",
         "operator",
         {QStringLiteral("3105 3105 Cancel Job# (10007)"), QStringLiteral("9901 9901 Cancel Job# (10007)")},
         {}},
        {"extend", "10006", "Extended", 4, "", "1", "2", "30", "After lunch", "4", "", {}, {}},
        {"re-open a cancelled job",
         "10005",
         "Cancelled",
         1,
         "",
         "",
         "",
         "",
         "Guest called again",
         "1",
         "admin",
         {},
         {}},
        {"pending", "10001", "Opened", 2, "", "", "", "", "", "2", "", {}, {}},
    };
    for (const FollowUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString job = QLatin1String(c.job);
        // Every case gets a freshly started server and link. The global link pointer is set again
        // afterwards, because the dialog must use the link just started and not the one before it.
        server_->Stop();
        StartLink(CallCenterServer::Options{});
        Globals::SocketForm = link_.get();
        // The counts are taken after the restart and before the dialog opens. The later checks
        // look only at what was added past them, so records from earlier cases do not matter.
        const int pagesBefore = int(server_->Pages().size());
        const int noticesBefore = int(web_.Posts().size());
        const int reloadsBefore = int(listsChanged_->size());
        const int followUpsBefore = FollowUps(job);
        // The old expiry has to be read before Send, as the extension overwrites it and is
        // measured from it.
        const QString expiryBefore =
            DbValue(QStringLiteral("select dtNextExpire from tbJobMaster where nJobID = ") + job);

        frmReplyMessage* dialog = Open(job, QLatin1String(c.listStatus));
        ASSERT_NE(dialog, nullptr);
        // The raw pointer must not be used once Send has succeeded, because the dialog is then
        // deleted; the guard turns null at that moment.
        QPointer<frmReplyMessage> guard(dialog);
        EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral(" : ") + job));
        EXPECT_EQ(Text(dialog, "lblTitle"), QStringLiteral("Job ID :: ") + job);
        auto* status = Control<QComboBox>(dialog, "cboStatus");
        ASSERT_EQ(status->count(), 5);
        status->setCurrentIndex(c.position);
        // Drops the number and dash in front of the word: "0 - Completed" becomes "Completed".
        // This holds only while the status number has one digit.
        const QString statusWord = status->itemText(c.position).mid(4);
        // The extension boxes show for position 4 only, so the status must be chosen before
        // anything is typed into them.
        EXPECT_EQ(Control<QComboBox>(dialog, "cboDay")->isVisible(), c.position == 4);
        if (*c.runnerKeys) {
            auto* runner = Control<QComboBox>(dialog, "cboRunner");
            TypeInto(runner, QLatin1String(c.runnerKeys));
            // Enter makes the box take up the typed runner. The check after it allows for the box
            // showing a longer entry that begins with the typed number.
            Keyboard::KeyInto(runner, Qt::Key_Return);
            EXPECT_TRUE(runner->currentText().startsWith(QLatin1String(c.runnerKeys)));
        }
        if (c.position == 4) {
            TypeInto(Control<QComboBox>(dialog, "cboDay"), QLatin1String(c.day));
            TypeInto(Control<QComboBox>(dialog, "cboHour"), QLatin1String(c.hour));
            TypeInto(Control<QComboBox>(dialog, "cboMin"), QLatin1String(c.minute));
        }
        QTest::keyClicks(Control<QPlainTextEdit>(dialog, "txtMessage"), QString::fromUtf8(c.text));
        ClickToolbar(dialog, "Toolbar1_1");

        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000)) << "the dialog closes once saved";
        // Exactly one reload for each saved follow-up; a second one would fail here as well as a
        // missing one.
        EXPECT_EQ(listsChanged_->size(), reloadsBefore + 1);

        // The follow-up row and the job's row.
        EXPECT_EQ(FollowUps(job), followUpsBefore + 1);
        QString remark = QString::fromUtf8(c.text);
        // A follow-up without text is stored with a single space as its remark, as in the
        // "pending" case.
        if (remark.isEmpty())
            remark = QStringLiteral(" ");
        // For the extension case the expected remark is the status word followed by " ** operator
        // ** 1 day 2 hour 30 min After lunch". On the other road it is just "After lunch".
        if (Odbc()) // the SQL Server form heads the remark with the status word and the user
            remark = statusWord + QStringLiteral(" ** operator ** ") +
                     (c.position == 4 ? QStringLiteral("%1 day %2 hour %3 min ").arg(c.day, c.hour, c.minute)
                                      : QString()) +
                     remark;
        // The highest FollowUpIdx is the row just added. For the completion on the plain road this
        // reads "operator|0|Air-con fixed, guest's happy|0". The position is filled in before the
        // remark, so a percent sign in the remark could not be taken for a place marker.
        EXPECT_EQ(
            Rows(QStringLiteral(
                     "select top 1 sAddedBy, nStatus, sRemarks, nIsNew from tbJobFollowUp where nJobID = ") +
                 job + QStringLiteral(" order by FollowUpIdx desc")),
            QStringList{QStringLiteral("operator|%1|%2|0").arg(c.position).arg(remark)});
        // The follow-up row and the job row need not agree: cancelling the timed-out job records 3
        // in the follow-up but 7 in the job.
        EXPECT_EQ(DbValue(QStringLiteral("select nStatus from tbJobMaster where nJobID = ") + job),
                  QLatin1String(c.jobStatus));
        EXPECT_EQ(DbValue(QStringLiteral("select nIsNew from tbJobMaster where nJobID = ") + job), QStringLiteral("0"));
        // The re-opened job is expected to name admin here, although the operator did the
        // re-opening; its follow-up row is the one that names the operator.
        if (*c.settledBy)
            EXPECT_EQ(DbValue(QStringLiteral("select sSettledBy from tbJobMaster where nJobID = ") + job),
                      QLatin1String(c.settledBy));
        // Completing and cancelling are the two choices that must leave a settled date.
        if (c.position == 0 || c.position == 3)
            EXPECT_FALSE(DbValue(QStringLiteral("select dtSettledDate from tbJobMaster where nJobID = ") + job).isEmpty());
        if (c.position == 4) {
            // 1 day, 2 hours and 30 minutes are 1440 + 120 + 30 = 1590 minutes; added to the job's
            // 30 they give 1620.
            EXPECT_EQ(DbValue(QStringLiteral("select nTurnAroundTime from tbJobMaster where nJobID = ") + job),
                      QStringLiteral("1620"));
            const QDateTime before = Module_Common::ParseDate(expiryBefore);
            const QDateTime after = Module_Common::ParseDate(
                DbValue(QStringLiteral("select dtNextExpire from tbJobMaster where nJobID = ") + job));
            // The expiry moves by the 1590 added minutes, 95400 seconds, counted from the old
            // expiry and not from the time of sending. Using the new total of 1620 here would be
            // wrong.
            EXPECT_EQ(before.secsTo(after), 1590 * 60) << expiryBefore.toStdString();
        }

        // The pages and the web notice, only after the server confirmed.
        EXPECT_TRUE(WaitFor(
            [&] {
                // Waiting for "at least" lets the loop end as soon as the expected number is
                // there; the exact comparison below then catches any extra or different entry.
                // With nothing expected, the condition is true at once and the short pause does
                // the work.
                return server_->Pages().size() >= pagesBefore + c.pages.size() &&
                       Notices().size() >= noticesBefore + c.notices.size();
            },
            10000));
        QTest::qWait(100); // a page or a notice more would come now
        EXPECT_EQ(PageTexts().mid(pagesBefore), c.pages);
        QStringList notices = Notices().mid(noticesBefore);
        EXPECT_EQ(notices, c.notices);
        MsgBoxSeam::Clear();
    }
}

// The job is settled by the runner the box shows when Send is pressed, read from its text: a
// runner chosen and the box then cut empty is settled by the operator; another runner pasted
// over the chosen one is that runner.
TEST_P(FollowUpDialog, TheSettlerIsTheRunnerTheBoxShowsAtSend)
{
    // Both cases first choose runner 60-3102 and then change the box's text without choosing from
    // the list, so a remembered choice would give the wrong settler.
    const struct {
        const char* name;
        const char* job;
        const char* listStatus;
        bool pasteLast; // the last runner's entry pasted over the chosen one (else the box cut empty)
    } cases[] = {
        {"chosen, then cut empty", "10003", "Pending", false},
        {"another runner pasted over the chosen one", "10001", "Opened", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString job = QLatin1String(c.job);
        frmReplyMessage* dialog = Open(job, QLatin1String(c.listStatus));
        ASSERT_NE(dialog, nullptr);
        QPointer<frmReplyMessage> guard(dialog);
        Control<QComboBox>(dialog, "cboStatus")->setCurrentIndex(0); // complete
        auto* runner = Control<QComboBox>(dialog, "cboRunner");
        // With a single entry, the "last runner" could not stand for another one than the runner
        // chosen first.
        ASSERT_GT(runner->count(), 1);
        const QString lastEntry = runner->itemText(runner->count() - 1);
        const QString lastId = runner->itemData(runner->count() - 1).toString().trimmed();
        TypeInto(runner, QStringLiteral("60-3102"));
        Keyboard::KeyInto(runner, Qt::Key_Return);
        ASSERT_TRUE(runner->currentText().startsWith(QStringLiteral("60-3102")));
        // These keys name no widget, so they rely on the runner box still having the focus from
        // the typing before. Selecting everything makes the paste replace the old text instead of
        // adding to it.
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        if (c.pasteLast) {
            QGuiApplication::clipboard()->setText(lastEntry);
            Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
        } else {
            Keyboard::Key(Qt::Key_X, Qt::ControlModifier);
        }
        // Checked before Send, while the dialog still exists. An empty id is what later makes the
        // operator the settler.
        EXPECT_EQ(dialog->RunnerId(), c.pasteLast ? lastId : QString());
        QTest::keyClicks(Control<QPlainTextEdit>(dialog, "txtMessage"), QStringLiteral("Done"));
        ClickToolbar(dialog, "Toolbar1_1");
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000)) << "the dialog closes once saved";
        EXPECT_EQ(DbValue(QStringLiteral("select sSettledBy from tbJobMaster where nJobID = ") + job),
                  c.pasteLast ? lastId : QStringLiteral("operator"));
        MsgBoxSeam::Clear();
        // The clipboard is shared by the whole process, so the runner's entry is removed before
        // another case or test can paste it.
        QGuiApplication::clipboard()->clear();
    }
}

TEST_P(FollowUpDialog, RefusedCleanlyWhenTheServerLinkIsDown)
{
    // The link goes down before the dialog opens, so both the loading of the runners and the later
    // Send meet a dead link.
    link_->Disconnect();
    frmReplyMessage* dialog = Open(QStringLiteral("10001"), QStringLiteral("Opened"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Control<QComboBox>(dialog, "cboRunner")->count(), 0) << "the runner list could not be loaded";
    // The runners not read are told as the dialog opens, never shown as a directory without any.
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
        QStringLiteral("The runners could not be read: the call-center server did not answer")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    // Drops the message shown at opening, so that the count after Send covers only what Send
    // itself reports.
    MsgBoxSeam::Clear();
    QTest::keyClicks(Control<QPlainTextEdit>(dialog, "txtMessage"), QStringLiteral("Done"));
    ClickToolbar(dialog, "Toolbar1_1");

    // The completion needs the runners: Send reads them again first, and says why nothing is saved.
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Error);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("the call-center server did not answer")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("Nothing was saved.")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for another attempt";
    // The typed text must survive the failure, or the operator would have to write it again for
    // the next attempt.
    EXPECT_EQ(Control<QPlainTextEdit>(dialog, "txtMessage")->toPlainText(), QStringLiteral("Done"));
    // Gives a late page, notice or write time to appear before the checks that there is none.
    QTest::qWait(100);
    EXPECT_EQ(FollowUps(QStringLiteral("10001")), 0);
    EXPECT_EQ(DbValue(QStringLiteral("select nStatus from tbJobMaster where nJobID = 10001")), QStringLiteral("1"));
    EXPECT_TRUE(DbValue(QStringLiteral("select dtSettledDate from tbJobMaster where nJobID = 10001")).isEmpty());
    EXPECT_TRUE(server_->Pages().isEmpty());
    EXPECT_TRUE(web_.Posts().isEmpty()) << "no completion notice for a follow-up that was not saved";
    EXPECT_EQ(listsChanged_->size(), 0);
}

TEST_P(FollowUpDialog, ARefusedBatchPagesNobodyAndReloadsNothing)
{
    // Makes the database refuse the follow-up's insert, so the failure comes after the batch was
    // sent and not from a check in the dialog.
    RefuseRows(QStringLiteral("refuse_followup"), QStringLiteral("INSERT"), QStringLiteral("tbJobFollowUp"));
    frmReplyMessage* dialog = Open(QStringLiteral("10003"), QStringLiteral("Pending"));
    ASSERT_NE(dialog, nullptr);
    ClickToolbar(dialog, "Toolbar1_1"); // "0 - Completed"

    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("did not save the follow-up of job 10003")));
    // One request shows that the batch really was sent, and that the dialog did not quietly try
    // again.
    EXPECT_EQ(FollowUpRequests(), 1);
    EXPECT_TRUE(dialog->isVisible());
    QTest::qWait(100);
    // The job stays pending (2): with the follow-up refused, the job's own update must not be kept
    // either.
    EXPECT_EQ(DbValue(QStringLiteral("select nStatus from tbJobMaster where nJobID = 10003")), QStringLiteral("2"));
    EXPECT_TRUE(server_->Pages().isEmpty());
    EXPECT_TRUE(web_.Posts().isEmpty());
    EXPECT_EQ(listsChanged_->size(), 0);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SaveFollowUp : ")));
}

TEST_P(FollowUpDialog, AnExtensionThatCannotBeComputedSendsNothing)
{
    // In turn: no number, a negative number, a total too large, and a fraction. 1491309 days are
    // 2147484960 minutes, just over the 32-bit limit of 2147483647; one day less would give
    // 2147483520 and still fit.
    const struct {
        const char *day, *hour, *minute;
    } cases[] = {{"abc", "0", "0"}, {"-2", "0", "0"}, {"1491309", "0", "0"}, {"1", "2.5", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        MsgBoxSeam::Clear();
        frmReplyMessage* dialog = Open(QStringLiteral("10006"), QStringLiteral("Extended"));
        ASSERT_NE(dialog, nullptr);
        Control<QComboBox>(dialog, "cboStatus")->setCurrentIndex(4);
        TypeInto(Control<QComboBox>(dialog, "cboDay"), QLatin1String(c.day));
        TypeInto(Control<QComboBox>(dialog, "cboHour"), QLatin1String(c.hour));
        TypeInto(Control<QComboBox>(dialog, "cboMin"), QLatin1String(c.minute));
        ClickToolbar(dialog, "Toolbar1_1");
        EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
        EXPECT_TRUE(dialog->isVisible());
        // A refused dialog stays open, and Open expects exactly one window, so it has to go before
        // the next case.
        delete dialog;
    }
    // Checked after the loop, so it covers all the cases together: none of them may have sent a
    // batch.
    EXPECT_EQ(FollowUpRequests(), 0);
    EXPECT_EQ(DbValue(QStringLiteral("select nTurnAroundTime from tbJobMaster where nJobID = 10006")),
              QStringLiteral("30"));
    EXPECT_TRUE(web_.Posts().isEmpty());
}

// Nothing is saved, and the answer says so: the caller does not take it for a save.
TEST_P(FollowUpDialog, ACompletedJobIsNotCompletedAgain)
{
    frmReplyMessage* dialog = Open(QStringLiteral("10004"), QStringLiteral("Completed"));
    ASSERT_NE(dialog, nullptr);
    QPointer<frmReplyMessage> guard(dialog);
    // A completed job offers one status instead of the five that the other jobs get.
    EXPECT_EQ(Control<QComboBox>(dialog, "cboStatus")->count(), 1);
    // Calls the save directly to see its answer. The dialog is asked again on the next line, so
    // closing it must not delete it at once; the deletion is awaited further down.
    EXPECT_FALSE(dialog->SaveFollowUp(QStringLiteral("10004")));
    EXPECT_FALSE(dialog->Saved());
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Status already updated as completed !")});
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000)) << "the dialog has nothing more to do";
    EXPECT_EQ(listsChanged_->size(), 0);
    EXPECT_EQ(FollowUpRequests(), 0);
    // The one follow-up is the job's own from the demo data; a second would mean the refusal still
    // wrote something.
    EXPECT_EQ(FollowUps(QStringLiteral("10004")), 1);
    EXPECT_TRUE(web_.Posts().isEmpty());
}

// The follow-up is saved, but whoever reminded of the job was not paged is named in one box: the
// reminders could not be read, or a reminder's pager has no directory entry (the others are paged).
TEST_P(FollowUpDialog, RunnersNotToldOfACompletionAreNamed)
{
    const struct {
        const char* name;
        const char* job;
        bool remindersAway;
        const char* told;
        QStringList pages;
    } cases[] = {
        {"reminders unreadable",
         "10003",
         true,
         "The reminders of job 10003 could not be read from the database: nobody reminded of it was paged.",
         {}},
        {"pager not in the directory",
         "10001",
         false,
         "Not paged: the reminder of job 10001 to pager 7999, which has no entry in the paging directory.",
         {QStringLiteral("4201 4201 OK#10001")}},
    };
    // Two reminders for the same job, one to a pager missing from the directory and one to a known
    // pager. This shows that the unknown one does not stop the page to the other.
    Direct(QStringLiteral("insert into tbJobReminder (nJobID, sPagingName) values (10001, '7999')"));
    Direct(QStringLiteral("insert into tbJobReminder (nJobID, sPagingName) values (10001, '4201')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const int pagesBefore = int(server_->Pages().size());
        const QString job = QLatin1String(c.job);
        // Opened from no list row (as the job view opens it): the jobs' statuses differ.
        frmReplyMessage* dialog = Open(job, QString());
        ASSERT_NE(dialog, nullptr);
        QPointer<frmReplyMessage> guard(dialog);
        QString err;
        // The table is renamed only after the dialog has loaded, so that just the reading of
        // reminders during Send fails.
        if (c.remindersAway)
            ASSERT_TRUE(Module_Common::ExecQuery(
                QStringLiteral("ALTER TABLE tbJobReminder RENAME TO tbJobReminderAway"), err))
                << err.toStdString();
        ClickToolbar(dialog, "Toolbar1_1"); // "0 - Completed"
        // Renamed back straight after the click, so the reminders must be read before the click
        // returns. The next case needs the table again.
        if (c.remindersAway)
            ASSERT_TRUE(Module_Common::ExecQuery(
                QStringLiteral("ALTER TABLE tbJobReminderAway RENAME TO tbJobReminder"), err))
                << err.toStdString();

        EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000)) << "the follow-up itself is saved";
        EXPECT_EQ(DbValue(QStringLiteral("select nStatus from tbJobMaster where nJobID = ") + job),
                  QStringLiteral("0"));
        // One box must carry the whole report. It is of the error kind although the follow-up was
        // saved, because somebody still has to be told by other means.
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Error);
        const QString told = MsgBoxSeam::ShownTexts().first();
        EXPECT_TRUE(
            told.startsWith(QStringLiteral("The follow-up of job ") + job +
                            QStringLiteral(" is saved, but not everyone reminded of the job was told.")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
        EXPECT_TRUE(WaitFor([&] { return server_->Pages().size() >= pagesBefore + c.pages.size(); }, 10000));
        QTest::qWait(100); // a page more would come now
        EXPECT_EQ(PageTexts().mid(pagesBefore), c.pages);
    }
}

TEST_P(FollowUpDialog, AsACommandItAnswersWhetherAFollowUpWasSaved)
{
    // The cases run in this order on one job: the first completes it, and the second closes the
    // dialog without sending, so the count at the end must still be 1.
    const struct {
        bool send;
        bool saved;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        // The operator acts once the dialog is up and shows the job (its load waits for the server
        // first; a Send given while it reads the job as it opens is not done, and told).
        QTimer operatorHands;
        operatorHands.setInterval(20);
        // ExecFollowUp does not return until the dialog is done, so the operator's part has to run
        // from a timer started beforehand.
        QObject::connect(&operatorHands, &QTimer::timeout, [&] {
            const QList<frmReplyMessage*> open = Windows<frmReplyMessage>();
            // A text in the status bar means the dialog is still loading; the timer then simply
            // tries again 20 ms later.
            if (open.isEmpty() || !Control<QStatusBar>(open.first(), "StatusBar1")->currentMessage().isEmpty())
                return;
            // Stopped before acting, since a click can run the event loop again and the timer
            // would otherwise press Send a second time.
            operatorHands.stop();
            if (c.send)
                ClickToolbar(open.first(), "Toolbar1_1");
            else
                open.first()->close();
        });
        operatorHands.start();
        EXPECT_EQ(JobLookupWindows::ExecFollowUp(QStringLiteral("10001"), QStringLiteral("Opened")), c.saved)
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    }
    EXPECT_EQ(FollowUps(QStringLiteral("10001")), 1);
    EXPECT_EQ(DbValue(QStringLiteral("select nStatus from tbJobMaster where nJobID = 10001")), QStringLiteral("0"));
}

TEST_P(FollowUpDialog, ScreenshotOfTheDialog)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    // Runs only on request, so an ordinary test run writes no picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmReplyMessage* dialog = Open(QStringLiteral("10006"), QStringLiteral("Extended"));
    ASSERT_NE(dialog, nullptr);
    Control<QComboBox>(dialog, "cboStatus")->setCurrentIndex(4);
    TypeInto(Control<QComboBox>(dialog, "cboDay"), QStringLiteral("0"));
    TypeInto(Control<QComboBox>(dialog, "cboHour"), QStringLiteral("1"));
    TypeInto(Control<QComboBox>(dialog, "cboMin"), QStringLiteral("30"));
    QTest::keyClicks(Control<QPlainTextEdit>(dialog, "txtMessage"), QStringLiteral("Guest asked to come after lunch"));
    // Lets the pending layout and paint events run, so that the picture shows the values just
    // entered.
    QApplication::processEvents();
    // The folder must already exist, as saving does not create it. Each road writes to the same
    // name, so the later run replaces the earlier picture.
    EXPECT_TRUE(dialog->grab().save(folder + QStringLiteral("/follow-up-dialog.png")));
}

// Runs every test above once for each database road; where the roads store different text, the
// tests branch on Odbc().
INSTANTIATE_TEST_SUITE_P(Roads, FollowUpDialog, Roads::Both(), Roads::Name);

} // namespace e2e_followup
