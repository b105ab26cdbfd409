/*
 * Tells whether a job was changed in the database since a window read it, and words the answer for
 * the person at that window. A read turns the one row of StateSql into a State, either blocking
 * (Read), with events still running (ReadWaiting) or on the station worker with a callback
 * (ReadLater). The window keeps the State it first saw; StaleText compares it with a newer one
 * through Changed, and an empty result means that the send may go on. A State must be asked for
 * read before found, because an unread job is told differently from one that is gone. When a
 * difference is told, the newest follow-up and courtesy call are read as well, to name who did
 * what and when.
 */
#include "joblookup/jobchangecheck.h"

#include "foundation/keymeaning.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/backgroundquery.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/readresult.h"
#include "foundation/recordset.h"
#include "foundation/stationworker.h"
#include "foundation/textutil.h"
#include "joblookup/jobdetailrules.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

namespace JobChangeCheck {
namespace {

// The status that Changed lets pass: a job that has moved to it since the window opened does not
// count as changed by that move alone.
constexpr auto kTimedOut = "7";

// A stored text that does not parse as a date is shown trimmed as it stands, so the message still
// carries what the column holds.
QString When(const QString& stored)
{
    bool ok = false;
    const QDateTime at = Module_Common::ParseDate(stored, &ok);
    return ok ? Module_Common::FormatDate(at, QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM")) : stored.trimmed();
}

// The day and the time of a courtesy call as the two columns hold them.
QString CallMoment(const QString& day, const QString& time)
{
    bool ok = false;
    const QDateTime d = Module_Common::ParseDate(day, &ok);
    const QString t = time.trimmed();
    // Takes the part of the time column after its last space, because the column may hold a date
    // in front of the time: "30/12/1899 14:05:00" gives "14:05:00", and "14:05" without a space is
    // taken whole.
    return (ok ? Module_Common::FormatDate(d.date(), QStringLiteral("dd/mm/yyyy")) : day.trimmed()) +
           QLatin1Char(' ') + t.section(QLatin1Char(' '), -1);
}

QString Who(const QString& user)
{
    return user.trimmed().isEmpty() ? Module_Main::CaptionText(1650, QStringLiteral("someone")) : user.trimmed();
}

// What a follow-up of the status did to the job.
QString FollowUpAct(const QString& status, const QString& remark, const State& now)
{
    // The remark is asked before the status, because the follow-up of a re-assignment would
    // otherwise be told by its status code. The new assignee comes from the job as it is now, not
    // from the follow-up; the pager stands in when the name is blank.
    if (remark.contains(QLatin1String("ReAssign Job "), Qt::CaseInsensitive))
        return Module_Main::CaptionText(1651, QStringLiteral("re-assigned it to %1"))
            .arg(now.assignedName.trimmed().isEmpty() ? now.assignedPager.trimmed() : now.assignedName.trimmed());
    switch (status.trimmed().toInt()) {
    case 0: return Module_Main::CaptionText(1652, QStringLiteral("completed it"));
    case 1: return Module_Main::CaptionText(1653, QStringLiteral("set it to Opened"));
    case 2: return Module_Main::CaptionText(1654, QStringLiteral("set it to Pending"));
    case 3: return Module_Main::CaptionText(1655, QStringLiteral("cancelled it"));
    case 4: return Module_Main::CaptionText(1656, QStringLiteral("extended it"));
    default: return Module_Main::CaptionText(1657, QStringLiteral("added a follow-up"));
    }
}

// "<who> <did what> at <when>" of the job's newest follow-up.
QString FollowUpDone(const LatestActs& latest, const State& now)
{
    // The three values go in through one arg call, which fills the places in a single pass.
    // Chained calls would also replace a "%2" that happens to stand in a user name.
    return Module_Main::CaptionText(1658, QStringLiteral("%1 %2 at %3"))
        .arg(Who(latest.followUpBy), FollowUpAct(latest.followUpStatus, latest.followUpRemark, now),
             When(latest.followUpAt));
}

// A moment column as read, and whether it reads as a moment here at all: a local time that a
// daylight-saving change skips comes from the ODBC driver as no date-time.
QString MomentText(const Module_Common::Recordset& rs, int field, bool* named)
{
    // Only a value that is a date-time, is not null and is yet invalid clears *named. A null or a
    // plain text counts as readable. The text is returned in either case, so the caller decides
    // whether to keep it.
    const QVariant v = rs.Value(field);
    *named = !(v.metaType().id() == QMetaType::QDateTime && !v.isNull() && !v.toDateTime().isValid());
    return rs.Text(field);
}

// The state from the first row of StateSql.
State FromRow(const Module_Common::Recordset& rs)
{
    // The field numbers follow the column order of StateSql; a column added or moved there must be
    // moved here too.
    State s;
    s.read = true;
    s.found = true;
    s.status = rs.Text(0).trimmed();
    s.assignedName = rs.Text(1);
    s.assignedPager = rs.Text(2);
    s.settledBy = rs.Text(3);
    // The settled date keeps its text even when it does not read as a moment, with
    // settledDateNamed as the mark, because Changed compares this text. The next expiry below is
    // cleared in that case instead.
    s.settledDate = MomentText(rs, 4, &s.settledDateNamed);
    s.courtesy = rs.Text(5).trimmed();
    s.followUps = rs.Text(6).trimmed().toInt();
    s.courtesyCalls = rs.Text(7).trimmed().toInt();
    s.turnaround = rs.Text(8).trimmed();
    bool named = true;
    s.nextExpire = MomentText(rs, 9, &named);
    if (!named)
        s.nextExpire.clear();
    // The same column as field 9, selected a second time without the conversion to text, so that
    // it arrives as a date-time.
    s.nextExpireAt = rs.Value(10).toDateTime();
    return s;
}

// How long a read may take before the window says it waits for another station.
constexpr int kGlanceMs = 250;

// What the person is told when the job is not in tbJobMaster: what it is, if anything. atOpen: as
// a window opens on it (nothing is offered to send), else at Send (nothing was saved).
QString NotInJobsText(qint32 jobNo, bool atOpen = false)
{
    // Runs a second, blocking read, on the table of scheduled jobs, to tell apart three cases: a
    // job not raised yet, a job in neither table, and a read that failed, which must not be told
    // as a removed job.
    const QString job = QString::number(jobNo);
    Module_Common::ReadResult read = Module_Common::ReadRows(
        QStringLiteral("select dtAddedDate, sRemarks from tbJobMasterSchedule where nJobID = ") +
        Module_Common::SqlNumber(jobNo));
    Module_Common::Recordset* rs = read.Rows();
    Module_Common::ClearError();
    // A read that failed (or was broken off) found nothing either way: told in this text.
    if (!rs) {
        read.Told(Module_Main::CaptionText(2156, QStringLiteral("whether it is a scheduled job")));
        return Module_Main::CaptionText(1659, QStringLiteral("Job %1 is not among the jobs in the database, and "
                                                             "whether it is a scheduled job cannot be read now (%2)."))
                   .arg(job, read.Why()) +
               QLatin1Char('\n') + Module_Main::CaptionText(1660, QStringLiteral("Nothing was saved. Try again in a moment."));
    }
    // An open recordset with no row means that the job is not scheduled either, and the last text
    // below is used. The date and the remark are read only when there is a row.
    const bool scheduled = rs->IsOpen() && !rs->IsEOF();
    const QString due = scheduled ? When(rs->Text(0)) : QString();
    const QString what = scheduled ? rs->Text(1).trimmed() : QString();
    if (scheduled) {
        // Brings its own leading space and brackets, so the sentence closes up when the remark is
        // blank: "scheduled job (Check pump), due at" against "scheduled job, due at".
        const QString named = what.isEmpty() ? QString() : QStringLiteral(" (") + what + QLatin1Char(')');
        return atOpen ? Module_Main::CaptionText(1661, QStringLiteral("Job %1 is a scheduled job%2, due at %3, and not "
                                                                      "raised yet: there is nothing to settle yet."))
                                .arg(job, named, due) +
                            QLatin1Char('\n') +
                            Module_Main::CaptionText(1662, QStringLiteral("This window sends nothing. Change it in the "
                                                                          "window of scheduled jobs, or wait until it is "
                                                                          "raised and open it again from the job list."))
                      : Module_Main::CaptionText(1663, QStringLiteral("Job %1 is a scheduled job%2, due at %3, and not "
                                                                      "raised yet: it cannot be followed up, re-assigned "
                                                                      "or called about until it is raised."))
                                .arg(job, named, due) +
                            QLatin1Char('\n') +
                            Module_Main::CaptionText(1664, QStringLiteral("Nothing was saved. Change it in the window of "
                                                                          "scheduled jobs, or wait until it is raised."));
    }
    return Module_Main::CaptionText(1665, QStringLiteral("Job %1 is not among the jobs in the database: it may have "
                                                         "been removed at another station."))
               .arg(job) +
           QLatin1Char('\n') +
           (atOpen ? Module_Main::CaptionText(1666, QStringLiteral("This window sends nothing. Close it and refresh the job list."))
                   : Module_Main::CaptionText(1667, QStringLiteral("Nothing was saved. Close this window and refresh the job list.")));
}

// The read at Send ran out of time waiting (or the database refused it).
QString WaitedOutText(qint32 jobNo)
{
    return Module_Main::CaptionText(
               829, QStringLiteral("Job %1 could not be read: another station is writing to it, and this station "
                                   "waited for it as long as it waits for a database lock. Nothing was saved. "
                                   "What you entered is kept: send again in a moment."))
        .arg(jobNo);
}

// A job not read: the read waited for another station's lock as long as the connection waits, or
// a database that answered refused it (told with its words); else the database was away.
State NotRead(bool lockWait, bool answered, const QString& errText)
{
    // read and found keep their defaults, so the result counts as unread. A lock wait gives
    // waitedOut with an empty failure; another refusal gives waitedOut with the database's words;
    // a database that is away gives neither. StaleText and UnreadAtOpenText choose their wording
    // by these two fields.
    State s;
    s.lockWait = lockWait;
    s.waitedOut = lockWait || answered;
    if (s.waitedOut && !lockWait)
        s.failure = errText.trimmed();
    return s;
}

// A read the database refused, or broke off, for another reason than a lock.
QString FailedReadText(qint32 jobNo, const QString& failure)
{
    return Module_Main::CaptionText(
               1225, QStringLiteral("Job %1 could not be read: the database refused the read (%2). Nothing was "
                                    "saved. What you entered is kept: send again; should it keep failing, close "
                                    "the window and tell your administrator what the read said."))
        .arg(QString::number(jobNo), failure);
}

} // namespace

// One statement fetches the job's row and the counts of its follow-ups and courtesy calls, so one
// round trip gives all that Changed compares. FromRow reads the columns by position, 0 to 10 in
// this order. No row comes back for a job that is not in tbJobMaster, even if follow-ups of it
// remain.
QString StateSql(qint32 jobNo)
{
    // The moments as text ("+ ''"), in the form they are stored: the guard compares that form.
    const QString job = Module_Common::SqlNumber(jobNo);
    return QStringLiteral(
               "select nStatus, sAssignToDept, sAssignToUser, sSettledBy, dtSettledDate + '', sCourtesy, "
               "(select count(*) from tbJobFollowUp where nJobID = ") +
           job + QStringLiteral("), (select count(*) from tbCourtesy where JobID = ") + job +
           QStringLiteral("), nTurnAroundTime, dtNextExpire + '', dtNextExpire from tbJobMaster where nJobID = ") +
           job;
}

// Sorted with the highest FollowUpIdx first and without a row limit; LatestActsRead takes the
// first row only and reads the four columns by position.
QString LatestFollowUpSql(qint32 jobNo)
{
    return QStringLiteral(
               "select sAddedBy, dtAddedDate, nStatus, sRemarks from tbJobFollowUp where nJobID = ") +
           Module_Common::SqlNumber(jobNo) + QStringLiteral(" order by FollowUpIdx desc");
}

// The newest call is the one with the latest day and, within that day, the latest time, in the
// order in which the database sorts the two columns. Only the first row is used.
QString LatestCallSql(qint32 jobNo)
{
    return QStringLiteral("select Agent, cDate, cTime from tbCourtesy where JobID = ") +
           Module_Common::SqlNumber(jobNo) + QStringLiteral(" order by cDate desc, cTime desc");
}

// Compares the stored texts exactly, and the two counts. An unread state on either side gives
// false, which means "not known" rather than "unchanged", so a caller must test read first, as
// StaleText does. The turnaround time and the next expiry are left out, so a change of those alone
// is not reported.
bool Changed(const State& seen, const State& now)
{
    if (!seen.read || !now.read)
        return false;
    // With all else equal, a status going from "1" to "7" is no change, while "1" to "0" is one.
    // The exemption covers the status alone: a new follow-up or assignee on a job now at "7" still
    // counts.
    const bool timedOut = now.status.trimmed() == QLatin1String(kTimedOut);
    return seen.found != now.found || (seen.status != now.status && !timedOut) ||
           seen.assignedName != now.assignedName || seen.assignedPager != now.assignedPager ||
           seen.settledBy != now.settledBy || seen.settledDate != now.settledDate ||
           seen.courtesy != now.courtesy || seen.followUps != now.followUps ||
           seen.courtesyCalls != now.courtesyCalls;
}

// Expects latest to belong to the same job as now. It collects the acts that explain the
// difference and joins them with semicolons; the text is never empty, even when no single act can
// be named.
QString Describe(qint32 jobNo, const State& seen, const State& now, const LatestActs& latest)
{
    const QString job = QString::number(jobNo);
    QStringList acts;
    // A grown follow-up count takes precedence over the settlement fields, so one act is not
    // listed twice. With 2 follow-ups seen and 3 now, the newest follow-up is told, even if
    // settledBy changed as well.
    if (now.followUps > seen.followUps)
        acts << FollowUpDone(latest, now);
    else if (now.settledBy != seen.settledBy || now.settledDate != seen.settledDate)
        acts << Module_Main::CaptionText(1668, QStringLiteral("%1 settled it at %2")).arg(Who(now.settledBy), When(now.settledDate));
    // A changed courtesy flag without a higher count is told only when no other act explains the
    // difference. The wording and its moment form one list entry, since + binds tighter than <<;
    // the moment is left out when no call date was read.
    if (now.courtesyCalls > seen.courtesyCalls || (acts.isEmpty() && now.courtesy != seen.courtesy))
        acts << (latest.callAgent.trimmed().isEmpty()
                     ? Module_Main::CaptionText(834, QStringLiteral("a courtesy call was recorded"))
                     : Module_Main::CaptionText(1669, QStringLiteral("%1 recorded a courtesy call"))
                           .arg(latest.callAgent.trimmed())) +
                    (latest.callDate.trimmed().isEmpty()
                         ? QString()
                         : QLatin1Char(' ') + Module_Main::CaptionText(1670, QStringLiteral("made at %1"))
                                                  .arg(CallMoment(latest.callDate, latest.callTime)));
    if (!now.found)
        acts << Module_Main::CaptionText(832, QStringLiteral("the job is no longer there"));
    // Reached when the difference lies in the status or the assignee without a new follow-up, and
    // also when RefusedText passes the same state twice.
    if (acts.isEmpty())
        acts << Module_Main::CaptionText(833, QStringLiteral("its status or its assignee changed"));
    return Module_Main::CaptionText(830, QStringLiteral("Job %1 was changed at another station after this window "
                                                        "opened: %2."))
               .arg(job, acts.join(QStringLiteral("; "))) +
           QLatin1Char('\n') +
           Module_Main::CaptionText(831, QStringLiteral("Nothing was saved. Close this window and open the job "
                                                        "again to see it as it is now."));
}

// Blocks until the read has ended. There are three results: unread with its reason, read but not
// found, and read with the row's values.
State Read(qint32 jobNo)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(StateSql(jobNo));
    Module_Common::ClearError();
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        // Not read: told by the caller's text (StaleText, RefusedText), never as a job that is gone.
        read.Told(Module_Main::CaptionText(2157, QStringLiteral("the job")));
        const Module_Common::StationOutcome& out = read.Outcome();
        // An error counts as a lock wait only if the connection had opened. A database that opened
        // and had no outage has answered, so its words are kept for the person; otherwise it is
        // taken as away.
        return NotRead(out.opened && Module_Common::IsLockWaitText(out.errText), out.opened && !out.outage,
                       out.errText);
    }
    if (!rs->IsOpen() || rs->IsEOF()) {
        State s;
        s.read = true; // read: the job is not there
        return s;
    }
    return FromRow(*rs);
}

