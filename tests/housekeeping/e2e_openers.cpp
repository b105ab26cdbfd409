// The openers of the menu entries: each shows one instance and brings it forward when it is
// open; the roster entry follows the LoadRoomAssignment setting.
#include "housekeepingfixture.h"

#include "housekeeping/frmroomassignment.h"
#include "housekeeping/housekeepingwindows.h"

namespace e2e_openers {

// Adds nothing to the base; it gives the tests a suite name of their own, which the instantiation
// for both roads needs.
class Openers : public HousekeepingRoadFixture {};

TEST_P(Openers, EachEntryShowsItsOneWindow)
{
    // In the same order as MenuEntries, since the two are compared by index. A new menu entry
    // needs its row here at the same place.
    const struct {
        const char* entry;
        const char* window;
        const char* title;
    } expected[] = {{"mnuRAAssignment", "frmRoomAssignment", "Room Assignment"},
                    {"mnuRAdatabase", "frmRADatabase", "RA Database"},
                    {"mnuLinenItem", "frmLinenItem", "Linen Item"},
                    {"mnuLinenReport", "frmLinenReport", "Linen"},
                    {"mnuMaterialItem", "frmMaterialItem", "Material Item"},
                    {"mnuMaterialReport", "frmMaterialReport", "Material Report"},
                    {"mnuLostAndFound", "frmLostAndFound", "Lost And Found"}};
    int count = 0;
    const HousekeepingWindows::MenuEntry* entries = HousekeepingWindows::MenuEntries(&count);
    // Must be an ASSERT: the loop runs to count and reads expected with the same index, so a
    // longer menu would read past the table.
    ASSERT_EQ(count, int(std::size(expected)));
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(entries[i].menuItem, expected[i].entry);
        entries[i].open();
        // The second call must bring the open window forward instead of making another.
        entries[i].open();
        QList<QWidget*> shown;
        // Searches all top-level windows by object name, so a second instance is found even if the
        // opener no longer knows of it. Hidden ones do not count.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(expected[i].window))
                shown << w;
        // Ends the test on an empty list too, before at(0) is read.
        ASSERT_EQ(shown.size(), 1) << expected[i].window;
        EXPECT_EQ(shown.at(0)->windowTitle(), QLatin1String(expected[i].title));
    }
}

TEST_P(Openers, TheRosterEntryFollowsTheSetting)
{
    Globals::Workstation.LoadRoomAssignment = QStringLiteral("0");
    HousekeepingWindows::OpenRoomAssignment();
    ASSERT_NE(HousekeepingWindows::RoomAssignment(), nullptr);
    EXPECT_EQ(HousekeepingWindows::RoomAssignment()->objectName(), QStringLiteral("frmRoomAssignment2"));
    // The setting changes while the first roster window is still open, so the opener has to read
    // it at each call and not simply return the window it has.
    Globals::Workstation.LoadRoomAssignment = QStringLiteral("1");
    HousekeepingWindows::OpenRoomAssignment();
    EXPECT_EQ(HousekeepingWindows::RoomAssignment()->objectName(), QStringLiteral("frmRoomAssignment"));
}

INSTANTIATE_TEST_SUITE_P(Roads, Openers, Roads::Both(), Roads::Name);

} // namespace e2e_openers
