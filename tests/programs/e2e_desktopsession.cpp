// DesktopTests::DesktopSession (desktopsession.h).
#include "desktopsession.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QThread>
#include <QUuid>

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

} // namespace

bool Poll(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(100);
    }
    return true;
}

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

    QString why;
    switch (desktop_.Start(run_, &why)) {
    case Desktop::Display::Outcome::Started:
        Note(QStringLiteral("the desktop runs on ") + desktop_.Environment().value(QStringLiteral("DISPLAY")));
        break;
    case Desktop::Display::Outcome::NoXServer:
        GTEST_SKIP() << "no X server can be started here: " << why.toStdString();
    case Desktop::Display::Outcome::Failed:
        FAIL() << "the desktop did not start: " << why.toStdString();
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
    desktop_.Stop();
    if (QDir(DemoFolder()).exists())
        TestSupport::ExpectNoSecretInSocketLogs(DemoFolder());
}

bool DesktopSession::StartStandins(QString* why)
{
    // The demo script makes the demo folder (database, settings, sounds, photos) and starts
    // the stand-ins; ports someone took meanwhile make it stop, and it is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QList<quint16> ports = FreePorts(4);
        if (ports.size() != 4) {
            *why = QStringLiteral("no free ports on the loopback");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DEMO_DIR"), DemoFolder());
        env.insert(QStringLiteral("BUILD_DIR"), kBuild);
        env.insert(QStringLiteral("OLV_DEMO_NO_BUILD"), QStringLiteral("1"));
        env.insert(QStringLiteral("OLV_DEMO_CC_PORT"), QString::number(ports[0]));
        env.insert(QStringLiteral("OLV_DEMO_CONTROL_PORT"), QString::number(ports[1]));
        env.insert(QStringLiteral("OLV_DEMO_HTTP_PORT"), QString::number(ports[2]));
        env.insert(QStringLiteral("OLV_DEMO_FTP_PORT"), QString::number(ports[3]));
        demo_.setProcessEnvironment(env);
        demo_.setProcessChannelMode(QProcess::MergedChannels);
        const QString log = run_ + QStringLiteral("/demo.log");
        demo_.setStandardOutputFile(log, attempt == 0 ? QIODevice::Truncate : QIODevice::Append);
        // A process group of its own, so that the stand-ins it starts end with it.
        demo_.setChildProcessModifier([] { ::setsid(); });
        demo_.start(QStringLiteral("bash"), {kSource + QStringLiteral("/scripts/demo.sh"), QStringLiteral("--standins-only")});
        if (!demo_.waitForStarted(10000)) {
            *why = QStringLiteral("scripts/demo.sh cannot be run: ") + demo_.errorString();
            return false;
        }
        demoGroup_ = demo_.processId();
        Poll([&] { return demo_.state() == QProcess::NotRunning || ReadText(log).contains(kReady); }, 60000);
        if (demo_.state() == QProcess::Running && ReadText(log).contains(kReady)) {
            controlPort_ = ports[1];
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
}

void DesktopSession::SetClientSetting(const QString& section, const QString& key, const QString& value)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {kSource + QStringLiteral("/scripts/make-demo-settings.py"),
                                        DemoFolder() + QStringLiteral("/VADazuze.ini"), QStringLiteral("-s"), section,
                                        key, value});
    ASSERT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0)
        << "setting " << key.toStdString() << ": " << p.readAllStandardError().toStdString();
}

bool DesktopSession::StartClient()
{
    QProcessEnvironment env = desktop_.Environment();
    // The per-user settings (the last login user, the main window's place) and the runtime
    // folder in the test's folder, never the user's own.
    const QString config = run_ + QStringLiteral("/config");
    const QString runtime = run_ + QStringLiteral("/runtime");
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
    client_.setProcessEnvironment(env);
    client_.setWorkingDirectory(DemoFolder());
    client_.setProcessChannelMode(QProcess::MergedChannels);
    client_.setStandardOutputFile(run_ + QStringLiteral("/client.log"));
    client_.start(kBuild + QStringLiteral("/programs/Olvarin"),
                  {QStringLiteral("--program-folder=") + DemoFolder()});
    if (!client_.waitForStarted(10000)) {
        ADD_FAILURE() << "build/programs/Olvarin did not start: " << client_.errorString().toStdString();
        return false;
    }
    Note(QStringLiteral("the client started"));
    return true;
}

void DesktopSession::StopClient()
{
    if (client_.state() == QProcess::NotRunning)
        return;
    client_.terminate();
    if (!client_.waitForFinished(5000)) {
        client_.kill();
        client_.waitForFinished(3000);
    }
}

