// The messaging pickers and the duty-manager log at a station whose main window is up, while
// another station holds their table so that its readers wait too, on both database roads: Enter on
// a row, a search, and opening the window keep the window answering, a key typed meanwhile
// arrives after the wait, and no statement runs on the window's thread (editorunderlock.h).
#include "editorunderlock.h"
#include "messagingfixture.h"

#include "messaging/frmcodetemplate.h"
#include "messaging/frmdm.h"
#include "messaging/frmdmtemplate.h"
#include "messaging/messagingwindows.h"

#include <tuple>

namespace e2e_messagingunderlock {

using EditorUnderLock::Case;

QWidget* Exposed(QWidget* w)
{
    EXPECT_NE(w, nullptr);
    if (w)
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
}

QWidget* CodePicker()
{
    auto* w = new frmCodeTemplate(QStringLiteral("Harbour Tower"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return Exposed(w);
}

QWidget* DMCodePicker()
{
    return Exposed(MessagingWindows::OpenDMTemplate(nullptr, [] { return QString(); }, [](const QString&) {}));
}

QWidget* DMEnquiry() { return Exposed(MessagingWindows::OpenDMEnquiry()); }

const Case kWindows[] = {
    {"SpeedDialCodePicker", CodePicker, "tbEmergency", "lstJob", "Command1"},
    {"DMCodePicker", DMCodePicker, "tbDMCode", "lstJob", "Command1"},
    {"DMLogEnquiry", DMEnquiry, "tbDMLog", "", "cmdSearch"},
};

class WindowsUnderLock : public MessagingFixture,
                         public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        MessagingFixture::SetUp();
    }
};

TEST_P(WindowsUnderLock, ARowASearchAndAnOpenKeepTheWindowAnsweringWithNoStatementOnItsThread)
{
    EditorUnderLock::Run(road_, dbFile_, std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Roads, WindowsUnderLock, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kWindows)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_messagingunderlock
