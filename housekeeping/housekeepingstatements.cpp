/*
 * Builds the SQL text behind the housekeeping screens: duty rosters, the roster staff list, linen
 * and material items with their usage, lost and found, and the front-desk lists. The functions
 * hand back text, or an ordered list of statements, for the caller to run, and keep no state
 * between calls. Rosters make a round trip: rows read with RosterListRowsSql and rooms read with
 * the StartedRooms queries go back into the save functions, which decide from them what to delete,
 * update or insert. Rooms and staff codes in the roster conditions are mostly compared as trimmed,
 * caseless keys. An empty string in place of a statement or condition means there is nothing to
 * run or add.
 */
#include "housekeeping/housekeepingstatements.h"

#include "foundation/editorstatements.h"
#include "foundation/keymeaning.h"
#include "foundation/textutil.h"

namespace Housekeeping {

using Module_Common::SqlNText;
using Module_Common::SqlNumber;
using Module_Common::SqlText;

// ---- duty rosters ---------------------------------------------------------------------------

QString RosterDateD(const QDate& day)
{
    // 5 March 2024 gives "2024-03-05 00:00:00.000". An invalid date formats as an empty string and
    // would leave only the time part, so callers must pass a valid day.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
}

// The same midnight as RosterDateD without the milliseconds; it is used where rooms are listed or
// looked up as taken, while the assigned lists and the saves use the longer form.
QString RosterDateD0(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

namespace {
// The room lists' order: by the room as the key compares. A room list leaves out the rooms already
// taken (RoomKeyIn); in the key's order the database reads each row's key from the key index it
// walks (the roster's by the day and room, the rooms' by the room) instead of working it out for
// the list and sorting the rows after. Rows of one key are one room: no order among them is kept.
QString RoomKeyOrder(const QString& column)
{
    return QStringLiteral(" order by upper(ltrim(rtrim(") + column + QStringLiteral(")))");
}
} // namespace

// Builds "column IN (...)" or "column NOT IN (...)" with both sides folded to the key's form.
// Surrounding blanks of each value are cut here, but the upper-casing is left to the database on
// both sides, so the same case rules apply to the column and to the value.
QString RoomKeyIn(const QString& column, const QStringList& rooms, bool in)
{
    // SQL does not accept an empty "IN ()", so no rooms gives no condition. Callers must test for
    // this before adding an AND. For NOT IN it means that nothing is left out; for IN it means
    // that nothing can match.
    if (rooms.isEmpty())
        return QString();
    QStringList keys;
    keys.reserve(rooms.size());
    for (const QString& r : rooms)
        keys << QStringLiteral("upper(") + SqlNText(r.trimmed()) + QLatin1Char(')');
    return QStringLiteral("upper(ltrim(rtrim(") + column + QStringLiteral("))) ") +
           (in ? QStringLiteral("IN (") : QStringLiteral("NOT IN (")) + keys.join(QLatin1Char(',')) +
           QLatin1Char(')');
}

namespace {

// A roster row's room, attendant or supervisor compared with a value as the key compares
// (trimmed and without letter case), and its negation.
QString RosterKeyIs(const QString& column, const QString& value)
{
    return Module_Common::KeyConditionSql({{column, value}});
}
// In SQL the negation of a comparison with null is not true, so rows whose column is null are not
// matched by this. A caller that wants them has to add its own "is null" test, as
// RosterRoomsElsewhereSql does for the second list.
QString RosterKeyIsNot(const QString& column, const QString& value)
{
    return QStringLiteral("NOT (") + RosterKeyIs(column, value) + QLatin1Char(')');
}

// The roster's rooms joined to the rooms' rows (their guests) by the room as the key compares.
const QString kRosterRoomJoin =
    QStringLiteral("upper(ltrim(rtrim(roomnumber))) = upper(ltrim(rtrim(roomno)))");

} // namespace

QString RosterStaffSql(RosterMode mode, const QString& property)
{
    // Attendants are the rows with bSupervisor 0 and supervisors those with 1. A property of "*"
    // drops the property filter; since the same code may then turn up under several properties,
    // distinct keeps it to one line.
    const QString flag = mode == RosterMode::RA ? QStringLiteral("0") : QStringLiteral("1");
    if (property.trimmed() == QLatin1String("*"))
        return QStringLiteral("select distinct RA from tbDutyRosterRA where bSupervisor=") + flag +
               QStringLiteral(" order by RA");
    return QStringLiteral("select distinct RA from tbDutyRosterRA where Property=") + SqlText(property.trimmed()) +
           QStringLiteral(" And bSupervisor=") + flag + QStringLiteral(" order by RA");
}

QString RosterStaffByNameSql(const QString& property)
{
    // The roster's staff code is the attendant's pager: the entry is found by it as the key
    // compares, whatever its calling number.
    const QString head = QStringLiteral(
        "select tbPagingGroup.sPagingName,tbDutyRosterRA.RA from tbDutyRosterRA INNER JOIN tbPagingGroup on "
        "upper(ltrim(rtrim(tbPagingGroup.sPagerNo)))=upper(ltrim(rtrim(tbDutyRosterRA.RA))) where ");
    // Leaves out pager numbers that end in "Grp". For "HK1Grp" the length is 6, so the three
    // characters from position 4 are "Grp" and the row is dropped. The text already ends with the
    // order by, so it has to stay the last piece of the statement.
    const QString notGroup = QStringLiteral(
        "(SUBSTRING(tbPagingGroup.sPagerNo, LEN(tbPagingGroup.sPagerNo) - 2, 3) <> 'Grp') order by "
        "tbPagingGroup.sPagingName");
    if (property.trimmed() == QLatin1String("*"))
        return head + notGroup;
    return head + QStringLiteral("tbDutyRosterRA.Property=") + SqlText(property.trimmed()) + QStringLiteral(" AND ") +
           notGroup;
}

// Takes the staff code out of a list entry. With a "||" the code is what follows the first one:
// "Ann||RA5" has it at 3, and the text from 5 on is "RA5". Without one the first character is
// dropped and the rest is the code, so a bare code passed in would lose its first character.
QString StaffCodeOfEntry(const QString& entry)
{
    const qsizetype at = entry.indexOf(QStringLiteral("||"));
    if (at < 0)
        return entry.mid(1).trimmed();
    return entry.mid(at + 2).trimmed();
}

QString TakenRoomsSql(const QDate& day, bool supervisedOnly)
{
    QString sql = QStringLiteral("select roomnumber from tbDutyRoster where workDate =") + SqlText(RosterDateD0(day));
    // The comparison with '' also drops rows whose supervisor is null, so both ways of having no
    // supervisor count as not taken.
    if (supervisedOnly)
        sql += QStringLiteral(" AND (supervisor <>'') ");
    return sql;
}

// The two modes read from different tables. A supervisor chooses among the rooms already on the
// day's roster, and blockPosition is not used; an attendant's list is drawn from Room itself, and
// there the day is not used. In both, the rooms in taken are left out.
QString RoomListSql(RosterMode mode, const QDate& day, const QStringList& taken, int blockPosition)
{
    // The outer join keeps a rostered room that has no row in Room; its guest and check-out time
    // then come back null.
    if (mode == RosterMode::Supervisor) {
        QString sql = QStringLiteral("select RoomNumber,Guestname,maid,CheckOutTime from tbDutyRoster LEFT OUTER JOIN "
                                     "Room ON ") +
                      kRosterRoomJoin + QStringLiteral(" where ");
        // Here the room condition comes before the date, so its AND follows it; in the attendant's
        // query below a condition already stands in front, so the AND leads. Either way an empty
        // list must leave no stray AND behind.
        const QString list = RoomKeyIn(QStringLiteral("RoomNumber"), taken, false);
        if (!list.isEmpty())
            sql += list + QStringLiteral(" AND ");
        return sql + QStringLiteral("workDate=") + SqlText(RosterDateD0(day)) + RoomKeyOrder(QStringLiteral("RoomNumber"));
    }
    QString sql =
        QStringLiteral("select Roomno,Guestname,BlockNo,CheckOutTime from Room where GroupId<>'CommonArea'");
    const QString list = RoomKeyIn(QStringLiteral("Roomno"), taken, false);
    if (!list.isEmpty())
        sql += QStringLiteral(" AND ") + list + QLatin1Char(' ');
    // Position 0 stands for no block filter. Other positions are compared with BlockNo as text, so
    // 3 is sent as a quoted value.
    if (blockPosition != 0)
        sql += QStringLiteral(" AND BlockNo=") + SqlText(QString::number(blockPosition));
    return sql + RoomKeyOrder(QStringLiteral("Roomno"));
}

// The attendant's room list again, but with the block given as text, where an empty block means no
// filter, and without the check-out time.
QString RoomListSql2(const QStringList& taken, const QString& block)
{
    const QString list = RoomKeyIn(QStringLiteral("Roomno"), taken, false);
    QString sql = QStringLiteral("select Roomno,Guestname,BlockNo from Room where GroupId<>'CommonArea'");
    if (!list.isEmpty())
        sql += QStringLiteral(" AND ") + list;
    if (!block.isEmpty())
        sql += QStringLiteral(" AND Blockno=") + SqlText(block.trimmed());
    return sql + RoomKeyOrder(QStringLiteral("Roomno"));
}

namespace {
// Ends right after "workDate =", so a quoted date must be the next thing added. It is built from
// kRosterRoomJoin when the program starts; constants of one source file are initialised from top
// to bottom, so it must stay below that one.
const QString kAssignedList = QStringLiteral("select roomnumber,Guestname,maid,priority from tbDutyRoster left outer "
                                             "join room on ") +
                              kRosterRoomJoin + QStringLiteral("  where workDate =");
} // namespace

QString AssignedListSql(RosterMode mode, const QDate& day, const QString& staff)
{
    QString sql = kAssignedList + SqlText(RosterDateD(day));
    // An attendant's list holds only the rooms not yet begun (maidInTime null); StartedRoomsSql
    // returns the others, so together they cover the attendant's day without overlap. A
    // supervisor's list has no such test and shows begun rooms too.
    if (mode == RosterMode::RA)
        sql += QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("maid"), staff) +
               QStringLiteral(" and maidInTime is null");
    else
        sql += QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("supervisor"), staff);
    return sql + QStringLiteral(" order by priority,roomnumber");
}

