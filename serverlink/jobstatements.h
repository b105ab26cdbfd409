#pragma once
// The statements and frames of the job save, the re-assignment, the courtesy call and the
// cancel and complete pages, built as plain text so they can be checked without a link.
//
// Every text value is made frame-safe first (no "|", which would cut a frame field, and none of
// the protocol's control characters Chr(2) to Chr(6), which would end a frame, a table row or a
// statement of a batch) and then quote-doubled once for the SQL literal; numbers are numbers.
#include "foundation/clsmsgfmt.h"
#include "serverlink/followupwindows.h"
#include "serverlink/jobentrysnapshot.h"

#include <QDateTime>
#include <QString>

namespace JobStatements {

// The text without "|" and without the protocol's control characters Chr(2) to Chr(6).
QString FrameSafe(const QString& text);
// FrameSafe, then every single quote doubled: the inside of an SQL text literal.
QString SqlInner(const QString& text);

// The three parts of an assignee text (a runner entry "name || calling ; pager", free text or
// "TBA"). The name part is cut to 50 characters.
struct AssigneeParts {
    QString name;
    QString pager;
    QString calling;
};
AssigneeParts SplitAssignee(const QString& assignee);

// The assign type of one item, from its own assignee cell: 1 for an item for "TBA", else 0
// (a runner or a free-text assignee). The single-list window always stores 0.
int AssignTypeOf(const QString& assignee, bool singleList);

// "00" followed by the first character of the job code.
QString JobTypeOf(const QString& jobCode);
// True when the quantity reads as a number (the only value a statement takes unquoted from an
// item).
bool ValidQuantity(const QString& qty);

// The remarks tail of an item: qty, "x", the description (without a leading "**", which marks
// the item), " ", the trimmed other-details box of the window.
QString RemarksTail(const JobItemEntry& item, const QString& txtOthers, bool* marked = nullptr);
// The requester of a common-area job: the trimmed request box, else the requester combo,
// cut to 50 characters.
QString Requester(const QString& txtRequest, const QString& cboRequest);

// The values of one job insert.
struct JobInsert {
    qint32 jobNo = 0;
    QDateTime added;  // immediate: now; scheduled: the scheduled moment
    QDateTime expiry; // added (immediate: now read again) plus the minutes
    QString user;
    QString userDept;
    QString room;
    QString ext;
    QString guestCode;
    QString guestName;
    QString jobType;
    int assignType = 0;
    AssigneeParts assignee;
    QString remarksTail;
    bool marked = false;
    QString jobCode;
    int minutes = 0;
    QString others; // the item's other details
    QString qty;
    bool guestRoom = true;
    QString requester; // common area
    QString property;  // common area: cboChooseProperty, trimmed
    bool scheduled = false;
    bool sqlServer = false;
};
// The insert of one job into tbJobMaster (or tbJobMasterSchedule), in the literal form of
// the dialect.
QString BuildJobInsert(const JobInsert& v);
// The sent-item record.
QString BuildJobSentInsert(qint32 jobNo, const QString& jobCode, const QString& qty);
// The level-1 expiry minutes of a job code, and of a job type, found by the key as the database
// compares it (trimmed, without letter case).
QString ExpiryByCodeSql(const QString& jobCode);
QString ExpiryByTypeSql(const QString& jobType);
// Reads them from the database: the code's own minutes, else the job type's, else 0. A read
// that failed gives 0 and, in *unread (when given), why it failed.
qint32 ReadExpiryMinutes(const QString& jobCode, const QString& jobType, QString* unread = nullptr);

// Whether a job is stored under the number: its row count in tbJobMaster (tbJobMasterSchedule
// for a scheduled job).
QString JobExistsSql(qint32 jobNo, bool scheduled);

// The texts a job carries as a table stores them, and what each kind cannot hold to reach the runner
// as stored: every one "|" and Chr(2) to Chr(6) (they cut a frame's field or end a frame, a table
// row or a statement of a batch); a runner's name, calling number and pager also ";", which with
// "||" joins them into the runner entry a job takes its runner from (a "|" covers "||"). The tables
// that store such a text refuse it at Add and Update with this check, and Send names a row stored
// so before as that table's to correct.
enum class StoredText { JobCode, Runner };
// The first character of the text that a job cannot carry as stored; a null QChar when none.
QChar FirstUncarried(const QString& text, StoredText kind);
// "" when every text can be carried as stored; otherwise what is told of the first that cannot,
// under its name ("Description holds \"|\", which cannot be sent."), and *field (when given) its
// position in the list (-1: none).
QString UncarriedStoredText(const QList<MsgFrame::NamedText>& texts, StoredText kind, int* field = nullptr);
// A job code and its description as the job-code catalogue stores them travel in every job with
// the code, so the catalogue stores neither when a job could not send it: UncarriedStoredText of
// the two (the code first), *field 0 the code, 1 the description.
QString UnsendableJobCodeText(const QString& code, const QString& description, const QString& codeName,
                              const QString& descriptionName, int* field = nullptr);
// A runner entry ("name || calling ; pager") split back into the texts the paging directory stores
// (untrimmed); false when the text is no runner entry: it holds no "||" (free text or "TBA"), or no
// ";" after it (no pager: refused at Send by its "|", not sent with the whole text as its pager).
bool RunnerEntryParts(const QString& entry, AssigneeParts* parts);
// The first character of an assignee that a job cannot carry as stored: of a runner entry, in its
// parts as the directory stores them (a second "||", a ";" in the name); of free text, "|" and
// Chr(2) to Chr(6). A null QChar when none.
QChar FirstUncarriedAssignee(const QString& assignee);
// "" when the assignee can be carried; otherwise what is told: a runner entry under the name given
// with CorrectInDirectoryText, free text with the "remove it" of every typed text.
QString UncarriedAssigneeText(const QString& name, const QString& assignee);
// What a refusal at Send says of a runner's texts as the paging directory stores them: the
// operator cannot remove them there, the directory's entry is to be corrected.
QString CorrectInDirectoryText();
// What a refusal at Send says of a job code stored so: the operator cannot remove it, the
// catalogue's entry of the code is to be corrected.
QString CorrectInCatalogueText(const QString& code);

// The items found stored in the database after the server did not answer, and paged ("" none).
QString StoredUnansweredText(const JobSaveOutcome& outcome);
// What a window titled title still holds of what it sent without an answer: stored but not
// paged, not found out, or not stored; moreHeld adds that the rest was not sent. The first
// lines of the question a close asks.
QString StillUnconfirmedText(const JobSaveOutcome& outcome, const QString& title, bool moreHeld);

// "" when every text of the window can be sent as it stands; otherwise what the operator is
// told about the first one that cannot (naming its box or item; a job code or description as the
// catalogue stores it, CorrectInCatalogueText); refusedItem, when given, is set to the item's
// position it names (-1: a box of the guest frame, or none), refusedBox to the box of the guest
// frame it names (None: an item, or none).
QString UnsendableText(const JobEntrySnapshot& w, int* refusedItem = nullptr, JobEntryBox* refusedBox = nullptr);
// The same for the re-assignment and the courtesy call: their windows check before they send,
// and the commands refuse (reported) what the frame cannot carry.
QString UnsendableText(const AssignJobSnapshot& f);
QString UnsendableText(const CourtesySnapshot& f);
// What the operator is told after a save (positions counted from 1): what was saved under
// which job number, what was not, what may be stored without confirmation, and what was
// settled with the server. "" for a save that stored everything at the first try.
QString SaveSummary(const JobSaveOutcome& outcome, const QList<qint32>& unconfirmedJobNos);
// The items saved and their job numbers, as one line ("Saved: item 1 (job 10041)."); "" when none.
QString SavedText(const JobSaveOutcome& outcome);
// The log row of a confirmed scheduled job.
QString BuildScheduleLogInsert(qint32 jobNo, const QDateTime& scheduled, const QString& user,
                               const QString& room, const QString& guestName, const QString& pager,
                               const QString& remarksTail, const QDateTime& now);

// The new-job notification "MNEW". An empty itemCode with withItem false leaves out "ITE"
// (scheduled jobs); inf is the whole description.
QString BuildNewJobNotice(const QString& mac, const QString& uid, const QString& inf, qint32 counter,
                          qint32 jobNo, const QString& assignType, const QString& asd, const QString& asu,
                          const QString& itemCode, bool withItem);

// The first statement of a batch that changes a job a settling window saw: it changes nothing,
// but names in its WHERE the row as the window saw it (status, assignee, settled stamp, courtesy
// flag; a status the server set by itself, 7 for a time-out, counts as seen), so it changes no row
// when another station changed the job meanwhile, and holds the row for the rest of the batch.
// The request names it as a statement that must change a row (GuardPositions), and the server
// then keeps nothing of the batch. "" when nothing was seen (no check).
QString JobAsSeenGuard(qint32 jobNo, const JobSeen& seen, bool sqlServer);
// The first statement of a guarded batch: it changes nothing but takes the job row's lock, so a
// second batch of the same job waits here until the first has ended. The guard after it then runs
// as a statement of its own and reads everything (the follow-up count too) as the first batch
// left it; a guard that waited on the row itself would re-read the row alone after the wait, and
// its count would be the one from before.
QString JobRowLock(qint32 jobNo);
// The batch with the job row's lock and the guard of the job as seen before its statements (the
// batch alone without a guard).
QString GuardedBatch(qint32 jobNo, const JobSeen& seen, bool sqlServer, const QString& batch);
// The request's "CHK" for a batch from GuardedBatch: "1,2" (the row's lock: the job is there; the
// guard: as seen) when it begins with the guard, else "".
QString GuardPositions(const JobSeen& seen);

// Re-assignment: the follow-up insert and the job update, joined by Chr(6).
struct AssignChange {
    qint32 jobNo = 0;
    QString user;
    QDateTime now;
    bool sqlServer = false;
    QString previous; // the assignee the window showed
    QString name;
    QString pager;
    QString calling;
    JobSeen seen; // the job as the window saw it: the batch begins with its guard
};
QString BuildAssignBatch(const AssignChange& c);
// The re-assignment the window's snapshot describes: the runner entry's name, pager and calling
// number, or the free-text assignee (no pager, no calling number).
AssignChange AssignChangeOf(const AssignJobSnapshot& f, qint32 jobNo, const QString& user,
                            const QDateTime& now, bool sqlServer);
// "" when the window names a new assignee; otherwise what the operator is told: neither a name
// nor a pager would be written (no runner chosen, or the free-text option with no name), so the
// job is not re-assigned.
QString NoAssigneeText(const AssignJobSnapshot& f, qint32 jobNo);
// What Update (or Enter) says when the runner box holds a text no runner's name or number begins
// with.
QString NoSuchRunnerText(const QString& typed, qint32 jobNo);
// The remark of the re-assignment's follow-up row, before it is made SQL-safe.
QString AssignRemark(const AssignChange& c);
// How many follow-ups of the job carry the re-assignment's remark, added by its user with status
// 1: a re-assignment whose answer was lost looks with it whether its batch ran.
QString AssignSavedCountSql(const AssignChange& c);

// Courtesy call.
int CourtesyStatus(int feedbackIndex);
QString BuildCourtesyInsert(qint32 jobNo, const QDate& day, const QTime& time, int status,
                            const QString& agent, const QString& comment, bool sqlServer);
QString BuildCourtesyUpdate(qint32 jobNo, bool sqlServer);
// The call record and the job's mark as one batch, after the guard of the job as seen.
QString BuildCourtesyBatch(const CourtesySnapshot& f, qint32 jobNo, bool sqlServer);

// Cancel and complete pages: who got reminders of the job (the directory entry's calling number
// and pager, then the pager the reminder named), and one page.
QString ReminderPagersSql(qint32 jobId);
// The number to page from a directory calling number: the part after the first "-", trimmed.
QString PagedNumber(const QString& callingNo);
QString BuildPageFrame(const QString& mac, const QString& uid, const QString& calling, const QString& pager,
                       const QString& rem, qint32 counter);

} // namespace JobStatements
