// The editors' widget helpers: the combo filler, the header sort, the type-ahead combos and
// the busy pointer.
#include "foundation/widgets/listutil.h"
#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/typeahead.h"
#include "keyboard.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using namespace EditorWidgets;

namespace test_editorwidgets {

class EditorWidgetsTest : public TestSupport::ProgramFolderFixture {};

Module_Common::Recordset Names(const QVector<QVariant>& values)
{
    Module_Common::Recordset rs;
    rs.SetData({QStringLiteral("sGroupName")}, values);
    return rs;
}

// The last two arguments of PortToCombo are "clear the combo first" and "put a star on top". Three
// values with one null give the star and two names, and "old" is gone. The null is left out
// altogether, not added as a blank entry.
TEST_F(EditorWidgetsTest, PortToComboAddsTrimmedValuesSkipsNullsAndStarsOnlyWithRows)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    Module_Common::Recordset rs = Names({QStringLiteral(" _HT "), QVariant(), QStringLiteral("_GW")});
    EXPECT_TRUE(PortToCombo(&combo, rs, 0, true, true));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("*"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("_HT"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("_GW"));

    Module_Common::Recordset empty = Names({});
    // Without clearing, an empty recordset leaves the three entries as they are; with clearing,
    // the next call empties the combo and adds no star either.
    EXPECT_TRUE(PortToCombo(&combo, empty, 0, false, true)); // no row: no star
    EXPECT_EQ(combo.count(), 3);
    EXPECT_TRUE(PortToCombo(&combo, empty, 0, true, true));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(PortToCombo(nullptr, rs, 0, true, true));
}

// The direction belongs to the list, not to the column: a sort by any column flips it. It starts
// as not descending, so the first sort by header gives descending order.
TEST_F(EditorWidgetsTest, HeaderClickFlipsTheListsOwnDirectionAndKeepsTheListSorted)
{
    QTreeWidget list;
    list.setColumnCount(3);
    for (const char* name : {"Ben", "aisha", "Chloe"})
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString(), QLatin1String(name)}));
    AttachHeaderSort(&list);
    list.show();
    QTreeWidget other; // a list of another window: its direction is its own
    other.setColumnCount(1);
    AttachHeaderSort(&other);
    ASSERT_FALSE(Module_ListView::SortDescending(&list));

    auto names = [&] {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(2);
        return out;
    };
    SortByHeader(&list, 2); // false -> true: descending
    EXPECT_TRUE(Module_ListView::SortDescending(&list));
    // The order ignores letter case. Compared by character code, descending order would put
    // "aisha" first, since small letters come after capitals.
    EXPECT_EQ(names(), (QStringList{"Chloe", "Ben", "aisha"}));
    EXPECT_FALSE(list.headerItem()->icon(2).isNull());
    EXPECT_TRUE(list.headerItem()->icon(1).isNull());

    SortByHeader(&other, 0); // changes nothing here
    // Column 1 flips the list to ascending and column 2 flips it back to descending. The sort of
    // the other list must not count, or the direction would end up wrong here. The arrow icon
    // moves along and leaves column 1.
    SortByHeader(&list, 1);
    SortByHeader(&list, 2); // two more flips: descending again
    EXPECT_TRUE(Module_ListView::SortDescending(&list));
    EXPECT_EQ(names(), (QStringList{"Chloe", "Ben", "aisha"}));
    EXPECT_TRUE(list.headerItem()->icon(1).isNull());
    // A row added later takes its place in the order.
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString(), QStringLiteral("Bz")}));
    // Pending events run before the order is read, so a sort that waits for the event loop is done
    // by then.
    QApplication::processEvents();
    EXPECT_EQ(names(), (QStringList{"Chloe", "Bz", "Ben", "aisha"}));
}

// The last row is the telling check. Sorted as text in descending order the rows would be 9, 100,
// 10, which also puts 9 first; as ascending numbers they are 9, 10, 100.
TEST_F(EditorWidgetsTest, NumberSortOrdersTheFirstColumnAsNumbers)
{
    QTreeWidget list;
    list.setColumnCount(2);
    for (const char* n : {"10", "9", "100"})
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{QLatin1String(n), QString()}));
    SortByHeader(&list, 0, HeaderSort::NumberFirstColumn); // the list's direction true: ascending
    EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("9"));
    EXPECT_EQ(list.topLevelItem(2)->text(0), QStringLiteral("100"));
}

