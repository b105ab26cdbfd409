// frmNewJob2: the room lookup, the guest searches, the guest frame's property, and the
// common-area frame (jobentry/entrypanel.h).
#include "jobentry/frmnewjob2.h"

#include "ui_frmnewjob2.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/newjobrules.h"

#include <QApplication>

void frmNewJob2::RoomChanged()
{
    // The lookup's own writes and a ticked location's id start no lookup.
    if (roomLookupRunning_ || panel_->WritingLocation())
        return;
    if (ui->txtRoomNo->text().size() != Globals::Workstation.RoomNoLen)
        return;
    RoomLookup(true);
}

bool frmNewJob2::RoomLookup(bool byLength)
{
    // Typed to its length: a room of the operator's property; Enter: a room of any property.
    roomLookupRunning_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString sql = NewJobRules::RoomLookupSql(ui->txtRoomNo->text(),
                                                   byLength ? Globals::Workstation.Property : QStringLiteral("*"));
    Module_Common::Recordset rs;
    QString err;
    const bool found = Module_Common::ExecRS(sql, rs, err);
    if (found) {
        const QString block = panel_->FillGuestFromRoom(rs);
        if (!block.isEmpty() && !panel_->SelectGuestPropertyByBlock(block, true))
            Module_Common::ReportError(this, byLength ? QStringLiteral("txtRoomNo_change : ") : QStringLiteral("txtRoomNo : "),
                                       false, 380, QStringLiteral("Invalid property value"));
        iIndvIndex = -1;
        panel_->ReloadJobCodes();
        ui->txtSearch->setFocus();
    } else {
        Module_Common::ShowPlainBox(QStringLiteral("No room found !!"));
        ui->txtRoomNo->clear();
        ui->txtRoomNo->setFocus();
    }
    if (byLength) {
        if (scheduleMode_)
            ui->DTPicker1->setFocus();
        else
            ui->txtSearch->setFocus();
    }
    QApplication::restoreOverrideCursor();
    roomLookupRunning_ = false;
    return found;
}

void frmNewJob2::GuestSearch(int searchType)
{
    roomLookupRunning_ = true; // the picker's room starts no lookup by its length
    const bool written = JobEntry::GuestSearch::Run(searchType, panel_->Controls(), Link(), this);
    roomLookupRunning_ = false;
    // A room chosen from the list is looked up as Enter does.
    if (written && searchType == 1)
        RoomLookup(false);
}

void frmNewJob2::GuestPropertyChosen()
{
    if (bFormLoading)
        return;
    panel_->GuestPropertyChosen(bGuestRoomMode);
    iIndvIndex = -1;
}

void frmNewJob2::LoadCommonAreaLists()
{
    const QString property = panel_->AreaProperty();
    panel_->LoadAreaDepartments(property);
    DepartmentFilter();
    panel_->LoadAreaRunners(property);
    iIndvIndex = -1;
}

void frmNewJob2::AreaPropertyChosen()
{
    if (bFormLoading && !bDeptListLoaded) {
        panel_->LoadAreaDepartments(panel_->AreaProperty());
        bDeptListLoaded = true;
    }
    if (bFormLoading)
        return;
    panel_->AreaPropertyChosen();
    iIndvIndex = -1;
}
