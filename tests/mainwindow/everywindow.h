#pragma once
// Every window of the program, opened the way its caller opens it, in the running program: the
// program started on the demo hotel (the SQLite road unless a fixture names the ODBC road) with the
// server stand-in, the administrator
// logged in through the login dialog, the main window on screen. A test walks the table of
// openings and does what it checks on each window while it is open (a modal one while its
// caller waits for it); the window is closed again after each.
#include "keyboard.h"
#include "roaddb.h"
#include "roads.h"
#include "startupwindows.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/frmfirstrun.h"
#include "foundation/widgets/frmsplash.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "housekeeping/housekeepingwindows.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/frmjobtemplate.h"
#include "jobentry/frmnewjob2.h"
#include "joblookup/joblookupwindows.h"
#include "mainwindow/frmfollowup.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/jobentrymenus.h"
#include "mainwindow/startup.h"
#include "mainwindow/windowmenus.h"
#include "messaging/frmchoosepicture.h"
#include "messaging/frmcodetemplate.h"
#include "messaging/messagingwindows.h"
#include "reports/frmjobtemplatereport.h"
#include "reports/reportwindows.h"
#include "routingconfig/routingwindows.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <cctype>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace EveryWindow {

// How one window is opened: the class of the top-level window the action shows, the action,
// what puts the shown window in the mode a case looks at, and the item of the main window's menus
// (WindowMenus) whose opener the action runs ("" for a window opened otherwise).
struct Opening {
    const char* name;
    const char* window;
    std::function<void()> open;
    std::function<void(QWidget*)> mode = {};
    const char* item = "";
};

// Items of the menus that run a command of the main window itself rather than open a window
// (they end or switch the program, show the help file or the printer's own dialog).
inline const QStringList kNotWindows = {
    QStringLiteral("mnuFileRefresh"),   QStringLiteral("mnuFileExit"),       QStringLiteral("mnuViewStatusBar"),
    QStringLiteral("mnuViewToolBar"),   QStringLiteral("mnuViewWebWindow"),  QStringLiteral("mnuLangEnglish"),
    QStringLiteral("mnuLangChinese"),   QStringLiteral("mnuHelpContent"),    QStringLiteral("mnuHelpOnLine"),
    QStringLiteral("mnuFilePrintSetting")};

// Clicks a control of the window, as a person switches its mode.
inline std::function<void(QWidget*)> Click(const char* control)
{
    return [control](QWidget* window) {
        auto* button = window->findChild<QAbstractButton*>(QLatin1String(control));
        ASSERT_NE(button, nullptr) << control;
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// Runs look on every page of the window's tab boxes in turn (the page shown first), and leaves
// each tab box on the page it was on.
inline void ForEachPage(QWidget* window, const std::function<void()>& look)
{
    QApplication::processEvents();
    look();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == was || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            look();
        }
        tabs->setCurrentIndex(was);
    }
}

// Presses a command of the window by its name: a button, a tool bar's action, or the first entry of
// a list box chosen ("combo:<name>"), as a person does.
// The button a tool bar of the window shows for the action (none when no bar shows it).
inline QWidget* ToolBarButton(QWidget* window, QAction* action)
{
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(action))
            return button;
    return nullptr;
}

