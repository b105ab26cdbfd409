#pragma once
// The ODBC road of the benchmarks: the client's SQL Server statements through the data source
// "VuviVedari" to a PostgreSQL database on 127.0.0.1:OLV_PG_PORT, set up as the tests set it up
// (tests/common/pgtestdb.h, roads.h). PgTestDb::OdbcFolder() must run before any ODBC use.
#include "bench/benchmain.h"
#include "foundation/database.h"
#include "pgtestdb.h"
#include "roads.h"

#include <QCoreApplication>
#include <QString>

namespace BenchPg {

inline const QString kNoServer =
    QStringLiteral("OLV_PG_PORT is not set: no PostgreSQL server for the ODBC road");

// Copies every table of the SQLite file into the program's PostgreSQL database (made on the
// first call; later calls copy again). "" or why not.
inline QString CopyToPostgres(const QString& sqliteFile)
{
    if (PgTestDb::Port() == 0)
        return kNoServer;
    const QString why = PgTestDb::PrepareDatabase(QStringLiteral(OLV_SOURCE_DIR "/db/postgres-compat.sql"));
    if (!why.isEmpty())
        return why;
    return Roads::CopySqliteToPostgres(sqliteFile);
}

// The whole program of a benchmark on a QCoreApplication that may take the ODBC road: the data
// sources first, then the benchmarks; the road's database is dropped at the end.
inline int CoreMain(int argc, char** argv)
{
    PgTestDb::OdbcFolder();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int failed = BenchMain::Run();
    Module_Common::ResetConnections();
    PgTestDb::DropDatabase(); // the database of the ODBC road, if it was made
    return failed;
}

} // namespace BenchPg
