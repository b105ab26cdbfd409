#pragma once
// The query window's rules without a window: the statements behind its lists (properties,
// floors, locations, job types) and behind its result trees (by room or location, and the
// grouping by date added, extension, guest code, department or agent), and the checks on what
// the operator typed.
//
// Every text the operator typed or picked goes into a statement through the quoting helper
// (quote-doubled inside the literal the statement writes); a job number goes in only as a number.
#include <QDate>
#include <QList>
#include <QString>

namespace QueryRules {

// ---- the window's lists -----------------------------------------------------------------------

QString PropertiesSql();
// The floors of a property ("*" first is the window's; the statement lists the rest).
QString FloorsSql(const QString& property);
// The locations of a property and floor ("*" for all of either).
QString LocationsSql(const QString& property, const QString& floor);
QString JobTypesSql();
// One entry of the location list: "LocationID-Location", both trimmed.
QString LocationEntry(const QString& locationId, const QString& location);
// The location id of an entry: the trimmed text before the first "-" (the whole trimmed text
// when there is none).
QString LocationIdOf(const QString& entry);
// One entry of the job-type list: "code - description", both trimmed.
QString JobTypeEntry(const QString& code, const QString& description);

// ---- what the operator typed ----------------------------------------------------------------

// The job number of a job-number search: the trimmed text when it is a whole number from 1 to
// 2147483647 written in digits alone; otherwise "" and why in *refusal.
QString JobNumberOf(const QString& typed, QString* refusal = nullptr);
// The room (or location id) of a search as it goes into the statements: the text with its
// trailing blanks left out (the server's own comparison disregards them, so every database
// answers alike).
QString RoomForStatement(const QString& room);
// True when a stored value belongs under a searched one: equal without regard to case or to
// trailing blanks.
bool SameValue(const QString& stored, const QString& searched);
// The key that SameValue compares.
QString ValueKey(const QString& value);

// ---- the result trees -----------------------------------------------------------------------

// The two date bounds of a range, in the dialect's date literal.
QString StartBound(const QDate& start, bool sqlServer);
QString EndBound(const QDate& end, bool sqlServer);

// One item of the job-type list: its text and whether it is ticked.
struct JobTypeItem {
    QString text;
    bool ticked = false;
};
// " And  (sJobType = '001' or sJobType = '003' )" for the ticked codes; "" when none or all
// are ticked (or the list is empty).
QString JobTypeCondition(const QList<JobTypeItem>& items);

struct RoomStatements {
    QString jobs;
    QString reminders;
    QString followUps;
};
// The three statements of a room (or location) search.
RoomStatements RoomTreeSql(const QString& room, const QDate& start, const QDate& end, bool sqlServer,
                           const QString& jobTypeCondition);

enum class Grouping { DateAdded, ExtNo, GuestCode, DeptAssigned, AgentAssigned };
// What a grouping builder shows and asks.
struct GroupLayout {
    qint32 rootText = 0; // the text number of the root's caption
    QString rootCaption; // its default
    QString levelTitle;
    QString levelImage;
    QString jobTitle;
    int levelField = 0; // the field of a job row that names its level
    bool levelIsDate = false;
};
GroupLayout LayoutOf(Grouping g);
struct GroupStatements {
    QString levels;
    QString jobs;
    QString reminders;
    QString followUps;
};
// The four statements of a grouping; statusCondition: " and nStatus = n" or "".
GroupStatements GroupTreeSql(Grouping g, const QDate& start, const QDate& end, bool sqlServer,
                             const QString& statusCondition = QString());
// The status condition of the grouping builders from the status list's index and text.
QString StatusCondition(int selectedIndex, const QString& statusText);

// The text of a reminder or follow-up node's date: "dd/mm/yyyy" (a text that is no date unchanged).
QString DayText(const QString& field);

} // namespace QueryRules
