/*
 * Runs the check-out window of the front desk: it lists rooms and runners from the database, lets
 * the person tick rooms by hand or by typed number, and sends each ticked room over the server
 * link. The first show goes through Load to optRoom_Click, which fills both lists and runs again
 * at each change of the room filter. SaveJob works on a copy of the ticked entries, one room at a
 * time, and stops at the first that is not fully saved. While it runs, busy_ holds off closing and
 * a second check-out; openJobs_ carries what an attempt left open for a room to the next one.
 */
#include "housekeeping/frmfrontdesk.h"
#include "foundation/captions.h"
#include "foundation/keymeaning.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmfrontdesk.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/windowreads.h"
#include "foundation/widgets/windowutil.h"
#include "housekeeping/frontdeskcheckout.h"
#include "housekeeping/housekeepingstatements.h"
#include "serverlink/frmsocket.h"

#include <QCloseEvent>
#include <QPointer>

using namespace Housekeeping;

frmFrontDesk::frmFrontDesk(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmFrontDesk>())
{
    ui->setupUi(this);
    ui->cboIndv->setEditText(QStringLiteral("Combo1"));
    // clicked comes only from the person, not from setChecked, which is why Load calls
    // optRoom_Click itself.
    connect(ui->optRoom_0, &QRadioButton::clicked, this, [this] { optRoom_Click(); });
    connect(ui->optRoom_1, &QRadioButton::clicked, this, [this] { optRoom_Click(); });
    connect(ui->txtRoom, &QLineEdit::returnPressed, this, [this] { txtRoom_Enter(); });
    // Ticking a room by hand changes its item, and this keeps the count in step. Code that changes
    // many items blocks the signal and calls Recount once afterwards.
    connect(ui->LstRoom, &QListWidget::itemChanged, this, [this] { Recount(); });
    connect(ui->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Module_Main::ApplyNamedCaptions(
        this, {{"", -1, 1072}, {"Label1", -1, 1073}, {"optRoom_0", -1, 1074}, {"optRoom_1", -1, 1075}});
}

// Defined here, where Ui::frmFrontDesk is a complete type, as destroying the unique_ptr needs.
frmFrontDesk::~frmFrontDesk() = default;

frmSocket* frmFrontDesk::Link() const
{
    // A link set on this window comes first, then the program's shared socket form. The result is
    // null when neither is there, so callers must test it.
    return link_ ? link_ : qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

void frmFrontDesk::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmFrontDesk::closeEvent(QCloseEvent* event)
{
    // A check-out waiting for the server keeps the window.
    if (busy_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmFrontDesk::Load()
{
    // Only the first show fills the window; showing it again keeps the rows and the ticks.
    if (loaded_)
        return;
    loaded_ = true;
    // Any number but 0 checks optRoom_1. optRoom_Click then takes the choice from the buttons and
    // writes it back as 0 or 1.
    showRoom_ = Module_Common::ToInteger(Module_Common::ReadProfileString(
        Module_Main::MainIni(), QStringLiteral("General"), QStringLiteral("ShowRoom"), QStringLiteral("0"), 300));
    (showRoom_ == 0 ? ui->optRoom_0 : ui->optRoom_1)->setChecked(true);
    optRoom_Click();
}

void frmFrontDesk::optRoom_Click()
{
    showRoom_ = ui->optRoom_0->isChecked() ? 0 : 1;
    Module_Common::WriteProfileString(Module_Main::MainIni(), QStringLiteral("General"), QStringLiteral("ShowRoom"),
                                      QString::number(showRoom_));
    Module_Common::ConnectDB();
    // The failures are told when this object is destroyed at the end of the method, so the box
    // comes up after the connection is closed and the count is right.
    Module_Common::WindowReads reads(this, Module_Common::ListsKeptText());
    reads.Read(FrontDeskRoomsSql(), Module_Main::CaptionText(1416, QStringLiteral("the rooms")), [this](Module_Common::Recordset& rs) {
        // Without the blocker each new item would set off a Recount while the list is half filled.
        const QSignalBlocker quiet(ui->LstRoom);
        ui->LstRoom->clear();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString guest = Module_Common::DropIfControlChar(rs.Text(1).trimmed());
            const QString checkIn = Module_Common::DropIfControlChar(rs.Text(2).trimmed());
            // With showRoom_ 1 a room needs both a guest and a check-in: a row with a guest but no
            // check-in is left out, while with 0 it is listed.
            if (showRoom_ == 1 && (guest.isEmpty() || checkIn.isEmpty()))
                continue;
            // The entry's text is all that is kept of the row. FrontDeskRoomOf and
            // FrontDeskGuestOf take the room and the guest back out of it, so they must follow any
            // change to what FrontDeskEntry builds.
            auto* item = new QListWidgetItem(FrontDeskEntry(rs.Text(0), rs.Text(1)), ui->LstRoom);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
    reads.Read(FrontDeskPagersSql(), Module_Main::CaptionText(1417, QStringLiteral("the runners")), [this](Module_Common::Recordset& rs) {
        ui->cboIndv->clear();
        for (; !rs.IsEOF(); rs.MoveNext())
            ui->cboIndv->addItem(rs.Text(0));
    });
    Module_Common::CloseDB();
    // A fresh list starts with no ticks and counts 0; after a failed read the old rows still
    // stand, and their ticks are counted.
    Recount();
}

void frmFrontDesk::Recount()
{
    int n = 0;
    for (int i = 0; i < ui->LstRoom->count(); ++i)
        if (ui->LstRoom->item(i)->checkState() == Qt::Checked)
            ++n;
    ui->lblCount->setText(Module_Main::CaptionText(1184, QStringLiteral("%1 ext(s) selected")).arg(n));
}

void frmFrontDesk::txtRoom_Enter()
{
    // The room typed is the room listed as the key compares: trimmed and without letter case.
    const QString typed = ui->txtRoom->text().trimmed();
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    // The first room that matches is ticked and ends the search. A room already ticked stays
    // ticked, so typing a number twice does not undo it.
    for (int i = 0; i < ui->LstRoom->count(); ++i) {
        QListWidgetItem* item = ui->LstRoom->item(i);
        if (Module_Common::SameKey(FrontDeskRoomOf(item->text()), typed, meaning)) {
            item->setCheckState(Qt::Checked);
            ui->txtRoom->clear();
            ui->txtRoom->setFocus();
            Recount();
            return;
        }
    }
    // The number typed stays for the person to correct.
    Module_Common::ShowPlainBox(
        QStringLiteral("Extension number not found !\n") +
            Module_Main::CaptionText(1870, QStringLiteral("No room of the list has the number \"%1\". The number stays "
                                                          "in the room box: correct it, then press Enter."))
                .arg(typed),
        this);
    Recount();
    ui->txtRoom->setFocus();
}

void frmFrontDesk::SelectOrAddRunner(const QString& pagerNo) { Module_Common::SelectOrAddListItem(ui->cboIndv, pagerNo); }

void frmFrontDesk::ClearRunner()
{
    // Dropping the selection is not enough, as the box may hold a typed text that matches no
    // entry; the edit text is emptied as well.
    ui->cboIndv->setCurrentIndex(-1);
    ui->cboIndv->setEditText(QString());
}

QString frmFrontDesk::RunnerText() const { return ui->cboIndv->currentText(); }

// Checks everything first (link, ticks, names) and sends only then, so a refusal up to that point
// leaves nothing half done. True comes back only when every ticked room was saved, and the window
// then closes.
bool frmFrontDesk::SaveJob()
{
    frmSocket* link = Link();
    if (!link) {
        Module_Common::ReportError(this, QStringLiteral("SaveJob : "), false, Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("no server link"));
        return false;
    }
    // The entries, not the list's items: the list may be filled afresh while a request waits.
    QStringList ticked;
    for (int i = 0; i < ui->LstRoom->count(); ++i)
        if (ui->LstRoom->item(i)->checkState() == Qt::Checked)
            ticked << ui->LstRoom->item(i)->text();
    // No room ticked (the list filled afresh since the person ticked them): nothing to check out,
    // and the window stays for the rooms to be ticked.
    if (ticked.isEmpty()) {
        Module_Common::ShowPlainBox(Module_Main::CaptionText(1299, QStringLiteral("No room is ticked: nothing was checked "
                                                                                  "out. Tick the rooms to check out, "
                                                                                  "then press Check-out.")),
                                    this);
        ui->LstRoom->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A room or guest name a job cannot carry is refused before anything is sent.
    for (const QString& entry : std::as_const(ticked)) {
        const QString room = FrontDeskRoomOf(entry);
        // An empty refusal means the text can be carried. The guest name is looked at only when
        // the room number passed, so one reason is told at a time.
        QString refusal = UncarriedText(room, Module_Main::CaptionText(1799, QStringLiteral("room number")), room);
        if (refusal.isEmpty())
            refusal = UncarriedText(room, Module_Main::CaptionText(1800, QStringLiteral("guest name")),
                                    FrontDeskGuestOf(entry));
        if (refusal.isEmpty())
            continue;
        refusal += QStringLiteral("\r\n") +
                   Module_Main::CaptionText(1801, QStringLiteral("Nothing was checked out. Untick the room (or have its "
                                                                 "name corrected) and press Check-out again."));
        Module_Common::ReportError(this, QStringLiteral("SaveJob : "), false,
                                   Module_Common::ErrNo::InvalidArgument, refusal);
        Module_Common::ShowErrorBox(refusal, this);
        // The keyboard goes to the room refused, where Space unticks it.
        for (int i = 0; i < ui->LstRoom->count(); ++i)
            if (ui->LstRoom->item(i)->text() == entry)
                ui->LstRoom->setCurrentRow(i);
        ui->LstRoom->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Must be set before the first request, as events can reach the window while it waits;
    // closeEvent and Command1_Click both test it.
    busy_ = true;
    ui->Command1->setEnabled(false);
    // The window may be destroyed during CheckOutRoom. The pointer is tested right after each
    // call, before any member is touched.
    QPointer<frmFrontDesk> self(this);
    QStringList saved;
    QStringList unannounced;
    QStringList notSaved;
    QStringList unknown;
    QStringList noRunner;
    CheckOutStep stop;
    bool ok = true;
    int count = 0;
    for (qsizetype i = 0; i < ticked.size(); ++i) {
        const QString entry = ticked.at(i);
        const QString room = FrontDeskRoomOf(entry);
        // Starts from what an earlier attempt left for this room, or 0. A value above 0 after the
        // call is kept for the next try: if it is 57, the next Check-out of the room passes 57
        // again. Otherwise the entry is removed.
        qint32 open = openJobs_.value(room, 0);
        const CheckOutStep step = CheckOutRoom(*link, *this, room, FrontDeskGuestOf(entry), open);
        if (!self)
            return false;
        if (open > 0)
            openJobs_.insert(room, open);
        else
            openJobs_.remove(room);
        switch (step.outcome) {
        case CheckOutOutcome::Saved: saved << room; break;
        case CheckOutOutcome::Unannounced: unannounced << room; break;
        case CheckOutOutcome::NotSaved: notSaved << room; break;
        case CheckOutOutcome::Unknown: unknown << room; break;
        }
        // An Unannounced room counts as checked out and loses its tick, yet it still ends the loop
        // below.
        if (step.outcome == CheckOutOutcome::Saved || step.outcome == CheckOutOutcome::Unannounced) {
            if (step.noRunner)
                noRunner << room;
            // A room checked out is ticked no more: another Check-out leaves it alone.
            const QSignalBlocker quiet(ui->LstRoom);
            // The item is looked up by its text because the list may have been filled again during
            // the wait, which would leave a kept item pointer dangling.
            for (QListWidgetItem* item : ui->LstRoom->findItems(entry, Qt::MatchExactly))
                item->setCheckState(Qt::Unchecked);
            ++count;
        }
        if (step.outcome != CheckOutOutcome::Saved) {
            // The link failed or the server refused: the rooms after this one are not tried.
            ok = false;
            stop = step;
            // With 101, 102 and 103 ticked and 102 NotSaved, saved holds 101 and notSaved holds
            // 102 and 103. Were 102 Unannounced, notSaved would hold 103 alone and count would be
            // 2.
            for (qsizetype j = i + 1; j < ticked.size(); ++j)
                notSaved << FrontDeskRoomOf(ticked.at(j));
            break;
        }
    }
    // Cleared before the boxes and before close() below, which closeEvent would otherwise refuse.
    busy_ = false;
    ui->Command1->setEnabled(true);
    Recount();
    // Sent even when the run stopped early, since the rooms before the stop did go through.
    if (count > 0)
        emit jobsSaved(count);
    if (!ok) {
        Module_Common::ShowErrorBox(CheckOutReport(stop, saved, unannounced, notSaved, unknown, noRunner), this);
        return false;
    }
    const QString withNoRunner = NoRunnerLine(noRunner);
    Module_Common::ShowPlainBox(QString::number(count) + QStringLiteral(" room(s) updated") +
                                    (withNoRunner.isEmpty() ? QString() : QStringLiteral("\r\n") + withNoRunner),
                                this);
    close();
    return true;
}

void frmFrontDesk::Command1_Click()
{
    if (busy_)
        return;
    SaveJob();
}
