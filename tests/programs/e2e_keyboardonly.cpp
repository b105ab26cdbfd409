// One job's whole life with the real client at a desktop, with the keyboard alone (no click
// anywhere): the login, after which the main window has the keyboard; New Job (Ctrl+V), an item,
// Send (Alt+S); the job opened from the list with Enter and its view closed with Esc; a
// follow-up with a remark sent with Alt+S from the row's pop-up menu opened with the Menu key;
// the re-assignment (Menu key) and the courtesy call (Shift+F10) opened from that menu, filled in
// where the keyboard is as they open and saved with Alt+S; the completion. Each saved step is
// checked in the demo database. The menus by their letters (Alt and a menu's letter, or F10), and
// the main window's panes by F6 and the arrows.
#include "desktopsession.h"

namespace e2e_keyboardonly {

using DesktopTests::kPillows;
using DesktopTests::kWaitMs;
using DesktopTests::Poll;

class KeyboardOnly : public DesktopTests::DesktopSession {
protected:
    // The main window active again (as Alt+Tab makes it), the new job chosen in its job list with
    // the keys (newest first: Ctrl+Home), then the pop-up menu opened with the key and its entry
    // chosen with the arrows: the window that opens, activated ("" and a failure when none).
    // `rowsDown` more rows with Down after Ctrl+Home.
    QString FromRowMenu(const QString& main, const QString& menuKey, int downs, const QString& titlePattern,
                        int rowsDown = 0)
    {
        EXPECT_TRUE(Screen().Activate(main));
        int top = ChooseRow(main, {}, QStringLiteral("ctrl+Home"), [](int y) { return y >= 0; });
        if (top < 0) {
            ADD_FAILURE() << "Ctrl+Home chose no row of the job list";
            return {};
        }
        // Rows further down: the highlight must have left the first row (the list may still be
        // filling as the keys come: a Down while it holds one row leaves the first row chosen,
        // and then the keys are pressed again). A row that comes in above the chosen one
        // (the scheduled jobs' list is read beside the jobs') takes the highlight down with its
        // row, so the first row's place is looked for again before each new try.
        if (rowsDown > 0) {
            QStringList choose{QStringLiteral("ctrl+Home")};
            for (int k = 0; k < rowsDown; ++k)
                choose << QStringLiteral("Down");
            int row = -1;
            for (int attempt = 0; attempt < 3 && row <= top; ++attempt) {
                if (attempt > 0)
                    top = ChooseRow(main, {}, QStringLiteral("ctrl+Home"), [](int y) { return y >= 0; });
                row = ChooseRow(main, {}, choose, [top](int y) { return y > top; });
            }
            if (row <= top) {
                ADD_FAILURE() << choose.join(QLatin1Char(' ')).toStdString()
                              << " did not move the highlight below the first row";
                return {};
            }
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

    // In the re-assignment window `assign` of `job`: the first letters of Ben Tan typed into the
    // runner box that has the keyboard, Alt+S; the window goes and the job is his.
    void ReassignToBen(const QString& assign, const QString& job)
    {
        Screen().Type(QStringLiteral("ben"));
        Screen().Key(QStringLiteral("alt+s"));
        EXPECT_TRUE(WaitUntilGone(assign, 15000)) << "Alt+S did not re-assign the job";
        EXPECT_FALSE(WaitForRows(QStringLiteral("select nJobID from tbJobMaster where nJobID = %1 and sAssignToDept = "
                                                "'Ben Tan' and sAssignToUser = '3102'")
                                     .arg(job),
                                 QStringLiteral("the job re-assigned to Ben Tan"))
                         .isEmpty());
    }
};

TEST_F(KeyboardOnly, AJobsWholeLifeWithoutAClick)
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

    // Enter on its row opens it, as a double-click does; Esc closes the view. The job comes to the
    // top of the list with the reload its notice asks for: a row chosen before that (the job then
    // at the top, which the new row pushes down) opens another job, whose view is closed, and the
    // top row is chosen again, as a person does.
    QString view;
    for (int attempt = 0; attempt < 3 && view.isEmpty(); ++attempt) {
        ASSERT_TRUE(Screen().Activate(main));
        ASSERT_GE(ChooseRow(main, {}, QStringLiteral("ctrl+Home"), [](int y) { return y >= 0; }), 0)
            << "Ctrl+Home chose no row of the job list";
        Screen().Key(QStringLiteral("Return"));
        const QString opened = WaitForWindow(QStringLiteral("^View Job :: "));
        ASSERT_FALSE(opened.isEmpty()) << "Enter on the job's row opened no job view";
        if (Screen().Title(opened) == QStringLiteral("View Job :: ") + job) {
            view = opened;
            break;
        }
        Note(Screen().Title(opened) + QStringLiteral(" opened before the new job came to the top"));
        // Esc goes to the window with the keyboard, given to the view as the main window's is above
        // (on a busy machine the new job's notice came up as the view showed and took the Esc, and
        // the view stayed).
        ASSERT_TRUE(Screen().Activate(opened)) << "the job view cannot be given the keyboard";
        Screen().Key(QStringLiteral("Escape"));
        ASSERT_TRUE(WaitUntilGone(opened, 10000)) << "Esc left the job view open";
    }
    ASSERT_FALSE(view.isEmpty()) << "job " << job.toStdString() << " never came to the top of the list";
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == view; }, 10000))
        << "the job view has no keyboard";
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(view, 10000)) << "Esc left the job view open";

    // A follow-up with a remark: the row's pop-up menu by the Menu key, Reply Job (its first
    // entry); the dialog opens in the remark: Shift+Tab back over the runner to the status,
    // 1 - Opened, Tab on to the remark, Alt+S.
    qint64 lastFollowUp = LastFollowUp();
    const QString followUp = FromRowMenu(main, QStringLiteral("Menu"), 1,
                                         QStringLiteral("^Follow Up : ") + job + QLatin1Char('$'));
    ASSERT_FALSE(followUp.isEmpty()) << "the Menu key's Reply Job opened no follow-up";
    Screen().Key({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("Home"),
                  QStringLiteral("Down"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    Screen().Type(QStringLiteral("Guest asked for a third pillow"));
    Screen().Key(QStringLiteral("alt+s"));
    EXPECT_TRUE(WaitUntilGone(followUp, 15000)) << "Alt+S did not send the follow-up";
    EXPECT_FALSE(
        WaitForRows(QStringLiteral("select nJobId from tbJobFollowUp where nJobId = %1 and FollowUpIdx > %2 "
                                   "and sRemarks like '%Guest asked for a third pillow%'")
                        .arg(job)
                        .arg(lastFollowUp),
                    QStringLiteral("the follow-up with its remark"))
            .isEmpty());

    // The re-assignment (Assign Job, the third entry) by the Menu key: the runner box has the
    // keyboard; the first letters of Ben Tan, Alt+S. The job is his.
    const QString assign = FromRowMenu(main, QStringLiteral("Menu"), 3, QStringLiteral(":: ") + job + QLatin1Char('$'));
    ASSERT_FALSE(assign.isEmpty()) << "the Menu key's Assign Job opened no window of the job";
    ReassignToBen(assign, job);
    Note(QStringLiteral("job ") + job + QStringLiteral(" re-assigned"));

    // The courtesy call (Courtesy Call, the second entry) by Shift+F10: "Call Made By" has the
    // keyboard; the agent, Alt+S. The call is recorded and the job marked.
    const QString courtesy =
        FromRowMenu(main, QStringLiteral("shift+F10"), 2, QStringLiteral(":: ") + job + QLatin1Char('$'));
    ASSERT_FALSE(courtesy.isEmpty()) << "Shift+F10's Courtesy Call opened no window of the job";
    Screen().Type(QStringLiteral("Night operator"));
    Screen().Key(QStringLiteral("alt+s"));
    EXPECT_TRUE(WaitUntilGone(courtesy, 15000)) << "Alt+S did not save the courtesy call";
    EXPECT_EQ(WaitForRows(QStringLiteral("select Status, Agent from tbCourtesy where JobID = %1").arg(job),
                          QStringLiteral("the courtesy call")),
              QStringList{QStringLiteral("1|Night operator")});
    EXPECT_EQ(Rows(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = %1").arg(job)),
              QStringList{QStringLiteral("1")});

    // The completion: Reply Job again, the text (the status offered first, 0 - Completed, is
    // chosen), Alt+S.
    lastFollowUp = LastFollowUp();
    const QString completion = FromRowMenu(main, QStringLiteral("Menu"), 1,
                                           QStringLiteral("^Follow Up : ") + job + QLatin1Char('$'));
    ASSERT_FALSE(completion.isEmpty());
    Screen().Type(QStringLiteral("Pillows delivered"));
    Screen().Key(QStringLiteral("alt+s"));
    EXPECT_TRUE(WaitUntilGone(completion, 15000)) << "Alt+S did not send the completion";
    ExpectOneCompletionSince(lastFollowUp, job, QStringLiteral("operator"),
                             QStringLiteral("Pillows delivered"));

    ExpectClientRunning("at the end");
}

// The re-assignment's runner box with the keys, as a new user tries it: "c" then Backspace
// empties the box, and Enter and Alt+S each say that no runner is chosen (the directory's first
// entry, a group pager, is not chosen); "cav" stays as typed (no runner's name begins so), and
// Enter and Alt+S each say so instead of giving the job to Chloe Lim. Nothing is re-assigned
// until a runner's first letters are typed over it.
TEST_F(KeyboardOnly, TheRunnerBoxChoosesNobodyWhenEmptiedOrWhenNoNameBeginsSo)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    // The list's first row is the demo's wake-up call scheduled for tomorrow, which is no job of
    // the job table yet (its re-assignment window says it was not found); the next is the
    // newest job received.
    const QString assign = FromRowMenu(main, QStringLiteral("Menu"), 3, QStringLiteral(":: [0-9]+$"), 1);
    ASSERT_FALSE(assign.isEmpty()) << "the Menu key's Assign Job opened no window";
    const QString job = Screen().Title(assign).section(QStringLiteral(":: "), -1).trimmed();
    const QString who = QStringLiteral("select sAssignToDept, sAssignToUser from tbJobMaster where nJobID = %1").arg(job);
    const QStringList before = Rows(who);
    ASSERT_EQ(before.size(), 1) << "job " << job.toStdString();

    const struct {
        QStringList keys; // typed into the runner box, which has the keyboard
        const char* enter;
        const char* update;
    } cases[] = {
        {{QStringLiteral("c"), QStringLiteral("BackSpace")}, "of Enter on the emptied runner box",
         "of Alt+S with the runner box emptied"},
        {{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("v")}, "of Enter on \"cav\"",
         "of Alt+S with \"cav\" in the runner box"},
    };
    for (const auto& c : cases) {
        Screen().Key(QStringLiteral("ctrl+a"));
        Screen().Key(c.keys);
        ExpectBoxAnsweredWithEnter(QStringLiteral("Return"), c.enter);
        EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == assign; }, 10000))
            << "the re-assignment window is not back with the keyboard";
        ExpectBoxAnsweredWithEnter(QStringLiteral("alt+s"), c.update);
        EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == assign; }, 10000));
        EXPECT_EQ(Rows(who), before) << c.update;
    }

    // A runner's first letters typed over what the box holds, Alt+S: the job is his.
    Screen().Key(QStringLiteral("ctrl+a"));
    ReassignToBen(assign, job);
    ExpectClientRunning("at the end");
}

