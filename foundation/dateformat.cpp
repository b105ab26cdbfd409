/*
 * Turns dates and times into text by a letter pattern, and reads written dates back. Formatting
 * takes two steps: the pattern is cut into tokens, where a month run may become minutes because of
 * its neighbours, and the tokens are then walked to build the output. The SQL literal and the
 * general form are fixed patterns fed to that same formatter. Reading tries three regular
 * expressions in turn and shares one helper for the time part.
 */
#include "foundation/dateformat.h"

#include <QList>
#include <QRegularExpression>

namespace Module_Common {
namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Starts on Monday because QDate::dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the index
// is that number less one.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

enum class Tok { Literal, Day, Month, Minute, Year, Hour, Second, AmPm, Quarter, Weekday };

struct Token {
    Tok kind;
    int width = 0; // run length of the letter
    QString text;  // literal text, or the AM/PM style ("AMPM", "AM/PM", "am/pm", "A/P", "a/p")
};

bool StartsWithAt(const QString& s, qsizetype i, const QLatin1String& what, Qt::CaseSensitivity cs)
{
    return QStringView(s).mid(i, what.size()).compare(what, cs) == 0 && i + what.size() <= s.size();
}

// Cuts the pattern from left to right, then settles in a second pass which month runs are minutes,
// since that needs the tokens on both sides.
QList<Token> Tokenise(const QString& pattern)
{
    QList<Token> out;
    auto literal = [&out](const QString& text) {
        if (!out.isEmpty() && out.last().kind == Tok::Literal)
            out.last().text += text;
        else
            out.append({Tok::Literal, 0, text});
    };
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is not closed takes the rest of the pattern as literal text; i then
            // lands past n and ends the loop.
            const qsizetype stop = end < 0 ? n : end;
            literal(pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n)
                literal(QString(pattern.at(i + 1)));
            i += 2;
            continue;
        }
        if (lc == QLatin1Char('a')) {
            if (StartsWithAt(pattern, i, QLatin1String("AMPM"), Qt::CaseInsensitive)) {
                out.append({Tok::AmPm, 0, QStringLiteral("AMPM")});
                i += 4;
            } else if (StartsWithAt(pattern, i, QLatin1String("AM/PM"), Qt::CaseSensitive)) {
                out.append({Tok::AmPm, 0, QStringLiteral("AM/PM")});
                i += 5;
            } else if (StartsWithAt(pattern, i, QLatin1String("am/pm"), Qt::CaseSensitive)) {
                out.append({Tok::AmPm, 0, QStringLiteral("am/pm")});
                i += 5;
            } else if (StartsWithAt(pattern, i, QLatin1String("A/P"), Qt::CaseSensitive)) {
                out.append({Tok::AmPm, 0, QStringLiteral("A/P")});
                i += 3;
            } else if (StartsWithAt(pattern, i, QLatin1String("a/p"), Qt::CaseSensitive)) {
                out.append({Tok::AmPm, 0, QStringLiteral("a/p")});
                i += 3;
            } else {
                // An "a" that starts none of the markers is plain text, and just that one
                // character is used up.
                literal(QString(c));
                ++i;
            }
            continue;
        }
        Tok kind;
        switch (lc.unicode()) {
        case 'd': kind = Tok::Day; break;
        case 'm': kind = Tok::Month; break;
        case 'n': kind = Tok::Minute; break;
        case 'y': kind = Tok::Year; break;
        case 'h': kind = Tok::Hour; break;
        case 's': kind = Tok::Second; break;
        case 'q': kind = Tok::Quarter; break;
        case 'w': kind = Tok::Weekday; break;
        default:
            literal(QString(c));
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && pattern.at(j).toLower() == lc)
            ++j;
        out.append({kind, static_cast<int>(j - i), QString()});
        i = j;
    }
    // "m" / "mm" right after an hour part, or right before a seconds part, are minutes.
    for (qsizetype k = 0; k < out.size(); ++k) {
        Token& t = out[k];
        // Only one or two letters can be minutes; mmm and mmmm stay month names even beside an
        // hour. Literals are stepped over on both sides: in "dd/mm/yyyy hh:mm" the first mm has
        // Day and Year as neighbours and stays a month, the second has Hour before it and becomes
        // minutes.
        if (t.kind != Tok::Month || t.width > 2)
            continue;
        qsizetype p = k - 1;
        while (p >= 0 && out[p].kind == Tok::Literal)
            --p;
        qsizetype q = k + 1;
        while (q < out.size() && out[q].kind == Tok::Literal)
            ++q;
        if ((p >= 0 && out[p].kind == Tok::Hour) || (q < out.size() && out[q].kind == Tok::Second))
            t.kind = Tok::Minute;
    }
    return out;
}

