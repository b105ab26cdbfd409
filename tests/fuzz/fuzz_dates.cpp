// Dates: any text parses or is refused without harm; a parsed moment written in the
// client's forms reads back the same; any pattern formats any moment (null ones too).
#include "fuzzsupport.h"

#include "foundation/dateformat.h"

FUZZ_INITIALISE

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Pieces in(data, size);
    const QString text = Fuzz::Text(in.Next());
    const QString pattern = Fuzz::Text(in.Next()).left(64);

    bool ok = false;
    const QDateTime when = Module_Common::ParseDate(text, &ok);
    FUZZ_CHECK(ok == when.isValid(), text);
    (void)Module_Common::FormatDate(when, pattern);
    (void)Module_Common::FormatDate(when.date(), pattern);
    (void)Module_Common::FormatDate(QDateTime(), pattern);
    (void)Module_Common::FormatDate(QDate(), pattern);
    if (!ok || when.date().year() < 100 || when.date().year() > 9999)
        return 0;

    const QDateTime whole(when.date(), QTime(when.time().hour(), when.time().minute(), when.time().second()));
    for (const char* form : {"dd/mm/yyyy hh:nn:ss", "yyyy-mm-dd hh:nn:ss", "dd/mmm/yyyy hh:nn:ss AMPM"}) {
        const QString written = Module_Common::FormatDate(whole, QLatin1String(form));
        bool back = false;
        const QDateTime read = Module_Common::ParseDate(written, &back);
        FUZZ_CHECK(back && read == whole,
                   QStringLiteral("%1 -> %2 -> %3").arg(text, written, read.toString(Qt::ISODate)));
    }
    const QString general = Module_Common::GeneralDate(whole);
    bool back = false;
    FUZZ_CHECK(Module_Common::ParseDate(general, &back) == whole && back, general);
    return 0;
}
