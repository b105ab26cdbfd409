#pragma once
// A stand-in for the call-center server, for the demo and the tests: a TCP server on loopback
// that speaks the tagged-message protocol of the operator client.
//
//   "MSGQ", "SCHE"  the "QRY" statements (joined by Chr(6)) run in order, in one transaction,
//                   on the call-center database; the reply "MSGR" carries the request's "CNT",
//                   "RET" ("1" success, "0" failure: nothing of the batch was kept) and "DTA" (the
//                   last statement's rows as record-set text). A request may name in "CHK" the
//                   statements (their positions from 1, joined by ",") that must each change a
//                   row; when one changes none, the batch is undone and the reply adds "ERR"
//                   "CHG". A failure because the database could not be reached adds "ERR" "DB"
//   "MNEW"          the notice "MNEW" with the request's "JOB" goes to every connected client
//   "MPAG"          the page is recorded (log line and Pages())
//   "TEST"          keep-alive: nothing
// A frame that cannot be read, or has another header, is logged and, when it carries a "CNT",
// answered with "RET" "0". The server also pushes incoming calls ("MSGW") and reminders
// ("MSAL") on request, either through its methods or through a small loopback control port.
#include "foundation/framecutter.h"
#include "standins/standinlog.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// One request's statements, and the positions (from 0) of those that must each change at least
// one row: a statement that carries in its WHERE what the client saw of a row. When one of them
// changes none, the row is no longer as the client saw it and nothing of the batch is kept.
// A batch is made from its statements and taken apart by name only (no conversion to or from a
// QStringList): a wrapper that passed the statements alone on would drop the checks unseen.
struct Batch {
    QStringList statements;
    QList<int> mustChange;
    Batch() = default;
    explicit Batch(const QStringList& s, const QList<int>& m = {}) : statements(s), mustChange(m) {}
    Batch(std::initializer_list<QString> s) : statements(s) {}
};

// What running one batch of statements gave.
struct BatchOutcome {
    bool ok = false;
    QString dta;   // the last statement's rows as record-set text ("" when it returned none)
    QString error; // the database's message after a failure
    // The database could not be reached (the connection was lost and could not be opened
    // again): the reply says so ("ERR" "DB"), so the client can tell it from a refusal.
    bool databaseDown = false;
    // A statement that must change a row changed none: nothing was kept, and the reply says so
    // ("ERR" "CHG"), so the client can tell the person that the row changed meanwhile.
    bool notAsSeen = false;
    // The connection was lost while the batch was being committed, and whether it was committed
    // could not be found out: the request is not answered, as when a server stops after running
    // it, so the client looks for what it wrote before it sends again.
    bool outcomeUnknown = false;
};
// Runs the statements in order in one transaction: all of them are kept, or none.
using BatchExecutor = std::function<BatchOutcome(const Batch& batch)>;

class CallCenterServer : public QObject {
    Q_OBJECT
public:
    struct Options {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 2000;     // 0 = any free port (tests)
        quint16 controlPort = 0; // 0 = no control port
        bool listenControl = false;
        QString logFile;      // "" = no log file
        bool echoLog = false; // log lines also to stderr
        // How text becomes bytes on the wire, as the clients' [General] WireEncoding says.
        QStringConverter::Encoding encoding = QStringConverter::Utf8;
    };
    struct Page {
        QString mac, uid, pgp, pgn, job, rem, cnt, aid, att;
    };

    explicit CallCenterServer(BatchExecutor executor, QObject* parent = nullptr);
    ~CallCenterServer() override;

    // Starts listening (and the control port when asked). False after a failure, which is
    // reported (no box) and logged.
    bool Start(const Options& options);
    void Stop();
    quint16 Port() const;
    quint16 ControlPort() const;
    int ClientCount() const { return static_cast<int>(clients_.size()); }

    // Pushes to every connected client; each returns the number of clients reached.
    // Values lose "|" and the protocol's control characters, which no frame can carry.
    int PushIncomingCall(const QString& room, const QString& extension, const QString& guestName,
                         const QString& guestCode);
    int PushReminder(const QString& job, const QString& text);
    int PushNewJob(const QString& job);

    QList<Page> Pages() const { return pages_; }
    QStringList LogLines() const { return log_.Lines(); }
    StandinLog& Log() { return log_; }

