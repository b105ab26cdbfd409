// The key indexes (foundation/keyindexes.h): the schemas make the program's own, a database made
// before them gets them as the program connects to it, on both roads, and one that cannot take
// them now (locked by another station, a read-only file) still connects within the indexes' bound
// of its waits, the indexes still missing logged.
#include "dbroadfixture.h"
#include "lockholder.h"
#include "roads.h"
#include "schedstat.h"

#include "foundation/database.h"
#include "foundation/keyindexes.h"
#include "foundation/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <string>

using Roads::Road;
using SqlDialect::Target;

namespace test_keyindexes {

QStringList IndexNames()
{
    QStringList names;
    static const QRegularExpression name(QStringLiteral("\\bix_key_\\w+"));
    for (const QString& statement : Module_Common::KeyIndexStatements(Target::SQLite))
        names << name.match(statement).captured(0);
    return names;
}

// The program's key indexes, by name: a year of roster is searched by its day first.
const char* const kIndexesOfTheProgram[] = {
    "ix_key_Room_RoomNo", "ix_key_tbDutyRoster_workDate_roomNumber", "ix_key_tbDutyRoster_workDate_maid",
    "ix_key_tbDutyRoster_workDate_supervisor", "ix_key_tbRoomEscalationDetail_sRoom_sJobType",
    "ix_key_tbRoomEscalationDetail_sJobType_dtStartTime", "ix_key_tbRoomEscalationDetailByJob_sRoom_sJobCode",
    "ix_key_tbJobExpireLocationByRoom_sFloor_sJobCode", "ix_key_tbJobExpireLocation_sFloor_sJobType",
    "ix_key_tbEscalationByJobcode_sJobCode", "ix_key_tbPagingGroupDivert_sPagerNo", "ix_key_tbEmergency_code",
    "ix_key_tbAssignRoom_Room", "ix_key_tbAssignRA_RAName", "ix_key_tbPagingGroupDetail_sPagerNo",
    "ix_key_tbPagingGroupDetail_sGroupName", "ix_key_tbRoomEscalationDetail_sPagerNo",
    "ix_key_tbRoomEscalationDetailByJob_sPagerNo", "ix_key_tbAssignRoom_sPagerNo",
    "ix_key_tbJobMasterSchedule_sAssignToUser", "ix_key_tbPagingGroup_sPagerNo", "ix_key_tbPagingGroup_sCallingNo"};

TEST(KeyIndexes, TheProgramsOwnAreTheseWithTheRostersDayFirst)
{
    QStringList expected;
    for (const char* name : kIndexesOfTheProgram)
        expected << QString::fromLatin1(name);
    EXPECT_EQ(IndexNames(), expected);
    for (const QString& statement : Module_Common::KeyIndexStatements(Target::SQLite))
        if (statement.contains(QLatin1String("ix_key_tbDutyRoster_")))
            EXPECT_TRUE(statement.contains(QLatin1String("tbDutyRoster (workDate, upper(trim("))) << statement.toStdString();
}

// Each schema makes exactly the indexes the program makes, with the same expressions.
TEST(KeyIndexes, TheSchemasMakeTheProgramsOwn)
{
    EXPECT_TRUE(Module_Common::KeyIndexStatements(Target::PassThrough).isEmpty());
    const struct {
        const char* file;
        Target target;
    } schemas[] = {{OLV_SOURCE_DIR "/db/schema-sqlite.sql", Target::SQLite},
                   {OLV_SOURCE_DIR "/db/schema-postgres.sql", Target::PostgreSQL}};
    for (const auto& schema : schemas) {
        SCOPED_TRACE(schema.file);
        QFile file(QString::fromUtf8(schema.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList statements = Module_Common::KeyIndexStatements(schema.target);
        ASSERT_EQ(statements.size(), int(std::size(kIndexesOfTheProgram)));
        for (QString statement : statements) {
            // On PostgreSQL the schema makes them on the blanks the database's encoding holds.
            if (schema.target == Target::PostgreSQL)
                statement = QStringLiteral("EXECUTE format('") +
                            statement.replace(SqlDialect::KeyBlanksArgument(Target::PostgreSQL), QStringLiteral("%1$L")) +
                            QStringLiteral("', blanks)");
            EXPECT_TRUE(text.contains(statement + QLatin1Char(';'))) << statement.toStdString();
        }
        EXPECT_EQ(text.count(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_key_")), statements.size());
    }
}

class KeyIndexUpgrade : public TestSupport::ProgramFolderFixture, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(GetParam());
        Module_Common::ResetConnections();
        file_ = Path(QStringLiteral("VuviVedari.db"));
        const QString why = Roads::MakeDemoHotel(GetParam(), file_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        // A database of the program before the key indexes.
        for (const QString& name : IndexNames()) {
            const QString dropped = Roads::RunElsewhere(GetParam(), file_, QStringLiteral("drop index ") + name);
            ASSERT_TRUE(dropped.isEmpty()) << dropped.toStdString();
        }
    }
    void TearDown() override
    {
        Module_Common::RemoveConnection(QStringLiteral("upgrade"));
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    bool Connect()
    {
        return Module_Common::OpenConnection(QStringLiteral("upgrade"),
                                             Module_Common::ConnectionLogin{GetParam() == Road::Odbc,
                                                                            Roads::RoadSource(GetParam(), file_),
                                                                            QStringLiteral("olvtest"),
                                                                            QStringLiteral("olvtest"), 10});
    }
    // The key indexes the database holds now, and that a read still answers.
    QStringList Present()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("upgrade"), false);
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(GetParam() == Road::Odbc
                               ? QStringLiteral("select indexname from pg_indexes where indexname like 'ix_key_%'")
                               : QStringLiteral("select name from sqlite_master where name like 'ix_key_%'")))
            << q.lastError().text().toStdString();
        QStringList names;
        while (q.next())
            names << q.value(0).toString().toLower();
        names.sort();
        return names;
    }
    // The program's own work at a first connection on this machine now, in ms: the same connection
    // with nothing held and every key index to make (the look and the build, waiting for nobody),
    // as a whole and as its start records it. A bound on a start under another station's lock is
    // the program's promise for its waits plus this (on a busy machine both take longer alike).
    struct OwnWork {
        qint64 connectMs = 0;
        qint64 startMs = 0;
    };
    OwnWork OwnWorkNow()
    {
        Module_Common::RemoveConnection(QStringLiteral("upgrade"));
        Module_Common::ResetConnections();
        for (const QString& name : IndexNames()) {
            const QString dropped =
                Roads::RunElsewhere(GetParam(), file_, QStringLiteral("drop index if exists ") + name);
            EXPECT_TRUE(dropped.isEmpty()) << dropped.toStdString();
        }
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
        const OwnWork own{clock.elapsed(), Module_Common::LastKeyIndexStart().ms};
        EXPECT_EQ(Present(), All());
        return own;
    }
    static QStringList All()
    {
        QStringList names = IndexNames();
        for (QString& n : names)
            n = n.toLower();
        names.sort();
        return names;
    }

    QString file_;
};

TEST_P(KeyIndexUpgrade, AnEarlierDatabaseGetsThemAsTheProgramConnects)
{
    ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
    EXPECT_EQ(Present(), All());
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();
    EXPECT_FALSE(Module_Common::HasError());
}

TEST_P(KeyIndexUpgrade, ALockedDatabaseConnectsWithoutThemAndGetsThemLater)
{
    {
        // Another station writes to the rooms while this one connects.
        Roads::LockHolder other(GetParam(), file_,
                                GetParam() == Road::Odbc ? QStringLiteral("LOCK TABLE Room IN ROW EXCLUSIVE MODE")
                                                         : QString(),
                                60000);
        ASSERT_TRUE(other.WaitHeld());
        ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
        other.Release();
    }
    EXPECT_FALSE(Module_Common::HasError());
    EXPECT_FALSE(Present().contains(QStringLiteral("ix_key_room_roomno")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("were not all made, ") + IndexNames().join(QStringLiteral(", ")) +
                                     QStringLiteral(" missing (ix_key_Room_RoomNo: ")))
        << TodaysLog().toStdString();
    // The next run of the program makes them.
    Module_Common::RemoveConnection(QStringLiteral("upgrade"));
    Module_Common::ResetConnections();
    ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
    EXPECT_EQ(Present(), All());
}

// Another program holds the database against its readers (SQLite: BEGIN EXCLUSIVE, the catalogue
// unread; PostgreSQL: the rooms' table): the connection's own lock wait is 10 s, the indexes' look
// and build give up within their 2 s bound together, and the log tells what is missing.
TEST_P(KeyIndexUpgrade, AnExclusiveLockHoldsTheFirstConnectionNoLongerThanTheIndexesBound)
{
    const auto other = Roads::HoldAgainstReaders(GetParam(), file_, QStringLiteral("Room"), 60000);
    SchedTimes::HeldTimer clock; // (the time the thread stood ready while every processor was taken left out)
    clock.start();
    ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
    const qint64 took = clock.elapsed();
    other->Release();
    other->Join();
    EXPECT_FALSE(Module_Common::HasError());
    if (GetParam() == Road::Odbc)
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("were not all made, ") + IndexNames().join(QStringLiteral(", ")) +
                                         QStringLiteral(" missing (ix_key_Room_RoomNo: ")))
            << TodaysLog().toStdString();
    else
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("could not be looked for: database is locked")))
            << TodaysLog().toStdString();
    // Once the other program is done, a read on the connection answers at once.
    EXPECT_EQ(Present(), QStringList());
    // Within the indexes' bound of 2 s and the program's own work, far from the connection's own
    // wait of 10 s.
    const OwnWork own = OwnWorkNow();
    EXPECT_LT(took, TestSupport::Scaled(2000) + own.connectMs)
        << "the connection's own wait is 10 s; its own work with nothing held took " << own.connectMs << " ms";
}

