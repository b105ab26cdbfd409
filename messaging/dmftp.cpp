// The log's FTP conversations: one easy handle per call (one login serves every transfer of
// the call), driven through a multi handle in small steps so that a Cancel is seen at once.
#include "messaging/dmftp.h"

#include "foundation/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace DMLogFtp {

namespace {

// Outcome::errorNumber carries either one of these local numbers or a libcurl result code, so a
// caller has to read it together with the error text.
constexpr qint32 FileNotFound = 53;
constexpr qint32 BadFileName = 52;

struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// An upload reads its file as libcurl asks for the next piece: a large attachment is never
// held in memory whole.
size_t Supply(char* buffer, size_t size, size_t count, void* in)
{
    // A read of 0 at the end of the file tells libcurl that the upload is complete, so a read
    // error, which is negative, has to become an abort instead.
    const qint64 n = static_cast<QFile*>(in)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* out)
{
    auto* file = static_cast<QSaveFile*>(out);
    // A short write returns 0 instead of the byte count, which makes libcurl end the transfer with
    // an error; Download then drops the partial file.
    return file->write(data, qint64(size * count)) == qint64(size * count) ? size * count : 0;
}

// The default receiver for a session; with no callback set, libcurl would write incoming data to
// standard output.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// Shared by libcurl's callback and the wait loop in Perform. Once cancelled is set it stays set
// for the session, and the caller's function is not asked again.
struct ProgressState {
    const Progress* progress = nullptr;
    bool cancelled = false;
};

int OnProgress(void* in, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* state = static_cast<ProgressState*>(in);
    if (state->cancelled)
        return 1;
    if (state->progress && *state->progress) {
        // Any upload count selects the upload pair: ulnow 0 with ultotal 5000 reports (0, 5000).
        // With both at zero, the download pair is passed on.
        const bool up = ultotal > 0 || ulnow > 0;
        if (!(*state->progress)(qint64(up ? ulnow : dlnow), qint64(up ? ultotal : dltotal)))
            state->cancelled = true;
    }
    return state->cancelled ? 1 : 0;
}

// One session: the handles, the login and the time-outs.
class Session {
public:
    // A failed start is recorded in the outcome, not thrown, so callers must check Ready() before
    // they use the handle.
    Session(const FtpUpload::Settings& s, const Progress& progress, Outcome& outcome)
        : outcome_(outcome), base_(FtpUpload::BaseUrl(s.host)), user_(s.user.toUtf8()),
          password_(s.password.toUtf8())
    {
        state_.progress = &progress;
        multi_.reset(curl_multi_init());
        easy_.reset(curl_easy_init());
        if (!multi_ || !easy_) {
            Fail(CURLE_FAILED_INIT, QStringLiteral("FTP client could not start"));
            return;
        }
        // Zero or a negative setting means 60 seconds. The connect and reply limits are capped
        // below it: 60 gives 15 and 30, while 10 gives 10 for both.
        const long timeout = s.timeoutSec > 0 ? long(s.timeoutSec) : 60L;
        CURL* e = easy_.get();
        curl_easy_setopt(e, CURLOPT_USERNAME, user_.constData());
        curl_easy_setopt(e, CURLOPT_PASSWORD, password_.constData());
        if (s.port != 0)
            curl_easy_setopt(e, CURLOPT_PORT, long(s.port));
        // A base address with any other scheme makes the transfer fail.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, qMin(timeout, 15L));
        // A stall time-out, not a cap on the whole transfer: a large attachment on a slow line
        // takes as long as it needs while bytes keep moving; none for `timeout` seconds ends it.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, timeout);
        curl_easy_setopt(e, CURLOPT_FTP_RESPONSE_TIMEOUT, qMin(timeout, 30L));
        // Keeps libcurl from using signals for its time-outs, since signals affect the whole
        // process and not just the calling thread.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Discard);
        // Progress reporting is off by default in libcurl; without this line OnProgress would
        // never run.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
        // libcurl keeps this pointer, and the one to errorBuffer_, so the session must stay at one
        // address while the handle lives.
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &state_);
    }

