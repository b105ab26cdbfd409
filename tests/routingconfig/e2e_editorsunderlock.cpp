// The routing editors at a station whose main window is up, while another station holds the
// editor's table so that its readers wait too, on both database roads: Enter on a row, the save
// and its reload, and opening the editor keep the window answering, a key typed meanwhile arrives
// after the wait, and no statement runs on the window's thread (editorunderlock.h).
#include "editorunderlock.h"
#include "routingfixture.h"

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"

#include <tuple>

namespace e2e_editorsunderlock {

using EditorUnderLock::Case;

template <typename W>
QWidget* Shown()
{
    auto* w = new W();
    w->resize(1100, 640);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

const Case kEditors[] = {
    {"JobCodes", Shown<frmEditJob>, "tbJobInput", "lstJob", "Command1"},
    {"Diverts", Shown<frmDivert>, "tbPagingGroupDivert", "ListView1", "cmdUpdate"},
    {"PagingDirectory", Shown<frmEscalation>, "tbPagingGroup", "lstGroupPage", "cmdUpdate"},
    {"PagingGroups", Shown<frmEscalation>, "tbPagingGroupDetail", "lstPageGroup", "cmdUpdate1"},
    {"AssignRoomStaff", Shown<frmAssignRoom>, "tbAssignRA", "lstStaff", "cmdStaffUpdate"},
    {"SpeedDials", Shown<frmAdhocSpeedDial>, "tbEmergency", "lstAdhoc", "cmdUpdate"},
    {"Schedules", Shown<frmScheduleJob>, "tbPM", "lstSchedule", "cmdUpdate"},
};

class EditorsUnderLock : public RoutingFixture,
                         public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        RoutingFixture::SetUp();
    }
};

TEST_P(EditorsUnderLock, ARowASaveAndAnOpenKeepTheWindowAnsweringWithNoStatementOnItsThread)
{
    EditorUnderLock::Run(road_, dbFile_, std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Roads, EditorsUnderLock, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kEditors)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_editorsunderlock
