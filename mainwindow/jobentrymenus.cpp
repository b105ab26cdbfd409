#include "mainwindow/jobentrymenus.h"

#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "jobentry/frmnewjob.h"
#include "jobentry/frmnewjob2.h"
#include "mainwindow/frmmain.h"

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace JobEntryMenus {
namespace {

QPointer<JobEntryForm> shared;

frmMain* Main() { return qobject_cast<frmMain*>(Globals::MainForm.data()); }

void StartRefreshTimer(frmMain* main)
{
    if (main)
        if (QTimer* timer = main->TmrReFresh())
            timer->start();
}

// The window's wishes reach the main window (when there is one).
void ConnectToMain(JobEntryForm* window)
{
    frmMain* main = Main();
    if (!main)
        return;
    QObject::connect(window, &JobEntryForm::refreshTimerWanted, main, [main](bool on) {
        if (QTimer* timer = main->TmrReFresh())
            on ? timer->start() : timer->stop();
    });
    QObject::connect(window, &JobEntryForm::mainListsReloadWanted, main, &frmMain::RefreshGrd);
    // What the form is loading shows in the main window's fourth status panel.
    QObject::connect(window, &JobEntryForm::loadingText, main, [main](const QString& text) { main->SetPanel(4, text); });
    // However the window goes (closed, sent, deleted), the main window refreshes again.
    QPointer<frmMain> guard(main);
    QObject::connect(window, &QObject::destroyed, main, [guard] { StartRefreshTimer(guard.data()); });
}

void OpenShared(bool schedule)
{
    frmMain* main = Main();
    if (main)
        if (QTimer* timer = main->TmrReFresh())
            timer->stop();
    if (shared) {
        // The open window comes forward in its own mode.
        shared->show();
        shared->raise();
        shared->activateWindow();
    } else {
        JobEntryForm* window = nullptr;
        if (Globals::Workstation.LoadNewJob == QLatin1String("1"))
            window = new frmNewJob();
        else
            window = new frmNewJob2();
        window->SetScheduleMode(schedule);
        shared = window;
        ConnectToMain(window);
        window->show();
        window->raise();
        window->activateWindow();
    }
    // New Job keeps the main window refreshing; Schedule Job leaves the timer off until the
    // job-entry window has loaded or goes.
    if (!schedule)
        StartRefreshTimer(main);
}

} // namespace

void NewJob() { OpenShared(false); }
void ScheduleJob() { OpenShared(true); }

JobEntryForm* SharedForm() { return shared; }
frmNewJob* SharedWindow() { return qobject_cast<frmNewJob*>(shared.data()); }

bool OpenNewJobPopUp(const QString& room, const QString& ext, const QString& guestCode, const QString& guestName)
{
    auto* window = new frmNewJob();
    ConnectToMain(window);
    if (!window->ShowPopUp(room, ext, guestCode, guestName)) {
        window->deleteLater();
        return false;
    }
    return true;
}

void Connect(frmMain* main)
{
    if (!main)
        return;
    QList<QAction*> newJob{main->findChild<QAction*>(QStringLiteral("mnuFileNewJob"))};
    if (main->Toolbar1)
        for (QAction* a : main->Toolbar1->actions())
            if (a->property("Key").toString() == QLatin1String("New"))
                newJob << a;
    for (QAction* a : newJob)
        if (a)
            QObject::connect(a, &QAction::triggered, main, [] { NewJob(); });
    if (QAction* a = main->findChild<QAction*>(QStringLiteral("mnuFileScheduleJob")))
        QObject::connect(a, &QAction::triggered, main, [] { ScheduleJob(); });
}

} // namespace JobEntryMenus
