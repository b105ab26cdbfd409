// The lists a window reads to offer its choices, read again by its next command while they failed.
#include "reports/listreads.h"

#include "foundation/captions.h"
#include "foundation/widgets/msgbox.h"

#include <QCoreApplication>
#include <QTimer>

namespace Reports {

void TellWhenShown(QWidget* window, Module_Common::ReadResult& read, const QString& what, const QString& kept)
{
    const QString text = read.FailureText(what, kept);
    read.Told();
    const QPointer<QWidget> over(window);
    QTimer::singleShot(0, QCoreApplication::instance(), [text, over] { Module_Common::ShowErrorBox(text, over); });
}

void ListReads::Add(const QString& what, const QString& sql, Fill fill)
{
    lists_.append(List{what, sql, std::move(fill), false});
}

QString ListReads::ReadOne(List& list)
{
    Module_Common::ReadResult read = reader_(list.sql);
    Module_Common::Recordset* rows = read.Rows();
    list.read = rows != nullptr;
    if (!rows) {
        const QString text = read.FailureText(list.what, KeptText());
        read.Told();
        return text;
    }
    if (rows->IsOpen() && rows->RecordCount() > 0)
        rows->MoveFirst();
    list.fill(*rows);
    return QString();
}

bool ListReads::ReadAll()
{
    bool all = true;
    for (List& list : lists_) {
        const QString failed = ReadOne(list);
        if (failed.isEmpty())
            continue;
        all = false;
        const QPointer<QWidget> over(window_);
        QTimer::singleShot(0, QCoreApplication::instance(), [failed, over] { Module_Common::ShowErrorBox(failed, over); });
    }
    return all;
}

bool ListReads::ReadBeforeCommand()
{
    QStringList readNow;
    QStringList failures;
    for (List& list : lists_) {
        if (list.read)
            continue;
        const QString failed = ReadOne(list);
        if (failed.isEmpty())
            readNow << list.what;
        else
            failures << failed;
    }
    if (!failures.isEmpty()) {
        Module_Common::ShowErrorBox(failures.join(QLatin1Char('\n')), window_);
        return false;
    }
    if (!readNow.isEmpty()) {
        Module_Common::ShowInfoBox(ReadNowText(readNow), window_);
        return false;
    }
    return true;
}

bool ListReads::ReadNow(const QString& what)
{
    for (List& list : lists_) {
        if (list.what != what)
            continue;
        const QString failed = ReadOne(list);
        if (!failed.isEmpty())
            Module_Common::ShowErrorBox(failed, window_);
        return failed.isEmpty();
    }
    return false;
}

bool ListReads::Read(const QString& what) const
{
    for (const List& list : lists_)
        if (list.what == what)
            return list.read;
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
