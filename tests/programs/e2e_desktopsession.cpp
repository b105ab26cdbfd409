// DesktopTests::DesktopSession (desktopsession.h).
#include "desktopsession.h"

#include "python.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sys/types.h>
#include <unistd.h>

namespace DesktopTests {
namespace {

const QString kSource = QStringLiteral(OLV_SOURCE_DIR);
const QString kBuild = QStringLiteral(OLV_BINARY_DIR);
const QString kReady = QStringLiteral("Press Ctrl-C to stop the stand-ins.");

// The folder of the running test: runs/<suite>.<test>, the parameter's "/" made "_".
QString TestFolderName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = QString::fromStdString(std::string(info->test_suite_name()) + "." + info->name());
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

// Ports nobody listens on now (asked of the system all at once, so they differ).
QList<quint16> FreePorts(int count)
{
    QList<QTcpServer*> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto* s = new QTcpServer;
        if (s->listen(QHostAddress::LocalHost, 0))
            ports << s->serverPort();
        servers << s;
    }
    qDeleteAll(servers);
    return ports;
}

QString ReadText(const QString& file) { return TestSupport::ReadFile(file); }

// The programs of the newest PostgreSQL server installed (Debian's folders); "" when none is.
QString PostgresBin()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto v = found.crbegin(); v != found.crend(); ++v) {
        const QString bin = versions.filePath(*v + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/postgres")) &&
            QFileInfo::exists(bin + QStringLiteral("/psql")))
            return bin;
    }
    return {};
}

// What the stations' road lacks here: the PostgreSQL server, its ODBC driver (where the demo
// script looks for them); "" when both are there.
QString MissingForStations()
{
    if (PostgresBin().isEmpty())
        return QStringLiteral(
            "no PostgreSQL server is installed (/usr/lib/postgresql/*/bin; package postgresql)");
    const QDir lib(QStringLiteral("/usr/lib"));
    for (const QString& arch : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo::exists(lib.filePath(arch + QStringLiteral("/odbc/psqlodbcw.so"))))
            return {};
    return QStringLiteral(
        "the PostgreSQL ODBC driver is not installed (/usr/lib/*/odbc/psqlodbcw.so; package "
        "odbc-postgresql)");
}

// The login of the demo's database server (scripts/demo.sh --odbc).
const QString kPgUser = QStringLiteral("olvtest");

// The port of the test run's own database server (scripts/test.sh starts one and names it in
// OLV_PG_PORT) when it answers; 0 when there is none.
quint16 TestRunPgPort()
{
    const int port = qEnvironmentVariableIntValue("OLV_PG_PORT");
    if (port <= 0 || port > 65535 || PostgresBin().isEmpty())
        return 0;
    QProcess ready;
    ready.start(PostgresBin() + QStringLiteral("/pg_isready"),
                {QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                 QString::number(port)});
    if (!ready.waitForFinished(10000)) {
        ready.kill();
        ready.waitForFinished(1000);
        return 0;
    }
    return ready.exitStatus() == QProcess::NormalExit && ready.exitCode() == 0 ? quint16(port) : 0;
}

} // namespace

// ---- the session ----------------------------------------------------------------------------