QString Two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

} // namespace

QString FormatDate(const QDateTime& when, const QString& pattern)
{
    const QList<Token> tokens = Tokenise(pattern);
    // The whole list is scanned first because the marker usually follows the hour, which must
    // already be known to be 12-hour when it is written.
    bool twelveHour = false;
    for (const Token& t : tokens)
        twelveHour = twelveHour || t.kind == Tok::AmPm;
    // A date or time that is not set is the zero moment, 30/12/1899 00:00:00, as an unset date
    // variable reads; day and month names are then always looked up in range.
    const QDate d = when.date().isValid() ? when.date() : QDate(1899, 12, 30);
    const QTime tm = when.time().isValid() ? when.time() : QTime(0, 0);
    QString out;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Tok::Literal: out += t.text; break;
        // Widths 3 and 4 give the weekday name; five or more letters give the whole date as
        // dd/mm/yyyy.
        case Tok::Day:
            if (t.width == 1)
                out += QString::number(d.day());
            else if (t.width == 2)
                out += Two(d.day());
            else if (t.width == 3)
                out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]).left(3);
            else if (t.width == 4)
                out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]);
            else
                out += Two(d.day()) + QLatin1Char('/') + Two(d.month()) + QLatin1Char('/') +
                       QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case Tok::Month:
            if (t.width == 1)
                out += QString::number(d.month());
            else if (t.width == 2)
                out += Two(d.month());
            else if (t.width == 3)
                out += QString::fromLatin1(kMonths[d.month() - 1]).left(3);
            else
                out += QString::fromLatin1(kMonths[d.month() - 1]);
            break;
        case Tok::Minute: out += t.width == 1 ? QString::number(tm.minute()) : Two(tm.minute()); break;
        case Tok::Year:
            // A single y is the day of the year, so 1 February gives 32; yy keeps the last two
            // digits (2005 gives "05"), and three letters or more give four digits.
            if (t.width == 1)
                out += QString::number(d.dayOfYear());
            else if (t.width == 2)
                out += Two(d.year() % 100);
            else
                out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            break;
        case Tok::Hour: {
            int h = tm.hour();
            if (twelveHour) {
                // 0 and 12 both leave 0 here and are shown as 12; 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += t.width == 1 ? QString::number(h) : Two(h);
            break;
        }
        case Tok::Second: out += t.width == 1 ? QString::number(tm.second()) : Two(tm.second()); break;
        case Tok::AmPm: {
            const bool pm = tm.hour() >= 12;
            if (t.text == QLatin1String("AMPM") || t.text == QLatin1String("AM/PM"))
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            else if (t.text == QLatin1String("am/pm"))
                out += pm ? QStringLiteral("pm") : QStringLiteral("am");
            else if (t.text == QLatin1String("A/P"))
                out += pm ? QStringLiteral("P") : QStringLiteral("A");
            else
                out += pm ? QStringLiteral("p") : QStringLiteral("a");
            break;
        }
        // Integer division groups the months by three: August gives 7 / 3 + 1 = 3.
        case Tok::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case Tok::Weekday:
            out += QString::number(d.dayOfWeek() % 7 + 1); // Sunday is 1
            break;
        }
    }
    return out;
}

QString FormatDate(const QDate& day, const QString& pattern)
{
    // QDateTime drops the time of a null date: pass the zero day instead, so both overloads
    // agree on a date that is not set.
    return FormatDate(QDateTime(day.isValid() ? day : QDate(1899, 12, 30), QTime(0, 0)), pattern);
}

// The .000 is copied as text, as neither the dot nor the zero is a pattern letter, so the
// milliseconds of `when` are dropped. For 15 March 2024 14:05:09 the two forms are '2024-03-15
// 14:05:09.000' and #15/Mar/2024 02:05:09PM#.
QString SqlMoment(const QDateTime& when, bool sqlServer)
{
    if (sqlServer)
        return QLatin1Char('\'') + FormatDate(when, QStringLiteral("yyyy-mm-dd hh:mm:ss.000")) +
               QLatin1Char('\'');
    return QLatin1Char('#') + FormatDate(when, QStringLiteral("dd/mmm/yyyy hh:mm:ssAMPM")) + QLatin1Char('#');
}

