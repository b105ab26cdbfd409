// frmSocket: the job save. Each item of a job-entry window becomes one stored job: a job
// number from the server, the sent-item record, the job insert (awaited), the schedule log for
// a scheduled job, and the new-job notice "MNEW".
//
// The window is read once, as a snapshot, when the send starts. The save tells the window which
// items were stored (it drops them, so a second send never stores them again) and which were
// sent without confirmation (it keeps their job numbers, so the next send asks the server
// about them first), tells the operator through the window, and the caller item by item, so a
// partial failure is never taken for a full save.
#include "serverlink/frmsocket.h"

#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "foundation/captions.h"
#include "foundation/textutil.h"
#include "serverlink/jobentrysnapshot.h"
#include "serverlink/jobstatements.h"

#include <QStringList>

namespace {

bool Succeeded(const clsMsgFmt& reply) { return reply.GetField(QStringLiteral("RET")) == QLatin1String("1"); }

QString JoinPositions(const QList<int>& positions)
{
    QStringList parts;
    for (int p : positions)
        parts << QString::number(p + 1);
    return parts.join(QStringLiteral(", "));
}

// Why the last request of the save failed: no answer, the server's database, or a refusal.
JobSaveOutcome::Cause CauseOfFailure(const frmSocket& link)
{
    if (link.ServerUnreachable())
        return JobSaveOutcome::Cause::NoAnswer;
    return link.ServerDatabaseDown() ? JobSaveOutcome::Cause::DatabaseDown : JobSaveOutcome::Cause::Refused;
}

// What the server says of a job number an earlier save left unconfirmed.
using Settled = JobSaveSettled;

Settled SettleWithServer(frmSocket& link, qint32 jobNo, bool scheduled)
{
    clsMsgFmt reply;
    if (!link.SendQueryAndWait(Globals::User.UserID, QStringLiteral("Check Unconfirmed Job"),
                               JobStatements::JobExistsSql(jobNo, scheduled), reply) ||
        !Succeeded(reply))
        return Settled::Unknown;
    clsRSFormat rs;
    rs.InterprateString(reply.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    if (rs.NumRow() < 0)
        return Settled::Unknown;
    return Module_Common::ToLong(rs.GetData(0, 0)) > 0 ? Settled::Stored : Settled::Missing;
}

} // namespace

namespace JobSaveSettling {

JobSaveSettled InDatabase(qint32 jobNo, bool scheduled, QString* why)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(JobStatements::JobExistsSql(jobNo, scheduled));
    // Told by the caller, in its own words, with the job it is about.
    read.Told(Module_Main::CaptionText(2253, QStringLiteral("whether job %1 is stored")).arg(jobNo));
    Module_Common::Recordset* rs = read.Rows();
    Module_Common::ClearError();
    if (!rs || !rs->IsOpen() || rs->IsEOF()) {
        if (why)
            *why = read.Why();
        return JobSaveSettled::Unknown;
    }
    bool ok = false;
    const int n = rs->Text(0).trimmed().toInt(&ok);
    if (!ok)
        return JobSaveSettled::Unknown;
    return n > 0 ? JobSaveSettled::Stored : JobSaveSettled::Missing;
}

} // namespace JobSaveSettling

