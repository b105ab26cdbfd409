// The runner lookups over the call paths. They read the main database directly (nothing goes
// to the server), find the level-0 pager whose daily window holds the time of
// day (the scheduled time in schedule mode), replace a diverted pager by its divert (one step)
// and select the runner in the job-entry window's runner combo.
#include "jobentry/runnerlookup.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/readresult.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "serverlink/querystatements.h"
#include "serverlink/runnerlookuptarget.h"

#include <optional>

namespace QS = QueryStatements;

namespace {

// What a runner lookup that could not read names as not read (its box, TellRunnerUnread).
QString RunnerUnreadWhat() { return Module_Main::CaptionText(2160, QStringLiteral("The runner of the job")); }

QString TimeKeyFor(const RunnerLookupTarget& target)
{
    return QS::TimeKey(target.IsScheduleMode() ? target.ScheduledTime() : Clock::Now().time());
}

// The result step, once a path statement returned a row (pager, calling number, name). False
// when the pager's divert could not be read (told: the pager without its divert is not proposed).
bool SelectFoundRunner(RunnerLookupTarget& target, const Module_Common::Recordset& path, bool* unread)
{
    const QString pager = path.Text(0).trimmed();
    Module_Common::ReadResult read = Module_Common::ReadRows(QS::Divert(pager));
    Module_Common::Recordset* divert = RunnerLookup::RunnerRows(read, target, unread);
    if (!divert)
        return false;
    QString entry;
    if (!divert->IsEOF()) {
        target.SetDivertCaption(QStringLiteral("Diverted from: ") + pager);
        entry = QS::RunnerEntry(divert->Text(2), divert->Text(1), divert->Text(0));
    } else {
        target.SetDivertCaption(QString());
        entry = QS::RunnerEntry(path.Text(2), path.Text(1), path.Text(0));
    }
    target.SelectOrAddRunner(entry);
    return true;
}

// Reads a call path: a runner selected from its first row (true), the read failed (false, told),
// or no row (no value: the next road is tried).
std::optional<bool> RunnerOfPath(const QString& sql, RunnerLookupTarget& target, bool* unread)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = RunnerLookup::RunnerRows(read, target, unread);
    if (!rs)
        return false;
    if (rs->IsEOF())
        return std::nullopt;
    return SelectFoundRunner(target, *rs, unread);
}

} // namespace

Module_Common::Recordset* RunnerLookup::RunnerRows(Module_Common::ReadResult& read, RunnerLookupTarget& target,
                                                  bool* unread)
{
    Module_Common::Recordset* rows = read.Rows();
    if (rows)
        return rows;
    read.Told(RunnerUnreadWhat());
    TellRunnerUnread(target, read.Why());
    if (unread)
        *unread = true;
    return nullptr;
}

void RunnerLookup::TellRunnerUnread(RunnerLookupTarget& target, const QString& why)
{
    target.SetDivertCaption(QString());
    target.SelectOrAddRunner(QString()); // no runner proposed: none is chosen
    Module_Common::ShowErrorBox(
        Module_Main::CaptionText(1403, QStringLiteral("The runner of the job could not be looked up: %1. No runner was "
                                                      "proposed: choose the job again once the database answers, or "
                                                      "choose a runner from the list."))
            .arg(why));
}

bool RunnerLookup::SendGetPagerGroup(RunnerLookupTarget& t, bool* unread)
{
    const QString sql = QS::RoomByJobType(t.Choice().lookupCode, t.Choice().room, TimeKeyFor(t));
    Module_Common::WriteLog(sql);
    if (const std::optional<bool> found = RunnerOfPath(sql, t, unread))
        return *found;
    Module_Common::ShowPlainBox(Module_Main::CaptionText(1989, QStringLiteral("No Runner is assigned for this job!")));
    t.SelectOrAddRunner(QString()); // none is chosen
    return false;
}

bool RunnerLookup::SendGetPagerGroupByJobCode(RunnerLookupTarget& t, bool* unread)
{
    const QString sql = QS::RoomByJobCode(t.Choice().code, t.Choice().room, TimeKeyFor(t));
    if (const std::optional<bool> found = RunnerOfPath(sql, t, unread))
        return *found;
    return SendGetPagerGroup(t, unread);
}

qint16 RunnerLookup::SendGetPagerGroupByLocation(RunnerLookupTarget& t, bool* unread)
{
    const QString timeKey = TimeKeyFor(t);
    QString sql;
    if (Globals::Workstation.ExpireLocationByRoom) {
        // By the location alone: the ticked location on the single-list window, the floor on
        // the tabbed one.
        const QString key = t.IsSingleListForm() ? t.SelectedLocationId().trimmed() : t.FloorText().trimmed();
        sql = QS::LocationByKey(key, timeKey);
    } else {
        // By job code and floor, in schedule mode as well (by the scheduled time).
        sql = QS::LocationByCodeAndFloor(t.Choice().code, t.FloorText().trimmed(), timeKey);
    }
    Module_Common::WriteLog(sql);
    return RunnerOfPath(sql, t, unread).value_or(false) ? 1 : 0;
}
