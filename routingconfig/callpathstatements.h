#pragma once
// The statements of the call-path and expiry-timer tabs of frmEscalation, built as plain text
// so they can be checked without a window: the room call paths by job type
// (tbRoomEscalationDetail) and by job code (tbRoomEscalationDetailByJob), the batch create and
// batch update of the call paths, and the expiry minutes by job type (tbJobExpireAction) and by
// job code (tbJobExpireByJob).
//
// Every text value is quote-doubled into its literal (Module_Common::SqlText); every id and
// level is written as a number. A change of several statements is returned as a list, which
// the tab runs as one transaction.
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace CallPathStatements {

// A level or a number of minutes as typed: a whole number from -32768 to 32767, blanks around
// allowed, written back without leading zeros ("07" gives "7"); anything else has no value.
std::optional<QString> Level(const QString& typed);

// ---- lookups --------------------------------------------------------------------------------

QString PagersSql();   // the distinct pager numbers of the directory
QString RoomsSql();    // every room number, in order
QString JobTypesSql(); // the distinct job types of tbJobDetail
QString JobCodesSql(); // the distinct job codes of tbJobInput

// ---- room call paths by job type (tbRoomEscalationDetail) -------------------------------------

// The list: room, job type, level, pager, start, end, id; of one room ("" or "*" = every room).
QString ExtensionListSql(const QString& room);
// One row of that list by its id (to check that it is still as listed).
QString ExtensionRowSql(const QString& id);
QString ExtensionDuplicateSql(const QString& room, const QString& jobType, const QString& level);
// A new row always runs all day: "0:00" to "23:59".
QString ExtensionInsert(const QString& room, const QString& jobType, const QString& level,
                        const QString& pager);
QString ExtensionUpdate(const QString& id, const QString& pager, const QString& start, const QString& end);
// One delete per id.
QStringList ExtensionDelete(const QStringList& ids);

// ---- batch create ---------------------------------------------------------------------------

// The room texts of a range typed as its first and last room. Each number from the first to the
// last becomes its decimal text, padded on the left with "0" to the length of the first room's
// text (at most three zeros). A number with more digits than the first room's text keeps its
// own digits. First above last: no room, and ok.
// Refused (false, *why set, no room): a first or last text that is not a whole number of at
// most nine digits, a range of more than `widest` numbers (when widest >= 0; checked before any
// room is made), or a number that would need more than three zeros.
bool RoomRange(const QString& firstTyped, const QString& lastTyped, QStringList& rooms,
               QString* why = nullptr, qint64 widest = -1);
// How many numbers lie from the lowest to the highest room that is a whole number (0: none):
// the widest range a batch can usefully walk.
qint64 RoomSpan(const QSet<QString>& rooms);

struct BatchRow {
    QString jobType;
    QString level; // as Level() wrote it
    QString start;
    QString end;
    QString pager;
};
// The rooms of one batch row's duplicate check: every room that already has a row of the job
// type, level and start time (field 0: sRoom).
QString BatchDuplicatesSql(const BatchRow& row);
// The inserts of a batch: one per room of `rooms` that is a room (in `existingRooms`, each as
// Module_Common::KeyOf gives it) and has no row yet (not in `duplicateRooms`, the same);
// `duplicates` receives the rooms skipped as duplicates, in order.
QStringList BatchCreate(const QStringList& rooms, const BatchRow& row, const QSet<QString>& existingRooms,
                        const QSet<QString>& duplicateRooms, QStringList* duplicates = nullptr);

// Rooms as a box names them: each run of rooms whose numbers follow one another as its first and
// last joined by "-" ("1105-1110"), ", " between runs, in the order given.
QString RoomRuns(const QStringList& rooms);

// ---- batch update ---------------------------------------------------------------------------

// id, room, job type, level, start, end, pager of every row, by room, job type and level.
QString JobUpdateListSql();
QString JobUpdateRowSql(const QString& id);
// One update per ticked id: the pager and the time window.
QStringList BatchUpdate(const QStringList& ids, const QString& pager, const QString& start,
                        const QString& end);

// ---- room call paths by job code (tbRoomEscalationDetailByJob) --------------------------------

// id, room, job code, level, start, end, pager; of one room ("" or "*" = every room).
QString ByJobListSql(const QString& room);
QString ByJobRowSql(const QString& id);
QString ByJobDuplicateSql(const QString& jobCode, const QString& room);
// The level is always 0.
QString ByJobInsert(const QString& room, const QString& jobCode, const QString& start, const QString& end,
                    const QString& pager);
QString ByJobUpdate(const QString& id, const QString& pager);
QStringList ByJobDelete(const QStringList& ids);

// ---- expiry minutes by job type (tbJobExpireAction) --------------------------------------------

// job type, level, minutes, action type, recipient type: every field of a row (the table has no
// key of its own: a job type and level stored twice are two rows told apart by nothing else).
QString ExpireTimingListSql();
// Every field of a row as the list read it ("" for Null), in the list's order.
struct TimingRow {
    QString jobType;
    QString level;
    QString minutes;
    QString actionType;
    QString recipientType;
};
// The rows of a job type and level, with the list's columns: the job type compared trimmed and
// without letter case, as the key columns compare.
QString ExpireTimingRowsOfKeySql(const QString& jobType, const QString& level);
QString ExpireTimingDuplicateSql(const QString& jobType, const QString& level);
// Action type 2, recipient type 1.
QString ExpireTimingInsert(const QString& jobType, const QString& level, const QString& minutes);
// Rows no statement tells apart: equal in every field, the job type compared trimmed and without
// letter case, as the key columns compare.
bool SameTimingRow(const TimingRow& a, const TimingRow& b);
// The Update (minutes) or Delete (none) of the rows chosen (positions in ofKey) among the rows of
// one job type and level as listed (ofKey): each changes the rows chosen alone. A row stored once
// is changed by one statement that finds it by every field; rows equal in every field are all
// deleted, the ones not chosen written back as they were, then the chosen with their new minutes.
// counts: the rows each statement changes.
QStringList ExpireTimingRowsChange(const QList<TimingRow>& ofKey, const QList<int>& chosen,
                                   const std::optional<QString>& minutes, QList<int>* counts);

// ---- expiry minutes by job code (tbJobExpireByJob) ---------------------------------------------

// id, job code, job description, level, minutes; codes of the catalogue only.
QString ExpireByJobListSql();
QString ExpireByJobRowSql(const QString& id);
QString ExpireByJobDuplicateSql(const QString& jobCode, const QString& level);
QString ExpireByJobInsert(const QString& jobCode, const QString& level, const QString& minutes);
QString ExpireByJobUpdate(const QString& id, const QString& minutes);
QStringList ExpireByJobDelete(const QStringList& ids);

} // namespace CallPathStatements
