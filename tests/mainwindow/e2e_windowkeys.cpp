// The main window at the keyboard, in the running program: every menu of the menu bar and every
// item of each menu has an access key of its own in both languages, and F10 opens the menu bar;
// Tab and Shift+Tab leave a list, F6 and Shift+F6 go from pane to pane (the tree on show, the list
// on show, the failed-SMS list), and the keys on the tree pane's tabs reach the contact tree.
#include "everywindow.h"

#include "foundation/captions.h"
#include "foundation/globals.h"

#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTreeWidget>

namespace e2e_windowkeys {

using TestSupport::WaitFor;

class MainWindowKeys : public EveryWindow::RunningProgram {
protected:
    // The keyboard's widget now, by name ("" for none).
    static QString FocusName()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    // The folder tree's "Job" folder made its current row (false when the tree has none).
    bool JobFolderCurrent() const
    {
        for (QTreeWidgetItemIterator it(main_->tvwMsgList); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("Job")) {
                main_->tvwMsgList->setCurrentItem(*it);
                return true;
            }
        return false;
    }
    // Every menu of the window with its entries: the menu bar (its menus' titles) and each menu
    // (its items, a sub-menu's title among them), the pop-up menus too (not the menu bar's own
    // overflow menu, which repeats titles that do not fit).
    std::vector<std::pair<QString, QList<QAction*>>> Menus() const
    {
        std::vector<std::pair<QString, QList<QAction*>>> menus{{QStringLiteral("menu bar"), main_->menuBar()->actions()}};
        for (QMenu* m : main_->findChildren<QMenu*>())
            if (!m->objectName().isEmpty())
                menus.emplace_back(m->objectName(), m->actions());
        return menus;
    }
    void ExpectAnAccessKeyOfItsOwnEverywhere(const char* language) const
    {
        SCOPED_TRACE(language);
        int items = 0;
        for (const auto& [menu, actions] : Menus()) {
            QHash<QKeySequence, QString> taken;
            for (QAction* a : actions) {
                if (a->isSeparator())
                    continue;
                ++items;
                const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                EXPECT_FALSE(key.isEmpty()) << menu.toStdString() << ": " << name.toStdString() << " \""
                                            << a->text().toStdString() << "\" has no access key";
                if (key.isEmpty())
                    continue;
                EXPECT_FALSE(taken.contains(key))
                    << menu.toStdString() << ": " << name.toStdString() << " and "
                    << taken.value(key).toStdString() << " share the key " << key.toString().toStdString();
                taken.insert(key, name);
            }
        }
        // The seven menus of the bar, their 38 items and the sub-menu, the two pop-up menus' five.
        EXPECT_EQ(items, 7 + 38 + 5);
    }
};

// Every title of the menu bar and every item of each menu (the pop-up menus of the lists too)
// has an access key, shown underlined, and no two of one menu share it: in English, in Chinese and
// in English again.
TEST_F(MainWindowKeys, EveryMenuAndItemHasAnAccessKeyOfItsOwnInBothLanguages)
{
    QDir().mkpath(Path(QStringLiteral("Lang")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt"),
                            Path(QStringLiteral("Lang/captions.txt"))));
    Module_Main::ReleaseLangObject();
    ASSERT_TRUE(Module_Main::CreateLangObject());
    EXPECT_NE(main_->style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, main_), 0);

    ExpectAnAccessKeyOfItsOwnEverywhere("English");
    EXPECT_EQ(main_->findChild<QMenu*>(QStringLiteral("mnuFile"))->title(), QStringLiteral("&Main"));
    EXPECT_EQ(main_->findChild<QAction*>(QStringLiteral("mnuFileScheduleJob"))->text(), QStringLiteral("Schedule &Job"));
    main_->mnuLangChinese->trigger();
    ExpectAnAccessKeyOfItsOwnEverywhere("Chinese");
    EXPECT_EQ(main_->findChild<QMenu*>(QStringLiteral("mnuFile"))->title(), QString::fromUtf8("主菜单 (&M)"));
    EXPECT_EQ(main_->findChild<QAction*>(QStringLiteral("mnuFileSettings"))->text(), QString::fromUtf8("设置 (&S)"));
    main_->mnuLangEnglish->trigger();
    ExpectAnAccessKeyOfItsOwnEverywhere("English again");
}

// F10 opens the menu bar's first menu, Main, wherever the keyboard is in the window.
TEST_F(MainWindowKeys, F10OpensTheMenuBar)
{
    ASSERT_TRUE(Keyboard::Focus(main_->grdJob));
    Keyboard::Key(Qt::Key_F10);
    auto* file = main_->findChild<QMenu*>(QStringLiteral("mnuFile"));
    EXPECT_TRUE(WaitFor([file] { return QApplication::activePopupWidget() == file; }, 5000))
        << "F10 opened no menu";
    EXPECT_EQ(main_->menuBar()->activeAction(), file->menuAction());
    file->close();
}

