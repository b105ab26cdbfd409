#pragma once
// What each Print button of the routing editors asks of the print-out viewer: the report key
// (PrintReportName, the report file "<key>.rpt" under Report_SQL) and, for the room-assignment
// print-out only, the property (PrintProperty). The editors announce a click through their
// printRequested signal with this request; whoever opens the viewer acts on it.
#include <QString>

namespace RoutingPrint {

struct PrintRequest {
    QString PrintReportName;
    QString PrintProperty; // the room-assignment print-out's property; "" for every other report
    bool operator==(const PrintRequest&) const = default;
};

// By the button's name: "cmdPrint" ("Print", the paging directory) gives "PagingGroup",
// "cmPrint1" ("Print By Group") "PagingGroupDetail", "Command15" ("Print By User")
// "PagingGroupByMobileDetail"; on the call-path and expiry tabs "cmdPrint2" ("Print By Room")
// "RoomEscByRoom", "cmdPrint4" ("Print By Job") "RoomEscByJobType", "cmdPrint5" "ExpireTiming",
// "Command6" "ExpireByJob", "Command14" "PageByJob"; any other name an empty request.
PrintRequest EscalationPrintRequest(const QString& buttonName);
// frmScheduleJob's Print: "ScheduleJob".
PrintRequest ScheduleJobPrintRequest();
// frmAssignRoom's Print: "AssignRoom" with the property of the assignment tab.
PrintRequest AssignRoomPrintRequest(const QString& property);

} // namespace RoutingPrint