void DesktopSession::Note(const QString& text) const
{
    QFile log(run_ + QStringLiteral("/steps.log"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(QStringLiteral("%1 s  %2\n").arg(clock_.elapsed() / 1000.0, 6, 'f', 1).arg(text).toUtf8());
}

void DesktopSession::SetUp()
{
    clock_.start();
    // The test's folder; while another run of the same test holds it, one of this run's own.
    run_ = kBuild + QStringLiteral("/tests/programs/runs/") + TestFolderName();
    QDir().mkpath(QFileInfo(run_).path());
    runLock_ = std::make_unique<QLockFile>(run_ + QStringLiteral(".lock"));
    runLock_->setStaleLockTime(0); // only the lock of a run that has ended is stale
    if (!runLock_->tryLock(0)) {
        run_ += QStringLiteral("-") + QString::number(QCoreApplication::applicationPid());
        runLock_ = std::make_unique<QLockFile>(run_ + QStringLiteral(".lock"));
        runLock_->tryLock(0);
    }
    QDir(run_).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(run_)) << run_.toStdString();
    if (stations_ > 0) {
        const QString missing = MissingForStations();
        if (!missing.isEmpty())
            GTEST_SKIP() << "several stations share a PostgreSQL server, but " << missing.toStdString();
    }

    QString why;
    switch (desktop_.Start(run_, &why)) {
    case Desktop::Display::Outcome::Started:
        Note(QStringLiteral("the desktop runs on ") +
             desktop_.Environment().value(QStringLiteral("DISPLAY")));
        break;
    case Desktop::Display::Outcome::NoXServer:
        GTEST_SKIP() << "no X server can be started here: " << why.toStdString();
    case Desktop::Display::Outcome::Failed: FAIL() << "the desktop did not start: " << why.toStdString();
    }
    ASSERT_TRUE(StartStandins(&why)) << why.toStdString();
    Note(QStringLiteral("the demo folder is made, the stand-ins run"));
}

void DesktopSession::TearDown()
{
    Note(HasFailure() ? QStringLiteral("the test failed") : QStringLiteral("the test ends"));
    if (HasFailure() && desktop_.Running()) {
        const QString picture = run_ + QStringLiteral("/failure.png");
        if (desktop_.SaveScreen(picture))
            std::cerr << "The screen at the failure: " << picture.toStdString() << "\n";
    }
    StopClient();
    StopStandins();
    if (pgDir_) {
        // The database server's log is kept in the test's folder; its cluster goes.
        QFile::copy(pgDir_->path() + QStringLiteral("/server.log"), run_ + QStringLiteral("/pg-server.log"));
        pgDir_.reset();
    } else if (pgPort_ > 0) {
        // The test's own database on the test run's server goes.
        Psql(QStringLiteral("drop database if exists %1 with (force)").arg(pgDatabase_), nullptr,
             QStringLiteral("postgres"));
    }
    desktop_.Stop();
    if (QDir(DemoFolder()).exists())
        TestSupport::ExpectNoSecretInSocketLogs(DemoFolder());
    for (int station = 1; station <= stations_; ++station)
        if (QDir(ProgramFolder(station)).exists())
            TestSupport::ExpectNoSecretInSocketLogs(ProgramFolder(station));
}

bool DesktopSession::StartStandins(QString* why)
{
    // The demo script makes the demo folder (database, settings, sounds, photos) and starts
    // the stand-ins; ports someone took meanwhile make it stop, and it is tried again.
    // On several stations the script starts the database server first and loads the hotel; its
    // cluster in a folder of its own that the postgres account can reach (the server runs as
    // that account when the test runs as root, and the test's folder may lie where it cannot).
    // Where the test run has a database server of its own, the hotel goes into a database of
    // this test's there, and no cluster is made for the one test.
    const quint16 shared = stations_ > 0 ? TestRunPgPort() : 0;
    if (shared > 0) {
        pgDatabase_ = QStringLiteral("olvdemo_%1_%2")
                          .arg(QCoreApplication::applicationPid())
                          .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
        Note(QStringLiteral("the stations' database: %1 on the test run's server (port %2)")
                 .arg(pgDatabase_)
                 .arg(shared));
    }
    const int portCount = stations_ > 0 && shared == 0 ? 5 : 4;
    if (stations_ > 0 && shared == 0) {
        pgDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/olv-demo-pg-XXXXXX"));
        if (!pgDir_->isValid()) {
            *why = QStringLiteral("no folder for the database server: ") + pgDir_->errorString();
            return false;
        }
    }
    QStringList args{kSource + QStringLiteral("/scripts/demo.sh"), QStringLiteral("--standins-only")};
    if (stations_ > 0)
        args << QStringLiteral("--odbc") << QStringLiteral("--stations") << QString::number(stations_);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QList<quint16> ports = FreePorts(portCount);
        if (ports.size() != portCount) {
            *why = QStringLiteral("no free ports on the loopback");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DEMO_DIR"), DemoFolder());
        env.insert(QStringLiteral("BUILD_DIR"), kBuild);
        env.insert(QStringLiteral("OLV_DEMO_NO_BUILD"), QStringLiteral("1"));
        // The photos and the alert sounds are made once for every test.
        env.insert(QStringLiteral("OLV_DEMO_CACHE"), kBuild + QStringLiteral("/tests/programs/runs/.demo-cache"));
        // The interpreter as the build resolved it: asking a version manager's launcher costs seconds.
        env.insert(QStringLiteral("OLV_DEMO_PYTHON"), TestSupport::Python());
        env.insert(QStringLiteral("OLV_DEMO_CC_PORT"), QString::number(ports[0]));
        env.insert(QStringLiteral("OLV_DEMO_CONTROL_PORT"), QString::number(ports[1]));
        env.insert(QStringLiteral("OLV_DEMO_HTTP_PORT"), QString::number(ports[2]));
        env.insert(QStringLiteral("OLV_DEMO_FTP_PORT"), QString::number(ports[3]));
        if (shared > 0) {
            env.insert(QStringLiteral("OLV_DEMO_PG_SHARED"), QStringLiteral("1"));
            env.insert(QStringLiteral("OLV_DEMO_PG_PORT"), QString::number(shared));
            env.insert(QStringLiteral("OLV_DEMO_PG_DB"), pgDatabase_);
        } else if (stations_ > 0) {
            env.insert(QStringLiteral("OLV_DEMO_PG_PORT"), QString::number(ports[4]));
            env.insert(QStringLiteral("OLV_DEMO_PG_DIR"), pgDir_->path());
        }
        demo_.setProcessEnvironment(env);
        demo_.setProcessChannelMode(QProcess::MergedChannels);
        const QString log = run_ + QStringLiteral("/demo.log");
        demo_.setStandardOutputFile(log, attempt == 0 ? QIODevice::Truncate : QIODevice::Append);
        // A process group of its own, so that the stand-ins it starts end with it.
        demo_.setChildProcessModifier([] { ::setsid(); });
        demo_.start(QStringLiteral("bash"), args);
        if (!demo_.waitForStarted(10000)) {
            *why = QStringLiteral("scripts/demo.sh cannot be run: ") + demo_.errorString();
            return false;
        }
        demoGroup_ = demo_.processId();
        Poll([&] { return demo_.state() == QProcess::NotRunning || ReadText(log).contains(kReady); },
             stations_ > 0 ? kStartMs : 60000);
        if (demo_.state() == QProcess::Running && ReadText(log).contains(kReady)) {
            controlPort_ = ports[1];
            pgPort_ = shared > 0 ? shared : stations_ > 0 ? ports[4] : 0;
            return true;
        }
        StopStandins();
        if (!ReadText(log).contains(QStringLiteral("already in use")))
            break;
    }
    *why = QStringLiteral("the stand-ins did not start (") + run_ + QStringLiteral("/demo.log):\n") +
           ReadText(run_ + QStringLiteral("/demo.log")).right(1500);
    return false;
}

void DesktopSession::StopStandins()
{
    if (demoGroup_ <= 0)
        return;
    const pid_t group = static_cast<pid_t>(demoGroup_);
    ::kill(-group, SIGTERM); // the script's trap stops the stand-ins
    demo_.waitForFinished(5000);
    // Whatever of the group is left (a stand-in that did not end).
    if (!Poll([group] { return ::kill(-group, 0) != 0; }, 3000))
        ::kill(-group, SIGKILL);
    demo_.waitForFinished(2000);
    demoGroup_ = 0;
    // The database server runs apart from the script's group (as the postgres account): the
    // script stops it as it ends, and here whatever a script killed before it could has left.
    if (!pgDir_)
        return;
    const QString pg = pgDir_->path();
    if (QFileInfo::exists(pg + QStringLiteral("/postmaster.pid"))) {
        QProcess stop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("OLV_PG_DIR"), pg);
        stop.setProcessEnvironment(env);
        stop.start(QStringLiteral("bash"),
                   {kSource + QStringLiteral("/scripts/pg-test-server.sh"), QStringLiteral("stop")});
        if (!stop.waitForFinished(30000))
            stop.kill();
        stop.waitForFinished(1000);
    }
}

