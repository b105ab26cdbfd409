// The language switch of the real client at a desktop, by keyboard alone: View > Language >
// Chinese(Simplified), then English, with the arrows and with the menus' letters. The menu bar and
// the toolbar show other captions in Chinese and the very same ones again in English; the choice is
// kept in the program's settings file (Olvarin.ini).
#include "desktopsession.h"

#include "testsupport.h"

#include <QImage>
#include <QRegularExpression>
#include <QThread>

namespace e2e_language {

using DesktopTests::DesktopSession;

class LanguageAtDesktop : public DesktopSession {
protected:
    // The menu bar and the toolbar of the window as the screen shows them: its top strip, the
    // pointer moved to the window's middle first so that it highlights nothing there.
    QImage Bars(const QString& main) const
    {
        const QSize size = Screen().Size(main);
        Screen().Middle(main);
        QString out;
        if (size.isEmpty() ||
            !Screen().Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), main}, &out))
            return {};
        int x = -1;
        int y = -1;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("X=")))
                x = line.mid(2).toInt();
            else if (line.startsWith(QLatin1String("Y=")))
                y = line.mid(2).toInt();
        }
        if (x < 0 || y < 0)
            return {};
        return Screen().Screen().copy(x, y, size.width(), qMin(size.height(), 80));
    }
    // The share of pixels in which two pictures of the same size differ (1 when the sizes differ).
    static double Difference(const QImage& a, const QImage& b)
    {
        if (a.isNull() || a.size() != b.size())
            return 1.0;
        qint64 differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    ++differing;
        return double(differing) / (double(a.width()) * a.height());
    }
    // The bars once they have stayed the same for a moment (the menus close, the bars repaint).
    QImage SettledBars(const QString& main) const
    {
        QImage last = Bars(main);
        for (int i = 0; i < 20; ++i) {
            QThread::msleep(250);
            QImage now = Bars(main);
            if (Difference(now, last) == 0.0)
                return now;
            last = now;
        }
        return last;
    }
    // View (the second menu of the bar), its last item Language, then the entry of that
    // sub-menu: 0 English, 1 Chinese(Simplified). Alt takes the menu bar to the keyboard.
    void ChooseLanguage(const QString& main, int entry) const
    {
        ASSERT_TRUE(Screen().Activate(main));
        Screen().Key(QStringLiteral("alt"));
        Screen().Key({QStringLiteral("Right"), QStringLiteral("Down")});                        // View, open
        Screen().Key({QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")}); // Language
        Screen().Key(QStringLiteral("Right")); // its sub-menu, on English
        for (int i = 0; i < entry; ++i)
            Screen().Key(QStringLiteral("Down"));
        Screen().Key(QStringLiteral("Return"));
    }
    // [Advance] Language of the settings file named after the program.
    QString StoredLanguage() const
    {
        static const QRegularExpression line(QStringLiteral("(?m)^Language=(\\d*)"));
        return line.match(TestSupport::ReadFile(DemoFolder() + QStringLiteral("/Olvarin.ini"))).captured(1);
    }
};

TEST_F(LanguageAtDesktop, ChineseAndBackToEnglishByKeyboardReCaptionsTheBarsBothWays)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const QImage english = SettledBars(main);
    ASSERT_FALSE(english.isNull());

    ChooseLanguage(main, 1);
    ASSERT_TRUE(DesktopTests::Poll([&] { return StoredLanguage() == QStringLiteral("10000"); },
                                   DesktopTests::kWaitMs))
        << "Chinese(Simplified) was not chosen: the settings file says " << StoredLanguage().toStdString();
    // The bars repaint in the new language at their own pace: waited for, then read once settled.
    EXPECT_TRUE(DesktopTests::Poll([&] { return Difference(english, Bars(main)) > 0.01; }, DesktopTests::kWaitMs));
    const QImage chinese = SettledBars(main);
    Note(QStringLiteral("Chinese: %1 of the bars' pixels changed").arg(Difference(english, chinese)));
    EXPECT_GT(Difference(english, chinese), 0.01) << "the menu bar and the toolbar did not change";

    ChooseLanguage(main, 0);
    ASSERT_TRUE(
        DesktopTests::Poll([&] { return StoredLanguage() == QStringLiteral("0"); }, DesktopTests::kWaitMs))
        << "English was not chosen: the settings file says " << StoredLanguage().toStdString();
    EXPECT_TRUE(
        DesktopTests::Poll([&] { return Difference(english, Bars(main)) <= 0.001; }, DesktopTests::kWaitMs));
    const QImage back = SettledBars(main);
    Note(QStringLiteral("English again: %1 of the bars' pixels differ from the first")
             .arg(Difference(english, back)));
    if (Difference(english, back) > 0.001) {
        english.save(RunFolder() + QStringLiteral("/bars-english.png"));
        back.save(RunFolder() + QStringLiteral("/bars-back.png"));
    }
    EXPECT_LE(Difference(english, back), 0.001) << "the menu bar and the toolbar stayed (partly) Chinese";
    ExpectClientRunning("after the two choices");
}

// The language chosen by the menus' letters alone: Alt+V, L (Language), C (Chinese(Simplified));
// then, the menus in Chinese, F10 (the menu bar's first menu), Right (View), L, E (English).
TEST_F(LanguageAtDesktop, ChosenByTheMenusLettersBothWays)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(Screen().Activate(main));
    Screen().Key({QStringLiteral("alt+v"), QStringLiteral("l"), QStringLiteral("c")});
    ASSERT_TRUE(DesktopTests::Poll([&] { return StoredLanguage() == QStringLiteral("10000"); },
                                   DesktopTests::kWaitMs))
        << "Alt+V, L, C chose no Chinese: the settings file says " << StoredLanguage().toStdString();
    ASSERT_TRUE(Screen().Activate(main));
    Screen().Key({QStringLiteral("F10"), QStringLiteral("Right"), QStringLiteral("l"), QStringLiteral("e")});
    EXPECT_TRUE(
        DesktopTests::Poll([&] { return StoredLanguage() == QStringLiteral("0"); }, DesktopTests::kWaitMs))
        << "F10, Right, L, E chose no English: the settings file says " << StoredLanguage().toStdString();
    ExpectClientRunning("after the two choices");
}

} // namespace e2e_language
