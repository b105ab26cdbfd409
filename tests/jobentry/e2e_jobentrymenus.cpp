// The running program's New Job and Schedule Job (the functions the main window's menu table
// calls) with [General] LoadNewJob other than "1": they open the single-list window, which
// sends through the program's server link; the main window's refresh timer runs again
// whenever a job-entry window goes.
#include "../mainwindow/startupwindows.h"
#include "jobentrytesthelpers.h"
#include "roads.h"
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/frmnewjob2.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/jobentrymenus.h"
#include "mainwindow/startup.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>

#include <memory>

namespace e2e_jobentrymenus {

using JobEntryTests::Hands;
using JobEntryTests::Rows;
using TestSupport::WaitFor;

class SingleListInTheProgram : public TestSupport::ProgramFolderFixture,
                               public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        const Roads::Road road = GetParam();
        OLV_REQUIRE_ROAD(road);
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        const QString why = Roads::MakeDemoHotel(road, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        Module_Common::ResetConnections();
        // The clock starts at ten in the morning of the current day, so the hour of the test run
        // does not matter.
        Clock::SetRunningFrom(QDateTime(QDate::currentDate(), QTime(10, 0, 0)));
        QString error;
        // The server opens the same source the ini file names below, so what it stores can be read
        // back by the test's own queries.
        server_ = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(road == Roads::Road::Odbc, Roads::RoadSource(road, dbFile_), &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        CallCenterServer::Options options;
        // Port 0 lets the system pick a free port. The port actually taken is known only after
        // Start, which is why the ini file is written later, with server_->Port().
        options.port = 0;
        ASSERT_TRUE(server_->Start(options)) << error.toStdString();
        QObject::connect(server_.get(), &CallCenterServer::frameHandled, server_.get(),
                         [this](const QString& frame) { frames_ << frame; });
        // Each chained arg fills the lowest placeholder left: %1 the source, %2 the port, %3 the
        // road, %4 the login. On the ODBC road that gives SQLServer=1 and two lines, DBUser and
        // DBPassword; on the other road SQLServer=0 and an empty line. LoadNewJob=0 is what
        // selects the single-list window.
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                               QStringLiteral("[General]\r\nSQLServer=%3\r\nGCM=0\r\nCompanyName=Demo Hotel\r\n"
                                              "MAC=TEST01\r\nDATA_SOURCE=%1\r\nCCServerIP=127.0.0.1\r\n"
                                              "CCServerPort=%2\r\nProperty=*\r\nLoadNewJob=0\r\n%4\r\n[Refresh]\r\n"
                                              "ShowOnlyActiveJob=1\r\nShowAllPending=1\r\nShowAllIncompleteTimeout=0\r\n")
                                   .arg(Roads::RoadSource(road, dbFile_))
                                   .arg(server_->Port())
                                   .arg(road == Roads::Road::Odbc ? 1 : 0)
                                   .arg(road == Roads::Road::Odbc
                                            ? QStringLiteral("DBUser=%1\r\nDBPassword=%2\r\n")
                                                  .arg(Globals::Workstation.DBUser, Globals::Workstation.DBPassword)
                                            : QString())
                                   .toUtf8());
        TestSupport::WriteFile(Path(QStringLiteral("FirstRun.dat")), "01/01/2024 09:00:00 AM\r\n");
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so deleting a window does not disturb the
        // loop. The job-entry windows go first because their going restarts the main window's
        // refresh timer.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<JobEntryForm*>(w))
                delete w;
        ReleaseStartupWindows();
        server_.reset();
        Module_Common::ResetConnections();
        MsgBoxSeam::Enable(false);
        Clock::Reset();
        ProgramFolderFixture::TearDown();
    }

