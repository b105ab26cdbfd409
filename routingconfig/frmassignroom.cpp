#include "routingconfig/frmassignroom.h"

#include "ui_frmassignroom.h"

#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "routingconfig/assignroomstatements.h"
#include "routingconfig/routingwindowutil.h"

#include <QKeyEvent>

namespace AS = AssignRoomStatements;
using EditorWidgets::BusyCursor;

namespace {

enum StaffColumn { StId = 1, StProperty = 2, StFloor = 3, StName = 4, StTitle = 5, StRemarks = 6 };
enum RoomColumn { RmRoom = 2, RmAssignTo = 5, RmId = 10 };

using RoutingWindowUtil::FillCombo;
using RoutingWindowUtil::FillList;

} // namespace

frmAssignRoom::frmAssignRoom(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmAssignRoom>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    EditorWidgets::SetColumnTwips(ui->lstStaff, {10, 500, 2040, 700, 2040, 2040, 3000});
    EditorWidgets::SetColumnTwips(ui->lstAssignRoom,
                                  {1000, 1440, 1440, 1440, 700, 1440, 1440, 1440, 1440, 10, 10});

    connect(ui->cboRAProperty, &QComboBox::activated, this, [this] { cboRAProperty_Click(); });
    connect(ui->cboAssignRoomProperty, &QComboBox::activated, this,
            [this] { cboAssignRoomProperty_Click(); });
    connect(ui->cboAssignTo, &QComboBox::activated, this, [this] { cboAssignTo_Click(); });
    ListBoxes::Fit({ui->cboRAProperty, ui->cboRATitle, ui->cboAssignRoomProperty, ui->cboAssignTo});
    connect(ui->cmdStaffAdd, &QPushButton::clicked, this, &frmAssignRoom::cmdStaffAdd_Click);
    connect(ui->cmdStaffUpdate, &QPushButton::clicked, this, &frmAssignRoom::cmdStaffUpdate_Click);
    connect(ui->cmdStaffDelete, &QPushButton::clicked, this, &frmAssignRoom::cmdStaffDelete_Click);
    connect(ui->cmdAssignRoom, &QPushButton::clicked, this, &frmAssignRoom::cmdAssignRoom_Click);
    connect(ui->cmdUnAssign, &QPushButton::clicked, this, &frmAssignRoom::cmdUnAssign_Click);
    connect(ui->cmdUnAssignALL, &QPushButton::clicked, this, &frmAssignRoom::cmdUnAssignALL_Click);
    connect(ui->cmdPrintAssignment, &QPushButton::clicked, this, [this] {
        emit printRequested(RoutingPrint::AssignRoomPrintRequest(ui->cboAssignRoomProperty->currentText()));
    });
    connect(ui->lstStaff, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* i) { lstStaff_ItemClick(i); });
    connect(ui->lstAssignRoom, &QTreeWidget::itemChanged, this, [this] { CountTicks(); });
    ui->lstAssignRoom->installEventFilter(this);
    SetPrintEnabled(false);
}

frmAssignRoom::~frmAssignRoom() = default;

void frmAssignRoom::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmAssignRoom::SetPrintEnabled(bool enabled) { ui->cmdPrintAssignment->setEnabled(enabled); }

void frmAssignRoom::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    EditorWidgets::AttachHeaderSort(ui->lstStaff);
    ui->cboRAProperty->addItem(QStringLiteral("*"));
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(AS::PropertiesSql(), rs, err)) {
        for (; !rs.IsEOF(); rs.MoveNext())
            properties_ << rs.Text(1).trimmed();
        rs.Close();
    }
    ui->cboAssignRoomProperty->addItems(properties_);
    ui->cboRAProperty->addItems(properties_);
    ui->cboRAProperty->setCurrentIndex(0);
    cboRAProperty_Click();
    ui->cboAssignRoomProperty->setCurrentIndex(properties_.isEmpty() ? -1 : 0);
    cboAssignRoomProperty_Click();
    ui->DTPicker1->setDate(QDate::currentDate());
    ui->SSTab1->setCurrentIndex(0);
}