QString DesktopSession::LogIn(const QString& user, const QString& password)
{
    const QString login = WaitForWindow(QStringLiteral("^Login$"), kStartMs);
    if (login.isEmpty())
        return {};
    if (!desktop_.Activate(login)) {
        ADD_FAILURE() << "the login dialog could not be given the focus";
        return {};
    }
    // The user name box holds the last user: typed over, as a person does.
    desktop_.Key(QStringLiteral("ctrl+a"));
    desktop_.Type(user);
    desktop_.Key(QStringLiteral("Tab"));
    desktop_.Type(password);
    desktop_.Key(QStringLiteral("Return"));
    // The main window's caption takes the version once the window has loaded (the lists, the
    // user's rights): then it answers its menus.
    main_ = WaitForWindow(QStringLiteral("Call Center Client version"));
    if (!main_.isEmpty() && !WaitUntilGone(login, 10000))
        ADD_FAILURE() << "the login dialog stayed after the main window came";
    return main_;
}

QString DesktopSession::StartAndLogIn(const QString& user, const QString& password)
{
    if (!StartClient())
        return {};
    return LogIn(user, password);
}

QString DesktopSession::WaitForWindow(const QString& titlePattern, int ms)
{
    QString found;
    Poll(
        [&] {
            const QStringList windows = desktop_.Windows(titlePattern);
            if (!windows.isEmpty())
                found = windows.first();
            return !found.isEmpty() || !ClientRunning();
        },
        ms);
    if (found.isEmpty())
        ADD_FAILURE() << "no window \"" << titlePattern.toStdString() << "\" came" << Meanwhile(ms);
    Note(QStringLiteral("window \"%1\": %2").arg(titlePattern, found.isEmpty() ? QStringLiteral("none") : found));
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
    Note(QStringLiteral("a new window: ") + (found.isEmpty() ? QStringLiteral("none") : desktop_.Title(found)));
    return found;
}

bool DesktopSession::WaitUntilGone(const QString& window, int ms)
{
    const bool gone = Poll([&] { return !desktop_.Windows().contains(window); }, ms);
    Note(QStringLiteral("window %1 %2").arg(window, gone ? QStringLiteral("gone") : QStringLiteral("still there")));
    return gone;
}

void DesktopSession::ExpectBoxAnsweredWithEnter(const QString& key, const char* what)
{
    const QStringList before = desktop_.Windows();
    desktop_.Key(key);
    const QString box = WaitForNewWindow(before);
    ASSERT_FALSE(box.isEmpty()) << "no message box " << what << " came";
    EXPECT_TRUE(desktop_.OnTop(box)) << "the message box " << what << " is hidden behind another window";
    EXPECT_EQ(desktop_.ActiveWindow(), box) << "the message box " << what << " does not have the keyboard";
    desktop_.Key(QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntilGone(box)) << "Enter did not take the message box " << what << " away";
}

QString DesktopSession::OpenWithKeys(const QString& from, const QStringList& keys, const QString& titlePattern)
{
    if (!desktop_.Activate(from)) {
        ADD_FAILURE() << "the window \"" << desktop_.Title(from).toStdString() << "\" could not be given the focus";
        return {};
    }
    desktop_.Key(keys);
    const QString window = WaitForWindow(titlePattern);
    if (!window.isEmpty() && !desktop_.Activate(window))
        ADD_FAILURE() << "the window \"" << titlePattern.toStdString() << "\" could not be given the focus";
    return window;
}

bool DesktopSession::ClientRunning() const { return client_.state() != QProcess::NotRunning; }

QString DesktopSession::ClientEnd() const
{
    if (ClientRunning())
        return {};
    if (client_.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("crashed (signal %1)").arg(client_.exitCode());
    return QStringLiteral("ended (exit code %1)").arg(client_.exitCode());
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
                                 << " (its output: " << (run_ + QStringLiteral("/client.log")).toStdString() << ")";
}

// ---- the outcome ----------------------------------------------------------------------------

QStringList DesktopSession::Rows(const QString& sql) const
{
    QStringList rows;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(DemoFolder() + QStringLiteral("/VuviVedari.db"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql)) {
                while (q.next()) {
                    QStringList cells;
                    for (int c = 0; c < q.record().count(); ++c)
                        cells << q.value(c).toString();
                    rows << cells.join(QLatin1Char('|'));
                }
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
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
        ADD_FAILURE() << "no " << what.toStdString() << " in the database" << Meanwhile(ms) << " (" << sql.toStdString()
                      << ")";
    Note(what + QStringLiteral(": ") + rows.join(QStringLiteral(" / ")));
    return rows;
}

qint64 DesktopSession::LastJob(const QString& table) const
{
    return Rows(QStringLiteral("select coalesce(max(nJobID), 0) from ") + table).value(0).toLongLong();
}

bool DesktopSession::Control(const QStringList& args, QString* out) const
{
    QProcess p;
    p.start(kBuild + QStringLiteral("/standins/olv-ccserver"),
            QStringList{args.value(0), QStringLiteral("--control-port"), QString::number(controlPort_)} + args.mid(1));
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

QStringList DesktopSession::WaitForPage(const std::function<bool(const QStringList&)>& wanted, const QString& what, int ms)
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
                      << "; its pages:\n" << lines.join(QLatin1Char('\n')).toStdString();
    }
    Note(QStringLiteral("page ") + what + QStringLiteral(": ") + found.join(QLatin1Char('\t')));
    return found;
}

} // namespace DesktopTests
