#pragma once
// The FTP service of the server host, for the demo and the tests: pyftpdlib of the system
// Python, started on loopback with one user whose home is a given folder.
//
// The password reaches the child on its standard input, never on its command line (which any
// user of the machine can read). Start() returns once the service answers with its greeting.
#include <QObject>
#include <QString>

class QProcess;

class FtpServiceProcess : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString root; // the folder the user sees as "/" (created when missing)
        QString user;
        QString password;
        QString host = QStringLiteral("127.0.0.1");
        quint16 port = 0; // 0 = a free port chosen by the service
        QString logFile;  // the service's own log ("" = discarded)
        int startTimeoutMs = 15000;
    };

    explicit FtpServiceProcess(QObject* parent = nullptr);
    ~FtpServiceProcess() override;

    // Starts the service and waits until it answers. False after a failure (reported, no box).
    bool Start(const Options& options);
    void Stop();
    bool IsRunning() const;
    quint16 Port() const { return port_; }
    QString Host() const { return host_; }
    // "ftp://host:port"
    QString Url() const;
    qint64 ProcessId() const;

    // The interpreter that has pyftpdlib (the system one; another python3 on the PATH may not).
    static QString Python();

private:
    bool Fail(const QString& description);

    QProcess* process_ = nullptr;
    quint16 port_ = 0;
    QString host_;
};
