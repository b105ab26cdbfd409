#pragma once
// The error reporter and the daily log.
//
// Failures never travel up the call chain: a procedure that fails sets the current error
// (SetError), hands it to ReportError with its window and label, and returns its failure
// value. ReportError writes one line to Log/RUV-yyyy-mm-dd.log, shows an error box only when
// asked, and clears the current error.
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QObject;

namespace Module_Common {

struct ErrorInfo {
    qint32 number = 0;
    QString description;
};

// Well-known error numbers, as the platform numbered them.
namespace ErrNo {
constexpr qint32 TypeMismatch = 13;
constexpr qint32 Overflow = 6;
constexpr qint32 FileNotFound = 53;
constexpr qint32 PathNotFound = 76;
constexpr qint32 InvalidArgument = 5;
constexpr qint32 Database = -2147467259; // the data provider's generic failure
} // namespace ErrNo

// The current error: the failure being handled.
void SetError(qint32 number, const QString& description);
ErrorInfo CurrentError();
void ClearError();
bool HasError();

// Reports the current error: one log line, an error box when showBox is true (the line is
// written after the box is closed), then clears the error. window may be null ("***").
void ReportError(const QObject* window, const QString& label, bool showBox);
// Sets the error and reports it in one step.
void ReportError(const QObject* window, const QString& label, bool showBox, qint32 number,
                 const QString& description);

// The boxes the core asks the operator to see. The core shows no window itself: the widgets
// library installs the presenters (its message boxes) when it is linked in; without a presenter
// the box is left out (the log line is still written). Passing an empty hook removes one.
using BoxHook = std::function<void(const QString& text)>;
void SetErrorBoxHook(BoxHook hook);
void SetInfoBoxHook(BoxHook hook);
// Hands the text to the installed presenter, if any.
void ShowErrorThroughHook(const QString& text);
void ShowInfoThroughHook(const QString& text);

// The two texts the reporter builds (exposed for tests and for the box).
QString ErrorLogText(const QString& windowName, const QString& label, const ErrorInfo& err);
QString ErrorBoxText(const QString& windowName, const QString& label, const ErrorInfo& err);

// Appends "hh:mm:ss text" as one CR LF line to the daily log; every failure is ignored.
void WriteLog(const QString& text);
// The daily log file for a date: <program folder>/Log/RUV-yyyy-mm-dd.log.
QString DailyLogPath(const QDate& day);

// Appends the parts, each taken as text, to target in one allocation; returns the number of
// characters appended.
qint32 ConcatParts(QString& target, const QVariantList& parts);

} // namespace Module_Common
