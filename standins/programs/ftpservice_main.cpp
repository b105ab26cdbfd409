// olv-ftpservice: the FTP service stand-in (pyftpdlib on loopback), for the demo.
//
//   OLV_FTP_PASSWORD=... olv-ftpservice --root DIR --user NAME [--port 2121] [--log FILE]
// The password comes from the environment so that it never shows on a command line.
// Runs until terminated; the service stops with it.
#include "standins/ftpserviceprocess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("olv-ftpservice"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("FTP service stand-in"));
    parser.addHelpOption();
    const QCommandLineOption rootOpt(QStringLiteral("root"), QStringLiteral("the user's home folder"),
                                     QStringLiteral("dir"));
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("FTP user"),
                                     QStringLiteral("name"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("FTP port (0 = any)"),
                                     QStringLiteral("port"), QStringLiteral("2121"));
    const QCommandLineOption logOpt(QStringLiteral("log"), QStringLiteral("log file"),
                                    QStringLiteral("file"));
    parser.addOptions({rootOpt, userOpt, portOpt, logOpt});
    parser.process(app);

    FtpServiceProcess service;
    FtpServiceProcess::Options options;
    options.root = parser.value(rootOpt);
    options.user = parser.value(userOpt);
    options.password = qEnvironmentVariable("OLV_FTP_PASSWORD");
    options.port = static_cast<quint16>(parser.value(portOpt).toUInt());
    options.logFile = parser.value(logOpt);
    if (!service.Start(options)) {
        std::fputs("cannot start the FTP service (see Log/ of the current folder)\n", stderr);
        return 1;
    }
    std::printf("olv-ftpservice listening on port %u\n", unsigned(service.Port()));
    std::fflush(stdout);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // The service must not outlive us, nor we it.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (g_stop)
            QCoreApplication::exit(0);
        else if (!service.IsRunning())
            QCoreApplication::exit(1);
    });
    watch.start(200);
    const int rc = app.exec();
    service.Stop();
    return rc;
}