    bool Ready() const { return multi_ && easy_; }
    CURL* Easy() const { return easy_.get(); }
    const QString& Base() const { return base_; }
    bool Cancelled() const { return state_.cancelled; }

    // Runs one transfer to its end and blocks until then. The handle joins the multi handle for
    // this transfer only, but the connection stays in the multi handle's pool, so the next call
    // can reuse the login.
    CURLcode Perform(const QString& url)
    {
        const QByteArray u = url.toUtf8();
        // Clears the text of the previous transfer, which Failure would otherwise report for this
        // one.
        errorBuffer_[0] = 0;
        curl_easy_setopt(easy_.get(), CURLOPT_URL, u.constData());
        curl_multi_add_handle(multi_.get(), easy_.get());
        CURLcode result = CURLE_OK;
        bool done = false;
        while (!done) {
            int running = 0;
            if (curl_multi_perform(multi_.get(), &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                break;
            }
            int left = 0;
            // The result is read before the running count is tested, because the count drops to 0
            // in the same step that finishes the transfer; testing first would lose an error.
            while (CURLMsg* msg = curl_multi_info_read(multi_.get(), &left)) {
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_.get()) {
                    result = msg->data.result;
                    done = true;
                }
            }
            if (done || running == 0)
                break;
            // Waits until the connection has something to do, at most 20 ms, which bounds the
            // delay before the next Cancel check. That check passes -1, -1, so a progress function
            // must accept counts that mean no news.
            curl_multi_poll(multi_.get(), nullptr, 0, 20, nullptr);
            // The callback also runs between curl's own calls, so Cancel is seen while idle.
            if (!state_.cancelled && state_.progress && *state_.progress && !(*state_.progress)(-1, -1))
                state_.cancelled = true;
            if (state_.cancelled) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
        }
        // Needed on every way out of the loop: it stops a transfer still under way after a Cancel,
        // and lets the next call add the handle again.
        curl_multi_remove_handle(multi_.get(), easy_.get());
        return result;
    }

    // Cancel is tested first, so a transfer that broke off because of it is reported as cancelled,
    // whatever code libcurl gave. Otherwise the text comes from the error buffer, or from
    // libcurl's general wording when that is empty.
    void Failure(CURLcode rc, const QString& what)
    {
        if (rc == CURLE_ABORTED_BY_CALLBACK || state_.cancelled) {
            outcome_.cancelled = true;
            Fail(qint32(CURLE_ABORTED_BY_CALLBACK), what + QStringLiteral(": cancelled"));
            return;
        }
        const QString detail =
            errorBuffer_[0] ? QString::fromUtf8(errorBuffer_) : QString::fromUtf8(curl_easy_strerror(rc));
        Fail(qint32(rc), what + QStringLiteral(": ") + detail);
    }

    // The first failure sets the number, and later ones only add their text. Two missing files
    // give number 53 and "File not found: a; File not found: b".
    void Fail(qint32 number, const QString& text)
    {
        if (outcome_.ok) {
            outcome_.errorNumber = number;
            outcome_.error = text;
        } else {
            outcome_.error += QStringLiteral("; ") + text;
        }
        outcome_.ok = false;
    }

private:
    Outcome& outcome_;
    QString base_;
    QByteArray user_;
    QByteArray password_;
    ProgressState state_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    // Members are destroyed in reverse order, so the easy handle goes before the multi handle, and
    // both go before the buffer and state they point to.
    std::unique_ptr<CURLM, MultiDeleter> multi_;
    std::unique_ptr<CURL, EasyDeleter> easy_;
};

// Encodes reserved characters too, so "a b#1.txt" becomes "a%20b%231.txt" and the "#" cannot cut
// the URL short.
QString Encoded(const QString& part) { return QString::fromLatin1(QUrl::toPercentEncoding(part)); }

