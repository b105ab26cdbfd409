// The station's worker on both database roads: the window's saves run on one connection kept
// open between them (opened again after an outage), what is typed while a save waits arrives in
// order once it ends, and a wait given up, an outage and a connection that cannot open are told
// apart, each in its own words.
#include "gapwatch.h"
#include "lockholder.h"
#include "roaddb.h"
#include "roads.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/waitnotice.h"

#include <gtest/gtest-spi.h>

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>
#include <tuple>

#include <sched.h>
#include <unistd.h>

namespace e2e_stationworker {

using Roads::Road;

constexpr int kLockWaitSeconds = TestSupport::TestLockWaitSeconds(2);

// While it lives the main window is up: the shared procedures called on the window's thread run on
// the station's worker, and a statement on the window's thread fails the test.
struct MainWindowUp {
    MainWindowUp()
    {
        TestSupport::SetGuiThreadStatementsFail(true);
        Module_Common::SetMainWindowUp(true);
    }
    ~MainWindowUp()
    {
        Module_Common::SetMainWindowUp(wasUp_);
        TestSupport::SetGuiThreadStatementsFail(false);
    }
    MainWindowUp(const MainWindowUp&) = delete;
    MainWindowUp& operator=(const MainWindowUp&) = delete;
    const bool wasUp_ = Module_Common::MainWindowUp();
};

// The demo hotel on a road, the lock wait short.
class OnRoad : public TestSupport::ProgramFolderFixture {
protected:
    void Open(Road road)
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        road_ = road;
        OLV_REQUIRE_ROAD(road_);
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        const QString why = Roads::MakeDemoHotel(road_, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        Globals::Workstation.LockWaitSeconds = kLockWaitSeconds;
    }
    void TearDown() override
    {
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }

    // Another station holding tbLinenItem for holdMs: on PostgreSQL readers wait too; on the
    // embedded file the whole database, readers too when readersWait, else its writers only.
    std::unique_ptr<Roads::LockHolder> HoldLinenItems(int holdMs, bool readersWait = true) const
    {
        return std::make_unique<Roads::LockHolder>(
            road_, dbFile_,
            road_ == Road::Odbc ? QStringLiteral("LOCK TABLE tbLinenItem IN ACCESS EXCLUSIVE MODE")
            : readersWait       ? QStringLiteral("BEGIN EXCLUSIVE")
                                : QStringLiteral("update tbLinenItem set itemDesc = itemDesc"),
            holdMs);
    }

    Road road_ = Road::SQLite;
    QString dbFile_;
};

// As once the main window is up, with the guard failing what breaks the rule.
struct Strict {
    Strict()
    {
        TestSupport::SetGuiThreadStatementsFail(true);
        Module_Common::SetMainWindowUp(true);
    }
    ~Strict()
    {
        Module_Common::SetMainWindowUp(wasUp_);
        TestSupport::SetGuiThreadStatementsFail(false);
    }
    const bool wasUp_ = Module_Common::MainWindowUp();
};

class StationWorker : public OnRoad, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override { Open(GetParam()); }

    // Which session of the database a save ran on: the server's process on PostgreSQL, the
    // connection's name on the embedded file. openedForIt: a work on a connection opened for it.
    // lastsMs: the work goes on that long. ranOn: the thread it ran on.
    QString SessionOfASave(QString* errText = nullptr, bool openedForIt = false, int lastsMs = 0, pid_t* ranOn = nullptr)
    {
        QString session;
        QString err;
        const auto work = [&](QSqlDatabase& db, QString&) {
                if (ranOn)
                    *ranOn = pid_t(gettid());
                if (lastsMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(lastsMs));
                if (road_ == Road::SQLite) {
                    session = db.connectionName();
                    return true;
                }
                QSqlQuery q(db);
                if (!q.exec(QStringLiteral("select pg_backend_pid()")) || !q.next())
                    return false;
                session = q.value(0).toString();
                return true;
            };
        const bool ok = openedForIt ? Module_Common::RunOnConnectionOpenedForIt(Module_Common::MainConnectionLogin(),
                                                                                work, err, QStringLiteral("ConnectDB"))
                                    : Module_Common::RunOnConnectionOfItsOwn(Module_Common::MainConnectionLogin(), work, err);
        if (errText)
            *errText = err;
        return ok ? session : QString();
    }
};

