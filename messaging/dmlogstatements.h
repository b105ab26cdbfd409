#pragma once
// The statements of the duty-manager log and of its code table, without a window: the save of
// an entry (insert and update of tbDMLog), the search's where-clause with the equivalent
// selection formula of the results print-out, the list statement, and the code table's edits.
//
// Every value from the operator is spliced through the quoting helper: text literals have their
// single quotes doubled, in the statements and in the formula alike, so a typed quote stays part
// of the value. The insert names the new row's id in its own result (RETURNING ID on SQLite and
// PostgreSQL, OUTPUT INSERTED.ID on SQL Server), so the id read is the one this insert made even
// when another station inserts at the same moment.
#include "foundation/clsmsgfmt.h"
#include "foundation/sqldialect.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace DMLogStatements {

// What the entry form holds at a save. Guest cases use the guest frame's fields; an
// inter-department case stores its location in Room, the requester in GuestName and the
// department in sLocation, and the hidden guest frame's check-in text, language and dates.
struct Entry {
    bool guest = true; // EntryMode "Room"; false: "InterDept"
    // guest frame
    QString property; // cboProperty
    QString room;     // txtRoomNo
    QString guestName;
    QString checkedIn;
    QString language;
    QString location;
    QDate arrival;
    QDate departure;
    // inter-department frame
    QString property1;  // cboProperty1
    QString department; // cboChooseDept
    QString requester;  // cboRequest
    QString location1;  // txtLocation1
    // both
    QString status; // "Opened", "Pending", "Cancelled", "Completed"
    QString caseGroup;
    QString caseDept;
    QDate incidentDate;
    QTime incidentTime;
    int attachments = 0;
    QString incident;
    QString finding;
};

// "yyyy-MM-dd HH:mm:ss.000"
QString Moment(const QDateTime& when);

// The insert of a new entry, returning the id the database assigned. A status "Completed" or
// "Cancelled" writes its stamp, as the update does.
QString InsertSql(const Entry& e, const QDateTime& now, const QString& userId, SqlDialect::Target target);
// The id of the entry an insert of that moment and user stored (field 0; Null when none): how a
// new entry whose id the insert did not give back is found.
QString NewEntryIdSql(const QDateTime& created, const QString& userId);
// The update of an existing entry (logId is written as a number). A status "Completed" writes
// the closing stamp, "Cancelled" the cancelling stamp; an inter-department case leaves its
// room, requester, department, guest-frame values and incident time as they were stored.
QString UpdateSql(const Entry& e, const QString& logId, const QDateTime& now, const QString& userId);
// One entry by its id, with the search list's columns: what an entry is opened from, and what its
// Update checks is still so.
QString EntryRowSql(const QString& logId);

// The search's criteria as the Enquiry tab holds them ("All" = no criterion for the combos,
// "" for the texts).
struct Criteria {
    QString room;
    bool excludeDates = false;
    QDate start;
    QDate end;
    QString status = QStringLiteral("All");
    QString guestName;
    QString incidentDetail;
    QString createdBy = QStringLiteral("All");
    QString caseGroup = QStringLiteral("All");
    QString caseDept = QStringLiteral("All");
    QString property = QStringLiteral("All");
};

struct Search {
    QString where;   // "" when no criterion applies
    QString formula; // the results print-out's selection formula ("" = every entry)
};
Search BuildSearch(const Criteria& c);
// "select * from tbDMLog[ Where <where>] order by IncidentDate desc"
QString ListSql(const QString& where);

// The entry form's lists.
QString PropertiesSql();      // select nBlock,BlockDesc from BlockNo order by nBlock
QString CaseGroupsSql();      // distinct service codes
QString CaseDepartmentsSql(); // dept,items of every code
QString CreatorsSql();        // distinct CreatedBy of the log
QString DepartmentsSql();     // distinct departments of the paging directory
// The staff of a department: of every property when blockDesc is empty.
QString RequestersSql(const QString& department, const QString& blockDesc);
// The room lookup of the guest frame.
QString RoomSql(const QString& room);
// The part of a property entry ("3 - Harbour Tower") after the first "-", trimmed.
QString BlockDescOf(const QString& propertyEntry);

using NamedText = MsgFrame::NamedText;
// "" when every text can go into a statement as typed; otherwise what the operator is told of
// the first that holds one of Chr(2) to Chr(6), which the statement batch and the server's
// frames reserve (Chr(6) parts the batch), e.g. "Guest Name holds Chr(6), which cannot be
// saved. Remove it and try again." doing: "saved", "searched for".
QString Unstorable(const QList<NamedText>& texts, const QString& doing);

// The code table editor's statements.
QString CodeListSql();
QString CodeInsertSql(const QString& serviceCode, const QString& dept, const QString& items);
QString CodeUpdateSql(const QString& serviceCode, const QString& dept, const QString& items,
                      const QString& id);
// One listed code by its id, with the list's columns (to check that it is still as listed).
QString CodeRowSql(const QString& id);
// At most 11 ids per statement: "delete from tbDMCode where  (id=1 or id=2 …)".
QStringList CodeDeleteSql(const QStringList& ids);

} // namespace DMLogStatements
