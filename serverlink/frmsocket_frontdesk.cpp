// frmSocket: the front desk's check-out job of a room, assigned to the room's front-desk
// runner and announced to the other clients.
#include "serverlink/frmsocket.h"
#include "serverlink/frontdeskwindow.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/editorstatements.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"

namespace {

// A value that must stay inside one frame field: no "|", no control characters.
QString Plain(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Dropping codes below 32 also removes 4 and 5, which RunnerFromData reads as row and
        // column ends, and 6, which separates the statements of a batch. "12|A" becomes "12A".
        if (c.unicode() >= 32 && c != QLatin1Char('|'))
            out += c;
    }
    return out;
}

} // namespace

namespace FrontDeskJob {

// Selects the pagers set at level 0 for job type '800' in this room whose time span contains
// timeOfDay. Pager numbers are matched without regard to case or outer spaces. The earliest start
// time sorts first, which matters because RunnerFromData keeps only the first row.
QString RunnerQuery(const QString& roomNo, const QString& timeOfDay)
{
    return QStringLiteral("Select tbPagingGroup.sPagerNo From tbRoomEscalationDetail ") +
           QStringLiteral(
               " INNER JOIN tbPagingGroup ON upper(ltrim(rtrim(tbRoomEscalationDetail.sPagerNo)))=upper(ltrim(rtrim(tbPagingGroup.sPagerNo))) ") +
           QStringLiteral(
               "where tbRoomEscalationDetail.nLevel = 0 AND tbRoomEscalationDetail.sJobType = '800' AND ") +
           Module_Common::KeyConditionSql({{QStringLiteral("tbRoomEscalationDetail.sRoom"), Plain(roomNo)}}) +
           QStringLiteral(" AND (") +
           Module_Common::SqlText(timeOfDay) + QStringLiteral(" BETWEEN dtStartTime AND dtEndTime)") +
           QStringLiteral(" ORDER BY tbRoomEscalationDetail.dtStartTime");
}

// Takes the first data row out of a reply in which each row ends with character 4 and the first
// row is the header. With <4> and <5> for those characters, "sPagerNo<4>101<4>102<4>" gives "101",
// and a row "101<5>Ann" would give "101 - Ann".
QString RunnerFromData(const QString& dta)
{
    const QChar rowEnd(4);
    const qsizetype header = dta.indexOf(rowEnd);
    if (header < 0)
        return QString();
    // A reply that holds only the header has no second row end, so it yields an empty string,
    // which SendGetPagerNo takes as no runner.
    const qsizetype end = dta.indexOf(rowEnd, header + 1);
    if (end < 0)
        return QString();
    return dta.mid(header + 1, end - header - 1).replace(QChar(5), QStringLiteral(" - "));
}

// The values are matched to the column list by position alone, so a column added or moved above
// needs the same change in the pieces below. The texts go through Plain first and SqlText last, so
// quoting is applied to the final text.
QString InsertStatement(qint32 jobNo, const QDateTime& now, const QString& userId, const QString& roomNo,
                        const QString& jobType, const QString& guestName, const QString& runner,
                        const QString& userDept, bool sqlServer)
{
    using Module_Common::SqlText;
    QString sql =
        QStringLiteral("insert into tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, "
                       "sGuestCode, sJobType, sGuestName, ") +
        QStringLiteral(" nAssignType, sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, "
                       "sAddedUserDept,sJobCode,sCourtesy) values ( ") +
        QString::number(jobNo);
    sql += QLatin1Char(',') + Module_Common::SqlMoment(now, sqlServer) + QLatin1Char(',');
    // The literals follow the column order: nStatus 1 after the user, blank extension and guest
    // code after the room, then nAssignType 0 and a blank department before the runner.
    sql += SqlText(userId) + QStringLiteral(", 1,") + SqlText(Plain(roomNo)) + QStringLiteral(",' ',' ',") +
           SqlText(Plain(jobType)) + QLatin1Char(',') + SqlText(Plain(guestName)) +
           QStringLiteral(",0,' ',") + SqlText(Plain(runner)) + QStringLiteral(",'Check-Out',1,' ',") +
           SqlText(Plain(userDept)) + QStringLiteral(",'8888',0)");
    return sql;
}

// AST "0" and the runner in ASU repeat the nAssignType and sAssignToUser that InsertStatement
// stores, so the notice and the row agree; change them together.
QString NotificationFrame(const QString& stationId, const QString& userId, qint32 jobNo, qint32 counter,
                          const QString& runner)
{
    const QString job = QString::number(jobNo);
    return MsgFrame::Build(QStringLiteral("MNEW"),
                           {{QStringLiteral("MAC"), stationId},
                            {QStringLiteral("UID"), userId},
                            {QStringLiteral("INF"), QStringLiteral("Notification for New Job :: ") + job},
                            {QStringLiteral("CNT"), QString::number(counter)},
                            {QStringLiteral("JOB"), job},
                            {QStringLiteral("AST"), QStringLiteral("0")},
                            {QStringLiteral("ASD"), QString()},
                            {QStringLiteral("ASU"), Plain(runner)}});
}

} // namespace FrontDeskJob

// True means the server answered the query, even when the room has no runner. On false the
// window's runner selection is left untouched.
bool frmSocket::SendGetPagerNo(FrontDeskWindow& f, const QString& sRoomNo)
{
    // The time goes as six digits, so 14:05:09 is compared as "140509" with the start and end
    // times.
    const QString query = FrontDeskJob::RunnerQuery(sRoomNo, Clock::Now().toString(QStringLiteral("HHmmss")));
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::User.UserID, QStringLiteral("SendGetPagerNo Get SendGetPagerNo"), query,
                          reply))
        return false;
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1"))
        return false;
    // A room without a runner must not inherit the previous room's.
    const QString runner = FrontDeskJob::RunnerFromData(reply.GetField(QStringLiteral("DTA")));
    if (runner.isEmpty())
        f.ClearRunner();
    else
        f.SelectOrAddRunner(runner);
    return true;
}

bool frmSocket::SendFrontDesk(FrontDeskWindow& f, const QString& sRoomNo, const QString& sGuestName,
                              qint32 iJobNo)
{
    // Read once, before the wait for the server, so that the stored job and the notice name the
    // same runner even if the window changes meanwhile.
    const QString runner = f.RunnerText().trimmed();
    const QString insert = FrontDeskJob::InsertStatement(
        iJobNo, Clock::Now(), Globals::User.UserID, sRoomNo, Globals::Workstation.FrontDesk, sGuestName,
        runner, Globals::User.UserDept, Globals::Workstation.SQLServer);
    clsMsgFmt reply;
    // False here can also mean that no answer came, which does not prove that the job was not
    // stored.
    if (!SendQueryAndWait(Globals::User.UserID, QStringLiteral("SendFrontDeskCheck-Out"), insert, reply))
        return false;
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1"))
        return false;
    // The notice goes out only after the insert is confirmed, so other clients are not told of a
    // job that was refused. Its own result is not checked: true means the job is stored, not that
    // it was announced.
    const qint32 counter = getNextCntr();
    SendCmd(FrontDeskJob::NotificationFrame(StationId(), Globals::User.UserID, iJobNo, counter, runner));
    return true;
}
