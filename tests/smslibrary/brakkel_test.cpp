// Brakkel loaded the way an outside program loads it: dlopen, then the export by name.
// Every call runs in a child process (this test program re-run on the hidden child test),
// because the export may end its caller and because unixODBC reads ODBCSYSINI once per
// process. The parent never touches ODBC: it prepares the databases and reads the rows
// back through Qt's SQLite driver or psql.
#include "smslibrary/brakkel.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Serves twice: the backends look here to decide whether their tests can run, and WriteOdbcIni
// names the driver libraries by this path. Where the drivers are installed elsewhere, the insert
// tests are skipped.
const char* const kOdbcDriverFolder = "/usr/lib/x86_64-linux-gnu/odbc";

// ---------------------------------------------------------------------------------------
// The child side: calls the export as told by the environment and reports on stdout.

} // namespace

// The DISABLED_ prefix keeps this out of a normal run. RunChild selects it by its full name and
// adds the flag that lets disabled tests run, so a new name here has to be repeated there.
TEST(DISABLED_BrakkelChild, Call)
{
    // Reached when somebody runs all disabled tests by hand: without the parent's variables there
    // is nothing to call.
    if (qEnvironmentVariableIsEmpty("BRAKKEL_CHILD"))
        GTEST_SKIP() << "run by the parent tests only";
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here with a dlerror
    // text and not in the middle of a call.
    void* library = dlopen(BRAKKEL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto brakkel = reinterpret_cast<BrakkelFunction>(dlsym(library, "Brakkel"));
    ASSERT_NE(brakkel, nullptr) << dlerror();

    // These arrays own the bytes whose pointers are passed below, so they have to live until the
    // last call has returned.
    const QByteArray number = qgetenv("BRAKKEL_NUMBER");
    const QByteArray text = qgetenv("BRAKKEL_TEXT");
    // An environment variable can be empty but cannot carry a null pointer, and constData() of an
    // empty array still points at a terminator. Null therefore travels as a flag of its own, which
    // wins over the value.
    const bool nullNumber = qEnvironmentVariableIsSet("BRAKKEL_NUMBER_NULL");
    const bool nullText = qEnvironmentVariableIsSet("BRAKKEL_TEXT_NULL");
    const int calls = qEnvironmentVariableIntValue("BRAKKEL_CALLS");

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        brakkel(nullNumber ? nullptr : number.constData(), nullText ? nullptr : text.constData());
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    // The marker RunChild searches for. It is printed only when all calls came back, so an export
    // that ends the process leaves it out. The leading newline sets it apart from anything printed
    // before it.
    std::printf("\nBRAKKEL-RETURNED elapsed_ms=%lld\n", static_cast<long long>(elapsed.count()));
    // Stdout is a pipe here and therefore fully buffered; flushing first gets the marker out even
    // if unloading the library should bring the process down.
    std::fflush(stdout);
    dlclose(library);
}

namespace {

// ---------------------------------------------------------------------------------------
// The parent side.

struct Call {
    std::optional<QString> number; // nullopt: a null pointer
    std::optional<QString> text;
    int times = 1;
};

// The defaults describe a child that told nothing; RunChild fills in what it could learn.
struct Outcome {
    int exitCode = -1;
    // Also set when the child could not be started or had to be killed after the time limit.
    bool crashed = false;
    bool returned = false; // the calls returned and the process went on
    // Stays -1 unless the child printed its marker.
    int elapsedMs = -1;
    QString errors;        // what the library wrote to stderr
};

// Starts this same program again with only the child test selected, hands the call over in
// environment variables, and reads the result from the exit status, the marker on stdout and the
// text on stderr. The folder must already hold odbc.ini and odbcinst.ini.
Outcome RunChild(const QString& odbcIniFolder, const Call& call)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRAKKEL_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("ODBCSYSINI"), odbcIniFolder);
    // An inherited ODBCINI could bring in the developer's own data sources, and with them another
    // "sms".
    env.remove(QStringLiteral("ODBCINI"));
    env.insert(QStringLiteral("HOME"), odbcIniFolder); // no user data sources from ~/.odbc.ini
    env.insert(QStringLiteral("BRAKKEL_CALLS"), QString::number(call.times));
    // An empty string sets the variable to an empty value, while nullopt sets only the flag, so
    // the child can tell "" from a null pointer.
    if (call.number)
        env.insert(QStringLiteral("BRAKKEL_NUMBER"), *call.number);
    else
        env.insert(QStringLiteral("BRAKKEL_NUMBER_NULL"), QStringLiteral("1"));
    if (call.text)
        env.insert(QStringLiteral("BRAKKEL_TEXT"), *call.text);
    else
        env.insert(QStringLiteral("BRAKKEL_TEXT_NULL"), QStringLiteral("1"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DISABLED_BrakkelChild.Call"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    Outcome outcome;
    // Ten seconds to start and sixty to finish; a child that hangs beyond that is reported as
    // crashed and does not block the test run.
    if (!child.waitForStarted(10000) || !child.waitForFinished(60000)) {
        child.kill();
        // Waits for the killed process to be gone before the QProcess object is destroyed.
        child.waitForFinished();
        outcome.crashed = true;
        return outcome;
    }
    outcome.crashed = child.exitStatus() != QProcess::NormalExit;
    outcome.exitCode = child.exitCode();
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // The library's messages, without what the child's Qt start-up may say.
    const QStringList lines = QString::fromUtf8(child.readAllStandardError()).split(QLatin1Char('\n'));
    QStringList ours;
    for (const QString& line : lines)
        if (!line.startsWith(QStringLiteral("QStandardPaths:")))
            ours << line;
    // Trimming turns output of blank lines alone into an empty string, so tests can use isEmpty()
    // and startsWith() directly.
    outcome.errors = ours.join(QLatin1Char('\n')).trimmed();
    const auto match = QRegularExpression(QStringLiteral("BRAKKEL-RETURNED elapsed_ms=(\\d+)")).match(out);
    // The exit code alone does not tell whether the calls returned, since a library that ended the
    // process with 0 would look the same. The marker decides.
    outcome.returned = match.hasMatch();
    if (outcome.returned)
        outcome.elapsedMs = match.captured(1).toInt();
    return outcome;
}

// The ASSERT leaves only this function, so after a failed open the caller still runs on, with the
// test already marked as failed.
void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

// What a test compares of a stored message. A text of nullopt is SQL NULL and is not equal to an
// empty string, which is how the tests see that a column was left out and not filled with "".
struct Row {
    QString receiver;
    std::optional<QString> text;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by its name in the namespace of Row and uses it to show rows in failure
// messages, where NULL stays distinct from "".
void PrintTo(const Row& row, std::ostream* os)
{
    *os << "{" << row.receiver.toStdString() << ", "
        << (row.text ? "\"" + row.text->toStdString() + "\"" : std::string("NULL")) << "}";
}

// One road to the SMS table: where it lives, how "sms" reaches it, how it is read back.
class Backend {
public:
    // The fixture deletes backends through this base type, and their destructors have work to do:
    // closing a connection or dropping a database.
    virtual ~Backend() = default;
    // Both implementations fill in the reason before they check, so it means something only when
    // the result is false.
    virtual bool Available(QString& why) const = 0;
    // Creates the empty table. It has to run after Available() said yes and before Exec() or
    // Rows().
    virtual void Prepare() = 0;
    // The [sms] section's lines (after the section header).
    virtual QString DataSourceLines() const = 0;
    virtual void Exec(const QString& sql) = 0;
    // Returns the rows in the order of msg_id, and on the way checks that the columns the library
    // does not fill hold the table's defaults.
    virtual std::vector<Row> Rows() = 0;
};

// msg_text is the one message column that may show NULL in a test: it has no default, so an insert
// that omits it leaves NULL. The date, status and processing columns do have defaults, which
// Rows() checks.
const char* const kCreateTableSqlite =
    "CREATE TABLE GNS_MessageTx (msg_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "msg_date DATETIME DEFAULT CURRENT_TIMESTAMP, msg_receiver VARCHAR(255), "
    "msg_text VARCHAR(255), msg_status TINYINT DEFAULT 0, msg_processing TINYINT DEFAULT 0)";

class SqliteBackend : public Backend {
public:
    // Qt keeps connection names for the whole process, so a random part keeps two backends from
    // replacing each other's connection.
    explicit SqliteBackend(const QString& folder)
        : file_(folder + QStringLiteral("/sms.db")),
          connection_(QStringLiteral("brakkel-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
    }
    ~SqliteBackend() override
    {
        {
            // The false keeps Qt from opening the connection just to close it. The handle is
            // invalid when Prepare() never ran, as in a skipped test. The inner block ends its
            // life before removeDatabase(), which would otherwise warn that the connection is
            // still in use.
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    bool Available(QString& why) const override
    {
        why = QStringLiteral("SQLite ODBC driver not installed");
        return QFile::exists(QString::fromLatin1(kOdbcDriverFolder) + QStringLiteral("/libsqlite3odbc.so"));
    }
    void Prepare() override
    {
        // Opening creates the file, so the child later finds the database with its table already
        // in place.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(file_);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        Exec(QString::fromLatin1(kCreateTableSqlite));
    }
    QString DataSourceLines() const override
    {
        // The driver name has to match the [SQLite3] section that WriteOdbcIni puts into
        // odbcinst.ini.
        return QStringLiteral("Driver=SQLite3\nDatabase=%1\nTimeout=5000\n").arg(file_);
    }
    void Exec(const QString& sql) override
    {
        QSqlQuery query(QSqlDatabase::database(connection_));
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }
    std::vector<Row> Rows() override
    {
        std::vector<Row> rows;
        QSqlQuery query(QSqlDatabase::database(connection_));
        EXPECT_TRUE(query.exec(QStringLiteral(
            "SELECT msg_receiver, msg_text, msg_status, msg_processing, msg_date FROM GNS_MessageTx "
            "ORDER BY msg_id")))
            << query.lastError().text().toStdString();
        while (query.next()) {
            // The text starts as NULL and is set only when the column holds a value, because
            // toString() would turn NULL into an empty string.
            Row row{query.value(0).toString(), std::nullopt};
            if (!query.value(1).isNull())
                row.text = query.value(1).toString();
            EXPECT_EQ(query.value(2).toInt(), 0);
            EXPECT_EQ(query.value(3).toInt(), 0);
            EXPECT_FALSE(query.value(4).isNull()) << "msg_date takes the table's default";
            rows.push_back(row);
        }
        return rows;
    }

private:
    QString file_;
    QString connection_;
};

// Gives each test a database of its own on the test server, so tests running side by side never
// see each other's rows. All its work goes through the psql program.
class PostgresBackend : public Backend {
public:
    // The name joins the process number and twelve hexadecimal digits, such as
    // brakkel_4711_0a1b2c3d4e5f. It holds only lower-case letters, digits and underscores, so it
    // can stand unquoted in SQL.
    PostgresBackend()
        : port_(qEnvironmentVariable("OLV_PG_PORT")),
          database_(QStringLiteral("brakkel_%1_%2")
                        .arg(getpid())
                        .arg(QUuid::createUuid().toString(QUuid::Id128).left(12)))
    {
    }
    ~PostgresBackend() override
    {
        // A database cannot be dropped from a session inside it, hence the connection to
        // "postgres". FORCE ends sessions that are still open, which would otherwise block the
        // drop.
        if (created_)
            Psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_));
    }
    bool Available(QString& why) const override
    {
        why = QStringLiteral("OLV_PG_PORT is not set (no PostgreSQL test server)");
        if (port_.isEmpty())
            return false;
        why = QStringLiteral("psqlODBC driver not installed");
        return QFile::exists(QString::fromLatin1(kOdbcDriverFolder) + QStringLiteral("/psqlodbcw.so"));
    }
    void Prepare() override
    {
        // A file copy of the empty template: the server's default (each page through its log) took
        // two to twenty times as long (50-480 ms against 20-30).
        ASSERT_TRUE(Psql(QStringLiteral("postgres"),
                         QStringLiteral("CREATE DATABASE %1 STRATEGY FILE_COPY").arg(database_)));
        // Set only after the creation succeeded, since the ASSERT above returns on failure; the
        // destructor then has nothing to drop.
        created_ = true;
        Exec(QStringLiteral(
            "CREATE TABLE GNS_MessageTx (msg_id SERIAL PRIMARY KEY, "
            "msg_date TIMESTAMP DEFAULT CURRENT_TIMESTAMP, msg_receiver VARCHAR(255), "
            "msg_text VARCHAR(255), msg_status SMALLINT DEFAULT 0, msg_processing SMALLINT DEFAULT 0)"));
    }
    QString DataSourceLines() const override
    {
        // The driver name matches the [PostgreSQL Unicode] section of odbcinst.ini. The closing
        // newline matters, because the read-only test appends further settings to these lines.
        return QStringLiteral("Driver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\n"
                              "Database=%2\nUsername=olvtest\nPassword=%3\n")
            .arg(port_, database_, Password());
    }
    void Exec(const QString& sql) override { ASSERT_TRUE(Psql(database_, sql)); }
    std::vector<Row> Rows() override
    {
        QString out;
        // psql prints NULL as an empty field, so a separate IS NULL column tells it from an empty
        // text.
        EXPECT_TRUE(Psql(database_,
                         QStringLiteral("SELECT msg_receiver, msg_text IS NULL, coalesce(msg_text, ''), "
                                        "msg_status, msg_processing, msg_date IS NOT NULL "
                                        "FROM GNS_MessageTx ORDER BY msg_id"),
                         &out));
        std::vector<Row> rows;
        // Records and fields are split at the control characters 0x1e and 0x1f that Psql() asks
        // for, so quotes, bars or line breaks inside a message do not break the parsing.
        for (const QString& record : out.split(QChar(0x1e), Qt::SkipEmptyParts)) {
            const QStringList f = record.split(QChar(0x1f));
            // One field for each of the six selected columns; the indexes below rely on it.
            if (f.size() != 6) {
                ADD_FAILURE() << "unexpected psql output: " << record.toStdString();
                continue;
            }
            EXPECT_EQ(f[3], QStringLiteral("0"));
            EXPECT_EQ(f[4], QStringLiteral("0"));
            // psql ends its output with a newline, which lands in the last field of the last
            // record.
            EXPECT_EQ(f[5].trimmed(), QStringLiteral("t")) << "msg_date takes the table's default";
            Row row{f[0], std::nullopt};
            if (f[1] != QStringLiteral("t"))
                row.text = f[2];
            rows.push_back(row);
        }
        return rows;
    }
    // Shared by the psql runs and the ODBC data source, so both log in alike.
    static QString Password() { return QStringLiteral("olvtest"); }

private:
    // Runs one SQL command and reports each failure itself through ADD_FAILURE, so callers need
    // the result only to decide whether to go on. The output is handed over only when a pointer is
    // given.
    bool Psql(const QString& database, const QString& sql, QString* out = nullptr) const
    {
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Given in the environment so that psql does not stop to ask for it.
        env.insert(QStringLiteral("PGPASSWORD"), Password());
        psql.setProcessEnvironment(env);
        // The options make the output predictable: -X ignores a personal psqlrc, while -q, -t and
        // -A leave bare values without messages, headings or padding.
        psql.start(QStringLiteral("psql"),
                   {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), port_,
                    QStringLiteral("-U"), QStringLiteral("olvtest"), QStringLiteral("-d"), database,
                    QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-X"),
                    QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-A"),
                    QStringLiteral("-F"), QString(QChar(0x1f)), QStringLiteral("-R"),
                    QString(QChar(0x1e)), QStringLiteral("-c"), sql});
        if (!psql.waitForStarted(10000) || !psql.waitForFinished(60000)) {
            psql.kill();
            psql.waitForFinished();
            ADD_FAILURE() << "psql did not run";
            return false;
        }
        const QString err = QString::fromUtf8(psql.readAllStandardError());
        if (out)
            *out = QString::fromUtf8(psql.readAllStandardOutput());
        if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
            ADD_FAILURE() << "psql failed: " << err.toStdString();
            return false;
        }
        return true;
    }

    QString port_;
    QString database_;
    bool created_ = false;
};

// Writes odbcinst.ini (the two drivers) and odbc.ini (the data source "sms" when given).
void WriteOdbcIni(const QString& folder, const std::optional<QString>& smsLines)
{
    const QString drivers = QString::fromLatin1(kOdbcDriverFolder);
    WriteText(folder + QStringLiteral("/odbcinst.ini"),
              QStringLiteral("[SQLite3]\nDriver=%1/libsqlite3odbc.so\n\n"
                             "[PostgreSQL Unicode]\nDriver=%1/psqlodbcw.so\n")
                  .arg(drivers));
    // With nullopt the file names no data source at all, which is what the test of an undefined
    // "sms" needs. Otherwise the given lines follow the [sms] header and belong to that section.
    QString ini = QStringLiteral("[ODBC Data Sources]\n");
    if (smsLines)
        ini += QStringLiteral("sms=SMS gateway\n\n[sms]\n") + *smsLines;
    WriteText(folder + QStringLiteral("/odbc.ini"), ini);
}

// ---------------------------------------------------------------------------------------

class BrakkelInsert : public ::testing::TestWithParam<const char*> {
protected:
    // A failed assertion or a skip in here keeps the test body from running, so the tests can rely
    // on a prepared backend.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        if (QString::fromLatin1(GetParam()) == QStringLiteral("sqlite"))
            backend_ = std::make_unique<SqliteBackend>(dir_.path());
        else
            backend_ = std::make_unique<PostgresBackend>();
        QString why;
        if (!backend_->Available(why))
            GTEST_SKIP() << why.toStdString();
        backend_->Prepare();
    }
    bool IsPostgres() const { return QString::fromLatin1(GetParam()) == QStringLiteral("postgresql"); }

    // Writes the ini files anew before each call, with the backend's normal settings. A test that
    // needs other settings writes them itself and calls RunChild directly.
    Outcome Run(const Call& call)
    {
        WriteOdbcIni(dir_.path(), backend_->DataSourceLines());
        return RunChild(dir_.path(), call);
    }

    // Declared before the backend so that it is destroyed after it: the SQLite connection is
    // closed before its folder is deleted.
    QTemporaryDir dir_;
    std::unique_ptr<Backend> backend_;
};

struct InsertCase {
    const char* name;
    Call call;
    std::vector<Row> expected;
};

// Builds a text of exactly the given length. The piece must not be empty, or the loop would never
// end. The 27-character towel sentence is added ten times to reach 270 and is then cut to 255.
QString Repeat(const QString& piece, int length)
{
    QString s;
    while (s.size() < length)
        s += piece;
    return s.left(length);
}

// Pins down what one call stores: the number with a "+" put in front whatever it holds, so
// "+44123" becomes "++44123" and an empty number becomes "+", and the text unchanged, or NULL when
// it is empty or a null pointer.
TEST_P(BrakkelInsert, WritesOneRowPerCall)
{
    // Exactly the declared width of msg_text, the longest text both databases take.
    const QString long255 = Repeat(QStringLiteral("Room 1203 asks for towels. "), 255);
    // Would end a string literal if it were pasted into the SQL; it has to come back character for
    // character.
    const QString quoted = QStringLiteral("It's \"urgent\"'); DROP TABLE GNS_MessageTx; --");
    const QString foreign = QStringLiteral("Grüße aus Zimmer 12 — 客房服务 ✓ ñ");
    const std::vector<InsertCase> cases = {
        {"plain", {QStringLiteral("85291234567"), QStringLiteral("Room 1203 needs towels")},
         {{QStringLiteral("+85291234567"), QStringLiteral("Room 1203 needs towels")}}},
        {"quotes are data", {QStringLiteral("1'; --"), quoted},
         {{QStringLiteral("+1'; --"), quoted}}},
        {"non-ASCII", {QStringLiteral("4930123"), foreign}, {{QStringLiteral("+4930123"), foreign}}},
        {"255 characters", {QStringLiteral("1"), long255}, {{QStringLiteral("+1"), long255}}},
        {"empty number", {QString(), QStringLiteral("x")}, {{QStringLiteral("+"), QStringLiteral("x")}}},
        {"number with plus", {QStringLiteral("+44123"), QStringLiteral("x")},
         {{QStringLiteral("++44123"), QStringLiteral("x")}}},
        {"empty text leaves msg_text to the table", {QStringLiteral("42"), QString()},
         {{QStringLiteral("+42"), std::nullopt}}},
        {"null pointers count as empty", {std::nullopt, std::nullopt}, {{QStringLiteral("+"), std::nullopt}}},
        {"two calls, two rows", {QStringLiteral("7"), QStringLiteral("again"), 2},
         {{QStringLiteral("+7"), QStringLiteral("again")}, {QStringLiteral("+7"), QStringLiteral("again")}}},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one table, so it is emptied to compare each case with its own rows
        // alone.
        backend_->Exec(QStringLiteral("DELETE FROM GNS_MessageTx"));
        const Outcome outcome = Run(c.call);
        EXPECT_FALSE(outcome.crashed);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.returned);
        // Looks for the library's own message and not for empty output, since drivers may write to
        // stderr too.
        EXPECT_FALSE(outcome.errors.contains(QStringLiteral("Brakkel.dll"))) << outcome.errors.toStdString();
        EXPECT_EQ(backend_->Rows(), c.expected);
    }
}

