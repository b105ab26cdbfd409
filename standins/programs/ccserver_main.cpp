// olv-ccserver: the call-center server stand-in, and the commands that talk to a running one.
//
//   olv-ccserver [serve] --db FILE [--port 2000] [--control-port P] [--log FILE] [--quiet]
//   olv-ccserver [serve] --odbc DSN ...   (login from OLV_DB_USER / OLV_DB_PASSWORD)
//   olv-ccserver push-call     --control-port P --room R --ext E --guest NAME --code C
//   olv-ccserver push-reminder --control-port P --job J --text TEXT
//   olv-ccserver push-newjob   --control-port P --job J
//   olv-ccserver pages         --control-port P
//   olv-ccserver clients       --control-port P
//   olv-ccserver run-schedules --control-port P   (raise the recurring schedules due now)
// Serving, --schedule-seconds N raises the due schedules every N seconds (0, the default: only
// on "run-schedules").
#include "foundation/clock.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "standins/callcenterserver.h"
#include "standins/schedulerunner.h"
#include "standins/sqlbatch.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace {

void Print(FILE* to, const QString& text)
{
    // The flush matters when the stream is a pipe or file: stdout is then block-buffered, and a
    // script waiting for the line would not see it in time.
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// Values travel tab-separated on one line; tabs and line breaks in them become blanks.
QString Word(const QString& value)
{
    QString v = value;
    v.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return v;
}

int SendControl(quint16 port, const QStringList& words)
{
    // Zero also stands for a missing or non-numeric --control-port, since toUInt() gives 0 for
    // both. The result becomes the exit code: 2 for wrong usage, 1 for a failed exchange.
    if (port == 0) {
        Print(stderr, QStringLiteral("--control-port is required"));
        return 2;
    }
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) {
        Print(stderr, QStringLiteral("cannot reach the server's control port %1: %2")
                          .arg(port)
                          .arg(socket.errorString()));
        return 1;
    }
    QStringList line;
    for (const QString& w : words)
        line.append(Word(w));
    // Command and values form one line: push-newjob with job 17 is sent as push-newjob, a tab, 17
    // and a newline. An option left out still sends an empty field, so the later ones keep their
    // positions.
    socket.write(line.join(u'\t').toUtf8() + "\n");
    QByteArray answer;
    // Reading goes on until the server closes the connection or stays silent for 5 seconds; the
    // limit applies to each wait, not to the whole answer.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // Bytes that came in with the disconnect can still be in the buffer when the loop ends.
    // Decoding waits until here because a UTF-8 character may be split between two reads.
    answer += socket.readAll();
    const QString text = QString::fromUtf8(answer).trimmed();
    Print(stdout, text);
    return text.startsWith(QStringLiteral("OK")) ? 0 : 1;
}

} // namespace

