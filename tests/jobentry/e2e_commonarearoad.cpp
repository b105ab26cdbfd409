// The left pane of both job-entry windows at the keyboard alone: Tab goes from the location option
// chosen through the boxes as they stand on the screen, top to bottom (the guest frame's, or the
// common area's down to its location list, then the schedule's date and time), and on to where the
// job's boxes begin; Shift+Tab comes back the same way. When Send refuses what a box holds, the
// keyboard is in the box refused. On both database roads.
#include "jobentrylinkfixture.h"
#include "listboxkeys.h"

#include "foundation/textutil.h"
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

// A common-area job by keys alone, no location ticked: the option, the security department, the
// requester typed, one item of code 1004.
void CommonAreaItemByKeys(const Hands& op, const QString& requester)
{
    MsgBoxSeam::Clear();
    ASSERT_TRUE(Keyboard::Focus(op.Control<QRadioButton>("optLocation_1")));
    Keyboard::Key(Qt::Key_Space);
    Put(op.Combo("cboChooseDept"), QStringLiteral("sec"), By::Keys);
    Keyboard::Enter();
    Put(op.Box("txtRequest"), requester, By::Keys);
    Keyboard::Enter();
    AddItemByKeys(op, QStringLiteral("1004"));
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
}

// Send (Alt+S) goes out: the window closes and the job of code 1004 is stored for the requester.
void ExpectSentFor(const Hands& op, const QString& requester)
{
    const QString sent = QStringLiteral("select sRoomNo from tbJobMaster where sJobCode = '1004' and sGuestName = ") +
                         Module_Common::SqlText(requester);
    ASSERT_TRUE(Rows(sent).isEmpty());
    QPointer<QWidget> alive = op.w;
    Keyboard::Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return alive.isNull(); })) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(Rows(sent).size(), 1);
    delete alive.data();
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
// Space ticks one and Send goes out. A requester no frame can carry: the requester box. No room
// in a guest room: the room box.
TEST_P(CommonAreaRoad, AfterARefusalTheKeyboardIsInTheBoxRefused)
{
    const Window window = TheCase().window;
    {
        SCOPED_TRACE("common area, no location ticked");
        Hands op = Open(window);
        ASSERT_NO_FATAL_FAILURE(CommonAreaItemByKeys(op, QStringLiteral("Mr Tan")));
        ExpectNoRoomRefusedInto("lstLocation");
        // The first location ticked where the keyboard is; Send goes out.
        MsgBoxSeam::Clear();
        Keyboard::Key(Qt::Key_Home);
        Keyboard::Key(Qt::Key_Space);
        ExpectSentFor(op, QStringLiteral("Mr Tan"));
    }
    {
        // The requester typed holds a character no frame can carry: Send names the box, and the
        // keyboard is there (not back in the location list it was in), so the correction typed
        // changes the requester and nothing else.
        SCOPED_TRACE("common area, requester holding \"|\"");
        Hands op = Open(window);
        ASSERT_NO_FATAL_FAILURE(CommonAreaItemByKeys(op, QStringLiteral("Ms|Lim")));
        ASSERT_TRUE(Keyboard::Focus(op.List("lstLocation")));
        Keyboard::Key(Qt::Key_Home);
        Keyboard::Key(Qt::Key_Space);
        const QString code = op.Combo("cboCode")->currentText();
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        const QStringList told = MsgBoxSeam::ShownTexts();
        ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("holds \"|\", which cannot be sent.")))
            << told.first().toStdString();
        EXPECT_TRUE(TestSupport::WaitFor([] { return Focused() == QLatin1String("txtRequest"); }))
            << "the keyboard is in " << Focused().toStdString();
        Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
        Keyboard::Type(QStringLiteral("Ms Lim"));
        EXPECT_EQ(op.Box("txtRequest")->text(), QStringLiteral("Ms Lim"));
        EXPECT_EQ(op.Combo("cboCode")->currentText(), code);
        EXPECT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
        // Send goes out with the requester corrected.
        MsgBoxSeam::Clear();
        ExpectSentFor(op, QStringLiteral("Ms Lim"));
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
