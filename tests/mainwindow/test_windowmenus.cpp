// The main window's menus and toolbar: the table of openers, the rights of the demo users,
// every enabled entry opening something and every entry without a window staying disabled.
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmhousekeeping.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/windowmenus.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

#include <map>
#include <set>

namespace {

using MainWindowTest::WindowFixture;
using WindowMenus::Table;

// The configuration and administration items the group rights 14 to 23 grant.
const QStringList RightsItems = {"mnuEditJob",        "mnuDivert",       "mnuMobile",     "mnuAssignRoom",
                                 "mnuAdhocSpeedDial", "mnuFileSettings", "mnuFileOption", "mnuEmergency",
                                 "mnuScheduleJob",    "mnuDMCreate"};

// The menu bar's items (no separators, no sub-menus), by name.
QStringList MenuBarItems(frmMain& w)
{
    QStringList names;
    for (QAction* a : w.menuBar()->findChildren<QAction*>())
        if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty())
            names << a->objectName();
    return names;
}

QAction* Item(frmMain& w, const QString& name) { return w.menuBar()->findChild<QAction*>(name); }

QAction* Button(frmMain& w, const QString& key)
{
    for (QAction* a : w.Toolbar1->actions())
        if (a->property("Key").toString() == key)
            return a;
    return nullptr;
}

// Receives the URLs the program hands to the desktop (the help file), instead of the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST(WindowMenuTable, AnItemWithoutAnOpenerStaysDisabledWhateverEnablesIt)
{
    Table table;
    QAction designedOn(QStringLiteral("Query"));
    designedOn.setEnabled(true);
    QAction designedOff(QStringLiteral("Print"));
    designedOff.setEnabled(false);
    table.Bind(&designedOn, QStringLiteral("mnuFileQuery"), true);
    table.Bind(&designedOff, QStringLiteral("mnuFilePrint"), true);
    // No windows: both disabled, and neither the rights nor anything else enables them.
    EXPECT_FALSE(designedOn.isEnabled());
    EXPECT_FALSE(designedOff.isEnabled());
    table.Grant(QStringLiteral("mnuFilePrint"));
    designedOn.setEnabled(true);
    EXPECT_FALSE(designedOn.isEnabled());
    EXPECT_FALSE(designedOff.isEnabled());
    EXPECT_FALSE(table.Open(QStringLiteral("mnuFileQuery")));

    // The windows come (one line each): the design state and the rights granted earlier hold.
    int queries = 0, prints = 0;
    table.SetRows({{QStringLiteral("mnuFileQuery"), [&] { ++queries; }},
                   {QStringLiteral("mnuFilePrint"), [&] { ++prints; }}});
    EXPECT_TRUE(designedOn.isEnabled());
    EXPECT_TRUE(designedOff.isEnabled()); // granted before its window came
    designedOn.trigger();
    designedOff.trigger();
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(prints, 1);

    // An item designed off and not granted waits for the rights even with its window.
    QAction settings(QStringLiteral("Settings"));
    settings.setEnabled(false);
    table.SetOpener(QStringLiteral("mnuFileSettings"), [] {});
    table.Bind(&settings, QStringLiteral("mnuFileSettings"), true);
    EXPECT_FALSE(settings.isEnabled());
    table.Grant(QStringLiteral("mnuFileSettings"));
    EXPECT_TRUE(settings.isEnabled());

    // A removed opener disables its item again.
    table.SetOpener(QStringLiteral("mnuFileQuery"), {});
    EXPECT_FALSE(designedOn.isEnabled());
}

TEST(WindowMenuTable, ToolbarKeysRunTheirMenuItemsCommands)
{
    const std::map<QString, QString> cases = {
        {"New", "mnuFileNewJob"},
        {"Print", "mnuFilePrint"},
        {"Query", "mnuFileQuery"},
        {"Help", "mnuHelpContent"},
        {"Reply", "Toolbar1.Reply"},
        {"Refresh", ""},
        {"", ""},
        {"new", ""},
    };
    for (const auto& [key, item] : cases)
        EXPECT_EQ(WindowMenus::ItemOfToolbarKey(key), item) << key.toStdString();
}

class Menus : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(
            MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, true,
                                         QStringLiteral("INSERT INTO tbSecurityUser (sUserID, UserGroupId) "
                                                        "VALUES ('texty', 7), ('nobody', 9);"
                                                        "INSERT INTO tbSecurityUserGroupFunction VALUES "
                                                        "(7, ' 14'), (7, '23 '), (7, 13), (7, 10);")),
            QString());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && (qobject_cast<QDialog*>(w) || w->inherits("frmHouseKeeping")))
                w->close();
        WindowFixture::TearDown();
    }
    QStringList EnabledRightsItems(frmMain& w)
    {
        QStringList on;
        for (const QString& name : RightsItems)
            if (Item(w, name)->isEnabled())
                on << name;
        return on;
    }
};

