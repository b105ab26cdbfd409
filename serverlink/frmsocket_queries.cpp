// frmSocket: the job, reminder and follow-up queries, the directory and list queries, and the
// reference lookups. Each builds its statement (querystatements.h), sends it in a query frame,
// waits for the reply with its counter and hands the reply's table on. None shows a box.
#include "serverlink/frmsocket.h"

#include "foundation/clsrsformat.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "foundation/textutil.h"
#include "foundation/widgets/rsfillers.h"
#include "serverlink/cachedlists.h"
#include "serverlink/querystatements.h"

#include <functional>

namespace QS = QueryStatements;

namespace {

// Turns each command into a statement and a readable description from QueryStatements, then passes
// the answer on by one of two routes. Query parses the table into the caller's clsRS and applies
// the chosen Need; Lookup gives the raw table text to a callback, which mostly fills a widget.
// Both go through Ask, which requires RET "1". Two commands differ: SendUserPager sends two
// statements itself, and SendQueryGuestListDetailCmd reads the database through ReadRows instead
// of the link. With Answer an empty table is a success, with Rows it is a failure.
enum class Need {
    Answer, // "RET" "1" is enough
    Rows,   // "RET" "1" and at least one field and one data row after the parse
};

const QString Ret = QStringLiteral("RET");
const QString Dta = QStringLiteral("DTA");

// Gathers the values at call time, so a statement built after a new login uses that user's id,
// department and job type filter. The initialiser is positional: its order must follow that of
// QueryContext.
QS::QueryContext Context()
{
    return {Globals::Workstation.SQLServer, Globals::User.UserID, Globals::User.UserDept,
            Globals::User.SecurityJobTypeFilter};
}

// Sends one query and waits for its answer; true with the reply when it came with "RET" "1".
bool Ask(frmSocket& link, const QString& inf, const QString& sql, clsMsgFmt& reply)
{
    // False here means no usable reply came; a reply with another RET value gives false one step
    // later. Callers of Ask cannot tell the two apart.
    if (!link.SendQueryAndWait(Globals::User.UserID, inf, sql, reply))
        return false;
    return reply.GetField(Ret) == QLatin1String("1");
}

// The query command: ask, then parse the table into clsRS.
bool Query(frmSocket& link, const QString& inf, const QString& sql, clsRSFormat& clsRS, Need need)
{
    clsMsgFmt reply;
    // Leaving here keeps clsRS untouched, so after a false result it may still hold the table of
    // an earlier query.
    if (!Ask(link, inf, sql, reply))
        return false;
    clsRS.InterprateString(reply.GetField(Dta));
    Module_Common::ClearError(); // a table that does not parse is judged by its rows below
    // Both are last indexes, so 0 passes and stands for one field or one row. A table with
    // headings but no data fails, although clsRS has by then been overwritten.
    if (need == Need::Rows)
        return clsRS.NumField() >= 0 && clsRS.NumRow() >= 0;
    // Only the answer was asked for, so true can come with an empty or unparsed table. The caller
    // has to look at NumRow before it reads data.
    return true;
}

// A reference lookup: ask, then hand the table to its consumer (whose failures are its own).
bool Lookup(frmSocket& link, const QString& inf, const QString& sql,
            const std::function<void(const QString&)>& consumer)
{
    clsMsgFmt reply;
    if (!Ask(link, inf, sql, reply))
        return false;
    // The consumer runs before Lookup returns, which is why the lambdas below can capture their
    // callers' arguments by reference. Its outcome is not looked at: true means that the answer
    // came, not that the widget was filled.
    consumer(reply.GetField(Dta));
    return true;
}

// A record set as table text: its first four fields, a Null value as one blank (the way a
// database result is loaded into a table).
QString FirstFourFields(Module_Common::Recordset& rs)
{
    // A fifth and later field is left out, and a record set with fewer than four gives just what
    // it has.
    const int fields = qMin(4, rs.FieldCount());
    // Separators inside a name or value are removed, since one left in would split the field or
    // row and shift everything after it. The parameter is a copy, so the source text is not
    // altered.
    auto clean = [](QString v) {
        v.remove(clsRSFormat::RowEnd);
        v.remove(clsRSFormat::FieldSep);
        return v;
    };
    QString text;
    // The field names form the first line of the text, which the parser's tables expose as row -1.
    for (int f = 0; f < fields; ++f) {
        if (f)
            text += clsRSFormat::FieldSep;
        text += clean(rs.FieldName(f));
    }
    text += clsRSFormat::RowEnd;
    // For fields A and B and one record holding 1 and Null, the text is A, separator, B, row end,
    // 1, separator, blank, row end. Without records only the line of names remains.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        for (int f = 0; f < fields; ++f) {
            if (f)
                text += clsRSFormat::FieldSep;
            const QVariant v = rs.Value(f);
            text += v.isNull() ? QStringLiteral(" ") : clean(rs.Text(f));
        }
        text += clsRSFormat::RowEnd;
    }
    return text;
}

} // namespace

