// Writing one value of a settings file changes that one key's line (or adds it, with its section
// when there is none) and nothing else: no other key's bytes, no key or section of its own, for
// files whose text the reader takes apart in odd ways and for files written in a Windows code page.
#include "foundation/settings.h"
#include "testsupport.h"

#include <QFile>

using namespace Module_Common;

namespace {

class SettingsWrite : public TestSupport::ProgramFolderFixture {};

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Shown(const QByteArray& bytes) { return QString::fromLatin1(bytes.toPercentEncoding(" []=;\r\n")); }

// What the reader gives for every probe, one "section/key=value" each ("-" for missing).
QStringList Probe(const QString& file)
{
    QStringList all;
    for (const char* s : {"General", "Advance", "[", "", "x"})
        for (const char* k : {"A", "B", "SQLServer", "Name", "[", "x"})
            all << QString::fromLatin1(s) + QLatin1Char('/') + QLatin1String(k) + QLatin1Char('=') +
                       ReadProfileString(file, QLatin1String(s), QLatin1String(k), QStringLiteral("-"), 2048);
    return all;
}

TEST_F(SettingsWrite, OneValueWrittenChangesOnlyItsLine)
{
    const QString chinese = QString::fromUtf8("\xe9\x85\x92\xe5\xba\x97");
    const struct {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        QString value;
        QByteArray after;
        QString reads; // the value read back
    } cases[] = {
        {"lone [[ line before the section", QByteArray("[[\r\n[General]\r\nA=1\r\n"), "General", "B", "2",
         QByteArray("[[\r\n[General]\r\nA=1\r\nB=2\r\n"), "2"},
        {"lone [[ line inside the section", QByteArray("[General]\r\nA=1\r\n[[\r\nB=1\r\n"), "General", "A",
         "2", QByteArray("[General]\r\nA=2\r\n[[\r\nB=1\r\n"), "2"},
        {"lone [[ line, new section", QByteArray("[[\r\nA=1\r\n"), "General", "B", "2",
         QByteArray("[[\r\nA=1\r\n[General]\r\nB=2\r\n"), "2"},
        {"lone [[ line at the end", QByteArray("[General]\r\nA=1\r\n[["), "General", "B", "2",
         QByteArray("[General]\r\nA=1\r\nB=2\r\n[[\r\n"), "2"},
        {"starts with U+0000", QByteArray("\0[General]\r\nA=1\r\n", 17), "General", "B", "2",
         QByteArray("\0[General]\r\nA=1\r\n[General]\r\nB=2\r\n", 33), "2"},
        {"U+0000 alone first", QByteArray("\0\r\n[General]\r\nA=1\r\n", 19), "General", "B", "2",
         QByteArray("\0\r\n[General]\r\nA=1\r\nB=2\r\n", 24), "2"},
        {"code page byte, ASCII value", QByteArray("[General]\r\nName=Mart\xednez\r\nA=1\r\n"), "General",
         "A", "2", QByteArray("[General]\r\nName=Mart\xednez\r\nA=2\r\n"), "2"},
        {"code page byte, value beyond the code page", QByteArray("[General]\r\nName=Mart\xednez\r\nA=1\r\n"),
         "General", "A", chinese, QByteArray("[General]\r\nName=Mart\xednez\r\nA=??\r\n"), "??"},
        {"code page byte, new key beyond the code page", QByteArray("[General]\r\nName=\xed\r\n"), "Advance",
         "B", QString::fromUtf8("\xe2\x82\xac 5"),
         QByteArray("[General]\r\nName=\xed\r\n[Advance]\r\nB=? 5\r\n"), "? 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Path(QStringLiteral("write.ini"));
        TestSupport::WriteFile(file, c.before);
        const QStringList before = Probe(file);
        ASSERT_TRUE(WriteProfileString(file, QLatin1String(c.section), QLatin1String(c.key), c.value));
        EXPECT_EQ(Shown(Bytes(file)).toStdString(), Shown(c.after).toStdString());
        EXPECT_EQ(ReadProfileString(file, QLatin1String(c.section), QLatin1String(c.key), QStringLiteral("-"),
                                    2048),
                  c.reads);
        const QStringList after = Probe(file);
        const QString written =
            QLatin1String(c.section) + QLatin1Char('/') + QLatin1String(c.key) + QLatin1Char('=');
        for (qsizetype i = 0; i < before.size(); ++i)
            if (!before[i].startsWith(written, Qt::CaseInsensitive))
                EXPECT_EQ(after[i], before[i]);
    }
}

} // namespace

namespace {

// Several values written as one: all of them, or, when one cannot be written, none (the file as
// it was, a file that was missing still missing).
TEST_F(SettingsWrite, SeveralValuesAreWrittenAllOrNone)
{
    const QString file = Path(QStringLiteral("VADazuze.ini"));
    const QByteArray before("; kept\r\n[General]\r\nA=1\r\n");
    const QList<ProfileEntry> good = {{QStringLiteral("General"), QStringLiteral("A"), QStringLiteral("2")},
                                      {QStringLiteral("Refresh"), QStringLiteral("B"), QStringLiteral("3")}};
    // The second key cannot be written (no key name).
    const QList<ProfileEntry> bad = {good.first(),
                                     {QStringLiteral("General"), QString(), QStringLiteral("x")}};
    const struct {
        const char* name;
        bool existed;
        QList<ProfileEntry> entries;
        bool ok;
        QByteArray after; // empty: no file
    } cases[] = {
        {"all written", true, good, true, QByteArray("; kept\r\n[General]\r\nA=2\r\n[Refresh]\r\nB=3\r\n")},
        {"one refused, file put back", true, bad, false, before},
        {"one refused, no file made", false, bad, false, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        if (c.existed)
            TestSupport::WriteFile(file, before);
        QString failedKey = QStringLiteral("<none>");
        EXPECT_EQ(WriteProfileStrings(file, c.entries, &failedKey), c.ok);
        EXPECT_EQ(failedKey, c.ok ? QStringLiteral("<none>") : QString());
        EXPECT_EQ(QFile::exists(file), !c.after.isEmpty());
        EXPECT_EQ(Shown(Bytes(file)), Shown(c.after));
    }
}

} // namespace
