// The re-assignment and courtesy-call forms end to end, opened as the job list's pop-up menu
// opens them, on the demo hotel through the call-center server stand-in.
#include "lookupfixture.h"

#include "joblookup/frmassignjob.h"
#include "joblookup/frmcourtesy.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

namespace e2e_assigncourtesy {

using TestSupport::WaitFor;

// Drives the two forms through their real controls and then checks what each save or refusal left
// behind. A test opens a form for a job number, lets the station worker settle so the form has its
// data, finds the window with Only, and types and clicks as an operator would. The outcome is read
// from several independent places: the message box texts, whether the form closed, the database
// rows, listsChanged_, and the MNEW frames that Notices picks out. Refusals are held to the
// opposite result: the form stays open, and the rows and the list count are unchanged.
class SettlingForms : public RoadLookupFixture {
protected:
    // Finds the open window of type T and waits until it is exposed, so that clicks and keys reach
    // it. A wrong count fails the test without stopping it. With no window the result is null, so
    // callers assert on it before use; with two, the first is returned and the test has already
    // failed.
    template <typename T>
    T* Only()
    {
        const QList<T*> open = Windows<T>();
        EXPECT_EQ(open.size(), 1);
        if (open.isEmpty())
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(open.first()));
        return open.first();
    }
    // Filters the MNEW frames by their JOB field, compared as text, and keeps their order. The
    // list is built afresh on each call, so a WaitFor condition can poll it until a notice
    // arrives.
    QList<clsMsgFmt> Notices(const QString& job) const
    {
        QList<clsMsgFmt> out;
        for (const clsMsgFmt& m : Frames(QStringLiteral("MNEW")))
            if (m.GetField(QStringLiteral("JOB")) == job)
                out << m;
        return out;
    }
};

TEST_P(SettlingForms, ReAssignsAJobToAnotherRunner)
{
    JobLookupWindows::OpenAssignJob(QStringLiteral("10001"));
    EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
    frmAssignJob* w = Only<frmAssignJob>();
    ASSERT_NE(w, nullptr);
    // The QPointer turns null when the form is destroyed, so closing can be detected without
    // touching w. After a successful save w may dangle and must not be used again.
    QPointer<frmAssignJob> guard(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Coutesy Call JobID : :: 10001"));
    EXPECT_EQ(Text(w, "lblJobID"), QStringLiteral("10001"));
    EXPECT_EQ(Text(w, "lblAssignTo"), QStringLiteral("3101"));
    EXPECT_EQ(Text(w, "lblStatus"), QStringLiteral("1"));
    EXPECT_EQ(Text(w, "lblItemCode"), QStringLiteral("1001"));
    EXPECT_EQ(Text(w, "lblAddedUser"), QStringLiteral("Call Centre - operator"));
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtMessage")->toPlainText(), QStringLiteral("John Smith-2xExtra Towels "));

    auto* runners = Control<QComboBox>(w, "cboIndv");
    // The expected count comes from the table itself, so adding directory entries does not break
    // the check. The lower bound below it is still needed: an empty box and a failed query would
    // both give 0 and compare equal.
    EXPECT_EQ(runners->count(), DbValue(QStringLiteral("select count(*) from tbPagingGroup")).toInt())
        << "every directory entry, group pagers included";
    EXPECT_GT(runners->count(), 20);
    // Lower-case "ben" is enough to select the full entry. Its text has the form name || calling
    // number;pager, and those three parts reappear after the save as sAssignToDept, sMobileNo and
    // sAssignToUser: Ben Tan, 60-3102 and 3102.
    TypeInto(runners, QStringLiteral("ben"));
    EXPECT_EQ(runners->currentText(), QStringLiteral("Ben Tan || 60-3102;3102"));
    QTest::mouseClick(Control<QPushButton>(w, "cmdUpdate"), Qt::LeftButton);

    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000)) << "the form closes once saved";
    EXPECT_EQ(listsChanged_->size(), 1);
    EXPECT_EQ(Rows(QStringLiteral("select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where nJobID = 10001")),
              QStringList{QStringLiteral("3102|Ben Tan|60-3102")});
    // The remark names the previous runner by pager (3101) and the new one by name (Ben Tan). The
    // status stays 1, the value the form showed on opening.
    EXPECT_EQ(Rows(QStringLiteral("select sAddedBy, nStatus, sRemarks from tbJobFollowUp where nJobID = 10001")),
              QStringList{QStringLiteral("operator|1|ReAssign Job 10001 By:operator From : 3101 To : Ben Tan")});
    // The notice arrives some time after the save, so it is polled for. This has to be an ASSERT
    // because first() on an empty list is invalid.
    ASSERT_TRUE(WaitFor([&] { return !Notices(QStringLiteral("10001")).isEmpty(); }, 5000));
    const clsMsgFmt notice = Notices(QStringLiteral("10001")).first();
    EXPECT_EQ(notice.GetField(QStringLiteral("ASD")), QStringLiteral("Ben Tan"));
    EXPECT_EQ(notice.GetField(QStringLiteral("ASU")), QStringLiteral("3102"));
    EXPECT_EQ(notice.GetField(QStringLiteral("ITE")), QStringLiteral("1001"));
}

