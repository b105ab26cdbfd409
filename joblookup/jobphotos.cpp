/*
 * Works out where a job's photos come from and what their local copies are called, writes and
 * deletes those copies, and fills the print request. A stored path goes through PhotoAddress for
 * the download and PhotoCopyName for the local name; WriteOwnCopy then stores the bytes and
 * returns the name actually used. The caller must keep that returned name, because nothing is
 * remembered here and both the print request and DeleteOwnCopy need it. PhotoCopyName doubles as
 * the check on names given to the two functions that write and delete.
 */
#include "joblookup/jobphotos.h"

#include "foundation/programfolder.h"
#include "foundation/textutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace JobPhotos {

QString PhotoRowsSql(qint32 jobNo)
{
    // The columns come in the table's own order, which readers that go by position depend on.
    return QStringLiteral("select * from tbMobilePhoto where nJobID=") + Module_Common::SqlNumber(jobNo) +
           QStringLiteral(" AND nPhotoType='Job'");
}

QString PhotoAddress(const QString& baseUrl, const QString& sPath)
{
    QString base = baseUrl;
    // Strips every slash at the end, so "x//" with "a.jpg" gives "x/a.jpg". Slashes at the start
    // of the stored path are kept.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QLatin1Char('/') + sPath;
}

QString PhotoCopyName(const QString& sPath)
{
    // The cut is at the first match: "up/7/IMG_1.jpg" gives "IMG_1.jpg", while "IMG_a/IMG_b.jpg"
    // still holds a slash after the cut and gives "".
    const qsizetype at = sPath.indexOf(QStringLiteral("IMG_"));
    if (at < 0)
        return QString();
    const QString name = sPath.mid(at).trimmed();
    // The colon is refused as well, since on Windows it marks a drive or a file's named stream.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':') ||
        name.contains(QStringLiteral("..")))
        return QString();
    for (QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127)
            return QString();
    return name;
}

QString ReportFolder(bool create)
{
    const QDir program(Module_Main::ProgramFolder());
    // Goes through the entries to return the folder under its existing spelling, which matters
    // where file names are case-sensitive.
    for (const QString& entry : program.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(QLatin1String("Report_SQL"), Qt::CaseInsensitive) == 0)
            return program.filePath(entry);
    const QString folder = program.filePath(QStringLiteral("Report_SQL"));
    if (create)
        program.mkpath(QStringLiteral("Report_SQL"));
    // The path is returned whether or not the folder exists or could be created; a failure shows
    // when a file is opened in it.
    return folder;
}

QString WriteOwnCopy(const QString& folder, const QString& copyName, const QByteArray& bytes, QString* error)
{
    // A name is accepted only if PhotoCopyName gives it back unchanged: "x_IMG_1.jpg" would come
    // back as "IMG_1.jpg" and is refused. The empty name needs its own test because it does come
    // back unchanged.
    if (PhotoCopyName(copyName) != copyName || copyName.isEmpty()) {
        if (error)
            *error = QStringLiteral("\"") + copyName + QStringLiteral("\" is no plain file name");
        return QString();
    }
    const QFileInfo info(copyName);
    const QString suffix = info.suffix();
    // The extra 1 is the dot: "IMG_1.jpg" has 9 characters, less 3 and 1 leaves "IMG_1". The tag
    // goes before the suffix so the copy keeps its file type.
    const QString base = suffix.isEmpty() ? copyName : copyName.left(copyName.size() - suffix.size() - 1);
    QTemporaryFile file(QDir(folder).filePath(base + QStringLiteral("-XXXXXX") +
                                              (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix)));
    // Otherwise the file would be deleted as soon as this object goes out of scope. The failure
    // path below therefore has to remove it itself.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    // The flush brings a write error, such as a full disk, to light here while it can still be
    // reported. The error text is taken before close() and remove() can change it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.close();
        file.remove();
        return QString();
    }
    file.close();
    // Owner read and write, as a file the program writes itself.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    return QFileInfo(file.fileName()).fileName();
}

bool DeleteOwnCopy(const QString& folder, const QString& fileName)
{
    // Names from WriteOwnCopy still start with "IMG_" and pass this test. A refused name counts as
    // success, like a file that is already gone, because nothing was left undeleted that this
    // function would touch.
    if (fileName.isEmpty() || PhotoCopyName(fileName) != fileName)
        return true;
    const QString path = QDir(folder).filePath(fileName);
    if (!QFileInfo::exists(path))
        return true;
    return QFile::remove(path);
}

PrintRequest PrintRequestFor(const QString& jobId, const QStringList& photoFiles)
{
    PrintRequest r;
    r.reportName = QStringLiteral("PrintJob");
    r.jobId = jobId;
    r.photoFolder = ReportFolder();
    r.reportFile = QDir(r.photoFolder).filePath(QStringLiteral("JobMasterClient.rpt"));
    const QString id = Module_Common::SqlNumber(jobId);
    r.selection = QStringLiteral("{tbJobMaster.nJobID} = ") + id;
    r.subreport = QStringLiteral("followup");
    r.subreportSelection = QStringLiteral("{tbJobFollowUp.nJobID} = ") + id;
    // value() gives "" past the end of the list, so there are always kSlots entries; names beyond
    // them are dropped.
    for (int i = 0; i < kSlots; ++i)
        r.photoFiles << photoFiles.value(i);
    return r;
}

} // namespace JobPhotos