TEST_P(StationWorker, SavesRunOnOneConnectionKeptOpenAndOpenedAgainAfterAnOutage)
{
    const QString first = SessionOfASave();
    ASSERT_FALSE(first.isEmpty());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(SessionOfASave(), first) << "save " << k + 2 << " opened a connection of its own";
    // A work on a connection opened for it (as the SMS gateway's are) leaves the kept one open.
    const QString own = SessionOfASave(nullptr, true);
    EXPECT_FALSE(own.isEmpty());
    EXPECT_NE(own, first) << "the work opened for it ran on the kept connection";
    EXPECT_EQ(SessionOfASave(), first) << "the kept connection was closed by a work on a connection opened for it";

    // The database goes away under the kept connection and comes back: the next save after it
    // runs on a new connection.
    if (road_ == Road::Odbc) {
        ASSERT_EQ(PgTestDb::EndOtherSessions(), QString());
        const QString after = SessionOfASave();
        EXPECT_FALSE(after.isEmpty());
        EXPECT_NE(after, first);
    } else {
        const QString away = dbFile_ + QStringLiteral(".away");
        ASSERT_TRUE(QFile::copy(dbFile_, away));
        ASSERT_TRUE(QFile::remove(dbFile_));
        ASSERT_TRUE(QFile::rename(away, dbFile_)); // the same name, another file
        QString err;
        EXPECT_FALSE(SessionOfASave(&err).isEmpty()) << err.toStdString();
    }
}

// While it lives every thread of the program is on one processor, as on a machine where every
// processor is taken, and the lane's thread runs there only when no other thread of the program
// would (a busy machine's slowest for it): the others go first by the real-time class where the
// system lets the program use it, else the lane's thread is put in the idle class. The first way
// leaves the lane's thread its fair share beside other processes' work: in the idle class a thread
// on a processor another process keeps busy waits seconds for each step, and a few saves took
// minutes. At its end every thread is scheduled as usual again.
class LaneLast {
public:
    explicit LaneLast(pid_t lane)
    {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        const sched_param first{1};
        bool othersFirst = true;
        for (const pid_t task : Tasks()) {
            sched_setaffinity(task, sizeof one, &one);
            if (task != lane && othersFirst)
                othersFirst = sched_setscheduler(task, SCHED_FIFO, &first) == 0;
        }
        if (!othersFirst) {
            AsUsual();
            const sched_param none{};
            sched_setscheduler(lane, SCHED_IDLE, &none);
        }
    }
    ~LaneLast()
    {
        for (const pid_t task : Tasks())
            sched_setaffinity(task, sizeof saved_, &saved_);
        AsUsual();
    }
    LaneLast(const LaneLast&) = delete;
    LaneLast& operator=(const LaneLast&) = delete;

private:
    static QList<pid_t> Tasks()
    {
        QList<pid_t> tasks;
        for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            tasks << pid_t(task.toInt());
        return tasks;
    }
    // Every thread back in the usual class (one started meanwhile took its starter's).
    static void AsUsual()
    {
        const sched_param none{};
        for (const pid_t task : Tasks())
            if (const int policy = sched_getscheduler(task); policy == SCHED_FIFO || policy == SCHED_IDLE)
                sched_setscheduler(task, SCHED_OTHER, &none);
    }
    cpu_set_t saved_;
};

// A save given as soon as the one before it has answered runs on the connection that one ran on,
// also when that one went on longer than a moment (a lane held that long lets the works behind it
// open another) and its thread is slow to take its next step: the lane is free once its work has
// answered.
TEST_P(StationWorker, ASaveRightAfterALongOneRunsOnItsConnection)
{
    pid_t lane = 0;
    const QString first = SessionOfASave(nullptr, false, 0, &lane);
    ASSERT_FALSE(first.isEmpty());
    const LaneLast slowest(lane);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(SessionOfASave(nullptr, false, 300).toStdString(), first.toStdString())
            << "save " << k + 2 << " opened a connection of its own";
}

// A read the database refuses, or gives up after waiting for another station's lock, leaves the
// worker's connection as it was: the database still answers, and no connection is opened for the
// next read. A connection the database no longer answers on is opened again.
TEST_P(StationWorker, AFailedReadKeepsTheConnectionThatStillAnswers)
{
    MainWindowUp up;
    Module_Common::Recordset rs;
    QString err;
    ASSERT_TRUE(Module_Common::ExecRS(QStringLiteral("select itemDesc from tbLinenItem"), rs, err)) << err.toStdString();
    const int opened = Module_Common::ConnectionsOpened();
    const QString refused = QStringLiteral("select * frm tbLinenItem");
    for (int k = 0; k < 20; ++k) {
        EXPECT_FALSE(Module_Common::ExecRS(refused, rs, err));
        EXPECT_FALSE(err.isEmpty());
        Module_Common::ReadResult read = Module_Common::ReadRows(refused);
        EXPECT_TRUE(read.Failed());
        read.Told(QStringLiteral("the refused read"));
    }
    {
        const auto other = HoldLinenItems(kLockWaitSeconds * 1000 + 20000);
        ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
        EXPECT_FALSE(Module_Common::ExecRS(QStringLiteral("select itemDesc from tbLinenItem"), rs, err));
        EXPECT_TRUE(Module_Common::IsLockWaitText(err)) << err.toStdString();
        other->Release();
    }
    EXPECT_TRUE(Module_Common::AnsweredAfterFailedRead());
    EXPECT_EQ(Module_Common::ConnectionsOpened(), opened) << "a read that failed opened the connection again";
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("ExecRS Reconnected")));
    EXPECT_TRUE(TodaysLog().contains(refused + QStringLiteral(":ExecRS"))) << "each failure is logged";

    // The database ends the session (the server's end, the file replaced): the next read opens a
    // connection again and reads.
    if (road_ == Road::Odbc) {
        ASSERT_EQ(PgTestDb::EndOtherSessions(), QString());
    } else {
        const QString away = dbFile_ + QStringLiteral(".away");
        ASSERT_TRUE(QFile::copy(dbFile_, away));
        ASSERT_TRUE(QFile::remove(dbFile_));
        ASSERT_TRUE(QFile::rename(away, dbFile_));
    }
    EXPECT_TRUE(Module_Common::ExecRS(QStringLiteral("select itemDesc from tbLinenItem"), rs, err)) << err.toStdString();
    EXPECT_EQ(Module_Common::ConnectionsOpened(), opened + 1);
}