QString frmAssignRoom::StaffProperty() const
{
    const QString text = ui->cboRAProperty->currentText().trimmed();
    return text == QLatin1String("*") ? QString() : text;
}

void frmAssignRoom::ReloadStaff(const QString& DCode) { FillList(ui->lstStaff, AS::StaffListSql(DCode)); }

void frmAssignRoom::ReloadAssignRoom(const QString& DCode)
{
    const QSignalBlocker block(ui->lstAssignRoom);
    FillList(ui->lstAssignRoom, AS::RoomListSql(DCode));
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i)
        ui->lstAssignRoom->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

// The room list of the assignment tab's property: "*" every property; a property its rooms; a
// text that names no property no room.
void frmAssignRoom::ReloadRoomsOfProperty()
{
    const QString text = ui->cboAssignRoomProperty->currentText();
    if (text == QLatin1String("*")) {
        ReloadAssignRoom(QString());
        return;
    }
    const qsizetype position = properties_.indexOf(text.trimmed());
    if (position < 0) {
        ui->lstAssignRoom->clear();
        return;
    }
    ReloadAssignRoom(QString::number(position + 1));
}

void frmAssignRoom::LoadPager(QComboBox* cbo)
{
    FillCombo(cbo, AS::PagersSql(ui->cboRAProperty->currentText()));
}

void frmAssignRoom::LoadRA(QComboBox* cbo)
{
    FillCombo(cbo, AS::AttendantNamesSql(ui->cboAssignRoomProperty->currentText()));
}

void frmAssignRoom::cboRAProperty_Click()
{
    LoadPager(ui->cboRATitle);
    ReloadStaff(StaffProperty());
}

void frmAssignRoom::cboAssignRoomProperty_Click()
{
    ReloadRoomsOfProperty();
    LoadRA(ui->cboAssignTo);
}

void frmAssignRoom::cboAssignTo_Click()
{
    // The floor and pager of the attendant the box shows; none for an empty box.
    QString floor;
    QString pager;
    Module_Common::Recordset rs;
    QString err;
    if (!ui->cboAssignTo->currentText().trimmed().isEmpty() &&
        Module_Common::ExecRS(AS::AttendantSql(ui->cboAssignTo->currentText()), rs, err) && !rs.IsEOF()) {
        floor = rs.Text(0).trimmed();
        pager = rs.Text(1).trimmed();
    }
    rs.Close();
    ui->lblFloor->setText(floor);
    ui->lblPagerNo->setText(pager);
}

void frmAssignRoom::lstStaff_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ui->txtRAName->setText(item->text(StName));
    ui->txtRAFloor->setText(item->text(StFloor));
    ui->txtRARemark->setText(item->text(StRemarks));
    ui->cboRATitle->setEditText(item->text(StTitle));
    ui->cboRAProperty->setEditText(item->text(StProperty));
}

void frmAssignRoom::CountTicks()
{
    qint16 n = 0;
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i)
        if (ui->lstAssignRoom->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++n;
    Globals::Session.SelectedCount = n;
    ui->lblCount->setText(QString::number(n));
}

