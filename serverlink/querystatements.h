#pragma once
// The statements the server link's queries and the runner lookups send or run, as plain
// functions: no window, no globals, no database. The commands fill a QueryContext from the
// shared state and hand the results to the link.
//
// Every value that comes from outside (ids, codes, rooms, floors, names, the user's id) is made
// safe here: ids are converted to numbers first (SqlNumber), text has its single quotes
// doubled inside the literal's quotes (EscapeSqlQuotes). Everything else is the text the
// server and the stored procedures of the call center expect, blanks included.
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace QueryStatements {

// What the job-list statements read from the logged-in user and the settings.
struct QueryContext {
    bool sqlServer = false; // date literals 'yyyy-mm-dd ...' (true) or #dd/mmm/yyyy ...#
    QString userId;         // the user's job filter
    QString userDept;
    QString securityJobTypeFilter; // "(a.sJobType = '001' OR ...)" or ""
};

// ---- date ranges -----------------------------------------------------------------------------

// The first moment of the start day and the last second of the end day, as literals.
QString RangeStart(const QDate& start, bool sqlServer);
QString RangeEnd(const QDate& end, bool sqlServer);
// " (dd/mm/yyyy - dd/mm/yyyy ) " as the descriptions of the guest-code and job-id queries show.
QString RangeCaption(const QDate& start, const QDate& end);

// The user's job filter: assigned to, added by, the department, or notified.
QString UserJobFilter(bool withAlias, const QString& userId, const QString& userDept);

// ---- jobs, reminders, follow-ups -------------------------------------------------------------

QString SingleJob(const QString& jobId);
QString SingleJobDescription(const QString& jobId);
QString SingleReminder(const QString& reminderId); // the mark-as-read update, Chr(6), the select
QString SingleReminderDescription(const QString& reminderId);
QString SingleFollowUp(const QString& followUpId);
QString SingleFollowUpDescription(const QString& followUpId);

QString JobMaster(const QueryContext& ctx, qint16 iStatus, const QDate& start, const QDate& end);
QString JobMasterDescription(bool sqlServer, const QDate& start, const QDate& end);

QString JobByGuestCode(bool sqlServer, const QString& guestCode, const QDate& start, const QDate& end);
QString JobByGuestCodeDescription(const QString& guestCode, const QDate& start, const QDate& end);
QString ReminderByGuestCode(bool sqlServer, const QString& guestCode, const QDate& start, const QDate& end);
QString ReminderByGuestCodeDescription(const QString& guestCode, const QDate& start, const QDate& end);
QString FollowUpByGuestCode(bool sqlServer, const QString& guestCode, const QDate& start, const QDate& end);
QString FollowUpByGuestCodeDescription(const QString& guestCode, const QDate& start, const QDate& end);

// The same in both dialects; the dates only enter the descriptions.
QString ReminderByJobId(const QString& jobId);
QString ReminderByJobIdDescription(const QString& jobId, const QDate& start, const QDate& end);
QString FollowUpByJobId(const QString& jobId);
QString FollowUpByJobIdDescription(const QString& jobId, const QDate& start, const QDate& end);

QString JobFollowUp(const QueryContext& ctx, qint16 iStatus, const QDate& start, const QDate& end);
QString JobFollowUpDescription(bool sqlServer, const QDate& start, const QDate& end);
QString JobReminder(const QueryContext& ctx, qint16 iStatus, const QDate& start, const QDate& end);
QString JobReminderDescription(bool sqlServer, const QDate& start, const QDate& end);

// ---- directory and list queries --------------------------------------------------------------

QString DeptCode();
QString ContactList();
QString IndividualList(const QString& pagingName); // "" = the whole directory
QString JobList();
// The guest rooms (not common areas), of one block or of every block ("*").
QString GuestListDetail(const QString& blockNo);

// ---- reference lookups -----------------------------------------------------------------------

// "" every code by group; "!word" codes whose description holds the word; else one group.
QString JobTemplate(const QString& sQry);
// As JobTemplate, but a group is given as its number ("007" selects codes starting with 7).
// A group that is no 16-bit number sets the current error and gives "" with *ok false.
QString JobTemplateByGroup(const QString& sQry, bool* ok = nullptr);
QString TemplateCombo();
QString UserPagerList();
QString UserPagerGroups();
QString UserPagerDetail(const QString& groupName);
QString ItemCodes();
QString JobTypeByTab();
QString RunnerIds();

// ---- runner lookup over the call paths -------------------------------------------------------

// A time of day as the call paths store their windows: "HHMMSS".
QString TimeKey(const QTime& time);
// The window and order every path statement ends with.
QString TimeClause(const QString& timeKey);

// By room and job type (the type is "00" followed by the first character of lookupCode).
QString RoomByJobType(const QString& lookupCode, const QString& roomNo, const QString& timeKey);
// By room and job code.
QString RoomByJobCode(const QString& jobCode, const QString& roomNo, const QString& timeKey);
// Common area by location alone (the floor or, on the single-list window, the location id).
QString LocationByKey(const QString& locationKey, const QString& timeKey);
// Common area by job code and floor.
QString LocationByCodeAndFloor(const QString& jobCode, const QString& floor, const QString& timeKey);
// The divert of a pager, one step.
QString Divert(const QString& pagerNo);

// The job code's own call path (the first stage of the runner rule), with an optional site.
QString JobCodePath(const QString& jobCode, const std::optional<QString>& site, const QString& timeKey);
// The floor's call path for the job type of the code (the last stage), with an optional site.
QString FloorPath(const QString& jobCode, const QString& floor, const std::optional<QString>& site,
                  const QString& timeKey);

// The runner entry a lookup selects: name " || " calling number ";" pager number, each trimmed.
QString RunnerEntry(const QString& pagingName, const QString& callingNo, const QString& pagerNo);

} // namespace QueryStatements
