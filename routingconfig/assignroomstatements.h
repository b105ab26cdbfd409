#pragma once
// The statements of the room attendant assignment editor (frmAssignRoom: tbAssignRA, the
// attendants; tbAssignRoom, the rooms assigned to them), built as plain text so they can be
// checked without a window. Every text value is quote-doubled into its literal (N'…' where a
// name or a remark may hold any character); ids are written as numbers.
#include <QString>
#include <QStringList>

namespace AssignRoomStatements {

struct Attendant {
    QString property;
    QString floor;
    QString name;
    QString pager;
    QString remarks;
};

struct Assignment {
    QString date; // as shown: dd/mm/yyyy
    QString room;
    QString property;
    QString floor;
    QString attendant;
    QString pager;
    QString remarks;
};

// nBlock, BlockDesc by nBlock.
QString PropertiesSql();
// id, Property, Floor, RAName, sPagerNo, Remarks of the property's attendants ("" = all), by name.
QString StaffListSql(const QString& property);
// One attendant by id, with the list's columns (to check that the row is still as listed).
QString StaffRowSql(const QString& id);
// The guest rooms of the property at position blockPosition (1-based; "" = every property) with
// their assignments: Date, RoomNo, Property, Floor, AssignTo, sPagerNo, Remarks, the assigned
// attendant's Floor and sPagerNo, and the assignment's id; by room.
QString RoomListSql(const QString& blockPosition);
// The check that a listed room is still as listed: its assignment alone (by its id; Date,
// Property, Floor, AssignTo, sPagerNo, Remarks, id), and the assignments of a room (by its number
// as stored; Date, Room and the same), none for a room listed free. The room and the attendant's
// own row the list joins do not decide it: two Room rows or attendants of one name in other letter
// case list one assignment twice.
QString AssignmentRowSql(const QString& id);
QString RoomRowSql(const QString& room);
// The directory's pagers of a property ("*" or "" = every property).
QString PagersSql(const QString& property);
// The attendants' names of a property ("*" or "" = every property).
QString AttendantNamesSql(const QString& property);
// Floor and pager of the attendant of that name, compared as the attendants' key compares (trimmed,
// letter case aside), in the order stored.
QString AttendantSql(const QString& name);

QString StaffInsert(const Attendant& a);
QString StaffUpdate(const Attendant& a, const QString& id);
// 11 ids a statement.
QStringList StaffDelete(const QStringList& ids);

// A room already assigned: its floor, attendant and pager change.
QString AssignUpdate(const QString& id, const QString& floor, const QString& attendant, const QString& pager);
QString AssignInsert(const Assignment& a);
// 10 ids a statement; an empty id (a room without an assignment) is skipped.
QStringList Unassign(const QStringList& ids);

} // namespace AssignRoomStatements
