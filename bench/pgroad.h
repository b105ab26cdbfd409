#pragma once
// The ODBC road of the benchmarks: the client's SQL Server statements through the data source
// "VuviVedari" to a PostgreSQL database on 127.0.0.1:OLV_PG_PORT, set up as the tests set it up
// (tests/common/pgtestdb.h, roads.h). PgTestDb::OdbcFolder() must run before any ODBC use.
#include "pgtestdb.h"
#include "roads.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace BenchPg {

inline const QString kNoServer =
    QStringLiteral("OLV_PG_PORT is not set: no PostgreSQL server for the ODBC road");

// Whether the program's PostgreSQL database was made.
inline bool& Made()
{
    static bool made = false;
    return made;
}

// Copies every table of the SQLite file into the program's PostgreSQL database (made on the
// first call; later calls copy again). "" or why not.
inline QString CopyToPostgres(const QString& sqliteFile)
{
    if (PgTestDb::Port() == 0)
        return kNoServer;
    const QString why = PgTestDb::PrepareDatabase(QStringLiteral(OLV_SOURCE_DIR "/db/postgres-compat.sql"));
    if (!why.isEmpty())
        return why;
    Made() = true;
    return Roads::CopySqliteToPostgres(sqliteFile);
}

// Drops the program's PostgreSQL database, if it was made (the tests' runner does that for a
// test program; a benchmark program calls this last).
inline void DropDatabase()
{
    if (!Made())
        return;
    const QString name = QStringLiteral("BenchPg.admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        // The data source's driver and port, another database (SERVER= makes it a connection string).
        admin.setDatabaseName(
            QStringLiteral("DSN=VuviVedari;SERVER=127.0.0.1;DATABASE=postgres;UID=olvtest;PWD=olvtest"));
        if (admin.open())
            QSqlQuery(admin).exec(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(PgTestDb::DatabaseName()));
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace BenchPg