// Tab and Shift+Tab leave each list; F6 goes from the tree to the list on show and to the failed-SMS
// list and round again, Shift+F6 the other way; the folder tree's keys change the list F6 goes to;
// the tab bar's keys show the contact tree, where F6 then goes.
TEST_F(MainWindowKeys, TabLeavesAListAndF6GoesFromPaneToPane)
{
    QTest::qWait(50);
    for (ListGrid* grid : {main_->grdJob, main_->vbalSMS}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_TRUE(Keyboard::Focus(grid));
        Keyboard::Key(Qt::Key_Home, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_Tab);
        EXPECT_NE(FocusName(), grid->objectName()) << "Tab stayed in the list";
        Keyboard::Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusName(), grid->objectName()) << "Shift+Tab did not come back to the list";
        Keyboard::Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_NE(FocusName(), grid->objectName()) << "Shift+Tab stayed in the list";
    }

    ASSERT_TRUE(Keyboard::Focus(main_->grdJob));
    const struct {
        Qt::KeyboardModifiers modifiers;
        QStringList round;
    } rounds[] = {{Qt::NoModifier, {"vbalSMS", "tvwMsgList", "grdJob"}},
                  {Qt::ShiftModifier, {"tvwMsgList", "vbalSMS", "grdJob"}}};
    for (const auto& r : rounds)
        for (const QString& next : r.round) {
            Keyboard::Key(Qt::Key_F6, r.modifiers);
            EXPECT_EQ(FocusName(), next) << (r.modifiers ? "Shift+F6" : "F6");
        }

    // The folder tree's arrows show a folder's list: F6 goes to it.
    ASSERT_TRUE(JobFolderCurrent());
    Keyboard::Key(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), QStringLiteral("tvwMsgList"));
    for (const char* list : {"grdFollowUp", "grdReminder", "grdScheduledJob"}) {
        Keyboard::Key(Qt::Key_Down);
        EXPECT_TRUE(WaitFor([&] { return main_->findChild<QWidget*>(QLatin1String(list))->isVisible(); })) << list;
        Keyboard::Key(Qt::Key_F6);
        EXPECT_EQ(FocusName(), QLatin1String(list));
        Keyboard::Key(Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(FocusName(), QStringLiteral("tvwMsgList"));
    }

    // Shift+Tab from the folder tree reaches the pane's tabs; the right arrow shows the contact
    // tree as a click on its tab does, and the panes' keys go to it.
    Keyboard::Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(qobject_cast<QTabBar*>(QApplication::focusWidget())) << FocusName().toStdString();
    Keyboard::Key(Qt::Key_Right);
    EXPECT_EQ(main_->TabLeft->currentIndex(), 1);
    EXPECT_FALSE(main_->ContactListHidden);
    EXPECT_GT(main_->tvwContactList->topLevelItemCount(), 0) << "the contact tree was not built";
    Keyboard::Key(Qt::Key_F6);
    EXPECT_EQ(FocusName(), QStringLiteral("grdScheduledJob"));
    Keyboard::Key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("tvwContactList"));
    Keyboard::Key(Qt::Key_Backtab, Qt::ShiftModifier);
    Keyboard::Key(Qt::Key_Left);
    EXPECT_TRUE(main_->ContactListHidden);
    Keyboard::Key(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), QStringLiteral("vbalSMS"));
}

// A folder chosen with the arrows while the lists are being reloaded is not lost: once the reload
// is over, the list of the folder the tree then has current shows (the last of several chosen).
TEST_F(MainWindowKeys, AFolderChosenWhileTheListsReloadShowsOnceTheReloadIsOver)
{
    ASSERT_TRUE(JobFolderCurrent());
    ASSERT_TRUE(Keyboard::Focus(main_->tvwMsgList));
    // F5's reload holds the lists while the job list is read off the GUI thread.
    Keyboard::Key(Qt::Key_F5);
    ASSERT_TRUE(Globals::Session.RefreshBusy) << "no reload under way";
    Keyboard::Key(Qt::Key_Down); // Updated
    Keyboard::Key(Qt::Key_Down); // Escalated
    const bool chosenDuringTheReload = Globals::Session.RefreshBusy;
    EXPECT_TRUE(WaitFor([&] { return !Globals::Session.RefreshBusy && main_->grdReminder->isVisible(); }))
        << "the folder chosen during the reload never showed";
    EXPECT_TRUE(chosenDuringTheReload) << "the reload ended before the keys: nothing was tried";
    EXPECT_FALSE(main_->grdJob->isVisible());
    EXPECT_FALSE(main_->grdFollowUp->isVisible());
    Keyboard::Key(Qt::Key_F6);
    EXPECT_EQ(FocusName(), QStringLiteral("grdReminder"));

    // F6 typed before that reload is over goes to the list then on show; the folder's list that
    // takes its place takes the keyboard with it.
    Keyboard::Key(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(FocusName(), QStringLiteral("tvwMsgList"));
    Keyboard::Key(Qt::Key_F5);
    ASSERT_TRUE(Globals::Session.RefreshBusy) << "no reload under way";
    Keyboard::Key(Qt::Key_Down); // ScheduledJob
    Keyboard::Key(Qt::Key_F6);
    const bool typedDuringTheReload = Globals::Session.RefreshBusy;
    EXPECT_EQ(FocusName(), QStringLiteral("grdReminder")) << "F6 went to no list";
    EXPECT_TRUE(WaitFor([&] { return !Globals::Session.RefreshBusy && main_->grdScheduledJob->isVisible(); }))
        << "the folder chosen during the reload never showed";
    EXPECT_TRUE(typedDuringTheReload) << "the reload ended before the keys: nothing was tried";
    EXPECT_EQ(FocusName(), QStringLiteral("grdScheduledJob"));
}

} // namespace e2e_windowkeys
