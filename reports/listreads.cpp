// The lists a window reads to offer its choices, read again by its next command while they failed.
#include "reports/listreads.h"

#include "foundation/captions.h"
#include "foundation/widgets/msgbox.h"

#include <QCoreApplication>
#include <QTimer>

namespace Reports {

namespace {

// The box of a failed read told, over the window once the event loop runs.
void ShowWhenShown(QWidget* window, const QString& text)
{
    // The window may be destroyed before the timer fires. The application is the timer's context,
    // so the message still comes up, and the QPointer is then null instead of dangling.
    const QPointer<QWidget> over(window);
    QTimer::singleShot(0, QCoreApplication::instance(), [text, over] { Module_Common::ShowErrorBox(text, over); });
}

} // namespace

void TellWhenShown(QWidget* window, Module_Common::ReadResult& read, const QString& what, const QString& kept)
{
    read.Told(what);
    ShowWhenShown(window, read.FailureText(what, kept));
}

// Only registers the list, marked as not read. The name is what messages show and what ReadNow and
// Read search by, so it should be unique within the window.
void ListReads::Add(const QString& what, const QString& sql, Fill fill)
{
    lists_.append(List{what, sql, std::move(fill), false});
}

// Returns nothing on success and the failed result otherwise, so each caller can word and show the
// failure its own way.
std::optional<Module_Common::ReadResult> ListReads::ReadOne(List& list)
{
    Module_Common::ReadResult read = reader_(list.sql);
    if (Take(list, read))
        return std::nullopt;
    return std::optional<Module_Common::ReadResult>(std::move(read));
}

bool ListReads::Take(List& list, Module_Common::ReadResult& read)
{
    Module_Common::Recordset* rows = read.Rows();
    // Null rows are the sign of a failure. fill is not called then, so the widget keeps what it
    // showed and the list stays due for another read.
    list.read = rows != nullptr;
    if (!rows)
        return false;
    if (rows->IsOpen() && rows->RecordCount() > 0)
        rows->MoveFirst();
    // Called for an empty result too, so the filler can clear entries that no longer exist.
    list.fill(*rows);
    return true;
}

QString ListReads::NotReadText(Module_Common::ReadResult& read, qsizetype from) const
{
    QStringList whats;
    // Callers stop at the first failure, so unread lists after it are named along with it, each
    // name once. With two unread lists, a failure at index 0 names both and takes the plural text;
    // a failure at index 1 names only the second.
    for (qsizetype i = from; i < lists_.size(); ++i)
        if (!lists_.at(i).read && !whats.contains(lists_.at(i).what))
            whats << lists_.at(i).what;
    read.Told(Module_Common::NamedLists(whats));
    return read.FailureText(Module_Common::NamedLists(whats),
                            whats.size() > 1 ? Module_Common::ListsShownKeptText() : KeptText());
}

bool ListReads::ReadAll()
{
    // All marks are cleared before the first read, so that NotReadText also finds the lists that a
    // failure keeps from being reached.
    for (List& list : lists_)
        list.read = false;
    for (qsizetype i = 0; i < lists_.size(); ++i) {
        std::optional<Module_Common::ReadResult> failed = ReadOne(lists_[i]);
        if (!failed)
            continue;
        // The box is postponed because this can run while the window is still being built.
        ShowWhenShown(window_, NotReadText(*failed, i));
        return false;
    }
    return true;
}

void ListReads::ReadAllOnWorker(std::function<void(bool all)> done)
{
    QStringList sqls;
    for (List& list : lists_) {
        list.read = false;
        sqls << list.sql;
    }
    // With no statements no callback would come, so done is called at once.
    if (sqls.isEmpty()) {
        if (done)
            done(true);
        return;
    }
    Module_Common::PostReadsToStationWorker(
        sqls, window_, [this, done = std::move(done)](qsizetype i, Module_Common::ReadResult& read) {
            // The index of a statement is also the index of its list, so no list may be added
            // while these reads are under way. Success is reported with the last index, a failure
            // at the list that failed.
            const bool last = i == lists_.size() - 1;
            if (lists_.at(i).read) // read by a command while this read waited
                read.Told(lists_.at(i).what);
            else if (!Take(lists_[i], read)) {
                ShowWhenShown(window_, NotReadText(read, i));
                if (done)
                    done(false);
                return;
            }
            if (last && done)
                done(true);
        });
}

bool ListReads::ReadBeforeCommand()
{
    // True means every list had been read already. If one had to be read now, the command stops
    // even though the read worked: after a failed opening, the first Preview fills the lists and
    // the second shows the report.
    QStringList readNow;
    for (qsizetype i = 0; i < lists_.size(); ++i) {
        if (lists_.at(i).read)
            continue;
        std::optional<Module_Common::ReadResult> failed = ReadOne(lists_[i]);
        // Lists read earlier in this loop keep their mark, so the next command resumes at the one
        // that failed.
        if (failed) {
            Module_Common::ShowErrorBox(NotReadText(*failed, i), window_);
            return false;
        }
        readNow << lists_.at(i).what;
    }
    if (!readNow.isEmpty()) {
        Module_Common::ShowInfoBox(ReadNowText(readNow), window_);
        return false;
    }
    return true;
}

bool ListReads::ReadNow(const QString& what)
{
    // Reads the list even if it was read before. An unknown name returns false without a message.
    for (List& list : lists_) {
        if (list.what != what)
            continue;
        std::optional<Module_Common::ReadResult> failed = ReadOne(list);
        if (failed) {
            const QString text = failed->FailureText(list.what, KeptText());
            failed->Told(list.what);
            Module_Common::ShowErrorBox(text, window_);
        }
        return !failed;
    }
    return false;
}

bool ListReads::Read(const QString& what) const
{
    for (const List& list : lists_)
        if (list.what == what)
            return list.read;
    // An unknown name gives the same answer as a list not yet read.
    return false;
}

QString ListReads::JobTypesText() { return Module_Main::CaptionText(1378, QStringLiteral("The job types")); }

QString ListReads::KeptText()
{
    return Module_Main::CaptionText(1371, QStringLiteral("The list shows what it showed before; the window's next "
                                                         "command reads it again before it does anything."));
}

QString ListReads::ReadNowText(const QStringList& lists)
{
    return Module_Main::CaptionText(1372, QStringLiteral("%1: read now, and on view. Nothing was done this time: look "
                                                         "at your choices, then give the command again."))
        .arg(lists.join(QStringLiteral("; ")));
}

} // namespace Reports
