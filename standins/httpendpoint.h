#pragma once
// A stand-in for the web endpoint on the server host: records every form post to
// "/DERUdavaz.php" and serves photo and attachment files from a folder, on loopback.
//
// Files are served by GET (and HEAD) under their path below the folder
// ("/uploads/message/12/photo1.jpg"); a path with a ".." part, a backslash or a control
// character is refused (403), as is anything that resolves outside the folder.
#include "standins/standinlog.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QHttpServer;
class QHttpServerRequest;

class HttpEndpoint : public QObject {
    Q_OBJECT
public:
    struct Post {
        QString path;
        QByteArray body;                       // as received
        QList<QPair<QString, QString>> fields; // the form fields, URL-decoded, in order
        QByteArray hostHeader;
        // The first value of a field ("" when missing).
        QString Field(const QString& name) const;
    };

    explicit HttpEndpoint(QObject* parent = nullptr);
    ~HttpEndpoint() override;

    // The folder whose files are served.
    void SetRoot(const QString& folder);
    QString Root() const { return root_; }
    void SetLogFile(const QString& path) { log_.SetFile(path); }
    void SetEchoLog(bool on) { log_.SetEcho(on); }

    // Listens on the address and port (0 = any free port); the port listened on, 0 after a
    // failure (reported, no box).
    quint16 Listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 Port() const { return port_; }

    QList<Post> Posts() const { return posts_; }
    QStringList LogLines() const { return log_.Lines(); }

    // Splits an application/x-www-form-urlencoded body ("+" is a blank, %xx a byte).
    static QList<QPair<QString, QString>> ParseForm(const QByteArray& body);
    // The file a request path names below root, or "" when the path is refused or names
    // nothing inside root. The path is the decoded URL path ("/uploads/a.jpg").
    static QString ResolveFile(const QString& root, const QString& urlPath);

signals:
    void posted(const HttpEndpoint::Post& post);

private:
    QHttpServer* server_ = nullptr;
    quint16 port_ = 0;
    QString root_;
    QList<Post> posts_;
    StandinLog log_;
};
