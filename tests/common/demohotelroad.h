#pragma once
// A test run once on each database road over the demo hotel: before each test the hotel is made
// afresh (an SQLite file in the test's program folder; on the ODBC road copied into the
// PostgreSQL test database), and the client's settings point at it.
//   class X : public DemoHotelRoad { ... };
//   INSTANTIATE_TEST_SUITE_P(Roads, X, Roads::Both(), Roads::Name);
// A SetUp of a derived fixture checks IsSkipped() || HasFatalFailure() after this one's.
#include "pgtestdb.h"
#include "roaddb.h"
#include "roads.h"
#include "testsupport.h"

#include "foundation/database.h"

#include <gtest/gtest.h>

class DemoHotelRoad : public TestSupport::ProgramFolderFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(GetParam());
        dbFile_ = Path(QStringLiteral("hotel.db"));
        const QString why = Roads::MakeDemoHotel(GetParam(), dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    void TearDown() override
    {
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    bool Odbc() const { return GetParam() == Roads::Road::Odbc; }
    Roads::RoadDb Db() const { return Roads::RoadDb(GetParam(), dbFile_); }
    QString Value(const QString& sql) const { return Db().Value(sql); }

    QString dbFile_;
};
