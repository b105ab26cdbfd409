// The settings files: whatever a file holds before, a value written reads back as the reader
// documents it (up to a NUL, line breaks as blanks, blanks around and one pair of enclosing
// quotes gone; in a file of a single-byte code page what the code page lacks as "?"), no other
// key changes, no other line's bytes change, and the write adds no key or section of its own.
#include "fuzzsupport.h"

#include "foundation/settings.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

FUZZ_INITIALISE

namespace {

const char* const kSections[] = {"General", "Advance"};
const char* const kKeys[] = {"SQLServer", "Language", "A", "b"};

// A file that is no UTF-8 is in a single-byte code page, and stays so.
bool SingleByte(const QByteArray& file)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(file); // the decoder runs when its result becomes a QString
    Q_UNUSED(text);
    return utf8.hasError();
}

QString Expected(QString value, bool singleByte)
{
    const qsizetype nul = value.indexOf(QChar(0));
    if (nul >= 0)
        value.truncate(nul);
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (singleByte) {
        // What the code page lacks is written as "?".
        QString inCodePage;
        for (const char32_t c : QStringView(value).toUcs4())
            inCodePage += c < 256 ? QChar(char16_t(c)) : QLatin1Char('?');
        value = inCodePage;
    }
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

    const QString expected = Expected(value, SingleByte(before));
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
    // The other lines keep their bytes: before and after differ in one stretch only, at most
    // one line of the file before (the written key's) giving way to at most two (a new section
    // and its key). Matching lines one by one from the top would mistake an equal line further
    // down (the key's old line written twice) for the one kept.
    const QByteArray after = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const auto bareLines = [](const QByteArray& bytes) {
        QList<QByteArray> lines;
        for (const QByteArray& line : bytes.split('\n'))
            lines << (line.endsWith('\r') ? line.chopped(1) : line);
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast(); // the break that ends the file (the writer adds one if missing)
        return lines;
    };
    const QList<QByteArray> linesBefore = bareLines(before);
    const QList<QByteArray> linesAfter = bareLines(after);
    qsizetype same = 0;
    while (same < linesBefore.size() && same < linesAfter.size() && linesBefore[same] == linesAfter[same])
        ++same;
    qsizetype sameAtEnd = 0;
    while (sameAtEnd < linesBefore.size() - same && sameAtEnd < linesAfter.size() - same &&
           linesBefore[linesBefore.size() - 1 - sameAtEnd] == linesAfter[linesAfter.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    const qsizetype changed = linesBefore.size() - same - sameAtEnd;
    const qsizetype added = linesAfter.size() - same - sameAtEnd;
    FUZZ_CHECK(changed <= 1 && added <= 2, QStringLiteral("%1 lines gave way to %2 writing [%3] into [%4]")
                                               .arg(changed)
                                               .arg(added)
                                               .arg(value, QString::fromLatin1(before.toHex())));
    for (; at < probeAfter.size(); ++at)
        FUZZ_CHECK(probeAfter[at] == probeBefore[at],
                   QStringLiteral("a key appeared: [%1] after writing [%2]").arg(probeAfter[at], value));
    return 0;
}
