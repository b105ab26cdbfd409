/*
 * Builds the SQL text for assigning attendants to rooms and runs none of it: each function returns
 * a statement, or a list of them, for the caller to execute. Values enter the text through
 * SqlText, SqlNText and SqlNumber or the shared key helpers. List and single-row reads of the
 * attendants share one select, so a row read again by its id has the columns the list showed. Room
 * reads start from Room and join the assignment and the attendant, and the assignment's id found
 * there is what the later update or delete needs.
 */
#include "routingconfig/assignroomstatements.h"

#include "foundation/editorstatements.h"
#include "foundation/textutil.h"

using Module_Common::SqlNText;
using Module_Common::SqlNumber;
using Module_Common::SqlText;

namespace AssignRoomStatements {

namespace {
// Compares the text as it stands, so the callers trim it first; " * " then counts as every
// property.
bool Every(const QString& property) { return property.isEmpty() || property == QLatin1String("*"); }
} // namespace

QString PropertiesSql() { return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"); }

namespace {
// Ends before any where or order clause, so that the list and the single-row read can each add
// their own.
const QString kStaffSelect = QStringLiteral("select id,Property,Floor,RAName,sPagerNo,Remarks from tbAssignRA");
} // namespace

QString StaffRowSql(const QString& id) { return Module_Common::RowByKeySql(kStaffSelect, QStringLiteral("id"), id); }

QString StaffListSql(const QString& property)
{
    // Only an empty property lifts the filter here; "*" would be compared as a property's name.
    QString sql = kStaffSelect;
    if (!property.isEmpty())
        sql += QStringLiteral(" where Property = ") + SqlNText(property);
    return sql + QStringLiteral(" order by RAName");
}

namespace {
// A room's assignment and its attendant are joined by their keys as the keys compare: trimmed and
// without letter case on both sides.
const QString kRoomSelect = QStringLiteral(
    "select tbAssignRoom.Date,Room.Roomno,tbAssignRoom.Property,tbAssignRoom.Floor,tbAssignRoom.AssignTo,"
    "tbAssignRoom.sPagerNo,tbAssignRoom.Remarks,tbAssignRA.Floor,tbAssignRA.sPagerNo,tbAssignRoom.id "
    "from Room "
    "LEFT OUTER JOIN tbAssignRoom ON upper(ltrim(rtrim(Room.RoomNo))) = upper(ltrim(rtrim(tbAssignRoom.Room))) "
    "LEFT OUTER JOIN tbAssignRA ON upper(ltrim(rtrim(tbAssignRoom.AssignTo))) = upper(ltrim(rtrim(tbAssignRA.RAName))) "
    "where Room.GroupID<>'CommonArea'");
} // namespace

QString AssignmentRowSql(const QString& id)
{
    // Reads tbAssignRoom alone, without the joins of the room list, so one id gives one
    // assignment's own fields.
    return QStringLiteral("select Date,Property,Floor,AssignTo,sPagerNo,Remarks,id from tbAssignRoom where id = ") +
           SqlNumber(id.trimmed());
}

QString RoomRowSql(const QString& room)
{
    // A room can have several assignments; ordering by id gives them in a fixed order.
    return QStringLiteral("select Date,Room,Property,Floor,AssignTo,sPagerNo,Remarks,id from tbAssignRoom where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("Room"), room}}) + QStringLiteral(" order by id");
}

QString RoomListSql(const QString& blockPosition)
{
    // The select already ends in a where clause, so the filter is added with AND: position "2"
    // adds a test of Room.BlockNo against '2'. The outer joins keep rooms without an assignment,
    // whose tbAssignRoom columns, id included, are Null.
    QString sql = kRoomSelect;
    if (!blockPosition.isEmpty())
        sql += QStringLiteral(" AND Room.BlockNo = ") + SqlText(blockPosition);
    return sql + QStringLiteral(" order by Room.RoomNo");
}

QString PagersSql(const QString& property)
{
    if (Every(property.trimmed()))
        return QStringLiteral("select distinct sPagerNo from tbPagingGroup order by sPagerNo");
    return QStringLiteral("select distinct sPagerNo from tbPagingGroup where sProperty=") +
           SqlNText(property.trimmed()) + QStringLiteral(" order by sPagerNo");
}

QString AttendantNamesSql(const QString& property)
{
    if (Every(property.trimmed()))
        return QStringLiteral("select distinct RAName from tbAssignRA order by RAName");
    return QStringLiteral("select distinct RAName from tbAssignRA where Property=") +
           SqlNText(property.trimmed()) + QStringLiteral(" order by RAName");
}

QString AttendantSql(const QString& name)
{
    // The name goes through the key condition and not a plain "=", so letter case and outer spaces
    // do not hide the attendant.
    return QStringLiteral("select Floor,sPagerNo from tbAssignRA where ") +
           Module_Common::KeyConditionSql({{QStringLiteral("RAName"), name}}) + QStringLiteral(" order by id");
}

QString StaffInsert(const Attendant& a)
{
    // The values follow the order of the column list; a column added to one must be added at the
    // same place in the other.
    return QStringLiteral("Insert into tbAssignRA (Property,Floor,RAName,sPagerNo,Remarks) VALUES (") +
           SqlNText(a.property) + QLatin1Char(',') + SqlText(a.floor) + QLatin1Char(',') + SqlNText(a.name) +
           QLatin1Char(',') + SqlText(a.pager) + QLatin1Char(',') + SqlNText(a.remarks) + QLatin1Char(')');
}

QString StaffUpdate(const Attendant& a, const QString& id)
{
    return QStringLiteral("Update tbAssignRA Set Property = ") + SqlNText(a.property) +
           QStringLiteral(", Floor = ") + SqlText(a.floor) + QStringLiteral(",RAName = ") + SqlNText(a.name) +
           QStringLiteral(",sPagerNo = ") + SqlNText(a.pager) + QStringLiteral(",Remarks = ") +
           SqlNText(a.remarks) + QStringLiteral(" Where id = ") + SqlNumber(id);
}

QStringList StaffDelete(const QStringList& ids)
{
    // With 11 ids to a statement, 25 ids give three statements of 11, 11 and 3.
    return Module_Common::BatchedDeleteStatements(QStringLiteral("delete from tbAssignRA where "),
                                                  QStringLiteral("id"), ids, 11);
}

QString AssignUpdate(const QString& id, const QString& floor, const QString& attendant, const QString& pager)
{
    // Date, room, property and remarks of the assignment stay as stored.
    return QStringLiteral("Update tbAssignRoom set Floor=") + SqlText(floor) + QStringLiteral(",AssignTo=") +
           SqlNText(attendant) + QStringLiteral(",sPagerNo=") + SqlText(pager) +
           QStringLiteral(" where id =") + SqlNumber(id);
}

QString AssignInsert(const Assignment& a)
{
    return QStringLiteral(
               "Insert into tbAssignRoom (Date,Room,Property,Floor,AssignTo,sPagerNo,Remarks) VALUES (") +
           SqlText(a.date) + QLatin1Char(',') + SqlText(a.room) + QLatin1Char(',') + SqlNText(a.property) +
           QLatin1Char(',') + SqlText(a.floor) + QLatin1Char(',') + SqlNText(a.attendant) + QLatin1Char(',') +
           SqlText(a.pager) + QLatin1Char(',') + SqlNText(a.remarks) + QLatin1Char(')');
}

QStringList Unassign(const QStringList& ids)
{
    // Rooms listed free bring an empty id, which would make no valid condition. From "7", "" and "
    // 9 " only 7 and 9 go on to the delete.
    QStringList real;
    for (const QString& id : ids)
        if (!id.trimmed().isEmpty())
            real << id.trimmed();
    return Module_Common::BatchedDeleteStatements(QStringLiteral("delete from tbAssignRoom where "),
                                                  QStringLiteral("id"), real, 10);
}

} // namespace AssignRoomStatements
