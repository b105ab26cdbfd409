#pragma once
// The runner lookups over the call paths: the level-0 runner of a guest room by room and job
// type, or by room and job code (falling back to the job type), and of a common area by
// location. They read the database directly and put the result into the given job-entry
// window, else the shared one (serverlink/runnerlookuptarget.h). The first two return true
// when a runner was selected (the callers need not look); the location lookup returns 1 for a
// runner selected, else 0.
#include <QtGlobal>

class RunnerLookupTarget;

namespace RunnerLookup {

bool SendGetPagerGroup(RunnerLookupTarget* target = nullptr);
bool SendGetPagerGroupByJobCode(RunnerLookupTarget* target = nullptr);
qint16 SendGetPagerGroupByLocation(RunnerLookupTarget* target = nullptr);

} // namespace RunnerLookup