// ---- jobs, reminders, follow-ups -------------------------------------------------------------

bool frmSocket::SendQuerySingleJobCmd(clsRSFormat& clsRS, const QString& strJobId)
{
    // Kept in a variable because the text is used twice, in the description and as the statement
    // itself.
    const QString sql = QS::SingleJob(strJobId);
    // Rows is required, so an unknown job id gives false just as a lost link does.
    return Query(*this, QStringLiteral(" : ") + sql + QS::SingleJobDescription(strJobId), sql, clsRS,
                 Need::Rows);
}

// An id that matches no reminder gives false, and clsRS then holds the parsed table without rows.
bool frmSocket::SendQuerySingleReminderCmd(clsRSFormat& clsRS, const QString& strReminderId)
{
    return Query(*this, QStringLiteral("QuerySingleReminder") + QS::SingleReminderDescription(strReminderId),
                 QS::SingleReminder(strReminderId), clsRS, Need::Rows);
}

bool frmSocket::SendQuerySingleFollowUpCmd(clsRSFormat& clsRS, const QString& strFollowUpId)
{
    return Query(*this, QStringLiteral("QuerySingleFollowup") + QS::SingleFollowUpDescription(strFollowUpId),
                 QS::SingleFollowUp(strFollowUpId), clsRS, Need::Rows);
}

// An empty period is a normal outcome: true with no rows. False is left for a missing or refused
// answer.
bool frmSocket::SendQueryJobMasterCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate,
                                      const QDate& EndDate)
{
    // One snapshot serves both the description and the statement, so the two agree on the server
    // setting.
    const QS::QueryContext ctx = Context();
    return Query(
        *this, QStringLiteral("QueryJobMaster") + QS::JobMasterDescription(ctx.sqlServer, StartDate, EndDate),
        QS::JobMaster(ctx, iStatus, StartDate, EndDate), clsRS, Need::Answer);
}

// Unlike the queries by status, a guest without jobs in the period gives false, because Rows is
// required.
bool frmSocket::SendQueryJobBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                                const QDate& StartDate, const QDate& EndDate)
{
    return Query(*this,
                 QStringLiteral("QueryJobBasedOnGuestCode") +
                     QS::JobByGuestCodeDescription(strGuestCode, StartDate, EndDate),
                 QS::JobByGuestCode(Globals::Workstation.SQLServer, strGuestCode, StartDate, EndDate), clsRS,
                 Need::Rows);
}

// Takes only the SQLServer setting from the globals, not the whole context, so the user's
// department and job type filter are not handed to this statement.
bool frmSocket::SendQueryReminderBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                                     const QDate& StartDate, const QDate& EndDate)
{
    return Query(*this,
                 QStringLiteral("QueryReminderBasedOnGuestCode") +
                     QS::ReminderByGuestCodeDescription(strGuestCode, StartDate, EndDate),
                 QS::ReminderByGuestCode(Globals::Workstation.SQLServer, strGuestCode, StartDate, EndDate),
                 clsRS, Need::Rows);
}

// The dates appear only in the description. The statement receives the job id alone, so they do
// not narrow the rows returned.
bool frmSocket::SendQueryReminderBasedOnJobIDCmd(clsRSFormat& clsRS, const QString& strJobId,
                                                 const QDate& StartDate, const QDate& EndDate)
{
    return Query(*this,
                 QStringLiteral("QueryReminderBasedOnJobID") +
                     QS::ReminderByJobIdDescription(strJobId, StartDate, EndDate),
                 QS::ReminderByJobId(strJobId), clsRS, Need::Rows);
}

bool frmSocket::SendQueryFollowUpBasedOnGuestCodeCmd(clsRSFormat& clsRS, const QString& strGuestCode,
                                                     const QDate& StartDate, const QDate& EndDate)
{
    return Query(*this,
                 QStringLiteral("QueryFollowUpBasedOnGuestCode") +
                     QS::FollowUpByGuestCodeDescription(strGuestCode, StartDate, EndDate),
                 QS::FollowUpByGuestCode(Globals::Workstation.SQLServer, strGuestCode, StartDate, EndDate),
                 clsRS, Need::Rows);
}

