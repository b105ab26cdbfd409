/*
 * Keeps one window per editor and hands out pointers to those that are open. Open fills an
 * editor's guarded pointer on first use, and Qt clears it when the closed window is destroyed, so
 * the next call builds a fresh one. The menu table ties item names and function numbers to these
 * openers. SetOwner affects only windows made after it; one already open keeps its parent.
 */
#include "routingconfig/routingwindows.h"

#include "foundation/widgets/sharedwindows.h"
#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmemployeeinfomaintain.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"
#include "routingconfig/printrequests.h"
#include "reports/reportwindows.h"

#include <QPointer>

#include <iterator>

namespace RoutingWindows {
namespace {

// Becomes null by itself when that widget is destroyed, after which Owner falls back to the main
// form.
QPointer<QWidget> owner;
QPointer<frmEscalation> escalation;
QPointer<frmDivert> divert;
QPointer<frmAdhocSpeedDial> speedDial;
QPointer<frmEditJob> editJob;
QPointer<frmScheduleJob> scheduleJob;
QPointer<frmAssignRoom> assignRoom;
QPointer<frmEmployeeInfoMaintain> employeeCard;

QWidget* Owner() { return owner ? owner.data() : Globals::MainForm.data(); }

// The editors' Print buttons show their print-out in the program's print-out viewer.
template <typename T>
void ConnectPrint(T* w)
{
    // Decided per window type at compile time, so a form without a printRequested signal still
    // compiles and is left as it is. A form with the signal must also have SetPrintEnabled.
    if constexpr (requires { &T::printRequested; }) {
        w->SetPrintEnabled(true);
        QObject::connect(w, &T::printRequested, w, [](const RoutingPrint::PrintRequest& r) {
            Reports::PrintRequest request;
            request.PrintReportName = r.PrintReportName;
            request.PrintProperty = r.PrintProperty;
            Reports::ShowPrintOut(request);
        });
    }
}

template <typename T>
void Open(QPointer<T>& slot)
{
    if (!slot) {
        slot = new T(Owner());
        // Makes the window top-level although it has a parent. Set before show, because changing
        // window flags hides a visible widget.
        slot->setWindowFlag(Qt::Window, true);
        slot->setAttribute(Qt::WA_DeleteOnClose);
        ConnectPrint(slot.data());
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
}

} // namespace

void SetOwner(QWidget* w) { owner = w; }

void OpenEscalation() { Open(escalation); }
void OpenDivert() { Open(divert); }
void OpenAdhocSpeedDial() { Open(speedDial); }
void OpenEditJob() { Open(editJob); }
void OpenScheduleJob() { Open(scheduleJob); }
void OpenAssignRoom() { Open(assignRoom); }

void ShowEmployeeCard(const QString& employeeCode, long x, long y)
{
    if (!employeeCard) {
        employeeCard = new frmEmployeeInfoMaintain(nullptr, Owner());
        employeeCard->setWindowFlag(Qt::Window, true);
        employeeCard->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Runs for an open card too, so a second call hands the new employee to the same window.
    employeeCard->ShowEmployeeDetailInfo(employeeCode, x, y);
}

const MenuEntry* MenuEntries(int* count)
{
    // Static, so the returned pointer stays valid after the call.
    static const MenuEntry entries[] = {{"mnuMobile", EscalationFunction, &OpenEscalation},
                                        {"mnuDivert", DivertFunction, &OpenDivert},
                                        {"mnuAdhocSpeedDial", AdhocSpeedDialFunction, &OpenAdhocSpeedDial},
                                        {"mnuEditJob", EditJobFunction, &OpenEditJob},
                                        {"mnuScheduleJob", ScheduleJobFunction, &OpenScheduleJob},
                                        {"mnuAssignRoom", AssignRoomFunction, &OpenAssignRoom}};
    // Null is allowed; otherwise the caller gets 6, since the bare pointer carries no length.
    if (count)
        *count = static_cast<int>(std::size(entries));
    return entries;
}

frmEscalation* Escalation() { return escalation; }
frmDivert* Divert() { return divert; }
frmAdhocSpeedDial* AdhocSpeedDial() { return speedDial; }
frmEditJob* EditJob() { return editJob; }
frmScheduleJob* ScheduleJob() { return scheduleJob; }
frmAssignRoom* AssignRoom() { return assignRoom; }
frmEmployeeInfoMaintain* EmployeeCard() { return employeeCard; }

} // namespace RoutingWindows
