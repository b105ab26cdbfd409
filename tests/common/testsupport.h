#pragma once
#include <string>
// Shared helpers of the test programs.
#include "foundation/database.h"

#include <gtest/gtest.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

class QSqlDatabase;

namespace TestSupport {

// How many times a plain build's time a wait may take in this build: under AddressSanitizer a
// program runs a few times slower, under ThreadSanitizer many times. A deadline a test waits
// against is Scaled, never dropped: what never comes still fails, only later.
constexpr int WaitScale()
{
#if defined(__SANITIZE_THREAD__)
    return 10;
#elif defined(__SANITIZE_ADDRESS__)
    return 4;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return 10;
#elif __has_feature(address_sanitizer)
    return 4;
#else
    return 1;
#endif
#else
    return 1;
#endif
}
constexpr int Scaled(int ms) { return ms * WaitScale(); }
// The lock wait a test gives the station, from the plain build's: under a sanitizer a window's own
// steps (its first showing above all) take a second or more, so the wait they are told apart
// from (a window held by a wait misses the whole of it) is five times as long there.
constexpr int TestLockWaitSeconds(int plainSeconds) { return plainSeconds * (WaitScale() == 1 ? 1 : 5); }

// The sanitizer this build runs under ("" in a plain build). A sanitizer brings an allocator of
// its own: glibc's heap figures and settings say nothing about the memory the program uses then.
constexpr const char* SanitizerName()
{
#if defined(__SANITIZE_THREAD__)
    return "ThreadSanitizer";
#elif defined(__SANITIZE_ADDRESS__)
    return "AddressSanitizer";
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return "ThreadSanitizer";
#elif __has_feature(address_sanitizer)
    return "AddressSanitizer";
#else
    return "";
#endif
#else
    return "";
#endif
}

// Runs `work` in a child process (a fork of this one, so that a setting it makes, of its heap say,
// stays its own) and gives back the figures it reported; none when the child could not run or
// report.
template <size_t N>
std::optional<std::array<long long, N>> ReportOfChild(const std::function<std::array<long long, N>()>& work)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        const std::array<long long, N> report = work();
        const bool sent = write(pipeEnds[1], report.data(), sizeof report) == ssize_t(sizeof report);
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::array<long long, N> report{};
    const bool read_ = read(pipeEnds[0], report.data(), sizeof report) == ssize_t(sizeof report);
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !read_)
        return std::nullopt;
    return report;
}

// True where glibc's heap serves malloc; under a sanitizer its allocator does, and *why says so:
// a test that reads or sets glibc's heap does not apply then.
inline bool GlibcHeapInUse(std::string* why)
{
    const std::string sanitizer = SanitizerName();
    if (sanitizer.empty())
        return true;
    *why = sanitizer + " replaces glibc's malloc: the heap's figures are not glibc's";
    return false;
}

// Runs the event loop until the condition holds (true) or the time is up (false), asking the
// condition again every stepMs.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000, int stepMs = 2);
// Waits, running the event loop, until the station's worker has nothing left to do and every answer
// it gave has reached its window (including works those answers queued): what a person sees once
// a window has filled. False when that did not happen within ms.
bool SettleStationWorker(int ms = 30000);
// Waits, running the event loop, until the works the window queued on the station's worker have
// ended and their answers have reached it (the lists it reads as it opens, filled). False when that
// did not happen within Scaled(ms).
bool SettleWindowWorks(QObject* window, int ms = 60000);
// Runs `give` (keys typed, say) while the main thread waits for the station's worker, as a person
// types on during a wait: the worker is held by a work of the test until `give` has run, and
// `wait` starts what waits for it (a lookup, a command). False when no wait came to give it in.
bool GiveDuringAWait(const std::function<void()>& give, const std::function<void()>& wait);

// Reads a whole text file ("" when missing).
QString ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// Every row a statement gives on the client's shared connection (either road), its fields
// joined by "|"; empty when the statement fails.
QStringList DbRows(const QString& sql);
// Runs work of the test itself (seeding rows, reading them back) on the station's worker, over the
// connection the program's statements use (Module_Common::MainConnectionLogin), and waits for it, so
// none of it runs on the GUI thread. True when the work ran and returned true; else *why says why.
bool OnStationWorker(const std::function<bool(QSqlDatabase& db, QString& errText)>& work,
                     QString* why = nullptr);

// The texts an operator may type or paste into a text box to break something: quotes, the
// frame's field separator and its control characters Chr(2)-Chr(6), SQL fragments, wildcards
// and brackets, a 1,000-character text, a date in the desktop database's literal form, Chinese.
QStringList HostileTexts();

// Points the per-application settings area (the registry's stand-in) at a folder of this test
// program's own, so no test writes to the user's real one or to another program's.
void UseProcessRegistry();

// Copies a fresh demo hotel database (made once per test program by
// scripts/make-demo-db.sh) to target; false when it could not be made or copied.
bool CopyDemoDatabase(const QString& target);

// A helper program run to its end (psql, the demo's script): the program found on the PATH, its
// arguments, what is added to the environment (NAME=value). Started by fork and exec rather than
// QProcess: Qt starts its child by a clone ThreadSanitizer does not see, and after it the
// sanitizer takes the test's own locked queues for races. exitCode -1: it did not run or end
// within Scaled(ms).
struct ProgramRun {
    int exitCode = -1;
    QByteArray errors; // what it wrote on its error output
};
ProgramRun RunToItsEnd(const QString& program, const QStringList& arguments, const QStringList& environment = {},
                       int ms = 60000);
