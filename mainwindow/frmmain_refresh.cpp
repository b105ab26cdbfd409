// frmMain: the refresh loop (timer, Refresh command, RefreshGrd) and the day roll-over.
#include "mainwindow/frmmain.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"

#include <QGuiApplication>
#include <QTableWidget>
#include <QTimer>

namespace {

// The date range of the lists: today alone when the user's view says so (the shared start
// date then holds today), else the user's own range.
void ListDateRange(QDate& start, QDate& end)
{
    if (Globals::UseSystemDate) {
        const QDate today = Clock::Today();
        Globals::StartDate = Module_Common::FormatDate(today, QStringLiteral("dd/mm/yyyy"));
        start = today;
        end = today;
        return;
    }
    start = Module_Common::ParseDate(Globals::StartDate).date();
    end = Module_Common::ParseDate(Globals::EndDate).date();
}

} // namespace

void frmMain::TmrReFresh_Timer()
{
    SetPanel(4, QStringLiteral("Loading ..") +
                    (Globals::RefreshBusy ? QStringLiteral("True") : QStringLiteral("False")) +
                    QStringLiteral("***") + QString::number(Globals::RefreshTick));
    // A refresh time that is no number counts as the default interval.
    const double interval = MainWindowRules::RefreshInterval(Globals::RefreshTime);
    if (interval >= Globals::RefreshTick) {
        ++Globals::RefreshTick;
        return;
    }
    mnuFileRefresh_Click();
    Globals::RefreshTick = 0;
}

void frmMain::mnuFileRefresh_Click()
{
    if (Globals::RefreshBusy)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Globals::RefreshBusy = true;
    tmrReFresh_->stop();
    SetPanel(4, QStringLiteral("Loading ..True"));
    // Whatever the reload gives, the flag, the pointer and the timer come back.
    struct Restore {
        frmMain* w;
        ~Restore()
        {
            Globals::RefreshBusy = false;
            w->SetPanel(4, QStringLiteral("Loading ..False"));
            QGuiApplication::restoreOverrideCursor();
            w->tmrReFresh_->start();
        }
    } restore{this};
    RefreshGrd();
}

void frmMain::RefreshGrd()
{
    QDate start, end;
    ListDateRange(start, end);
    qint16 active = Globals::ShowOnlyActiveJob;
    LoadJobMaster(active, start, end);
    if (!grdFollowUp->isHidden())
        LoadFollowUp(active, start, end);
    if (!grdReminder->isHidden())
        LoadReminder(active, start, end);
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
    const QString today = Module_Common::FormatDate(Clock::Today(), QStringLiteral("dd/mm/yyyy"));
    Module_Common::WriteIniValue(QStringLiteral("Refresh"), QStringLiteral("StartDate"), today);
    Module_Common::WriteIniValue(QStringLiteral("Refresh"), QStringLiteral("EndDate"), today);
}
