#pragma once
// A test of the database layer on either road: the ODBC road's data sources and the PostgreSQL
// test database (with the tests' login), or an SQLite file "VuviVedari.db" in the program folder
// holding one table t (x integer).
#include "pgtestdb.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"

#include <QSqlDatabase>
#include <QSqlQuery>

class DbRoadFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUpRoad(bool odbc)
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        Module_Common::ResetConnections();
        if (odbc) {
            OLV_REQUIRE_PG();
            Globals::Workstation.DBUser = QStringLiteral("olvtest");
            Globals::Workstation.DBPassword = QStringLiteral("olvtest");
            return;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(Path(QStringLiteral("VuviVedari.db")));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("create table t (x integer)")));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }
    void TearDown() override
    {
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
};
