#include "testsupport.h"

#include "foundation/database.h"

#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/stationworker.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

QStringList HostileTexts()
{
    QStringList texts{QStringLiteral("O'Brien's \"quoted\" text"), QStringLiteral("a|b")};
    for (char16_t c = 2; c <= 6; ++c)
        texts << QStringLiteral("ctl") + QChar(c) + QStringLiteral("end");
    texts << QStringLiteral("'; DROP TABLE Room; --") << QStringLiteral("%") << QStringLiteral("_")
          << QStringLiteral("[a]") << QStringLiteral("Long text ").repeated(100).left(999) + QLatin1Char('.')
          << QStringLiteral("#01/02/2024#") << QStringLiteral("\u5BA2\u623F\u6E05\u6D01");
    return texts;
}

QStringList DbRows(const QString& sql)
{
    QStringList rows;
    const FixtureStatements mine;
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::ExecRS(sql, rs, err))
        return rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < rs.FieldCount(); ++c)
            cells << rs.Text(c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
bool OnStationWorker(const std::function<bool(QSqlDatabase& db, QString& errText)>& work, QString* why)
{
    const Module_Common::StationOutcome out =
        Module_Common::RunOnStationWorker(Module_Common::MainConnectionLogin(), work);
    if (why)
        *why = !out.opened ? QStringLiteral("not opened: ") + out.openError : out.errText;
    return out.opened && out.ok;
}

namespace {

QList<std::function<void()>>& FixtureResets()
{
    static QList<std::function<void()>> resets;
    return resets;
}

void RunFixtureResets()
{
    for (const auto& reset : FixtureResets())
        reset();
}

QList<HookedBox>& Hooked()
{
    static QList<HookedBox> boxes;
    return boxes;
}

QString& MadeDemoDatabase();

QStringList& NotedSecrets()
{
    static QStringList secrets;
    return secrets;
}

// The users' passwords stored in an SQLite database file (none when it is no such file).
QStringList StoredPasswords(const QString& file)
{
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select sUserPassword from tbSecurityUser", -1, &st, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                if (const auto* text = sqlite3_column_text(st, 0))
                    out << QString::fromUtf8(reinterpret_cast<const char*>(text));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace

void NoteSecret(const QString& secret) { NotedSecrets().append(secret); }

void ExpectNoSecretInSocketLogs(const QString& folder)
{
    const QDir logs(folder + QStringLiteral("/Log"));
    const QStringList files = logs.entryList({QStringLiteral("SCK-*.log")}, QDir::Files);
    if (files.isEmpty())
        return;
    QStringList secrets = NotedSecrets();
    if (!MadeDemoDatabase().isEmpty())
        secrets += StoredPasswords(MadeDemoDatabase()); // the demo users' passwords, before any change
    for (const QString& db : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files))
        secrets += StoredPasswords(folder + QLatin1Char('/') + db);
    for (const QString& file : files) {
        const QString text = ReadFile(logs.filePath(file));
        for (const QString& secret : std::as_const(secrets)) {
            // Shorter texts than this stand in ordinary words too.
            if (secret.trimmed().size() >= 4 && text.contains(secret))
                ADD_FAILURE() << "the socket log " << file.toStdString() << " holds a password";
        }
    }
}

void AddFixtureReset(std::function<void()> reset) { FixtureResets().append(std::move(reset)); }

namespace {
bool g_guiStatementsFail = false;
// Set before main by a test program whose program has no operator's main window
// (ProgramWithoutTheOperatorsMainWindow).
bool g_noOperatorsMainWindow = false;

// The suite's rule, on unless OLV_GUI_STATEMENTS_FAIL=0 turns it off (a census of every site at once)
// and never in a program without the operator's main window.
bool FailEverywhere()
{
    return !g_noOperatorsMainWindow && qEnvironmentVariable("OLV_GUI_STATEMENTS_FAIL") != QLatin1String("0");
}

const char* CurrentTestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? info->name() : "";
}
} // namespace

void SetGuiThreadStatementsFail(bool fail) { g_guiStatementsFail = fail || FailEverywhere(); }

bool GuiThreadStatementsFailEverywhere() { return FailEverywhere(); }

bool ProgramWithoutTheOperatorsMainWindow()
{
    g_noOperatorsMainWindow = true;
    return true;
}

MainWindowNotUpYet::MainWindowNotUpYet() : wasUp_(Module_Common::MainWindowUp())
{
    Module_Common::SetMainWindowUp(false);
}

MainWindowNotUpYet::~MainWindowNotUpYet() { Module_Common::SetMainWindowUp(wasUp_); }

namespace {
// A line of the census: on the test's output and, in a census run, in its file (a passing test's
// output is not kept).
void TellCensusLine(const QByteArray& line)
{
    std::fputs(line.constData(), stderr);
    if (const QString census = qEnvironmentVariable("OLV_GUI_STATEMENT_CENSUS"); census.size() > 1) {
        QFile file(census);
        if (file.open(QIODevice::Append))
            file.write(line);
    }
}

// The sites whose reads may still go through ExecRS once the main window is up ("file:function", as
// Module_Common::ExecRSSite names them): none. There a read gives a failure as "no rows" unless the
// site looks at the error's text: a window reads through ReadRows. A site not named here fails the
// test that ran it.
const QSet<QString>& ExecRSSitesLeft()
{
    static const QSet<QString> sites;
    return sites;
}

} // namespace

void WorkerRoadExecRS(const QString& statement, const QString& site)
{
    // A test's own site, also as a compiler launcher names it from the build folder ("../tests/...")
    // while a unity build names the program's sites from the source tree's top.
    QString own = site;
    while (own.startsWith(QLatin1String("../")))
        own = own.mid(3);
    if (own.startsWith(QLatin1String("tests/")) || own.startsWith(QLatin1String("bench/")))
        return;
    const bool left = ExecRSSitesLeft().contains(site);
    static QSet<QString> told;
    if (!told.contains(site)) {
        told.insert(site);
        TellCensusLine(QStringLiteral("[ExecRS on the worker's road%1] %2: %3 (%4)\n")
                           .arg(left ? QStringLiteral(", left") : QString(), site, statement.left(200).simplified(),
                                QString::fromUtf8(CurrentTestName()))
                           .toLocal8Bit());
    }
    if (g_guiStatementsFail && !left)
        ADD_FAILURE() << "A read ran through ExecRS once the main window was up, where a read that failed "
                         "passes for one that found no rows (read with Module_Common::ReadRows and tell "
                         "its failure): "
                      << site.toStdString() << ": " << statement.left(200).toStdString();
}

void InstallGuiThreadStatementGuard()
{
    Module_Common::SetWorkerRoadExecRSHook(WorkerRoadExecRS);
    Module_Common::SetGuiThreadStatementHook([](const QString& statement, const QString& site) {
        const bool fails = g_guiStatementsFail && site.isEmpty();
        static QSet<QString> told;
        const QString key = site.isEmpty() ? statement.left(80) : site;
        if (!told.contains(key)) {
            told.insert(key);
            TellCensusLine(QStringLiteral("[GUI-thread statement%1%2] %3 (%4)\n")
                               .arg(site.isEmpty() ? QString() : QStringLiteral(", left: "), site,
                                    statement.left(200).simplified(), QString::fromUtf8(CurrentTestName()))
                               .toLocal8Bit());
        }
        if (fails)
            ADD_FAILURE() << "A statement ran on the GUI thread once the main window was up (run it on the "
                             "station's worker; a test's own statement goes inside a "
                             "TestSupport::FixtureStatements): "
                          << statement.left(200).toStdString();
    });
    // OLV_GUI_STATEMENT_CENSUS set (to a file's path): every test runs as with the main window up,
    // and each site that runs a statement on the GUI thread is named once on the test's output and
    // in that file (the census of what is left to move onto the station's worker).
    // By default (OLV_GUI_STATEMENTS_FAIL=0 turns it off) the same, and a site not named fails the
    // test. A program without the operator's main window runs as its program does: never up.
    const bool failEverywhere = FailEverywhere();
    const bool up = failEverywhere || (!g_noOperatorsMainWindow && qEnvironmentVariableIsSet("OLV_GUI_STATEMENT_CENSUS"));
    Module_Common::SetMainWindowUp(up);
    g_guiStatementsFail = failEverywhere;
    AddFixtureReset([up, failEverywhere] {
        Module_Common::SetMainWindowUp(up);
        g_guiStatementsFail = failEverywhere;
    });
}

void RecordHookedBoxes()
{
    Module_Common::SetErrorBoxHook([](const QString& text) {
        Hooked().append({HookedBox::Kind::Error, text});
    });
    Module_Common::SetInfoBoxHook([](const QString& text) {
        Hooked().append({HookedBox::Kind::Info, text});
    });
}

QList<HookedBox> HookedBoxes() { return Hooked(); }

QStringList HookedTexts()
{
    QStringList out;
    for (const HookedBox& box : Hooked())
        out << box.text;
    return out;
}

void ClearHookedBoxes() { Hooked().clear(); }

bool WaitFor(const std::function<bool()>& condition, int ms, int stepMs)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(stepMs);
    }
    return true;
}

