#pragma once
// The statements of the housekeeping and front-office windows, as plain functions: the duty
// rosters (both editors), the roster staff list, the linen and material catalogues and usage
// views, lost and found and the front desk's room list. No window.
//
// Every value a window takes from the operator or from a list goes in through the quoting
// helpers (Module_Common::SqlText, SqlNText, SqlNumber); dates are written as the texts the
// roster and usage statements always used, whatever the database.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace Housekeeping {

// ---- duty rosters ---------------------------------------------------------------------------

// The work date as the roster statements write it: D ("yyyy-MM-dd 00:00:00.000") and D0
// ("yyyy-MM-dd 00:00:00").
QString RosterDateD(const QDate& day);
QString RosterDateD0(const QDate& day);

// The condition that column holds (in) or does not hold one of the rooms, each compared as the key
// compares (trimmed and without letter case): "upper(ltrim(rtrim(col))) IN (upper(N'101'),...)";
// "" for no room.
QString RoomKeyIn(const QString& column, const QStringList& rooms, bool in);

enum class RosterMode { RA, Supervisor };

// The staff codes of the mode (v1): the distinct RA of tbDutyRosterRA with the mode's flag,
// of one property unless property is "*".
QString RosterStaffSql(RosterMode mode, const QString& property);
// The attendants of a property ("*" = every property) with their names in the paging
// directory, group pagers left out (v2).
QString RosterStaffByNameSql(const QString& property);
// The code of a v2 staff entry "name || code": the trimmed text after the first "||"; without
// "||", the trimmed text from the second character on.
QString StaffCodeOfEntry(const QString& entry);

// The rooms already taken on the date: v1 "RA" and v2 any roster row (a room is on one list a
// day, whichever window made it); v1 "Supervisor" the rows that have a supervisor.
QString TakenRoomsSql(const QDate& day, bool supervisedOnly);
// The room list of v1. blockPosition: the property's position (1..), 0 for "*", -1 when no
// entry is chosen.
QString RoomListSql(RosterMode mode, const QDate& day, const QStringList& taken, int blockPosition);
// The room list of v2; block "" = every property.
QString RoomListSql2(const QStringList& taken, const QString& block);
// The attendant's (or supervisor's) list of the date. RA mode leaves out started rooms.
QString AssignedListSql(RosterMode mode, const QDate& day, const QString& staff);
// v2: the rows whose supervisor is the attendant's code, started or not.
QString AssignedListSql2(const QDate& day, const QString& code);
// v2: the rooms of that list that the attendant has started.
QString StartedRoomsSql2(const QDate& day, const QString& code);

// One row of an edited list.
struct RosterRow {
    QString room;
    QString staff;  // v2: the row's attendant code
    QString active; // v2
    QString remark; // v2
    bool operator==(const RosterRow&) const = default;
};

// The most rows one save writes: priorities are 16-bit numbers, ten apart.
constexpr int MaxRosterRows = 3275;

// v1: the rooms of the attendant's roster of the date that the attendant has started.
QString StartedRoomsSql(const QDate& day, const QString& maid);

// The statements of a v1 save, run as one transaction. RA mode: the attendant's rows of the
// date that are not started are deleted and the list inserted with priorities 10, 20, ...;
// a started row stays as it is (a listed started room only gets its new priority).
// storedRows: the list's rows as RosterListRowsSql reads them (checked unchanged in the Save): a
// room written again keeps the supervisor, active and remark it has there, which another list
// (the second roster form's) gave it; the window shows none of them.
// Supervisor mode: each room's supervisor is set.
QStringList RosterSaveStatements(RosterMode mode, const QDate& day, const QString& staff,
                                 const QList<RosterRow>& rows, const QStringList& startedRooms = {},
                                 const QStringList& storedRows = {});
// The statements of a v2 save: the code's unstarted rows of the date are deleted (by the
// supervisor column the list is read by); every listed room is inserted with maid = the row's
// attendant and supervisor = the code of the list saved (so a row whose maid is another
// attendant stays on this list), except the started ones, whose priority, active and remark are
// updated in place so their in-time stays.
QStringList RosterSaveStatements2(const QDate& day, const QString& code, const QList<RosterRow>& rows,
                                  const QStringList& startedRooms);
