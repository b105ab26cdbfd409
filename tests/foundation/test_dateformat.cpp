/*
 * Checks date formatting by pattern, the general and SQL date texts, and the parser that reads
 * such texts back. Tables pair a pattern or text with its expected result, and SCOPED_TRACE names
 * the row that failed. The last test joins both directions by parsing what was just formatted. The
 * tests share no state and need no fixture, so they can run in any order.
 */
#include "foundation/dateformat.h"

#include <gtest/gtest.h>

using namespace Module_Common;

namespace test_dateformat {

// One moment has single-digit parts and lies before noon, the other has two-digit parts and lies
// after it. Together they show zero padding, as in 5/3/24 against 05/03/2024, and the change to a
// 12-hour clock.
struct FormatCase {
    const char* pattern;
    const char* morning; // 2024-03-05 09:07:04
    const char* evening; // 2024-11-25 23:59:58
};

// The meaning of mm depends on its place: in "dd/mm/yyyy hh:mm:ss AMPM" the first gives the month,
// 03, and the one after hh the minutes, 07. Upper and lower case patterns give the same result.
// The hour 23 stays 23 until the pattern also holds an AM/PM mark, which turns it into 11.
TEST(DateFormat, ClassicPatterns)
{
    const QDateTime morning(QDate(2024, 3, 5), QTime(9, 7, 4));
    const QDateTime evening(QDate(2024, 11, 25), QTime(23, 59, 58));
    // Digits in a pattern are copied as they stand, so "dd/mmm/yyyy 23:59:59" gives the end of the
    // day for any time. Quoted text and a character after a backslash are copied too: "\\d"
    // reaches the formatter as \d and yields the letter d, not the day.
    const FormatCase cases[] = {
        {"dd/mm/yyyy hh:mm:ss AMPM", "05/03/2024 09:07:04 AM", "25/11/2024 11:59:58 PM"},
        {"dd/mm/yyyy HH:MM:SS AMPM", "05/03/2024 09:07:04 AM", "25/11/2024 11:59:58 PM"},
        {"dd/mmm/yyyy", "05/Mar/2024", "25/Nov/2024"},
        {"dd/mmm/yyyy hh:mm:ss AMPM", "05/Mar/2024 09:07:04 AM", "25/Nov/2024 11:59:58 PM"},
        {"dd/mmm/yyyy hh:mm:ssAMPM", "05/Mar/2024 09:07:04AM", "25/Nov/2024 11:59:58PM"},
        {"dd/mmm/yyyy 00:00:00", "05/Mar/2024 00:00:00", "25/Nov/2024 00:00:00"},
        {"dd/mmm/yyyy 23:59:59", "05/Mar/2024 23:59:59", "25/Nov/2024 23:59:59"},
        {"yyyy-mm-dd hh:mm:ss.000", "2024-03-05 09:07:04.000", "2024-11-25 23:59:58.000"},
        {"yyyy-mm-dd HH:MM:SS.000", "2024-03-05 09:07:04.000", "2024-11-25 23:59:58.000"},
        {"yyyy-mm-dd HH:mm:ss.000", "2024-03-05 09:07:04.000", "2024-11-25 23:59:58.000"},
        {"yyyy-mm-dd 00:00:00.000", "2024-03-05 00:00:00.000", "2024-11-25 00:00:00.000"},
        {"yyyy-mm-dd 23:59:59.000", "2024-03-05 23:59:59.000", "2024-11-25 23:59:59.000"},
        {"yyyy-mm-dd", "2024-03-05", "2024-11-25"},
        {"HHMMSS", "090704", "235958"},
        {"hhmmss", "090704", "235958"},
        {"hh:mm:ss", "09:07:04", "23:59:58"},
        {"HH:MM:SS", "09:07:04", "23:59:58"},
        {"hh:mm:ss.000", "09:07:04.000", "23:59:58.000"},
        {"hh:mm:ssAMPM", "09:07:04AM", "11:59:58PM"},
        {"hh:mm:ss AMPM", "09:07:04 AM", "11:59:58 PM"},
        {"hh:mm", "09:07", "23:59"},
        {"HH:MM", "09:07", "23:59"},
        {"mm/dd/yyyy", "03/05/2024", "11/25/2024"},
        {"ddmmyyyy", "05032024", "25112024"},
        {"dd/mm/yyyy", "05/03/2024", "25/11/2024"},
        {"d/m/yy", "5/3/24", "25/11/24"},
        {"mmm", "Mar", "Nov"},
        {"mmmm", "March", "November"},
        {"ddd dddd", "Tue Tuesday", "Mon Monday"},
        {"h:nn am/pm", "9:07 am", "11:59 pm"},
        {"hh A/P", "09 A", "11 P"},
        {"\"Day \"d", "Day 5", "Day 25"},
        {"\\d", "d", "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatDate(morning, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.morning));
        EXPECT_EQ(FormatDate(evening, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.evening));
    }
}

// A null date is formatted as 30 December 1899, midnight, a Saturday. For "q w y" that means
// quarter 4, weekday 7 counting from Sunday as 1, and day 364, one before the last of a 365-day
// year.
TEST(DateFormat, NullDateIsTheZeroDay)
{
    // A view date that never parsed must not index the day and month name tables out of range.
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"dd/mmm/yyyy", "30/Dec/1899"},
        {"dd/mmmm/yyyy", "30/December/1899"},
        {"ddd dddd", "Sat Saturday"},
        {"ddddd", "30/12/1899"},
        {"dd/mm/yyyy hh:mm:ss AMPM", "30/12/1899 12:00:00 AM"},
        {"dd/mmm/yyyy hh:mm:ssAMPM", "30/Dec/1899 12:00:00AM"},
        {"q w y", "4 7 364"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const QString pattern = QString::fromUtf8(c.pattern);
        EXPECT_EQ(FormatDate(QDate(), pattern), QString::fromUtf8(c.expected));
        EXPECT_EQ(FormatDate(QDateTime(), pattern), QString::fromUtf8(c.expected));
        // A QDateTime with a valid time but no date is invalid as well, and must end up on the
        // same day as the two fully empty values.
        EXPECT_EQ(FormatDate(QDateTime(QDate(), QTime(0, 0)), pattern), QString::fromUtf8(c.expected));
    }
    // The null moment still gives a complete literal between # signs, so a statement built with it
    // keeps its form.
    EXPECT_EQ(SqlMoment(QDateTime(), false), QStringLiteral("#30/Dec/1899 12:00:00AM#"));
}

// Hours 0 and 12 both show as 12 and differ only in AM or PM; hour 13 is the first to show as 01.
TEST(DateFormat, TwelveHourClockAroundMidnightAndNoon)
{
    const QString p = QStringLiteral("hh:mm:ss AMPM");
    EXPECT_EQ(FormatDate(QDateTime(QDate(2024, 1, 1), QTime(0, 0, 5)), p), QStringLiteral("12:00:05 AM"));
    EXPECT_EQ(FormatDate(QDateTime(QDate(2024, 1, 1), QTime(12, 30, 0)), p), QStringLiteral("12:30:00 PM"));
    EXPECT_EQ(FormatDate(QDateTime(QDate(2024, 1, 1), QTime(13, 0, 0)), p), QStringLiteral("01:00:00 PM"));
    // A plain QDate is formatted as midnight of that day.
    EXPECT_EQ(FormatDate(QDate(2024, 2, 29), QStringLiteral("dd/mm/yyyy hh:mm:ss")),
              QStringLiteral("29/02/2024 00:00:00"));
    // GeneralDate leaves the time out at exactly midnight, so its text does not tell such a moment
    // from a date without a time.
    EXPECT_EQ(GeneralDate(QDateTime(QDate(2024, 2, 29), QTime(0, 0))), QStringLiteral("29/02/2024"));
    EXPECT_EQ(GeneralDate(QDateTime(QDate(2024, 2, 29), QTime(14, 1, 2))),
              QStringLiteral("29/02/2024 02:01:02 PM"));
}

struct DateParseCase {
    const char* text;
    QDateTime expected; // invalid = not a date
};

// Slashed dates are read day first, so "05/03/2024" is 5 March. "03/25/2024" can only be read
// month first, as there is no month 25, and is accepted that way. A time alone lands on 30
// December 1899. Impossible values such as 31 February or 13:00:00 PM are refused, not carried
// over into the next day or month.
TEST(DateFormat, ParseBack)
{
    const DateParseCase cases[] = {
        {"05/03/2024 09:07:04 AM", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4))},
        {"25/11/2024 11:59:58 PM", QDateTime(QDate(2024, 11, 25), QTime(23, 59, 58))},
        {"01/01/2024 12:00:00 AM", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {"01/01/2024 12:15:00 PM", QDateTime(QDate(2024, 1, 1), QTime(12, 15))},
        {"05/03/2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"  05/03/2024 14:30  ", QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {"05/Mar/2024 09:07:04AM", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4))},
        {"03/25/2024", QDateTime(QDate(2024, 3, 25), QTime(0, 0))},
        {"2024-03-05 09:07:04.250", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4, 250))},
        {"2024-03-05T09:07:04", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4))},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"09:07:04 PM", QDateTime(QDate(1899, 12, 30), QTime(21, 7, 4))},
        {"31/02/2024", QDateTime()},
        {"13:00:00 PM", QDateTime()},
        {"2024-13-01", QDateTime()},
        {"hello", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected answer, so a ParseDate that never sets the flag
        // fails the check.
        bool ok = !c.expected.isValid();
        const QDateTime got = ParseDate(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.expected.isValid());
        // For a refused text this also demands an invalid date as the result, not just a cleared
        // flag.
        EXPECT_EQ(got, c.expected);
    }
}

// The hours lie on both sides of midnight and noon, where the 12-hour text is easiest to misread:
// hour 0 is written 12:59:01 AM and hour 12 is written 12:59:01 PM. The moments have no
// milliseconds, since the pattern would lose them.
TEST(DateFormat, RoundTripOfTheListForm)
{
    const QString p = QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM");
    for (int hour : {0, 1, 11, 12, 13, 23}) {
        const QDateTime when(QDate(2023, 12, 31), QTime(hour, 59, 1));
        EXPECT_EQ(ParseDate(FormatDate(when, p)), when);
    }
}

} // namespace test_dateformat