bool SettleStationWorker(int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        auto answered = std::make_shared<bool>(false);
        Module_Common::AfterStationWorks(QCoreApplication::instance(), [answered] { *answered = true; });
        if (!WaitFor([answered] { return *answered; }, int(std::max<qint64>(deadline.remainingTime(), 0))))
            return false;
        if (Module_Common::StationWorksPending() == 0)
            return true;
    }
}

bool SettleWindowWorks(QObject* window, int ms)
{
    auto answered = std::make_shared<bool>(false);
    Module_Common::AfterStationWorks(window, [answered] { *answered = true; });
    return WaitFor([answered] { return *answered; }, Scaled(ms));
}

bool GiveDuringAWait(const std::function<void()>& give, const std::function<void()>& wait)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    Module_Common::PostToStationWorker(
        Module_Common::MainConnectionLogin(),
        [release](QSqlDatabase&, QString&) {
            while (!release->load())
                QThread::msleep(2);
            return true;
        },
        nullptr, nullptr);
    bool given = false;
    QTimer giver;
    giver.setInterval(2);
    QObject::connect(&giver, &QTimer::timeout, [&] {
        if (!Module_Common::HeldInput::Holding())
            return;
        giver.stop();
        give();
        given = true;
        release->store(true);
    });
    giver.start();
    wait();
    giver.stop();
    release->store(true);
    return given;
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

