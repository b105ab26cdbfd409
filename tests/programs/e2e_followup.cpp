// Settling a job with the real client at a desktop: from the main window's job list (a row
// chosen with the keyboard, its pop-up menu's Reply Job), the follow-up dialog completes it.
#include "desktopsession.h"

namespace {

using DesktopTests::Poll;

class FollowUpAtDesktop : public DesktopTests::DesktopSession {
protected:
    // The top line of the highlighted row of the main window's lists, on the screen (the
    // style's highlight across most of the list's width); -1 when no row is highlighted.
    int HighlightedRow() const { return Desktop::FindBand(Screen().Screen(), 0x308cc6, 600); }
};

TEST_F(FollowUpAtDesktop, AJobOfTheListIsFollowedUpToCompletion)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const qint64 lastFollowUp =
        Rows(QStringLiteral("select coalesce(max(FollowUpIdx), 0) from tbJobFollowUp")).value(0).toLongLong();
    ASSERT_TRUE(Screen().Activate(main));

    // A click in the job list below its rows gives it the keyboard; Ctrl+Home chooses its first
    // row, Ctrl+End its last (each again, as a person does, while the highlight does not show
    // where it should: the list may still be settling); a right click on that row shows its
    // pop-up menu, whose first item is Reply Job.
    const QSize size = Screen().Size(main);
    int first = -1;
    for (int tries = 0; tries < 3 && first < 0; ++tries) {
        Screen().ClickIn(main, {size.width() * 6 / 10, size.height() * 3 / 4});
        Screen().Key(QStringLiteral("ctrl+Home"));
        Poll([&] { return (first = HighlightedRow()) >= 0; }, 5000);
    }
    ASSERT_GE(first, 0) << "Ctrl+Home chose no row of the job list";
    int last = -1;
    for (int tries = 0; tries < 3 && last <= first; ++tries) {
        Screen().Key(QStringLiteral("ctrl+End"));
        Poll([&] { return (last = HighlightedRow()) > first; }, 5000);
    }
    ASSERT_GT(last, first) << "Ctrl+End did not choose the job list's last row";
    Screen().Click({size.width() / 2, last + 4}, 3);
    Screen().Key({QStringLiteral("Down"), QStringLiteral("Return")});
    const QString dialog = WaitForWindow(QStringLiteral("^Follow Up : "));
    ASSERT_FALSE(dialog.isEmpty()) << "Reply Job of the job list's pop-up menu opened no follow-up dialog";
    const QString job = Screen().Title(dialog).section(QLatin1Char(':'), 1).trimmed();
    ASSERT_FALSE(Rows(QStringLiteral("select nJobID from tbJobMaster where nJobID = %1 and nStatus <> 0").arg(job)).isEmpty())
        << "the job " << job.toStdString() << " of the list's last row is no job still open";

    // The status stays the first entry, "0 - Completed"; the follow-up text (the runner and
    // the extension boxes are passed), then the toolbar's Send, its first button.
    ASSERT_TRUE(Screen().Activate(dialog));
    Screen().Key({QStringLiteral("Home"), QStringLiteral("Tab"), QStringLiteral("Tab")});
    Screen().Type(QStringLiteral("Towels delivered to the guest"));
    Screen().ClickIn(dialog, {25, 14});
    EXPECT_TRUE(WaitUntilGone(dialog)) << "the follow-up dialog stayed open after Send";

    const QStringList followUp = WaitForRows(
        QStringLiteral("select nJobId, nStatus, sAddedBy, sRemarks from tbJobFollowUp where FollowUpIdx > %1")
            .arg(lastFollowUp),
        QStringLiteral("follow-up"));
    ASSERT_EQ(followUp.size(), 1) << followUp.join(QLatin1Char('\n')).toStdString();
    const QStringList f = followUp[0].split(QLatin1Char('|'));
    EXPECT_EQ(f.value(0), job);
    EXPECT_EQ(f.value(1).toStdString(), "0") << "not a completion";
    EXPECT_EQ(f.value(2).toStdString(), "operator");
    EXPECT_TRUE(f.value(3).contains(QStringLiteral("Towels delivered to the guest"))) << f.value(3).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select nStatus from tbJobMaster where nJobID = %1").arg(job)).value(0).toStdString(), "0")
        << "the job is not completed";
    ExpectClientRunning("at the end");
}

} // namespace
