// The settings files: whatever a file holds before, a value written reads back as the reader
// documents it (up to a NUL, line breaks as blanks, blanks around and one pair of enclosing
// quotes gone), no other key changes, and the write adds no key or section of its own.
#include "fuzzsupport.h"

#include "foundation/settings.h"

#include <QDir>
#include <QFile>

FUZZ_INITIALISE

namespace {

const char* const kSections[] = {"General", "Advance"};
const char* const kKeys[] = {"SQLServer", "Language", "A", "b"};

QString Expected(QString value)
{
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value.left(2047);
}

QString Read(const QString& file, const char* section, const char* key)
{
    return Module_Common::ReadProfileString(file, QLatin1String(section), QLatin1String(key),
                                            QStringLiteral("<none>"), 2048);
}

// Every probe key of every probe section, as the reader sees them.
QStringList Probe(const QString& file)
{
    QStringList all;
    for (const char* s : kSections)
        for (const char* k : kKeys)
            all << Read(file, s, k);
    all << Read(file, "x", "y") << Read(file, "General", "x");
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int pick = data[0];
    Fuzz::Pieces in(data + 1, size - 1);
    const QByteArray before = in.Next();
    // Typed text: a value a person or the program puts in the file is valid Unicode.
    const QString value = Fuzz::TypedText(in.Rest());
    // The name as the program spells it, or in another case (names compare without case).
    const char* section = (pick & 64) ? "general" : kSections[pick % 2];
    const char* key = kKeys[(pick / 2) % 4];

    const QString file = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("fuzz.ini"));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(before);
    }
    const QStringList probeBefore = Probe(file);
    if (!Module_Common::WriteProfileString(file, QLatin1String(section), QLatin1String(key), value))
        Fuzz::Fail("the write succeeds", file);

    const QString expected = Expected(value);
    const QString got = Read(file, section, key);
    FUZZ_CHECK(got == expected || (expected.isEmpty() && got == QLatin1String("")),
               QStringLiteral("wrote [%1] read [%2] file [%3]").arg(value, got, QString::fromLatin1(before.toHex())));

    // No other probe changed; the probes the write could not touch read as before.
    const QStringList probeAfter = Probe(file);
    int at = 0;
    for (const char* s : kSections)
        for (const char* k : kKeys) {
            const bool written = QString::fromLatin1(s).compare(QLatin1String(section), Qt::CaseInsensitive) == 0 &&
                                 QString::fromLatin1(k).compare(QLatin1String(key), Qt::CaseInsensitive) == 0;
            if (!written)
                FUZZ_CHECK(probeAfter[at] == probeBefore[at],
                           QStringLiteral("[%1] %2 was [%3] now [%4] after writing [%5] into [%6]")
                               .arg(QLatin1String(s), QLatin1String(k), probeBefore[at], probeAfter[at], value,
                                    QString::fromLatin1(before.toHex())));
            ++at;
        }
    for (; at < probeAfter.size(); ++at)
        FUZZ_CHECK(probeAfter[at] == probeBefore[at],
                   QStringLiteral("a key appeared: [%1] after writing [%2]").arg(probeAfter[at], value));
    return 0;
}
