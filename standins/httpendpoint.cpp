/*
 * Runs a small HTTP server whose one catch-all handler picks the work by method and path. A POST
 * to kNoticePath is split into fields, kept in posts_, logged and announced through the posted
 * signal before it is answered. A GET or HEAD goes through ResolveFile, which turns the URL path
 * into a real file below root_ or an empty string. The handler reads root_ at request time, so a
 * SetRoot after Listen still takes effect.
 */
#include "standins/httpendpoint.h"

#include "foundation/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMimeDatabase>
#include <QUrl>

namespace {
const QString kNoticePath = QStringLiteral("/DERUdavaz.php");

QString FormDecode(QByteArray part)
{
    // Blanks have to be restored before the percent codes: a literal plus sign travels as %2B and
    // would otherwise become a blank too. So a+b%2Bc gives "a b+c".
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}
} // namespace

QString HttpEndpoint::Post::Field(const QString& name) const
{
    for (const auto& f : fields)
        if (f.first == name)
            return f.second;
    return QString();
}

HttpEndpoint::HttpEndpoint(QObject* parent) : QObject(parent) {}

HttpEndpoint::~HttpEndpoint() = default;

void HttpEndpoint::SetRoot(const QString& folder)
{
    // An empty folder stays empty, the value with which ResolveFile finds nothing. Other folders
    // are made absolute here, so a later change of the current directory does not move the root.
    root_ = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QList<QPair<QString, QString>> HttpEndpoint::ParseForm(const QByteArray& body)
{
    QList<QPair<QString, QString>> out;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        // The first equals sign separates name from value, and splitting comes before decoding so
        // that an encoded & or = stays part of its text. For example a=1&&b&c=x=y gives (a, 1),
        // (b, empty) and (c, x=y).
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            out.append({FormDecode(pair), QString()});
        else
            out.append({FormDecode(pair.left(eq)), FormDecode(pair.mid(eq + 1))});
    }
    return out;
}

QString HttpEndpoint::ResolveFile(const QString& root, const QString& urlPath)
{
    if (root.isEmpty() || !urlPath.startsWith(u'/'))
        return QString();
    const QString rel = urlPath.mid(1);
    if (rel.isEmpty() || rel.startsWith(u'/') || rel.contains(u'\\'))
        return QString();
    for (QChar c : rel)
        if (c.unicode() < 32)
            return QString();
    for (const QString& part : rel.split(u'/'))
        if (part == u"..")
            return QString();
    const QString rootCanon = QFileInfo(root).canonicalFilePath();
    const QFileInfo target(root + u'/' + rel);
    const QString canon = target.canonicalFilePath(); // "" when missing; follows links
    // The slash after the root matters: with root /srv/www, a link leading to /srv/www2/a.jpg
    // would pass a bare prefix test.
    if (rootCanon.isEmpty() || canon.isEmpty() || !canon.startsWith(rootCanon + u'/'))
        return QString();
    if (!QFileInfo(canon).isFile())
        return QString();
    return canon;
}

quint16 HttpEndpoint::Listen(const QHostAddress& address, quint16 port)
{
    delete server_;
    server_ = new QHttpServer(this);
    server_->setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        // The path is decoded before the checks, so %2e%2e is judged as two dots.
        const QString path = request.url().path(QUrl::FullyDecoded);
        const auto method = request.method();
        if (method == QHttpServerRequest::Method::Post && path == kNoticePath) {
            Post post;
            post.path = path;
            post.body = request.body();
            post.fields = ParseForm(post.body);
            post.hostHeader = request.value("Host");
            // Stored before the signal goes out, so a slot that calls Posts() finds the post
            // there.
            posts_.append(post);
            log_.Write(QStringLiteral("POST %1 %2 (Host: %3)")
                           .arg(path, StandinLog::Visible(QString::fromUtf8(post.body)),
                                QString::fromUtf8(post.hostHeader)));
            emit posted(post);
            responder.write(QByteArray("OK"), "text/plain");
            return;
        }
        if (method == QHttpServerRequest::Method::Get || method == QHttpServerRequest::Method::Head) {
            const QString file = ResolveFile(root_, path);
            if (file.isEmpty()) {
                // ResolveFile gives no reason with its empty result, so the path is examined again
                // to pick the status: /a/../b gets 403, a plain missing /b.jpg gets 404.
                const bool refused = path.contains(u'\\') ||
                                     path.split(u'/').contains(QStringLiteral("..")) ||
                                     path.startsWith(QStringLiteral("//"));
                log_.Write(
                    QStringLiteral("%1 %2 -> %3")
                        .arg(QString::fromLatin1(method == QHttpServerRequest::Method::Get ? "GET" : "HEAD"),
                             StandinLog::Visible(path),
                             refused ? QStringLiteral("403 refused") : QStringLiteral("404")));
                responder.write(refused ? QHttpServerResponder::StatusCode::Forbidden
                                        : QHttpServerResponder::StatusCode::NotFound);
                return;
            }
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                responder.write(QHttpServerResponder::StatusCode::Forbidden);
                return;
            }
            const QByteArray data = f.readAll();
            const QByteArray mime = QMimeDatabase().mimeTypeForFile(file).name().toLatin1();
            log_.Write(QStringLiteral("GET %1 -> 200 (%2 bytes)").arg(path).arg(data.size()));
            responder.write(data, mime);
            return;
        }
        log_.Write(QStringLiteral("%1 %2 -> 404").arg(int(method)).arg(StandinLog::Visible(path)));
        responder.write(QHttpServerResponder::StatusCode::NotFound);
    });
    // With port 0 the system picks a free port, and port_ holds the number picked.
    port_ = server_->listen(address, port);
    if (port_ == 0) {
        log_.Write(QStringLiteral("cannot listen on %1:%2").arg(address.toString()).arg(port));
        Module_Common::ReportError(this, QStringLiteral("Listen : "), false,
                                   Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("Cannot listen on port %1").arg(port));
        return 0;
    }
    log_.Write(QStringLiteral("listening on %1:%2, files from %3")
                   .arg(address.toString())
                   .arg(port_)
                   .arg(root_.isEmpty() ? QStringLiteral("(none)") : root_));
    return port_;
}