// The stored rows a Save replaces, read as the list loads and again inside the Save (another
// station may have saved the same list meanwhile): room, maid, supervisor, whether it is started,
// active and remark, in priority order. v1 RA mode: the attendant's rows of the date; Supervisor mode:
// the supervisor's; v2 (secondList): the rows whose supervisor is the code.
QString RosterListRowsSql(RosterMode mode, bool secondList, const QDate& day, const QString& staff);
// The rows of the date that hold one of the rooms on another list than the one saved (room, maid,
// supervisor): a room is on one list a day, whichever window made it. Supervisor mode: the rooms
// another supervisor has. "" for no room.
QString RosterRoomsElsewhereSql(RosterMode mode, bool secondList, const QDate& day, const QString& staff,
                                const QStringList& rooms);
// v1 "<- Del" in Supervisor mode: the room's supervisor emptied.
QString ReleaseSupervisorSql(const QDate& day, const QString& room);
// The roster row alone of the room (as stored) on the supervisor's list of the date: room, maid,
// priority. What "<- Del" checks: the guest a room shows comes from Room and does not decide a
// release (two Room rows of one number in other letter case show the roster row twice).
QString SupervisedRosterRowSql(const QDate& day, const QString& staff, const QString& room);

// ---- roster staff list ----------------------------------------------------------------------

QString PropertiesByNameSql();                       // BlockDesc by name
QString PropertiesByBlockSql();                      // nBlock, BlockDesc in nBlock order
QString PagersOfPropertySql(const QString& property); // sPagerNo of one property
QString AllPagersSql();
QString RaListSql();
QString RaInsertSql(const QString& property, const QString& ra, const QString& supervisorText);
// lblItem's text as the key; "" gives no statement (nothing to update).
QString RaUpdateSql(const QString& id, const QString& supervisorText);
// One listed row by its ID, with the list's columns (to check that it is still as listed).
QString RaRowSql(const QString& id);

// ---- linen and material catalogues ----------------------------------------------------------

enum class ItemKind { Linen, Material };
QString ItemTable(ItemKind kind);
QString ItemListSql(ItemKind kind);
QString ItemInsertSql(ItemKind kind, const QString& description);
// "" when id is empty (no row was clicked).
QString ItemUpdateSql(ItemKind kind, const QString& description, const QString& id);
// One listed row by its itemId, with the list's columns.
QString ItemRowSql(ItemKind kind, const QString& id);
QString ItemPrintKey(ItemKind kind);

// ---- usage views ----------------------------------------------------------------------------

// "yyyy-MM-dd HH:mm:ss" of a date and a time.
QString UsageMoment(const QDate& day, const QTime& time);
// Linen: position 0 = "*"; any other (including -1) limits to Room.BlockNo = position.
QString LinenUsageSql(const QString& start, const QString& end, int propertyPosition);
QString MaterialUsageSql(const QString& start, const QString& end);

struct UsageButton {
    const char* button;
    const char* caption;
    const char* key;
};
// The six report buttons of each view, in the order of the view's buttons Command2..Command7.
QList<UsageButton> UsageButtons(ItemKind kind);

// ---- lost and found -------------------------------------------------------------------------

QString LostListSql(const QDate& start, const QDate& end);
QString LostFindSql(const QDate& start, const QDate& end, const QString& searchText);
QString LostPhotoRowsSql(qint32 lostId);
QString LostClaimSql(qint32 lostId, const QString& userId, const QDateTime& now);
// The item alone, with the columns of the list it was shown in (found: LostFindSql's, otherwise
// LostListSql's): what a claim checks is still as the list showed it.
QString LostRowSql(qint32 lostId, bool found);

// ---- front desk -----------------------------------------------------------------------------

QString FrontDeskRoomsSql();
QString FrontDeskPagersSql();
// A check-out job by its natural key, the job number the counter gave it (no other job has
// it): its room and runner (sRoomNo, sAssignToUser) when it is stored, no row otherwise.
QString CheckOutJobSql(qint32 jobNo);
// A room entry: "room - guest".
QString FrontDeskEntry(const QString& room, const QString& guest);
// The room of an entry (trimmed text before the first "-") and its guest (trimmed text after).
QString FrontDeskRoomOf(const QString& entry);
QString FrontDeskGuestOf(const QString& entry);

} // namespace Housekeeping
