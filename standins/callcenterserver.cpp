/*
 * Accepts TCP clients, cuts what they send into frames, and acts on each by its four-letter
 * header: SQL batches are run and answered, new-job notices are passed on to the connected
 * clients, pages are recorded. Batches run either inline or on one separate thread; while that
 * thread works, further frames and unread bytes are held back, so requests are handled one after
 * the other. Apart from the executor, the work stays on this object's own thread, so clients_ and
 * waitingFrames_ need no lock. Sockets can vanish during a batch or a write, which is why code
 * looks them up in clients_ again before using them. An optional second port on the local machine
 * takes text commands that push notices, run schedules or list the recorded pages.
 */
#include "standins/callcenterserver.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/clsrsformat.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/secretmask.h"

#include <QPointer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

const QString kReplyHeader = QStringLiteral("MSGR");

// Client 3 gives "[c3] ", which ties a log line to its connection.
QString ClientTag(int clientId) { return QStringLiteral("[c%1] ").arg(clientId); }

// The "CHK" of a request: positions from 1, joined by ",", of statements of the batch. Gives them
// from 0; *read false when the text is not such a list (an empty text is an empty list).
QList<int> MustChangePositions(const QString& text, qsizetype statements, bool* read)
{
    QList<int> positions;
    *read = true;
    if (text.trimmed().isEmpty())
        return positions;
    // Empty parts are kept by the split, so "1,,2" fails at the middle one. With three statements
    // "1, 3" gives 0 and 2, while "0" or "4" is out of range.
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int position = part.trimmed().toInt(&ok);
        if (!ok || position < 1 || position > statements) {
            *read = false;
            // One bad entry voids the whole list, so HandleFrame can refuse the request and never
            // runs it with only some of its checks.
            return {};
        }
        positions << position - 1;
    }
    return positions;
}

} // namespace

// The thread the batches run on, one after the other.
struct CallCenterServer::BatchThread {
    // Guards queue and ending, the two members that both threads touch.
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    bool ending = false;
    std::thread thread;

    BatchThread()
    {
        thread = std::thread([this] {
            for (;;) {
                std::function<void()> task;
                {
                    std::unique_lock<std::mutex> hold(lock);
                    // The condition is tested under the lock before sleeping, so a task posted
                    // before the thread got here is not missed, and a wake-up without cause goes
                    // back to sleep.
                    wake.wait(hold, [this] { return ending || !queue.empty(); });
                    // Only an empty queue ends the thread. Tasks posted before ending was set are
                    // still run, which the server's destructor relies on for its last task.
                    if (queue.empty())
                        return;
                    // The task is moved out and run after the lock is released, so Post never
                    // waits for a batch to finish.
                    task = std::move(queue.front());
                    queue.pop_front();
                }
                task(); // what the task holds goes on this thread too
            }
        });
    }
    // Blocks until the running task and those still queued are done.
    ~BatchThread()
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            ending = true;
        }
        wake.notify_one();
        thread.join();
    }
    void Post(std::function<void()> task)
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            queue.push_back(std::move(task));
        }
        wake.notify_one();
    }
};

CallCenterServer::CallCenterServer(BatchExecutor executor, QObject* parent)
    : QObject(parent), executor_(std::move(executor))
{
}

CallCenterServer::~CallCenterServer()
{
    // Stop comes first so that no client can start another batch. The executor is then moved into
    // a last task, which runs after the earlier ones and their copies of it. Resetting batches_
    // waits for all of that while the other members still exist.
    Stop();
    if (batches_) // the executor's connection is closed on the thread that used it
        batches_->Post([executor = std::move(executor_)]() mutable { executor = nullptr; });
    batches_.reset();
}

