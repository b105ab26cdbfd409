// frmSocket: the two general query commands.
#include "serverlink/frmsocket.h"

#include "foundation/captions.h"
#include "foundation/clsrsformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"

// The reply's data lands in a member, not in an out-parameter, so a caller must read it before the
// next call replaces it. On a false return both members still hold what an earlier query left
// there.
bool frmSocket::SendQueryWithoutRSCmd(const QString& strTitle, const QString& strQuery,
                                      const QString& mustChange)
{
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::User.UserID, QStringLiteral("QueryWithoutRS") + strTitle, strQuery, reply,
                          QStringLiteral("MSGQ"), mustChange))
        return false;
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1"))
        return false;
    // Only the exact title "Room Info" fills RoomInfoData; every other title overwrites
    // QueryResultData.
    if (strTitle == QLatin1String("Room Info"))
        RoomInfoData = reply.GetField(QStringLiteral("DTA"));
    else
        QueryResultData = reply.GetField(QStringLiteral("DTA"));
    return true;
}

// clsRS is filled only from a reply whose RET is "1"; on false it keeps its former content.
bool frmSocket::SendQueryWithRS(const QString& strTitle, const QString& strQuery, clsRSFormat& clsRS)
{
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::User.UserID, QStringLiteral("QueryWithRS") + strTitle, strQuery, reply))
        return false;
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1"))
        return false;
    clsRS.InterprateString(reply.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    return true;
}

QString frmSocket::UnreachableText(const QString& notDone)
{
    return Module_Main::CaptionText(
               1515, QStringLiteral("The call-center server could not be reached: %1. Check the connection and try again."))
        .arg(notDone);
}

bool frmSocket::ServerRefused() const
{
    // A lost link or a missing answer is not a refusal: only a reply that arrived can be one.
    if (link_.LastExchange() != ServerLink::Exchange::Answered || link_.LastReplyText().isEmpty())
        return false;
    clsMsgFmt reply;
    reply.SetMsg(link_.LastReplyText());
    return reply.GetField(QStringLiteral("RET")) != QLatin1String("1");
}

QString frmSocket::RefusedCheckText(const QString& notDone) const
{
    return RefusedReadText(Module_Main::CaptionText(2161, QStringLiteral("The user and password")), notDone);
}

// The reason is taken from the link's last exchange, so build this text before sending another
// request.
QString frmSocket::RefusedReadText(const QString& what, const QString& notDone) const
{
    const QString why = ServerDatabaseDown()
                            ? Module_Main::CaptionText(1961, QStringLiteral("the call-center server could not reach its database"))
                            : Module_Main::CaptionText(1962, QStringLiteral("the call-center server did not answer the query"));
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first text is not
    // replaced.
    return Module_Main::CaptionText(1237, QStringLiteral("%1 could not be read: %2."))
               .arg(what, why) +
           QLatin1Char(' ') + notDone;
}

bool frmSocket::ServerDatabaseDown() const
{
    // This check comes first so that the ERR field is read only from a reply that answered the
    // last request and refused it.
    if (!ServerRefused())
        return false;
    clsMsgFmt reply;
    reply.SetMsg(link_.LastReplyText());
    return reply.GetField(QStringLiteral("ERR")) == QLatin1String("DB");
}
