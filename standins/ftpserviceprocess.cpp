/*
 * Runs a Python child process that serves FTP with pyftpdlib, and blocks the caller until that
 * service is usable. Start() passes the script on the command line, hands over the password
 * through standard input, reads the listening port from standard output, then connects once itself
 * to see the greeting. A failure on that path goes through Fail(), which takes the child down
 * again. A null process_ means that there is no child, and Stop() brings the object back to that
 * state.
 */
#include "standins/ftpserviceprocess.h"

#include "foundation/errors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>

namespace {

// Arguments: user, root, host, port. The password is the first line of standard input.
const char* const kServiceScript = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
user, root, host, port = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
password = sys.stdin.readline().rstrip("\r\n")
logging.basicConfig(level=logging.INFO, stream=sys.stderr,
                    format="%(asctime)s %(message)s")
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
class Handler(FTPHandler):
    pass
Handler.authorizer = authorizer
Handler.banner = "olv ftp service ready."
server = FTPServer((host, port), Handler)
print("PORT %d" % server.socket.getsockname()[1], flush=True)
server.serve_forever()
)PY";

} // namespace

FtpServiceProcess::FtpServiceProcess(QObject* parent) : QObject(parent) {}

FtpServiceProcess::~FtpServiceProcess() { Stop(); }

QString FtpServiceProcess::Python() { return QStringLiteral("/usr/bin/python3"); }

// Useful only after a successful Start(): Stop() sets the port back to 0 but leaves the host as it
// was.
QString FtpServiceProcess::Url() const { return QStringLiteral("ftp://%1:%2").arg(host_).arg(port_); }

qint64 FtpServiceProcess::ProcessId() const { return process_ ? process_->processId() : 0; }

// Turns false when the child ends by itself, although process_ and port_ keep their values until
// Stop().
bool FtpServiceProcess::IsRunning() const { return process_ && process_->state() == QProcess::Running; }

// Stops the child before reporting, and returns false so that Start() can end with its result.
// Stop() deletes process_, so a description that uses its errorString() must be built before the
// call, as the callers do.
bool FtpServiceProcess::Fail(const QString& description)
{
    Stop();
    Module_Common::ReportError(this, QStringLiteral("FtpServiceProcess.Start : "), false,
                               Module_Common::ErrNo::FileNotFound, description);
    return false;
}

bool FtpServiceProcess::Start(const Options& options)
{
    Stop();
    if (options.root.isEmpty() || options.user.isEmpty())
        return Fail(QStringLiteral("The FTP service needs a root folder and a user."));
    QDir().mkpath(options.root);
    // The folder has to exist by now: canonicalFilePath() gives an empty string for a missing
    // path.
    const QString root = QFileInfo(options.root).canonicalFilePath();

    process_ = new QProcess(this);
    process_->setProgram(Python());
    process_->setArguments({QStringLiteral("-c"), QString::fromUtf8(kServiceScript), options.user, root,
                            options.host, QString::number(options.port)});
    if (!options.logFile.isEmpty()) {
        QDir().mkpath(QFileInfo(options.logFile).absolutePath());
        process_->setStandardErrorFile(options.logFile, QIODevice::Append);
    } else {
        // Nothing here reads the child's standard error, so left as a pipe its log would pile up
        // in QProcess's buffer.
        process_->setStandardErrorFile(QProcess::nullDevice());
    }
    process_->start();
    if (!process_->waitForStarted(options.startTimeoutMs))
        return Fail(QStringLiteral("Cannot start %1: %2").arg(Python(), process_->errorString()));
    // The newline ends the script's readline().
    process_->write((options.password + QLatin1Char('\n')).toUtf8());
    process_->closeWriteChannel();

    // The service prints the port it listens on, then serves.
    const QDeadlineTimer deadline(options.startTimeoutMs);
    QByteArray line;
    // The deadline covers this wait and the probe below together: with 15000 ms, a port line after
    // 4000 ms leaves 11000 ms for connecting and greeting. waitForStarted() had its own full
    // timeout before that.
    while (!process_->canReadLine()) {
        if (process_->state() != QProcess::Running || deadline.hasExpired() ||
            !process_->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // A failed wait or an ended child does not matter if the whole line has already
            // arrived.
            if (process_->canReadLine())
                break;
            return Fail(QStringLiteral("The FTP service did not start (is python3-pyftpdlib installed?)"));
        }
    }
    line = process_->readLine().trimmed();
    if (!line.startsWith("PORT "))
        return Fail(QStringLiteral("The FTP service said: %1").arg(QString::fromUtf8(line)));
    // "PORT 2121" gives 2121. With options.port 0 this line is the only source of the real port.
    port_ = static_cast<quint16>(line.mid(5).toUInt());
    host_ = options.host;

    // It answers once its greeting arrives.
    QTcpSocket probe;
    probe.connectToHost(host_, port_);
    if (!probe.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
        return Fail(QStringLiteral("The FTP service does not answer on port %1").arg(port_));
    while (!probe.canReadLine()) {
        if (deadline.hasExpired() || !probe.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return Fail(QStringLiteral("The FTP service sends no greeting on port %1").arg(port_));
    }
    const QByteArray greeting = probe.readLine();
    probe.write("QUIT\r\n");
    probe.waitForBytesWritten(1000);
    probe.disconnectFromHost();
    // 220 is FTP's reply code for a service ready for a new user.
    if (!greeting.startsWith("220"))
        return Fail(QStringLiteral("Unexpected FTP greeting: %1").arg(QString::fromUtf8(greeting.trimmed())));
    return true;
}

void FtpServiceProcess::Stop()
{
    if (!process_)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // Asks the child to end first and kills it only after 3 seconds, so Stop() can block for
        // about 6 seconds.
        process_->terminate();
        if (!process_->waitForFinished(3000)) {
            process_->kill();
            process_->waitForFinished(3000);
        }
    }
    delete process_;
    process_ = nullptr;
    port_ = 0;
}