// Runs one batch and hands its outcome to then. Inline, then has been called before this returns;
// with the thread, this returns at once and then is called later from the event loop. Callers must
// therefore do nothing after the call that depends on the outcome.
void CallCenterServer::RunBatch(const Batch& batch, std::function<void(const BatchOutcome& out)> then)
{
    if (!batchesOnThread_) {
        BatchOutcome out;
        {
            // The inner block ends this object's life before then runs, so it covers the
            // executor's statements alone.
            const Module_Common::GuiThreadStatementsNamed named(kStatementsSite);
            // Without an executor, then still gets an outcome, the default one.
            if (executor_)
                out = executor_(batch);
        }
        then(out);
        return;
    }
    if (!batches_)
        batches_ = std::make_unique<BatchThread>();
    // Raised before the task is posted, so that a frame arriving from now on waits. It is read and
    // written on this object's thread only.
    batchRunning_ = true;
    // The task takes copies of the executor and the batch, because the caller's batch is gone by
    // the time the thread reads it.
    batches_->Post([this, executor = executor_, batch, then = std::move(then)] {
        auto out = std::make_shared<BatchOutcome>(executor ? executor(batch) : BatchOutcome{});
        // Dropped when the server is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, out, then] {
                // The order counts: the flag falls first so that waiting frames may run, then the
                // answer to the finished batch goes out, and only after it are later frames
                // handled.
                batchRunning_ = false;
                then(*out);
                ReadWhatWaited();
            },
            Qt::QueuedConnection);
    });
}

void CallCenterServer::ReadWhatWaited()
{
    // Cut frames go before unread bytes because they arrived earlier. If frames A, B and C came
    // together and A and B are batches, B is taken when A ends and starts its own batch; the loop
    // stops and C waits for the end of B.
    while (!batchRunning_ && !waitingFrames_.isEmpty()) {
        const WaitingFrame frame = waitingFrames_.takeFirst();
        if (clients_.contains(frame.socket))
            HandleFrame(frame.socket, frame.clientId, frame.text);
    }
    // With another batch started, readWaiting_ stays set and the bytes are read when that one
    // ends.
    if (batchRunning_ || !readWaiting_)
        return;
    // Cleared before the reading, since OnReadyRead sets it again if one of these sockets starts a
    // batch while others still have bytes.
    readWaiting_ = false;
    const auto sockets = clients_.keys();
    // The sockets must be asked here: readyRead was already emitted for these bytes and does not
    // come again until more arrive.
    for (QTcpSocket* socket : sockets)
        if (clients_.contains(socket) && socket->bytesAvailable() > 0)
            OnReadyRead(socket);
}

// A server that is already running is stopped first. On failure everything opened so far is closed
// again, so false means that neither port is listening.
bool CallCenterServer::Start(const Options& options)
{
    Stop();
    encoding_ = options.encoding;
    log_.SetFile(options.logFile);
    log_.SetEcho(options.echoLog);
    server_ = new QTcpServer(this);
    if (!server_->listen(options.address, options.port)) {
        // The reason is fetched before Stop, which drops server_.
        const QString why = server_->errorString();
        log_.Write(QStringLiteral("cannot listen on %1:%2 - %3")
                       .arg(options.address.toString())
                       .arg(options.port)
                       .arg(why));
        Module_Common::ReportError(this, QStringLiteral("Start : "), false,
                                   Module_Common::ErrNo::InvalidArgument, why);
        Stop();
        return false;
    }
    connect(server_, &QTcpServer::newConnection, this, &CallCenterServer::OnNewConnection);
    // Port() is logged and not options.port, because with port 0 the system picks a free one.
    log_.Write(QStringLiteral("listening on %1:%2").arg(options.address.toString()).arg(Port()));

    // Either setting opens the control port. With listenControl and port 0 the system chooses the
    // number, which the log line below then shows.
    if (options.listenControl || options.controlPort != 0) {
        control_ = new QTcpServer(this);
        // Bound to the local host, so only programs on the same machine can connect.
        if (!control_->listen(QHostAddress::LocalHost, options.controlPort)) {
            const QString why = control_->errorString();
            log_.Write(QStringLiteral("cannot listen for control on port %1 - %2")
                           .arg(options.controlPort)
                           .arg(why));
            Module_Common::ReportError(this, QStringLiteral("Start : "), false,
                                       Module_Common::ErrNo::InvalidArgument, why);
            Stop();
            return false;
        }
        connect(control_, &QTcpServer::newConnection, this, &CallCenterServer::OnControlConnection);
        log_.Write(QStringLiteral("control on 127.0.0.1:%1").arg(ControlPort()));
    }
    return true;
}

