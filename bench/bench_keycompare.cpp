// The key compare at a large hotel's sizes, on both roads: every look-up and join of a key
// compares it trimmed and without letter case, "upper(ltrim(rtrim(col))) = upper(N'v')", which
// must cost no more than the plain compare "col = N'v'" (and "a.col = b.col") the statements were
// written with before. The hotel: 5,000 rooms, 5,000 duty-roster rows for the day (five
// supervisors with 500 rooms each on the first half, fifty attendants with 100 rooms each),
// 20,000 room call paths (four job types a room), 5,000 paths by job code, 20,000 open jobs and
// the paths by floor, job code and location, diverts and speed dials around them.
//
// Each benchmark times one of the program's statements (its own builders' text, through the
// database layer and its dialect bridge) against its plain-compare form in the same run,
// alternately, and must read (or change) the same rows with both:
//   SupervisorRoomList  the roster's supervisor room list, the 2,500 rooms not yet supervised
//   SupervisorRooms     one supervisor's 500 rooms (the assigned list)
//   AttendantRooms      one attendant's 100 rooms (the assigned list)
//   RosterSave          a supervisor's roster save of 500 rooms: one transaction of 500 updates
//   NewJobCallPath      the call path of one new job: by room and job type, by room and job
//                       code, by job code, by location, by floor, and the runner's divert
//   RoomLookup          the job entry's room look-up
//   SpeedDialRecall     the ad-hoc window's speed-dial recall
//   MemberDelete        the paging directory's update of a pager's number: the old pager's members
//                       deleted in the 100 groups that hold the new one too (10,000 members in
//                       1,000 groups; rolled back after each run)
//   GroupsHoldingBoth   the groups its box names beforehand
//   BatchDuplicates     the batch create's check for the 5,000 rooms that have a job type's path
// and at a year of roster (.../Year: 365 days of 5,000 roster rows, nothing ever deleted) the four
// roster cases again. Counters: now_ms and plain_ms (medians), ratio, and the goal beside them
// (goal_ratio, goal_ms, and goal_under_ms for a year's roster reads). Goal: now within 1.5 times
// plain, or under 20 ms; at a year's roster each read also under 100 ms; the member delete and its
// two reads within 1.5 times plain or under 50 ms. A miss says GOAL MISSED and the program exits 2.
// On SQLite each read's plan must also search by a key index (ix_key_...) where it looks a key up,
// else GOAL MISSED.
// Without OLV_PG_PORT the ODBC cases fail: pick the embedded ones with --benchmark_filter=SQLite.
#include "benchmain.h"
#include "pgroad.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/pgcompat.h"
#include "foundation/recordset.h"
#include "foundation/sqldialect.h"
#include "housekeeping/housekeepingstatements.h"
#include "jobentry/newjobrules.h"
#include "messaging/adhocstatements.h"
#include "routingconfig/callpathstatements.h"
#include "routingconfig/routingstatements.h"
#include "serverlink/querystatements.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kRooms = 5000;
constexpr int kSupervisors = 5;    // 500 rooms each, the first half of the rooms
constexpr int kAttendants = 50;    // 100 rooms each
constexpr int kJobTypes = 4;       // room call paths: 20,000
constexpr int kOpenJobs = 20000;
constexpr int kFloors = 50;
constexpr int kCodes = 40;
constexpr int kGroups = 1000;      // 10 members each: 10,000 group members
constexpr int kRosterDays = 365;   // a year of roster
constexpr double kGoalRatio = 1.5;
constexpr double kGoalMs = 20.0;
constexpr double kGoalMembersMs = 50.0;   // the directory's member statements
constexpr double kGoalYearReadMs = 100.0; // each roster read at a year's size

const QDate kDay(2026, 12, 16);

QString Room(int k) { return QString::number(10001 + k); }
QString Floor(int k) { return QStringLiteral("F%1").arg(k % kFloors); }
QString Supervisor(int k) { return QStringLiteral("S%1").arg(k); }
QString Attendant(int k) { return QStringLiteral("M%1").arg(k); }
QString Code(int k) { return QString::number(1001 + (k % 9) * 1000 + k / 9); } // 1001, 2001 ... 9001, 1002 ...

