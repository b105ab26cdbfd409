// The operator's keys on both job-entry windows: Enter in the runner list adds an item only for
// a runner the operator picked since the list was last filled (a refill by the department
// filter forgets the pick, and Enter then says so instead of taking whoever stands at the old
// position); Enter on a job code of a list chooses it as a double-click does; and the item
// list shows each item's runner without scrolling. On both database roads.
#include "jobentrylinkfixture.h"

#include "jobentry/newjobrules.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <ostream>
#include <tuple>

namespace e2e_entrykeys {

using namespace JobEntryTests;

void PickProperty(const Hands& op)
{
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    op.Pick(op.Combo("cboProperty"), QStringLiteral("1 - Harbour Tower"));
}

// Code 1001, a quantity and no other details: the cursor is in the runner list.
void UpToTheRunner(const Hands& op)
{
    EntryLinkFixture::ChooseCode(op, QStringLiteral("1001"));
    op.Enter(op.Box("txtQuantity"));
    op.Enter(op.Control<QPlainTextEdit>("txtOthers"));
    ASSERT_TRUE(op.Combo("cboIndv")->hasFocus());
}

struct PickCase {
    const char* name;
    Window window;
    const char* picked;     // typed into the runner list before the filter
    const char* department; // the filter's choice that refills the list
    const char* repicked;   // typed afterwards
    const char* runner;     // whom the item then goes to
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

const PickCase kPickCases[] = {
    // Aisha stood first; Henry Chua stands first in the new list.
    {"TabbedFirstPositionNamesSomeoneElse", Window::Tabbed, "Ai", "Engineering", "Ir",
     "Irfan Yusof || 60-4102 ; 4102"},
    // Irfan stood beyond the end of the new list of one.
    {"TabbedPositionBeyondTheNewList", Window::Tabbed, "Ir", "Concierge", "Na",
     "Nadia Hassan || 60-7101 ; 7101"},
    // The single-list window added an item without a runner.
    {"SingleListNoRunnerPicked", Window::SingleList, "Ai", "Engineering", "He",
     "Henry Chua || 60-4101 ; 4101"},
};

using RunnerPick = RoadCaseFixture<PickCase>;

INSTANTIATE_TEST_SUITE_P(Roads, RunnerPick,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kPickCases)),
                         Roads::NameWithCase<PickCase>);

TEST_P(RunnerPick, EnterAfterTheListWasRefilledAddsNothingUntilARunnerIsPicked)
{
    const PickCase c = TheCase();
    Hands op = Open(c.window);
    PickProperty(op);
    UpToTheRunner(op);
    QComboBox* runners = op.Combo("cboIndv");
    op.Type(runners, QString::fromLatin1(c.picked));
    ASSERT_TRUE(runners->currentText().startsWith(QString::fromLatin1(c.picked)))
        << runners->currentText().toStdString();

    op.Pick(op.Combo("cboFilterDept"), QString::fromLatin1(c.department));
    ASSERT_TRUE(runners->currentText().isEmpty());
    MsgBoxSeam::Clear();
    op.Enter(runners);
    QTreeWidget* items = op.List("lstJobItems");
    EXPECT_EQ(items->topLevelItemCount(), 0) << op.Row("lstJobItems", 0).join(';').toStdString();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{NewJobRules::NoRunnerChosenText(c.window == Window::Tabbed)});
    EXPECT_TRUE(runners->hasFocus());

    // A runner of the new list, picked: the item goes to that runner.
    MsgBoxSeam::Clear();
    op.Type(runners, QString::fromLatin1(c.repicked));
    op.Enter(runners);
    ASSERT_EQ(items->topLevelItemCount(), 1);
    EXPECT_EQ(op.Row("lstJobItems", 0).value(3), QString::fromLatin1(c.runner));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(';').toStdString();
}

// ---- a job code's list, and the item list ----------------------------------------------------

using EntryLists = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, EntryLists,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

