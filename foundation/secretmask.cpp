#include "foundation/secretmask.h"

#include <QRegularExpression>
#include <QStringList>

namespace SecretMask {

namespace {

const QChar RowEnd = QChar(4);

bool NamesPassword(QStringView name) { return name.contains(u"password", Qt::CaseInsensitive); }

} // namespace

QString Sql(const QString& sql)
{
    // A batch is masked statement by statement.
    if (sql.contains(QChar(6))) {
        QStringList parts = sql.split(QChar(6));
        for (QString& part : parts)
            part = Sql(part);
        return parts.join(QChar(6));
    }
    if (!NamesPassword(sql))
        return sql;
    // column [=|<>|like] N'value' ; the value may hold doubled quotes.
    static const QRegularExpression re(
        QStringLiteral(R"((\w*password\w*\]?\s*(?:=|<>|!=|\blike\b)\s*)N?'(?:[^']|'')*'?)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(re, QStringLiteral("\\1'***'"));
    // An insert that names a password column: its values are withheld as a whole.
    static const QRegularExpression insertRe(
        QStringLiteral(R"((insert\s+into\s[^(]*\([^)]*password[^)]*\)\s*values\s*)\(.*\))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    out.replace(insertRe, QStringLiteral("\\1(***)"));
    return out;
}

QString RecordSet(const QString& text)
{
    // The rows of a table that has a password column are withheld whole (the user's row also
    // tells who may log in where); the field names stay, to show what was asked.
    const qsizetype headEnd = text.indexOf(RowEnd);
    if (headEnd < 0 || !NamesPassword(QStringView(text).left(headEnd)))
        return text;
    const qsizetype rows = QStringView(text).mid(headEnd + 1).count(RowEnd);
    return text.left(headEnd + 1) + QStringLiteral("(%1 row(s) withheld: they carry a password)").arg(rows);
}

QString Line(const QString& line)
{
    if (!NamesPassword(line))
        return line;
    // Frame fields are cut at "|"; a field that holds rows is a record set.
    QStringList pieces = line.split(QLatin1Char('|'));
    for (QString& piece : pieces) {
        if (piece.contains(RowEnd))
            piece = RecordSet(piece);
    }
    return Sql(pieces.join(QLatin1Char('|')));
}

} // namespace SecretMask
