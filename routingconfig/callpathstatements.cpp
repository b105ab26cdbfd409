/*
 * Builds the SQL text for the call paths of rooms (by job type and by job code) and for the expiry
 * times of jobs, together with the checks and room-range helpers those edits need. Nothing is
 * executed here; callers run the returned statements. Each list has one select constant that its
 * single-row or by-key read uses too, so that a row read again can be compared with what the list
 * showed. Batch creation goes from a typed range through RoomRange and the duplicate query to
 * BatchCreate. Expiry rows by job type are read without an id, so their changes find rows by their
 * whole content.
 */
#include "routingconfig/callpathstatements.h"

#include "foundation/editorstatements.h"
#include "foundation/keymeaning.h"
#include "foundation/textutil.h"

#include <QRegularExpression>

using Module_Common::SqlNumber;
using Module_Common::SqlText;

namespace CallPathStatements {

// Gives the level in its plain form, or nothing when it is no whole number or does not fit a
// signed 16-bit column. "+07" becomes "7", while "40000", "1.5" and "" give nullopt.
std::optional<QString> Level(const QString& typed)
{
    // At most nine digits, so the conversion below cannot overflow and needs no check of its own.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    const QString t = typed.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    const qlonglong v = t.toLongLong();
    if (v < -32768 || v > 32767)
        return std::nullopt;
    return QString::number(v);
}

QString PagersSql()
{
    return QStringLiteral("select distinct sPagerNo from tbPagingGroup order by sPagerNo");
}
QString RoomsSql() { return QStringLiteral("select roomno from room order by roomno"); }
QString JobTypesSql()
{
    return QStringLiteral("select distinct sJobType from tbJobDetail order by sJobType");
}
QString JobCodesSql() { return QStringLiteral("select distinct sJobCode from tbJobInput order by sJobCode"); }

namespace {
// The room is not trimmed here: only exactly "" or "*" means all rooms.
bool EveryRoom(const QString& room) { return room.isEmpty() || room == QLatin1String("*"); }

// A lookup by the key columns: each text compared as the key compares, trimmed and without letter
// case.
QString PathKeyIs(const QList<QPair<QString, QString>>& key) { return Module_Common::KeyConditionSql(key); }

// The lists' selects, each without its order: a row by its key reads as the list showed it.
const QString kExtensionSelect =
    QStringLiteral("select sRoom,sJobType,nlevel,sPagerNo,dtStartTime,dtEndTime,ID from tbRoomEscalationDetail");
// Reads the same table as kExtensionSelect but in another column order, with ID first; code that
// reads columns by position must keep to the select its list used.
const QString kJobUpdateSelect = QStringLiteral(
    "select ID,sRoom,sJobType,nLevel,dtStartTime,dtEndTime,sPagerNo from tbRoomEscalationDetail");
const QString kByJobSelect = QStringLiteral(
    "select ID,sRoom,sJobCode,nlevel,dtStartTime,dtEndTime,sPagerNo from tbRoomEscalationDetailByJob");
// Selects no ID, which is why ExpireTimingRowsChange has to find a row by all its fields.
const QString kExpireTimingSelect = QStringLiteral(
    "select sJobType,nExpireLevel,nExpireTimer,nActionType,nRecipientType from tbJobExpireAction");
// The inner join brings in the job's description and leaves out expiry rows whose code has no
// match in tbJobInput.
const QString kExpireByJobSelect = QStringLiteral(
    "select "
    "tbJobExpireByJob.ID,tbJobExpireByJob.sJobCode,tbJobInput.JobDetail,tbJobExpireByJob.nExpireLevel,"
    "tbJobExpireByJob.nExpireTimer from tbJobExpireByJob INNER JOIN tbJobInput ON "
    "tbJobExpireByJob.sJobCode = "
    "tbJobInput.sJobCode");

// Makes one statement per id, in the order given; the prefix must end where the number belongs. An
// empty list gives no statements.
QStringList PerId(const QString& prefix, const QStringList& ids)
{
    QStringList out;
    for (const QString& id : ids)
        out << prefix + SqlNumber(id);
    return out;
}
} // namespace

// ---- by job type ------------------------------------------------------------------------------

QString ExtensionListSql(const QString& room)
{
    const QString& select = kExtensionSelect;
    if (EveryRoom(room))
        return select + QStringLiteral(" order by sRoom,sJobType,nlevel,dtStartTime");
    // With one room chosen, sRoom is the same in all rows and drops out of the order.
    return select + QStringLiteral(" where ") + PathKeyIs({{QStringLiteral("sRoom"), room}}) +
           QStringLiteral(" order by sJobType,nlevel");
}

QString ExtensionRowSql(const QString& id)
{
    return Module_Common::RowByKeySql(kExtensionSelect, QStringLiteral("ID"), id);
}

QString ExtensionDuplicateSql(const QString& room, const QString& jobType, const QString& level)
{
    // Start and end times take no part: a second row for the same room, job type and level counts
    // as a duplicate whatever hours it covers.
    return QStringLiteral("select * from tbRoomEscalationDetail where ") +
           PathKeyIs({{QStringLiteral("sRoom"), room}, {QStringLiteral("sJobType"), jobType}}) +
           QStringLiteral(" AND nLevel = ") + SqlNumber(level);
}

QString ExtensionInsert(const QString& room, const QString& jobType, const QString& level,
                        const QString& pager)
{
    // A new path covers the whole day, '0:00' to '23:59'; ExtensionUpdate is what narrows it.
    return QStringLiteral(
               "Insert into tbRoomEscalationDetail (sRoom,sJobType,nLevel,dtStartTime,dtEndTime,sPagerNo) "
               "VALUES (") +
           SqlText(room) + QLatin1Char(',') + SqlText(jobType) + QLatin1Char(',') + SqlNumber(level) +
           QStringLiteral(",'0:00','23:59',") + SqlText(pager) + QLatin1Char(')');
}

QString ExtensionUpdate(const QString& id, const QString& pager, const QString& start, const QString& end)
{
    // Room, job type and level are not written, so an update cannot turn a row into a duplicate of
    // another under ExtensionDuplicateSql.
    return QStringLiteral("Update tbRoomEscalationDetail Set sPagerNo = ") + SqlText(pager) +
           QStringLiteral(",dtStartTime = ") + SqlText(start) + QStringLiteral(",dtEndTime = ") +
           SqlText(end) + QStringLiteral(" where ID = ") + SqlNumber(id);
}

QStringList ExtensionDelete(const QStringList& ids)
{
    return PerId(QStringLiteral("delete from tbRoomEscalationDetail where ID = "), ids);
}

// ---- batch create -----------------------------------------------------------------------------

qint64 RoomSpan(const QSet<QString>& rooms)
{
    // Room names that are not 1 to 9 digits, such as "Lobby", are passed over and do not widen the
    // span.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    // -1 stands for no number found yet; it cannot clash with a room, as the pattern admits no
    // sign.
    qint64 low = -1;
    qint64 high = -1;
    for (const QString& room : rooms) {
        const QString text = room.trimmed();
        if (!digits.match(text).hasMatch())
            continue;
        const qint64 n = text.toLongLong();
        low = low < 0 ? n : qMin(low, n);
        high = qMax(high, n);
    }
    // Both ends count: rooms 101, 120 and "Lobby" give 120 - 101 + 1 = 20. Without any numeric
    // room the span is 0.
    return low < 0 ? 0 : high - low + 1;
}

// Expands a typed range into room numbers as text. rooms is cleared first and filled only on
// success, so a refusal leaves it empty, with the reason in why when that is given. A negative
// widest means no limit. When the last number lies below the first, the loop does not run and the
// result is true with an empty list.
bool RoomRange(const QString& firstTyped, const QString& lastTyped, QStringList& rooms, QString* why,
               qint64 widest)
{
    rooms.clear();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString first = firstTyped.trimmed();
    const QString last = lastTyped.trimmed();
    if (!digits.match(first).hasMatch() || !digits.match(last).hasMatch()) {
        if (why)
            *why = QStringLiteral("The start and end rooms must be room numbers.");
        return false;
    }
    const qint64 from = first.toLongLong();
    const qint64 to = last.toLongLong();
    // The first room as typed sets the width for all: "098" to "101" gives 098, 099, 100, 101.
    const int width = first.size();
    // Checked before the loop, so that a mistyped end room does not build a huge list first.
    if (widest >= 0 && to - from + 1 > widest) {
        if (why)
            *why =
                QStringLiteral("The range %1 to %2 is wider than the rooms of the hotel (%3 room numbers).")
                    .arg(first, last)
                    .arg(widest);
        return false;
    }
    QStringList out;
    for (qint64 n = from; n <= to; ++n) {
        QString text = QString::number(n);
        // Zero or negative once the number fills or outgrows the width: in "98" to "101", rooms
        // 100 and 101 get no padding.
        const qsizetype zeros = width - text.size();
        // "0001" needs three zeros and passes; "00001" would need four and refuses the whole
        // range, not just that room.
        if (zeros > 3) {
            if (why)
                *why = QStringLiteral("Room %1 would need more than three leading zeros.").arg(n);
            return false;
        }
        if (zeros > 0)
            text.prepend(QString(zeros, QLatin1Char('0')));
        out << text;
    }
    rooms = out;
    return true;
}

QString BatchDuplicatesSql(const BatchRow& row)
{
    // Here the start time is part of the test, unlike in ExtensionDuplicateSql, so one level may
    // have several rows at different hours. The result lists rooms, from which the caller can form
    // the duplicateRooms of BatchCreate.
    return QStringLiteral("select sRoom from tbRoomEscalationDetail where ") +
           PathKeyIs({{QStringLiteral("sJobType"), row.jobType}, {QStringLiteral("dtStartTime"), row.start}}) +
           QStringLiteral(" AND nLevel = ") + SqlNumber(row.level);
}

// Both sets must hold keys as KeyOf makes them with the main key meaning, because rooms are looked
// up by that key and not by their text. Rooms missing from existingRooms are passed over without a
// word; those already having the row are added to duplicates, which is not cleared first.
QStringList BatchCreate(const QStringList& rooms, const BatchRow& row, const QSet<QString>& existingRooms,
                        const QSet<QString>& duplicateRooms, QStringList* duplicates)
{
    QStringList out;
    // Everything after the room is the same for each insert, so it is built once; its order must
    // match the column list in the loop.
    const QString tail = QLatin1Char(',') + SqlText(row.jobType) + QLatin1Char(',') + SqlNumber(row.level) +
                         QLatin1Char(',') + SqlText(row.start) + QLatin1Char(',') + SqlText(row.end) +
                         QLatin1Char(',') + SqlText(row.pager) + QLatin1Char(')');
    QSet<QString> done;
    const Module_Common::KeyMeaning meaning = Module_Common::MainKeyMeaning();
    for (const QString& room : rooms) {
        const QString key = Module_Common::KeyOf(room, meaning);
        if (!existingRooms.contains(key))
            continue;
        // done catches a room given twice in this batch, which duplicateRooms cannot know of. For
        // 101, 101, 102, 999 with 101 and 102 existing and 102 a duplicate, one insert for 101
        // comes out, and duplicates receives 101 and 102.
        if (duplicateRooms.contains(key) || done.contains(key)) {
            if (duplicates)
                *duplicates << room;
            continue;
        }
        done.insert(key);
        out << QStringLiteral(
                   "Insert into tbRoomEscalationDetail (sRoom,sJobType,nLevel,dtStartTime,dtEndTime,"
                   "sPagerNo) VALUES (") +
                   SqlText(room) + tail;
    }
    return out;
}

// Shortens a list of rooms for display by joining neighbours whose numbers rise by one: 101, 102,
// 103, 105 becomes "101-103, 105". The list is not sorted, so only rooms already in order are
// joined.
QString RoomRuns(const QStringList& rooms)
{
    QStringList runs;
    qsizetype first = 0;
    const auto number = [&rooms](qsizetype i, bool* ok) { return rooms.at(i).trimmed().toLongLong(ok); };
    for (qsizetype i = 0; i < rooms.size(); ++i) {
        bool ok = false;
        bool nextOk = false;
        const qint64 n = number(i, &ok);
        // A run goes on only when this entry and the next are both numbers. nextOk is needed
        // because a failed conversion yields 0, which would otherwise pass as the number after -1.
        const bool runGoesOn = i + 1 < rooms.size() && ok && number(i + 1, &nextOk) == n + 1 && nextOk;
        if (runGoesOn)
            continue;
        // Writes the rooms as they were given, so leading zeros stay; a run of one is written
        // without a dash.
        runs << (i == first ? rooms.at(i) : rooms.at(first) + QLatin1Char('-') + rooms.at(i));
        first = i + 1;
    }
    return runs.join(QStringLiteral(", "));
}

// ---- batch update -----------------------------------------------------------------------------

QString JobUpdateListSql()
{
    return kJobUpdateSelect + QStringLiteral(" order by sRoom,sJobType,nLevel");
}

QString JobUpdateRowSql(const QString& id)
{
    return Module_Common::RowByKeySql(kJobUpdateSelect, QStringLiteral("ID"), id);
}

// Gives all chosen rows the same pager and hours, with one statement per id, so each statement's
// row count speaks for a single row.
QStringList BatchUpdate(const QStringList& ids, const QString& pager, const QString& start,
                        const QString& end)
{
    QStringList out;
    for (const QString& id : ids)
        out << QStringLiteral("Update tbRoomEscalationDetail Set sPagerNo = ") + SqlText(pager) +
                   QStringLiteral(",dtStartTime = ") + SqlText(start) + QStringLiteral(",dtEndTime = ") +
                   SqlText(end) + QStringLiteral(" Where ID = ") + SqlNumber(id);
    return out;
}

// ---- by job code ------------------------------------------------------------------------------

QString ByJobListSql(const QString& room)
{
    // Without a room the start time is the last sort key, which keeps rows of one room, code and
    // level in the order of their hours.
    const QString& select = kByJobSelect;
    if (EveryRoom(room))
        return select + QStringLiteral(" order by sRoom,sJobCode,nlevel,dtStartTime");
    return select + QStringLiteral(" where ") + PathKeyIs({{QStringLiteral("sRoom"), room}}) +
           QStringLiteral(" order by sJobCode,nlevel");
}

QString ByJobRowSql(const QString& id)
{
    return Module_Common::RowByKeySql(kByJobSelect, QStringLiteral("ID"), id);
}

QString ByJobDuplicateSql(const QString& jobCode, const QString& room)
{
    // The level is left out of the test because ByJobInsert writes 0 for it: a room has one path
    // per job code.
    return QStringLiteral("select * from tbRoomEscalationDetailByJob where ") +
           PathKeyIs({{QStringLiteral("sJobCode"), jobCode}, {QStringLiteral("sRoom"), room}});
}

QString ByJobInsert(const QString& room, const QString& jobCode, const QString& start, const QString& end,
                    const QString& pager)
{
    // The hours come from the caller here, whereas ExtensionInsert writes a whole day by itself.
    return QStringLiteral(
               "Insert into tbRoomEscalationDetailByJob (sRoom,sJobCode,nLevel,dtStartTime,dtEndTime,"
               "sPagerNo) VALUES (") +
           SqlText(room) + QLatin1Char(',') + SqlText(jobCode) + QStringLiteral(",0,") + SqlText(start) +
           QLatin1Char(',') + SqlText(end) + QLatin1Char(',') + SqlText(pager) + QLatin1Char(')');
}

QString ByJobUpdate(const QString& id, const QString& pager)
{
    // Only the pager changes; room, job code and hours stay as they were inserted.
    return QStringLiteral("Update tbRoomEscalationDetailByJob Set sPagerNo = ") + SqlText(pager) +
           QStringLiteral(" Where ID = ") + SqlNumber(id);
}

QStringList ByJobDelete(const QStringList& ids)
{
    return PerId(QStringLiteral("delete from tbRoomEscalationDetailByJob where ID = "), ids);
}

// ---- expiry by job type -----------------------------------------------------------------------

QString ExpireTimingListSql()
{
    return kExpireTimingSelect + QStringLiteral(" order by sJobType,nExpireLevel");
}

QString ExpireTimingRowsOfKeySql(const QString& jobType, const QString& level)
{
    // May return several rows, as nothing in the select tells equal ones apart. They can serve as
    // the ofKey list of ExpireTimingRowsChange, whose chosen values are positions in that list.
    return kExpireTimingSelect + QStringLiteral(" where ") + PathKeyIs({{QStringLiteral("sJobType"), jobType}}) +
           QStringLiteral(" AND nExpireLevel = ") + SqlNumber(level);
}

QString ExpireTimingDuplicateSql(const QString& jobType, const QString& level)
{
    return QStringLiteral("select * from tbJobExpireAction where ") + PathKeyIs({{QStringLiteral("sJobType"), jobType}}) +
           QStringLiteral(" AND nExpireLevel = ") + SqlNumber(level);
}

QString ExpireTimingInsert(const QString& jobType, const QString& level, const QString& minutes)
{
    // New rows get the fixed values 2 for nActionType and 1 for nRecipientType. The timer is the
    // last column, so minutes comes last among the values.
    return QStringLiteral("Insert into tbJobExpireAction (sJobType,nExpireLevel,nActionType,nRecipientType,"
                          "nExpireTimer) VALUES (") +
           SqlText(jobType) + QLatin1Char(',') + SqlNumber(level) + QStringLiteral(",2,1,") +
           SqlNumber(minutes) + QLatin1Char(')');
}

namespace {
// A number field as stored: "" is Null.
QString NumberOrNull(const QString& stored)
{
    // Keeps Null as Null when a row is written back; a 0 in its place would change the row.
    return stored.trimmed().isEmpty() ? QStringLiteral("null") : SqlNumber(stored.trimmed());
}
QString NumberIs(const QString& column, const QString& stored)
{
    // In SQL a comparison with "= null" is never true, so an empty field needs "is null" to find
    // its row.
    return stored.trimmed().isEmpty() ? column + QStringLiteral(" is null")
                                      : column + QStringLiteral(" = ") + SqlNumber(stored.trimmed());
}
// The rows stored with every field of row, the job type as the key columns compare.
QString TimingRowWhere(const TimingRow& row)
{
    // coalesce lets a row whose job type is Null match an empty one. All five fields take part,
    // since a looser condition would also change rows of the same job type and level that differ
    // elsewhere.
    return QStringLiteral(" where upper(ltrim(rtrim(coalesce(sJobType, '')))) = upper(") +
           SqlText(row.jobType.trimmed()) + QStringLiteral(") AND ") +
           NumberIs(QStringLiteral("nExpireLevel"), row.level) + QStringLiteral(" AND ") +
           NumberIs(QStringLiteral("nExpireTimer"), row.minutes) + QStringLiteral(" AND ") +
           NumberIs(QStringLiteral("nActionType"), row.actionType) + QStringLiteral(" AND ") +
           NumberIs(QStringLiteral("nRecipientType"), row.recipientType);
}
} // namespace

bool SameTimingRow(const TimingRow& a, const TimingRow& b)
{
    // Must judge rows equal as TimingRowWhere does, since the count of equal rows found here is
    // the row count expected of the statement. The number fields are compared as text, so they
    // must be in the form in which they were read.
    return Module_Common::SameKey(a.jobType, b.jobType) && a.level == b.level &&
           a.minutes == b.minutes && a.actionType == b.actionType && a.recipientType == b.recipientType;
}

// Changes the rows of ofKey at the chosen positions: sets their timer when minutes is given,
// deletes them when it is not. counts receives, statement by statement, how many rows each should
// affect, so that a caller can notice rows altered meanwhile. The statements must run in the order
// given and belong together, because a delete may be followed by inserts that restore rows.
QStringList ExpireTimingRowsChange(const QList<TimingRow>& ofKey, const QList<int>& chosen,
                                   const std::optional<QString>& minutes, QList<int>* counts)
{
    const auto insert = [](const TimingRow& row) {
        return QStringLiteral("Insert into tbJobExpireAction (sJobType,nExpireLevel,nActionType,nRecipientType,"
                              "nExpireTimer) VALUES (") +
               SqlText(row.jobType) + QLatin1Char(',') + NumberOrNull(row.level) + QLatin1Char(',') +
               NumberOrNull(row.actionType) + QLatin1Char(',') + NumberOrNull(row.recipientType) +
               QLatin1Char(',') + NumberOrNull(row.minutes) + QLatin1Char(')');
    };
    QStringList out;
    QList<int> changed;
    QList<int> done;
    for (const int c : chosen) {
        // Passes over positions outside the list, repeated ones, and rows already dealt with along
        // with an equal row.
        if (c < 0 || c >= ofKey.size() || done.contains(c))
            continue;
        const TimingRow& row = ofKey.at(c);
        // The rows equal to it: the chosen among them go, the others stay.
        QList<int> same;
        for (int k = 0; k < ofKey.size(); ++k)
            if (SameTimingRow(ofKey.at(k), row))
                same << k;
        QList<int> kept;
        int changing = 0;
        for (const int k : same) {
            if (chosen.contains(k)) {
                // Marks each chosen row of the group, so that the outer loop does not delete and
                // insert the same group again.
                done << k;
                ++changing;
            } else {
                kept << k;
            }
        }
        // A row without a twin is matched by its content alone, so one update or delete is enough.
        if (same.size() == 1) {
            out << (minutes ? QStringLiteral("Update tbJobExpireAction Set nExpireTimer = ") + SqlNumber(*minutes)
                            : QStringLiteral("delete from tbJobExpireAction")) +
                       TimingRowWhere(row);
            changed << 1;
            continue;
        }
        // Rows equal in every field cannot be told apart by a statement: all of them go, and the
        // ones not chosen come back as they were.
        out << QStringLiteral("delete from tbJobExpireAction") + TimingRowWhere(row);
        // The delete hits the whole group, chosen or not. With three equal rows, two chosen and
        // minutes "15", it counts 3; then come one insert for the kept row and two with 15, so
        // counts is 3, 1, 1, 1.
        changed << int(same.size());
        for (const int k : kept) {
            out << insert(ofKey.at(k));
            changed << 1;
        }
        // Without minutes the loop does not run: the chosen rows are gone with the delete, and
        // only the kept ones come back.
        for (int n = 0; minutes && n < changing; ++n) {
            // Copies the row, so level, action type and recipient type carry over and only the
            // timer differs.
            TimingRow updated = row;
            updated.minutes = *minutes;
            out << insert(updated);
            changed << 1;
        }
    }
    if (counts)
        *counts = changed;
    return out;
}

// ---- expiry by job code -----------------------------------------------------------------------

QString ExpireByJobListSql()
{
    return kExpireByJobSelect + QStringLiteral(" order by tbJobExpireByJob.sJobCode,tbJobExpireByJob.nExpireLevel");
}

QString ExpireByJobRowSql(const QString& id)
{
    // The column is qualified by its table because the select joins two.
    return Module_Common::RowByKeySql(kExpireByJobSelect, QStringLiteral("tbJobExpireByJob.ID"), id);
}

QString ExpireByJobDuplicateSql(const QString& jobCode, const QString& level)
{
    // Reads tbJobExpireByJob without the join, so a row whose code has no match in tbJobInput, and
    // which the list does not show, still counts as a duplicate.
    return QStringLiteral("select * from tbJobExpireByJob where ") + PathKeyIs({{QStringLiteral("sJobCode"), jobCode}}) +
           QStringLiteral(" AND nExpireLevel = ") + SqlNumber(level);
}

QString ExpireByJobInsert(const QString& jobCode, const QString& level, const QString& minutes)
{
    return QStringLiteral("Insert into tbJobExpireByJob (sJobCode,nExpireLevel,nExpireTimer) VALUES (") +
           SqlText(jobCode) + QLatin1Char(',') + SqlNumber(level) + QLatin1Char(',') + SqlNumber(minutes) +
           QLatin1Char(')');
}

QString ExpireByJobUpdate(const QString& id, const QString& minutes)
{
    // Rows here have an ID, so a plain update by it replaces the delete and insert that equal rows
    // by job type need.
    return QStringLiteral("Update tbJobExpireByJob Set nExpireTimer = ") + SqlNumber(minutes) +
           QStringLiteral(" Where ID = ") + SqlNumber(id);
}

QStringList ExpireByJobDelete(const QStringList& ids)
{
    // Deletes the expiry rows only; the job in tbJobInput is not touched.
    return PerId(QStringLiteral("delete from tbJobExpireByJob where ID = "), ids);
}

} // namespace CallPathStatements