    // The "MSGW" data: a field-name row and one row of room, extension, guest name, guest code.
    static QString IncomingCallData(const QString& room, const QString& extension, const QString& guestName,
                                    const QString& guestCode);
    // The text of one control command, as the control port reads it; "" for an unknown command.
    // Handled: "push-call" room ext guest code, "push-reminder" job text, "push-newjob" job,
    // "pages", "clients", "run-schedules" (with a schedule runner).
    QString RunControlCommand(const QStringList& words);
    // A server that goes down in the middle of a client's command, for the tests of the link's
    // faults: the hook sees each request (its header and, for "MSGQ"/"SCHE", its statements)
    // and may stop the whole server (every client dropped, no longer listening) before the
    // request runs or after it ran, without a reply. Start again on the same port to restart.
    // DropRequest: the server stays up but never answers that request (a server too busy to
    // answer, for the tests of the client's wait). RunWithoutAnswer: the server stays up, runs
    // the request and never answers it (an answer held past the client's wait).
    enum class Fault { None, StopBeforeRunning, StopAfterRunning, DropRequest, RunWithoutAnswer };
    using FaultHook = std::function<Fault(const QString& header, const QStringList& statements)>;
    void SetFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }
    // Whether a batch runs on a thread of its own (frames that come meanwhile wait their turn), as
    // the real server is a process of its own: a batch waiting on a lock in the database then never
    // holds the thread that serves the sockets (in a test, the window under test). On unless turned
    // off. Off: a batch runs inside the frame's handling, as an executor that touches the server or
    // the test's objects needs; its statements then run on the thread that serves the sockets and
    // are named as the stand-in's (Module_Common::GuiThreadStatementsNamed, kStatementsSite), never
    // taken for the program's.
    void SetBatchesOnThreadOfTheirOwn(bool on) { batchesOnThread_ = on; }
    // The name the stand-in's statements carry when they run on the thread that serves the sockets.
    static constexpr const char* kStatementsSite = "call-center stand-in (batch in the frame's handling)";
    bool IsListening() const { return server_ != nullptr; }

    // What the control command "run-schedules" runs: raises the recurring schedules due now and
    // gives the number of jobs raised (-1 after a failure). Without one the command is unknown.
    void SetScheduleRunner(std::function<int()> runner) { scheduleRunner_ = std::move(runner); }

signals:
    void frameHandled(const QString& frameText);
    void pageRecorded(const CallCenterServer::Page& page);
    // The fault hook stopped the server.
    void stoppedByFault();

private:
    struct Client {
        int id = 0;
        FrameCutter cutter;
    };
    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    void OnDisconnected(QTcpSocket* socket);
    void OnControlConnection();
    void HandleFrame(QTcpSocket* socket, int clientId, const QString& text);
    void Reply(QTcpSocket* socket, int clientId, const QString& cnt, bool ok, const QString& dta,
               const QString& cause = QString());
    void Send(QTcpSocket* socket, int clientId, const QString& frame);
    // Asks the fault hook about a request; true when it stopped the server (before running).
    bool FaultBefore(const QString& header, const QStringList& statements, Fault& fault);
    void StopByFault(const QString& when);
    int Broadcast(const QString& frame);
    // Runs a batch on the server's thread for statements, as the real server is a process of its
    // own: a batch that waits on a lock in the database never holds the thread that serves the
    // sockets (in a test, the window under test). Frames that come meanwhile wait their turn.
    // then runs on this thread once the batch has ended (not after the server is gone).
    void RunBatch(const Batch& batch, std::function<void(const BatchOutcome& out)> then);
    void ReadWhatWaited();

    BatchExecutor executor_;
    struct BatchThread;
    std::unique_ptr<BatchThread> batches_;
    bool batchRunning_ = false;
    bool batchesOnThread_ = true;
    // Frames read while a batch ran, handled in turn once it has ended.
    struct WaitingFrame {
        QTcpSocket* socket;
        int clientId;
        QString text;
    };
    QList<WaitingFrame> waitingFrames_;
    bool readWaiting_ = false;
    QTcpServer* server_ = nullptr;
    QTcpServer* control_ = nullptr;
    QHash<QTcpSocket*, Client> clients_;
    int nextClientId_ = 1;
    QList<Page> pages_;
    StandinLog log_;
    QStringConverter::Encoding encoding_ = QStringConverter::Utf8;
    std::function<int()> scheduleRunner_;
    FaultHook faultHook_;
};