// The words a person reads while the window waits: a read's note says it reads, a save's that it
// saves.
struct NoticeCase {
    const char* name;
    bool read;        // ExecRS (else a save through RunOnConnectionOfItsOwn)
    const char* head; // how the note begins
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

const NoticeCase kNotices[] = {
    {"Read", true, "Reading: waiting for another station"},
    {"Save", false, "Saving: waiting for another station"},
};

class WaitNotice : public OnRoad, public ::testing::WithParamInterface<std::tuple<Road, NoticeCase>> {
protected:
    void SetUp() override { Open(std::get<0>(GetParam())); }
};

TEST_P(WaitNotice, SaysWhetherTheWindowReadsOrSaves)
{
    const NoticeCase& c = std::get<1>(GetParam());
    const auto other = HoldLinenItems(kLockWaitSeconds * 1000 + 20000);
    ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    QString noteSeen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(EditorWidgets::WaitNoticeName) && top->isVisible())
                if (auto* note = qobject_cast<QLabel*>(top)) {
                    noteSeen = note->text();
                    look.stop();
                    other->Release();
                }
    });
    look.start(10);
    MainWindowUp up;
    QString err;
    if (c.read) {
        Module_Common::Recordset rs;
        EXPECT_TRUE(Module_Common::ExecRS(QStringLiteral("select itemDesc from tbLinenItem"), rs, err)) << err.toStdString();
    } else {
        EXPECT_TRUE(Module_Common::RunOnConnectionOfItsOwn(
            Module_Common::MainConnectionLogin(),
            [](QSqlDatabase& db, QString& errText) {
                int rows = 0;
                return Module_Common::ExecCounted(db, QStringLiteral("update tbLinenItem set itemDesc = itemDesc"), rows,
                                                  errText);
            },
            err))
            << err.toStdString();
    }
    look.stop();
    EXPECT_TRUE(noteSeen.startsWith(QLatin1String(c.head))) << noteSeen.toStdString();
    EXPECT_EQ(noteSeen, EditorWidgets::WaitNoticeText(kLockWaitSeconds, c.read ? Module_Common::StationWorkKind::Reads
                                                                               : Module_Common::StationWorkKind::Changes));
}

// Works on the worker's lanes: a work that needs no row another station holds is not held by
// another window's work that waits for one, waits of several windows run side by side, a
// window's own works keep their order, and the SMS gateway's works never wait for the call
// center's.
class Lanes : public OnRoad, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override { Open(GetParam()); }

    // Another station holds rows: on PostgreSQL tbLinenItem (readers wait too), on the embedded
    // file the database's write lock (writers wait, readers do not).
    std::unique_ptr<Roads::LockHolder> HoldRows(int holdMs) const { return HoldLinenItems(holdMs, false); }
    // A statement that waits for the rows held, and one that needs none of them.
    QString Held() const
    {
        return road_ == Road::Odbc ? QStringLiteral("select count(*) from tbLinenItem")
                                   : QStringLiteral("update tbLinenItem set itemDesc = itemDesc");
    }
    QString Free() const
    {
        return road_ == Road::Odbc ? QStringLiteral("update tbPagingGroup set sPagingName = sPagingName where 1 = 0")
                                   : QStringLiteral("select count(*) from tbPagingGroup");
    }

    // A work a window posts, and when it ended (the order of the answers, from 1).
    struct Posted {
        bool done = false;
        int order = 0;
        qint64 endedMs = 0;
        Module_Common::StationOutcome out;
    };
    void Post(QObject* window, const QString& sql, Posted& into)
    {
        Module_Common::PostToStationWorker(
            Module_Common::MainConnectionLogin(),
            [sql](QSqlDatabase& db, QString& errText) {
                int rows = 0;
                Module_Common::Recordset rs;
                return Module_Common::ExecCounted(db, sql, rows, errText, &rs);
            },
            window,
            [this, &into](const Module_Common::StationOutcome& out) {
                into.done = true;
                into.order = ++answers_;
                into.endedMs = clock_.elapsed();
                into.out = out;
            });
    }
    // A save (a work the window's thread waits for) of sql.
    bool Save(const QString& sql, QString& err, const Module_Common::ConnectionLogin& login)
    {
        return Module_Common::RunOnConnectionOpenedForIt(
            login,
            [sql](QSqlDatabase& db, QString& errText) {
                int rows = 0;
                Module_Common::Recordset rs;
                return Module_Common::ExecCounted(db, sql, rows, errText, &rs);
            },
            err, QStringLiteral("ConnectDB"));
    }

    int answers_ = 0;
    QElapsedTimer clock_;
};

