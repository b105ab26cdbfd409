#pragma once
// Whether a job changed at another station while a settling window (the follow-up dialog, the
// re-assignment and the courtesy-call forms) was open on it.
//
// Each window reads the job's state as it opens (Read) and reads it again just before it sends
// its change: when what another station does to a job shows (a follow-up or a re-assignment, a
// settlement, a new assignee, a courtesy call) the window stores nothing and tells the person who
// did what and when (Describe). A status the call-center server sets by itself (a time-out) is not
// another station's doing and does not count.
//
// The statements and the texts are plain code; Read and Latest run the statements on the
// database connection of the client.
#include "serverlink/followupwindows.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QObject;

namespace JobChangeCheck {

// The job as far as a station's change shows in it.
struct State {
    bool read = false;                   // the state could be read (found or not)
    bool found = false;                  // the job has a row in tbJobMaster
    QString status;                      // nStatus
    QString assignedName, assignedPager; // sAssignToDept, sAssignToUser
    QString settledBy, settledDate;
    bool settledDateNamed = true; // false: the stamp reads as no moment here (see JobSeen)
    QString courtesy; // sCourtesy as the database gives it
    int followUps = 0;
    int courtesyCalls = 0;
    QString turnaround, nextExpire; // nTurnAroundTime, dtNextExpire as the database gives them
    QDateTime nextExpireAt;         // dtNextExpire as a moment (invalid when it reads as none)
    // Not read because the database answered with a failure: the read waited for another
    // station's lock as long as the connection waits, or the database refused it.
    bool waitedOut = false;
    // Of those: the read waited for another station's lock (as long as the connection waits).
    bool lockWait = false;
    // Of those, when not a lock wait: the database's words (a statement refused, or a read broken
    // off after it had started).
    QString failure;
};

// The newest follow-up and the newest courtesy call of the job.
struct LatestActs {
    QString followUpBy, followUpAt, followUpStatus, followUpRemark;
    QString callAgent, callDate, callTime;
};

QString StateSql(qint32 jobNo);
QString LatestFollowUpSql(qint32 jobNo);
QString LatestCallSql(qint32 jobNo);

// True when `now` shows a change another station made since `seen`.
bool Changed(const State& seen, const State& now);
// What the person is told of such a change: which job, who did what and when, that nothing was
// stored, and what to do.
QString Describe(qint32 jobNo, const State& seen, const State& now, const LatestActs& latest);

// The job's state now; read false when the database cannot answer.
State Read(qint32 jobNo);
// The same, read off the GUI thread through a connection of its own: a read that waits on another
// station's lock leaves the window answering. The caller's event loop runs until the read ends;
// waiting(true) is called once the read has taken longer than a glance (the window says it waits
// for another station) and waiting(false) when it ends. The wait is bounded by the connection's
// own lock wait.
State ReadWaiting(qint32 jobNo, const std::function<void(bool waiting)>& waiting);
// The same without waiting: the job's state, and its newest acts, are read on the station's
// worker, and done gets them on the GUI thread once read, unless context is gone by then. A
// settling window opens at once and fills when they come.
void ReadLater(qint32 jobNo, QObject* context,
               std::function<void(const State& now, const LatestActs& latest)> done);
// What a window shows while ReadLater reads.
QString ReadingText();
// What a window shows while ReadWaiting waits.
QString WaitingText();
// The same for a job id as a window holds it; read false when it is no whole job number.
State Read(const QString& jobId);
LatestActs Latest(qint32 jobNo);

// The check a window makes just before it sends: "" when the job is as the window saw it;
// otherwise the text to show, and nothing may be stored (a state that cannot be read now is
// refused too, with its own text). completedAsked: the window is about to complete the job, so a
// completion found is "already completed".
// A window that could not read the job when it opened (seen.read false) has never seen it: the
// job is read now; while it cannot be, nothing is sent. Once it is read, seen becomes the job as
// it is now and the text says so (nothing is sent this time either): the window shows the job
// as it is, and the person sends again once they have seen it.
QString StaleText(qint32 jobNo, State& seen, bool completedAsked = false);
// The same with the job as read just now (ReadWaiting). A job that is not in tbJobMaster is
// refused with what it is (a scheduled job not raised yet, or none): nothing is sent unchecked.
QString StaleText(qint32 jobNo, State& seen, const State& now, bool completedAsked = false);
// What a window says as it opens on a job it could not read (a read the database refused or broke
// off says so, with its words, what is kept and what to do): "" when it could.
QString UnreadAtOpenText(qint32 jobNo, const State& seen);
// What a window says as it opens on a job read as not in tbJobMaster (a scheduled job not raised
// yet, or none): what it is, as Send would say it, and that the window sends nothing; "" when the
// job is there or could not be read.
QString NothingToSettleText(qint32 jobNo, const State& seen);

// The status text the job list shows for an nStatus (an unknown or empty one is "Opened").
QString StatusText(const QString& nStatus);
// What differs between the job-list row a window was opened from (the status and the assignee
// the row showed; "" where the opener did not say) and the job as now read: "" when nothing does
// (or the job could not be read), else the text the person is told before they choose, with who
// did the job's last follow-up and when (read then).
QString ListDifference(qint32 jobNo, const QString& listedStatus, const QString& listedAssignee,
                       const State& now);
// The same with the job's newest acts as read with it (ReadLater): nothing more is read.
QString ListDifference(qint32 jobNo, const QString& listedStatus, const QString& listedAssignee,
                       const State& now, const LatestActs& latest);

// The state as the batch that changes the job carries it to the server, which keeps nothing of the
// batch when the job's row no longer holds it (a state that was not read carries no check).
JobSeen Seen(const State& seen);
// What the person is told when the server refused the window's batch because the job had changed
// meanwhile: as StaleText tells it, from the job as it is now.
QString RefusedText(qint32 jobNo, const State& seen, bool completedAsked = false);

} // namespace JobChangeCheck
