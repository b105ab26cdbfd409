/*
 * Reads one SQL statement on a new thread, over a database connection opened and removed on that
 * thread. Start packs the statement and login into a shared Job, the thread fills in its outcome,
 * and a queued signal brings Finish back to the object's own thread, where finished() is emitted.
 * Take belongs after that signal: nothing locks the outcome, so taking it earlier would race with
 * the thread still writing it.
 */
#include "foundation/backgroundquery.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/letgo.h"
#include "foundation/stationworker.h"

#include <QSqlDatabase>
#include <QThread>

#include <thread>

namespace Module_Common {

// Held by shared pointer from the object, the thread's function and a pending stop, so it lives
// until the last of them lets go, whichever ends first.
struct BackgroundQuery::Job {
    QString connection;
    QString sql;
    ConnectionLogin login;
    Outcome outcome;
    StatementStop stop;
    bool stoppable = true;

    void Run()
    {
        outcome.rows = std::make_unique<Recordset>();
        if (!OpenConnection(connection, login)) {
            outcome.failed = true;
            outcome.reachable = false;
            outcome.errText = CurrentError().description;
            RemoveConnection(connection);
            return;
        }
        {
            // The inner block destroys this handle before RemoveConnection runs, since Qt wants no
            // handle left on a connection being removed.
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            const bool read = stoppable ? RunOnConnection(db, sql, *outcome.rows, outcome.errText, stop)
                                        : RunOnConnection(db, sql, *outcome.rows, outcome.errText);
            if (!read) {
                outcome.failed = true;
                outcome.rows->Close();
                // A wait for another station's lock given up is told in a read's words.
                if (IsLockWaitText(outcome.errText))
                    outcome.errText = LockWaitText(login.lockWaitSeconds >= 1 ? login.lockWaitSeconds : LockWaitSeconds(),
                                                   StationWorkKind::Reads);
                // A stopped read counts as reachable without asking the database again.
                outcome.stopped = stop.Stopped();
                // A statement refused by a database that still answers, or a connection lost.
                outcome.reachable = outcome.stopped || DatabaseAnswers(db);
            }
        }
        RemoveConnection(connection);
    }
};

BackgroundQuery::BackgroundQuery(QObject* parent) : QObject(parent) {}

BackgroundQuery::~BackgroundQuery()
{
    if (!thread_)
        return;
    if (!thread_->isFinished())
        thread_->wait(); // a read still running is waited for (see the header)
    DeleteWhenEnded(thread_);
}

bool BackgroundQuery::Start(const QString& sql) { return Start(sql, MainConnectionLogin(), true); }

bool BackgroundQuery::Start(const QString& sql, const ConnectionLogin& login)
{
    return Start(sql, login, false);
}

bool BackgroundQuery::Start(const QString& sql, const ConnectionLogin& login, bool stoppable)
{
    if (thread_)
        return false;
    auto job = std::make_shared<Job>();
    job->stoppable = stoppable;
    // The object's address in hex and a counter keep names apart between living objects and
    // between reads: an object at 0x5f10 on its second read gives "Olvarin.Background.5f10.2".
    job->connection = QStringLiteral("Olvarin.Background.%1.%2")
                          .arg(reinterpret_cast<quintptr>(this), 0, 16)
                          .arg(++serial_);
    job->sql = sql;
    job->login = login;
    // Replaces the previous job, so an outcome not taken before the next Start is lost.
    job_ = job;
    thread_ = QThread::create([job] { job->Run(); });
    thread_->setObjectName(QStringLiteral("BackgroundQuery"));
    origin_ = HeldInput::Origin(); // its outcome is answered as of now
    connect(thread_, &QThread::finished, this, &BackgroundQuery::Finish, Qt::QueuedConnection);
    thread_->start();
    return true;
}

void BackgroundQuery::Stop()
{
    if (!thread_ || !job_)
        return;
    RunLetGo([job = job_] { job->stop.Stop(); });
}

void BackgroundQuery::StopAndFreeWhenEnded()
{
    // Without a parent, the closing window's destruction cannot delete this object and block in
    // its destructor.
    setParent(nullptr);
    if (!thread_) {
        deleteLater();
        return;
    }
    Stop();
    connect(this, &BackgroundQuery::finished, this, &QObject::deleteLater);
    WaitForItAtTheEnd(thread_);
}

void BackgroundQuery::Finish()
{
    if (!thread_ || !thread_->isFinished())
        return;
    // The read has returned its outcome; its thread's last steps are not waited for here.
    DeleteWhenEnded(thread_);
    // Cleared before the signal, so a handler of finished() sees Running() false and may call
    // Start again.
    thread_ = nullptr;
    HeldInput::AsOf(origin_, [this] { emit finished(); });
}

BackgroundQuery::Outcome BackgroundQuery::Take()
{
    if (!job_)
        return {};
    // The outcome is moved out, so a second Take returns a default Outcome whose rows pointer is
    // null.
    Outcome out = std::move(job_->outcome);
    job_.reset();
    return out;
}

} // namespace Module_Common
