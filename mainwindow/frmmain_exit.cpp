// frmMain: the Exit command, the window's resize handling, the grid layout and the view
// toggles.
#include "mainwindow/frmmain.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/heldchoice.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/unsentwork.h"
#include "housekeeping/housekeepingwindows.h"
#include "jobentry/jobentryform.h"
#include "mainwindow/dialogmenus.h"
#include "joblookup/joblookupwindows.h"
#include "mainwindow/layoutstore.h"
#include "messaging/messagingwindows.h"
#include "serverlink/frmsocket.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

namespace {
using MainWindowLayoutStore::kTwipsPerPixel;
constexpr int kMinimumTwips = 3500;
} // namespace

void frmMain::mnuFileExit_Click()
{
    if (exiting_)
        return;
    // A request that can store something and waits for its answer (a job, a follow-up, a
    // re-assignment, a courtesy call, a check-out, an ad-hoc message, a password change, a
    // duty-manager attachment sent to or deleted from the file server) would be cut off, and the
    // operator never told what was stored: Exit waits for it. A window that only reads does not
    // hold Exit back.
    if (const QString pending = PendingSendText(); !pending.isEmpty()) {
        Module_Common::ShowErrorBox(pending, this);
        return;
    }
    // Asked while a window's statement waits for the database (by a road other than the person's
    // input, which waits with it: the end of the desktop session, say): the program never ends
    // with that save in flight. Exit follows once the wait is over, what the person gave meanwhile
    // has been delivered and the box the save's end brings up has been answered.
    if (Module_Common::HeldInput::Holding()) {
        boxesBeforeExit_.clear();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isModal() && w->isVisible())
                boxesBeforeExit_ << w;
        exitAfterWait_->Ask();
        return;
    }
    // Windows holding what was typed and not sent: one question for all; No keeps the program.
    if (!UnsentWork::MayEndProgram(this))
        return;
    exiting_ = true;

    if (auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data())) {
        link->Timer1()->stop();
        link->Timer2()->stop();
        link->Unload();
        link->close();
    }
    Globals::SocketForm = nullptr;

    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w == this || w->objectName() == QLatin1String("frmMain") || qobject_cast<QMenu*>(w))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        w->close();
    }

    SaveLayout();
    Globals::MainForm = nullptr;
    Globals::IncomingForm = nullptr;
    Module_Common::WriteLog(QStringLiteral(" Program Exit at : ") + Module_Common::GeneralDate(Clock::Now()));
    if (EndProgram)
        EndProgram();
}

QString frmMain::PendingSendText()
{
    for (const QString& pending : {JobEntryForm::PendingSendText(), JobLookupWindows::PendingSendText(),
                                   HousekeepingWindows::PendingSendText(), MessagingWindows::PendingSendText(),
                                   FoundationDialogs::PendingSendText()})
        if (!pending.isEmpty())
            return pending;
    return QString();
}

void frmMain::ClosedWhileWaiting()
{
    // Nothing is being sent: the window in front is what the person answers now. One box at a
    // time: a close given while it is up is what it answers.
    if (PendingSendText().isEmpty() || tellingClosed_)
        return;
    const QPointer<frmMain> alive(this);
    tellingClosed_ = true;
    mnuFileExit_Click(); // says what is being sent, and the program stays
    if (alive)
        tellingClosed_ = false;
}

bool frmMain::ExitWaits() const
{
    if (Module_Common::HeldInput::Pending())
        return true;
    QWidget* box = QApplication::activeModalWidget();
    return box && !boxesBeforeExit_.contains(box);
}

void frmMain::SaveLayout()
{
    using MainWindowLayoutStore::Write;
    const QRect g = geometry();
    const QPoint p = pos();
    Write(QStringLiteral("Left"), QString::number(p.x() * kTwipsPerPixel));
    Write(QStringLiteral("Top"), QString::number(p.y() * kTwipsPerPixel));
    Write(QStringLiteral("Width"), QString::number(g.width() * kTwipsPerPixel));
    Write(QStringLiteral("Height"), QString::number(g.height() * kTwipsPerPixel));
    Write(QStringLiteral("StatusBar"), mnuViewStatusBar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Write(QStringLiteral("ToolBar"), mnuViewToolBar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Write(QStringLiteral("WebWindow"), mnuViewWebWindow->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Write(QStringLiteral("TreeViewWidth"), QString::number(PicLeft->width() * kTwipsPerPixel));
    Write(QStringLiteral("WebWindowHeight"), QString::number(PicBottom->height() * kTwipsPerPixel));
}

// Closing the window by any road (the window system's close, the session's end closing every
// window) runs the Exit command; its steps run once however many roads are taken.
void frmMain::closeEvent(QCloseEvent* event)
{
    mnuFileExit_Click();
    if (!exiting_) {
        event->ignore(); // refused while a send waits
        return;
    }
    event->accept();
}

void frmMain::SessionEnding()
{
    // Only a window that has loaded has a layout to save and a run to log.
    if (loaded_)
        mnuFileExit_Click();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (Globals::Session.RefreshBusy || !loaded_)
        return;
    const int minimum = (kMinimumTwips + kTwipsPerPixel - 1) / kTwipsPerPixel;
    if (width() < minimum) {
        resize(minimum, height());
        return;
    }
    if (height() < minimum) {
        resize(width(), minimum);
        return;
    }
    ResizegrdJob();
}

void frmMain::ResizegrdJob()
{
    // The four lists share one cell of the list area's layout; the layout gives them the room
    // left by the toolbar, the banner, the left pane, the bottom pane and the status bar.
    if (listArea_->layout())
        listArea_->layout()->activate();
}

void frmMain::mnuViewStatusBar_Click()
{
    // The action's own check mark has already turned.
    statusBar()->setVisible(mnuViewStatusBar->isChecked());
    ResizegrdJob();
}

void frmMain::mnuViewToolBar_Click()
{
    Toolbar1->setVisible(mnuViewToolBar->isChecked());
    ResizegrdJob();
}

void frmMain::mnuViewWebWindow_Click()
{
    PicBottom->setVisible(mnuViewWebWindow->isChecked());
    vbalSMS->setVisible(mnuViewWebWindow->isChecked());
    ResizegrdJob();
}