// Accepts a positive whole number, with spaces around it allowed because FolderUrl trims them as
// well. Empty text, "0", "-3" and "12a" are refused, so the id is always a single folder name.
bool SafeId(const QString& logId)
{
    bool ok = false;
    return logId.trimmed().toLongLong(&ok) > 0 && ok;
}

} // namespace

// Reads the globals afresh and returns a copy, so later changes to them do not reach a call
// already running.
FtpUpload::Settings CurrentSettings(int timeoutSec)
{
    FtpUpload::Settings s;
    s.host = Globals::Link.CCServerIP;
    s.port = Globals::Link.FTPPort;
    s.user = Globals::Link.FTPUser;
    s.password = Globals::Link.FTPPassword;
    s.timeoutSec = timeoutSec;
    return s;
}

// A name must be a single path component, both in the FTP folder and on the local disk, hence both
// slashes. Control characters are refused because Delete puts the name into a command line, which
// a line break would end.
bool IsSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

// Accepts lines ending in CR LF or LF alone. "a.txt", ".." and a final line break give the name
// "a.txt" and the refused entry ".."; the empty last piece is skipped. Refused names are dropped
// when no list is passed.
QStringList ParseListing(const QByteArray& listing, QStringList* refused)
{
    QStringList names;
    for (const QByteArray& line : listing.split('\n')) {
        QString name = QString::fromUtf8(line);
        name.remove(QLatin1Char('\r'));
        if (name.isEmpty())
            continue;
        if (IsSafeName(name))
            names << name;
        else if (refused)
            *refused << name;
    }
    return names;
}

// The closing slash makes libcurl treat the URL as a folder, which List and Delete depend on.
// Slashes at the end of the base are dropped first, so the id " 42 " always gives one
// "/DMLog/42/".
QString FolderUrl(const QString& base, const QString& logId)
{
    QString url = base;
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url + QStringLiteral("/DMLog/") + Encoded(logId.trimmed()) + QLatin1Char('/');
}

QString FileUrl(const QString& base, const QString& logId, const QString& name)
{
    return FolderUrl(base, logId) + Encoded(name);
}

// Sends the files one after another in a single session. Paths that arrived are in done even when
// ok is false, so the caller can tell which ones remain.
Outcome Upload(const FtpUpload::Settings& s, const QString& logId, const QStringList& localPaths,
               const Progress& progress)
{
    Outcome outcome;
    Session session(s, progress, outcome);
    if (!session.Ready())
        return outcome;
    if (!SafeId(logId)) {
        session.Fail(BadFileName, QStringLiteral("No log id: ") + logId);
        return outcome;
    }
    CURL* e = session.Easy();
    // Creates the log's folder when changing into it fails, then tries the change again even if
    // creation failed, as happens when another client has just made it.
    curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_RETRY));
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, Supply);
    for (const QString& path : localPaths) {
        const QString remote = FtpUpload::RemoteName(path);
        QFile file(path);
        // An unusable local file is recorded and skipped, and the others are still sent.
        if (!IsSafeName(remote) || !file.open(QIODevice::ReadOnly)) {
            session.Fail(FileNotFound, QStringLiteral("File not found: ") + path);
            continue;
        }
        // libcurl keeps only the pointer, so the file must stay open until Perform returns; the
        // next round sets a new one before it is used.
        curl_easy_setopt(e, CURLOPT_READDATA, &file);
        curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
        const CURLcode rc = session.Perform(FileUrl(session.Base(), logId, remote));
        file.close();
        if (rc != CURLE_OK) {
            session.Failure(rc, remote);
            // A failed transfer ends the batch: if the second of three files fails, done holds the
            // first and the third is not tried.
            break;
        }
        outcome.done << path;
    }
    return outcome;
}