// A runner whose name the paging directory stores with a ";" (stored before the directory refused
// it) would reach the job shifted: the re-assignment names it as the directory's to correct, and
// neither the job, its follow-ups nor the stand-in's notices change.
TEST_P(SettlingForms, ARunnerStoredWithWhatNoJobCanCarryIsNamedAtReAssignment)
{
    // The entry is changed before the form opens, because the form reads its lists while opening.
    Direct(QStringLiteral("update tbPagingGroup set sPagingName = 'Ben; nights' where sPagerNo = '3102'"));
    JobLookupWindows::OpenAssignJob(QStringLiteral("10001"));
    EXPECT_TRUE(TestSupport::SettleStationWorker());
    frmAssignJob* w = Only<frmAssignJob>();
    ASSERT_NE(w, nullptr);
    auto* runners = Control<QComboBox>(w, "cboIndv");
    TypeInto(runners, QStringLiteral("ben"));
    // The rest of the test depends on this entry being the chosen one, so any other text ends it
    // here.
    ASSERT_EQ(runners->currentText(), QStringLiteral("Ben; nights || 60-3102;3102"));
    QPointer<frmAssignJob> guard(w);
    // Emptied just before the click, so that the texts compared afterwards come from this save
    // attempt alone.
    MsgBoxSeam::Clear();
    QTest::mouseClick(Control<QPushButton>(w, "cmdUpdate"), Qt::LeftButton);

    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Runner \"Ben; nights || 60-3102;3102\" holds \";\", which cannot be sent. It "
                                         "is the runner's name, calling number and pager as the paging directory "
                                         "stores them, and cannot be removed here: have the entry corrected in the "
                                         "paging directory (Escalation Table, Page Group), or choose another runner.")});
    ASSERT_FALSE(guard.isNull()) << "the form stays for another runner";
    EXPECT_TRUE(w->isVisible());
    // Focus can move through the event loop after the message, so it is waited for, not read once.
    EXPECT_TRUE(WaitFor([&] { return runners->hasFocus(); }));
    EXPECT_EQ(Rows(QStringLiteral("select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where nJobID = 10001")),
              QStringList{QStringLiteral("3101|Aisha Rahman|60-3101")});
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbJobFollowUp where nJobID = 10001")).isEmpty());
    EXPECT_TRUE(Notices(QStringLiteral("10001")).isEmpty());
    EXPECT_EQ(listsChanged_->size(), 0);
}