// The configuration rights of the demo users, with every item given an opener of the test's
// own (so the rights alone decide), and with the program's own windows.
TEST_F(Menus, TheRightsOfEachUserEnableExactlyTheirMenus)
{
    struct Case {
        const char* user;
        QStringList withEveryWindow; // the rights' items
        QStringList today;           // of those, the items whose windows the program has
    };
    const Case cases[] = {
        // Group 1: 20 Option, 21 Adhoc Messaging, 23 DMLog (4, 10, 11, 12 act through the
        // server's reply only).
        {"operator",
         {"mnuFileOption", "mnuEmergency", "mnuDMCreate"},
         {"mnuFileOption", "mnuEmergency", "mnuDMCreate"}},
        // Group 2: 14 to 23.
        {"admin", RightsItems, RightsItems},
        // Rights stored as text with blanks count as their numbers; 13 and 10 do nothing here.
        {"texty", {"mnuEditJob", "mnuDMCreate"}, {"mnuEditJob", "mnuDMCreate"}},
        // A group without rights, and a user id with no row at all.
        {"nobody", {}, {}},
        {"nosuchuser", {}, {}},
    };
    for (const Case& c : cases) {
        for (const bool everyWindow : {true, false}) {
            SCOPED_TRACE(std::string(c.user) + (everyWindow ? " with every window" : " today"));
            Globals::User.UserID = QString::fromLatin1(c.user);
            frmMain& w = NewWindow();
            if (everyWindow)
                for (const QString& name : RightsItems)
                    Table::Of(&w)->SetOpener(name, [] {});
            w.Load();
            Settle(w);
            EXPECT_EQ(EnabledRightsItems(w), everyWindow ? c.withEveryWindow : c.today);
            // The job commands wait for the server's reply.
            EXPECT_FALSE(Item(w, QStringLiteral("mnuFileNewJob"))->isEnabled());
            EXPECT_FALSE(Button(w, QStringLiteral("New"))->isEnabled());
            EXPECT_FALSE(TodaysLog().contains(QStringLiteral("AssignSecurityMenu")));
            window_.reset();
            Globals::MainForm = nullptr;
        }
    }
}