// On the program's main thread the build runs on the station's worker: the main thread's events go
// on meanwhile and the wait notice says the database is being prepared (the rooms held by another
// station keep the build waiting until both were seen).
TEST_P(KeyIndexUpgrade, TheBuildRunsOffTheMainThreadWithItsNotice)
{
    std::atomic<bool> noticed{false};
    bool ticked = false;
    Module_Common::SetWaitNoticeHook([&noticed](int, Module_Common::StationWorkKind kind) {
        if (kind == Module_Common::StationWorkKind::Prepares)
            noticed = true;
        return std::function<void()>();
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticked] { ticked = true; });
    tick.start(0);
    {
        Roads::LockHolder other(GetParam(), file_,
                                GetParam() == Road::Odbc ? QStringLiteral("LOCK TABLE Room IN ROW EXCLUSIVE MODE")
                                                         : QString(),
                                1800, [&noticed](const Roads::LockHolder::Runner&) {
                                    for (int k = 0; k < 1500 && !noticed; ++k)
                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                });
        ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
        ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
    }
    Module_Common::SetWaitNoticeHook({});
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(noticed);
}

// A station of its own: this test program started again as another process (nothing of the
// test's process shared), which connects to the database the test names once told to go. Its
// driver is loaded and the database answering before it says it is ready, as a station already
// running when its operator logs in; it prints what its start recorded.
TEST(DISABLED_KeyIndexStation, StartsWhenTold)
{
    Module_Main::SetProgramFolder(qEnvironmentVariable("OLV_STATION_FOLDER"));
    const Module_Common::ConnectionLogin login{qEnvironmentVariable("OLV_STATION_ODBC") == QLatin1String("1"),
                                               qEnvironmentVariable("OLV_STATION_SOURCE"), QStringLiteral("olvtest"),
                                               QStringLiteral("olvtest"), 10};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(login.odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"),
                                                    QStringLiteral("ready"));
        db.setDatabaseName(login.source);
        ASSERT_TRUE(db.open(login.user, login.password)) << db.lastError().text().toStdString();
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("select 1")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ready"));
    std::cout << "station ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    const bool opened = Module_Common::OpenConnection(QStringLiteral("station"), login);
    const Module_Common::KeyIndexStart start = Module_Common::LastKeyIndexStart();
    std::cout << "station start ms " << start.ms << " failure [" << start.failure.toStdString() << "]" << std::endl;
    EXPECT_TRUE(opened) << Module_Common::CurrentError().description.toStdString();
    Module_Common::RemoveConnection(QStringLiteral("station"));
}

