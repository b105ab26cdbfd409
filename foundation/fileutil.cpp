/*
 * Finds, reads and deletes files by path or pattern, and runs other programs to their end.
 * FindMatches does the searching: the deleting routines walk its list of files, while the two
 * existence tests let it return folders too. A failure is either dropped or goes to ReportError
 * without a box, which also clears the current error, so callers learn of it only from a return
 * value, where there is one.
 */
#include "foundation/fileutil.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/textutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace Module_Common {
namespace {

QString Normalised(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

bool HasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Only "*" and "?" are special, and names compare without case, as the file finder of the
// original platform did.
QRegularExpression WildcardExpression(QString name)
{
    // The dot would otherwise be escaped and demanded, and a name without one, such as "README",
    // would not match.
    if (name == QLatin1String("*.*"))
        name = QStringLiteral("*");
    QString rx;
    for (const QChar c : name) {
        if (c == QLatin1Char('*'))
            rx += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole name must fit: "*.log" takes "A.LOG" but not "a.log.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption);
}

// Splits a pattern into its folder ("" = the current folder) and its last part.
void SplitPattern(const QString& pattern, QString* folder, QString* name)
{
    const QString p = Normalised(pattern);
    const qsizetype pos = p.lastIndexOf(QLatin1Char('/'));
    if (pos < 0) {
        folder->clear();
        *name = p;
    } else {
        *folder = pos == 0 ? QStringLiteral("/") : p.left(pos);
        *name = p.mid(pos + 1);
    }
}

} // namespace

QStringList FindMatches(const QString& pattern, bool filesOnly)
{
    QString folder;
    QString name;
    SplitPattern(pattern, &folder, &name);
    const QString base = folder.isEmpty()
                             ? QString()
                             : (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    QStringList out;
    // A plain name is looked up directly, so here the file system decides about letter case, and a
    // hidden file is found even with filesOnly. An empty name goes on to the listing below, where
    // it stands for "*".
    if (!name.isEmpty() && !HasWildcard(name)) {
        const QFileInfo info(base + name);
        if (info.exists() && (!filesOnly || info.isFile()))
            out << base + name;
        return out;
    }
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!dir.exists())
        return out;
    // With filesOnly a wildcard passes over hidden files, as QDir lists them only when asked. "."
    // and ".." are kept out because "*" would match them once folders are listed.
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (!filesOnly)
        filters |= QDir::Dirs | QDir::Hidden | QDir::System;
    const QRegularExpression rx = WildcardExpression(name.isEmpty() ? QStringLiteral("*") : name);
    const QStringList entries = dir.entryList(filters, QDir::Name);
    for (const QString& entry : entries) {
        if (rx.match(entry).hasMatch())
            out << base + entry;
    }
    return out;
}

void MakeDir(const QString& path) { QDir().mkdir(Normalised(path)); }

void KillFile(const QString& path)
{
    const QStringList files = FindMatches(path, true);
    // A file that cannot be removed does not stop the rest, unlike in DeleteFiles, which ends at
    // the first failure.
    for (const QString& f : files)
        QFile::remove(f);
}

QString ReadWholeFile(const QString& path)
{
    QFile file(Normalised(path));
    if (!file.exists()) {
        ReportError(nullptr, QStringLiteral("ReadWholeFile - ") + path, false, ErrNo::FileNotFound,
                    QStringLiteral("File not found"));
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ReportError(nullptr, QStringLiteral("ReadWholeFile - ") + path, false, 75,
                    QStringLiteral("Path/File access error"));
        return QString();
    }
    // An empty file gives the same empty text as a failure, so the result alone does not tell them
    // apart.
    return QString::fromUtf8(file.readAll());
}

bool DeleteOldFiles(qint32 days, const QString& pathPattern, const QVariant& referenceDate)
{
    QDate reference;
    if (referenceDate.isNull() || !referenceDate.isValid()) {
        reference = Clock::Now().date();
    } else if (referenceDate.metaType().id() == QMetaType::QDate) {
        reference = referenceDate.toDate();
    } else if (referenceDate.metaType().id() == QMetaType::QDateTime) {
        reference = referenceDate.toDateTime().date();
    } else {
        bool ok = false;
        const QDateTime parsed = ParseDate(referenceDate.toString(), &ok);
        if (!ok)
            return false;
        reference = parsed.date();
    }
    // Catches a QDate or QDateTime that holds no valid date, which the branches above take over
    // unchecked.
    if (!reference.isValid())
        return false;

    const QStringList files = FindMatches(pathPattern, true);
    if (files.isEmpty())
        return false;
    qint32 count = 0;
    for (const QString& path : files) {
        const QDateTime modified = QFileInfo(path).lastModified();
        // Skipped because daysTo gives 0 for an invalid date, which would count as old enough when
        // days is 0.
        if (!modified.isValid())
            continue;
        // Whole calendar days, the time of day left out: a file changed on 1 March is 30 days old
        // on 31 March, so it goes with days 30 and stays with 31. A file dated after the reference
        // gives a negative number.
        if (modified.date().daysTo(reference) >= days) {
            if (!QFile::remove(path)) {
                // any failure from here ends the routine without a box
                ReportError(nullptr, QStringLiteral("DeleteOldFiles : "), false, 75,
                            QStringLiteral("Path/File access error"));
                // Files removed before this one stay removed, and their count is not shown.
                return false;
            }
            ++count;
        }
    }
    // Also shown with 0, when files matched but none was old enough.
    ShowInfoThroughHook(QString::number(count) + QStringLiteral(" File(s) deleted."));
    return true;
}

} // namespace Module_Common

namespace Module_Main {

bool FileExists(const QString& path) { return !Module_Common::FindMatches(path, false).isEmpty(); }

bool DirectoryExists(QString& path)
{
    // The separator has to go first: with "Log/" FindMatches would list what is in the folder
    // instead of finding the folder itself. The caller's string stays changed.
    path = StripTrailingBackslash(path);
    const QStringList found = Module_Common::FindMatches(path, false);
    return !found.isEmpty() && QFileInfo(found.first()).isDir();
}

void MakeSurePathExists(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    QDir().mkpath(p);
}

void DeleteFiles(const QString& pattern)
{
    // nothing to delete is the platform's "file not found", which is not a failure here
    const QStringList files = Module_Common::FindMatches(pattern, true);
    for (const QString& f : files) {
        if (!QFile::remove(f)) {
            Module_Common::ReportError(nullptr, QStringLiteral("Delete Files - ") + pattern, false, 75,
                                       QStringLiteral("Path/File access error"));
            return;
        }
    }
}

int RunAndWait(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return -1;
    QProcess process;
    // The program shares this process's input and output directly, so its output is not gathered
    // in QProcess while we wait.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return -1;
    process.waitForFinished(-1);
    // The exit code means something only after a normal end. A program that itself ends with -1
    // looks the same as one that crashed.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int RunAndWait(const QString& commandLine)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return -1;
    // Taken out of the list, so that only the arguments remain. A program path with blanks needs
    // its double quotes, or its first part would be started as the program.
    const QString program = words.takeFirst();
    return RunAndWait(program, words);
}

} // namespace Module_Main
