#pragma once
// The statements of the main window's follow-up, reminder, scheduled-job and failed-SMS lists
// and of their commands. Plain functions: no window and no database are needed to build or
// test them. Text values go into the statements quote-doubled.
#include "mainwindow/joblistquery.h"

#include <QDateTime>
#include <QString>

namespace ListQueries {

// The follow-ups (tbJobFollowUp) of the range whose jobs (added in the range, in the user's
// view, of the status when iStatus is not -1) the user sees; the newest first.
QString FollowUpStatement(const JobListQuery::Inputs& in, int iStatus);
// The reminders (tbJobReminder), chosen the same way.
QString ReminderStatement(const JobListQuery::Inputs& in, int iStatus);
// The scheduled jobs: of the user's view (no job-type rights) or of the job types of the
// user's rights; of the status when iStatus is not -1; highest job number first.
QString ScheduledJobStatement(const JobListQuery::Inputs& in, int iStatus);

// What the scheduled-job list's Delete key records of the job it erases.
struct ScheduleErasure {
    qint32 jobNo = 0;
    QDateTime received; // the job's added date and time
    QString userID;     // the operator who erases it
    QString from;       // the From cell: room " - " guest
    QString to;         // the To cell
    QString content;    // the Content cell
    QDateTime now;
};
// The log row (action 1); the room and guest are the From cell split at its first "-".
QString ScheduleLogInsert(const ScheduleErasure& e);
QString ScheduleDelete(qint32 jobNo);
// The job's row as the scheduled-job list reads it (its fields in the list's order): what its
// Delete checks, inside its transaction, against the row the list showed.
QString ScheduledJobAsListed(qint32 jobNo);

// The SMS gateway's failure log, its resend into the outgoing table and its delete.
QString SmsFailSelect();
QString SmsResendInsert(const QDateTime& now, const QString& receiver, const QString& text);
QString SmsFailDelete(const QString& msgId);
// The failed message's row as the list reads it, for the check that it is still as listed.
QString SmsFailAsListed(const QString& msgId);

} // namespace ListQueries
