#include "routingconfig/pendingreads.h"

#include "foundation/captions.h"
#include "foundation/readresult.h"

#include <algorithm>
#include <utility>

namespace RoutingWindowUtil {

QString KeptText(bool command, bool shown)
{
    if (command)
        return Module_Main::CaptionText(1310, QStringLiteral("Nothing was saved; the window keeps what it showed and what you typed, and the same command reads again first."));
    return shown ? Module_Main::CaptionText(1311, QStringLiteral("It shows what it showed before, as last read; the next command reads it again first."))
                 : Module_Main::CaptionText(1312, QStringLiteral("It stays empty until it is read; the next command reads it again first."));
}

void PendingReads::Failed(const QString& name, std::function<bool(bool command)> again)
{
    for (auto& read : reads_)
        if (read.first == name) {
            read.second = std::move(again);
            return;
        }
    reads_.append({name, std::move(again)});
}

void PendingReads::Succeeded(const QString& name)
{
    reads_.removeIf([&name](const auto& read) { return read.first == name; });
}

bool PendingReads::ReadAgain(bool command)
{
    // A read made again marks itself (Succeeded or Failed): the list is walked on a copy.
    const QList<QPair<QString, std::function<bool(bool command)>>> left = reads_;
    for (const auto& [name, again] : left) {
        const bool pending = std::any_of(reads_.cbegin(), reads_.cend(), [&](const auto& read) { return read.first == name; });
        if (!pending)
            continue;
        if (!again(command))
            return false;
        Succeeded(name);
    }
    return reads_.isEmpty();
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

} // namespace RoutingWindowUtil
