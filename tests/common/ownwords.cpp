#include "ownwords.h"

#include "foundation/globals.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace OwnWords {
namespace {

// The designed texts, each as a window shows it (line breaks for "\n" and "\r", blanks around it
// taken off).
const QStringList& DesignedTexts()
{
    static const QStringList texts = [] {
        QStringList out;
        for (QString line : TestSupport::ReadFile(QStringLiteral(OLV_SOURCE_DIR "/tests/common/designedtexts.txt"))
                                .split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('#')))
                continue;
            line.replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            if (!line.trimmed().isEmpty())
                out << line.trimmed();
        }
        // The longest first: a text that holds a shorter one is found by its own words.
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return out;
    }();
    return texts;
}

// A designed text that stands wherever a box holds it: more than a label's name.
bool IsPhrase(const QString& designed)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression sign(QStringLiteral("[^\\p{L}\\s]"));
    const qsizetype words = designed.split(blanks, Qt::SkipEmptyParts).size();
    return words >= 3 || (words == 2 && sign.match(designed).hasMatch());
}

} // namespace

bool IsWords(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression abbreviation(QStringLiteral("^[A-Z]{2,5}s?$"));
    static const QRegularExpression chinese(QStringLiteral("\\p{Han}"));
    if (chinese.match(text).hasMatch())
        return false;
    for (auto it = word.globalMatch(text); it.hasNext();)
        if (!abbreviation.match(it.next().captured()).hasMatch())
            return true;
    return false;
}

bool IsDesigned(const QString& text)
{
    const QString shown = text.trimmed();
    if (DesignedTexts().contains(shown))
        return true;
    // The designed parts taken out, what is left is the values put into them: a room, a name, a
    // number (three words at most), not a sentence of the program's own.
    QString rest = shown;
    bool held = false;
    for (const QString& designed : DesignedTexts())
        if (IsPhrase(designed) && rest.contains(designed)) {
            rest.replace(designed, QStringLiteral(" "));
            held = true;
        }
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    qsizetype words = 0;
    for (auto it = word.globalMatch(rest); it.hasNext(); it.next())
        ++words;
    return held && words <= 3;
}

bool StationInChinese() { return Globals::Workstation.Language != 0; }

bool EnglishOnly(const QString& text) { return StationInChinese() && IsWords(text) && !IsDesigned(text); }

void ExpectBoxInTheChosenLanguage(const QString& text)
{
    if (EnglishOnly(text))
        ADD_FAILURE() << "With the captions in Chinese, a box showed the program's own words in English only "
                         "(give the text a caption read with Module_Main::CaptionText, or, where the designed "
                         "window gives it in English, list it in tests/common/designedtexts.txt): \""
                      << text.toStdString() << '"';
}

} // namespace OwnWords
