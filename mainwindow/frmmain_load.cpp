// frmMain: the Load event (settings, saved layout, lists, first loads, rights) and the
// configuration-menu rights.
#include "mainwindow/frmmain.h"

#include "mainwindow/dialogmenus.h"
#include "mainwindow/buildversion.h"
#include "mainwindow/windowmenus.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/readresult.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "foundation/userview.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/windowutil.h"
#include "mainwindow/gridcolumns.h"
#include "mainwindow/layoutstore.h"
#include "mainwindow/startup.h"
#include "serverlink/frmsocket.h"

#include <QAction>
#include <QLabel>
#include "foundation/widgets/msgbox.h"
#include <QCoreApplication>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVersionNumber>

namespace {

using MainWindowLayoutStore::kTwipsPerPixel;

QString MainIniValue(const char* section, const char* key, const QString& defaultValue)
{
    return Module_Common::ReadProfileString(Module_Main::MainIni(), QString::fromLatin1(section),
                                            QString::fromLatin1(key), defaultValue, 300);
}

// A number of the settings: a text that is no number fails (type mismatch).
bool ToNumber(const QString& text, double& value)
{
    if (!Module_Common::IsNumeric(text, &value)) {
        Module_Common::SetError(Module_Common::ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
        return false;
    }
    return true;
}

// The numeric test runs first, so text that is no number records "Type mismatch" and leaves out
// untouched. Numeric text goes on to ToInteger, which reports through ok; out is already assigned
// by then, so do not use it when the result is false.
bool ToInt16(const QString& text, qint16& out)
{
    double v = 0;
    if (!ToNumber(text, v))
        return false;
    bool ok = true;
    out = Module_Common::ToInteger(text, &ok);
    return ok;
}

bool ToInt32(const QString& text, qint32& out)
{
    double v = 0;
    if (!ToNumber(text, v))
        return false;
    bool ok = true;
    out = Module_Common::ToLong(text, &ok);
    return ok;
}

} // namespace

// Fills Globals::Workstation from the main ini and stops at the first value that will not convert;
// fields stored before it keep their new values. step stays 0, so Load reports a failure here as
// step 0.
bool frmMain::ReadMainSettings(int& step)
{
    step = 0;
    bool ok = true;
    const QString roomNoLen = MainIniValue("Refresh", "RoomNoLen", QStringLiteral("4"));
    if (!ToInt16(roomNoLen, Globals::Workstation.RoomNoLen))
        return false;
    Globals::Workstation.AllowVacant = Module_Common::ToBoolean(MainIniValue("Refresh", "AllowVacant", QStringLiteral("1")), &ok);
    if (!ok)
        return false;
    Globals::Workstation.FrontDesk = MainIniValue("General", "FrontDesk", QStringLiteral("007")).trimmed();
    Globals::Workstation.Property = MainIniValue("General", "Property", QStringLiteral("*")).trimmed();
    Globals::Workstation.MappedDrive = MainIniValue("General", "MappedDrive", QStringLiteral("Z")).trimmed();
    // The default is built from Globals::Link.CCServerIP, so that address has to be known before
    // this runs.
    Globals::Workstation.URL = MainIniValue("General", "URL", QStringLiteral("http://") + Globals::Link.CCServerIP).trimmed();
    // Kept as text and compared with "1" when the job-entry window is opened: "1" gives frmNewJob,
    // anything else frmNewJob2. Trimming matters, since "1 " would not match.
    Globals::Workstation.LoadNewJob = MainIniValue("General", "LoadNewJob", QStringLiteral("1")).trimmed();
    Globals::Workstation.LoadRoomAssignment = MainIniValue("General", "LoadRoomAssignment", QStringLiteral("1")).trimmed();
    Globals::Workstation.ExpireLocationByRoom =
        Module_Common::ToBoolean(MainIniValue("General", "ExpireLocationByRoom", QStringLiteral("0")).trimmed(), &ok);
    return ok;
}

// Tells its outcome through step: -1 means finished, and a value of 0 or more is the step at which
// it stopped.
void frmMain::RestoreLayout(int& step)
{
    using MainWindowLayoutStore::Read;
    step = 10;
    qint32 left = 0, top = 0, width = 0, height = 0;
    qint16 statusBarOn = 1, toolBarOn = 1, webWindowOn = 1;
    // All seven values are parsed before a widget is touched, so one bad text leaves the window as
    // it was, with step at 10. The stored sizes are in twips, hence the design size is multiplied
    // to serve as the default.
    if (!ToInt32(Read(QStringLiteral("Left"), QStringLiteral("0")), left) ||
        !ToInt32(Read(QStringLiteral("Top"), QStringLiteral("0")), top) ||
        !ToInt32(Read(QStringLiteral("Width"), QString::number(designWidth_ * kTwipsPerPixel)), width) ||
        !ToInt32(Read(QStringLiteral("Height"), QString::number(designHeight_ * kTwipsPerPixel)), height) ||
        !ToInt16(Read(QStringLiteral("StatusBar"), QStringLiteral("1")), statusBarOn) ||
        !ToInt16(Read(QStringLiteral("ToolBar"), QStringLiteral("1")), toolBarOn) ||
        !ToInt16(Read(QStringLiteral("WebWindow"), QStringLiteral("1")), webWindowOn))
        return;
    step = 11;
    // Only a stored 1 ticks an item; 0, 2 or -1 clears it. setChecked does not emit triggered, so
    // the bars and the pane are shown or hidden explicitly below.
    mnuViewStatusBar->setChecked(statusBarOn == 1);
    mnuViewToolBar->setChecked(toolBarOn == 1);
    mnuViewWebWindow->setChecked(webWindowOn == 1);
    step = 12;
    statusBar()->setVisible(mnuViewStatusBar->isChecked());
    Toolbar1->setVisible(mnuViewToolBar->isChecked());
    PicBottom->setVisible(mnuViewWebWindow->isChecked());
    step = 13;
    // The stored place and size are the window's normal geometry; it still opens maximized.
    move(left / kTwipsPerPixel, top / kTwipsPerPixel);
    resize(qMax(1, width / kTwipsPerPixel), qMax(1, height / kTwipsPerPixel));
    setWindowState(windowState() | Qt::WindowMaximized);
    step = -1;
}

// Qt sends a show event each time the window is shown again; loaded_ limits Load to the first one.
void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!loaded_)
        Load();
}

