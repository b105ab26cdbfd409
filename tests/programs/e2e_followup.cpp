// Settling a job with the real client at a desktop: from the main window's job list (a row
// chosen with the keyboard, its pop-up menu's Reply Job), the follow-up dialog completes it, sent
// with Alt+S.
#include "desktopsession.h"

namespace e2e_followup {

class FollowUpAtDesktop : public DesktopTests::DesktopSession {};

TEST_F(FollowUpAtDesktop, AJobOfTheListIsFollowedUpToCompletion)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const qint64 lastFollowUp = LastFollowUp();
    ASSERT_TRUE(Screen().Activate(main));

    // A click in the job list below its rows gives it the keyboard; Ctrl+Home chooses its first
    // row, Ctrl+End its last (each again, as a person does, while the highlight does not show
    // where it should: the list may still be settling); a right click on that row shows its
    // pop-up menu, whose first item is Reply Job.
    const int first =
        ChooseRow(main, InJobList(main), QStringLiteral("ctrl+Home"), [](int y) { return y >= 0; });
    ASSERT_GE(first, 0) << "Ctrl+Home chose no row of the job list";
    const int last = ChooseRow(main, {}, QStringLiteral("ctrl+End"), [first](int y) { return y > first; });
    ASSERT_GT(last, first) << "Ctrl+End did not choose the job list's last row";
    const QString dialog = ReplyToRow(main, last);
    ASSERT_FALSE(dialog.isEmpty()) << "Reply Job of the job list's pop-up menu opened no follow-up dialog";
    const QString job = Screen().Title(dialog).section(QLatin1Char(':'), 1).trimmed();
    ASSERT_FALSE(
        Rows(QStringLiteral("select nJobID from tbJobMaster where nJobID = %1 and nStatus <> 0").arg(job))
            .isEmpty())
        << "the job " << job.toStdString() << " of the list's last row is no job still open";

    // The status stays the first entry, "0 - Completed"; the follow-up text, then Send by its key,
    // Alt+S, typed in the text box (the remark stored shows no "s" added to it).
    EXPECT_TRUE(CompleteInFollowUp(dialog, QStringLiteral("Towels delivered to the guest"), SendBy::AltS))
        << "the follow-up dialog stayed open after Alt+S";

    ExpectOneCompletionSince(lastFollowUp, job, QStringLiteral("operator"),
                             QStringLiteral("Towels delivered to the guest"));
    ExpectClientRunning("at the end");
}

} // namespace e2e_followup
