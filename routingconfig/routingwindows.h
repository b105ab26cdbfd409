#pragma once
// The openers of the routing and catalogue editors, for the main window's menu items. Each
// shows its window's single instance modeless: a window that is open is only brought to the
// front, a closed one is made and loads anew. Closing a window releases it.
//
// The rights: the main window enables each item when the user's group holds its function
// number (below); frmEscalation reads the edit right (function 13) itself as it loads.
#include <QString>

class QWidget;
class frmAdhocSpeedDial;
class frmAssignRoom;
class frmDivert;
class frmEditJob;
class frmEmployeeInfoMaintain;
class frmEscalation;
class frmScheduleJob;

namespace RoutingWindows {

// Function numbers of the menu items.
constexpr int EscalationFunction = 16;     // mnuMobile, "Mobile"
constexpr int DivertFunction = 15;         // mnuDivert, "SMS Divert"
constexpr int AdhocSpeedDialFunction = 18; // mnuAdhocSpeedDial, "AdhocSpeedDial"
constexpr int EditJobFunction = 14;        // mnuEditJob, "JobInput"
constexpr int ScheduleJobFunction = 22;    // mnuScheduleJob, "ScheduleJob"
constexpr int AssignRoomFunction = 17;     // mnuAssignRoom, "AssignRoom"
// Inside frmEscalation: Add, Delete and Update of the directory and of the groups.
constexpr int EscalationEditFunction = 13;

// One menu item of the main window: its objectName, the function number that enables it, and
// its opener.
struct MenuEntry {
    const char* menuItem;
    int function;
    void (*open)();
};
// mnuMobile, mnuDivert, mnuAdhocSpeedDial, mnuEditJob, mnuScheduleJob and mnuAssignRoom, in
// that order.
const MenuEntry* MenuEntries(int* count);

// The windows are made as top-level windows owned by `owner` (the main window, when given; else
// Globals::MainForm).
void SetOwner(QWidget* owner);

void OpenEscalation();
void OpenDivert();
void OpenAdhocSpeedDial();
void OpenEditJob();
void OpenScheduleJob();
void OpenAssignRoom();
// The employee card, which no menu item opens: shows the card's single instance for the employee
// (ShowEmployeeDetailInfo), at (x, y) in twips when both are 0 or more.
void ShowEmployeeCard(const QString& employeeCode, long x = -1, long y = -1);

// The open instances (null while closed).
frmEscalation* Escalation();
frmDivert* Divert();
frmAdhocSpeedDial* AdhocSpeedDial();
frmEditJob* EditJob();
frmScheduleJob* ScheduleJob();
frmAssignRoom* AssignRoom();
frmEmployeeInfoMaintain* EmployeeCard();

} // namespace RoutingWindows