// The second list is keyed by the supervisor column and also brings active and remark, which
// RosterSaveStatements2 writes back. Begun rooms are included.
QString AssignedListSql2(const QDate& day, const QString& code)
{
    return QStringLiteral("select roomnumber,Guestname,maid,priority,active,remark from tbDutyRoster left outer join "
                          "room on ") +
           kRosterRoomJoin + QStringLiteral("  where workDate =") + SqlText(RosterDateD(day)) +
           QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("supervisor"), code) +
           QStringLiteral(" order by priority,roomnumber");
}

QString StartedRoomsSql(const QDate& day, const QString& maid)
{
    return QStringLiteral("select roomNumber from tbDutyRoster where workDate=") + SqlText(RosterDateD(day)) +
           QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("maid"), maid) +
           QStringLiteral(" AND maidInTime is not null");
}

QString StartedRoomsSql2(const QDate& day, const QString& code)
{
    return QStringLiteral("select roomNumber from tbDutyRoster where workDate=") + SqlText(RosterDateD(day)) +
           QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("supervisor"), code) +
           QStringLiteral(" AND maidInTime is not null");
}

namespace {

// Compares with SameKey and not with ==, because the stored room may differ in form from the one
// on the screen and still be the same key. A miss here would turn a begun room's update into an
// insert, giving the room another row for the day.
bool Started(const QStringList& startedRooms, const QString& room)
{
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    for (const QString& s : startedRooms)
        if (Module_Common::SameKey(s, room, meaning))
            return true;
    return false;
}

// The fields of RosterListRowsSql's rows.
enum StoredField { StoredRoom = 0, StoredSupervisor = 2, StoredActive = 4, StoredRemark = 5 };

// The stored row of the room among RosterListRowsSql's rows; none when the room has none.
QStringList StoredRow(const QStringList& storedRows, const QString& room)
{
    // The first row with the same key wins. An empty result stands for no stored row, and the
    // caller tests for just that. A row with too few fields reads as empty text, since value()
    // does not fail past the end.
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    for (const QString& row : storedRows) {
        const QStringList fields = Module_Common::FieldsOf(row);
        if (Module_Common::SameKey(fields.value(StoredRoom), room, meaning))
            return fields;
    }
    return {};
}

} // namespace