// Reads in the background while a nested event loop runs, so the window keeps painting and also
// keeps taking clicks and close requests. The caller must therefore be ready to be entered again
// before this returns. waiting may be empty; otherwise it is called with true once the read has
// lasted kGlanceMs, and with false when it is over.
State ReadWaiting(qint32 jobNo, const std::function<void(bool waiting)>& waiting)
{
    Module_Common::BackgroundQuery query;
    QEventLoop loop;
    QObject::connect(&query, &Module_Common::BackgroundQuery::finished, &loop, &QEventLoop::quit);
    // A query that cannot be started would never end the loop below, so the job is returned as
    // unread at once.
    if (!query.Start(StateSql(jobNo)))
        return State();
    QTimer glance;
    glance.setSingleShot(true);
    bool shown = false;
    QObject::connect(&glance, &QTimer::timeout, &loop, [&] {
        shown = true;
        if (waiting)
            waiting(true);
    });
    glance.start(kGlanceMs);
    loop.exec();
    // The loop also ends when the application quits: the read's outcome is taken once it ended.
    while (query.Running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    glance.stop();
    // Only a notice that was shown is taken back: a read that ends after 100 ms calls waiting not
    // at all, one of 400 ms calls it with true and then with false.
    if (shown && waiting)
        waiting(false);
    Module_Common::BackgroundQuery::Outcome out = query.Take();
    State s;
    // Unlike in Read, the lock text is accepted here whether or not the database was reachable,
    // for the reason given below.
    if (out.failed) {
        // A database that answered, or one whose lock the read waited for until the access layer
        // gave it up (an SQLite file locked for writing cannot even show its catalogue meanwhile).
        return NotRead(Module_Common::IsLockWaitText(out.errText), out.reachable, out.errText);
    }
    s.read = true;
    if (!out.rows || !out.rows->IsOpen() || out.rows->RecordCount() <= 0)
        return s; // read: the job is not there
    out.rows->MoveFirst();
    return FromRow(*out.rows);
}

QString WaitingText() { return Module_Main::CaptionText(825, QStringLiteral("Waiting for another station...")); }

// Returns an empty text when the job was read, so the caller can show whatever comes back. The
// lock wait, the refused read and the absent database are told apart because each needs different
// advice.
QString UnreadAtOpenText(qint32 jobNo, const State& seen)
{
    if (seen.read)
        return QString();
    const QString job = QString::number(jobNo);
    if (seen.lockWait)
        return Module_Main::CaptionText(1671, QStringLiteral("Job %1 could not be read as this window opened: another "
                                                             "station is writing to it, and this station waited for it "
                                                             "as long as it waits for a database lock."))
                   .arg(job) +
               QLatin1Char('\n') +
               Module_Main::CaptionText(1672, QStringLiteral("Nothing is sent before it can be read: Send reads the job "
                                                             "and shows it, and the next Send stores your change."));
    if (!seen.failure.isEmpty())
        return Module_Main::CaptionText(1673, QStringLiteral("Job %1 cannot be read from the database now: the read "
                                                             "failed (%2). This window does not show the job as it is, "
                                                             "and does not take the failed read for a job that is gone."))
                   .arg(job, seen.failure) +
               QLatin1Char('\n') +
               Module_Main::CaptionText(1674, QStringLiteral("What you enter here is kept, and nothing is sent before "
                                                             "the job can be read: Send reads it again and shows it, and "
                                                             "the next Send stores your change. Should it keep failing, "
                                                             "close the window and tell your administrator what the read "
                                                             "said."));
    return Module_Main::CaptionText(1675, QStringLiteral("Job %1 cannot be read from the database now, so this window "
                                                         "does not show it as it is."))
               .arg(job) +
           QLatin1Char('\n') +
           Module_Main::CaptionText(1676, QStringLiteral("Nothing is sent before it can be read: once the database "
                                                         "answers, Send reads the job and shows it, and the next Send "
                                                         "stores your change."));
}

QString NothingToSettleText(qint32 jobNo, const State& seen)
{
    // An unread job is left to UnreadAtOpenText. Only a job that was read and not found leads to
    // the further read of the scheduled jobs.
    if (!seen.read || seen.found)
        return QString();
    return NotInJobsText(jobNo, true);
}

// Text that is no job number gives an unread state, not a missing job.
State Read(const QString& jobId)
{
    bool ok = false;
    // Parsed as 64 bits so that the range can be checked before narrowing: 2147483647 passes,
    // while 2147483648 is refused instead of wrapping to a negative number.
    const qint64 n = jobId.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 2147483647)
        return State();
    return Read(qint32(n));
}

