#pragma once
// Every editor of listed rows that changes or deletes one row the person chose: the window, the
// list and row, its Update and Delete, and another station's change and delete of the row (the
// routing editors' station tests and their held commands share them), and a window of a case.
#include "routingfixture.h"

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"

#include <QTabWidget>

#include <memory>
#include <ostream>

namespace RowEditors {

struct RowEditor {
    const char* name;
    QWidget* (*make)();
    int tab; // the tab the list is on (-1: no tabs)
    const char* list;
    int column;        // the list column the row is found by
    const char* row;   // its text there
    const char* update; // the Update button
    const char* remove; // the Delete button
    const char* changed; // the other station's change of the row
    int changedColumn;   // where the list shows it
    const char* changedText;
    const char* deleted; // the other station's delete of the row
    const char* table;   // the table the window writes
    const char* what;    // how the box names the row
    const char* changedThere; // how it names the other station's change: by the column's caption
    int refills = 0; // after the refusal of its Update (1) or Delete (2) the window refills its boxes
    const char* box = nullptr; // the box that shows the changed field once refilled
};
inline void PrintTo(const RowEditor& c, std::ostream* os) { *os << c.name; }

inline QWidget* NewCallPathTabs() { return new frmEscalation(); }

inline const RowEditor kRowEditors[] = {
    {"SpeedDial", [] { return static_cast<QWidget*>(new frmAdhocSpeedDial()); }, -1, "lstAdhoc", 2, "102",
     "cmdUpdate", "cmdDelete", "UPDATE tbEmergency SET sPageGroup = '_GW Engineering' WHERE code = '102'", 5,
     "_GW Engineering", "DELETE FROM tbEmergency WHERE code = '102'", "tbEmergency",
     "The speed dial 102 of Harbour Tower", "Page \"_HT Housekeeping\" to \"_GW Engineering\"", 1, "cboPager"},
    {"Schedule", [] { return static_cast<QWidget*>(new frmScheduleJob()); }, -1, "lstSchedule", 3, "2001",
     "cmdUpdate", "cmdDelete", "UPDATE tbPM SET Category = 'Engineering' WHERE JobCode = '2001'", 2,
     "Engineering", "DELETE FROM tbPM WHERE JobCode = '2001'", "tbPM",
     "The schedule of job code 2001 at 1201", "Category \"Preventive Maintenance\" to \"Engineering\"", 1,
     "cboCategory"},
    {"AssignRoomStaff", [] { return static_cast<QWidget*>(new frmAssignRoom()); }, 0, "lstStaff", 4,
     "Chloe Lim", "cmdStaffUpdate", "cmdStaffDelete",
     "UPDATE tbAssignRA SET Remarks = 'Nights' WHERE RAName = 'Chloe Lim'", 6, "Nights",
     "DELETE FROM tbAssignRA WHERE RAName = 'Chloe Lim'", "tbAssignRA", "The attendant Chloe Lim",
     "Remarks \"\" to \"Nights\"", 1, "txtRARemark"},
    {"PagingGroupMember", [] { return static_cast<QWidget*>(new frmEscalation()); }, 1, "lstPageGroup", 4,
     "3102", "cmdUpdate1", "cmdDelete1",
     "UPDATE tbPagingGroupDetail SET sCallingNo = '60-3199' WHERE sPagerNo = '3102'", 3, "60-3199",
     "DELETE FROM tbPagingGroupDetail WHERE sPagerNo = '3102'", "tbPagingGroupDetail",
     "The member 3102 of group _HT Housekeeping", "Group Number \"60-3102\" to \"60-3199\"", 1,
     "txtPagingNo"},
    {"DirectoryEntry", [] { return static_cast<QWidget*>(new frmEscalation()); }, 0, "lstGroupPage", 2, "3103",
     "cmdUpdate", "cmdDelete", "UPDATE tbPagingGroup SET sPagingName = 'Chloe Lim (nights)' WHERE sPagerNo = '3103'",
     4, "Chloe Lim (nights)", "DELETE FROM tbPagingGroup WHERE sPagerNo = '3103'", "tbPagingGroup",
     "The directory entry of pager 3103", "Pager Description \"Chloe Lim\" to \"Chloe Lim (nights)\"", 1,
     "txtDescription"},
    {"Divert", [] { return static_cast<QWidget*>(new frmDivert()); }, -1, "ListView1", 2, "3104", "cmdUpdate",
     "cmdDelete",
     "UPDATE tbPagingGroupDivert SET sDivertPagerNo = '3103', sDivertCallingNo = '60-3103' WHERE sPagerNo = '3104'",
     4, "3103", "DELETE FROM tbPagingGroupDivert WHERE sPagerNo = '3104'", "tbPagingGroupDivert",
     "The divert of pager 3104",
     "DivertPageName \"3105\" to \"3103\", DivertPageNo \"60-3105\" to \"60-3103\"", 3, "cboDivertPageName"},
    {"JobCode", [] { return static_cast<QWidget*>(new frmEditJob()); }, -1, "lstJob", 4, "1002", "Command1",
     "cmdDelete", "UPDATE tbJobInput SET JobDetail = 'Extra Pillows (2)' WHERE sJobCode = '1002'", 3,
     "Extra Pillows (2)", "DELETE FROM tbJobInput WHERE sJobCode = '1002'", "tbJobInput",
     "The job code 1002", "Description \"Extra Pillows\" to \"Extra Pillows (2)\"", 3, "txtDesc"},
    // The call-path and expiry tabs: "Extension Page", "Page By Job", "Expire Timing", "Expire By Job".
    {"CallPath", &NewCallPathTabs, 2, "lstExt", 7, "11", "cmdUpdate3", "cmdDelete2",
     "UPDATE tbRoomEscalationDetail SET sPagerNo = '4199' WHERE ID = 11", 4, "4199",
     "DELETE FROM tbRoomEscalationDetail WHERE ID = 11", "tbRoomEscalationDetail",
     "The call path of room 1102, job type 002, level 0", nullptr, 1, "cboPager"},
    {"CallPathByJob", &NewCallPathTabs, 7, "lstExtByJob", 1, "2", "Command13", "Command12",
     "UPDATE tbRoomEscalationDetailByJob SET sPagerNo = '7199' WHERE ID = 2", 7, "7199",
     "DELETE FROM tbRoomEscalationDetailByJob WHERE ID = 2", "tbRoomEscalationDetailByJob",
     "The call path of room 1302 for job code 3001", nullptr, 1, "cboPagerByCode"},
    {"ExpireTiming", &NewCallPathTabs, 5, "lstExpireTiming", 3, "10", "cmdUpdate4", "cmdDelete3",
     "UPDATE tbJobExpireAction SET nExpireTimer = 11 WHERE sJobType = '008' AND nExpireLevel = 1", 3, "11",
     "DELETE FROM tbJobExpireAction WHERE sJobType = '008' AND nExpireLevel = 1", "tbJobExpireAction",
     "The expiry time of job type 008, level 1", "Time( Min) \"10\" to \"11\"", 1, "txtExpireTime"},
    {"ExpireByJob", &NewCallPathTabs, 6, "lstExpireByJob", 1, "10", "Command5", "Command4",
     "UPDATE tbJobExpireByJob SET nExpireTimer = 17 WHERE ID = 10", 5, "17",
     "DELETE FROM tbJobExpireByJob WHERE ID = 10", "tbJobExpireByJob", "The expiry time of job code 5004, level 1",
     nullptr, 1, "txtExpireJob"},
};

// A window of one case on the road of the parameter's first part.
template <class Param>
class StationWindow : public RoutingFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(this->GetParam());
        RoutingFixture::SetUp();
    }
    void TearDown() override
    {
        window_.reset();
        RoutingFixture::TearDown();
    }
    // The case's window, shown.
    Hands<QWidget> Show(QWidget* window)
    {
        window_.reset(window);
        window_->resize(1100, 640);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return Hands<QWidget>{window_.get()};
    }
    // The editor of the case shown, its list's row chosen with a click (on its tab; the call-path
    // and expiry tabs, hidden as the window loads, shown).
    Hands<QWidget> ShowOnItsRow(const RowEditor& c)
    {
        Hands<QWidget> op = Show(c.make());
        if (auto* escalation = qobject_cast<frmEscalation*>(window_.get()))
            escalation->ShowPathTabs(true);
        if (c.tab >= 0)
            op.Control<QTabWidget>("SSTab1")->setCurrentIndex(c.tab);
        if (op.Row(c.list, c.column, QLatin1String(c.row)))
            op.ClickRow(c.list, c.column, QLatin1String(c.row));
        return op;
    }
    std::unique_ptr<QWidget> window_;
};

} // namespace RowEditors