// Returns the statements that store one person's list for a day, to be run in the order given. In
// supervisor mode the rows exist already and are only stamped with the supervisor, so startedRooms
// and storedRows are not used; a room taken off that list is not touched here, and
// ReleaseSupervisorSql is the statement that blanks it.
QStringList RosterSaveStatements(RosterMode mode, const QDate& day, const QString& staff,
                                 const QList<RosterRow>& rows, const QStringList& startedRooms,
                                 const QStringList& storedRows)
{
    const QString d = SqlText(RosterDateD(day));
    QStringList out;
    if (mode == RosterMode::Supervisor) {
        for (const RosterRow& r : rows)
            out << QStringLiteral("Update tbDutyRoster set supervisor = ") + SqlText(staff) + QStringLiteral(" where ") +
                       RosterKeyIs(QStringLiteral("roomNumber"), r.room) + QStringLiteral(" AND workDate=") + d;
        return out;
    }
    // Clears the attendant's rooms that are not begun so that the list can be written anew. Begun
    // rows are spared, since they hold the maidInTime that an insert would not restore. This must
    // run before the inserts, whose rows carry no maidInTime and would be deleted as well.
    out << QStringLiteral("Delete tbDutyRoster where workdate=") + d + QStringLiteral(" AND ") +
               RosterKeyIs(QStringLiteral("maid"), staff) + QStringLiteral(" AND maidInTime is null");
    int i = 0;
    for (const RosterRow& r : rows) {
        // Priorities follow the order of the list in steps of ten: the first row gets 10, the
        // second 20, the third 30. The count also goes up for begun rooms, so both kinds share one
        // sequence.
        const QString p = QString::number(10 * ++i);
        // A begun room kept its row through the delete, so only its priority changes. A room not
        // begun is inserted; if it had a stored row, its supervisor, active and remark are carried
        // over from there, because the delete has just removed them. A room new to the list starts
        // with an empty supervisor.
        if (Started(startedRooms, r.room))
            out << QStringLiteral("Update tbDutyRoster set priority=") + p + QStringLiteral(" where workDate=") + d +
                       QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("maid"), staff) + QStringLiteral(" AND ") +
                       RosterKeyIs(QStringLiteral("roomNumber"), r.room) + QStringLiteral(" AND maidInTime is not null");
        else if (const QStringList stored = StoredRow(storedRows, r.room); !stored.isEmpty())
            out << QStringLiteral("Insert into tbDutyRoster(roomNumber,status,maid,supervisor,workDate,priority,active,"
                                  "remark) VALUES (") +
                       SqlText(r.room) + QStringLiteral(",'2',") + SqlText(staff) + QLatin1Char(',') +
                       SqlText(stored.value(StoredSupervisor)) + QLatin1Char(',') + d + QLatin1Char(',') + p +
                       QLatin1Char(',') + SqlText(stored.value(StoredActive)) + QLatin1Char(',') +
                       SqlText(stored.value(StoredRemark)) + QLatin1Char(')');
        else
            out << QStringLiteral("Insert into tbDutyRoster(roomNumber,status,maid,supervisor,workDate,priority) "
                                  "VALUES (") +
                       SqlText(r.room) + QStringLiteral(",'2',") + SqlText(staff) + QStringLiteral(",'',") + d +
                       QLatin1Char(',') + p + QLatin1Char(')');
    }
    return out;
}

