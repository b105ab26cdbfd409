// The reads of one step of a window, told in one box.
#include "foundation/widgets/windowreads.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/widgets/msgbox.h"

#include <QWidget>

#include <algorithm>

#include <utility>

namespace Module_Common {

WindowReads::WindowReads(QWidget* window, QString kept) : window_(window), kept_(std::move(kept)) {}

WindowReads::~WindowReads()
{
    if (!told_)
        Tell();
}

bool WindowReads::Read(const QString& sql, const QString& what, const std::function<void(Recordset& rows)>& fill)
{
    if (givenUp_) {
        if (!unread_.contains(what))
            unread_ << what;
        return false;
    }
    ReadResult read = ReadRows(sql);
    if (Recordset* rows = read.Rows()) {
        if (fill)
            fill(*rows);
        return true;
    }
    read.Told(what); // told with the step's other failures
    if (!first_)
        first_ = read.Outcome();
    if (!unread_.contains(what))
        unread_ << what;
    // Another read of the step would wait for the same lock, or for a database that is gone.
    givenUp_ = read.Unreachable() || IsLockWaitText(read.Outcome().errText);
    return false;
}

QString WindowReads::Why() const { return first_ ? ReadFailedWhy(*first_) : QString(); }

QString WindowReads::FailureText() const
{
    if (!first_)
        return QString();
    // "The properties, the case groups could not be read: ..."
    QString what = unread_.join(QStringLiteral(", "));
    if (!what.isEmpty())
        what[0] = what.at(0).toUpper();
    return ReadFailedText(*first_, what, kept_);
}

void WindowReads::Tell()
{
    told_ = true;
    if (!first_)
        return;
    ShowErrorBox(FailureText(), window_ ? window_->window() : nullptr);
}

void ReadsLeft::Failed(const QString& name, std::function<bool(bool command)> again)
{
    for (auto& read : reads_)
        if (read.first == name) {
            read.second = std::move(again);
            return;
        }
    reads_.append({name, std::move(again)});
}

void ReadsLeft::Succeeded(const QString& name)
{
    reads_.removeIf([&name](const auto& read) { return read.first == name; });
}

bool ReadsLeft::Left(const QString& name) const
{
    return std::any_of(reads_.cbegin(), reads_.cend(), [&name](const auto& read) { return read.first == name; });
}

bool ReadsLeft::ReadAgain(bool command)
{
    // A read made again marks itself (Succeeded or Failed): the list is walked on a copy.
    const QList<QPair<QString, std::function<bool(bool command)>>> left = reads_;
    for (const auto& [name, again] : left) {
        if (!Left(name))
            continue;
        if (!again(command))
            return false;
        Succeeded(name);
    }
    return reads_.isEmpty();
}

QString ListKeptText()
{
    return Module_Main::CaptionText(1400, QStringLiteral("The list shows the rows as last read."));
}

QString ListsKeptText()
{
    return Module_Main::CaptionText(1401, QStringLiteral("The lists show the rows as last read."));
}

} // namespace Module_Common
