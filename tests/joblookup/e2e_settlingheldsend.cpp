// A settling window's one command given before the window showed what it acts on: another station
// cancels the job inside a lock on the job table, and the operator gives Send (Update, Save) while
// the window waits for that lock, as it opens or while a first Send reads the job. The command is
// not done on what the wait found: nothing is stored over the other station's cancellation, the
// window stays with what was typed, and one box says to give the command again. The three windows
// alike, on both database roads, with the keys and clicks given to the window as a person gives
// them.
#include "lockholder.h"
#include "settlingforms.h"
#include "whileitwaits.h"

#include "foundation/stationworker.h"

#include <QAbstractButton>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <tuple>

namespace e2e_settlingheldsend {

using TestSupport::WaitFor;

constexpr int kHeldMs = TestSupport::Scaled(60000); // released by the test once the command is given

class SettlingHeldSend : public SettlingFixture,
                         public ::testing::WithParamInterface<std::tuple<Roads::Road, Form>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        SettlingFixture::SetUp();
        // Long enough that the reads wait for the other station rather than give up on it.
        Globals::Workstation.LockWaitSeconds = TestSupport::TestLockWaitSeconds(20);
        Module_Common::SetMainWindowUp(true);
    }
    Form form() const { return std::get<1>(GetParam()); }
    // The job each window is opened on (an open job of the demo hotel).
    QString Job() const
    {
        return QLatin1String(form() == Form::Assign ? "10001" : form() == Form::Courtesy ? "10002" : "10003");
    }
    // The other station lets go; the Send held meanwhile is told as not done, and the window is
    // still up, having stored nothing.
    void ReleaseAndExpectNotDone(Roads::LockHolder& other, const QPointer<QWidget>& w)
    {
        other.Release();
        other.Join();
        EXPECT_EQ(other.Error(), QString());
        EXPECT_TRUE(WaitFor([&] { return w.isNull() || Told().contains(NotDone()); }, TestSupport::Scaled(30000)))
            << Told().toStdString();
        ASSERT_TRUE(TestSupport::SettleStationWorker());
        ASSERT_FALSE(w.isNull()) << "the window stored and closed: " << Told().toStdString();
    }
    // Another station holds the job table, so that this station's reads of it wait, and inside
    // that lock cancels the job.
    std::unique_ptr<Roads::LockHolder> CancelledInsideALock()
    {
        const QString cancel =
            QStringLiteral("update tbJobMaster set nStatus = 3, sSettledBy = '3105', dtSettledDate = "
                           "'2024-03-05 10:00:00' where nJobID = ") +
            Job();
        auto other = std::make_unique<Roads::LockHolder>(
            road_, dbFile_,
            Odbc() ? QStringLiteral("LOCK TABLE tbJobMaster IN ACCESS EXCLUSIVE MODE") : QStringLiteral("BEGIN EXCLUSIVE"),
            kHeldMs, [cancel, this](const Roads::LockHolder::Runner& run) { cancelled_ = run(cancel, nullptr); });
        EXPECT_TRUE(other->WaitHeld()) << other->Error().toStdString();
        EXPECT_TRUE(WaitFor([&] { return cancelled_.load(); })) << "the other station's cancellation did not run";
        return other;
    }
    // The form's window on the screen (null before it is up).
    QWidget* Opening() const
    {
        const char* kind = form() == Form::Assign     ? "frmAssignJob"
                           : form() == Form::Courtesy ? "frmCourtesy"
                                                      : "frmReplyMessage";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits(kind) && w->isVisible())
                return w;
        return nullptr;
    }
    // The window's command button (the follow-up's toolbar button).
    QAbstractButton* Command(QWidget* w) const
    {
        if (form() == Form::FollowUp)
            return qobject_cast<QAbstractButton*>(Control<QToolBar>(w, "Toolbar1")->widgetForAction(
                w->findChild<QAction*>(QStringLiteral("Toolbar1_1"))));
        return Control<QPushButton>(w, form() == Form::Assign ? "cmdUpdate" : "cmdSave");
    }
    // What the window's first box holds, as the person typed it.
    QString Typed(QWidget* w) const
    {
        switch (form()) {
        case Form::FollowUp: return Control<QPlainTextEdit>(w, "txtMessage")->toPlainText();
        case Form::Assign: return Control<QComboBox>(w, "cboIndv")->currentText();
        case Form::Courtesy: return Control<QLineEdit>(w, "txtAgent")->text();
        }
        return QString();
    }
    // What this station stored of the job: the job's row (status, settler, assignee, courtesy
    // mark), its follow-ups and its courtesy calls.
    QStringList Stored()
    {
        return Rows(QStringLiteral("select nStatus, sSettledBy, sAssignToDept, sCourtesy from tbJobMaster where "
                                   "nJobID = ") +
                    Job()) +
               Rows(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + Job()) +
               Rows(QStringLiteral("select count(*) from tbCourtesy where JobID = ") + Job());
    }
    // Stored() as the other station's cancellation alone leaves it, from what was stored before it.
    static QStringList CancelledOnly(QStringList before)
    {
        QStringList job = before[0].split(u'|');
        job[0] = QStringLiteral("3");
        job[1] = QStringLiteral("3105");
        before[0] = job.join(u'|');
        return before;
    }
    static QString Told() { return MsgBoxSeam::ShownTexts().join(u'\n'); }
    QString NotDone() const
    {
        return QStringLiteral(" was given before this window showed job ") + Job() +
               QStringLiteral(" as it is now, and was not done");
    }

    std::atomic<bool> cancelled_{false};
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Roads::Road, Form>>& info)
{
    std::string form = FormName(std::get<1>(info.param));
    std::replace_if(form.begin(), form.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
    return Roads::Name(::testing::TestParamInfo<Roads::Road>(std::get<0>(info.param), info.index)) + "_" + form;
}

// The window opened while the other station holds the job table and cancels the job inside the
// lock; the operator types into the window's first box and gives Alt+S while the window reads the
// job. Once the lock goes, the window shows the job as read and says the command was not done:
// nothing of this station is stored (no follow-up "Completed" on the cancelled job, no
// re-assignment, no courtesy call), and what was typed stays.
TEST_P(SettlingHeldSend, ASendGivenWhileTheWindowReadsTheJobAtOpenIsNotDone)
{
    const QStringList before = Stored();
    MsgBoxSeam::Clear();
    const std::unique_ptr<Roads::LockHolder> other = CancelledInsideALock();
    ASSERT_FALSE(HasFailure());

    const QString typed = form() == Form::FollowUp ? QStringLiteral("after lock")
                          : form() == Form::Assign ? QStringLiteral("ben")
                                                   : QStringLiteral("Mary");
    // The person at the window as soon as it is up, while it reads the job (its opener returns
    // only once the window's first reads through the call-center server are over): the first box
    // has the keyboard; the text, then Alt+S. The other station lets go once the command has been
    // given (its button clicked, or its keys held by a wait).
    std::atomic<bool> clicked{false};
    bool acted = false;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        QWidget* opening = Opening();
        if (!acted) {
            if (!opening || !opening->isActiveWindow() || !Keyboard::Focused())
                return;
            acted = true;
            QObject::connect(Command(opening), &QAbstractButton::released, opening, [&] { clicked = true; });
            Keyboard::Type(typed);
            Keyboard::Key(Qt::Key_S, Qt::AltModifier); // the button's click follows a moment later
        }
        if (clicked || Module_Common::HeldInput::Pending()) {
            person.stop();
            other->Release();
        }
    });
    person.start(5);
    QPointer<QWidget> w;
    switch (form()) {
    case Form::FollowUp:
        // As the job list opens it on its row, which shows the job Opened.
        w = JobLookupWindows::OpenFollowUpWindow(Job(), QStringLiteral("Opened"));
        break;
    case Form::Assign: w = JobLookupWindows::OpenAssignJobWindow(Job()); break;
    case Form::Courtesy: w = JobLookupWindows::OpenCourtesyWindow(Job()); break;
    }
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(WaitFor([&] { return !person.isActive(); }, TestSupport::Scaled(30000))) << "the person never acted";
    person.stop();
    ASSERT_NO_FATAL_FAILURE(ReleaseAndExpectNotDone(*other, w));
    EXPECT_FALSE(Sending(form(), w));
    EXPECT_EQ(Stored(), CancelledOnly(before)) << Told().toStdString();
    EXPECT_TRUE(Typed(w).contains(typed, Qt::CaseInsensitive)) << Typed(w).toStdString();
}

