/*
 * Turns one Inputs value into the text of the job-list SQL statement. FromGlobals fills the
 * inputs, and BuildStatement chooses between the two families and joins the fragments the other
 * functions return. The FROM texts open the where clause, so the filter fragments begin with " and
 * " and must follow them. Whether Room is joined as c depends on the property, and the column
 * list, FROM text and site clause must agree on that.
 */
#include "mainwindow/joblistquery.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "jobentry/newjobrules.h"

namespace JobListQuery {

namespace {

QString Q(const QString& text)
{
    return Module_Common::EscapeSqlQuotes(text);
}

bool AllSites(const Inputs& in)
{
    return in.property.trimmed() == QLatin1String("*");
}

const QString kSelectHead = QStringLiteral("SELECT a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,");
// c.BlockNo exists only where Room is joined, so this list belongs with the kFromSite texts and
// kSelectAll with the kFromAll ones.
const QString kSelectSite = QStringLiteral(
    "a.sExtNo,a.sGuestName,a.sRemarks,a.sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,"
    "a.sCourtesy,b.Description,a.dtSettledDate,a.Duration,a.dtNextExpire,a.sMobileNo,c.BlockNo,a.nPicture,"
    "a.sAddedBy");
const QString kSelectAll = QStringLiteral(
    "a.sExtNo,a.sGuestName,a.sRemarks,a.sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,"
    "a.sCourtesy,b.Description,a.dtSettledDate,a.Duration,a.dtNextExpire,a.sMobileNo,a.nPicture,a.sAddedBy");
const QString kFromSite = QStringLiteral(
    " FROM tbJobMaster AS a, tbJobDetail AS b,Room AS c where a.sJobType=b.sJobType AND a.sRoomNo=c.RoomNo "
    "AND a.dtAddedDate between ");
const QString kFromAll = QStringLiteral(
    " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND a.dtAddedDate between ");
// The Bracket forms open a parenthesis before the date range, which BuildStatement closes with the
// last one in "')))"; a change at one end needs the same change at the other.
const QString kFromSiteBracket = QStringLiteral(
    " FROM tbJobMaster AS a, tbJobDetail AS b,Room AS c where a.sJobType=b.sJobType AND a.sRoomNo=c.RoomNo "
    "AND (a.dtAddedDate between ");
const QString kFromAllBracket = QStringLiteral(
    " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND (a.dtAddedDate between ");
const QString kOrder = QStringLiteral(" order by nJobID desc");

} // namespace

Inputs FromGlobals(const QDate& startDate, const QDate& endDate)
{
    Inputs in;
    in.userID = Globals::User.UserID;
    in.userDept = Globals::User.UserDept;
    in.property = Globals::Workstation.Property;
    in.securityJobTypeFilter = Globals::User.SecurityJobTypeFilter;
    in.userJobTypeFilter = Globals::User.UserJobTypeFilter;
    in.userStatusFilter = Globals::User.UserStatusFilter;
    in.showByType = Globals::User.ShowByType;
    in.showAddedBy = Globals::User.ShowAddedBy;
    in.showAllPending = Globals::Workstation.ShowAllPending;
    in.showAllIncompleteTimeout = Globals::Workstation.ShowAllIncompleteTimeout;
    in.sqlServer = Globals::Workstation.SQLServer;
    in.startDate = startDate;
    in.endDate = endDate;
    in.now = Clock::Now();
    return in;
}

QString SelectList(const Inputs& in)
{
    return kSelectHead + (AllSites(in) ? kSelectAll : kSelectSite);
}

// For 5 March 2024, SQL Server gets '2024-03-05 00:00:00.000'; otherwise the literal is
// #05/Mar/2024 00:00:00#, where the month's name rules out swapping day and month.
QString StartLiteral(const Inputs& in)
{
    if (in.sqlServer)
        return QLatin1Char('\'') + Module_Common::FormatDate(in.startDate, QStringLiteral("yyyy-mm-dd")) +
               QStringLiteral(" 00:00:00.000'");
    return QLatin1Char('#') + Module_Common::FormatDate(in.startDate, QStringLiteral("dd/mmm/yyyy")) +
           QStringLiteral(" 00:00:00#");
}

// BETWEEN includes its upper end, so 23:59:59 brings in the jobs added during the end date;
// midnight would leave them out.
QString EndLiteral(const Inputs& in)
{
    if (in.sqlServer)
        return QLatin1Char('\'') + Module_Common::FormatDate(in.endDate, QStringLiteral("yyyy-mm-dd")) +
               QStringLiteral(" 23:59:59.000'");
    return QLatin1Char('#') + Module_Common::FormatDate(in.endDate, QStringLiteral("dd/mmm/yyyy")) +
           QStringLiteral(" 23:59:59#");
}

// The carets make the id match as a whole entry: AB is found in ^AB^ but not in ^ABC^. Wildcards
// are escaped before quotes are doubled, and a literal that differs from the id shows that the
// ESCAPE clause is needed.
QString NotifyUsersLike(const QString& column, const QString& userID)
{
    const QString literal = NewJobRules::LikeLiteral(userID);
    return column + QStringLiteral(" like '%^") + Q(literal) + QStringLiteral("^%'") +
           (literal == userID ? QString()
                              : QStringLiteral(" ESCAPE '") + NewJobRules::LikeEscape + QLatin1Char('\''));
}

// The outer parentheses keep the OR tests together, since AND binds tighter. NotifyUsersLike gets
// the raw id because it doubles the quotes itself.
QString VisibilityClause(const Inputs& in)
{
    const QString id = Q(in.userID);
    const QString dept = Q(in.userDept);
    return QStringLiteral(" and (a.sAssignToUser = '") + id + QStringLiteral("' or a.sAssignToDept = '") +
           dept + QStringLiteral("' or a.sAddedBy = '") + id + QStringLiteral("' or a.sAddedUserDept = '") +
           dept + QStringLiteral("' or ") + NotifyUsersLike(QStringLiteral("a.sNotifyUsers"), in.userID) +
           QStringLiteral(" )");
}

QString SiteClause(const Inputs& in)
{
    return QStringLiteral(" and (c.BlockNo='") + Q(in.property.trimmed()) + QStringLiteral("')");
}

// Each filter adds a complete condition or nothing, so they combine freely. Only "1" and "2"
// restrict the rows by type or added-by; the default "3" adds nothing. userJobTypeFilter is
// inserted unchanged and must be a whole condition.
QString FilterTail(const Inputs& in)
{
    QString t;
    if (!in.userJobTypeFilter.isEmpty())
        t += QStringLiteral(" and ") + in.userJobTypeFilter;
    if (in.showByType == QLatin1String("1"))
        t += QStringLiteral(" AND a.sGuestCode <> 'CommonArea'");
    else if (in.showByType == QLatin1String("2"))
        t += QStringLiteral(" AND a.sGuestCode = 'CommonArea'");
    if (in.showAddedBy == QLatin1String("1"))
        t += QStringLiteral(" AND (a.sAddedBy = '") + Q(in.userID) + QStringLiteral("' OR a.sAddedBy='[System]')");
    else if (in.showAddedBy == QLatin1String("2"))
        t += QStringLiteral(" AND (a.sAddedUserDept = '") + Q(in.userDept) +
             QStringLiteral("' OR a.sAddedBy='[System]')");
    return t;
}

// Goes back 365 days, not a calendar year, to midnight: 14:00 on 10 March 2024 gives 2023-03-11,
// because 29 February lies between.
QString LookBackDate(const Inputs& in)
{
    return Module_Common::FormatDate(in.now.addDays(-365).date(), QStringLiteral("yyyy-mm-dd")) +
           QStringLiteral(" 00:00:00.000");
}

QString BuildStatement(const Inputs& in)
{
    const bool all = AllSites(in);
    const QString select = SelectList(in);
    const QString s = StartLiteral(in);
    const QString e = EndLiteral(in);
    const QString tail = FilterTail(in);

    // The security filter is only tested for being empty; its text never enters the statement.
    // This branch doesn't consult the pending switches or the status filter.
    if (in.securityJobTypeFilter.isEmpty()) {
        if (!all)
            return select + kFromSite + s + QStringLiteral(" and ") + e + VisibilityClause(in) + SiteClause(in) +
                   tail + kOrder;
        return select + kFromAll + s + QStringLiteral(" and ") + e + VisibilityClause(in) + tail + kOrder;
    }

    QString sql = select;
    if (!in.showAllPending) {
        sql += (all ? kFromAll : kFromSite) + s + QStringLiteral(" and ") + e;
    } else if (in.showAllIncompleteTimeout) {
        sql += (all ? kFromAllBracket : kFromSiteBracket) + s + QStringLiteral(" and ") + e +
               QStringLiteral(" OR ((a.nstatus=1 OR a.nstatus=2 or a.nstatus=4) OR (a.nstatus=7 AND dtSettledDate IS "
                              "NULL) AND (a.dtAddedDate > '") +
               LookBackDate(in) + QStringLiteral("')))");
    } else {
        sql += (all ? kFromAllBracket : kFromSiteBracket) + s + QStringLiteral(" and ") + e +
               QStringLiteral(" AND ((a.nstatus=1 OR a.nstatus=2 or a.nstatus=4) AND (a.dtAddedDate > '") +
               LookBackDate(in) + QStringLiteral("')))");
    }
    if (!all)
        sql += SiteClause(in);
    sql += tail;
    // A clause of 104 characters is added, one of 105 is left out. Standing before the UNION ALL,
    // it narrows the jobs but not the scheduled ones.
    if (!in.userStatusFilter.isEmpty() && in.userStatusFilter.size() < MaxStatusFilterLength)
        sql += QStringLiteral(" AND ") + in.userStatusFilter;
    // UNION ALL needs matching columns, so both halves share one select text. The schedule table
    // is again named a, which lets the same tail apply, and the closing order clause sorts the
    // combined rows.
    sql += QStringLiteral(" UNION ALL ") + select;
    if (!all)
        sql += QStringLiteral(" FROM tbJobMasterSchedule AS a, tbJobDetail AS b,Room AS c where a.sJobType=b.sJobType "
                              "AND a.sRoomNo=c.RoomNo") +
               SiteClause(in);
    else
        sql += QStringLiteral(" FROM tbJobMasterSchedule AS a, tbJobDetail AS b where a.sJobType=b.sJobType") +
               VisibilityClause(in);
    sql += tail + kOrder;
    return sql;
}

} // namespace JobListQuery
