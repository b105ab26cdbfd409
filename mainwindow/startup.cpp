// Module_Main::Main: the start-up sequence.
#include "mainwindow/startup.h"

#include <optional>

#include "mainwindow/subsystemwindows.h"
#include "reports/reportwindows.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/frmfirstrun.h"
#include "foundation/widgets/frmsplash.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/textboxes.h"
#include "mainwindow/buildversion.h"
#include "mainwindow/frmincomingmessage.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/jobentrymenus.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

#include <memory>

namespace Module_Main {
namespace {

std::unique_ptr<QLockFile> g_instanceLock;

// Positions given in twips (15 to a pixel).
QPoint FromTwips(int left, int top) { return QPoint(left / 15, top / 15); }

const QString MainLabel = QStringLiteral("Main : ");

// What the start-up has created so far, undone when it ends without the main window.
struct StartupWindows {
    std::unique_ptr<frmSplash> splash;

    void CloseSplash() { splash.reset(); }

    void UnloadHidden() { UnloadHiddenWindows(); }
};

// The box of a start-up that failed, with the current error's description.
void TellCannotStart(const QString& description)
{
    Module_Common::ShowErrorBox(Module_Main::CaptionText(1745, QStringLiteral("The program cannot start: %1")).arg(description) +
                                QLatin1Char('\n') +
                                Module_Main::CaptionText(1746, QStringLiteral("The details are in the daily log.")));
}

// A failure before anything is shown (the two keys read first): the log line, then the
// operator is told, as for any later failure.
StartupOutcome FailBeforeWindows()
{
    const QString description = Module_Common::CurrentError().description;
    ReleaseInstanceLock();
    Module_Common::ReportError(nullptr, MainLabel, false);
    TellCannotStart(description);
    return StartupOutcome::Failed;
}

// A failure once windows exist: the log line, then the operator is told and every window the
// start-up created is closed, so no hidden program is left running.
StartupOutcome FailAndUnload(StartupWindows& windows)
{
    const QString description = Module_Common::CurrentError().description;
    Module_Common::ReportError(nullptr, MainLabel, false);
    windows.CloseSplash();
    TellCannotStart(description);
    if (Globals::MainForm) {
        delete Globals::MainForm.data();
        Globals::MainForm = nullptr;
    }
    windows.UnloadHidden();
    Module_Main::ReleaseLangObject();
    ReleaseInstanceLock();
    return StartupOutcome::Failed;
}

} // namespace

bool AcquireInstanceLock()
{
    if (g_instanceLock && g_instanceLock->isLocked())
        return true;
    auto lock = std::make_unique<QLockFile>(InProgramFolder(ExeName() + QStringLiteral(".lock")));
    lock->setStaleLockTime(0); // only a lock whose program has ended is stale
    if (!lock->tryLock(0))
        return false;
    g_instanceLock = std::move(lock);
    return true;
}

void ReleaseInstanceLock() { g_instanceLock.reset(); }

void UnloadHiddenWindows()
{
    if (auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data())) {
        link->Unload();
        delete link;
    }
    Globals::SocketForm = nullptr;
    delete Globals::IncomingForm.data();
    Globals::IncomingForm = nullptr;
}

int ExitCodeOf(StartupOutcome outcome) { return outcome == StartupOutcome::Failed ? 1 : 0; }

