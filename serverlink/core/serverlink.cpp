// ServerLink: load and unload, connect and reconnect, keep-alive, sending, the socket log, the
// send buffer, the request counter, the wait for a reply, the routing of received frames and
// the notice queue.
//
// Every request keeps the counter it sent. Received text is cut frame by frame; notices go to
// the notice queue wherever they stand in the stream, and each reply goes to the request that
// waits for its "CNT". A request started while another waits (from a timer, a notice or the
// operator) therefore neither steals nor drops the outer request's reply.
#include "serverlink/core/serverlink.h"

#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/secretmask.h"
#include "foundation/settings.h"
#include "foundation/stationworker.h"
#include "foundation/textutil.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QMetaMethod>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

namespace {

const QString KeepAliveFrame = QString(QChar(2)) + QStringLiteral("TEST|MSGU There?|") + QChar(3);

// How text becomes bytes on the wire: [General] WireEncoding, UTF-8 unless set.
QStringConverter::Encoding WireEncoding()
{
    const QString name =
        Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("General"),
                                         QStringLiteral("WireEncoding"), QStringLiteral("UTF-8"), 200);
    const auto enc = QStringConverter::encodingForName(name.toLatin1().constData());
    return enc.value_or(QStringConverter::Utf8);
}

// Server notices are routed by header wherever they stand in the stream.
bool IsNotice(const QString& frameText)
{
    const QStringView head = QStringView(frameText).left(5);
    return head == u"MSGW|" || head == u"MSAL|" || head == u"MNEW|";
}

// True when a statement batch holds one of the protocol's separators (Chr(2) to Chr(6)) inside
// a quoted text literal: only a value can stand there, and a value must not split the batch
// into a statement of its own or end the frame's rows.
bool SeparatorInsideLiteral(QStringView qry)
{
    bool inLiteral = false;
    for (const QChar c : qry) {
        const char16_t u = c.unicode();
        if (u == u'\'')
            inLiteral = !inLiteral; // a doubled quote toggles twice
        else if (inLiteral && u >= 2 && u <= 6)
            return true;
    }
    return false;
}

} // namespace

ServerLink::ServerLink(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ServerLink"));
    socket_ = new QTcpSocket(this);
    socket_->setObjectName(QStringLiteral("Winsock1"));
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(500);

    connect(timer1_, &QTimer::timeout, this, &ServerLink::Timer1_Timer);
    connect(timer2_, &QTimer::timeout, this, &ServerLink::Timer2_Timer);
    // The socket holds at most this much unread: a peer that floods the link waits in its own
    // buffers, not in this program's memory.
    socket_->setReadBufferSize(kReadBufferBytes);
    connect(socket_, &QTcpSocket::readyRead, this, &ServerLink::OnDataArrival);
    connect(socket_, &QTcpSocket::connected, this, &ServerLink::OnConnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { socketError_ = true; });
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        // A reply can no longer come on this connection: wake every waiting request.
        for (Waiter* w : std::as_const(waiters_))
            if (w->loop)
                w->loop->quit();
    });
}

ServerLink::~ServerLink()
{
    if (loaded_)
        Unload();
}

void ServerLink::ReadSettings()
{
    const QString ini = Module_Main::MainIni();
    const QString general = QStringLiteral("General");
    stationId_ =
        Module_Common::ReadProfileString(ini, general, QStringLiteral("MAC"), QStringLiteral("UNKNOWN"), 200)
            .trimmed();
    Globals::Link.CCServerIP = Module_Common::ReadProfileString(ini, general, QStringLiteral("CCServerIP"),
                                                                QStringLiteral("127.0.0.1"), 200)
                                   .trimmed();
}

