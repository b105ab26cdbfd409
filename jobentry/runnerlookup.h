#pragma once
// The runner lookups over the call paths: the level-0 runner of a guest room by room and job
// type, or by room and job code (falling back to the job type), and of a common area by
// location. They read the database directly, by the job choice of the given job-entry window,
// and put the result into that window (serverlink/runnerlookuptarget.h). The first two return true
// when a runner was selected (the callers need not look); the location lookup returns 1 for a
// runner selected, else 0.
// A read that failed proposes no runner: the runner box is emptied (never the runner of the next
// road, nor a pager without its divert), the operator is told, and *unread (when given) is set.
#include <QtGlobal>

class RunnerLookupTarget;

namespace Module_Common {
class ReadResult;
class Recordset;
}

namespace RunnerLookup {

bool SendGetPagerGroup(RunnerLookupTarget& target, bool* unread = nullptr);
bool SendGetPagerGroupByJobCode(RunnerLookupTarget& target, bool* unread = nullptr);
qint16 SendGetPagerGroupByLocation(RunnerLookupTarget& target, bool* unread = nullptr);
// A read of a runner lookup failed: no runner is proposed and the operator is told why.
void TellRunnerUnread(RunnerLookupTarget& target, const QString& why);
// A read of the runner's road: its rows when it was read; when it failed, null, told as
// TellRunnerUnread tells it and *unread set.
Module_Common::Recordset* RunnerRows(Module_Common::ReadResult& read, RunnerLookupTarget& target, bool* unread);

} // namespace RunnerLookup
