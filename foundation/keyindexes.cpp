#include "keyindexes.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/stationworker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <iterator>

namespace Module_Common {
namespace {

// The key columns the look-ups and joins compare, per index, most telling first: a room's rows
// are found by the room alone too, a floor's paths by the floor alone. A column written "=col"
// is indexed as stored and compared so: every roster read names its day, and a year of roster
// days is searched by the day first.
struct KeyIndex {
    const char* table;
    std::initializer_list<const char*> columns;
};
const KeyIndex kKeyIndexes[] = {
    {"Room", {"RoomNo"}},                                    // a typed room; the roster's and Assign Room's joins
    {"tbDutyRoster", {"=workDate", "roomNumber"}},           // a day's roster row by its room
    {"tbDutyRoster", {"=workDate", "maid"}},                 // an attendant's rooms of the day
    {"tbDutyRoster", {"=workDate", "supervisor"}},           // a supervisor's rooms of the day
    {"tbRoomEscalationDetail", {"sRoom", "sJobType"}},       // a new job's path by room and job type
    {"tbRoomEscalationDetail", {"sJobType", "dtStartTime"}}, // the batch create's paths already there
    {"tbRoomEscalationDetailByJob", {"sRoom", "sJobCode"}},  // ... by room and job code
    {"tbJobExpireLocationByRoom", {"sFloor", "sJobCode"}},   // ... by location, or code and floor
    {"tbJobExpireLocation", {"sFloor", "sJobType"}},         // ... by floor and job type
    {"tbEscalationByJobcode", {"sJobCode"}},                 // ... by job code
    {"tbPagingGroupDivert", {"sPagerNo"}},                   // a runner's divert
    {"tbEmergency", {"code"}},                               // a speed dial's code
    {"tbAssignRoom", {"Room"}},                              // Assign Room: a room's attendant
    {"tbAssignRA", {"RAName"}},                              // ... and the attendant's floor and pager
    {"tbPagingGroupDetail", {"sPagerNo"}},                   // a pager's group members (the directory's update)
    {"tbPagingGroupDetail", {"sGroupName"}},                 // a group's members
    {"tbRoomEscalationDetail", {"sPagerNo"}},                // a directory update's new pager: the paths by room,
    {"tbRoomEscalationDetailByJob", {"sPagerNo"}},           // ... by room and job code
    {"tbAssignRoom", {"sPagerNo"}},                          // ... and the rooms' attendants
    {"tbJobMasterSchedule", {"sAssignToUser"}},              // ... and the jobs waiting to be raised
    {"tbPagingGroup", {"sPagerNo"}},                         // a member's, reminder's or path's runner by its pager
    {"tbPagingGroup", {"sCallingNo"}},                       // a settler by the number stored for it
};

// Indexes an earlier version made that those above replace: dropped once their replacement is there.
const char* const kRetiredIndexes[] = {"ix_key_tbDutyRoster_roomNumber", "ix_key_tbDutyRoster_maid",
                                       "ix_key_tbDutyRoster_supervisor"};

QLatin1StringView ColumnName(const char* column) { return QLatin1StringView(column[0] == '=' ? column + 1 : column); }

QString IndexName(const KeyIndex& index)
{
    QString name = QStringLiteral("ix_key_") + QLatin1String(index.table);
    for (const char* column : index.columns)
        name += QLatin1Char('_') + ColumnName(column);
    return name;
}

// The most the first connection waits for another session's locks over the whole look and build
// (the catalogue read included); what is not made by then is left for the next start.
constexpr int kIndexLockWaitMs = 2000;

// On PostgreSQL the stations that start at once make the indexes one after the other: two
// sessions creating one index both build it, and the later one's catalogue row is refused.
constexpr qint64 kBuildLockKey = 0x4f4c564b4559; // one advisory lock of the database

// The databases and roads looked at in this run: "<target>|<file or data source>".
QMutex g_triedLock;
QSet<QString> g_tried;
KeyIndexStart g_lastStart; // under g_triedLock

void RecordStart(qint64 ms, const QString& failure)
{
    const QMutexLocker hold(&g_triedLock);
    g_lastStart = {ms, failure};
}

QString LockWaitStatement(SqlDialect::Target target, int ms)
{
    return (target == SqlDialect::Target::PostgreSQL ? QStringLiteral("SET lock_timeout = ")
                                                     : QStringLiteral("PRAGMA busy_timeout = ")) +
           QString::number(ms);
}

// What the database holds: its tables' columns ("table.column") and its indexes ("index."), read
// from its catalogue; false with why when it could not be read.
bool ReadCatalogue(QSqlQuery& query, SqlDialect::Target target, QSet<QString>& present, QString& why)
{
    present.clear();
    const bool read = query.exec(
        target == SqlDialect::Target::SQLite
            ? QStringLiteral("select lower(m.name), lower(c.name) from sqlite_master m, pragma_table_info(m.name) c "
                             "where m.type = 'table' union all select lower(name), '' from sqlite_master where type = 'index'")
            : QStringLiteral("select lower(c.relname), lower(a.attname) from pg_class c join pg_attribute a on "
                             "a.attrelid = c.oid where c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped and "
                             "pg_table_is_visible(c.oid) union all select lower(relname), '' from pg_class where "
                             "relkind = 'i' and pg_table_is_visible(oid)"));
    while (read && query.next())
        present.insert(query.value(0).toString() + QLatin1Char('.') + query.value(1).toString());
    if (!read)
        why = query.lastError().text();
    query.finish();
    return read;
}

// The indexes (their positions in kKeyIndexes) the database lacks and whose tables it has: a
// database of another program, or cut down to a few tables, is left as it is.
QList<qsizetype> Missing(const QSet<QString>& present)
{
    QList<qsizetype> out;
    for (qsizetype k = 0; k < qsizetype(std::size(kKeyIndexes)); ++k) {
        const KeyIndex& index = kKeyIndexes[k];
        const QString table = QString::fromLatin1(index.table).toLower() + QLatin1Char('.');
        const bool columns = std::all_of(index.columns.begin(), index.columns.end(), [&](const char* column) {
            return present.contains(table + QString(ColumnName(column)).toLower());
        });
        if (columns && !present.contains(IndexName(index).toLower() + QLatin1Char('.')))
            out << k;
    }
    return out;
}

bool HoldsRetired(const QSet<QString>& present)
{
    return std::any_of(std::begin(kRetiredIndexes), std::end(kRetiredIndexes), [&](const char* name) {
        return present.contains(QString::fromLatin1(name).toLower() + QLatin1Char('.'));
    });
}

QString Names(const QList<qsizetype>& indexes)
{
    QStringList names;
    for (qsizetype k : indexes)
        names << IndexName(kKeyIndexes[k]);
    return names.join(QStringLiteral(", "));
}

// Whether this database and road is looked at for the first time in this run (and marks it).
bool FirstLook(const QSqlDatabase& db, SqlDialect::Target target)
{
    const QMutexLocker hold(&g_triedLock);
    const QString road = QString::number(int(target)) + QLatin1Char('|') + db.databaseName();
    if (g_tried.contains(road))
        return false;
    g_tried.insert(road);
    return true;
}

bool OnProgramsMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The look and the build on db, every wait for another session's lock within kIndexLockWaitMs
// together, less spentMs the main thread's look took before; the connection's own lock wait given
// back after. What is still missing once done is logged, named as the catalogue reads then (what
// another station made meanwhile is not missing).
void Build(QSqlDatabase& db, SqlDialect::Target target, int lockWaitSeconds, QStringView blanks, qint64 spentMs = 0)
{
    QElapsedTimer clock;
    clock.start();
    const int budget = int(std::max<qint64>(1, std::min(kIndexLockWaitMs, lockWaitSeconds * 1000) - spentMs));
    QString failure;
    const auto record = qScopeGuard([&] { RecordStart(spentMs + clock.elapsed(), failure); });
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The time left of the waits, at least a millisecond (0 would be no bound at all).
    auto waitLeft = [&] {
        query.exec(LockWaitStatement(target, int(std::max<qint64>(1, budget - clock.elapsed()))));
    };
    waitLeft();
    QSet<QString> present;
    if (!ReadCatalogue(query, target, present, failure)) {
        query.exec(LockWaitStatement(target, lockWaitSeconds * 1000));
        WriteLog(QStringLiteral("The key indexes of %1 could not be looked for: %2").arg(db.databaseName(), failure));
        return;
    }
    QList<qsizetype> missing = Missing(present);
    if (missing.isEmpty() && !HoldsRetired(present)) {
        query.exec(LockWaitStatement(target, lockWaitSeconds * 1000));
        return;
    }
    const bool serialised = target == SqlDialect::Target::PostgreSQL;
    bool held = false;
    if (serialised) {
        // Another station making them: this one waits for it within the bound, then looks again.
        waitLeft();
        held = query.exec(QStringLiteral("select pg_advisory_lock(%1)").arg(kBuildLockKey));
        if (!held)
            failure = query.lastError().text();
        query.finish();
        if (held && ReadCatalogue(query, target, present, failure))
            missing = Missing(present);
    }
    if (serialised && !held)
        failure = QStringLiteral("another station is making them: ") + failure;
    QList<qsizetype> made;
    if (!serialised || held) {
        for (qsizetype k : missing) {
            waitLeft();
            if (!query.exec(KeyIndexStatements(target, blanks).at(k))) {
                failure = IndexName(kKeyIndexes[k]) + QStringLiteral(": ") + query.lastError().text();
                break;
            }
            made << k;
        }
        for (const char* name : kRetiredIndexes)
            if (failure.isEmpty() && present.contains(QString::fromLatin1(name).toLower() + QLatin1Char('.'))) {
                waitLeft();
                query.exec(QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(name));
            }
    }
    if (held)
        query.exec(QStringLiteral("select pg_advisory_unlock(%1)").arg(kBuildLockKey));
    query.finish();
    // What is missing now, as the catalogue reads it without waiting (a lock still held would
    // tell nothing new); unread, what this connection did not make.
    query.exec(LockWaitStatement(target, 1));
    QString unread;
    if (!failure.isEmpty() && ReadCatalogue(query, target, present, unread))
        missing = Missing(present);
    else
        missing.removeIf([&made](qsizetype k) { return made.contains(k); });
    query.exec(LockWaitStatement(target, lockWaitSeconds * 1000));
    if (!failure.isEmpty() && !missing.isEmpty())
        WriteLog(QStringLiteral("The key indexes of %1 were not all made, %2 missing (%3); its key look-ups read "
                                "every row until the program makes them at a later start.")
                     .arg(db.databaseName(), Names(missing), failure));
}

} // namespace

QStringList KeyIndexStatements(SqlDialect::Target target, QStringView blanks)
{
    QStringList out;
    if (target == SqlDialect::Target::PassThrough)
        return out;
    for (const KeyIndex& index : kKeyIndexes) {
        QStringList keys;
        for (const char* column : index.columns)
            keys << (column[0] == '=' ? QString(ColumnName(column))
                                      : QStringLiteral("upper(ltrim(rtrim(") + QLatin1String(column) +
                                            QStringLiteral(")))"));
        out << SqlDialect::Translate(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + IndexName(index) +
                                         QStringLiteral(" ON ") + QLatin1String(index.table) + QStringLiteral(" (") +
                                         keys.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                     target, blanks);
    }
    return out;
}

void MakeMissingKeyIndexes(QSqlDatabase& db, const ConnectionLogin& login, SqlDialect::Target target,
                           QStringView blanks)
{
    if (target == SqlDialect::Target::PassThrough || !db.isOpen() || !FirstLook(db, target))
        return;
    const int lockWaitSeconds = login.lockWaitSeconds >= 1 ? login.lockWaitSeconds : LockWaitSeconds();
    if (!OnProgramsMainThread()) {
        Build(db, target, lockWaitSeconds, blanks);
        return;
    }
    // On the program's main thread the look alone runs here (bounded as the build's waits); a
    // database that lacks some is given them on a connection of its own on the station's worker,
    // the windows answering meanwhile and the wait notice saying what is being done.
    QElapsedTimer look;
    look.start();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(LockWaitStatement(target, std::min(kIndexLockWaitMs, lockWaitSeconds * 1000)));
    QSet<QString> present;
    QString why;
    const bool read = ReadCatalogue(query, target, present, why);
    query.exec(LockWaitStatement(target, lockWaitSeconds * 1000));
    if (!read) {
        RecordStart(look.elapsed(), why);
        WriteLog(QStringLiteral("The key indexes of %1 could not be looked for: %2").arg(db.databaseName(), why));
        return;
    }
    if (Missing(present).isEmpty() && !HoldsRetired(present)) {
        RecordStart(look.elapsed(), QString());
        return;
    }
    // The build's waits get what is left of the bound once the look is done.
    const qint64 looked = look.elapsed();
    const StationOutcome out = RunOnStationWorkerOwnConnection(
        login,
        [target, lockWaitSeconds, blanks = blanks.toString(), looked](QSqlDatabase& own, QString&) {
            Build(own, target, lockWaitSeconds, blanks, looked);
            return true;
        },
        StationWorkKind::Prepares);
    if (!out.opened) {
        RecordStart(looked, out.openError);
        WriteLog(QStringLiteral("The key indexes of %1 were not made: a connection of their own could not be "
                                "opened (%2).")
                     .arg(db.databaseName(), out.openError));
    }
}

void ForgetKeyIndexesTried()
{
    const QMutexLocker hold(&g_triedLock);
    g_tried.clear();
}

KeyIndexStart LastKeyIndexStart()
{
    const QMutexLocker hold(&g_triedLock);
    return g_lastStart;
}

} // namespace Module_Common