void CallCenterServer::Stop()
{
    // The table is emptied before the sockets are aborted, so code that looks a client up finds
    // none. A batch already on the thread is not cancelled; when it ends, its reply step finds the
    // socket gone and sends nothing.
    const auto sockets = clients_.keys();
    clients_.clear();
    waitingFrames_.clear();
    for (QTcpSocket* s : sockets) {
        // Cutting the signals keeps abort from calling OnDisconnected. The socket is deleted later
        // and not here, because a fault can bring us to Stop from inside that socket's own
        // readyRead.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    if (server_) {
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    if (control_) {
        control_->close();
        control_->deleteLater();
        control_ = nullptr;
    }
}

// The port really bound, or 0 while not listening.
quint16 CallCenterServer::Port() const { return server_ ? server_->serverPort() : 0; }
quint16 CallCenterServer::ControlPort() const { return control_ ? control_->serverPort() : 0; }

void CallCenterServer::OnNewConnection()
{
    // One signal may stand for several waiting connections, so they are taken until none is left.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        Client client;
        // Numbers are not reused, even after Stop, so a tag in the log means one connection for
        // the life of this object.
        client.id = nextClientId_++;
        clients_.insert(socket, client);
        // Each frame goes out as it is written: a notice gets no reply, so a frame sent right
        // after one would otherwise wait for the client's delayed acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        log_.Write(ClientTag(client.id) + QStringLiteral("connected from %1:%2")
                                              .arg(socket->peerAddress().toString())
                                              .arg(socket->peerPort()));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { OnDisconnected(socket); });
    }
}

// True means that the server has already been stopped and the caller must return at once, without
// touching the socket. Other faults come back through fault for the caller to act on; without a
// hook there is none.
bool CallCenterServer::FaultBefore(const QString& header, const QStringList& statements, Fault& fault)
{
    fault = faultHook_ ? faultHook_(header, statements) : Fault::None;
    if (fault != Fault::StopBeforeRunning)
        return false;
    StopByFault(QStringLiteral("before running the request"));
    return true;
}

void CallCenterServer::StopByFault(const QString& when)
{
    log_.Write(QStringLiteral("stopped by a fault ") + when);
    // The signal follows the stop, so a receiver finds the ports closed and the clients gone.
    Stop();
    emit stoppedByFault();
}

void CallCenterServer::OnDisconnected(QTcpSocket* socket)
{
    auto it = clients_.find(socket);
    if (it == clients_.end())
        return;
    // Frames of this client that still wait for a batch to end are given up with it, as nobody is
    // left to answer.
    waitingFrames_.removeIf([socket](const WaitingFrame& f) { return f.socket == socket; });
    log_.Write(ClientTag(it->id) + QStringLiteral("disconnected"));
    clients_.erase(it);
    socket->deleteLater();
}

void CallCenterServer::OnReadyRead(QTcpSocket* socket)
{
    auto it = clients_.find(socket);
    if (it == clients_.end())
        return;
    if (batchRunning_ || !waitingFrames_.isEmpty()) {
        // A batch runs: what came is read once it has ended, in turn.
        readWaiting_ = true;
        return;
    }
    // Copied out now, because handling a frame may erase this client and leave the iterator
    // invalid.
    const int id = it->id;
    // Each client has its own cutter, so bytes from two connections never mix in one frame.
    // Decoding follows the cutting and takes a whole frame at a time, so a character whose bytes
    // came in two reads is still decoded whole.
    const FrameCutter::Cut cut = it->cutter.Feed(socket->readAll());
    for (const QByteArray& junk : cut.junk)
        log_.Write(ClientTag(id) + QStringLiteral("dropped text outside a frame: ") +
                   StandinLog::Visible(QStringDecoder(encoding_).decode(junk)));
    for (const QByteArray& frame : cut.frames) {
        // The client may go away while a frame is handled; stop when it did.
        if (!clients_.contains(socket))
            return;
        if (batchRunning_) // a frame before it started a batch: this one waits its turn
            waitingFrames_.append({socket, id, QStringDecoder(encoding_).decode(frame)});
        else
            HandleFrame(socket, id, QStringDecoder(encoding_).decode(frame));
    }
}