inline void Press(QWidget* window, const char* name)
{
    if (const QLatin1String combo(name); combo.startsWith(QLatin1String("combo:"))) {
        auto* box = window->findChild<QComboBox*>(combo.mid(6));
        ASSERT_NE(box, nullptr) << name;
        ASSERT_GT(box->count(), 0) << name << ": nothing to choose";
        box->setFocus();
        box->setCurrentIndex(0);
        emit box->activated(0);
        return;
    }
    if (auto* button = window->findChild<QAbstractButton*>(QLatin1String(name))) {
        ASSERT_TRUE(button->isEnabled()) << name;
        // A round or square button takes a click on its mark, not beside its text.
        if (qobject_cast<QRadioButton*>(button) || qobject_cast<QCheckBox*>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    auto* action = window->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(action, nullptr) << name;
    if (QWidget* button = ToolBarButton(window, action)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    action->trigger();
}

class RunningProgram : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        const Roads::Road road = TheRoad();
        OLV_REQUIRE_ROAD(road);
        if (IsSkipped())
            return;
        const QString dbFile = DbFile();
        const QString why = Roads::MakeDemoHotel(road, dbFile);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        MakeMoreData();
        if (HasFatalFailure())
            return;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        Module_Common::ResetConnections();
        QString error;
        server_ = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(road == Roads::Road::Odbc, Roads::RoadSource(road, dbFile), &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options));
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nSQLServer=%3\r\nGCM=0\r\nCompanyName=Demo Hotel\r\n"
                           "MAC=TEST01\r\nDATA_SOURCE=%1\r\nCCServerIP=127.0.0.1\r\n"
                           "CCServerPort=%2\r\nProperty=*\r\nLoadNewJob=1\r\n%4")
                .arg(Roads::RoadSource(road, dbFile))
                .arg(server_->Port())
                .arg(road == Roads::Road::Odbc ? 1 : 0)
                .arg((road == Roads::Road::Odbc
                          ? QStringLiteral("DBUser=%1\r\nDBPassword=%2\r\n")
                                .arg(Globals::Workstation.DBUser, Globals::Workstation.DBPassword)
                          : QString()) +
                     MoreGeneralSettings())
                .toUtf8());
        TestSupport::WriteFile(Path(QStringLiteral("FirstRun.dat")), "01/01/2024 09:00:00 AM\r\n");
        MsgBoxSeam::Enable(true);
        MsgBoxSeam::Clear();

        // The administrator may open every window.
        QTimer login;
        QObject::connect(&login, &QTimer::timeout, [this, &login] {
            auto* dialog = qobject_cast<frmLogin*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            login.stop();
            AtLogin(dialog);
            Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName")),
                               QStringLiteral("admin"));
            Keyboard::TypeInto(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                               QStringLiteral("admin1234"));
            Keyboard::Enter();
        });
        login.start(10);
        Module_Main::StartupOptions startup;
        startup.pauseMs = 0;
        startup.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
        ASSERT_EQ(Module_Main::RunStartup(startup), Module_Main::StartupOutcome::Running);
        main_ = qobject_cast<frmMain*>(Globals::MainForm.data());
        ASSERT_NE(main_, nullptr);
        main_->EndProgram = [] {};
        main_->LoadPauseMs = 0;
        ASSERT_TRUE(TestSupport::WaitFor([this] { return !main_->ReloadActive(); }));
        main_->TmrReFresh()->stop();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != main_ && w->isVisible() && !qobject_cast<QMenu*>(w))
                w->close();
        ReleaseStartupWindows();
        server_.reset();
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }

    // The login dialog while it waits for the operator.
    virtual void AtLogin(QWidget* /*dialog*/) {}
    // The road the program runs on, and more lines of the settings file's [General] section.
    virtual Roads::Road TheRoad() const { return Roads::Road::SQLite; }
    virtual QString MoreGeneralSettings() const { return QString(); }
    // More of the station's data, made once the demo hotel is and before the program starts.
    virtual void MakeMoreData() {}
    // The demo hotel's SQLite file (on the ODBC road, the copy made into PostgreSQL came from it).
    QString DbFile() const { return Path(QStringLiteral("VuviVedari.db")); }

    // Every window the program has, but the main window, the login dialog and the notice window
    // (which the start-up shows or keeps loaded).
    std::vector<Opening> Openings() const
    {
        frmMain* main = main_;
        auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data());
        // A window the menus open, through the program's own table of openers.
        auto menu = [main](const char* name, const char* window, const char* item,
                           std::function<void(QWidget*)> mode = {}) {
            return Opening{name, window,
                           [main, item] {
                               EXPECT_TRUE(WindowMenus::Table::Of(main)->Open(QString::fromLatin1(item))) << item;
                           },
                           std::move(mode), item};
        };
        auto singleList = [link](bool schedule) {
            return [link, schedule] {
                auto* w = new frmNewJob2();
                w->SetLink(link);
                w->SetScheduleMode(schedule);
                w->show();
            };
        };
        return {
            menu("New Job", "frmNewJob", "mnuFileNewJob"),
            menu("New Job, common area", "frmNewJob", "mnuFileNewJob", Click("optLocation_1")),
            menu("Schedule Job", "frmNewJob", "mnuFileScheduleJob"),
            {"incoming call", "frmNewJob",
             [] {
                 JobEntryMenus::OpenNewJobPopUp(QStringLiteral("1104"), QStringLiteral("51104"),
                                                QStringLiteral("G20111"), QStringLiteral("Anna Müller"));
             }},
            {"New Job (single list)", "frmNewJob2", singleList(false)},
            {"New Job (single list), common area", "frmNewJob2", singleList(false), Click("optLocation_1")},
            {"Schedule Job (single list)", "frmNewJob2", singleList(true)},
            {"guest list", "frmGuestList",
             [] { frmGuestList().ShowForm(1, QString(), QString(), QString(), QString()); }},
            {"job-code picker", "frmJobTemplate", [] { frmJobTemplate(frmJobTemplate::Mode::Pick).exec(); }},
            menu("Query", "frmQuery", "mnuFileQuery"),
            {"follow-up", "frmReplyMessage",
             [] { JobLookupWindows::OpenFollowUpWindow(QStringLiteral("10001"), QStringLiteral("Opened")); }},
            {"re-assignment", "frmAssignJob",
             [] { JobLookupWindows::OpenAssignJobWindow(QStringLiteral("10001")); }},
            {"courtesy call", "frmCourtesy",
             [] { JobLookupWindows::OpenCourtesyWindow(QStringLiteral("10001")); }},
            {"job view", "frmViewMessage",
             [] { JobLookupWindows::OpenJobViewWindow(QStringLiteral("10001")); }},
            {"follow-up viewer", "frmFollowUp", [link] { frmFollowUp(link).exec(); }},
            menu("housekeeping", "frmHouseKeeping", "mnuFileHouseKeeping"),
            menu("lost and found", "frmLostAndFound", "mnuLostAndFound"),
            menu("settings", "frmSettings", "mnuFileSettings"),
            menu("option", "frmOption", "mnuFileOption"),
            menu("change password", "frmChangePassword", "mnuChangePassword"),
            menu("updates", "frmUpdates", "mnuUpdates"),
            menu("about", "frmAbout", "mnuHelpAbout"),
            menu("statistics", "frmGSM", "mnuFrontDesk"),
            menu("report menu", "frmReportMain", "mnuFilePrint"),
            {"report viewer", "frmReport",
             [main] {
                 Reports::ReportRequest r;
                 r.ReportNumber = QStringLiteral("1");
                 r.ReportStartDate = QDate(2024, 1, 1);
                 r.ReportEndDate = QDate::currentDate();
                 Reports::ShowNumberedReport(r, main);
             }},
            {"print-out", "frmPrint",
             [] {
                 Reports::PrintRequest p;
                 p.PrintReportName = QStringLiteral("PrintJob");
                 p.PrintJobID = QStringLiteral("10001");
                 Reports::ShowPrintOut(p);
             }},
            {"report job-code picker", "frmJobTemplateReport", [main] { frmJobTemplateReport(main).exec(); }},
            menu("ad-hoc messaging", "frmAdhoc", "mnuEmergency"),
            {"ad-hoc single pane", "frmEmergency", [] { MessagingWindows::OpenEmergency(); }},
            {"picture chooser", "frmChoosePicture", [] { (new frmChoosePicture())->show(); }},
            {"code picker", "frmCodeTemplate", [] { frmCodeTemplate(QStringLiteral("*")).exec(); }},
            menu("duty-manager log", "frmDM", "mnuDMCreate"),
            menu("duty-manager codes", "frmDMCodeInput", "mnuDMCode"),
            {"duty-manager code picker", "frmDMTemplate",
             [main] {
                 MessagingWindows::OpenDMTemplate(
                     main, [] { return QString(); }, [](const QString&) {});
             }},
            menu("job codes", "frmEditJob", "mnuEditJob"),
            menu("divert", "frmDivert", "mnuDivert"),
            menu("escalation", "frmEscalation", "mnuMobile"),
            menu("assign room", "frmAssignRoom", "mnuAssignRoom"),
            menu("speed dial", "frmAdhocSpeedDial", "mnuAdhocSpeedDial"),
            menu("schedules", "frmScheduleJob", "mnuScheduleJob"),
            {"employee card", "frmEmployeeInfoMaintain",
             [] { RoutingWindows::ShowEmployeeCard(QStringLiteral("3101")); }},
            menu("room attendants", "frmRoomAssignment", "mnuRAAssignment"),
            {"room attendants (second form)", "frmRoomAssignment2",
             [] {
                 Globals::Workstation.LoadRoomAssignment = QStringLiteral("2");
                 HousekeepingWindows::OpenRoomAssignment();
                 Globals::Workstation.LoadRoomAssignment = QStringLiteral("1");
             }},
            menu("roster staff", "frmRADatabase", "mnuRAdatabase"),
            menu("linen items", "frmItemCatalogue", "mnuLinenItem"),
            menu("linen usage", "frmUsageReport", "mnuLinenReport"),
            menu("material items", "frmItemCatalogue", "mnuMaterialItem"),
            menu("material usage", "frmUsageReport", "mnuMaterialReport"),
            {"front desk", "frmFrontDesk", [] { HousekeepingWindows::OpenFrontDesk(); }},
            {"first run", "frmFirstRun", [] { frmFirstRun().exec(); }},
            {"splash", "frmSplash", [] { (new frmSplash())->show(); }},
        };
    }

    // Runs the opening and act on the window it shows, then closes the window. A modal window
    // is acted on while its caller waits for it; a modeless one once it has loaded. False when
    // no window of the opening's class showed.
    bool Visit(const Opening& o, const std::function<void(QWidget*)>& act)
    {
        bool visited = false;
        QSet<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before.insert(w);
        auto isNew = [&](QWidget* w) {
            return w && w->isVisible() && w->inherits(o.window) && !before.contains(w);
        };
        auto visit = [&](QWidget* w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            // The window as it stands once the reads it began as it opened are over (a button
            // that says "Reading the job ..." meanwhile, say).
            bool settled = false;
            Module_Common::AfterStationWorks(w, [&settled] { settled = true; });
            EXPECT_TRUE(TestSupport::WaitFor([&settled] { return settled; }));
            if (o.mode)
                o.mode(w);
            act(w);
            visited = true;
        };
        QTimer modal;
        QObject::connect(&modal, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!isNew(dialog))
                return;
            modal.stop();
            const QPointer<QDialog> open(dialog); // a command the visit gave may have closed it
            visit(dialog);
            if (open)
                open->reject();
        });
        modal.start(10);
        o.open();
        modal.stop();
        if (visited)
            return true;
        QWidget* shown = nullptr;
        TestSupport::WaitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (isNew(w))
                    shown = w;
            return shown != nullptr;
        });
        if (!shown)
            return false;
        const QPointer<QWidget> open(shown);
        visit(shown);
        delete open.data();
        QApplication::processEvents();
        return true;
    }

    // Another station takes every table of the database; held until released.
    std::unique_ptr<Roads::LockHolder> HoldEverything() { return Roads::HoldEveryTable(TheRoad(), DbFile(), 600000); }
    static void Release(std::unique_ptr<Roads::LockHolder>& holder)
    {
        if (!holder)
            return;
        holder->Release();
        holder->Join();
        holder.reset();
    }

    // Every list view on view that shows two rows or more, in every window of the openings of part
    // `part` of `parts` (a share of them, by position), on every page of its tab boxes, once a list
    // a window: look(opening, window, list) on each while its window is open.
    void ForEachListShown(int part, int parts,
                          const std::function<void(const Opening&, QWidget*, QTreeWidget*)>& look);

    std::unique_ptr<CallCenterServer> server_;
    frmMain* main_ = nullptr;
};

