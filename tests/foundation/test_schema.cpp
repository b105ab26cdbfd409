// The database schemas and the demo hotel: the column orders that "select *" readers rely on,
// the demo database made by scripts/make-demo-db.sh, and the PostgreSQL schema (when a
// PostgreSQL server is configured through OLV_PG_PORT).
#include <gtest/gtest.h>
#include "testsupport.h"
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>

namespace test_schema {

// OLV_SOURCE_DIR has to be a string literal given by the build. Scripts and schema files are
// addressed from this absolute root, so the tests do not depend on the folder they are started in.
const QString kSource = QStringLiteral(OLV_SOURCE_DIR);

// The exit code starts at -1, so a program that never ran cannot pass a check against 0.
struct ProcResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program and blocks until it ends, with up to 10 seconds to start and 120 seconds to
// finish. Both output streams are read only afterwards and decoded as UTF-8. A failed start comes
// back as exit code -1 with the program's name in err, so the usual "<< r.err" in a check explains
// it.
ProcResult RunProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    ProcResult r;
    if (!p.waitForStarted(10000)) {
        r.err = program + QStringLiteral(" did not start");
        return r;
    }
    p.waitForFinished(120000);
    // exitCode() means something only after a normal exit, so a crash is mapped to -1 here.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Lines of an sqlite3 query ("|" between the values).
QStringList Sqlite(const QString& file, const QString& sql)
{
    // -batch keeps sqlite3 from turning interactive; with the statement as an argument it runs
    // that and exits.
    const ProcResult r = RunProgram(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. A failing statement
    // is recorded here and the caller goes on with whatever was printed.
    EXPECT_EQ(r.exitCode, 0) << sql.toStdString() << ": " << r.err.toStdString();
    // Skipping empty parts drops the piece after the last line feed. It also drops a row whose
    // only value is empty, so such a row looks the same as no row.
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// First output line of a query. value(0) gives an empty string when there is no row, so a missing
// row shows as a failed comparison and not as a crash. Several columns stay joined, as in
// "1|0|0|1".
QString SqliteValue(const QString& file, const QString& sql) { return Sqlite(file, sql).value(0); }

// Table name (lower case) -> its column names (lower case) in order.
using Columns = QMap<QString, QStringList>;

// Turns "table|column" lines into the map. Columns are appended as they come, so the query must
// already sort them by position. Lower case makes the names of both database systems comparable:
// "tbRunner|sRunnerID" adds "srunnerid" to the list of "tbrunner".
Columns ParseColumns(const QStringList& lines)
{
    Columns out;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        // A line that does not split into exactly two parts is passed over.
        if (parts.size() == 2)
            out[parts[0].toLower()] << parts[1].toLower();
    }
    return out;
}

Columns SqliteColumns(const QString& file)
{
    return ParseColumns(Sqlite(
        file,
        QStringLiteral("select m.name, p.name from sqlite_master m, pragma_table_info(m.name) p "
                       "where m.type = 'table' and m.name not like 'sqlite_%' order by m.name, p.cid")));
}

// The full column order of the two job tables, 29 names, kept in mixed case and compared through
// Lower(). A new, moved or renamed column in either table has to be entered here too.
const QStringList kJobColumns = {
    "JobIdx",        "nJobID",          "dtAddedDate",    "sAddedBy",      "nStatus",     "sRoomNo",
    "sExtNo",        "sGuestCode",      "sJobType",       "sGuestName",    "nAssignType", "sAssignToDept",
    "sAssignToUser", "sRemarks",        "sSettledBy",     "dtSettledDate", "nIsNew",      "sNotifyUsers",
    "nCount",        "nTurnAroundTime", "sAddedUserDept", "sJobCode",      "sCourtesy",   "Duration",
    "dtNextExpire",  "sMobileNo",       "sOther",         "sQty",          "nPicture"};

// Brings the expected names to the lower case that ParseColumns gives the actual ones.
QStringList Lower(const QStringList& list)
{
    QStringList out;
    for (const QString& s : list)
        out << s.toLower();
    return out;
}

// Tables whose readers fill fixed list columns: the count is part of the interface.
const QMap<QString, int> kExactCounts = {{"tbjobmaster", 29}, {"tbjobmasterschedule", 29},
                                         {"tbjobinput", 4},   {"tbpaginggroupdivert", 6},
                                         {"tbemergency", 5},  {"tbpm", 13},
                                         {"tbassignra", 6},   {"tbdmlog", 23},
                                         {"tbdmcode", 4},     {"tbdutyrosterra", 4},
                                         {"tblinenitem", 2},  {"tbmaterialitem", 2}};

// Columns read by position elsewhere, table -> the leading columns in order.
const QMap<QString, QStringList> kLeadingColumns = {
    {"tbjobfollowup", {"followupidx", "njobid", "saddedby", "dtaddeddate", "nstatus", "sremarks", "nisnew"}},
    {"tbjobreminder",
     {"jobreminderidx", "njobid", "saddedby", "dtaddeddate", "nstatus", "sremarks", "nisnew"}},
    {"tbjobdetail", {"sjobtype", "description"}},
    {"tbjobexpirebyjob", {"id", "sjobcode", "nexpirelevel", "nexpiretimer"}},
    {"tbpaginggroup", {"id", "spagerno", "scallingno", "spagingname"}},
    {"tbsecurityuser", {"id", "suserid", "suserpassword", "usergroupid", "sdept"}},
    {"tbsecurityfunctiongroup", {"suserid", "sjobtype"}},
    {"tbrunner", {"id", "srunnerid", "srunnername"}},
    {"tbroomescalationdetail", {"id", "sroom", "sjobtype", "nlevel", "dtstarttime", "dtendtime", "spagerno"}},
};

// Checks a call-center schema of either database system at three strengths: the job tables by
// their whole column list, the kExactCounts tables by number of columns, the kLeadingColumns
// tables by their first columns. A table that is absent yields an empty list from value(), so it
// fails its check by name. Adding a table means raising the 54.
void ExpectCallCenterColumns(const Columns& cols)
{
    EXPECT_EQ(cols.size(), 54);
    EXPECT_EQ(cols.value("tbjobmaster"), Lower(kJobColumns));
    EXPECT_EQ(cols.value("tbjobmasterschedule"), Lower(kJobColumns));
    for (auto it = kExactCounts.cbegin(); it != kExactCounts.cend(); ++it)
        EXPECT_EQ(cols.value(it.key()).size(), it.value()) << it.key().toStdString();
    // Only as many columns as are listed get compared, so a table may grow at its end. For
    // tbrunner the first three must match and a fourth is free; a table with fewer columns than
    // listed fails.
    for (auto it = kLeadingColumns.cbegin(); it != kLeadingColumns.cend(); ++it)
        EXPECT_EQ(cols.value(it.key()).mid(0, int(it.value().size())), it.value()) << it.key().toStdString();
}

// The message table and its fail log must have the same six columns in the same order, and the
// database may hold no third table.
void ExpectSmsColumns(const Columns& cols)
{
    const QStringList expected{"msg_id",   "msg_date",   "msg_receiver",
                               "msg_text", "msg_status", "msg_processing"};
    EXPECT_EQ(cols.size(), 2);
    EXPECT_EQ(cols.value("gns_messagetx"), expected);
    EXPECT_EQ(cols.value("gns_messagetxfaillog"), expected);
}

// ---- the demo database -----------------------------------------------------------------------

class DemoDatabase : public ::testing::Test {
protected:
    // The script runs once for the whole suite, so its tests share both database files and see
    // each other's changes. The result is only stored here; SetUp checks it before each test.
    static void SetUpTestSuite()
    {
        // The folder must exist before Db() and SmsDb() are called, as both go through dir_.
        dir_ = new QTemporaryDir;
        made_ = RunProgram(QStringLiteral("bash"), {kSource + "/scripts/make-demo-db.sh", Db(), SmsDb()});
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with both databases.
        delete dir_;
        dir_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so a broken script is reported
    // with its own error text and not as a series of odd query results.
    void SetUp() override { ASSERT_EQ(made_.exitCode, 0) << made_.err.toStdString(); }
    static QString Db() { return dir_->filePath("VuviVedari.db"); }
    static QString SmsDb() { return dir_->filePath("sms.db"); }

    // Static because the suite set-up has no test object; inline so that the members are defined
    // right here in the class.
    static inline QTemporaryDir* dir_ = nullptr;
    static inline ProcResult made_;
};

TEST_F(DemoDatabase, TablesHaveTheColumnOrdersTheReadersRelyOn)
{
    ExpectCallCenterColumns(SqliteColumns(Db()));
    ExpectSmsColumns(SqliteColumns(SmsDb()));
}

TEST_F(DemoDatabase, DemoUsersCanLogInAndHaveRights)
{
    // the login statement of the server link, as the server runs it
    EXPECT_EQ(SqliteValue(Db(), "select sDept from tbSecurityUser where sUserId = 'operator' "
                                "and sUserPassword = 'oper1234'"),
              "Call Centre");
    EXPECT_EQ(SqliteValue(Db(), "select sDept from tbSecurityUser where sUserId = 'admin' "
                                "and sUserPassword = 'admin1234'"),
              "Duty Manager");
    // Asking for a count makes the refused login print "0". Selecting the department would print
    // nothing, which a failing statement does as well.
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbSecurityUser where sUserId = 'admin' "
                                "and sUserPassword = 'wrong'"),
              "0");
    // A user's rights come from the user's group: the two tables are joined on UserGroupId, and %1
    // takes the user name.
    const QString rights = "Select FunctionID From tbSecurityUserGroupFunction, tbSecurityUser"
                           "  Where tbSecurityUserGroupFunction.UserGroupId = "
                           "tbSecurityUser.UserGroupId  And sUserId = '%1' order by FunctionID";
    // The 4 in front shows that FunctionID sorts as a number; sorted as text it would come after
    // 23.
    EXPECT_EQ(Sqlite(Db(), rights.arg("admin")).join(','), "4,10,11,12,13,14,15,16,17,18,19,20,21,22,23");
    // contains() on a string list compares whole entries, so a right such as 110 would not pass
    // for 10.
    EXPECT_TRUE(Sqlite(Db(), rights.arg("operator")).contains("10"));
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbSecurityFunctionGroup "
                                "where sUserID = 'operator'"),
              "9");
}