TEST_P(EntryLists, EnterOnAJobCodeChoosesItAsADoubleClickDoes)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    PickProperty(op);
    QTreeWidget* list = nullptr;
    if (c.window == Window::SingleList) {
        op.Retype(op.Box("txtSearch"), QStringLiteral("TOWEL"));
        op.Enter(op.Box("txtSearch"));
        list = op.List("lstJob");
    } else {
        list = op.List("ListView1"); // the first tab: housekeeping's codes
    }
    ASSERT_GT(list->topLevelItemCount(), 0);
    // The list takes the keyboard on its first row; the arrows move on to the code (none on
    // the single list, whose search found only it); Enter chooses it.
    ASSERT_TRUE(Keyboard::Focus(list));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        ASSERT_NE(list->currentItem(), nullptr);
        if (list->currentItem()->text(3) == QLatin1String("Extra Towels"))
            break;
        Keyboard::Key(Qt::Key_Down);
    }
    ASSERT_EQ(list->currentItem()->text(3), QStringLiteral("Extra Towels"));
    Keyboard::Key(Qt::Key_Return);
    EXPECT_EQ(op.Control<QPlainTextEdit>("txtItemSelected")->toPlainText(), QStringLiteral("Extra Towels"));
    EXPECT_EQ(op.Combo("cboIndv")->currentText(), QStringLiteral("Aisha Rahman || 60-3101;3101"));
    EXPECT_TRUE(op.Box("txtQuantity")->hasFocus());
}

// The location options as the README gives them ("each arrow chooses the other"): every arrow on
// Guest Room chooses Common Area and takes the keyboard there, and every arrow there chooses Guest
// Room again.
TEST_P(EntryLists, EachArrowOnALocationOptionChoosesTheOther)
{
    QFile readme(QStringLiteral(OLV_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(readme.readAll())
                    .simplified()
                    .contains(QStringLiteral("(Guest Room or Common Area; each arrow chooses the other)")))
        << "the README gives the location options other keys";
    Hands op = Open(TheCase().window);
    auto* guest = op.Control<QRadioButton>("optLocation_0");
    auto* common = op.Control<QRadioButton>("optLocation_1");
    for (const Qt::Key arrow : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        SCOPED_TRACE(arrow);
        ASSERT_TRUE(guest->isChecked());
        ASSERT_TRUE(Keyboard::Focus(guest));
        Keyboard::Key(arrow);
        EXPECT_TRUE(common->isChecked()) << "the arrow did not choose Common Area";
        EXPECT_TRUE(common->hasFocus());
        ASSERT_TRUE(Keyboard::Focus(common));
        Keyboard::Key(arrow);
        EXPECT_TRUE(guest->isChecked()) << "the arrow did not choose Guest Room";
        MsgBoxSeam::Clear();
    }
}

TEST_P(EntryLists, TheItemsRunnerIsShownWithoutScrolling)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    PickProperty(op);
    ASSERT_NO_FATAL_FAILURE(UpToTheRunner(op));
    // Enough items for a vertical scroll bar.
    for (int i = 0; i < 12; ++i) {
        op.Enter(op.Combo("cboIndv"));
        if (i < 11)
            ASSERT_NO_FATAL_FAILURE(UpToTheRunner(op));
    }
    QTreeWidget* items = op.List("lstJobItems");
    ASSERT_EQ(items->topLevelItemCount(), 12);
    ASSERT_LE(op.w->width(), 1366);
    ASSERT_LE(op.w->height(), 768);
    QHeaderView* header = items->header();
    EXPECT_EQ(items->horizontalScrollBar()->value(), 0);
    for (int column : {1, 2, 3, 4})
        EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                  items->viewport()->width())
            << "column " << column << " ends beyond the list's edge";
    EXPECT_GE(header->sectionSize(2), 120); // the description keeps room for a few words
}

} // namespace e2e_entrykeys

