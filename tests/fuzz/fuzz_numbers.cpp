// Text to number: the conversions agree with each other and with the number test.
#include "fuzzsupport.h"

#include "foundation/textutil.h"

#include <cmath>

FUZZ_INITIALISE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    double value = 0;
    const bool numeric = Module_Common::IsNumeric(text, &value);
    bool okLong = false, okInt = false;
    const qint32 l = Module_Common::ToLong(text, &okLong);
    const qint16 i = Module_Common::ToInteger(text, &okInt);
    if (!numeric) {
        FUZZ_CHECK(l == 0 && i == 0, text);
        return 0;
    }
    FUZZ_CHECK(!std::isnan(value), text);
    if (okLong)
        FUZZ_CHECK(std::fabs(double(l) - value) <= 0.5, text);
    else
        FUZZ_CHECK(l == 0 && std::fabs(value) >= 2147483647.5 - 1, text);
    if (okInt)
        FUZZ_CHECK(okLong && qint32(i) == l, text);
    else
        FUZZ_CHECK(i == 0, text);
    // A number always reaches SQL as a number: digits, sign, point and exponent only.
    const QString sql = Module_Common::SqlNumber(text);
    for (const QChar c : sql)
        FUZZ_CHECK(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('e') ||
                       c == QLatin1Char('E') || c == QLatin1Char('+'),
                   sql);
    return 0;
}
