#pragma once
// The call-center server stand-in's scheduler: it reads the recurring schedules of tbPM (which
// the client's scheduler window writes) and raises their jobs into tbJobMasterSchedule, where
// the main window's scheduled-job list reads them.
//
// A schedule is due when it is active (status 1), its NextRun has come (NextRun <= now) and it
// has not expired (Expire later than now). Each due schedule gives one scheduled job at its
// NextRun, for its job code at its location (a guest room: the room's extension, guest and
// guest code; a common area: the area's name and the guest code "CommonArea"), numbered from
// CounterJob as the client numbers its jobs. Its LastRun becomes that NextRun and its NextRun
// moves on by one interval. A schedule several intervals behind is raised once per run.
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace StandinSchedules {

// The added-by of the jobs the scheduler raises.
inline const QString kRaisedBy = QStringLiteral("Scheduler");

// The run after `run` for an interval of tbPM ("Daily", "Weekly", "BiWeekly", "Monthly",
// "Quarterly", "HalfYearly", "Yearly"; any case); an invalid QDateTime for another text.
QDateTime NextRunAfter(const QDateTime& run, const QString& interval);

// Raises the due schedules on db, all in one transaction: the number of jobs raised, or -1
// after a failure (reported, nothing written). A due schedule with an interval that is not
// known is left alone (and logged through the error reporter).
int RaiseDueSchedules(QSqlDatabase& db, const QDateTime& now);

// A look at a run between its steps, on the run's thread (a test's: two runs at once in a chosen
// order): Begin just before the run begins its transaction, Read once it has read the schedules.
// None unless set; set it while no run is going.
enum class RunStep { Begin, Read };
void SetRunHook(std::function<void(RunStep)> hook);

// A runner over its own connection to the call-center database (an SQLite file or an ODBC data
// source, as StandinDb::OpenExecutor): each call raises the schedules due at the moment it is
// given. On failure an empty function and *error set.
using ScheduleRunner = std::function<int(const QDateTime& now)>;
ScheduleRunner OpenScheduleRunner(bool odbc, const QString& source, QString* error = nullptr);

} // namespace StandinSchedules
