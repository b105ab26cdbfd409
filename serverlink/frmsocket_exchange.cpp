// frmSocket: the request counter, the wait for a reply, the routing of received frames, and
// the two general query commands.
//
// Every request keeps the counter it sent. Received text is cut frame by frame; notices go to
// the notice queue wherever they stand in the stream, and each reply goes to the request that
// waits for its "CNT". A request started while another waits (from a timer, a notice or the
// operator) therefore neither steals nor drops the outer request's reply.
#include "serverlink/frmsocket.h"

#include "foundation/clsrsformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"

#include <QEventLoop>
#include <QListWidget>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

qint32 frmSocket::getNextCntr()
{
    ++commandCounter_;
    if (commandCounter_ > 100000)
        commandCounter_ = 1;
    return commandCounter_;
}

QString frmSocket::BuildQueryFrame(const QString& uid, const QString& inf, const QString& qry,
                                   qint32 counter, const QString& header) const
{
    return MsgFrame::Build(header, {{QStringLiteral("MAC"), stationId_},
                                    {QStringLiteral("UID"), uid},
                                    {QStringLiteral("INF"), inf},
                                    {QStringLiteral("QRY"), qry},
                                    {QStringLiteral("CNT"), QString::number(counter)}});
}

namespace {

// Server notices are routed by header wherever they stand in the stream.
bool IsNotice(const QString& frameText)
{
    const QStringView head = QStringView(frameText).left(5);
    return head == u"MSGW|" || head == u"MSAL|" || head == u"MNEW|";
}

} // namespace

void frmSocket::OnDataArrival()
{
    // Chr(2) and Chr(3) never occur inside an encoded character, so the stream is cut into
    // frames as bytes and each whole frame is decoded on its own.
    const FrameCutter::Cut cut = receive_.Feed(socket_->readAll());
    for (const QByteArray& junk : cut.junk)
        WriteSocketLog(QStringLiteral("<< (dropped) ") + QStringDecoder(wireEncoding_).decode(junk));
    for (const QByteArray& frame : cut.frames)
        RouteFrame(QStringDecoder(wireEncoding_).decode(frame));
}

void frmSocket::RouteFrame(const QString& frameText)
{
    if (IsNotice(frameText)) {
        lstIncoming_->addItem(frameText);
        WriteSocketLog(QStringLiteral("<<<<<< ") + frameText + QStringLiteral(" >>>>>>"));
        return;
    }
    clsMsgFmt msg;
    msg.SetMsg(frameText);
    Module_Common::ClearError(); // a frame that does not parse is simply nobody's reply
    const QString cnt = msg.GetField(QStringLiteral("CNT"));
    for (Waiter* w : std::as_const(waiters_)) {
        if (!w->answered && QString::number(w->counter) == cnt) {
            if (w->maskReplyLog)
                WriteSocketLog(QStringLiteral("<< ") + MsgFrame::Body(frameText.left(4),
                                   {{QStringLiteral("CNT"), cnt},
                                    {QStringLiteral("RET"), msg.GetField(QStringLiteral("RET"))},
                                    {QStringLiteral("DTA"), QStringLiteral("(withheld)")}}));
            else
                WriteSocketLog(QStringLiteral("<< ") + frameText);
            w->reply = frameText;
            w->answered = true;
            if (w->loop)
                w->loop->quit();
            return;
        }
    }
    WriteSocketLog(QStringLiteral("<< ") + frameText);
    if (sendDepth_ > 0) {
        justArrived_.insert(cnt, frameText);
        return;
    }
    emit ReplyDropped(frameText);
}

bool frmSocket::GetResult(QString& strReturn, qint32 iTimeOutSec, qint32 counter, bool maskReplyLog)
{
    if (iTimeOutSec <= 0)
        return false;
    const auto early = justArrived_.constFind(QString::number(counter));
    if (early != justArrived_.constEnd()) {
        strReturn = early.value();
        justArrived_.erase(early);
        return true;
    }
    Waiter waiter{counter};
    waiter.maskReplyLog = maskReplyLog;
    waiters_.append(&waiter);
    QEventLoop loop;
    waiter.loop = &loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(iTimeOutSec * 1000);
    // Data that arrived before the wait began is routed first.
    if (socket_->bytesAvailable() > 0)
        OnDataArrival();
    while (!waiter.answered && timeout.isActive() && State() == sckConnected)
        loop.exec();
    waiter.loop = nullptr;
    waiters_.removeOne(&waiter);
    if (!waiter.answered)
        return false;
    strReturn = waiter.reply;
    return true;
}

bool frmSocket::SendQueryAndWait(const QString& uid, const QString& inf, const QString& qry,
                                 clsMsgFmt& reply, const QString& logQry, const QString& header)
{
    const qint32 counter = getNextCntr();
    const QString frame = BuildQueryFrame(uid, inf, qry, counter, header);
    const QString logText = logQry.isNull() ? QString() : BuildQueryFrame(uid, inf, logQry, counter, header);
    if (!SendCmd(frame, logText))
        return false;
    QString text;
    if (!GetResult(text, ReplyTimeoutSec, counter, !logQry.isNull()))
        return false;
    reply.SetMsg(text);
    return true;
}

bool frmSocket::SendQueryNoWait(const QString& uid, const QString& inf, const QString& qry,
                                const QString& logQry)
{
    const qint32 counter = getNextCntr();
    const QString frame = BuildQueryFrame(uid, inf, qry, counter);
    const QString logText = logQry.isNull() ? QString() : BuildQueryFrame(uid, inf, logQry, counter);
    return SendCmd(frame, logText);
}

bool frmSocket::SendQueryWithoutRSCmd(const QString& strTitle, const QString& strQuery)
{
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::UserID, QStringLiteral("QueryWithoutRS") + strTitle, strQuery, reply))
        return false;
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1"))
        return false;
    if (strTitle == QLatin1String("Room Info"))
        RoomInfoData = reply.GetField(QStringLiteral("DTA"));
    else
        QueryResultData = reply.GetField(QStringLiteral("DTA"));
    return true;
}

bool frmSocket::SendQueryWithRS(const QString& strTitle, const QString& strQuery, clsRSFormat& clsRS)
{
    clsMsgFmt reply;
    if (!SendQueryAndWait(Globals::UserID, QStringLiteral("QueryWithRS") + strTitle, strQuery, reply))
        return false;
    if (reply.GetField(QStringLiteral("RET")) != QLatin1String("1"))
        return false;
    clsRS.InterprateString(reply.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    return true;
}
