// The folder and contact trees of the main window: the folders switch the list on show, the
// contact tree shows the paging directory by department on the embedded database, and it is
// rebuilt by its tab, the toolbar's Refresh and the refresh timer.
#include "foundation/database.h"
#include "foundation/recordset.h"
#include "mainwindow/msgtrees.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <sqlite3.h>

namespace test_msgtrees {

using MainWindowTest::WindowFixture;

// The tree as lines: two blanks per level, then the text and, in brackets, the icon kind
// ("on" or "off" for people).
QStringList Lines(QTreeWidget* tree)
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0);
    }
    return lines;
}

QTreeWidgetItem* Node(QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

bool RunOnFile(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The directory of a small hotel with the awkward cases: two people with one calling number,
// people without a department, a department written in two letter cases and with blanks, the
// group entries (pager numbers ending in "Grp"), and statuses with blanks and in lower case.
const char* const Directory =
    "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sDepartment, sStatus, sLastSeen) VALUES "
    "('3101', '60-3101', 'Aisha Rahman', 'Housekeeping', 'Online', '10:01'),"
    "('3102', '60-3101', 'Ben Tan', 'Housekeeping', ' Online ', '10:02'),"
    "('3103', '60-3103', 'Chloe Lim', 'housekeeping ', 'online', '10:03'),"
    "('4101', '60-4101', 'Henry Chua', 'Engineering', 'Offline', '09:00'),"
    "('5101', '60-5101', 'Kavitha Nair', NULL, 'Online', '08:00'),"
    "('5102', '60-5102', 'Leon Goh', '  ', NULL, NULL),"
    "('HKGrp', '', 'All Housekeeping', 'Housekeeping', 'Online', ''),"
    "('ENGGrp', '', 'All Engineering', 'Engineering', 'Online', '');";

class Trees : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false,
                                               QString::fromLatin1(Directory)),
                  QString());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }
};

using ContactStatements = TestSupport::ProgramFolderFixture;

TEST_F(ContactStatements, TheGroupEntriesAreLeftOutOnTheEmbeddedDatabase)
{
    // The statement itself, as written for the server's database, runs on SQLite.
    const QString file = Path(QStringLiteral("d.db"));
    ASSERT_EQ(MainWindowTest::MakeDatabase(file, false, QString::fromLatin1(Directory)), QString());
    Module_Common::ResetConnections();
    Globals::Workstation.SQLServer = false;
    Globals::Workstation.DataSource = file;
    Module_Common::Recordset people;
    QString err;
    ASSERT_TRUE(Module_Common::ExecRS(MsgTrees::PeopleStatement(), people, err)) << err.toStdString();
    QStringList names;
    for (; !people.IsEOF(); people.MoveNext())
        names << people.Text(QStringLiteral("sPagingName"));
    EXPECT_EQ(names, QStringList(
                         {"Kavitha Nair", "Leon Goh", "Henry Chua", "Aisha Rahman", "Ben Tan", "Chloe Lim"}));
    Module_Common::ResetConnections();
}

TEST(ContactTreeRules, OnlineIsTheTrimmedWordInItsOwnCase)
{
    const struct {
        const char* status;
        bool online;
    } cases[] = {{"Online", true},  {" Online ", true}, {"online", false},
                 {"ONLINE", false}, {"", false},        {"Offline", false}};
    for (const auto& c : cases)
        EXPECT_EQ(MsgTrees::IsOnline(QString::fromLatin1(c.status)), c.online) << c.status;
}