// The keys take a person's road: the combo has the focus and every key goes to the focused
// widget (the combo itself, which feeds its line edit past any filter on it).
class TypeAhead : public EditorWidgetsTest {
protected:
    void SetUp() override
    {
        EditorWidgetsTest::SetUp();
        auto* layout = new QVBoxLayout(&window_);
        for (QComboBox* c : {names_, numbers_}) {
            layout->addWidget(c);
            group_.Add(c);
        }
        names_->setObjectName(QStringLiteral("cboNames"));
        numbers_->setObjectName(QStringLiteral("cboNumbers"));
        names_->addItems({QStringLiteral("AB12"), QStringLiteral("ab3"), QStringLiteral("C7")});
        numbers_->addItems({QStringLiteral("60-1"), QStringLiteral("60-2"), QStringLiteral("70-1")});
        // Adding entries to an empty QComboBox selects the first one, so both combos are set back
        // to no choice before a test starts.
        names_->setCurrentIndex(-1);
        numbers_->setCurrentIndex(-1);
        window_.show();
    }
    // The order of these members matters: the window must exist before the combos are made as its
    // children. It also deletes them, and group_, declared last, is destroyed before that happens.
    QWidget window_;
    QComboBox* names_ = new QComboBox(&window_);
    QComboBox* numbers_ = new QComboBox(&window_);
    TypeAheadCombos group_;
};

// The signal count follows the keys one by one. For "ab3", "a" and "b" both choose AB12 and "3"
// chooses ab3, which makes 3; a Backspace then leaves "ab" as the typed text, which chooses AB12
// again with "12" highlighted, the fourth signal.
TEST_F(TypeAhead, KeysAtTheFocusedComboCompleteTheFirstEntryAndHighlightTheRest)
{
    const struct {
        const char* name;
        std::vector<Keyboard::Stroke> keys;
        int index;            // the chosen entry
        const char* text;     // the combo's text
        const char* selected; // its highlighted rest
        int chosen;           // entryChosen signals
    } cases[] = {
        {"each matching key chooses", {{"ab"}}, 0, "AB12", "12", 2},
        {"a character no entry continues stays as typed, choosing nothing", {{"abz"}}, -1, "abz", "", 2},
        {"Delete does nothing", {{"ab"}, {nullptr, Qt::Key_Delete}}, 0, "AB12", "12", 2},
        {"the next character picks the next entry", {{"ab3"}}, 1, "ab3", "", 3},
        {"no entry begins so: the character stays, nothing chosen", {{"x"}}, -1, "x", "", 0},
        {"Backspace to an empty combo chooses nothing, not the first entry",
         {{"c"}, {nullptr, Qt::Key_Backspace}},
         -1,
         "",
         "",
         1},
        {"Backspace shortens the typed text once",
         {{"ab3"}, {nullptr, Qt::Key_Backspace}},
         0,
         "AB12",
         "12",
         4},
        {"Backspace at the start does nothing", {{nullptr, Qt::Key_Backspace}}, -1, "", "", 0},
        {"select all, then type over it",
         {{"c"}, {nullptr, Qt::Key_A, Qt::ControlModifier}, {"a"}},
         0,
         "AB12",
         "B12",
         2},
        {"Up is the combo's own: the entry before", {{"c"}, {nullptr, Qt::Key_Up}}, 1, "ab3", "", 2},
    };
    // QSignalSpy stores signal arguments as QVariant, so the pointer type has to be registered
    // before a spy is made.
    qRegisterMetaType<QComboBox*>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        names_->setCurrentIndex(-1);
        // Clearing the index is not enough: after a case such as "abz" it is already -1 while the
        // text is still there, and the next keys would continue that text.
        names_->setEditText(QString());
        ASSERT_TRUE(Keyboard::Focus(names_));
        QSignalSpy chosen(&group_, &TypeAheadCombos::entryChosen);
        Keyboard::Press(c.keys);
        EXPECT_EQ(names_->currentIndex(), c.index);
        EXPECT_EQ(names_->lineEdit()->text(), QLatin1String(c.text));
        EXPECT_EQ(names_->lineEdit()->selectedText(), QLatin1String(c.selected));
        EXPECT_EQ(chosen.count(), c.chosen);
        // Typed text that matches nothing must not be added to the list as a new entry.
        EXPECT_EQ(names_->count(), 3);
    }
}

// Each combo answers for itself: Enter in a combo that shows an entry chooses that entry, once,
// whatever another combo of the set chose last (the pager 3102 typed, the divert 60-3104 typed,
// Enter in the pager box: the pager stays 3102).
TEST_F(TypeAhead, EnterInAComboChoosesTheEntryItShows)
{
    qRegisterMetaType<QComboBox*>();
    const struct {
        const char* name;
        std::function<void()> before; // what the person did first
        bool inNumbers;               // where Enter is pressed: the numbers' combo, else the names' 
        int index;                    // what that combo then chooses
        const char* text;
    } cases[] = {
        {"a name typed, then a number typed in the other combo",
         [this] {
             Keyboard::TypeInto(names_, QStringLiteral("ab3"));
             Keyboard::TypeInto(numbers_, QStringLiteral("70"));
         },
         false, 1, "ab3"},
        {"a number shown by the program, a name typed elsewhere",
         [this] {
             Keyboard::TypeInto(names_, QStringLiteral("c"));
             numbers_->setCurrentIndex(0);
         },
         true, 0, "60-1"},
        {"a text in another letter case is the entry, in its own letters",
         [this] {
             Keyboard::TypeInto(numbers_, QStringLiteral("70"));
             names_->setEditText(QStringLiteral("ab12"));
         },
         false, 0, "AB12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (QComboBox* box : {names_, numbers_}) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        c.before();
        QComboBox* box = c.inNumbers ? numbers_ : names_;
        // The spy starts after the preparation, so the choices made by typing are not counted. In
        // the first case the names' combo is already at entry 1, and Enter must still send one
        // signal for it; a change of index alone would not give that.
        QSignalSpy chosen(&group_, &TypeAheadCombos::entryChosen);
        Keyboard::KeyInto(box, Qt::Key_Return);
        EXPECT_EQ(box->currentIndex(), c.index);
        EXPECT_EQ(box->currentText(), QLatin1String(c.text));
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.at(0).at(0).value<QComboBox*>(), box);
        EXPECT_EQ(chosen.at(0).at(1).toInt(), c.index);
    }
}

