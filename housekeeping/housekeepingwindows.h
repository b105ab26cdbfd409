#pragma once
// The openers of the housekeeping and front-office windows, one per menu entry of the main
// window. Each shows its window's single instance modeless: a window that is open is only
// brought to the front, a closed one is made and loads anew. Closing a window releases it.
// Every entry is always enabled.
//
// The front desk's check-out asks the main window to reload its lists (and to switch its
// refresh timer back on) through Notifier()->listsChanged(); the lead connects it once.
#include <QObject>
#include <QString>

class QWidget;
class frmFrontDesk;
class frmItemCatalogue;
class frmLostAndFound;
class frmRADatabase;
class frmRoomAssignment;
class frmUsageReport;

namespace HousekeepingWindows {

class HousekeepingNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void listsChanged();
};
HousekeepingNotifier* Notifier();

// One menu item of the main window: its objectName and its opener.
struct MenuEntry {
    const char* menuItem;
    void (*open)();
};
// mnuRAAssignment, mnuRAdatabase, mnuLinenItem, mnuLinenReport, mnuMaterialItem,
// mnuMaterialReport, mnuLostAndFound, in that order.
const MenuEntry* MenuEntries(int* count);

// The windows are made as top-level windows owned by `owner` (the main window, when given;
// else Globals::MainForm).
void SetOwner(QWidget* owner);

// "RA Assignment": frmRoomAssignment when [General] LoadRoomAssignment is "1"
// (Globals::Workstation.LoadRoomAssignment), otherwise frmRoomAssignment2.
void OpenRoomAssignment();
void OpenRADatabase();
void OpenLinenItem();
void OpenMaterialItem();
void OpenLinenReport();
void OpenMaterialReport();
void OpenLostAndFound();
// No menu entry opens the front desk; the lead may give it one.
void OpenFrontDesk();
// What Exit tells while a front-desk check-out waits for the server ("" when none does).
QString PendingSendText();

// The open instances (null while closed).
frmRoomAssignment* RoomAssignment(); // either version
frmRADatabase* RADatabase();
frmItemCatalogue* LinenItem();
frmItemCatalogue* MaterialItem();
frmUsageReport* LinenReport();
frmUsageReport* MaterialReport();
frmLostAndFound* LostAndFound();
frmFrontDesk* FrontDesk();

} // namespace HousekeepingWindows
