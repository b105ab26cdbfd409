// What "the same key" means on each database the program meets (foundation/keymeaning.h): a
// PostgreSQL database in an encoding other than UTF8 loads the schema whole and finds its keys,
// and the program's own compare of two keys answers as the database's compare does.
#include "dbroadfixture.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/keymeaning.h"
#include "foundation/textutil.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <gtest/gtest.h>

using Module_Common::KeyFold;
using Module_Common::KeyMeaning;

namespace test_keymeaning {

// Pairs whose sameness differs from one database to the next: letters SQLite does not fold, a
// letter whose capital is several ("ß"), capitals Qt's case-blind compare takes for others (the
// Kelvin sign), blanks other encodings do not hold.
const char16_t* const kPairs[][2] = {
    {u"abc", u"ABC"},           {u"\u00e9cole", u"\u00c9COLE"}, {u"\u01c4", u"\u01c5"},
    {u"stra\u00dfe", u"STRASSE"}, {u"\u212a", u"k"},              {u"\u017f", u"S"},
    {u" 101\u00a0", u"101"},    {u"a\u0085", u"A"},             {u"a\u3000", u"A"},
    {u"\t101\r\n", u"101"},
};

const QString kConnection = QStringLiteral("keymeaning");

// Each pair the database can hold: whether its compare finds them one key, and SameKey's answer.
void ExpectSameKeyAsTheDatabase(QSqlDatabase& db)
{
    const KeyMeaning meaning = Module_Common::KeyMeaningOf(db);
    int asked = 0;
    for (const auto& pair : kPairs) {
        const QString a = QString::fromUtf16(pair[0]);
        const QString b = QString::fromUtf16(pair[1]);
        SCOPED_TRACE(a.toStdString() + " / " + b.toStdString());
        Module_Common::Recordset rs;
        QString err;
        const bool ran = Module_Common::RunOnConnection(
            db,
            QStringLiteral("select 1 where upper(ltrim(rtrim(%1))) = upper(ltrim(rtrim(%2)))")
                .arg(Module_Common::SqlText(a), Module_Common::SqlText(b)),
            rs, err);
        if (!ran) { // a text the database's encoding cannot hold: it stores no such key
            EXPECT_TRUE(err.contains(QLatin1String("has no equivalent in encoding"))) << err.toStdString();
            continue;
        }
        ++asked;
        EXPECT_EQ(Module_Common::SameKey(a, b, meaning), rs.RecordCount() == 1);
    }
    EXPECT_GE(asked, 5);
}

class KeyMeaningRoads : public DbRoadFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { SetUpRoad(GetParam()); }
    void TearDown() override
    {
        Module_Common::RemoveConnection(kConnection);
        DbRoadFixture::TearDown();
    }
};

