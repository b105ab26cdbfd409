#pragma once
// The job view's photos and its print request, as plain rules: where the photo rows come
// from, where each photo is downloaded from, what its copy in the report folder is called, and
// what the job print-out is asked for. No window.
//
// Each job view keeps copies of its own: every copy gets a name no other copy has (the photo's
// name with a unique tag), so two views of the same job never share a file and closing one
// never deletes the other's. A photo path from the database only ever names a file inside the
// report folder: a name with a folder part, "..", a backslash or a control character gets no
// copy at all.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace JobPhotos {

// At most this many photos are shown (rows after the third are passed over).
constexpr int kSlots = 3;

// The job's photo rows (sPath is the second column).
QString PhotoRowsSql(qint32 jobNo);

// The download address: the URL setting, "/", the stored path (a URL setting ending in "/"
// does not double it).
QString PhotoAddress(const QString& baseUrl, const QString& sPath);

// The name of the photo's copy: the stored path from its first "IMG_" on (case-sensitive);
// "" when it holds no "IMG_" or the rest is no plain file name.
QString PhotoCopyName(const QString& sPath);

// The report folder under the program folder: an existing folder named "Report_SQL" in any
// letter case, else "Report_SQL" (created when create is true).
QString ReportFolder(bool create = false);

// Writes the bytes into a new file of the folder named after copyName with a unique tag
// ("IMG_1-a1B2c3.jpg"); the file name (no folder) or "" after a failure (*error says why).
QString WriteOwnCopy(const QString& folder, const QString& copyName, const QByteArray& bytes, QString* error);
// Deletes a copy of the folder named by a plain file name; a name with a folder part is left
// alone. False when a file was there and could not be deleted.
bool DeleteOwnCopy(const QString& folder, const QString& fileName);

// The request the job print-out takes from the job view's Print command.
struct PrintRequest {
    QString reportName;        // "PrintJob"
    QString jobId;             // PrintJobID
    QString reportFile;        // "Report_SQL/JobMasterClient.rpt" under the program folder
    QString selection;         // "{tbJobMaster.nJobID} = " + the job id
    QString subreport;         // "followup"
    QString subreportSelection; // "{tbJobFollowUp.nJobID} = " + the job id
    QString photoFolder;       // the report folder
    QStringList photoFiles;    // three names in that folder ("" for an empty slot)
};
// The print request of a job view: its job id and its own photo copies.
PrintRequest PrintRequestFor(const QString& jobId, const QStringList& photoFiles);

} // namespace JobPhotos