void UseProcessRegistry()
{
    static QTemporaryDir registry;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, registry.path());
}

namespace {

// The demo hotel database this program made ("" until one was asked for, or when it failed).
QString& MadeDemoDatabase()
{
    static QString made;
    return made;
}

} // namespace

ProgramRun RunToItsEnd(const QString& program, const QStringList& arguments, const QStringList& environment, int ms)
{
    // Everything the child needs is made before the fork: between it and the exec the child may
    // only call what is safe there.
    std::vector<QByteArray> texts{program.toLocal8Bit()};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    const size_t argc = texts.size();
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& name : system.keys())
        if (!std::any_of(environment.begin(), environment.end(),
                         [&name](const QString& added) { return added.startsWith(name + QLatin1Char('=')); }))
            texts.push_back((name + QLatin1Char('=') + system.value(name)).toLocal8Bit());
    for (const QString& added : environment)
        texts.push_back(added.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (size_t k = 0; k < texts.size(); ++k)
        (k < argc ? argv : envp).push_back(texts[k].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    ProgramRun run;
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0)
        return run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(errors[1], STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(errors[1]);
    if (child < 0) {
        close(errors[0]);
        return run;
    }
    fcntl(errors[0], F_SETFL, O_NONBLOCK);
    QDeadlineTimer deadline(Scaled(ms));
    int status = 0;
    bool ended = false;
    while (!ended && !deadline.hasExpired()) {
        char buffer[4096];
        for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
            run.errors.append(buffer, n);
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else {
        char buffer[4096];
        for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
            run.errors.append(buffer, n);
        if (WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    close(errors[0]);
    return run;
}

QString DemoDatabaseOfToday(const QString& built)
{
    const auto ofToday = [&built] { return QFileInfo(built).lastModified().date() == QDate::currentDate(); };
    if (!QFileInfo(built).isFile())
        return QString();
    if (ofToday())
        return built;
    // The script replaces the file in one step: the programs running beside this one copy either
    // the old file or the new.
    if (RunToItsEnd(QStringLiteral("bash"), {QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-db.sh"),
                                             QStringLiteral("--force"), built})
                .exitCode != 0 ||
        !ofToday())
        return QString();
    return built;
}

bool CopyDemoDatabase(const QString& target)
{
    static QTemporaryDir dir;
    QString& made = MadeDemoDatabase();
#ifdef OLV_DEMO_DB
    // The build made it (tests/CMakeLists.txt); a test program started without the build's
    // folder, or whose build's demo cannot be made of today, makes its own.
    if (made.isEmpty())
        made = DemoDatabaseOfToday(QStringLiteral(OLV_DEMO_DB));
#endif
    if (made.isEmpty()) {
        const QString file = dir.filePath(QStringLiteral("demo.db"));
        if (RunToItsEnd(QStringLiteral("bash"), {QStringLiteral(OLV_SOURCE_DIR "/scripts/make-demo-db.sh"), file})
                    .exitCode == 0 &&
            QFile::exists(file))
            made = file;
    }
    return !made.isEmpty() && QFile::copy(made, target);
}

void ProgramFolderFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    savedFolder_ = Module_Main::ProgramFolder();
    Module_Main::SetProgramFolder(dir_.path());
    // The per-application settings area (the registry's stand-in) lives in the test's folder
    // too, so test programs running side by side never share it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
    Clock::Reset();
    Globals::Reset();
    ClearHookedBoxes();
    RunFixtureResets();
    Module_Common::ClearError();
}

void ProgramFolderFixture::TearDown()
{
    ExpectNoSecretInSocketLogs(dir_.path());
    Clock::Reset();
    Globals::Reset();
    ClearHookedBoxes();
    RunFixtureResets();
    UseProcessRegistry();
    Module_Main::SetProgramFolder(savedFolder_);
}

QString ProgramFolderFixture::Path(const QString& relative) const
{
    return dir_.path() + QLatin1Char('/') + relative;
}

QString ProgramFolderFixture::TodaysLog() const
{
    return ReadFile(Module_Common::DailyLogPath(Clock::Today()));
}

bool WaitActing(const std::atomic<bool>& done, int ms, const std::function<bool()>& act)
{
    QElapsedTimer waited;
    waited.start();
    bool acted = !act;
    while (!done.load() && waited.elapsed() < Scaled(ms)) {
        if (!acted)
            acted = act();
        QThread::msleep(5);
    }
    return done.load();
}

QString ReadsSeven(QSqlDatabase& db)
{
    Module_Common::Recordset rs;
    QString err;
    if (!Module_Common::RunOnConnection(db, QStringLiteral("select 7 as seven"), rs, err))
        return err;
    return rs.Value(0).toInt() == 7 ? QString() : QStringLiteral("read ") + rs.Text(0);
}

namespace {

// Whether thread tid of this process sleeps on a futex whose word lies in [low, high): read from
// /proc without allocating (the watched thread may hold the heap's lock).
bool SleepsOnAFutexIn(pid_t tid, std::uintptr_t low, std::uintptr_t high)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", int(tid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[256];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return false;
    text[got] = '\0';
    long number = -1;
    unsigned long long word = 0;
    // "running", or the call's number and its arguments in hex.
    if (std::sscanf(text, "%ld %llx", &number, &word) != 2 || number != SYS_futex)
        return false;
    return word >= low && word < high;
}

} // namespace

bool WaitedForQtsThreadPool(const std::function<void()>& work)
{
    // Qt's raster engine waits for a fill's pieces on a semaphore of the painting function's own,
    // on this thread's stack; a lock the thread meets on its way (the heap's, a font cache's) lies
    // elsewhere and is not taken for it.
    pthread_attr_t attributes;
    void* stack = nullptr;
    size_t stackSize = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return false;
    pthread_attr_getstack(&attributes, &stack, &stackSize);
    pthread_attr_destroy(&attributes);
    const auto low = reinterpret_cast<std::uintptr_t>(stack);
    const std::uintptr_t high = low + stackSize;

    QThreadPool* pool = QThreadPool::globalInstance();
    pool->waitForDone();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    std::mutex lock;
    std::condition_variable changed;
    bool holding = false, release = false;
    pool->start([&] {
        std::unique_lock<std::mutex> hold(lock);
        holding = true;
        changed.notify_all();
        // Bounded only so that a watch that never sees the wait cannot hang the test.
        changed.wait_for(hold, std::chrono::seconds(60), [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return holding; });
    }
    const pid_t worker = ::gettid();
    std::atomic<bool> working{true}, waited{false};
    std::thread watch([&] {
        while (working.load()) {
            if (SleepsOnAFutexIn(worker, low, high)) {
                waited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::lock_guard<std::mutex> hold(lock);
        release = true;
        changed.notify_all();
    });
    work();
    working = false;
    watch.join();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    return waited.load();
}

} // namespace TestSupport
