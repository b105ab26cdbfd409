// The settling windows open while another station holds the job table so that its readers wait
// too (an exclusive table lock on PostgreSQL, an exclusive transaction on SQLite): each window is
// on the screen at once and answers throughout (a timer of the test beats on the window's thread
// through the open; no gap reaches half the lock wait), it says that it reads the job, and once the read has
// waited as long as the station waits for a lock it says that another station is writing to the
// job, never that the job cannot be read from the database. Both database roads.
#include "gapwatch.h"
#include "lockholder.h"
#include "settlingforms.h"

#include "foundation/database.h"
#include "joblookup/jobchangecheck.h"

#include <QSet>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <ostream>
#include <tuple>

namespace e2e_settlingopen {

using TestSupport::GapWatch;
using TestSupport::WaitFor;

constexpr int kLockWaitSeconds = TestSupport::TestLockWaitSeconds(2);
constexpr int kHeldMs = TestSupport::Scaled(20000); // far longer than the wait: the test releases it when done

class SettlingOpen : public SettlingFixture,
                     public ::testing::WithParamInterface<std::tuple<Roads::Road, Form>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        SettlingFixture::SetUp();
        Globals::Workstation.LockWaitSeconds = kLockWaitSeconds;
        // As at a station whose main window is up: the access layer's guard reports a statement on
        // the window's thread.
        Module_Common::SetMainWindowUp(true);
    }
    // The form opened on the job as the job list opens it.
    static QWidget* Open(Form f, const QString& job)
    {
        switch (f) {
        case Form::FollowUp: return JobLookupWindows::OpenFollowUpWindow(job, QString());
        case Form::Assign: return JobLookupWindows::OpenAssignJobWindow(job);
        case Form::Courtesy: return JobLookupWindows::OpenCourtesyWindow(job);
        }
        return nullptr;
    }
    // What the window shows of the read at open: the status bar's note, or its one command's caption.
    static QString ReadingShown(Form f, QWidget* w)
    {
        if (f == Form::FollowUp)
            return Control<QStatusBar>(w, "StatusBar1")->currentMessage();
        // (the button keeps its access key while it reads: the key pressed meanwhile sends once read)
        return Control<QPushButton>(w, f == Form::Assign ? "cmdUpdate" : "cmdSave")->text().remove(u'&');
    }
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Roads::Road, Form>>& info)
{
    std::string form = FormName(std::get<1>(info.param));
    std::replace_if(form.begin(), form.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
    return Roads::Name(::testing::TestParamInfo<Roads::Road>(std::get<0>(info.param), info.index)) + "_" + form;
}

TEST_P(SettlingOpen, OpensAtOnceSaysItReadsAndTellsALockAsAnotherStationsWrite)
{
    const Form form = std::get<1>(GetParam());
    const QString job = QStringLiteral("10001");
    MsgBoxSeam::Clear();
    Roads::LockHolder other(road_, dbFile_,
                            road_ == Roads::Road::Odbc
                                ? QStringLiteral("LOCK TABLE tbJobMaster IN ACCESS EXCLUSIVE MODE")
                                : QStringLiteral("BEGIN EXCLUSIVE"),
                            kHeldMs);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();

    GapWatch watch;
    QPointer<QWidget> w = Open(form, job);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible()) << "the window waits for the job before it shows";

    const QString lockTold = QStringLiteral("Job ") + job +
                             QStringLiteral(" could not be read as this window opened: another station is writing to it");
    EXPECT_TRUE(WaitFor([&] { return MsgBoxSeam::ShownTexts().join(u'\n').contains(lockTold); }, TestSupport::Scaled(30000)))
        << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_LT(watch.Largest(), GapWatch::AnsweringBound(kLockWaitSeconds)) << "the window did not answer for that long";
    EXPECT_FALSE(MsgBoxSeam::ShownTexts().join(u'\n').contains(QStringLiteral("cannot be read from the database now")));
    ASSERT_FALSE(w.isNull());
    EXPECT_NE(ReadingShown(form, w), JobChangeCheck::ReadingText()) << "the note stays after the read";
    other.Release();
    other.Join();
    EXPECT_EQ(other.Error(), QString());
}

// The same windows opened while another station holds every table they read (the job's, the
// paging directory's and the runners'), held past the lock wait of the station and of the call-center server alike:
// the job, its details and the runners cannot be read, and each window says which, with nothing in
// its fields that looks like a value meanwhile. Once the lock is given back, the next Send reads what
// could not be read and shows it, storing nothing; the Send after it stores the change, with the
// runner typed matched against the runners as read then. The three windows alike, both roads.
class SettlingUnderLock : public SettlingOpen {
protected:
    void SetUp() override
    {
        SettlingOpen::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The call-center server's connection waits for a lock as long as the station's: opened
        // again now, and the link with it (a batch the server's database gives up on is tried
        // twice there, so the link waits longer for its answer).
        link_.reset();
        server_.reset();
        QString error;
        server_ = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(Odbc(), Roads::RoadSource(road_, dbFile_), &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(StartLink(CallCenterServer::Options{}));
        link_->ReplyTimeoutSec = 30;
        Globals::SocketForm = link_.get();
        Module_Main::LoadJobTypeList(link_.get());
    }
    // The settling window of the form on the screen ("" none yet).
    static QWidget* Shown(Form f)
    {
        const char* kind = f == Form::Assign ? "frmAssignJob" : f == Form::Courtesy ? "frmCourtesy" : "frmReplyMessage";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits(kind) && w->isVisible())
                return w;
        return nullptr;
    }
    // What the window shows of the job's details: its value labels and its description.
    static QStringList DetailsShown(QWidget* w)
    {
        QStringList shown;
        for (const char* name : {"lblAddedDate", "lblAddedUser", "lblStatus", "lblRoomNo", "lblAssignTo"})
            shown << Text(w, name);
        return shown << Control<QPlainTextEdit>(w, "txtMessage")->toPlainText();
    }
};

