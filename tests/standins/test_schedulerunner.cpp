// The stand-in's scheduler: which recurring schedules of tbPM are due, the scheduled job each
// raises into tbJobMasterSchedule, how NextRun and LastRun move on, all or nothing on a
// failure, and the control command that runs it.
#include "foundation/database.h"
#include "standins/callcenterserver.h"
#include "standins/schedulerunner.h"
#include "standins/sqlbatch.h"
#include "testsupport.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace test_schedulerunner {

using StandinSchedules::NextRunAfter;
using StandinSchedules::RaiseDueSchedules;

// A fixed time instead of the clock; the schedules in SetUp are placed just before, at and just
// after it.
const QDateTime kNow(QDate(2027, 3, 1), QTime(10, 0));

TEST(ScheduleInterval, EachIntervalMovesTheRunOn)
{
    // The 31st is chosen because many months lack it. One month on gives 28 February, as 2027 is
    // no leap year, three months on gives 30 April, and six months on gives 31 July again.
    const QDateTime run(QDate(2027, 1, 31), QTime(9, 0));
    // " weekly " shows that spaces around the name and its case do not matter. An unknown or empty
    // interval gives an invalid time, which callers have to check for.
    const struct {
        const char* interval;
        QDateTime next;
    } cases[] = {
        {"Daily", QDateTime(QDate(2027, 2, 1), QTime(9, 0))},
        {"Weekly", QDateTime(QDate(2027, 2, 7), QTime(9, 0))},
        {"BiWeekly", QDateTime(QDate(2027, 2, 14), QTime(9, 0))},
        {"Monthly", QDateTime(QDate(2027, 2, 28), QTime(9, 0))}, // the month's last day
        {"Quarterly", QDateTime(QDate(2027, 4, 30), QTime(9, 0))},
        {"HalfYearly", QDateTime(QDate(2027, 7, 31), QTime(9, 0))},
        {"Yearly", QDateTime(QDate(2028, 1, 31), QTime(9, 0))},
        {" weekly ", QDateTime(QDate(2027, 2, 7), QTime(9, 0))},
        {"Fortnightly", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextRunAfter(run, QString::fromLatin1(c.interval)), c.next) << c.interval;
    EXPECT_FALSE(NextRunAfter(QDateTime(), QStringLiteral("Daily")).isValid());
}

// Sets up seven schedules around kNow. Numbers 1, 5 and 6 are due; the others are too early (2),
// inactive (3), expired (4) or have an interval that is not known (7).
class ScheduleRunnerTest : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        dbFile_ = Path(QStringLiteral("hotel.db"));
        // The tests delete rows and even drop a table, so they work on a copy of the demo
        // database.
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(dbFile_));
        ASSERT_TRUE(Module_Common::OpenConnection(kConn, false, dbFile_));
        Exec("delete from tbPM");
        Exec("delete from tbJobMasterSchedule");
        // The counter holds the last number used, so the first job raised gets 701.
        Exec("update CounterJob set CounterNo = 700");
        // ID, job code, location type, location, status, interval, next run, expire
        Exec("insert into tbPM (ID,Category,JobCode,LocationType,Location,status,IntervalType,Interval,"
             "CommenceDate,NextRun,LastRun,Expire) values "
             "(1,'PM','3001',0,'1205',1,1,'Weekly','2027-02-28 09:00:00','2027-02-28 09:00:00',"
             "'2027-02-28 09:00:00','2027-12-31 00:00:00')," // due
             "(2,'PM','2001',0,'1201',1,1,'Daily','2027-03-01 10:00:01','2027-03-01 10:00:01',"
             "'2027-03-01 10:00:01','2027-12-31 00:00:00')," // a second early
             "(3,'PM','2002',0,'1202',2,1,'Daily','2027-02-01 09:00:00','2027-02-01 09:00:00',"
             "'2027-02-01 09:00:00','2027-12-31 00:00:00')," // inactive
             "(4,'PM','2003',0,'1203',1,1,'Daily','2027-01-01 09:00:00','2027-01-01 09:00:00',"
             "'2027-01-01 09:00:00','2027-03-01 10:00:00')," // expires now
             "(5,'PM','2003',1,'1L01',1,1,'Monthly','2027-01-31 08:00:00','2027-01-31 08:00:00',"
             "'2027-01-31 08:00:00','2028-01-01 00:00:00')," // due, behind
             "(6,'PM','1001',0,'1101',1,1,'Daily','2027-03-01 10:00:00','2027-03-01 10:00:00',"
             "'2027-03-01 10:00:00','2027-03-02 00:00:00')," // due now
             "(7,'PM','1002',0,'1102',1,1,'Never','2027-02-01 09:00:00','2027-02-01 09:00:00',"
             "'2027-02-01 09:00:00','2027-12-31 00:00:00')"); // no interval
    }
    void TearDown() override
    {
        // Every test opens its connection under the same name, so it has to be removed before the
        // next SetUp. It also goes before the base TearDown, as its database file is in the
        // program folder.
        Module_Common::RemoveConnection(kConn);
        ProgramFolderFixture::TearDown();
    }
    // The false means that a closed connection is not quietly reopened.
    QSqlDatabase Db() { return QSqlDatabase::database(kConn, false); }
    void Exec(const char* sql)
    {
        QSqlQuery q(Db());
        // ASSERT leaves only this function, not the caller. In a test body the following lines
        // still run, though the test counts as failed.
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
    }
    // Returns one text per row with the cells joined by "|". A null cell becomes empty text, so it
    // cannot be told from an empty string.
    QStringList Rows(const char* sql)
    {
        QStringList rows;
        QSqlQuery q(Db());
        EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.value(c).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Gives the number of jobs raised, or -1 when the run failed.
    int Raise(const QDateTime& now)
    {
        QSqlDatabase db = Db();
        return RaiseDueSchedules(db, now);
    }
    // NextRun and LastRun of every schedule, by ID.
    QStringList RunTimes()
    {
        // The first 19 characters are the date and time down to the second, as in "2027-02-28
        // 09:00:00", so a fraction stored after them does not disturb the comparison.
        return Rows("select ID, substr(NextRun,1,19), substr(LastRun,1,19) from tbPM order by ID");
    }

    static inline const QString kConn = QStringLiteral("schedule-runner-test");
    QString dbFile_;
};