// One program plays two roles. The commands other than serve are short clients that send one line
// to a running server and exit with its result. Serving checks its options, opens the database,
// starts the server and stays in the event loop; the option checks come before Start, so a bad
// value ends the program before it listens.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("olv-ccserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Call-center server stand-in"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("serve (default), push-call, push-reminder, "
                                                "push-newjob, pages, clients, run-schedules"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("TCP port of the server"),
                                     QStringLiteral("port"), QStringLiteral("2000"));
    const QCommandLineOption controlOpt(QStringLiteral("control-port"),
                                        QStringLiteral("loopback control port"), QStringLiteral("port"));
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("call-center database file"),
                                   QStringLiteral("file"));
    const QCommandLineOption odbcOpt(
        QStringLiteral("odbc"), QStringLiteral("ODBC data source of the database"), QStringLiteral("dsn"));
    const QCommandLineOption logOpt(QStringLiteral("log"), QStringLiteral("log file"),
                                    QStringLiteral("file"));
    const QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("no log on stderr"));
    const QCommandLineOption folderOpt(QStringLiteral("program-folder"),
                                       QStringLiteral("folder of the error log"), QStringLiteral("dir"));
    const QCommandLineOption roomOpt(QStringLiteral("room"), QStringLiteral("room number"),
                                     QStringLiteral("room"));
    const QCommandLineOption extOpt(QStringLiteral("ext"), QStringLiteral("extension"),
                                    QStringLiteral("ext"));
    const QCommandLineOption guestOpt(QStringLiteral("guest"), QStringLiteral("guest name"),
                                      QStringLiteral("name"));
    const QCommandLineOption codeOpt(QStringLiteral("code"), QStringLiteral("guest code"),
                                     QStringLiteral("code"));
    const QCommandLineOption jobOpt(QStringLiteral("job"), QStringLiteral("job number"),
                                    QStringLiteral("job"));
    const QCommandLineOption textOpt(QStringLiteral("text"), QStringLiteral("reminder text"),
                                     QStringLiteral("text"));
    const QCommandLineOption encodingOpt(QStringLiteral("wire-encoding"),
                                         QStringLiteral("how text becomes bytes on the wire, as the clients' "
                                                        "[General] WireEncoding (default UTF-8)"),
                                         QStringLiteral("name"), QStringLiteral("UTF-8"));
    const QCommandLineOption scheduleOpt(QStringLiteral("schedule-seconds"),
                                         QStringLiteral("raise the due recurring schedules every N seconds "
                                                        "(0: only on run-schedules)"),
                                         QStringLiteral("seconds"), QStringLiteral("0"));
    parser.addOptions({portOpt, controlOpt, dbOpt, odbcOpt, logOpt, quietOpt, folderOpt, roomOpt, extOpt,
                       guestOpt, codeOpt, jobOpt, textOpt, encodingOpt, scheduleOpt});
    parser.process(app);

    const QString command = parser.positionalArguments().value(0, QStringLiteral("serve"));
    const quint16 controlPort = static_cast<quint16>(parser.value(controlOpt).toUInt());

    // The client commands return before the folder, the database or the server is touched, so they
    // can run beside a serving instance.
    if (command == u"push-call")
        return SendControl(controlPort, {command, parser.value(roomOpt), parser.value(extOpt),
                                         parser.value(guestOpt), parser.value(codeOpt)});
    if (command == u"push-reminder")
        return SendControl(controlPort, {command, parser.value(jobOpt), parser.value(textOpt)});
    if (command == u"push-newjob")
        return SendControl(controlPort, {command, parser.value(jobOpt)});
    if (command == u"pages" || command == u"clients" || command == u"run-schedules")
        return SendControl(controlPort, {command});
    if (command != u"serve") {
        Print(stderr, QStringLiteral("unknown command: %1").arg(command));
        // showHelp(2) prints the help and exits with code 2; it does not return, so the serving
        // code is not reached.
        parser.showHelp(2);
    }

    // Failures the shared code reports land in Log/ of this folder.
    QString folder = parser.value(folderOpt);
    // With --log /var/x/cc.log the folder becomes /var/x; without --log it is the current
    // directory. It is set before the database is opened, so errors from opening are covered too.
    if (folder.isEmpty())
        folder = parser.isSet(logOpt) ? QFileInfo(parser.value(logOpt)).absolutePath() : QDir::currentPath();
    QDir().mkpath(folder);
    Module_Main::SetProgramFolder(folder);

    // The two flags are equal when both options are given or neither is; both cases are refused.
    if (parser.isSet(dbOpt) == parser.isSet(odbcOpt)) {
        Print(stderr, QStringLiteral("give either --db FILE or --odbc DSN"));
        return 2;
    }
    const bool odbc = parser.isSet(odbcOpt);
    // A variable that is not set leaves the present value in Globals::Workstation alone. Both are
    // filled in before the connections below are opened.
    if (odbc) {
        // The login stays out of the command line, where any user could read it.
        if (qEnvironmentVariableIsSet("OLV_DB_USER"))
            Globals::Workstation.DBUser = qEnvironmentVariable("OLV_DB_USER");
        if (qEnvironmentVariableIsSet("OLV_DB_PASSWORD"))
            Globals::Workstation.DBPassword = qEnvironmentVariable("OLV_DB_PASSWORD");
    }
    QString error;
    BatchExecutor executor = StandinDb::OpenExecutor(odbc, parser.value(odbc ? odbcOpt : dbOpt), &error);
    if (!executor) {
        Print(stderr, QStringLiteral("cannot open the database: %1").arg(error));
        return 1;
    }
    // The schedules get a connection of their own to the same source, so the transaction of a run
    // does not take in statements that go through the executor.
    StandinSchedules::ScheduleRunner schedules =
        StandinSchedules::OpenScheduleRunner(odbc, parser.value(odbc ? odbcOpt : dbOpt), &error);
    if (!schedules) {
        Print(stderr, QStringLiteral("cannot open the database: %1").arg(error));
        return 1;
    }
    bool secondsOk = false;
    const uint scheduleSeconds = parser.value(scheduleOpt).toUInt(&secondsOk);
    // One day is the longest interval; in milliseconds that is 86,400,000, which fits the int the
    // timer takes. Negative or non-numeric text already fails in toUInt().
    if (!secondsOk || scheduleSeconds > 86400) {
        Print(stderr, QStringLiteral("bad --schedule-seconds"));
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(portOpt).toUInt(&portOk);
    // The range is checked on the wide type, because the cast to quint16 further down would turn
    // 65537 into 1.
    if (!portOk || port > 65535) {
        Print(stderr, QStringLiteral("bad --port"));
        return 2;
    }

    const auto encoding = QStringConverter::encodingForName(parser.value(encodingOpt).toLatin1().constData());
    if (!encoding) {
        Print(stderr, QStringLiteral("unknown --wire-encoding: %1").arg(parser.value(encodingOpt)));
        return 2;
    }

    CallCenterServer server(std::move(executor));
    // The lambda holds its own copy of the runner, which keeps the connection open, and reads the
    // clock at each run rather than once at startup.
    server.SetScheduleRunner([schedules] { return schedules(Clock::Now()); });
    CallCenterServer::Options options;
    options.encoding = *encoding;
    options.port = static_cast<quint16>(port);
    options.controlPort = controlPort;
    // Presence decides here, not the value: --control-port 0 still asks for a control listener,
    // while leaving the option out does not.
    options.listenControl = parser.isSet(controlOpt);
    options.logFile = parser.value(logOpt);
    options.echoLog = !parser.isSet(quietOpt);
    if (!server.Start(options)) {
        Print(stderr, QStringLiteral("cannot start the server (see the log)"));
        return 1;
    }
    // Declared after the server, the timer is destroyed before it, so no tick can reach a server
    // that is gone. The first tick comes after a full interval, not at startup.
    QTimer scheduleTimer;
    if (scheduleSeconds > 0) {
        QObject::connect(&scheduleTimer, &QTimer::timeout, &server, [&server] {
            server.RunControlCommand({QStringLiteral("run-schedules")});
        });
        scheduleTimer.start(static_cast<int>(scheduleSeconds) * 1000);
    }
    // The ports come from the server, not from the options, and are printed once Start has
    // succeeded; a control port of 0 is left out.
    Print(stdout,
          QStringLiteral("olv-ccserver listening on port %1%2")
              .arg(server.Port())
              .arg(server.ControlPort() ? QStringLiteral(", control port %1").arg(server.ControlPort())
                                        : QString()));
    return app.exec();
}
