// The View > Language switch over the main window's menus, toolbar and title: every control
// with a text number takes its text in the chosen language (a menu and an item with its access
// key marked), both ways, and every control without a number keeps its own caption.
#include "foundation/captions.h"
#include "foundation/settings.h"
#include "foundation/widgets/formcaptions.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <map>
#include <vector>

namespace test_languageswitch {

using MainWindowTest::WindowFixture;

// The main window's numbered controls: the menus and items by name, with their text numbers.
const std::vector<std::pair<int, QString>> NumberedMenus = {{1, "mnuFile"},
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
                                                            {19, "mnuHelpAbout"},
                                                            {700, "Config"},
                                                            {701, "mnuEditJob"},
                                                            {702, "mnuDivert"},
                                                            {703, "mnuMobile"},
                                                            {704, "mnuAssignRoom"},
                                                            {705, "mnuAdhocSpeedDial"},
                                                            {706, "mnuScheduleJob"},
                                                            {707, "DM"},
                                                            {707, "mnuDMCreate"},
                                                            {708, "mnuDMCode"},
                                                            {709, "HouseKeeper"},
                                                            {710, "mnuRAAssignment"},
                                                            {711, "mnuRAdatabase"},
                                                            {712, "mnuLinenItem"},
                                                            {713, "mnuLinenReport"},
                                                            {714, "Material"},
                                                            {715, "mnuMaterialItem"},
                                                            {716, "mnuMaterialReport"}};
const std::map<int, QString> NumberedButtons = {{20, "New"},     {21, "Reply"}, {22, "Print"},
                                                {23, "Refresh"}, {24, "Query"}, {25, "Help"}};

class LanguageSwitch : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString()), QString());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }
    // The Chinese texts as the demo installs them, over the built-in English ones.
    void InstallChinese()
    {
        QDir().mkpath(Path(QStringLiteral("Lang")));
        QFile::remove(Path(QStringLiteral("Lang/captions.txt")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"),
                                Path(QStringLiteral("Lang/captions.txt"))));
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
    // The captions of every numbered control, in table order.
    QStringList Numbered(frmMain& w)
    {
        QStringList captions;
        for (const auto& [number, name] : NumberedMenus)
            captions << Caption(w, name);
        for (const auto& [number, key] : NumberedButtons)
            captions << Button(w, key)->text();
        return captions;
    }
    // The captions of every control that has no text number.
    QStringList Unnumbered(frmMain& w)
    {
        QStringList captions;
        for (const char* name :
             {"mnuEmergency", "mnuFileScheduleJob", "mnuLostAndFound", "mnuChangePassword", "mnuFrontDesk",
              "mnuLangEnglish", "mnuLangChinese", "mnuUpdates", "mnuCourtesy", "mnuReply", "mnuCourtesy1",
              "mnuAssignJob", "mnuSMSOption", "mnuResend", "mnuDeleteSMS"})
            captions << Caption(w, QString::fromLatin1(name));
        captions << w.Label1->text() << w.TabLeft->tabText(0) << w.TabLeft->tabText(1);
        for (QTreeWidgetItemIterator it(w.tvwMsgList); *it; ++it)
            captions << (*it)->text(0);
        for (QAction* a : w.Toolbar1->actions())
            if (a->isSeparator())
                captions << a->text();
        return captions;
    }
    // A menu's text from the library with the menu's access key marked in it, as the window marks
    // every menu and item (the key the caption shows).
    static QString Marked(const QString& text, const QString& caption)
    {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        EXPECT_FALSE(key.isEmpty()) << caption.toStdString() << " has no access key";
        return key.isEmpty() ? text : Module_Main::WithAccessKey(text, QChar(int(key[0].key())));
    }
    // The texts the language object was asked for and did not have.
    static QList<qint32> Missing() { return Globals::Session.LangObject->Missing(); }
};

