#include "sqldialect.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace SqlDialect {
namespace {

inline bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }

inline bool IsIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('@');
}

inline bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

inline bool Same(QStringView a, const char* b)
{
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

bool IsPlainName(QStringView s)
{
    if (s.isEmpty() || !IsIdentStart(s.front()))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// The words either database reads as part of the language: a bracketed name spelled like one
// keeps its quotes, or "[Order]" would turn into the word ORDER. Sorted, upper case.
bool IsKeyword(QStringView s)
{
    static constexpr const char* kWords[] = {
    "ABORT", "ACTION", "ADD", "AFTER", "ALL", "ALTER", "ALWAYS", "ANALYSE", "ANALYZE", "AND",
    "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "ATTACH", "AUTHORIZATION", "AUTOINCREMENT",
    "BEFORE", "BEGIN", "BETWEEN", "BINARY", "BOTH", "BY", "CASCADE", "CASE", "CAST", "CHECK",
    "COLLATE", "COLLATION", "COLUMN", "COMMIT", "CONCURRENTLY", "CONFLICT", "CONSTRAINT", "CREATE",
    "CROSS", "CURRENT", "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_SCHEMA",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "DATABASE", "DEFAULT", "DEFERRABLE",
    "DEFERRED", "DELETE", "DESC", "DETACH", "DISTINCT", "DO", "DROP", "EACH", "ELSE", "END",
    "ESCAPE", "EXCEPT", "EXCLUDE", "EXCLUSIVE", "EXISTS", "EXPLAIN", "FAIL", "FALSE", "FETCH",
    "FILTER", "FIRST", "FOLLOWING", "FOR", "FOREIGN", "FREEZE", "FROM", "FULL", "GENERATED",
    "GLOB", "GRANT", "GROUP", "GROUPS", "HAVING", "IF", "IGNORE", "ILIKE", "IMMEDIATE", "IN",
    "INDEX", "INDEXED", "INITIALLY", "INNER", "INSERT", "INSTEAD", "INTERSECT", "INTO", "IS",
    "ISNULL", "JOIN", "KEY", "LAST", "LATERAL", "LEADING", "LEFT", "LIKE", "LIMIT", "LOCALTIME",
    "LOCALTIMESTAMP", "MATCH", "MATERIALIZED", "NATURAL", "NO", "NOT", "NOTHING", "NOTNULL",
    "NULL", "NULLS", "OF", "OFFSET", "ON", "ONLY", "OR", "ORDER", "OTHERS", "OUTER", "OVER",
    "OVERLAPS", "PARTITION", "PLACING", "PLAN", "PRAGMA", "PRECEDING", "PRIMARY", "QUERY", "RAISE",
    "RANGE", "RECURSIVE", "REFERENCES", "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE",
    "RESTRICT", "RETURNING", "RIGHT", "ROLLBACK", "ROW", "ROWS", "SAVEPOINT", "SELECT",
    "SESSION_USER", "SET", "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "TABLESAMPLE", "TEMP",
    "TEMPORARY", "THEN", "TIES", "TO", "TRAILING", "TRANSACTION", "TRIGGER", "TRUE", "UNBOUNDED",
    "UNION", "UNIQUE", "UPDATE", "USER", "USING", "VACUUM", "VALUES", "VARIADIC", "VERBOSE",
    "VIEW", "VIRTUAL", "WHEN", "WHERE", "WINDOW", "WITH", "WITHOUT",
    };
    if (s.size() > 17)
        return false;
    char upper[18];
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u > 127)
            return false;
        upper[i] = char(u >= 'a' && u <= 'z' ? u - 32 : u);
    }
    upper[s.size()] = 0;
    return std::binary_search(std::begin(kWords), std::end(kWords), upper,
                              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

// A bracketed name that may stand bare in the output.
bool BareName(QStringView s) { return IsPlainName(s) && !IsKeyword(s); }

qsizetype SkipBlanks(QStringView s, qsizetype i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

// Reads digits at i into value; returns the count read.
int ReadNumber(QStringView s, qsizetype& i, int maxDigits, int& value)
{
    int n = 0;
    value = 0;
    while (i < s.size() && n < maxDigits && IsDigit(s[i])) {
        value = value * 10 + (s[i].unicode() - '0');
        ++i;
        ++n;
    }
    return n;
}

int MonthFromName(QStringView s)
{
    static const char* const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    if (s.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m)
        if (s.left(3).compare(QLatin1StringView(names[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    return 0;
}

void AppendTwo(QString& out, int v)
{
    out += QLatin1Char(char('0' + (v / 10) % 10));
    out += QLatin1Char(char('0' + v % 10));
}

// hh:mm[:ss][ ][AM|PM] at i; returns false when it is no time.
bool ReadTime(QStringView s, qsizetype& i, int& h, int& mi, int& sec)
{
    sec = 0;
    if (ReadNumber(s, i, 2, h) == 0 || i >= s.size() || s[i] != QLatin1Char(':'))
        return false;
    ++i;
    if (ReadNumber(s, i, 2, mi) != 2)
        return false;
    if (i < s.size() && s[i] == QLatin1Char(':')) {
        ++i;
        if (ReadNumber(s, i, 2, sec) != 2)
            return false;
    }
    qsizetype j = SkipBlanks(s, i);
    if (j + 2 <= s.size()) {
        QStringView ampm = s.mid(j, 2);
        if (Same(ampm, "AM") || Same(ampm, "PM")) {
            if (h < 1 || h > 12)
                return false;
            const bool pm = Same(ampm, "PM");
            h = (h % 12) + (pm ? 12 : 0);
            i = j + 2;
        }
    }
    return h < 24 && mi < 60 && sec < 60;
}

bool ValidDay(int y, int m, int d)
{
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 100 || m < 1 || m > 12 || d < 1 || d > days[m - 1])
        return false;
    if (m == 2 && d == 29)
        return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return true;
}

// 'yyyy-mm-dd hh:mm:ss.000' or 'hh:mm:ss.000': the length to keep, or -1.
qsizetype MillisecondsCut(QStringView body)
{
    auto digitsAt = [&](std::initializer_list<int> at) {
        for (int k : at)
            if (!IsDigit(body[k]))
                return false;
        return true;
    };
    if (body.size() == 23 && body.endsWith(QLatin1StringView(".000")) && body[4] == QLatin1Char('-') &&
        body[7] == QLatin1Char('-') && body[10] == QLatin1Char(' ') && body[13] == QLatin1Char(':') &&
        body[16] == QLatin1Char(':') && digitsAt({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}))
        return 19;
    if (body.size() == 12 && body.endsWith(QLatin1StringView(".000")) && body[2] == QLatin1Char(':') &&
        body[5] == QLatin1Char(':') && digitsAt({0, 1, 3, 4, 6, 7}))
        return 8;
    return -1;
}

// Blanks and comments from i on; stops at the first other character (or an unclosed comment).
qsizetype SkipGaps(QStringView s, qsizetype i)
{
    while (i < s.size()) {
        if (s[i].isSpace()) {
            ++i;
        } else if (s[i] == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
            const qsizetype nl = s.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? s.size() : nl + 1;
        } else if (s[i] == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1StringView("*/"), i + 2);
            if (end < 0)
                return i;
            i = end + 2;
        } else {
            break;
        }
    }
    return i;
}

// One part of a name chain: a word or a [bracketed name] (the text inside the brackets).
struct NamePart {
    QStringView text;
    bool bracketed = false;
};
enum class PartRead { Part, None, Unclosed, Empty };

// Reads the part of a name chain at j and moves j past it. A bracketed name runs to the first
// ']' not doubled: "]]" stands for ']'.
PartRead ReadNamePart(QStringView sql, qsizetype& j, NamePart& part)
{
    const qsizetype n = sql.size();
    if (j < n && sql[j] == QLatin1Char('[')) {
        qsizetype close = j + 1;
        while (close < n) {
            if (sql[close] == QLatin1Char(']')) {
                if (close + 1 < n && sql[close + 1] == QLatin1Char(']'))
                    close += 2;
                else
                    break;
            } else {
                ++close;
            }
        }
        if (close >= n)
            return PartRead::Unclosed;
        if (close == j + 1)
            return PartRead::Empty;
        part = {sql.mid(j + 1, close - j - 1), true};
        j = close + 1;
        return PartRead::Part;
    }
    if (j < n && IsIdentStart(sql[j])) {
        const qsizetype start = j;
        while (j < n && IsIdentChar(sql[j]))
            ++j;
        part = {sql.mid(start, j - start), false};
        return PartRead::Part;
    }
    return PartRead::None;
}

// After a part at j: whether a '.' and another part follow (j then moves onto that part).
bool NextNamePart(QStringView sql, qsizetype& j)
{
    if (j + 1 < sql.size() && sql[j] == QLatin1Char('.') &&
        (IsIdentStart(sql[j + 1]) || sql[j + 1] == QLatin1Char('['))) {
        ++j;
        return true;
    }
    return false;
}

// A statement the bridge cannot carry over with its meaning: a text that every database
// refuses to parse, so nothing of it runs and the failure is reported as for any other
// statement the database rejects.
QString Refused(const char* reason)
{
    return QLatin1StringView("OLV_REFUSED -- the statement cannot be translated: ") +
           QLatin1StringView(reason);
}

struct PendingLimit {
    int depth;
    QStringView count;
};

// An ltrim(rtrim( written out as the one trim of every blank, until the rtrim's ')' shows the
// ltrim's follows it: depth is that of the inside, at the start of the trim in the output.
struct PendingTrim {
    int depth;
    qsizetype at;
};

// On PostgreSQL, a key list of at least this many upper() of a literal is planned as one array.
constexpr qsizetype kKeyListAsArray = 10;

// Every character QString::trimmed() takes off a text (QChar::isSpace), in code-point order.
constexpr char32_t kKeyBlanks[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                                   0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                   0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

} // namespace

bool JetDateToIso(QStringView body, QString& iso)
{
    QStringView s = body.trimmed();
    qsizetype i = 0;
    int a = 0, b = 0, y = 0, h = 0, mi = 0, sec = 0;
    // A time alone.
    {
        qsizetype j = 0;
        int t = 0;
        if (ReadNumber(s, j, 2, t) > 0 && j < s.size() && s[j] == QLatin1Char(':')) {
            j = 0;
            if (!ReadTime(s, j, h, mi, sec) || SkipBlanks(s, j) != s.size())
                return false;
            iso.clear();
            AppendTwo(iso, h);
            iso += QLatin1Char(':');
            AppendTwo(iso, mi);
            iso += QLatin1Char(':');
            AppendTwo(iso, sec);
            return true;
        }
    }
    if (ReadNumber(s, i, 2, a) == 0 || i >= s.size() || s[i] != QLatin1Char('/'))
        return false;
    ++i;
    int month = 0;
    if (i < s.size() && s[i].isLetter()) {
        qsizetype start = i;
        while (i < s.size() && s[i].isLetter())
            ++i;
        month = MonthFromName(s.mid(start, i - start));
        if (month == 0)
            return false;
        b = 0;
    } else if (ReadNumber(s, i, 2, b) == 0) {
        return false;
    }
    if (i >= s.size() || s[i] != QLatin1Char('/') || (++i, ReadNumber(s, i, 4, y) != 4))
        return false;
    int day = a;
    if (month == 0) {
        // The client writes dd/mm/yyyy; a second part above 12 can only be a day (mm/dd/yyyy).
        month = b;
        if (b > 12 && a <= 12) {
            month = a;
            day = b;
        }
    }
    if (!ValidDay(y, month, day))
        return false;
    i = SkipBlanks(s, i);
    if (i < s.size()) {
        if (!ReadTime(s, i, h, mi, sec) || SkipBlanks(s, i) != s.size())
            return false;
    }
    iso.clear();
    iso.reserve(19);
    iso += QString::number(y).rightJustified(4, QLatin1Char('0'));
    iso += QLatin1Char('-');
    AppendTwo(iso, month);
    iso += QLatin1Char('-');
    AppendTwo(iso, day);
    iso += QLatin1Char(' ');
    AppendTwo(iso, h);
    iso += QLatin1Char(':');
    AppendTwo(iso, mi);
    iso += QLatin1Char(':');
    AppendTwo(iso, sec);
    return true;
}

QString Translate(QStringView sql, Target target, QStringView blanks)
{
    if (target == Target::PassThrough)
        return sql.toString();

    const qsizetype n = sql.size();
    QString out;
    out.reserve(n + 32);
    QVarLengthArray<PendingLimit, 4> limits;
    QVarLengthArray<PendingTrim, 4> trims;
    int depth = 0;
    bool lastWasText = false;     // the last token was a text literal (for +)
    bool afterLike = false;       // the next literal is a LIKE pattern
    bool statementStart = true;   // nothing but blanks since the start or a ';'
    QStringView prevWord;         // the last bare word (for SELECT [DISTINCT] TOP n)
    bool openLineComment = false; // the output ends inside a -- comment
    QString iso;

    // Two tokens that stood apart in the statement must not run together in the output: a
    // name glued to a bracketed name (nID[ID]), two literals ('a'N'b'), a name before a
    // literal (x'…' would be a blob) or two quoted names.
    auto separate = [&out](QChar first) {
        if (out.isEmpty())
            return;
        const QChar last = out.back();
        const bool glue = (IsIdentChar(first) && IsIdentChar(last)) ||
                          (first == QLatin1Char('\'') && (IsIdentChar(last) || last == QLatin1Char('\''))) ||
                          (first == QLatin1Char('"') && last == QLatin1Char('"'));
        if (glue)
            out += QLatin1Char(' ');
    };

    auto flushLimits = [&](int atDepth) {
        while (!limits.isEmpty() && limits.back().depth >= atDepth) {
            if (openLineComment) { // the limit goes after the comment, not into it
                out += QLatin1Char('\n');
                openLineComment = false;
            }
            out += QLatin1StringView(" LIMIT ");
            out += limits.back().count;
            limits.pop_back();
        }
    };
    // ltrim(rtrim( at k (after the ltrim): where its inside starts, or -1.
    auto trimPairAt = [&](qsizetype k) -> qsizetype {
        k = SkipBlanks(sql, k);
        if (k >= n || sql[k] != QLatin1Char('('))
            return -1;
        k = SkipBlanks(sql, k + 1);
        if (k + 5 > n || !Same(sql.mid(k, 5), "rtrim") || (k + 5 < n && IsIdentChar(sql[k + 5])))
            return -1;
        k = SkipBlanks(sql, k + 5);
        return k < n && sql[k] == QLatin1Char('(') ? k + 1 : -1;
    };
    // upper( [N]'text' ) at k (after the upper): where the literal's body starts and ends (its
    // closing quote), and where the call ends; false when the argument is anything else.
    auto upperOfLiteralAt = [&](qsizetype k, qsizetype& bodyAt, qsizetype& bodyEnd, qsizetype& end) {
        k = SkipBlanks(sql, k);
        if (k >= n || sql[k] != QLatin1Char('('))
            return false;
        k = SkipBlanks(sql, k + 1);
        if (k + 1 < n && (sql[k] == QLatin1Char('N') || sql[k] == QLatin1Char('n')) && sql[k + 1] == QLatin1Char('\''))
            ++k;
        if (k >= n || sql[k] != QLatin1Char('\''))
            return false;
        bodyAt = ++k;
        while (k < n && (sql[k] != QLatin1Char('\'') || (k + 1 < n && sql[k + 1] == QLatin1Char('\''))))
            k += sql[k] == QLatin1Char('\'') ? 2 : 1;
        if (k >= n)
            return false;
        bodyEnd = k;
        k = SkipBlanks(sql, k + 1);
        if (k >= n || sql[k] != QLatin1Char(')'))
            return false;
        end = k + 1;
        return true;
    };
    // A trim whose ltrim( is not closed right after its rtrim( is written as it stood.
    auto undoTrim = [&]() {
        out.replace(trims.back().at, target == Target::SQLite ? 5 : 6, QStringLiteral("ltrim(rtrim("));
        trims.pop_back();
    };
    auto textFollows = [&](qsizetype k) {
        k = SkipBlanks(sql, k);
        if (k < n && sql[k] == QLatin1Char('\''))
            return true;
        return k + 1 < n && (sql[k] == QLatin1Char('N') || sql[k] == QLatin1Char('n')) &&
               sql[k + 1] == QLatin1Char('\'');
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];

        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }

        // N'…' : the prefix goes, the literal follows.
        if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n &&
            sql[i + 1] == QLatin1Char('\'') && (i == 0 || !IsIdentChar(sql[i - 1]))) {
            ++i;
            continue;
        }

        if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\''))
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            if (j >= n) { // unterminated: left for the database to reject
                out += sql.mid(i);
                break;
            }
            QStringView body = sql.mid(i + 1, j - i - 1);
            separate(QLatin1Char('\''));
            out += QLatin1Char('\'');
            const qsizetype cut = target == Target::SQLite ? MillisecondsCut(body) : -1;
            if (cut >= 0) {
                out += body.left(cut);
            } else if (afterLike && body.contains(QLatin1Char('*')) && !body.contains(QLatin1Char('%'))) {
                for (QChar ch : body)
                    out += ch == QLatin1Char('*') ? QLatin1Char('%') : ch;
            } else {
                out += body;
            }
            out += QLatin1Char('\'');
            i = j + 1;
            lastWasText = true;
            afterLike = false;
            statementStart = false;
            prevWord = {};
            continue;
        }

        if (c == QLatin1Char('#')) {
            const qsizetype close = sql.mid(i + 1, 40).indexOf(QLatin1Char('#'));
            if (close >= 0 && JetDateToIso(sql.mid(i + 1, close), iso)) {
                separate(QLatin1Char('\''));
                out += QLatin1Char('\'');
                out += iso;
                out += QLatin1Char('\'');
                i = i + 1 + close + 1;
                lastWasText = false;
                afterLike = false;
                statementStart = false;
                prevWord = {};
                continue;
            }
        }

        if (c == QLatin1Char('"')) { // quoted name: copied as it stands
            qsizetype j = sql.indexOf(QLatin1Char('"'), i + 1);
            j = j < 0 ? n : j + 1;
            separate(c);
            out += sql.mid(i, j - i);
            i = j;
            lastWasText = false;
            afterLike = false;
            statementStart = false;
            prevWord = {};
            continue;
        }

        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            openLineComment = j < 0;
            j = j < 0 ? n : j;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }

        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype j = sql.indexOf(QLatin1StringView("*/"), i + 2);
            if (j < 0)
                return Refused("unclosed comment");
            // SQL Server nests block comments, SQLite does not: a nested one would end early.
            if (sql.mid(i + 2, j - i - 2).contains(QLatin1StringView("/*")))
                return Refused("nested comment");
            out += sql.mid(i, j + 2 - i);
            i = j + 2;
            continue;
        }

        if (IsIdentStart(c) || c == QLatin1Char('[')) {
            // A name chain: part(.part)*, each part a word or a [bracketed name]. It is walked
            // twice, nothing of it kept but where its parts start: once to its end (where the
            // table name starts after the last "dbo", how many parts follow), then again from
            // there as it is written out. However long the chain, the walk is linear in it and
            // takes no memory.
            qsizetype j = i;
            qsizetype firstAt = i; // where the parts written out start
            qsizetype count = 0;   // parts from there on
            NamePart part;
            while (true) {
                const PartRead read = ReadNamePart(sql, j, part);
                if (read == PartRead::Unclosed)
                    return Refused("unclosed bracket");
                if (read == PartRead::Empty)
                    return Refused("empty bracketed name");
                if (read == PartRead::None)
                    break;
                ++count;
                if (!NextNamePart(sql, j))
                    break;
                // database.dbo.table and dbo.table name the table alone.
                if (part.text.size() == 3 && Same(part.text, "dbo")) {
                    firstAt = j;
                    count = 0;
                }
            }
            if (count == 0) { // cannot happen: the chain starts with a name or a '['
                out += c;
                ++i;
                continue;
            }
            const bool fromStart = firstAt == i;
            qsizetype at = firstAt;
            NamePart firstPart;
            ReadNamePart(sql, at, firstPart);
            const bool oneWord = count == 1 && !firstPart.bracketed;
            const QStringView word = firstPart.text;
            lastWasText = false;
            const bool wasStart = statementStart;
            statementStart = false;
            i = j;
            if (!firstPart.bracketed || BareName(word))
                separate(word.front());
            else
                separate(target == Target::SQLite && !word.contains(QLatin1Char(']')) ? QLatin1Char('[')
                                                                                      : QLatin1Char('"'));

            if (oneWord && fromStart) {
                const qsizetype next = SkipBlanks(sql, i);
                const bool callFollows = next < n && sql[next] == QLatin1Char('(');
                if (Same(word, "LIKE")) {
                    out += word;
                    afterLike = true;
                    prevWord = word;
                    continue;
                }
                afterLike = false;
                if (!callFollows && (Same(word, "TRUE") || Same(word, "FALSE"))) {
                    out += Same(word, "TRUE") ? QLatin1Char('1') : QLatin1Char('0');
                    prevWord = {};
                    continue;
                }
                if (Same(word, "TOP") && (Same(prevWord, "SELECT") || Same(prevWord, "DISTINCT"))) {
                    qsizetype k = next;
                    const qsizetype digitsStart = k;
                    while (k < n && IsDigit(sql[k]))
                        ++k;
                    if (k > digitsStart) {
                        if (k < n && (IsIdentChar(sql[k]) || sql[k] == QLatin1Char('.')))
                            return Refused("TOP with a count that is no whole number");
                        const qsizetype after = SkipGaps(sql, k);
                        qsizetype e = after;
                        while (e < n && IsIdentChar(sql[e]))
                            ++e;
                        const QStringView nextWord = sql.mid(after, e - after);
                        if (Same(nextWord, "PERCENT") || Same(nextWord, "WITH"))
                            return Refused("TOP PERCENT or WITH TIES");
                        limits.append({depth, sql.mid(digitsStart, k - digitsStart)});
                        i = k;
                        prevWord = {};
                        continue;
                    }
                }
                if ((Same(word, "UNION") || Same(word, "EXCEPT") || Same(word, "INTERSECT")) &&
                    !limits.isEmpty() && limits.back().depth >= depth)
                    return Refused("TOP in a compound query"); // the limit would cover every part
                if (wasStart && Same(word, "DELETE")) {
                    out += word;
                    // DELETE [*] X, with blanks and comments anywhere between.
                    qsizetype k = SkipGaps(sql, i);
                    if (k < n && sql[k] == QLatin1Char('*')) {
                        const QStringView gap = sql.mid(i, k - i);
                        if (!gap.trimmed().isEmpty()) // comments before the '*' stay
                            out += gap;
                        i = k + 1;
                        k = SkipGaps(sql, i);
                    }
                    qsizetype e = k;
                    while (e < n && IsIdentChar(sql[e]))
                        ++e;
                    if (!Same(sql.mid(k, e - k), "FROM"))
                        out += QLatin1StringView(" FROM");
                    prevWord = {};
                    continue;
                }
                qsizetype bodyAt = 0, bodyEnd = 0, end = 0;
                if (target == Target::SQLite && callFollows && Same(word, "upper") &&
                    upperOfLiteralAt(i, bodyAt, bodyEnd, end)) {
                    // SQLite's upper() turns the ASCII letters alone: of a literal, that is a
                    // literal, which the statement then need not call for (a key list of
                    // thousands of rooms is read that much sooner).
                    separate(QLatin1Char('\''));
                    out += QLatin1Char('\'');
                    for (qsizetype k = bodyAt; k < bodyEnd; ++k) {
                        const char16_t u = sql[k].unicode();
                        out += QChar(u >= 'a' && u <= 'z' ? char16_t(u - 32) : u);
                    }
                    out += QLatin1Char('\'');
                    i = end;
                    prevWord = {};
                    continue;
                }
                if (target == Target::PostgreSQL && callFollows && Same(word, "IN")) {
                    // A key list, IN (upper(N'a'), upper(N'b'), ...): PostgreSQL's planner works
                    // out each upper() of a literal on its own, which for a list of thousands of
                    // rooms took longer than the read. One array of the literals, each turned by
                    // the same upper() as the read runs, is one constant to plan.
                    QList<std::pair<qsizetype, qsizetype>> bodies;
                    qsizetype k = SkipBlanks(sql, i) + 1, listEnd = -1;
                    while (true) {
                        k = SkipBlanks(sql, k);
                        qsizetype e = k;
                        while (e < n && IsIdentChar(sql[e]))
                            ++e;
                        if (!Same(sql.mid(k, e - k), "upper") || !upperOfLiteralAt(e, bodyAt, bodyEnd, end))
                            break;
                        bodies.append({bodyAt, bodyEnd});
                        k = SkipBlanks(sql, end);
                        if (k < n && sql[k] == QLatin1Char(')')) {
                            listEnd = k + 1;
                            break;
                        }
                        if (k >= n || sql[k] != QLatin1Char(','))
                            break;
                        ++k;
                    }
                    if (listEnd > 0 && bodies.size() >= kKeyListAsArray) {
                        out += word;
                        out += QLatin1StringView(" (select upper(unnest(ARRAY[");
                        for (qsizetype b = 0; b < bodies.size(); ++b) {
                            if (b > 0)
                                out += QLatin1Char(',');
                            out += QLatin1Char('\'');
                            out += sql.mid(bodies[b].first, bodies[b].second - bodies[b].first);
                            out += QLatin1Char('\'');
                        }
                        out += QLatin1StringView("]::text[])))");
                        i = listEnd;
                        prevWord = {};
                        continue;
                    }
                }
                if (callFollows && Same(word, "ltrim")) {
                    // ltrim(rtrim(x)) takes off spaces alone; a key typed is trimmed of every blank
                    // (QString::trimmed), so the stored one is too: one trim of the same characters.
                    const qsizetype inside = trimPairAt(i);
                    if (inside >= 0) {
                        trims.append({depth + 2, out.size()});
                        out += target == Target::SQLite ? QLatin1StringView("trim(") : QLatin1StringView("btrim(");
                        depth += 2;
                        i = inside;
                        prevWord = {};
                        continue;
                    }
                }
                if (target == Target::SQLite && callFollows && (Same(word, "LEFT") || Same(word, "RIGHT"))) {
                    out += QLatin1StringView("olv_");
                    out += word;
                    prevWord = {};
                    continue;
                }
                out += word;
                prevWord = word;
                continue;
            }
            afterLike = false;
            prevWord = {};
            for (qsizetype k = 0, from = firstAt; k < count; ++k) {
                if (k > 0) {
                    NextNamePart(sql, from);
                    ReadNamePart(sql, from, part);
                    out += QLatin1Char('.');
                } else {
                    part = firstPart;
                    from = at;
                }
                const QStringView text = part.text;
                if (!part.bracketed || BareName(text)) {
                    out += text;
                } else if (target == Target::PostgreSQL && IsPlainName(text)) {
                    // A keyword: quoted, and in lower case, as PostgreSQL folds the bare names
                    // the tables were created with.
                    out += QLatin1Char('"');
                    out += text.toString().toLower();
                    out += QLatin1Char('"');
                } else if (target == Target::SQLite && !text.contains(QLatin1Char(']'))) {
                    out += QLatin1Char('[');
                    out += text;
                    out += QLatin1Char(']');
                } else { // "…" with '"' doubled and "]]" back to ']'
                    out += QLatin1Char('"');
                    for (qsizetype m = 0; m < text.size(); ++m) {
                        const QChar ch = text[m];
                        out += ch;
                        if (ch == QLatin1Char('"'))
                            out += ch;
                        else if (ch == QLatin1Char(']'))
                            ++m; // the second ']' of "]]"
                    }
                    out += QLatin1Char('"');
                }
            }
            continue;
        }

        if (IsDigit(c)) {
            qsizetype j = i;
            while (j < n && (IsIdentChar(sql[j]) || sql[j] == QLatin1Char('.')))
                ++j;
            separate(c);
            out += sql.mid(i, j - i);
            i = j;
            lastWasText = false;
            afterLike = false;
            statementStart = false;
            prevWord = {};
            continue;
        }

        if (c == QLatin1Char('+')) {
            if (lastWasText || textFollows(i + 1))
                out += QLatin1StringView("||");
            else
                out += c;
            ++i;
            lastWasText = false;
            afterLike = false;
            prevWord = {};
            continue;
        }

        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            flushLimits(depth);
            if (!trims.isEmpty() && trims.back().depth == depth) {
                const qsizetype k = SkipBlanks(sql, i + 1);
                if (k < n && sql[k] == QLatin1Char(')')) {
                    trims.pop_back();
                    out += QLatin1StringView(", ");
                    out += KeyBlanksArgument(target, blanks);
                    out += QLatin1Char(')');
                    depth -= 2;
                    i = k + 1;
                    lastWasText = false;
                    afterLike = false;
                    statementStart = false;
                    prevWord = {};
                    continue;
                }
                undoTrim();
            }
            if (depth > 0)
                --depth;
        } else if (c == QLatin1Char(';')) {
            flushLimits(0);
            out += c;
            ++i;
            statementStart = true;
            lastWasText = false;
            afterLike = false;
            prevWord = {};
            continue;
        }
        out += c;
        ++i;
        lastWasText = false;
        afterLike = false;
        statementStart = false;
        prevWord = {};
    }
    flushLimits(0);
    while (!trims.isEmpty()) // never closed: the database rejects it as written
        undoTrim();
    return out;
}

QString KeyBlanks()
{
    QString out;
    for (char32_t c : kKeyBlanks)
        out += QChar(c);
    return out;
}

QString KeyBlanksArgument(Target target, QStringView blanks)
{
    const QString all = blanks.isEmpty() ? KeyBlanks() : QString();
    const QStringView set = blanks.isEmpty() ? QStringView(all) : blanks;
    QString out;
    if (target == Target::SQLite) {
        out = QStringLiteral("char(");
        for (QChar c : set) {
            if (out.size() > 5)
                out += QLatin1Char(',');
            out += QString::number(c.unicode());
        }
        return out + QLatin1Char(')');
    }
    out = QStringLiteral("E'");
    for (QChar c : set)
        out += c == QLatin1Char(' ')
                   ? QStringLiteral(" ")
                   : QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return out + QLatin1Char('\'');
}

} // namespace SqlDialect