namespace {

// The schedule log row of a scheduled job stored; false (reported) when it could not be written.
bool WriteScheduleLog(frmSocket& link, const QString& label, qint32 jobNo, const QDateTime& scheduledAt,
                      const QString& uid, const JobEntrySnapshot& w, const JobStatements::AssigneeParts& assignee,
                      const QString& tail)
{
    QString errText;
    const QString logSql = JobStatements::BuildScheduleLogInsert(jobNo, scheduledAt, uid, w.txtRoomNo, w.txtCustName,
                                                                 assignee.pager, tail, Clock::Now());
    if (Module_Common::ExecQuery(logSql, errText))
        return true;
    Module_Common::ReportError(&link, label, false, Module_Common::ErrNo::Database, errText);
    return false;
}

// The new-job notice of a stored job, which pages its runner; false when it could not be sent.
bool Announce(frmSocket& link, qint32 jobNo, bool scheduled, qint32 assignType,
              const JobStatements::AssigneeParts& assignee, const QString& code)
{
    const qint32 counter = link.getNextCntr();
    return link.SendCmd(JobStatements::BuildNewJobNotice(
        link.StationId(), Globals::User.UserID,
        (scheduled ? QStringLiteral("Notification for Schedule Job :: ")
                   : QStringLiteral("Notification for New Job :: ")) +
            QString::number(jobNo),
        counter, jobNo, QString::number(assignType), assignee.name, assignee.pager, code, !scheduled));
}

// The server did not answer for item i, sent as jobNo: the database itself says whether it is
// stored, as it is read without the server. Stored and handed to its runner: saved, as if the
// server had answered (true). Otherwise it stays with its number: stored but not paged, not
// stored, or not found out (false).
bool SettleUnanswered(frmSocket& link, JobSaveOutcome& outcome, QList<qint32>& unconfirmedJobNos, int i,
                      qint32 jobNo, bool scheduled, qint32 assignType, const JobStatements::AssigneeParts& assignee,
                      const QString& code)
{
    QString why;
    const JobSaveSettled found = JobSaveSettling::InDatabase(jobNo, scheduled, &why);
    if (found == JobSaveSettled::Stored && Announce(link, jobNo, scheduled, assignType, assignee, code)) {
        outcome.storedUnanswered << i;
        outcome.saved << i;
        outcome.savedJobNos << jobNo;
        return true;
    }
    if (found == JobSaveSettled::Stored)
        outcome.storedNotPaged << i;
    else
        outcome.notSaved << i;
    if (found == JobSaveSettled::Unknown) {
        outcome.notFoundOut << i;
        outcome.notFoundWhy = why;
    }
    outcome.unconfirmed << i;
    unconfirmedJobNos << jobNo;
    return false;
}

// Tells the window which items to drop (saved) and which to keep with their job numbers.
void HandBack(JobEntryWindow& f, const JobSaveOutcome& outcome, const QList<qint32>& unconfirmedJobNos)
{
    if (!outcome.saved.isEmpty())
        f.ItemsSaved(outcome.saved);
    if (outcome.unconfirmed.isEmpty())
        return;
    // Positions of the list as it is after the saved items were dropped.
    QList<int> remaining;
    for (int i : std::as_const(outcome.unconfirmed)) {
        int before = 0;
        for (int s : std::as_const(outcome.saved))
            before += s < i ? 1 : 0;
        remaining << i - before;
    }
    f.ItemsUnconfirmed(remaining, unconfirmedJobNos);
}

// The items a save sent without the server's answer, looked for in the database itself: one
// stored is paged and dropped from the window (kept, when the notice cannot go); one missing or
// not found out stays with its job number. Nothing is sent to be stored.
void SettleJobItems(frmSocket& link, JobEntryWindow& f, bool singleList, JobSaveOutcome& outcome)
{
    const QString label = QStringLiteral("SettleUnconfirmedJobs : ");
    const JobEntrySnapshot w = f.Snapshot();
    const QDateTime scheduledAt(w.dtPicker1, w.dtPicker2);
    QList<qint32> unconfirmedJobNos;
    for (int i = 0; i < int(w.items.size()); ++i) {
        const JobItemEntry& item = w.items.at(i);
        const qint32 jobNo = item.unconfirmedJobNo;
        if (jobNo <= 0)
            continue;
        const qint32 assignType = JobStatements::AssignTypeOf(item.assignee, singleList);
        const JobStatements::AssigneeParts assignee = JobStatements::SplitAssignee(item.assignee);
        if (SettleUnanswered(link, outcome, unconfirmedJobNos, i, jobNo, w.scheduleMode, assignType, assignee,
                             item.code) &&
            w.scheduleMode) {
            bool marked = false;
            WriteScheduleLog(link, label, jobNo, scheduledAt, Globals::User.UserID, w, assignee,
                             JobStatements::RemarksTail(item, w.txtOthers, &marked));
        }
    }
    outcome.unconfirmedJobNos = unconfirmedJobNos;
    HandBack(f, outcome, unconfirmedJobNos);
}

bool SaveJobItems(frmSocket& link, JobEntryWindow& f, bool singleList, JobSaveOutcome* outcomeOut)
{
    const QString label =
        singleList ? QStringLiteral("SendSaveJobCmd2 : ") : QStringLiteral("SendSaveJobCmd : ");
    const JobEntrySnapshot w = f.Snapshot();
    const bool scheduled = w.scheduleMode;
    const QString uid = Globals::User.UserID;
    const QDateTime scheduledAt(w.dtPicker1, w.dtPicker2);

    bool result = false;
    JobSaveOutcome outcome;
    QList<qint32> unconfirmedJobNos;
    const int count = static_cast<int>(w.items.size());
    auto giveUpFrom = [&](int first) {
        for (int k = first; k < count; ++k)
            outcome.notSaved << k;
    };
    // An item the server did not answer for, settled with the database; the save stops at one
    // that is not stored and paged.
    auto unanswered = [&](int i, qint32 jobNo, qint32 assignType, const JobStatements::AssigneeParts& assignee,
                          const QString& code, JobSaveOutcome::Cause cause) {
        if (SettleUnanswered(link, outcome, unconfirmedJobNos, i, jobNo, scheduled, assignType, assignee, code)) {
            result = true;
            return true;
        }
        outcome.cause = cause;
        giveUpFrom(i + 1);
        return false;
    };
    auto finish = [&] {
        if (outcomeOut)
            *outcomeOut = outcome;
        return result;
    };

    // A text the frame cannot carry is never changed behind the operator's back: nothing is sent.
    outcome.refusal = JobStatements::UnsendableText(w, &outcome.refusedItem, &outcome.refusedBox);
    if (!outcome.refusal.isEmpty()) {
        Module_Common::ReportError(&link, label, false, Module_Common::ErrNo::InvalidArgument,
                                   outcome.refusal);
        f.Tell(outcome.refusal);
        giveUpFrom(0);
        return finish();
    }

    for (int i = 0; i < count; ++i) {
        const JobItemEntry& item = w.items.at(i);
        if (!JobStatements::ValidQuantity(item.qty)) {
            Module_Common::ReportError(
                &link, label, false, Module_Common::ErrNo::TypeMismatch,
                QStringLiteral("Quantity \"%1\" of job code %2 is not a number").arg(item.qty, item.code));
            outcome.notSaved << i;
            continue;
        }

        const QString jobType = JobStatements::JobTypeOf(item.code);
        // Each item carries its own kind: a TBA item sent beside a runner item stays TBA.
        const qint32 assignType = JobStatements::AssignTypeOf(item.assignee, singleList);
        const JobStatements::AssigneeParts assignee = JobStatements::SplitAssignee(item.assignee);
        bool marked = false;
        const QString tail = JobStatements::RemarksTail(item, w.txtOthers, &marked);

        // An item an earlier save sent without confirmation is settled before anything is sent:
        // the server may have stored it.
        qint32 jobNo = -1;
        qint32 lostJobNo = 0; // settled missing: its sent record may be there, without its job
        if (item.unconfirmedJobNo > 0) {
            const Settled settled = SettleWithServer(link, item.unconfirmedJobNo, scheduled);
            if (settled == Settled::Unknown) {
                const JobSaveOutcome::Cause cause = CauseOfFailure(link);
                if (!unanswered(i, item.unconfirmedJobNo, assignType, assignee, item.code, cause))
                    break;
                if (scheduled && !WriteScheduleLog(link, label, item.unconfirmedJobNo, scheduledAt, uid, w, assignee, tail)) {
                    giveUpFrom(i + 1);
                    break;
                }
                continue;
            }
            if (settled == Settled::Stored) {
                jobNo = item.unconfirmedJobNo;
                outcome.settledStored << i;
            } else {
                outcome.settledMissing << i;
                lostJobNo = item.unconfirmedJobNo;
            }
        }

        if (jobNo < 0) {
            // The expiry minutes come first: a job is never stored with an expiry its code's
            // could not be read for, and nothing of the item has been sent when they cannot be.
            QString unread;
            const qint32 minutes = JobStatements::ReadExpiryMinutes(item.code, jobType, &unread);
            if (!unread.isEmpty()) {
                Module_Common::WriteLog(label + QStringLiteral("the expiry minutes of job code ") + item.code +
                                        QStringLiteral(" could not be read: ") + unread);
                outcome.cause = JobSaveOutcome::Cause::Unread;
                outcome.unread = unread;
                giveUpFrom(i);
                break;
            }

            jobNo = link.SendGetNextJobCounterCmd();
            if (jobNo == -1) {
                // Told once, with the rest of the save, in the summary.
                Module_Common::WriteLog(label + QStringLiteral("Failed to get next job number."));
                outcome.cause = CauseOfFailure(link);
                giveUpFrom(i);
                break;
            }

            // The sent record of the number that was lost goes with it, so that an item sent
            // again has one sent record, under the number it is stored with.
            QString sent = JobStatements::BuildJobSentInsert(jobNo, item.code, item.qty);
            if (lostJobNo > 0)
                sent = QStringLiteral("delete from tbJobSent where nJobID = ") + QString::number(lostJobNo) +
                       QChar(6) + sent;
            if (!link.SendQueryNoWait(uid, QStringLiteral("Send Job Sent"), sent)) {
                outcome.cause = JobSaveOutcome::Cause::NoAnswer;
                giveUpFrom(i);
                break;
            }

            JobStatements::JobInsert v;
            v.jobNo = jobNo;
            v.scheduled = scheduled;
            v.sqlServer = Globals::Workstation.SQLServer;
            v.added = scheduled ? scheduledAt : Clock::Now();
            v.expiry = (scheduled ? scheduledAt : Clock::Now()).addSecs(qint64(minutes) * 60);
            v.user = uid;
            v.userDept = Globals::User.UserDept;
            v.room = w.txtRoomNo;
            v.ext = w.txtExtNo;
            v.guestCode = w.txtCustID;
            v.guestName = w.txtCustName;
            v.jobType = jobType;
            v.assignType = assignType;
            v.assignee = assignee;
            v.remarksTail = tail;
            v.marked = marked;
            v.jobCode = item.code;
            v.minutes = minutes;
            v.others = item.others;
            v.qty = item.qty.trimmed();
            v.guestRoom = w.guestRoom;
            v.requester = JobStatements::Requester(w.txtRequest, w.cboRequest);
            v.property = w.cboChooseProperty.trimmed();
            const QString statement = JobStatements::BuildJobInsert(v);

            if (!scheduled)
                Module_Common::WriteLog(QStringLiteral("Save Job:") + statement);

            clsMsgFmt reply;
            if (!link.SendQueryAndWait(
                    uid, scheduled ? QStringLiteral("Send Schedule Job") : QStringLiteral("Save Job Command"),
                    statement, reply, scheduled ? QStringLiteral("SCHE") : QStringLiteral("MSGQ"))) {
                // Lost link or no answer in time: the server may or may not have stored it.
                if (!unanswered(i, jobNo, assignType, assignee, item.code, JobSaveOutcome::Cause::NoAnswer))
                    break;
                if (scheduled && !WriteScheduleLog(link, label, jobNo, scheduledAt, uid, w, assignee, tail)) {
                    giveUpFrom(i + 1);
                    break;
                }
                continue;
            }
            if (!Succeeded(reply)) {
                if (outcome.cause == JobSaveOutcome::Cause::None)
                    outcome.cause = CauseOfFailure(link);
                outcome.notSaved << i;
                continue;
            }
        }
        result = true;
        outcome.saved << i;
        outcome.savedJobNos << jobNo;

        if (scheduled && !WriteScheduleLog(link, label, jobNo, scheduledAt, uid, w, assignee, tail)) {
            giveUpFrom(i + 1);
            break;
        }

        Announce(link, jobNo, scheduled, assignType, assignee, item.code);
    }

    outcome.unconfirmedJobNos = unconfirmedJobNos;
    HandBack(f, outcome, unconfirmedJobNos);
    if (!outcome.notSaved.isEmpty() && count > 0)
        Module_Common::WriteLog(
            label + QStringLiteral("items saved: ") +
            (outcome.saved.isEmpty() ? QStringLiteral("none") : JoinPositions(outcome.saved)) +
            QStringLiteral("; not saved: ") + JoinPositions(outcome.notSaved));
    const QString summary = JobStatements::SaveSummary(outcome, unconfirmedJobNos);
    if (!summary.isEmpty()) {
        Module_Common::WriteLog(label + QString(summary).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        f.Tell(summary);
    }
    return finish();
}

} // namespace

bool frmSocket::SendSaveJobCmd(JobEntryWindow& f, qint32 iJobNo, JobSaveOutcome* outcome)
{
    Q_UNUSED(iJobNo);
    return SaveJobItems(*this, f, false, outcome);
}

bool frmSocket::SendSaveJobCmd2(JobEntryWindow& f, qint32 iJobNo, JobSaveOutcome* outcome)
{
    Q_UNUSED(iJobNo);
    return SaveJobItems(*this, f, true, outcome);
}

JobSaveOutcome frmSocket::SettleUnconfirmedJobs(JobEntryWindow& f, bool singleList)
{
    JobSaveOutcome outcome;
    SettleJobItems(*this, f, singleList, outcome);
    return outcome;
}
