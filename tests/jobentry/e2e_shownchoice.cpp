// What a job-entry window shows of the job being entered is what Enter and Send do with it: a
// runner lookup that proposes nobody (its call path could not be read, or the room has none)
// leaves no runner chosen, never the list's first runner nor the one shown before, and Enter adds
// nothing until the operator picks one; the code box shows the code of the job chosen, whichever
// road chose it, and of an item Send refused and put back into the entry boxes; a job refused at
// the room check is no choice. Both job-entry windows, by the code box and by the list, on both
// database roads.
#include "jobentrylinkfixture.h"
#include "whileitwaits.h"

#include "jobentry/newjobrules.h"
#include "jobentry/runnerrule.h"

#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

#include <ostream>

namespace e2e_shownchoice {

using namespace JobEntryTests;

// How the job is chosen: its code typed into the code box and Enter, or Enter on its row of the
// list (the tabbed window's first tab, the single list after a search).
enum class Choice { CodeBox, List };

void ChooseJob(const Hands& op, Window window, Choice choice, const QString& code, const QString& description)
{
    if (choice == Choice::CodeBox) {
        EntryLinkFixture::ChooseCode(op, code);
        return;
    }
    if (window == Window::SingleList) {
        op.Retype(op.Box("txtSearch"), description);
        op.Enter(op.Box("txtSearch"));
    }
    QTreeWidget* list = op.List(window == Window::SingleList ? "lstJob" : "ListView1");
    ASSERT_TRUE(Keyboard::Focus(list));
    for (int i = 0; i < list->topLevelItemCount() && list->currentItem(); ++i) {
        if (list->currentItem()->text(3) == description)
            break;
        Keyboard::Key(Qt::Key_Down);
    }
    ASSERT_NE(list->currentItem(), nullptr);
    ASSERT_EQ(list->currentItem()->text(3), description);
    Keyboard::Key(Qt::Key_Return);
}

// The runner room 1104's housekeeping path proposes (the demo's day runner).
const QString kProposed = QStringLiteral("Aisha Rahman || 60-3101;3101");

// ---- no runner proposed --------------------------------------------------------------------

// Why the lookup proposes nobody: its call path cannot be read (the table out of reach), or the
// room has no call path for the job's type.
enum class Nobody { PathUnread, NoPath };

struct NobodyCase {
    const char* name;
    Window window;
    Choice choice;
    Nobody why;
};
void PrintTo(const NobodyCase& c, std::ostream* os) { *os << c.name; }

const NobodyCase kNobody[] = {
    {"TabbedCodeBoxUnread", Window::Tabbed, Choice::CodeBox, Nobody::PathUnread},
    {"TabbedListUnread", Window::Tabbed, Choice::List, Nobody::PathUnread},
    {"SingleListCodeBoxUnread", Window::SingleList, Choice::CodeBox, Nobody::PathUnread},
    {"SingleListListUnread", Window::SingleList, Choice::List, Nobody::PathUnread},
    {"TabbedCodeBoxNoPath", Window::Tabbed, Choice::CodeBox, Nobody::NoPath},
    {"SingleListListNoPath", Window::SingleList, Choice::List, Nobody::NoPath},
};

class NoRunnerProposed : public RoadCaseFixture<NobodyCase> {
protected:
    // Takes the rooms' call paths out of reach of every statement (and brings them back).
    static void PathsAway(bool away)
    {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            away ? QStringLiteral("ALTER TABLE tbRoomEscalationDetail RENAME TO tbRoomEscalationDetailAway")
                 : QStringLiteral("ALTER TABLE tbRoomEscalationDetailAway RENAME TO tbRoomEscalationDetail"),
            err))
            << err.toStdString();
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, NoRunnerProposed, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kNobody)),
                         Roads::NameWithCase<NobodyCase>);

