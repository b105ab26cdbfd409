#include "keyindexes.h"

#include "foundation/errors.h"

#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Module_Common {
namespace {

// The key columns the look-ups and joins compare, per index, most telling first: a room's rows
// are found by the room alone too, a floor's paths by the floor alone.
struct KeyIndex {
    const char* table;
    std::initializer_list<const char*> columns;
};
const KeyIndex kKeyIndexes[] = {
    {"Room", {"RoomNo"}},                                    // a typed room; the roster's and Assign Room's joins
    {"tbDutyRoster", {"roomNumber"}},                        // a roster row by its room
    {"tbDutyRoster", {"maid"}},                              // an attendant's rooms
    {"tbDutyRoster", {"supervisor"}},                        // a supervisor's rooms
    {"tbRoomEscalationDetail", {"sRoom", "sJobType"}},       // a new job's path by room and job type
    {"tbRoomEscalationDetailByJob", {"sRoom", "sJobCode"}},  // ... by room and job code
    {"tbJobExpireLocationByRoom", {"sFloor", "sJobCode"}},   // ... by location, or code and floor
    {"tbJobExpireLocation", {"sFloor", "sJobType"}},         // ... by floor and job type
    {"tbEscalationByJobcode", {"sJobCode"}},                 // ... by job code
    {"tbPagingGroupDivert", {"sPagerNo"}},                   // a runner's divert
    {"tbEmergency", {"code"}},                               // a speed dial's code
    {"tbAssignRoom", {"Room"}},                              // Assign Room: a room's attendant
    {"tbAssignRA", {"RAName"}},                              // ... and the attendant's floor and pager
};

QString IndexName(const KeyIndex& index)
{
    QString name = QStringLiteral("ix_key_") + QLatin1String(index.table);
    for (const char* column : index.columns)
        name += QLatin1Char('_') + QLatin1String(column);
    return name;
}

// The time the indexes wait for another session's lock before they are left for the next run.
constexpr int kIndexLockWaitMs = 2000;

// The databases and roads looked at in this run: "<target>|<file or data source>".
QMutex g_triedLock;
QSet<QString> g_tried;

QString LockWaitStatement(SqlDialect::Target target, int ms)
{
    return (target == SqlDialect::Target::PostgreSQL ? QStringLiteral("SET lock_timeout = ")
                                                     : QStringLiteral("PRAGMA busy_timeout = ")) +
           QString::number(ms);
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
            keys << QStringLiteral("upper(ltrim(rtrim(") + QLatin1String(column) + QStringLiteral(")))");
        out << SqlDialect::Translate(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + IndexName(index) +
                                         QStringLiteral(" ON ") + QLatin1String(index.table) + QStringLiteral(" (") +
                                         keys.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                     target, blanks);
    }
    return out;
}

void MakeMissingKeyIndexes(QSqlDatabase& db, SqlDialect::Target target, int lockWaitSeconds, QStringView blanks)
{
    if (target == SqlDialect::Target::PassThrough || !db.isOpen())
        return;
    {
        const QMutexLocker hold(&g_triedLock);
        const QString road = QString::number(int(target)) + QLatin1Char('|') + db.databaseName();
        if (g_tried.contains(road))
            return;
        g_tried.insert(road);
    }
    // What the database holds already, its tables' columns and its indexes ("" for a column): a
    // look at its catalogue, which waits for no lock.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool read = query.exec(
        target == SqlDialect::Target::SQLite
            ? QStringLiteral("select lower(m.name), lower(c.name) from sqlite_master m, pragma_table_info(m.name) c "
                             "where m.type = 'table' union all select lower(name), '' from sqlite_master where type = 'index'")
            : QStringLiteral("select lower(c.relname), lower(a.attname) from pg_class c join pg_attribute a on "
                             "a.attrelid = c.oid where c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped and "
                             "pg_table_is_visible(c.oid) union all select lower(relname), '' from pg_class where "
                             "relkind = 'i' and pg_table_is_visible(oid)"));
    QSet<QString> present; // "table.column", and "index." for an index
    while (read && query.next())
        present.insert(query.value(0).toString() + QLatin1Char('.') + query.value(1).toString());
    if (!read) {
        WriteLog(QStringLiteral("The key indexes of %1 could not be looked for: %2")
                     .arg(db.databaseName(), query.lastError().text()));
        return;
    }
    const QStringList statements = KeyIndexStatements(target, blanks);
    QString failure;
    bool waitShortened = false;
    for (qsizetype k = 0; k < statements.size() && failure.isEmpty(); ++k) {
        // A database of another program, or cut down to a few tables, is left as it is.
        const KeyIndex& index = kKeyIndexes[k];
        const QString table = QString::fromLatin1(index.table).toLower() + QLatin1Char('.');
        const bool columns = std::all_of(index.columns.begin(), index.columns.end(), [&](const char* column) {
            return present.contains(table + QString::fromLatin1(column).toLower());
        });
        if (!columns || present.contains(IndexName(index).toLower() + QLatin1Char('.')))
            continue;
        if (!waitShortened) {
            query.exec(LockWaitStatement(target, std::min(kIndexLockWaitMs, lockWaitSeconds * 1000)));
            waitShortened = true;
        }
        if (!query.exec(statements.at(k)))
            failure = IndexName(index) + QStringLiteral(": ") + query.lastError().text();
    }
    if (waitShortened)
        query.exec(LockWaitStatement(target, lockWaitSeconds * 1000));
    if (!failure.isEmpty())
        WriteLog(QStringLiteral("The key indexes of %1 were not all made (%2); its key look-ups read every row "
                                "until the program makes them at a later start.")
                     .arg(db.databaseName(), failure));
}

void ForgetKeyIndexesTried()
{
    const QMutexLocker hold(&g_triedLock);
    g_tried.clear();
}

} // namespace Module_Common
