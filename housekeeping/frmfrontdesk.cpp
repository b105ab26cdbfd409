#include "housekeeping/frmfrontdesk.h"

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
#include "foundation/widgets/windowutil.h"
#include "housekeeping/housekeepingstatements.h"
#include "serverlink/frmsocket.h"

#include <QCloseEvent>
#include <QPointer>

using namespace Housekeeping;

frmFrontDesk::frmFrontDesk(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmFrontDesk>())
{
    ui->setupUi(this);
    ui->cboIndv->setEditText(QStringLiteral("Combo1"));
    connect(ui->optRoom_0, &QRadioButton::clicked, this, [this] { optRoom_Click(); });
    connect(ui->optRoom_1, &QRadioButton::clicked, this, [this] { optRoom_Click(); });
    connect(ui->txtRoom, &QLineEdit::returnPressed, this, [this] { txtRoom_Enter(); });
    connect(ui->LstRoom, &QListWidget::itemChanged, this, [this] { Recount(); });
    connect(ui->Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

frmFrontDesk::~frmFrontDesk() = default;

frmSocket* frmFrontDesk::Link() const
{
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
    if (loaded_)
        return;
    loaded_ = true;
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
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(FrontDeskRoomsSql(), rs, err)) {
        const QSignalBlocker quiet(ui->LstRoom);
        ui->LstRoom->clear();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const QString guest = Module_Common::DropIfControlChar(rs.Text(1).trimmed());
            const QString checkIn = Module_Common::DropIfControlChar(rs.Text(2).trimmed());
            if (showRoom_ == 1 && (guest.isEmpty() || checkIn.isEmpty()))
                continue;
            auto* item = new QListWidgetItem(FrontDeskEntry(rs.Text(0), rs.Text(1)), ui->LstRoom);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    ui->cboIndv->clear();
    if (Module_Common::ExecRS(FrontDeskPagersSql(), rs, err))
        for (; !rs.IsEOF(); rs.MoveNext())
            ui->cboIndv->addItem(rs.Text(0));
    Module_Common::CloseDB();
    Recount();
}

void frmFrontDesk::Recount()
{
    int n = 0;
    for (int i = 0; i < ui->LstRoom->count(); ++i)
        if (ui->LstRoom->item(i)->checkState() == Qt::Checked)
            ++n;
    ui->lblCount->setText(QString::number(n) + QStringLiteral(" ext(s) selected"));
}

void frmFrontDesk::txtRoom_Enter()
{
    const QString typed = ui->txtRoom->text();
    for (int i = 0; i < ui->LstRoom->count(); ++i) {
        QListWidgetItem* item = ui->LstRoom->item(i);
        if (FrontDeskRoomOf(item->text()) == typed) {
            item->setCheckState(Qt::Checked);
            ui->txtRoom->clear();
            ui->txtRoom->setFocus();
            Recount();
            return;
        }
    }
    Module_Common::ShowPlainBox(QStringLiteral("Extension number not found !"), this);
    Recount();
    ui->txtRoom->clear();
    ui->txtRoom->setFocus();
}

void frmFrontDesk::SelectOrAddRunner(const QString& pagerNo) { Module_Common::SelectOrAddListItem(ui->cboIndv, pagerNo); }

void frmFrontDesk::ClearRunner()
{
    ui->cboIndv->setCurrentIndex(-1);
    ui->cboIndv->setEditText(QString());
}

QString frmFrontDesk::RunnerText() const { return ui->cboIndv->currentText(); }

bool frmFrontDesk::SaveJob()
{
    frmSocket* link = Link();
    if (!link) {
        Module_Common::ReportError(this, QStringLiteral("SaveJob : "), false, Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("no server link"));
        return false;
    }
    QStringList entries;
    for (int i = 0; i < ui->LstRoom->count(); ++i)
        if (ui->LstRoom->item(i)->checkState() == Qt::Checked)
            entries << ui->LstRoom->item(i)->text();
    busy_ = true;
    ui->Command1->setEnabled(false);
    QPointer<frmFrontDesk> self(this);
    int count = 0;
    bool ok = true;
    for (const QString& entry : entries) {
        const qint32 jobNo = link->SendGetNextJobCounterCmd();
        if (!self)
            return false;
        if (jobNo == -1) {
            Module_Common::ShowErrorBox(QStringLiteral("Failed to get next job number."), this);
            ok = false;
            break;
        }
        const QString room = FrontDeskRoomOf(entry);
        const QString guest = FrontDeskGuestOf(entry);
        link->SendGetPagerNo(*this, room);
        if (!self)
            return false;
        const bool saved = link->SendFrontDesk(*this, room, guest, jobNo);
        if (!self)
            return false;
        if (!saved) {
            Module_Common::ShowErrorBox(QStringLiteral("Fail To Save this Job."), this);
            ok = false;
            break;
        }
        ++count;
    }
    busy_ = false;
    ui->Command1->setEnabled(true);
    if (count > 0)
        emit jobsSaved(count);
    if (!ok)
        return false;
    Module_Common::ShowPlainBox(QString::number(count) + QStringLiteral(" room(s) updated"), this);
    close();
    return true;
}

void frmFrontDesk::Command1_Click()
{
    if (busy_)
        return;
    SaveJob();
}
