// Job entry with the real client at a desktop, as an operator does it with the keyboard (and
// the mouse where a person reaches for it): New Job or Schedule Job, the room or the common
// area, then the entry road of the code box: the job code typed + Enter, the quantity + Enter,
// the other details + Enter, the runner's name typed in the runner box + Enter, then Send
// (Alt+S). The job is checked in the demo database and the runner's page at the stand-in.
#include "desktopsession.h"

#include "testsupport.h"

#include <QImage>
#include <QRegularExpression>

namespace e2e_jobentry {

using DesktopTests::DesktopSession;
using DesktopTests::kPillows;
using DesktopTests::Poll;
using Item = DesktopTests::JobItem;

// The tabbed form places its controls itself (fixed geometry, its .ui file): a control is
// found on the screen from the corner of its guest frame (Guest Room, yellow) or its location
// frame (Common Area, pink), which a person sees by their colours.
const QString kTabbedForm = QStringLiteral(OLV_SOURCE_DIR "/jobentry/frmnewjob.ui");
struct Frame {
    const char* name;
    QRgb colour;
};
constexpr Frame kGuestFrame{"Frame3", 0xffff80};
constexpr Frame kAreaFrame{"frame6", 0xffc0ff};
// The first location's tick box in the location list, below the list's header.
const QPoint kFirstTickInList{11, 26};

class EntryAtDesktop : public DesktopSession {
protected:
    // The frame's corner on the screen, once the frame shows.
    QPoint FrameCorner(const Frame& frame)
    {
        QPoint corner(-1, -1);
        Poll(
            [&] {
                corner = Desktop::FindColour(Screen().Screen(), frame.colour);
                return corner.x() >= 0;
            },
            DesktopTests::kWaitMs);
        EXPECT_GE(corner.x(), 0) << "the entry window's frame " << frame.name << " does not show";
        return corner;
    }

    // Where the control lies from its frame's corner, as the tabbed form places it.
    static QRect Place(const char* control, const Frame& frame)
    {
        const QRect place =
            Desktop::FormPlace(kTabbedForm, QString::fromLatin1(control), QString::fromLatin1(frame.name));
        EXPECT_TRUE(place.isValid()) << kTabbedForm.toStdString() << " places no " << control << " in "
                                     << frame.name;
        return place;
    }

    // The job saved for the item since `after` in the table: the fields asked for, in job. The
    // save has ended when the window closed; what was saved instead, if anything, is named.
    bool SavedJob(const QString& table, qint64 after, const Item& item, const QStringList& fields,
                  QStringList* job)
    {
        const QStringList rows =
            WaitForRows(QStringLiteral("select %1 from %2 where nJobID > %3 and sJobCode = '%4'")
                            .arg(fields.join(QStringLiteral(", ")), table)
                            .arg(after)
                            .arg(item.code),
                        QStringLiteral("job ") + item.code + QStringLiteral(" in ") + table, 5000);
        if (rows.isEmpty()) {
            const QStringList other =
                Rows(QStringLiteral(
                         "select nJobID, sJobCode, sQty, sAssignToUser, sOther from %1 where nJobID > %2")
                         .arg(table)
                         .arg(after));
            if (!other.isEmpty())
                ADD_FAILURE() << "saved instead (job|code|quantity|pager|other details): "
                              << other.join(QStringLiteral("; ")).toStdString();
            return false;
        }
        *job = rows.first().split(QLatin1Char('|'));
        EXPECT_EQ(job->size(), fields.size()) << rows.first().toStdString();
        return job->size() == fields.size();
    }

