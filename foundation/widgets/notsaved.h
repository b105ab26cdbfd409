#pragma once
// A change the database refused, told to the person at the window: one error box over the
// window saying that nothing was saved and why, and the usual line in the daily log.
#include "foundation/editorstatements.h"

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

// The check that a listed row is still stored: keySql reads its key alone (e.g. "select ID from
// tbX where ID = 5"), key is what it gave when the row was listed.
RowsSeen RowStillThere(const QString& keySql, const QString& key, const QString& table = QString());

// A change of rows another station may have changed meanwhile: runs the statements in one
// transaction after checking, inside it, that every guard's rows are still those seen (see
// ExecTransactionIfUnchanged). True when it ran. Otherwise one box over the window, and the log
// line under the label: a row that is gone is named as deleted at another station ("<what> no
// longer exists"), other changes as ChangedElsewhereText names them (a row by its fields, " / " between),
// a refusal of the database as ReportNotSaved says it; *changed (when given) tells the first two
// from the third, so the window reloads its list.
bool SaveUnlessChanged(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                       const QStringList& statements, const QString& what, bool* changed = nullptr);

} // namespace Module_Common
