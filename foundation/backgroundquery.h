#pragma once
// One query read on a thread of its own, through a connection of its own to the call-center
// database (opened, used and closed on that thread), so the window that asked keeps answering
// while the database works and the rows come over the network. The login is taken from the
// workstation's settings when the read starts: the thread reads no global the GUI thread may
// write meanwhile. finished() follows in the thread the object lives in; Take() then gives the
// outcome.
#include "foundation/database.h"
#include "foundation/recordset.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace Module_Common {

class BackgroundQuery : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        std::unique_ptr<Recordset> rows; // the rows read (a closed record set when none)
        bool failed = false;             // the connection or the statement failed
        bool reachable = true;           // the database answered (a failure: it refused the statement)
        QString errText;                 // the database's description of a failure
        bool stopped = false;            // Stop() ended the read (a failure, its rows not kept)
    };

    explicit BackgroundQuery(QObject* parent = nullptr);
    // A read still running is waited for (its connection is closed on its thread).
    ~BackgroundQuery() override;

    // Starts reading the statement's rows (through the dialect bridge of the connection); false
    // while a read runs.
    bool Start(const QString& sql);
    // The same through a connection of its own with the login given (another database, e.g. the
    // SMS gateway's), its statement run as the shared connections run theirs: Stop() does not
    // cancel it in the database (the read ends when the statement does).
    bool Start(const QString& sql, const ConnectionLogin& login);
    bool Running() const { return thread_ != nullptr; }
    // Stops the running read: its statement is cancelled in the database, on a thread of its own
    // (the cancel may wait on the driver), and finished() follows as for any read, the outcome
    // failed and stopped. Nothing when no read runs.
    void Stop();
    // Stops the running read and lets the object go (a window that closes without waiting for
    // the database): it frees itself once its read has ended, and the program's end waits for
    // that read. Without a running read it is freed at once.
    void StopAndFreeWhenEnded();
    // The outcome of the read that finished (given up by the object).
    Outcome Take();

signals:
    void finished();

private:
    bool Start(const QString& sql, const ConnectionLogin& login, bool stoppable);
    struct Job;
    void Finish();

    std::shared_ptr<Job> job_;
    QThread* thread_ = nullptr;
    quint64 origin_ = 0; // the held input whose reaction started it (0: the program's own)
    int serial_ = 0;
};

} // namespace Module_Common
