// frmSocket: commands that change a job after it was saved: the re-assignment and the courtesy
// call (statements through the server, then the "MNEW" notice), and the pages that tell every
// runner reminded of a job that it was cancelled or completed.
#include "serverlink/frmsocket.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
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

// Pages everyone reminded of the job with the text (its %1 is the job id). A reminder whose pager
// has no directory entry is skipped (logged) and the others are still paged; a recipient query
// that fails pages nobody. False when anyone reminded was not paged, and then *notPaged says who
// and why, for the operator.
bool PageReminded(frmSocket& link, const QString& JobId, const QString& text, const QString& label,
                  QString* notPaged)
{
    const auto fail = [&](const QString& why) {
        if (notPaged)
            *notPaged = why;
        return false;
    };
    double number = 0;
    if (!Module_Common::IsNumeric(JobId, &number) || number != std::floor(number)) {
        Module_Common::ReportError(&link, label, false, Module_Common::ErrNo::TypeMismatch,
                                   QStringLiteral("Type mismatch"));
        return fail(QStringLiteral("\"") + JobId +
                    QStringLiteral("\" is no job number: nobody reminded of it was paged."));
    }
    const qint32 jobId = Module_Common::ToLong(JobId);
    const QString job = QString::number(jobId);
    Module_Common::ReadResult read = Module_Common::ReadRows(JobStatements::ReminderPagersSql(jobId));
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        read.Told(QStringLiteral("The reminders of job ") + job); // told with the follow-up's outcome
        Module_Common::ReportError(&link, label, false, Module_Common::ErrNo::Database,
                                   QStringLiteral("the reminders of job ") + job +
                                       QStringLiteral(" could not be read"));
        return fail(QStringLiteral("The reminders of job ") + job +
                    QStringLiteral(" could not be read from the database: nobody reminded of it was paged."));
    }
    if (rs->IsEOF())
        return true; // nobody was reminded
    const QString rem = text.arg(jobId);
    QStringList unlisted;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QVariant calling = rs->Value(0);
        const QVariant pager = rs->Value(1);
        if (calling.isNull() || pager.isNull()) {
            const QString named = rs->Text(2).trimmed();
            Module_Common::WriteLog(label + QStringLiteral("a reminder of job ") + job +
                                    QStringLiteral(" has no paging-directory entry; not paged"));
            if (!unlisted.contains(named))
                unlisted << named;
            continue;
        }
        const qint32 counter = link.getNextCntr();
        if (!link.SendCmd(JobStatements::BuildPageFrame(link.StationId(), Globals::User.UserID,
                                                        JobStatements::PagedNumber(calling.toString()),
                                                        pager.toString().trimmed(), rem, counter)))
            return fail(
                QStringLiteral("The call-center server could not be reached: the runners reminded of job ") +
                job + QStringLiteral(" were not all paged."));
    }
    if (!unlisted.isEmpty())
        return fail(QStringLiteral("Not paged: the reminder of job ") + job +
                    (unlisted.size() == 1 ? QStringLiteral(" to pager ") : QStringLiteral(" to pagers ")) +
                    unlisted.join(QStringLiteral(", ")) +
                    (unlisted.size() == 1
                         ? QStringLiteral(", which has no entry in the paging directory.")
                         : QStringLiteral(", which have no entry in the paging directory.")));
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
    if (!SendQueryAndWait(Globals::User.UserID, inf, JobStatements::BuildAssignBatch(change), reply,
                          QStringLiteral("MSGQ"), JobStatements::GuardPositions(f.seen)))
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
    const QString inf = QStringLiteral("Save Courtesy") + QStringLiteral("Send Courtesy");

    // The call record and the job's mark go as one batch, which the server keeps whole or not at
    // all: a refused record never leaves the job marked as called, nor a refused mark a record.
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::User.UserID, inf,
                          JobStatements::BuildCourtesyBatch(f, iJobNo, Globals::Workstation.SQLServer), reply,
                          QStringLiteral("MSGQ"), JobStatements::GuardPositions(f.seen)))
        return false;
    if (!Succeeded(reply))
        return false;

    const qint32 c3 = getNextCntr();
    SendCmd(JobStatements::BuildNewJobNotice(StationId(), Globals::User.UserID, NewJobInf(iJobNo), c3, iJobNo,
                                             QStringLiteral("0"), QString(), QString(), itemCode, true));
    return true;
}

bool frmSocket::ServerRowChanged() const
{
    if (link_.LastExchange() != ServerLink::Exchange::Answered)
        return false;
    clsMsgFmt reply;
    reply.SetMsg(link_.LastReplyText());
    return !Succeeded(reply) && reply.GetField(QStringLiteral("ERR")) == QLatin1String("CHG");
}

bool frmSocket::SendCancelJobCmd(const QString& JobId, QString* notPaged)
{
    return PageReminded(*this, JobId, QStringLiteral("Cancel Job# (%1)"),
                        QStringLiteral("SendCancelJobCmd : "), notPaged);
}

bool frmSocket::SendCompleteJobCmd(const QString& JobId, QString* notPaged)
{
    return PageReminded(*this, JobId, QStringLiteral("OK#%1"), QStringLiteral("SendCompleteJobCmd : "),
                        notPaged);
}
