#pragma once
// The statements of the recurring job schedules editor (frmScheduleJob, table tbPM), built as
// plain text so they can be checked without a window. Every text value is quote-doubled into
// its literal; ids are written as numbers. The client writes NextRun and LastRun once, equal to
// the commencement, when it adds a schedule; the call-center server advances them and raises
// the jobs.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ScheduleStatements {

// What the boxes hold.
struct Schedule {
    QString category;
    QString jobCode;
    int locationType = 0; // 0 guest room, 1 common area
    QString location;
    QString status;       // the status box's text: its first character is stored
    QString intervalType; // likewise
    QString interval;
    QDateTime start; // commencement (add only)
    QDateTime expire;
};

// "yyyy-mm-dd HH:mm:ss.000".
QString Moment(const QDateTime& when);
// The first character of a box's text ("" for an empty text).
QString FirstCharacter(const QString& text);
// Why the schedule cannot be written as it stands ("" when it can): the status and the
// interval type are stored as numbers, so their boxes must begin with 1 or 2.
QString Refusal(const Schedule& s);

// ID, Category, JobCode, LocationType, Location, status, CreateDate, IntervalType, Interval,
// CommenceDate, NextRun, LastRun, Expire, by category and job code.
QString ListSql();
// One schedule by its ID, with the list's columns (to check that it is still as listed).
QString RowSql(const QString& id);
QString CategoriesSql();
QString JobCodesSql();
QString GuestRoomsSql();
QString CommonAreasSql();
QString JobDetailSql(const QString& jobCode);
QString LocationNameSql(const QString& locationId);
// The pickers' searches: every row for a text of blanks, else the rows whose description holds
// the text as typed (wildcards escaped); N'…' in SQL Server mode.
QString JobSearchSql(const QString& text, bool sqlServer);
QString LocationSearchSql(const QString& text, bool sqlServer);
// A schedule is the same as another when job code and location are the same.
QString DuplicateSql(const QString& jobCode, const QString& location);
QString Insert(const Schedule& s, const QDateTime& created);
QString Update(const Schedule& s, const QString& id);
QStringList Delete(const QStringList& ids);

} // namespace ScheduleStatements
