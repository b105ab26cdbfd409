// The editors' commands at the keyboard: in SMS Divert, Mobile (the paging directory), Assign Room,
// JobInput and AdhocSpeedDial each command button has an access key of its own, the same in English
// and in Chinese, and Alt with it presses the command from the box the person is typing in; Enter
// on a command button that has the keyboard presses it. In the divert window the keys add, update
// and delete what is stored. Both database roads.
#include "chinesecaptions.h"
#include "routingfixture.h"

#include "foundation/widgets/keyroads.h"
#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace e2e_editorkeys {

enum { ColPager = 2 };

class EditorKeys : public OwnedWindowFixture {
protected:
    // The program's own keys, as the start-up installs them.
    KeyRoads::ProgramKeys keys_;
};

// One command of an editor: the page it is on (a tab of SSTab1, -1 for a window without tabs), the
// box the person types in there, the button, and its key.
struct Command {
    int page;
    const char* box;
    const char* button;
    Qt::Key key;
};

// An editor as the menu opens it: with its Print buttons on.
template <class W>
QWidget* Printing()
{
    auto* w = new W();
    w->SetPrintEnabled(true);
    return w;
}

struct EditorCase {
    const char* name;
    std::function<QWidget*()> open;
    std::vector<Command> commands;
};

// Each command pressed by its key from a box of its page: the button is clicked once (what the
// command then does with the empty boxes is the window's own business: its boxes are answered).
TEST_P(EditorKeys, EachCommandAnswersItsOwnKeyInEitherLanguage)
{
    const EditorCase editors[] = {
        {"SMS Divert",
         [] { return new frmDivert(); },
         {{-1, "cboPagerName", "cmdAdd", Qt::Key_A},
          {-1, "cboPagerName", "cmdDelete", Qt::Key_D},
          {-1, "cboDivertPageNumber", "cmdUpdate", Qt::Key_U}}},
        {"Mobile",
         Printing<frmEscalation>,
         {{0, "txtPagerNo", "cmdAdd", Qt::Key_A},
          {0, "txtDescription", "cmdUpdate", Qt::Key_U},
          {0, "txtPagerNo", "cmdDelete", Qt::Key_D},
          {0, "txtPagerNo", "cmdPrint", Qt::Key_P},
          {1, "txtGroupName", "cmdAdd1", Qt::Key_A},
          {1, "txtGroupName", "cmdUpdate1", Qt::Key_U},
          {1, "txtPagingNo", "cmdDelete1", Qt::Key_D},
          {1, "txtGroupName", "cmPrint1", Qt::Key_G},
          {1, "txtGroupName", "Command15", Qt::Key_S}}},
        {"Assign Room",
         Printing<frmAssignRoom>,
         {{0, "txtRAName", "cmdStaffAdd", Qt::Key_A},
          {0, "txtRARemark", "cmdStaffUpdate", Qt::Key_U},
          {0, "txtRAName", "cmdStaffDelete", Qt::Key_D},
          {1, "txtOtherRemark", "cmdAssignRoom", Qt::Key_A},
          {1, "txtOtherRemark", "cmdUnAssign", Qt::Key_U},
          {1, "txtOtherRemark", "cmdUnAssignALL", Qt::Key_L},
          {1, "txtOtherRemark", "cmdPrintAssignment", Qt::Key_P}}},
        {"JobInput",
         [] { return new frmEditJob(); },
         {{-1, "txtCode", "cmdAdd", Qt::Key_A},
          {-1, "txtDesc", "Command1", Qt::Key_U},
          {-1, "txtTimer1", "cmdDelete", Qt::Key_D}}},
        {"AdhocSpeedDial",
         [] { return new frmAdhocSpeedDial(); },
         {{-1, "txtCode", "cmdAdd", Qt::Key_A},
          {-1, "txtMessage", "cmdUpdate", Qt::Key_U},
          {-1, "txtCode", "cmdDelete", Qt::Key_D}}},
    };
    for (const bool chinese : {false, true}) {
        std::unique_ptr<TestCaptions::ChineseWhileAlive> language;
        if (chinese) {
            language = std::make_unique<TestCaptions::ChineseWhileAlive>();
            ASSERT_TRUE(language->loaded);
        }
        for (const EditorCase& e : editors) {
            SCOPED_TRACE(std::string(e.name) + (chinese ? ", in Chinese" : ", in English"));
            std::unique_ptr<QWidget> window(e.open());
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
            for (const Command& c : e.commands) {
                SCOPED_TRACE(c.button);
                if (c.page >= 0) {
                    ASSERT_NE(tabs, nullptr);
                    tabs->setCurrentIndex(c.page);
                }
                auto* button = window->findChild<QPushButton*>(QLatin1String(c.button));
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(QKeySequence::mnemonic(button->text()), QKeySequence(Qt::ALT | c.key))
                    << button->text().toStdString();
                // No other control on show answers the key.
                for (QAbstractButton* other : window->findChildren<QAbstractButton*>())
                    if (other != button && other->isVisible())
                        EXPECT_NE(QKeySequence::mnemonic(other->text()), QKeySequence(Qt::ALT | c.key))
                            << other->objectName().toStdString() << " \"" << other->text().toStdString()
                            << '"';
                QSignalSpy clicked(button, &QAbstractButton::clicked);
                ASSERT_TRUE(Keyboard::Focus(window->findChild<QWidget*>(QLatin1String(c.box))));
                Keyboard::Key(c.key, Qt::AltModifier);
                // (The click follows the button's press shown.)
                EXPECT_TRUE(TestSupport::WaitFor([&clicked] { return clicked.count() == 1; }, 5000))
                    << "Alt+" << QKeySequence(c.key).toString().toStdString() << " pressed nothing";
                MsgBoxSeam::Clear();
            }
        }
    }
}