StartupOutcome RunStartup(const StartupOptions& options)
{
    // Until the main window shows, the start-up's statements run on this thread.
    std::optional<Module_Common::GuiThreadStatementsNamed> startup(std::in_place, kStartupStatements);
    // The program's version is the build's (the main window's caption shows it).
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(BuildVersion::Text());
    // The program's own keys: Esc closes the windows the operator opens, as Alt+F4 does; an Alt
    // chord no access key answers types nothing; Enter presses the button that has the keyboard.
    KeyRoads::InstallProgramKeys();
    // Ctrl+Y puts back what Ctrl+Z took in every box, as on the desktops the program came from.
    TextBoxes::InstallRedoKey();
    // 1-2: the two keys the start-up reads itself.
    if (!ReadStartupKeys())
        return FailBeforeWindows();

    // 3: one copy per program folder.
    if (!AcquireInstanceLock()) {
        Module_Common::ShowErrorBox(QStringLiteral("Another Instance Of This Application Is Already Running."));
        return StartupOutcome::AnotherInstance;
    }

    // 4-5: the splash, the log folder.
    StartupWindows windows;
    windows.splash = std::make_unique<frmSplash>();
    windows.splash->show();
    windows.splash->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Module_Common::MakeDir(InProgramFolder(QStringLiteral("Log")));

    // 6: a workstation that has never run the client is set up first; then the program ends.
    // The dialog writes the marker only after a set-up that went through: closed without one,
    // the next start offers it again.
    if (!FileExists(InProgramFolder(QStringLiteral("FirstRun.dat")))) {
        windows.CloseSplash();
        {
            frmFirstRun firstRun;
            firstRun.exec();
        }
        ReleaseInstanceLock();
        return StartupOutcome::FirstRunDone;
    }

    // 7-8: settings.
    Globals::User.UserID.clear();
    if (!ReadClientSettings())
        return FailAndUnload(windows);

    // 9: the notice window, out of sight for the whole run.
    auto* incoming = new frmIncomingMessage();
    Globals::IncomingForm = incoming;
    incoming->Park();

    // 10-12: the server link, which connects as it loads, and the notice window's registration.
    auto* link = new frmSocket();
    Globals::SocketForm = link;
    link->Load();
    if (options.linkLoaded)
        options.linkLoaded(*link);
    // Reminder and new-job notices go to the notice window.
    QObject::connect(&link->Link(), &ServerLink::reminderArrived, incoming, &frmIncomingMessage::AddNewMessage);
    link->move(FromTwips(100000, 100000));

    // 13-14: a short pause with the splash on screen, without processing events.
    if (options.pauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(options.pauseMs));
    windows.CloseSplash();

    // 15: let the link connect, for a few seconds at most.
    QElapsedTimer waited;
    waited.start();
    while (link->State() != frmSocket::sckConnected && waited.elapsed() < options.connectWaitMs) {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }

    // 16-17: captions for the login dialog.
    if (!CreateLangObject())
        return FailAndUnload(windows);
    if (!ReadLanguageSetting())
        return FailAndUnload(windows);

    // A call that comes in before the main window is up is kept, and opened once it is.
    struct HeldCall {
        QString room, ext, guestCode, guestName;
    };
    auto heldCalls = std::make_shared<QList<HeldCall>>();
    link->SetNewJobPopup([heldCalls](const QString& room, const QString& ext, const QString& guestCode,
                                     const QString& guestName) {
        Module_Common::WriteLog(QStringLiteral("Incoming call for room ") + room +
                                QStringLiteral(" kept until the main window is up"));
        heldCalls->append({room, ext, guestCode, guestName});
        return true;
    });

    // 18: the login.
    {
        frmLogin login(link);
        login.exec();
    }

    if (Globals::User.UserID.isEmpty()) {
        // 20: no login; nothing stays loaded.
        link->SetNewJobPopup(nullptr);
        windows.UnloadHidden();
        ReleaseLangObject();
        ReleaseInstanceLock();
        return StartupOutcome::LoginCancelled;
    }

    // 19: the main window.
    ReleaseLangObject();
    // The report files the viewers read, into the program folder (files edited there stay).
    {
        QString err;
        if (!Reports::InstallReportFiles(ProgramFolder(), err))
            Module_Common::WriteLog(QStringLiteral("Report files : ") + err);
    }
    // The lists' commands open the job-settling windows; the table reads them as it is built.
    SubsystemWindows::ConnectGridCommands();
    auto* main = new frmMain();
    Globals::MainForm = main;
    SubsystemWindows::ConnectToMain(main);
    // Each notice, and each Close of the notice window, asks for the lists to be reloaded.
    QObject::connect(incoming, &frmIncomingMessage::refreshRequested, main, &frmMain::RefreshGrd);
    // The status bar follows the link's state.
    QObject::connect(link, &frmSocket::connectionStateChanged, main, &frmMain::SetConnectionStatus);
    // The window loads the job-type list through the server link as it loads.
    main->LoadJobTypeList = [] { return Module_Main::LoadJobTypeList(); };
    // Each incoming call opens a job-entry window of its own.
    link->SetNewJobPopup(&JobEntryMenus::OpenNewJobPopUp);
    startup.reset(); // the window's load names its own; what follows is the program's
    main->show();
    // The keyboard goes from the login to the main window's job list.
    main->raise();
    main->activateWindow();
    main->grdJob->setFocus(Qt::ActiveWindowFocusReason);
    Module_Common::WriteLog(QStringLiteral(" Program Started at : ") + Module_Common::GeneralDate(Clock::Now()) +
                            QStringLiteral(" Logged in by:") + Globals::User.UserID);
    for (const HeldCall& call : std::as_const(*heldCalls))
        JobEntryMenus::OpenNewJobPopUp(call.room, call.ext, call.guestCode, call.guestName);
    return StartupOutcome::Running;
}

void Main() { RunStartup(); }

} // namespace Module_Main
