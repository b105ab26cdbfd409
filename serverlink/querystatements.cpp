/*
 * Builds SQL text for job, reminder, follow-up, directory and runner queries, plus short
 * descriptions for the job-related ones, and returns it all as strings without running anything.
 * Values for the statements arrive raw and pass through Q, Id or KeyIs while the text is put
 * together, so a caller that doubles quotes beforehand would change the value searched for. The
 * conditional fragments, such as the status, user and time clauses, begin with their own "and" and
 * must therefore follow an existing where condition. The runner lookups join a path table to
 * tbCallPath and tbPagingGroup and keep the rows whose time window holds the given time. No state
 * is kept between calls; the one effect outside the returned text is the error JobTemplateByGroup
 * may set.
 */
#include "serverlink/querystatements.h"

#include "foundation/dateformat.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"

namespace QueryStatements {

namespace {

// A value inside a literal whose quotes the statement writes itself.
QString Q(const QString& text) { return Module_Common::EscapeSqlQuotes(text); }

// The result is written into statements without quotes around it, so it has to be a number and not
// the caller's text.
QString Id(const QString& text) { return Module_Common::SqlNumber(text); }

// A status of -1 means every status and adds nothing. Any other value gives a fragment to append
// after a where condition: 2 becomes " and nStatus = 2".
QString StatusCondition(qint16 iStatus)
{
    return iStatus == -1 ? QString() : QStringLiteral(" and nStatus = ") + QString::number(iStatus);
}

// Only the first character of the code counts: "305" and "3" both give "003". An empty code gives
// just "00".
QString JobTypeOf(const QString& code) { return QStringLiteral("00") + code.left(1); }

// A key column compared with a value as the key compares: trimmed and without letter case.
QString KeyIs(const QString& column, const QString& value)
{
    // The helper takes a list of column and value pairs; a single pair gives the condition for one
    // key column.
    return Module_Common::KeyConditionSql({{column, value}});
}

} // namespace

// ---- date ranges -----------------------------------------------------------------------------

QString RangeStart(const QDate& start, bool sqlServer)
{
    // SQL Server gets a quoted year-month-day literal: 5 March 2024 becomes '2024-03-05
    // 00:00:00.000'. Qt's pattern needs the capital MM, because mm would mean minutes. The date
    // must be valid, since QDate formats an invalid one as empty text and only the time would
    // remain in the literal.
    if (sqlServer)
        return QLatin1Char('\'') + start.toString(QStringLiteral("yyyy-MM-dd")) +
               QStringLiteral(" 00:00:00.000'");
    // The other dialect encloses dates in # marks. FormatDate has its own pattern letters, with a
    // lower-case m for the month, so this pattern can't be swapped with the Qt one above. Spelling
    // the month as mmm rather than as a number keeps day and month from being confused.
    return QLatin1Char('#') + Module_Common::FormatDate(start, QStringLiteral("dd/mmm/yyyy")) +
           QStringLiteral(" 00:00:00#");
}

// Serves as the upper bound of a "between", which includes both ends. Taking the end of the day
// rather than midnight keeps rows stamped during the end day: an entry made at 14:30 on that date
// is still in range.
QString RangeEnd(const QDate& end, bool sqlServer)
{
    if (sqlServer)
        return QLatin1Char('\'') + end.toString(QStringLiteral("yyyy-MM-dd")) +
               QStringLiteral(" 23:59:59.000'");
    return QLatin1Char('#') + Module_Common::FormatDate(end, QStringLiteral("dd/mmm/yyyy")) +
           QStringLiteral(" 23:59:59#");
}

// Meant for descriptions only: it carries no quotes or # marks and uses day/month/year whatever
// the database, so it can't stand as a literal in a statement.
QString RangeCaption(const QDate& start, const QDate& end)
{
    return QStringLiteral(" (") + Module_Common::FormatDate(start, QStringLiteral("dd/mm/yyyy")) +
           QStringLiteral(" - ") + Module_Common::FormatDate(end, QStringLiteral("dd/mm/yyyy")) +
           QStringLiteral(" ) ");
}

// The brackets hold the "or" tests together. AND binds tighter than OR, so without them the date
// and status conditions around this fragment would apply to only some of the alternatives. Pass
// withAlias as true where tbJobMaster is named a, as in JobMaster, and false inside a subselect
// that reads tbJobMaster without an alias; there, a would refer to the outer reminder or follow-up
// table.
QString UserJobFilter(bool withAlias, const QString& userId, const QString& userDept)
{
    const QString u = Q(userId);
    const QString d = Q(userDept);
    if (withAlias)
        return QStringLiteral(" and (a.sAssignToUser = '") + u + QStringLiteral("' or a.sAssignToDept = '") +
               d + QStringLiteral("' or a.sAddedBy = '") + u + QStringLiteral("' or a.sAddedUserDept = '") +
               d + QStringLiteral("' or sNotifyUsers like '*^") + u + QStringLiteral("^*' )");
    return QStringLiteral(" and (sAssignToUser = '") + u + QStringLiteral("' or sAssignToDept = '") + d +
           QStringLiteral("'  or sAddedBy = '") + u + QStringLiteral("' or sAddedUserDept = '") + d +
           QStringLiteral("' or sNotifyUsers like '*^") + u + QStringLiteral("^*' )");
}

// ---- jobs, reminders, follow-ups -------------------------------------------------------------

QString SingleJob(const QString& jobId)
{
    // The settler is stored by calling number: the entry holding it as the key compares.
    return QStringLiteral("SELECT * FROM tbJobMaster left outer JOIN tbPagingGroup on ") +
           Module_Common::KeyJoinSql(QStringLiteral("tbJobMaster.sSettledBy"), QStringLiteral("tbPagingGroup.sCallingNo")) +
           QStringLiteral("  where nJobID = ") + Id(jobId);
}

// Shows the id after the same number conversion the statement uses, so both name the same job.
QString SingleJobDescription(const QString& jobId)
{
    return QStringLiteral(" Query Single Job. Job ID :: ") + Id(jobId);
}

QString SingleReminder(const QString& reminderId)
{
    // Converted once and used in both statements, so the row marked as read is the row selected.
    const QString id = Id(reminderId);
    // Two statements travel in one string, separated by the character with code 6. The update
    // stands first, so when they run in order the selected row already shows nIsNew as 0.
    return QStringLiteral("update tbJobReminder set nIsNew = 0 where JobReminderIdx  = ") + id + QChar(6) +
           QStringLiteral("SELECT * FROM tbJobReminder where JobReminderIdx = ") + id;
}

QString SingleReminderDescription(const QString& reminderId)
{
    return QStringLiteral(" Query Single Reminder. Reminder ID :: ") + Id(reminderId);
}

QString SingleFollowUp(const QString& followUpId)
{
    // Same two-part form as SingleReminder: the update, character 6, then the select, both on this
    // one number.
    const QString id = Id(followUpId);
    return QStringLiteral("update tbJobFollowUp set nIsNew = 0 where FollowUpIdx = ") + id + QChar(6) +
           QStringLiteral("SELECT * FROM tbJobFollowUp where FollowUpIdx = ") + id;
}

QString SingleFollowUpDescription(const QString& followUpId)
{
    return QStringLiteral(" Query Single FollowUp. FollowUp ID :: ") + Id(followUpId);
}

// The rights filter replaces the user filter; the two are not combined. With a filter such as
// (a.sJobType = '001' OR a.sJobType = '002'), jobs of those types are listed whoever added them or
// was assigned to them; with an empty filter, the user id and department decide. The filter has to
// bring its own brackets and use the alias a, because it is placed between other "and" conditions
// as it is.
QString JobMaster(const QueryContext& ctx, qint16 iStatus, const QDate& start, const QDate& end)
{
    // The join to tbJobDetail is what supplies Description. It also means a job whose sJobType has
    // no row there is left out, and one with several matching rows would appear several times.
    QString sql = QStringLiteral("SELECT a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,") +
                  QStringLiteral("a.sExtNo,a.sGuestName,a.sRemarks,a.sAssignToUser,a.sAssignToDept,a.nJobID,"
                                 "a.nAssignType,a.nCount,a.sCourtesy,b.Description") +
                  QStringLiteral(" FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND "
                                 "a.dtAddedDate between ") +
                  RangeStart(start, ctx.sqlServer) + QStringLiteral(" and ") + RangeEnd(end, ctx.sqlServer);
    // The rights filter is built by the rights reader, its values already quote-doubled.
    if (!ctx.securityJobTypeFilter.isEmpty())
        sql += QStringLiteral(" and ") + ctx.securityJobTypeFilter;
    else
        sql += UserJobFilter(true, ctx.userId, ctx.userDept);
    sql += StatusCondition(iStatus);
    // Has to come after the optional conditions, as nothing can be added to the where part once
    // the order is written.
    sql += QStringLiteral(" order by nJobID desc");
    return sql;
}

// Prints the range as the literals themselves, quotes or # marks included, so sqlServer must be
// the value given to JobMaster for the text to match its statement.
QString JobMasterDescription(bool sqlServer, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query Job Detail (") + RangeStart(start, sqlServer) + QStringLiteral(" - ") +
           RangeEnd(end, sqlServer) + QStringLiteral(")");
}

namespace {

// The part shared by the three guest-code statements. It starts at FROM with a leading blank, so
// the caller writes the select list in front and may append an order or a closing bracket behind.
// A change to the condition here affects jobs, reminders and follow-ups alike.
QString GuestCodeJobs(bool sqlServer, const QString& guestCode, const QDate& start, const QDate& end)
{
    return QStringLiteral(" FROM tbJobMaster where sGuestCode = '") + Q(guestCode) +
           QStringLiteral("' and dtAddedDate between ") + RangeStart(start, sqlServer) +
           QStringLiteral(" and ") + RangeEnd(end, sqlServer);
}

} // namespace

QString JobByGuestCode(bool sqlServer, const QString& guestCode, const QDate& start, const QDate& end)
{
    return QStringLiteral("SELECT *  ") + GuestCodeJobs(sqlServer, guestCode, start, end) +
           QStringLiteral(" order by dtAddedDate ");
}

// The guest code is shown as given, without the quote doubling used in the statement: O'Neil stays
// O'Neil here but is written O''Neil in the SQL.
QString JobByGuestCodeDescription(const QString& guestCode, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query Job Based On Guest Code. Guest Code :: ") + guestCode +
           RangeCaption(start, end);
}

// The range applies to the date the job was added, not the reminder. With an April range, a
// reminder written in May for an April job is found, while an April reminder for a March job is
// not.
QString ReminderByGuestCode(bool sqlServer, const QString& guestCode, const QDate& start, const QDate& end)
{
    return QStringLiteral("SELECT *  from tbJobReminder where nJobID in ( select nJobID ") +
           GuestCodeJobs(sqlServer, guestCode, start, end) + QStringLiteral(" ) ");
}

QString ReminderByGuestCodeDescription(const QString& guestCode, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query Reminder Based On Guest Code. Guest Code :: ") + guestCode +
           RangeCaption(start, end);
}

// Works like ReminderByGuestCode: the subselect picks the guest's jobs by their own added date,
// then every follow-up of those jobs is returned whatever its date.
QString FollowUpByGuestCode(bool sqlServer, const QString& guestCode, const QDate& start, const QDate& end)
{
    return QStringLiteral("SELECT *  from tbJobFollowUp where nJobID in ( select nJobID ") +
           GuestCodeJobs(sqlServer, guestCode, start, end) + QStringLiteral(" ) ");
}

QString FollowUpByGuestCodeDescription(const QString& guestCode, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query FollowUp Based On Guest Code. Guest Code :: ") + guestCode +
           RangeCaption(start, end);
}

// Both joins are inner joins, so a reminder needs its job and a directory entry to appear. The
// entry is found by matching the reminder's sPagingName with the directory's sPagerNo, not with
// the directory column that is also called sPagingName.
QString ReminderByJobId(const QString& jobId)
{
    // Plain table names: the statement runs on whatever database the server is connected to.
    return QStringLiteral("SELECT tbJobReminder.JobReminderIdx, "
                          "tbJobReminder.sAddedBy,tbJobReminder.dtAddedDate,tbJobReminder.nStatus,"
                          "tbJobReminder.sRemarks,tbJobReminder.sPagingName,tbPagingGroup.sCallingNo") +
           QStringLiteral(" FROM   (tbJobReminder tbJobReminder INNER JOIN tbJobMaster tbJobMaster ON "
                          "tbJobReminder.nJobID=tbJobMaster.nJobID) INNER JOIN tbPagingGroup tbPagingGroup ON ") +
           Module_Common::KeyJoinSql(QStringLiteral("tbJobReminder.sPagingName"), QStringLiteral("tbPagingGroup.sPagerNo")) +
           QLatin1Char(' ') +
           QStringLiteral("where tbJobReminder.nJobID =") + Id(jobId) +
           QStringLiteral(" order by tbJobReminder.dtAddedDate");
}

QString ReminderByJobIdDescription(const QString& jobId, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query Reminder Based On Job ID. JobID :: ") + Id(jobId) + RangeCaption(start, end);
}

// Reads the follow-ups directly, without the joins of ReminderByJobId, so none is dropped for lack
// of a job or directory row.
QString FollowUpByJobId(const QString& jobId)
{
    return QStringLiteral("SELECT *  from tbJobFollowUp where nJobID = ") + Id(jobId) +
           QStringLiteral(" order by dtAddedDate");
}

QString FollowUpByJobIdDescription(const QString& jobId, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query FollowUp Based On Job ID. JobID :: ") + Id(jobId) + RangeCaption(start, end);
}

// The date range is applied twice, to the follow-up and to its job, so a follow-up made within the
// range is left out when its job was added before the start. The user filter and the status are
// inside the subselect and therefore test the job, not the follow-up.
QString JobFollowUp(const QueryContext& ctx, qint16 iStatus, const QDate& start, const QDate& end)
{
    // Built once because the same literals are needed in the outer select and in the subselect.
    const QString s = RangeStart(start, ctx.sqlServer);
    const QString e = RangeEnd(end, ctx.sqlServer);
    return QStringLiteral("SELECT * ") +
           QStringLiteral(" FROM tbJobFollowUp a where a.dtAddedDate between ") + s +
           QStringLiteral(" and ") + e +
           QStringLiteral(
               " and nJobId in (select distinct(nJobId) from tbJobMaster where dtAddedDate between ") +
           s + QStringLiteral(" and ") + e + UserJobFilter(false, ctx.userId, ctx.userDept) +
           StatusCondition(iStatus) + QStringLiteral(" ) order by FollowUpIdx desc");
}

QString JobFollowUpDescription(bool sqlServer, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query Job FollowUp (") + RangeStart(start, sqlServer) + QStringLiteral(" - ") +
           RangeEnd(end, sqlServer) + QStringLiteral(")");
}

// Follows the pattern of JobFollowUp on tbJobReminder: reminder and job must both fall in the
// range, and user and status are tested on the job. A change to one of the two rules usually
// belongs in both functions.
QString JobReminder(const QueryContext& ctx, qint16 iStatus, const QDate& start, const QDate& end)
{
    const QString s = RangeStart(start, ctx.sqlServer);
    const QString e = RangeEnd(end, ctx.sqlServer);
    return QStringLiteral("SELECT * ") +
           QStringLiteral(" FROM tbJobReminder a where a.dtAddedDate between ") + s +
           QStringLiteral(" and ") + e +
           QStringLiteral(
               " and nJobId in (select distinct(nJobId)  FROM tbJobMaster where dtAddedDate between ") +
           s + QStringLiteral(" and ") + e + UserJobFilter(false, ctx.userId, ctx.userDept) +
           StatusCondition(iStatus) + QStringLiteral(") order by JobReminderIdx desc");
}

QString JobReminderDescription(bool sqlServer, const QDate& start, const QDate& end)
{
    return QStringLiteral("Query Job Reminder (") + RangeStart(start, sqlServer) + QStringLiteral(" - ") +
           RangeEnd(end, sqlServer) + QStringLiteral(")");
}

// ---- directory and list queries --------------------------------------------------------------

QString DeptCode()
{
    return QStringLiteral("Select DeptCode, Description from tbDepartment order by DeptCode ");
}

// The inner join leaves out employees whose DepartmentCode matches no department. There is no
// order by, so a caller can't rely on the order of the rows.
QString ContactList()
{
    return QStringLiteral("SELECT tbDepartment.DeptCode, tbEmployeeDetails.sEmployeeCode, "
                          "tbEmployeeDetails.DisplayName FROM tbEmployeeDetails INNER JOIN tbDepartment ON "
                          "tbEmployeeDetails.DepartmentCode = tbDepartment.DeptCode");
}

QString IndividualList(const QString& pagingName)
{
    // Without a name the list is sorted by name; with one, every row has the same name and the
    // pager number decides the order.
    if (pagingName.isEmpty())
        return QStringLiteral("select sPagerNo,sCallingNo from tbPagingGroup order by sPagingName");
    // A plain equality, not the trimmed, case-blind comparison of KeyIs, so how blanks and letter
    // case count is left to the database.
    return QStringLiteral("select sPagerNo,sCallingNo from tbPagingGroup where sPagingName = '") +
           Q(pagingName) + QStringLiteral("' order by sPagerNo");
}

QString JobList()
{
    return QStringLiteral("SELECT sJobType, Description  ") +
           QStringLiteral(" FROM tbJobDetail order by sJobType");
}

QString GuestListDetail(const QString& blockNo)
{
    // The asterisk is recognised here and never reaches the SQL as a wildcard. An empty block
    // number is not treated as "all": it searches for rooms whose BlockNo is ''. In both forms a
    // room with a NULL GroupID fails the <> test and is not listed.
    if (blockNo == QLatin1String("*"))
        return QStringLiteral("Select RoomNo, ExtNo, GuestName, CustomerID,BlockNo From Room where GroupID "
                              "<> 'CommonArea' order by RoomNo");
    return QStringLiteral("Select RoomNo, ExtNo, GuestName, CustomerID,BlockNo From Room where GroupID <> "
                          "'CommonArea' AND BlockNo='") +
           Q(blockNo) + QStringLiteral("' order by RoomNo");
}

// ---- reference lookups -----------------------------------------------------------------------

namespace {

// The two forms JobTemplate and JobTemplateByGroup share: all codes, or a description search.
std::optional<QString> TemplateCommon(const QString& sQry)
{
    // Tested before the '!' form; an empty entry asks for the whole table.
    if (sQry.isEmpty())
        return QStringLiteral("select * from tbJobInput ORDER BY sJobGroup");
    // The mark is cut off and the rest is searched for anywhere in JobDetail: "!towel" gives Like
    // '%towel%'. A lone "!" leaves '%%', which matches every row whose JobDetail is not NULL. Only
    // quotes are doubled, so a % typed in the word still works as a wildcard.
    if (sQry.startsWith(QLatin1Char('!')))
        return QStringLiteral("select * from tbJobInput where JobDetail Like '%") + Q(sQry.mid(1)) +
               QStringLiteral("%'");
    // Tells the caller that the text is neither form and must be read as a group.
    return std::nullopt;
}

} // namespace

QString JobTemplate(const QString& sQry)
{
    // An optional converts to true when it holds a statement, so the group form below is reached
    // only for text that is neither empty nor starts with '!'.
    if (auto common = TemplateCommon(sQry))
        return *common;
    return QStringLiteral("select * from tbJobInput where sJobGroup = '") + Q(sQry) + QLatin1Char('\'');
}

QString JobTemplateByGroup(const QString& sQry, bool* ok)
{
    // Set at the start so that the early return for the shared forms also reports success. The
    // pointer may be null, which is why it is checked before each write.
    if (ok)
        *ok = true;
    if (auto common = TemplateCommon(sQry))
        return *common;
    bool converted = true;
    // Turns the text into a number first, which drops leading zeros: "007" becomes 7.
    const qint16 group = Module_Common::ToInteger(sQry, &converted);
    // Only receives the output of IsNumeric; the statement uses the 16-bit group instead.
    double value = 0;
    // The text must pass both the conversion and the IsNumeric test. The error is set here only
    // when the conversion succeeded and IsNumeric refused.
    if (!converted || !Module_Common::IsNumeric(sQry, &value)) {
        if (converted)
            Module_Common::SetError(Module_Common::ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
        if (ok)
            *ok = false;
        return QString();
    }
    // The number is compared as text with the first character of the code after leading blanks are
    // removed, so group 7 finds both "712" and " 712". Since LEFT yields a single character, only
    // the groups 0 to 9 can find rows.
    return QStringLiteral("select * from tbJobInput where LEFT(ltrim(sJobCode),1) = '") + QString::number(group) +
           QLatin1Char('\'');
}

QString TemplateCombo()
{
    return QStringLiteral("select distinct sJobGroup from tbJobInput order by sJobGroup");
}
QString UserPagerList()
{
    return QStringLiteral("select sPagerNo,sCallingNo from tbPagingGroup order by sPagerNo");
}
QString UserPagerGroups()
{
    return QStringLiteral("select distinct sGroupName from tbPagingGroupDetail order by sGroupName");
}

// Returns calling numbers only; the pager numbers have to be looked up in tbPagingGroup, as
// UserPagerList does.
QString UserPagerDetail(const QString& groupName)
{
    return QStringLiteral("select sCallingNo from tbPagingGroupDetail where sGroupName = '") + Q(groupName) +
           QStringLiteral("' ORDER BY sCallingNo");
}

QString ItemCodes() { return QStringLiteral("select * from tbJobInput order by sJobCode"); }
QString JobTypeByTab() { return QStringLiteral("select * from tbJobDetail order by sJobType"); }
QString RunnerIds() { return QStringLiteral("select * from tbRunner order by sRunnerID"); }

// ---- runner lookup over the call paths -------------------------------------------------------

QString TimeKey(const QTime& time) { return time.toString(QStringLiteral("HHmmss")); }

// Compares text, which works because the key has a fixed width: "093000" lies between "080000" and
// "170000" both as text and as time. Both ends of the window count as inside. BETWEEN needs the
// lower value first, so a window has to start and end within the same day. The key is inserted as
// it is and should come from TimeKey. The clause ends with the order, so it must be the last part
// of a statement.
QString TimeClause(const QString& timeKey)
{
    return QStringLiteral(" AND ('") + timeKey +
           QStringLiteral(
               "' BETWEEN tbCallPath.dtStartTime AND tbCallPath.dtEndTime) order by tbCallPath.dtStartTime");
}

// Goes from room and job type to a path, from the path to its level 0 pagers, and from there to
// the directory. For lookupCode "305" the rows with job type "003" are searched. Inner joins mean
// that a pager missing from tbPagingGroup gives no row. Several windows may hold the time; the
// earliest start then comes first.
QString RoomByJobType(const QString& lookupCode, const QString& roomNo, const QString& timeKey)
{
    return QStringLiteral("SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, "
                          "tbPagingGroup.sPagingName, tbRoomEscalationDetail.sRoom ") +
           QStringLiteral("FROM   (tbRoomEscalationDetail tbRoomEscalationDetail INNER JOIN tbCallPath ON "
                          "tbRoomEscalationDetail.sPath=tbCallPath.sPath) INNER JOIN tbPagingGroup ON "
                          "upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) ") +
           QStringLiteral("where tbCallPath.nLevel = 0 AND ") +
           KeyIs(QStringLiteral("tbRoomEscalationDetail.sJobType"), JobTypeOf(lookupCode)) + QStringLiteral(" AND ") +
           KeyIs(QStringLiteral("tbRoomEscalationDetail.sRoom"), roomNo) + TimeClause(timeKey);
}

// Same route as RoomByJobType, but through tbRoomEscalationDetailByJob and with the whole job code
// instead of a type taken from its first character. The room is not among the returned columns.
QString RoomByJobCode(const QString& jobCode, const QString& roomNo, const QString& timeKey)
{
    return QStringLiteral(
               "SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName ") +
           QStringLiteral("FROM   (tbRoomEscalationDetailByJob INNER JOIN tbCallPath ON "
                          "tbRoomEscalationDetailByJob.sPath=tbCallPath.sPath) INNER JOIN tbPagingGroup ON "
                          "upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) ") +
           QStringLiteral("where tbCallPath.nLevel = 0 AND ") +
           KeyIs(QStringLiteral("tbRoomEscalationDetailByJob.sJobCode"), jobCode) + QStringLiteral(" AND ") +
           KeyIs(QStringLiteral("tbRoomEscalationDetailByJob.sRoom"), roomNo) + TimeClause(timeKey);
}

namespace {

// Shared start of the two location statements, ending in a blank so that "where" can follow
// directly. The inner join needs a pager number from tbCallPath, so a location without a call path
// gives no row despite the left join before it.
QString LocationHead()
{
    return QStringLiteral("SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, "
                          "tbPagingGroup.sPagingName FROM (tbJobExpireLocationByRoom") +
           QStringLiteral(" LEFT Outer JOIN tbCallPath ON tbJobExpireLocationByRoom.sPath=tbCallPath.sPath) "
                          "INNER JOIN tbPagingGroup ON upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) ");
}

} // namespace

// Looks at the location only; rows for every job code at that location can be returned, ordered by
// the start of their window.
QString LocationByKey(const QString& locationKey, const QString& timeKey)
{
    return LocationHead() +
           QStringLiteral("where tbCallPath.nLevel = 0  AND ") +
           KeyIs(QStringLiteral("tbJobExpireLocationByRoom.sFloor"), locationKey) + TimeClause(timeKey);
}

// Narrows LocationByKey by the job code; both read the same table and columns.
QString LocationByCodeAndFloor(const QString& jobCode, const QString& floor, const QString& timeKey)
{
    return LocationHead() +
           QStringLiteral("where tbCallPath.nLevel = 0 AND ") +
           KeyIs(QStringLiteral("tbJobExpireLocationByRoom.sJobCode"), jobCode) + QStringLiteral(" AND ") +
           KeyIs(QStringLiteral("tbJobExpireLocationByRoom.sFloor"), floor) + TimeClause(timeKey);
}

// The outer join keeps the divert even when its target is not in the directory; sPagingName is
// then NULL while the divert numbers are still filled. To follow a chain of diverts, call it again
// with the pager number found.
QString Divert(const QString& pagerNo)
{
    return QStringLiteral(
               "SELECT tbPagingGroupDivert.sDivertPagerNo, tbPagingGroupDivert.sDivertCallingNo, "
               "tbPagingGroup.sPagingName FROM tbPagingGroupDivert tbPagingGroupDivert LEFT OUTER JOIN ") +
           QStringLiteral(
               "tbPagingGroup tbPagingGroup ON upper(ltrim(rtrim(tbPagingGroupDivert.sDivertPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo)))  "
               "WHERE ") +
           KeyIs(QStringLiteral("tbPagingGroupDivert.sPagerNo"), pagerNo);
}

// The outer join to tbPagingGroup keeps a path whose pager has no directory entry, so all three
// returned columns can be NULL. The one to tbCallPath doesn't have that effect, because the time
// and level conditions reject rows without a call path.
QString JobCodePath(const QString& jobCode, const std::optional<QString>& site, const QString& timeKey)
{
    QString sql = QStringLiteral(
                      "SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, tbPagingGroup.sPagingName ") +
                  QStringLiteral("FROM   (tbEscalationByJobcode  LEFT Outer JOIN tbCallPath ON "
                                 "tbEscalationByJobcode.sPath=tbCallPath.sPath)  LEFT Outer JOIN "
                                 "tbPagingGroup ON upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) ") +
                  QStringLiteral("where ") + KeyIs(QStringLiteral("tbEscalationByJobcode.sJobCode"), jobCode);
    // No site means no condition at all, whereas a site that is present but empty still adds
    // sSite=''.
    if (site)
        sql += QStringLiteral(" And sSite='") + Q(*site) + QLatin1Char('\'');
    // Written out instead of using TimeClause, because that ends with the order and the level
    // condition still has to follow the window.
    sql += QStringLiteral(" AND ('") + timeKey +
           QStringLiteral("' BETWEEN tbCallPath.dtStartTime AND tbCallPath.dtEndTime) AND tbcallpath.nlevel "
                          "= 0 order by tbCallPath.dtStartTime");
    return sql;
}

// Like RoomByJobType it uses just the first character of the job code, so codes "305" and "312"
// share the path of type "003" on a floor. As in JobCodePath, the directory columns can be NULL
// for a pager that is not listed.
QString FloorPath(const QString& jobCode, const QString& floor, const std::optional<QString>& site,
                  const QString& timeKey)
{
    QString sql = QStringLiteral("SELECT tbPagingGroup.sPagerNo, tbPagingGroup.sCallingNo, "
                                 "tbPagingGroup.sPagingName, tbJobExpireLocation.sFloor ") +
                  QStringLiteral("FROM   (tbJobExpireLocation  LEFT Outer JOIN tbCallPath ON "
                                 "tbJobExpireLocation.sPath=tbCallPath.sPath)  LEFT Outer JOIN tbPagingGroup "
                                 "ON upper(ltrim(rtrim(tbCallPath.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) ") +
                  QStringLiteral("where tbCallPath.nLevel = 0 AND ") +
                  KeyIs(QStringLiteral("tbJobExpireLocation.sJobType"), JobTypeOf(jobCode)) + QStringLiteral(" AND ") +
                  KeyIs(QStringLiteral("tbJobExpireLocation.sFloor"), floor) + QStringLiteral(" AND ('") + timeKey;
    // The text so far stops inside the time literal, after its opening quote and the key. Both
    // branches therefore begin with the closing quote, and any new branch must do the same.
    if (site)
        sql += QStringLiteral("' BETWEEN tbCallPath.dtStartTime AND tbCallPath.dtEndTime) AND "
                              "tbJobExpireLocation.sSite = '") +
               Q(*site) + QStringLiteral("' order by tbCallPath.dtStartTime");
    else
        sql += QStringLiteral(
            "' BETWEEN tbCallPath.dtStartTime AND tbCallPath.dtEndTime) order by tbCallPath.dtStartTime");
    return sql;
}

QString RunnerEntry(const QString& pagingName, const QString& callingNo, const QString& pagerNo)
{
    // Only blanks at the ends of each part are removed. " Desk 1 ", "204" and "55 " give "Desk 1
    // || 204;55". The separators are written even when a part is empty.
    return pagingName.trimmed() + QStringLiteral(" || ") + callingNo.trimmed() + QLatin1Char(';') +
           pagerNo.trimmed();
}

} // namespace QueryStatements