QString DesktopSession::ProgramFolder(int station) const
{
    return station > 0 ? DemoFolder() + QStringLiteral("/station%1").arg(station) : DemoFolder();
}

void DesktopSession::SetClientSetting(const QString& section, const QString& key, const QString& value,
                                      int station)
{
    QProcess p;
    p.start(TestSupport::Python(), {kSource + QStringLiteral("/scripts/make-demo-settings.py"),
                                        ProgramFolder(station) + QStringLiteral("/VADazuze.ini"),
                                        QStringLiteral("-s"), section, key, value});
    ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0)
        << "setting " << key.toStdString() << ": " << p.readAllStandardError().toStdString();
}

bool DesktopSession::StartClient(int station)
{
    if (stations_ > 0 ? station < 1 || station > stations_ : station != 0) {
        ADD_FAILURE() << "there is no station " << station << " (" << stations_ << " station(s))";
        return false;
    }
    QProcessEnvironment env = desktop_.Environment();
    // The per-user settings (the last login user, the main window's place) and the runtime
    // folder in the test's folder, never the user's own; each station's of its own, in its
    // program folder, as the demo script gives them.
    const QString suffix = station > 0 ? QString::number(station) : QString();
    const QString config = (station > 0 ? ProgramFolder(station) : run_) + QStringLiteral("/config");
    const QString runtime = run_ + QStringLiteral("/runtime") + suffix;
    QDir().mkpath(config);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The demo's data sources (the failed-SMS list), as the demo script gives them.
    const QString odbc = DemoFolder() + QStringLiteral("/odbc");
    if (QFile::exists(odbc + QStringLiteral("/odbc.ini"))) {
        env.insert(QStringLiteral("ODBCSYSINI"), odbc);
        env.insert(QStringLiteral("ODBCINI"), odbc + QStringLiteral("/odbc-user.ini"));
    }
    auto& client = clients_[station];
    client = std::make_unique<Client>();
    QProcess& process = client->process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(DemoFolder());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(run_ + QStringLiteral("/client") + suffix + QStringLiteral(".log"));
    process.start(kBuild + QStringLiteral("/programs/Olvarin"),
                  {QStringLiteral("--program-folder=") + ProgramFolder(station)});
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "build/programs/Olvarin did not start: " << process.errorString().toStdString();
        return false;
    }
    Note(station > 0 ? QStringLiteral("the client of station %1 started").arg(station)
                     : QStringLiteral("the client started"));
    return true;
}