namespace {

// The job's newest follow-up and courtesy call, each through read (true: a row was read).
LatestActs LatestActsRead(const std::function<bool(const QString& sql, Module_Common::Recordset& into)>& read,
                          qint32 jobNo)
{
    // The read function hides which connection is used: Latest passes the blocking read, ReadOn
    // the worker's own. The two reads are independent, so if one fails or finds no row its fields
    // stay empty and the other is still filled.
    LatestActs a;
    Module_Common::Recordset rs;
    if (read(LatestFollowUpSql(jobNo), rs)) {
        a.followUpBy = rs.Text(0);
        a.followUpAt = rs.Text(1);
        a.followUpStatus = rs.Text(2);
        a.followUpRemark = rs.Text(3);
    }
    if (read(LatestCallSql(jobNo), rs)) {
        a.callAgent = rs.Text(0);
        a.callDate = rs.Text(1);
        a.callTime = rs.Text(2);
    }
    return a;
}

// The job's state, and its newest acts, read on a connection of the worker: false when the state
// could not be read (errText says why).
bool ReadOn(QSqlDatabase& db, qint32 jobNo, State& state, LatestActs& latest, QString& errText)
{
    Module_Common::Recordset rs;
    if (!Module_Common::RunOnConnection(db, StateSql(jobNo), rs, errText))
        return false;
    // Starts as read and not found; the row, if there is one, replaces the whole state.
    state = State();
    state.read = true;
    if (rs.IsOpen() && rs.RecordCount() > 0) {
        rs.MoveFirst();
        state = FromRow(rs);
    }
    // The acts are read only for a job that is there. Their errors go into a local text, so a
    // failure here leaves an act unnamed but does not turn the job's good read into a failed one.
    if (state.found)
        latest = LatestActsRead([&db](const QString& sql, Module_Common::Recordset& into) {
            QString err;
            return Module_Common::RunOnConnection(db, sql, into, err) && !into.IsEOF();
        }, jobNo);
    Module_Common::ClearError();
    return true;
}

} // namespace