// Runs the start-up steps once, with step naming the current one for the error report. The order
// matters: settings come before the openers that follow them, columns before the job rows, the
// disabling of commands before the rights that enable them, and the end of the busy state before
// the first refresh. A call to fail ends the load with the remaining steps undone.
void frmMain::Load()
{
    if (loaded_)
        return;
    // Set before the work, so a show event arriving meanwhile cannot start a second load. It stays
    // true after a failure too, so the load is not tried again.
    loaded_ = true;
    // The load is the end of the start-up: from its end on the window is up, and no statement
    // runs on its thread.
    struct WindowUp {
        // Runs on every return, failures included. Being declared before startup, it is destroyed
        // after it, so the start-up's naming of statements has ended before the window counts as
        // up.
        ~WindowUp() { Module_Common::SetMainWindowUp(true); }
    } windowUp;
    // Its reads are the start-up's last (the user's rights among them).
    const Module_Common::GuiThreadStatementsNamed startup(Module_Main::kStartupStatements);
    int step = 0;
    // step is captured by reference, so the report carries its value at the moment of failure.
    // RefreshBusy must be cleared, or mnuFileRefresh_Click would go on returning at once.
    auto fail = [&] {
        Globals::Session.RefreshBusy = false;
        Module_Common::ReportError(this, QStringLiteral("FormLoad : ERL :: ") + QString::number(step), false);
    };

    // 1 - 8
    Globals::Session.RefreshBusy = true;
    SetPanel(4, QStringLiteral("Loading ..True"));
    // The window manager here keeps the close button: it runs Exit, the window's way out.
    Module_Common::DisableWinclose(this, [this] { mnuFileExit_Click(); });
    LastJobLoad = Clock::Now();
    Globals::Workstation.LangProgID = QStringLiteral("Lindquay.clsLanguage");
    if (!Module_Main::CreateLangObject())
        return fail();
    qint16 language = 0;
    {
        const QString stored = Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"),
                                                           QStringLiteral("0"));
        double v = 0;
        // Text that is not numeric leaves language at 0; numeric text that ToInteger cannot
        // convert ends the load.
        if (Module_Common::IsNumeric(stored, &v)) {
            bool ok = true;
            language = Module_Common::ToInteger(stored, &ok);
            if (!ok)
                return fail();
        }
    }
    Globals::Workstation.Language = language;
    // Any value other than 0 picks Chinese. Language also serves as an offset: a caption is looked
    // up under its text number plus Language.
    if (Globals::Workstation.Language != 0)
        mnuLangChinese_Click();
    else
        mnuLangEnglish_Click();
    ContactListHidden = true;
    if (!ReadMainSettings(step))
        return fail();
    // The settings name the job-entry form: the openers follow them.
    menus_->SetRows(WindowMenus::Rows(this));
    JobCounter = {QStringLiteral("Job : "), 0, 0};
    FollowUpCounter = {QStringLiteral("Updated : "), 0, 0};
    ReminderCounter = {QStringLiteral("Escalated : "), 0, 0};
    ScheduledJobCounter = {QStringLiteral("Scheduled Job : "), 0, 0};

    step = 9;
    SetPanel(3, Globals::User.UserID);
    RestoreLayout(step);
    if (step >= 0)
        return fail();

    step = 14;
    PicLeft->setMaximumWidth(250);
    PicBottom->setMaximumHeight(350);
    AttachPaneSplitters(this);
    step = 15;
    ShowCompanyName();
    step = 16;
    TabLeft->addTab(PicMsgList, icons_.value(2), [] {
        bool ok = true;
        const QString t = Module_Main::LoadLangString(35 + Globals::Workstation.Language, QStringLiteral("Message List"), &ok);
        return ok ? t.trimmed() : QStringLiteral("Message List");
    }());

    step = 17;
    auto iconOf = [this](const QString& text) { return icons_.value(plGetIconIndex(text)); };
    auto build = [&](ListGrid* grid, const QList<GridColumns::Column>& columns) {
        grid->setUpdatesEnabled(false);
        GridColumns::Build(grid, columns, iconOf);
        grid->setUpdatesEnabled(true);
    };
    build(grdJob, GridColumns::JobColumns());
    build(grdFollowUp, GridColumns::FollowUpColumns());
    build(grdReminder, GridColumns::ReminderColumns());
    build(vbalSMS, GridColumns::SMSColumns());
    step = 18;
    RefreshTvwMsgList();
    step = 19;
    vbalSMS->setVisible(mnuViewWebWindow->isChecked());
    step = 20;
    // An empty hook is skipped. A failing one is told to the user but, unlike the earlier
    // failures, does not end the load.
    if (LoadJobTypeList && !LoadJobTypeList())
        Module_Common::ShowErrorBox(QStringLiteral("Fail to Load Job Type List."), this);
    step = 21;
    if (auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data()))
        SetConnectionStatus(link->State());
    step = 22;
    build(grdScheduledJob, GridColumns::ScheduledJobColumns());

    step = 23;
    {
        // ToLong gets no ok flag here and the error state is cleared afterwards, so an unreadable
        // pane size does not end the load as an unreadable window size does.
        const qint32 treeWidth = Module_Common::ToLong(
            MainWindowLayoutStore::Read(QStringLiteral("TreeViewWidth"), QStringLiteral("1500")));
        const qint32 webHeight = Module_Common::ToLong(
            MainWindowLayoutStore::Read(QStringLiteral("WebWindowHeight"), QStringLiteral("1095")));
        Module_Common::ClearError();
        // The folder tree opens wide enough to read its entries, or wider as the operator left it.
        const int leftPx = qMax(ReadableTreePaneWidth(), treeWidth / kTwipsPerPixel);
        const int bottomPx = qMax(0, webHeight / kTwipsPerPixel);
        // Saved sizes apply as they are; the limits only bound the operator's dragging.
        PicLeft->setMaximumWidth(qMax(250, leftPx));
        // A saved height of 400 pixels raises the limit to 400, while 200 leaves it at 350. This
        // comes before setSizes, because a splitter holds a pane to its maximum.
        PicBottom->setMaximumHeight(qMax(350, bottomPx));
        // The other pane gets the remainder, at least 1: in a window 1000 pixels wide a left pane
        // of 260 leaves 740, and one of 1200 leaves 1.
        leftSplit_->setSizes({leftPx, qMax(1, width() - leftPx)});
        bottomSplit_->setSizes({qMax(1, height() - bottomPx), bottomPx});
    }

    step = 24;
    const UserView::DateRange range = UserView::ViewDateRange();
    const QDate start = range.start;
    const QDate end = range.end;
    step = 25;
    // Hiding a list also keeps it out of a refresh, since OtherListLoads skips hidden ones. The
    // first refresh therefore covers the job list, plus the SMS list when the web window is
    // ticked.
    grdJob->show();
    grdFollowUp->hide();
    grdReminder->hide();
    grdScheduledJob->hide();
    step = 26;
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    // LastJobLoad was set as this load began, so unless five minutes have gone by since, it is the
    // empty grid that causes the read.
    if (LastJobLoad.secsTo(Clock::Now()) >= 300 || grdJob->rowCount() == 0)
        LoadJobMaster(active, start, end);
    step = 27;
    if (mnuViewWebWindow->isChecked())
        LoadSMSFail(active);
    step = 28;
    ShowCounts(grdJob, MainWindowRules::GetMsgStatText(JobCounter, true));
    step = 29;
    // New, Reply and Print start disabled because ApplyRights only enables. The stored rights are
    // cleared below for the same reason: a leftover one would be granted.
    for (QAction* a : Toolbar1->actions()) {
        const QString key = a->property("Key").toString();
        if (key == QLatin1String("New") || key == QLatin1String("Reply") || key == QLatin1String("Print"))
            a->setEnabled(false);
    }
    Globals::User.ReplyAllowed = false;
    Globals::User.Rights = {};
    step = 30;
    ReadRights();
    step = 31;
    // Has to come before the refresh below, which returns at once while the flag is set.
    Globals::Session.RefreshBusy = false;
    SetPanel(4, QStringLiteral("Loading ..False"));
    step = 32;
    mnuFileRefresh_Click();
    step = 33;
    TabLeft->addTab(PicContactList, icons_.value(2), [] {
        bool ok = true;
        const QString t = Module_Main::LoadLangString(36 + Globals::Workstation.Language, QStringLiteral("Contact List"), &ok);
        return ok ? t.trimmed() : QStringLiteral("Contact List");
    }());
    // The contact tab rebuilds its tree; the message-list tab stops the rebuilding.
    connect(TabLeft, &QTabWidget::tabBarClicked, this, &frmMain::TabLeft_Click, Qt::UniqueConnection);
    step = 34;
    {
        // The application's version when the program set one, else the build's own.
        const QString text = QCoreApplication::applicationVersion();
        // Missing parts read as 0, so "2.5" gives 2, 5 and 0 for the caption.
        const QVersionNumber v = QVersionNumber::fromString(text.isEmpty() ? BuildVersion::Text() : text);
        setWindowTitle(MainWindowRules::StationTitle(
            MainWindowRules::VersionCaption(v.majorVersion(), v.minorVersion(), v.microVersion())));
    }
    step = 35;
    AssignSecurityMenu();
}

