// From start-up to the main window against the call-center server stand-in on a fresh demo
// database: log in by typing into the login dialog, see the demo operator's jobs, receive a
// new-job and a reminder notice and see the job list reload.
#include "startupwindows.h"
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmincomingmessage.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/startup.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace e2e_startup {

using TestSupport::WaitFor;

bool RunOnFile(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

class StartupToMainWindow : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(dbFile_)) << "the demo database could not be made";
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        Module_Common::ResetConnections();
        Globals::User.UserID.clear();
        Globals::User.SecurityJobTypeFilter.clear();
        Globals::Session.RefreshBusy = false;

        QString error;
        server_ = std::make_unique<CallCenterServer>(StandinDb::OpenSqliteExecutor(dbFile_, &error));
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options)) << error.toStdString();
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                               QStringLiteral("[General]\r\nSQLServer=0\r\nGCM=0\r\nCompanyName=Demo Hotel\r\n"
                                              "MAC=TEST01\r\nDATA_SOURCE=%1\r\nCCServerIP=127.0.0.1\r\n"
                                              "CCServerPort=%2\r\nProperty=*\r\n\r\n[Refresh]\r\n"
                                              "ShowOnlyActiveJob=1\r\nShowAllPending=1\r\nShowAllIncompleteTimeout=0\r\n")
                                   .arg(dbFile_)
                                   .arg(server_->Port())
                                   .toUtf8());
        TestSupport::WriteFile(Path(QStringLiteral("FirstRun.dat")), "01/01/2024 09:00:00 AM\r\n");
    }
    void TearDown() override
    {
        ReleaseStartupWindows();
        server_.reset();
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    static QStringList Column(ListGrid* grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->model()->index(r, column - 1).data(Qt::DisplayRole).toString();
        return texts;
    }

    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
};

TEST_F(StartupToMainWindow, OperatorLogsInSeesTheJobsAndReceivesNotices)
{
    Module_Main::StartupOptions options;
    options.pauseMs = 0;
    options.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
    LogInWhenAsked(server_.get(), QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_EQ(Module_Main::RunStartup(options), Module_Main::StartupOutcome::Running);

    auto* main = qobject_cast<frmMain*>(Globals::MainForm.data());
    ASSERT_NE(main, nullptr);
    main->EndProgram = [] {};
    main->LoadPauseMs = 0;
    ASSERT_TRUE(main->Loaded());
    ASSERT_TRUE(WaitFor([&] { return !main->ReloadActive(); }));
    EXPECT_EQ(Globals::User.UserID, QStringLiteral("operator"));
    EXPECT_EQ(main->PanelText(2), QStringLiteral("Connected"));
    EXPECT_EQ(main->PanelText(3), QStringLiteral("operator"));

    // The rights reply of the server: job-type rights (so the open jobs of today and the
    // scheduled ones are listed) and the job commands.
    EXPECT_FALSE(Globals::User.SecurityJobTypeFilter.isEmpty());
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuFileNewJob"))->isEnabled());
    EXPECT_TRUE(Globals::User.ReplyAllowed);
    // The group's rights 20, 21 and 23: Option, Adhoc Messaging and DMLog; no configuration.
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuFileOption"))->isEnabled());
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuEmergency"))->isEnabled());
    EXPECT_TRUE(main->findChild<QAction*>(QStringLiteral("mnuDMCreate"))->isEnabled());
    EXPECT_FALSE(main->findChild<QAction*>(QStringLiteral("mnuEditJob"))->isEnabled());
    // The caption carries the build's version (the start-up sets the program's version) and the
    // station id of the settings file.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Halvoric Call Center Client version  <" OLV_PROJECT_VERSION
                                                  "> - Station TEST01"));

    ListGrid* grid = main->grdJob;
    EXPECT_EQ(Column(grid, 5), QStringList({"10011", "10009", "10008", "10006", "10003", "10002", "10001"}));
    EXPECT_EQ(Column(grid, 3),
              QStringList({"Scheduled", "Opened", "Opened", "Extended", "Pending", "Opened", "Opened"}));
    const QColor colours[] = {QColor(120, 45, 55), QColor(255, 0, 0), QColor(255, 0, 0), QColor(255, 0, 255),
                              QColor(0, 100, 0),   QColor(255, 0, 0), QColor(255, 0, 0)};
    for (int r = 0; r < grid->rowCount() && r < 7; ++r)
        EXPECT_EQ(grid->model()->index(r, 2).data(Qt::ForegroundRole).value<QColor>(), colours[r]) << r;
    EXPECT_EQ(main->PanelText(1), QStringLiteral("Job : 7 Message(s). 0 Completed Job(s)."));

    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        main->showNormal();
        main->resize(1280, 720);
        QApplication::processEvents();
        // The tree pane as wide as the operator may drag it, so the trees read in full.
        if (auto* split = main->findChild<QSplitter*>(QStringLiteral("LeftSplitter")))
            split->setSizes({250, 1030});
        QApplication::processEvents();
        EXPECT_TRUE(main->grab().save(folder + QStringLiteral("/main-window.png")));
        // The contact list's tab: the paging directory by department.
        main->TabLeft->setCurrentIndex(1);
        emit main->TabLeft->tabBarClicked(1);
        QApplication::processEvents();
        EXPECT_TRUE(main->grab().save(folder + QStringLiteral("/main-window-contacts.png")));
        main->TabLeft->setCurrentIndex(0);
        emit main->TabLeft->tabBarClicked(0);
        // The toolbar as far as its last button.
        int right = 0;
        for (QAction* a : main->Toolbar1->actions())
            if (QWidget* button = main->Toolbar1->widgetForAction(a))
                right = qMax(right, button->geometry().right());
        EXPECT_TRUE(main->Toolbar1->grab(QRect(0, 0, right + 8, main->Toolbar1->height()))
                        .save(folder + QStringLiteral("/toolbar.png")));
    }

    // A new job reaches the database, then the server's notices arrive.
    ASSERT_TRUE(RunOnFile(dbFile_,
                          QStringLiteral(
                              "INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, "
                              "sJobType, nAssignType, sAssignToUser, sAssignToDept, sRemarks, sAddedUserDept, "
                              "dtNextExpire, sMobileNo) VALUES (10012, datetime('now','localtime'), 'operator', 1, "
                              "'1104', 'Guest', '001', 0, '3101', 'Aisha Rahman', 'Guest-1xSlippers', 'Call Centre', "
                              "datetime('now','localtime','+10 minutes'), '60-3101')")));
    ASSERT_GE(server_->PushNewJob(QStringLiteral("10012")), 1);
    ASSERT_GE(server_->PushReminder(QStringLiteral("10007"), QStringLiteral("Towels overdue")), 1);

    auto* notice = qobject_cast<frmIncomingMessage*>(Globals::IncomingForm.data());
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(WaitFor([&] { return notice->MessageCount() == 2; }));
    const QString first = notice->MessageLine(0);
    const QString second = notice->MessageLine(1);
    EXPECT_TRUE(first.endsWith(QStringLiteral("\t\tNEW\t\t10012\t---"))) << first.toStdString();
    EXPECT_TRUE(second.endsWith(QStringLiteral("\t\tRMN\t\t10007\tTowels overdue"))) << second.toStdString();
    // Each field of a pushed line stands in the column under its own header.
    QStringList headers;
    for (int c = 0; c < notice->lstMessages->columnCount(); ++c)
        headers << notice->lstMessages->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"Receive Date", "Type", "Job ID", "Reminder ID"}));
    QStringList cells;
    for (int c = 0; c < notice->lstMessages->columnCount(); ++c)
        cells << notice->lstMessages->item(1, c)->text();
    EXPECT_EQ(cells, QStringList({second.section(QLatin1Char('\t'), 0, 0), "RMN", "10007", "Towels overdue"}));
    EXPECT_FALSE(notice->IsParked());
    EXPECT_TRUE(WaitFor([&] { return Column(grid, 5).contains(QStringLiteral("10012")); }));
    EXPECT_EQ(Column(grid, 5).first(), QStringLiteral("10012"));
}

