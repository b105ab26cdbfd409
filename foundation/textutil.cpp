#include "foundation/textutil.h"

#include "foundation/errors.h"

#include <algorithm>
#include <cmath>
#include <QLocale>
#include <QTextBoundaryFinder>

namespace Module_Common {
namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// The blanks (spaces) at both ends removed; tabs and line breaks stay.
QString TrimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString TrimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && IsBlank(text.at(start)))
        ++start;
    while (end > start && IsBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// "&H" / "&O" forms: up to 4 digits read as a 16-bit pattern, up to 8 (hex) or 11 (octal)
// as a 32-bit pattern, so "&HFFFF" is -1 as it always was.
bool ReadRadix(const QString& body, double* value)
{
    const QChar kind = body.at(1).toUpper();
    const int base = kind == QLatin1Char('H') ? 16 : 8;
    const QString digits = body.mid(2);
    const int maxDigits = base == 16 ? 8 : 11;
    if (digits.isEmpty() || digits.size() > maxDigits)
        return false;
    // Only the digits of the base: no "0x", sign, blank or NUL as a general number parser
    // would take ("&H0x1F" is no number).
    quint64 raw = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        if (d < 0 || d >= base)
            return false;
        raw = raw * base + quint64(d);
    }
    double v;
    if (raw <= 0xFFFF && digits.size() <= (base == 16 ? 4 : 6))
        v = static_cast<qint16>(static_cast<quint16>(raw));
    else if (raw <= 0xFFFFFFFFull)
        v = static_cast<qint32>(static_cast<quint32>(raw));
    else
        return false;
    if (value)
        *value = v;
    return true;
}

qint64 RoundHalfEven(double v, bool* fits, double low, double high)
{
    const double r = std::nearbyint(v); // the default rounding mode: halves to the even one
    *fits = std::isfinite(r) && r >= low && r <= high;
    return *fits ? static_cast<qint64>(r) : 0;
}

} // namespace

QString GetLeftOf(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return QString();
    const qsizetype pos = text.indexOf(delimiter);
    if (pos < 0)
        return TrimSpaces(text);
    return TrimSpaces(text.left(pos));
}

QString GetRightOfChar(const QString& text, const QString& delimiter)
{
    // An empty delimiter is found at the first position, as the platform's search finds it.
    const qsizetype pos = delimiter.isEmpty() ? 0 : text.indexOf(delimiter);
    if (pos < 0)
        return TrimSpaces(text);
    return TrimSpaces(text.mid(pos + 1));
}

QString GetRightOf(const QString& text, const QString& delimiter)
{
    const qsizetype pos = text.indexOf(delimiter);
    if (pos < 0)
        return TrimSpaces(text);
    return TrimSpaces(text.mid(pos + delimiter.size()));
}