TEST(ContactTreeRules, MinuteBoundaries)
{
    const QDate d(2024, 3, 5);
    const struct {
        QTime from, to;
        qint64 boundaries;
    } cases[] = {{QTime(10, 4, 59), QTime(10, 5, 0), 1},
                 {QTime(10, 0, 0), QTime(10, 4, 59), 4},
                 {QTime(10, 0, 59), QTime(10, 5, 0), 5},
                 {QTime(10, 0, 0), QTime(10, 0, 59), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MsgTrees::MinuteBoundaries(QDateTime(d, c.from), QDateTime(d, c.to)), c.boundaries)
            << c.from.toString().toStdString() << " " << c.to.toString().toStdString();
    EXPECT_EQ(MsgTrees::MinuteBoundaries(QDateTime(d, QTime(23, 58)), QDateTime(d.addDays(1), QTime(0, 2))),
              4);
}

TEST_F(Trees, TheContactTabShowsTheDirectoryByDepartmentAndToleratesItsOddRows)
{
    frmMain& w = LoadWindow();
    EXPECT_EQ(w.tvwContactList->topLevelItemCount(), 0); // empty until its tab is clicked
    EXPECT_TRUE(w.ContactListHidden);
    ASSERT_EQ(w.TabLeft->count(), 2);
    emit w.TabLeft->tabBarClicked(1);
    EXPECT_FALSE(w.ContactListHidden);
    EXPECT_EQ(Lines(w.tvwContactList),
              QStringList({"Call Center", "  Kavitha Nair:08:00", "  Leon Goh:", "  Engineering",
                           "    Henry Chua:09:00", "  Housekeeping", "    Aisha Rahman:10:01",
                           "    Ben Tan:10:02", "    Chloe Lim:10:03"}));
    // Both people with one calling number, each with its key.
    EXPECT_EQ(Node(w.tvwContactList, QStringLiteral("EMP:60-3101"))->text(0),
              QStringLiteral("Aisha Rahman:10:01"));
    int sameNumber = 0;
    for (QTreeWidgetItemIterator it(w.tvwContactList); *it; ++it)
        sameNumber += (*it)->data(0, Qt::UserRole).toString() == QLatin1String("EMP:60-3101") ? 1 : 0;
    EXPECT_EQ(sameNumber, 2);
    for (QTreeWidgetItemIterator it(w.tvwContactList); *it; ++it)
        EXPECT_TRUE((*it)->childCount() == 0 || (*it)->isExpanded()) << (*it)->text(0).toStdString();
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("RefreshTvwContactList")));

    // The first tab stops the rebuilding.
    emit w.TabLeft->tabBarClicked(0);
    EXPECT_TRUE(w.ContactListHidden);
}

TEST_F(Trees, TheContactTreeFollowsTheToolbarsRefreshAndTheTimerWhileItsTabWasLastClicked)
{
    frmMain& w = LoadWindow();
    QAction* refresh = nullptr;
    for (QAction* a : w.Toolbar1->actions())
        if (a->property("Key").toString() == QLatin1String("Refresh"))
            refresh = a;
    ASSERT_NE(refresh, nullptr);
    const QString file = Globals::Workstation.DataSource;
    auto add = [&](const char* name) {
        return RunOnFile(file, QStringLiteral("INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, "
                                              "sDepartment, sStatus, sLastSeen) VALUES ('9', '9', '%1', "
                                              "'Engineering', 'Online', '11:00')")
                                   .arg(QLatin1String(name)));
    };
    auto shown = [&](const char* name) {
        return Lines(w.tvwContactList).contains(QStringLiteral("    %1:11:00").arg(QLatin1String(name)));
    };

    // Not clicked yet: the toolbar's Refresh leaves the tree as it is (empty).
    ASSERT_TRUE(add("Omar"));
    refresh->trigger();
    Settle(w);
    EXPECT_EQ(w.tvwContactList->topLevelItemCount(), 0);
    EXPECT_EQ(w.RefreshTick, 0);

    emit w.TabLeft->tabBarClicked(1);
    EXPECT_TRUE(shown("Omar"));
    ASSERT_TRUE(add("Priya"));
    refresh->trigger();
    Settle(w);
    EXPECT_TRUE(shown("Priya"));

    // The timer: the tick that finds the count above the interval reloads and rebuilds.
    ASSERT_TRUE(add("Quentin"));
    Globals::User.RefreshTime = 0;
    w.RefreshTick = 0;
    w.TmrReFresh()->setInterval(5);
    w.TmrReFresh()->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown("Quentin"); }, 10000));
    w.TmrReFresh()->stop();
    Settle(w);

    // After a click on the first tab, neither rebuilds it.
    emit w.TabLeft->tabBarClicked(0);
    ASSERT_TRUE(add("Rosa"));
    refresh->trigger();
    Settle(w);
    QSignalSpy loads(&w, &frmMain::jobListLoadStarted);
    w.TmrReFresh()->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !loads.isEmpty(); }, 10000));
    w.TmrReFresh()->stop();
    Settle(w);
    EXPECT_FALSE(shown("Rosa"));
}

