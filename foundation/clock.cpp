/*
 * Gives the current time from the machine's clock, a pinned moment or the machine's clock plus an
 * offset; the mode, pinned moment and offset are shared by the whole process, without locking.
 */
#include "foundation/clock.h"

namespace Clock {
namespace {
enum class Mode { System, Fixed, Shifted };
Mode g_mode = Mode::System;
QDateTime g_fixed;
qint64 g_shiftMs = 0;
} // namespace

QDateTime Now()
{
    switch (g_mode) {
    case Mode::Fixed: return g_fixed;
    case Mode::Shifted: return QDateTime::currentDateTime().addMSecs(g_shiftMs);
    case Mode::System: break;
    }
    return QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

void SetFixed(const QDateTime& when)
{
    g_mode = Mode::Fixed;
    g_fixed = when;
}

void SetRunningFrom(const QDateTime& when)
{
    g_mode = Mode::Shifted;
    g_shiftMs = QDateTime::currentDateTime().msecsTo(when);
}

void Advance(qint64 seconds)
{
    if (g_mode == Mode::Fixed)
        g_fixed = g_fixed.addSecs(seconds);
    else {
        // From System mode the offset starts at 0, so Advance(60) on an untouched clock gives
        // 60000 ms.
        g_mode = Mode::Shifted;
        g_shiftMs += seconds * 1000;
    }
}

void Reset()
{
    g_mode = Mode::System;
    g_shiftMs = 0;
}

} // namespace Clock