// Returns before the job is read; the result comes through done, which gets an unread state and
// empty acts when the read failed.
void ReadLater(qint32 jobNo, QObject* context, std::function<void(const State& now, const LatestActs& latest)> done)
{
    // Held by shared pointers because this function has returned by the time the worker fills
    // them. Both lambdas keep a copy, the first to write and the second to read afterwards.
    auto state = std::make_shared<State>();
    auto latest = std::make_shared<LatestActs>();
    Module_Common::PostToStationWorker(
        Module_Common::MainConnectionLogin(),
        [jobNo, state, latest](QSqlDatabase& db, QString& errText) {
            return ReadOn(db, jobNo, *state, *latest, errText);
        },
        context,
        [state, latest, done = std::move(done)](const Module_Common::StationOutcome& out) {
            if (!out.opened || !out.ok) {
                // Not read: a database that answered refused it, or the read waited for another
                // station's lock until the connection gave it up; else the database is away.
                done(NotRead(out.opened && Module_Common::IsLockWaitText(out.errText), out.opened && !out.outage,
                             out.errText),
                     LatestActs());
                return;
            }
            done(*state, *latest);
        });
}

QString ReadingText() { return Module_Main::CaptionText(1677, QStringLiteral("Reading the job from the database...")); }

// Blocks for two reads, so the texts call it only once they know that there is something to tell.
LatestActs Latest(qint32 jobNo)
{
    // A read that fails leaves the act unnamed, and is told by the road's box.
    const LatestActs a = LatestActsRead(
        [](const QString& sql, Module_Common::Recordset& into) {
            Module_Common::ReadResult read = Module_Common::ReadRows(sql);
            Module_Common::Recordset* rs = read.Rows();
            if (!rs || !rs->IsOpen() || rs->IsEOF())
                return false;
            // The rows are moved out because read, which they come from, ends with this lambda.
            into = std::move(*rs);
            return true;
        },
        jobNo);
    Module_Common::ClearError();
    return a;
}