// A runner typed into the box as a directory entry without the ";" before its pager is no entry:
// it would go with a pager taken from the whole text. The re-assignment refuses it, naming the box
// it stays in, and neither the job, its follow-ups nor the stand-in's notices change.
TEST_P(SettlingForms, ARunnerTypedWithoutItsPagerIsRefusedAtReAssignment)
{
    JobLookupWindows::OpenAssignJob(QStringLiteral("10001"));
    EXPECT_TRUE(TestSupport::SettleStationWorker());
    frmAssignJob* w = Only<frmAssignJob>();
    ASSERT_NE(w, nullptr);
    auto* runners = Control<QComboBox>(w, "cboIndv");
    TypeInto(runners, QStringLiteral("Ann || 5001"));
    // The typed text must stand as it is. Had the box completed it to a directory entry, the click
    // would test an ordinary re-assignment instead.
    ASSERT_EQ(runners->currentText(), QStringLiteral("Ann || 5001"));
    QPointer<frmAssignJob> guard(w);
    MsgBoxSeam::Clear();
    QTest::mouseClick(Control<QPushButton>(w, "cmdUpdate"), Qt::LeftButton);

    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("No runner's name or number begins with \"Ann || 5001\": job "
                                                       "10001 was not re-assigned. The text stays")))
        << told.first().toStdString();
    ASSERT_FALSE(guard.isNull()) << "the form stays for another runner";
    EXPECT_EQ(Rows(QStringLiteral("select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where nJobID = 10001")),
              QStringList{QStringLiteral("3101|Aisha Rahman|60-3101")});
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbJobFollowUp where nJobID = 10001")).isEmpty());
    EXPECT_TRUE(Notices(QStringLiteral("10001")).isEmpty());
    EXPECT_EQ(listsChanged_->size(), 0);
}

TEST_P(SettlingForms, ReAssignmentOfAJobThatIsNotThereIsRefused)
{
    JobLookupWindows::OpenAssignJob(QStringLiteral("99999"));
    frmAssignJob* w = Only<frmAssignJob>();
    ASSERT_NE(w, nullptr);
    // The label and message checks below mean nothing until the lookup of the job has been
    // answered, so failing to settle ends the test.
    ASSERT_TRUE(TestSupport::SettleStationWorker());
    EXPECT_EQ(Text(w, "lblAssignTo"), QString()) << "the labels are cleared";
    EXPECT_EQ(Text(w, "lblStatus"), QString());
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtMessage")->toPlainText(), QStringLiteral("Job 99999 was not found."));
    TypeInto(Control<QComboBox>(w, "cboIndv"), QStringLiteral("Ben"));
    // Told at open; the window offers nothing to send.
    EXPECT_FALSE(Control<QPushButton>(w, "cmdUpdate")->isEnabled());
    // A disabled button ignores the click. The seam is not cleared first, so the single text
    // expected next shows both that the message came at opening and that the click added no second
    // one.
    QTest::mouseClick(Control<QPushButton>(w, "cmdUpdate"), Qt::LeftButton);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Job 99999 is not among the jobs in the database: it may have been removed at "
                                         "another station.\nThis window sends nothing. Close it and refresh the job "
                                         "list.")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Rows(QStringLiteral("select * from tbJobFollowUp where nJobID = 99999")).isEmpty());
    EXPECT_EQ(listsChanged_->size(), 0);
}

