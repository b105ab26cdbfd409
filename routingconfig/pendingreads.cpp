#include "routingconfig/pendingreads.h"

#include "foundation/captions.h"
#include "foundation/readresult.h"
#include "foundation/recordset.h"
#include "foundation/widgets/listutil.h"

#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <utility>

namespace RoutingWindowUtil {

QString KeptText(bool command, bool shown)
{
    if (command)
        return Module_Main::CaptionText(1310, QStringLiteral("Nothing was saved; the window keeps what it showed and what you typed, and the same command reads again first."));
    return shown ? Module_Main::CaptionText(1311, QStringLiteral("It shows what it showed before, as last read; the next command reads it again first."))
                 : Module_Main::CaptionText(1312, QStringLiteral("It stays empty until it is read; the next command reads it again first."));
}

QString KeptAllText(bool command, bool shown)
{
    if (command)
        return KeptText(true, shown);
    return shown ? Module_Common::ListsShownKeptText()
                 : Module_Main::CaptionText(1943, QStringLiteral("They stay empty until they are read; the next command reads them again first."));
}

bool PendingReads::Read(QWidget* window, const QString& name, const QString& sql, const QString& what, bool shown,
                        bool command, const std::function<void(Module_Common::Recordset& rows)>& fill,
                        std::function<bool(bool command)> again, const QString& kept)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        read.Tell(window, what, kept.isEmpty() ? KeptText(command, shown) : kept);
        Failed(name, std::move(again));
        return false;
    }
    fill(*rs);
    Succeeded(name);
    return true;
}

bool PendingReads::ReadAll(QWidget* window, const QString& name,
                           std::function<QList<ListRead>(bool command)> reads, bool command)
{
    return ReadGroup(window, name, std::move(reads), command, command);
}

bool PendingReads::ReadGroup(QWidget* window, const QString& name,
                             std::function<QList<ListRead>(bool command)> reads, bool command, bool again,
                             qsizetype from)
{
    // A read made again keeps what the person chose meanwhile in the lists it fills: the row clicked
    // (and what was typed for it) is the row the command acts on, the rows ticked stay ticked. Only a
    // list the read filled again gets its choice back; one it did not touch keeps its own as it is.
    QStringList dropped;
    const auto fill = [window, again, &dropped](const ListRead& list, Module_Common::Recordset& rows) {
        std::optional<Module_Common::ChoicesKept> chosen;
        if (again && window)
            chosen.emplace(window);
        list.fill(rows);
        if (chosen)
            dropped << chosen->Restore();
    };
    // A row chosen that a list read again no longer holds is told; a command then does nothing.
    const auto tellDropped = [window, command, &dropped] {
        Module_Common::TellChoicesDropped(window, dropped, command);
        return dropped.isEmpty() || !command;
    };
    const QList<ListRead> all = reads(command);
    for (qsizetype i = from; i < all.size(); ++i) {
        const QString sql = all.at(i).sqlNow ? all.at(i).sqlNow() : all.at(i).sql;
        if (sql.isEmpty()) {
            Module_Common::Recordset none;
            fill(all.at(i), none);
            continue;
        }
        Module_Common::ReadResult read = Module_Common::ReadRows(sql);
        Module_Common::Recordset* rs = read.Rows();
        if (rs) {
            fill(all.at(i), *rs);
            continue;
        }
        const auto [named, kept] = NotRead(all, i, command);
        tellDropped();
        read.Tell(window, named, kept);
        // Made again from the list that failed on: the lists read before it keep their rows, and
        // what the person chose in them is not touched.
        Failed(name, [this, window, name, reads = std::move(reads), i](bool command) {
            return ReadGroup(window, name, reads, command, true, i);
        });
        return false;
    }
    Succeeded(name);
    return tellDropped();
}

bool PendingReads::ReadOne(QWidget* window, const QString& name, std::function<ListRead(bool command)> read,
                           bool command)
{
    return ReadAll(
        window, name, [read = std::move(read)](bool again) { return QList<ListRead>{read(again)}; }, command);
}

} // namespace RoutingWindowUtil