TEST_P(NoRunnerProposed, LeavesNoRunnerChosenAndEnterAddsNothing)
{
    const NobodyCase c = TheCase();
    Hands op = Open(c.window);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    // Chosen once while the path answers: its runner is proposed and shown.
    ChooseJob(op, c.window, c.choice, QStringLiteral("1001"), QStringLiteral("Extra Towels"));
    ASSERT_EQ(op.Combo("cboIndv")->currentText().toStdString(), kProposed.toStdString());

    // Chosen again while the lookup proposes nobody.
    MsgBoxSeam::Clear();
    if (c.why == Nobody::PathUnread) {
        ASSERT_NO_FATAL_FAILURE(PathsAway(true));
    } else {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral("DELETE FROM tbRoomEscalationDetail WHERE sRoom = '1104' AND sJobType = '001'"), err))
            << err.toStdString();
    }
    ChooseJob(op, c.window, c.choice, QStringLiteral("1001"), QStringLiteral("Extra Towels"));
    if (c.why == Nobody::PathUnread)
        ASSERT_NO_FATAL_FAILURE(PathsAway(false));
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told.first().startsWith(c.why == Nobody::PathUnread
                                            ? QStringLiteral("The runner of the job could not be looked up")
                                            : QStringLiteral("No Runner is assigned for this job!")))
        << told.first().toStdString();
    QComboBox* runners = op.Combo("cboIndv");
    EXPECT_EQ(runners->currentIndex(), -1);
    EXPECT_EQ(runners->currentText().toStdString(), "");
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));

    // Quantity, other details, Enter in the runner box: nothing is added, and the box says why.
    MsgBoxSeam::Clear();
    op.AddItem(QStringLiteral("2"), QString());
    EXPECT_EQ(op.List("lstJobItems")->topLevelItemCount(), 0);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{NewJobRules::NoRunnerChosenText(c.window == Window::Tabbed)});

    // The runner the operator picks is the item's.
    MsgBoxSeam::Clear();
    op.Type(runners, QStringLiteral("Aisha"));
    op.Enter(runners);
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1)
        << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(op.Row("lstJobItems", 0).value(0), QStringLiteral("1001"));
    EXPECT_EQ(op.Row("lstJobItems", 0).value(3).toStdString(), "Aisha Rahman || 60-3101 ; 3101");
}

// ---- the code box shows the job chosen -----------------------------------------------------

struct CodeCase {
    const char* name;
    Window window;
    Choice choice; // how the refused item's job is chosen
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

const CodeCase kCodes[] = {
    {"TabbedCodeBox", Window::Tabbed, Choice::CodeBox},
    {"TabbedList", Window::Tabbed, Choice::List},
    {"SingleListCodeBox", Window::SingleList, Choice::CodeBox},
    {"SingleListList", Window::SingleList, Choice::List},
};

using ShownCode = RoadCaseFixture<CodeCase>;

INSTANTIATE_TEST_SUITE_P(Roads, ShownCode, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCodes)),
                         Roads::NameWithCase<CodeCase>);

// Item 1 (1002, its other details holding "|") is refused at Send after item 2 (1003) was
// chosen: it comes back with its own code in the code box, beside its own description.
TEST_P(ShownCode, IsTheCodeOfTheJobChosenAndOfTheItemPutBack)
{
    const CodeCase c = TheCase();
    Hands op = Open(c.window);
    const QString lastJob = Rows(QStringLiteral("select max(nJobID) from tbJobMaster")).value(0);
    QComboBox* codes = op.Combo("cboCode");
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    EntryLinkFixture::ChooseCode(op, QStringLiteral("1003"));
    ASSERT_TRUE(codes->currentText().startsWith(QStringLiteral("1003 || "))) << codes->currentText().toStdString();

    ChooseJob(op, c.window, c.choice, QStringLiteral("1002"), QStringLiteral("Extra Pillows"));
    EXPECT_EQ(codes->currentText().toStdString(), "1002 || Extra Pillows");
    op.AddItem(QStringLiteral("2"), QStringLiteral("soft|fluffy"));
    EntryLinkFixture::ChooseCode(op, QStringLiteral("1003"));
    op.AddItem(QStringLiteral("1"), QString());
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 2) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    ASSERT_TRUE(codes->currentText().startsWith(QStringLiteral("1003 || ")));

    MsgBoxSeam::Clear();
    ClickSend(op);
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("The item is back in the entry boxes")))
        << told.first().toStdString();
    EXPECT_EQ(codes->currentText().toStdString(), "1002 || Extra Pillows");
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Pillows"));
    EXPECT_EQ(op.Box("txtQuantity")->text(), QStringLiteral("2"));

    // Corrected where the cursor is and listed again, the item is the job the boxes show.
    QWidget* others = op.Control<QPlainTextEdit>("txtOthers");
    ASSERT_TRUE(others->hasFocus());
    PutText(others, QStringLiteral("soft"));
    op.Enter(others);
    op.Enter(op.Combo("cboIndv"));
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 2);
    MsgBoxSeam::Clear();
    QPointer<QWidget> window = op.w;
    ClickSend(op);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return window.isNull(); }));
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode, sQty from tbJobMaster where nJobID > ") + lastJob +
                   QStringLiteral(" order by sJobCode")),
              (QStringList{QStringLiteral("1002|2"), QStringLiteral("1003|1")}));
}

// ---- a choice refused at the room check -----------------------------------------------------

using RoomCheck = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, RoomCheck, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

