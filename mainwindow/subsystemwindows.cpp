/*
 * Joins the main window to the windows of the other subsystems, in both directions. Outward, Rows
 * supplies openers for the menu table and ConnectGridCommands fills the global hooks behind the
 * job list; inward, ConnectToMain turns the subsystems' signals into a reload or a panel text. The
 * hooks have to be set before the menu table is built, the signals once the window exists.
 */
#include "mainwindow/subsystemwindows.h"

#include "foundation/globals.h"
#include "housekeeping/housekeepingwindows.h"
#include "joblookup/joblookupwindows.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/gridcommands.h"
#include "messaging/messagingwindows.h"
#include "reports/reportwindows.h"
#include "routingconfig/routingwindows.h"

#include <QPointer>
#include <QTimer>

namespace SubsystemWindows {

QList<WindowMenus::Row> Rows(frmMain* main)
{
    // The openers stay in the menu table after this call. A QPointer turns null when the window is
    // destroyed, so an opener run later passes null, not a dangling pointer.
    QPointer<frmMain> w(main);
    QList<WindowMenus::Row> rows{
        {QStringLiteral("mnuFileQuery"), [] { JobLookupWindows::OpenQuery(); }},
        {QStringLiteral("mnuEmergency"), [] { MessagingWindows::OpenAdhoc(); }},
        {QStringLiteral("mnuDMCreate"), [] { MessagingWindows::OpenDMCreate(); }},
        {QStringLiteral("mnuDMCode"), [] { MessagingWindows::OpenDMCodeInput(); }},
        {QStringLiteral("mnuFilePrint"), [w] { Reports::OpenReportMenu(w); }},
        {QStringLiteral("mnuFrontDesk"), [w] { Reports::OpenStatistics(w); }},
    };
    int count = 0;
    const RoutingWindows::MenuEntry* routing = RoutingWindows::MenuEntries(&count);
    for (int i = 0; i < count; ++i)
        rows.append({QLatin1String(routing[i].menuItem), routing[i].open});
    // Writes count anew, so the routing rows have to be appended before this call.
    const HousekeepingWindows::MenuEntry* housekeeping = HousekeepingWindows::MenuEntries(&count);
    for (int i = 0; i < count; ++i)
        rows.append({QLatin1String(housekeeping[i].menuItem), housekeeping[i].open});
    return rows;
}

// WindowMenus::Rows looks at OpenFollowUp while it builds the Reply row: with the hook still
// empty, Reply gets no opener and stays disabled.
void ConnectGridCommands()
{
    GridCommands::OpenJobView = [](const QString& jobNo) { JobLookupWindows::OpenJobView(jobNo); };
    GridCommands::OpenFollowUp = [](const QString& jobNo, const QString& status, const QString& assignee) {
        return JobLookupWindows::ExecFollowUp(jobNo, status, assignee);
    };
    GridCommands::OpenCourtesy = [](const QString& jobNo) { JobLookupWindows::OpenCourtesy(jobNo); };
    GridCommands::OpenAssign = [](const QString& jobNo) { JobLookupWindows::OpenAssignJob(jobNo); };
}

// Call it once per window: a second call would connect the signals again and reload the lists
// twice for one change.
void ConnectToMain(frmMain* main)
{
    RoutingWindows::SetOwner(main);
    MessagingWindows::SetOwner(main);
    HousekeepingWindows::SetOwner(main);
    QObject::connect(JobLookupWindows::Notifier(), &JobLookupWindows::LookupNotifier::listsChanged, main, &frmMain::RefreshGrd);
    QObject::connect(JobLookupWindows::Notifier(), &JobLookupWindows::LookupNotifier::loadingText, main,
                     [main](const QString& text) { main->SetPanel(4, text); });
    // A check-out from the front desk: the lists reload and the refresh timer runs again.
    QObject::connect(HousekeepingWindows::Notifier(), &HousekeepingWindows::HousekeepingNotifier::listsChanged, main, [main] {
        main->RefreshGrd();
        if (QTimer* timer = main->TmrReFresh())
            timer->start();
    });
}

} // namespace SubsystemWindows
