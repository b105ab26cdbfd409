// The tabbed job-entry window's rules without a window: validation, entries, type-ahead,
// assignee kinds and the statements it runs.
#include "jobentry/newjobrules.h"

#include <gtest/gtest.h>

namespace R = NewJobRules;

namespace test_newjobrules {

// Takes the four texts exactly as given, without trimming or checking, so that a case can hand the
// rules a value they must refuse.
JobItemEntry Item(const QString& code, const QString& description, const QString& qty, const QString& assignee)
{
    JobItemEntry item;
    item.code = code;
    item.description = description;
    item.qty = qty;
    item.assignee = assignee;
    return item;
}

// An input that passes every check, so a message in a case can come only from the change that case
// makes. The description ends in a blank because that is what ItemDescription yields when there
// are no other details.
R::ValidationInput Complete()
{
    R::ValidationInput in;
    in.room = QStringLiteral("1104");
    in.ext = QStringLiteral("51104");
    in.guestCode = QStringLiteral("G20111");
    in.guestName = QStringLiteral("Anna");
    in.allowVacant = false;
    in.items << Item("1001", "Extra Towels ", "2", "Aisha Rahman || 60-3101;3101");
    return in;
}

// The change edits a copy of the complete input in place, and an empty message means that the
// input is accepted.
struct ValidationCase {
    const char* name;
    std::function<void(R::ValidationInput&)> change;
    QString message;
};

// The checks run in the order room, extension, guest code, guest name, then the items, and the
// first failure is the one reported. Cases with two gaps fix that order: with both room and
// extension empty the message is about the room. A room of one blank passes, so the room is tested
// for being empty without trimming.
TEST(NewJobValidation, EachMissingFieldHasItsMessageInCheckOrder)
{
    const ValidationCase cases[] = {
        {"complete", [](R::ValidationInput&) {}, ""},
        {"no room", [](R::ValidationInput& in) { in.room.clear(); }, "Invalid Room No."},
        {"blank room is text", [](R::ValidationInput& in) { in.room = QStringLiteral(" "); }, ""},
        {"room before extension", [](R::ValidationInput& in) { in.room.clear(); in.ext.clear(); }, "Invalid Room No."},
        {"no extension", [](R::ValidationInput& in) { in.ext.clear(); }, "Invalid Extension No."},
        {"no guest code", [](R::ValidationInput& in) { in.guestCode.clear(); }, "Invalid Customer ID."},
        {"code before name", [](R::ValidationInput& in) { in.guestCode.clear(); in.guestName.clear(); },
         "Invalid Customer ID."},
        {"no guest name", [](R::ValidationInput& in) { in.guestName.clear(); }, "Invalid Customer Name."},
        {"vacant allowed",
         [](R::ValidationInput& in) {
             // Allowing a vacant room lifts the guest code and guest name checks together; without
             // the flag, these same two gaps would give "Invalid Customer ID.".
             in.allowVacant = true;
             in.guestCode.clear();
             in.guestName.clear();
         },
         ""},
        {"no items", [](R::ValidationInput& in) { in.items.clear(); }, R::NoItemText()},
        {"one-character code", [](R::ValidationInput& in) { in.items[0].code = QStringLiteral("1"); }, "Invalid Job ID"},
        {"no description", [](R::ValidationInput& in) { in.items[0].description.clear(); }, "No Job Selected"},
        {"no assignee", [](R::ValidationInput& in) { in.items[0].assignee.clear(); }, "No Runner Selected"},
        {"no-runner entry", [](R::ValidationInput& in) { in.items[0].assignee = QStringLiteral(" - "); },
         "No Runner Selected"},
        {"TBA is an assignee", [](R::ValidationInput& in) { in.items[0].assignee = QStringLiteral("TBA"); }, ""},
        {"quantity 0", [](R::ValidationInput& in) { in.items[0].qty = QStringLiteral("0"); }, "Invalid Quantity"},
        {"quantity 99", [](R::ValidationInput& in) { in.items[0].qty = QStringLiteral("99"); }, ""},
        {"quantity empty", [](R::ValidationInput& in) { in.items[0].qty.clear(); }, "Invalid Quantity"},
        {"quantity -1", [](R::ValidationInput& in) { in.items[0].qty = QStringLiteral("-1"); }, "Invalid Quantity"},
        {"quantity 1.5", [](R::ValidationInput& in) { in.items[0].qty = QStringLiteral("1.5"); }, "Invalid Quantity"},
        {"earlier row first",
         [](R::ValidationInput& in) {
             // Both rows are wrong here: row 0 has no assignee and row 1 has a one-character code.
             // The message concerns row 0, although the code check comes earlier within a row, so
             // a row is checked completely before the next one is looked at.
             in.items[0].assignee.clear();
             in.items << Item("7", "X ", "1", "TBA");
         },
         "No Runner Selected"},
        {"later row",
         [](R::ValidationInput& in) { in.items << Item("7", "X ", "1", "TBA"); }, "Invalid Job ID"},
    };
    for (const ValidationCase& c : cases) {
        // A fresh copy for each case, as the changes would otherwise pile up.
        R::ValidationInput in = Complete();
        c.change(in);
        EXPECT_EQ(R::ValidationMessage(in), c.message) << c.name;
    }
}

// Two rules with different purposes. The box rule judges text while it is being typed, so it
// accepts an empty box and "100"; the item rule judges the finished value, which must be a number
// from 1 to 99. "01" passes as 1 and "0" passes only the box. " 5" goes the other way: the blank
// is no digit for the box, yet the item rule reads 5.
TEST(NewJobQuantity, TheBoxTakesDigitsOnlyAndAnItemOneToNinetyNine)
{
    const struct {
        const char* text;
        bool box;
        bool item;
    } cases[] = {{"", true, false},  {"1", true, true},    {"01", true, true},   {"99", true, true},
                 {"0", true, false}, {"00", true, false},  {"100", true, false}, {"1a", false, false},
                 {"-1", false, false}, {"1.", false, false}, {"+2", false, false}, {" 5", false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(R::IsQuantityBoxText(QString::fromUtf8(c.text)), c.box) << c.text;
        EXPECT_EQ(R::IsValidQuantity(QString::fromUtf8(c.text)), c.item) << c.text;
    }
}

TEST(NewJobEntries, EntriesAreWrittenAndReadBack)
{
    // The loaded form has blanks around the semicolon, unlike the compact "60-3101;3101" used in
    // the validation input. The two are different texts for the same runner.
    EXPECT_EQ(R::LoadedRunnerEntry("Aisha Rahman", "60-3101", "3101"), QStringLiteral("Aisha Rahman || 60-3101 ; 3101"));
    EXPECT_EQ(R::RequesterEntry("Aisha Rahman", "60-3101"), QStringLiteral("Aisha Rahman 60-3101"));
    EXPECT_EQ(R::JobCodeEntry("1001", "Extra Towels"), QStringLiteral("1001 || Extra Towels"));
    QString code, description;
    // The split is made at the first "||" only, so " 8004 || **Medical || Assistance " gives the
    // code 8004 and a description that keeps its own "||". Outer blanks are removed from both
    // parts. Without a separator the function returns false.
    ASSERT_TRUE(R::SplitJobCodeEntry(QStringLiteral(" 8004 || **Medical || Assistance "), &code, &description));
    EXPECT_EQ(code, QStringLiteral("8004"));
    EXPECT_EQ(description, QStringLiteral("**Medical || Assistance"));
    EXPECT_FALSE(R::SplitJobCodeEntry(QStringLiteral("1001 Extra Towels"), &code, &description));
    // The blank that joins the description to the other details stays even when the details are
    // empty.
    EXPECT_EQ(R::ItemDescription("Extra Towels", ""), QStringLiteral("Extra Towels "));
    // The leading number goes, together with the dash if there is one: "1 - Harbour Tower" and
    // "12Garden" both leave the bare name. "*" stands for no particular property and gives an
    // empty text.
    EXPECT_EQ(R::PropertyOfEntry("1 - Harbour Tower"), QStringLiteral("Harbour Tower"));
    EXPECT_EQ(R::PropertyOfEntry("*"), QString());
    EXPECT_EQ(R::PropertyOfEntry("12Garden"), QStringLiteral("Garden"));
    EXPECT_TRUE(R::IsAllProperties(""));
    EXPECT_TRUE(R::IsAllProperties(" * "));
    EXPECT_FALSE(R::IsAllProperties("Garden Wing"));
}

// The prefix is the text to the left of the caret plus the new key, so whatever the box completed
// behind the caret is ignored. With "1001 || Extra Towels" and the caret at 2, the key 1 gives
// "101", whose first match is "1010 || Iron" at index 2. Chr(8) is backspace and shortens the
// prefix by one: caret 3 in "1010" leaves "10". At caret 0 it leaves the prefix empty. The list
// search ignores case, an empty prefix matches entry 0, and no match gives -1.
TEST(NewJobTypeAhead, KeysContinueThePrefixOfTheFirstMatchingEntry)
{
    const QStringList entries{"1001 || Extra Towels", "1009 || Baby Cot", "1010 || Iron", "2001 || Air Con",
                              "a1 || lower", "B2 || Upper"};
    const struct {
        const char* text;
        int caret;
        QChar key;
        const char* prefix;
        int index;
    } cases[] = {
        {"", 0, QLatin1Char('1'), "1", 0},
        {"1001 || Extra Towels", 1, QLatin1Char('0'), "10", 0},
        {"1001 || Extra Towels", 2, QLatin1Char('1'), "101", 2},
        {"1010 || Iron", 3, QLatin1Char('9'), "1019", -1},
        {"1001 || Extra Towels", 1, QChar(8), "", 0},
        {"1010 || Iron", 3, QChar(8), "10", 0},
        {"", 0, QChar(8), "", 0},
        {"", 0, QLatin1Char('A'), "A", 4},
        {"", 0, QLatin1Char('b'), "b", 5},
        {"", 0, QLatin1Char('9'), "9", -1},
    };
    for (const auto& c : cases) {
        const QString prefix = R::TypeAheadPrefix(QString::fromUtf8(c.text), c.caret, c.key);
        EXPECT_EQ(prefix, QString::fromUtf8(c.prefix)) << c.text << " " << c.caret;
        EXPECT_EQ(R::FirstEntryWithPrefix(entries, prefix), c.index) << c.prefix;
    }
}

// Empty text means the runner kind whatever the flag says. The flag matters only when there is
// text: true gives TBA, false gives free text.
TEST(NewJobAssigneeKind, ABoxHoldingTextSelectsItsKindElseTheRunner)
{
    EXPECT_EQ(R::KindForKey(false, ""), R::AssigneeKind::Runner);
    EXPECT_EQ(R::KindForKey(false, "J"), R::AssigneeKind::FreeText);
    EXPECT_EQ(R::KindForKey(true, ""), R::AssigneeKind::Runner);
    EXPECT_EQ(R::KindForKey(true, "To be Assigned (TBA)"), R::AssigneeKind::TBA);
}

// An empty property or "*" leaves its condition out instead of comparing with it, and so does "*"
// as floor or department. Text values have their quotes doubled: the floor G' becomes 'G''', where
// the last quote closes the literal. The block in LoadRunnersSql is a number without quotes, so it
// is converted first: " 2 " gives 2, while "2; drop" is no number and gives 0, and none of its
// text reaches the statement.
TEST(NewJobStatements, TypedValuesAreQuotedAndStarMeansEveryProperty)
{
    const struct {
        QString sql;
        const char* expected;
    } cases[] = {
        {R::FloorsSql("O'Hara Wing"), "select distinct Floor from tbLocation where sProperty ='O''Hara Wing' order by Floor"},
        {R::FloorsSql("*"), "select distinct Floor from tbLocation order by Floor"},
        {R::LocationsSql("", "G'"), "select LocationID,Floor,Location from tbLocation where Floor='G''' order by Floor"},
        {R::LocationsSql("*", "*"), "select LocationID,Floor,Location from tbLocation order by Floor"},
        {R::LocationsSql("Garden Wing", "2"),
         "select LocationID,Floor,Location from tbLocation where Floor='2' AND sProperty='Garden Wing' order by Floor"},
        {R::DepartmentsSql(""), "select distinct sDepartment from tbPagingGroup order by sDepartment"},
        {R::DepartmentsSql("Harbour Tower"),
         "select distinct sDepartment from tbPagingGroup where sProperty='Harbour Tower' order by sDepartment"},
        {R::RequestersSql("*", "Food & Bev'"),
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sDepartment='Food & Bev''' order by sPagingName"},
        {R::RequestersSql("Harbour Tower", "Security"),
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sDepartment='Security' AND "
         "sProperty='Harbour Tower' order by sPagingName"},
        {R::RunnersOfDepartmentSql("", "*"), "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by sPagingName"},
        {R::RunnersOfDepartmentSql("*", "Laundry"),
         "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sDepartment='Laundry' order by sPagingName"},
        {R::RunnersOfPropertySql("", true), "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by sPagerNo"},
        {R::RoomLookupSql(" 110'4 ", "*"),
         "select * from Room LEFT OUTER JOIN tbVIP on Room.VIP = tbVIP.VIP where upper(ltrim(rtrim(Room.RoomNo))) = "
         "upper(N'110''4') AND GroupID<>'CommonArea'"},
        {R::RoomLookupSql("1104", "2"),
         "select * from Room LEFT OUTER JOIN tbVIP on Room.VIP = tbVIP.VIP where upper(ltrim(rtrim(Room.RoomNo))) = "
         "upper(N'1104') AND BlockNo ='2' AND GroupID<>'CommonArea'"},
        {R::UserJobTypesSql("o'neil"), "select * from tbSecurityFunctionGroup WHERE sUserID = 'o''neil' order by sJobType"},
        {R::LoadRunnersSql(false, " 2 "),
         "select a.sPagerNo,a.sCallingNo,a.sPagingName,b.nBlock,b.BlockDesc from tbPagingGroup AS a,BlockNo AS b "
         "where a.sProperty=b.BlockDesc AND nBlock=2 order by a.sPagingName"},
        {R::LoadRunnersSql(false, "2; drop"),
         "select a.sPagerNo,a.sCallingNo,a.sPagingName,b.nBlock,b.BlockDesc from tbPagingGroup AS a,BlockNo AS b "
         "where a.sProperty=b.BlockDesc AND nBlock=0 order by a.sPagingName"},
        {R::JobCodesOfTypeSql(3), "select * from tbJobInput where LEFT(ltrim(sJobCode),1) = '3' order by sJobCode"},
    };
    // Compared as whole texts, so a change in spacing, column order or sorting also fails a case.
    for (const auto& c : cases)
        EXPECT_EQ(c.sql, QString::fromUtf8(c.expected));
}

} // namespace test_newjobrules