// The library hands on all 300 characters, and the database decides what becomes of them.
TEST_P(BrakkelInsert, TextLongerThan255IsNotCutByTheLibrary)
{
    const QString text = Repeat(QStringLiteral("0123456789"), 300);
    const Outcome outcome = Run({QStringLiteral("1"), text});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.returned);
    if (IsPostgres()) {
        // The gateway's varchar(255) column refuses it: a database error, no row.
        EXPECT_TRUE(outcome.errors.startsWith(QStringLiteral("Error Occur in Brakkel.dll: ")))
            << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(QStringLiteral("too long"))) << outcome.errors.toStdString();
        EXPECT_TRUE(backend_->Rows().empty());
    } else {
        // SQLite does not enforce the length in VARCHAR(255), so the whole text is stored.
        EXPECT_TRUE(outcome.errors.isEmpty()) << outcome.errors.toStdString();
        EXPECT_EQ(backend_->Rows(), (std::vector<Row>{{QStringLiteral("+1"), text}}));
    }
}

TEST_P(BrakkelInsert, MissingTableIsReportedAndTheCallerGoesOn)
{
    // The data source still connects, so the failure comes from the statement and not from the
    // connection.
    backend_->Exec(QStringLiteral("DROP TABLE GNS_MessageTx"));
    const Outcome outcome = Run({QStringLiteral("1"), QStringLiteral("x")});
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.returned);
    EXPECT_TRUE(outcome.errors.startsWith(QStringLiteral("Error Occur in Brakkel.dll: ")))
        << outcome.errors.toStdString();
    // PostgreSQL folds the unquoted table name to lower case while SQLite keeps it as written,
    // hence the comparison without case.
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("gns_messagetx"), Qt::CaseInsensitive))
        << outcome.errors.toStdString();
    // The PostgreSQL data source carries a password setting, which must not leak into a message
    // shown to people.
    EXPECT_FALSE(outcome.errors.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
}