void DesktopSession::StopClient()
{
    for (auto& [station, client] : clients_) {
        QProcess& process = client->process;
        if (process.state() == QProcess::NotRunning)
            continue;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
}

QString DesktopSession::MainWindow(int station) const
{
    const auto it = clients_.find(station);
    return it == clients_.end() ? QString() : it->second->main;
}

qint64 DesktopSession::ClientPid(int station) const
{
    const auto it = clients_.find(station);
    return it == clients_.end() ? 0 : it->second->process.processId();
}

QString DesktopSession::LogIn(const QString& user, const QString& password, int station)
{
    const auto client = clients_.find(station);
    if (client == clients_.end()) {
        ADD_FAILURE() << "the client of station " << station << " was not started";
        return {};
    }
    const qint64 pid = client->second->process.processId();
    // The dialog names the station when the settings give it an id.
    const QString login = WaitForWindowOf(pid, QStringLiteral("^Login( - Station .+)?$"), kStartMs);
    if (login.isEmpty())
        return {};
    if (!desktop_.Activate(login)) {
        ADD_FAILURE() << "the login dialog could not be given the focus";
        return {};
    }
    // The user name box holds the last user, and then the password box has the keyboard: Alt+U
    // (the label's mnemonic) goes to the user name, typed over as a person does.
    desktop_.Key({QStringLiteral("alt+u"), QStringLiteral("ctrl+a")});
    desktop_.Type(user);
    desktop_.Key(QStringLiteral("Tab"));
    desktop_.Type(password);
    desktop_.Key(QStringLiteral("Return"));
    // The main window's caption takes the version once the window has loaded (the lists, the
    // user's rights): then it answers its menus. A station's names the station.
    QString& main = client->second->main;
    main = WaitForWindowOf(pid,
                           station > 0 ? QStringLiteral("Call Center Client version.* - Station DEMO%1$")
                                             .arg(station, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("Call Center Client version"),
                           kWaitMs);
    if (!main.isEmpty() && !WaitUntilGone(login, 10000))
        ADD_FAILURE() << "the login dialog stayed after the main window came";
    return main;
}

QString DesktopSession::StartAndLogIn(const QString& user, const QString& password, int station)
{
    if (!StartClient(station))
        return {};
    return LogIn(user, password, station);
}

QString DesktopSession::WaitForWindow(const QString& titlePattern, int ms)
{
    return WaitForWindowOf(0, titlePattern, ms);
}

QString DesktopSession::StationWindow(int station, const QString& titlePattern, int ms)
{
    const qint64 pid = ClientPid(station);
    if (pid <= 0) {
        ADD_FAILURE() << "no window \"" << titlePattern.toStdString() << "\" of station " << station
                      << ": its client was not started";
        return {};
    }
    return WaitForWindowOf(pid, titlePattern, ms);
}

// Process id 0: a window of any program.
QString DesktopSession::WaitForWindowOf(qint64 pid, const QString& titlePattern, int ms)
{
    QString found;
    Poll(
        [&] {
            const QStringList windows =
                pid > 0 ? desktop_.Windows(titlePattern, pid) : desktop_.Windows(titlePattern);
            if (!windows.isEmpty())
                found = windows.first();
            return !found.isEmpty() || !ClientRunning();
        },
        ms);
    if (found.isEmpty())
        ADD_FAILURE() << "no window \"" << titlePattern.toStdString() << "\" came" << Meanwhile(ms);
    Note(QStringLiteral("window \"%1\": %2")
             .arg(titlePattern, found.isEmpty() ? QStringLiteral("none") : found));
    return found;
}

QString DesktopSession::NewWindow(const QStringList& before, const QStringList& now)
{
    for (const QString& w : now)
        if (!before.contains(w))
            return w;
    return {};
}

QString DesktopSession::WaitForNewWindow(const QStringList& before, int ms)
{
    QString found;
    Poll(
        [&] {
            found = NewWindow(before, desktop_.Windows());
            return !found.isEmpty() || !ClientRunning();
        },
        ms);
    Note(QStringLiteral("a new window: ") +
         (found.isEmpty() ? QStringLiteral("none") : desktop_.Title(found)));
    return found;
}

QStringList DesktopSession::WindowsShowing(const QStringList& shown)
{
    QStringList now;
    Poll(
        [&] {
            now = desktop_.Windows();
            return std::all_of(shown.begin(), shown.end(), [&](const QString& w) { return now.contains(w); });
        },
        kWaitMs);
    return now;
}

bool DesktopSession::WaitUntilGone(const QString& window, int ms)
{
    const bool gone = Poll([&] { return !desktop_.Windows().contains(window); }, ms);
    Note(QStringLiteral("window %1 %2")
             .arg(window, gone ? QStringLiteral("gone") : QStringLiteral("still there")));
    return gone;
}

void DesktopSession::ExpectBoxAnsweredWithEnter(const QString& key, const char* what)
{
    const QStringList before = desktop_.Windows();
    desktop_.Key(key);
    AnswerBoxWithEnter(before, what);
}

QString DesktopSession::AnswerBoxWithEnter(const QStringList& before, const char* what, int station, QString* said)
{
    const QString box = WaitForNewWindow(before);
    if (box.isEmpty()) {
        ADD_FAILURE() << "no message box " << what << " came";
        return {};
    }
    EXPECT_EQ(desktop_.Pid(box), ClientPid(station)) << "the message box " << what << " is not the station's";
    // The box is mapped before the window manager has raised it and given it the keyboard.
    EXPECT_TRUE(Poll([&] { return desktop_.OnTop(box); }, kWaitMs))
        << "the message box " << what << " is hidden behind another window";
    EXPECT_TRUE(Poll([&] { return desktop_.ActiveWindow() == box; }, kWaitMs))
        << "the message box " << what << " does not have the keyboard (window "
        << desktop_.ActiveWindow().toStdString() << " has it)";
    if (said)
        *said = BoxText(box);
    desktop_.Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntilGone(box)) << "Enter did not take the message box " << what << " away";
    return box;
}

QString DesktopSession::BoxText(const QString& box)
{
    if (!Poll([&] { return desktop_.ActiveWindow() == box; }, kWaitMs)) {
        ADD_FAILURE() << "the message box does not have the keyboard";
        return {};
    }
    const QString before = desktop_.Clipboard();
    desktop_.Key(QStringLiteral("ctrl+c"));
    QString text;
    Poll(
        [&] {
            text = desktop_.Clipboard();
            return !text.isEmpty() && text != before;
        },
        kWaitMs);
    if (text.isEmpty() || text == before)
        ADD_FAILURE() << "Ctrl+C copied nothing of the message box";
    Note(QStringLiteral("the box says: ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return text;
}

QString DesktopSession::OpenWithKeys(const QString& from, const QStringList& keys,
                                     const QString& titlePattern)
{
    if (!desktop_.Activate(from)) {
        ADD_FAILURE() << "the window \"" << desktop_.Title(from).toStdString()
                      << "\" could not be given the focus";
        return {};
    }
    // A window of the same program (on several stations each client may show one so named).
    const qint64 pid = desktop_.Pid(from);
    desktop_.Key(keys);
    const QString window = WaitForWindowOf(pid, titlePattern, kWaitMs);
    if (!window.isEmpty() && !desktop_.Activate(window))
        ADD_FAILURE() << "the window \"" << titlePattern.toStdString() << "\" could not be given the focus";
    return window;
}

// ---- steps of the job entry and the job list --------------------------------------------------

void DesktopSession::TypeItem(const JobItem& item) const
{
    desktop_.Type(item.code);
    desktop_.Key(QStringLiteral("Return"));
    desktop_.Type(item.quantity);
    desktop_.Key(QStringLiteral("Return"));
    desktop_.Type(item.others);
    desktop_.Key(QStringLiteral("Return"));
    desktop_.Type(item.runnerTyped);
    desktop_.Key(QStringLiteral("Return"));
}

void DesktopSession::TypeItemAndSend(const QString& window, const JobItem& item)
{
    TypeItem(item);
    SendAndExpectClosed(window);
}

void DesktopSession::SendAndExpectClosed(const QString& window)
{
    ASSERT_TRUE(desktop_.Activate(window));
    const QStringList before = WindowsShowing({window});
    desktop_.Key(QStringLiteral("alt+s"));
    // The notice window that the saved job's own notice brings up is no message box.
    QStringList seen = before;
    QString box;
    Poll(
        [&] {
            const QStringList now = desktop_.Windows();
            box = NewWindow(seen, now);
            if (!box.isEmpty() && desktop_.Title(box) == QLatin1String("Incoming Messages")) {
                seen << box;
                box.clear();
            }
            return !box.isEmpty() || !now.contains(window) || !ClientRunning();
        },
        kWaitMs);
    Note(QStringLiteral("after Send: ") + (box.isEmpty() ? QStringLiteral("no box") : desktop_.Title(box)));
    ExpectClientRunning("after Send");
    if (!box.isEmpty()) {
        desktop_.SaveScreen(run_ + QStringLiteral("/box.png"));
        ADD_FAILURE() << "Send raised a message box (\"" << desktop_.Title(box).toStdString()
                      << "\", the screen in box.png) instead of saving the job: the item list was empty or "
                         "incomplete";
        desktop_.Key(QStringLiteral("Return"));
        return;
    }
    EXPECT_FALSE(desktop_.Windows().contains(window)) << "the entry window stayed open after Send";
}

int DesktopSession::HighlightedRow(int minCount) const
{
    return Desktop::FindBand(desktop_.Screen(), kHighlight, minCount, kHighlightTolerance);
}

QPoint DesktopSession::InJobList(const QString& main) const
{
    const QSize size = desktop_.Size(main);
    return {size.width() * 6 / 10, size.height() * 3 / 4};
}

int DesktopSession::ChooseRow(const QString& window, QPoint inList, const QStringList& keys,
                              const std::function<bool(int)>& wanted, int tries)
{
    // A row is taken once two looks in a row see it, so that a row the highlight only
    // passed on the way (one key of several) is not.
    // Keys that begin at an end of the list (Home, End) lead to the same row however often they
    // are pressed: while no row is highlighted yet (the list still filling, say), they are
    // pressed again after a second and a half rather than after the try's five seconds.
    const QString firstKey = keys.value(0);
    const bool fromAnEnd = firstKey.endsWith(QLatin1String("Home"), Qt::CaseInsensitive) ||
                           firstKey.endsWith(QLatin1String("End"), Qt::CaseInsensitive);
    int row = -1;
    const auto press = [&] {
        if (!inList.isNull())
            desktop_.ClickIn(window, inList);
        desktop_.Key(keys);
    };
    for (int i = 0; i < tries; ++i) {
        press();
        QElapsedTimer sincePress;
        sincePress.start();
        int seen = -2;
        if (Poll(
                [&] {
                    row = HighlightedRow();
                    const bool settled = row == seen;
                    seen = row;
                    if (settled && row < 0 && fromAnEnd && sincePress.elapsed() > 1500) {
                        press();
                        sincePress.restart();
                        seen = -2;
                        return false;
                    }
                    return settled && wanted(row);
                },
                5000))
            break;
    }
    Note(QStringLiteral("%1: the highlighted row at %2").arg(keys.join(QLatin1Char(' '))).arg(row));
    return row;
}

QString DesktopSession::ReplyToRow(const QString& main, int rowTop)
{
    // A right click on the row shows its pop-up menu, whose first item is Reply Job.
    const qint64 pid = desktop_.Pid(main);
    desktop_.Click({desktop_.Size(main).width() / 2, rowTop + 4}, 3);
    desktop_.Key({QStringLiteral("Down"), QStringLiteral("Return")});
    return WaitForWindowOf(pid, QStringLiteral("^Follow Up : "), kWaitMs);
}

namespace {

// The middle of the screen (Xvfb's 1366x768), and how far from it a window's middle may be
// to be in it.
const QPoint kScreenMiddle(683, 384);
constexpr int kNearMiddle = 200;

} // namespace

QString DesktopSession::NoticeInMiddle(int station)
{
    const QString notice = StationWindow(station, QStringLiteral("^Incoming Messages$"));
    if (notice.isEmpty())
        return {};
    if (!Poll([&] { return (desktop_.Middle(notice) - kScreenMiddle).manhattanLength() < kNearMiddle; },
              kWaitMs)) {
        ADD_FAILURE() << "the notice window did not come to the middle of the screen";
        return {};
    }
    return notice;
}

QString DesktopSession::NoticeOnScreen(int station)
{
    const QString notice = StationWindow(station, QStringLiteral("^Incoming Messages$"));
    if (notice.isEmpty())
        return {};
    const QRect screen(QPoint(0, 0), kScreenMiddle * 2);
    if (!Poll([&] { return screen.contains(desktop_.Middle(notice)); }, kWaitMs)) {
        ADD_FAILURE() << "the notice window did not come on the screen";
        return {};
    }
    return notice;
}

QString DesktopSession::BeginPillowsItem(const QString& main)
{
    const QString entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    if (entry.isEmpty())
        return {};
    // The room (looked up at its length), the code, the quantity; the other details begun.
    desktop_.Type(QStringLiteral("1101"));
    desktop_.Type(kPillows.code);
    desktop_.Key(QStringLiteral("Return"));
    desktop_.Type(kPillows.quantity);
    desktop_.Key(QStringLiteral("Return"));
    desktop_.Type(QStringLiteral("Feather"));
    return entry;
}

void DesktopSession::DismissNotice(const QString& notice)
{
    ASSERT_TRUE(desktop_.Activate(notice));
    desktop_.Key(QStringLiteral("alt+F4"));
    EXPECT_TRUE(Poll(
        [&] { return (desktop_.Middle(notice) - kScreenMiddle).manhattanLength() >= kNearMiddle; }, kWaitMs))
        << "Alt+F4 did not take the notice window away";
}

QString DesktopSession::OpenAdhocMessaging(const QString& main)
{
    return OpenWithKeys(main, {QStringLiteral("alt"), QStringLiteral("Down"), QStringLiteral("a")},
                        QStringLiteral("^Adhoc Messaging$"));
}

void DesktopSession::AddFirstPersonAndGoToMessage() const
{
    // Tab by Tab: the property, the department, Show All Users, the directory, whose first
    // person Space chooses; "-> Add" takes her. Nine more Tabs to the message box: "-> Del",
    // the chosen list, the group's Add, its members, the code box and its three buttons.
    desktop_.Key({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                  QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space")});
    for (int i = 0; i < 9; ++i)
        desktop_.Key(QStringLiteral("Tab"));
    desktop_.Key(QStringLiteral("ctrl+End"));
}

void DesktopSession::ClickSendNow(const QString& adhoc) const
{
    const QSize size = desktop_.Size(adhoc);
    desktop_.ClickIn(adhoc, {size.width() - 64, size.height() - 37});
}

bool DesktopSession::CompleteInFollowUp(const QString& dialog, const QString& text, SendBy send)
{
    if (!desktop_.Activate(dialog)) {
        ADD_FAILURE() << "the follow-up dialog could not be given the focus";
        return false;
    }
    // The dialog opens with the keyboard in its remark and its first status, "0 - Completed", chosen.
    desktop_.Type(text);
    if (send == SendBy::AltS)
        desktop_.Key(QStringLiteral("alt+s"));
    else
        desktop_.ClickIn(dialog, {25, 14});
    return WaitUntilGone(dialog);
}

bool DesktopSession::ClientRunning() const
{
    return !clients_.empty() && std::all_of(clients_.begin(), clients_.end(), [](const auto& client) {
        return client.second->process.state() != QProcess::NotRunning;
    });
}

QString DesktopSession::ClientEnd() const
{
    if (clients_.empty())
        return QStringLiteral("was not started");
    for (const auto& [station, client] : clients_) {
        const QProcess& process = client->process;
        if (process.state() != QProcess::NotRunning)
            continue;
        const QString of = station > 0 ? QStringLiteral("of station %1 ").arg(station) : QString();
        if (process.exitStatus() == QProcess::CrashExit)
            return of + QStringLiteral("crashed (signal %1)").arg(process.exitCode());
        return of + QStringLiteral("ended (exit code %1)").arg(process.exitCode());
    }
    return {};
}

std::string DesktopSession::Meanwhile(int ms) const
{
    if (!ClientRunning())
        return ": the client " + ClientEnd().toStdString() + " meanwhile";
    return " in " + std::to_string(ms / 1000) + " s";
}

void DesktopSession::ExpectClientRunning(const char* when) const
{
    EXPECT_TRUE(ClientRunning()) << "the client " << ClientEnd().toStdString() << " " << when
                                 << " (its output: " << run_.toStdString()
                                 << (stations_ > 0 ? "/client<station>.log)" : "/client.log)");
}

// ---- the outcome ----------------------------------------------------------------------------

namespace {

// The statement on the SQLite file: its rows in rows (when given); false when it failed.
bool RunOnFile(const QString& file, const QString& sql, QStringList* rows)
{
    bool ran = false;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(rows ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000")
                                  : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            ran = q.exec(sql);
            while (ran && rows && q.next()) {
                QStringList cells;
                for (int c = 0; c < q.record().count(); ++c)
                    cells << q.value(c).toString();
                *rows << cells.join(QLatin1Char('|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ran;
}

} // namespace

void DesktopSession::StartPsql(QProcess& p, const QString& database, const QStringList& more) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
    p.setProcessEnvironment(env);
    p.start(PostgresBin() + QStringLiteral("/psql"),
            QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                        QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                        QString::number(pgPort_), QStringLiteral("-U"), kPgUser, QStringLiteral("-d"),
                        database.isEmpty() ? pgDatabase_ : database, QStringLiteral("-tA")} +
                more);
}

bool DesktopSession::Psql(const QString& sql, QStringList* rows, const QString& database) const
{
    // Unaligned, fields parted by "|" as the file's rows are, each row ended by a zero byte
    // (a value may hold a line break); NULL is an empty field, as on the file.
    QProcess p;
    StartPsql(p, database, {QStringLiteral("-F"), QStringLiteral("|"), QStringLiteral("-0"), QStringLiteral("-c"), sql});
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        Note(QStringLiteral("psql failed: ") + QString::fromUtf8(p.readAllStandardError()).trimmed());
        return false;
    }
    if (rows) {
        QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(0));
        out.removeLast(); // after the last row's zero byte
        *rows << out;
    }
    return true;
}

std::unique_ptr<DesktopSession::OpenTransaction> DesktopSession::BeginTransaction(const QStringList& statements) const
{
    auto open = std::make_unique<OpenTransaction>();
    QProcess& p = open->psql_;
    StartPsql(p, QString(), {});
    if (!p.waitForStarted(10000)) {
        Note(QStringLiteral("psql did not start"));
        return open;
    }
    // The statements, then a line that comes back once they have run: the transaction is open.
    const QString marker = QStringLiteral("transaction-open");
    p.write((QStringLiteral("begin;\n") + statements.join(QStringLiteral(";\n")) +
             QStringLiteral(";\nselect '%1';\n").arg(marker))
                .toUtf8());
    QByteArray out;
    Poll(
        [&] {
            out += p.readAllStandardOutput();
            return out.contains(marker.toUtf8()) || p.state() == QProcess::NotRunning;
        },
        kWaitMs);
    open->started_ = out.contains(marker.toUtf8());
    Note(QStringLiteral("%1: %2").arg(open->started_ ? QStringLiteral("holding open")
                                                     : QStringLiteral("failed to open") +
                                                           QString::fromUtf8(p.readAllStandardError()),
                                      statements.join(QStringLiteral("; "))));
    return open;
}

bool DesktopSession::OpenTransaction::Commit()
{
    if (psql_.state() != QProcess::Running)
        return false;
    psql_.write("commit;\n\\q\n");
    psql_.closeWriteChannel();
    return psql_.waitForFinished(kWaitMs) && psql_.exitCode() == 0;
}

DesktopSession::OpenTransaction::~OpenTransaction()
{
    if (psql_.state() == QProcess::NotRunning)
        return;
    psql_.kill(); // the server rolls the transaction back
    psql_.waitForFinished(5000);
}

bool DesktopSession::SomeoneWaitsForALock() const
{
    QStringList rows;
    return Psql(QStringLiteral("select count(*) from pg_locks where not granted"), &rows) &&
           rows.value(0).toInt() > 0;
}

QStringList DesktopSession::Rows(const QString& sql) const
{
    QStringList rows;
    if (stations_ > 0) {
        if (!Psql(sql, &rows))
            rows.clear();
    } else {
        RunOnFile(DemoFolder() + QStringLiteral("/VuviVedari.db"), sql, &rows);
    }
    return rows;
}

QStringList DesktopSession::SmsRows(const QString& sql) const
{
    QStringList rows;
    RunOnFile(DemoFolder() + QStringLiteral("/SMSServer.db"), sql, &rows);
    return rows;
}

bool DesktopSession::Execute(const QString& sql) const
{
    const bool ran = stations_ > 0 ? Psql(sql, nullptr)
                                   : RunOnFile(DemoFolder() + QStringLiteral("/VuviVedari.db"), sql, nullptr);
    Note(QStringLiteral("%1: %2").arg(ran ? QStringLiteral("ran") : QStringLiteral("failed"), sql));
    return ran;
}

QStringList DesktopSession::WaitForRows(const QString& sql, const QString& what, int ms)
{
    QStringList rows;
    Poll(
        [&] {
            rows = Rows(sql);
            return !rows.isEmpty() || !ClientRunning();
        },
        ms);
    if (rows.isEmpty())
        ADD_FAILURE() << "no " << what.toStdString() << " in the database" << Meanwhile(ms) << " ("
                      << sql.toStdString() << ")";
    Note(what + QStringLiteral(": ") + rows.join(QStringLiteral(" / ")));
    return rows;
}

qint64 DesktopSession::LastJob(const QString& table) const
{
    return Rows(QStringLiteral("select coalesce(max(nJobID), 0) from ") + table).value(0).toLongLong();
}

qint64 DesktopSession::LastFollowUp() const
{
    return Rows(QStringLiteral("select coalesce(max(FollowUpIdx), 0) from tbJobFollowUp"))
        .value(0)
        .toLongLong();
}

void DesktopSession::ExpectOneCompletionSince(qint64 after, const QString& job, const QString& user,
                                              const QString& text)
{
    const QStringList followUp = WaitForRows(
        QStringLiteral("select nJobId, nStatus, sAddedBy, sRemarks from tbJobFollowUp where FollowUpIdx > %1")
            .arg(after),
        QStringLiteral("follow-up"));
    ASSERT_EQ(followUp.size(), 1) << followUp.join(QLatin1Char('\n')).toStdString();
    const QStringList f = followUp[0].split(QLatin1Char('|'));
    EXPECT_EQ(f.value(0), job);
    EXPECT_EQ(f.value(1).toStdString(), "0") << "not a completion";
    EXPECT_EQ(f.value(2), user);
    EXPECT_TRUE(f.value(3).contains(text)) << f.value(3).toStdString();
    const QString status =
        Rows(QStringLiteral("select nStatus from tbJobMaster where nJobID = %1").arg(job)).value(0);
    EXPECT_EQ(status.toStdString(), "0") << "the job is not completed";
}

bool DesktopSession::Control(const QStringList& args, QString* out) const
{
    QProcess p;
    p.start(kBuild + QStringLiteral("/standins/olv-ccserver"),
            QStringList{args.value(0), QStringLiteral("--control-port"), QString::number(controlPort_)} +
                args.mid(1));
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QList<QStringList> DesktopSession::Pages() const
{
    QString out;
    QList<QStringList> pages;
    if (!Control({QStringLiteral("pages")}, &out))
        return pages;
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines.mid(1)) // the first line: "OK <n>"
        pages << line.split(QLatin1Char('\t'));
    return pages;
}

QStringList DesktopSession::WaitForPage(const std::function<bool(const QStringList&)>& wanted,
                                        const QString& what, int ms)
{
    QStringList found;
    QList<QStringList> seen;
    Poll(
        [&] {
            seen = Pages();
            for (const QStringList& page : std::as_const(seen))
                if (wanted(page)) {
                    found = page;
                    return true;
                }
            return !ClientRunning();
        },
        ms);
    if (found.isEmpty()) {
        QStringList lines;
        for (const QStringList& page : std::as_const(seen))
            lines << page.join(QLatin1Char('\t'));
        ADD_FAILURE() << "no page " << what.toStdString() << " reached the stand-in" << Meanwhile(ms)
                      << "; its pages:\n"
                      << lines.join(QLatin1Char('\n')).toStdString();
    }
    Note(QStringLiteral("page ") + what + QStringLiteral(": ") + found.join(QLatin1Char('\t')));
    return found;
}

} // namespace DesktopTests
