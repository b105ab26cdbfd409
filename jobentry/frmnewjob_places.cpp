// frmNewJob: the room and guest lookup, the guest searches, the property boxes, and the
// common-area frame (floor, location, department and requester: jobentry/entrypanel.h).
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

// ---- room and guest -----------------------------------------------------------------------

void frmNewJob::RoomEnter()
{
    if (!roomLookupRunning_)
        RoomLookup(false);
}

JobEntryForm::RoomLookupRoad frmNewJob::RoomRoad() const
{
    // A found room's property is selected on Enter only; the job codes are next.
    RoomLookupRoad road;
    road.propertyOnEnterOnly = true;
    road.focusAfterFound = ui->cboCode;
    return road;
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
    LoadAreaLists();
    panel_->ReloadJobCodes();
}

void frmNewJob::AreaPropertyChosen()
{
    if (AreaPropertyReaction())
        panel_->ReloadJobCodes();
}
