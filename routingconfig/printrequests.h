#pragma once
// What each Print button of the routing editors asks of the print-out viewer: the report key
// (PrintReportName, the report file "<key>.rpt" under Report_SQL) and, for the room-assignment
// print-out only, the property (PrintProperty). The editors announce a click through their
// printRequested signal with this request; whoever opens the viewer acts on it.
#include <QString>

namespace RoutingPrint {

struct PrintRequest {
    QString PrintReportName;
    QString PrintProperty; // "" for every report of these editors
    bool operator==(const PrintRequest&) const = default;
};

// By the button's name: "cmdPrint" ("Print", the paging directory) gives "PagingGroup",
// "cmPrint1" ("Print By Group") "PagingGroupDetail", "Command15" ("Print By User")
// "PagingGroupByMobileDetail"; any other name an empty request.
PrintRequest EscalationPrintRequest(const QString& buttonName);

} // namespace RoutingPrint