namespace {

// Who did the job's last follow-up, what, and when ("" when it has none).
QString LastAct(const State& now, const LatestActs& latest)
{
    // The second test also covers a follow-up that is counted but could not be read: no act is
    // told rather than one with a blank moment.
    if (now.followUps <= 0 || latest.followUpAt.trimmed().isEmpty())
        return QString();
    return FollowUpDone(latest, now);
}

// The name comes before the pager, the same preference as in FollowUpAct; the result is empty when
// the job has neither.
QString Assignee(const State& s)
{
    return s.assignedName.trimmed().isEmpty() ? s.assignedPager.trimmed() : s.assignedName.trimmed();
}

// "Completed, assigned to Ben Tan (supervisor completed it at ...)", or that it is gone.
QString AsItIs(const State& now, const LatestActs& latest)
{
    if (!now.found)
        return Module_Main::CaptionText(1678, QStringLiteral("no longer there"));
    QString text = StatusText(now.status);
    if (!Assignee(now).isEmpty())
        text += QStringLiteral(", ") + Module_Main::CaptionText(1679, QStringLiteral("assigned to %1")).arg(Assignee(now));
    if (const QString act = LastAct(now, latest); !act.isEmpty())
        text += QStringLiteral(" (") + act + QLatin1Char(')');
    return text;
}

} // namespace

