// Two runs of the stand-in's scheduler at the same moment, each on a connection of its own (two
// server processes, or a run of the timer beside one asked for): a due schedule gives one
// scheduled job, not two, and moves on once. The runs are put in the order that would raise it
// twice: the first stops once it has read the schedules until the second has read them too, or
// waits on the first one's lock; on both database roads.
#include "demohotelroad.h"

#include "standins/schedulerunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace e2e_scheduleruns {

using StandinSchedules::RunStep;

const QDateTime kNow(QDate(2027, 3, 1), QTime(10, 0));
constexpr std::chrono::seconds kBound(60);

class ScheduleRuns : public DemoHotelRoad {
protected:
    void SetUp() override
    {
        DemoHotelRoad::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // One weekly schedule, due since yesterday.
        const QString setUp = Db().Run(QStringLiteral(
            "delete from tbPM;\n"
            "delete from tbJobMasterSchedule;\n"
            "update CounterJob set CounterNo = 700;\n"
            "insert into tbPM (ID,Category,JobCode,LocationType,Location,status,IntervalType,Interval,"
            "CommenceDate,NextRun,LastRun,Expire) values (1,'PM','3001',0,'1205',1,1,'Weekly',"
            "'2027-02-28 09:00:00','2027-02-28 09:00:00','2027-02-21 09:00:00','2027-12-31 00:00:00');\n"));
        ASSERT_TRUE(setUp.isEmpty()) << setUp.toStdString();
    }
    void TearDown() override
    {
        StandinSchedules::SetRunHook(nullptr);
        DemoHotelRoad::TearDown();
    }
    // Sessions of this test's database waiting for a lock another holds.
    int LockWaits() const
    {
        return Value(QStringLiteral("select count(*) from pg_locks l join pg_database d on d.oid = l.database "
                                    "where not l.granted and d.datname = current_database()"))
            .toInt();
    }
};

TEST_P(ScheduleRuns, TwoRunsAtTheSameMomentRaiseADueScheduleOnce)
{
    std::mutex m;
    std::condition_variable cv;
    std::set<std::thread::id> read;
    std::set<std::thread::id> begun;
    std::set<std::thread::id> done;
    std::thread::id firstReader;
    bool released = false;
    QString hookError;
    StandinSchedules::SetRunHook([&](RunStep step) {
        std::unique_lock lock(m);
        const std::thread::id me = std::this_thread::get_id();
        if (step == RunStep::Read) {
            read.insert(me);
            cv.notify_all();
            if (firstReader != std::thread::id())
                return;
            // The first run to have read the schedules goes on only once the other has read them
            // too or waits for it.
            firstReader = me;
            if (!cv.wait_for(lock, kBound, [&] { return released; }))
                hookError = QStringLiteral("the first run was never let go on");
            return;
        }
        begun.insert(me);
        cv.notify_all();
        // A second run that read the schedules before its transaction began writes them only once
        // the first run has ended: the order in which a schedule read outside it is raised twice.
        if (me != firstReader && read.count(me) != 0 &&
            !cv.wait_for(lock, kBound, [&] { return done.count(firstReader) != 0; }))
            hookError = QStringLiteral("the first run never ended");
    });

    const QString source = Roads::RoadSource(GetParam(), dbFile_);
    const bool odbc = Odbc();
    std::promise<void> start;
    const std::shared_future<void> go = start.get_future().share();
    // Each run on a connection of its own, opened on its own thread.
    const auto run = [&, odbc, source, go]() {
        QString error;
        StandinSchedules::ScheduleRunner runner = StandinSchedules::OpenScheduleRunner(odbc, source, &error);
        int raised = -2;
        if (runner) {
            go.wait();
            raised = runner(kNow);
        }
        {
            std::lock_guard lock(m);
            done.insert(std::this_thread::get_id());
        }
        cv.notify_all();
        return std::make_pair(raised, error);
    };
    std::future<std::pair<int, QString>> one = std::async(std::launch::async, run);
    std::future<std::pair<int, QString>> two = std::async(std::launch::async, run);
    start.set_value();

    // Until both runs have read the schedules, or the second waits for the first one's lock (on
    // PostgreSQL a lock not granted; on SQLite the second run's transaction cannot begin while
    // the first one's holds the write lock), or a run has ended early.
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        bool bothBegun = false;
        {
            std::unique_lock lock(m);
            ready = read.size() == 2 || !done.empty();
            bothBegun = begun.size() == 2;
            if (!ready && !bothBegun)
                cv.wait_for(lock, std::chrono::milliseconds(20));
        }
        if (!ready && bothBegun)
            ready = !odbc || LockWaits() > 0;
    }
    {
        std::lock_guard lock(m);
        released = true;
    }
    cv.notify_all();
    EXPECT_TRUE(ready) << "the two runs never met";

    const auto [raisedOne, errorOne] = one.get();
    const auto [raisedTwo, errorTwo] = two.get();
    StandinSchedules::SetRunHook(nullptr);
    EXPECT_EQ(hookError, QString());
    ASSERT_GE(raisedOne, 0) << errorOne.toStdString();
    ASSERT_GE(raisedTwo, 0) << errorTwo.toStdString();
    EXPECT_EQ(raisedOne + raisedTwo, 1) << "one run raised the schedule, the other found it raised";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbJobMasterSchedule")), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("select CounterNo from CounterJob")), QStringLiteral("701"));
    EXPECT_EQ(Value(QStringLiteral("select NextRun from tbPM where ID = 1")), QStringLiteral("2027-03-07 09:00:00"));
}

// A schedule's room, common area and job code are found however their rows store them (with
// blanks around them, in other letters): the job raised carries the room's extension and guest,
// the area's name and the code's description.
TEST_P(ScheduleRuns, AScheduleFindsItsRoomAreaAndCodeHoweverTheyAreStored)
{
    const struct {
        const char* name;
        const char* stored; // the rows as another station stored them
        const char* raised; // the job raised: sRoomNo|sExtNo|sGuestCode|sGuestName|sRemarks
    } cases[] = {
        {"a room and a code with blanks around them",
         "update Room set RoomNo = ' 1205 ' where RoomNo = '1205';\n"
         "update tbJobInput set sJobCode = '3001 ' where sJobCode = '3001';\n",
         "1205|51205|G20518|Wang Fang|1xIn-Room Dining Order "},
        {"a common area in other letters with blanks around it",
         "update tbPM set LocationType = 1, Location = '1l01';\n"
         "update tbLocation set LocationID = ' 1L01 ' where LocationID = '1L01';\n",
         "1l01||CommonArea|Main Lobby|1xIn-Room Dining Order "},
    };
    const QString source = Roads::RoadSource(GetParam(), dbFile_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = Db().Run(QString::fromUtf8(c.stored));
        ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
        QString error;
        StandinSchedules::ScheduleRunner runner = StandinSchedules::OpenScheduleRunner(Odbc(), source, &error);
        ASSERT_TRUE(runner) << error.toStdString();
        EXPECT_EQ(runner(kNow), 1);
        EXPECT_EQ(Db().Rows(QStringLiteral("select sRoomNo,sExtNo,sGuestCode,sGuestName,sRemarks from "
                                           "tbJobMasterSchedule")),
                  QStringList{QString::fromUtf8(c.raised)});
        // Due again for the next case.
        const QString again = Db().Run(QStringLiteral("delete from tbJobMasterSchedule;\n"
                                                      "update tbPM set NextRun = '2027-02-28 09:00:00';\n"));
        ASSERT_TRUE(again.isEmpty()) << again.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ScheduleRuns, Roads::Both(), Roads::Name);

} // namespace e2e_scheduleruns
