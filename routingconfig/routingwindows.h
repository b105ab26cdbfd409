#pragma once
// The openers of the routing and catalogue editors, for the main window's menu items. Each
// shows its window's single instance modeless: a window that is open is only brought to the
// front, a closed one is made and loads anew. Closing a window releases it.
//
// The rights: the main window enables each item when the user's group holds its function
// number (below); frmEscalation reads the edit right (function 13) itself as it loads.
class QWidget;
class frmAdhocSpeedDial;
class frmDivert;
class frmEditJob;
class frmEscalation;

namespace RoutingWindows {

// Function numbers of the menu items.
constexpr int EscalationFunction = 16;     // mnuMobile, "Mobile"
constexpr int DivertFunction = 15;         // mnuDivert, "SMS Divert"
constexpr int AdhocSpeedDialFunction = 18; // mnuAdhocSpeedDial, "AdhocSpeedDial"
constexpr int EditJobFunction = 14;        // mnuEditJob, "JobInput"
// Inside frmEscalation: Add, Delete and Update of the directory and of the groups.
constexpr int EscalationEditFunction = 13;

// One menu item of the main window: its objectName, the function number that enables it, and
// its opener.
struct MenuEntry {
    const char* menuItem;
    int function;
    void (*open)();
};
// mnuMobile, mnuDivert, mnuAdhocSpeedDial and mnuEditJob, in that order.
const MenuEntry* MenuEntries(int* count);

// The windows are made as top-level windows owned by `owner` (the main window, when given; else
// Globals::MainForm).
void SetOwner(QWidget* owner);

void OpenEscalation();
void OpenDivert();
void OpenAdhocSpeedDial();
void OpenEditJob();

// The open instances (null while closed).
frmEscalation* Escalation();
frmDivert* Divert();
frmAdhocSpeedDial* AdhocSpeedDial();
frmEditJob* EditJob();

} // namespace RoutingWindows
