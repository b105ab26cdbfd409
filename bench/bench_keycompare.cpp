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
// Counters: now_ms and plain_ms (medians), ratio. Goal: now within 1.5 times plain, or under
// 20 ms; a miss says GOAL MISSED and the program exits 2. On SQLite each read's plan must also
// search by a key index (ix_key_...) where it looks a key up, else GOAL MISSED.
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
constexpr double kGoalRatio = 1.5;
constexpr double kGoalMs = 20.0;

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

// The road's connection, opened once: "" or why not.
QString Connect(Road road)
{
    static QString why[2];
    static bool opened[2] = {false, false};
    const int r = int(road);
    if (opened[r])
        return why[r];
    opened[r] = true;
    Hotel& hotel = HotelFile();
    if (!hotel.why.isEmpty())
        return why[r] = hotel.why;
    if (road == Road::Odbc) {
        why[r] = BenchPg::CopyToPostgres(hotel.file);
        if (!why[r].isEmpty())
            return why[r];
    }
    const Module_Common::ConnectionLogin login{road == Road::Odbc,
                                               road == Road::Odbc ? QStringLiteral("VuviVedari") : hotel.file,
                                               QStringLiteral("olvtest"), QStringLiteral("olvtest"), 30};
    const QString name = road == Road::Odbc ? QStringLiteral("bench.odbc") : QStringLiteral("bench.sqlite");
    if (!Module_Common::OpenConnection(name, login))
        return why[r] = Module_Common::CurrentError().description;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    QSqlQuery(db).exec(QStringLiteral("ANALYZE")); // as a database in use has its statistics
    return why[r];
}

QSqlDatabase Db(Road road)
{
    return QSqlDatabase::database(road == Road::Odbc ? QStringLiteral("bench.odbc") : QStringLiteral("bench.sqlite"),
                                  false);
}

// Runs the statements (one transaction when write), the rows of the last read or the rows
// changed added to rows; the time taken in ms, or -1 with why.
double Time(Road road, const QStringList& statements, bool write, int& rows, QString& why)
{
    QSqlDatabase db = Db(road);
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
    if (write && !db.commit()) {
        why = db.lastError().text();
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

// On SQLite: whether every read looks its key up by a key index.
QString PlanWithoutKeyIndex(const QStringList& statements)
{
    QSqlDatabase db = Db(Road::SQLite);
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

// Times the statements and their plain form alternately (expectedRows -1: as many as the plain
// form reads, and some): at most nine rounds, fewer once the
// statements have taken ten seconds (a miss by far is told as soon).
void Compare(benchmark::State& state, Road road, const QStringList& statements, bool write, int expectedRows)
{
    const QString why = Connect(road);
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
    std::vector<double> now, before;
    double spent = 0;
    for (auto _ : state) {
        for (int round = 0; round < 9 && spent < 10000; ++round) {
            QString err;
            int rowsNow = 0, rowsPlain = 0;
            const double p = Time(road, plain, write, rowsPlain, err);
            const double n = p < 0 ? -1 : Time(road, statements, write, rowsNow, err);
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
    QString missed;
    if (n > kGoalMs && n > kGoalRatio * p)
        missed = QStringLiteral("%1 ms, %2x the plain compare's %3 ms (goal: %4x or %5 ms)")
                     .arg(n, 0, 'f', 1)
                     .arg(n / p, 0, 'f', 1)
                     .arg(p, 0, 'f', 1)
                     .arg(kGoalRatio)
                     .arg(kGoalMs);
    if (road == Road::SQLite && !write) {
        const QString plan = PlanWithoutKeyIndex(statements);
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

void BM_SupervisorRoomList(benchmark::State& state, Road road)
{
    Compare(state, road, {Housekeeping::RoomListSql(Housekeeping::RosterMode::Supervisor, kDay, SupervisedRooms(), 0)},
            false, kRooms / 2);
}

void BM_SupervisorRooms(benchmark::State& state, Road road)
{
    Compare(state, road, {Housekeeping::AssignedListSql2(kDay, Supervisor(3))}, false, kRooms / 2 / kSupervisors);
}

void BM_AttendantRooms(benchmark::State& state, Road road)
{
    Compare(state, road, {Housekeeping::AssignedListSql(Housekeeping::RosterMode::RA, kDay, Attendant(7))}, false,
            kRooms / kAttendants);
}

void BM_RosterSave(benchmark::State& state, Road road)
{
    // Supervisor S1 saves its 500 rooms: 500 updates, each round the same.
    QList<Housekeeping::RosterRow> rows;
    for (int k = 0; k < kRooms / 2 / kSupervisors; ++k)
        rows << Housekeeping::RosterRow{Room(kRooms / 2 / kSupervisors + k), QString(), QString(), QString()};
    Compare(state, road,
            Housekeeping::RosterSaveStatements(Housekeeping::RosterMode::Supervisor, kDay, Supervisor(1), rows, {}, {}),
            true, 500);
}

void BM_NewJobCallPath(benchmark::State& state, Road road)
{
    const QString room = Room(2345), code = Code(20), floor = Floor(7), time = QStringLiteral("093000");
    Compare(state, road,
            {QueryStatements::RoomByJobType(code, room, time), QueryStatements::RoomByJobCode(QStringLiteral("3001"), room, time),
             QueryStatements::JobCodePath(code, std::nullopt, time), QueryStatements::LocationByKey(floor, time),
             QueryStatements::LocationByCodeAndFloor(code, floor, time),
             QueryStatements::FloorPath(code, floor, std::nullopt, time), QueryStatements::Divert(QStringLiteral("3021"))},
            false, -1);
}

void BM_RoomLookup(benchmark::State& state, Road road)
{
    Compare(state, road, {NewJobRules::RoomLookupSql(Room(4321), QStringLiteral("2"))}, false, 1);
}

void BM_SpeedDialRecall(benchmark::State& state, Road road)
{
    Compare(state, road, {AdhocStatements::SpeedDialSql(QStringLiteral("250"), QStringLiteral("1"))}, false, 1);
}

void Register()
{
    const struct {
        const char* name;
        void (*fn)(benchmark::State&, Road);
    } cases[] = {{"SupervisorRoomList", BM_SupervisorRoomList},
                 {"SupervisorRooms", BM_SupervisorRooms},
                 {"AttendantRooms", BM_AttendantRooms},
                 {"RosterSave", BM_RosterSave},
                 {"NewJobCallPath", BM_NewJobCallPath},
                 {"RoomLookup", BM_RoomLookup},
                 {"SpeedDialRecall", BM_SpeedDialRecall}};
    for (Road road : {Road::SQLite, Road::Odbc})
        for (const auto& c : cases)
            benchmark::RegisterBenchmark((std::string("BM_") + c.name + (road == Road::SQLite ? "/SQLite" : "/Odbc")).c_str(),
                                         c.fn, road)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    return BenchPg::CoreMain(argc, argv);
}
