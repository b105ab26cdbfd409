// Keys given to the roster's attendant drop-down while the program waits: Down, Down, Enter typed
// into its open list choose, once the wait is over, the entry two below the one marked, as they do
// at any other time; the list does not choose the marked entry as Enter is given (before the
// Downs are done), and nothing is told as typed into a window that closed.
#include "housekeepingfixture.h"

#include "foundation/stationworker.h"
#include "housekeeping/frmroomassignment.h"

#include <QAbstractItemView>
#include <QApplication>

#include <functional>
#include <ostream>
#include <tuple>

namespace e2e_rosterheldkeys {

struct Form {
    const char* name;
    std::function<frmRoomAssignment*()> open;
};
inline void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

const Form kForms[] = {
    {"FirstForm", [] { return new frmRoomAssignment(); }},
    {"SecondForm", [] { return new frmRoomAssignment2(); }},
};

class RosterHeldKeys : public HousekeepingFixture, public ::testing::WithParamInterface<std::tuple<Roads::Road, Form>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        HousekeepingFixture::SetUp();
    }
};

TEST_P(RosterHeldKeys, AKeyboardChoiceInTheOpenAttendantListDuringAWaitChoosesWhatTheKeysMark)
{
    frmRoomAssignment* w = std::get<1>(GetParam()).open();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto* staff = Control<QComboBox>(w, "cboAssignTo");
    ASSERT_GT(staff->count(), 3);
    ASSERT_TRUE(Keyboard::Focus(staff));
    // The list opened with Alt+Down, the first entry marked.
    Keyboard::Key(Qt::Key_Down, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    staff->view()->setCurrentIndex(staff->model()->index(0, 0));
    const QString expected = staff->itemText(2);
    MsgBoxSeam::Clear();
    {
        const Module_Common::HeldInput wait;
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
            Keyboard::Key(key);
        EXPECT_EQ(QApplication::activePopupWidget(), popup) << "the list chose as Enter was given";
    }
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }, 60000));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(staff->currentText().toStdString(), expected.toStdString());
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Roads, RosterHeldKeys, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kForms)),
                         Roads::NameWithCase<Form>);

} // namespace e2e_rosterheldkeys
