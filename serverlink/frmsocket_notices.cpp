// frmSocket: dispatching the server's notices (incoming calls, reminders, new jobs).
#include "serverlink/frmsocket.h"

#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"

#include <QListWidget>

// Empties the list of waiting notices on a timer tick and routes each by its first four
// characters. New jobs go to the newJobPopup_ callback, reminders and other job notices to the
// window stored here. Both targets must be set before a notice arrives; otherwise the handler
// reports an error and that notice is gone, as it has already left the list.
bool frmSocket::SetReminderFormHandle(QObject* f)
{
    noticeWindow_ = f;
    return true;
}

void frmSocket::Timer2_Timer()
{
    // The count is read again on each round, so notices added while a handler runs are handled in
    // the same tick, oldest position first.
    while (lstIncoming_->count() > 0) {
        // takeItem passes ownership to this code, hence the delete. Removing the item before
        // dispatch also keeps a nested tick from handling it twice.
        QListWidgetItem* item = lstIncoming_->takeItem(0);
        const QString text = item->text();
        delete item;
        // A text with any other header is dropped without a report.
        const QString header = text.left(4);
        if (header == QLatin1String("MSGW"))
            ShowNewJob(text);
        else if (header == QLatin1String("MSAL"))
            ShowReminder(text, 1);
        else if (header == QLatin1String("MNEW"))
            ShowReminder(text, 2);
    }
}

bool frmSocket::ShowNewJob(const QString& strTmp)
{
    clsMsgFmt msg;
    msg.SetMsg(strTmp);
    clsRSFormat rs;
    rs.InterprateString(msg.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    const QString room = rs.GetData(0, 0);
    const QString ext = rs.GetData(0, 1);
    // The table holds the name in field 2 and the code in field 3, but the callback takes the code
    // first.
    const QString guestCode = rs.GetData(0, 3);
    const QString guestName = rs.GetData(0, 2);
    if (!newJobPopup_) {
        Module_Common::ReportError(this, QStringLiteral("ShowNewJob : "), false, 91,
                                   QStringLiteral("No job-entry window to show the call in"));
        return false;
    }
    return newJobPopup_(room, ext, guestCode, guestName);
}

bool frmSocket::ShowReminder(const QString& strTmp, qint16 iType)
{
    clsMsgFmt msg;
    msg.SetMsg(strTmp);
    Module_Common::ClearError();
    const QString tab = QStringLiteral("\t");
    // The time is that of handling, not one carried in the notice.
    const QString when = Module_Common::FormatDate(Clock::Now(), QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"));
    QString line;
    // Doubled tabs leave empty columns: split at tabs, the line has the time at 0, the kind at 2,
    // the job at 4 and the reminder text, or "---", at 5.
    if (iType == 1)
        line = when + tab + tab + QStringLiteral("RMN") + tab + tab + msg.GetField(QStringLiteral("JOB")) +
               tab + msg.GetField(QStringLiteral("RMD"));
    else
        line = when + tab + tab + QStringLiteral("NEW") + tab + tab + msg.GetField(QStringLiteral("JOB")) +
               tab + QStringLiteral("---");
    // The method is looked up by name at run time, so the window must offer an invokable
    // AddNewMessage(int, QString). A renamed or changed signature still compiles but ends in the
    // error below.
    if (!noticeWindow_ ||
        !QMetaObject::invokeMethod(noticeWindow_.data(), "AddNewMessage", Q_ARG(int, iType),
                                   Q_ARG(QString, line))) {
        Module_Common::ReportError(this, QStringLiteral("ShowReminder : "), false, 91,
                                   QStringLiteral("Object variable or With block variable not set"));
        return false;
    }
    return true;
}