bool frmAssignRoom::eventFilter(QObject* watched, QEvent* event)
{
    // Space inverts the tick of every selected row.
    if (watched == ui->lstAssignRoom && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const QSignalBlocker block(ui->lstAssignRoom);
        for (QTreeWidgetItem* row : EditorWidgets::SelectedInListOrder(ui->lstAssignRoom))
            row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        CountTicks();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- staff ----------------------------------------------------------------------------------------

namespace {
AS::Attendant FromStaffBoxes(const Ui::frmAssignRoom& ui)
{
    return {ui.cboRAProperty->currentText().trimmed(), ui.txtRAFloor->text().trimmed(),
            ui.txtRAName->text().trimmed(), ui.cboRATitle->currentText().trimmed(),
            ui.txtRARemark->text().trimmed()};
}
} // namespace

void frmAssignRoom::cmdStaffAdd_Click()
{
    if (ListBoxes::RefuseUnmatched(this, {ui->cboRAProperty, ui->cboRATitle}))
        return;
    BusyCursor busy;
    const AS::Attendant a = FromStaffBoxes(*ui);
    // An attendant is stored once: the room list finds an assignment's attendant by the name alone.
    const Module_Common::NewRowKey key{
        Module_Common::KeyRowsSql(QStringLiteral("tbAssignRA"), {{QStringLiteral("RAName"), a.name}}),
        QStringLiteral("tbAssignRA"), QStringLiteral("The attendant ") + a.name,
        Module_Common::ListHoldsRow(ui->lstStaff, {{StName, a.name}})};
    if (!Module_Common::AddUnlessKeyStored(this,
                                           QStringLiteral("frmAssignRoom - Insert cmdStaffAdd_Click : "), key,
                                           {AS::StaffInsert(a)}, [this] { ReloadStaff(StaffProperty()); }))
        return;
    ReloadStaff(StaffProperty());
    LoadRA(ui->cboAssignTo);
}

void frmAssignRoom::cmdStaffUpdate_Click()
{
    if (ListBoxes::RefuseUnmatched(this, {ui->cboRAProperty, ui->cboRATitle}))
        return;
    BusyCursor busy;
    const QString label = QStringLiteral("frmAssignRoom - Update cmdStaffUpdate_Click : ");
    QTreeWidgetItem* row = ui->lstStaff->currentItem();
    if (!row || !row->isSelected()) {
        Module_Common::ReportNotSaved(this, label, 91, QStringLiteral("No attendant is selected"));
        return;
    }
    // The row as listed: another station may have changed or deleted it since.
    bool changed = false;
    if (!Module_Common::SaveUnlessChanged(
            this, label, {Module_Common::RowAsListed(row, AS::StaffRowSql(row->text(StId)), QStringLiteral("tbAssignRA"))},
            {AS::StaffUpdate(FromStaffBoxes(*ui), row->text(StId))}, StaffName(row), &changed, {1}) &&
        !changed)
        return;
    ReloadStaff(StaffProperty());
}

QString frmAssignRoom::AssignmentName(const QTreeWidgetItem* row)
{
    return QStringLiteral("The assignment of room ") + row->text(RmRoom).trimmed();
}

QString frmAssignRoom::StaffName(const QTreeWidgetItem* row)
{
    return QStringLiteral("The attendant ") + row->text(StName).trimmed();
}

void frmAssignRoom::cmdStaffDelete_Click()
{
    BusyCursor busy;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstStaff);
    QStringList ids;
    for (QTreeWidgetItem* row : rows)
        ids << row->text(StId);
    bool changed = false;
    if (!Module_Common::DeleteListedUnlessChanged(
            this, QStringLiteral("frmAssignRoom - Delete cmdStaffDelete_Click : "), rows,
            [](const QTreeWidgetItem* row) { return AS::StaffRowSql(row->text(StId)); },
            QStringLiteral("tbAssignRA"), AS::StaffDelete(ids), Module_Common::BatchedDeleteCounts(ids.size(), 11),
            &StaffName, &changed) &&
        !changed)
        return;
    ReloadStaff(StaffProperty());
    LoadRA(ui->cboAssignTo);
}

// ---- assignments ----------------------------------------------------------------------------------

void frmAssignRoom::cmdAssignRoom_Click()
{
    if (ListBoxes::RefuseUnmatched(this, {ui->cboAssignRoomProperty, ui->cboAssignTo}))
        return;
    BusyCursor busy;
    // The attendant is the one the box shows now, typed or chosen: the floor and pager are read
    // for that name, not kept from the last entry chosen in the list.
    cboAssignTo_Click();
    AS::Assignment a;
    a.date = Module_Common::FormatDate(ui->DTPicker1->date(), QStringLiteral("dd/mm/yyyy"));
    a.property = ui->cboAssignRoomProperty->currentText();
    a.floor = ui->lblFloor->text();
    a.attendant = ui->cboAssignTo->currentText().trimmed();
    a.pager = ui->lblPagerNo->text();
    a.remarks = ui->txtOtherRemark->toPlainText();
    // Each ticked room as the list shows it: the question names its assignment, and the change
    // checks inside its transaction that the room is still so (an assignment made, changed or
    // removed at another station since refuses it).
    QStringList statements;
    QList<Module_Common::RowsSeen> guards;
    QStringList whats;
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstAssignRoom->topLevelItem(i);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const QString room = row->text(RmRoom);
        const QString id = row->text(RmId).trimmed();
        if (!id.isEmpty()) {
            if (Module_Common::AskYesNo(QStringLiteral("Room ") + room +
                                            QStringLiteral(" already Assigned to -") + row->text(RmAssignTo) +
                                            QStringLiteral(". Do you still want to update?"),
                                        this) != Module_Common::BoxYes)
                continue;
            guards << Module_Common::RowAsListed(row, AS::AssignmentRowSql(id), QStringLiteral("tbAssignRoom"));
            statements << AS::AssignUpdate(id, a.floor, a.attendant, a.pager);
        } else {
            guards << Module_Common::RowAsListed(row, AS::RoomRowSql(room), QStringLiteral("tbAssignRoom"));
            a.room = room;
            statements << AS::AssignInsert(a);
        }
        whats << AssignmentName(row);
    }
    bool changed = false;
    if (!Module_Common::SaveRowsUnlessChanged(this, QStringLiteral("frmAssignRoom - Add cmdAssignRoom_Click : "),
                                              guards, statements, whats, &changed,
                                              QList<int>(statements.size(), 1)) &&
        !changed)
        return;
    ReloadRoomsOfProperty();
}