// As with reminders by job id, the period is described but not passed to the statement.
bool frmSocket::SendQueryFollowUpBasedOnJobIDCmd(clsRSFormat& clsRS, const QString& strJobId,
                                                 const QDate& StartDate, const QDate& EndDate)
{
    return Query(*this,
                 QStringLiteral("QueryFollowUpBasedOnJobID") +
                     QS::FollowUpByJobIdDescription(strJobId, StartDate, EndDate),
                 QS::FollowUpByJobId(strJobId), clsRS, Need::Rows);
}

// The status and the user's context shape the statement, but the description names only the server
// setting and the period. No matching rows still gives true.
bool frmSocket::SendQueryJobFollowUpCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate,
                                        const QDate& EndDate)
{
    const QS::QueryContext ctx = Context();
    return Query(*this,
                 QStringLiteral("QueryJobFollowUp") +
                     QS::JobFollowUpDescription(ctx.sqlServer, StartDate, EndDate),
                 QS::JobFollowUp(ctx, iStatus, StartDate, EndDate), clsRS, Need::Answer);
}

// Follows the same pattern as the follow-up query by status: one context for both texts, and an
// empty table accepted.
bool frmSocket::SendQueryJobReminderCmd(clsRSFormat& clsRS, qint16 iStatus, const QDate& StartDate,
                                        const QDate& EndDate)
{
    const QS::QueryContext ctx = Context();
    return Query(*this,
                 QStringLiteral("QueryJobReminder") +
                     QS::JobReminderDescription(ctx.sqlServer, StartDate, EndDate),
                 QS::JobReminder(ctx, iStatus, StartDate, EndDate), clsRS, Need::Answer);
}

// ---- directory and list queries --------------------------------------------------------------

bool frmSocket::SendQueryDeptCodeCmd(clsRSFormat& clsRS)
{
    return Query(*this, QStringLiteral("Query Department Detail"), QS::DeptCode(), clsRS, Need::Answer);
}

bool frmSocket::SendQueryContactListCmd(clsRSFormat& clsRS)
{
    return Query(*this, QStringLiteral("Query Contact List"), QS::ContactList(), clsRS, Need::Answer);
}

// The caller's sQry is handed to the statement builder as it is; an empty list is accepted.
bool frmSocket::SendQueryIndividualListCmd(clsRSFormat& clsRS, const QString& sQry)
{
    return Query(*this, QStringLiteral("QueryIndividualList") + QStringLiteral("Query Individual List"),
                 QS::IndividualList(sQry), clsRS, Need::Answer);
}

bool frmSocket::SendQueryJobListCmd(clsRSFormat& clsRS)
{
    return Query(*this, QStringLiteral("QueryJobList") + QStringLiteral(" Query Job List"), QS::JobList(),
                 clsRS, Need::Answer);
}

// Returns false when the read fails or when its text cannot be parsed; a block without rooms gives
// true. Because an empty read does not clear clsRS, a caller that reuses the object must not take
// old rows for this block's.
bool frmSocket::SendQueryGuestListDetailCmd(clsRSFormat& clsRS, const QString& sBlockNo, QString* why)
{
    // The rooms are loaded with their own row count, so no separate count is read first. A
    // failed or empty read leaves clsRS as it was (the read logs a failure itself); only the
    // failure is false.
    Module_Common::ReadResult read = Module_Common::ReadRows(QS::GuestListDetail(sBlockNo));
    Module_Common::Recordset* rooms = read.Rows();
    if (!rooms) {
        read.Told(Module_Main::CaptionText(2158, QStringLiteral("the rooms of the block"))); // the caller tells it
        // The reason is written only on a failed read and only if the caller passed a pointer. A
        // parse failure leaves it unset.
        if (why)
            *why = read.Why();
        return false;
    }
    // Being at the end before any move means that there are no records, so the conversion is
    // skipped.
    if (!rooms->IsEOF()) {
        // The rows are turned into table text so that the same parser fills clsRS as for replies
        // from the link. Here its result does count, unlike in Query, where a parse error is
        // cleared.
        if (!clsRS.InterprateString(FirstFourFields(*rooms))) {
            Module_Common::ReportError(this, QStringLiteral("SendQueryGuestListDetailCmd : "), false);
            return false;
        }
    }
    Module_Common::ClearError();
    return true;
}

// ---- reference lookups -----------------------------------------------------------------------

