// The photo upload over libcurl: one multi handle per call, so the one login serves every
// transfer, driven in small steps with the pump between them.
#include "serverlink/ftpupload.h"

#include "foundation/textutil.h"

#include <QFile>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace FtpUpload {

namespace {

// Goes into Outcome::errorNumber for a photo that has no usable name or cannot be opened; the
// other numbers reported there are libcurl result codes.
constexpr qint32 FileNotFound = 53;

// Read position in one photo's bytes. libcurl gets a pointer to it, so it must stay in place until
// Perform returns.
struct Source {
    QByteArray data;
    qsizetype at = 0;
};

// Hands libcurl the next piece, at most what its buffer holds. A 20000-byte photo and a 16384-byte
// buffer give 16384, then 3616, and 0 on a further call, which libcurl takes as the end of the
// data.
size_t Supply(char* buffer, size_t size, size_t count, void* in)
{
    auto* src = static_cast<Source*>(in);
    const qsizetype n = qMin<qsizetype>(qsizetype(size * count), src->data.size() - src->at);
    memcpy(buffer, src->data.constData() + src->at, size_t(n));
    src->at += n;
    return size_t(n);
}

// Claims every byte as consumed; a smaller return value would make libcurl abort the transfer with
// a write error.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};

// Runs one transfer on the multi handle, pumping window messages while it runs.
CURLcode Perform(CURLM* multi, CURL* easy, const std::function<void()>& pump)
{
    // The easy handle may belong to one multi handle at a time, so each add here is paired with
    // the removal at the end, also when the loop stops on an error.
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        // The transfer's own result comes only through this message queue; curl_multi_perform
        // reports just the state of the multi handle.
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done || running == 0) {
            done = true;
            break;
        }
        // Waits at most 20 ms for network activity, so the loop does not spin and the pump still
        // gets its turn on a silent connection.
        curl_multi_poll(multi, nullptr, 0, 20, nullptr);
        if (pump)
            pump();
    }
    // Takes the handle out but leaves the connection in the multi handle's cache, where the next
    // transfer finds it already logged in.
    curl_multi_remove_handle(multi, easy);
    return result;
}

QString RemoveControls(QString text)
{
    text.remove(QLatin1Char('|'));
    // Compacts in place: out never runs ahead of i, so no character is overwritten before it is
    // read. "a|b" followed by a tab and "c.jpg" becomes "abc.jpg".
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() >= 32 && text.at(i).unicode() != 127)
            text[out++] = text.at(i);
    }
    text.truncate(out);
    return text;
}

} // namespace

QString BaseUrl(const QString& host)
{
    if (host.left(6).toLower() == QLatin1String("ftp://"))
        return host;
    return QStringLiteral("ftp://") + host;
}

QString RemoteName(const QString& localPath)
{
    return RemoveControls(Module_Main::GetFileNameFromPath(localPath));
}

QString FolderUrl(const QString& base, const QString& folder)
{
    QString url = base;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url + QStringLiteral("/message/") + QString::fromLatin1(QUrl::toPercentEncoding(folder)) +
           QLatin1Char('/');
}

QString FileUrl(const QString& base, const QString& folder, const QString& remoteName)
{
    return FolderUrl(base, folder) + QString::fromLatin1(QUrl::toPercentEncoding(remoteName));
}

Outcome Upload(const Settings& settings, const QString& folder, const QStringList& localPaths,
               const std::function<void()>& pump)
{
    Outcome outcome;
    // Keeps the number of the first failure and joins the texts of later ones with "; ". A missing
    // photo followed by a failed transfer thus reports 53 with both texts.
    auto fail = [&outcome](qint32 number, const QString& text) {
        if (outcome.ok) {
            outcome.errorNumber = number;
            outcome.error = text;
        } else {
            outcome.error += QStringLiteral("; ") + text;
        }
        outcome.ok = false;
    };

    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!multi || !easy) {
        fail(CURLE_FAILED_INIT, QStringLiteral("FTP client could not start"));
        return outcome;
    }
    const QString base = BaseUrl(settings.host);
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Zero or a negative setting falls back to 60 seconds.
    const long timeout = settings.timeoutSec > 0 ? long(settings.timeoutSec) : 60L;

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    if (settings.port != 0)
        curl_easy_setopt(e, CURLOPT_PORT, long(settings.port));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    // Creates a folder that cannot be entered, and tries to enter it once more if creating it
    // fails, as when another client has just made it.
    curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, qMin(timeout, 15L));
    curl_easy_setopt(e, CURLOPT_TIMEOUT, timeout);
    // Keeps libcurl from using signals for its timeouts, which do not mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    // Without a write function libcurl would print received data to standard output.
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Discard);

    auto failure = [&](CURLcode rc, const QString& what) {
        const QString detail =
            errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(rc));
        fail(qint32(rc), what + QStringLiteral(": ") + detail);
    };

    // The folder first: change into "message", make the message's folder, change into it.
    const QByteArray folderUrl = FolderUrl(base, folder).toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, folderUrl.constData());
    // With a URL that ends in "/" and no body asked for, the transfer only walks into the folder,
    // creating it on the way, and fetches no listing.
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    CURLcode rc = Perform(multi.get(), e, pump);
    // Without the folder no photo can be stored, so none is tried.
    if (rc != CURLE_OK) {
        failure(rc, QStringLiteral("message/") + folder);
        return outcome;
    }
    QThread::msleep(200);

    // The folder step's no-body mode has to be switched off before the same handle can upload.
    curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, Supply);
    for (const QString& path : localPaths) {
        const QString remote = RemoteName(path);
        QFile file(path);
        // Only this photo is given up; the ones after it may still be readable.
        if (remote.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            fail(FileNotFound, QStringLiteral("File not found: ") + path);
            continue;
        }
        Source source{file.readAll()};
        file.close();
        const QByteArray url = FileUrl(base, folder, remote).toUtf8();
        // Emptied so that failure() cannot quote the text of an earlier transfer.
        errorBuffer[0] = 0;
        curl_easy_setopt(e, CURLOPT_URL, url.constData());
        curl_easy_setopt(e, CURLOPT_READDATA, &source);
        // Tells libcurl how many bytes to expect, so it can detect an upload that ends short.
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.data.size()));
        rc = Perform(multi.get(), e, pump);
        if (rc != CURLE_OK) {
            failure(rc, remote);
            break;
        }
        // Records the local path, not the remote name, so the caller can match it with its own
        // list.
        outcome.uploaded.append(path);
    }
    return outcome;
}

} // namespace FtpUpload
