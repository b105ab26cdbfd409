// The housekeeping editors at a station whose main window is up, while another station holds the
// editor's table so that its readers wait too, on both database roads: Enter on a row, the save
// and its reload, and opening the editor keep the window answering, a key typed meanwhile arrives
// after the wait, and no statement runs on the window's thread (editorunderlock.h).
#include "editorunderlock.h"
#include "housekeepingfixture.h"

#include "housekeeping/frmfrontdesk.h"
#include "housekeeping/frmitemcatalogue.h"
#include "housekeeping/frmlostandfound.h"
#include "housekeeping/frmradatabase.h"
#include "housekeeping/frmusagereport.h"
#include "housekeeping/housekeepingwindows.h"

#include <tuple>

namespace e2e_housekeepingunderlock {

using EditorUnderLock::Case;

struct Opener : HousekeepingFixture {
    using HousekeepingFixture::OpenShown;
};

// The window its menu entry opens, once shown.
template <typename W>
std::function<QWidget*()> Shown(void (*open)(), W* (*get)())
{
    return [open, get]() -> QWidget* { return Opener::OpenShown(open, get); };
}

const Case kEditors[] = {
    {"RADatabase", Shown(HousekeepingWindows::OpenRADatabase, HousekeepingWindows::RADatabase), "tbDutyRosterRA",
     "lstRA", "cmdUpdate"},
    {"LinenItems", Shown(HousekeepingWindows::OpenLinenItem, HousekeepingWindows::LinenItem), "tbLinenItem",
     "lstLinen", "cmdUpdate"},
    {"MaterialItems", Shown(HousekeepingWindows::OpenMaterialItem, HousekeepingWindows::MaterialItem),
     "tbMaterialItem", "lstMaterial", "cmdUpdate"},
    {"LostAndFound", Shown(HousekeepingWindows::OpenLostAndFound, HousekeepingWindows::LostAndFound),
     "tbLostAndFound", "lstJobs", ""},
    {"FrontDesk", Shown(HousekeepingWindows::OpenFrontDesk, HousekeepingWindows::FrontDesk), "Room", "LstRoom", ""},
    {"LinenReport", Shown(HousekeepingWindows::OpenLinenReport, HousekeepingWindows::LinenReport), "tbLinen", "",
     "Command1"},
};

class EditorsUnderLock : public HousekeepingFixture,
                         public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        HousekeepingFixture::SetUp();
    }
};

TEST_P(EditorsUnderLock, ARowASaveAndAnOpenKeepTheWindowAnsweringWithNoStatementOnItsThread)
{
    EditorUnderLock::Run(road_, dbFile_, std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Roads, EditorsUnderLock, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kEditors)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_housekeepingunderlock