TEST_P(Lanes, AWorkThatNeedsNoHeldRowIsNotHeldByAnotherWindowsWait)
{
    const auto other = HoldRows(kLockWaitSeconds * 1000 + 20000);
    ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    clock_.start();
    QObject windowA;
    QObject windowB;
    Posted held, afterIt, apart;
    Post(&windowA, Held(), held);
    Post(&windowA, Free(), afterIt);
    Post(&windowB, Free(), apart);
    // The window's thread waits for its save meanwhile.
    QString err;
    EXPECT_TRUE(Module_Common::RunOnConnectionOfItsOwn(
        Module_Common::MainConnectionLogin(),
        [this](QSqlDatabase& db, QString& errText) {
            int rows = 0;
            return Module_Common::ExecCounted(db, Free(), rows, errText);
        },
        err))
        << err.toStdString();
    EXPECT_FALSE(held.done) << "the save waited for another window's wait (" << clock_.elapsed() << " ms)";
    ASSERT_TRUE(TestSupport::WaitFor([&] { return apart.done; }, TestSupport::Scaled(20000)));
    EXPECT_FALSE(held.done) << "another window's work waited for that wait";
    EXPECT_TRUE(apart.out.ok) << apart.out.errText.toStdString();
    other->Release();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return held.done && afterIt.done; }, TestSupport::Scaled(30000)));
    EXPECT_TRUE(held.out.ok) << held.out.errText.toStdString();
    EXPECT_GT(afterIt.order, held.order) << "a window's works ran out of the order it gave them";
    EXPECT_TRUE(afterIt.out.ok) << afterIt.out.errText.toStdString();
}

TEST_P(Lanes, WaitsOfSeveralWindowsRunSideBySide)
{
    const auto other = HoldRows(kLockWaitSeconds * 1000 * 4 + 20000);
    ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    clock_.start();
    QObject windows[3];
    Posted waits[3];
    for (int k = 0; k < 3; ++k)
        Post(&windows[k], Held(), waits[k]);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return waits[0].done && waits[1].done && waits[2].done; },
                                     TestSupport::Scaled(60000)));
    other->Release();
    const qint64 last = std::max({waits[0].endedMs, waits[1].endedMs, waits[2].endedMs});
    for (const Posted& wait : waits)
        EXPECT_TRUE(Module_Common::IsLockWaitText(wait.out.errText)) << wait.out.errText.toStdString();
    // One after the other they would take three times the lock wait.
    EXPECT_LT(last, kLockWaitSeconds * 1000 * 5 / 2) << "the waits ran one after the other";
}

TEST_P(Lanes, TheSmsGatewaysWorksDoNotWaitForTheCallCentersWaits)
{
    {
        QFile::remove(PgTestDb::SmsDbFile());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lanes.sms"));
        db.setDatabaseName(PgTestDb::SmsDbFile());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("create table GNS_MessageTxFailLog (msg_id integer)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lanes.sms"));
    const auto other = HoldRows(kLockWaitSeconds * 1000 + 20000);
    ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    clock_.start();
    QObject window;
    Posted held;
    Post(&window, Held(), held);
    QString err;
    EXPECT_TRUE(Save(QStringLiteral("delete from GNS_MessageTxFailLog where msg_id = 1"), err,
                     Module_Common::SMSConnectionLogin()))
        << err.toStdString();
    EXPECT_FALSE(held.done) << "the SMS gateway's save waited for the call center's wait (" << clock_.elapsed()
                            << " ms)";
    other->Release();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return held.done; }, TestSupport::Scaled(30000)));
}

// A save that waits for another station's lock while `type` types (into whatever has the keyboard);
// what `box` shows at that moment is returned. The other station is done once the keys are typed.
QString SaveWhileTyping(Road road, const QString& dbFile, const QLineEdit& box, const std::function<void()>& type)
{
    Roads::LockHolder other(road, dbFile,
                            road == Road::Odbc ? QStringLiteral("LOCK TABLE tbLinenItem IN ACCESS EXCLUSIVE MODE")
                                               : QStringLiteral("BEGIN EXCLUSIVE"),
                            10000);
    if (!other.WaitHeld()) {
        ADD_FAILURE() << other.Error().toStdString();
        return {};
    }
    QString seenWhileWaiting = QStringLiteral("<never typed>");
    QTimer typist;
    typist.setSingleShot(true);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        type();
        seenWhileWaiting = box.text();
        other.Release();
    });
    typist.start(50);
    QString err;
    const bool saved = Module_Common::RunOnConnectionOfItsOwn(
        Module_Common::MainConnectionLogin(),
        [&](QSqlDatabase& db, QString& errText) {
            int rows = 0;
            return Module_Common::ExecCounted(
                db, QStringLiteral("update tbLinenItem set itemDesc = itemDesc where 1 = 0"), rows, errText);
        },
        err);
    EXPECT_TRUE(saved) << err.toStdString();
    other.Join();
    return seenWhileWaiting;
}

