// The Chinese (Simplified) captions as the demo supplies them: foundation/lang/captions-zh-CN.txt
// copied to Lang/captions.txt of the program folder, read by the language object over the
// built-in English texts.
#include "foundation/captions.h"
#include "foundation/globals.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

using namespace Module_Main;

namespace test_captions_zh {

const QString kEnglish = QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions.txt");
const QString kChinese = QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt");
constexpr qint32 kOffset = 10000;

// The numbered lines of a caption file, as the language object reads them.
QMap<qint32, QString> Texts(const QString& path)
{
    QMap<qint32, QString> texts;
    const QStringList lines = TestSupport::ReadFile(path).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        const qint32 n = tab > 0 ? line.left(tab).trimmed().toInt(&ok) : 0;
        EXPECT_TRUE(ok) << path.toStdString() << ": " << line.toStdString();
        if (ok)
            texts.insert(n, line.mid(tab + 1));
    }
    return texts;
}

// The placeholders of a text (%1 ... %99), sorted.
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%\\d+"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

bool HasAccelerator(const QString& text)
{
    return QString(text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

bool HasHan(const QString& text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

// A Chinese text: one with a Han character, or one that joins its placeholders with Chinese
// punctuation alone (a list's "%1、%2"), with no letter of another script.
bool IsChinese(const QString& text)
{
    if (HasHan(text))
        return true;
    bool chinesePunctuation = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return false;
        chinesePunctuation |= (c.unicode() >= 0x3000 && c.unicode() <= 0x303F) ||
                              (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    }
    return chinesePunctuation;
}

class ChineseCaptions : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Lang"))));
        ASSERT_TRUE(QFile::copy(kChinese, Path(QStringLiteral("Lang/captions.txt"))));
        ASSERT_TRUE(CreateLangObject());
    }
    void TearDown() override
    {
        ReleaseLangObject();
        ProgramFolderFixture::TearDown();
    }
    static QString Chinese(qint32 number)
    {
        return LoadLangString(number + kOffset, QStringLiteral("<none>"));
    }
    static QString English(qint32 number) { return LoadLangString(number, QStringLiteral("<none>")); }
};

TEST_F(ChineseCaptions, KnownCaptionsDifferFromTheEnglishOnes)
{
    const struct {
        qint32 number;
        const char* english;
    } cases[] = {
        {61, "&User Name:"},
        {62, "&Password:"},
        {63, "OK"},
        {64, "Cancel"},
        {65, "Login"},
        {8, "Settings"},
        {35, "Message List"},
        {36, "Contact List"},
        {40, "JobID"},
        {43, "Subject"},
        {96, "Delete Log Files Older Than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(English(c.number), QString::fromUtf8(c.english)); // the English texts are untouched
        const QString chinese = Chinese(c.number);
        EXPECT_NE(chinese, QStringLiteral("<none>"));
        EXPECT_NE(chinese, English(c.number));
        EXPECT_TRUE(HasHan(chinese)) << chinese.toStdString();
    }
    EXPECT_EQ(Chinese(61), QString::fromUtf8("用户名(&U):"));
}

TEST_F(ChineseCaptions, EveryBuiltInEnglishTextHasAChineseOneWithItsPlaceholdersAndAccelerator)
{
    const QMap<qint32, QString> english = Texts(kEnglish);
    ASSERT_FALSE(english.isEmpty());
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        SCOPED_TRACE(it.key());
        const QString chinese = Chinese(it.key());
        ASSERT_NE(chinese, QStringLiteral("<none>")) << it.value().toStdString();
        EXPECT_EQ(Placeholders(chinese), Placeholders(it.value())) << chinese.toStdString();
        if (HasAccelerator(it.value()))
            EXPECT_TRUE(HasAccelerator(chinese)) << chinese.toStdString();
    }
}

TEST_F(ChineseCaptions, OnlyChineseNumbersAndNoTextForTheBareOffset)
{
    const QMap<qint32, QString> chinese = Texts(kChinese);
    ASSERT_GT(chinese.size(), 50);
    const QMap<qint32, QString> english = Texts(kEnglish);
    for (auto it = chinese.cbegin(); it != chinese.cend(); ++it) {
        SCOPED_TRACE(it.key());
        // 10000 would re-caption every label without a number of its own; the offset's own
        // numbers only (an English number here would replace the English text).
        EXPECT_GT(it.key(), kOffset);
        EXPECT_LT(it.key(), 2 * kOffset);
        EXPECT_FALSE(it.value().trimmed().isEmpty());
        EXPECT_TRUE(IsChinese(it.value())) << it.value().toStdString();
        const auto en = english.constFind(it.key() - kOffset);
        if (en != english.cend())
            EXPECT_EQ(Placeholders(it.value()), Placeholders(en.value())) << it.value().toStdString();
    }
    // Labels without a text number ask for the offset alone and keep their own caption.
    EXPECT_EQ(LoadLangString(kOffset, QStringLiteral("Guest#")), QStringLiteral("Guest#"));
}

// Both languages cover the same numbers, so a choice of either re-captions every numbered
// control, also after the other: the caption passed in as the default is the other language's
// by then. The exceptions have no text in either language on purpose (26, the main window's
// title, keeps its version) or none in English (28, 51 and 93 are worded differently on each
// window that shows them, which keeps its own designed caption).
TEST_F(ChineseCaptions, EveryNumberedCaptionHasATextInBothLanguages)
{
    const QList<qint32> noEnglish = {28, 51, 93};
    const QMap<qint32, QString> english = Texts(kEnglish);
    const QMap<qint32, QString> chinese = Texts(kChinese);
    QList<qint32> numbers = english.keys();
    for (const qint32 n : chinese.keys())
        numbers << n - kOffset;
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    ASSERT_GT(numbers.size(), 100);
    for (const qint32 n : numbers) {
        SCOPED_TRACE(n);
        EXPECT_NE(Chinese(n), QStringLiteral("<none>"));
        if (noEnglish.contains(n))
            EXPECT_EQ(English(n), QStringLiteral("<none>"));
        else
            EXPECT_NE(English(n), QStringLiteral("<none>"));
    }
    EXPECT_FALSE(numbers.contains(26));
    EXPECT_EQ(English(26), QStringLiteral("<none>"));
    EXPECT_EQ(Chinese(26), QStringLiteral("<none>"));
}

} // namespace test_captions_zh