TEST_F(ScheduleRunnerTest, RaisesTheDueSchedulesAndMovesThemOn)
{
    // Ordered by ID and counted from 0, so before[1] is schedule 2.
    const QStringList before = RunTimes();
    // Both limits are tested at the exact second: schedule 6 has NextRun equal to kNow and is due,
    // while schedule 4 has Expire equal to kNow and already counts as expired.
    EXPECT_EQ(Raise(kNow), 3);
    // The added date is the time the schedule was due, not the time of the run: job 702 carries 31
    // January although it is raised on 1 March. Schedule 5 has location type 1, so its job gets no
    // extension, CommonArea as guest code and the name of the place as guest; the room schedules
    // take these from the room.
    EXPECT_EQ(
        Rows("select nJobID, substr(dtAddedDate,1,19), sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, "
             "sJobType, sGuestName, sRemarks, sJobCode, nIsNew, sQty from tbJobMasterSchedule order by "
             "nJobID"),
        (QStringList{
            "701|2027-02-28 09:00:00|Scheduler|1|1205|51205|G20518|003|Wang Fang|1xIn-Room Dining Order "
            "|3001|1|1",
            "702|2027-01-31 08:00:00|Scheduler|1|1L01||CommonArea|002|Main Lobby|1x" +
                Rows("select JobDetail from tbJobInput where sJobCode = '2003'").value(0) + " |2003|1|1",
            "703|2027-03-01 10:00:00|Scheduler|1|1101|51101|" +
                Rows("select CustomerID from Room where RoomNo = '1101'").value(0) + "|001|" +
                Rows("select GuestName from Room where RoomNo = '1101'").value(0) + "|1x" +
                Rows("select JobDetail from tbJobInput where sJobCode = '1001'").value(0) + " |1001|1|1",
        }));
    // LastRun takes the old NextRun, and NextRun moves on by one interval from there, not from
    // now. Schedule 1 goes from 28 February to 7 March; schedule 5 goes from 31 January to 28
    // February, which is still in the past.
    EXPECT_EQ(RunTimes(),
              (QStringList{
                  "1|2027-03-07 09:00:00|2027-02-28 09:00:00",
                  before[1], // not yet due
                  before[2], // inactive
                  before[3], // expired
                  "5|2027-02-28 08:00:00|2027-01-31 08:00:00", "6|2027-03-02 10:00:00|2027-03-01 10:00:00",
                  before[6], // unknown interval: left alone
              }));
    // Three jobs were raised, so 700 has become 703; the skipped schedules use up no number.
    EXPECT_EQ(Rows("select CounterNo from CounterJob"), QStringList{"703"});
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("schedule 7 has an unknown interval")));

    // A schedule an interval behind is raised once per run until it catches up.
    EXPECT_EQ(Raise(kNow), 1);
    // The month is added to the stored 28 February, so the run lands on 28 March and does not
    // return to the 31st. That is after kNow, so the next run raises nothing.
    EXPECT_EQ(RunTimes().value(4), QStringLiteral("5|2027-03-28 08:00:00|2027-02-28 08:00:00"));
    EXPECT_EQ(Raise(kNow), 0);
    // Three jobs from the first run, one from the second and none from the third.
    EXPECT_EQ(Rows("select count(*) from tbJobMasterSchedule"), QStringList{"4"});
}