// In the divert window, typed from the boxes and the list alone: Alt+A adds the divert the boxes
// show, Enter on Add (the keyboard taken there with Tab) adds the next one, Alt+U updates the row
// chosen with the arrows, Alt+D deletes it.
TEST_P(EditorKeys, TheDivertWindowsKeysAddUpdateAndDelete)
{
    Hands<frmDivert> op = Open<frmDivert>();
    const QString stored =
        QStringLiteral("select sPagerNo, sDivertPagerNo from tbPagingGroupDivert order by sPagerNo");
    ASSERT_EQ(Rows(stored), QStringList{QStringLiteral("3104|3105")});

    Keyboard::Retype(op.Combo("cboPagerName"), QStringLiteral("3101"));
    Keyboard::Retype(op.Combo("cboDivertPageName"), QStringLiteral("3103"));
    Keyboard::Key(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return Rows(stored).size() == 2; }, 5000));
    EXPECT_EQ(Rows(stored), (QStringList{QStringLiteral("3101|3103"), QStringLiteral("3104|3105")}));

    Keyboard::Retype(op.Combo("cboPagerName"), QStringLiteral("3102"));
    Keyboard::Retype(op.Combo("cboDivertPageNumber"), QStringLiteral("60-3105"));
    ASSERT_TRUE(Keyboard::Focus(op.Button("cmdAdd")));
    Keyboard::Enter();
    EXPECT_EQ(Rows(stored), (QStringList{QStringLiteral("3101|3103"), QStringLiteral("3102|3105"),
                                         QStringLiteral("3104|3105")}));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();

    // The list, ordered by pager: the third row is 3104's; the arrows choose it.
    QTreeWidget* list = op.List("ListView1");
    ASSERT_TRUE(Keyboard::Focus(list));
    Keyboard::Key(Qt::Key_Home);
    Keyboard::Key(Qt::Key_Down);
    Keyboard::Key(Qt::Key_Down);
    ASSERT_EQ(op.Combo("cboPagerName")->currentText(), QStringLiteral("3104"));
    Keyboard::Retype(op.Combo("cboDivertPageName"), QStringLiteral("3103"));
    Keyboard::Key(Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(
        TestSupport::WaitFor([&] { return Rows(stored).contains(QStringLiteral("3104|3103")); }, 5000))
        << Rows(stored).join(' ').toStdString();

    Keyboard::Key(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(TestSupport::WaitFor([&] { return Rows(stored).size() == 2; }, 5000));
    EXPECT_EQ(Rows(stored), (QStringList{QStringLiteral("3101|3103"), QStringLiteral("3102|3105")}));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
}

// A list that shows every property keeps showing every property after a Delete: the row of a
// property with no other row (Harbour Tower's speed dial, Garden Wing's attendant) chosen at the
// keyboard and deleted with Alt+D leaves the list showing every row still stored, not the deleted
// row's property, whose rows are gone.
TEST_P(EditorKeys, AListShowsWhatIsStoredUnderItsOwnFilterAfterADelete)
{
    const auto chooseAndDelete = [this](QTreeWidget* list, int column, const QString& text, const QString& stored) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_EQ(list->topLevelItemCount(), Rows(stored).size());
        ASSERT_TRUE(Keyboard::Focus(list));
        Keyboard::Key(Qt::Key_Home);
        for (int i = 0; i < list->topLevelItemCount() && list->currentItem()->text(column) != text; ++i)
            Keyboard::Key(Qt::Key_Down);
        ASSERT_EQ(list->currentItem()->text(column), text);
        MsgBoxSeam::Clear();
        const int before = list->topLevelItemCount();
        Keyboard::Key(Qt::Key_D, Qt::AltModifier);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return Rows(stored).size() == before - 1; }))
            << MsgBoxSeam::ShownTexts().join('\n').toStdString();
        EXPECT_EQ(list->topLevelItemCount(), before - 1) << "the list does not show the rows still stored";
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    };
    {
        Hands<frmAdhocSpeedDial> op = Open<frmAdhocSpeedDial>();
        chooseAndDelete(op.List("lstAdhoc"), 4, QStringLiteral("Harbour Tower"),
                        QStringLiteral("select ID from tbEmergency"));
    }
    {
        Hands<frmAssignRoom> op = Open<frmAssignRoom>();
        chooseAndDelete(op.List("lstStaff"), 2, QStringLiteral("Garden Wing"),
                        QStringLiteral("select ID from tbAssignRA"));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, EditorKeys, Roads::Both(), Roads::Name);

} // namespace e2e_editorkeys