// Applies what Globals::User.Rights holds straight after the request, so it relies on
// SendSecurityCmd having filled it on return. With a link that did not read the rights,
// rightsUnread_ becomes true and Refresh calls this again once the main window is up. Without a
// link nothing is requested and rightsUnread_ is false.
void frmMain::ReadRights()
{
    auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data());
    if (link)
        link->SendSecurityCmd(Globals::User.UserID);
    ApplyRights(Globals::User.Rights);
    rightsUnread_ = link && !link->RightsRead();
    if (rightsUnread_)
        Module_Common::ShowErrorBox(
            link->RefusedReadText(
                Module_Main::CaptionText(2165, QStringLiteral("The user's rights")),
                Module_Main::CaptionText(2166, QStringLiteral("The commands they grant stay disabled until Refresh reads them again."))),
            this);
}

// Rights that are false are skipped, not disabled, so a second call from Refresh can add commands
// but cannot withdraw one.
void frmMain::ApplyRights(const Globals::UserState::CommandRights& rights)
{
    // Only ever grants: the load disabled these before the rights were read. An item whose
    // window does not exist stays disabled (the table of openers decides).
    const struct {
        bool granted;
        const char* item;
    } commands[] = {{rights.NewJob, "mnuFileNewJob"},
                    {rights.Print, "mnuFilePrint"},
                    {rights.Reply, "Toolbar1.Reply"},
                    {rights.ScheduleJob, "mnuFileScheduleJob"}};
    for (const auto& c : commands)
        if (c.granted)
            menus_->Grant(QString::fromLatin1(c.item));
    // The job list's pop-up item follows the same right; its own rule switches it.
    if (rights.Reply)
        if (QAction* a = items_.value(QStringLiteral("mnuReply")))
            a->setEnabled(true);
}