TEST_P(SettlingUnderLock, OpenedUnderALockTheNextSendReadsWhatWasNotReadAndTheSendAfterStores)
{
    const Form form = std::get<1>(GetParam());
    const bool panel = form != Form::FollowUp;
    struct Case {
        const char* job;
        const char* told;   // what the window says of its runner list ("" when it has none of its own)
        const char* stored; // what the second Send stores
    };
    const Case c = form == Form::Assign
                       ? Case{"10001", "The runners (the paging directory) could not be read",
                              "select sAssignToDept from tbJobMaster where nJobID = 10001"}
                   : form == Form::Courtesy
                       ? Case{"10002", "", "select Agent from tbCourtesy where JobID = 10002"}
                       : Case{"10003", "The runners could not be read", "select nStatus from tbJobMaster where nJobID = 10003"};
    const QString job = QLatin1String(c.job);
    const QStringList storedBefore = Rows(QLatin1String(c.stored));
    MsgBoxSeam::Clear();
    Roads::LockHolder other(road_, dbFile_,
                            Odbc() ? QStringLiteral("LOCK TABLE tbJobMaster, tbPagingGroup, tbRunner IN ACCESS EXCLUSIVE MODE")
                                   : QStringLiteral("BEGIN EXCLUSIVE"),
                            kHeldMs);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();

    // What the detail fields show while the window reads, looked at as the person would.
    QSet<QString> shownMeanwhile;
    QPointer<QWidget> w;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QWidget* opening = Shown(form); opening && panel)
            for (const QString& text : DetailsShown(opening).mid(0, 5))
                shownMeanwhile.insert(text);
    });
    look.start(5);
    w = Open(form, job);
    ASSERT_FALSE(w.isNull());
    const QString jobTold = QStringLiteral("Job ") + job + QStringLiteral(" could not be read as this window opened");
    const auto told = [] { return MsgBoxSeam::ShownTexts().join(u'\n'); };
    EXPECT_TRUE(WaitFor([&] { return told().contains(jobTold) && (!*c.told || told().contains(QLatin1String(c.told))); },
                        30000))
        << told().toStdString();
    if (panel) {
        ASSERT_TRUE(WaitFor([&] {
            return !w.isNull() && !Sending(form, w) && !DetailsShown(w).last().isEmpty() &&
                   DetailsShown(w).last() != JobDetailPanel::ReadingText();
        }));
        look.stop();
        EXPECT_EQ(shownMeanwhile, QSet<QString>{QString()}) << "no value shows before the job is read";
        EXPECT_TRUE(DetailsShown(w).last().contains(QStringLiteral("could not be read: the call-center server")))
            << DetailsShown(w).last().toStdString();
        EXPECT_FALSE(DetailsShown(w).last().contains(QStringLiteral("not found")));
    }
    look.stop();
    ASSERT_TRUE(TestSupport::SettleStationWorker());
    // The person fills the window meanwhile.
    switch (form) {
    case Form::FollowUp:
        Control<QComboBox>(w, "cboStatus")->setCurrentIndex(2); // Pending
        QTest::keyClicks(Control<QPlainTextEdit>(w, "txtMessage"), QStringLiteral("Air-con fixed"));
        break;
    case Form::Assign: TypeInto(Control<QComboBox>(w, "cboIndv"), QStringLiteral("ben")); break;
    case Form::Courtesy: QTest::keyClicks(Control<QLineEdit>(w, "txtAgent"), QStringLiteral("Mary")); break;
    }
    other.Release();
    other.Join();
    EXPECT_EQ(other.Error(), QString());

    // The first Send reads and shows; nothing is stored.
    MsgBoxSeam::Clear();
    Send(form, w);
    ASSERT_TRUE(WaitFor([&] { return w.isNull() || !Sending(form, w); }));
    ASSERT_FALSE(w.isNull()) << "the first Send stored the change unseen";
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << told().toStdString();
    EXPECT_TRUE(told().contains(QStringLiteral("Nothing was saved"))) << told().toStdString();
    EXPECT_FALSE(told().contains(QStringLiteral("not loaded"))) << told().toStdString();
    EXPECT_EQ(Rows(QLatin1String(c.stored)), storedBefore);
    if (panel) {
        EXPECT_FALSE(DetailsShown(w).at(2).isEmpty()) << "the job's status is on view";
        EXPECT_FALSE(DetailsShown(w).last().contains(QStringLiteral("could not be read")));
    }

    // The second stores it, and the window closes.
    MsgBoxSeam::Clear();
    Send(form, w);
    EXPECT_TRUE(WaitFor([&] { return w.isNull(); })) << told().toStdString();
    const QString expected = form == Form::Assign ? QStringLiteral("Ben Tan")
                             : form == Form::Courtesy ? QStringLiteral("Mary")
                                                      : QStringLiteral("2");
    EXPECT_EQ(Rows(QLatin1String(c.stored)), QStringList{expected});
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingUnderLock,
                         ::testing::Combine(Roads::Both(), ::testing::Values(Form::FollowUp, Form::Assign,
                                                                             Form::Courtesy)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(Roads, SettlingOpen,
                         ::testing::Combine(Roads::Both(), ::testing::Values(Form::FollowUp, Form::Assign,
                                                                             Form::Courtesy)),
                         CaseName);

} // namespace e2e_settlingopen
