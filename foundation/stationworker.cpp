// The station's worker thread and its kept connection; the input held while the main thread
// waits for it.
#include "foundation/stationworker.h"

#include "foundation/odbcstatement.h"
#include "foundation/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace Module_Common {

WaitNoticeHook& WaitNoticeOfStation(); // database.cpp

namespace {

const QString kStationConnection = QStringLiteral("Olvarin.Station");

bool SameLogin(const ConnectionLogin& a, const ConnectionLogin& b)
{
    return a.odbc == b.odbc && a.source == b.source && a.user == b.user && a.password == b.password &&
           a.lockWaitSeconds == b.lockWaitSeconds;
}

// The file an embedded database's connection has open: a file moved aside or made anew under
// the same name is another database.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

FileId FileOf(const ConnectionLogin& login)
{
    if (login.odbc)
        return {};
    const QString path =
        QDir::isRelativePath(login.source) ? Module_Main::InProgramFolder(login.source) : login.source;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino};
}

// A transaction the work left open is not carried into the next work.
void EndOpenTransaction(QSqlDatabase& db)
{
    if (!db.isOpen())
        return;
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* lite = *static_cast<sqlite3* const*>(handle.constData());
        if (lite && sqlite3_get_autocommit(lite) == 0) {
            QSqlQuery rollback(db);
            rollback.exec(QStringLiteral("ROLLBACK"));
        }
        return;
    }
    if (void* hdbc = OdbcConnectionHandle(db)) {
        SQLULEN autoCommit = SQL_AUTOCOMMIT_ON;
        if (SQL_SUCCEEDED(SQLGetConnectAttr(static_cast<SQLHDBC>(hdbc), SQL_ATTR_AUTOCOMMIT, &autoCommit, 0, nullptr)) &&
            autoCommit == SQL_AUTOCOMMIT_OFF)
            db.rollback();
    }
}

// True on the worker's thread.
thread_local bool t_onWorker = false;

// The worker: one thread, a queue of works, one kept connection (used on the worker's thread only).
class Worker {
public:
    static Worker& Instance()
    {
        // Never destroyed: the thread waits for work until the program ends (its connection is
        // closed by CloseStationConnection before the database drivers go).
        static Worker* worker = [] {
            // The connection is closed as the program ends, before the drivers go.
            qAddPostRoutine(&CloseStationConnection);
            return new Worker;
        }();
        return *worker;
    }

    void Post(std::function<void()> task)
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            queue_.push_back(std::move(task));
            ++pending_;
        }
        wake_.notify_one();
    }

    int Pending() const { return pending_.load(); }

    // On the worker's thread.
    StationOutcome Execute(const ConnectionLogin& login, const StationWork& work, bool reopen = false)
    {
        StationOutcome out;
        ClearError();
        if (reopen)
            Close();
        if (!EnsureOpen(login, out.openError)) {
            ClearError();
            return out;
        }
        out.opened = true;
        {
            QSqlDatabase db = QSqlDatabase::database(kStationConnection, false);
            out.ok = work(db, out.errText);
            out.hasError = HasError();
            out.error = CurrentError();
            ClearError();
            EndOpenTransaction(db);
            if (!out.ok && !IsLockWaitText(out.errText) && !Answers(db))
                out.outage = true;
        }
        if (out.outage)
            Close();
        ClearError();
        return out;
    }

    // On the worker's thread.
    void Close()
    {
        if (open_)
            RemoveConnection(kStationConnection);
        open_ = false;
    }

private:
    Worker()
    {
        std::thread([this] { Loop(); }).detach();
    }

    void Loop()
    {
        t_onWorker = true;
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return !queue_.empty(); });
                task = std::move(queue_.front());
                queue_.pop_front();
            }
            task();
            --pending_;
        }
    }

    // Whether the database behind the kept connection still answers: the embedded file is still
    // the one opened; a server answers a statement that reads nothing.
    bool Answers(const QSqlDatabase& db) const
    {
        if (!login_.odbc)
            return FileOf(login_) == file_ && file_ != FileId{};
        return DatabaseAnswers(db);
    }

    bool EnsureOpen(const ConnectionLogin& login, QString& openError)
    {
        if (open_ && SameLogin(login, login_)) {
            QSqlDatabase db = QSqlDatabase::database(kStationConnection, false);
            if (db.isOpen() && Answers(db))
                return true;
        }
        Close();
        if (!OpenConnection(kStationConnection, login)) {
            openError = HasError() ? CurrentError().description : QString();
            RemoveConnection(kStationConnection);
            return false;
        }
        open_ = true;
        login_ = login;
        file_ = FileOf(login);
        return true;
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::atomic<int> pending_{0};
    // The worker thread's own.
    bool open_ = false;
    ConnectionLogin login_;
    FileId file_;
};

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

QString OutageText()
{
    return QStringLiteral("The database server cannot be reached: nothing of this change was kept in the database, "
                          "and the window keeps what was typed. Try again once the database server is back.");
}

QString CannotOpenText(const QString& serverWords)
{
    QString words = serverWords.trimmed();
    // Told as one reason: a box shows the part after the last " : " of a failure.
    words.replace(QStringLiteral(" : "), QStringLiteral(": "));
    if (words.isEmpty())
        words = QStringLiteral("no reason given");
    return QStringLiteral("The station's connection to the database could not be opened; the database server said: ") +
           words + QStringLiteral(". Nothing was saved. Try again in a moment; if it keeps failing, tell the "
                                  "administrator what the server said.");
}

