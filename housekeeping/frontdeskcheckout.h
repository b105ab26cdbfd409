#pragma once
// One room's check-out job raised through the server link, and what the front desk tells the
// operator when a check-out of several rooms stops part of the way.
//
// A room's job takes three requests: the next job number, the room's front-desk runner and the
// job's insert. When the insert goes out and no answer comes (the server went down before or
// after running it), the job is looked for by its natural key (its job number and room) on the
// client's own database connection: found, the room is checked out; not found, the number stays
// open for the room, and the next check-out of the room looks for that job again (the server
// may still have run it) before it raises the job again under the same number. So a room is
// never checked out twice by one window.
#include <QString>
#include <QStringList>

class frmSocket;
class FrontDeskWindow;

namespace Housekeeping {

enum class CheckOutOutcome {
    Saved,       // the job is stored and announced
    Unannounced, // the job is stored; its announcement could not go out
    NotSaved,    // nothing of the room was stored
    Unknown,     // the insert went out unanswered and the database could not be read
};

struct CheckOutStep {
    CheckOutOutcome outcome = CheckOutOutcome::NotSaved;
    QString failure;          // the headline of a failure ("" when saved)
    bool unreachable = false; // the server could not be reached or did not answer
    bool noRunner = false;    // checked out with no runner: the room has none for the front desk
};

// The first character of a value that a check-out job cannot carry: "|" or a control character (a
// job's values travel in a frame); a null QChar when there is none.
QChar FirstUncarried(const QString& text);
// What the operator is told when a room's value cannot be carried (what: "guest name",
// "front-desk runner"), "" when it can, e.g. "Room 1101 was not checked out: its guest name
// \"A|B\" holds \"|\", which cannot be sent." A runner's pager (runner true) is checked as the
// paging directory stores it too (JobStatements::FirstUncarried), and named as the directory's.
QString UncarriedText(const QString& room, const QString& what, const QString& text, bool runner = false);

// Whether the check-out job numbered jobNo is in tbJobMaster (and its runner), read on the client's
// own connection: 1 yes, 0 no, -1 the database could not be read.
int CheckOutJobStored(qint32 jobNo, QString* runner = nullptr);

// Raises the room's check-out job for the guest. openJobNo: in, the number of an earlier
// insert of the room whose outcome was not known (0 = none); out, the number to keep open for
// the room (0 = none).
CheckOutStep CheckOutRoom(frmSocket& link, FrontDeskWindow& window, const QString& room, const QString& guest,
                          qint32& openJobNo);

// What the operator is told after a check-out that stopped at `stop`: its headline, then the
// rooms checked out, those checked out without the other stations being told, those checked out
// with no runner, those not checked out and those whose outcome is not known.
QString CheckOutReport(const CheckOutStep& stop, const QStringList& saved, const QStringList& unannounced,
                       const QStringList& notSaved, const QStringList& unknown, const QStringList& noRunner = {});
// The line that names the rooms checked out with no runner (their jobs page nobody); "" for none.
QString NoRunnerLine(const QStringList& noRunner);

} // namespace Housekeeping