// The parameter doubles as the test's name suffix, which may hold only letters, digits and
// underscores. SetUp() and IsPostgres() compare with these same strings.
INSTANTIATE_TEST_SUITE_P(Roads, BrakkelInsert, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

// A data source that allows no updates: the driver says so before the insert (psqlODBC's
// ReadOnly), or refuses the insert itself (a read-only SQLite file, a read-only PostgreSQL
// transaction). Either way no row, and the caller's person is told by the data source's name.
TEST_P(BrakkelInsert, ReadOnlyDataSourceIsReportedByName)
{
    struct ReadOnlyCase {
        const char* name;
        QString lines;
    };
    std::vector<ReadOnlyCase> cases;
    const QString lines = backend_->DataSourceLines();
    if (IsPostgres()) {
        cases.push_back({"the driver reports no updates", lines + QStringLiteral("ReadOnly=1\n")});
        cases.push_back({"a read-only transaction refuses the insert",
                         lines + QStringLiteral("ConnSettings=SET default_transaction_read_only=on\n")});
    } else {
        QString readOnly = lines;
        // Turns the path into an SQLite URI: Database=/tmp/x/sms.db becomes
        // Database=file:/tmp/x/sms.db?mode=ro. The pattern stops at the line's end, so the Timeout
        // line stays as it is.
        readOnly.replace(QRegularExpression(QStringLiteral("Database=([^\n]*)")),
                         QStringLiteral("Database=file:\\1?mode=ro"));
        cases.push_back({"a read-only database file refuses the insert", readOnly});
    }
    for (const ReadOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Run() would overwrite these settings with the writable ones, so the files are written
        // here.
        WriteOdbcIni(dir_.path(), c.lines);
        const Outcome outcome = RunChild(dir_.path(), {QStringLiteral("1"), QStringLiteral("x")});
        EXPECT_FALSE(outcome.crashed);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_TRUE(outcome.returned);
        EXPECT_TRUE(outcome.errors.startsWith(
            QStringLiteral("Error Occur in Brakkel.dll: The data source \"sms\" allows no updates")))
            << outcome.errors.toStdString();
        EXPECT_FALSE(outcome.errors.contains(QStringLiteral("Password"), Qt::CaseInsensitive));
        // Read through Qt or psql, which the read-only settings of the data source do not touch.
        EXPECT_TRUE(backend_->Rows().empty());
    }
}

TEST(BrakkelDataSource, UndefinedDataSourceIsADatabaseErrorAndTheCallerGoesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteOdbcIni(dir.path(), std::nullopt);
    const Outcome outcome = RunChild(dir.path(), {QStringLiteral("1"), QStringLiteral("x")});
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.returned);
    EXPECT_TRUE(outcome.errors.startsWith(QStringLiteral("Error Occur in Brakkel.dll: ")))
        << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral("Data source name not found")))
        << outcome.errors.toStdString();
    // A missing data source is an error that is reported and survived; this other message belongs
    // to the case below, which ends the caller.
    EXPECT_FALSE(outcome.errors.contains(QStringLiteral("Cannot open smsDB")));
}