void ServerLink::Load()
{
    commandCounter_ = 1;
    status_ = 0;
    errorMessage_.clear();
    pendingSend_.clear();
    incoming_.clear();
    const auto enc = WireEncoding();
    encoder_ = QStringEncoder(enc);
    wireEncoding_ = enc;

    ReadSettings();
    const QString ini = Module_Main::MainIni();
    const QString general = QStringLiteral("General");
    // The port must be a number; the whole TCP range is accepted.
    const QString portText = Module_Common::ReadProfileString(ini, general, QStringLiteral("CCServerPort"),
                                                              QStringLiteral("2000"), 200)
                                 .trimmed();
    const qint32 port = Module_Common::IsNumeric(portText) ? Module_Common::ToLong(portText) : -1;
    if (port <= 0 || port > 65535) {
        // A port that is not a number stops the load here: no connection, no timers.
        Module_Common::ReportError(ReportAs(), QStringLiteral("FormLoad : "), false,
                                   port < 0 ? Module_Common::ErrNo::TypeMismatch
                                            : Module_Common::ErrNo::Overflow,
                                   port < 0 ? QStringLiteral("Type mismatch") : QStringLiteral("Overflow"));
        return;
    }
    serverPort_ = static_cast<quint16>(port);
    loaded_ = true;
    Connect();
    timer1_->start();
    timer2_->start();
    Globals::Link.FTPUser = Module_Common::ReadProfileString(ini, general, QStringLiteral("FTPUser"),
                                                             QStringLiteral("olvftp"), 200)
                                .trimmed();
    Globals::Link.FTPPassword = Module_Common::ReadProfileString(ini, general, QStringLiteral("FTPPassword"),
                                                                 QStringLiteral("Pruxe"), 200)
                                    .trimmed();
    // The FTP service's port: 21 unless [General] FTPPort names another.
    const qint32 ftpPort = Module_Common::ToLong(
        Module_Common::ReadProfileString(ini, general, QStringLiteral("FTPPort"), QStringLiteral("21"), 200)
            .trimmed());
    Globals::Link.FTPPort = ftpPort > 0 && ftpPort <= 65535 ? static_cast<quint16>(ftpPort) : 0;
}

void ServerLink::Unload()
{
    timer1_->stop();
    SaveBuffer();
    Disconnect();
    timer2_->stop();
    WriteSocketLog(QStringLiteral("~~~~~~~~~~ Unload Form ~~~~~~~~~~ \r\n"));
    loaded_ = false;
}

qint16 ServerLink::State() const
{
    switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState: return socketError_ ? sckError : sckClosed;
    case QAbstractSocket::HostLookupState: return sckResolvingHost;
    case QAbstractSocket::ConnectingState: return sckConnecting;
    case QAbstractSocket::ConnectedState: return sckConnected;
    case QAbstractSocket::BoundState: return sckOpen;
    case QAbstractSocket::ListeningState: return sckListening;
    case QAbstractSocket::ClosingState: return sckClosing;
    }
    return sckError;
}

qint16 ServerLink::Connect()
{
    errorMessage_.clear();
    status_ = 0;
    socketError_ = false;
    reconnectPending_ = false;
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        status_ = -1;
        errorMessage_ = QStringLiteral("Exception in Connect!");
        return 0;
    }
    connectStarted_.start();
    socket_->connectToHost(Globals::Link.CCServerIP, serverPort_);
    WriteSocketLog(QStringLiteral("******* Connecting (") + Globals::Link.CCServerIP + QLatin1Char(',') +
                   QString::number(serverPort_) + QStringLiteral(") ******* "));
    const qint16 st = State();
    if (st == sckConnected) {
        OnConnected();
    } else if (st == sckClosed || st == sckError || st == sckClosing) {
        status_ = -1;
        errorMessage_ = QStringLiteral("Connection Failed!");
    }
    emit connectionStateChanged(st);
    return 0;
}

void ServerLink::OnConnected()
{
    // The connection is complete: from here sends and the keep-alive work, and whatever an
    // earlier run left in the send buffer goes out first.
    status_ = 1;
    // Every frame goes out as it is written: the keep-alive gets no reply, so the server's
    // acknowledgement of it waits (up to 40 ms), and a request sent meanwhile would wait with it.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QString saved = ReadBuffer().trimmed();
    pendingSend_ = saved + pendingSend_;
    SendBuffer();
    emit connectionStateChanged(State());
}

qint16 ServerLink::Disconnect()
{
    socket_->abort();
    receive_ = FrameCutter();
    EndJunkRun();
    WriteSocketLog(QStringLiteral("******* Disconnect ******* "));
    status_ = -1;
    emit connectionStateChanged(State());
    return 0;
}

void ServerLink::Timer1_Timer()
{
    const qint16 st = State();
    if (st != sckListening && st != sckConnected) {
        const bool inProgress = st >= sckConnectionPending && st <= sckConnecting;
        if (inProgress && connectStarted_.isValid() && connectStarted_.elapsed() < ConnectGraceMs)
            return; // let the connection in progress finish
        if (!reconnectPending_) {
            // Close now and connect again after the pause, without blocking the window.
            Disconnect();
            reconnectPending_ = true;
            reconnectDue_.start();
            return;
        }
        if (reconnectDue_.elapsed() >= ReconnectDelayMs)
            Connect();
        return;
    }
    if (!lastSend_.isValid() || lastSend_.secsTo(Clock::Now()) > 5) {
        if (!SendData(KeepAliveFrame)) {
            status_ = -11;
            errorMessage_ = QStringLiteral("Error connecting to host.");
        }
    }
    emit connectionStateChanged(State());
}