bool IsNumeric(const QString& text, double* value)
{
    QString body = TrimBlanks(text);
    if (body.isEmpty())
        return false;
    if (body.size() > 2 && body.at(0) == QLatin1Char('&') &&
        (body.at(1).toUpper() == QLatin1Char('H') || body.at(1).toUpper() == QLatin1Char('O')))
        return ReadRadix(body, value);

    // sign, integer part with group separators, fraction, exponent
    qsizetype i = 0;
    const qsizetype n = body.size();
    QString plain;
    if (body.at(i) == QLatin1Char('+') || body.at(i) == QLatin1Char('-'))
        plain += body.at(i++);
    qsizetype digits = 0;
    if (i < n && body.at(i) == QLatin1Char(','))
        return false;
    while (i < n && (body.at(i).isDigit() || body.at(i) == QLatin1Char(','))) {
        if (body.at(i) != QLatin1Char(',')) {
            if (body.at(i).unicode() > '9')
                return false; // other scripts' digits
            plain += body.at(i);
            ++digits;
        }
        ++i;
    }
    if (i < n && body.at(i) == QLatin1Char('.')) {
        plain += body.at(i++);
        while (i < n && body.at(i).unicode() >= '0' && body.at(i).unicode() <= '9') {
            plain += body.at(i++);
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (body.at(i) == QLatin1Char('e') || body.at(i) == QLatin1Char('E'))) {
        plain += QLatin1Char('e');
        ++i;
        if (i < n && (body.at(i) == QLatin1Char('+') || body.at(i) == QLatin1Char('-')))
            plain += body.at(i++);
        qsizetype expDigits = 0;
        while (i < n && body.at(i).unicode() >= '0' && body.at(i).unicode() <= '9') {
            plain += body.at(i++);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    double v = QLocale::c().toDouble(plain, &ok);
    if (!ok) {
        // out of the double's range still reads as a number (too large for any conversion)
        v = plain.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
        if (plain.contains(QLatin1String("e-")))
            v = 0;
    }
    if (value)
        *value = v;
    return true;
}

qint32 ToLong(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    double v = 0;
    if (!IsNumeric(text, &v))
        return 0;
    bool fits = false;
    const qint64 r = RoundHalfEven(v, &fits, -2147483648.0, 2147483647.0);
    if (!fits) {
        SetError(ErrNo::Overflow, QStringLiteral("Overflow"));
        if (ok)
            *ok = false;
        return 0;
    }
    return static_cast<qint32>(r);
}

qint16 ToInteger(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    double v = 0;
    if (!IsNumeric(text, &v))
        return 0;
    bool fits = false;
    const qint64 r = RoundHalfEven(v, &fits, -32768.0, 32767.0);
    if (!fits) {
        SetError(ErrNo::Overflow, QStringLiteral("Overflow"));
        if (ok)
            *ok = false;
        return 0;
    }
    return static_cast<qint16>(r);
}

bool ToBoolean(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    const QString t = TrimBlanks(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    double v = 0;
    if (IsNumeric(t, &v))
        return v != 0;
    SetError(ErrNo::TypeMismatch, QStringLiteral("Type mismatch"));
    if (ok)
        *ok = false;
    return false;
}

QString EscapeSqlQuotes(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString SqlText(const QString& text) { return QLatin1Char('\'') + EscapeSqlQuotes(text) + QLatin1Char('\''); }

QString SqlNumber(const QString& text)
{
    double v = 0;
    if (!IsNumeric(text, &v) || !std::isfinite(v))
        return QStringLiteral("0");
    if (v == std::floor(v) && std::fabs(v) < 9.0e15)
        return QString::number(static_cast<qint64>(v));
    return QLocale::c().toString(v, 'g', 15);
}

QString SqlNumber(qint64 value) { return QString::number(value); }

QString DropIfControlChar(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    if (text.isEmpty()) {
        SetError(ErrNo::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
        if (ok)
            *ok = false;
        return QString();
    }
    if (text.at(0).unicode() < 32)
        return QString();
    return text;
}

namespace {

// The scripts whose characters Qt's boundary finder reads by syllable: in a stretch of text it
// takes as one of them, a character of another script that it does not know there (an emoji
// after a virama, a family emoji joined by ZWJ) is cut after every unit.
bool ReadBySyllable(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
        return true;
    default:
        return false;
    }
}

// A character that joins the one before it whatever its script: a mark, a joiner or non-joiner.
bool JoinsThePrevious(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing || c == 0x200C || c == 0x200D;
}

} // namespace

QList<qsizetype> CharacterBounds(const QString& text)
{
    // The text is read in stretches: those of the scripts read by syllable, and the rest. Where
    // one gives way to the other a character always ends (a mark or a joiner stays with the
    // stretch it follows), and each stretch is read by a finder of its own, so that an emoji
    // after Indic text is read as it would be anywhere else.
    const qsizetype size = text.size();
    QList<qsizetype> bounds{0};
    const auto read = [&](qsizetype from, qsizetype to) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, to - from);
        while (finder.toNextBoundary() > 0) {
            const qsizetype at = from + finder.position();
            // Never between the halves of a surrogate pair.
            if (at < size && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate())
                continue;
            if (at > bounds.last())
                bounds << at;
        }
    };
    qsizetype from = 0;
    bool bySyllable = false;
    for (qsizetype i = 0; i < size;) {
        char32_t c = text.at(i).unicode();
        qsizetype units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        if (!JoinsThePrevious(c)) {
            const bool syllable = ReadBySyllable(c);
            if (syllable != bySyllable && i > from) {
                read(from, i);
                from = i;
            }
            bySyllable = syllable;
        }
        i += units;
    }
    if (from < size)
        read(from, size);
    if (bounds.last() != size)
        bounds << size;
    return bounds;
}

int CharacterCount(const QString& text) { return int(CharacterBounds(text).size()) - 1; }

qsizetype WholeCharactersWithin(const QString& text, qsizetype units)
{
    if (units <= 0 || text.isEmpty())
        return 0;
    if (text.size() <= units)
        return text.size();
    // A bound depends on the characters before it and the one after it: the window holds both.
    const QString window = text.left(units + 2);
    QList<qsizetype> bounds = CharacterBounds(window);
    if (window.size() < text.size())
        bounds.removeLast(); // the window's end, not a character's
    auto it = std::upper_bound(bounds.cbegin(), bounds.cend(), units);
    return it == bounds.cbegin() ? 0 : *(it - 1);
}

QString FirstCharacters(const QString& text, int n)
{
    const QList<qsizetype> bounds = CharacterBounds(text);
    return text.left(bounds.at(qBound(0, n, int(bounds.size()) - 1)));
}

} // namespace Module_Common

namespace Module_Main {

QString GetFileNameFromPath(const QString& path)
{
    const qsizetype pos = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return pos < 0 ? path : path.mid(pos + 1);
}

QString StripTrailingBackslash(const QString& path)
{
    QString p = Module_Common::TrimSpaces(path);
    if (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return p;
}

} // namespace Module_Main
