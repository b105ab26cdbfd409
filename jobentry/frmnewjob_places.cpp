// frmNewJob: the room and guest lookup, the guest searches, the property boxes, and the
// common-area frame (floor, location, department and requester: jobentry/entrypanel.h).
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/newjobrules.h"

#include <QApplication>
#include <QSignalBlocker>

namespace R = NewJobRules;

// ---- room and guest -----------------------------------------------------------------------

void frmNewJob::RoomChanged()
{
    // The lookup's own writes and a ticked location's id start no lookup.
    if (roomLookupRunning_ || panel_->WritingLocation())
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
        const QString block = panel_->FillGuestFromRoom(rs);
        panel_->ReloadJobCodes();
        ui->cboCode->setFocus();
        if (!byLength && !block.isEmpty() && !panel_->SelectGuestPropertyByBlock(block, IsGuestRoomMode()))
            Module_Common::ReportError(this, QStringLiteral("txtRoomNo : "), false, 380,
                                       QStringLiteral("Invalid property value"));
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

void frmNewJob::GuestSearch(int searchType)
{
    roomLookupRunning_ = true; // the picker's room starts no lookup by its length
    const bool written = JobEntry::GuestSearch::Run(searchType, panel_->Controls(), Link(), this);
    roomLookupRunning_ = false;
    // A room chosen from the list is looked up as Enter does.
    if (written && searchType == 1)
        RoomLookup(false);
}

void frmNewJob::PropertyReaction()
{
    if (bFormLoading)
        return;
    panel_->GuestPropertyChosen(ui->optLocation_0->isChecked());
}

// ---- common area --------------------------------------------------------------------------

void frmNewJob::LoadCommonAreaLists()
{
    const QString property = panel_->AreaProperty();
    panel_->LoadAreaDepartments(property);
    DepartmentFilter();
    panel_->LoadAreaRunners(property);
    panel_->ReloadJobCodes();
}

void frmNewJob::ChooseAreaProperty()
{
    if (bFormLoading && !bDeptListLoaded) {
        panel_->LoadAreaDepartments(panel_->AreaProperty());
        bDeptListLoaded = true;
    }
    if (bFormLoading)
        return;
    panel_->AreaPropertyChosen();
    panel_->ReloadJobCodes();
}