    // The saved job is handed to the call-center server, which pages its runner: the new-job
    // notice (MNEW) names the job and the runner chosen (ASU).
    void ExpectHandedToServer(const QString& job, const Item& item) const
    {
        const QRegularExpression notice(QStringLiteral("<< MNEW\\|[^\\n]*\\|JOB%1\\|[^\\n]*\\|ASU%2\\|")
                                            .arg(job, QRegularExpression::escape(item.pager)));
        const QString logPath = DemoFolder() + QStringLiteral("/standins/ccserver.log");
        const bool seen = TestSupport::WaitFor(
            [&] { return notice.match(TestSupport::ReadFile(logPath)).hasMatch(); }, 10000);
        EXPECT_TRUE(seen) << "the stand-in never received the new-job notice of job " << job.toStdString()
                          << " naming runner " << item.pager.toStdString();
    }
};

// ---- guest rooms on both forms, opened the three ways ------------------------------------------

enum class Opened { Shortcut, Menu, Toolbar };

struct GuestRoomRoad {
    const char* name;
    const char* loadNewJob; // [General] LoadNewJob: "1" the tabbed form, else the single list
    Opened opened;
    // The keys from the room's last digit to the code box (typed to its length, the room is
    // looked up and the focus moves on by itself).
    QStringList toCodeBox;
};

class GuestRoomJob : public EntryAtDesktop, public ::testing::WithParamInterface<GuestRoomRoad> {};

TEST_P(GuestRoomJob, IsSavedAndHandedToTheServerForItsRunner)
{
    const GuestRoomRoad road = GetParam();
    SetClientSetting(QStringLiteral("General"), QStringLiteral("LoadNewJob"),
                     QString::fromLatin1(road.loadNewJob));
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const qint64 lastJob = LastJob();

    QString entry;
    switch (road.opened) {
    case Opened::Shortcut:
        entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
        break;
    case Opened::Menu: // Alt opens the menu bar, Down its first menu; New Job is its first item
        entry = OpenWithKeys(main, {QStringLiteral("alt"), QStringLiteral("Down"), QStringLiteral("Return")},
                             QStringLiteral("^New Job$"));
        break;
    case Opened::Toolbar: // the toolbar's first button, under the menu bar
        ASSERT_TRUE(Screen().Activate(main));
        Screen().ClickIn(main, {36, 46});
        entry = WaitForWindow(QStringLiteral("^New Job$"));
        if (!entry.isEmpty())
            EXPECT_TRUE(Screen().Activate(entry));
        break;
    }
    ASSERT_FALSE(entry.isEmpty());

    // The room box has the focus: the room, looked up at its length; the focus moves on.
    Screen().Type(QStringLiteral("1101"));
    if (!road.toCodeBox.isEmpty())
        Screen().Key(road.toCodeBox);
    // A code that continues no entry stays as typed: Enter says so and chooses nothing, and
    // Backspace takes the box back to the type-ahead (the job is then stored with the code typed
    // next, not with the entry "1" stood on).
    Screen().Type(QStringLiteral("1201"));
    ExpectBoxAnsweredWithEnter(QStringLiteral("Return"), "of a code that matches no entry");
    if (HasFailure())
        return;
    Screen().Key(QStringList(4, QStringLiteral("BackSpace")));
    TypeItemAndSend(entry, kPillows);
    if (HasFailure())
        return;

    QStringList job;
    if (!SavedJob(QStringLiteral("tbJobMaster"), lastJob, kPillows,
                  {QStringLiteral("nJobID"), QStringLiteral("sAddedBy"), QStringLiteral("sRoomNo"),
                   QStringLiteral("sGuestName"), QStringLiteral("sQty"), QStringLiteral("sAssignToUser"),
                   QStringLiteral("sOther")},
                  &job))
        return;
    EXPECT_EQ(job[1].toStdString(), "operator");
    EXPECT_EQ(job[2].toStdString(), "1101");
    EXPECT_EQ(job[3].toStdString(), "John Smith") << "the guest of room 1101";
    EXPECT_EQ(job[4], kPillows.quantity);
    EXPECT_EQ(job[5], kPillows.pager) << "not the runner chosen in the runner box";
    EXPECT_EQ(job[6], kPillows.others);
    ExpectHandedToServer(job[0], kPillows);
    ExpectClientRunning("at the end");
}

void PrintTo(const GuestRoomRoad& road, std::ostream* os) { *os << road.name; }

INSTANTIATE_TEST_SUITE_P(
    Forms, GuestRoomJob,
    ::testing::Values(GuestRoomRoad{"TabbedFormByShortcut", "1", Opened::Shortcut, {}},
                      GuestRoomRoad{"TabbedFormFromTheToolbar", "1", Opened::Toolbar, {}},
                      // The single list's lookup moves to the search box; the code box is before it.
                      GuestRoomRoad{
                          "SingleListFormFromTheMenu", "2", Opened::Menu, {QStringLiteral("shift+Tab")}}),
    [](const ::testing::TestParamInfo<GuestRoomRoad>& info) { return std::string(info.param.name); });

// ---- a common area, ticked, with its requester typed ---------------------------------------

TEST_F(EntryAtDesktop, ACommonAreaJobIsSavedAtTheTickedLocation)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const qint64 lastJob = LastJob();
    const QString entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    ASSERT_FALSE(entry.isEmpty());

    // From the room box back to the two location options; Space takes Common Area.
    Screen().Key({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("space")});
    const QPoint area = FrameCorner(kAreaFrame);
    ASSERT_GE(area.x(), 0);
    // The first location's tick, then the requester's name and Enter (on to the code box).
    Screen().Click(area + Place("lstLocation", kAreaFrame).topLeft() + kFirstTickInList);
    Screen().Click(area + Place("txtRequest", kAreaFrame).center());
    Screen().Type(QStringLiteral("Mr Tan"));
    Screen().Key(QStringLiteral("Return"));
    TypeItemAndSend(entry, kPillows);
    if (HasFailure())
        return;

    // The job is at the ticked location, for the requester typed.
    QStringList job;
    if (!SavedJob(QStringLiteral("tbJobMaster"), lastJob, kPillows,
                  {QStringLiteral("nJobID"), QStringLiteral("sRoomNo"), QStringLiteral("sGuestCode"),
                   QStringLiteral("sGuestName"), QStringLiteral("sAssignToUser"),
                   QStringLiteral("(select count(*) from tbLocation where LocationID = sRoomNo)")},
                  &job))
        return;
    EXPECT_EQ(job[5].toStdString(), "1")
        << "the job's place " << job[1].toStdString() << " is no common area";
    EXPECT_EQ(job[2].toStdString(), "CommonArea");
    EXPECT_EQ(job[3].toStdString(), "Mr Tan") << "the requester";
    EXPECT_EQ(job[4], kPillows.pager);
    ExpectHandedToServer(job[0], kPillows);
}