TEST_F(DemoDatabase, JobsExistInEveryStatusAndLookCurrent)
{
    // These are the statuses of the live job table; the one job in status 8 is expected in the
    // schedule table below.
    EXPECT_EQ(Sqlite(Db(), "select distinct nStatus from tbJobMaster order by nStatus").join(','),
              "0,1,2,3,4,7");
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbJobMasterSchedule where nStatus = 8"), "1");
    // The window is the last 24 hours, not the calendar day. 'localtime' is needed because the
    // stored dates are local, and comparing as text works because both sides have the same
    // fixed-width, year-first form.
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbJobMaster where nStatus in (1,2,4,7) "
                                "and dtAddedDate > datetime('now','localtime','-1 days')"),
              "7");
    // dates are stored as 'yyyy-mm-dd hh:mm:ss' text
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbJobMaster where dtAddedDate not glob "
                                "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                                "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"),
              "0");
    // the counter is past every job number
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from CounterJob, (select max(nJobID) m from "
                                "(select nJobID from tbJobMaster union all select nJobID from "
                                "tbJobMasterSchedule)) where CounterNo >= m"),
              "1");
    // Without parentheses Count is the column of that name, not the SQL function.
    EXPECT_EQ(SqliteValue(Db(), "select Count from CounterMessage where CounterType = 'Adhoc'"), "1");
}