TEST_F(ScheduleRunnerTest, AFailureWritesNothing)
{
    const QStringList before = RunTimes();
    // Without its target table the insert of the first due job has to fail. Run times and counter
    // must then be as before, or a later run would miss a schedule or leave a gap in the job
    // numbers.
    Exec("drop table tbJobMasterSchedule");
    EXPECT_EQ(Raise(kNow), -1);
    EXPECT_EQ(RunTimes(), before);
    EXPECT_EQ(Rows("select CounterNo from CounterJob"), QStringList{"700"});
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("RaiseDueSchedules : ")));
}

TEST_F(ScheduleRunnerTest, ControlCommandRunsTheSchedulesWhenTheServerHasARunner)
{
    CallCenterServer server(StandinDb::OpenSqliteExecutor(dbFile_));
    // An empty answer means that the command was refused; the server needs a runner before it can
    // accept this one.
    EXPECT_TRUE(server.RunControlCommand({QStringLiteral("run-schedules")}).isEmpty()); // no runner

    StandinSchedules::ScheduleRunner runner = StandinSchedules::OpenScheduleRunner(false, dbFile_);
    ASSERT_TRUE(runner);
    // The server calls its runner without a time, so the lambda supplies kNow. It captures the
    // runner by copy and does not depend on the local variable.
    server.SetScheduleRunner([runner] { return runner(kNow); });
    // The same counts as in the direct calls: 3 for the due schedules, then 1 for schedule 5,
    // which is still behind. Progress is kept in the database between the commands.
    EXPECT_EQ(server.RunControlCommand({QStringLiteral("run-schedules")}), QStringLiteral("OK 3"));
    EXPECT_EQ(server.RunControlCommand({QStringLiteral("run-schedules")}), QStringLiteral("OK 1"));
    // The command takes no arguments, so an extra word gets it refused.
    EXPECT_TRUE(server.RunControlCommand({QStringLiteral("run-schedules"), QStringLiteral("x")}).isEmpty());
    EXPECT_TRUE(server.LogLines().join('\n').contains(QStringLiteral("run schedules: 3 job(s) raised")));
}

} // namespace test_schedulerunner
