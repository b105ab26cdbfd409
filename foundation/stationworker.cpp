// The station's workers and their kept connections; the words of a failure that is not the
// database's refusal.
#include "foundation/stationworker.h"

#include "foundation/captions.h"
#include "foundation/globals.h"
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
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Module_Common {

WaitNoticeHook& WaitNoticeOfStation(); // database.cpp

namespace {

using LaneClock = std::chrono::steady_clock;

// A work that has run this long holds its lane: the works behind it that may go on without it
// (another window's, a save the person asked for) go to another lane of the same database.
constexpr auto kLaneHeldAfter = std::chrono::milliseconds(200);
// The lanes one database gets for works nobody waits for (a window's reads) ...
constexpr int kPostedLanes = 4;
// ... and for works a thread waits for (a save, a read the person asked for): those are never
// left behind works that wait on another station's lock while a lane can still be opened.
constexpr int kMostLanes = 8;
// The connection of a lane other than its database's first is closed once unused this long.
constexpr auto kExtraLaneIdle = std::chrono::seconds(60);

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

// Which database a work is for: its works share that database's lanes, and another database's
// works never wait for them (the SMS gateway's and the call center's).
struct DatabaseOfWork {
    bool odbc = false;
    QString source;
    bool operator==(const DatabaseOfWork&) const = default;
};

DatabaseOfWork DatabaseOf(const ConnectionLogin& login) { return {login.odbc, login.source}; }

// The outcome of a work the program's end took back before it ran.
StationOutcome NotRunAtTheEnd()
{
    StationOutcome out;
    out.openError = QStringLiteral("The program is ending: the statement was not run.");
    return out;
}

struct LaneItem;

// One lane: a thread and its kept connection to one database. The connection is the thread's own.
class Lane {
public:
    Lane(DatabaseOfWork of, bool firstOfIt, int serial)
        : database(std::move(of)), first(firstOfIt),
          name_(QStringLiteral("Olvarin.Station.") + QString::number(serial))
    {
    }

    // On the lane's thread: runs work on its kept connection (opened afresh first when reopen).
    StationOutcome Execute(const ConnectionLogin& login, const StationWork& work, bool reopen)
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
            QSqlDatabase db = QSqlDatabase::database(name_, false);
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

    // On the lane's thread.
    void Close()
    {
        if (open_)
            RemoveConnection(name_);
        open_ = false;
    }
    bool Open() const { return open_; }

    // Fixed at its start.
    const DatabaseOfWork database;
    const bool first; // its database's first lane: its connection is kept however long unused
    std::thread thread;

    // Guarded by the workers' lock.
    std::shared_ptr<LaneItem> item; // the work it runs now
    bool closeAsked = false;               // close the connection (its turn in the queue, or unused)
    bool endAsked = false;                 // the program ends: close and end the thread
    bool connected = false;                // its connection was open when it last ran
    LaneClock::time_point idleSince = LaneClock::now();
    std::condition_variable wake;

private:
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
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen() && Answers(db))
                return true;
        }
        Close();
        if (!OpenConnection(name_, login)) {
            openError = HasError() ? CurrentError().description : QString();
            RemoveConnection(name_);
            return false;
        }
        open_ = true;
        login_ = login;
        file_ = FileOf(login);
        return true;
    }

    // The lane's thread's own.
    const QString name_;
    bool open_ = false;
    ConnectionLogin login_;
    FileId file_;
};

// What is queued: a work, a close of every lane's connection once the works before it have
// ended, or an answer once they have.
struct LaneItem {
    enum class Kind { Work, Close, After };
    Kind kind = Kind::Work;
    DatabaseOfWork database;
    const void* window = nullptr; // a window's works run in the order it gave them
    bool waited = false;          // a thread waits for it
    // Work: runs on the lane (none: the program ends and it is not run); what it gives back tells
    // its outcome, once the lane is free for the next work.
    std::function<std::function<void()>(Lane* lane)> run;
    // Close and After: once it is their turn.
    std::function<void()> fire;
    bool running = false;
    LaneClock::time_point started;
};

