#pragma once
// The photo upload to the FTP service on the server host, over libcurl.
//
// One call logs in once, makes the remote folder message/<folder>/ (and "message" when it is
// missing), pauses 200 ms, then stores each photo under its file name. File names travel in
// the URL percent-encoded, so they reach the service as data, never as commands. The password
// is handed to libcurl apart from the URL and is never logged. While a transfer runs, window
// messages are processed through the pump given.
#include <QString>
#include <QStringList>

#include <functional>

namespace FtpUpload {

struct Settings {
    QString host;     // CCServerIP, with or without "ftp://"
    quint16 port = 0; // 0 = the scheme's own port (21)
    QString user;
    QString password;
    qint32 timeoutSec = 60; // per transfer; the connection gets at most 15 of them
};

struct Outcome {
    QStringList uploaded; // the local paths stored, in the order given
    bool ok = true;       // false when anything failed
    qint32 errorNumber = 0;
    QString error; // what failed (never the password)
};

// "ftp://" + the host, unless it already begins with "ftp://" in any letter case.
QString BaseUrl(const QString& host);
// The name a photo is stored under: the file name of its path, without "|" and control
// characters.
QString RemoteName(const QString& localPath);
// base + "/message/" + folder + "/" (+ the remote name, percent-encoded).
QString FolderUrl(const QString& base, const QString& folder);
QString FileUrl(const QString& base, const QString& folder, const QString& remoteName);

// Uploads the photos into message/<folder>/. A local file that cannot be read is skipped; a
// failure of the service (connection, login, folder, transfer) stops the upload there.
Outcome Upload(const Settings& settings, const QString& folder, const QStringList& localPaths,
               const std::function<void()>& pump = {});

} // namespace FtpUpload
