// frmMain: the refresh loop (timer, Refresh command, RefreshGrd) and the day roll-over.
#include "mainwindow/frmmain.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/userview.h"

#include <QGuiApplication>
#include <QTimer>

void frmMain::TmrReFresh_Timer()
{
    SetPanel(4, QStringLiteral("Loading ..") +
                    (Globals::Session.RefreshBusy ? QStringLiteral("True") : QStringLiteral("False")) +
                    QStringLiteral("***") + QString::number(RefreshTick));
    if (Globals::User.RefreshTime >= RefreshTick) {
        ++RefreshTick;
        return;
    }
    mnuFileRefresh_Click();
    RefreshTick = 0;
}

void frmMain::mnuFileRefresh_Click()
{
    // One command at a time: each sets the pointer once, and gives it back once.
    if (Globals::Session.RefreshBusy || refreshCommand_)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Globals::Session.RefreshBusy = true;
    refreshCommand_ = true;
    tmrReFresh_->stop();
    SetPanel(4, QStringLiteral("Loading ..True"));
    RefreshGrd();
    if (!ReloadActive())
        EndRefreshCommand();
}

// Whatever the reload gave, the flag, the pointer and the timer come back.
void frmMain::EndRefreshCommand()
{
    if (!refreshCommand_)
        return;
    refreshCommand_ = false;
    Globals::Session.RefreshBusy = false;
    SetPanel(4, QStringLiteral("Loading ..False"));
    QGuiApplication::restoreOverrideCursor();
    tmrReFresh_->start();
}

void frmMain::RefreshGrd()
{
    if (ReloadActive()) {
        reloadAgain_ = true;
        return;
    }
    StartReload();
}

bool frmMain::ReloadActive() const
{
    return jobListPhase_ != JobListPhase::Idle || reloadAgain_;
}

void frmMain::StartReload()
{
    const UserView::DateRange range = UserView::ViewDateRange();
    loadOtherLists_ = true;
    BeginJobListLoad(range.start, range.end);
}

// After the job list, the lists that are on screen, over the same range.
void frmMain::LoadOtherLists()
{
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    if (!grdFollowUp->isHidden())
        LoadFollowUp(active, loadStart_, loadEnd_);
    if (!grdReminder->isHidden())
        LoadReminder(active, loadStart_, loadEnd_);
    if (!grdScheduledJob->isHidden())
        LoadScheduleJob(active);
    if (mnuViewWebWindow->isChecked())
        LoadSMSFail(active);
}

void frmMain::uptim_Timer()
{
    const QString quenby = Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("Refresh"),
                                                            QStringLiteral("Quenby"), QStringLiteral("00:20"), 300);
    if (!MainWindowRules::RollOverDue(Clock::Now().time(), quenby))
        return;
    const QString today = UserView::ViewDateText(Clock::Today());
    Module_Common::WriteIniValue(QStringLiteral("Refresh"), QStringLiteral("StartDate"), today);
    Module_Common::WriteIniValue(QStringLiteral("Refresh"), QStringLiteral("EndDate"), today);
}
