#pragma once
// What the job detail and history panel shows, as plain rules: the detail values read from the
// job's row (the tbJobMaster columns, then the joined paging-directory row of who settled it),
// and the history tree's nodes from the follow-up and reminder rows. The four windows that
// show a job (job view, query window, courtesy call, re-assignment) differ in a few values;
// the variant says which window asks.
#include "foundation/clsrsformat.h"

#include <QList>
#include <QSet>
#include <QString>

namespace JobDetailRules {

enum class Variant { JobView, Query, Courtesy, Assign };

// Positions in the job's row.
namespace Pos {
constexpr int AddedDate = 2, AddedBy = 3, Status = 4, RoomNo = 5, ExtNo = 6, GuestCode = 7, JobType = 8,
              GuestName = 9, AssignToDept = 11, AssignToUser = 12, Remarks = 13, SettledBy = 14, SettledDate = 15,
              AddedUserDept = 20, JobCode = 21, SettlerName = 32;
}

// "Completed" ... "Time-out" for 0-4 and 7; any other text unchanged.
QString StatusText(const QString& code);
// A date field as "dd/mm/yyyy hh:mm:ss AMPM"; a text that is no date unchanged; "" for "".
QString DateText(const QString& field);

// The adder's pager number, looked up by calling number (group pagers left out).
QString AdderPagerSql(const QString& callingNo);

// The values of the detail labels.
struct Detail {
    QString addedDate;
    QString addedBy;
    QString requestedBy;
    QString jobType;
    QString roomNo;
    QString extNo;
    QString assignTo;
    QString status;
    QString settledBy;
    QString dateSettled;
    QString description;
    QString itemCode; // courtesy call and re-assignment
};
// Row 0 of the job's table, for the window. adderPager: the job view's lookup ("" for none);
// jobTypeDescription: the job type's description ("" when unknown).
Detail DetailOf(const clsRSFormat& job, Variant variant, const QString& adderPager,
                const QString& jobTypeDescription);

// One node of the history tree below its root.
struct Node {
    QString key;
    QString text;
    QString image; // "FollowUp" or "Reminder"
};
// The root's key and text.
QString RootKey();
QString RootText(const QString& jobId);
// The follow-up nodes (rows: FollowUpIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks ...)
// and the reminder nodes (rows: JobReminderIdx, sAddedBy, dtAddedDate, nStatus, sRemarks,
// sPagingName, sCallingNo), in row order. Keys are unique within the tree: a key the tree
// already holds (used) gets "#2", "#3" ... appended; every key is added to used.
QList<Node> FollowUpNodes(const clsRSFormat& rows, QSet<QString>& used);
QList<Node> ReminderNodes(const clsRSFormat& rows, Variant variant, QSet<QString>& used);

} // namespace JobDetailRules
