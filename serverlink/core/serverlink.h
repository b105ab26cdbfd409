#pragma once
// ServerLink: the one TCP connection to the call-center server, without a window.
//
// It connects and reconnects, keeps the link alive, writes every frame, keeps the socket log
// and the small send buffer (MsgBuffer.log), matches replies to their requests by counter and
// queues the server's notices for dispatch. It shows nothing itself: failures go to the error
// reporter and come back as the failure value, and what happens on the link is told with
// signals. The hidden window frmSocket owns one and carries the commands on top of it.
#include "foundation/framecutter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QStringConverter>
#include <QStringEncoder>
#include <QStringList>

#include <functional>

class QTcpSocket;
class QTimer;
class clsMsgFmt;

class ServerLink : public QObject {
    Q_OBJECT
public:
    // The legacy socket states the link and the status bar speak of.
    enum SocketState : qint16 {
        sckClosed = 0,
        sckOpen = 1,
        sckListening = 2,
        sckConnectionPending = 3,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };

    // Opens the incoming-call pop-up on a new job-entry window (room, extension, guest code,
    // guest name). The job-entry subsystem installs it; without one an incoming call is logged
    // only.
    using NewJobPopup = std::function<bool(const QString& room, const QString& ext, const QString& guestCode,
                                           const QString& guestName)>;

    explicit ServerLink(QObject* parent = nullptr);
    ~ServerLink() override;

    // Load: reads the settings, connects and starts both timers. Unload: the reverse.
    void Load();
    void Unload();
    bool IsLoaded() const { return loaded_; }

    // Link life cycle and transport.
    qint16 Connect();
    qint16 Disconnect();
    // Sends one whole frame: Chr(2), the body, Chr(3), nothing of either inside. A frame of
    // any other shape is refused and reported, so no text can add a frame of its own.
    bool SendCmd(const QString& strCmd);
    bool SendData(const QString& strdata);
    bool SendBuffer();
    bool SaveBuffer();
    QString ReadBuffer();
    // Every line of the socket log passes here, whatever the path of its frame; secrets
    // (passwords in statements and in record sets) are masked before the line is written.
    void WriteSocketLog(const QString& strMsg);
    qint16 Status() const { return status_; }
    QString ErrorMessage() const { return errorMessage_; }
    qint16 State() const;
    QString PendingSendBuffer() const { return pendingSend_; }
    // The room the frame cutter holds for a partial frame (near FrameCutter::MaxFrameBytes at
    // most); for the tests of a peer that floods the link.
    qsizetype ReceiveHeldBytes() const { return receive_.Pending().capacity(); }
    void SetPendingSendBuffer(const QString& text) { pendingSend_ = text; }

    // Request and reply.
    qint32 getNextCntr();
    qint32 CommandCounter() const { return commandCounter_; }
    void SetCommandCounter(qint32 value) { commandCounter_ = value; }
    // Waits up to iTimeOutSec seconds for the reply that carries the given counter.
    bool GetResult(QString& strReturn, qint32 iTimeOutSec, qint32 counter);
    // Builds an "MSGQ" (or "SCHE") query frame with the station id and the given counter; ""
    // when a value holds a character no frame can carry (reported).
    // mustChange: the request's "CHK" (the statements, by position from 1, that must each change a
    // row, or the server keeps nothing of the batch); "" sends none.
    QString BuildQueryFrame(const QString& uid, const QString& inf, const QString& qry, qint32 counter,
                            const QString& header = QStringLiteral("MSGQ"),
                            const QString& mustChange = QString()) const;
    // The waiting-command shape: takes the next counter, sends the query frame and waits for
    // its reply. False when the frame could not be built or sent or no reply came in time;
    // true with the parsed reply otherwise (its "RET" is the caller's to judge).
    bool SendQueryAndWait(const QString& uid, const QString& inf, const QString& qry, clsMsgFmt& reply,
                          const QString& header = QStringLiteral("MSGQ"),
                          const QString& mustChange = QString());
    // How the last SendQueryAndWait ended: answered (whatever its "RET"), not built (a value
    // no frame can carry), not sent (the link is down) or unanswered in time. A command that
    // failed can tell an unreachable server from a refusal by it.
    enum class Exchange { Answered, NotBuilt, NotSent, NoReply };
    Exchange LastExchange() const { return lastExchange_; }
    // The reply frame of the last waiting request; "" when it was not answered (or before any).
    const QString& LastReplyText() const { return lastReply_; }
    bool ServerUnreachable() const
    {
        return lastExchange_ == Exchange::NotSent || lastExchange_ == Exchange::NoReply;
    }
    // The same frame sent without waiting for its reply; true when handed to the socket.
    bool SendQueryNoWait(const QString& uid, const QString& inf, const QString& qry);