bool ServerLink::WriteFrame(const QString& text)
{
    const QByteArray bytes = encoder_.encode(text);
    return socket_->write(bytes) == bytes.size();
}

bool ServerLink::Sent(bool written, const QString& failure)
{
    if (written && State() == sckConnected) {
        lastSend_ = Clock::Now();
        return true;
    }
    // The link dropped under the send: close it; the connection timer keeps running and
    // connects again on its next ticks.
    Disconnect();
    status_ = -1;
    errorMessage_ = failure;
    return false;
}

bool ServerLink::Refuse(const QString& label, const QString& why)
{
    Module_Common::ReportError(ReportAs(), label, false, Module_Common::ErrNo::InvalidArgument, why);
    return false;
}

bool ServerLink::SendCmd(const QString& strCmd)
{
    if (!MsgFrame::IsWholeFrame(strCmd))
        return Refuse(QStringLiteral("SendCmd : "), strCmd.isEmpty()
                                                        ? QStringLiteral("No frame to send")
                                                        : QStringLiteral("Not one whole frame: not sent"));
    if (State() != sckConnected)
        return false;
    const bool written = WriteFrame(strCmd);
    socket_->flush();
    WriteSocketLog(QStringLiteral(">> ") + strCmd);
    // A fast reply can arrive in the events processed here, before its sender waits for it:
    // it is kept for that sender's wait.
    if (sendDepth_ == 0)
        justArrived_.clear();
    ++sendDepth_;
    {
        // What the person gives meanwhile is held as during the wait for a reply (GetResult).
        const Module_Common::HeldInput held(Module_Common::HeldInput::WindowWaitingHere());
        QCoreApplication::processEvents();
    }
    --sendDepth_;
    return Sent(written, QStringLiteral("Fail To Send Command."));
}

bool ServerLink::SendData(const QString& strdata)
{
    if (State() != sckConnected || status_ != 1)
        return false;
    const bool written = WriteFrame(strdata);
    WriteSocketLog(QStringLiteral(">> ") + strdata);
    return Sent(written, QStringLiteral("Fail To Send Data."));
}

bool ServerLink::SendBuffer()
{
    if (State() != sckConnected || pendingSend_.isEmpty() || status_ != 1)
        return false;
    if (!Sent(WriteFrame(pendingSend_), QStringLiteral("Fail To Send Buffer.")))
        return false;
    pendingSend_.clear();
    return true;
}

