/*
 * Checks the text helpers against tables of inputs and expected results: splitting at a delimiter,
 * turning text into numbers and booleans, quoting for SQL, cutting paths, and counting characters
 * as a reader sees them. The conversions report in two ways, through an ok flag and through an
 * error record that outlives the call, so the tests clear that record before a case that reads it.
 * Text that is no number counts as 0 and as success for the integer conversions, while a number
 * too large for the type is a failure. The loops name the current row in a trace, so a failed
 * expectation tells which input caused it.
 */
#include "foundation/errors.h"
#include "foundation/textutil.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Module_Common;

namespace test_textutil {

// One text and delimiter with the results of the three splitting routines. rightOfChar and rightOf
// differ only when the delimiter is not exactly one character long.
struct SplitCase {
    const char* text;
    const char* delimiter;
    const char* left;
    const char* rightOfChar;
    const char* rightOf;
};

TEST(TextRoutines, LeftAndRightOfADelimiter)
{
    // GetRightOfChar skips one character from where the delimiter starts, GetRightOf skips the
    // whole delimiter: with "||" the first still begins with "|". An empty delimiter matches at
    // position 0, so "abc" gives "", then "bc" (one skipped), then "abc" (none skipped). A
    // delimiter that does not occur makes all three return the whole trimmed text.
    const SplitCase cases[] = {
        // a runner entry: name || calling number ; pager
        {"Ann Lee || 2001 ; 8123", "||", "Ann Lee", "| 2001 ; 8123", "2001 ; 8123"},
        {"Ann Lee || 2001 ; 8123", ";", "Ann Lee || 2001", "8123", "8123"},
        {"HK01 - Extra towels", "-", "HK01", "Extra towels", "Extra towels"},
        {"  no delimiter  ", "#", "no delimiter", "no delimiter", "no delimiter"},
        {"a-b-c", "-", "a", "b-c", "b-c"},
        {"abc", "", "", "bc", "abc"},
        {"", "-", "", "", ""},
        // only blanks are trimmed: a tab or a line break stays
        {"\tAnn || 8123\r\n", "||", "\tAnn", "| 8123\r\n", "8123\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.delimiter);
        EXPECT_EQ(GetLeftOf(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiter)),
                  QString::fromUtf8(c.left));
        EXPECT_EQ(GetRightOfChar(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiter)),
                  QString::fromUtf8(c.rightOfChar));
        EXPECT_EQ(GetRightOf(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiter)),
                  QString::fromUtf8(c.rightOf));
    }
}

struct NumberCase {
    const char* text;
    qint32 value;
};

TEST(TextRoutines, ToLongConversionRules)
{
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. Commas are
    // dropped before reading, so "1,234.6" gives 1235. Up to four hex digits are read as a signed
    // 16-bit value, which makes &HFFFF -1 and not 65535. The smallest value is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const NumberCase cases[] = {
        {"42", 42},
        {"  42  ", 42},
        {"-17", -17},
        {"+5", 5},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"1.5", 2},
        {"2.4999", 2},
        {"1,234", 1234},
        {"1,234.6", 1235},
        {"12a", 0},
        {"a12", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {".", 0},
        {"1.2.3", 0},
        {"1e3", 1000},
        {"&H10", 16},
        {"&HFFFF", -1},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"True", 0},
        {"5 6", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts false, so the check below passes only if ToLong sets it, even for text that is no
        // number.
        bool ok = false;
        ClearError();
        EXPECT_EQ(ToLong(QString::fromUtf8(c.text), &ok), c.value);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(HasError());
    }
}