// The statements' plain-compare form: each key compare "upper(ltrim(rtrim(x))) = upper(N'v')"
// as "x = N'v'", a join's as "a = b", a list's "upper(N'v')" as "N'v'".
QString PlainForm(const QString& sql)
{
    static const QRegularExpression key(QStringLiteral("upper\\(ltrim\\(rtrim\\(((?:[^()]|\\([^()]*\\))+)\\)\\)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression value(QStringLiteral("upper\\((N?'(?:[^']|'')*')\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(key, QStringLiteral("\\1"));
    out.replace(value, QStringLiteral("\\1"));
    return out;
}

struct Hotel {
    QTemporaryDir dir;
    QString file;
    QString why; // why the hotel could not be made
};

bool Run(QSqlQuery& q, const QString& sql, QString& why)
{
    if (!q.exec(sql) && why.isEmpty())
        why = sql.left(200) + QStringLiteral(" : ") + q.lastError().text();
    return why.isEmpty();
}

// The hotel in an SQLite file made from the schema.
QString MakeHotel(const QString& file)
{
    QString why;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench.make"));
        db.setDatabaseName(file);
        if (!db.open())
            return db.lastError().text();
        QFile schema(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            return QStringLiteral("no db/schema-sqlite.sql");
        QString err;
        if (!Module_Common::RunSqlScript(db, QString::fromUtf8(schema.readAll()), err))
            return err;
        QSqlQuery q(db);
        db.transaction();
        auto rows = [&](const QString& head, int count, const std::function<QString(int)>& values) {
            for (int k = 0; k < count && why.isEmpty(); k += 500) {
                QStringList part;
                for (int j = k; j < std::min(count, k + 500); ++j)
                    part << QLatin1Char('(') + values(j) + QLatin1Char(')');
                Run(q, head + QStringLiteral(" values ") + part.join(QLatin1Char(',')), why);
            }
        };
        const QString day = QStringLiteral("'") + kDay.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'");
        rows(QStringLiteral("insert into Room (RoomNo, ExtNo, GuestName, GroupID, BlockNo, VIP)"), kRooms, [](int k) {
            return QStringLiteral("'%1','%1','Guest %1','Guest','%2','V%3'").arg(Room(k)).arg(1 + k % 2).arg(k % 3);
        });
        rows(QStringLiteral("insert into tbVIP (VIP, VIPDesc)"), 3, [](int k) { return QStringLiteral("'V%1','VIP %1'").arg(k); });
        rows(QStringLiteral("insert into tbDutyRoster (roomNumber, status, maid, supervisor, workDate, priority)"), kRooms,
             [&](int k) {
                 const QString sup = k < kRooms / 2 ? Supervisor(k / (kRooms / 2 / kSupervisors)) : QString();
                 return QStringLiteral("'%1','2','%2','%3',%4,%5")
                     .arg(Room(k), Attendant(k / (kRooms / kAttendants)), sup, day)
                     .arg(10 * (1 + k % 100));
             });
        rows(QStringLiteral("insert into tbRoomEscalationDetail (sRoom, sJobType, nLevel, dtStartTime, dtEndTime, sPath)"),
             kRooms * kJobTypes, [](int k) {
                 return QStringLiteral("'%1','00%2',0,'000000','235959','P%2'").arg(Room(k / kJobTypes)).arg(1 + k % kJobTypes);
             });
        rows(QStringLiteral("insert into tbRoomEscalationDetailByJob (sRoom, sJobCode, nLevel, dtStartTime, dtEndTime, sPath)"),
             kRooms, [](int k) { return QStringLiteral("'%1','3001',0,'000000','235959','P3'").arg(Room(k)); });
        rows(QStringLiteral("insert into tbCallPath (sPath, nLevel, sPagerNo, dtStartTime, dtEndTime)"), 9 * 3, [](int k) {
            static const char* const shifts[][2] = {{"000000", "075959"}, {"080000", "155959"}, {"160000", "235959"}};
            return QStringLiteral("'P%1',%2,'%3','%4','%5'")
                .arg(1 + k / 3)
                .arg(0)
                .arg(3000 + k)
                .arg(QLatin1String(shifts[k % 3][0]), QLatin1String(shifts[k % 3][1]));
        });
        rows(QStringLiteral("insert into tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty)"), 200, [](int k) {
            return QStringLiteral("'%1','60-%1','Runner %1','1'").arg(3000 + k);
        });
        rows(QStringLiteral("insert into tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo)"), 50,
             [](int k) { return QStringLiteral("'%1','60-%1','%2','60-%2'").arg(3000 + k).arg(3100 + k); });
        rows(QStringLiteral("insert into tbEscalationByJobcode (sJobCode, sPath, sSite)"), 9 * kCodes,
             [](int k) { return QStringLiteral("'%1','P%2','1'").arg(Code(k)).arg(1 + k % 9); });
        rows(QStringLiteral("insert into tbJobExpireLocation (sPath, sJobType, sFloor, sSite)"), 2 * kFloors * 9,
             [](int k) { return QStringLiteral("'P%1','00%1','%2','%3'").arg(1 + k % 9).arg(Floor(k / 9)).arg(1 + k / (kFloors * 9)); });
        rows(QStringLiteral("insert into tbJobExpireLocationByRoom (sPath, sFloor, sJobCode)"), kFloors * kCodes,
             [](int k) { return QStringLiteral("'P%1','%2','%3'").arg(1 + k % 9).arg(Floor(k)).arg(Code(k / kFloors)); });
        rows(QStringLiteral("insert into tbEmergency (code, sMessage, sProperty, sPageGroup)"), 200,
             [](int k) { return QStringLiteral("'%1','Message %1','%2','_HT Housekeeping'").arg(100 + k).arg(1 + k % 2); });
        rows(QStringLiteral("insert into tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sJobType, sJobCode)"),
             kOpenJobs, [&](int k) {
                 return QStringLiteral("%1,%2,'operator',0,'%3','00%4','%5'")
                     .arg(100000 + k)
                     .arg(day, Room(k % kRooms))
                     .arg(1 + k % 9)
                     .arg(Code(k % (9 * kCodes)));
             });
        // Every tenth group holds pagers 3000 and 3001 both, every tenth from the fifth 3000 alone;
        // the others ten of pagers 3002-3199.
        rows(QStringLiteral("insert into tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo)"), kGroups * 10, [](int k) {
            const int group = k / 10, member = k % 10;
            int pager = 3002 + (group * 7 + member * 13) % 198;
            if (group % 10 == 0 && member < 2)
                pager = 3000 + member;
            else if (group % 10 == 5 && member == 0)
                pager = 3000;
            return QStringLiteral("'G%1','60-%2','%2'").arg(group).arg(pager);
        });
        if (why.isEmpty() && !db.commit())
            why = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench.make"));
    return why;
}

Hotel& HotelFile()
{
    static Hotel hotel;
    static bool made = false;
    if (!made) {
        made = true;
        hotel.file = hotel.dir.filePath(QStringLiteral("VuviVedari.db"));
        hotel.why = MakeHotel(hotel.file);
    }
    return hotel;
}

enum class Road { SQLite, Odbc };
// The hotel of one day's roster, or of a year's.
enum class Roster { Day, Year };

QString ConnectionName(Road road, Roster roster)
{
    return QStringLiteral("bench.") + (road == Road::Odbc ? QStringLiteral("odbc") : QStringLiteral("sqlite")) +
           (roster == Roster::Year ? QStringLiteral(".year") : QString());
}

QSqlDatabase Db(Road road, Roster roster)
{
    return QSqlDatabase::database(ConnectionName(road, roster), false);
}

// The roster of the other 364 days before kDay, each as that day's: made on the road's own
// database by one statement (1,820,000 rows), with its statistics.
QString GrowYear(Road road)
{
    QSqlQuery q(Db(road, Roster::Year));
    QString why;
    const QString columns = QStringLiteral("roomNumber, status, maid, supervisor, workDate, priority");
    if (road == Road::Odbc)
        Run(q,
            QStringLiteral("insert into tbDutyRoster (%1) select roomNumber, status, maid, supervisor, "
                           "workDate - d * interval '1 day', priority from tbDutyRoster, generate_series(1, %2) d")
                .arg(columns)
                .arg(kRosterDays - 1),
            why);
    else
        Run(q,
            QStringLiteral("with recursive d(n) as (select 1 union all select n + 1 from d where n < %2) "
                           "insert into tbDutyRoster (%1) select roomNumber, status, maid, supervisor, "
                           "datetime(workDate, '-' || n || ' days'), priority from tbDutyRoster, d")
                .arg(columns)
                .arg(kRosterDays - 1),
            why);
    return why;
}

// The road's connection to the hotel of a day's or a year's roster, opened once: "" or why not.
// The year's hotel on SQLite is a copy of the day's file; on PostgreSQL the day's database grown
// (the day's cases are registered, and run, before it).
QString Connect(Road road, Roster roster)
{
    static QString why[2][2];
    static bool opened[2][2] = {{false, false}, {false, false}};
    const int r = int(road), y = int(roster);
    if (opened[r][y])
        return why[r][y];
    opened[r][y] = true;
    Hotel& hotel = HotelFile();
    if (!hotel.why.isEmpty())
        return why[r][y] = hotel.why;
    QString source = road == Road::Odbc ? QStringLiteral("VuviVedari") : hotel.file;
    if (road == Road::Odbc) {
        if (roster == Roster::Year) {
            // The year's rows go on the day's database: its connection first.
            why[r][y] = Connect(road, Roster::Day);
            if (!why[r][y].isEmpty())
                return why[r][y];
        } else {
            why[r][y] = BenchPg::CopyToPostgres(hotel.file);
            if (!why[r][y].isEmpty())
                return why[r][y];
        }
    } else if (roster == Roster::Year) {
        source = hotel.dir.filePath(QStringLiteral("Year.db"));
        if (!QFile::copy(hotel.file, source))
            return why[r][y] = QStringLiteral("the hotel's file could not be copied");
    }
    const Module_Common::ConnectionLogin login{road == Road::Odbc, source, QStringLiteral("olvtest"),
                                               QStringLiteral("olvtest"), 30};
    if (!Module_Common::OpenConnection(ConnectionName(road, roster), login))
        return why[r][y] = Module_Common::CurrentError().description;
    if (roster == Roster::Year) {
        why[r][y] = GrowYear(road);
        if (!why[r][y].isEmpty())
            return why[r][y];
    }
    QSqlQuery(Db(road, roster)).exec(QStringLiteral("ANALYZE")); // as a database in use has its statistics
    return why[r][y];
}

// How a benchmark's statements run: reads, changes committed, or changes rolled back (each run
// finds the same rows).
enum class Mode { Read, Write, WriteUndone };

// Runs the statements (one transaction when they change), the rows of the last read or the rows
// changed added to rows; the time taken in ms, or -1 with why.
double Time(QSqlDatabase db, const QStringList& statements, Mode mode, int& rows, QString& why)
{
    const bool write = mode != Mode::Read;
    QElapsedTimer timer;
    timer.start();
    if (write && !Module_Common::BeginWriteTransaction(db, why))
        return -1;
    rows = 0;
    for (const QString& sql : statements) {
        Module_Common::Recordset rs;
        int changed = 0;
        if (!Module_Common::ExecCounted(db, sql, changed, why, write ? nullptr : &rs)) {
            if (write)
                db.rollback();
            why = sql.left(300) + QStringLiteral(" : ") + why;
            return -1;
        }
        rows += write ? changed : rs.RecordCount();
    }
    if (mode == Mode::WriteUndone) {
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!db.rollback()) {
            why = db.lastError().text();
            return -1;
        }
        return ms;
    }
    if (write && !db.commit()) {
        why = db.lastError().text();
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// On SQLite: whether every read looks its key up by a key index.
QString PlanWithoutKeyIndex(QSqlDatabase db, const QStringList& statements)
{
    for (const QString& sql : statements) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + SqlDialect::Translate(sql, SqlDialect::Target::SQLite)))
            return q.lastError().text();
        QStringList plan;
        while (q.next())
            plan << q.value(3).toString();
        if (!plan.join(QLatin1Char(' ')).contains(QLatin1String("ix_key_")))
            return sql.left(60) + QStringLiteral("...: ") + plan.join(QStringLiteral("; "));
    }
    return QString();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A benchmark's goal: within ratio times the plain form or under ms; and, when underMs > 0, under
// underMs whatever the plain form takes.
struct Goal {
    double ratio = kGoalRatio;
    double ms = kGoalMs;
    double underMs = 0;
};

// Times the statements and their plain form alternately (expectedRows -1: as many as the plain
// form reads, and some): at most nine rounds, fewer once the
// statements have taken ten seconds (a miss by far is told as soon).
void Compare(benchmark::State& state, Road road, Roster roster, const QStringList& statements, Mode mode,
             int expectedRows, Goal goal = {})
{
    const QString why = Connect(road, roster);
    if (!why.isEmpty()) {
        state.SkipWithError(why.toStdString().c_str());
        return;
    }
    QStringList plain;
    for (const QString& sql : statements)
        plain << PlainForm(sql);
    if (plain == statements) {
        state.SkipWithError("the statements hold no key compare");
        return;
    }
    QSqlDatabase db = Db(road, roster);
    std::vector<double> now, before;
    double spent = 0;
    for (auto _ : state) {
        for (int round = 0; round < 9 && spent < 10000; ++round) {
            QString err;
            int rowsNow = 0, rowsPlain = 0;
            const double p = Time(db, plain, mode, rowsPlain, err);
            const double n = p < 0 ? -1 : Time(db, statements, mode, rowsNow, err);
            if (n < 0) {
                state.SkipWithError(err.toStdString().c_str());
                return;
            }
            if (rowsNow != rowsPlain || rowsNow <= 0 || (expectedRows >= 0 && rowsNow != expectedRows)) {
                state.SkipWithError(QStringLiteral("%1 rows, %2 in the plain form; %3 expected")
                                        .arg(rowsNow)
                                        .arg(rowsPlain)
                                        .arg(expectedRows)
                                        .toStdString().c_str());
                return;
            }
            now.push_back(n);
            before.push_back(p);
            spent += n;
        }
    }
    const double n = Median(now), p = Median(before);
    state.counters["now_ms"] = n;
    state.counters["plain_ms"] = p;
    state.counters["ratio"] = p > 0 ? n / p : 0;
    state.counters["goal_ratio"] = goal.ratio;
    state.counters["goal_ms"] = goal.ms;
    if (goal.underMs > 0)
        state.counters["goal_under_ms"] = goal.underMs;
    QString missed;
    if (n > goal.ms && n > goal.ratio * p)
        missed = QStringLiteral("%1 ms, %2x the plain compare's %3 ms (goal: %4x or %5 ms)")
                     .arg(n, 0, 'f', 1)
                     .arg(n / p, 0, 'f', 1)
                     .arg(p, 0, 'f', 1)
                     .arg(goal.ratio)
                     .arg(goal.ms);
    if (goal.underMs > 0 && n > goal.underMs)
        missed += (missed.isEmpty() ? QString() : QStringLiteral("; ")) +
                  QStringLiteral("%1 ms (goal: under %2 ms)").arg(n, 0, 'f', 1).arg(goal.underMs);
    if (road == Road::SQLite && mode == Mode::Read) {
        const QString plan = PlanWithoutKeyIndex(db, statements);
        if (!plan.isEmpty())
            missed += (missed.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("no key index in the plan of ") + plan;
    }
    if (!missed.isEmpty())
        BenchMain::MissedGoal(state, missed.toStdString());
}

QStringList SupervisedRooms()
{
    QStringList taken;
    for (int k = 0; k < kRooms / 2; ++k)
        taken << Room(k);
    return taken;
}

// A year's roster reads: under 100 ms too.
Goal RosterGoal(Roster roster)
{
    Goal goal;
    if (roster == Roster::Year)
        goal.underMs = kGoalYearReadMs;
    return goal;
}

void BM_SupervisorRoomList(benchmark::State& state, Road road, Roster roster)
{
    Compare(state, road, roster,
            {Housekeeping::RoomListSql(Housekeeping::RosterMode::Supervisor, kDay, SupervisedRooms(), 0)}, Mode::Read,
            kRooms / 2, RosterGoal(roster));
}

void BM_SupervisorRooms(benchmark::State& state, Road road, Roster roster)
{
    Compare(state, road, roster, {Housekeeping::AssignedListSql2(kDay, Supervisor(3))}, Mode::Read,
            kRooms / 2 / kSupervisors, RosterGoal(roster));
}

void BM_AttendantRooms(benchmark::State& state, Road road, Roster roster)
{
    Compare(state, road, roster, {Housekeeping::AssignedListSql(Housekeeping::RosterMode::RA, kDay, Attendant(7))},
            Mode::Read, kRooms / kAttendants, RosterGoal(roster));
}

void BM_RosterSave(benchmark::State& state, Road road, Roster roster)
{
    // Supervisor S1 saves its 500 rooms: 500 updates, each round the same.
    QList<Housekeeping::RosterRow> rows;
    for (int k = 0; k < kRooms / 2 / kSupervisors; ++k)
        rows << Housekeeping::RosterRow{Room(kRooms / 2 / kSupervisors + k), QString(), QString(), QString()};
    Compare(state, road, roster,
            Housekeeping::RosterSaveStatements(Housekeeping::RosterMode::Supervisor, kDay, Supervisor(1), rows, {}, {}),
            Mode::Write, 500);
}

void BM_NewJobCallPath(benchmark::State& state, Road road, Roster roster)
{
    const QString room = Room(2345), code = Code(20), floor = Floor(7), time = QStringLiteral("093000");
    Compare(state, road, roster,
            {QueryStatements::RoomByJobType(code, room, time), QueryStatements::RoomByJobCode(QStringLiteral("3001"), room, time),
             QueryStatements::JobCodePath(code, std::nullopt, time), QueryStatements::LocationByKey(floor, time),
             QueryStatements::LocationByCodeAndFloor(code, floor, time),
             QueryStatements::FloorPath(code, floor, std::nullopt, time), QueryStatements::Divert(QStringLiteral("3021"))},
            Mode::Read, -1);
}

void BM_RoomLookup(benchmark::State& state, Road road, Roster roster)
{
    Compare(state, road, roster, {NewJobRules::RoomLookupSql(Room(4321), QStringLiteral("2"))}, Mode::Read, 1);
}

void BM_SpeedDialRecall(benchmark::State& state, Road road, Roster roster)
{
    Compare(state, road, roster, {AdhocStatements::SpeedDialSql(QStringLiteral("250"), QStringLiteral("1"))}, Mode::Read, 1);
}

// The directory's update of pager 3000 to 3001: the old pager's members where the new one is
// already (the groups of every tenth), the statement the update runs for them.
void BM_MemberDelete(benchmark::State& state, Road road, Roster roster)
{
    const QStringList update = RoutingStatements::DirectoryUpdate(
        RoutingStatements::DirectoryEntry{QStringLiteral("3001"), QStringLiteral("60-3001"), QStringLiteral("Runner"),
                                          QStringLiteral("1"), QString()},
        QStringLiteral("1"), QStringLiteral("3000"), QStringLiteral("60-3000"));
    const QStringList deletes = update.filter(QRegularExpression(QStringLiteral("^Delete From tbPagingGroupDetail ")));
    if (deletes.size() != 1) {
        state.SkipWithError("the directory's update deletes no member");
        return;
    }
    Compare(state, road, roster, deletes, Mode::WriteUndone, kGroups / 10, Goal{kGoalRatio, kGoalMembersMs});
}

void BM_GroupsHoldingBoth(benchmark::State& state, Road road, Roster roster)
{
    Compare(state, road, roster, {RoutingStatements::GroupsHoldingBothSql(QStringLiteral("3000"), QStringLiteral("3001"))},
            Mode::Read, kGroups / 10, Goal{kGoalRatio, kGoalMembersMs});
}

void BM_BatchDuplicates(benchmark::State& state, Road road, Roster roster)
{
    Compare(state, road, roster,
            {CallPathStatements::BatchDuplicatesSql(CallPathStatements::BatchRow{
                QStringLiteral("002"), QStringLiteral("0"), QStringLiteral("000000"), QStringLiteral("235959"),
                QStringLiteral("3001")})},
            Mode::Read, kRooms, Goal{kGoalRatio, kGoalMembersMs});
}

void Register()
{
    using Case = void (*)(benchmark::State&, Road, Roster);
    const struct {
        const char* name;
        Case fn;
    } cases[] = {{"SupervisorRoomList", BM_SupervisorRoomList},
                 {"SupervisorRooms", BM_SupervisorRooms},
                 {"AttendantRooms", BM_AttendantRooms},
                 {"RosterSave", BM_RosterSave},
                 {"NewJobCallPath", BM_NewJobCallPath},
                 {"RoomLookup", BM_RoomLookup},
                 {"SpeedDialRecall", BM_SpeedDialRecall},
                 {"MemberDelete", BM_MemberDelete},
                 {"GroupsHoldingBoth", BM_GroupsHoldingBoth},
                 {"BatchDuplicates", BM_BatchDuplicates}};
    const Case yearCases[] = {BM_SupervisorRoomList, BM_SupervisorRooms, BM_AttendantRooms, BM_RosterSave};
    for (Road road : {Road::SQLite, Road::Odbc})
        for (Roster roster : {Roster::Day, Roster::Year})
            for (const auto& c : cases) {
                if (roster == Roster::Year && std::find(std::begin(yearCases), std::end(yearCases), c.fn) == std::end(yearCases))
                    continue;
                benchmark::RegisterBenchmark((std::string("BM_") + c.name + (road == Road::SQLite ? "/SQLite" : "/Odbc") +
                                              (roster == Roster::Year ? "/Year" : ""))
                                                 .c_str(),
                                             c.fn, road, roster)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return BenchPg::CoreMain(argc, argv);
}