QString GeneralDate(const QDateTime& when)
{
    if (when.time() == QTime(0, 0))
        return FormatDate(when, QStringLiteral("dd/mm/yyyy"));
    return FormatDate(when, QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"));
}

namespace {

// Accepts the beginning of an English month name from three letters up, in any case: "Sept" gives
// 9. Three letters already tell the months apart, so the first hit is the only one. 0 means no
// month, and a QDate built from it is invalid.
int MonthFromName(const QString& name)
{
    if (name.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(kMonths[m]);
        if (full.startsWith(name, Qt::CaseInsensitive) && name.size() >= 3)
            return m + 1;
    }
    return 0;
}

// One or two digits fall in 1930 to 2029: "29" gives 2029 and "30" gives 1930. The test is on the
// digits written, not on the value, so "0029" stays the year 29.
int FullYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// Reads "h:mm[:ss][.fff][ AM|PM]" from the captures starting at index `first`.
bool ReadTime(const QRegularExpressionMatch& m, int first, QTime* time)
{
    // No hour captured means that the optional time was left out: that is midnight, not an error.
    if (m.captured(first).isEmpty()) {
        *time = QTime(0, 0);
        return true;
    }
    int h = m.captured(first).toInt();
    const int mi = m.captured(first + 1).toInt();
    const int s = m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt();
    const QString frac = m.captured(first + 3);
    // The fraction is padded or cut to three digits before it is read, so ".5" is 500 ms and
    // ".1234" is 123 ms.
    const int ms = frac.isEmpty() ? 0 : frac.left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QString ampm = m.captured(first + 4).toUpper();
    if (!ampm.isEmpty()) {
        // An hour above 12 contradicts the marker and is refused. Of the rest, 12 AM becomes 0, 12
        // PM stays 12 and lower PM hours gain 12.
        if (h > 12)
            return false;
        if (ampm.startsWith(QLatin1Char('P')) && h < 12)
            h += 12;
        else if (ampm.startsWith(QLatin1Char('A')) && h == 12)
            h = 0;
    }
    *time = QTime(h, mi, s, ms);
    // The pattern checks digits alone; values such as 25:10 or 10:75 are turned away here.
    return time->isValid();
}

} // namespace

QDateTime ParseDate(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const QString t = text.trimmed();
    // Holds five capture groups, which ReadTime counts from its start index: hour, minute, second,
    // fraction, marker. The iso and dmy patterns have three date groups before it, so their time
    // starts at 4, and at 1 when the time stands alone. A group added to a pattern shifts these
    // numbers.
    static const QString timePart =
        QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d+))?)?\\s*(AM|PM|A|P)?");
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T]+") + timePart +
                                            QStringLiteral(")?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dmy(
        QStringLiteral("^(\\d{1,2})[/-](\\d{1,2}|[A-Za-z]{3,9})[/-](\\d{4}|\\d{2})(?:\\s+") + timePart +
            QStringLiteral(")?$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression timeOnly(QStringLiteral("^") + timePart + QStringLiteral("$"),
                                             QRegularExpression::CaseInsensitiveOption);

    QDate day;
    QTime time;
    QRegularExpressionMatch m = iso.match(t);
    if (m.hasMatch()) {
        day = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!ReadTime(m, 4, &time))
            return QDateTime();
    } else if ((m = dmy.match(t)).hasMatch()) {
        int first = m.captured(1).toInt();
        int second = 0;
        const QString monthText = m.captured(2);
        if (monthText.at(0).isDigit()) {
            second = monthText.toInt();
            // Swaps only when the text cannot be day/month: 03/25/2024 becomes 25 March, while
            // 05/06/2024 stays 5 June. With both parts above 12 nothing is swapped and the QDate
            // is invalid.
            if (second > 12 && first <= 12)
                std::swap(first, second);
        } else {
            second = MonthFromName(monthText);
        }
        day = QDate(FullYear(m.captured(3)), second, first);
        if (!ReadTime(m, 4, &time))
            return QDateTime();
    } else if ((m = timeOnly.match(t)).hasMatch()) {
        day = QDate(1899, 12, 30);
        if (!ReadTime(m, 1, &time))
            return QDateTime();
    } else {
        return QDateTime();
    }
    // Catches what the patterns let through, such as 31/02 or an unknown month name.
    if (!day.isValid() || !time.isValid())
        return QDateTime();
    if (ok)
        *ok = true;
    return QDateTime(day, time);
}

} // namespace Module_Common