void ShowAndFocus(QWidget& window, QWidget& box)
{
    window.show();
    window.activateWindow();
    box.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST_P(StationWorker, KeysTypedWhileASaveWaitsArriveInOrderOnceItEnds)
{
    QLineEdit box;
    ASSERT_NO_FATAL_FAILURE(ShowAndFocus(box, box));
    const QString seenWhileWaiting = SaveWhileTyping(road_, dbFile_, box, [] {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("d"));
    });
    EXPECT_EQ(seenWhileWaiting, QString()) << "the keys arrived while the save waited";
    // They come from the event loop once the save's caller is done with its end.
    EXPECT_TRUE(TestSupport::WaitFor([&] { return box.text() == QStringLiteral("abd"); }, 10000))
        << box.text().toStdString();
}

// The save's end brings up a box: the keys typed during the wait neither answer it nor reach the
// window behind it while it is up; what the person types into the box goes there; once it is
// answered, the keys typed before it arrive where they were typed.
TEST_P(StationWorker, KeysTypedWhileASaveWaitsNeverAnswerTheBoxItsEndBringsUp)
{
    QLineEdit box;
    ASSERT_NO_FATAL_FAILURE(ShowAndFocus(box, box));
    EXPECT_EQ(SaveWhileTyping(road_, dbFile_, box,
                              [] {
                                  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                              }),
              QString());

    QDialog question(&box);
    question.setModal(true);
    QLineEdit answer(&question);
    QString inBoxWhileUp = QStringLiteral("<never seen>");
    QString behindWhileUp;
    QTimer person;
    person.setSingleShot(true);
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == &answer; }, 10000))
            ADD_FAILURE() << "the box did not take the keyboard";
        behindWhileUp = box.text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        inBoxWhileUp = answer.text();
        question.accept();
    });
    person.start(0);
    question.exec();
    EXPECT_EQ(inBoxWhileUp, QStringLiteral("x")) << "the keys typed before the box came up went into it";
    EXPECT_EQ(behindWhileUp, QString()) << "the keys reached the window behind the box while it was up";
    EXPECT_TRUE(TestSupport::WaitFor([&] { return box.text() == QStringLiteral("ab"); }, 10000))
        << box.text().toStdString();
}

// Once the main window is up, a statement on the GUI thread fails the test that runs it; the same
// statement on the station's worker does not.
TEST_P(StationWorker, AStatementOnTheGuiThreadOnceTheMainWindowIsUpFailsTheTest)
{
    const QString sql = QStringLiteral("select count(*) from tbLinenItem");
    {
        MainWindowUp strict;
        // A statement on a connection of the window's thread's own.
        ASSERT_TRUE(Module_Common::OpenConnection(QStringLiteral("test.gui"), Module_Common::MainConnectionLogin()));
        EXPECT_NONFATAL_FAILURE(
            {
                QSqlDatabase db = QSqlDatabase::database(QStringLiteral("test.gui"), false);
                Module_Common::Recordset rs;
                QString err;
                Module_Common::RunOnConnection(db, sql, rs, err);
            },
            "TestSupport::FixtureStatements): select count(*) from tbLinenItem");
        Module_Common::RemoveConnection(QStringLiteral("test.gui"));
        // The shared procedures run theirs on the station's worker.
        {
            Module_Common::Recordset rs;
            QString err;
            EXPECT_TRUE(Module_Common::ExecRS(sql, rs, err)) << err.toStdString();
            EXPECT_EQ(rs.RecordCount(), 1);
        }
        QString err;
        EXPECT_TRUE(Module_Common::RunOnConnectionOfItsOwn(
            Module_Common::MainConnectionLogin(),
            [&](QSqlDatabase& db, QString& errText) {
                Module_Common::Recordset rs;
                return Module_Common::RunOnConnection(db, sql, rs, errText) && rs.RecordCount() == 1;
            },
            err))
            << err.toStdString();
    }
    // Before the main window is up (start-up) the statement is the start-up's.
    Module_Common::Recordset rs;
    QString err;
    EXPECT_TRUE(Module_Common::ExecRS(sql, rs, err)) << err.toStdString();
}

