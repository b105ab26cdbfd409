// frmNewJob: the room and guest lookup, the property boxes, and the common-area frame (floor,
// location, department and requester).
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/newjobrules.h"

#include <QApplication>
#include <QSignalBlocker>

namespace R = NewJobRules;

namespace {

// A date of the room row as the guest frame shows it.
QString DateText(const Module_Common::Recordset& rs, const QString& field)
{
    const QVariant v = rs.Value(field);
    if (v.isNull() || !v.isValid())
        return QString();
    const QDateTime when = v.toDateTime();
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : v.toString();
}

void FillCombo(QComboBox* box, const QString& sql, int field, bool clear, bool star)
{
    const QSignalBlocker b(box);
    if (clear)
        box->clear();
    if (star)
        box->addItem(QStringLiteral("*"));
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(sql, rs, err))
        for (; !rs.IsEOF(); rs.MoveNext())
            if (!rs.Value(field).isNull())
                box->addItem(rs.Text(field));
    box->setCurrentIndex(-1);
}

} // namespace

QString frmNewJob::AreaProperty() const { return ui->cboChooseProperty->currentText().trimmed(); }

// ---- room and guest -----------------------------------------------------------------------

void frmNewJob::RoomChanged()
{
    // The lookup's own writes and a ticked location's id start no lookup.
    if (roomLookupRunning_ || writingLocation_)
        return;
    if (ui->txtRoomNo->text().size() != Globals::Workstation.RoomNoLen)
        return;
    RoomLookup(true);
}

void frmNewJob::RoomEnter()
{
    if (!roomLookupRunning_)
        RoomLookup(false);
}

bool frmNewJob::RoomLookup(bool byLength)
{
    roomLookupRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString sql = R::RoomLookupSql(ui->txtRoomNo->text(),
                                         byLength ? Globals::Workstation.Property : QStringLiteral("*"));
    Module_Common::Recordset rs;
    QString err;
    bool found = Module_Common::ExecRS(sql, rs, err);
    if (found) {
        // Every guest box is emptied first: nothing of the previous room stays.
        for (QLineEdit* box : {ui->txtExtNo, ui->txtCustName, ui->txtCustID, ui->txtPlenk, ui->txtCIDate,
                               ui->txtLang, ui->txtVIP, ui->txtCODate})
            box->clear();
        ui->txtRoomNo->setText(rs.Text(QStringLiteral("RoomNo")));
        ui->txtExtNo->setText(rs.Text(QStringLiteral("ExtNo"))); // Null: ""
        ui->txtCustName->setText(rs.Text(QStringLiteral("GuestName")));
        ui->txtCustID->setText(rs.Text(QStringLiteral("CustomerID")));
        ui->txtPlenk->setText(rs.Text(QStringLiteral("GroupID")));
        ui->txtCIDate->setText(DateText(rs, QStringLiteral("CheckInDate")));
        ui->txtLang->setText(rs.Text(QStringLiteral("Language")));
        ui->txtVIP->setText(rs.Text(QStringLiteral("VIPDesc")));
        if (rs.FieldIndex(QStringLiteral("CheckOutDate")) >= 0)
            ui->txtCODate->setText(DateText(rs, QStringLiteral("CheckOutDate")).trimmed());
        const QString block = rs.Text(QStringLiteral("BlockNo")).trimmed();
        rs.Close();
        ReloadJobCodes();
        ui->cboCode->setFocus();
        if (!byLength && !block.isEmpty()) {
            bool ok = false;
            const int index = block.toInt(&ok);
            if (ok && index >= 0 && index < ui->cboProperty->count()) {
                {
                    const QSignalBlocker b(ui->cboProperty);
                    ui->cboProperty->setCurrentIndex(index);
                }
                PropertyReaction();
            } else {
                Module_Common::ReportError(this, QStringLiteral("txtRoomNo : "), false, 380,
                                           QStringLiteral("Invalid property value"));
            }
        }
    } else {
        Module_Common::ShowPlainBox(QStringLiteral("No room found !!"));
        ui->txtRoomNo->clear();
        ui->txtRoomNo->setFocus();
    }
    if (byLength && scheduleMode_)
        ui->DTPicker1->setFocus();
    QApplication::restoreOverrideCursor();
    roomLookupRunning_ = false;
    return found;
}

void frmNewJob::ReloadJobCodes()
{
    const QSignalBlocker b(ui->cboCode);
    ui->cboCode->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(R::AllJobCodesSql(), rs, err))
        for (; !rs.IsEOF(); rs.MoveNext())
            ui->cboCode->addItem(R::JobCodeEntry(rs.Text(3), rs.Text(2)));
    // An empty catalogue leaves the box empty: nothing to select.
    if (ui->cboCode->count() > 0)
        ui->cboCode->setCurrentIndex(0);
}