// The lane whose thread this is.
thread_local Lane* t_lane = nullptr;

// The station's workers: the queue of works and the lanes that run them. A work starts as soon as
// a lane of its database is free, unless a work given before it by the same window has not ended
// (a window's works run in its order) or a close queued before it has not been done. While every
// lane of its database runs a work that has gone on longer than a moment (it waits on another
// station's lock, or reads much), another lane is opened for it, up to a few.
class Workers {
public:
    static Workers& Instance()
    {
        // Never destroyed: the program's end ends its threads (EndStationWorkers).
        static Workers* const workers = [] {
            auto* made = new Workers;
            made_.store(made);
            return made;
        }();
        return *workers;
    }
    // The workers when they were ever used; null otherwise.
    static Workers* Made() { return made_.load(); }

    void Add(std::shared_ptr<LaneItem> item)
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (!ending_) {
                items_.push_back(std::move(item));
                changed_.notify_all();
                return;
            }
        }
        // The program ends: nothing more is run.
        Drop(*item);
    }

    // A work not started yet is taken out of the queue (true); false once it has started.
    bool TakeBack(const std::shared_ptr<LaneItem>& item)
    {
        std::lock_guard<std::mutex> hold(lock_);
        const auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end() || item->running)
            return false;
        items_.erase(it);
        changed_.notify_all();
        return true;
    }

    int Pending() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return int(std::count_if(items_.begin(), items_.end(),
                                 [](const auto& item) { return item->kind != LaneItem::Kind::After; }));
    }

    void End(std::chrono::milliseconds most)
    {
        std::vector<std::shared_ptr<LaneItem>> notRun;
        std::unique_lock<std::mutex> hold(lock_);
        if (ending_)
            return;
        ending_ = true;
        for (auto it = items_.begin(); it != items_.end();) {
            if ((*it)->running && (*it)->kind == LaneItem::Kind::Work) {
                ++it;
                continue;
            }
            notRun.push_back(*it);
            it = items_.erase(it);
        }
        hold.unlock();
        for (const auto& item : notRun)
            Drop(*item);
        hold.lock();
        // The works running now end first (their statements are the database's until then).
        changed_.wait_for(hold, most, [this] { return items_.empty(); });
        for (const auto& lane : lanes_) {
            lane->endAsked = true;
            lane->wake.notify_all();
        }
        changed_.notify_all();
        std::vector<std::thread> ended;
        for (const auto& lane : lanes_) {
            if (lane->item)
                lane->thread.detach(); // still in the database after the wait: it ends on its own
            else
                ended.push_back(std::move(lane->thread));
        }
        hold.unlock();
        for (std::thread& thread : ended)
            thread.join();
        dispatcher_.join();
    }

    // On a lane's thread: its connection closed now.
    static void CloseThisLane()
    {
        if (t_lane)
            t_lane->Close();
    }