// Once the main window is up, a read through ExecRS on the station's worker (where a read that failed
// passes for one that found no rows) fails the test when a site of the program's not named makes
// it; a site the harness names as left, and a test's own read, do not.
TEST_P(StationWorker, AReadThroughExecRSOnTheWorkersRoadFromASiteNotNamedFailsTheTest)
{
    const QString sql = QStringLiteral("select count(*) from tbLinenItem");
    Strict strict;
    EXPECT_NONFATAL_FAILURE(TestSupport::WorkerRoadExecRS(sql, QStringLiteral("jobentry/nowhere.cpp:JobEntry::Nowhere")),
                            "A read ran through ExecRS once the main window was up");
    // The site as the access layer names it: the file from the source tree's top, the function.
    const QString here = Module_Common::ExecRSSite(Module_Common::SourceSite::current());
    EXPECT_TRUE(here.startsWith(QStringLiteral("tests/foundation/widgets/e2e_stationworker.cpp:"))) << here.toStdString();
    EXPECT_TRUE(here.contains(QStringLiteral("AReadThroughExecRSOnTheWorkersRoadFromASiteNotNamedFailsTheTest")))
        << here.toStdString();
    // The test's own read through ExecRS is its own.
    Module_Common::Recordset rs;
    QString err;
    EXPECT_TRUE(Module_Common::ExecRS(sql, rs, err)) << err.toStdString();
    EXPECT_EQ(rs.RecordCount(), 1);
}

// A save that fails in each of the three ways: the words say which, and what to do.
enum class Failure { WaitGivenUp, Outage, CannotOpen };
struct FailureCase {
    const char* name;
    Failure failure;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTold : public OnRoad, public ::testing::WithParamInterface<std::tuple<Road, FailureCase>> {
protected:
    void SetUp() override { Open(std::get<0>(GetParam())); }
};

const FailureCase kFailures[] = {
    {"WaitGivenUp", Failure::WaitGivenUp},
    {"Outage", Failure::Outage},
    {"CannotOpen", Failure::CannotOpen},
};

TEST_P(FailureTold, EachWayASaveFailsIsToldInItsOwnWords)
{
    const FailureCase& c = std::get<1>(GetParam());
    std::unique_ptr<Roads::LockHolder> other;
    QString serverWords;
    if (c.failure == Failure::WaitGivenUp) {
        other = HoldLinenItems(kLockWaitSeconds * 1000 + 6000);
        ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    } else if (c.failure == Failure::CannotOpen) {
        if (road_ == Road::Odbc) {
            Globals::Workstation.DBUser = QStringLiteral("olv_nobody");
            serverWords = QStringLiteral("olv_nobody");
        } else {
            Globals::Workstation.DataSource = dbFile_ + QStringLiteral(".gone");
            serverWords = QStringLiteral(".gone");
        }
    }
    QString err;
    const bool saved = Module_Common::RunOnConnectionOfItsOwn(
        Module_Common::MainConnectionLogin(),
        [&](QSqlDatabase& db, QString& errText) {
            if (c.failure == Failure::Outage) {
                // The server goes away while the save runs.
                if (road_ == Road::Odbc) {
                    QSqlQuery end(db);
                    end.exec(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
                } else {
                    QFile::rename(dbFile_, dbFile_ + QStringLiteral(".away"));
                }
            }
            int rows = 0;
            return Module_Common::ExecCounted(db, QStringLiteral("update tbLinenItem set itemDesc = itemDesc"), rows,
                                              errText) &&
                   c.failure != Failure::Outage;
        },
        err);
    EXPECT_FALSE(saved);
    switch (c.failure) {
    case Failure::WaitGivenUp:
        EXPECT_EQ(err, Module_Common::LockWaitText(kLockWaitSeconds));
        break;
    case Failure::Outage:
        EXPECT_EQ(err, Module_Common::OutageText());
        EXPECT_TRUE(err.contains(QStringLiteral("Try again once the database server is back")));
        break;
    case Failure::CannotOpen:
        EXPECT_TRUE(Module_Common::IsCannotOpenText(err)) << err.toStdString();
        EXPECT_TRUE(err.contains(serverWords)) << err.toStdString();
        break;
    }
    EXPECT_FALSE(Module_Common::IsLockWaitText(err) && c.failure != Failure::WaitGivenUp);
    // The box of a save that failed says once that nothing was saved, then why, in one line each.
    const QString box = Module_Common::NotSavedText(Module_Common::NotSavedReason(err));
    EXPECT_EQ(box.count(QStringLiteral("nothing"), Qt::CaseInsensitive), 1) << box.toStdString();
    EXPECT_FALSE(box.contains(u'\t')) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("?."))) << box.toStdString();
    if (other) {
        other->Release();
        other->Join();
    }
}

// The database server's words in the box of a connection that could not be opened: one clause,
// whatever lines, tabs and stops the server gave.
TEST(WorkerWords, TheServersWordsAreOneClauseOfTheBox)
{
    const struct {
        const char* said;
        const char* clause;
    } cases[] = {
        {"could not connect to server: Connection refused\n\tIs the server running on host \"127.0.0.1\" and "
         "accepting\n\tTCP/IP connections on port 5999?\n",
         "could not connect to server: Connection refused Is the server running on host \"127.0.0.1\" and accepting "
         "TCP/IP connections on port 5999."},
        {"FATAL:  sorry, too many clients already\n;", "FATAL: sorry, too many clients already."},
        {"Could not find file '/tmp/x.db'.", "Could not find file '/tmp/x.db'."},
        {"[unixODBC]Data source name not found : and no default driver specified",
         "[unixODBC]Data source name not found: and no default driver specified."},
    };
    for (const auto& c : cases) {
        const QString text = Module_Common::CannotOpenText(QLatin1String(c.said));
        EXPECT_TRUE(text.contains(QLatin1String(c.clause))) << text.toStdString();
        EXPECT_TRUE(Module_Common::IsCannotOpenText(text));
        EXPECT_FALSE(text.contains(QStringLiteral("Nothing was saved"))) << "the box says so itself";
    }
}