// Chinese, then English, then Chinese again: each choice re-captions every numbered control
// from the shipped texts, both ways, and leaves the others alone.
TEST_F(LanguageSwitch, EachChoiceReCaptionsTheNumberedControlsBothWays)
{
    InstallChinese();
    frmMain& w = LoadWindow();
    const QStringList english = Numbered(w);
    const QStringList unnumbered = Unnumbered(w);
    const QString title = w.windowTitle();
    EXPECT_TRUE(english.contains(QStringLiteral("&Configuration")));
    EXPECT_TRUE(english.contains(QStringLiteral("&New Job")));
    EXPECT_TRUE(unnumbered.contains(QStringLiteral("&Adhoc Messaging")));
    EXPECT_TRUE(unnumbered.contains(QStringLiteral("  Test Hotel")));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        w.mnuLangChinese->trigger();
        EXPECT_TRUE(w.mnuLangChinese->isChecked());
        EXPECT_FALSE(w.mnuLangEnglish->isChecked());
        EXPECT_EQ(
            Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QString()),
            QStringLiteral("10000"));
        const QStringList chinese = Numbered(w);
        int k = 0;
        for (const auto& [number, name] : NumberedMenus) {
            EXPECT_EQ(chinese[k], Marked(Module_Main::LoadLangString(10000 + number, QString()).trimmed(), chinese[k]))
                << name.toStdString();
            EXPECT_NE(chinese[k], english[k]) << name.toStdString();
            ++k;
        }
        for (const auto& [number, key] : NumberedButtons) {
            EXPECT_EQ(chinese[k], Module_Main::LoadLangString(10000 + number, QString()).trimmed())
                << key.toStdString();
            ++k;
        }
        EXPECT_EQ(Caption(w, QStringLiteral("Config")), QString::fromUtf8("配置 (&C)"));
        EXPECT_EQ(w.mnuViewWebWindow->text(), QStringLiteral("Show &Failed SMS"));
        EXPECT_EQ(w.windowTitle(), title); // 26 has no text in either language: the version stays
        EXPECT_EQ(Unnumbered(w), unnumbered);

        w.mnuLangEnglish->trigger();
        EXPECT_TRUE(w.mnuLangEnglish->isChecked());
        EXPECT_FALSE(w.mnuLangChinese->isChecked());
        EXPECT_EQ(
            Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QString()),
            QStringLiteral("0"));
        EXPECT_EQ(Numbered(w), english);
        EXPECT_EQ(w.windowTitle(), title);
        EXPECT_EQ(Unnumbered(w), unnumbered);
    }
    // Every number the window asked for has a text in both languages, but the title's and the
    // folder tree's "Job" (28, worded "Job ID" on the job windows), which keep their own.
    EXPECT_EQ(Missing(), (QList<qint32>{26, 28, 10026}));
}

// Loaded in Chinese, the lists' columns and the tabs come in Chinese too; every number the
// window asks for as it loads has a Chinese text.
TEST_F(LanguageSwitch, LoadedInChineseTheColumnsAndTabsAreChinese)
{
    InstallChinese();
    Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"),
                                 QStringLiteral("10000"));
    frmMain& w = LoadWindow();
    EXPECT_EQ(Globals::Workstation.Language, 10000);
    QStringList headers;
    for (int c = 0; c < w.grdJob->model()->columnCount(); ++c)
        if (!w.grdJob->isColumnHidden(c))
            headers << w.grdJob->model()->headerData(c, Qt::Horizontal).toString();
    for (const char* english : {"Added By", "Status", "JobID", "Subject", "Level", "Dept", "Timer"})
        EXPECT_FALSE(headers.contains(QString::fromLatin1(english))) << english;
    EXPECT_TRUE(headers.contains(QString::fromUtf8("添加人"))) << headers.join(u'|').toStdString();
    EXPECT_EQ(w.TabLeft->tabText(0), QString::fromUtf8("消息列表"));
    EXPECT_EQ(Missing(), (QList<qint32>{10026}));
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

} // namespace test_languageswitch
