// The selection-formula translator: a recursive-descent parser that writes the SQL condition
// as it reads, binding every literal.
#include "formula.h"

#include <QDateTime>
#include <QRegularExpression>

namespace Reports {
namespace {

// The kinds of token Lex makes. One End stands behind the last real token, so the parser can look
// at the current token without checking for the end of the list.
enum class Tok { End, Field, FormulaField, Text, Number, Ident, LParen, RParen, Comma, Op };

struct Token {
    Tok kind = Tok::End;
    QString text; // field "table.column", formula name, text value, number, identifier, operator
    int pos = 0;
};

// What an operand became: its SQL and what kind of value it stands for.
enum class Kind { Field, Text, Number, DateTime, Year, Other };
// One side of a comparison or a function's argument. sql holds a ? for each bound literal and
// values their contents in the same order; the two must stay in step, because the placeholders are
// matched by position.
struct Operand {
    QString sql;
    Kind kind = Kind::Other;
    QVariantList values;
    // For Year(x): x's SQL and values, so "Year(x) = n" can become a range on x.
    QString inner;
    QVariantList innerValues;
    bool innerIsField = false;
    qint64 number = 0; // a whole-number literal's value
    bool whole = false;
    QDateTime moment; // a datetime literal's value
};

class Parser {
public:
    Parser(const QString& text, const FormulaScope& scope, SqlDialect::Target target)
        : text_(text), scope_(scope), target_(target)
    {
    }

    // The result is gathered in locals and handed over at the end, so a formula that fails halfway
    // leaves no partial condition in out: it stays untouched when Lex fails and is empty when the
    // parsing fails.
    bool Run(SqlCondition& out, QString& err)
    {
        if (!Lex()) {
            err = error_;
            return false;
        }
        out = SqlCondition{};
        if (tokens_.size() == 1) // End alone: an empty formula
            return true;
        QString sql;
        QVariantList values;
        // Without the check for the end, {t.a} = 1 {t.b} = 2 would pass and its second half would
        // be dropped unnoticed.
        if (!OrExpr(sql, values) || !Expect(Tok::End, "the end of the formula")) {
            err = error_;
            return false;
        }
        out.sql = sql;
        out.values = values;
        return true;
    }

private:
    // One more bracket or function call inside another; a formula nested deeper than any
    // report needs is refused before the parser's own stack runs out.
    static constexpr int kMaxNesting = 64;
    // After true the caller must lower depth_ again, whether or not the inner part could be read;
    // after false nothing was added. The 64th level passes, the 65th is refused.
    bool Deeper(int pos)
    {
        if (depth_ >= kMaxNesting)
            return Fail(QStringLiteral("brackets and functions nest deeper than %1").arg(kMaxNesting), pos);
        ++depth_;
        return true;
    }

    // Keeps the first message only, since that one names the place where reading stopped, and
    // returns false so a caller can pass it straight on. The position told counts from 1.
    bool Fail(const QString& what, int pos)
    {
        if (error_.isEmpty())
            error_ = QStringLiteral("The selection formula is not valid at position %1: %2.")
                         .arg(pos + 1)
                         .arg(what);
        return false;
    }

