// frmSocket: the login, rights and password commands, and the job and message counters.
#include "serverlink/frmsocket.h"

#include "foundation/captions.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/userview.h"
#include "foundation/widgets/rsfillers.h"
#include "foundation/widgets/sharedwindows.h"

namespace {

// Checks passwords, loads rights, changes a password and draws job numbers, each by sending SQL
// through SendQueryAndWait and judging the reply. A reply counts only when its RET field is "1";
// its DTA field is then parsed into a table. Parse errors are cleared afterwards, because the row
// test decides the outcome instead. NumField and NumRow are last indexes, not counts, so 0 means
// one and a negative value means none. Login and password change share UserCheckSql and
// ExactPasswordRow, while login and rights loading write their results into Globals::User.
bool HasRows(const clsRSFormat& rs) { return rs.NumField() >= 0 && rs.NumRow() >= 0; }

// A missing or different RET value counts as a refusal, since the comparison is with the exact
// text "1".
bool Succeeded(const clsMsgFmt& reply) { return reply.GetField(QStringLiteral("RET")) == QLatin1String("1"); }

// Both values go through SqlText before they join the statement. Any rows found are only
// candidates: ExactPasswordRow has the final say.
QString UserCheckSql(const QString& id, const QString& password)
{
    return QStringLiteral("select * from tbSecurityUser where sUserId = ") + Module_Common::SqlText(id) +
           QStringLiteral(" and sUserPassword = ") + Module_Common::SqlText(password);
}

// The data row whose password is exactly the typed one, or -1. The statement finds the user's
// rows as the database compares text, which may be without regard to case (as a SQL Server's
// default collation does): a password must match character for character, so the row's own
// password is compared here.
qint32 ExactPasswordRow(const clsRSFormat& rs, const QString& password)
{
    // The bound is inclusive because NumField is the last index: with 4, fields 0 to 4 are
    // examined.
    for (qint32 field = 0; field <= rs.NumField(); ++field) {
        // Row -1 holds the column names. Finding the column by name keeps this check independent
        // of the column order that "select *" returns.
        if (rs.GetData(-1, field).compare(QLatin1String("sUserPassword"), Qt::CaseInsensitive) != 0)
            continue;
        // With rows holding "ABC" and "Abc", typing "Abc" skips row 0 and returns 1, so the caller
        // reads its other fields from the row that truly matched.
        for (qint32 row = 0; row <= rs.NumRow(); ++row)
            if (rs.GetData(row, field) == password)
                return row;
        return -1;
    }
    return -1;
}

} // namespace

QString frmSocket::UnsendableStoredPassword(const QString& boxName, const QString& password)
{
    // A null character from FirstUnsendable means that every character can be sent, and the empty
    // result tells the caller there is nothing to report.
    const QChar c = MsgFrame::FirstUnsendable(password);
    if (c.isNull())
        return QString();
    // The two-argument form of arg fills both places in one pass, so a box name that itself
    // contains "%2" is not substituted again.
    return Module_Main::CaptionText(1514, QStringLiteral("%1 holds %2, which cannot be sent, so this password "
                                                         "cannot be checked. Ask an administrator to set a new "
                                                         "password."))
        .arg(boxName, MsgFrame::CharName(c));
}