bool ServerLink::SaveBuffer()
{
    QFile file(Module_Main::InProgramFolder(QStringLiteral("MsgBuffer.log")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        Module_Common::ReportError(ReportAs(), QStringLiteral("SaveBuffer : "), false, 75,
                                   QStringLiteral("Path/File access error"));
        return false;
    }
    file.write(encoder_.encode(pendingSend_ + QStringLiteral("\r\n")));
    pendingSend_.clear();
    return true;
}

QString ServerLink::ReadBuffer()
{
    const QString path = Module_Main::InProgramFolder(QStringLiteral("MsgBuffer.log"));
    if (!QFile::exists(path))
        return QString();
    const QString text = Module_Common::ReadWholeFile(path);
    Module_Common::KillFile(path);
    return text;
}

void ServerLink::WriteSocketLog(const QString& strMsg)
{
    if (Globals::Workstation.LogQuery != 1)
        return;
    const QDateTime now = Clock::Now();
    Module_Common::MakeDir(Module_Main::InProgramFolder(QStringLiteral("Log")));
    QFile file(Module_Main::InProgramFolder(QStringLiteral("Log/SCK-") +
                                            now.date().toString(QStringLiteral("yyyy-MM-dd")) +
                                            QStringLiteral(".log")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(
        (now.time().toString(QStringLiteral("HH:mm:ss")) + SecretMask::Line(strMsg) + QStringLiteral("\r\n"))
            .toUtf8());
}

qint32 ServerLink::getNextCntr()
{
    ++commandCounter_;
    if (commandCounter_ > 100000)
        commandCounter_ = 1;
    return commandCounter_;
}

QString ServerLink::BuildQueryFrame(const QString& uid, const QString& inf, const QString& qry,
                                    qint32 counter, const QString& header, const QString& mustChange) const
{
    if (SeparatorInsideLiteral(qry)) {
        Module_Common::ReportError(
            ReportAs(), QStringLiteral("Build Frame : "), false, Module_Common::ErrNo::InvalidArgument,
            QStringLiteral("A text value of the statement holds one of Chr(2) to Chr(6): not sent"));
        return QString();
    }
    QList<MsgFrame::Field> fields{{QStringLiteral("MAC"), stationId_},
                                  {QStringLiteral("UID"), uid},
                                  {QStringLiteral("INF"), inf},
                                  {QStringLiteral("QRY"), qry},
                                  {QStringLiteral("CNT"), QString::number(counter)}};
    if (!mustChange.isEmpty())
        fields.append({QStringLiteral("CHK"), MsgFrame::FrameSafe(mustChange)});
    return MsgFrame::Build(header, fields);
}

void ServerLink::OnDataArrival()
{
    // Chr(2) and Chr(3) never occur inside an encoded character, so the stream is cut into
    // frames as bytes and each whole frame is decoded on its own. The socket is read a slice
    // at a time, so a flood of bytes is never held twice over.
    while (socket_->bytesAvailable() > 0) {
        const QByteArray bytes = socket_->read(kReadSlice);
        if (bytes.isEmpty())
            break;
        const FrameCutter::Cut cut = receive_.Feed(bytes);
        if (!cut.junkContinued)
            EndJunkRun();
        for (qsizetype i = 0; i < cut.junk.size(); ++i) {
            if (i == 0 && cut.junkContinued) {
                junkRunMore_ += cut.junk[i].size();
                continue;
            }
            EndJunkRun();
            LogJunk(cut.junk[i]);
        }
        if (!cut.frames.isEmpty())
            EndJunkRun();
        for (const QByteArray& frame : cut.frames)
            RouteFrame(QStringDecoder(wireEncoding_).decode(frame));
    }
}

void ServerLink::LogJunk(const QByteArray& junk)
{
    // A broken or hostile peer's junk can be megabytes: its head and its size are enough.
    const QByteArray head = junk.left(kJunkLogBytes);
    WriteSocketLog(QStringLiteral("<< (dropped %1 bytes) ").arg(junk.size()) +
                   QStringDecoder(wireEncoding_).decode(head) +
                   (head.size() < junk.size() ? QStringLiteral(" ...") : QString()));
}

void ServerLink::EndJunkRun()
{
    if (junkRunMore_ == 0)
        return;
    WriteSocketLog(QStringLiteral("<< (dropped %1 more bytes of the junk above)").arg(junkRunMore_));
    junkRunMore_ = 0;
}

void ServerLink::RouteFrame(const QString& frameText)
{
    if (IsNotice(frameText)) {
        incoming_.append(frameText);
        WriteSocketLog(QStringLiteral("<<<<<< ") + frameText + QStringLiteral(" >>>>>>"));
        return;
    }
    WriteSocketLog(QStringLiteral("<< ") + frameText);
    clsMsgFmt msg;
    msg.SetMsg(frameText);
    Module_Common::ClearError(); // a frame that does not parse is simply nobody's reply
    const QString cnt = msg.GetField(QStringLiteral("CNT"));
    for (Waiter* w : std::as_const(waiters_)) {
        if (!w->answered && QString::number(w->counter) == cnt) {
            w->reply = frameText;
            w->answered = true;
            if (w->loop)
                w->loop->quit();
            return;
        }
    }
    if (sendDepth_ > 0) {
        justArrived_.insert(cnt, frameText);
        return;
    }
    emit ReplyDropped(frameText);
}

bool ServerLink::GetResult(QString& strReturn, qint32 iTimeOutSec, qint32 counter)
{
    if (iTimeOutSec <= 0)
        return false;
    const auto early = justArrived_.constFind(QString::number(counter));
    if (early != justArrived_.constEnd()) {
        strReturn = early.value();
        justArrived_.erase(early);
        return true;
    }
    Waiter waiter;
    waiter.counter = counter;
    waiters_.append(&waiter);
    QEventLoop loop;
    waiter.loop = &loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(iTimeOutSec * 1000);
    // While the loop runs, the person's keys, clicks and closes of windows are held and done once
    // the answer has been taken in, each only while what its window showed is unchanged (the road
    // of the waits for the database). A window's own command that waits for its send holds only
    // that window's input, as it does itself; any other wait holds the whole program's.
    Module_Common::HeldWait held(iTimeOutSec, Module_Common::StationWorkKind::ServerAnswer,
                                 Module_Common::HeldInput::WindowWaitingHere());
    // Data that arrived before the wait began is routed first.
    if (socket_->bytesAvailable() > 0)
        OnDataArrival();
    bool loopRan = false;
    while (!waiter.answered && timeout.isActive() && State() == sckConnected) {
        loop.exec();
        loopRan = true;
    }
    held.Over(loopRan);
    waiter.loop = nullptr;
    waiters_.removeOne(&waiter);
    if (!waiter.answered)
        return false;
    strReturn = waiter.reply;
    return true;
}

bool ServerLink::SendQueryAndWait(const QString& uid, const QString& inf, const QString& qry,
                                  clsMsgFmt& reply, const QString& header, const QString& mustChange)
{
    // What the last request was answered is this request's from here on: a request that gets no
    // answer leaves no earlier reply behind to be read as its own.
    lastReply_.clear();
    const qint32 counter = getNextCntr();
    const QString frame = BuildQueryFrame(uid, inf, qry, counter, header, mustChange);
    if (frame.isEmpty()) {
        lastExchange_ = Exchange::NotBuilt;
        return false;
    }
    if (!SendCmd(frame)) {
        lastExchange_ = Exchange::NotSent;
        return false;
    }
    QString text;
    if (!GetResult(text, ReplyTimeoutSec, counter)) {
        lastExchange_ = Exchange::NoReply;
        return false;
    }
    lastExchange_ = Exchange::Answered;
    lastReply_ = text;
    reply.SetMsg(text);
    return true;
}

bool ServerLink::SendQueryNoWait(const QString& uid, const QString& inf, const QString& qry)
{
    const QString frame = BuildQueryFrame(uid, inf, qry, getNextCntr());
    return !frame.isEmpty() && SendCmd(frame);
}

void ServerLink::Timer2_Timer()
{
    // Notices that arrive while one is shown are dispatched in the same tick.
    while (!incoming_.isEmpty()) {
        const QString text = incoming_.takeFirst();
        const QStringView header = QStringView(text).left(4);
        if (header == u"MSGW")
            ShowNewJob(text);
        else if (header == u"MSAL")
            ShowReminder(text, 1);
        else if (header == u"MNEW")
            ShowReminder(text, 2);
    }
}

bool ServerLink::ShowNewJob(const QString& strTmp)
{
    clsMsgFmt msg;
    msg.SetMsg(strTmp);
    clsRSFormat rs;
    rs.InterprateString(msg.GetField(QStringLiteral("DTA")));
    Module_Common::ClearError();
    const QString room = rs.GetData(0, 0);
    const QString ext = rs.GetData(0, 1);
    const QString guestCode = rs.GetData(0, 3);
    const QString guestName = rs.GetData(0, 2);
    if (!newJobPopup_) {
        Module_Common::ReportError(ReportAs(), QStringLiteral("ShowNewJob : "), false, 91,
                                   QStringLiteral("No job-entry window to show the call in"));
        return false;
    }
    return newJobPopup_(room, ext, guestCode, guestName);
}

bool ServerLink::ShowReminder(const QString& strTmp, qint16 iType)
{
    clsMsgFmt msg;
    msg.SetMsg(strTmp);
    Module_Common::ClearError();
    const QString tab = QStringLiteral("\t");
    const QString when = Module_Common::FormatDate(Clock::Now(), QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"));
    QString line;
    if (iType == 1)
        line = when + tab + tab + QStringLiteral("RMN") + tab + tab + msg.GetField(QStringLiteral("JOB")) +
               tab + msg.GetField(QStringLiteral("RMD"));
    else
        line = when + tab + tab + QStringLiteral("NEW") + tab + tab + msg.GetField(QStringLiteral("JOB")) +
               tab + QStringLiteral("---");
    if (!isSignalConnected(QMetaMethod::fromSignal(&ServerLink::reminderArrived))) {
        Module_Common::ReportError(ReportAs(), QStringLiteral("ShowReminder : "), false, 91,
                                   QStringLiteral("Object variable or With block variable not set"));
        return false;
    }
    emit reminderArrived(iType, line);
    return true;
}
