// The main window while the follow-up dialog, which keeps the rest of the program waiting for it,
// sends: at a desktop, on the stations' database server, the follow-up's Send waits for another
// station's lock on the jobs. The toolkit drops the close of a window that waits for another, and
// the window manager gives the follow-up the keyboard whenever the main window is chosen: the main
// window's close button would do nothing, with no word, and its menu keys would land in the
// follow-up. The close says what is being sent and the program stays; the keys are the
// follow-up's, and told as not put in once it closes; then the close ends the program.
#include "desktopsession.h"

namespace e2e_settlingwait {

using DesktopTests::kWaitMs;
using DesktopTests::Poll;

class SettlingWaitAtDesktop : public DesktopTests::DesktopSession {
protected:
    SettlingWaitAtDesktop() { UseStations(1); }
};

TEST_F(SettlingWaitAtDesktop, TheMainWindowsCloseDuringAFollowUpsSendIsToldAndItsKeysAreTheFollowUps)
{
    // The station waits for the other station's lock for as long as the test holds it.
    SetClientSetting(QStringLiteral("General"), QStringLiteral("LockWaitSeconds"), QStringLiteral("600"), 1);
    ASSERT_TRUE(Execute(QStringLiteral("update tbSecurityUser set RefreshTime = 3600")));
    ASSERT_TRUE(StartClient(1));
    const QString main = LogIn(QStringLiteral("operator"), QStringLiteral("oper1234"), 1);
    ASSERT_FALSE(main.isEmpty());
    const qint64 lastFollowUp = LastFollowUp();

    // The job list's second row (its first is a scheduled job, with nothing to settle yet).
    ASSERT_TRUE(Screen().Activate(main));
    const int first = ChooseRow(main, InJobList(main), QStringLiteral("ctrl+Home"), [](int y) { return y >= 0; });
    ASSERT_GE(first, 0) << "Ctrl+Home chose no row of the job list";
    const int second = ChooseRow(main, {}, QStringLiteral("Down"), [first](int y) { return y > first; }, 1);
    ASSERT_GT(second, first) << "Down did not choose the job list's second row";
    const QString dialog = ReplyToRow(main, second);
    ASSERT_FALSE(dialog.isEmpty());
    const QString job = Screen().Title(dialog).section(QLatin1Char(':'), 1).trimmed();
    ASSERT_TRUE(Screen().Activate(dialog));
    const QString remark = QStringLiteral("Done while another station saved");
    Screen().Type(remark);

    // Another station holds the jobs; Send waits for it.
    auto otherStation = BeginTransaction({QStringLiteral("lock table tbJobMaster in access exclusive mode")});
    ASSERT_TRUE(otherStation->Started());
    Screen().Key(QStringLiteral("alt+s"));
    ASSERT_TRUE(Poll([&] { return SomeoneWaitsForALock(); }, kWaitMs)) << "the follow-up's Send did not wait";

    // The main window's close button: Exit says what is being sent, and the program stays.
    const QString sending =
        QStringLiteral("A follow-up of job %1 is being sent and the server has not answered yet.").arg(job);
    QStringList before = WindowsShowing({main, dialog});
    ASSERT_TRUE(Screen().ClickCloseButton(main)) << "the main window's frame has no close button";
    QString said;
    AnswerBoxWithEnter(before, "for the main window's close", 1, &said);
    EXPECT_TRUE(said.contains(sending)) << said.toStdString();
    ExpectClientRunning("after the main window's close during the Send");

    // The main window chosen again, and the Main menu's keys, Alt+M X (Exit): the window manager gives
    // the keyboard to the follow-up, which holds what it is given while it sends.
    Screen().Xdo({QStringLiteral("windowactivate"), main});
    EXPECT_TRUE(Poll([&] { return Screen().ActiveWindow() == dialog; }, kWaitMs))
        << "the window manager gave the keyboard to " << Screen().Title(Screen().ActiveWindow()).toStdString();
    Screen().Key({QStringLiteral("alt+m"), QStringLiteral("x")});

    // The other station is done: the follow-up is stored, once, and its dialog closes; the keys
    // given to it meanwhile reach no other window, and are told.
    before = WindowsShowing({main, dialog});
    ASSERT_TRUE(otherStation->Commit());
    QString notPutIn;
    AnswerBoxWithEnter(before, "for the keys given to the follow-up during its Send", 1, &notPutIn);
    EXPECT_TRUE(notPutIn.contains(QStringLiteral("\"Follow Up : %1\" has closed").arg(job))) << notPutIn.toStdString();
    EXPECT_TRUE(notPutIn.contains(QStringLiteral("\"x\""))) << notPutIn.toStdString();
    EXPECT_TRUE(WaitUntilGone(dialog)) << "the follow-up dialog stayed open after its Send";
    ExpectOneCompletionSince(lastFollowUp, job, QStringLiteral("operator"), remark);
    ExpectClientRunning("after the Send");

    // Nothing is sent now: the main window's close ends the program.
    ASSERT_TRUE(Screen().ClickCloseButton(main));
    EXPECT_TRUE(Poll([&] { return !ClientRunning(); }, kWaitMs)) << "the main window's close did not end the program";
}

} // namespace e2e_settlingwait