// Every menu and item has its letter: Alt+M opens Main, whose J is Schedule Job; F10 opens the menu
// bar too, where A is Adhoc Messaging. Each window comes with the keyboard and Esc closes it.
TEST_F(KeyboardOnly, TheMenusOpenByTheirLettersAndF10)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const struct {
        QStringList keys;
        const char* title;
    } roads[] = {
        {{QStringLiteral("alt+m"), QStringLiteral("j")}, "^Schedule Job$"},
        {{QStringLiteral("F10"), QStringLiteral("a")}, "^Adhoc Messaging$"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.keys.join(QLatin1Char(' ')).toStdString());
        const QString window = OpenWithKeys(main, road.keys, QString::fromLatin1(road.title));
        ASSERT_FALSE(window.isEmpty()) << road.keys.join(QLatin1Char(' ')).toStdString() << " opened no window";
        Note(road.keys.join(QLatin1Char(' ')) + QStringLiteral(" opened ") + Screen().Title(window));
        Screen().Key(QStringLiteral("Escape"));
        EXPECT_TRUE(WaitUntilGone(window, 10000)) << "Esc left the window open";
    }
    ExpectClientRunning("at the end");
}

// The keyboard leaves the job list for every pane: F6 takes it to the failed-SMS list, where the
// Menu key's R resends the message chosen with the keys; F6 again to the folder tree, whose arrows show the
// follow-up list ("Updated"); F6 to that list, where Enter opens the job view.
TEST_F(KeyboardOnly, EveryPaneOfTheMainWindowWithoutAClick)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    ASSERT_TRUE(Poll([&] { return Screen().ActiveWindow() == main; }, 10000)) << "the main window has no keyboard";
    const QString failed = QStringLiteral("select msg_id from GNS_MessageTxFailLog order by msg_id");
    const QStringList before = SmsRows(failed);
    ASSERT_EQ(before.size(), 3) << before.join(QLatin1Char(',')).toStdString();
    const QString queued = QStringLiteral("select msg_receiver from GNS_MessageTx");
    const int queuedBefore = int(SmsRows(queued).size());

    // The list's current row is the first; Ctrl+End and Ctrl+Home choose it, as a click does (its
    // highlight seen in the lower half of the window, where the failed-SMS list lies).
    Screen().Key(QStringLiteral("F6"));
    const int lowerHalf = Screen().Size(main).height() / 2;
    ASSERT_GE(ChooseRow(main, {}, {QStringLiteral("ctrl+End"), QStringLiteral("ctrl+Home")},
                        [lowerHalf](int y) { return y > lowerHalf; }),
              lowerHalf)
        << "F6, Ctrl+End and Ctrl+Home chose no row of the failed-SMS list";
    Screen().Key({QStringLiteral("Menu"), QStringLiteral("r")});
    EXPECT_TRUE(Poll([&] { return SmsRows(queued).size() == queuedBefore + 1; }, kWaitMs))
        << "F6, Ctrl+End, Ctrl+Home, the Menu key and R resent no message";
    EXPECT_EQ(SmsRows(failed).size(), 2);
    Note(QStringLiteral("a failed message resent from the keyboard"));

    Screen().Key({QStringLiteral("F6"), QStringLiteral("End"), QStringLiteral("Up"), QStringLiteral("Up"),
                  QStringLiteral("F6")});
    // Its first row is current already: Ctrl+End and Ctrl+Home choose it (highlighted in the upper half).
    const int chosen = ChooseRow(main, {}, {QStringLiteral("ctrl+End"), QStringLiteral("ctrl+Home")},
                                 [lowerHalf](int y) { return y >= 0 && y < lowerHalf; });
    ASSERT_TRUE(chosen >= 0 && chosen < lowerHalf) << "Ctrl+End and Ctrl+Home chose no row of the follow-up list";
    Screen().Key(QStringLiteral("Return"));
    const QString view = WaitForWindow(QStringLiteral("^View Job :: "));
    ASSERT_FALSE(view.isEmpty()) << "Enter in the follow-up list opened no job view";
    Note(QStringLiteral("the follow-up list opened ") + Screen().Title(view));
    Screen().Key(QStringLiteral("Escape"));
    EXPECT_TRUE(WaitUntilGone(view, 10000)) << "Esc left the job view open";
    ExpectClientRunning("at the end");
}

} // namespace e2e_keyboardonly