TEST_P(SettlingForms, RecordsACourtesyCall)
{
    JobLookupWindows::OpenCourtesy(QStringLiteral("10002"));
    EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
    frmCourtesy* w = Only<frmCourtesy>();
    ASSERT_NE(w, nullptr);
    QPointer<frmCourtesy> guard(w);
    EXPECT_EQ(Control<QTabWidget>(w, "SSTab1")->currentIndex(), 1) << "opens on the questionnaire";
    EXPECT_EQ(Text(w, "lblAssignTo"), QStringLiteral("4101"));
    EXPECT_EQ(Text(w, "lblItemCode"), QStringLiteral("2002"));
    auto* tree = Control<QTreeWidget>(w, "tvwHistory");
    // Asserted because topLevelItem(0) is null on an empty tree and is dereferenced on the next
    // line.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Job ID :: 10002"));

    Control<QDateEdit>(w, "DTDate")->setDate(QDate(2026, 12, 13));
    Control<QTimeEdit>(w, "DTTime")->setTime(QTime(15, 20, 0));
    // The apostrophe is deliberate: it would end a quoted SQL string early if it were not handled.
    // The name must come back from tbCourtesy unchanged.
    QTest::keyClicks(Control<QLineEdit>(w, "txtAgent"), QStringLiteral("Mary O'Neil"));
    // The button whose name ends in 1 is stored as Status 2, as the row checked below shows.
    auto* notSatisfied = Control<QRadioButton>(w, "optGuestFeedback_1");
    QTest::mouseClick(notSatisfied, Qt::LeftButton, {}, QPoint(6, notSatisfied->height() / 2)); // on its circle
    EXPECT_TRUE(notSatisfied->isChecked());
    QTest::keyClicks(Control<QPlainTextEdit>(w, "txtComment"), QStringLiteral("Bulb still flickers"));
    QTest::mouseClick(Control<QPushButton>(w, "cmdSave"), Qt::LeftButton);

    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000));
    EXPECT_EQ(listsChanged_->size(), 1);
    const QStringList calls =
        Rows(QStringLiteral("select JobID, Status, Agent, Remarks from tbCourtesy where JobID = 10002"));
    EXPECT_EQ(calls.join(u'\n'), QStringLiteral("10002|2|Mary O'Neil|Bulb still flickers"));
    EXPECT_EQ(DbValue(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = 10002")), QStringLiteral("1"));
    EXPECT_TRUE(WaitFor([&] { return !Notices(QStringLiteral("10002")).isEmpty(); }, 5000));
}

TEST_P(SettlingForms, ASecondSaveNeverRecordsTheCallTwice)
{
    // Makes the database refuse updates of sCourtesy on tbJobMaster, so the save fails at the
    // job's mark. The name and table given here are the ones DropTrigger needs later.
    RefuseRows(QStringLiteral("refuse_mark"), QStringLiteral("UPDATE OF sCourtesy"),
               QStringLiteral("tbJobMaster"));
    JobLookupWindows::OpenCourtesy(QStringLiteral("10002"));
    EXPECT_TRUE(TestSupport::SettleStationWorker()); // the window has read the job and its lists
    frmCourtesy* w = Only<frmCourtesy>();
    ASSERT_NE(w, nullptr);
    QPointer<frmCourtesy> guard(w);
    QTest::keyClicks(Control<QLineEdit>(w, "txtAgent"), QStringLiteral("Mary"));
    QTest::mouseClick(Control<QPushButton>(w, "cmdSave"), Qt::LeftButton);

    // The call and the job's mark are one batch: a refused mark keeps no call either.
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("Fail To Save Courtesy Job")));
    EXPECT_FALSE(w->CallRecorded());
    EXPECT_TRUE(Control<QLineEdit>(w, "txtAgent")->isEnabled()) << "the call typed stays, to be sent again";
    // A count query returns one row even when nothing matches, so the expected list holds "0" and
    // is not empty.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbCourtesy where JobID = 10002")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(listsChanged_->size(), 0);

    // The operator tries again once the server accepts the mark.
    DropTrigger(QStringLiteral("refuse_mark"), QStringLiteral("tbJobMaster"));
    MsgBoxSeam::Clear();
    // Nothing is retyped: the second attempt sends the agent name still standing in the form from
    // the first.
    QTest::mouseClick(Control<QPushButton>(w, "cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(WaitFor([&] { return guard.isNull(); }, 5000));
    // Exactly one row shows that the refused attempt left nothing and the retry added a single
    // call. Likewise listsChanged_ goes from 0 after the refusal to 1 now.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbCourtesy where JobID = 10002")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(DbValue(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = 10002")), QStringLiteral("1"));
    EXPECT_EQ(listsChanged_->size(), 1);
    EXPECT_TRUE(WaitFor([&] { return !Notices(QStringLiteral("10002")).isEmpty(); }, 5000));
}

// Runs every TEST_P of this fixture once for each value from Roads::Both(), with Roads::Name
// supplying the name suffix. A new test in the suite is picked up without further registration,
// and its expectations must hold on each road.
INSTANTIATE_TEST_SUITE_P(Roads, SettlingForms, Roads::Both(), Roads::Name);

} // namespace e2e_assigncourtesy
