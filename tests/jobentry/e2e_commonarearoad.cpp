// The left pane of both job-entry windows at the keyboard alone: Tab goes from the location option
// chosen through the boxes as they stand on the screen, top to bottom (the guest frame's, or the
// common area's down to its location list, then the schedule's date and time), and on to where the
// job's boxes begin; Shift+Tab comes back the same way. When Send refuses what a box holds, the
// keyboard is in the box refused. On both database roads.
#include "jobentrylinkfixture.h"
#include "listboxkeys.h"

#include "jobentry/newjobrules.h"

#include <QRadioButton>

#include <algorithm>

namespace e2e_commonarearoad {

using namespace JobEntryTests;
using ListBoxKeys::By;
using ListBoxKeys::Put;

using CommonAreaRoad = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, CommonAreaRoad,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

// The name of what has the keyboard.
QString Focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("nothing");
}

// One item by the item road's keys: the code, Enter; the quantity, Enter; Enter past the other
// details; the runner's first letters, Enter.
void AddItemByKeys(const Hands& op, const QString& code)
{
    EntryLinkFixture::ChooseCode(op, code);
    Keyboard::Type(QStringLiteral("1"));
    Keyboard::Enter();
    Keyboard::Enter();
    Keyboard::Type(QStringLiteral("chl"));
    Keyboard::Enter();
}

// Send (Alt+S) with no room: refused, and the keyboard in the box named.
void ExpectNoRoomRefusedInto(const char* box)
{
    MsgBoxSeam::Clear();
    Keyboard::Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Invalid Room No.")});
    EXPECT_TRUE(TestSupport::WaitFor([box] { return Focused() == QLatin1String(box); }))
        << "the keyboard is in " << Focused().toStdString();
}

// The names the keyboard goes through with Tab (or Shift+Tab) pressed `count` times.
QStringList Walk(bool back, qsizetype count)
{
    QStringList reached;
    for (qsizetype i = 0; i < count; ++i) {
        Keyboard::Key(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        reached << Focused();
    }
    return reached;
}

TEST_P(CommonAreaRoad, TabFollowsTheBoxesAsTheyStandOnTheScreen)
{
    const QStringList guest{QStringLiteral("cboProperty"), QStringLiteral("txtRoomNo"),
                            QStringLiteral("txtExtNo"),    QStringLiteral("txtCustID"),
                            QStringLiteral("txtCustName"), QStringLiteral("txtCIDate"),
                            QStringLiteral("txtCODate"),   QStringLiteral("txtVIP"),
                            QStringLiteral("txtLang"),     QStringLiteral("cmdClear")};
    const QStringList area{QStringLiteral("cboChooseProperty"),   QStringLiteral("cboFloor"),
                           QStringLiteral("txtLocationSelected"), QStringLiteral("cboChooseDept"),
                           QStringLiteral("txtRequest"),          QStringLiteral("cboRequest"),
                           QStringLiteral("lstLocation")};
    const QStringList schedule{QStringLiteral("DTPicker1"), QStringLiteral("DTPicker2")};
    const struct {
        const char* name;
        const char* option;
        bool schedule;
        QStringList boxes; // from the option on, before the item road
    } cases[] = {
        {"guest room", "optLocation_0", false, guest},
        {"common area", "optLocation_1", false, area},
        {"common area, scheduled", "optLocation_1", true, area + schedule},
    };
    const Window window = TheCase().window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hands op = Open(window, c.schedule);
        auto* option = op.Control<QRadioButton>(c.option);
        ASSERT_TRUE(Keyboard::Focus(option));
        Keyboard::Key(Qt::Key_Space);
        ASSERT_TRUE(option->isChecked());
        // On to the code box, where the job's boxes begin, and back.
        const QStringList forward = c.boxes + QStringList{QStringLiteral("cboCode")};
        EXPECT_EQ(Walk(false, forward.size()), forward);
        QStringList back = c.boxes;
        std::reverse(back.begin(), back.end());
        back << QLatin1String(c.option);
        EXPECT_EQ(Walk(true, back.size()), back);
        delete op.w;
    }
}

// Send with what a box holds refused: the keyboard is in that box. No location ticked in a common
// area (the item already listed, the keyboard where the road left it): the location list, where
// Space ticks one and Send goes out. No room in a guest room: the room box.
TEST_P(CommonAreaRoad, AfterARefusalTheKeyboardIsInTheBoxRefused)
{
    const Window window = TheCase().window;
    {
        SCOPED_TRACE("common area, no location ticked");
        MsgBoxSeam::Clear();
        Hands op = Open(window);
        ASSERT_TRUE(Keyboard::Focus(op.Control<QRadioButton>("optLocation_1")));
        Keyboard::Key(Qt::Key_Space);
        Put(op.Combo("cboChooseDept"), QStringLiteral("sec"), By::Keys);
        Keyboard::Enter();
        Put(op.Box("txtRequest"), QStringLiteral("Mr Tan"), By::Keys);
        Keyboard::Enter();
        AddItemByKeys(op, QStringLiteral("1004"));
        ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1)
            << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        ExpectNoRoomRefusedInto("lstLocation");
        // The first location ticked where the keyboard is; Send goes out.
        MsgBoxSeam::Clear();
        Keyboard::Key(Qt::Key_Home);
        Keyboard::Key(Qt::Key_Space);
        const QString sent =
            QStringLiteral("select sRoomNo, sGuestName from tbJobMaster where sJobCode = '1004' "
                           "and sGuestName = 'Mr Tan'");
        ASSERT_TRUE(Rows(sent).isEmpty());
        QPointer<QWidget> alive = op.w;
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return alive.isNull(); }))
            << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(Rows(sent).size(), 1);
        delete alive.data();
    }
    {
        SCOPED_TRACE("guest room, no room");
        MsgBoxSeam::Clear();
        Hands op = Open(window);
        AddItemByKeys(op, QStringLiteral("1001"));
        ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1)
            << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        ExpectNoRoomRefusedInto("txtRoomNo");
        delete op.w;
    }
}

} // namespace e2e_commonarearoad
