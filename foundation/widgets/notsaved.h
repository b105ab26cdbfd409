#pragma once
// A change the database refused, told to the person at the window: one error box over the
// window saying that nothing was saved and why, and the usual line in the daily log.
#include <QString>

class QWidget;

namespace Module_Common {

// The reason a box gives for a failed change: the database's description of the current error
// (or of errText when given), without the statement it refused ("<statement> : <description>").
QString NotSavedReason(const QString& errText = QString());
// The box's text: "Nothing was saved." and, on the next line, the reason when there is one.
QString NotSavedText(const QString& reason);
// Reports the current error under the label (one log line, as ReportError), then shows the box
// over the window. errText: the failure text when no current error is set (ExecTransaction's).
void ReportNotSaved(QWidget* window, const QString& label, const QString& errText = QString());
// The same for a change refused before it reached the database: the number and reason are the
// error's, the reason is also the box's.
void ReportNotSaved(QWidget* window, const QString& label, qint32 number, const QString& reason);

} // namespace Module_Common