    bool Lex()
    {
        const int n = int(text_.size());
        int i = 0;
        while (i < n) {
            const QChar c = text_[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c == QLatin1Char('{')) {
                const int close = int(text_.indexOf(QLatin1Char('}'), i));
                if (close < 0)
                    return Fail(QStringLiteral("a field has no closing brace"), i);
                QString inside = text_.mid(i + 1, close - i - 1).trimmed();
                if (inside.startsWith(QLatin1Char('@'))) {
                    t.kind = Tok::FormulaField;
                    t.text = inside.mid(1).trimmed();
                    static const QRegularExpression name(QStringLiteral("^\\w+$"));
                    if (!name.match(t.text).hasMatch())
                        return Fail(QStringLiteral("a formula field name is not valid"), i);
                } else {
                    // Both names are limited to word characters because they go into the SQL as
                    // text, not as bound values. Blanks around the dot are dropped: { job . no }
                    // becomes job.no.
                    static const QRegularExpression field(QStringLiteral("^(\\w+)\\s*\\.\\s*(\\w+)$"));
                    const auto m = field.match(inside);
                    if (!m.hasMatch())
                        return Fail(QStringLiteral("a field is not written {table.column}"), i);
                    t.kind = Tok::Field;
                    t.text = m.captured(1) + QLatin1Char('.') + m.captured(2);
                }
                i = close + 1;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                // Texts in single quotes (the form the windows write) or double quotes; the
                // closing quote doubled stands for itself.
                const QChar q = c;
                // Never a null text: an empty one is bound as '' (a null binds as NULL).
                QString value = QString::fromLatin1("");
                int j = i + 1;
                bool closed = false;
                while (j < n) {
                    // 'O''Brien' is read as O'Brien. The other kind of quote is an ordinary
                    // character inside the text.
                    if (text_[j] == q) {
                        if (j + 1 < n && text_[j + 1] == q) {
                            value += q;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    value += text_[j++];
                }
                if (!closed)
                    return Fail(QStringLiteral("a text has no closing quote"), i);
                t.kind = Tok::Text;
                t.text = value;
                i = j + 1;
            } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && text_[i + 1].isDigit())) {
                int j = i + 1;
                // Digits and points are taken as they come, so 1.2.3 is one token here and
                // ParseOperand refuses it. A minus belongs to the number only when a digit follows
                // directly: -5 is one token, while - 5 stops at an unexpected character.
                while (j < n && (text_[j].isDigit() || text_[j] == QLatin1Char('.')))
                    ++j;
                t.kind = Tok::Number;
                t.text = text_.mid(i, j - i);
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i + 1;
                while (j < n && (text_[j].isLetterOrNumber() || text_[j] == QLatin1Char('_')))
                    ++j;
                t.kind = Tok::Ident;
                // Lowered so that keywords and function names match in either case; fields and
                // texts keep their own spelling.
                t.text = text_.mid(i, j - i).toLower();
                i = j;
            } else if (c == QLatin1Char('(')) {
                t.kind = Tok::LParen;
                ++i;
            } else if (c == QLatin1Char(')')) {
                t.kind = Tok::RParen;
                ++i;
            } else if (c == QLatin1Char(',')) {
                t.kind = Tok::Comma;
                ++i;
            } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
                t.kind = Tok::Op;
                QString op(c);
                // Joins <=, >= and <>. An = takes no second character, so => is read as = followed
                // by >, which the parser refuses.
                if (i + 1 < n &&
                    (text_[i + 1] == QLatin1Char('=') ||
                     (c == QLatin1Char('<') && text_[i + 1] == QLatin1Char('>'))) &&
                    c != QLatin1Char('='))
                    op += text_[i + 1];
                t.text = op;
                i += int(op.size());
            } else {
                return Fail(QStringLiteral("the character '%1' is not expected").arg(c), i);
            }
            tokens_.append(t);
        }
        // Placed just past the last character, so a formula that breaks off is reported there.
        Token end;
        end.pos = n;
        tokens_.append(end);
        return true;
    }

    const Token& Peek() const { return tokens_[pos_]; }
    bool IsWord(const char* word) const
    {
        return Peek().kind == Tok::Ident && Peek().text == QLatin1String(word);
    }
    bool Expect(Tok kind, const char* what)
    {
        if (Peek().kind != kind)
            return Fail(QStringLiteral("%1 was expected").arg(QLatin1String(what)), Peek().pos);
        ++pos_;
        return true;
    }

    // The chain gets no brackets of its own: AND binds tighter than OR in SQL as it does here, so
    // a formula of the form a or b and c keeps its meaning.
    bool OrExpr(QString& sql, QVariantList& values)
    {
        if (!AndExpr(sql, values))
            return false;
        while (IsWord("or")) {
            ++pos_;
            QString right;
            // The right side gathers its values apart; text and values are then appended together,
            // which keeps the list in the order of the placeholders.
            QVariantList rv;
            if (!AndExpr(right, rv))
                return false;
            sql += QStringLiteral(" OR ") + right;
            values += rv;
        }
        return true;
    }

    bool AndExpr(QString& sql, QVariantList& values)
    {
        if (!NotExpr(sql, values))
            return false;
        while (IsWord("and")) {
            ++pos_;
            QString right;
            QVariantList rv;
            if (!NotExpr(right, rv))
                return false;
            sql += QStringLiteral(" AND ") + right;
            values += rv;
        }
        return true;
    }

