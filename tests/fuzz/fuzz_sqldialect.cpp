// The dialect bridge: any statement translates without harm (in time linear in its size, which
// the fuzzer's time-out watches); a text literal comes out meaning the same text; a bracketed
// name names the same column; and what comes out has its quotes balanced.
#include "fuzzsupport.h"

#include "foundation/sqldialect.h"
#include "foundation/textutil.h"

#include <QRegularExpression>

#include <sqlite3.h>

FUZZ_INITIALISE

namespace {

using SqlDialect::Target;

bool Refused(const QString& sql) { return sql.startsWith(QLatin1String("OLV_REFUSED")); }

// The single quotes of a statement pair up, outside "…" names and comments.
bool QuotesBalanced(const QString& sql)
{
    bool inText = false, inName = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (inText) {
            if (c == QLatin1Char('\''))
                inText = false; // a doubled quote closes and reopens
        } else if (inName) {
            if (c == QLatin1Char('"'))
                inName = false;
        } else if (c == QLatin1Char('\'')) {
            inText = true;
        } else if (c == QLatin1Char('"')) {
            inName = true;
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                return true;
            i = end;
        }
    }
    return !inText && !inName;
}

// The one value of a one-row, one-column query on an in-memory database; false when the
// statement does not run.
bool SelectOne(sqlite3* db, const QString& sql, QString* value, QString* column = nullptr)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK)
        return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW;
    if (ok) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        *value = QString::fromUtf8(text, sqlite3_column_bytes(st, 0));
        if (column)
            *column = QString::fromUtf8(sqlite3_column_name(st, 0));
    }
    sqlite3_finalize(st);
    return ok;
}

sqlite3* Database()
{
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        return d;
    }();
    return db;
}

// The whole-literal forms the bridge rewrites on purpose (a stored moment loses its
// milliseconds on the embedded database).
bool IsMomentLiteral(const QString& text)
{
    static const QRegularExpression moment(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d )?\\d\\d:\\d\\d:\\d\\d\\.000$"));
    return moment.match(text).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int pick = data[0];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    // Any statement at all.
    const QString any = Fuzz::Text(rest);
    for (Target t : {Target::SQLite, Target::PostgreSQL}) {
        const QString out = SqlDialect::Translate(any, t);
        if (QuotesBalanced(any) && !Refused(out) && !any.contains(QLatin1Char('"')) && !any.contains(QLatin1Char('[')) &&
            !any.contains(QLatin1String("/*")) && !any.contains(QLatin1Char('#')))
            FUZZ_CHECK(QuotesBalanced(out), any + QStringLiteral("\n-> ") + out);
    }

    // A typed text as a literal: it comes out meaning the same text.
    const QString typed = Fuzz::TypedText(rest).remove(QChar(0));
    if (!IsMomentLiteral(typed)) {
        const QString prefix = (pick & 1) ? QStringLiteral("N") : QString();
        const QString stmt = QStringLiteral("SELECT ") + prefix + Module_Common::SqlText(typed);
        const QString lite = SqlDialect::Translate(stmt, Target::SQLite);
        QString value;
        FUZZ_CHECK(SelectOne(Database(), lite, &value), stmt + QStringLiteral("\n-> ") + lite);
        FUZZ_CHECK(value == typed, stmt + QStringLiteral("\n-> ") + lite + QStringLiteral("\n= ") + value);
        const QString pg = SqlDialect::Translate(stmt, Target::PostgreSQL);
        FUZZ_CHECK(pg == QStringLiteral("SELECT ") + Module_Common::SqlText(typed), stmt + QStringLiteral("\n-> ") + pg);
    }

    // A typed text as a bracketed name: the column has that name.
    if (!typed.isEmpty() && typed.size() < 200) {
        QString inner = typed;
        inner.replace(QLatin1String("]"), QLatin1String("]]"));
        const QString stmt = QStringLiteral("SELECT 1 AS [") + inner + QStringLiteral("]");
        const QString lite = SqlDialect::Translate(stmt, Target::SQLite);
        QString value, column;
        if (!Refused(lite)) {
            FUZZ_CHECK(SelectOne(Database(), lite, &value, &column), stmt + QStringLiteral("\n-> ") + lite);
            FUZZ_CHECK(column == typed.trimmed() || column == typed,
                       stmt + QStringLiteral("\n-> ") + lite + QStringLiteral("\ncolumn ") + column);
        }
    }
    return 0;
}
