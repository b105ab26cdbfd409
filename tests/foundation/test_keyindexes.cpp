// The key indexes (foundation/keyindexes.h): the schemas make the program's own, a database made
// before them gets them as the program connects to it, on both roads, and one that cannot take
// them now (locked by another station, a read-only file) still connects, the miss logged.
#include "dbroadfixture.h"
#include "lockholder.h"
#include "roads.h"

#include "foundation/database.h"
#include "foundation/keyindexes.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <gtest/gtest.h>

using Roads::Road;
using SqlDialect::Target;

namespace test_keyindexes {

QStringList IndexNames()
{
    QStringList names;
    static const QRegularExpression name(QStringLiteral("\\bix_key_\\w+"));
    for (const QString& statement : Module_Common::KeyIndexStatements(Target::SQLite))
        names << name.match(statement).captured(0);
    return names;
}

// Each schema makes exactly the indexes the program makes, with the same expressions.
TEST(KeyIndexes, TheSchemasMakeTheProgramsOwn)
{
    EXPECT_TRUE(Module_Common::KeyIndexStatements(Target::PassThrough).isEmpty());
    const struct {
        const char* file;
        Target target;
    } schemas[] = {{OLV_SOURCE_DIR "/db/schema-sqlite.sql", Target::SQLite},
                   {OLV_SOURCE_DIR "/db/schema-postgres.sql", Target::PostgreSQL}};
    for (const auto& schema : schemas) {
        SCOPED_TRACE(schema.file);
        QFile file(QString::fromUtf8(schema.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList statements = Module_Common::KeyIndexStatements(schema.target);
        ASSERT_EQ(statements.size(), 13);
        for (QString statement : statements) {
            // On PostgreSQL the schema makes them on the blanks the database's encoding holds.
            if (schema.target == Target::PostgreSQL)
                statement = QStringLiteral("EXECUTE format('") +
                            statement.replace(SqlDialect::KeyBlanksArgument(Target::PostgreSQL), QStringLiteral("%1$L")) +
                            QStringLiteral("', blanks)");
            EXPECT_TRUE(text.contains(statement + QLatin1Char(';'))) << statement.toStdString();
        }
        EXPECT_EQ(text.count(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_key_")), statements.size());
    }
}

class KeyIndexUpgrade : public TestSupport::ProgramFolderFixture, public ::testing::WithParamInterface<Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(GetParam());
        Module_Common::ResetConnections();
        file_ = Path(QStringLiteral("VuviVedari.db"));
        const QString why = Roads::MakeDemoHotel(GetParam(), file_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        // A database of the program before the key indexes.
        for (const QString& name : IndexNames()) {
            const QString dropped = Roads::RunElsewhere(GetParam(), file_, QStringLiteral("drop index ") + name);
            ASSERT_TRUE(dropped.isEmpty()) << dropped.toStdString();
        }
    }
    void TearDown() override
    {
        Module_Common::RemoveConnection(QStringLiteral("upgrade"));
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    bool Connect()
    {
        return Module_Common::OpenConnection(QStringLiteral("upgrade"),
                                             Module_Common::ConnectionLogin{GetParam() == Road::Odbc,
                                                                            Roads::RoadSource(GetParam(), file_),
                                                                            QStringLiteral("olvtest"),
                                                                            QStringLiteral("olvtest"), 10});
    }
    // The key indexes the database holds now, and that a read still answers.
    QStringList Present()
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("upgrade"), false);
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(GetParam() == Road::Odbc
                               ? QStringLiteral("select indexname from pg_indexes where indexname like 'ix_key_%'")
                               : QStringLiteral("select name from sqlite_master where name like 'ix_key_%'")))
            << q.lastError().text().toStdString();
        QStringList names;
        while (q.next())
            names << q.value(0).toString().toLower();
        names.sort();
        return names;
    }
    static QStringList All()
    {
        QStringList names = IndexNames();
        for (QString& n : names)
            n = n.toLower();
        names.sort();
        return names;
    }

    QString file_;
};

TEST_P(KeyIndexUpgrade, AnEarlierDatabaseGetsThemAsTheProgramConnects)
{
    ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
    EXPECT_EQ(Present(), All());
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();
    EXPECT_FALSE(Module_Common::HasError());
}

TEST_P(KeyIndexUpgrade, ALockedDatabaseConnectsWithoutThemAndGetsThemLater)
{
    {
        // Another station writes to the rooms while this one connects.
        Roads::LockHolder other(GetParam(), file_,
                                GetParam() == Road::Odbc ? QStringLiteral("LOCK TABLE Room IN ROW EXCLUSIVE MODE")
                                                         : QString(),
                                60000);
        ASSERT_TRUE(other.WaitHeld());
        ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
        other.Release();
    }
    EXPECT_FALSE(Module_Common::HasError());
    EXPECT_FALSE(Present().contains(QStringLiteral("ix_key_room_roomno")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("were not all made (ix_key_Room_RoomNo: ")));
    // The next run of the program makes them.
    Module_Common::RemoveConnection(QStringLiteral("upgrade"));
    Module_Common::ResetConnections();
    ASSERT_TRUE(Connect()) << Module_Common::CurrentError().description.toStdString();
    EXPECT_EQ(Present(), All());
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyIndexUpgrade, Roads::Both(), Roads::Name);

// A read-only file connects and reads as before.
TEST_F(DbRoadFixture, KeyIndexesLeftOutOfAReadOnlyFile)
{
    SetUpRoad(false);
    const QString file = Path(QStringLiteral("VuviVedari.db"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rooms"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("create table Room (RoomNo text)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rooms"));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    if (QFile(file).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user writes to a read-only file";
    ASSERT_TRUE(Module_Common::OpenConnection(QStringLiteral("readonly"), false, file))
        << Module_Common::CurrentError().description.toStdString();
    EXPECT_FALSE(Module_Common::HasError());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("readonly"), false);
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Room")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("were not all made (ix_key_Room_RoomNo: ")));
    q = QSqlQuery();
    db = QSqlDatabase();
    Module_Common::RemoveConnection(QStringLiteral("readonly"));
}

} // namespace test_keyindexes