private:
    Workers()
    {
        PrepareDatabaseLayer();
        dispatcher_ = std::thread([this] { Dispatching(); });
    }

    // A work the program's end does not run is told so; a close has nothing left to close.
    static void Drop(LaneItem& item)
    {
        if (item.kind == LaneItem::Kind::Work && item.run) {
            if (const std::function<void()> tell = item.run(nullptr))
                tell();
        }
        else if (item.kind == LaneItem::Kind::Close && item.fire)
            item.fire();
    }

    void Dispatching()
    {
        std::unique_lock<std::mutex> hold(lock_);
        while (!ending_) {
            const LaneClock::time_point next = Dispatch(LaneClock::now());
            if (next == LaneClock::time_point::max())
                changed_.wait(hold);
            else
                changed_.wait_until(hold, next);
        }
    }

    // Under the lock: starts what may start; the next moment something may start without being
    // told (a lane's work turning long, an extra lane's connection unused long enough).
    LaneClock::time_point Dispatch(LaneClock::time_point now)
    {
        LaneClock::time_point next = LaneClock::time_point::max();
        bool before = false;      // a work or a close queued before this item has not ended
        bool closeBefore = false; // a close queued before it has not been done
        std::vector<const void*> windows; // windows with a work before it not ended
        for (auto it = items_.begin(); it != items_.end();) {
            LaneItem& item = **it;
            if (item.kind == LaneItem::Kind::After) {
                if (!before) {
                    item.fire();
                    it = items_.erase(it);
                    continue;
                }
            } else if (item.kind == LaneItem::Kind::Close) {
                if (!item.running && !before) {
                    item.running = true;
                    for (const auto& lane : lanes_) {
                        lane->closeAsked = true;
                        lane->wake.notify_all();
                    }
                }
                if (item.running &&
                    std::none_of(lanes_.begin(), lanes_.end(), [](const auto& lane) { return lane->closeAsked; })) {
                    item.fire();
                    it = items_.erase(it);
                    continue;
                }
                before = closeBefore = true;
            } else {
                const bool windowWaits =
                    item.window && std::find(windows.begin(), windows.end(), item.window) != windows.end();
                if (!item.running && !closeBefore && !windowWaits) {
                    if (Lane* lane = LaneFor(item, now, next)) {
                        item.running = true;
                        item.started = now;
                        lane->item = *it;
                        lane->wake.notify_all();
                    }
                }
                before = true;
                if (item.window)
                    windows.push_back(item.window);
            }
            ++it;
        }
        for (const auto& lane : lanes_) {
            if (lane->first || lane->item || !lane->connected || lane->closeAsked)
                continue;
            if (now - lane->idleSince >= kExtraLaneIdle) {
                lane->closeAsked = true;
                lane->wake.notify_all();
            } else {
                next = std::min(next, lane->idleSince + kExtraLaneIdle);
            }
        }
        return next;
    }

    // Under the lock: a free lane of the item's database (one with its connection open first), a
    // new one when every lane runs a work gone on longer than a moment, or none yet.
    Lane* LaneFor(const LaneItem& item, LaneClock::time_point now, LaneClock::time_point& next)
    {
        Lane* free = nullptr;
        int lanes = 0;
        bool allHeld = true;
        for (const auto& lane : lanes_) {
            if (!(lane->database == item.database))
                continue;
            ++lanes;
            if (lane->item) {
                const LaneClock::time_point held = lane->item->started + kLaneHeldAfter;
                if (now < held) {
                    allHeld = false;
                    next = std::min(next, held);
                }
            } else if (lane->closeAsked) {
                allHeld = false; // free again once closed
            } else if (!free || (lane->connected && !free->connected)) {
                free = lane.get();
            }
        }
        if (free)
            return free;
        if (!allHeld || lanes >= (item.waited ? kMostLanes : kPostedLanes))
            return nullptr;
        auto lane = std::make_unique<Lane>(item.database, lanes == 0, ++laneSerial_);
        Lane* started = lane.get();
        lane->thread = std::thread([this, started] { Running(started); });
        lanes_.push_back(std::move(lane));
        return started;
    }

    // A lane's thread.
    void Running(Lane* lane)
    {
        t_lane = lane;
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            lane->wake.wait(hold, [lane] { return lane->item || lane->closeAsked || lane->endAsked; });
            if (std::shared_ptr<LaneItem> item = lane->item) {
                hold.unlock();
                const std::function<void()> tell = item->run(lane);
                const bool open = lane->Open();
                hold.lock();
                // The lane is free before the outcome is told: a work given as soon as it is told
                // finds the lane free, not held by a work that has ended. The item stays queued
                // until told (what was queued after it answers after it).
                lane->item.reset();
                lane->connected = open;
                lane->idleSince = LaneClock::now();
                changed_.notify_all();
                if (tell) {
                    hold.unlock();
                    tell();
                    hold.lock();
                }
                items_.erase(std::find(items_.begin(), items_.end(), item));
                changed_.notify_all();
                continue;
            }
            hold.unlock();
            lane->Close();
            hold.lock();
            lane->connected = false;
            lane->closeAsked = false;
            changed_.notify_all();
            if (lane->endAsked)
                return;
        }
    }

    static inline std::atomic<Workers*> made_{nullptr};
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<LaneItem>> items_; // not ended, in the order given
    std::vector<std::unique_ptr<Lane>> lanes_;
    int laneSerial_ = 0;
    bool ending_ = false;
    std::thread dispatcher_;
};

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// How the worker runs a work: on its lane's kept connection, on it opened afresh, or on a
// connection opened for the work alone (the kept one stays as it is).
enum class WorkerConnection { Kept, Reopened, OwnConnection };

