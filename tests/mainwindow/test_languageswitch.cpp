// The View > Language switch over the main window's menus, toolbar and title: every control
// with a text number takes its text in the chosen language (or keeps its caption when the
// language has none), and every control without a number keeps its own caption.
#include "foundation/settings.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <map>

namespace {

using MainWindowTest::WindowFixture;

// The main window's numbered controls: the menu (or item) names and the toolbar buttons.
const std::map<int, QString> NumberedMenus = {{1, "mnuFile"},
                                              {2, "mnuFileNewJob"},
                                              {3, "mnuFileRefresh"},
                                              {4, "mnuFileQuery"},
                                              {5, "mnuFileHouseKeeping"},
                                              {6, "mnuFilePrintSetting"},
                                              {7, "mnuFilePrint"},
                                              {8, "mnuFileSettings"},
                                              {9, "mnuFileOption"},
                                              {10, "mnuFileExit"},
                                              {11, "mnuView"},
                                              {12, "mnuViewStatusBar"},
                                              {13, "mnuViewToolBar"},
                                              {15, "mnuLanguage"},
                                              {16, "mnuHelp"},
                                              {17, "mnuHelpContent"},
                                              {18, "mnuHelpOnLine"},
                                              {19, "mnuHelpAbout"}};
const std::map<int, QString> NumberedButtons = {{20, "New"},     {21, "Reply"}, {22, "Print"},
                                                {23, "Refresh"}, {24, "Query"}, {25, "Help"}};

class LanguageSwitch : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString()), QString());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        // Chinese texts for every number 0 to 40, English ones for the odd numbers only (the
        // built-in list adds English 5, 8 and 9), and texts for numbers no control of the main
        // window carries, which must not show up anywhere.
        QByteArray texts;
        for (int n = 0; n <= 40; ++n) {
            texts += QByteArray::number(10000 + n) + "\tC" + QByteArray::number(n) + "\n";
            if (n % 2 == 1)
                texts += QByteArray::number(n) + "\tE" + QByteArray::number(n) + "\n";
        }
        QDir().mkpath(Path(QStringLiteral("Lang")));
        TestSupport::WriteFile(Path(QStringLiteral("Lang/captions.txt")), texts);
    }

    QString Caption(frmMain& w, const QString& name)
    {
        if (auto* m = w.findChild<QMenu*>(name))
            return m->title();
        if (auto* a = w.findChild<QAction*>(name))
            return a->text();
        return QStringLiteral("<missing %1>").arg(name);
    }
    QAction* Button(frmMain& w, const QString& key)
    {
        for (QAction* a : w.Toolbar1->actions())
            if (a->property("Key").toString() == key)
                return a;
        return nullptr;
    }
    // The captions of every control that has no text number.
    QStringList Unnumbered(frmMain& w)
    {
        QStringList captions;
        for (const char* name : {"mnuEmergency",
                                 "mnuFileScheduleJob",
                                 "mnuLostAndFound",
                                 "mnuChangePassword",
                                 "mnuFrontDesk",
                                 "mnuLangEnglish",
                                 "mnuLangChinese",
                                 "Config",
                                 "mnuEditJob",
                                 "mnuDivert",
                                 "mnuMobile",
                                 "mnuAssignRoom",
                                 "mnuAdhocSpeedDial",
                                 "mnuScheduleJob",
                                 "DM",
                                 "mnuDMCreate",
                                 "mnuDMCode",
                                 "HouseKeeper",
                                 "mnuRAAssignment",
                                 "mnuRAdatabase",
                                 "mnuLinenItem",
                                 "mnuLinenReport",
                                 "Material",
                                 "mnuMaterialItem",
                                 "mnuMaterialReport",
                                 "mnuUpdates",
                                 "mnuCourtesy",
                                 "mnuReply",
                                 "mnuCourtesy1",
                                 "mnuAssignJob",
                                 "mnuSMSOption",
                                 "mnuResend",
                                 "mnuDeleteSMS"})
            captions << Caption(w, QString::fromLatin1(name));
        captions << w.Label1->text() << w.TabLeft->tabText(0) << w.TabLeft->tabText(1);
        for (QTreeWidgetItemIterator it(w.tvwMsgList); *it; ++it)
            captions << (*it)->text(0);
        for (QAction* a : w.Toolbar1->actions())
            if (a->isSeparator())
                captions << a->text();
        return captions;
    }
};

TEST_F(LanguageSwitch, NumberedControlsFollowTheLanguageAndTheOthersKeepTheirCaptions)
{
    frmMain& w = LoadWindow();
    const QStringList unnumbered = Unnumbered(w);
    EXPECT_TRUE(unnumbered.contains(QStringLiteral("&Adhoc Messaging")));
    EXPECT_TRUE(unnumbered.contains(QStringLiteral("  Test Hotel")));

    w.mnuLangChinese->trigger();
    EXPECT_TRUE(w.mnuLangChinese->isChecked());
    EXPECT_FALSE(w.mnuLangEnglish->isChecked());
    EXPECT_EQ(Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QString()),
              QStringLiteral("10000"));
    for (const auto& [number, name] : NumberedMenus)
        EXPECT_EQ(Caption(w, name), QStringLiteral("C%1").arg(number)) << name.toStdString();
    for (const auto& [number, key] : NumberedButtons)
        EXPECT_EQ(Button(w, key)->text(), QStringLiteral("C%1").arg(number)) << key.toStdString();
    EXPECT_EQ(w.mnuViewWebWindow->text(), QStringLiteral("Show Failed SMS"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("C26"));
    EXPECT_EQ(Unnumbered(w), unnumbered);

    // Back to English: the odd numbers have English texts (and 8, built in); the others keep
    // the Chinese caption, which is passed as the default.
    w.mnuLangEnglish->trigger();
    EXPECT_EQ(Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QString()),
              QStringLiteral("0"));
    for (const auto& [number, name] : NumberedMenus) {
        const QString expected = number % 2 == 1 ? QStringLiteral("E%1").arg(number)
                                 : number == 8   ? QStringLiteral("Settings")
                                                 : QStringLiteral("C%1").arg(number);
        EXPECT_EQ(Caption(w, name), expected) << name.toStdString();
    }
    for (const auto& [number, key] : NumberedButtons)
        EXPECT_EQ(Button(w, key)->text(),
                  number % 2 == 1 ? QStringLiteral("E%1").arg(number) : QStringLiteral("C%1").arg(number))
            << key.toStdString();
    EXPECT_EQ(w.mnuViewWebWindow->text(), QStringLiteral("Show Failed SMS"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("C26"));
    EXPECT_EQ(Unnumbered(w), unnumbered);
}

TEST_F(LanguageSwitch, AStoredOffsetOtherThanZeroStartsInChineseAndIsWrittenBackAsTenThousand)
{
    const struct {
        const char* stored;
        qint16 language;
        const char* written;
    } cases[] = {{"1", 10000, "10000"}, {"10000", 10000, "10000"}, {"0", 0, "0"}, {"abc", 0, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"),
                                     QString::fromLatin1(c.stored));
        frmMain& w = LoadWindow();
        EXPECT_EQ(Globals::Workstation.Language, c.language);
        EXPECT_EQ(
            Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QString()),
            QString::fromLatin1(c.written));
        EXPECT_EQ(w.mnuLangChinese->isChecked(), c.language == 10000);
        window_.reset();
        Globals::MainForm = nullptr;
    }
}

} // namespace