// Handles one frame by its header. A batch with the thread in use ends later, in the function
// given to RunBatch, so those branches return early and do not reach the common end of this
// method.
void CallCenterServer::HandleFrame(QTcpSocket* socket, int clientId, const QString& text)
{
    log_.Write(ClientTag(clientId) + QStringLiteral("<< ") +
               StandinLog::Visible(StandinLog::MaskPasswords(text)));
    const QString header = text.left(4);

    clsMsgFmt msg;
    if (text.size() > 4 && text.at(4) == u'|')
        msg.SetMsg(text);
    Module_Common::ClearError();
    const QString cnt = msg.GetField(QStringLiteral("CNT"));

    if (!msg.IsMsgValid()) {
        log_.Write(ClientTag(clientId) + QStringLiteral("bad frame: not a tagged message"));
    } else if (header == u"TEST") {
        // keep-alive: nothing to do
    } else if (header == u"MSGQ" || header == u"SCHE") {
        QStringList statements;
        // Chr(6) separates the statements. Blank ones are dropped before CHK is read, so its
        // positions count the statements kept: of "A", blank and "B", B is number 2.
        for (const QString& s : msg.GetField(QStringLiteral("QRY")).split(QChar(6)))
            if (!s.trimmed().isEmpty())
                statements.append(s);
        bool checksRead = true;
        const Batch batch(statements, MustChangePositions(msg.GetField(QStringLiteral("CHK")),
                                                          statements.size(), &checksRead));
        Fault fault = Fault::None;
        if (FaultBefore(header, statements, fault))
            return;
        if (fault == Fault::DropRequest) {
            log_.Write(ClientTag(clientId) + QStringLiteral("request dropped without an answer"));
            return;
        }
        // A request that cannot be run is not held back by this fault; it goes on to the refusals
        // below and is answered.
        if (fault == Fault::RunWithoutAnswer && checksRead && !statements.isEmpty()) {
            RunBatch(batch, [this, clientId](const BatchOutcome&) {
                log_.Write(ClientTag(clientId) + QStringLiteral("request ran; its answer is held"));
            });
            return;
        }
        if (fault == Fault::StopAfterRunning) {
            // With something to run, the stop waits for the batch to end; otherwise it happens at
            // once.
            if (executor_ && !statements.isEmpty() && checksRead) {
                RunBatch(batch, [this](const BatchOutcome&) {
                    StopByFault(QStringLiteral("after running the request, before the reply"));
                });
                return;
            }
            StopByFault(QStringLiteral("after running the request, before the reply"));
            return;
        }
        if (statements.isEmpty()) {
            log_.Write(ClientTag(clientId) + QStringLiteral("bad request: no QRY statement"));
            Reply(socket, clientId, cnt, false, QString());
        } else if (!checksRead) {
            // A check that cannot be read is never dropped: the batch would run unguarded.
            log_.Write(ClientTag(clientId) +
                       QStringLiteral("bad request: unreadable CHK \"%1\"")
                           .arg(StandinLog::Visible(msg.GetField(QStringLiteral("CHK")))));
            Reply(socket, clientId, cnt, false, QString());
        } else {
            // Both tests are needed when the batch ends. The pointer turns null once the socket is
            // deleted, even if a new client's socket got the same address; the lookup in clients_
            // catches one that was dropped but is not deleted yet.
            const QPointer<QTcpSocket> alive(socket);
            RunBatch(batch, [this, alive, socket, clientId, cnt, text](const BatchOutcome& out) {
                if (!alive || !clients_.contains(socket))
                    return; // the client went away meanwhile
                // Neither answer would be true here: RET 1 would claim the changes were kept, RET
                // 0 that they were not. The client gets no reply and only the log tells why.
                if (out.outcomeUnknown) {
                    log_.Write(ClientTag(clientId) +
                               QStringLiteral("not answered: the database connection was lost while the batch "
                                              "was committed, and whether it was kept is not known: ") +
                               StandinLog::Visible(StandinLog::MaskPasswords(out.error)));
                    return;
                }
                if (out.notAsSeen)
                    log_.Write(ClientTag(clientId) +
                               QStringLiteral("refused: a checked statement changed no row; nothing was kept"));
                else if (!out.ok)
                    log_.Write(ClientTag(clientId) + QStringLiteral("query failed: ") +
                               StandinLog::Visible(StandinLog::MaskPasswords(out.error)));
                // The ERR value lets the client tell failures apart: CHG when a checked statement
                // changed no row, DB when the database is down, and no ERR field for any other
                // failure. CHG wins if both are set.
                const QString cause = out.ok             ? QString()
                                      : out.notAsSeen    ? QStringLiteral("CHG")
                                      : out.databaseDown ? QStringLiteral("DB")
                                                         : QString();
                Reply(socket, clientId, cnt, out.ok, out.ok ? out.dta : QString(), cause);
                // Emitted after the reply was written, so a listener can count on the answer being
                // on its way.
                emit frameHandled(text);
            });
            return; // handled once the batch has ended
        }
    } else if (Fault fault = Fault::None; FaultBefore(header, {}, fault)) {
        // The server is stopped, so nothing more is done. The fault declared in this condition
        // stays in scope for the branches below, where StopAfterRunning is the one they act on.
        return;
    } else if (header == u"MNEW") {
        // The notice goes to the connected clients, its sender included, and the sender gets no
        // MSGR reply.
        const QString job = msg.GetField(QStringLiteral("JOB"));
        if (job.isEmpty())
            log_.Write(ClientTag(clientId) + QStringLiteral("bad MNEW: no JOB"));
        else
            PushNewJob(job);
        if (fault == Fault::StopAfterRunning)
            StopByFault(QStringLiteral("after passing the notice on"));
    } else if (header == u"MPAG") {
        // A page is only recorded, announced by the signal and listed by the control command
        // "pages"; no client is sent anything. The list outlives Stop.
        Page page;
        page.mac = msg.GetField(QStringLiteral("MAC"));
        page.uid = msg.GetField(QStringLiteral("UID"));
        page.pgp = msg.GetField(QStringLiteral("PGP"));
        page.pgn = msg.GetField(QStringLiteral("PGN"));
        page.job = msg.GetField(QStringLiteral("JOB"));
        page.rem = msg.GetField(QStringLiteral("REM"));
        page.cnt = msg.GetField(QStringLiteral("CNT"));
        page.aid = msg.GetField(QStringLiteral("AID"));
        page.att = msg.GetField(QStringLiteral("ATT"));
        pages_.append(page);
        log_.Write(ClientTag(clientId) +
                   QStringLiteral("PAGE to %1 (%2) job %3: %4%5")
                       .arg(page.pgp, page.pgn, page.job, StandinLog::Visible(page.rem),
                            page.aid.isEmpty() && page.att.isEmpty()
                                ? QString()
                                : QStringLiteral(" [message %1, %2 photo(s)]").arg(page.aid, page.att)));
        emit pageRecorded(page);
        if (fault == Fault::StopAfterRunning)
            StopByFault(QStringLiteral("after recording the page"));
    } else {
        log_.Write(ClientTag(clientId) +
                   QStringLiteral("bad frame: unknown header \"%1\"").arg(StandinLog::Visible(header)));
        // Without a counter the client could not match a reply to its request, so none is sent.
        if (!cnt.isEmpty())
            Reply(socket, clientId, cnt, false, QString());
    }
    if (!msg.IsMsgValid() && text.size() > 4 && text.at(4) == u'|') {
        // A frame that lost its closing "|" may still show its counter; answer it so that
        // the client stops waiting.
        clsMsgFmt repaired;
        // The text is parsed once more with the missing bar added, only to find the counter. Even
        // if it now reads well the request is not run; the answer is RET 0.
        repaired.SetMsg(text + QLatin1Char('|'));
        Module_Common::ClearError();
        const QString lostCnt = repaired.GetField(QStringLiteral("CNT"));
        if (!lostCnt.isEmpty())
            Reply(socket, clientId, lostCnt, false, QString());
    }
    emit frameHandled(text);
}

