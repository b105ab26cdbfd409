// frmMain: the refresh loop (timer, Refresh command, RefreshGrd) and the day roll-over.
#include "mainwindow/frmmain.h"

#include "foundation/clock.h"
#include "foundation/database.h"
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
    // While the call-center database cannot be reached the lists are tried again sooner, so that
    // they (and the box that told the outage) come right soon after it ends.
    bool outage = false;
    for (const ListGrid* grid : {grdJob, grdFollowUp, grdReminder, grdScheduledJob})
        outage = outage || StateOf(grid) == LoadState::Unreachable;
    const int due = outage ? qMin(Globals::User.RefreshTime, OutageRetrySeconds) : Globals::User.RefreshTime;
    if (due >= RefreshTick) {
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
    // Rights the load could not read are read again (the load's own Refresh follows its read).
    if (rightsUnread_ && Module_Common::MainWindowUp())
        ReadRights();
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

// After the job list, the loads of the lists that are on screen, over the same range.
std::vector<std::function<void()>> frmMain::OtherListLoads()
{
    std::vector<std::function<void()>> loads;
    const QDate start = loadStart_;
    const QDate end = loadEnd_;
    auto active = [] { return qint16(Globals::Workstation.ShowOnlyActiveJob); };
    if (!grdFollowUp->isHidden())
        loads.push_back([this, start, end, active] {
            qint16 a = active();
            LoadFollowUp(a, start, end);
        });
    if (!grdReminder->isHidden())
        loads.push_back([this, start, end, active] {
            qint16 a = active();
            LoadReminder(a, start, end);
        });
    if (!grdScheduledJob->isHidden())
        loads.push_back([this, active] {
            qint16 a = active();
            LoadScheduleJob(a);
        });
    if (mnuViewWebWindow->isChecked())
        loads.push_back([this] { StartSMSFailRead(); });
    return loads;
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
