/*
 * Turns the editor's values into the SQL text for tbPM and for the job, room and location lookups
 * around it; running the text is left to the caller. Refusal belongs before Insert and Update,
 * because both store the first character of the status and interval type without checking it.
 * RowSql takes its columns from the same text as ListSql, so a row read again can be compared with
 * the listed one field by field.
 */
#include "routingconfig/schedulestatements.h"

#include "foundation/captions.h"
#include "foundation/editorstatements.h"
#include "foundation/textutil.h"
#include "routingconfig/routingstatements.h"

using Module_Common::SqlNText;
using Module_Common::SqlNumber;
using Module_Common::SqlText;

namespace ScheduleStatements {

// The fraction is fixed, not taken from the value: 10:15:30.750 becomes "10:15:30.000". An invalid
// QDateTime formats as "", leaving just ".000", so callers must pass valid moments.
QString Moment(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000");
}

QString FirstCharacter(const QString& text) { return text.left(1); }

QString Refusal(const Schedule& s)
{
    // Looks at one untrimmed character: "1 -Active" passes as "1", while " 1" and "" are refused.
    // The status is tested first, so when both boxes are wrong the answer names the status.
    const auto choice = [](const QString& text) {
        const QString first = FirstCharacter(text);
        return first == QLatin1String("1") || first == QLatin1String("2");
    };
    if (!choice(s.status))
        return Module_Main::CaptionText(1774, QStringLiteral("Please choose a status from the list (1 -Active or 2 "
                                                             "-Inactive)."));
    if (!choice(s.intervalType))
        return Module_Main::CaptionText(1775, QStringLiteral("Please choose an interval type from the list (1 -Fixed or "
                                                             "2 -After Completion)."));
    return QString();
}

namespace {
// Ends before any where or order clause, so that each user can add its own.
const QString kListSelect = QStringLiteral(
    "select ID,Category,JobCode,LocationType,Location,status,CreateDate,IntervalType,Interval,"
    "CommenceDate,NextRun,LastRun,Expire from tbPM");
} // namespace

QString ListSql() { return kListSelect + QStringLiteral(" order by Category,JobCode"); }
QString RowSql(const QString& id) { return Module_Common::RowByKeySql(kListSelect, QStringLiteral("ID"), id); }
QString CategoriesSql() { return QStringLiteral("select distinct Category from tbPM order by Category"); }
QString JobCodesSql() { return QStringLiteral("select distinct sJobCode from tbJobInput order by sJobCode"); }
QString GuestRoomsSql()
{
    // In SQL a null GroupID satisfies neither <> nor =, so such a room appears neither here nor in
    // CommonAreasSql.
    return QStringLiteral("select distinct RoomNo from Room where GroupID <> 'CommonArea' order by RoomNo");
}
QString CommonAreasSql()
{
    return QStringLiteral("select distinct RoomNo from Room where GroupID = 'CommonArea' order by RoomNo");
}
QString JobDetailSql(const QString& jobCode)
{
    return QStringLiteral("select JobDetail from tbJobInput where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("sJobCode"), jobCode}});
}
QString LocationNameSql(const QString& locationId)
{
    return QStringLiteral("select location from tbLocation where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("LocationID"), locationId}});
}

namespace {
// The pattern must come back as a complete literal, since the searches add no quotes around it.
QString Like(const QString& text, bool sqlServer)
{
    return RoutingStatements::ContainsPattern(text, sqlServer);
}
} // namespace

QString JobSearchSql(const QString& text, bool sqlServer)
{
    // Outer blanks do not take part in the search: " towel " looks for "towel".
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("select sjobcode,jobdetail from tbJobInput ORDER BY sJobCode");
    return QStringLiteral("select sjobcode,jobdetail from tbJobInput where JobDetail Like ") +
           Like(t, sqlServer) + QStringLiteral(" ORDER BY sJobCode");
}

QString LocationSearchSql(const QString& text, bool sqlServer)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("select LocationID,location from tbLocation ORDER BY LocationID");
    return QStringLiteral("select LocationID,location from tbLocation where location Like ") +
           Like(t, sqlServer) + QStringLiteral(" ORDER BY LocationID");
}

// No ID is excluded, so for a schedule already stored with this pair its own row is found as well.
QString DuplicateSql(const QString& jobCode, const QString& location)
{
    return QStringLiteral("select * from tbPM where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("JobCode"), jobCode}, {QStringLiteral("Location"), location}});
}

QString Insert(const Schedule& s, const QDateTime& created)
{
    const QString start = SqlText(Moment(s.start));
    // The twelve values must keep the order of the column list; start stands three times, for
    // CommenceDate, NextRun and LastRun. ID is not given, so the table has to supply it.
    return QStringLiteral(
               "Insert into tbPM (Category,JobCode,LocationType,Location,status,CreateDate,IntervalType,"
               "Interval,CommenceDate,NextRun,LastRun,Expire) VALUES (") +
           SqlText(s.category) + QLatin1Char(',') + SqlText(s.jobCode) + QLatin1Char(',') +
           QString::number(s.locationType ? 1 : 0) + QLatin1Char(',') + SqlText(s.location) +
           QLatin1Char(',') + SqlText(FirstCharacter(s.status)) + QLatin1Char(',') +
           SqlText(Moment(created)) + QLatin1Char(',') + SqlText(FirstCharacter(s.intervalType)) +
           QLatin1Char(',') + SqlText(s.interval) + QLatin1Char(',') + start + QLatin1Char(',') + start +
           QLatin1Char(',') + start + QLatin1Char(',') + SqlText(Moment(s.expire)) + QLatin1Char(')');
}

// Leaves CreateDate, CommenceDate, NextRun and LastRun as stored and does not read s.start. A
// changed interval therefore does not move the NextRun already in the row.
QString Update(const Schedule& s, const QString& id)
{
    return QStringLiteral("Update tbPM Set Category = ") + SqlText(s.category) +
           QStringLiteral(",JobCode=") + SqlText(s.jobCode) + QStringLiteral(",LocationType=") +
           QString::number(s.locationType ? 1 : 0) + QStringLiteral(",status=") +
           SqlText(FirstCharacter(s.status)) + QStringLiteral(",Location=") + SqlText(s.location) +
           QStringLiteral(",Intervaltype=") + SqlText(FirstCharacter(s.intervalType)) +
           QStringLiteral(",Interval=") + SqlText(s.interval) + QStringLiteral(",Expire=") +
           SqlText(Moment(s.expire)) + QStringLiteral(" where ID = ") + SqlNumber(id);
}

QStringList Delete(const QStringList& ids)
{
    // One statement per id, in the order given; no ids give an empty list.
    QStringList out;
    for (const QString& id : ids)
        out << QStringLiteral("Delete From tbPM Where ID = ") + SqlNumber(id);
    return out;
}

} // namespace ScheduleStatements
