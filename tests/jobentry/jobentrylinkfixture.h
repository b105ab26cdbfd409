#pragma once
// The ground of the job-entry windows' reliability tests: the demo hotel on a database road,
// the server stand-in on it, a link, and an operator's hands on either job-entry window. The
// road comes from the derived fixture (its test parameter).
#include "../serverlink/linkfixture.h"
#include "jobentrytesthelpers.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/frmnewjob.h"
#include "jobentry/frmnewjob2.h"
#include "mainwindow/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <ostream>
#include <tuple>

namespace JobEntryTests {

// Which job-entry window a case drives.
enum class Window { Tabbed, SingleList };
inline const char* WindowName(Window w) { return w == Window::Tabbed ? "Tabbed" : "SingleList"; }

// The job choice the window holds (its own; no other window reads or writes it).
inline RunnerLookupTarget::JobChoice& ChoiceOf(const Hands& op) { return qobject_cast<JobEntryForm*>(op.w)->Choice(); }

class EntryLinkFixture : public LinkFixture {
protected:
    void SetUpOnRoad(Roads::Road road)
    {
        road_ = road;
        LinkFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::SetRunningFrom(QDateTime(QDate::currentDate(), QTime(10, 0, 0)));
        Globals::Workstation.RoomNoLen = 4;
        Globals::Workstation.Property = QStringLiteral("*");
        Globals::Workstation.AllowVacant = true;
        Globals::Workstation.EscMode = true;
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, server_.get(),
                         [this](const QString& frame) { frames_ << frame; });
    }
    void TearDown() override
    {
        QList<QPointer<JobEntryForm>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* job = qobject_cast<JobEntryForm*>(w))
                windows << job;
        for (const QPointer<JobEntryForm>& w : windows)
            delete w.data();
        MsgBoxSeam::Enable(false);
        Clock::Reset();
        LinkFixture::TearDown();
    }

    Hands Open(Window kind, bool schedule = false)
    {
        JobEntryForm* window = kind == Window::Tabbed ? static_cast<JobEntryForm*>(new frmNewJob())
                                                      : static_cast<JobEntryForm*>(new frmNewJob2());
        window->SetLink(link_.get());
        window->SetScheduleMode(schedule);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return Hands{window};
    }
    // The main window on show, its first reads done and its refresh stopped.
    static void ShowMain(frmMain& main)
    {
        main.LoadPauseMs = 0;
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ASSERT_TRUE(TestSupport::WaitFor([&] { return main.Loaded() && !main.ReloadActive(); }));
        if (QTimer* timer = main.TmrReFresh())
            timer->stop();
        main.activateWindow();
    }
    static void ClickSend(const Hands& op)
    {
        auto* toolbar = op.Control<QToolBar>("Toolbar1");
        QTest::mouseClick(toolbar->widgetForAction(op.w->findChild<QAction*>(QStringLiteral("Toolbar1_1"))),
                          Qt::LeftButton);
    }

public:
    // Types the code into the code box (its type-ahead completes it), then Enter.
    static void ChooseCode(const Hands& op, const QString& code)
    {
        QComboBox* box = op.Combo("cboCode");
        box->setFocus();
        box->lineEdit()->clear();
        op.Type(box, code);
        op.Enter(box);
    }

protected:
    // The stopped server starts again without its fault hook; the link reconnects by its own
    // timer, as it does in the program.
    void ServerBack()
    {
        server_->SetFaultHook(nullptr);
        RestartServer();
        link_->ReconnectDelayMs = 100;
        link_->Timer1()->setInterval(50);
        link_->Timer1()->start();
        ASSERT_TRUE(TestSupport::WaitFor(
            [this] { return link_->Status() == 1 && server_->ClientCount() == 1; }, 10000));
        link_->Timer1()->stop();
    }

    // The frames with this header, in order of arrival.
    QList<clsMsgFmt> Frames(const QString& header) const
    {
        return FramesWith(frames_, header);
    }
    // The "JOB" of every new-job notice the server passed on.
    QStringList NoticedJobs() const
    {
        QStringList jobs;
        for (const QString& f : frames_) {
            if (!f.startsWith(QStringLiteral("MNEW")))
                continue;
            clsMsgFmt m;
            m.SetMsg(f);
            jobs << m.GetField(QStringLiteral("JOB"));
        }
        return jobs;
    }
    // The stand-in's log lines that tell of a frame or a request it could not take.
    QStringList BrokenFrameLines() const
    {
        QStringList out;
        for (const QString& line : server_->LogLines())
            if (line.contains(QStringLiteral("bad frame")) || line.contains(QStringLiteral("bad request")) ||
                line.contains(QStringLiteral("bad MNEW")) || line.contains(QStringLiteral("query failed")))
                out << line;
        return out;
    }
    qint64 Count(const QString& sql) { return Rows(sql).value(0).toLongLong(); }

    QStringList frames_;
};

// A suite over (road, case) pairs: the fixture on the road of the pair.
template <class Case>
class RoadCaseFixture : public EntryLinkFixture,
                        public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    void SetUp() override { SetUpOnRoad(std::get<0>(this->GetParam())); }
    Case TheCase() const { return std::get<1>(this->GetParam()); }
};

// Both job-entry windows, as the cases of a suite.
struct WindowCase {
    const char* name;
    Window window;
};
inline void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
inline const WindowCase kBothWindows[] = {{"Tabbed", Window::Tabbed}, {"SingleList", Window::SingleList}};

} // namespace JobEntryTests