Outcome List(const FtpUpload::Settings& s, const QString& logId, const Progress& progress)
{
    Outcome outcome;
    Session session(s, progress, outcome);
    if (!session.Ready())
        return outcome;
    if (!SafeId(logId)) {
        session.Fail(BadFileName, QStringLiteral("No log id: ") + logId);
        return outcome;
    }
    QByteArray listing;
    CURL* e = session.Easy();
    // Asks for bare names without sizes or dates, because ParseListing takes a whole line as the
    // name.
    curl_easy_setopt(e, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &listing);
    const CURLcode rc = session.Perform(FolderUrl(session.Base(), logId));
    // Upload creates the folder with the first file, so its absence is an empty result with ok
    // left as it was.
    if (rc == CURLE_REMOTE_ACCESS_DENIED || rc == CURLE_REMOTE_FILE_NOT_FOUND)
        return outcome; // no folder: no attachments
    if (rc != CURLE_OK) {
        session.Failure(rc, QStringLiteral("DMLog/") + logId);
        return outcome;
    }
    outcome.names = ParseListing(listing, &outcome.refused);
    return outcome;
}

Outcome Download(const FtpUpload::Settings& s, const QString& logId, const QString& name,
                 const QString& folder, const Progress& progress)
{
    Outcome outcome;
    Session session(s, progress, outcome);
    if (!session.Ready())
        return outcome;
    if (!SafeId(logId) || !IsSafeName(name)) {
        session.Fail(BadFileName, QStringLiteral("Bad file name: ") + name);
        return outcome;
    }
    const QDir dir(folder);
    if (!QDir().mkpath(dir.absolutePath())) {
        session.Fail(76, QStringLiteral("Path not found: ") + folder);
        return outcome;
    }
    const QString target = dir.absoluteFilePath(name);
    // The file must land in the folder itself, whatever the name holds.
    if (QFileInfo(target).absolutePath() != QFileInfo(dir.absolutePath()).absoluteFilePath()) {
        session.Fail(BadFileName, QStringLiteral("Bad file name: ") + name);
        return outcome;
    }
    // Data goes to a temporary file that replaces the target on commit, so an existing file of
    // that name survives a failed download.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        session.Fail(75, QStringLiteral("Path/File access error: ") + target);
        return outcome;
    }
    CURL* e = session.Easy();
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &file);
    const CURLcode rc = session.Perform(FileUrl(session.Base(), logId, name));
    if (rc != CURLE_OK) {
        // After cancelWriting, commit discards the temporary file and leaves the target untouched.
        file.cancelWriting();
        file.commit();
        session.Failure(rc, name);
        return outcome;
    }
    if (!file.commit()) {
        session.Fail(75, QStringLiteral("Path/File access error: ") + target);
        return outcome;
    }
    outcome.localPath = target;
    return outcome;
}

Outcome Delete(const FtpUpload::Settings& s, const QString& logId, const QStringList& names,
               const Progress& progress)
{
    Outcome outcome;
    Session session(s, progress, outcome);
    if (!session.Ready())
        return outcome;
    if (!SafeId(logId)) {
        session.Fail(BadFileName, QStringLiteral("No log id: ") + logId);
        return outcome;
    }
    CURL* e = session.Easy();
    // With no body requested, libcurl changes into the folder and runs the quoted command without
    // fetching a listing.
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    for (const QString& name : names) {
        if (!IsSafeName(name)) {
            session.Fail(BadFileName, QStringLiteral("Bad file name: ") + name);
            continue;
        }
        // The name goes in unencoded because this is an FTP command, not a URL. libcurl does not
        // copy the list, so it must outlive Perform.
        std::unique_ptr<curl_slist, ListDeleter> quote(
            curl_slist_append(nullptr, (QStringLiteral("DELE ") + name).toUtf8().constData()));
        curl_easy_setopt(e, CURLOPT_POSTQUOTE, quote.get()); // after the change into the folder
        const CURLcode rc = session.Perform(FolderUrl(session.Base(), logId));
        // Unset before the list is freed at the end of this round, so the handle never keeps a
        // dangling pointer.
        curl_easy_setopt(e, CURLOPT_POSTQUOTE, nullptr);
        if (rc != CURLE_OK) {
            session.Failure(rc, name);
            // Names after a failed deletion are not tried; done holds those removed before it.
            break;
        }
        outcome.done << name;
    }
    return outcome;
}

} // namespace DMLogFtp
