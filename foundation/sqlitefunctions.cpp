/*
 * Gives an open SQLite connection the scalar functions that translated statements still call by
 * name. RegisterSqliteFunctions takes the raw sqlite3 handle out of the Qt driver and binds each
 * callback to it, so it has to run on each connection before the first statement that uses one.
 * SQLite then calls the callbacks while a statement runs; they read text through TextArg and hand
 * it back through ResultText, both in UTF-8.
 */
#include "sqlitefunctions.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"

#include <cmath>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace Module_Common {
namespace {

QString TextArg(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // The byte count is asked for after sqlite3_value_text, since that call may convert the value
    // and change its size.
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, as b is gone once this returns.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = TextArg(argv[0]);
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' '))
        --end;
    // Counts code points, not UTF-16 units, so a character outside the BMP counts once; 'a b  '
    // gives 3.
    sqlite3_result_int64(ctx, s.left(end).toUcs4().size());
}

void FnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    const int len = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int dec = argc > 2 ? qBound(0, sqlite3_value_int(argv[2]), 16) : 0;
    // A Null length reads as 0 and so gives Null too.
    if (len <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = QString::number(x, 'f', dec);
    // A value such as -0.4 rounds to "-0" at no decimals.
    if (dec == 0 && text == QLatin1String("-0"))
        text = QStringLiteral("0");
    // str(1234.5, 6, 2) makes "1234.50", 7 characters for 6 places, so the result is "******".
    if (text.size() > len)
        text = QString(len, QLatin1Char('*'));
    ResultText(ctx, text.rightJustified(len, QLatin1Char(' ')));
}

void FnLeftRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // One callback serves both names: olv_left is registered with a non-null user pointer,
    // olv_right with null.
    const bool left = sqlite3_user_data(ctx) != nullptr;
    const QList<uint> chars = TextArg(argv[0]).toUcs4();
    // A negative count gives an empty text, one past the end the whole text.
    const qsizetype count = qBound<qsizetype>(0, sqlite3_value_int64(argv[1]), chars.size());
    const QList<uint> part = left ? chars.first(count) : chars.last(count);
    ResultText(ctx, QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size()));
}

void FnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    ResultText(ctx, Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void FnFormat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString value = TextArg(argv[0]);
    bool ok = false;
    const QDateTime when = ParseDate(value, &ok);
    // Text that ParseDate does not accept comes back unchanged.
    ResultText(ctx, ok ? FormatDate(when, TextArg(argv[1])) : value);
}

} // namespace

bool RegisterSqliteFunctions(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    // The cast below is unchecked, so the type name must match first.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    if (!h)
        return false;
    constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Only its address matters; static keeps it valid as long as any connection holds it.
    static int leftTag = 1;
    bool ok = true;
    ok &=
        sqlite3_create_function_v2(h, "len", 1, pure, nullptr, FnLen, nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite looks a function up by name and argument count, so each optional form is registered
    // separately.
    for (int argc = 1; argc <= 3; ++argc)
        ok &= sqlite3_create_function_v2(h, "str", argc, pure, nullptr, FnStr, nullptr, nullptr, nullptr) ==
              SQLITE_OK;
    ok &= sqlite3_create_function_v2(h, "olv_left", 2, pure, &leftTag, FnLeftRight, nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    ok &= sqlite3_create_function_v2(h, "olv_right", 2, pure, nullptr, FnLeftRight, nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    ok &= sqlite3_create_function_v2(h, "isnull", 2, pure, nullptr, FnIsNull, nullptr, nullptr, nullptr) ==
          SQLITE_OK;
    // Not marked deterministic, because its result changes between calls.
    ok &= sqlite3_create_function_v2(h, "getdate", 0, SQLITE_UTF8, nullptr, FnGetDate, nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
    ok &= sqlite3_create_function_v2(h, "format", 2, pure, nullptr, FnFormat, nullptr, nullptr, nullptr) ==
          SQLITE_OK;
    return ok;
}

} // namespace Module_Common
