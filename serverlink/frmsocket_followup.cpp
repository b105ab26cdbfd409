// frmSocket: commands that change a job after it was saved: the re-assignment and the courtesy
// call (statements through the server, then the "MNEW" notice), and the pages that tell every
// runner reminded of a job that it was cancelled or completed.
#include "serverlink/frmsocket.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "serverlink/followupwindows.h"
#include "serverlink/jobstatements.h"

#include <cmath>

namespace {

bool Succeeded(const clsMsgFmt& reply) { return reply.GetField(QStringLiteral("RET")) == QLatin1String("1"); }

QString NewJobInf(qint32 jobNo)
{
    return QStringLiteral("Notification for New Job :: ") + QString::number(jobNo);
}

// Pages everyone reminded of the job with the text (its %1 is the job id); rows whose pager has no directory
// entry are skipped (and logged), the others are still paged.
bool PageReminded(frmSocket& link, const QString& JobId, const QString& text, const QString& label)
{
    double number = 0;
    if (!Module_Common::IsNumeric(JobId, &number) || number != std::floor(number)) {
        Module_Common::ReportError(&link, label, false, Module_Common::ErrNo::TypeMismatch,
                                   QStringLiteral("Type mismatch"));
        return false;
    }
    const qint32 jobId = Module_Common::ToLong(JobId);
    Module_Common::Recordset rs;
    QString errText;
    if (!Module_Common::ExecRS(JobStatements::ReminderPagersSql(jobId), rs, errText))
        return true;
    const QString rem = text.arg(jobId);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QVariant calling = rs.Value(0);
        const QVariant pager = rs.Value(1);
        if (calling.isNull() || pager.isNull()) {
            Module_Common::WriteLog(label + QStringLiteral("a reminder of job ") + QString::number(jobId) +
                                    QStringLiteral(" has no paging-directory entry; not paged"));
            continue;
        }
        const qint32 counter = link.getNextCntr();
        if (!link.SendCmd(JobStatements::BuildPageFrame(link.StationId(), Globals::User.UserID,
                                                        JobStatements::PagedNumber(calling.toString()),
                                                        pager.toString().trimmed(), rem, counter)))
            return false;
    }
    return true;
}

} // namespace

bool frmSocket::SendAssignJobCmd(const AssignJobSnapshot& f, qint32 iJobNo, qint32 iExtendTime)
{
    Q_UNUSED(iExtendTime);
    if (const QString refusal = JobStatements::UnsendableText(f); !refusal.isEmpty()) {
        Module_Common::ReportError(this, QStringLiteral("SendAssignJobCmd : "), false,
                                   Module_Common::ErrNo::InvalidArgument, refusal);
        return false;
    }
    const QString itemCode = f.lblItemCode;
    const JobStatements::AssignChange change = JobStatements::AssignChangeOf(
        f, iJobNo, Globals::User.UserID, Clock::Now(), Globals::Workstation.SQLServer);
    const QString& name = change.name;
    const QString& pager = change.pager;

    const QString inf =
        QStringLiteral("AssignJob") + QStringLiteral("Add FollowUp for Job : ") + QString::number(iJobNo);
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::User.UserID, inf, JobStatements::BuildAssignBatch(change), reply))
        return false;
    if (!Succeeded(reply))
        return false;
    // The notice carries the new name and pager quote-doubled, as the server has always been
    // sent them.
    const qint32 c2 = getNextCntr();
    SendCmd(JobStatements::BuildNewJobNotice(StationId(), Globals::User.UserID, NewJobInf(iJobNo), c2, iJobNo,
                                             QStringLiteral("0"), Module_Common::EscapeSqlQuotes(name),
                                             Module_Common::EscapeSqlQuotes(pager), itemCode, true));
    return true;
}

bool frmSocket::SendSaveCourtesyCmd(const CourtesySnapshot& f, qint32 iJobNo)
{
    if (const QString refusal = JobStatements::UnsendableText(f); !refusal.isEmpty()) {
        Module_Common::ReportError(this, QStringLiteral("SendSaveCourtesyCmd : "), false,
                                   Module_Common::ErrNo::InvalidArgument, refusal);
        return false;
    }
    const QString itemCode = f.lblItemCode;
    const int status = JobStatements::CourtesyStatus(f.guestFeedback);
    const QString inf = QStringLiteral("Save Courtesy") + QStringLiteral("Send Courtesy");

    // The call record is awaited too: a rejected record must not leave the job marked as called.
    clsMsgFmt inserted;
    const QString insert = JobStatements::BuildCourtesyInsert(iJobNo, f.dtDate, f.dtTime, status, f.txtAgent,
                                                              f.txtComment, Globals::Workstation.SQLServer);
    if (!SendQueryAndWait(Globals::User.UserID, inf, insert, inserted))
        return false;
    if (!Succeeded(inserted))
        return false;

    clsMsgFmt updated;
    const QString update = JobStatements::BuildCourtesyUpdate(iJobNo, Globals::Workstation.SQLServer);
    if (!SendQueryAndWait(Globals::User.UserID, inf, update, updated))
        return false;
    if (!Succeeded(updated))
        return false;

    const qint32 c3 = getNextCntr();
    SendCmd(JobStatements::BuildNewJobNotice(StationId(), Globals::User.UserID, NewJobInf(iJobNo), c3, iJobNo,
                                             QStringLiteral("0"), QString(), QString(), itemCode, true));
    return true;
}

bool frmSocket::SendCancelJobCmd(const QString& JobId)
{
    return PageReminded(*this, JobId, QStringLiteral("Cancel Job# (%1)"),
                        QStringLiteral("SendCancelJobCmd : "));
}

bool frmSocket::SendCompleteJobCmd(const QString& JobId)
{
    return PageReminded(*this, JobId, QStringLiteral("OK#%1"), QStringLiteral("SendCompleteJobCmd : "));
}
