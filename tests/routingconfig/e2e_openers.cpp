// The openers the main window's menu items call: one instance each, brought forward while it is
// open, made anew after it was closed.
#include "routingfixture.h"

#include <functional>

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"
#include "routingconfig/routingwindows.h"

namespace e2e_openers {

// Walks the table of menu entries and a table of expected values side by side, by index. Each
// window is opened through its entry's function and then looked up through its own accessor, so
// the two have to agree on which instance is current.
class Openers : public RoutingFixture {};

TEST_F(Openers, EachMenuItemShowsOneInstanceOfItsWindow)
{
    // Rows stand in the order MenuEntries returns them, since row i is compared with entry i; open
    // here looks the window up and must not create it.
    struct Expected {
        const char* menu;
        int function;
        const char* title;
        std::function<QWidget*()> open;
    } expected[] = {
        {"mnuMobile", 16, "Escalation Table",
         [] { return static_cast<QWidget*>(RoutingWindows::Escalation()); }},
        {"mnuDivert", 15, "Mobile Divert", [] { return static_cast<QWidget*>(RoutingWindows::Divert()); }},
        {"mnuAdhocSpeedDial", 18, "Adhoc Speed Dial",
         [] { return static_cast<QWidget*>(RoutingWindows::AdhocSpeedDial()); }},
        {"mnuEditJob", 14, "Edit Job", [] { return static_cast<QWidget*>(RoutingWindows::EditJob()); }},
        {"mnuScheduleJob", 22, "Scheduler",
         [] { return static_cast<QWidget*>(RoutingWindows::ScheduleJob()); }},
        {"mnuAssignRoom", 17, "Assign Room",
         [] { return static_cast<QWidget*>(RoutingWindows::AssignRoom()); }},
    };
    int count = 0;
    const RoutingWindows::MenuEntry* entries = RoutingWindows::MenuEntries(&count);
    // Stops the test on any other count, as a seventh entry would index past the six expected
    // rows.
    ASSERT_EQ(count, 6); // the first four as before, then the schedules and the room assignments
    for (int i = 0; i < count; ++i) {
        const Expected& e = expected[i];
        EXPECT_STREQ(entries[i].menuItem, e.menu);
        EXPECT_EQ(entries[i].function, e.function);
        // Null before the first opening shows that no window is left over and that asking creates
        // none.
        EXPECT_EQ(e.open(), nullptr) << e.menu;
        entries[i].open();
        QWidget* first = e.open();
        ASSERT_NE(first, nullptr) << e.menu;
        EXPECT_TRUE(first->isVisible());
        EXPECT_TRUE(first->isWindow());
        EXPECT_EQ(first->windowTitle(), QLatin1String(e.title));
        entries[i].open();
        EXPECT_EQ(e.open(), first) << e.menu;
        first->close();
        // Deletion by deleteLater waits for an event loop, which is not running here, so the
        // posted deletions are delivered by hand before the accessor is asked again; first must
        // not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(e.open(), nullptr) << e.menu;
    }
}

} // namespace e2e_openers