TEST_F(Trees, TheFolderTreeSwitchesTheListOnShow)
{
    frmMain& w = LoadWindow();
    EXPECT_EQ(Lines(w.tvwMsgList), QStringList({"VuviVedari", "  Local Folder", "    Job", "    Updated",
                                                "    Escalated", "    ScheduledJob"}));
    EXPECT_TRUE(Node(w.tvwMsgList, QStringLiteral("LocalFolder"))->isExpanded());
    QAction* reply = nullptr;
    for (QAction* a : w.Toolbar1->actions())
        if (a->property("Key").toString() == QLatin1String("Reply"))
            reply = a;

    struct Case {
        const char* key;
        QWidget* shown;
        const char* panelStart;
    };
    const Case cases[] = {{"FollowUp", w.grdFollowUp, "Updated : "},
                          {"Reminder", w.grdReminder, "Escalated : "},
                          {"ScheduledJob", w.grdScheduledJob, "Scheduled Job : "},
                          {"Job", w.grdJob, "Job : "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        QTreeWidgetItem* node = Node(w.tvwMsgList, QString::fromLatin1(c.key));
        ASSERT_NE(node, nullptr);
        emit w.tvwMsgList->itemClicked(node, 0);
        EXPECT_TRUE(w.PanelText(1).startsWith(QLatin1String(c.panelStart))) << w.PanelText(1).toStdString();
        Settle(w);
        for (QWidget* g : {static_cast<QWidget*>(w.grdJob), static_cast<QWidget*>(w.grdFollowUp),
                           static_cast<QWidget*>(w.grdReminder), static_cast<QWidget*>(w.grdScheduledJob)})
            EXPECT_EQ(!g->isHidden(), g == c.shown) << g->objectName().toStdString();
        EXPECT_TRUE(node->font(0).bold());
        EXPECT_EQ(node->foreground(0).color(), QColor(0, 0, 255));
        for (const char* other : {"Job", "FollowUp", "Reminder", "ScheduledJob"})
            if (QLatin1String(other) != QLatin1String(c.key))
                EXPECT_FALSE(Node(w.tvwMsgList, QString::fromLatin1(other))->font(0).bold()) << other;
        EXPECT_FALSE(reply->isEnabled());
        EXPECT_FALSE(Globals::Session.RefreshBusy);
    }

    // A click while a load runs only clears the highlights; the list on show stays.
    Globals::Session.RefreshBusy = true;
    emit w.tvwMsgList->itemClicked(Node(w.tvwMsgList, QStringLiteral("FollowUp")), 0);
    Globals::Session.RefreshBusy = false;
    EXPECT_FALSE(w.grdJob->isHidden());
    EXPECT_TRUE(w.grdFollowUp->isHidden());
    for (const char* key : {"Job", "FollowUp", "Reminder", "ScheduledJob"})
        EXPECT_FALSE(Node(w.tvwMsgList, QString::fromLatin1(key))->font(0).bold()) << key;

    // The root and "Local Folder" switch nothing.
    emit w.tvwMsgList->itemClicked(Node(w.tvwMsgList, QStringLiteral("LocalFolder")), 0);
    EXPECT_FALSE(w.grdJob->isHidden());
}

} // namespace test_msgtrees
