#pragma once
// The reads of a window that failed (another station's lock held past the wait, an outage): each
// was told with what the window keeps, and is made again before the window's next command, so a
// command never acts on what could not be read and the window catches up without being opened
// again.
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QWidget;

namespace Module_Common {
class Recordset;
}

namespace RoutingWindowUtil {

// What a window keeps when a read failed, for its box: before a command (the command did nothing),
// or as it loads or reloads (shown: the list or box showed rows before), and that the next command
// reads it again first.
QString KeptText(bool command, bool shown);

class PendingReads {
public:
    // The read named `name` failed (and was told): `again` makes it again before the next command
    // (command true) or the window's next reload (false), telling its own failure; true when it then
    // succeeded (the read is then no longer left).
    void Failed(const QString& name, std::function<bool(bool command)> again);
    // The read named `name` succeeded: nothing of it is left to make again.
    void Succeeded(const QString& name);
    // Makes every read left again, in the order they failed; true when none is left (a read that
    // fails again stays, and the command does nothing).
    bool ReadAgain(bool command);

    // A read of the window named `name`: fill gets its rows when it succeeded. One that failed is
    // told over the window (what could not be read, what it keeps: KeptText(command, shown), or kept
    // when given) and made again by again(command) before the next command. True when it was read.
    bool Read(QWidget* window, const QString& name, const QString& sql, const QString& what, bool shown,
              bool command, const std::function<void(Module_Common::Recordset& rows)>& fill,
              std::function<bool(bool command)> again, const QString& kept = QString());

private:
    QList<QPair<QString, std::function<bool(bool command)>>> reads_;
};

} // namespace RoutingWindowUtil
