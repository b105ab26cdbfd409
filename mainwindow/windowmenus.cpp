// The main window's table of openers, and its rows.
#include "mainwindow/windowmenus.h"

#include "mainwindow/subsystemwindows.h"

#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/dialogmenus.h"
#include "mainwindow/frmhousekeeping.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/jobentrymenus.h"

#include <QAction>
#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace WindowMenus {
namespace {

// The Windows printer set-up of the original: the printer dialog, modeless; its choice is
// not used here.
void ShowPrinterSetup(QWidget* owner)
{
    static QPrinter* printer = new QPrinter();
    auto* dialog = new QPrintDialog(printer, owner);
    dialog->setObjectName(QStringLiteral("PrinterSetup"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// The help file beside the program; a missing file gives no message.
void OpenHelpFile()
{
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(Module_Main::InProgramFolder(QStringLiteral("VADazuze.chm"))));
}

} // namespace

QString ItemOfToolbarKey(const QString& key)
{
    if (key == QLatin1String("New"))
        return QStringLiteral("mnuFileNewJob");
    if (key == QLatin1String("Print"))
        return QStringLiteral("mnuFilePrint");
    if (key == QLatin1String("Query"))
        return QStringLiteral("mnuFileQuery");
    if (key == QLatin1String("Help"))
        return QStringLiteral("mnuHelpContent");
    if (key == QLatin1String("Reply"))
        return QStringLiteral("Toolbar1.Reply");
    return QString();
}

QList<Row> Rows(frmMain* main)
{
    using namespace FoundationDialogs;
    QPointer<frmMain> w(main);
    // clang-format off
    QList<Row> rows{
        // The main window's own commands.
        {"mnuFileRefresh",      [w] { if (w) w->mnuFileRefresh_Click(); }},
        {"mnuFileExit",         [w] { if (w) w->mnuFileExit_Click(); }},
        {"mnuViewStatusBar",    [w] { if (w) w->mnuViewStatusBar_Click(); }},
        {"mnuViewToolBar",      [w] { if (w) w->mnuViewToolBar_Click(); }},
        {"mnuViewWebWindow",    [w] { if (w) w->mnuViewWebWindow_Click(); }},
        {"mnuLangEnglish",      [w] { if (w) w->mnuLangEnglish_Click(); }},
        {"mnuLangChinese",      [w] { if (w) w->mnuLangChinese_Click(); }},
        // Job entry.
        // (the tabbed form when [General] LoadNewJob is "1", the single-list form otherwise)
        {"mnuFileNewJob",       [] { JobEntryMenus::NewJob(); }},
        {"mnuFileScheduleJob",  [] { JobEntryMenus::ScheduleJob(); }},
        // The toolbar's Reply: the follow-up dialog of the job list's selected row.
        {"Toolbar1.Reply",      GridCommands::OpenFollowUp ? Opener([w] { if (w) w->ReplyToSelectedJob(); }) : Opener()},
        // The foundation's dialogs, each its one shared instance.
        {"mnuFileSettings",     [w] { OpenSettings(w); }},
        {"mnuFileOption",       [w] { OpenOption(w); }},
        {"mnuChangePassword",   [w] { OpenChangePassword(w); }},
        {"mnuUpdates",          [w] { OpenUpdates(w); }},
        {"mnuHelpAbout",        [w] { OpenAbout(w); }},
        // This folder's windows.
        {"mnuFileHouseKeeping", [w] { ShowShared(frmHouseKeeping::Shared(w)); }},
        {"mnuFilePrintSetting", [w] { ShowPrinterSetup(w); }},
        {"mnuHelpContent",      [] { OpenHelpFile(); }},
        {"mnuHelpOnLine",       [w] { Module_Common::ShowErrorBox(QStringLiteral("Function Not Yet Implemented!"), w); }},
    };
    // clang-format on
    // The windows of the other subsystems.
    rows << SubsystemWindows::Rows(main);
    return rows;
}

Table::Table(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("WindowMenus")); }

Table* Table::Of(const QObject* window)
{
    return window ? window->findChild<Table*>(QStringLiteral("WindowMenus"), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void Table::SetRows(const QList<Row>& rows)
{
    for (const Row& row : rows) {
        if (row.open)
            openers_.insert(row.item, row.open);
        else
            openers_.remove(row.item);
    }
    for (auto it = bound_.cbegin(); it != bound_.cend(); ++it)
        Apply(it.key());
}

void Table::SetOpener(const QString& item, Opener open) { SetRows({Row{item, std::move(open)}}); }

bool Table::HasOpener(const QString& item) const { return bool(openers_.value(item)); }

bool Table::Open(const QString& item) const
{
    const Opener open = openers_.value(item);
    if (!open)
        return false;
    open();
    return true;
}

QList<QAction*> Table::Actions(const QString& item) const
{
    QList<QAction*> actions;
    for (const QPointer<QAction>& a : bound_.value(item))
        if (a)
            actions << a;
    return actions;
}

void Table::Bind(QAction* action, const QString& item, bool trigger)
{
    if (!action || item.isEmpty())
        return;
    action->setProperty("DesignEnabled", action->isEnabled());
    action->setProperty("MenuItem", item);
    bound_[item].append(action);
    if (trigger)
        connect(action, &QAction::triggered, this, [this, item] { Open(item); });
    // Whoever enables an item without a window, it goes back to disabled.
    connect(action, &QAction::changed, this, [this, action, item] {
        if (action->isEnabled() && !HasOpener(item))
            action->setEnabled(false);
    });
    Apply(item);
}

void Table::Grant(const QString& item)
{
    granted_.insert(item, true);
    if (!HasOpener(item))
        return;
    for (QAction* a : Actions(item))
        a->setEnabled(true);
}

void Table::Apply(const QString& item)
{
    const bool open = HasOpener(item);
    for (QAction* a : Actions(item))
        a->setEnabled(open && (a->property("DesignEnabled").toBool() || granted_.contains(item)));
}

} // namespace WindowMenus
