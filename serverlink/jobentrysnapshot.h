#pragma once
// What the job save reads from a job-entry window (frmNewJob or frmNewJob2), taken once when
// the send starts, and the small interface both job-entry windows implement for it.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class QObject;

// One entry of the window's item list (lstJobItems), in its column order.
struct JobItemEntry {
    QString code;        // sub-item 1: the job code
    QString description; // sub-item 2: the chosen description, a blank and the other details
                         // typed with the item; a leading "**" marks the item
    QString qty;         // sub-item 3: the quantity
    QString assignee;    // sub-item 4: a runner entry ("name || calling ; pager"), free text or "TBA"
    QString others;      // sub-item 5: the item's other details
    // The job number an earlier save sent this item under without the server confirming it
    // (the link dropped or the wait ran out); 0 for none. The next save asks the server
    // whether that job exists before it sends the item again, so it is never stored twice.
    qint32 unconfirmedJobNo = 0;
    // The chosen description alone, as the job-code catalogue gave it ("" when not known).
    QString catalogueDescription = {};
};

struct JobEntrySnapshot {
    QString windowName = QStringLiteral("frmNewJob"); // "frmNewJob" or "frmNewJob2"
    QList<JobItemEntry> items;                        // lstJobItems, first to last
    bool guestRoom = true;                            // optLocation(0) selected; false: common area
    bool tbaSelected = false;                         // optType(2) selected (frmNewJob only)
    QString txtRoomNo;
    QString txtExtNo;
    QString txtCustID;
    QString txtCustName;
    QString txtOthers;
    QString txtRequest;
    QString cboRequest;
    QString cboChooseProperty;
    bool scheduleMode = false; // the window was opened as Schedule Job
    QDate dtPicker1;           // DTPicker1: the scheduled date
    QTime dtPicker2;           // DTPicker2: the scheduled time of day
};

// The boxes of a job-entry window whose texts go with every item of the job (the snapshot's
// own texts), as a refusal of the send names one of them.
enum class JobEntryBox { None, RoomNo, ExtNo, CustID, CustName, Others, Request, RequestList, Property };

// A job-entry window as the job save sees it.
class JobEntryWindow {
public:
    virtual ~JobEntryWindow() = default;
    // The window's controls as they are now.
    virtual JobEntrySnapshot Snapshot() const = 0;
    // The items at these positions (of the snapshot's list) were stored and announced: the
    // window drops them, so a later send never stores them a second time.
    virtual void ItemsSaved(const QList<int>& indices) = 0;
    // The items at these positions were sent under these job numbers, but the server did not
    // confirm them: the window keeps each number with its item (JobItemEntry::unconfirmedJobNo)
    // and hands it back in later snapshots.
    virtual void ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos) = 0;
    // What the operator is told about the save: a text the frame cannot carry, a save that
    // stopped part-way, an item settled after the link came back. The window shows it.
    virtual void Tell(const QString& text) = 0;
    // The window itself, for error reports (may be null).
    virtual QObject* Window() = 0;
};

// What one save did, item by item (positions in the snapshot's list).
struct JobSaveOutcome {
    QList<int> saved;          // stored (and, unless the schedule log failed, announced)
    QList<qint32> savedJobNos; // the job number of each saved item, same order
    QList<int> notSaved;       // refused, never reached, or lost with the link; still on the window
    QList<int> unconfirmed;    // sent, but no answer came (the link dropped or the wait timed
                               // out): of notSaved (the server may store it yet, or it could not
                               // be found out) or of storedNotPaged
    // Items an earlier save left unconfirmed, settled by asking the server: found stored (and
    // so of saved, under their first job number) or found missing (and then sent again).
    QList<int> settledStored;
    QList<int> settledMissing;
    // Items the server did not answer for, found stored in the database and handed to their
    // runners (of saved); and found stored but not paged, as the notice could not go (kept
    // unconfirmed, so the next send pages them and does not store them again).
    QList<int> storedUnanswered;
    QList<int> storedNotPaged;
    // Of unconfirmed: items whether the database holds could not be read, and why.
    QList<int> notFoundOut;
    QString notFoundWhy;
    QList<qint32> unconfirmedJobNos; // the job number of each unconfirmed item, same order
    QString refusal; // a text the frame cannot carry: nothing was sent
    int refusedItem = -1; // the item whose text it is (-1: a box of the guest frame)
    JobEntryBox refusedBox = JobEntryBox::None; // the box of the guest frame whose text it is
    // Why the items not saved were not: the server gave no answer (the link is down or the
    // wait ran out), it answered that its own database could not be reached, it refused, or
    // the item's expiry minutes could not be read from the database (unread says why).
    enum class Cause { None, NoAnswer, DatabaseDown, Refused, Unread };
    Cause cause = Cause::None;
    QString unread;
    bool AllSaved() const { return notSaved.isEmpty() && storedNotPaged.isEmpty() && !saved.isEmpty(); }
    bool Partial() const { return !saved.isEmpty() && !notSaved.isEmpty(); }
};

// What the database says of a job number a save sent without the server's answer.
enum class JobSaveSettled { Stored, Missing, Unknown };

namespace JobSaveSettling {
// Reads the database itself (not through the server, which did not answer) for the job: stored,
// missing, or unknown when it could not be read (*why: the read's failure).
JobSaveSettled InDatabase(qint32 jobNo, bool scheduled, QString* why = nullptr);
} // namespace JobSaveSettling