// Once the main window is up, the shared procedures (ExecRS, ExecQuery) called on the window's
// thread run their statement on the station's worker: no statement on the window's thread, the
// same results and reports as on the shared connection, and the window answers while a statement
// waits for another station that holds the table so that readers wait too.
struct SharedCase {
    const char* name;
    bool query;          // ExecQuery (else ExecRS)
    const char* sql;
    bool locked;         // another station holds tbLinenItem meanwhile
    bool result;
    const char* errHead; // what errText begins with ("" for empty; "*" for a read's lock wait words)
    const char* logged;  // a line of the log has it ("" for none)
};
void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }

const SharedCase kShared[] = {
    {"ReadRows", false, "select itemDesc from tbLinenItem order by itemDesc", false, true, "", ""},
    {"ReadNoRows", false, "select itemDesc from tbLinenItem where 1 = 0", false, false, "", ""},
    {"ReadRefused", false, "select * frm tbLinenItem", false, false, "?", "select * frm tbLinenItem:ExecRS"},
    {"ReadUnderALock", false, "select itemDesc from tbLinenItem", true, false, "*",
     "select itemDesc from tbLinenItem:ExecRS"},
    {"StatementRuns", true, "update tbLinenItem set itemDesc = itemDesc where 1 = 0", false, true, "", ""},
    {"StatementRefused", true, "update NoSuchTable set x = 1", false, false, "update NoSuchTable set x = 1 : ",
     "update NoSuchTable set x = 1:ExecQuery"},
};

class SharedOnWorker : public OnRoad, public ::testing::WithParamInterface<std::tuple<Road, SharedCase>> {
protected:
    void SetUp() override { Open(std::get<0>(GetParam())); }
};

TEST_P(SharedOnWorker, RunsOnTheWorkerWithTheSameResultsAndReports)
{
    const SharedCase& c = std::get<1>(GetParam());
    std::unique_ptr<Roads::LockHolder> other;
    if (c.locked) {
        other = HoldLinenItems(kLockWaitSeconds * 1000 + 20000);
        ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    }
    TestSupport::SetGuiThreadStatementsFail(true);
    Module_Common::SetMainWindowUp(true);
    TestSupport::GapWatch watch;
    QString err;
    Module_Common::Recordset rs;
    const bool result = c.query ? Module_Common::ExecQuery(QLatin1String(c.sql), err)
                                : Module_Common::ExecRS(QLatin1String(c.sql), rs, err);
    const qint64 gap = watch.Largest();
    const bool answered = Module_Common::AnsweredAfterFailedRead();
    Module_Common::SetMainWindowUp(false);
    TestSupport::SetGuiThreadStatementsFail(false);
    if (other) {
        other->Release();
        other->Join();
    }
    EXPECT_EQ(result, c.result) << err.toStdString();
    EXPECT_LT(gap, TestSupport::GapWatch::AnsweringBound(kLockWaitSeconds)) << "the window did not answer for that long";
    const QString head = QLatin1String(c.errHead);
    if (head.isEmpty())
        EXPECT_EQ(err, QString());
    else if (head == QLatin1String("*")) // a read's words
        EXPECT_EQ(err, Module_Common::LockWaitText(kLockWaitSeconds, Module_Common::StationWorkKind::Reads));
    else if (head == QLatin1String("?"))
        EXPECT_FALSE(err.isEmpty());
    else
        EXPECT_TRUE(err.startsWith(head)) << err.toStdString();
    if (result && !c.query) {
        EXPECT_GT(rs.RecordCount(), 1);
        EXPECT_FALSE(rs.IsEOF()) << "open on its first row";
    }
    if (*c.logged) {
        const QString log = TodaysLog();
        EXPECT_TRUE(log.contains(QLatin1String(c.logged))) << log.toStdString();
        if (!c.query) {
            // The database answered: its connection stays (one that no longer answers is opened
            // again, "ExecRS Reconnected").
            EXPECT_FALSE(log.contains(QStringLiteral("ExecRS Reconnected "))) << log.toStdString();
            EXPECT_TRUE(answered) << "a refusal is not an outage";
        }
    }
    EXPECT_FALSE(Module_Common::DBConnectionPresent()) << "the shared connection is not used";
}

