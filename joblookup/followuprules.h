#pragma once
// The follow-up of one job as plain rules: the status list, the extension, and the batch of
// statements the follow-up dialog (frmReplyMessage) sends through the server link. No window,
// no globals, no database.
//
// Every value that comes from the operator or the database is made safe here: the job id is a
// number, text goes through JobStatements::SqlInner (no "|", none of the protocol's control
// characters, single quotes doubled), the extension is three whole numbers.
#include "serverlink/followupwindows.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace FollowUpRules {

// The positions of the status list; the position is the status number written.
enum Status { Completed = 0, Opened = 1, Pending = 2, Cancelled = 3, Extended = 4 };

// The status list: "0 - Completed" alone while the job list's selected status is exactly
// "Completed", else all five entries.
QStringList StatusEntries(const QString& selectedJobStatus);
// The word written into the remark: the entry from its fifth character on.
QString StatusWord(const QString& entry);

// The runner id of a runner entry ("id - name"): the text before the first " - ", trimmed (a
// runner id may itself hold "-", as calling numbers such as "60-3101" do); the whole text,
// trimmed, when it holds no " - ".
QString RunnerIdOf(const QString& entry);
// What Enter (or Send) says when the runner box chooses nobody: typed names no runner, or the box
// is empty (the job is then recorded as settled by the operator).
QString NoRunnerChosenText(const QString& typed);

// The extension typed into the day, hour and minute boxes.
struct Extension {
    qint32 days = 0;
    qint32 hours = 0;
    qint32 minutes = 0;
    qint32 total = 0; // days * 1440 + hours * 60 + minutes
};
// Reads the three boxes: each must be a whole number from 0 on (blanks around allowed), and the
// total in minutes must fit a 32-bit number. False with the operator's message otherwise.
bool ReadExtension(const QString& dayText, const QString& hourText, const QString& minuteText, Extension* out,
                   QString* problem);

struct JobTimes {
    QDateTime nextExpire;
    qint32 turnaround = 0;
};
// Adds the extension: false with the operator's message when the new turnaround time would
// leave the 32-bit range or the expiry is no date.
bool Extend(const JobTimes& now, const Extension& ext, JobTimes* out, QString* problem);

// A moment as this dialog writes it: 'yyyy-mm-dd hh:mm:ss.000' (SQL Server) or
// #dd/mmm/yyyy hh:mm:ss AMPM# (the desktop database).
QString DateLiteral(const QDateTime& when, bool sqlServer);

// One follow-up.
struct FollowUpChange {
    qint32 jobNo = 0;
    QString user;
    QDateTime now;
    bool sqlServer = false;
    int status = Completed; // the position in the status list
    QString statusWord;
    QString text;     // the follow-up text as typed ("" is written as one blank)
    QString runnerId; // completed or cancelled: who settled the job ("" = the user)
    Extension ext;    // extended: what was added
    JobTimes extended; // extended: the new expiry and turnaround time
    JobSeen seen;      // the job as the dialog saw it: the batch begins with its guard
};

// "Add FollowUp for Job : " and the job number.
QString RequestTitle(qint32 jobNo);
// The remark value of the insert, with its quotes and the trailing comma.
QString RemarkValue(const FollowUpChange& c);
// The follow-up insert and the job's update(s), joined by Chr(6), after the guard of the job as
// seen (JobStatements::GuardedBatch; the request's "CHK" is JobStatements::GuardPositions).
QString BuildFollowUpBatch(const FollowUpChange& c);
// How many follow-ups of the change's job are stored under the change's natural key: the user,
// the moment (to the second, as the insert writes it) and the status. A Send whose answer was
// lost looks with it whether its batch ran before it is sent again.
QString SavedCountSql(const FollowUpChange& c);

} // namespace FollowUpRules
