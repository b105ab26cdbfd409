#pragma once
// The duty-manager log's attachments on the FTP service of the server host, over libcurl:
// upload, listing, download and delete in the folder DMLog/<id>/ of a log entry.
//
// Every call logs in with the server link's FTP user and password (handed to libcurl apart from
// the URL, never logged), has a connection time-out and a stall time-out (a transfer ends when
// no byte moved for the settings' timeoutSec; one that keeps moving takes as long as it needs;
// an upload reads its file piece by piece), reports its progress, and stops when the progress
// callback says so (the operator's Cancel). File names travel percent-encoded in the URL; a name that could
// leave its folder or carry a command (a slash or backslash, "." or "..", a control character) is refused
// before anything is sent, and a listing entry of that kind is refused too. Downloads are written into the
// download folder only: to a temporary file there first, renamed once complete.
#include "serverlink/ftpupload.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace DMLogFtp {

// Called while a transfer runs, on the transfer's thread, with the bytes moved and expected (0
// when unknown), and with -1, -1 while nothing moves; false cancels the transfer.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Outcome {
    bool ok = true;
    bool cancelled = false;
    qint32 errorNumber = 0;
    QString error;       // what failed (never the password)
    QStringList done;    // upload: the local paths stored; delete: the names removed
    QStringList names;   // listing: the file names, in the order received
    QStringList refused; // listing: the entries refused as unsafe names
    QString localPath;   // download: the file written
};

// The connection settings of the running program (the server link's FTP settings).
FtpUpload::Settings CurrentSettings(int timeoutSec = 60);

// True when the name is a plain file name: not empty, not "." or "..", without "/", "\" and
// control characters.
bool IsSafeName(const QString& name);
// The listing text (one name a line, CR LF or LF) as names; unsafe entries go to refused.
QStringList ParseListing(const QByteArray& listing, QStringList* refused = nullptr);
// base + "/DMLog/" + id + "/" (+ the name, percent-encoded).
QString FolderUrl(const QString& base, const QString& logId);
QString FileUrl(const QString& base, const QString& logId, const QString& name);

// Stores each local file under its file name in DMLog/<id>/ (made when missing). A file that
// cannot be read, or a failure of the service, is an error (ok false); the upload goes on with
// the next file after an unreadable one and stops at a failure of the service.
Outcome Upload(const FtpUpload::Settings& s, const QString& logId, const QStringList& localPaths,
               const Progress& progress = {});
// The names in DMLog/<id>/; a folder that is not there gives an empty list.
Outcome List(const FtpUpload::Settings& s, const QString& logId, const Progress& progress = {});
// Fetches one file into folder (made when missing); refused for an unsafe name.
Outcome Download(const FtpUpload::Settings& s, const QString& logId, const QString& name,
                 const QString& folder, const Progress& progress = {});
// Deletes the named files of DMLog/<id>/, one command each; stops at the first failure.
Outcome Delete(const FtpUpload::Settings& s, const QString& logId, const QStringList& names,
               const Progress& progress = {});

} // namespace DMLogFtp