// A read's rows come with its outcome: a read that failed gives no rows (never "none found"), says
// why in the road's words, and when its reader does not tell it the road's box does, once.
struct ReadCase {
    const char* name;
    const char* sql;
    bool locked;      // another station holds tbLinenItem meanwhile
    int rows;         // the rows read; -1: the read fails
    const char* why;  // what Why() has ("" for a read that did not fail)
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
// What Why() has for the case: a lock's wait as the test set it, however it is scaled.
QString Why(const ReadCase& c) { return QString::fromLatin1(c.why).replace(QLatin1String("%1"), QString::number(kLockWaitSeconds)); }

const ReadCase kReads[] = {
    {"Rows", "select itemDesc from tbLinenItem order by itemDesc", false, 4, ""},
    {"NoRows", "select itemDesc from tbLinenItem where 1 = 0", false, 0, ""},
    {"Refused", "select * frm tbLinenItem", false, -1, "the database refused the read: "},
    {"UnderALock", "select itemDesc from tbLinenItem", true, -1, "the read waited %1 seconds for it and was given up"},
};

class ReadResults : public OnRoad, public ::testing::WithParamInterface<std::tuple<Road, ReadCase>> {
protected:
    void SetUp() override
    {
        Open(std::get<0>(GetParam()));
        if (IsSkipped())
            return;
        const ReadCase& c = std::get<1>(GetParam());
        if (c.locked) {
            other_ = HoldLinenItems(kLockWaitSeconds * 1000 + 20000);
            ASSERT_TRUE(other_->WaitHeld()) << other_->Error().toStdString();
        }
        TestSupport::SetGuiThreadStatementsFail(true);
        Module_Common::SetMainWindowUp(true);
        MsgBoxSeam::Clear();
    }
    void TearDown() override
    {
        Module_Common::SetMainWindowUp(false);
        TestSupport::SetGuiThreadStatementsFail(false);
        if (other_) {
            other_->Release();
            other_->Join();
        }
        OnRoad::TearDown();
    }
    // What a read gave, as the case says it.
    static void Check(const ReadCase& c, Module_Common::ReadResult& read)
    {
        Module_Common::Recordset* rs = read.Rows();
        if (c.rows < 0) {
            EXPECT_TRUE(read.Failed());
            EXPECT_EQ(rs, nullptr) << "a failed read gives no rows";
            EXPECT_TRUE(read.Why().contains(Why(c))) << read.Why().toStdString();
            EXPECT_FALSE(read.Why().contains(u'\t')) << "one line";
        } else {
            ASSERT_NE(rs, nullptr) << read.Why().toStdString();
            EXPECT_EQ(std::max(rs->RecordCount(), 0), c.rows);
            EXPECT_TRUE(read.Why().isEmpty());
        }
    }
    // The boxes shown once the event loop has turned (the road's box is shown from it).
    static QStringList BoxesAfterTheLoop()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return MsgBoxSeam::ShownTexts();
    }

    std::unique_ptr<Roads::LockHolder> other_;
};

TEST_P(ReadResults, AFailedReadGivesNoRowsAndIsToldByItsReaderOrByTheRoad)
{
    const ReadCase& c = std::get<1>(GetParam());
    {
        Module_Common::ReadResult read = Module_Common::ReadRows(QLatin1String(c.sql));
        Check(c, read);
        if (read.Failed())
            read.Told(QLatin1String(c.sql));
    }
    EXPECT_EQ(BoxesAfterTheLoop(), QStringList()) << "told by its reader: no box of the road's";
    {
        Module_Common::ReadResult read = Module_Common::ReadRows(QLatin1String(c.sql));
        Check(c, read);
    }
    const QStringList boxes = BoxesAfterTheLoop();
    if (c.rows >= 0) {
        EXPECT_EQ(boxes, QStringList());
        return;
    }
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("could not be read: "))) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains(Why(c))) << boxes.first().toStdString();
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("shows what it showed before the read")));
}

TEST_P(ReadResults, APostedReadHandsItsRowsWithItsOutcome)
{
    const ReadCase& c = std::get<1>(GetParam());
    QObject context;
    bool done = false;
    Module_Common::PostReadToStationWorker(QLatin1String(c.sql), &context, [&](Module_Common::ReadResult& read) {
        Check(c, read);
        done = true;
    });
    ASSERT_TRUE(TestSupport::WaitFor([&] { return done; }, TestSupport::Scaled(30000)));
    const QStringList boxes = BoxesAfterTheLoop();
    EXPECT_EQ(boxes.size(), c.rows < 0 ? 1 : 0) << "a failure its reader left untold is told by the road";
}

INSTANTIATE_TEST_SUITE_P(Roads, StationWorker, Roads::Both(), Roads::Name);
INSTANTIATE_TEST_SUITE_P(Roads, Lanes, Roads::Both(), Roads::Name);
INSTANTIATE_TEST_SUITE_P(Roads, WaitNotice, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kNotices)),
                         [](const auto& info) { return Roads::NameWithCase(info); });
INSTANTIATE_TEST_SUITE_P(Roads, SharedOnWorker, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kShared)),
                         [](const auto& info) { return Roads::NameWithCase(info); });
INSTANTIATE_TEST_SUITE_P(Roads, ReadResults, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kReads)),
                         [](const auto& info) { return Roads::NameWithCase(info); });
INSTANTIATE_TEST_SUITE_P(Roads, FailureTold, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kFailures)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_stationworker
