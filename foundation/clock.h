#pragma once
// The one clock of the program. Call paths, count-downs, log file names and the day
// roll-over all read the time through it, so tests can pin or shift it.
#include <QDateTime>

namespace Clock {

QDateTime Now();
QDate Today();
// Pins the clock at a fixed moment (it no longer moves).
void SetFixed(const QDateTime& when);
// Lets the clock run, shifted so that it reads `when` now.
void SetRunningFrom(const QDateTime& when);
// Moves a pinned or shifted clock forward (or back) by the given seconds.
void Advance(qint64 seconds);
// Back to the machine's time.
void Reset();

} // namespace Clock