bool frmSocket::SendJobTemplate(clsRSFormat& rs, const QString& sQry, QTreeWidget* lstJob)
{
    // The statement also goes into the description, hence the variable.
    const QString sql = QS::JobTemplate(sQry);
    return Lookup(*this, QStringLiteral("SendJobTemplate : ") + sql + QStringLiteral(" Job Template List"),
                  sql, [&](const QString& dta) { RsFillers::DataToListView(rs, dta, lstJob); });
}

bool frmSocket::SendJobTemplateByGroup(clsRSFormat& rs, const QString& sQry, QWidget* newJobWindow)
{
    // The builder can refuse sQry by clearing ok. Nothing is sent in that case, and the error is
    // reported here because no reply will follow.
    bool ok = true;
    const QString sql = QS::JobTemplateByGroup(sQry, &ok);
    if (!ok) {
        Module_Common::ReportError(this, QStringLiteral("SendJobTemplateByGroup : "), false);
        return false;
    }
    // The group goes into the statement and again to the filler, which needs it beside the table
    // to fill the window.
    return Lookup(*this,
                  QStringLiteral("SendJobTemplateGroup : ") + sql + QStringLiteral(" Job Template List"), sql,
                  [&](const QString& dta) { RsFillers::DataToListViewByGroup(rs, dta, sQry, newJobWindow); });
}

bool frmSocket::LoadTemplateCombo(clsRSFormat& rs, QComboBox* cboJobType)
{
    return Lookup(*this, QStringLiteral("LoadTemplateCombo Job Template List"), QS::TemplateCombo(),
                  [&](const QString& dta) { RsFillers::DataToCombo(rs, dta, cboJobType); });
}

bool frmSocket::SendUserPager(clsRSFormat& rs, QTreeWidget* lstUser)
{
    const QString inf = QStringLiteral("SendUserPager User Pager");
    // Becomes true as soon as either answer has been handed on, so one success is enough: a first
    // reply with RET "0" and a second with "1" returns true.
    bool answered = false;
    // Runs up to twice on the same rs and list, pagers first and groups second, so DataToUserPager
    // has to cope with both tables.
    auto fill = [&](const QString& dta) {
        RsFillers::DataToUserPager(rs, dta, lstUser);
        answered = true;
    };
    // The group names follow the pagers whatever the first answer said; a lost link or a
    // missing reply ends the command.
    clsMsgFmt first;
    if (!SendQueryAndWait(Globals::User.UserID, inf, QS::UserPagerList(), first))
        return false;
    if (first.GetField(Ret) == QLatin1String("1"))
        fill(first.GetField(Dta));
    clsMsgFmt second;
    // Pagers already shown are kept when this reply is lost, and the result then depends on the
    // first answer alone.
    if (!SendQueryAndWait(Globals::User.UserID, inf, QS::UserPagerGroups(), second))
        return answered;
    if (second.GetField(Ret) == QLatin1String("1"))
        fill(second.GetField(Dta));
    return answered;
}

bool frmSocket::SendUserPagerDetail(const QString& GroupName, QString& members)
{
    // Hands over the raw table text without parsing it. On failure the callback never runs, so
    // members keeps its earlier content.
    return Lookup(*this, QStringLiteral("SendUserPagerDetail User Pager Detail"),
                  QS::UserPagerDetail(GroupName), [&members](const QString& dta) { members = dta; });
}

bool frmSocket::SendQueryItemCodeCmd(clsRSFormat& rs)
{
    return Lookup(*this, QStringLiteral("SendQueryItemCodeCmd Query Individual List"), QS::ItemCodes(),
                  [&](const QString& dta) {
                      // A parse error is cleared and not returned: the command still gives true,
                      // so the caller must check the rows in rs before using them.
                      rs.InterprateString(dta);
                      Module_Common::ClearError();
                  });
}

bool frmSocket::LoadJobTypeByTab(clsRSFormat& rs, QTabWidget* SSTab1)
{
    // True means that the job types were received and passed to the filler for the tabs; on false
    // the filler has not run and the tabs are as they were.
    return Lookup(*this, QStringLiteral("LoadJobTypeByTab Job Type By Tab"), QS::JobTypeByTab(),
                  [&](const QString& dta) { RsFillers::DataToJobTypeTab(rs, dta, SSTab1); });
}

bool frmSocket::SendQueryRunnerIDCmd(clsRSFormat& rs)
{
    return Lookup(*this, QStringLiteral("QueryRunnerID Query Individual List"), QS::RunnerIds(),
                  [&](const QString& dta) {
                      // Same rule as for the item codes: true confirms the answer only, and the
                      // table may be empty.
                      rs.InterprateString(dta);
                      Module_Common::ClearError();
                  });
}