void frmAssignRoom::cmdUnAssign_Click()
{
    BusyCursor busy;
    QList<QTreeWidgetItem*> rows;
    QStringList ids;
    for (int i = 0; i < ui->lstAssignRoom->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = ui->lstAssignRoom->topLevelItem(i);
        // A room without an assignment has no id: skipped.
        if (row->checkState(0) == Qt::Checked && !row->text(RmId).trimmed().isEmpty()) {
            rows << row;
            ids << row->text(RmId).trimmed();
        }
    }
    // Each assignment as listed: one changed or removed at another station refuses them all.
    bool changed = false;
    if (!Module_Common::DeleteListedUnlessChanged(
            this, QStringLiteral("frmAssignRoom - Delete cmdUnAssign_Click : "), rows,
            [](const QTreeWidgetItem* row) { return AS::AssignmentRowSql(row->text(RmId)); },
            QStringLiteral("tbAssignRoom"), AS::Unassign(ids), Module_Common::BatchedDeleteCounts(ids.size(), 10),
            &AssignmentName, &changed) &&
        !changed)
        return;
    ReloadRoomsOfProperty();
    LoadRA(ui->cboAssignTo);
}

void frmAssignRoom::cmdUnAssignALL_Click()
{
    const QString property = ui->cboAssignRoomProperty->currentText();
    if (!properties_.contains(property.trimmed())) {
        Module_Common::ShowInfoBox(QStringLiteral("Please choose a property first."), this);
        return;
    }
    if (Module_Common::AskYesNo(
            QStringLiteral("You are going to clear all the room assignment. Are you sure to continue ?"),
            this) != Module_Common::BoxYes)
        return;
    BusyCursor busy;
    QString err;
    if (!Module_Common::ExecTransaction(AS::UnassignAll(property.trimmed()), err)) {
        Module_Common::ReportNotSaved(this, QStringLiteral("frmAssignRoom - Delete cmdUnAssignALL_Click : "),
                                      err);
        return;
    }
    ReloadRoomsOfProperty();
}