void frmNewJob::PropertyReaction()
{
    if (bFormLoading)
        return;
    const int index = ui->cboProperty->currentIndex();
    const QString property = index < 1 ? QString() : R::PropertyOfEntry(ui->cboProperty->currentText());
    {
        const QSignalBlocker b(ui->cboIndv);
        ui->cboIndv->clear();
        Module_Common::Recordset rs;
        QString err;
        if (Module_Common::ExecRS(R::RunnersOfPropertySql(property, index < 1), rs, err))
            for (; !rs.IsEOF(); rs.MoveNext())
                ui->cboIndv->addItem(R::LoadedRunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0)));
        ui->cboIndv->setCurrentIndex(-1);
    }
    FillCombo(ui->cboFilterDept, R::DepartmentsSql(property), 0, true, true);
    {
        const QSignalBlocker b(ui->cboFilterDept);
        ui->cboFilterDept->setCurrentIndex(0);
    }
    DepartmentFilter();
}

// ---- common area --------------------------------------------------------------------------

void frmNewJob::LoadDepartments(const QString& property)
{
    FillCombo(ui->cboChooseDept, R::DepartmentsSql(property), 0, true, false);
    FillCombo(ui->cboFilterDept, R::DepartmentsSql(property), 0, true, true);
    const QSignalBlocker b(ui->cboFilterDept);
    ui->cboFilterDept->setCurrentIndex(0);
}

void frmNewJob::LoadPropertyRunners(const QString& property)
{
    const QSignalBlocker b(ui->cboIndv);
    ui->cboIndv->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(R::RunnersOfPropertySql(property), rs, err))
        for (; !rs.IsEOF(); rs.MoveNext())
            ui->cboIndv->addItem(R::LoadedRunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0)));
    ui->cboIndv->setCurrentIndex(-1);
}

void frmNewJob::LoadCommonAreaLists()
{
    const QString property = AreaProperty();
    LoadDepartments(property);
    DepartmentFilter();
    LoadPropertyRunners(property);
    ReloadJobCodes();
}

void frmNewJob::ChooseAreaProperty()
{
    const QString property = AreaProperty();
    if (bFormLoading && !bDeptListLoaded) {
        LoadDepartments(property);
        bDeptListLoaded = true;
    }
    if (bFormLoading)
        return;
    // "*" (or nothing) means every property: its floors and locations are listed as well.
    FillCombo(ui->cboFloor, R::FloorsSql(property), 0, true, true);
    {
        const QSignalBlocker b(ui->cboFloor);
        ui->cboFloor->setCurrentIndex(0);
    }
    ChooseFloor();
    LoadPropertyRunners(property);
    ReloadJobCodes();
}

void frmNewJob::ChooseFloor()
{
    tickingLocation_ = true;
    ui->lstLocation->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(R::LocationsSql(AreaProperty(), ui->cboFloor->currentText()), rs, err))
        Module_Common::RecordsetToListView(ui->lstLocation, &rs, true, false);
    for (int i = 0; i < ui->lstLocation->topLevelItemCount(); ++i)
        ui->lstLocation->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    tickingLocation_ = false;
}

void frmNewJob::LocationTicked(QTreeWidgetItem* item)
{
    const Qt::CheckState state = item->checkState(0);
    tickingLocation_ = true;
    for (int i = 0; i < ui->lstLocation->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = ui->lstLocation->topLevelItem(i);
        if (other != item)
            other->setCheckState(0, Qt::Unchecked);
    }
    item->setCheckState(0, state);
    tickingLocation_ = false;
    // The location goes into the guest boxes; a location id is no room number, so no room
    // lookup runs, whatever its length.
    writingLocation_ = true;
    ui->txtRoomNo->setText(item->text(1));
    ui->txtExtNo->setText(ui->txtRoomNo->text());
    ui->txtCustID->setText(item->text(2));
    ui->txtCustName->setText(item->text(3));
    ui->txtLocationSelected->setText(item->text(3));
    writingLocation_ = false;
}

void frmNewJob::ChooseDepartment()
{
    const QString property = AreaProperty();
    const QSignalBlocker b(ui->cboRequest);
    ui->cboRequest->clear();
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(R::RequestersSql(property, ui->cboChooseDept->currentText()), rs, err))
        for (; !rs.IsEOF(); rs.MoveNext())
            if (!rs.Value(2).isNull())
                ui->cboRequest->addItem(R::RequesterEntry(rs.Text(2), rs.Text(1)));
    ui->cboRequest->setCurrentIndex(-1);
}

void frmNewJob::RequesterPicked()
{
    Paint(ui->txtRequest, false);
    Paint(ui->cboRequest, true);
    ui->txtRequest->clear();
}

void frmNewJob::RequesterKey(bool enter)
{
    const bool typed = !ui->txtRequest->text().isEmpty();
    Paint(ui->txtRequest, typed);
    Paint(ui->cboRequest, !typed);
    if (enter)
        ui->cboCode->setFocus();
}