// Returns true only after an exact password match. A lost link, a refusal, an empty table and a
// wrong password all give the same false, and none of them changes Globals::User.
bool frmSocket::SendLoginCmd(const QString& strUserID, const QString& strPassword)
{
    clsMsgFmt reply;
    const QString inf = QStringLiteral("User Login (") + strUserID + QStringLiteral(")");
    if (!SendQueryAndWait(strUserID, inf, UserCheckSql(strUserID, strPassword), reply))
        return false;
    if (!Succeeded(reply))
        return false;
    clsRSFormat rs;
    rs.InterprateString(reply.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    if (!HasRows(rs))
        return false;
    const qint32 row = ExactPasswordRow(rs, strPassword);
    if (row < 0)
        return false;
    // Field 4 is the fifth column of tbSecurityUser as "select *" delivers it, so this line
    // depends on the table's column order. It reads the matched row, which need not be row 0.
    Globals::User.UserDept = rs.GetData(row, 4);
    return true;
}

// Runs two statements in turn, the rights and then the rights by job type. The return value says
// whether either table had rows; rightsRead_ says separately whether both statements were answered
// with "1", even if a table was empty.
bool frmSocket::SendSecurityCmd(const QString& strUserID)
{
    bool result = false;
    // Cleared before the first query so that every early return leaves it false instead of keeping
    // the value of a previous call.
    rightsRead_ = false;
    const QString inf = QStringLiteral("User Login (") + strUserID + QStringLiteral(")");
    clsMsgFmt reply;
    if (!SendQueryAndWait(strUserID, inf, UserView::RightsStatement(strUserID), reply))
        return false;
    const bool rightsAnswered = Succeeded(reply);
    if (rightsAnswered) {
        clsRSFormat rights;
        RsFillers::AssignSecurity(rights, reply.GetField(QStringLiteral("DTA")), Globals::User.Rights);
        result = HasRows(rights);
    }
    clsMsgFmt second;
    // Losing the second reply keeps the first outcome: if the rights had rows, the method returns
    // true while rightsRead_ stays false.
    if (!SendQueryAndWait(strUserID, inf, UserView::RightsJobTypeStatement(strUserID), second))
        return result;
    if (Succeeded(second)) {
        clsRSFormat view;
        RsFillers::AssignSecurityToView(view, second.GetField(QStringLiteral("DTA")));
        if (HasRows(view))
            result = true;
        // If the first reply was refused and the second succeeded with rows, the result is true
        // but this stays false.
        rightsRead_ = rightsAnswered;
    }
    return result;
}

// Works in two trips: the old password is verified exactly as at login, and only then is the
// update sent. The update selects by user id alone, so the check before it is what ties the change
// to the old password.
bool frmSocket::SendChangePasswordCmd(const QString& g_UserID, const QString& strOldPassword,
                                      const QString& strNewPassword)
{
    clsMsgFmt reply;
    if (!SendQueryAndWait(g_UserID, QStringLiteral("ChangePassword (") + g_UserID + QStringLiteral(")"),
                          UserCheckSql(g_UserID, strOldPassword), reply))
        return false;
    if (!Succeeded(reply))
        return false;
    clsRSFormat rs;
    rs.InterprateString(reply.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    if (!HasRows(rs) || ExactPasswordRow(rs, strOldPassword) < 0)
        return false; // the old password does not match
    const QString updateSql = QStringLiteral("update tbSecurityUser set sUserPassword = ") +
                              Module_Common::SqlText(strNewPassword) + QStringLiteral(" WHERE sUserId = ") +
                              Module_Common::SqlText(g_UserID);
    // The change is reported only once the server has confirmed the update.
    clsMsgFmt confirm;
    if (!SendQueryAndWait(
            g_UserID, QStringLiteral("ChangePassword") + QStringLiteral("Change Password From : ") + g_UserID,
            updateSql, confirm))
        return false;
    return Succeeded(confirm);
}

// Returns the counter after raising it by one, or -1 when the link, the reply or the table fails.
// A stored 41 becomes 42, and 42 is returned.
qint32 frmSocket::SendGetNextJobCounterCmd()
{
    // Both statements travel in one query, joined by the character with code 6, so a single reply
    // answers the increment and the read. The increment must come first, or the old number would
    // be returned.
    const QString sql = QStringLiteral("update CounterJob set CounterNo = CounterNo + 1 ") + QChar(6) +
                        QStringLiteral("select CounterNo from CounterJob ");
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::User.UserID,
                          QStringLiteral("GetNextJobCounter") + QStringLiteral("Retrieve Next Job Counter."),
                          sql, reply))
        return -1;
    if (!Succeeded(reply))
        return -1;
    clsRSFormat rs;
    rs.InterprateString(reply.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    if (!HasRows(rs))
        return -1;
    return Module_Common::ToLong(rs.GetData(0, 0));
}