// A code that JobDetailRules hands back unchanged has no wording of its own and is shown as
// Opened, so the person does not meet a bare number. ListDifferenceWith compares the listed status
// with this wording, not with the code.
QString StatusText(const QString& nStatus)
{
    const QString code = nStatus.trimmed();
    const QString text = JobDetailRules::StatusText(code);
    return text == code ? QStringLiteral("Opened") : text;
}

namespace {
// Declared ahead because both overloads below call it before its body. A null latest means that
// the acts have not been read yet.
QString ListDifferenceWith(qint32 jobNo, const QString& listedStatus, const QString& listedAssignee,
                           const State& now, const LatestActs* latest);
} // namespace

// For a caller without the newest acts: they are read, blocking, only if a difference is found.
QString ListDifference(qint32 jobNo, const QString& listedStatus, const QString& listedAssignee,
                       const State& now)
{
    return ListDifferenceWith(jobNo, listedStatus, listedAssignee, now, nullptr);
}

// For a caller that already holds the acts, as ReadLater delivers them; no further read is made
// here.
QString ListDifference(qint32 jobNo, const QString& listedStatus, const QString& listedAssignee,
                       const State& now, const LatestActs& latest)
{
    return ListDifferenceWith(jobNo, listedStatus, listedAssignee, now, &latest);
}