// Two stations start at once on a database made before the key indexes, each a process of its own
// (PostgreSQL: another station writes to the rooms until both wait, so that both come to the rooms'
// index together). Neither fails a statement nor logs anything, each start is within its bound,
// and the indexes are all there after.
TEST_P(KeyIndexUpgrade, TwoStationsStartingAtOnceMakeThemOnce)
{
    std::unique_ptr<Roads::LockHolder> other;
    if (GetParam() == Road::Odbc) {
        other = std::make_unique<Roads::LockHolder>(
            GetParam(), file_, QStringLiteral("LOCK TABLE Room IN ROW EXCLUSIVE MODE"), 0,
            [](const Roads::LockHolder::Runner& run) {
                QString waiting;
                for (int k = 0; k < 60000 && waiting.toInt() < 2; ++k) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    run(QStringLiteral("select count(*) from pg_locks where not granted and database = (select oid "
                                       "from pg_database where datname = current_database())"),
                        &waiting);
                }
            });
        ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
    }
    struct Station {
        QString folder;
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QString said;
    } stations[2];
    for (int k = 0; k < 2; ++k) {
        Station& station = stations[k];
        station.folder = Path(QStringLiteral("station%1").arg(k + 1));
        ASSERT_TRUE(QDir().mkpath(station.folder));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OLV_STATION_FOLDER"), station.folder);
        env.insert(QStringLiteral("OLV_STATION_ODBC"), GetParam() == Road::Odbc ? QStringLiteral("1") : QStringLiteral("0"));
        env.insert(QStringLiteral("OLV_STATION_SOURCE"), Roads::RoadSource(GetParam(), file_));
        station.process->setProcessEnvironment(env);
        station.process->setProcessChannelMode(QProcess::MergedChannels);
        station.process->start(QCoreApplication::applicationFilePath(),
                               {QStringLiteral("--gtest_filter=DISABLED_KeyIndexStation.*"),
                                QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(station.process->waitForStarted(60000));
    }
    for (Station& station : stations) {
        while (!station.said.contains(QLatin1String("station ready")) && station.process->state() == QProcess::Running)
            if (station.process->waitForReadyRead(60000))
                station.said += QString::fromLocal8Bit(station.process->readAll());
        ASSERT_TRUE(station.said.contains(QLatin1String("station ready"))) << station.said.toStdString();
    }
    for (Station& station : stations) {
        station.process->write("go\n");
        ASSERT_TRUE(station.process->waitForBytesWritten(60000)); // not held until the first has ended
    }
    static const QRegularExpression recorded(QStringLiteral("station start ms (-?\\d+) failure \\[([^\\]]*)\\]"));
    QList<qint64> starts;
    for (Station& station : stations) {
        ASSERT_TRUE(station.process->waitForFinished(120000));
        station.said += QString::fromLocal8Bit(station.process->readAll());
        EXPECT_EQ(station.process->exitCode(), 0) << station.said.toStdString();
        const QRegularExpressionMatch start = recorded.match(station.said);
        ASSERT_TRUE(start.hasMatch()) << station.said.toStdString();
        EXPECT_GE(start.captured(1).toLongLong(), 0) << station.said.toStdString();
        starts << start.captured(1).toLongLong();
        EXPECT_EQ(start.captured(2).toStdString(), "") << station.said.toStdString();
        QString logged;
        for (const QFileInfo& log : QDir(station.folder + QStringLiteral("/Log")).entryInfoList(QDir::Files)) {
            QFile file(log.filePath());
            if (file.open(QIODevice::ReadOnly))
                logged += QString::fromUtf8(file.readAll());
        }
        EXPECT_EQ(logged.toStdString(), "") << station.said.toStdString();
    }
    if (other) {
        other->Release();
        other->Join();
        EXPECT_EQ(other->Error().toStdString(), "");
    }
    ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
    EXPECT_EQ(Present(), All());
    // Each start within the bound of its waits, 2 s, and the program's own work of making them.
    const OwnWork own = OwnWorkNow();
    for (const qint64 ms : std::as_const(starts))
        EXPECT_LE(ms, TestSupport::Scaled(2000) + own.startMs) << "the build with nothing held took " << own.startMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyIndexUpgrade, Roads::Both(), Roads::Name);

// A read-only file connects and reads as before.
TEST_F(DbRoadFixture, KeyIndexesLeftOutOfAReadOnlyFile)
{
    SetUpRoad(false);
    const QString file = Path(QStringLiteral("VuviVedari.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rooms"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("create table Room (RoomNo text)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rooms"));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    if (QFile(file).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user writes to a read-only file";
    ASSERT_TRUE(Module_Common::OpenConnection(QStringLiteral("readonly"), false, file))
        << Module_Common::CurrentError().description.toStdString();
    EXPECT_FALSE(Module_Common::HasError());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("readonly"), false);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Room")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("were not all made, ix_key_Room_RoomNo missing (ix_key_Room_RoomNo: ")))
        << TodaysLog().toStdString();
    q = QSqlQuery();
    db = QSqlDatabase();
    Module_Common::RemoveConnection(QStringLiteral("readonly"));
}

} // namespace test_keyindexes