// The same delete-and-rewrite as the attendant's save, but owned by the supervisor code, with the
// attendant taken from each row. No stored rows are needed, because active and remark come from
// the rows themselves.
QStringList RosterSaveStatements2(const QDate& day, const QString& code, const QList<RosterRow>& rows,
                                  const QStringList& startedRooms)
{
    const QString d = SqlText(RosterDateD(day));
    QStringList out;
    out << QStringLiteral("Delete tbDutyRoster where workdate=") + d + QStringLiteral(" AND ") +
               RosterKeyIs(QStringLiteral("supervisor"), code) + QStringLiteral(" AND maidInTime is null");
    int i = 0;
    for (const RosterRow& r : rows) {
        const QString p = QString::number(10 * ++i);
        // The update of a begun room leaves its maid as stored, even when the row on the screen
        // names another.
        if (Started(startedRooms, r.room))
            out << QStringLiteral("Update tbDutyRoster set priority=") + p + QStringLiteral(",active=") +
                       SqlText(r.active) + QStringLiteral(",remark=") + SqlText(r.remark) +
                       QStringLiteral(" where workDate=") + d + QStringLiteral(" AND ") +
                       RosterKeyIs(QStringLiteral("supervisor"), code) + QStringLiteral(" AND ") +
                       RosterKeyIs(QStringLiteral("roomNumber"), r.room) + QStringLiteral(" AND maidInTime is not null");
        else
            out << QStringLiteral(
                       "Insert into tbDutyRoster(roomNumber,status,maid,supervisor,workDate,priority,active,"
                       "remark) VALUES (") +
                       SqlText(r.room) + QStringLiteral(",'2',") + SqlText(r.staff) + QLatin1Char(',') +
                       SqlText(code) + QLatin1Char(',') + d + QLatin1Char(',') + p + QLatin1Char(',') +
                       SqlText(r.active) + QLatin1Char(',') + SqlText(r.remark) + QLatin1Char(')');
    }
    return out;
}

