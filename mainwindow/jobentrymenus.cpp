#include "mainwindow/jobentrymenus.h"

#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "jobentry/frmnewjob.h"
#include "mainwindow/frmmain.h"
#include "serverlink/runnerlookuptarget.h"

#include <QAction>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace JobEntryMenus {
namespace {

QPointer<frmNewJob> shared;

frmMain* Main() { return qobject_cast<frmMain*>(Globals::MainForm.data()); }

// The window's wishes reach the main window (when there is one).
void ConnectToMain(frmNewJob* window)
{
    frmMain* main = Main();
    if (!main)
        return;
    QObject::connect(window, &frmNewJob::refreshTimerWanted, main, [main](bool on) {
        if (QTimer* timer = main->TmrReFresh())
            on ? timer->start() : timer->stop();
    });
    QObject::connect(window, &frmNewJob::mainListsReloadWanted, main, &frmMain::RefreshGrd);
    // What the form is loading shows in the main window's fourth status panel.
    QObject::connect(window, &frmNewJob::loadingText, main, [main](const QString& text) { main->SetPanel(4, text); });
}

void OpenShared(bool schedule)
{
    if (Globals::Workstation.LoadNewJob != QLatin1String("1"))
        return;
    if (frmMain* main = Main())
        if (QTimer* timer = main->TmrReFresh())
            timer->stop();
    if (shared) {
        // The open window comes forward unchanged.
        shared->show();
        shared->raise();
        shared->activateWindow();
        return;
    }
    Globals::Session.ScheduleMode = schedule;
    auto* window = new frmNewJob();
    shared = window;
    RunnerLookupTarget::SetShared(window);
    QObject::connect(window, &QObject::destroyed, [] { RunnerLookupTarget::SetShared(nullptr); });
    ConnectToMain(window);
    window->show();
    window->raise();
    window->activateWindow();
}

// A command whose window does not exist stays disabled, also when the rights enable it later.
void KeepDisabledUnlessTabbed(QAction* action)
{
    if (!action || Globals::Workstation.LoadNewJob == QLatin1String("1"))
        return;
    action->setEnabled(false);
    QObject::connect(action, &QAction::changed, action, [action] {
        if (action->isEnabled())
            action->setEnabled(false);
    });
}

} // namespace

void NewJob() { OpenShared(false); }
void ScheduleJob() { OpenShared(true); }

frmNewJob* SharedWindow() { return shared; }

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
    for (QAction* a : newJob) {
        if (!a)
            continue;
        QObject::connect(a, &QAction::triggered, main, [] { NewJob(); });
        KeepDisabledUnlessTabbed(a);
    }
    if (QAction* a = main->findChild<QAction*>(QStringLiteral("mnuFileScheduleJob"))) {
        QObject::connect(a, &QAction::triggered, main, [] { ScheduleJob(); });
        KeepDisabledUnlessTabbed(a);
    }
}

} // namespace JobEntryMenus
