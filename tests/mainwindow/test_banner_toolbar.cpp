// The main window's banner (the hotel's name) across language switches and refreshes, and the
// pictures of its toolbar buttons.
#include "foundation/captions.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "mainwindow/commandicons.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace test_banner_toolbar {

using MainWindowTest::WindowFixture;

class Banner : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString()), QString());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }
    // Runs one of the Language items as the operator does, from the View menu.
    static void Choose(QAction* item) { item->trigger(); }
};

TEST_F(Banner, TheHotelsNameStaysThroughLanguageSwitchesAndRefresh)
{
    // With the built-in texts alone, and with a language file that has texts for the Chinese
    // numbers of the window's caption and banner (0 + 10000).
    struct Case {
        const char* name;
        QByteArray languageFile; // Lang/captions.txt of the program folder ("" = none)
    };
    const Case cases[] = {
        {"built-in texts", QByteArray()},
        {"a Chinese text for number 0",
         QByteArray("10000\t\xe9\x85\x92\xe5\xba\x97\n1\tMain\n10001\tMain CN\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.languageFile.isEmpty()) {
            QDir().mkpath(Path(QStringLiteral("Lang")));
            TestSupport::WriteFile(Path(QStringLiteral("Lang/captions.txt")), c.languageFile);
        }
        Globals::Workstation.CompanyName = QStringLiteral("Harbour View Hotel");
        frmMain& w = LoadWindow();
        w.show();
        const QString banner = QStringLiteral("  Harbour View Hotel");
        EXPECT_EQ(w.Label1->text(), banner);

        Choose(w.mnuLangChinese);
        EXPECT_EQ(Globals::Workstation.Language, 10000);
        EXPECT_EQ(w.Label1->text(), banner);
        Choose(w.mnuLangEnglish);
        EXPECT_EQ(Globals::Workstation.Language, 0);
        EXPECT_EQ(w.Label1->text(), banner);
        Choose(w.mnuLangEnglish); // the item already checked
        EXPECT_EQ(w.Label1->text(), banner);

        // F5 reloads the lists and leaves the banner as it is.
        ASSERT_EQ(w.mnuFileRefresh->shortcut(), QKeySequence(Qt::Key_F5));
        Clock::Advance(5);
        w.mnuFileRefresh->trigger();
        Settle(w);
        EXPECT_EQ(w.LastJobLoad, Clock::Now());
        EXPECT_EQ(w.Label1->text(), banner);
        EXPECT_TRUE(w.Label1->isVisible());
        window_.reset();
        Globals::MainForm = nullptr;
        QFile::remove(Path(QStringLiteral("Lang/captions.txt")));
        Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"),
                                     QStringLiteral("0"));
    }
}

TEST_F(Banner, AWindowThatStartsInChineseShowsTheNameAndKeepsItInEnglish)
{
    Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"),
                                 QStringLiteral("10000"));
    frmMain& w = LoadWindow();
    EXPECT_EQ(Globals::Workstation.Language, 10000);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("  Test Hotel"));
    Choose(w.mnuLangEnglish);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("  Test Hotel"));
    Choose(w.mnuLangChinese);
    EXPECT_EQ(w.Label1->text(), QStringLiteral("  Test Hotel"));
}

// Every toolbar button shows the picture of its own command, from the icons built into the
// program; the left pane's tabs show a document rather than a letter.
TEST_F(Banner, ToolbarButtonsShowThePictureOfTheirCommand)
{
    frmMain& w = LoadWindow();
    w.show();
    const QHash<QString, QString> expected = {
        {QStringLiteral("New"), QStringLiteral("document-new")},
        {QStringLiteral("Reply"), QStringLiteral("mail-reply-sender")},
        {QStringLiteral("Print"), QStringLiteral("document-print")},
        {QStringLiteral("Refresh"), QStringLiteral("view-refresh")},
        {QStringLiteral("Query"), QStringLiteral("system-search")},
        {QStringLiteral("Help"), QStringLiteral("help-browser")},
    };
    QSet<QString> seen;
    QSet<qint64> images;
    for (QAction* a : w.Toolbar1->actions()) {
        if (a->isSeparator()) {
            EXPECT_TRUE(a->icon().isNull());
            continue;
        }
        const QString key = a->property("Key").toString();
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(expected.contains(key));
        seen.insert(key);
        EXPECT_EQ(CommandIcons::ToolbarIconName(key), expected.value(key));
        ASSERT_FALSE(a->icon().isNull());
        // The picture drawn at the toolbar's size is the shipped file of that size.
        const QImage shown = a->icon()
                                 .pixmap(w.Toolbar1->iconSize())
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage file(QStringLiteral(":/mainwindow/icons/22x22/%1.png").arg(expected.value(key)));
        ASSERT_FALSE(file.isNull());
        EXPECT_EQ(shown, file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        images.insert(shown.cacheKey());
        // The button on screen carries it.
        auto* button = qobject_cast<QToolButton*>(w.Toolbar1->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_EQ(images.size(), expected.size()); // six different pictures

    const QImage tab =
        w.TabLeft->tabIcon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(tab, QImage(QStringLiteral(":/mainwindow/icons/16x16/text-x-generic.png"))
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Each picture of the set comes in the three sizes and is named in the licence file beside it.
TEST(CommandIconSet, EveryIconInEverySizeWithItsLicence)
{
    const QString licence = TestSupport::ReadFile(QStringLiteral(OLV_SOURCE_DIR "/mainwindow/icons/COPYING"));
    ASSERT_TRUE(licence.contains(QStringLiteral("public domain"), Qt::CaseInsensitive));
    for (const QString& name : CommandIcons::Names()) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = CommandIcons::Named(name);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(22, 22), QSize(32, 32)}));
        EXPECT_TRUE(licence.contains(name + QStringLiteral(".png")));
    }
    EXPECT_TRUE(CommandIcons::Named(QStringLiteral("no-such-icon")).isNull());
    EXPECT_TRUE(CommandIcons::ToolbarIcon(QStringLiteral("SendRecv")).isNull());
    EXPECT_FALSE(CommandIcons::NoticeWindowIcon().isNull());
}

} // namespace test_banner_toolbar