    // Server notices: queued as they arrive, dispatched by the second timer.
    QStringList PendingNotices() const { return incoming_; }
    void SetNewJobPopup(NewJobPopup popup) { newJobPopup_ = std::move(popup); }
    bool ShowNewJob(const QString& strTmp);
    bool ShowReminder(const QString& strTmp, qint16 iType);

    // The window whose name the link's error reports carry (by default the link itself).
    void SetReportWindow(const QObject* window) { reportAs_ = window; }
    const QObject* ReportAs() const { return reportAs_ ? reportAs_ : this; }

    // Settings read on load.
    QString StationId() const { return stationId_; }
    quint16 ServerPort() const { return serverPort_; }

    // The two timers' ticks (public so tests can drive them without waiting).
    void Timer1_Timer();
    void Timer2_Timer();
    QTimer* Timer1() const { return timer1_; }
    QTimer* Timer2() const { return timer2_; }

    // Seconds a reply is waited for, and the pause before a reconnect (tests shorten these).
    qint32 ReplyTimeoutSec = 60;
    qint32 ReconnectDelayMs = 2000;
    // How long a connection in progress may take before a tick starts it again.
    qint32 ConnectGraceMs = 10000;

signals:
    // The socket state (SocketState) after a connect, a disconnect or a keep-alive tick.
    void connectionStateChanged(int state);
    // A reminder ("MSAL", type 1) or new-job ("MNEW", type 2) notice, as its notice line.
    void reminderArrived(int type, const QString& line);
    // A reply arrived that no request waits for (late or unasked); for the log and tests.
    void ReplyDropped(const QString& frameText);

private:
    // The socket is read this much at a time, and holds at most kReadBufferBytes unread.
    static constexpr qint64 kReadSlice = 256 * 1024;
    static constexpr qint64 kReadBufferBytes = 512 * 1024;
    // Of each piece of junk the socket log keeps this many bytes, and its size.
    static constexpr qsizetype kJunkLogBytes = 2048;

    void OnDataArrival();
    void LogJunk(const QByteArray& junk);
    // Tells the junk counted since the last logged piece, if any.
    void EndJunkRun();
    void OnConnected();
    void RouteFrame(const QString& frameText);
    bool WriteFrame(const QString& text);
    void ReadSettings();
    // After a write: true when it went out on a live link; otherwise the link is closed and
    // the failure kept for ErrorMessage.
    bool Sent(bool written, const QString& failure);
    bool Refuse(const QString& label, const QString& why);

    struct Waiter {
        qint32 counter = 0;
        QString reply;
        bool answered = false;
        class QEventLoop* loop = nullptr;
    };

    const QObject* reportAs_ = nullptr;
    QTcpSocket* socket_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;

    QString errorMessage_;
    quint16 serverPort_ = 2000;
    qint16 status_ = 0;
    QDateTime lastSend_;
    QString pendingSend_;
    FrameCutter receive_;
    QString stationId_ = QStringLiteral("UNKNOWN");
    qint32 commandCounter_ = 1;
    NewJobPopup newJobPopup_;
    QStringList incoming_;
    Exchange lastExchange_ = Exchange::Answered;
    QString lastReply_;

    QList<Waiter*> waiters_;
    // Replies that came in while a frame was being sent, before its sender began to wait.
    // Sends nest (a timer or a notice can start a request inside another's send), so the
    // depth is counted and the kept replies are cleared only by an outermost send.
    QHash<QString, QString> justArrived_;
    int sendDepth_ = 0;
    bool socketError_ = false;
    QElapsedTimer connectStarted_;
    QElapsedTimer reconnectDue_;
    bool reconnectPending_ = false;
    bool loaded_ = false;
    QStringEncoder encoder_;
    QStringConverter::Encoding wireEncoding_ = QStringConverter::Utf8;
    // Junk bytes that went on from the junk last logged, told once the run of junk ends.
    qsizetype junkRunMore_ = 0;
};