namespace {
QString ListDifferenceWith(qint32 jobNo, const QString& listedStatus, const QString& listedAssignee,
                           const State& now, const LatestActs* latest)
{
    // An unread job gives no text, since nothing can be said about a difference.
    if (!now.read)
        return QString();
    const QString status = listedStatus.trimmed();
    const QString assignee = listedAssignee.trimmed();
    // Assignees are matched by the key meaning of the main database instead of letter by letter,
    // so two spellings that it takes for the same key are no difference.
    const auto same = [meaning = Module_Common::MainKeyMeaning()](const QString& a, const QString& b) {
        return Module_Common::SameKey(a, b, meaning);
    };
    // A blank value from the list is not compared. The listed assignee may match either the pager
    // or the name, so a list showing either one agrees. A job that is gone differs in whatever the
    // list did show.
    const bool statusDiffers = !status.isEmpty() && (!now.found || status != StatusText(now.status));
    const bool assigneeDiffers =
        !assignee.isEmpty() &&
        (!now.found || (!same(assignee, now.assignedPager) && !same(assignee, now.assignedName)));
    if (!statusDiffers && !assigneeDiffers)
        return QString();
    QStringList shown;
    if (!status.isEmpty())
        shown << status;
    if (!assignee.isEmpty())
        shown << Module_Main::CaptionText(1679, QStringLiteral("assigned to %1")).arg(assignee);
    // Latest runs inside this expression, only when no acts were handed in, so an unchanged job
    // costs no extra reads.
    return Module_Main::CaptionText(1680, QStringLiteral("Job %1 has changed since the job list showed it %2."))
               .arg(QString::number(jobNo), shown.join(QStringLiteral(", "))) +
           QLatin1Char('\n') +
           Module_Main::CaptionText(1681, QStringLiteral("It is now %1.")).arg(AsItIs(now, latest ? *latest : Latest(jobNo))) +
           QLatin1Char('\n') +
           Module_Main::CaptionText(1682, QStringLiteral("This window shows the job as it is now: choose what to do with "
                                                         "it as it is, or close the window."));
}
} // namespace