// CNT repeats the request's counter so that the client can match the reply. RET is "1" or "0", and
// ERR is present only when a cause is given. Unlike the counter, dta is put in unchanged, so it
// must already fit into a frame.
void CallCenterServer::Reply(QTcpSocket* socket, int clientId, const QString& cnt, bool ok,
                             const QString& dta, const QString& cause)
{
    QList<MsgFrame::Field> fields{{QStringLiteral("CNT"), MsgFrame::FrameSafe(cnt)},
                                  {QStringLiteral("RET"), ok ? QStringLiteral("1") : QStringLiteral("0")},
                                  {QStringLiteral("DTA"), dta}};
    if (!cause.isEmpty())
        fields.append({QStringLiteral("ERR"), cause});
    const QString frame = MsgFrame::Build(kReplyHeader, fields);
    Send(socket, clientId, frame);
}

void CallCenterServer::Send(QTcpSocket* socket, int clientId, const QString& frame)
{
    // A reply that carries the user's row is logged without its rows.
    const QString shown = SecretMask::Line(frame.mid(1, frame.size() - 2));
    log_.Write(ClientTag(clientId) + QStringLiteral(">> ") + StandinLog::Visible(shown));
    // Uses the encoding chosen in Start, the same one that incoming frames are decoded with. The
    // whole frame is sent; the text shortened by its first and last character was for the log.
    socket->write(QStringEncoder(encoding_).encode(frame));
    // Hands the bytes to the system now, without waiting for the event loop.
    socket->flush();
}

