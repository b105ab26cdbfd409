#include "jobentry/runnerrule.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "foundation/widgets/msgbox.h"
#include "jobentry/runnerlookup.h"
#include "serverlink/querystatements.h"

namespace QS = QueryStatements;

namespace JobEntry {

QString RunnerRule::RoomMessage()
{
    return QStringLiteral("Please select the Roomno or Location before choosing the Job type! ");
}

QString RunnerRule::PickerRoomMessage()
{
    return QStringLiteral("Please select the Roomno before choosing the Job type! ");
}


RunnerRuleVariant RunnerRuleVariant::NewJobListRoad()
{
    RunnerRuleVariant v;
    v.requireRoom = true;
    v.requireRoomMessage = RunnerRule::RoomMessage();
    return v;
}

RunnerRuleVariant RunnerRuleVariant::NewJobCodeRoad() { return RunnerRuleVariant{}; }

RunnerRuleVariant RunnerRuleVariant::NewJob2ListRoad(const QString& guestSite, const QString& areaSite)
{
    RunnerRuleVariant v;
    v.setsLookupCode = true;
    v.codePathSite = guestSite;
    v.requireRoom = true;
    v.requireRoomMessage = RunnerRule::RoomMessage();
    v.floorSite = areaSite;
    v.logFloorPath = true;
    return v;
}

RunnerRuleVariant RunnerRuleVariant::NewJob2CodeEnter() { return RunnerRuleVariant{}; }

RunnerRuleVariant RunnerRuleVariant::JobTemplatePicker()
{
    RunnerRuleVariant v;
    v.warnEmptyRoomOnCodePath = false;
    v.requireRoom = true;
    v.requireRoomMessage = RunnerRule::PickerRoomMessage();
    return v;
}

bool RunnerRule::IsNoRunnerEntry(const QString& assignee) { return assignee.trimmed() == QLatin1String("-"); }

namespace {

// In schedule mode every stage goes by the scheduled time, so the proposal is the runner on
// duty when the job will be raised.
QString TimeKeyFor(const RunnerRuleWindow& window)
{
    return QS::TimeKey(window.IsScheduleMode() ? window.ScheduledTime() : Clock::Now().time());
}

// The first row's pager, calling number and name as a runner entry; "" when the pager is Null
// (the path names a pager that is not in the paging directory).
QString EntryOfFirstRow(const Module_Common::Recordset& rs)
{
    if (rs.Value(0).isNull())
        return QString();
    return QS::RunnerEntry(rs.Text(2), rs.Text(1), rs.Text(0));
}

} // namespace

RunnerRuleResult RunnerRule::Run(RunnerRuleWindow& window, const RunnerRuleVariant& variant)
{
    const QString timeKey = TimeKeyFor(window);
    const bool roomEmpty = window.RoomText().isEmpty();

    // 1. The job code's own call path.
    {
        Module_Common::ReadResult read =
            Module_Common::ReadRows(QS::JobCodePath(window.Choice().code, variant.codePathSite, timeKey));
        Module_Common::Recordset* rs = RunnerLookup::RunnerRows(read, window, nullptr);
        if (!rs)
            return {RunnerStage::Unread, false};
        if (!rs->IsEOF()) {
            if (roomEmpty) {
                if (variant.warnEmptyRoomOnCodePath)
                    Module_Common::ShowPlainBox(RoomMessage());
            } else if (variant.setsLookupCode) {
                window.Choice().lookupCode = window.Choice().code;
            }
            const QString entry = EntryOfFirstRow(*rs);
            if (!entry.isEmpty()) {
                window.SelectOrAddRunner(entry);
                return {RunnerStage::JobCodePath, true};
            }
        }
    }

    if (window.IsGuestRoomMode()) {
        // 2. The room's call path.
        if (variant.requireRoom && roomEmpty) {
            Module_Common::ShowPlainBox(variant.requireRoomMessage);
            return {RunnerStage::StoppedAtRoomCheck, false};
        }
        if (variant.setsLookupCode)
            window.Choice().lookupCode = window.Choice().code;
        bool unread = false;
        const bool found = Globals::Workstation.EscMode ? RunnerLookup::SendGetPagerGroup(window, &unread)
                                                        : RunnerLookup::SendGetPagerGroupByJobCode(window, &unread);
        return {unread ? RunnerStage::Unread : RunnerStage::RoomLookup, found};
    }

    // 3. Common area: the location's call path, then the floor's.
    bool unread = false;
    if (RunnerLookup::SendGetPagerGroupByLocation(window, &unread) != 0)
        return {RunnerStage::LocationLookup, true};
    if (unread)
        return {RunnerStage::Unread, false};

    const QString sql = QS::FloorPath(window.Choice().code, window.FloorText().trimmed(),
                                      variant.floorSite, timeKey);
    if (variant.logFloorPath)
        Module_Common::WriteLog(QStringLiteral("By Location:") + sql);
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = RunnerLookup::RunnerRows(read, window, nullptr);
    if (!rs)
        return {RunnerStage::Unread, false};
    if (!rs->IsEOF()) {
        const QString entry = EntryOfFirstRow(*rs);
        if (!entry.isEmpty()) {
            window.SelectOrAddRunner(entry);
            return {RunnerStage::FloorPath, true};
        }
    }
    // Nothing applies: no runner is proposed, as on the room road; the runner box shows none, so
    // Enter lists nothing until the operator picks one.
    window.SelectOrAddRunner(QString());
    return {RunnerStage::NoRunner, false};
}

} // namespace JobEntry
