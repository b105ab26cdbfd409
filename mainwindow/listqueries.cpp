/*
 * Builds the SQL as text and leaves running it to the caller. The follow-up and reminder selects
 * put ScopeClause and StatusClause inside a subquery on tbJobMaster, while the scheduled-job
 * select appends its conditions to kScheduledJobs. Both clauses start with " and", so they must
 * follow a where that already has a condition. The two AsListed functions reuse their list's own
 * select for one row, so its fields come in the same order as in the list.
 */
#include "mainwindow/listqueries.h"

#include "foundation/dateformat.h"
#include "foundation/textutil.h"

namespace ListQueries {

namespace {

// Doubles quotes but adds none around the text, so ScopeClause writes the outer quotes itself.
QString Q(const QString& text) { return Module_Common::EscapeSqlQuotes(text); }

// The user's view scope over tbJobMaster, without table prefixes.
QString ScopeClause(const JobListQuery::Inputs& in)
{
    const QString id = Q(in.userID);
    const QString dept = Q(in.userDept);
    // The parentheses hold the ors together. Without them "and" would bind tighter, and a job
    // matching a later alternative would pass even when added outside the date range.
    return QStringLiteral(" and (sAssignToUser = '") + id + QStringLiteral("' or sAssignToDept = '") + dept +
           QStringLiteral("'  or sAddedBy = '") + id + QStringLiteral("' or sAddedUserDept = '") + dept +
           QStringLiteral("' or ") +
           JobListQuery::NotifyUsersLike(QStringLiteral("sNotifyUsers"), in.userID) + QStringLiteral(" )");
}

QString StatusClause(int iStatus)
{
    // Status 0 is a real filter and gives " and nStatus = 0"; -1 gives no clause.
    return iStatus == -1 ? QString() : QStringLiteral(" and nStatus = ") + QString::number(iStatus);
}

QString Moment(const QDateTime& when)
{
    return Module_Common::FormatDate(when, QStringLiteral("yyyy-mm-dd hh:mm:ss")) + QStringLiteral(".000");
}

} // namespace

QString FollowUpStatement(const JobListQuery::Inputs& in, int iStatus)
{
    // The range is applied twice, to the follow-up and to its job. With a range of 1 to 7 May, a
    // follow-up added on 3 May to a job added on 28 April is not listed.
    const QString s = JobListQuery::StartLiteral(in);
    const QString e = JobListQuery::EndLiteral(in);
    return QStringLiteral("SELECT * ") +
           QStringLiteral(" FROM tbJobFollowUp a where a.dtAddedDate between ") + s +
           QStringLiteral(" and ") + e +
           QStringLiteral(
               " and nJobId in (select distinct(nJobId) from tbJobMaster where dtAddedDate between ") +
           s + QStringLiteral(" and ") + e + ScopeClause(in) + StatusClause(iStatus) +
           QStringLiteral(" ) order by FollowUpIdx desc");
}

QString ReminderStatement(const JobListQuery::Inputs& in, int iStatus)
{
    const QString s = JobListQuery::StartLiteral(in);
    const QString e = JobListQuery::EndLiteral(in);
    return QStringLiteral("SELECT * ") +
           QStringLiteral(" FROM tbJobReminder a where a.dtAddedDate between ") + s +
           QStringLiteral(" and ") + e +
           QStringLiteral(
               " and nJobId in (select distinct(nJobId)  FROM tbJobMaster where dtAddedDate between ") +
           s + QStringLiteral(" and ") + e + ScopeClause(in) + StatusClause(iStatus) +
           QStringLiteral(") order by JobReminderIdx desc");
}

namespace {
// The scheduled jobs' fields as the list reads them, each job with its type's description.
const QString kScheduledJobs =
    QStringLiteral("SELECT a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,"
                   "a.sExtNo,a.sGuestName,a.sRemarks,a.sAssignToUser,a.sAssignToDept,a.nJobID,"
                   "a.nAssignType,a.nCount,b.Description,a.dtSettledDate"
                   " FROM tbJobMasterSchedule AS a, tbJobDetail AS b where a.sJobType=b.sJobType");
} // namespace

QString ScheduledJobStatement(const JobListQuery::Inputs& in, int iStatus)
{
    QString sql = kScheduledJobs;
    // The job-type filter replaces the user's view instead of narrowing it. It is a bare
    // condition, so the " and " is supplied here.
    if (in.securityJobTypeFilter.isEmpty())
        sql += JobListQuery::VisibilityClause(in);
    else
        sql += QStringLiteral(" and ") + in.securityJobTypeFilter;
    sql += StatusClause(iStatus);
    sql += QStringLiteral(" order by nJobID desc");
    return sql;
}

QString ScheduleLogInsert(const ScheduleErasure& e)
{
    // Without a "-" both are the whole trimmed cell.
    const QString room = Module_Common::GetLeftOf(e.from, QStringLiteral("-"));
    const QString guest = Module_Common::GetRightOfChar(e.from, QStringLiteral("-"));
    using Module_Common::SqlText;
    // The values must keep the order of the column list. sAddedBy receives the operator who erases
    // the job, while dtAddedDate keeps the job's own date and dtCreated takes the time of the
    // erasure.
    return QStringLiteral(
               "insert into tbJobMasterScheduleLog (nJobID,dtAddedDate,sAddedBy,sRoomNo,sGuestName,"
               "sAssignToUser, sRemarks,dtCreated,nAction) values (") +
           QString::number(e.jobNo) + QLatin1Char(',') + SqlText(Moment(e.received)) + QLatin1Char(',') +
           SqlText(e.userID) + QLatin1Char(',') + SqlText(room) + QLatin1Char(',') + SqlText(guest) +
           QLatin1Char(',') + SqlText(e.to) + QLatin1Char(',') + SqlText(e.content) + QLatin1Char(',') +
           SqlText(Moment(e.now)) + QStringLiteral(",1)");
}

QString ScheduledJobAsListed(qint32 jobNo)
{
    return kScheduledJobs + QStringLiteral(" and a.nJobID=") + QString::number(jobNo);
}

QString ScheduleDelete(qint32 jobNo)
{
    return QStringLiteral("Delete from tbJobMasterSchedule where nJobID=") + QString::number(jobNo);
}

// Must stay without a where clause, because SmsFailAsListed appends its own.
QString SmsFailSelect() { return QStringLiteral("SELECT * FROM GNS_MessageTxFailLog"); }

QString SmsResendInsert(const QDateTime& now, const QString& receiver, const QString& text)
{
    // The N makes the message a Unicode literal; without it SQL Server would lose characters
    // outside the database's code page.
    return QStringLiteral(
               "Insert into GNS_MessageTx (msg_date,msg_receiver,msg_text,msg_status,msg_processing) "
               "VALUES (") +
           Module_Common::SqlText(Moment(now)) + QLatin1Char(',') + Module_Common::SqlText(receiver) +
           QStringLiteral(",N") + Module_Common::SqlText(text) + QStringLiteral(",3,0)");
}

QString SmsFailAsListed(const QString& msgId)
{
    return SmsFailSelect() + QStringLiteral(" where msg_id = ") + Module_Common::SqlNumber(msgId);
}

QString SmsFailDelete(const QString& msgId)
{
    return QStringLiteral("Delete from GNS_MessageTxFailLog where msg_id = ") +
           Module_Common::SqlNumber(msgId);
}

} // namespace ListQueries
