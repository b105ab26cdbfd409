// Two operator stations on one database server, with the real client at a desktop: what is
// done at one station shows in the other station's windows. Station 1 (DEMO01) is the
// operator's, station 2 (DEMO02) the admin's; both clients work on the demo hotel in the
// demo's PostgreSQL server, each from a program folder of its own, with one call-center
// stand-in between them that passes a new job's notice on to every client. Each check is made
// on what the other station's window shows, and in the database.
#include "desktopsession.h"

#include "testsupport.h"

#include <QRegularExpression>
#include <QSet>

#include <cstdlib>

namespace e2e_stations {

using DesktopTests::kPillows;
using DesktopTests::kWaitMs;
using DesktopTests::Poll;

// The text colour of an open job's row in the job list, and enough pixels of it for a row's
// text to be in it.
constexpr QRgb kOpenText = 0xff0000;
constexpr int kTextPixels = 60;

// The first and the last row of a list (their top lines on the screen) and the distance from
// one row to the next, as the highlight shows them.
struct ListEnd {
    int first = -1;
    int last = -1;
    int pitch = 0;
};

// The keys that choose a list's first and last rows: the job list's, and the other lists'.
struct ListKeys {
    QString first;
    QString last;
};
const ListKeys kJobListKeys{QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+End")};
const ListKeys kListKeys{QStringLiteral("Home"), QStringLiteral("End")};

class StationsAtDesktop : public DesktopTests::DesktopSession {
protected:
    StationsAtDesktop() { UseStations(2); }

    // The operator at station 1, the admin at station 2. The lists are reloaded only when a
    // station is told to (a notice, Refresh): the users' own reload comes once an hour.
    void LogInBoth()
    {
        ASSERT_TRUE(Execute(QStringLiteral("update tbSecurityUser set RefreshTime = 3600")));
        ASSERT_TRUE(StartClient(1));
        ASSERT_TRUE(StartClient(2));
        // Both login dialogs first, so that neither comes up while the other is typed into; each
        // names its station, as the main windows do.
        ASSERT_FALSE(
            StationWindow(1, QStringLiteral("^Login - Station DEMO01$"), DesktopTests::kStartMs).isEmpty());
        ASSERT_FALSE(
            StationWindow(2, QStringLiteral("^Login - Station DEMO02$"), DesktopTests::kStartMs).isEmpty());
        ASSERT_FALSE(LogIn(QStringLiteral("operator"), QStringLiteral("oper1234"), 1).isEmpty());
        ASSERT_FALSE(LogIn(QStringLiteral("admin"), QStringLiteral("admin1234"), 2).isEmpty());
    }

    // The list of the window at `inList`: its first row (the last row's key first, so that the
    // first row's moves the highlight), then its last, then the one above (once: a second Up
    // would go on up).
    ListEnd LastRow(const QString& window, QPoint inList, const ListKeys& keys)
    {
        ListEnd end;
        EXPECT_TRUE(Screen().Activate(window));
        const int first = end.first =
            ChooseRow(window, inList, {keys.last, keys.first}, [](int y) { return y >= 0; });
        if (first < 0)
            return end;
        end.last = ChooseRow(window, {}, keys.last, [first](int y) { return y > first; });
        if (end.last <= first)
            return end;
        const int above = ChooseRow(
            window, {}, QStringLiteral("Up"), [&](int y) { return y >= first && y < end.last; }, 1);
        end.pitch = above >= first ? end.last - above : 0;
        Note(QStringLiteral("the last row at %1, rows %2 apart").arg(end.last).arg(end.pitch));
        return end;
    }

    // Whether the list now has `more` rows more than it had (fewer when negative): its last
    // row as many rows lower. The list may be reloading still: the keys are pressed again
    // meanwhile, the first row's before the last row's (a list that lost its current row
    // takes any of them for its first row).
    bool RowsMore(const QString& window, QPoint inList, const ListKeys& keys, const ListEnd& before, int more)
    {
        EXPECT_TRUE(Screen().Activate(window));
        const int wanted = before.last + more * before.pitch;
        const int last = ChooseRow(
            window, inList, {keys.first, keys.last}, [wanted](int y) { return std::abs(y - wanted) <= 1; },
            6);
        return std::abs(last - wanted) <= 1;
    }

    // The stand-in passed the new job's notice on to both stations' clients.
    void ExpectNoticePassedOn(const QString& job)
    {
        const QRegularExpression passed(QStringLiteral("\\[c(\\d+)\\] >> MNEW\\|JOB%1\\|").arg(job));
        QSet<QString> clients;
        Poll(
            [&] {
                clients.clear();
                auto it = passed.globalMatch(
                    TestSupport::ReadFile(DemoFolder() + QStringLiteral("/standins/ccserver.log")));
                while (it.hasNext())
                    clients.insert(it.next().captured(1));
                return clients.size() >= 2;
            },
            kWaitMs);
        EXPECT_EQ(clients.size(), 2) << "the stand-in did not pass the notice of job " << job.toStdString()
                                     << " on to both stations";
    }
};

// A job logged at station 1 reaches station 2's job list at once (the stand-in's notice makes
// it reload) and stays there on its Refresh, as its newest row, whose follow-up dialog names
// the job; completed there, it leaves station 1's list of open jobs at station 1's Refresh,
// and not before.
TEST_F(StationsAtDesktop, AJobAndItsCompletionShowAtTheOtherStation)
{
    ASSERT_NO_FATAL_FAILURE(LogInBoth());
    const QString main1 = MainWindow(1);
    const QString main2 = MainWindow(2);

    // Station 2's job list as it was: its last row.
    const ListEnd before2 = LastRow(main2, InJobList(main2), kJobListKeys);
    ASSERT_GT(before2.pitch, 0) << "station 2's job list shows too few rows";

    // Station 1 logs two pillows for room 1101.
    const qint64 lastJob = LastJob();
    const QString entry = OpenWithKeys(main1, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    ASSERT_FALSE(entry.isEmpty());
    Screen().Type(QStringLiteral("1101"));
    TypeItemAndSend(entry, kPillows);
    ASSERT_FALSE(HasFailure());
    const QStringList saved = WaitForRows(
        QStringLiteral(
            "select nJobID, sAddedBy, sAssignToUser from tbJobMaster where nJobID > %1 and sRoomNo = '1101'")
            .arg(lastJob),
        QStringLiteral("the job of station 1"));
    ASSERT_EQ(saved.size(), 1) << saved.join(QLatin1Char('\n')).toStdString();
    const QStringList job = saved[0].split(QLatin1Char('|'));
    const QString jobId = job.value(0);
    EXPECT_EQ(job.value(1).toStdString(), "operator");
    EXPECT_EQ(job.value(2), kPillows.pager);

    // Its notice reaches both stations: station 2's notice window comes up, and station 2's
    // job list, without a Refresh, has the job as one row more.
    ExpectNoticePassedOn(jobId);
    const QString notice2 = NoticeInMiddle(2);
    const QString notice1 = NoticeInMiddle(1);
    ASSERT_FALSE(notice2.isEmpty());
    EXPECT_TRUE(RowsMore(main2, InJobList(main2), kJobListKeys, before2, 1))
        << "station 2's job list did not take the new job at its notice";
    DismissNotice(notice2);
    if (!notice1.isEmpty())
        DismissNotice(notice1);

    // Station 2's Refresh (F5): the job is still there, its newest row, whose Reply Job opens
    // the follow-up dialog of that job.
    ASSERT_TRUE(Screen().Activate(main2));
    Screen().Key(QStringLiteral("F5"));
    EXPECT_TRUE(RowsMore(main2, InJobList(main2), kJobListKeys, before2, 1))
        << "station 2's job list lost the job at its Refresh";
    const int last2 = before2.last + before2.pitch;
    const int top2 = ChooseRow(main2, {}, kJobListKeys.first, [last2](int y) { return y >= 0 && y < last2; });
    ASSERT_GE(top2, 0) << "Ctrl+Home chose no row of station 2's job list";
    const QString dialog = ReplyToRow(main2, top2);
    ASSERT_FALSE(dialog.isEmpty()) << "Reply Job on station 2's newest row opened no follow-up dialog";
    ASSERT_EQ(Screen().Title(dialog).section(QLatin1Char(':'), 1).trimmed(), jobId)
        << "station 2's newest row is not the job logged at station 1";

    // Station 2 completes it.
    const qint64 lastFollowUp = LastFollowUp();
    ASSERT_TRUE(CompleteInFollowUp(dialog, QStringLiteral("Pillows brought to room 1101")))
        << "the follow-up dialog stayed open after Send";
    ASSERT_NO_FATAL_FAILURE(ExpectOneCompletionSince(lastFollowUp, jobId, QStringLiteral("admin"),
                                                     QStringLiteral("Pillows brought to room 1101")));

    // Station 1 (the operator's view lists open jobs only): its newest row is the job, open
    // (the highlight on another row, so that the row shows its own colour), until station 1's
    // Refresh; after it the completed job has left the list, one row shorter.
    const ListEnd list1 = LastRow(main1, InJobList(main1), kJobListKeys);
    ASSERT_GT(list1.pitch, 0) << "station 1's job list shows too few rows";
    const QSize size1 = Screen().Size(main1);
    const QRect newest(size1.width() / 5, list1.first, size1.width() * 4 / 5,
                       list1.pitch); // right of the folders
    EXPECT_GE(Desktop::CountColour(Screen().Screen(), newest, kOpenText), kTextPixels)
        << "station 1's newest row does not show the open job before its Refresh";
    ASSERT_TRUE(Screen().Activate(main1));
    Screen().Key(QStringLiteral("F5"));
    EXPECT_TRUE(RowsMore(main1, InJobList(main1), kJobListKeys, list1, -1))
        << "station 1's Refresh did not take the job completed at station 2 off its list of open jobs";
    ExpectClientRunning("at the end");
}

// An ad-hoc message sent at station 1 is one row more in station 2's message history after
// its Refresh; a duty-manager log entry made at station 2 is one entry more in station 1's
// enquiry after its Search.
TEST_F(StationsAtDesktop, AMessageAndADutyManagerEntryShowAtTheOtherStation)
{
    ASSERT_NO_FATAL_FAILURE(LogInBoth());

    // Station 2's message history (the tab Check Message Status, which lists today's): its
    // last row.
    const QString adhoc2 = OpenAdhocMessaging(MainWindow(2));
    ASSERT_FALSE(adhoc2.isEmpty());
    Screen().Key(QStringLiteral("ctrl+Tab"));
    const QPoint inHistory(400, 330); // in the history list, below its rows
    const ListEnd history = LastRow(adhoc2, inHistory, kListKeys);
    ASSERT_GT(history.pitch, 0) << "station 2's message history shows too few rows";

    // Station 1 sends a message to Aisha Rahman.
    const QString adhoc1 = OpenAdhocMessaging(MainWindow(1));
    ASSERT_FALSE(adhoc1.isEmpty());
    AddFirstPersonAndGoToMessage();
    Screen().Type(QStringLiteral(" Lift 3 out of order"));
    const QStringList beforeSend = WindowsShowing({adhoc1});
    ClickSendNow(adhoc1);
    AnswerBoxWithEnter(beforeSend, "\"1 message(s) sent\" of station 1", 1);
    WaitForPage(
        [](const QStringList& p) {
            return p.value(1) == QStringLiteral("3101") &&
                   p.value(3).contains(QStringLiteral("Lift 3 out of order"));
        },
        QStringLiteral("of station 1's message to pager 3101"));
    const QStringList sent = WaitForRows(
        QStringLiteral("select sAddedBy from tbGroupPaging where sRemarks like '%Lift 3 out of order%'"),
        QStringLiteral("station 1's message"));
    EXPECT_EQ(sent.join(QLatin1Char(',')).toStdString(), "operator");

    // Station 2's Refresh, at the top right of the tab: the message is one row more.
    ASSERT_TRUE(Screen().Activate(adhoc2));
    Screen().ClickIn(adhoc2, {Screen().Size(adhoc2).width() - 64, 57});
    EXPECT_TRUE(RowsMore(adhoc2, inHistory, kListKeys, history, 1))
        << "station 2's message history did not list station 1's message after its Refresh";

    // Station 1's duty-manager log (DMLog > DMLog), its tab Enquiry, which searches: the last
    // entry listed.
    const QStringList dmLogKeys{QStringLiteral("alt"),   QStringLiteral("Right"), QStringLiteral("Right"),
                                QStringLiteral("Right"), QStringLiteral("Down"),  QStringLiteral("Return")};
    const QString dm1 = OpenWithKeys(MainWindow(1), dmLogKeys, QStringLiteral("^Duty Manager Log$"));
    ASSERT_FALSE(dm1.isEmpty());
    Screen().Key(QStringLiteral("ctrl+Tab"));
    const QSize dmSize = Screen().Size(dm1);
    const QPoint inResults(dmSize.width() / 2, dmSize.height() * 4 / 5); // below the listed entries
    const ListEnd entries = LastRow(dm1, inResults, kListKeys);
    ASSERT_GT(entries.pitch, 0) << "station 1's enquiry lists too few entries";

    // Station 2 records a guest case for room 1203 (the guest is looked up on Enter); Save
    // tells the new entry's number.
    const qint64 lastEntry =
        Rows(QStringLiteral("select coalesce(max(ID), 0) from tbDMLog")).value(0).toLongLong();
    const QString dm2 = OpenWithKeys(MainWindow(2), dmLogKeys, QStringLiteral("^Duty Manager Log$"));
    ASSERT_FALSE(dm2.isEmpty());
    Screen().Key(
        {QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}); // Guest, Property, Room No
    Screen().Type(QStringLiteral("1203"));
    Screen().Key(QStringLiteral("Return"));
    const QSize size2 = Screen().Size(dm2);
    Screen().ClickIn(dm2, {size2.width() / 4, size2.height() * 82 / 100}); // Incident Details
    Screen().Type(QStringLiteral("Noise from the room above"));
    const QStringList before = WindowsShowing({dm2});
    Screen().ClickIn(dm2, {size2.width() * 74 / 100, size2.height() * 945 / 1000}); // Save
    AnswerBoxWithEnter(before, "\"DM Log ID :<n> Created.\" of station 2", 2);
    const QStringList entry = WaitForRows(
        QStringLiteral("select CreatedBy, Room, GuestName, IncidentDetail from tbDMLog where ID > %1")
            .arg(lastEntry),
        QStringLiteral("station 2's duty-manager entry"));
    ASSERT_EQ(entry.size(), 1) << entry.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(entry[0].toStdString(), "admin|1203|David Lee|Noise from the room above");

    // Station 1's Search, at the top right of the tab: the entry is one more.
    ASSERT_TRUE(Screen().Activate(dm1));
    Screen().ClickIn(dm1, {dmSize.width() - 77, 86});
    EXPECT_TRUE(RowsMore(dm1, inResults, kListKeys, entries, 1))
        << "station 1's enquiry did not list station 2's entry after its Search";
    ExpectClientRunning("at the end");
}

} // namespace e2e_stations