// ---- a scheduled job -------------------------------------------------------------------------

TEST_F(EntryAtDesktop, AScheduledJobIsSavedAsScheduled)
{
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const qint64 lastScheduled = LastJob(QStringLiteral("tbJobMasterSchedule"));
    const qint64 lastJob = LastJob();
    // Main > Schedule Job: the sixth item of the first menu.
    QStringList keys{QStringLiteral("alt"), QStringLiteral("Down")};
    for (int i = 0; i < 5; ++i)
        keys << QStringLiteral("Down");
    keys << QStringLiteral("Return");
    const QString entry = OpenWithKeys(main, keys, QStringLiteral("^Schedule Job$"));
    ASSERT_FALSE(entry.isEmpty());

    // The room, typed to its length, is looked up and the schedule's date is next; the time
    // stays (now). Then the code box, with the mouse.
    Screen().Type(QStringLiteral("1101"));
    const QPoint guest = FrameCorner(kGuestFrame);
    ASSERT_GE(guest.x(), 0);
    Screen().Click(guest + Place("cboCode", kGuestFrame).center());
    TypeItemAndSend(entry, kPillows);
    if (HasFailure())
        return;

    QStringList job;
    if (!SavedJob(QStringLiteral("tbJobMasterSchedule"), lastScheduled, kPillows,
                  {QStringLiteral("nJobID"), QStringLiteral("sRoomNo"), QStringLiteral("sAssignToUser"),
                   QStringLiteral("sAddedBy")},
                  &job))
        return;
    EXPECT_EQ(job[1].toStdString(), "1101");
    EXPECT_EQ(job[2], kPillows.pager);
    EXPECT_EQ(job[3].toStdString(), "operator");
    EXPECT_EQ(LastJob(), lastJob) << "a scheduled job was saved as a job of now";
}

// ---- the single-list form with the keyboard alone -------------------------------------------

// The job found by its search and chosen with Enter on the result; an item whose other details
// hold "|" is refused at Send and comes back into the entry boxes, where it is corrected and
// listed again with Enter; then it is saved. No click.
TEST_F(EntryAtDesktop, ARefusedItemIsCorrectedInTheEntryBoxesWithTheKeyboardAlone)
{
    SetClientSetting(QStringLiteral("General"), QStringLiteral("LoadNewJob"), QStringLiteral("2"));
    const QString main = StartAndLogIn(QStringLiteral("operator"), QStringLiteral("oper1234"));
    ASSERT_FALSE(main.isEmpty());
    const qint64 lastJob = LastJob();
    const QString entry = OpenWithKeys(main, {QStringLiteral("ctrl+v")}, QStringLiteral("^New Job$"));
    ASSERT_FALSE(entry.isEmpty());

    // The room, looked up at its length: the focus moves to the search box.
    Screen().Type(QStringLiteral("1101"));
    Screen().Type(QStringLiteral("Pillows"));
    Screen().Key(QStringLiteral("Return"));
    // Past Find to the results, where the keyboard stands on the first; Enter: the quantity box
    // is next.
    Screen().Key({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")});
    Screen().Type(kPillows.quantity);
    Screen().Key(QStringLiteral("Return"));
    Screen().Type(QStringLiteral("Soft|fluffy"));
    Screen().Key(QStringLiteral("Return"));
    Screen().Type(kPillows.runnerTyped);
    Screen().Key(QStringLiteral("Return"));

    // Send: one box says the item is back in the boxes; Enter takes it away.
    ExpectBoxAnsweredWithEnter(QStringLiteral("alt+s"), "the refusal of the \"|\"");
    if (HasFailure())
        return;
    // The cursor is in the other details, which hold the refused text: typed over, Enter, and
    // the runner box's Enter lists the item again.
    ASSERT_TRUE(Screen().Activate(entry));
    Screen().Key(QStringLiteral("ctrl+a"));
    Screen().Type(kPillows.others);
    Screen().Key(QStringLiteral("Return"));
    Screen().Key(QStringLiteral("Return"));
    SendAndExpectClosed(entry);
    if (HasFailure())
        return;

    QStringList job;
    if (!SavedJob(QStringLiteral("tbJobMaster"), lastJob, kPillows,
                  {QStringLiteral("nJobID"), QStringLiteral("sQty"), QStringLiteral("sAssignToUser"),
                   QStringLiteral("sOther")},
                  &job))
        return;
    EXPECT_EQ(job[1], kPillows.quantity);
    EXPECT_EQ(job[2], kPillows.pager) << "not the runner chosen in the runner box";
    EXPECT_EQ(job[3], kPillows.others);
    ExpectHandedToServer(job[0], kPillows);
}

} // namespace e2e_jobentry
