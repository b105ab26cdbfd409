// The access layer on the main window's job list: ExecRS (dialect bridge + reading every row
// into a record set) against a plain QSqlQuery on the already translated text, and the
// bridge alone, over SQLite files of the doubling series of jobs (growth.h). A run that cannot
// do its work exits non-zero.
#include "bench/benchmain.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/programfolder.h"
#include "foundation/sqldialect.h"

#include "growth.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <map>

namespace {

// Family A of the job list for user "OP1" of department "FO" (all properties, the
// desktop-database date literals of the embedded road).
QString JobListStatement()
{
    // The dates stand between # signs, which SQLite does not parse, so the text must go through
    // SqlDialect::Translate before a plain QSqlQuery can run it.
    return QStringLiteral(
        "SELECT a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,"
        "a.sExtNo,a.sGuestName,a.sRemarks,a.sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,"
        "a.sCourtesy,b.Description,a.dtSettledDate,a.Duration,a.dtNextExpire,a.sMobileNo,a.nPicture,a.sAddedBy"
        " FROM tbJobMaster AS a, tbJobDetail AS b where a.sJobType=b.sJobType AND a.dtAddedDate between "
        "#01/Jan/2024 00:00:00# and #31/Dec/2024 23:59:59#"
        " and (a.sAssignToUser = 'OP1' or a.sAssignToDept = 'FO' or a.sAddedBy = 'OP1' or a.sAddedUserDept = 'FO'"
        " or a.sNotifyUsers like '%^OP1^%' )"
        " and (a.sJobType = '001' OR a.sJobType = '002' OR a.sJobType = '003' OR a.sJobType = '004' OR "
        "a.sJobType = '005' OR a.sJobType = '006' OR a.sJobType = '007' OR a.sJobType = '008' OR a.sJobType = '009')"
        " order by nJobID desc");
}

using Growth::Fail;

// The folder is removed with the object, so a JobFile must outlive every connection to its path.
// listed is the row count a timed read has to reach.
struct JobFile {
    QTemporaryDir dir;
    QString path;
    int listed = 0;
};

// One SQLite file per size, made once.
JobFile& File(int jobs)
{
    static std::map<int, std::unique_ptr<JobFile>> files;
    // A size asked for the first time gets an empty slot here; a filled one means its file is
    // already made and counted.
    auto& slot = files[jobs];
    if (slot)
        return *slot;
    slot = std::make_unique<JobFile>();
    slot->path = slot->dir.path() + QStringLiteral("/jobs.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
        db.setDatabaseName(slot->path);
        db.open();
        QSqlQuery q(db);
        const QString t = QStringLiteral(" varchar(50) COLLATE NOCASE");
        q.exec(QStringLiteral("CREATE TABLE tbJobDetail (sJobType%1, Description%1)").arg(t));
        // Types 001 to 009, one row each: a job's type matches exactly one of them, so the join
        // neither drops nor doubles a job.
        for (int k = 1; k <= 9; ++k)
            q.exec(QStringLiteral("INSERT INTO tbJobDetail VALUES ('00%1', 'Type %1')").arg(k));
        q.exec(QStringLiteral(
                   "CREATE TABLE tbJobMaster (JobIdx INTEGER PRIMARY KEY, nJobID INTEGER, dtAddedDate DATETIME, "
                   "sAddedBy%1, nStatus INTEGER, sRoomNo%1, sExtNo%1, sGuestCode%1, sJobType%1, sGuestName%1, "
                   "nAssignType INTEGER, sAssignToDept%1, sAssignToUser%1, sRemarks%1, sSettledBy%1, "
                   "dtSettledDate DATETIME, nIsNew INTEGER, sNotifyUsers%1, sAddedUserDept%1, sJobCode%1, "
                   "nCount INTEGER, sCourtesy INTEGER, Duration INTEGER, dtNextExpire DATETIME, sMobileNo%1, "
                   "nPicture INTEGER)")
                   .arg(t));
        q.exec(QStringLiteral("CREATE INDEX ixJobAdded ON tbJobMaster (dtAddedDate)"));
        // One transaction around all the inserts; otherwise SQLite would commit each row on its
        // own, which is far slower with many jobs.
        db.transaction();
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral(
            "INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, "
            "sJobType, sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, dtSettledDate, nIsNew, "
            "sNotifyUsers, sAddedUserDept, sJobCode, nCount, sCourtesy, Duration, dtNextExpire, sMobileNo, nPicture) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        static const char* const depts[] = {"FO", "HK", "ENG", "FB"};
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
        for (int i = 0; i < jobs; ++i) {
            // Spreads the jobs evenly over 365 days in whole seconds. With 10,000 jobs the step is
            // 3153 s and the last job falls 31,526,847 s after the start, still inside the
            // statement's year, so the date range leaves none out.
            const QDateTime added = start.addSecs(qint64(i) * (365LL * 86400 / jobs));
            const int type = 1 + i % 9;
            // The assigned department changes with every job, the adding one (i / 4) with every
            // fourth, so all sixteen pairs occur. Together with OP1 as the adder of every seventh
            // job and in the notify list of every eleventh, about 56% of the jobs are listed. Job
            // 1 is listed (added by OP1); job 5 is not (HK, HK, OP5, nobody notified).
            const QString dept = QString::fromLatin1(depts[i % 4]);
            const QVariantList values = {
                i + 1, added.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QStringLiteral("OP%1").arg(i % 7),
                i % 5, QStringLiteral("%1").arg(100 + i % 400), QStringLiteral("2%1").arg(100 + i % 400),
                QStringLiteral("G%1").arg(i % 997), QStringLiteral("00%1").arg(type),
                QStringLiteral("Guest %1").arg(i % 997), 0, dept, QStringLiteral("R%1").arg(i % 31),
                QStringLiteral("Remark for job %1 with some words").arg(i),
                i % 5 == 0 ? QVariant(added.addSecs(1800).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant(),
                i % 2, i % 11 == 0 ? QStringLiteral("^OP1^") : QString(), QString::fromLatin1(depts[(i / 4) % 4]),
                QStringLiteral("%1001").arg(type), 1, 0, 10,
                added.addSecs(600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), QString(), 0};
            // Bound by position: the order of values must stay that of the insert's 24 columns.
            for (int k = 0; k < values.size(); ++k)
                ins.bindValue(k, values[k]);
            ins.exec();
        }
        db.commit();
        // Counts the list with the same statement as a subquery, so the expected number follows
        // any change to the filter or the data. If the tables could not be made the count reads as
        // 0, which UseFile refuses.
        QSqlQuery count(db);
        count.exec(SqlDialect::Translate(QStringLiteral("select count(*) from (") + JobListStatement()
                                             + QStringLiteral(")"),
                                         SqlDialect::Target::SQLite));
        count.next();
        slot->listed = count.value(0).toInt();
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed, which is why
    // the block above ends first. The name is then free for the next size.
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    return *slot;
}

bool UseFile(benchmark::State& state, JobFile& file)
{
    Module_Main::SetProgramFolder(file.dir.path());
    Globals::Workstation.SQLServer = false;
    // Connects only when the file changes; repeated calls for one size keep the connection they
    // have.
    if (Globals::Workstation.DataSource != file.path) {
        Globals::Workstation.DataSource = file.path;
        if (!Module_Common::ConnectDB()) {
            Fail(state, "the job file cannot be opened");
            return false;
        }
    }
    // With nothing listed, an empty read would pass the row check of the timed loops.
    if (file.listed <= 0) {
        Fail(state, "the job file lists no job");
        return false;
    }
    state.counters["rows"] = file.listed;
    return true;
}

// Each call reads into a record set of its own, as the job list's reload does; a first read
// outside the timing, as the reload before it would have done.
void BM_ExecRS(benchmark::State& state)
{
    const int jobs = int(state.range(0));
    JobFile& file = File(jobs);
    if (!UseFile(state, file))
        return;
    const QString sql = JobListStatement();
    QString err;
    // The record set of this first read ends with the if, before the meter is made.
    if (Module_Common::Recordset first; !Module_Common::ExecRS(sql, first, err)) {
        Fail(state, "the job list failed");
        return;
    }
    const Growth::Meter meter;
    for (auto _ : state) {
        // Declared inside the loop, so freeing the rows of each read is timed along with reading
        // them.
        Module_Common::Recordset rs;
        const bool ok = Module_Common::ExecRS(sql, rs, err);
        benchmark::DoNotOptimize(ok);
        if (!ok || rs.RecordCount() != file.listed) {
            Fail(state, "the job list failed");
            return;
        }
    }
    meter.Report(state, "ExecRS", jobs);
}

// The yardstick for BM_ExecRS: the same statement over the same file, translated once before the
// loop, its values read and dropped instead of kept.
void BM_RawQuery(benchmark::State& state)
{
    const int jobs = int(state.range(0));
    JobFile& file = File(jobs);
    if (!UseFile(state, file))
        return;
    const QString sql = JobListStatement();
    const QString translated = SqlDialect::Translate(sql, SqlDialect::Target::SQLite);
    // What the bridge costs per statement, set against the query it translates.
    QElapsedTimer clock;
    clock.start();
    constexpr int kTranslations = 1000;
    for (int k = 0; k < kTranslations; ++k) {
        QString out = SqlDialect::Translate(sql, SqlDialect::Target::SQLite);
        benchmark::DoNotOptimize(out);
    }
    const double bridgeNs = double(clock.nsecsElapsed()) / kTranslations;
    QSqlDatabase db = Module_Common::DBConnection();
    const Growth::Meter meter;
    // Restarted so that the translations timed above do not count towards the query's time.
    clock.restart();
    for (auto _ : state) {
        QSqlQuery q(db);
        // Has to be set before exec; Qt then need not keep rows already passed.
        q.setForwardOnly(true);
        q.exec(translated);
        const int fields = q.record().count();
        int rows = 0;
        while (q.next()) {
            for (int i = 0; i < fields; ++i) {
                QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
            }
            ++rows;
        }
        // Also catches a refused statement: it gives 0 rows, and listed is above 0 here.
        if (rows != file.listed) {
            Fail(state, "the job list failed");
            return;
        }
    }
    const double queryNs = double(clock.nsecsElapsed()) / double(qMax<qint64>(1, state.iterations()));
    meter.Report(state, "RawQuery", jobs);
    state.counters["bridge_us"] = bridgeNs / 1000.0;
    // The share of one translation in one query: 20 us against a query of 4 ms would give 0.5.
    state.counters["bridge_pct"] = 100.0 * bridgeNs / queryNs;
}

void BM_Bridge(benchmark::State& state)
{
    const QString sql = JobListStatement();
    for (auto _ : state) {
        QString out = SqlDialect::Translate(sql, SqlDialect::Target::SQLite);
        benchmark::DoNotOptimize(out);
    }
    // QString holds two bytes per character unit, hence the factor 2.
    state.SetBytesProcessed(state.iterations() * sql.size() * 2);
}

BENCHMARK(BM_ExecRS)->Apply(Growth::Series);
BENCHMARK(BM_RawQuery)->Apply(Growth::Series);
BENCHMARK(BM_Bridge)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The heap as Olvarin keeps it (its main makes the same setting).
    Module_Common::KeepFreedBlocks();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    // Done while app still exists, and before File's static map is destroyed after main and
    // deletes the database folders.
    Module_Common::ResetConnections();
    return failed;
}