TEST_F(DemoDatabase, TextComparesWithoutCase)
{
    // SQLite's "=" tells upper from lower case unless the column has a collation that ignores it,
    // so this and the next check depend on how the schema declares the columns.
    EXPECT_EQ(SqliteValue(Db(), "select sJobType from tbJobDetail where Description = 'HOUSEKEEPING'"),
              "001");
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbSecurityUser where sUserID = 'OPERATOR'"), "1");
    // LIKE ignores the case of ASCII letters by itself, so this line holds whatever the column's
    // collation is.
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbJobInput where JobDetail like '%towels%'"), "1");
}

TEST_F(DemoDatabase, CallPathsCoverTheWholeDayForEveryRoute)
{
    // every path reached from a room, a floor or a job code has a level-0 runner at any time
    const QString uncovered =
        "select count(*) from (select sPath from tbRoomEscalationDetail union select sPath from "
        "tbRoomEscalationDetailByJob union select sPath from tbJobExpireLocation union select "
        "sPath from tbJobExpireLocationByRoom union select sPath from tbEscalationByJobcode) p, "
        "(select '000000' t union select '075959' union select '080000' union select '123456' "
        "union select '155959' union select '160000' union select '235959') w "
        "where not exists (select 1 from tbCallPath c inner join tbPagingGroup g on "
        "c.sPagerNo = g.sPagerNo where c.sPath = p.sPath and c.nLevel = 0 and w.t between "
        "c.dtStartTime and c.dtEndTime)";
    // The query pairs every path with seven times of day and counts the pairs without a runner.
    // The times are both ends of the day, one in the middle, and the seconds on either side of
    // 08:00 and 16:00. "between" includes both ends, so a shift 080000 to 155959 covers 080000,
    // 123456 and 155959, while one written across midnight, with its start after its end, would
    // cover nothing. The inner join means a pager missing from tbPagingGroup does not count as a
    // runner.
    EXPECT_EQ(SqliteValue(Db(), uncovered), "0");
    // every guest room has a path for each job type, and the front-desk pager
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from Room where GroupID <> 'CommonArea'"), "60");
    // 600 rows in all, ten for each of the 60 guest rooms; changing the demo's rooms or its routes
    // changes this product.
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbRoomEscalationDetail"), QString::number(60 * 10));
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from tbPagingGroupDivert"), "1");
    // In LIKE an underscore stands for any character, so it is escaped to mean itself. The C++
    // literal's doubled backslashes reach sqlite3 as single ones. The check is that every group
    // name begins with an underscore.
    EXPECT_EQ(
        SqliteValue(Db(),
                    "select count(*) from tbPagingGroupDetail where sGroupName not like '\\_%' escape '\\'"),
        "0");
    // room numbers begin with their property's digit
    EXPECT_EQ(SqliteValue(Db(), "select count(*) from Room where substr(RoomNo,1,1) <> BlockNo"), "0");
}

