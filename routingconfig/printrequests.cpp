#include "routingconfig/printrequests.h"

namespace RoutingPrint {

PrintRequest EscalationPrintRequest(const QString& buttonName)
{
    if (buttonName == QLatin1String("cmdPrint"))
        return {QStringLiteral("PagingGroup"), QString()};
    if (buttonName == QLatin1String("cmPrint1"))
        return {QStringLiteral("PagingGroupDetail"), QString()};
    if (buttonName == QLatin1String("Command15"))
        return {QStringLiteral("PagingGroupByMobileDetail"), QString()};
    return {};
}

} // namespace RoutingPrint