// Reads the job afresh, blocking, and leaves the decision to the overload below. seen is passed on
// by reference because it may be replaced there.
QString StaleText(qint32 jobNo, State& seen, bool completedAsked)
{
    return StaleText(jobNo, seen, Read(jobNo), completedAsked);
}

// Decides whether a send may go on. The text is empty only when both states were read, the job is
// found in both and Changed sees no difference; any other case returns the reason why nothing was
// saved.
QString StaleText(qint32 jobNo, State& seen, const State& now, bool completedAsked)
{
    const QString job = QString::number(jobNo);
    // Comes first, because a lock wait or a refusal has its own advice whether or not the window
    // ever read the job.
    if (!now.read && now.waitedOut)
        return now.failure.isEmpty() ? WaitedOutText(jobNo) : FailedReadText(jobNo, now.failure);
    if (!seen.read) {
        // The window has never seen the job: nothing is sent before the person has.
        const State& first = now;
        if (!first.read)
            return Module_Main::CaptionText(1683, QStringLiteral("Job %1 could not be read from the database when this "
                                                                 "window opened, and it cannot be read now, so it is not "
                                                                 "known whether another station changed it. Nothing was "
                                                                 "saved; send again once the database answers."))
                .arg(job);
        // The state now shown becomes the one the next send is compared with. Without this, each
        // further send would end in this branch again and the change could never be stored.
        seen = first;
        return Module_Main::CaptionText(1684, QStringLiteral("Job %1 could not be read from the database when this window "
                                                             "opened. It is now %2."))
                   .arg(job, AsItIs(first, Latest(jobNo))) +
               QLatin1Char('\n') +
               Module_Main::CaptionText(1685, QStringLiteral("Nothing was saved. This window now shows the job as it is: "
                                                             "look at it, then send again to store your change."));
    }
    if (!now.read)
        return Module_Main::CaptionText(1686, QStringLiteral("It cannot be read from the database whether job %1 was "
                                                             "changed at another station since this window opened, so "
                                                             "nothing was saved. Try again in a moment."))
            .arg(job);
    // Nothing goes to a job the window cannot find: it would be sent without a check.
    if (!now.found && !seen.found)
        return NotInJobsText(jobNo);
    // Past the tests above both states are read, so false here really means unchanged. A job found
    // in just one of the two states counts as changed.
    if (!Changed(seen, now))
        return QString();
    const QString text = Describe(jobNo, seen, now, Latest(jobNo));
    // The extra first line appears only when the person asked for completion and the job already
    // stands at status 0; any other change is told by the description alone.
    if (completedAsked && now.status == QLatin1String("0"))
        return QStringLiteral("Status already updated as completed !\n") + text;
    return text;
}

JobSeen Seen(const State& seen)
{
    JobSeen s;
    // Both are required, so a job that was not read or not found is never handed on as known. The
    // settled date goes along in its stored text form, with the mark that says whether it reads as
    // a moment.
    s.known = seen.read && seen.found;
    s.status = seen.status;
    s.assignedName = seen.assignedName;
    s.assignedPager = seen.assignedPager;
    s.settledBy = seen.settledBy;
    s.settledDate = seen.settledDate;
    s.settledDateNamed = seen.settledDateNamed;
    s.courtesy = seen.courtesy;
    s.followUps = seen.followUps;
    return s;
}

QString RefusedText(qint32 jobNo, const State& seen, bool completedAsked)
{
    // This read serves the wording only, since the refusal has already happened. If it fails, seen
    // is compared with itself and Describe falls back to its general wording, so the text is not
    // empty. now.status is then blank, and the line about completion stays out.
    const State now = Read(jobNo);
    // The server found the change; a read that fails now still names the job and what to do.
    const QString text = Describe(jobNo, seen, now.read ? now : seen, Latest(jobNo));
    if (completedAsked && now.status == QLatin1String("0"))
        return QStringLiteral("Status already updated as completed !\n") + text;
    return text;
}

} // namespace JobChangeCheck