// Inserts only receiver and text, then reads what the schema filled in: number 1 for the first
// row, 0 for both flags, and 1 for "the date is not null". The expected number 1 relies on the
// table being empty before, in a file the whole suite shares.
TEST_F(DemoDatabase, SmsGatewayTableFillsItsDefaults)
{
    Sqlite(SmsDb(), "insert into GNS_MessageTx (msg_receiver, msg_text) values ('+6012', 'hi')");
    EXPECT_EQ(SqliteValue(SmsDb(), "select msg_id, msg_status, msg_processing, msg_date is not null "
                                   "from GNS_MessageTx"),
              "1|0|0|1");
}

// Uses a folder of its own, since it needs a target file that exists before the script runs. The
// file's text is no database, so a good query after --force proves the file was replaced and not
// opened.
TEST(DemoDatabaseScript, RefusesToOverwriteUnlessForced)
{
    QTemporaryDir dir;
    const QString db = dir.filePath("demo.db");
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    // Closing writes the buffered text out, so the script finds the finished file.
    f.close();
    const QString script = kSource + "/scripts/make-demo-db.sh";
    ProcResult r = RunProgram("bash", {script, db});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("--force"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A refusal must leave the content alone, not merely return an error.
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    f.close();
    r = RunProgram("bash", {script, "--force", db});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(SqliteValue(db, "select count(*) from tbJobDetail"), "9");
    // Without a database path the exit code must be exactly 2; the refusal above only has to
    // differ from 0.
    EXPECT_EQ(RunProgram("bash", {script}).exitCode, 2);
}

TEST(DemoDatabaseScript, ADemoMadeOnAnotherDayIsMadeAgainBeforeItIsCopied)
{
    // The build's demo made yesterday, dated from then: its "today's" jobs are yesterday's.
    QTemporaryDir dir;
    const QString built = dir.filePath("demo.db");
    ASSERT_EQ(RunProgram("bash", {kSource + "/scripts/make-demo-db.sh", built}).exitCode, 0);
    // Moves every job back a day inside the data; the file's own date is set separately below.
    Sqlite(built, "update tbJobMaster set dtAddedDate = datetime(dtAddedDate, '-1 days')");
    const auto yesterday = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    // This has to follow the update, because that statement writes the file and would set its time
    // to now again.
    std::filesystem::last_write_time(built.toStdString(), yesterday);
    const QString todays = "select count(*) from tbJobMaster where nJobID between 10001 and 10009 "
                           "and date(dtAddedDate) = date('now','localtime')";
    // Confirms the starting point: none of the nine jobs 10001 to 10009 is dated today, so the 9
    // found later can only come from a new demo.
    ASSERT_EQ(SqliteValue(built, todays), "0");

    EXPECT_EQ(TestSupport::DemoDatabaseOfToday(built), built);
    EXPECT_EQ(SqliteValue(built, todays), "9");
    // The new file carries today's date, which the next call depends on to leave it alone.
    EXPECT_EQ(QFileInfo(built).lastModified().date(), QDate::currentDate());
    // One of today is left as it is.
    Sqlite(built, "delete from tbJobMaster where nJobID = 10001");
    EXPECT_EQ(TestSupport::DemoDatabaseOfToday(built), built);
    // The deleted job is still missing, 8 instead of 9, so the second call did not make the demo
    // again.
    EXPECT_EQ(SqliteValue(built, todays), "8");
    // A path without a file gives an empty string, and no demo is made for it.
    EXPECT_EQ(TestSupport::DemoDatabaseOfToday(dir.filePath("none.db")), QString());
}

// ---- PostgreSQL ------------------------------------------------------------------------------

class PostgresSchema : public ::testing::Test {
protected:
    // Gives each test two new databases on the configured server, or skips the test when no port
    // is set. The process number in the names keeps test programs running side by side apart, and
    // the DROP clears what an earlier run with the same number may have left.
    void SetUp() override
    {
        port_ = qEnvironmentVariable("OLV_PG_PORT");
        if (port_.isEmpty())
            GTEST_SKIP() << "OLV_PG_PORT is not set: no PostgreSQL server";
        const QString suffix = QString::number(QCoreApplication::applicationPid());
        main_ = "olv_schema_main_" + suffix;
        sms_ = "olv_schema_sms_" + suffix;
        for (const QString& name : {main_, sms_}) {
            Psql("postgres", {"-c", "DROP DATABASE IF EXISTS " + name});
            // A file copy of the empty template: the server's default (each page through its log)
            // took two to twenty times as long (50-480 ms against 20-30).
            const ProcResult r = Psql("postgres", {"-c", "CREATE DATABASE " + name + " STRATEGY FILE_COPY"});
            // Stops at the first database that cannot be made; the test body then does not run.
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, when there is no server to talk to.
        if (port_.isEmpty())
            return;
        // The commands go through the "postgres" database because a database cannot be dropped
        // over a connection to itself. FORCE ends sessions that are still open, which would
        // otherwise block the drop.
        for (const QString& name : {main_, sms_})
            Psql("postgres", {"-c", "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)"});
    }
    // Runs psql so that its output is plain data: -X ignores the user's start-up file, -q drops
    // the command messages, -t and -A leave bare values without headings or padding. ON_ERROR_STOP
    // makes a failing script end with a non-zero code; without it psql would carry on with the
    // next statement and could still return 0.
    ProcResult Psql(const QString& db, const QStringList& args)
    {
        QStringList all{"-X",  "-q", "-t",      "-A", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p",
                        port_, "-U", "olvtest", "-d", db};
        return RunProgram("psql", all + args);
    }
    // Since psql stops at the first error, the exit code alone tells whether the whole file was
    // loaded.
    ProcResult Load(const QString& db, const QString& file) { return Psql(db, {"-f", file}); }
    // The PostgreSQL counterpart of SqliteColumns: rows sorted by ordinal_position and split at
    // "|", so both feed ParseColumns alike. Only the dbo schema is read, and
    // information_schema.columns lists views as well, so a view there would add to the table
    // count.
    Columns PgColumns(const QString& db)
    {
        const ProcResult r = Psql(db, {"-F", "|", "-c",
                                       "select table_name, column_name from information_schema.columns "
                                       "where table_schema = 'dbo' order by table_name, ordinal_position"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return ParseColumns(r.out.split('\n', Qt::SkipEmptyParts));
    }

    // An empty port_ marks a skipped test for TearDown.
    QString port_, main_, sms_;
};

TEST_F(PostgresSchema, LoadsWithTheSameColumnsAsSqlite)
{
    ProcResult r = Load(main_, kSource + "/db/schema-postgres.sql");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Load(sms_, kSource + "/db/sms-schema-postgres.sql");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    const Columns pgMain = PgColumns(main_);
    ExpectCallCenterColumns(pgMain);
    ExpectSmsColumns(PgColumns(sms_));

    // the same tables and column orders as the SQLite schema
    QTemporaryDir dir;
    const QString lite = dir.filePath("schema.db");
    // Built from the schema file alone, without the demo script, so just the two schemas are
    // compared.
    const ProcResult made = RunProgram("sqlite3", {lite, ".read " + kSource + "/db/schema-sqlite.sql"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // Compares every table with all its columns in order, so it also catches a renamed column in a
    // table that is otherwise checked only by count. Types are not compared.
    EXPECT_EQ(pgMain, SqliteColumns(lite));
}

TEST_F(PostgresSchema, TextIgnoresCaseAndFlagsTakeNumbersAndBooleans)
{
    // Each test has its own empty database, so the schema is loaded again.
    ASSERT_EQ(Load(main_, kSource + "/db/schema-postgres.sql").exitCode, 0);
    // All the -c commands run in order over one connection, and with -q only the four selects
    // print. The unqualified table names work only if the search path reaches dbo. The day-first
    // date '25/12/2026' must be read as 25 December, since there is no month 25.
    const ProcResult r =
        Psql(main_, {
                        "-c",
                        "insert into tbJobMaster (nJobID, dtAddedDate, sJobType, sCourtesy) "
                        "values (1, '2026-03-04 09:05:07.000', '001', 0)",
                        "-c",
                        "update tbJobMaster set sCourtesy = True where nJobID = 1",
                        "-c",
                        "select count(*) from tbJobMaster where sCourtesy = 1 and sCourtesy = True",
                        "-c",
                        "update dbo.tbJobMaster set sCourtesy = 0",
                        "-c",
                        "select count(*) from tbJobMaster where sCourtesy = False and sJobType = '001'",
                        "-c",
                        "insert into tbSecurityUser (sUserID, StartDate) values ('Ops', '25/12/2026')",
                        "-c",
                        "select count(*) from tbsecurityuser where suserid = 'OPS' "
                        "and StartDate = '2026-12-25 00:00:00.000'",
                        "-c",
                        "select CounterNo from CounterJob",
                    });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // In order: the flag set to True equals both 1 and True; set to 0 it equals False; 'OPS' finds
    // the user 'Ops' with the converted date; the job counter of a new schema stands at 0.
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts), (QStringList{"1", "1", "1", "0"}));
}

TEST_F(PostgresSchema, CompatibilityFunctionsLoadOverTheSchema)
{
    const QString compat = kSource + "/db/postgres-compat.sql";
    // The file is optional, so its absence skips the test and does not fail it.
    if (!QFile::exists(compat))
        GTEST_SKIP() << "no db/postgres-compat.sql";
    // The schema goes first, as the functions are to load on top of it.
    ASSERT_EQ(Load(main_, kSource + "/db/schema-postgres.sql").exitCode, 0);
    const ProcResult r = Load(main_, compat);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

} // namespace test_schema