    // Runs the startup through its login and returns the main window once its first load is over,
    // or null when no main window came up.
    frmMain* Start()
    {
        Module_Main::StartupOptions options;
        options.pauseMs = 0;
        options.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
        // RunStartup does not return until the login is answered, so a timer has to answer it from
        // within. As the server's child, the timer also goes at TearDown if no login ever shows.
        auto* timer = new QTimer(server_.get());
        QObject::connect(timer, &QTimer::timeout, server_.get(), [timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<frmLogin*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Stopped before the typing, since another tick during it would type the name and
                // password a second time.
                timer->stop();
                Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName")),
                                   QStringLiteral("operator"));
                Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                                   QStringLiteral("oper1234"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                return;
            }
        });
        timer->start(20);
        EXPECT_EQ(Module_Main::RunStartup(options), Module_Main::StartupOutcome::Running);
        auto* main = qobject_cast<frmMain*>(Globals::MainForm.data());
        if (!main)
            return nullptr;
        // Replaced so that an end of the program cannot end the test process.
        main->EndProgram = [] {};
        main->LoadPauseMs = 0;
        EXPECT_TRUE(WaitFor([&] { return !main->ReloadActive(); }));
        return main;
    }
    // Counts the frames whose header opens the text or directly follows a \x02 character. A frame
    // that meets both conditions still counts once, and the header's letters elsewhere in a frame
    // do not count.
    int Frames(const QString& header) const
    {
        int n = 0;
        for (const QString& f : frames_)
            n += f.contains(QStringLiteral("\x02") + header) || f.startsWith(header) ? 1 : 0;
        return n;
    }

    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
    QStringList frames_;
};

INSTANTIATE_TEST_SUITE_P(Roads, SingleListInTheProgram, Roads::Both(), Roads::Name);

TEST_P(SingleListInTheProgram, TheCommandsOpenTheSingleListWindowAndTheRefreshAlwaysComesBack)
{
    frmMain* main = Start();
    ASSERT_NE(main, nullptr);
    QTimer* refresh = main->TmrReFresh();

    JobEntryMenus::NewJob();
    QPointer<frmNewJob2> window = qobject_cast<frmNewJob2*>(JobEntryMenus::SharedForm());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(refresh->isActive()); // New Job keeps the main window refreshing
    JobEntryMenus::ScheduleJob();     // the open window comes forward, still immediate
    EXPECT_EQ(JobEntryMenus::SharedForm(), window.data());
    EXPECT_FALSE(window->IsScheduleMode());
    EXPECT_FALSE(refresh->isActive()); // until this window goes
    window->findChild<QAction*>(QStringLiteral("mnuClose"))->trigger();
    // The QPointer turns null when the window is really deleted, which may be some turns of the
    // event loop after the close.
    ASSERT_TRUE(WaitFor([&] { return window.isNull(); }));
    EXPECT_TRUE(refresh->isActive());

    // A window that goes without closing (deleted) restarts the timer as well.
    JobEntryMenus::ScheduleJob();
    window = qobject_cast<frmNewJob2*>(JobEntryMenus::SharedForm());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsScheduleMode());
    // Stopped by hand, so that a running timer after the delete can only come from the delete
    // itself. Nothing is waited for: the restart and the cleared SharedForm must both be there at
    // once.
    refresh->stop();
    delete window.data();
    EXPECT_TRUE(refresh->isActive());
    EXPECT_EQ(JobEntryMenus::SharedForm(), nullptr);

    // A job sent through the program's own link.
    JobEntryMenus::NewJob();
    Hands op{JobEntryMenus::SharedForm()};
    ASSERT_NE(op.w, nullptr);
    // Four characters start the room lookup by themselves, so no Enter follows.
    op.Type(op.Box("txtRoomNo"), QStringLiteral("1108"));
    QLineEdit* search = op.Box("txtSearch");
    op.Type(search, QStringLiteral("turndown"));
    op.Enter(search);
    op.DoubleClickRow(op.List("lstJob"), 4, QStringLiteral("1005"));
    op.AddItem(QStringLiteral("1"), QString());
    // Taken before the click, because a full save closes and deletes the window and op.w would
    // then dangle.
    QPointer<QWidget> sent = op.w;
    auto* toolbar = op.Control<QToolBar>("Toolbar1");
    QTest::mouseClick(toolbar->widgetForAction(op.w->findChild<QAction*>(QStringLiteral("Toolbar1_1"))), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return sent.isNull(); }));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(';').toStdString();
    // sAddedBy holds the name typed at the login, so the row also shows that the job went out
    // under that operator.
    EXPECT_FALSE(Rows(QStringLiteral("select nJobID from tbJobMaster where sRoomNo = '1108' and sJobCode = '1005' and "
                                     "sAddedBy = 'operator' and nStatus = 1"))
                     .isEmpty());
    // The notice may reach the server after the window has gone, hence the wait. The count must be
    // exactly one: a second MNEW seen before the first check would let the wait run out.
    EXPECT_TRUE(WaitFor([&] { return Frames(QStringLiteral("MNEW")) == 1; }));
    EXPECT_TRUE(refresh->isActive());
}

} // namespace e2e_jobentrymenus