    // NOT covers one Primary: not {t.a} = 1 and {t.b} = 2 negates the first comparison only. A
    // second not directly after the first is refused, as it would be read as a function name.
    bool NotExpr(QString& sql, QVariantList& values)
    {
        if (IsWord("not")) {
            ++pos_;
            QString inner;
            if (!Primary(inner, values))
                return false;
            sql = QStringLiteral("NOT ") + inner;
            return true;
        }
        return Primary(sql, values);
    }

    // A bracket that holds a condition, or one that starts an operand's expression is not
    // possible in this language (operands never start with a bracket), so "(" is a group.
    bool Primary(QString& sql, QVariantList& values)
    {
        if (Peek().kind == Tok::LParen) {
            if (!Deeper(Peek().pos))
                return false;
            ++pos_;
            QString inner;
            const bool read = OrExpr(inner, values) && Expect(Tok::RParen, "a closing bracket");
            --depth_;
            if (!read)
                return false;
            // The brackets are written out again, since the group may overrule the normal binding,
            // as in ({t.a} = 1 or {t.b} = 2) and {t.c} = 3.
            sql = QLatin1Char('(') + inner + QLatin1Char(')');
            return true;
        }
        // value() gives a default End token past the end of the list, where indexing would overrun
        // it. An isnull without its bracket falls through to Comparison, which reports the bracket
        // as missing.
        if (IsWord("isnull") && tokens_.value(pos_ + 1).kind == Tok::LParen) {
            // IsNull(x): x holds no value (a field of a row an outer join did not find).
            if (!Deeper(Peek().pos))
                return false;
            pos_ += 2;
            Operand x;
            const bool read = ParseOperand(x) && Expect(Tok::RParen, "a closing bracket");
            --depth_;
            if (!read)
                return false;
            sql = x.sql + QStringLiteral(" IS NULL");
            values += x.values;
            return true;
        }
        return Comparison(sql, values);
    }

    // Reads operand, operator, operand and then chooses the form: Like, the year range, or a plain
    // comparison. An operand alone is refused, as it is no condition.
    bool Comparison(QString& sql, QVariantList& values)
    {
        Operand left;
        if (!ParseOperand(left))
            return false;
        QString op;
        if (Peek().kind == Tok::Op) {
            op = Peek().text;
            ++pos_;
        } else if (IsWord("like")) {
            op = QStringLiteral("LIKE");
            ++pos_;
        } else {
            return Fail(QStringLiteral("a comparison was expected"), Peek().pos);
        }
        const int rightPos = Peek().pos;
        Operand right;
        if (!ParseOperand(right))
            return false;

        if (op == QLatin1String("LIKE")) {
            // The pattern must be a literal, because its wildcards are rewritten here before it is
            // bound; a field or a function has no text to rewrite yet.
            if (right.kind != Kind::Text)
                return Fail(QStringLiteral("Like needs a text pattern"), rightPos);
            sql = left.sql + QStringLiteral(" LIKE ? ESCAPE '\\'");
            values += left.values;
            values.append(LikePattern(right.values.value(0).toString()));
            return true;
        }
        // Year(x) = n: a range on x, which an index on x can serve.
        if (left.kind == Kind::Year && op == QLatin1String("=") && right.kind == Kind::Number &&
            right.whole) {
            // The upper limit leaves room for the following year: 9998 ends the range at
            // 9999-01-01, still a year of four digits.
            if (right.number < 1 || right.number > 9998)
                return Fail(QStringLiteral("the year is out of range"), rightPos);
            // The range is open at its end: Year(x) = 2024 runs from 2024-01-01 00:00:00 up to,
            // but not including, 2025-01-01 00:00:00, so all of December 31 counts. Other
            // operators, a fraction, or the year written on the left take the plain comparison
            // below.
            const QDateTime from(QDate(int(right.number), 1, 1), QTime(0, 0));
            const QDateTime to(QDate(int(right.number) + 1, 1, 1), QTime(0, 0));
            const QString x = DateSide(left.inner, left.innerIsField);
            sql = QStringLiteral("(%1 >= ? AND %1 < ?)").arg(x);
            // x appears twice: its own values (none for a field) twice as well.
            values += left.innerValues;
            values.append(DateValue(from));
            values += left.innerValues;
            values.append(DateValue(to));
            return true;
        }
        // A field compared with a moment: on SQLite the stored text is read as a date, so a
        // date-only column compares as midnight of its day.
        QString l = left.sql;
        QString r = right.sql;
        if (left.kind == Kind::Field && right.kind == Kind::DateTime)
            l = DateSide(left.sql, true);
        if (right.kind == Kind::Field && left.kind == Kind::DateTime)
            r = DateSide(right.sql, true);
        sql = l + QLatin1Char(' ') + op + QLatin1Char(' ') + r;
        values += left.values;
        values += right.values;
        return true;
    }

