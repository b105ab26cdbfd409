#pragma once
// The two database roads of the end-to-end tests: the embedded SQLite file, and the ODBC road
// (Workstation.SQLServer = 1: the client's SQL Server statements through the data source
// "VuviVedari" to the PostgreSQL test database, see pgtestdb.h). A fixture takes the road as
// its test parameter, makes the demo hotel on it with MakeDemoHotel and starts the server
// stand-in on RoadSource.
#include "pgtestdb.h"

#include <gtest/gtest.h>
#include <QString>

#include <future>
#include <ostream>
#include <string>
#include <tuple>

namespace Roads {

enum class Road { SQLite, Odbc };

// How a road reads in test names and failure messages.
inline void PrintTo(Road road, std::ostream* os) { *os << (road == Road::SQLite ? "SQLite" : "Odbc"); }

inline auto Both() { return ::testing::Values(Road::SQLite, Road::Odbc); }
// "SQLite" / "Odbc", for INSTANTIATE_TEST_SUITE_P's name generator.
std::string Name(const ::testing::TestParamInfo<Road>& info);

// The demo hotel on the road. SQLite: a fresh demo database copied to sqliteFile. ODBC: the
// same, then every table copied into the PostgreSQL test database (dropped and made again from
// db/schema-postgres.sql) with each identity moved past the highest id copied. The client's
// settings (Globals::Workstation) then point at the road. "" or why not.
QString MakeDemoHotel(Road road, const QString& sqliteFile);

// Copies the rows of every table of an SQLite database into the PostgreSQL test database made
// fresh from db/schema-postgres.sql. "" or why not.
QString CopySqliteToPostgres(const QString& sqliteFile);

// Points Globals::Workstation at the road (SQLServer, DataSource, DBUser, DBPassword).
void UseRoad(Road road, const QString& sqliteFile);

// Another station's write: runs one statement on a connection of its own to the road's database
// (PostgreSQL: the test database; SQLite: sqliteFile). "" or why not.
QString RunElsewhere(Road road, const QString& sqliteFile, const QString& sql);

// Another station's write that keeps its lock a while: on a thread and a connection of its own
// to the road's database, a transaction that holds the write lock from its start (SQLite: BEGIN
// IMMEDIATE) runs sql, keeps it holdMs, then commits. Returns once the lock is held (or the
// write failed); the future gives "" or why not when the transaction has ended.
std::future<QString> WriteElsewhereHolding(Road road, const QString& sqliteFile, const QString& sql, int holdMs);

// The client's database goes away (cut: its connection is dropped and no new one opens; SQLite:
// the file is moved aside, ODBC: the login is one the server refuses) or comes back. "" or why not.
QString CutDatabase(Road road, const QString& sqliteFile, bool cut);

// What the server stand-in opens on the road (StandinDb::OpenExecutor(road == Odbc, ...)).
QString RoadSource(Road road, const QString& sqliteFile);

// "SQLite_<case>" / "Odbc_<case>" for a suite over (road, case) pairs whose cases have a name.
template <class Case>
std::string NameWithCase(const ::testing::TestParamInfo<std::tuple<Road, Case>>& info)
{
    return std::string(std::get<0>(info.param) == Road::SQLite ? "SQLite_" : "Odbc_") + std::get<1>(info.param).name;
}

} // namespace Roads

// Skips the test on the ODBC road when no PostgreSQL server is configured (fails it when one is
// configured but cannot be used). Usable in SetUp: check IsSkipped() afterwards.
#define OLV_REQUIRE_ROAD(road)                                                                               \
    do {                                                                                                     \
        if ((road) == ::Roads::Road::Odbc)                                                                   \
            OLV_REQUIRE_PG_MADE_LATER();                                                                     \
    } while (0)