TEST_F(StartupToMainWindow, ABurstOfNoticesFromTheServerReloadsTheListsTwiceNotOncePerNotice)
{
    Module_Main::StartupOptions options;
    options.pauseMs = 0;
    options.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
    LogInWhenAsked(server_.get(), QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_EQ(Module_Main::RunStartup(options), Module_Main::StartupOutcome::Running);
    auto* main = qobject_cast<frmMain*>(Globals::MainForm.data());
    ASSERT_NE(main, nullptr);
    main->EndProgram = [] {};
    ASSERT_TRUE(WaitFor([&] { return !main->ReloadActive(); }));
    main->TmrReFresh()->stop(); // the periodic refresh stays out of the count
    auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data());
    auto* notice = qobject_cast<frmIncomingMessage*>(Globals::IncomingForm.data());
    ASSERT_NE(link, nullptr);
    ASSERT_NE(notice, nullptr);

    // One burst: every notice waits in the link's queue, then one tick of its notice timer
    // hands them all over, in order.
    link->Timer2()->stop();
    for (int i = 0; i < 1000; ++i)
        ASSERT_GE(server_->PushNewJob(QString::number(20000 + i)), 1);
    ASSERT_TRUE(WaitFor([&] { return link->PendingNotices().size() == 1000; }));
    QSignalSpy loads(main, &frmMain::jobListLoadStarted);
    link->Timer2_Timer();
    // The notice window takes them in slices, the event loop turning between them.
    EXPECT_LT(notice->MessageCount(), 1000);
    ASSERT_TRUE(WaitFor([&] { return notice->MessageCount() == 1000; }));
    EXPECT_TRUE(notice->MessageLine(0).endsWith(QStringLiteral("\t\tNEW\t\t20000\t---")));
    EXPECT_TRUE(notice->MessageLine(999).endsWith(QStringLiteral("\t\tNEW\t\t20999\t---")));
    ASSERT_TRUE(WaitFor([&] { return !main->ReloadActive(); }));
    EXPECT_EQ(loads.size(), 2); // the first notice's reload and one more for the rest
    EXPECT_EQ(main->PanelText(1), QStringLiteral("Job : 7 Message(s). 0 Completed Job(s)."));
}

} // namespace e2e_startup