// A job chosen from the list with the room box emptied is refused ("select the room first"): the
// window goes on showing the job chosen before, and Enter adds that job, not the one refused.
TEST_P(RoomCheck, AJobRefusedThereIsNoChoiceAndEnterAddsTheJobShown)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    ChooseJob(op, c.window, Choice::List, QStringLiteral("1001"), QStringLiteral("Extra Towels"));
    ASSERT_EQ(op.Combo("cboIndv")->currentText().toStdString(), kProposed.toStdString());
    op.Retype(op.Box("txtRoomNo"), QString());

    MsgBoxSeam::Clear();
    ChooseJob(op, c.window, Choice::List, QStringLiteral("1002"), QStringLiteral("Extra Pillows"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{JobEntry::RunnerRule::RoomMessage()});
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));
    EXPECT_EQ(op.Combo("cboCode")->currentText().toStdString(), "1001 || Extra Towels");
    EXPECT_EQ(op.Combo("cboIndv")->currentText().toStdString(), kProposed.toStdString());

    MsgBoxSeam::Clear();
    op.AddItem(QStringLiteral("1"), QString());
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(op.Row("lstJobItems", 0).value(0), QStringLiteral("1001"));
    EXPECT_TRUE(op.Row("lstJobItems", 0).value(1).startsWith(QStringLiteral("Extra Towels")))
        << op.Row("lstJobItems", 0).value(1).toStdString();
}

// ---- the runner list filled anew ------------------------------------------------------------

using RunnersRefilled = RoadCaseFixture<WindowCase>;

const WindowCase kTabbedOnly[] = {{"Tabbed", Window::Tabbed}};

INSTANTIATE_TEST_SUITE_P(Roads, RunnersRefilled, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kTabbedOnly)),
                         Roads::NameWithCase<WindowCase>);

// A tab clicked after a job was chosen fills the runner list anew: the runner proposed stays the
// item's, and no runner proposed stays no runner (never the directory's first).
TEST_P(RunnersRefilled, ByATabClickKeepTheRunnerProposedOrNone)
{
    Hands op = Open(Window::Tabbed);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    ChooseJob(op, Window::Tabbed, Choice::CodeBox, QStringLiteral("1001"), QStringLiteral("Extra Towels"));
    QComboBox* runners = op.Combo("cboIndv");
    ASSERT_EQ(runners->currentText().toStdString(), kProposed.toStdString());
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    ASSERT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(runners->currentText().toStdString(), kProposed.toStdString());
    op.AddItem(QStringLiteral("1"), QString());
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(op.Row("lstJobItems", 0).value(3).toStdString(), kProposed.toStdString());

    // No path for the room: nobody proposed, and a tab click chooses nobody either.
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("DELETE FROM tbRoomEscalationDetail WHERE sRoom = '1104' AND sJobType = '001'"), err))
        << err.toStdString();
    ChooseJob(op, Window::Tabbed, Choice::CodeBox, QStringLiteral("1001"), QStringLiteral("Extra Towels"));
    ASSERT_EQ(runners->currentIndex(), -1);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    ASSERT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(runners->currentIndex(), -1);
    EXPECT_EQ(runners->currentText().toStdString(), "");
}

// ---- Send given while a room look-up waits ----------------------------------------------------

using HeldSend = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, HeldSend, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

// Room 1101 looked up and an item listed; the room retyped as 1104, whose look-up waits for
// another station's lock; Alt+S given during the wait, while the window still showed the guest of
// 1101. The look-up fills the guest of 1104 once it ends: the Send was given on what the window no
// longer shows, and is not done; one line says so, the window stays with its item, and no job is
// stored.
TEST_P(HeldSend, AltSGivenWhileTheRoomLookupWaitsIsNotDoneOnceTheLookupFillsTheGuest)
{
    const WindowCase c = TheCase();
    Globals::Workstation.LockWaitSeconds = 60; // the other station lets go once Alt+S is given
    Hands op = Open(c.window);
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1101"));
    const QString guestBefore = op.Box("txtCustName")->text();
    ChooseJob(op, c.window, Choice::CodeBox, QStringLiteral("1001"), QStringLiteral("Extra Towels"));
    op.AddItem(QStringLiteral("1"), QString());
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    const QString jobs = QStringLiteral("select count(*) from tbJobMaster");
    const QStringList jobsBefore = Rows(jobs);
    MsgBoxSeam::Clear();

    const auto other = Roads::HoldAgainstReaders(road_, dbFile_, QStringLiteral("Room"), 120000);
    Roads::WhileItWaits person(*other, [] { Keyboard::Key(Qt::Key_S, Qt::AltModifier); });
    QPointer<QWidget> window = op.w;
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    other->Join();
    ASSERT_TRUE(person.Acted()) << "the look-up never waited";
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));

    ASSERT_FALSE(window.isNull()) << "the window closed: the job was sent";
    EXPECT_NE(op.Box("txtCustName")->text(), guestBefore) << "the look-up filled no other guest";
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join("\n---\n").toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("The command \"Alt+S\" was not done: you gave it while the program waited")))
        << told.first().toStdString();
    EXPECT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);
    EXPECT_EQ(Rows(jobs), jobsBefore);
}

} // namespace e2e_shownchoice
