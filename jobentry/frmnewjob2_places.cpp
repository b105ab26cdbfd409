// frmNewJob2: the room lookup, the guest searches, the guest frame's property, and the
// common-area frame (jobentry/entrypanel.h).
#include "jobentry/frmnewjob2.h"

#include "ui_frmnewjob2.h"

JobEntryForm::RoomLookupRoad frmNewJob2::RoomRoad() const
{
    // A found room's property is selected (its Guest Room runners) however the room came;
    // the search box is next.
    RoomLookupRoad road;
    road.alwaysGuestRoom = true;
    road.typedWhere = QStringLiteral("txtRoomNo_change : ");
    road.focusAfterFound = ui->txtSearch;
    road.focusAfterTyped = ui->txtSearch;
    return road;
}

void frmNewJob2::GuestPropertyChosen()
{
    if (bFormLoading)
        return;
    panel_->GuestPropertyChosen(bGuestRoomMode);
}

void frmNewJob2::LoadCommonAreaLists()
{
    LoadAreaLists();
}

void frmNewJob2::AreaPropertyChosen()
{
    AreaPropertyReaction();
}