    // Only a field on SQLite is wrapped: a stored 2024-03-05 then reads as 2024-03-05 00:00:00,
    // the form DateValue binds.
    QString DateSide(const QString& x, bool isField) const
    {
        if (target_ == SqlDialect::Target::SQLite && isField)
            return QStringLiteral("datetime(%1)").arg(x);
        return x;
    }

    // The SQLite text must keep the layout that datetime() returns, since the two are compared as
    // texts and only equal layouts sort in the order of time.
    QVariant DateValue(const QDateTime& when) const
    {
        // SQLite keeps dates as ISO text; the ODBC road binds a timestamp.
        if (target_ == SqlDialect::Target::SQLite)
            return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return when;
    }

    // Turns * and ? into % and _, and puts a backslash before characters that are special in SQL
    // only, so they match themselves: 50%* becomes 50\%%. The ESCAPE clause in Comparison must
    // name the same character.
    QString LikePattern(const QString& formulaPattern) const
    {
        QString out;
        for (const QChar c : formulaPattern) {
            if (c == QLatin1Char('*'))
                out += QLatin1Char('%');
            else if (c == QLatin1Char('?'))
                out += QLatin1Char('_');
            else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\') ||
                     (c == QLatin1Char('[') && target_ == SqlDialect::Target::PassThrough))
                out += QLatin1Char('\\') + c;
            else
                out += c;
        }
        return out;
    }

    // Reads one field, literal or function call into o. Callers pass a fresh Operand, as values
    // are appended and not replaced. A word is taken for a function name, so a bare abc is refused
    // for its missing bracket.
    bool ParseOperand(Operand& o)
    {
        const Token t = Peek();
        switch (t.kind) {
        case Tok::Field: {
            ++pos_;
            const QString table = t.text.section(QLatin1Char('.'), 0, 0);
            const QString column = t.text.section(QLatin1Char('.'), 1);
            QString known;
            // Matched without regard to case, and the scope's own spelling goes into the SQL. The
            // column is not looked up; it is written as the formula has it.
            for (const QString& s : scope_.tables)
                if (s.compare(table, Qt::CaseInsensitive) == 0)
                    known = s;
            if (known.isEmpty())
                return Fail(QStringLiteral("the report does not read the table %1").arg(table), t.pos);
            o.sql = known + QLatin1Char('.') + column;
            o.kind = Kind::Field;
            return true;
        }
        case Tok::FormulaField: {
            ++pos_;
            // Looked up by the lowered name, so the scope has to hold its formula names in lower
            // case.
            const auto it = scope_.formulas.constFind(t.text.toLower());
            if (it == scope_.formulas.constEnd())
                return Fail(QStringLiteral("the report has no formula field {@%1}").arg(t.text), t.pos);
            // The brackets keep the inserted SQL one operand: a field standing for a + b, compared
            // with 1, is written (a + b) = ?.
            o.sql = QLatin1Char('(') + it.value() + QLatin1Char(')');
            o.kind = Kind::Other;
            return true;
        }
        case Tok::Text:
            ++pos_;
            o.sql = QStringLiteral("?");
            o.kind = Kind::Text;
            o.values.append(t.text);
            return true;
        case Tok::Number: {
            ++pos_;
            bool ok = false;
            // Fails for 2.5 and for a number beyond 64 bits; these are bound as doubles and whole
            // stays false, which keeps them out of the year range.
            const qint64 whole = t.text.toLongLong(&ok);
            o.sql = QStringLiteral("?");
            o.kind = Kind::Number;
            if (ok) {
                o.whole = true;
                o.number = whole;
                o.values.append(whole);
            } else {
                const double d = t.text.toDouble(&ok);
                if (!ok)
                    return Fail(QStringLiteral("a number is not valid"), t.pos);
                o.values.append(d);
            }
            return true;
        }
        case Tok::Ident: return Call(o);
        default: return Fail(QStringLiteral("a field, a value or a function was expected"), t.pos);
        }
    }

