// The user's view: its statements, the clauses built from the user's flags, the refresh
// interval, and the reading of the user's row from the database.
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"
#include "foundation/userview.h"

#include <QSettings>
#include <QSqlDatabase>

using namespace UserView;

namespace test_userview {

// An invalid QVariant, whose isNull() is true; it stands in the flag lists for a column that holds
// NULL.
const QVariant Null{};

QVariantList Flags(std::initializer_list<QVariant> values) { return QVariantList(values); }

// An expected "" matches a null QString as well as an empty one, since QString compares the two as
// equal. These cases don't tell them apart.
struct ClauseCase {
    const char* name;
    QVariantList flags;
    const char* expected;
};

TEST(UserViewClauses, JobTypeFilter)
{
    // Parentheses are needed here: QVariantList none{9, 0} would be a list of the two values 9 and
    // 0, not nine zeros.
    const QVariantList none(9, 0);
    QVariantList first3 = none, only9 = none, all = QVariantList(9, 1), asText = none, nulls(9, Null);
    // The index is one less than the job type: index 0 gives '001', index 2 gives '003', and index
    // 8 gives '009'.
    first3[0] = 1;
    first3[2] = 1;
    only9[8] = 1;
    // A flag may come as text: "1" at index 1 counts as set and gives '002', while "2" at index 3
    // adds no '004'.
    asText[1] = QStringLiteral("1");
    asText[3] = QStringLiteral("2"); // only 1 counts as set
    const ClauseCase cases[] = {
        {"none", none, ""},
        {"nulls", nulls, ""},
        {"one and three", first3, "(a.sJobType = '001' OR a.sJobType = '003')"},
        {"nine alone", only9, "(a.sJobType = '009')"},
        {"text one", asText, "(a.sJobType = '002')"},
        {"all", all,
         "(a.sJobType = '001' OR a.sJobType = '002' OR a.sJobType = '003' OR a.sJobType = '004' OR "
         "a.sJobType = '005' OR a.sJobType = '006' OR a.sJobType = '007' OR a.sJobType = '008' OR "
         "a.sJobType = '009')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JobTypeFilterFrom(c.flags), QString::fromUtf8(c.expected)) << c.name;
}

TEST(UserViewClauses, StatusFilter)
{
    // The position isn't always the status number. Positions 0 to 3 give nStatus 0 to 3, position
    // 4 gives the turnaround test and position 5 gives nStatus = 7. So {0, 1, 1, Null, 1, 0}
    // yields statuses 1 and 2 and then the turnaround test, joined with OR in list order.
    const ClauseCase cases[] = {
        {"none", Flags({0, 0, 0, 0, 0, 0}), ""},
        {"all null", Flags({Null, Null, Null, Null, Null, Null}), ""},
        {"one two extended", Flags({0, 1, 1, Null, 1, 0}),
         "(a.nStatus = 1 OR a.nStatus = 2 OR a.nTurnAroundTime > 0)"},
        {"time-out alone", Flags({Null, 0, 0, 0, 0, 1}), "(a.nStatus = 7)"},
        {"extended first", Flags({0, 0, 0, 0, 1, 1}), "(a.nTurnAroundTime > 0 OR a.nStatus = 7)"},
        {"all", Flags({1, 1, 1, 1, 1, 1}),
         "(a.nStatus = 0 OR a.nStatus = 1 OR a.nStatus = 2 OR a.nStatus = 3 OR a.nTurnAroundTime > 0 OR "
         "a.nStatus = 7)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusFilterFrom(c.flags), QString::fromUtf8(c.expected)) << c.name;
}

TEST(UserViewClauses, ShowByAndAddedBy)
{
    // Values are matched as they stand, without trimming: " 1" falls back to "3" like NULL, empty
    // or unknown text.
    const struct {
        QVariant value;
        const char* expected;
    } cases[] = {
        {QStringLiteral("1"), "1"},  {QStringLiteral("2"), "2"}, {QStringLiteral("3"), "3"},
        {QStringLiteral(" 1"), "3"}, {QStringLiteral(""), "3"},  {Null, "3"},
        {QStringLiteral("x"), "3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowByTypeFrom(c.value), QString::fromUtf8(c.expected)) << c.value.toString().toStdString();
        EXPECT_EQ(ShowAddedByFrom(c.value), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString();
    }
}

TEST(UserViewClauses, RefreshTimeFallsBackWhenNullOrNotANumber)
{
    // Twenty is the smallest interval accepted: "20" stays, while "19" and "-5" fall back to 60.
    // Spaces around a number are ignored, but trailing letters as in "12s" are not. A fraction
    // still has to reach the minimum, so "20.4" gives 20 and "2.5" gives 60.
    const struct {
        QVariant value;
        int expected;
    } cases[] = {
        {Null, 60},
        {QStringLiteral(" 30 "), 30},
        {45, 45},
        {QStringLiteral("abc"), 60},
        {QStringLiteral(""), 60},
        {QStringLiteral("  "), 60},
        {QStringLiteral("12s"), 60},
        {QStringLiteral("20"), 20},
        {QStringLiteral("19"), 60},
        {QStringLiteral("2.5"), 60},
        {QStringLiteral("20.4"), 20},
        {QStringLiteral("-5"), 60},
        {QStringLiteral("40000"), 60},
    };
    for (const auto& c : cases) {
        // The error state is shared, so it is emptied before each case; otherwise an error from an
        // earlier one would be blamed on this value.
        Module_Common::ClearError();
        EXPECT_EQ(RefreshTimeFrom(c.value), c.expected) << c.value.toString().toStdString();
        EXPECT_FALSE(Module_Common::HasError()) << c.value.toString().toStdString();
    }
    // An error being handled by the caller stays as it was.
    Module_Common::SetError(53, QStringLiteral("File not found"));
    EXPECT_EQ(RefreshTimeFrom(QStringLiteral("abc")), 60);
    // Checking "abc" by itself reports error 13, as the next test shows. The fallback must hide
    // that error without wiping the 53 the caller already had.
    EXPECT_EQ(Module_Common::CurrentError().number, 53);
    Module_Common::ClearError();
}

// The one check of a refresh time, as the options dialog applies it to the typed text.
TEST(UserViewClauses, RefreshTimeCheck)
{
    // Seconds are handed back for a value that is too short too: "19" gives 19 and "-5" gives -5,
    // both without an error. Text that can't be read gives 0 and error 13. 40000 gives 0 and error
    // 6, while 32767 is still accepted.
    const struct {
        const char* text;
        RefreshCheck expected;
        int seconds;
        int error;
    } cases[] = {
        {"19", RefreshCheck::TooShort, 19, 0},    {"20", RefreshCheck::Ok, 20, 0},
        {" 45 ", RefreshCheck::Ok, 45, 0},        {"", RefreshCheck::NotANumber, 0, 13},
        {"abc", RefreshCheck::NotANumber, 0, 13}, {"40000", RefreshCheck::NotANumber, 0, 6},
        {"-5", RefreshCheck::TooShort, -5, 0},    {"32767", RefreshCheck::Ok, 32767, 0},
    };
    for (const auto& c : cases) {
        Module_Common::ClearError();
        // Starting from -1 shows that the check itself writes the 0 expected for text that is no
        // number.
        int seconds = -1;
        EXPECT_EQ(CheckRefreshTime(QLatin1String(c.text), seconds), c.expected) << c.text;
        EXPECT_EQ(seconds, c.seconds) << c.text;
        EXPECT_EQ(Module_Common::CurrentError().number, c.error) << c.text;
    }
    Module_Common::ClearError();
}

TEST(UserViewStatements, EndWithTheQuoteDoubledUserId)
{
    // Each expected text stops just after the opening quote, so that the loop can add the user id
    // and the closing quote.
    const struct {
        ViewQuery which;
        const char* expected;
    } cases[] = {
        {ViewQuery::ShowBy, "select sShowByType,sShowAddedBy,sDept from tbSecurityUser where sUserID ='"},
        {ViewQuery::JobTypes,
         "select JobType1,JobType2,JobType3,JobType4,JobType5,JobType6,JobType7,JobType8,JobType9 from "
         "tbSecurityUser where sUserID ='"},
        {ViewQuery::Statuses, "select nStatus0,nStatus1,nStatus2,nStatus3,nStatus4,nStatus5,RefreshTime from "
                              "tbSecurityUser where sUserID ='"},
        {ViewQuery::Dates,
         "select UseSystemDate,StartDate,EndDate,RefreshTime from tbSecurityUser where sUserID ='"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewStatement(c.which, QStringLiteral("operator")),
                  QString::fromUtf8(c.expected) + QStringLiteral("operator'"));
        // The four quotes of the id become eight, and the ninth at the end closes the literal. The
        // leading space is kept, so the id isn't trimmed on its way into the statement.
        EXPECT_EQ(ViewStatement(c.which, QStringLiteral(" x' or '1'='1")),
                  QString::fromUtf8(c.expected) + QStringLiteral(" x'' or ''1''=''1'"));
    }
}

TEST(UserViewStatements, RightsReadsQuoteTheUserId)
{
    // The whole text is compared, so letter case and the double spaces before Where and And count
    // as well.
    EXPECT_EQ(
        RightsStatement(QStringLiteral("u1")),
        QStringLiteral(
            "Select FunctionID From tbSecurityUserGroupFunction, tbSecurityUser  Where "
            "tbSecurityUserGroupFunction.UserGroupId = tbSecurityUser.UserGroupId  And sUserId = 'u1'"));
    EXPECT_EQ(RightsJobTypeStatement(QStringLiteral("u1")),
              QStringLiteral("Select sJobType From tbSecurityFunctionGroup  Where sUserID = 'u1'"));
    // a quote in the id stays inside the literal
    EXPECT_TRUE(RightsStatement(QStringLiteral("x' or '1'='1"))
                    .endsWith(QStringLiteral("sUserId = 'x'' or ''1''=''1'")));
    EXPECT_TRUE(
        RightsJobTypeStatement(QStringLiteral("o'brien")).endsWith(QStringLiteral("sUserID = 'o''brien'")));
}

TEST(UserViewDates, OneTextFormThatReadsBack)
{
    EXPECT_EQ(ViewDateText(QDate(2024, 2, 1)), QStringLiteral("01/02/2024"));
    EXPECT_EQ(ViewDateText(QDate(2024, 12, 31)), QStringLiteral("31/12/2024"));
    // These days expose a swap of day and month: 1 December 2023 is written 01/12/2023, which read
    // month first would be 12 January. 13 January can't be read month first at all, and 29
    // February needs the leap year.
    for (const QDate day : {QDate(2024, 1, 13), QDate(2024, 2, 29), QDate(2023, 12, 1), QDate(2026, 7, 4)}) {
        QDateTime when;
        ASSERT_TRUE(ViewDateFrom(ViewDateText(day), when)) << ViewDateText(day).toStdString();
        EXPECT_EQ(when.date(), day);
    }
}

TEST(UserViewDates, StoredDatesAreReadInOnePlace)
{
    // Both the database form and the day-first form are accepted: "03/04/2024" is 3 April. Outer
    // spaces are ignored, and the comparison below looks at the date part alone, so 17:30 plays no
    // role.
    const struct {
        const char* stored;
        QDate expected; // invalid: no date
    } cases[] = {
        {"2024-02-01 00:00:00", QDate(2024, 2, 1)},
        {" 2024-02-29 17:30:00 ", QDate(2024, 2, 29)},
        {"03/04/2024", QDate(2024, 4, 3)},
        {"not a date", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        Module_Common::ClearError();
        QDateTime when;
        // Empty text is a failure too, not a missing date that passes silently: it returns false
        // and leaves a type mismatch behind, just like "not a date".
        const bool ok = ViewDateFrom(QString::fromUtf8(c.stored), when);
        EXPECT_EQ(ok, c.expected.isValid()) << c.stored;
        if (ok)
            EXPECT_EQ(when.date(), c.expected) << c.stored;
        else
            EXPECT_EQ(Module_Common::CurrentError().number, Module_Common::ErrNo::TypeMismatch) << c.stored;
    }
    Module_Common::ClearError();
}

// Adds nothing to its base; it gives the range test a suite name of its own.
class UserViewRange : public TestSupport::ProgramFolderFixture {};

TEST_F(UserViewRange, TodayAloneOrTheUsersOwnRange)
{
    // With the clock fixed, "today" is 4 March 2026 on whatever day the test runs.
    Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    Globals::User.StartDate = QDate(2024, 1, 1);
    Globals::User.EndDate = QDate(2024, 1, 31);

    Globals::User.UseSystemDate = false;
    DateRange range = ViewDateRange();
    EXPECT_EQ(range.start, QDate(2024, 1, 1));
    EXPECT_EQ(range.end, QDate(2024, 1, 31));
    // With the user's own range, the call leaves the shared start date alone.
    EXPECT_EQ(Globals::User.StartDate, QDate(2024, 1, 1));

    // today alone: the shared start date becomes today, the end date is kept
    Globals::User.UseSystemDate = true;
    // In this mode the call has a side effect, as it writes Globals::User.StartDate. The user's
    // own start date must be read before it if it is still needed.
    range = ViewDateRange();
    EXPECT_EQ(range.start, QDate(2026, 3, 4));
    EXPECT_EQ(range.end, QDate(2026, 3, 4));
    EXPECT_EQ(Globals::User.StartDate, QDate(2026, 3, 4));
    // The shared pair now runs from 4 March 2026 to 31 January 2024, which is no usable range; the
    // returned range is the one that holds together.
    EXPECT_EQ(Globals::User.EndDate, QDate(2024, 1, 31));
}

// The reads against a database built from the schema and a few users.
class UserViewDb : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Drops connections kept from an earlier test, which could still point at that test's
        // database.
        Module_Common::ResetConnections();
        // This must be the name of the file created below: ReadUserView is given just a user id
        // and finds the database through the shared settings.
        Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
        {
            // The inner block ends the life of this handle before removeDatabase is called. Qt
            // warns that a connection is still in use when a QSqlDatabase object for it is alive
            // at that point.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("userview"));
            db.setDatabaseName(Path(QStringLiteral("VuviVedari.db")));
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test reads a
            // half-built database.
            ASSERT_TRUE(db.open());
            QString err;
            // The schema has to run first, because the inserts below need its tables.
            ASSERT_TRUE(Module_Common::RunSqlScript(
                db, TestSupport::ReadFile(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql")), err))
                << err.toStdString();
            // The users cover different paths: 'ops' has a full row, and o'brien has a quote in
            // the id and a NULL refresh time. 'baddate' holds text that is no date, and the last
            // three differ in UseSystemDate: 1, 2 and -1. Columns not named in an insert are left
            // to the schema.
            ASSERT_TRUE(Module_Common::RunSqlScript(
                db,
                QStringLiteral("INSERT INTO tbSecurityUser (sUserID, sUserPassword, sDept, sShowByType, "
                               "sShowAddedBy, JobType1, JobType3, "
                               " nStatus0, nStatus1, nStatus2, nStatus3, nStatus4, nStatus5, RefreshTime, "
                               "UseSystemDate, StartDate, EndDate) "
                               "VALUES ('ops', 'pw', 'Call Centre', '1', '2', 1, 1, NULL, 1, 1, 0, 1, NULL, "
                               "30, 0, '2024-02-01 00:00:00', '2024-02-29 00:00:00');\n"
                               "INSERT INTO tbSecurityUser (sUserID, sUserPassword, sShowByType, "
                               "RefreshTime) VALUES ('o''brien', 'pw', '2', NULL);\n"
                               "INSERT INTO tbSecurityUser (sUserID, sUserPassword, StartDate) VALUES "
                               "('baddate', 'pw', 'not a date');\n"
                               "INSERT INTO tbSecurityUser (sUserID, sUserPassword, UseSystemDate) VALUES "
                               "('today', 'pw', 1), "
                               "('two', 'pw', 2), ('minus', 'pw', -1);\n"),
                err))
                << err.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("userview"));
        // No clause builder returns "before", so a filter that was never written can be told from
        // one written as empty.
        Globals::User.UserJobTypeFilter = QStringLiteral("before");
        Globals::User.UserStatusFilter = QStringLiteral("before");
        Globals::User.RefreshTime = -1; // "not read"
    }
    void TearDown() override
    {
        // The shared connections are let go before the base tears down, the reverse of the order
        // in SetUp.
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
};

TEST_F(UserViewDb, ReadsEveryValueOfTheUsersRow)
{
    // The row is stored as 'ops', so this also shows that the lookup ignores letter case.
    ASSERT_TRUE(ReadUserView(QStringLiteral("OPS")));
    EXPECT_EQ(Globals::User.ShowByType, QStringLiteral("1"));
    EXPECT_EQ(Globals::User.ShowAddedBy, QStringLiteral("2"));
    EXPECT_EQ(Globals::User.UserJobTypeFilter, QStringLiteral("(a.sJobType = '001' OR a.sJobType = '003')"));
    // The row holds NULL, 1, 1, 0, 1, NULL: positions 1 and 2 give the two statuses, and position
    // 4 gives the turnaround test.
    EXPECT_EQ(Globals::User.UserStatusFilter,
              QStringLiteral("(a.nStatus = 1 OR a.nStatus = 2 OR a.nTurnAroundTime > 0)"));
    EXPECT_FALSE(Globals::User.UseSystemDate);
    EXPECT_EQ(Globals::User.StartDate, QDate(2024, 2, 1));
    EXPECT_EQ(Globals::User.EndDate, QDate(2024, 2, 29));
    EXPECT_EQ(Globals::User.RefreshTime, 30);
}

TEST_F(UserViewDb, AQuoteInTheUserIdIsDoubledAndANullRefreshGivesSixty)
{
    // Set to true beforehand, so that a reset to false by the read would show.
    Globals::User.UseSystemDate = true;
    ASSERT_TRUE(ReadUserView(QStringLiteral("o'brien")));
    EXPECT_EQ(Globals::User.ShowByType, QStringLiteral("2"));
    EXPECT_EQ(Globals::User.ShowAddedBy, QStringLiteral("3"));
    // The row was found but has no flag set, so "before" is replaced by an empty filter. An
    // unknown user, in contrast, leaves it in place.
    EXPECT_EQ(Globals::User.UserJobTypeFilter, QString());
    EXPECT_EQ(Globals::User.UserStatusFilter, QString());
    EXPECT_TRUE(Globals::User.UseSystemDate); // Null: left as it was
    EXPECT_EQ(Globals::User.RefreshTime, 60);
}

TEST_F(UserViewDb, OnlyAUseSystemDateOfOneMeansTodayOnly)
{
    const struct {
        const char* user;
        bool today;
    } cases[] = {{"today", true}, {"two", false}, {"minus", false}, {"ops", false}};
    for (const auto& c : cases) {
        // Starts from the opposite of the expected value, so a read that left the field alone
        // would fail. The stored 0, 2 and -1 must therefore really write false.
        Globals::User.UseSystemDate = !c.today;
        ASSERT_TRUE(ReadUserView(QString::fromLatin1(c.user))) << c.user;
        EXPECT_EQ(Globals::User.UseSystemDate, c.today) << c.user;
    }
}

TEST_F(UserViewDb, AnUnknownUserLeavesTheViewAsItWas)
{
    // Without doubled quotes the condition would hold for every row and some user's view would be
    // loaded. Doubled, it matches no row, and finding no row still counts as a successful read.
    ASSERT_TRUE(ReadUserView(QStringLiteral("x' or '1'='1")));
    // Even the fallback "3" isn't applied when there is no row, so the field stays empty.
    EXPECT_EQ(Globals::User.ShowByType, QString());
    EXPECT_EQ(Globals::User.UserJobTypeFilter, QStringLiteral("before"));
    EXPECT_EQ(Globals::User.UserStatusFilter, QStringLiteral("before"));
    EXPECT_EQ(Globals::User.RefreshTime, -1);
}

TEST_F(UserViewDb, ADateThatIsNoDateFails)
{
    // Unlike an unknown user, a stored date that can't be read makes the call return false and
    // leaves the error set for the caller.
    EXPECT_FALSE(ReadUserView(QStringLiteral("baddate")));
    EXPECT_TRUE(Module_Common::HasError());
    Module_Common::ClearError();
    EXPECT_EQ(Globals::User.ShowByType, QStringLiteral("3")); // read before the failure
    // A failed read leaves the view partly updated: ShowByType is already new, while the refresh
    // time is assigned no earlier than the dates have been read.
    EXPECT_EQ(Globals::User.RefreshTime, -1);
}

TEST_F(UserViewDb, LastLoginUserLivesInTheUserSettingsArea)
{
    // Sends the user's settings into the test folder. It has to come before the settings are
    // opened, because setPath doesn't affect QSettings objects that already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
    EXPECT_EQ(LastLoginUser(), QString());
    // The outer spaces must come back unchanged, since the name is stored without trimming.
    SetLastLoginUser(QStringLiteral(" ops "));
    EXPECT_EQ(LastLoginUser(), QStringLiteral(" ops "));
    // Reads the key directly, so that a change of its name fails here even if the getter and
    // setter still agree with each other.
    EXPECT_EQ(UserRegistrySettings()->value(QStringLiteral("Security/LastLoginUser")).toString(),
              QStringLiteral(" ops "));
}

} // namespace test_userview
