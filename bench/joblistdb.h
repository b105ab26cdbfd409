#pragma once
// The database the main-window benchmarks load: the schema and `jobs` jobs of today, every
// status, two job types, all of them in the view of the user "op1" of "Call Centre".
#include "foundation/globals.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace BenchDb {

// A new SQLite file with the call-center schema and the rows the statements write.
inline bool MakeDatabase(const QString& file, const QString& rows)
{
    QFile schema(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, rows.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The user the job lists are loaded for: "op1" of "Call Centre", both job types in view; no
// sounds.
inline void UseJobListUser()
{
    Globals::User.UserID = QStringLiteral("op1");
    Globals::User.UserDept = QStringLiteral("Call Centre");
    Globals::User.UserJobTypeFilter = QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002')");
    Globals::User.UseSystemDate = true;
    Globals::Workstation.AlertNewJobSound.clear();
    Globals::Workstation.AlertTimeoutSound.clear();
}

inline bool MakeJobDatabase(const QString& file, int jobs)
{
    const QString rows = QStringLiteral(R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping'), ('002', 'Engineering');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, dtSettledDate, sNotifyUsers, nCount, sAddedUserDept, sCourtesy,
    Duration, dtNextExpire, sMobileNo, nPicture)
SELECT 100000 + i, datetime('now', 'localtime', 'start of day', '+' || (i % 600) || ' seconds'), 'op1', i % 9,
    printf('%04d', 1000 + i % 300), 'Guest ' || i, CASE WHEN i % 2 = 0 THEN '001' ELSE '002' END, i % 2,
    '3101', 'Housekeeping', 'Guest ' || i || '-1xExtra Towels please', NULL, '', i % 4, 'Call Centre', i % 2,
    20, datetime('now', 'localtime', '+' || (i % 90) || ' minutes'), '60-3101', 0
FROM n;
)SQL").arg(jobs);
    return MakeDatabase(file, rows);
}

// The embedded road on file, as the user "op1" of "Call Centre" who sees the jobs made above.
inline void UseJobDatabase(const QString& file)
{
    Globals::Workstation.SQLServer = false;
    Globals::Workstation.DataSource = file;
    UseJobListUser();
}

} // namespace BenchDb
