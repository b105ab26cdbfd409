#include "foundation/widgets/notsaved.h"

#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/widgets/msgbox.h"

#include <QWidget>

namespace Module_Common {

namespace {
const QString kSeparator = QStringLiteral(" : ");
} // namespace

QString NotSavedReason(const QString& errText)
{
    QString text = HasError() ? CurrentError().description : errText;
    // ExecTransaction's failures read "<statement> : <description>": the part after the last
    // separator is the database's own words (a typed value in the statement may hold one too).
    const qsizetype at = text.lastIndexOf(kSeparator);
    if (at >= 0)
        text = text.mid(at + kSeparator.size());
    return text.trimmed();
}

QString NotSavedText(const QString& reason)
{
    const QString head = QStringLiteral("Nothing was saved.");
    return reason.isEmpty() ? head : head + QLatin1Char('\n') + reason;
}

void ReportNotSaved(QWidget* window, const QString& label, const QString& errText)
{
    const QString reason = NotSavedReason(errText);
    if (HasError())
        ReportError(window, label, false);
    else
        ReportError(window, label, false, ErrNo::Database, errText);
    ShowErrorBox(NotSavedText(reason), window);
}

void ReportNotSaved(QWidget* window, const QString& label, qint32 number, const QString& reason)
{
    ReportError(window, label, false, number, reason);
    ShowErrorBox(NotSavedText(reason), window);
}

RowsSeen RowStillThere(const QString& keySql, const QString& key, const QString& table)
{
    return RowsSeen{keySql, {key.trimmed()}, table};
}

bool SaveUnlessChanged(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                       const QStringList& statements, const QString& what, bool* changed)
{
    if (changed)
        *changed = false;
    QString err;
    RowsChange change;
    if (ExecTransactionIfUnchanged(guards, statements, err, &change))
        return true;
    if (!change.Changed()) {
        ReportNotSaved(window, label, err);
        return false;
    }
    if (changed)
        *changed = true;
    const QString reload =
        QStringLiteral("The list now shows the stored rows: choose the row again to make your change.");
    const bool gone = change.added.isEmpty() && !change.gone.isEmpty() &&
                      change.gone.size() == guards.at(change.guard).rows.size();
    const QString text =
        gone ? what +
                   QStringLiteral(" no longer exists: it was deleted at another station since the list was "
                                  "loaded.\r\nNothing was saved. ") +
                   reload
             : ChangedElsewhereText(
                   what, change, [](const QStringList& f) { return f.join(QStringLiteral(" / ")); }, reload);
    ClearError();
    ReportError(window, label, false, ErrNo::Database, text);
    ShowErrorBox(text, window);
    return false;
}

} // namespace Module_Common
