#include "tablesizes.h"

namespace Module_Common {

const QStringList& TablesThatGrow()
{
    static const QStringList tables = {
        // A row a job and its follow-ups, reminders, pages and sends, and a row a log line.
        QStringLiteral("tbJobMaster"), QStringLiteral("tbJobMasterSchedule"), QStringLiteral("tbJobMasterScheduleLog"),
        QStringLiteral("tbJobFollowUp"), QStringLiteral("tbJobReminder"), QStringLiteral("tbJobSent"),
        QStringLiteral("tbCourtesy"), QStringLiteral("tbGroupPaging"), QStringLiteral("tbMobilePhoto"),
        QStringLiteral("tbDMLog"), QStringLiteral("tbPmsiSMS"),
        // A row a room and day: the roster, its report, the linen, material and lost property.
        QStringLiteral("tbDutyRoster"), QStringLiteral("tbDutyRosterReport"), QStringLiteral("tbLinen"),
        QStringLiteral("tbMaterial"), QStringLiteral("tbLostAndFound"),
        // A row a room and what is kept per room: its assignment, the call paths made in batches
        // over rooms.
        QStringLiteral("Room"), QStringLiteral("tbAssignRoom"),
        QStringLiteral("tbRoomEscalationDetail"), QStringLiteral("tbRoomEscalationDetailByJob"),
        QStringLiteral("tbJobExpireLocationByRoom"),
        // A row a group member: every pager in as many groups as the hotel keeps.
        QStringLiteral("tbPagingGroupDetail"),
    };
    return tables;
}

bool TableGrows(QStringView table)
{
    for (const QString& t : TablesThatGrow())
        if (table.compare(t, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace Module_Common