void frmMain::AssignSecurityMenu()
{
    // The order is tied to the FunctionID numbers: 14 is items[0], mnuEditJob; 17 is items[3],
    // mnuAssignRoom; 23 is items[9], mnuDMCreate. A name inserted in the middle would shift the
    // rights of all that follow it.
    static const char* const items[] = {"mnuEditJob",        "mnuDivert",       "mnuMobile",
                                        "mnuAssignRoom",     "mnuAdhocSpeedDial", "mnuFileSettings",
                                        "mnuFileOption",     "mnuEmergency",    "mnuScheduleJob",
                                        "mnuDMCreate"};
    const QString sql = UserView::RightsStatement(Globals::User.UserID);
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = read.Rows();
    // Null means the read failed. A user with no such rights gives a set without rows instead, and
    // the loop below then grants nothing.
    if (!rs) {
        // Never taken for a user without those rights: the menus stay disabled, and the person is told.
        read.Tell(this, Module_Main::CaptionText(1389, QStringLiteral("Your rights to the configuration menus")),
                  Module_Main::CaptionText(1390, QStringLiteral("Those menus stay disabled until you log in again.")));
        return;
    }
    for (; rs->IsOpen() && !rs->IsEOF(); rs->MoveNext()) {
        bool ok = true;
        const qint32 id = Module_Common::ToLong(rs->Text(QStringLiteral("FunctionID")), &ok);
        // An unreadable FunctionID ends the loop; items granted from earlier rows stay enabled.
        if (!ok) {
            Module_Common::ReportError(this, QStringLiteral("AssignSecurityMenu"), false);
            return;
        }
        // Other numbers are passed over, and the test keeps the index within the ten names.
        if (id >= 14 && id <= 23)
            menus_->Grant(QString::fromLatin1(items[id - 14]));
    }
}