// A paste, a cut or a drop in a combo goes through the type-ahead as keys do: a name pasted over
// a chosen entry is that name (in any letter case), an emptied combo chooses nobody.
TEST_F(TypeAhead, PasteAndCutGoThroughTheTypeAhead)
{
    qRegisterMetaType<QComboBox*>();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const struct {
        const char* name;
        const char* clip;
        std::vector<Keyboard::Stroke> keys;
        int index;
        const char* text;
    } cases[] = {
        {"a name pasted over the chosen one", "C7", {{"ab"}, {nullptr, Qt::Key_A, Qt::ControlModifier}, {nullptr, Qt::Key_V, Qt::ControlModifier}}, 2, "C7"},
        {"a name pasted in other letters", "ab12", {{"c"}, {nullptr, Qt::Key_A, Qt::ControlModifier}, {nullptr, Qt::Key_V, Qt::ControlModifier}}, 0, "AB12"},
        {"the start of a name pasted completes", "ab", {{nullptr, Qt::Key_Insert, Qt::ShiftModifier}}, 0, "AB12"},
        {"a text no entry begins with stays, nobody chosen", "zz", {{"c"}, {nullptr, Qt::Key_A, Qt::ControlModifier}, {nullptr, Qt::Key_V, Qt::ControlModifier}}, -1, "zz"},
        {"all cut: nobody", "", {{"c"}, {nullptr, Qt::Key_A, Qt::ControlModifier}, {nullptr, Qt::Key_X, Qt::ControlModifier}}, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        names_->setCurrentIndex(-1);
        names_->setEditText(QString());
        // The clipboard belongs to the whole application, so each case sets its own text first and
        // the test clears it at the end.
        clipboard->setText(QString::fromLatin1(c.clip));
        ASSERT_TRUE(Keyboard::Focus(names_));
        Keyboard::Press(c.keys);
        EXPECT_EQ(names_->currentIndex(), c.index);
        EXPECT_EQ(names_->currentText(), QLatin1String(c.text));
        // Messages are cleared just before Enter, so what follows comes from Enter alone: no box
        // when an entry is chosen, and exactly one, naming the text, when the combo shows "zz" or
        // nothing.
        MsgBoxSeam::Clear();
        Keyboard::Key(Qt::Key_Return);
        if (c.index >= 0)
            EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
        else
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{ListTypeAhead::NobodyChosenText(QLatin1String(c.text))});
    }
    clipboard->clear();
}

TEST_F(TypeAhead, EnterInAComboThatChoosesNothingSaysSoAndChoosesNothing)
{
    qRegisterMetaType<QComboBox*>();
    for (const char* typed : {"abz", ""}) {
        SCOPED_TRACE(typed);
        names_->setCurrentIndex(-1);
        names_->setEditText(QString());
        // The names' combo now holds C7. Enter in the numbers' combo must not fall back on that
        // choice, and the spy, made later, does not count it.
        Keyboard::TypeInto(names_, QStringLiteral("c")); // a position is remembered
        numbers_->setCurrentIndex(-1);
        numbers_->setEditText(QString());
        MsgBoxSeam::Clear();
        QSignalSpy chosen(&group_, &TypeAheadCombos::entryChosen);
        if (*typed)
            Keyboard::TypeInto(numbers_, QString::fromLatin1(typed));
        Keyboard::KeyInto(numbers_, Qt::Key_Return);
        EXPECT_EQ(numbers_->currentIndex(), -1);
        EXPECT_EQ(numbers_->currentText(), QLatin1String(typed));
        EXPECT_EQ(chosen.count(), 0);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{ListTypeAhead::NobodyChosenText(QString::fromLatin1(typed))});
        // Empty and unmatched differ here: "abz" makes RefuseUnmatched return true, while an empty
        // combo passes, although Enter shows the message for both.
        EXPECT_EQ(group_.RefuseUnmatched(&window_), *typed != 0) << "a save is refused on a text no entry is";
    }
}

// Busy pointers nest: the end of the inner one must leave the hourglass of the outer one in place,
// and the normal pointer returns when the outer one ends.
TEST_F(EditorWidgetsTest, BusyCursorShowsTheHourglassWhileItLives)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        {
            BusyCursor inner;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
        }
        // This check stops the test on a null cursor before the next line reads its shape.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace test_editorwidgets