TEST(BrakkelDataSource, ConnectionEndedWithoutErrorEndsTheCallerWithCode1)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Driver names the library by its path here, so odbcinst.ini needs no section for it.
    WriteOdbcIni(dir.path(), QStringLiteral("Driver=%1\n").arg(QStringLiteral(BRAKKEL_CANCEL_DRIVER_PATH)));
    const Outcome outcome = RunChild(dir.path(), {QStringLiteral("1"), QStringLiteral("x")});
    EXPECT_FALSE(outcome.crashed);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_FALSE(outcome.returned);
    // A failed assertion in the child would also end it with code 1, but GoogleTest writes that to
    // stdout; this exact text on stderr shows that the library ended the process.
    EXPECT_EQ(outcome.errors.trimmed(), QStringLiteral("Cannot open smsDB in Brakkel.dll"));
}

TEST(BrakkelExport, OnlyTheExportIsVisible)
{
    // Loaded in the parent itself, which is possible because the export is only looked up and
    // never called.
    void* library = dlopen(BRAKKEL_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "Brakkel"), nullptr);
    // The mangled name of brakkel::OdbcRecordset::Open(), an internal function that must not be
    // found from outside.
    EXPECT_EQ(dlsym(library, "_ZN7brakkel13OdbcRecordset4OpenEv"), nullptr);
    dlclose(library);
}

} // namespace