bool IsOutageText(const QString& description) { return description.startsWith(OutageText()); }

QString ReasonLineUnlessRefused(const QString& errText)
{
    if (IsLockWaitText(errText) || IsOutageText(errText) || IsCannotOpenText(errText))
        return QStringLiteral("\r\n") + errText;
    return QString();
}

bool IsCannotOpenText(const QString& description)
{
    static const QString head = CannotOpenText(QString()).section(QLatin1Char(';'), 0, 0);
    return description.startsWith(head);
}

StationOutcome RunOnFreshConnection(const ConnectionLogin& login, const StationWork& work)
{
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("Olvarin.Write.") + QString::number(++serial);
    StationOutcome out;
    ClearError();
    if (OpenConnection(name, login)) {
        out.opened = true;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        out.ok = work(db, out.errText);
        out.hasError = HasError();
        out.error = CurrentError();
        if (!out.ok && !IsLockWaitText(out.errText) && !DatabaseAnswers(db))
            out.outage = true;
    } else {
        out.openError = HasError() ? CurrentError().description : QString();
    }
    ClearError();
    RemoveConnection(name);
    return out;
}

namespace {

// How the worker runs a work: on its kept connection, on it opened afresh, or on a connection
// opened for the work alone (the kept one stays as it is).
enum class WorkerConnection { Kept, Reopened, OwnConnection };

StationOutcome ExecuteOn(Worker& worker, const ConnectionLogin& login, const StationWork& work,
                         WorkerConnection connection)
{
    if (connection == WorkerConnection::OwnConnection)
        return RunOnFreshConnection(login, work);
    return worker.Execute(login, work, connection == WorkerConnection::Reopened);
}

StationOutcome RunOnWorker(const ConnectionLogin& login, const StationWork& work, WorkerConnection connection)
{
    Worker& worker = Worker::Instance();
    if (t_onWorker) // a work that runs another cannot wait for its turn: a connection of its own
        return RunOnFreshConnection(login, work);
    if (!OnMainThread()) {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        StationOutcome out;
        worker.Post([&] {
            StationOutcome o = ExecuteOn(worker, login, work, connection);
            const std::lock_guard<std::mutex> hold(lock);
            out = std::move(o);
            done = true;
            ended.notify_one();
        });
        std::unique_lock<std::mutex> hold(lock);
        ended.wait(hold, [&] { return done; });
        return out;
    }
    // The window's thread keeps its event loop: painting, timers and the link go on; the person's
    // input is held until the work has ended.
    StationOutcome out;
    QEventLoop loop;
    worker.Post([&] {
        out = ExecuteOn(worker, login, work, connection);
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    HeldInput held;
    std::function<void()> hideNotice;
    QTimer notice;
    notice.setSingleShot(true);
    QObject::connect(&notice, &QTimer::timeout, &loop, [&hideNotice, &login] {
        if (WaitNoticeOfStation())
            hideNotice =
                WaitNoticeOfStation()(login.lockWaitSeconds >= 1 ? login.lockWaitSeconds : LockWaitSeconds());
    });
    notice.start(250);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    notice.stop();
    if (hideNotice)
        hideNotice();
    return out;
}

} // namespace

StationOutcome RunOnStationWorker(const ConnectionLogin& login, const StationWork& work)
{
    return RunOnWorker(login, work, WorkerConnection::Kept);
}

StationOutcome RunOnStationWorkerReopened(const ConnectionLogin& login, const StationWork& work)
{
    return RunOnWorker(login, work, WorkerConnection::Reopened);
}

StationOutcome RunOnStationWorkerOwnConnection(const ConnectionLogin& login, const StationWork& work)
{
    return RunOnWorker(login, work, WorkerConnection::OwnConnection);
}

void PostToStationWorker(const ConnectionLogin& login, StationWork work, QObject* context,
                         std::function<void(const StationOutcome&)> done)
{
    Worker& worker = Worker::Instance();
    QPointer<QObject> to(context);
    QObject* app = QCoreApplication::instance();
    worker.Post([&worker, login, work = std::move(work), to, app, done = std::move(done)] {
        auto out = std::make_shared<StationOutcome>(worker.Execute(login, work));
        if (!app || !done)
            return;
        QMetaObject::invokeMethod(
            app,
            [to, out, done] {
                if (to)
                    done(*out);
            },
            Qt::QueuedConnection);
    });
}

void CloseStationConnection()
{
    Worker& worker = Worker::Instance();
    if (t_onWorker) {
        worker.Close();
        return;
    }
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    worker.Post([&] {
        worker.Close();
        const std::lock_guard<std::mutex> hold(lock);
        done = true;
        ended.notify_one();
    });
    std::unique_lock<std::mutex> hold(lock);
    ended.wait(hold, [&] { return done; });
}

int StationWorksPending() { return Worker::Instance().Pending(); }

void AfterStationWorks(QObject* context, std::function<void()> done)
{
    QPointer<QObject> to(context);
    QObject* app = QCoreApplication::instance();
    // The answers of the works before it were queued to the main thread before this one.
    Worker::Instance().Post([to, app, done = std::move(done)] {
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [to, done] {
                if (to)
                    done();
            },
            Qt::QueuedConnection);
    });
}

} // namespace Module_Common