// "&H" and "&O" take the digits of their base and nothing else.
TEST(TextRoutines, RadixFormsTakeOnlyTheirDigits)
{
    // A string of one NUL character, not an empty one; added to a row it must make the text
    // invalid rather than end it early.
    const QString nul(QChar(0));
    // A 0 in asLong marks a text that is refused. The IsNumeric check in the loop relies on this,
    // so a valid zero such as "&H0" cannot be added here without changing that check.
    const struct {
        QString text;
        qint32 asLong;
        qint16 asInteger;
    } cases[] = {
        {QStringLiteral("&H1F"), 31, 31},
        {QStringLiteral("&h1f"), 31, 31},
        {QStringLiteral("  &H1F  "), 31, 31},
        {QStringLiteral("&H0000001F"), 31, 31},
        {QStringLiteral("&H8000"), -32768, -32768},
        {QStringLiteral("&O17"), 15, 15},
        {QStringLiteral("&H0x1F"), 0, 0},
        {QStringLiteral("&H0X1F"), 0, 0},
        {QStringLiteral("&H 1F"), 0, 0},
        {QStringLiteral("&H1 F"), 0, 0},
        {QStringLiteral("&H+1F"), 0, 0},
        {QStringLiteral("&H-1"), 0, 0},
        {QStringLiteral("&HG"), 0, 0},
        {QStringLiteral("&O8"), 0, 0},
        {QStringLiteral("&O0o7"), 0, 0},
        {QStringLiteral("&H1") + nul + QStringLiteral("F"), 0, 0},
        {QStringLiteral("&H1F") + nul, 0, 0},
        {QStringLiteral("&H") + QChar(0x0661), 0, 0}, // an Arabic-Indic one
        {QStringLiteral("&H") + QChar(0xFF11), 0, 0}, // a full-width one
        {QStringLiteral("&HFFFFFFFFF"), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ClearError();
        bool ok = false;
        EXPECT_EQ(ToLong(c.text, &ok), c.asLong);
        EXPECT_TRUE(ok);
        EXPECT_EQ(ToInteger(c.text, &ok), c.asInteger);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(HasError());
        // Every accepted row has a value other than 0, so this compares acceptance by IsNumeric
        // with acceptance by ToLong.
        EXPECT_EQ(IsNumeric(c.text), c.asLong != 0);
    }
}

TEST(TextRoutines, OverflowIsAFailureForTheCaller)
{
    // The range is checked after rounding: 2147483647.5 lies halfway and goes to the even
    // 2147483648, one past the largest value.
    const char* tooLarge[] = {"2147483648", "-2147483649", "2147483647.5", "1e300", "9999999999999999999999"};
    for (const char* t : tooLarge) {
        SCOPED_TRACE(t);
        ClearError();
        bool ok = true;
        EXPECT_EQ(ToLong(QString::fromUtf8(t), &ok), 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(CurrentError().number, ErrNo::Overflow);
    }
    ClearError();
    bool ok = true;
    EXPECT_EQ(ToInteger(QStringLiteral("32767"), &ok), 32767);
    EXPECT_TRUE(ok);
    // Rounds to -32768 first and so still fits, though the text itself lies below the range.
    EXPECT_EQ(ToInteger(QStringLiteral("-32768.4"), &ok), -32768);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ToInteger(QStringLiteral("32768"), &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CurrentError().number, ErrNo::Overflow);
    // Removes the overflow left by the call above.
    ClearError();
    EXPECT_EQ(ToInteger(QStringLiteral("abc"), &ok), 0);
    EXPECT_TRUE(ok);
}

TEST(TextRoutines, BooleanTexts)
{
    struct BoolCase {
        const char* text;
        bool value;
        bool ok;
    };
    // Any number other than zero is true and is not rounded first: "0.4" is true here, while
    // ToLong would make it 0. Unlike in the integer conversions, empty text and words other than
    // True and False fail.
    const BoolCase cases[] = {
        {"True", true, true}, {"true", true, true},  {" False ", false, true}, {"0", false, true},
        {"1", true, true},    {"-1", true, true},    {"2", true, true},        {"0.4", true, true},
        {"", false, false},   {"yes", false, false}, {"1a", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearError();
        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails the row.
        bool ok = !c.ok;
        EXPECT_EQ(ToBoolean(QString::fromUtf8(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(HasError(), !c.ok);
        if (!c.ok)
            EXPECT_EQ(CurrentError().number, ErrNo::TypeMismatch);
    }
    // The last rows fail on purpose; their error must not stay behind for whatever runs next.
    ClearError();
}

TEST(TextRoutines, SqlQuoting)
{
    EXPECT_EQ(EscapeSqlQuotes(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
    EXPECT_EQ(EscapeSqlQuotes(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(SqlText(QStringLiteral("it's")), QStringLiteral("'it''s'"));
    // A null string becomes an empty SQL text, not NULL.
    EXPECT_EQ(SqlText(QString()), QStringLiteral("''"));
    EXPECT_EQ(SqlText(QStringLiteral("x'; drop table tbJobMaster; --")),
              QStringLiteral("'x''; drop table tbJobMaster; --'"));
    EXPECT_EQ(SqlNumber(QStringLiteral(" 12 ")), QStringLiteral("12"));
    EXPECT_EQ(SqlNumber(QStringLiteral("-3.25")), QStringLiteral("-3.25"));
    EXPECT_EQ(SqlNumber(QStringLiteral("1,000")), QStringLiteral("1000"));
    // Text that is not a number as a whole becomes 0; its leading "1" is not kept.
    EXPECT_EQ(SqlNumber(QStringLiteral("1 or 1=1")), QStringLiteral("0"));
    EXPECT_EQ(SqlNumber(QStringLiteral("")), QStringLiteral("0"));
    EXPECT_EQ(SqlNumber(qint64(77)), QStringLiteral("77"));
}

TEST(TextRoutines, DropIfControlChar)
{
    bool ok = false;
    EXPECT_EQ(DropIfControlChar(QStringLiteral("\x08"), &ok), QString());
    EXPECT_TRUE(ok);
    // The first character alone decides: a leading control character drops the whole text, while
    // one further on, as in the next case, changes nothing.
    EXPECT_EQ(DropIfControlChar(QStringLiteral("\rabc"), &ok), QString());
    EXPECT_EQ(DropIfControlChar(QStringLiteral("a\r"), &ok), QStringLiteral("a\r"));
    EXPECT_EQ(DropIfControlChar(QStringLiteral(" "), &ok), QStringLiteral(" "));
    ClearError();
    // With no first character to look at, the call fails with InvalidArgument, though the returned
    // text is empty just as for a dropped one.
    EXPECT_EQ(DropIfControlChar(QString(), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(CurrentError().number, ErrNo::InvalidArgument);
    ClearError();
}

TEST(TextRoutines, PathPieces)
{
    using Module_Main::GetFileNameFromPath;
    using Module_Main::StripTrailingBackslash;
    EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/home/op/photos/room 101.jpg")),
              QStringLiteral("room 101.jpg"));
    EXPECT_EQ(GetFileNameFromPath(QStringLiteral("C:\\Photos\\a.gif")), QStringLiteral("a.gif"));
    EXPECT_EQ(GetFileNameFromPath(QStringLiteral("plain.txt")), QStringLiteral("plain.txt"));
    // Nothing follows the last separator, so the name is empty.
    EXPECT_EQ(GetFileNameFromPath(QStringLiteral("/folder/")), QString());
    // The blanks must go before the separator is looked for, or the last character would be a
    // blank and the slash would stay.
    EXPECT_EQ(StripTrailingBackslash(QStringLiteral("  /usr/lib/  ")), QStringLiteral("/usr/lib"));
    EXPECT_EQ(StripTrailingBackslash(QStringLiteral("C:\\Windows\\SysWOW64\\")),
              QStringLiteral("C:\\Windows\\SysWOW64"));
    // One separator is removed, not the whole run.
    EXPECT_EQ(StripTrailingBackslash(QStringLiteral("/a//")), QStringLiteral("/a/"));
    EXPECT_EQ(StripTrailingBackslash(QStringLiteral("/a")), QStringLiteral("/a"));
    // A tab is not trimmed, so the text does not end in a separator and stays as it is.
    EXPECT_EQ(StripTrailingBackslash(QStringLiteral("/a/\t")), QStringLiteral("/a/\t"));
}

} // namespace test_textutil

// Whole characters as a person sees them, a table of cases: a letter with its virama is one,
// and what follows it is counted as it would be anywhere else (an emoji sequence once, never a
// unit at a time); long texts are counted as short ones are.
TEST(TextRoutines, CharactersAreCountedByWhatAPersonSees)
{
    const QString ka = QStringLiteral("\u0915\u094D");               // क्: a consonant and its virama
    const QString kssa = QStringLiteral("\u0915\u094D\u0937");       // क्ष: a conjunct, one character
    // Four emoji held together by three joiners: 11 UTF-16 units that count as one character.
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString flag = QString::fromUcs4(U"\U0001F1EE\U0001F1F3");
    const QString thumb = QString::fromUcs4(U"\U0001F44D\U0001F3FD"); // with its skin tone
    const QString zwj = QStringLiteral("\u200D");
    // 1001 units that count as one character, since combining marks belong to the letter before
    // them.
    const QString marked = QStringLiteral("a") + QString(1000, QChar(0x0301));
    // The long rows multiply a short count: virama letter, family and blank are 3, times 300 is
    // 900; two conjuncts and a blank are 3, times 500 is 1500.
    const struct {
        const char* name;
        QString text;
        int count;
    } cases[] = {
        {"a family emoji", family, 1},
        {"a family emoji after a virama", ka + family, 2},
        {"a family emoji after a virama and a joiner", ka + zwj + family, 2},
        {"a family emoji after a conjunct", kssa + family, 2},
        {"a conjunct", kssa, 1},
        {"a virama, a letter, a family", ka + QStringLiteral("x") + family, 3},
        {"a flag after a virama", ka + flag, 2},
        {"an emoji with its skin tone after a virama", ka + thumb, 2},
        {"an emoji after a Tamil virama", QStringLiteral("\u0B95\u0BCD") + smile, 2},
        {"an emoji after a Malayalam virama", QStringLiteral("\u0D15\u0D4D") + smile, 2},
        {"the family again after letters", ka + family + QStringLiteral("ab") + family, 5},
        {"a letter with a thousand marks", marked, 1},
        {"marks between letters", QStringLiteral("x") + marked + QStringLiteral("y"), 3},
        {"a long text of viramas and families", (ka + family + QStringLiteral(" ")).repeated(300), 900},
        {"a long Hindi text", (kssa + QStringLiteral("\u0924\u094D\u0930 ")).repeated(500), 1500},
        {"a long text of emoji", (smile + family).repeated(200), 400},
        {"an empty text", QString(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharacterCount(c.text), c.count);
        // Bounds are positions in UTF-16 units, not in characters. The list must hold at least one
        // entry even for an empty text, because last() is called on it below; there that entry is
        // 0.
        const QList<qsizetype> bounds = CharacterBounds(c.text);
        for (const qsizetype at : bounds)
            EXPECT_FALSE(at > 0 && at < c.text.size() && c.text.at(at - 1).isHighSurrogate())
                << "a bound between the halves of a character at " << at;
        EXPECT_TRUE(std::is_sorted(bounds.cbegin(), bounds.cend()));
        EXPECT_EQ(bounds.last(), c.text.size());
    }
}