// Reads the rows as they are stored now. The column order is a contract with StoredField: room 0,
// supervisor 2, active 4, remark 5, with the attendant at 1 and a 0 or 1 for begun at 3. Moving a
// column here means changing that enum too.
QString RosterListRowsSql(RosterMode mode, bool secondList, const QDate& day, const QString& staff)
{
    // Only the first list in attendant mode belongs to a maid; the second list belongs to a
    // supervisor whatever the mode says.
    const QString column = (secondList || mode == RosterMode::Supervisor) ? QStringLiteral("supervisor")
                                                                          : QStringLiteral("maid");
    // The order stands for the priorities: a room added at the top renumbers the others.
    return QStringLiteral(
               "select roomNumber,maid,supervisor,case when maidInTime is null then 0 else 1 end,active,"
               "remark from tbDutyRoster where workDate=") +
           SqlText(RosterDateD(day)) + QStringLiteral(" AND ") + RosterKeyIs(column, staff) +
           QStringLiteral(" order by priority,roomNumber,maid");
}

// Finds which of the given rooms stand under somebody else on that day. With no rooms there is no
// question to ask, and the empty string tells the caller not to run anything.
QString RosterRoomsElsewhereSql(RosterMode mode, bool secondList, const QDate& day, const QString& staff,
                                const QStringList& rooms)
{
    const QString list = RoomKeyIn(QStringLiteral("roomNumber"), rooms, true);
    if (list.isEmpty())
        return QString();
    QString sql = QStringLiteral("select roomNumber,maid,supervisor from tbDutyRoster where workDate=") +
                  SqlText(RosterDateD(day)) + QStringLiteral(" AND ") + list;
    // What counts as somebody else differs. For the second list a row with no supervisor counts as
    // well, null or blank, since its save inserts rows of its own. In supervisor mode such a row
    // is free to be stamped, so only a filled, different supervisor counts. Otherwise a different
    // attendant does.
    if (secondList)
        sql += QStringLiteral(" AND (supervisor is null OR ") + RosterKeyIsNot(QStringLiteral("supervisor"), staff) +
               QLatin1Char(')');
    else if (mode == RosterMode::Supervisor)
        sql += QStringLiteral(" AND ltrim(rtrim(supervisor))<>'' AND ") +
               RosterKeyIsNot(QStringLiteral("supervisor"), staff);
    else
        sql += QStringLiteral(" AND ") + RosterKeyIsNot(QStringLiteral("maid"), staff);
    return sql + QStringLiteral(" order by roomNumber,maid");
}