// The window opened and filled as usual; then the other station holds the job table and cancels
// the job inside the lock while the operator's Send reads the job, and the operator gives Alt+S
// once more during that wait. The first Send says the job is cancelled and nothing was saved; the
// second, held meanwhile and delivered after that box, is not done either, and says so.
TEST_P(SettlingHeldSend, ASecondSendHeldDuringASendThatSavedNothingIsNotDone)
{
    QPointer<QWidget> w = OpenShown(form(), Job());
    ASSERT_FALSE(w.isNull());
    const QStringList before = Stored();
    MsgBoxSeam::Clear();
    const std::unique_ptr<Roads::LockHolder> other = CancelledInsideALock();
    ASSERT_FALSE(HasFailure());
    const Roads::WhileItWaits person(*other, [&] { return w && Sending(form(), w); },
                                     [] { Keyboard::Key(Qt::Key_S, Qt::AltModifier); });
    Send(form(), w);
    EXPECT_TRUE(WaitFor([&] { return person.Acted(); }, TestSupport::Scaled(30000))) << "the Send never waited";
    ASSERT_NO_FATAL_FAILURE(ReleaseAndExpectNotDone(*other, w));
    EXPECT_TRUE(Told().contains(QStringLiteral("Nothing was saved")) || Told().contains(QStringLiteral("nothing was")))
        << Told().toStdString();
    EXPECT_EQ(Stored(), CancelledOnly(before)) << Told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingHeldSend,
                         ::testing::Combine(Roads::Both(), ::testing::Values(Form::FollowUp, Form::Assign,
                                                                             Form::Courtesy)),
                         CaseName);

} // namespace e2e_settlingheldsend