namespace e2e_entrykeys {

// ---- what the runner box chooses is what it shows ------------------------------------------

// What the person does in the runner box after a code, a quantity and no details; the item
// then goes to the runner the box shows, or to nobody (Enter says so and adds nothing).
enum class Then { ShownRunner, Nobody };

struct ShownCase {
    const char* name;
    Window window;
    // The keys and clipboard actions, given the box (its entries are the demo's runners).
    void (*act)(QComboBox* runners);
    Then then;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

void CutAll(QComboBox*)
{
    Keyboard::Type(QStringLiteral("c"));
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_X, Qt::ControlModifier);
}

// The last runner's entry pasted over the box's text (as shown, or in small letters).
void PasteLast(QComboBox* runners, bool small)
{
    const QString entry = runners->itemText(runners->count() - 1);
    QGuiApplication::clipboard()->setText(small ? entry.toLower() : entry);
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
}

// Another runner pasted over the one chosen by "c".
void PasteOther(QComboBox* runners)
{
    Keyboard::Type(QStringLiteral("c"));
    PasteLast(runners, false);
}

void PasteSmall(QComboBox* runners) { PasteLast(runners, true); }

// The last runner's entry but its last character, committed by an input method: the box
// completes it.
void InputMethod(QComboBox* runners)
{
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent commit;
    commit.setCommitString(runners->itemText(runners->count() - 1).chopped(1));
    QCoreApplication::sendEvent(Keyboard::Focused(), &commit);
}

const ShownCase kShownCases[] = {
    {"TabbedCutEmpty", Window::Tabbed, CutAll, Then::Nobody},
    {"SingleListCutEmpty", Window::SingleList, CutAll, Then::Nobody},
    {"TabbedPastedOverTheChosen", Window::Tabbed, PasteOther, Then::ShownRunner},
    {"SingleListPastedOverTheChosen", Window::SingleList, PasteOther, Then::ShownRunner},
    {"TabbedPastedInSmallLetters", Window::Tabbed, PasteSmall, Then::ShownRunner},
    {"SingleListPastedInSmallLetters", Window::SingleList, PasteSmall, Then::ShownRunner},
    {"TabbedInputMethod", Window::Tabbed, InputMethod, Then::ShownRunner},
    {"SingleListInputMethod", Window::SingleList, InputMethod, Then::ShownRunner},
};

using RunnerShown = RoadCaseFixture<ShownCase>;

INSTANTIATE_TEST_SUITE_P(Roads, RunnerShown, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kShownCases)),
                         Roads::NameWithCase<ShownCase>);

TEST_P(RunnerShown, EnterAddsTheItemForTheRunnerTheBoxShowsOrNobody)
{
    const ShownCase c = TheCase();
    Hands op = Open(c.window);
    PickProperty(op);
    UpToTheRunner(op);
    QComboBox* runners = op.Combo("cboIndv");
    ASSERT_GT(runners->count(), 1);
    const QString last = runners->itemText(runners->count() - 1);
    c.act(runners);
    MsgBoxSeam::Clear();
    Keyboard::Enter();
    QTreeWidget* items = op.List("lstJobItems");
    if (c.then == Then::Nobody) {
        EXPECT_EQ(items->topLevelItemCount(), 0) << op.Row("lstJobItems", 0).join(';').toStdString();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{NewJobRules::NoRunnerChosenText(c.window == Window::Tabbed)});
    } else {
        ASSERT_EQ(items->topLevelItemCount(), 1) << MsgBoxSeam::ShownTexts().join(';').toStdString();
        EXPECT_EQ(op.Row("lstJobItems", 0).value(3), last.trimmed());
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(';').toStdString();
    }
    QGuiApplication::clipboard()->clear();
}

} // namespace e2e_entrykeys

namespace e2e_entrykeys {

// The requester box holds 50 units of whole characters: 49 letters and a pasted emoji keep the
// 49 letters, never half of the emoji; a Chinese character committed at the limit leaves no trace.
using LimitedBoxes = RoadCaseFixture<WindowCase>;

INSTANTIATE_TEST_SUITE_P(Roads, LimitedBoxes, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kBothWindows)),
                         Roads::NameWithCase<WindowCase>);

TEST_P(LimitedBoxes, TheRequesterKeepsWholeCharacters)
{
    const WindowCase c = TheCase();
    Hands op = Open(c.window);
    QTest::mouseClick(op.Control<QRadioButton>("optLocation_1"), Qt::LeftButton);
    QLineEdit* request = op.Box("txtRequest");
    const QString letters(49, QLatin1Char('r'));
    op.Type(request, letters);
    QGuiApplication::clipboard()->setText(QString::fromUcs4(U"\U0001F600"));
    Keyboard::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(request->text(), letters);
    EXPECT_TRUE(request->text().isValidUtf16());
    QGuiApplication::clipboard()->clear();
    // At the limit, a character an input method commits is refused and leaves no trace: the
    // composition it showed goes with it.
    op.Type(request, QStringLiteral("r"));
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    Keyboard::Compose(QStringLiteral("xiao"));
    Keyboard::Commit(QStringLiteral("\u5c0f"));
    EXPECT_EQ(request->text(), letters + QStringLiteral("r"));
    EXPECT_FALSE(Keyboard::ShowsAComposition(request)) << "the composition stays on show";
    QApplication::setCursorFlashTime(flash);
}

} // namespace e2e_entrykeys