    // Wraps CallBody so that depth_ is lowered in one place, whichever of its returns is taken.
    bool Call(Operand& o)
    {
        if (!Deeper(Peek().pos))
            return false;
        const bool read = CallBody(o);
        --depth_;
        return read;
    }

    // Steps over the name and its bracket, then lets the function found read its own arguments and
    // closing bracket. A name not handled here is refused and not passed on to the database.
    bool CallBody(Operand& o)
    {
        const Token name = Peek();
        ++pos_;
        if (!Expect(Tok::LParen, "an opening bracket after the function name"))
            return false;
        if (name.text == QLatin1String("datetime")) {
            const Token arg = Peek();
            if (arg.kind != Tok::Text)
                return Fail(QStringLiteral("datetime needs a text 'yyyy-mm-dd hh:mm:ss'"), arg.pos);
            ++pos_;
            // The full form is tried first, then a date alone, which means midnight: '2024-03-05'
            // becomes 2024-03-05 00:00:00. An impossible date such as 2024-02-30 fails both.
            QDateTime when = QDateTime::fromString(arg.text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!when.isValid())
                when = QDateTime(QDate::fromString(arg.text.trimmed(), QStringLiteral("yyyy-MM-dd")),
                                 QTime(0, 0));
            if (!when.isValid())
                return Fail(QStringLiteral("'%1' is not a date and time").arg(arg.text), arg.pos);
            if (!Expect(Tok::RParen, "a closing bracket"))
                return false;
            o.sql = QStringLiteral("?");
            o.kind = Kind::DateTime;
            o.moment = when;
            o.values.append(DateValue(when));
            return true;
        }
        if (name.text == QLatin1String("year")) {
            Operand x;
            if (!ParseOperand(x) || !Expect(Tok::RParen, "a closing bracket"))
                return false;
            // Two forms are kept: sql for a plain comparison, inner for the range that Comparison
            // builds. Each needs the argument's values once for every time its text is used.
            o.kind = Kind::Year;
            o.inner = x.sql;
            o.innerValues = x.values;
            o.innerIsField = x.kind == Kind::Field;
            o.values = x.values;
            switch (target_) {
            case SqlDialect::Target::SQLite:
                o.sql = QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(x.sql);
                break;
            case SqlDialect::Target::PostgreSQL:
                o.sql = QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(x.sql);
                break;
            case SqlDialect::Target::PassThrough: o.sql = QStringLiteral("YEAR(%1)").arg(x.sql); break;
            }
            return true;
        }
        if (name.text == QLatin1String("left")) {
            Operand x;
            if (!ParseOperand(x) || !Expect(Tok::Comma, "a comma"))
                return false;
            const Token count = Peek();
            bool ok = false;
            // Fails for 2.5 and for counts beyond int; the sign is checked apart, so -1 is refused
            // and 0 passes.
            const int n = count.text.toInt(&ok);
            if (count.kind != Tok::Number || !ok || n < 0)
                return Fail(QStringLiteral("LEFT needs a whole number of characters"), count.pos);
            ++pos_;
            if (!Expect(Tok::RParen, "a closing bracket"))
                return false;
            // The count is a whole number the parser has checked: it is written as such.
            if (target_ == SqlDialect::Target::SQLite)
                o.sql = QStringLiteral("substr(%1, 1, %2)").arg(x.sql).arg(n);
            else
                o.sql = QStringLiteral("LEFT(%1, %2)").arg(x.sql).arg(n);
            o.kind = Kind::Other;
            o.values = x.values;
            return true;
        }
        return Fail(QStringLiteral("the function %1 is not known").arg(name.text), name.pos);
    }

    QString text_;
    const FormulaScope& scope_;
    SqlDialect::Target target_;
    QVector<Token> tokens_;
    int pos_ = 0;
    QString error_;
    int depth_ = 0;
};

} // namespace

// Each call makes its own parser, as tokens, position and first error are not reset between runs.
// errText is written only on failure.
bool TranslateFormula(const QString& formula, const FormulaScope& scope, SqlDialect::Target target,
                      SqlCondition& out, QString& errText)
{
    Parser parser(formula, scope, target);
    return parser.Run(out, errText);
}

// The counterpart of Lex: a quote doubled here is read there as one, so O'Brien goes out as
// 'O''Brien' and comes back unchanged. An empty value gives '', read back as an empty text.
QString FormulaText(const QString& value)
{
    QString doubled = value;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace Reports
