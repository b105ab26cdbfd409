/*
 * Builds URL-encoded form bodies and posts them one at a time, turning Qt's asynchronous network
 * call into one that blocks its caller. The public calls that post all go through httpPost, which
 * checks the address, waits in a local event loop and logs either the failure or the reply. An
 * empty reply may mean a failure or an empty answer. Only getCredit interprets the reply, keeping
 * the credit or the error text in the object.
 */
#include "foundation/smshttp.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/stationworker.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

// Encodes as UTF-8 percent escapes, so a value cannot break up the form: "a&b" becomes "a%26b".
QString Encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

} // namespace

SMSHttp::SMSHttp() : creditAddress_(QStringLiteral("http://127.0.0.1/API21/HTTP/getCredit.ashx")) {}

// Defined here, where QNetworkAccessManager is a complete type; the header only forward-declares
// it, and unique_ptr needs the full type to delete it.
SMSHttp::~SMSHttp() = default;

QString SMSHttp::SmsBody(const QString& Action, const QString& maidID, const QString& oldmaidid)
{
    QString body = QStringLiteral("maid_id=") + Encoded(maidID);
    if (!oldmaidid.isEmpty())
        body += QStringLiteral("&old_maid_id=") + Encoded(oldmaidid);
    body += QStringLiteral("&action=") + Encoded(Action);
    return body;
}

QString SMSHttp::EndpointUrl()
{
    // The base is joined as it stands, so a URL setting needs its scheme and no trailing slash.
    const QString base = Globals::Workstation.URL.isEmpty()
                             ? QStringLiteral("http://") + Globals::Link.CCServerIP
                             : Globals::Workstation.URL;
    return base + QStringLiteral("/DERUdavaz.php");
}

void SMSHttp::sendSMS(const QString& Action, const QString& maidID, const QString& oldmaidid)
{
    const QString body = SmsBody(Action, maidID, oldmaidid);
    httpPost(EndpointUrl(), body, body);
}

// The content goes out unencoded, so the caller encodes it. Until SetGeneralAddress is called the
// address is empty and the post fails.
QString SMSHttp::sendCAS(const QString& content) { return httpPost(generalAddress_, content, content); }

bool SMSHttp::getCredit(const QString& userID, const QString& password)
{
    const QString body =
        QStringLiteral("UID=") + Encoded(userID) + QStringLiteral("&PWD=") + Encoded(password);
    const QString logBody = QStringLiteral("UID=") + Encoded(userID) + QStringLiteral("&PWD=********");
    const QString reply = httpPost(creditAddress_, body, logBody);
    // A leading '-' marks an error, even if the text is a number: "12.5" is stored as credit, "-5"
    // lands in lastError_. A failed call leaves the earlier credit_ in place.
    if (!reply.startsWith(QLatin1Char('-'))) {
        bool ok = false;
        const double value = reply.trimmed().toDouble(&ok);
        if (ok) {
            credit_ = value;
            return true;
        }
    }
    lastError_ = reply;
    return false;
}

void SMSHttp::MakeDirectory(const QString& sDirName) { QDir().mkdir(sDirName); }

QString SMSHttp::httpPost(const QString& url, const QString& body, const QString& logBody)
{
    auto fail = [&](const QString& description) {
        Module_Common::WriteLog(QStringLiteral("httpPost :") + description + QStringLiteral(" - ") + url +
                                QStringLiteral(" - ") + logBody);
        return QString();
    };
    const QUrl target(url, QUrl::StrictMode);
    if (url.isEmpty() || !target.isValid() || target.scheme().isEmpty() || target.host().isEmpty())
        return fail(QStringLiteral("The URL is invalid"));

    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    const QByteArray data = body.toUtf8();
    QNetworkRequest request(target);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setRawHeader("Host", "127.0.0.1");
    // Counts UTF-8 bytes, not characters.
    request.setRawHeader("Content-Length", QByteArray::number(data.size()));
    request.setRawHeader("Expect", "100-continue");
    request.setRawHeader("Connection", "Keep-Alive");
    // A redirect is not followed; its own body comes back as the reply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = manager_->post(request, data);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // Set before abort(), which itself emits finished and would otherwise look like an
        // ordinary end.
        timedOut = true;
        reply->abort();
        loop.quit();
    });
    timer.start(TimeoutMs);
    {
        // While the answer is awaited the person's input is held, as during the waits for the
        // call-center server, and the wait note says for how long at most; a post made within a
        // wait of its caller's (the notices of one change) is part of that wait and its note.
        const int seconds = Module_Common::HeldInput::Holding() ? 0 : (TimeoutMs + 999) / 1000;
        Module_Common::HeldWait held(seconds, Module_Common::StationWorkKind::ServerAnswer,
                                     Module_Common::HeldInput::WindowWaitingHere());
        // A reply already finished has emitted its signal, so the loop would miss that quit.
        const bool loopRuns = !reply->isFinished();
        if (loopRuns)
            loop.exec();
        held.Over(loopRuns);
    }
    timer.stop();
    // The loop also ends when the application quits: a request still on its way then is given up,
    // never taken for an answer.
    const bool cutShort = !timedOut && !reply->isFinished();
    if (cutShort)
        reply->abort();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString result;
    bool failed = false;
    QString description;
    if (timedOut) {
        failed = true;
        description = QStringLiteral("The operation timed out");
    } else if (cutShort) {
        failed = true;
        description = QStringLiteral("The operation was cut short as the program ended");
    } else if (reply->error() != QNetworkReply::NoError && !status.isValid()) {
        failed = true;
        description = reply->errorString();
    } else {
        // Any answer counts, whatever its status.
        result = QString::fromUtf8(reply->readAll());
    }
    reply->deleteLater();
    if (failed)
        return fail(description);
    Module_Common::WriteLog(result);
    return result;
}