// On the embedded file and on the UTF8 test database.
TEST_P(KeyMeaningRoads, TheProgramsCompareOfKeysIsTheDatabases)
{
    const bool odbc = GetParam();
    ASSERT_TRUE(Module_Common::OpenConnection(kConnection, odbc,
                                              odbc ? QStringLiteral("VuviVedari") : Path(QStringLiteral("VuviVedari.db"))))
        << Module_Common::CurrentError().description.toStdString();
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    ExpectSameKeyAsTheDatabase(db);
    // What the main database's connection read is what a window's compare uses.
    Globals::Workstation.SQLServer = odbc;
    Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
    ASSERT_TRUE(Module_Common::ConnectDB()) << Module_Common::CurrentError().description.toStdString();
    const KeyMeaning main = Module_Common::MainKeyMeaning();
    EXPECT_EQ(main.blanks, Module_Common::KeyMeaningOf(db).blanks);
    EXPECT_EQ(main.fold, Module_Common::KeyMeaningOf(db).fold);
    EXPECT_EQ(Module_Common::SameKey(u"\u00e9cole", u"\u00c9COLE"), odbc);
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyMeaningRoads, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Odbc" : "Sqlite"; });

// A PostgreSQL database in each encoding, under the C locale (where upper() turns the ASCII letters
// alone): the blanks its key compare trims are those the encoding holds.
struct EncodingCase {
    const char* encoding;
    const char16_t* blanks;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.encoding; }
const EncodingCase kEncodings[] = {
    {"LATIN1", u"\t\n\v\f\r \u0085\u00a0"},
    {"WIN1252", u"\t\n\v\f\r \u00a0"},
    {"SQL_ASCII", u"\t\n\v\f\r "},
    {"UTF8", u"\t\n\v\f\r \u0085\u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200a"
             u"\u2028\u2029\u202f\u205f\u3000"},
};

class KeyMeaningEncodings : public TestSupport::ProgramFolderFixture, public ::testing::WithParamInterface<EncodingCase> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder();
        ProgramFolderFixture::SetUp();
        if (PgTestDb::Port() == 0)
            GTEST_SKIP() << "OLV_PG_PORT is not set: no PostgreSQL server for the ODBC road";
        name_ = QStringLiteral("olvenc_%1_%2")
                    .arg(QString::fromLatin1(GetParam().encoding).toLower())
                    .arg(QCoreApplication::applicationPid());
        const QString made = PgTestDb::MakeDatabaseInEncoding(name_, QString::fromLatin1(GetParam().encoding));
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    }
    void TearDown() override
    {
        Module_Common::RemoveConnection(kConnection);
        Module_Common::ResetConnections();
        if (!name_.isEmpty())
            PgTestDb::DropDatabaseNamed(name_);
        ProgramFolderFixture::TearDown();
    }
    QString name_;
};

TEST_P(KeyMeaningEncodings, TheSchemaLoadsWholeAndEveryKeyIsFound)
{
    for (const char* script : {OLV_SOURCE_DIR "/db/postgres-compat.sql", OLV_SOURCE_DIR "/db/schema-postgres.sql"}) {
        const QString loaded = PgTestDb::RunPsqlFile(name_, QString::fromUtf8(script));
        ASSERT_TRUE(loaded.isEmpty()) << script << ": " << loaded.toStdString();
    }
    ASSERT_TRUE(Module_Common::OpenConnection(
        kConnection, Module_Common::ConnectionLogin{true, PgTestDb::ConnectionStringOf(name_), QStringLiteral("olvtest"),
                                                    QStringLiteral("olvtest"), 10}))
        << Module_Common::CurrentError().description.toStdString();
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    const KeyMeaning meaning = Module_Common::KeyMeaningOf(db);
    EXPECT_EQ(meaning.blanks, QString::fromUtf16(GetParam().blanks));
    EXPECT_EQ(meaning.fold, KeyFold::Ascii);
    // The schema's key indexes are the program's: none is made again, none missing.
    EXPECT_FALSE(TodaysLog().contains(QLatin1String("were not all made"))) << TodaysLog().toStdString();

    Module_Common::Recordset rs;
    QString err;
    ASSERT_TRUE(Module_Common::RunOnConnection(db, QStringLiteral("insert into Room (RoomNo, GuestName) values (N' 101\t', N'Ms Lee')"),
                                               rs, err))
        << err.toStdString();
    // A room typed, as every key look-up asks for it; the plan searches the key index.
    const QString lookUp = QStringLiteral("select GuestName from Room where upper(ltrim(rtrim(RoomNo))) = upper(N'101')");
    ASSERT_TRUE(Module_Common::RunOnConnection(db, lookUp, rs, err)) << err.toStdString();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text(0), QStringLiteral("Ms Lee"));
    ASSERT_TRUE(Module_Common::RunOnConnection(db, QStringLiteral("set enable_seqscan = off"), rs, err)) << err.toStdString();
    ASSERT_TRUE(Module_Common::RunOnConnection(db, QStringLiteral("explain ") + lookUp, rs, err)) << err.toStdString();
    QString plan;
    for (int row = 0; row < rs.RecordCount(); ++row)
        plan += rs.At(row, 0).toString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QLatin1String("ix_key_room_roomno"))) << plan.toStdString();

    ExpectSameKeyAsTheDatabase(db);
}

INSTANTIATE_TEST_SUITE_P(Encodings, KeyMeaningEncodings, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.encoding); });

} // namespace test_keymeaning
