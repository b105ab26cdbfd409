// olv-httpendpoint: the web endpoint stand-in.
//
//   olv-httpendpoint [--port 8080] [--root DIR] [--log FILE] [--quiet]
// Records the posts to /DERUdavaz.php in its log and serves the files below DIR.
#include "foundation/programfolder.h"
#include "standins/httpendpoint.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("olv-httpendpoint"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Web endpoint stand-in"));
    parser.addHelpOption();
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("HTTP port (0 = any)"),
                                     QStringLiteral("port"), QStringLiteral("8080"));
    const QCommandLineOption rootOpt(QStringLiteral("root"), QStringLiteral("folder of the served files"),
                                     QStringLiteral("dir"));
    const QCommandLineOption logOpt(QStringLiteral("log"), QStringLiteral("log file"),
                                    QStringLiteral("file"));
    const QCommandLineOption quietOpt(QStringLiteral("quiet"), QStringLiteral("no log on stderr"));
    parser.addOptions({portOpt, rootOpt, logOpt, quietOpt});
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOpt).toUInt(&ok);
    // The upper limit is tested before the cast to quint16, which would turn 65616 into 80.
    if (!ok || port > 65535) {
        std::fputs("bad --port\n", stderr);
        return 2;
    }
    // The program folder has to be set before Listen, which reports a failure through the shared
    // error code. With --log /tmp/w/http.log it is /tmp/w.
    const QString folder =
        parser.isSet(logOpt) ? QFileInfo(parser.value(logOpt)).absolutePath() : QDir::currentPath();
    QDir().mkpath(folder);
    Module_Main::SetProgramFolder(folder);

    HttpEndpoint endpoint;
    // Root, log file and echo are set before Listen, so its first log line already follows them.
    // Without --root the root is empty and file requests find nothing, while posts are still
    // recorded.
    endpoint.SetRoot(parser.value(rootOpt));
    endpoint.SetLogFile(parser.value(logOpt));
    endpoint.SetEchoLog(!parser.isSet(quietOpt));
    // LocalHost keeps the endpoint reachable from this machine only. The result differs from the
    // requested port when that was 0.
    const quint16 actual = endpoint.Listen(QHostAddress::LocalHost, static_cast<quint16>(port));
    if (actual == 0) {
        std::fputs("cannot listen (see the log)\n", stderr);
        return 1;
    }
    std::printf("olv-httpendpoint listening on port %u\n", unsigned(actual));
    // Flushed at once so that a script reading a pipe learns the port before the event loop takes
    // over.
    std::fflush(stdout);
    return app.exec();
}