// The window once the works it queued on the station's worker have ended, no wait is on, and what
// it does after its waits (its box of what it could not read) is done.
inline void Settle(QWidget* window)
{
    bool settled = false;
    Module_Common::AfterStationWorks(window, [&settled] { settled = true; });
    EXPECT_TRUE(TestSupport::WaitFor([&settled] { return settled; }, TestSupport::Scaled(60000)));
    bool afterWaits = false;
    Module_Common::HeldInput::AfterWaits(window, [&afterWaits] { afterWaits = true; });
    EXPECT_TRUE(TestSupport::WaitFor([&afterWaits] { return afterWaits; }, TestSupport::Scaled(60000)));
}

inline void RunningProgram::ForEachListShown(int part, int parts,
                                             const std::function<void(const Opening&, QWidget*, QTreeWidget*)>& look)
{
    const std::vector<Opening> openings = Openings();
    for (size_t i = part; i < openings.size(); i += parts) {
        const Opening& o = openings.at(i);
        SCOPED_TRACE(o.name);
        std::set<const QTreeWidget*> done;
        const bool visited = Visit(o, [&](QWidget* window) {
            Settle(window);
            ForEachPage(window, [&] {
                for (QTreeWidget* list : window->findChildren<QTreeWidget*>()) {
                    if (!list->isVisible() || list->topLevelItemCount() < 2 || done.count(list))
                        continue;
                    done.insert(list);
                    look(o, window, list);
                }
            });
        });
        EXPECT_TRUE(visited) << o.name;
    }
}

// A case's name for a test of every road and window: the road, then the window's name in letters
// and digits.
inline std::string RoadAndWindowName(Roads::Road road, const char* window)
{
    std::string name = road == Roads::Road::SQLite ? "SQLite_" : "Odbc_";
    for (const char* p = window; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

} // namespace EveryWindow