// The demo hotel the build made at built, made again first when it was made on another day than
// today: its rows are dated from the moment it was made (today's jobs, tomorrow's wake-up call),
// and a build of yesterday, or a test run that went past midnight, would find today's lists
// empty. "" when there is none or it could not be made again.
QString DemoDatabaseOfToday(const QString& built);

// The socket log never holds a password. After each ProgramFolderFixture test, every
// Log/SCK-*.log of its folder is searched for the passwords of every database in the folder
// (tbSecurityUser) and for the secrets a test names here; a hit fails the test.
void NoteSecret(const QString& secret);
void ExpectNoSecretInSocketLogs(const QString& folder);

// Runs before and after each ProgramFolderFixture test, in the order added. The widgets
// programs' main adds the message-box seam's reset here.
void AddFixtureReset(std::function<void()> reset);

// The access layer's guard against statements on the GUI thread once the main window is up
// (Module_Common::SetMainWindowUp): installed by the widgets programs' main; each test starts with
// the window down. A statement of a site named as left (GuiThreadStatementsNamed) is reported on
// the test's output, once per site; one of a site not named is reported the same unless failing is
// on (SetGuiThreadStatementsFail), when it fails the test that ran it.
//
// The whole suite's rule, on by default (OLV_GUI_STATEMENTS_FAIL=0 turns it off, e.g. for a census
// of every site at once with OLV_GUI_STATEMENT_CENSUS). Every test runs as with the main window up
// and with failing on, from its start (each test's fixture sets both again): a statement on the GUI
// thread of a site not named fails the test that ran it. The test's own statements (FixtureStatements)
// and the stand-ins' are named and never fail it.
void InstallGuiThreadStatementGuard();
void SetGuiThreadStatementsFail(bool fail);
// The guard's road for a read through ExecRS on the station's worker (Module_Common::
// SetWorkerRoadExecRSHook), by the site that called it (Module_Common::ExecRSSite): reported on the
// test's output once per site; a program's site the harness does not name fails the test that ran
// it while failing is on (a test's own site, under tests/ or bench/, never does).
void WorkerRoadExecRS(const QString& statement, const QString& site);
// Whether the whole suite runs under the rule (by default; not with OLV_GUI_STATEMENTS_FAIL=0, nor in
// a program without the operator's main window).
bool GuiThreadStatementsFailEverywhere();
// A test program whose program has no operator's main window (the reporting program: one thread,
// its statements on it by design) says so before main, from a namespace-scope initializer:
//   const bool kNoMainWindow = TestSupport::ProgramWithoutTheOperatorsMainWindow();
// Its tests then run as that program does, never as with the main window up. Returns true.
bool ProgramWithoutTheOperatorsMainWindow();

// While it lives, the program is as before its main window is up (the start-up, the login): a test
// of what a routine does on the shared connection, which only that time uses. Restores the state
// it found.
class MainWindowNotUpYet {
public:
    MainWindowNotUpYet();
    ~MainWindowNotUpYet();
    MainWindowNotUpYet(const MainWindowNotUpYet&) = delete;
    MainWindowNotUpYet& operator=(const MainWindowNotUpYet&) = delete;

private:
    bool wasUp_;
};

// The name a test's own statements carry (FixtureStatements).
inline constexpr const char* kFixtureStatementsSite = "test fixture";
// While it lives, the statements the test itself runs on the GUI thread (seeding rows, reading them
// back to check them) are the test's, not the program's: the guard against statements on the GUI
// thread is told they are the fixture's and never fails the test for them. DbRows names its own.
// Open one around the test's own reads and writes only, never around what the program does.
class FixtureStatements {
public:
    FixtureStatements() : named_(kFixtureStatementsSite) {}

private:
    Module_Common::GuiThreadStatementsNamed named_;
};

// The boxes the core asked for through its presenter hooks (Module_Common::SetErrorBoxHook and
// SetInfoBoxHook). The core test main installs hooks that record here; in the widgets programs
// the widgets library presents them instead (see MsgBoxSeam).
struct HookedBox {
    enum class Kind { Error, Info };
    Kind kind;
    QString text;
};
void RecordHookedBoxes();
QList<HookedBox> HookedBoxes();
QStringList HookedTexts();
void ClearHookedBoxes();

// A temporary program folder for one test: settings, logs and markers land here. Before and
// after each test: the clock, the shared state (Globals::Reset), the current error and the
// boxes recorded are reset (and, in the widgets programs, the message-box seam is enabled and
// cleared).
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Path(const QString& relative) const;
    QString TodaysLog() const;

    QTemporaryDir dir_;
    QString savedFolder_;
};

// A read on another thread: until done, act (when given) is called every few milliseconds until
// it returns true; waits at most Scaled(ms). Whether done came.
bool WaitActing(const std::atomic<bool>& done, int ms, const std::function<bool()>& act);
// Whether db still reads: "" when "select 7" gives 7, else why not.
QString ReadsSeven(QSqlDatabase& db);

// Whether work, run here, waited for Qt's global thread pool: the pool is held to one thread,
// which waits, so that anything work hands to it stays queued, and a watch on this thread frees
// the pool as soon as this thread sleeps on a semaphore of its own stack (then true). For
// painting: Qt's raster engine hands long fills to that pool in pieces and sleeps on such a
// semaphore until they are done.
bool WaitedForQtsThreadPool(const std::function<void()>& work);

} // namespace TestSupport
