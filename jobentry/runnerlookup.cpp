// The runner lookups over the call paths. They read the main database directly (nothing goes
// to the server), find the level-0 pager whose daily window holds the time of
// day (the scheduled time in schedule mode), replace a diverted pager by its divert (one step)
// and select the runner in the job-entry window's runner combo.
#include "jobentry/runnerlookup.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "serverlink/querystatements.h"
#include "serverlink/runnerlookuptarget.h"

namespace QS = QueryStatements;

namespace {

constexpr qint32 NoObject = 91;

QString TimeKeyFor(const RunnerLookupTarget& target)
{
    return QS::TimeKey(target.IsScheduleMode() ? target.ScheduledTime() : Clock::Now().time());
}

// The result step, once a path statement returned a row (pager, calling number, name).
void SelectFoundRunner(RunnerLookupTarget& target, const Module_Common::Recordset& path)
{
    const QString pager = path.Text(0).trimmed();
    Module_Common::Recordset divert;
    QString err;
    QString entry;
    if (Module_Common::ExecRS(QS::Divert(pager), divert, err)) {
        target.SetDivertCaption(QStringLiteral("Diverted from: ") + pager);
        entry = QS::RunnerEntry(divert.Text(2), divert.Text(1), divert.Text(0));
    } else {
        target.SetDivertCaption(QString());
        entry = QS::RunnerEntry(path.Text(2), path.Text(1), path.Text(0));
    }
    target.SelectOrAddRunner(entry);
}

RunnerLookupTarget* TargetOrReport(RunnerLookupTarget* given, const QString& label)
{
    RunnerLookupTarget* t = RunnerLookupTarget::Resolve(given);
    if (!t)
        Module_Common::ReportError(nullptr, label, false, NoObject,
                                   QStringLiteral("Object variable or With block variable not set"));
    return t;
}

} // namespace

bool RunnerLookup::SendGetPagerGroup(RunnerLookupTarget* target)
{
    RunnerLookupTarget* t = TargetOrReport(target, QStringLiteral("SendGetPagerGroup : "));
    if (!t)
        return false;
    const QString sql = QS::RoomByJobType(Globals::Session.JobChoiceLookupCode,
                                          Globals::Session.JobChoiceRoomNo, TimeKeyFor(*t));
    Module_Common::WriteLog(sql);
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(sql, rs, err)) {
        SelectFoundRunner(*t, rs);
        return true;
    }
    Module_Common::ShowPlainBox(QStringLiteral("No Runner is assigned for this job!"));
    t->SelectOrAddRunner(QString());
    return false;
}

bool RunnerLookup::SendGetPagerGroupByJobCode(RunnerLookupTarget* target)
{
    RunnerLookupTarget* t = TargetOrReport(target, QStringLiteral("SendGetPagerGroupByJobCode : "));
    if (!t)
        return false;
    const QString sql =
        QS::RoomByJobCode(Globals::Session.JobChoiceCode, Globals::Session.JobChoiceRoomNo, TimeKeyFor(*t));
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(sql, rs, err)) {
        SelectFoundRunner(*t, rs);
        return true;
    }
    return SendGetPagerGroup(t);
}

qint16 RunnerLookup::SendGetPagerGroupByLocation(RunnerLookupTarget* target)
{
    RunnerLookupTarget* t = TargetOrReport(target, QStringLiteral("SendGetPagerGroupByLocation : "));
    if (!t)
        return 0;
    const QString timeKey = TimeKeyFor(*t);
    QString sql;
    if (Globals::Workstation.ExpireLocationByRoom) {
        // By the location alone: the ticked location on the single-list window, the floor on
        // the tabbed one.
        const QString key =
            t->IsSingleListForm() ? t->SelectedLocationId().trimmed() : t->FloorText().trimmed();
        sql = QS::LocationByKey(key, timeKey);
    } else {
        // By job code and floor, in schedule mode as well (by the scheduled time).
        sql = QS::LocationByCodeAndFloor(Globals::Session.JobChoiceCode, t->FloorText().trimmed(), timeKey);
    }
    Module_Common::WriteLog(sql);
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(sql, rs, err))
        return 0;
    SelectFoundRunner(*t, rs);
    return 1;
}
