/*
 * Holds the failure being handled, one for each thread, and turns it into a log line and, on
 * request, a box. SetError stores number and description; ReportError copies them, passes the box
 * text to the installed hook, appends the log line to the day's file and clears the error. The two
 * hooks are shared by the whole process, unlike the error.
 */
#include "foundation/errors.h"

#include "foundation/clock.h"
#include "foundation/programfolder.h"

#include <QDir>
#include <QFile>
#include <QObject>

namespace Module_Common {
namespace {
// Each thread has its own current error: a report read on a thread of its own sets and reads
// its errors there, without touching those of the program's windows.
thread_local ErrorInfo g_current;
// A flag of its own, since number 0 with an empty description can be set as an error too.
thread_local bool g_hasError = false;

// Function-local, so a presenter installed while static objects are built is never lost.
BoxHook& ErrorHook()
{
    static BoxHook hook;
    return hook;
}

BoxHook& InfoHook()
{
    static BoxHook hook;
    return hook;
}

QString WindowName(const QObject* window)
{
    if (!window)
        return QString();
    return window->objectName();
}
} // namespace

void SetError(qint32 number, const QString& description)
{
    g_current.number = number;
    g_current.description = description;
    g_hasError = true;
}

ErrorInfo CurrentError() { return g_current; }

void ClearError()
{
    g_current = ErrorInfo{};
    g_hasError = false;
}

bool HasError() { return g_hasError; }

void SetErrorBoxHook(BoxHook hook) { ErrorHook() = std::move(hook); }
void SetInfoBoxHook(BoxHook hook) { InfoHook() = std::move(hook); }

void ShowErrorThroughHook(const QString& text)
{
    if (ErrorHook())
        ErrorHook()(text);
}

void ShowInfoThroughHook(const QString& text)
{
    if (InfoHook())
        InfoHook()(text);
}

QString ErrorLogText(const QString& windowName, const QString& label, const ErrorInfo& err)
{
    const QString name = windowName.isEmpty() ? QStringLiteral("***") : windowName;
    QString text;
    // The name is padded or cut to 25 characters so that the labels line up: without a window it
    // is "***" and 22 blanks.
    ConcatParts(text, {QStringLiteral("   "), name.leftJustified(25, QLatin1Char(' '), true),
                       QStringLiteral("\t"), label, QStringLiteral("\t"), QString::number(err.number),
                       QStringLiteral("-"), err.description});
    return text;
}

QString ErrorBoxText(const QString& windowName, const QString& label, const ErrorInfo& err)
{
    // Window "Main", label "Save" and number 53 give "Main::Save", a line break, then the
    // description and " - 53".
    QString text;
    if (!windowName.isEmpty())
        text += windowName + QStringLiteral("::");
    if (!label.isEmpty())
        text += label + QStringLiteral("\r\n");
    text += err.description + QStringLiteral(" - ") + QString::number(err.number);
    return text;
}

void ReportError(const QObject* window, const QString& label, bool showBox)
{
    // A copy, because the hook runs code of its own that may set or clear this thread's error; the
    // log line still tells the failure the box showed.
    const ErrorInfo err = g_current;
    const QString name = WindowName(window);
    if (showBox)
        ShowErrorThroughHook(ErrorBoxText(name, label, err));
    WriteLog(ErrorLogText(name, label, err));
    ClearError();
}

void ReportError(const QObject* window, const QString& label, bool showBox, qint32 number,
                 const QString& description)
{
    SetError(number, description);
    ReportError(window, label, showBox);
}

QString DailyLogPath(const QDate& day)
{
    return Module_Main::InProgramFolder(QStringLiteral("Log/RUV-") +
                                        day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log"));
}

void WriteLog(const QString& text)
{
    // Read once, so that around midnight the line's time and the file's date come from the same
    // moment.
    const QDateTime now = Clock::Now();
    QDir().mkpath(Module_Main::InProgramFolder(QStringLiteral("Log")));
    QFile file(DailyLogPath(now.date()));
    // Not reported: ReportError writes to this log, so a report from here would call WriteLog
    // again without end.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString line =
        now.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text + QStringLiteral("\r\n");
    file.write(line.toUtf8());
}

qint32 ConcatParts(QString& target, const QVariantList& parts)
{
    qsizetype total = 0;
    for (const QVariant& p : parts)
        total += p.toString().size();
    target.reserve(target.size() + total);
    for (const QVariant& p : parts)
        target += p.toString();
    return static_cast<qint32>(total);
}

} // namespace Module_Common
