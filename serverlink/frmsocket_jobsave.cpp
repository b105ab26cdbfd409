// frmSocket: the job save. Each item of a job-entry window becomes one stored job: a job
// number from the server, the sent-item record, the job insert (awaited), the schedule log for
// a scheduled job, and the new-job notice "MNEW".
//
// The window is read once, as a snapshot, when the send starts. The save tells the window which
// items were stored (it drops them, so a second send never stores them again) and tells the
// caller item by item what happened, so a partial failure is never taken for a full save.
#include "serverlink/frmsocket.h"

#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/msgbox.h"
#include "foundation/textutil.h"
#include "serverlink/jobentrysnapshot.h"
#include "serverlink/jobstatements.h"

#include <QStringList>

namespace {

bool Succeeded(const clsMsgFmt& reply) { return reply.GetField(QStringLiteral("RET")) == QLatin1String("1"); }

// The first field of the first row as minutes; a missing row or an empty (Null) value is none.
bool ReadMinutes(const QString& sql, qint32& minutes)
{
    Module_Common::Recordset rs;
    QString errText;
    if (!Module_Common::ExecRS(sql, rs, errText) || rs.IsEOF())
        return false;
    const QVariant v = rs.Value(0);
    if (v.isNull() || !v.isValid())
        return false;
    minutes = static_cast<qint16>(Module_Common::ToLong(v.toString()));
    return true;
}

// The level-1 expiry minutes of the job code, else of the job type, else 0.
qint32 ExpiryMinutes(const QString& jobCode, const QString& jobType)
{
    qint32 minutes = 0;
    if (ReadMinutes(JobStatements::ExpiryByCodeSql(jobCode), minutes) && minutes != 0)
        return minutes;
    minutes = 0;
    ReadMinutes(JobStatements::ExpiryByTypeSql(jobType), minutes);
    return minutes;
}

QString JoinPositions(const QList<int>& positions)
{
    QStringList parts;
    for (int p : positions)
        parts << QString::number(p + 1);
    return parts.join(QStringLiteral(", "));
}

bool SaveJobItems(frmSocket& link, JobEntryWindow& f, bool singleList, JobSaveOutcome* outcomeOut)
{
    const QString label = singleList ? QStringLiteral("SendSaveJobCmd2 : ") : QStringLiteral("SendSaveJobCmd : ");
    const JobEntrySnapshot w = f.Snapshot();
    const qint32 assignType = (!singleList && w.tbaSelected) ? 1 : 0;
    const bool scheduled = w.scheduleMode;
    const QString uid = Globals::UserID;
    const QDateTime scheduledAt(w.dtPicker1, w.dtPicker2);

    bool result = false;
    JobSaveOutcome outcome;
    const int count = static_cast<int>(w.items.size());
    auto giveUpFrom = [&](int first) {
        for (int k = first; k < count; ++k)
            outcome.notSaved << k;
    };

    for (int i = 0; i < count; ++i) {
        const JobItemEntry& item = w.items.at(i);
        if (!JobStatements::ValidQuantity(item.qty)) {
            Module_Common::ReportError(&link, label, false, Module_Common::ErrNo::TypeMismatch,
                                       QStringLiteral("Quantity \"%1\" of job code %2 is not a number")
                                           .arg(JobStatements::FrameSafe(item.qty), JobStatements::FrameSafe(item.code)));
            outcome.notSaved << i;
            continue;
        }

        const qint32 jobNo = link.SendGetNextJobCounterCmd();
        if (jobNo == -1) {
            Module_Common::ShowErrorBox(QStringLiteral("Failed to get next job number."));
            giveUpFrom(i);
            break;
        }

        const QString jobType = JobStatements::JobTypeOf(item.code);
        const JobStatements::AssigneeParts assignee = JobStatements::SplitAssignee(item.assignee);
        bool marked = false;
        const QString tail = JobStatements::RemarksTail(item, w.txtOthers, &marked);

        if (!link.SendQueryNoWait(uid, QStringLiteral("Send Job Sent"),
                                  JobStatements::BuildJobSentInsert(jobNo, item.code, item.qty))) {
            giveUpFrom(i);
            break;
        }

        const qint32 minutes = ExpiryMinutes(item.code, jobType);

        JobStatements::JobInsert v;
        v.jobNo = jobNo;
        v.scheduled = scheduled;
        v.sqlServer = Globals::SQLServer;
        v.added = scheduled ? scheduledAt : Clock::Now();
        v.expiry = (scheduled ? scheduledAt : Clock::Now()).addSecs(qint64(minutes) * 60);
        v.user = uid;
        v.userDept = Globals::UserDept;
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
        if (!link.SendQueryAndWait(uid,
                                   scheduled ? QStringLiteral("Send Schedule Job") : QStringLiteral("Save Job Command"),
                                   statement, reply, QString(), scheduled ? QStringLiteral("SCHE") : QStringLiteral("MSGQ"))) {
            // Lost link or no answer in time: the server may or may not have stored it.
            outcome.unconfirmed << i;
            giveUpFrom(i);
            break;
        }
        if (!Succeeded(reply)) {
            outcome.notSaved << i;
            continue;
        }
        result = true;
        outcome.saved << i;
        outcome.savedJobNos << jobNo;

        if (scheduled) {
            QString errText;
            const QString logSql = JobStatements::BuildScheduleLogInsert(jobNo, scheduledAt, uid, w.txtRoomNo,
                                                                         w.txtCustName, assignee.pager, tail,
                                                                         Clock::Now());
            if (!Module_Common::ExecQuery(logSql, errText)) {
                Module_Common::ReportError(&link, label, false, Module_Common::ErrNo::Database, errText);
                giveUpFrom(i + 1);
                break;
            }
        }

        const qint32 counter = link.getNextCntr();
        link.SendCmd(JobStatements::BuildNewJobNotice(
            link.StationId(), uid,
            (scheduled ? QStringLiteral("Notification for Schedule Job :: ")
                       : QStringLiteral("Notification for New Job :: ")) +
                QString::number(jobNo),
            counter, jobNo, QString::number(assignType), assignee.name, assignee.pager, item.code, !scheduled));
    }

    if (!outcome.saved.isEmpty())
        f.ItemsSaved(outcome.saved);
    if (!outcome.notSaved.isEmpty() && count > 0)
        Module_Common::WriteLog(label + QStringLiteral("items saved: ") +
                                (outcome.saved.isEmpty() ? QStringLiteral("none") : JoinPositions(outcome.saved)) +
                                QStringLiteral("; not saved: ") + JoinPositions(outcome.notSaved));
    if (outcomeOut)
        *outcomeOut = outcome;
    return result;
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

QString frmSocket::GetJobDuration(const QString& ItemCode, const QString& strJobType)
{
    qint32 minutes = 0;
    if (ReadMinutes(JobStatements::ExpiryByCodeSql(ItemCode), minutes) && minutes != 0)
        return QString::number(minutes);
    minutes = 0;
    ReadMinutes(JobStatements::ExpiryByTypeSql(strJobType), minutes);
    return QString::number(minutes);
}
