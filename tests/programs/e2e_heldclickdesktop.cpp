// A row clicked in the speed dials' list while the window's Update waits for another station, at a
// desktop on the stations' database server: the other station holds the speed dials and, in the same
// transaction, gives a third row a code that moves it above the row clicked, so that its change and
// its release come together, as another station's save does. Once the Update is saved and the list
// read again, the row chosen is the one clicked, by its key, where it stands now (not the row that
// came to its place), its values fill the boxes, and the next Update acts on it.
#include "desktopsession.h"

#include <cstdlib>

namespace e2e_heldclickdesktop {

using DesktopTests::kWaitMs;
using DesktopTests::Poll;

class HeldClickAtDesktop : public DesktopTests::DesktopSession {
protected:
    HeldClickAtDesktop() { UseStations(1); }

    // The id of the speed dial with the code ("" when there is none, or more than one).
    QString IdOf(const QString& code) const
    {
        const QStringList ids =
            Rows(QStringLiteral("select id from tbEmergency where code = '%1'").arg(code));
        return ids.size() == 1 ? ids[0] : QString();
    }
    // Whether the box that has the keyboard holds the text, as its Ctrl+C copies it (the copy
    // reaches the desktop's clipboard a little after the keys); a failure naming the row the boxes
    // should show, and what the box holds, when it does not.
    bool FocusedBoxHolds(const QString& expected, const char* row) const
    {
        Screen().Key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
        QString text;
        const bool holds = Poll(
            [&] {
                text = Screen().Clipboard().trimmed();
                return text == expected;
            },
            kWaitMs);
        Note(QStringLiteral("the box holds: ") + text);
        if (!holds)
            ADD_FAILURE() << "the boxes do not show " << row << ": the box holds \"" << text.toStdString()
                          << '"';
        return holds;
    }
    // The client started and the admin logged in (the operator has no right to the speed dials);
    // Configuration > AdhocSpeedDial opened.
    void OpenSpeedDials(QString* main, QString* dials)
    {
        ASSERT_TRUE(StartClient(1));
        *main = LogIn(QStringLiteral("admin"), QStringLiteral("admin1234"), 1);
        ASSERT_FALSE(main->isEmpty());
        *dials = OpenWithKeys(*main, {QStringLiteral("alt+c"), QStringLiteral("a")}, QStringLiteral("^Adhoc Speed Dial"));
        ASSERT_FALSE(dials->isEmpty());
    }
    // From the list to the message box: the commands' buttons lie between them.
    void FromListToMessage() const
    {
        for (int i = 0; i < 4; ++i)
            Screen().Key(QStringLiteral("shift+Tab"));
    }
};

TEST_F(HeldClickAtDesktop, TheRowClickedDuringAnUpdatesWaitIsChosenByItsKeyAfterTheReload)
{
    // The station waits for the other station's lock for as long as the test holds it.
    SetClientSetting(QStringLiteral("General"), QStringLiteral("LockWaitSeconds"), QStringLiteral("600"), 1);
    // Four speed dials, listed by their codes: R1, R2, R3, Z101.
    ASSERT_TRUE(Execute(QStringLiteral("delete from tbEmergency")));
    for (const char* row : {"'R1', 'Smoke in room 1', '*', '_HT Housekeeping'",
                            "'R2', 'Smoke in room 2', '*', '_HT Housekeeping'",
                            "'R3', 'Smoke in room 3', '*', '_HT Housekeeping'",
                            "'Z101', 'Lift 1 stuck', '*', '_GW Engineering'"})
        ASSERT_TRUE(Execute(
            QStringLiteral("insert into tbEmergency (code, sMessage, sProperty, sPageGroup) values (%1)")
                .arg(QLatin1String(row))));
    ASSERT_TRUE(Execute(QStringLiteral("update tbSecurityUser set RefreshTime = 3600")));
    const QString r1 = IdOf(QStringLiteral("R1"));
    const QString r2 = IdOf(QStringLiteral("R2"));
    const QString r3 = IdOf(QStringLiteral("R3"));
    const QString z101 = IdOf(QStringLiteral("Z101"));
    ASSERT_FALSE(r1.isEmpty() || r2.isEmpty() || r3.isEmpty() || z101.isEmpty());

    QString main, dials;
    ASSERT_NO_FATAL_FAILURE(OpenSpeedDials(&main, &dials));

    // R1, the list's first row, then R2 and R3 below it, chosen with the keys (a click below the
    // rows gives the list the keyboard).
    const QSize size = Screen().Size(dials);
    const QPoint belowRows(size.width() / 2, size.height() * 9 / 10);
    const int first = ChooseRow(dials, belowRows, QStringLiteral("Home"), [](int y) { return y >= 0; });
    ASSERT_GE(first, 0) << "Home chose no row of the speed dials";
    const int second = ChooseRow(
        dials, {}, QStringLiteral("Down"), [first](int y) { return y > first; }, 1);
    ASSERT_GT(second, first) << "Down did not choose the second speed dial";
    const int pitch = second - first;
    const int third = ChooseRow(
        dials, {}, QStringLiteral("Down"), [&](int y) { return std::abs(y - (second + pitch)) <= 1; }, 1);
    ASSERT_LE(std::abs(third - (second + pitch)), 1) << "Down did not choose the third speed dial";
    Note(QStringLiteral("R1 at %1, rows %2 apart").arg(first).arg(pitch));

    // R3's message typed over.
    FromListToMessage();
    if (!FocusedBoxHolds(QStringLiteral("Smoke in room 3"), "R3"))
        return;
    Screen().Type(QStringLiteral("Smoke in room 3 cleared"));

    // Another station holds the speed dials, and has given Z101 the code A101, which lists it
    // above R1; the Update waits for it.
    auto otherStation =
        BeginTransaction({QStringLiteral("lock table tbEmergency in access exclusive mode"),
                          QStringLiteral("update tbEmergency set code = 'A101' where code = 'Z101'")});
    ASSERT_TRUE(otherStation->Started());
    Screen().Key(QStringLiteral("alt+u"));
    ASSERT_TRUE(Poll([&] { return SomeoneWaitsForALock(); }, kWaitMs)) << "the Update did not wait";

    // During the wait, R1 clicked where the list shows it (the windows on the screen taken first).
    const QStringList before = WindowsShowing({main, dials});
    Screen().Click({Screen().Middle(dials).x(), first + pitch / 2});
    Note(QStringLiteral("clicked R1"));

    // The other station's save: the Update is stored, the list read again (A101, R1, R2, R3), and
    // the row clicked, R1, is chosen where it stands now, the second row; not A101, which came to
    // the place clicked, nor R3, the row saved (no row stood at the second place before but R2).
    ASSERT_TRUE(otherStation->Commit());
    EXPECT_FALSE(
        WaitForRows(QStringLiteral(
                        "select id from tbEmergency where id = %1 and sMessage = 'Smoke in room 3 cleared'")
                        .arg(r3),
                    QStringLiteral("R3's Update"))
            .isEmpty());
    EXPECT_TRUE(Poll([&] { return std::abs(HighlightedRow() - second) <= 1; }, kWaitMs))
        << "the row chosen after the reload is at " << HighlightedRow() << ", R1 at " << second;
    EXPECT_EQ(NewWindow(before, Screen().Windows()), QString()) << "a box came for the click";

    // The boxes show R1; the next Update changes R1, and no other row.
    ASSERT_TRUE(Screen().Activate(dials));
    FromListToMessage();
    FocusedBoxHolds(QStringLiteral("Smoke in room 1"), "R1");
    Screen().Type(QStringLiteral("Evacuate floor 1"));
    Screen().Key(QStringLiteral("alt+u"));
    EXPECT_FALSE(WaitForRows(QStringLiteral("select id from tbEmergency where sMessage = 'Evacuate floor 1'"),
                             QStringLiteral("the next Update"))
                     .isEmpty());
    EXPECT_EQ(
        Rows(QStringLiteral("select id, code, sMessage from tbEmergency order by code")),
        (QStringList{z101 + QStringLiteral("|A101|Lift 1 stuck"), r1 + QStringLiteral("|R1|Evacuate floor 1"),
                     r2 + QStringLiteral("|R2|Smoke in room 2"),
                     r3 + QStringLiteral("|R3|Smoke in room 3 cleared")}));
    ExpectClientRunning("at the end");
}

// A row clicked where the "Saving: waiting ..." note stands (the middle of the speed dials' window)
// while the window's Update waits for another station: the note takes no click, so the row under it
// is the one chosen once the Update is saved and the list read again, and no box comes.
TEST_F(HeldClickAtDesktop, ARowClickedWhereTheWaitNoteStandsIsTheRowChosen)
{
    SetClientSetting(QStringLiteral("General"), QStringLiteral("LockWaitSeconds"), QStringLiteral("600"), 1);
    // Forty speed dials, R01 ... R40, so that rows lie under the middle of the window.
    ASSERT_TRUE(Execute(QStringLiteral("delete from tbEmergency")));
    for (int i = 1; i <= 40; ++i)
        ASSERT_TRUE(Execute(QStringLiteral("insert into tbEmergency (code, sMessage, sProperty, sPageGroup) "
                                           "values ('R%1', 'Smoke in room %2', '*', '_HT Housekeeping')")
                                .arg(i, 2, 10, QLatin1Char('0'))
                                .arg(i)));
    ASSERT_TRUE(Execute(QStringLiteral("update tbSecurityUser set RefreshTime = 3600")));

    QString main, dials;
    ASSERT_NO_FATAL_FAILURE(OpenSpeedDials(&main, &dials));

    // R01 with Home, R02 with Down: the rows' pitch; R02's message typed over.
    const QSize size = Screen().Size(dials);
    const int first = ChooseRow(dials, {size.width() / 2, size.height() * 9 / 10}, QStringLiteral("Home"),
                                [](int y) { return y >= 0; });
    ASSERT_GE(first, 0) << "Home chose no row of the speed dials";
    const int second = ChooseRow(
        dials, {}, QStringLiteral("Down"), [first](int y) { return y > first; }, 1);
    ASSERT_GT(second, first) << "Down did not choose the second speed dial";
    const int pitch = second - first;
    FromListToMessage();
    if (!FocusedBoxHolds(QStringLiteral("Smoke in room 2"), "R02"))
        return;
    Screen().Type(QStringLiteral("Smoke in room 2 cleared"));

    // The row at the window's middle, where the note comes: its code from its place in the list.
    const QPoint middle = Screen().Middle(dials);
    const int underNote = (middle.y() - first) / pitch; // 0: R01
    ASSERT_GT(underNote, 1) << "no row of the list lies under the window's middle";
    ASSERT_LT(underNote, 40);
    const QString code = QStringLiteral("R%1").arg(underNote + 1, 2, 10, QLatin1Char('0'));
    const QRect around(middle - QPoint(60, 6), QSize(120, 12));
    const QImage beforeNote = Screen().Screen().copy(around);

    auto otherStation = BeginTransaction({QStringLiteral("lock table tbEmergency in access exclusive mode")});
    ASSERT_TRUE(otherStation->Started());
    Screen().Key(QStringLiteral("alt+u"));
    ASSERT_TRUE(Poll([&] { return SomeoneWaitsForALock(); }, kWaitMs)) << "the Update did not wait";
    // The note stands over the middle of the window (what is shown there changed).
    ASSERT_TRUE(Poll([&] { return Screen().Screen().copy(around) != beforeNote; }, kWaitMs))
        << "no wait note came over the middle of the window";
    const QStringList before = WindowsShowing({main, dials});
    Screen().Click({middle.x(), first + underNote * pitch + pitch / 2});
    Note(QStringLiteral("clicked %1 under the note").arg(code));

    ASSERT_TRUE(otherStation->Commit());
    EXPECT_FALSE(WaitForRows(QStringLiteral("select id from tbEmergency where code = 'R02' and "
                                            "sMessage = 'Smoke in room 2 cleared'"),
                             QStringLiteral("R02's Update"))
                     .isEmpty());
    EXPECT_TRUE(Poll([&] { return std::abs(HighlightedRow() - (first + underNote * pitch)) <= 1; }, kWaitMs))
        << "the row chosen after the reload is at " << HighlightedRow() << ", " << code.toStdString() << " at "
        << first + underNote * pitch;
    EXPECT_EQ(NewWindow(before, Screen().Windows()), QString()) << "a box came for the click";
    ASSERT_TRUE(Screen().Activate(dials));
    FromListToMessage();
    FocusedBoxHolds(QStringLiteral("Smoke in room %1").arg(underNote + 1), "the row clicked under the note");
    ExpectClientRunning("at the end");
}

} // namespace e2e_heldclickdesktop
