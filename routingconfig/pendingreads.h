#pragma once
// The reads of a window that failed (another station's lock held past the wait, an outage): each
// was told with what the window keeps, and is made again before the window's next command, so a
// command never acts on what could not be read and the window catches up without being opened
// again.
#include "foundation/readresult.h"
#include "foundation/widgets/windowreads.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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
// The same for several lists not read together.
QString KeptAllText(bool command, bool shown);
// The lists a box names, as one subject: "The schedules, the job codes and the rooms".
using Module_Common::NamedLists;

// The reads from `from` on, none of them made once one failed: the lists they fill as one subject
// (NamedLists) and what the window keeps meanwhile (KeptText or KeptAllText). Read is any kind
// with `what` and `shown` as ListRead has them.
template <typename Read>
QPair<QString, QString> NotRead(const QList<Read>& reads, qsizetype from, bool command)
{
    QStringList whats;
    bool shown = false;
    for (qsizetype j = from; j < reads.size(); ++j) {
        // Two lists of one name (the attendants of two tabs) are named once.
        if (!whats.contains(reads.at(j).what))
            whats << reads.at(j).what;
        shown = shown || reads.at(j).shown;
    }
    return {NamedLists(whats), whats.size() > 1 ? KeptAllText(command, shown) : KeptText(command, shown)};
}

// One read of a window's reads made together (PendingReads::ReadAll): its statement, what its box
// calls the list it fills, whether the list shows entries read before, and what it does with the
// rows once read. A statement that hangs on what a read before it filled (the list of the property
// the properties' box then shows) is made by sqlNow as it is read, in place of sql; an empty one
// reads nothing and fills the list from no rows (a closed set).
struct ListRead {
    QString sql;
    QString what;
    bool shown = false;
    std::function<void(Module_Common::Recordset& rows)> fill;
    std::function<QString()> sqlNow = {};
};

// Failed, Succeeded and ReadAgain as every window's reads left have them (Module_Common::ReadsLeft).
class PendingReads : public Module_Common::ReadsLeft {
public:
    // A read of the window named `name`: fill gets its rows when it succeeded. One that failed is
    // told over the window (what could not be read, what it keeps: KeptText(command, shown), or kept
    // when given) and made again by again(command) before the next command. True when it was read.
    bool Read(QWidget* window, const QString& name, const QString& sql, const QString& what, bool shown,
              bool command, const std::function<void(Module_Common::Recordset& rows)>& fill,
              std::function<bool(bool command)> again, const QString& kept = QString());

    // The reads of a window made together as one (its load: every list it fills), in order. The
    // first that fails ends them (each after it would wait as long for the same lock): one box over
    // the window names that list and every list after it, none of them read, says why and what the
    // window keeps, and those not read (from the one that failed on) are made again, as `name`,
    // before the next command (or the window's next reload); the lists read before it are not read
    // again. reads(command) gives them as they stand when they are made, always the same lists in the
    // same order. Made again (or before a command), the lists they fill keep what the person chose in
    // them by its key (Module_Common::ListChoice). True when all were read.
    bool ReadAll(QWidget* window, const QString& name, std::function<QList<ListRead>(bool command)> reads,
                 bool command);
    // One such read on its own (a list reloaded after a save, a choice that fills a box), as `name`.
    bool ReadOne(QWidget* window, const QString& name, std::function<ListRead(bool command)> read, bool command);

private:
    // ReadAll from the read `from` on; `again`: a read made again, which keeps what the person chose
    // in the window's lists.
    bool ReadGroup(QWidget* window, const QString& name, std::function<QList<ListRead>(bool command)> reads,
                   bool command, bool again, qsizetype from = 0);
};

} // namespace RoutingWindowUtil