// Returns how many clients the frame was written to, which does not mean that they have read it.
// Sockets already closing are passed over.
int CallCenterServer::Broadcast(const QString& frame)
{
    // A write can drop a client (and forget it) on the way: walk a copy.
    int reached = 0;
    const QList<QTcpSocket*> sockets = clients_.keys();
    for (QTcpSocket* socket : sockets) {
        const auto it = clients_.constFind(socket);
        if (it == clients_.cend() || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        Send(socket, it->id, frame);
        ++reached;
    }
    return reached;
}

// Builds two rows of four values, each closed by RowEnd: the column names, then the call's data in
// the same order. The values pass through FrameSafe one by one and the separators are added
// afterwards.
QString CallCenterServer::IncomingCallData(const QString& room, const QString& extension,
                                           const QString& guestName, const QString& guestCode)
{
    const QChar fs = clsRSFormat::FieldSep;
    const QChar re = clsRSFormat::RowEnd;
    return QStringLiteral("sRoomNo") + fs + QStringLiteral("sExtNo") + fs + QStringLiteral("sGuestName") +
           fs + QStringLiteral("sGuestCode") + re + MsgFrame::FrameSafe(room) + fs +
           MsgFrame::FrameSafe(extension) + fs + MsgFrame::FrameSafe(guestName) + fs +
           MsgFrame::FrameSafe(guestCode) + re;
}

// This and the two pushes below send MSGW, MSAL and MNEW, the headers ReceiveBuffer::IsNotice
// looks for. They carry no CNT, as nobody waits for them as a reply.
int CallCenterServer::PushIncomingCall(const QString& room, const QString& extension,
                                       const QString& guestName, const QString& guestCode)
{
    log_.Write(QStringLiteral("push incoming call: room %1, extension %2, guest %3 (%4)")
                   .arg(room, extension, guestName, guestCode));
    return Broadcast(
        MsgFrame::Build(QStringLiteral("MSGW"),
                        {{QStringLiteral("DTA"), IncomingCallData(room, extension, guestName, guestCode)}}));
}

int CallCenterServer::PushReminder(const QString& job, const QString& text)
{
    log_.Write(QStringLiteral("push reminder: job %1: %2").arg(job, text));
    return Broadcast(
        MsgFrame::Build(QStringLiteral("MSAL"), {{QStringLiteral("JOB"), MsgFrame::FrameSafe(job)},
                                                 {QStringLiteral("RMD"), MsgFrame::FrameSafe(text)}}));
}

int CallCenterServer::PushNewJob(const QString& job)
{
    return Broadcast(
        MsgFrame::Build(QStringLiteral("MNEW"), {{QStringLiteral("JOB"), MsgFrame::FrameSafe(job)}}));
}

// The word count includes the command, so push-call with its four values needs five. A wrong count
// gives an empty text just like an unknown command, and the caller turns that into an ERR line.
QString CallCenterServer::RunControlCommand(const QStringList& words)
{
    const QString cmd = words.value(0);
    if (cmd == u"push-call" && words.size() == 5)
        return QStringLiteral("OK %1").arg(PushIncomingCall(words[1], words[2], words[3], words[4]));
    if (cmd == u"push-reminder" && words.size() == 3)
        return QStringLiteral("OK %1").arg(PushReminder(words[1], words[2]));
    if (cmd == u"push-newjob" && words.size() == 2)
        return QStringLiteral("OK %1").arg(PushNewJob(words[1]));
    // Without a schedule runner the command counts as unknown. A negative result means failure,
    // while 0 is a success that raised no job.
    if (cmd == u"run-schedules" && words.size() == 1 && scheduleRunner_) {
        const int raised = scheduleRunner_();
        log_.Write(raised < 0 ? QStringLiteral("run schedules: failed (see the error log)")
                              : QStringLiteral("run schedules: %1 job(s) raised").arg(raised));
        return raised < 0 ? QStringLiteral("ERR the schedules could not be raised")
                          : QStringLiteral("OK %1").arg(raised);
    }
    if (cmd == u"clients" && words.size() == 1)
        return QStringLiteral("OK %1").arg(ClientCount());
    if (cmd == u"pages" && words.size() == 1) {
        // The first line gives the number of pages, so the reader knows how many lines follow: "OK
        // 2" and then two lines of six values separated by tabs.
        QStringList lines{QStringLiteral("OK %1").arg(pages_.size())};
        for (const Page& p : pages_)
            lines.append(QStringList{p.pgp, p.pgn, p.job, p.rem, p.aid, p.att}.join(u'\t'));
        return lines.join(u'\n');
    }
    return QString();
}

void CallCenterServer::OnControlConnection()
{
    while (QTcpSocket* socket = control_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Half a line stays in the socket until a later readyRead brings the rest.
            if (!socket->canReadLine())
                return;
            // Takes off the line feed. Words are split at tabs, so a guest name or reminder text
            // may contain spaces.
            const QString line = QString::fromUtf8(socket->readLine()).chopped(1);
            const QStringList words = line.split(u'\t');
            log_.Write(QStringLiteral("control: ") + StandinLog::Visible(line));
            QString answer = RunControlCommand(words);
            if (answer.isEmpty())
                answer = QStringLiteral("ERR unknown command or wrong number of values: ") + words.value(0);
            socket->write(answer.toUtf8() + "\n");
            // One command per connection. Qt sends what is still to be written before it closes,
            // and the disconnected signal then deletes the socket.
            socket->disconnectFromHost();
        });
    }
}
