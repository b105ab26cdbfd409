/*
 * Turns a print button's name, or a direct call for the schedule and room-assignment windows, into
 * the report key and property to print.
 */
#include "routingconfig/printrequests.h"

#include <QHash>

namespace RoutingPrint {

PrintRequest EscalationPrintRequest(const QString& buttonName)
{
    if (buttonName == QLatin1String("cmdPrint"))
        return {QStringLiteral("PagingGroup"), QString()};
    if (buttonName == QLatin1String("cmPrint1"))
        return {QStringLiteral("PagingGroupDetail"), QString()};
    if (buttonName == QLatin1String("Command15"))
        return {QStringLiteral("PagingGroupByMobileDetail"), QString()};
    // Built once, on the first call that gets past the three comparisons above, and only read
    // afterwards.
    static const QHash<QString, QString> others = {
        {QStringLiteral("cmdPrint2"), QStringLiteral("RoomEscByRoom")},
        {QStringLiteral("cmdPrint4"), QStringLiteral("RoomEscByJobType")},
        {QStringLiteral("cmdPrint5"), QStringLiteral("ExpireTiming")},
        {QStringLiteral("Command6"), QStringLiteral("ExpireByJob")},
        {QStringLiteral("Command14"), QStringLiteral("PageByJob")}};
    const auto it = others.constFind(buttonName);
    if (it != others.constEnd())
        return {it.value(), QString()};
    // Names match by exact letter case, so "cmdprint" also ends here, with PrintReportName empty.
    return {};
}

PrintRequest ScheduleJobPrintRequest() { return {QStringLiteral("ScheduleJob"), QString()}; }

PrintRequest AssignRoomPrintRequest(const QString& property)
{
    // The property passes through unchanged; an empty one still gives the "AssignRoom" key.
    return {QStringLiteral("AssignRoom"), property};
}

} // namespace RoutingPrint