TEST_F(Menus, TheServersRightsEnableOnlyCommandsWhoseWindowsExist)
{
    struct Case {
        const char* name;
        const char* loadNewJob;
        bool followUpDialog;
        std::set<QString> menus;
        std::set<QString> buttons;
    };
    const Case cases[] = {
        // The Reply button needs the follow-up dialog (the lists' hook).
        {"tabbed job entry, no follow-up dialog",
         "1",
         false,
         {"mnuFileNewJob", "mnuFilePrint", "mnuFileScheduleJob"},
         {"New", "Print"}},
        {"tabbed job entry and the follow-up dialog",
         "1",
         true,
         {"mnuFileNewJob", "mnuFilePrint", "mnuFileScheduleJob"},
         {"New", "Print", "Reply"}},
        {"single-list job entry",
         "0",
         true,
         {"mnuFileNewJob", "mnuFilePrint", "mnuFileScheduleJob"},
         {"New", "Print", "Reply"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                               QByteArray("[General]\r\nLoadNewJob=") + c.loadNewJob + "\r\n");
        if (c.followUpDialog)
            GridCommands::OpenFollowUp = [](const QString&, const QString&, const QString&) { return false; };
        frmMain& w = LoadWindow();
        Globals::UserState::CommandRights rights;
        rights.NewJob = rights.Print = rights.Reply = rights.ScheduleJob = true;
        w.ApplyRights(rights);
        std::set<QString> menus, buttons;
        for (const char* name : {"mnuFileNewJob", "mnuFilePrint", "mnuFileScheduleJob"})
            if (Item(w, QString::fromLatin1(name))->isEnabled())
                menus.insert(QString::fromLatin1(name));
        for (const char* key : {"New", "Reply", "Print"})
            if (Button(w, QString::fromLatin1(key))->isEnabled())
                buttons.insert(QString::fromLatin1(key));
        EXPECT_EQ(menus, c.menus);
        EXPECT_EQ(buttons, c.buttons);
        window_.reset();
        Globals::MainForm = nullptr;
        GridCommands::OpenFollowUp = nullptr;
    }
}

// Every entry of the menu bar and the toolbar either opens something when it is enabled, or
// is disabled because its window does not exist, and then cannot be enabled.
TEST_F(Menus, EveryEnabledEntryOpensSomethingAndNoOtherCanBeEnabled)
{
    Globals::User.UserID = QStringLiteral("admin"); // Settings and Option granted
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    frmMain& w = LoadWindow();
    w.show();

    auto visibleWindows = [&] {
        QSet<QWidget*> set;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t != &w && !qobject_cast<QMenu*>(t))
                set.insert(t);
        return set;
    };
    // What each of the main window's own commands does, seen from outside.
    QSignalSpy loads(&w, &frmMain::jobListLoadStarted);
    const std::map<QString, std::function<bool()>> ownEffect = {
        {"mnuFileRefresh", [&] { return !loads.isEmpty(); }},
        {"mnuViewStatusBar", [&] { return w.statusBar()->isHidden(); }},
        {"mnuViewToolBar", [&] { return w.Toolbar1->isHidden(); }},
        {"mnuViewWebWindow", [&] { return w.PicBottom->isHidden(); }},
        {"mnuLangChinese", [&] { return Globals::Workstation.Language == 10000; }},
        {"mnuLangEnglish", [&] { return Globals::Workstation.Language == 0; }},
        {"mnuHelpContent",
         [&] { return !catcher.urls.isEmpty() && catcher.urls.last().path().endsWith("VADazuze.chm"); }},
        {"mnuFileExit", [&] { return ended_ == 1; }},
    };
    // The entries enabled for this user before the server's rights reply: those enabled as
    // designed and those the user's group grants (the job commands and Print wait for the
    // server).
    const std::set<QString> expectedEnabled = {
        "mnuFileRefresh",   "mnuFileQuery",      "mnuFileHouseKeeping", "mnuLostAndFound",
        "mnuFilePrintSetting", "mnuFileSettings", "mnuFileOption",      "mnuChangePassword",
        "mnuFrontDesk",     "mnuFileExit",       "mnuViewStatusBar",    "mnuViewToolBar",
        "mnuViewWebWindow", "mnuLangEnglish",    "mnuLangChinese",      "mnuEmergency",
        "mnuEditJob",       "mnuDivert",         "mnuMobile",           "mnuAssignRoom",
        "mnuAdhocSpeedDial", "mnuScheduleJob",   "mnuDMCreate",         "mnuDMCode",
        "mnuRAAssignment",  "mnuRAdatabase",     "mnuLinenItem",        "mnuLinenReport",
        "mnuMaterialItem",  "mnuMaterialReport", "mnuHelpContent",      "mnuUpdates",
        "mnuHelpAbout"};
    std::set<QString> enabled;
    QStringList items = MenuBarItems(w);
    // Exit last: it ends the program.
    items.removeAll(QStringLiteral("mnuFileExit"));
    items << QStringLiteral("mnuFileExit");
    Table* table = Table::Of(&w);
    ASSERT_NE(table, nullptr);
    for (const QString& name : items) {
        SCOPED_TRACE(name.toStdString());
        QAction* a = Item(w, name);
        if (!a->isVisible())
            continue; // the hidden On Line Support (below)
        if (!a->isEnabled()) {
            if (table->HasOpener(name)) {
                // Its window exists; it waits for the rights.
                EXPECT_FALSE(a->property("DesignEnabled").toBool());
                continue;
            }
            a->setEnabled(true); // whoever tries
            EXPECT_FALSE(a->isEnabled());
            continue;
        }
        enabled.insert(name);
        EXPECT_TRUE(table->HasOpener(name));
        const QSet<QWidget*> before = visibleWindows();
        MsgBoxSeam::Clear();
        a->trigger();
        QApplication::processEvents();
        const bool newWindow = !(visibleWindows() - before).isEmpty();
        const bool box = !MsgBoxSeam::ShownTexts().isEmpty();
        const auto own = ownEffect.find(name);
        EXPECT_TRUE(newWindow || box || (own != ownEffect.end() && own->second()));
    }
    EXPECT_EQ(enabled, expectedEnabled);
    EXPECT_EQ(ended_, 1);

    // The toolbar: Refresh is the window's own; New and Print wait for the server's rights;
    // Reply for the follow-up dialog, which this window was given none of; Query opens the
    // query window; Help opens the help file.
    std::set<QString> buttons;
    for (QAction* a : w.Toolbar1->actions())
        if (a->isEnabled() && !a->isSeparator())
            buttons.insert(a->property("Key").toString());
    EXPECT_EQ(buttons, (std::set<QString>{"Refresh", "Query", "Help"}));
    catcher.urls.clear();
    Button(w, QStringLiteral("Help"))->trigger();
    EXPECT_EQ(catcher.urls.size(), 1);
    Button(w, QStringLiteral("Reply"))->setEnabled(true);
    EXPECT_FALSE(Button(w, QStringLiteral("Reply"))->isEnabled());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST_F(Menus, EachWindowOpensOnceAndComesForwardAgain)
{
    frmMain& w = LoadWindow();
    Item(w, QStringLiteral("mnuFileHouseKeeping"))->trigger();
    frmHouseKeeping* first = frmHouseKeeping::Shared();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    first->close();
    Item(w, QStringLiteral("mnuFileHouseKeeping"))->trigger();
    EXPECT_EQ(frmHouseKeeping::Shared(), first);
    EXPECT_TRUE(first->isVisible());
    int houseKeepers = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        houseKeepers += t->inherits("frmHouseKeeping") ? 1 : 0;
    EXPECT_EQ(houseKeepers, 1);

    Item(w, QStringLiteral("mnuFilePrintSetting"))->trigger();
    auto* printer = w.findChild<QPrintDialog*>(QStringLiteral("PrinterSetup"));
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(printer->isVisible());
    printer->reject();

    // The hidden On Line Support item: its command, should it ever be shown.
    EXPECT_FALSE(Item(w, QStringLiteral("mnuHelpOnLine"))->isVisible());
    EXPECT_TRUE(Table::Of(&w)->Open(QStringLiteral("mnuHelpOnLine")));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Function Not Yet Implemented!")});
}

} // namespace

#include "test_windowmenus.moc"