StationOutcome ExecuteOn(Lane& lane, const ConnectionLogin& login, const StationWork& work,
                         WorkerConnection connection)
{
    if (connection == WorkerConnection::OwnConnection)
        return RunOnFreshConnection(login, work);
    return lane.Execute(login, work, connection == WorkerConnection::Reopened);
}

// The hand-over between a waiting thread and the lane that runs its work: the outcome is written
// and read under its lock; the waiting window's loop is woken while the lock is held, so that the
// loop is still there.
struct Handover {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    StationOutcome out;
    QEventLoop* loop = nullptr;

    bool Done()
    {
        std::lock_guard<std::mutex> hold(lock);
        return done;
    }
    void Give(StationOutcome outcome)
    {
        std::lock_guard<std::mutex> hold(lock);
        out = std::move(outcome);
        done = true;
        ended.notify_all();
        if (loop)
            QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
    }
    StationOutcome Take()
    {
        std::lock_guard<std::mutex> hold(lock);
        loop = nullptr;
        return std::move(out);
    }
};

StationOutcome RunOnWorker(const ConnectionLogin& login, const StationWork& work, WorkerConnection connection,
                           StationWorkKind kind)
{
    if (t_lane) // a work that runs another cannot wait for its turn: a connection of its own
        return RunOnFreshConnection(login, work);
    Workers& workers = Workers::Instance();
    auto handover = std::make_shared<Handover>();
    auto item = std::make_shared<LaneItem>();
    item->database = DatabaseOf(login);
    item->waited = true;
    // The work may live in the caller's frame: the caller returns only once it has ended, or was
    // taken back before it started.
    item->run = [handover, login, work, connection](Lane* lane) -> std::function<void()> {
        return [handover, out = lane ? ExecuteOn(*lane, login, work, connection) : NotRunAtTheEnd()]() mutable {
            handover->Give(std::move(out));
        };
    };
    if (!OnMainThread()) {
        workers.Add(item);
        std::unique_lock<std::mutex> hold(handover->lock);
        handover->ended.wait(hold, [&handover] { return handover->done; });
        return std::move(handover->out);
    }
    // The window's thread keeps its event loop: painting, timers and the link go on; the person's
    // input is taken from the window system as it comes and held (HeldInput) until the work has
    // ended. It is never left with the window system for later: a click left there would reach the
    // window only once the reload after the work had refilled its list, and fall on whatever row
    // stood at its place then, where HeldInput takes it by the row it was given on.
    QEventLoop loop;
    handover->loop = &loop;
    workers.Add(item);
    HeldWait wait(login.lockWaitSeconds >= 1 ? login.lockWaitSeconds : LockWaitSeconds(), kind);
    const bool waited = !handover->Done();
    if (waited)
        loop.exec();
    // The loop also ends when the application quits: the work is taken back when it has not
    // started, else waited for, the events going on meanwhile.
    if (!handover->Done()) {
        if (workers.TakeBack(item))
            handover->Give(NotRunAtTheEnd());
        while (!handover->Done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    // What the window system passed on while the loop ended is held against what the windows show
    // now: the caller's reload has not refilled them yet. (A work that ended before its wait began
    // ran no loop, and runs none now.)
    wait.Over(waited);
    return handover->Take();
}

// The head of a text up to its first ';' (in English and in the chosen language, whose stop may be
// a full-width one) or its first argument: what tells one of the worker's texts from another
// whatever follows.
bool StartsAsEither(const QString& description, const QString& english, const QString& chosen)
{
    for (const QString& text : {english, chosen}) {
        qsizetype end = text.size();
        for (const QString& stop : {QStringLiteral(";"), QStringLiteral("\uFF1B"), QStringLiteral("%1")}) {
            const qsizetype at = text.indexOf(stop);
            if (at >= 0)
                end = std::min(end, at);
        }
        const QString head = text.left(end);
        if (!head.isEmpty() && description.startsWith(head))
            return true;
    }
    return false;
}

// A caption asked only of a language object that is there (a failed lookup would clear the
// current error).
QString CaptionIfLoaded(qint32 number, const QString& english)
{
    return Globals::Session.LangObject ? Module_Main::CaptionText(number, english) : english;
}

const QString kOutageChangeEnglish =
    QStringLiteral("The database server cannot be reached; the window keeps what was typed. Try again once the "
                   "database server is back.");
const QString kOutageReadEnglish =
    QStringLiteral("The database server cannot be reached; the window shows what it showed before. Try again once "
                   "the database server is back.");
const QString kCannotOpenEnglish =
    QStringLiteral("The station's connection to the database could not be opened; the database server said: %1. "
                   "Try again in a moment; if it keeps failing, tell the administrator what the server said.");
constexpr qint32 kOutageChangeCaption = 1240;
constexpr qint32 kOutageReadCaption = 1241;
constexpr qint32 kCannotOpenCaption = 1242;
constexpr qint32 kNoReasonCaption = 1243;

} // namespace

QString ServerWordsAsClause(QString words)
{
    words.replace(QLatin1Char('\t'), QLatin1Char(' '));
    words.replace(QLatin1Char('\r'), QLatin1Char(' '));
    words.replace(QLatin1Char('\n'), QLatin1Char(' '));
    words = words.simplified();
    while (!words.isEmpty() && (words.endsWith(QLatin1Char('.')) || words.endsWith(QLatin1Char('?')) ||
                                words.endsWith(QLatin1Char(';')) || words.endsWith(QLatin1Char(':'))))
        words.chop(1);
    return words.trimmed();
}

QString OutageText(StationWorkKind kind)
{
    return kind == StationWorkKind::Reads ? CaptionIfLoaded(kOutageReadCaption, kOutageReadEnglish)
                                          : CaptionIfLoaded(kOutageChangeCaption, kOutageChangeEnglish);
}

QString CannotOpenText(const QString& serverWords)
{
    QString words = ServerWordsAsClause(serverWords);
    // Told as one reason: a box shows the part after the last " : " of a failure.
    words.replace(QStringLiteral(" : "), QStringLiteral(": "));
    if (words.isEmpty())
        words = CaptionIfLoaded(kNoReasonCaption, QStringLiteral("no reason given"));
    return CaptionIfLoaded(kCannotOpenCaption, kCannotOpenEnglish).arg(words);
}

bool IsOutageText(const QString& description)
{
    return StartsAsEither(description, kOutageChangeEnglish, OutageText(StationWorkKind::Changes)) ||
           StartsAsEither(description, kOutageReadEnglish, OutageText(StationWorkKind::Reads));
}

bool IsCannotOpenText(const QString& description)
{
    return StartsAsEither(description, kCannotOpenEnglish, CaptionIfLoaded(kCannotOpenCaption, kCannotOpenEnglish));
}

QString ReasonLineUnlessRefused(const QString& errText)
{
    if (IsLockWaitText(errText) || IsOutageText(errText) || IsCannotOpenText(errText))
        return QStringLiteral("\r\n") + errText;
    return QString();
}

HeldWait::HeldWait(int seconds, StationWorkKind kind, QObject* window)
{
    // (Another thread's wait blocks that thread alone: nothing of the person's is held, nothing told.)
    if (!OnMainThread())
        return;
    held_.emplace(window);
    notice_ = std::make_unique<QTimer>();
    notice_->setSingleShot(true);
    QObject::connect(notice_.get(), &QTimer::timeout, [this, seconds, kind] {
        if (WaitNoticeOfStation())
            hideNotice_ = WaitNoticeOfStation()(seconds, kind);
    });
    if (seconds > 0)
        notice_->start(250);
}

HeldWait::~HeldWait() { Over(false); }

void HeldWait::Over(bool loopRan)
{
    if (!held_)
        return;
    notice_->stop();
    if (const std::function<void()> hide = std::exchange(hideNotice_, {}))
        hide();
    if (loopRan)
        QCoreApplication::processEvents();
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

StationOutcome RunOnStationWorker(const ConnectionLogin& login, const StationWork& work, StationWorkKind kind)
{
    return RunOnWorker(login, work, WorkerConnection::Kept, kind);
}

StationOutcome RunOnStationWorkerReopened(const ConnectionLogin& login, const StationWork& work,
                                          StationWorkKind kind)
{
    return RunOnWorker(login, work, WorkerConnection::Reopened, kind);
}

StationOutcome RunOnStationWorkerOwnConnection(const ConnectionLogin& login, const StationWork& work,
                                               StationWorkKind kind)
{
    return RunOnWorker(login, work, WorkerConnection::OwnConnection, kind);
}

void PostToStationWorker(const ConnectionLogin& login, StationWork work, QObject* context,
                         std::function<void(const StationOutcome&)> done)
{
    QPointer<QObject> to(context);
    QObject* app = QCoreApplication::instance();
    auto item = std::make_shared<LaneItem>();
    item->database = DatabaseOf(login);
    item->window = context;
    // The outcome is answered as of now (what it changes is the program's, or the reaction's that
    // posted it).
    const quint64 origin = HeldInput::Origin();
    item->run = [login, work = std::move(work), to, app, origin,
                 done = std::move(done)](Lane* lane) -> std::function<void()> {
        if (!lane)
            return {}; // the program ends
        // What the work wrote is the main thread's once it took the outcome.
        auto handover = std::make_shared<Handover>();
        handover->Give(lane->Execute(login, work, false));
        if (!app || !done)
            return {};
        return [to, app, handover, origin, done] {
            QMetaObject::invokeMethod(
                app,
                [to, handover, origin, done] {
                    const StationOutcome out = handover->Take();
                    if (to)
                        HeldInput::AsOf(origin, [&] { done(out); });
                },
                Qt::QueuedConnection);
        };
    };
    Workers::Instance().Add(std::move(item));
}

void CloseStationConnection()
{
    if (t_lane) {
        Workers::CloseThisLane();
        return;
    }
    auto handover = std::make_shared<Handover>();
    auto item = std::make_shared<LaneItem>();
    item->kind = LaneItem::Kind::Close;
    item->fire = [handover] { handover->Give(StationOutcome()); };
    Workers::Instance().Add(item);
    std::unique_lock<std::mutex> hold(handover->lock);
    handover->ended.wait(hold, [&handover] { return handover->done; });
}

void EndStationWorkers(int waitMs)
{
    if (Workers* workers = Workers::Made())
        workers->End(std::chrono::milliseconds(waitMs));
}

int StationWorksPending() { return Workers::Instance().Pending(); }

void AfterStationWorks(QObject* context, std::function<void()> done)
{
    QPointer<QObject> to(context);
    QObject* app = QCoreApplication::instance();
    auto item = std::make_shared<LaneItem>();
    item->kind = LaneItem::Kind::After;
    // The answers of the works before it were queued to the main thread before this one.
    const quint64 origin = HeldInput::Origin();
    item->fire = [to, app, origin, done = std::move(done)] {
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [to, origin, done] {
                if (to)
                    HeldInput::AsOf(origin, done);
            },
            Qt::QueuedConnection);
    };
    Workers::Instance().Add(std::move(item));
}

} // namespace Module_Common
