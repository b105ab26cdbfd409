#include "foundation/widgets/notsaved.h"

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

} // namespace Module_Common
