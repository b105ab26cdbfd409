// A job's life with the real client at a desktop, with the keyboard alone (no click anywhere):
// the login, after which the main window has the keyboard; New Job (Ctrl+V), an item, Send
// (Alt+S); the job opened from the list with Enter and its view closed with Esc; the
// re-assignment, the courtesy call and the follow-up, each opened from the row's pop-up menu
// with the Menu key (or Shift+F10), each with the keyboard, each closed with Esc.
#include "desktopsession.h"

namespace {

using DesktopTests::kPillows;
using DesktopTests::Poll;

class KeyboardOnly : public DesktopTests::DesktopSession {
protected:
    // The main window active again (as Alt+Tab makes it), the new job chosen in its job list with
    // the keys (newest first: Ctrl+Home), then the pop-up menu opened with the key and its entry
    // chosen with the arrows: the window that opens, activated ("" and a failure when none).
    QString FromRowMenu(const QString& main, const QString& menuKey, int downs, const QString& titlePattern)
    {
        EXPECT_TRUE(Screen().Activate(main));
        if (ChooseRow(main, {}, QStringLiteral("ctrl+Home"), [](int y) { return y >= 0; }) < 0) {
            ADD_FAILURE() << "Ctrl+Home chose no row of the job list";
            return {};
        }
        QStringList keys{menuKey};
        for (int k = 0; k < downs; ++k)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        Screen().Key(keys);
        const QString window = WaitForWindow(titlePattern);
        if (!window.isEmpty())
            EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == window; }, 10000))
                << "the window opened from the pop-up menu does not have the keyboard";
        return window;
    }
};

TEST_F(KeyboardOnly, AJobFromEntryToItsPopUpWindowsWithoutAClick)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    // Nobody activated the main window: it took the keyboard as the login closed.
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == main; }, 10000))
        << "after the login the keyboard is with window " << Screen().ActiveWindow().toStdString()
        << ", not with the main window " << main.toStdString();
    const qint64 lastJob = LastJob();

    // New Job, the room, an item, Send.
    const QString entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    ASSERT_FALSE(entry.isEmpty());
    Screen().Type(QStringLiteral("1101"));
    TypeItemAndSend(entry, kPillows);
    ASSERT_FALSE(HasFailure());
    const QStringList saved =
        WaitForRows(QStringLiteral("select nJobID from tbJobMaster where nJobID > %1 and sJobCode = '%2'")
                        .arg(lastJob)
                        .arg(kPillows.code),
                    QStringLiteral("the new job"));
    ASSERT_EQ(saved.size(), 1);
    const QString job = saved.first();
    Note(QStringLiteral("job ") + job + QStringLiteral(" saved"));

    // Enter on its row opens it, as a double-click does; Esc closes the view.
    ASSERT_TRUE(Screen().Activate(main));
    ASSERT_GE(ChooseRow(main, {}, QStringLiteral("ctrl+Home"), [](int y) { return y >= 0; }), 0)
        << "Ctrl+Home chose no row of the job list";
    Screen().Key(QStringLiteral("Return"));
    const QString view = WaitForWindow(QStringLiteral("^View Job :: ") + job + QLatin1Char('$'));
    ASSERT_FALSE(view.isEmpty()) << "Enter on the job's row opened no job view";
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == view; }, 10000))
        << "the job view has no keyboard";
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(view, 10000)) << "Esc left the job view open";

    // The row's pop-up menu by the Menu key: its third entry, Assign Job, opens the re-assignment
    // with the keyboard; Esc closes it. Shift+F10: its second entry, Courtesy Call, likewise.
    const QString assign =
        FromRowMenu(main, QStringLiteral("Menu"), 3, QStringLiteral(":: ") + job + QLatin1Char('$'));
    ASSERT_FALSE(assign.isEmpty()) << "the Menu key's Assign Job opened no re-assignment";
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(assign, 10000)) << "Esc left the re-assignment open";
    const QString courtesy =
        FromRowMenu(main, QStringLiteral("shift+F10"), 2, QStringLiteral(":: ") + job + QLatin1Char('$'));
    ASSERT_FALSE(courtesy.isEmpty()) << "Shift+F10's Courtesy Call opened no courtesy call";
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(courtesy, 10000)) << "Esc left the courtesy call open";

    // Reply Job, the first entry, opens the follow-up; Esc closes it.
    const QString followUp = FromRowMenu(main, QStringLiteral("Menu"), 1,
                                         QStringLiteral("^Follow Up : ") + job + QLatin1Char('$'));
    ASSERT_FALSE(followUp.isEmpty()) << "the Menu key's Reply Job opened no follow-up";
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(followUp, 10000)) << "Esc left the follow-up open";
    ExpectClientRunning("at the end");
}

} // namespace
