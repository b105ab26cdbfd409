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

#include <QStatusBar>

#include <algorithm>
#include <ostream>
#include <tuple>

namespace e2e_settlingopen {

using TestSupport::GapWatch;
using TestSupport::WaitFor;

constexpr int kLockWaitSeconds = 2;
constexpr int kHeldMs = 20000; // far longer than the wait: the test releases it when done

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
    EXPECT_TRUE(WaitFor([&] { return MsgBoxSeam::ShownTexts().join(u'\n').contains(lockTold); }, 30000))
        << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_LT(watch.Largest(), GapWatch::AnsweringBound(kLockWaitSeconds)) << "the window did not answer for that long";
    EXPECT_FALSE(MsgBoxSeam::ShownTexts().join(u'\n').contains(QStringLiteral("cannot be read from the database now")));
    ASSERT_FALSE(w.isNull());
    EXPECT_NE(ReadingShown(form, w), JobChangeCheck::ReadingText()) << "the note stays after the read";
    other.Release();
    other.Join();
    EXPECT_EQ(other.Error(), QString());
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingOpen,
                         ::testing::Combine(Roads::Both(), ::testing::Values(Form::FollowUp, Form::Assign,
                                                                             Form::Courtesy)),
                         CaseName);

} // namespace e2e_settlingopen