// Goes by room and day alone, so it clears the supervisor whoever it was. It writes '' and not
// null, which TakenRoomsSql treats as unsupervised.
QString ReleaseSupervisorSql(const QDate& day, const QString& room)
{
    return QStringLiteral("Update tbDutyRoster set supervisor = '' where ") +
           RosterKeyIs(QStringLiteral("roomNumber"), room) + QStringLiteral(" AND workDate=") +
           SqlText(RosterDateD(day));
}

// Returns a row only while the room is still under this supervisor on that day; no row means that
// it is not.
QString SupervisedRosterRowSql(const QDate& day, const QString& staff, const QString& room)
{
    return QStringLiteral("select roomnumber,maid,priority from tbDutyRoster where workDate =") +
           SqlText(RosterDateD(day)) + QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("supervisor"), staff) +
           QStringLiteral(" AND ") + RosterKeyIs(QStringLiteral("roomnumber"), room);
}

// ---- roster staff list ----------------------------------------------------------------------

QString PropertiesByNameSql() { return QStringLiteral("select BlockDesc from BlockNo order by BlockDesc"); }
QString PropertiesByBlockSql() { return QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"); }

QString PagersOfPropertySql(const QString& property)
{
    return QStringLiteral("select sPagerNo from tbPagingGroup where sProperty=") + SqlText(property) +
           QStringLiteral(" order by sPagerNo");
}

QString AllPagersSql() { return QStringLiteral("select sPagerNo from tbPagingGroup order by sPagerNo"); }
QString RaListSql() { return QStringLiteral("Select * from tbDutyRosterRA order by property,RA"); }

// Only the exact text "True" stores 1; anything else, "true" and "1" included, stores 0.
// RaUpdateSql reads the text in the same way.
QString RaInsertSql(const QString& property, const QString& ra, const QString& supervisorText)
{
    return QStringLiteral("Insert into tbDutyRosterRA (Property,RA,bSupervisor) VALUES (") +
           SqlNText(property.trimmed()) + QLatin1Char(',') + SqlText(ra.trimmed()) + QLatin1Char(',') +
           (supervisorText == QLatin1String("True") ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(')');
}

QString RaUpdateSql(const QString& id, const QString& supervisorText)
{
    // Without an id the condition would have no value to compare with, so no statement is made and
    // the caller must check for the empty string. ItemUpdateSql keeps the same rule.
    if (id.trimmed().isEmpty())
        return QString();
    return QStringLiteral("Update tbDutyRosterRA Set bSupervisor = ") +
           (supervisorText == QLatin1String("True") ? QStringLiteral("1") : QStringLiteral("0")) +
           QStringLiteral(" where ID = ") + SqlNumber(id.trimmed());
}

QString RaRowSql(const QString& id)
{
    return Module_Common::RowByKeySql(QStringLiteral("Select * from tbDutyRosterRA"), QStringLiteral("ID"), id);
}

// ---- linen and material catalogues ----------------------------------------------------------

QString ItemTable(ItemKind kind)
{
    return kind == ItemKind::Linen ? QStringLiteral("tbLinenItem") : QStringLiteral("tbMaterialItem");
}

// ItemRowSql uses this text as the head of its single-row query, so a where or order by added here
// would end up in that query too.
QString ItemListSql(ItemKind kind) { return QStringLiteral("Select * from ") + ItemTable(kind); }

QString ItemInsertSql(ItemKind kind, const QString& description)
{
    return QStringLiteral("Insert into ") + ItemTable(kind) + QStringLiteral(" (itemDesc) VALUES (") +
           SqlNText(description.trimmed()) + QLatin1Char(')');
}

QString ItemUpdateSql(ItemKind kind, const QString& description, const QString& id)
{
    if (id.trimmed().isEmpty())
        return QString();
    return QStringLiteral("Update ") + ItemTable(kind) + QStringLiteral(" Set itemDesc = ") + SqlNText(description) +
           QStringLiteral(" where itemId = ") + SqlNumber(id.trimmed());
}

QString ItemRowSql(ItemKind kind, const QString& id)
{
    return Module_Common::RowByKeySql(ItemListSql(kind), QStringLiteral("itemId"), id);
}

QString ItemPrintKey(ItemKind kind)
{
    return kind == ItemKind::Linen ? QStringLiteral("PrintLinenItem") : QStringLiteral("PrintMaterialItem");
}

// ---- usage views ----------------------------------------------------------------------------

QString UsageMoment(const QDate& day, const QTime& time)
{
    // Uses the 24-hour clock: half past two in the afternoon on 5 March 2024 gives "2024-03-05
    // 14:30:00". The usage queries take their start and end as text.
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString LinenUsageSql(const QString& start, const QString& end, int propertyPosition)
{
    // Starts with AND and not with where because it is added straight after a join's ON condition.
    // With inner joins a condition there filters the rows just as a where would, but changing a
    // join to an outer one would stop it from filtering. Between includes both ends.
    const QString range = QStringLiteral(" AND (txnDate Between ") + SqlText(start) + QStringLiteral(" AND ") +
                          SqlText(end) + QStringLiteral(") ");
    // Position 0 covers every property and needs no Room table. Any other position joins Room to
    // learn the block, so usage of a room that has no row in Room drops out.
    if (propertyPosition == 0)
        return QStringLiteral("Select room,itemDesc,qty,txnDate,maid from tbLinen INNER JOIN tbLinenItem ON "
                              "tbLinen.ItemID = tbLinenItem.ItemId") +
               range + QStringLiteral(" order by txndate desc");
    return QStringLiteral("Select room,itemDesc,qty,txnDate,maid from tbLinen INNER JOIN tbLinenItem ON "
                          "tbLinen.ItemID = tbLinenItem.ItemId INNER JOIN Room ON tbLinen.room=Room.Roomno") +
           range + QStringLiteral(" AND Room.BlockNo=") + SqlText(QString::number(propertyPosition)) +
           QStringLiteral(" order by txndate desc");
}

QString MaterialUsageSql(const QString& start, const QString& end)
{
    // There is no property filter here, so the range can stand in a plain where. Usage whose item
    // is missing from the catalogue is left out by the inner join.
    return QStringLiteral("Select nJobID,sItemId,itemDesc,sItemQty,sLastUpdate,postby from tbMaterial INNER JOIN "
                          "tbMaterialItem ON tbMaterial.sItemID = tbMaterialItem.ItemId") +
           QStringLiteral(" where (sLastUpdate Between ") + SqlText(start) + QStringLiteral(" AND ") + SqlText(end) +
           QStringLiteral(") ") + QStringLiteral(" order by sLastUpdate desc");
}

// Pairs each command button with its caption and report name. The same button opens a different
// report for each kind: Command4 is "Items Summary" for linen but "By Items" for material, so a
// button must be looked up under the right kind.
QList<UsageButton> UsageButtons(ItemKind kind)
{
    if (kind == ItemKind::Linen)
        return {{"Command2", "Room Summary", "LinenSummaryByRoom"}, {"Command3", "By Items", "LinenDetailByItem"},
                {"Command4", "Items Summary", "LinenSummaryByItem"}, {"Command5", "RA Summary", "LinenSummaryByRA"},
                {"Command6", "By RA", "LinenDetailByRA"},           {"Command7", "By Rooms", "LinenDetailByRoom"}};
    return {{"Command2", "By JobID", "MaterialDetailByJobID"},    {"Command3", "JobID Summary", "MaterialSummaryByJobID"},
            {"Command4", "By Items", "MaterialDetailByItem"},     {"Command5", "Items Summary", "MaterialSummaryByItem"},
            {"Command6", "By RA", "MaterialDetailByRA"},          {"Command7", "RA Summary", "MaterialSummaryByRA"}};
}

// ---- lost and found -------------------------------------------------------------------------

namespace {

// Covers whole days, from midnight of the first to 23:59:59 of the last, so the same day given
// twice means that one day. It opens with where and must follow the from clause directly; further
// conditions are added with AND.
QString LostRange(const QDate& start, const QDate& end)
{
    return QStringLiteral(" where postdatetime between ") +
           SqlText(start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")) +
           QStringLiteral(" AND ") + SqlText(end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"));
}

// The columns of the list; a search leaves out who updated the item last.
QString LostColumns(bool found)
{
    return QStringLiteral("select LostID,itemdesc,locationId,postdatetime,lastupdate,maid_id,status,numberOfPhoto") +
           (found ? QString() : QStringLiteral(",lastupdate_maid_id")) + QStringLiteral(" from tbLostAndFound");
}

} // namespace

QString LostListSql(const QDate& start, const QDate& end)
{
    return LostColumns(false) + LostRange(start, end) + QStringLiteral(" order by LostID");
}

QString LostFindSql(const QDate& start, const QDate& end, const QString& searchText)
{
    QString sql = LostColumns(true) + LostRange(start, end);
    const QString t = searchText.trimmed();
    // A blank search adds nothing and returns the items of the date range.
    if (!t.isEmpty()) {
        // The pattern's own % and _ are left as the operator typed them (wildcards, as before).
        const QString pattern = SqlNText(QLatin1Char('%') + t + QLatin1Char('%'));
        // The parentheses keep the OR inside the date range; without them a match on the location
        // would come back whatever its date.
        sql += QStringLiteral(" AND (itemdesc LIKE ") + pattern + QStringLiteral(" OR locationid LIKE ") + pattern +
               QLatin1Char(')');
    }
    return sql;
}

// For lost items nJobID holds the LostID. The photo type has to be tested as well, or photos of
// another type under the same number would be returned.
QString LostPhotoRowsSql(qint32 lostId)
{
    return QStringLiteral("select * from tbMobilePhoto where nJobID=") + SqlNumber(lostId) +
           QStringLiteral(" AND nPhotoType='Lost'");
}

// Sets the status to 0 and records who did it and when. Only the LostID is tested, so running it
// again replaces the earlier user and time.
QString LostClaimSql(qint32 lostId, const QString& userId, const QDateTime& now)
{
    return QStringLiteral("Update tbLostAndFound set status=0,lastupdate_maid_id=") + SqlText(userId) +
           QStringLiteral(",lastupdate=") +
           SqlText(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000")) +
           QStringLiteral(" where LostID=") + SqlNumber(lostId);
}

// Reads one item with the same columns as its list: eight after a search, nine in the plain list.
// The flag must match the query that filled the list, or the last column will be missing or left
// over.
QString LostRowSql(qint32 lostId, bool found)
{
    return LostColumns(found) + QStringLiteral(" where LostID=") + SqlNumber(lostId);
}

// ---- front desk -----------------------------------------------------------------------------

QString FrontDeskRoomsSql() { return QStringLiteral("select RoomNo,GuestName,CheckInDate from Room order by RoomNo"); }
QString FrontDeskPagersSql() { return QStringLiteral("select sPagerNo from tbPagingGroup order by sPagingName"); }

// The job code and remark are tested along with the number, so a job of another kind under that
// number does not pass for a check-out. The room is returned and not tested, which leaves
// comparing it to the caller; the assigned user is the second field.
QString CheckOutJobSql(qint32 jobNo)
{
    return QStringLiteral("select sRoomNo, sAssignToUser from tbJobMaster where nJobID = ") + SqlNumber(jobNo) +
           QStringLiteral(" AND sJobCode = '8888' AND sRemarks = 'Check-Out'");
}

QString FrontDeskEntry(const QString& room, const QString& guest)
{
    return room.trimmed() + QStringLiteral(" - ") + guest;
}

QString FrontDeskRoomOf(const QString& entry) { return Module_Common::GetLeftOf(entry, QStringLiteral("-")).trimmed(); }

// Splits at the first dash only, so a dash within the guest's name survives: "1101 - Smith-Jones"
// has its first dash at 5, and the rest from 6 on, trimmed, is "Smith-Jones". An entry without a
// dash has no guest and gives an empty string.
QString FrontDeskGuestOf(const QString& entry)
{
    const qsizetype at = entry.indexOf(QLatin1Char('-'));
    return at < 0 ? QString() : entry.mid(at + 1).trimmed();
}

} // namespace Housekeeping
