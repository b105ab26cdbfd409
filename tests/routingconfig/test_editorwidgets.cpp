// The editors' widget helpers: the combo filler, the header sort, the type-ahead combos and
// the busy pointer.
#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/typeahead.h"
#include "keyboard.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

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
    EXPECT_TRUE(PortToCombo(&combo, empty, 0, false, true)); // no row: no star
    EXPECT_EQ(combo.count(), 3);
    EXPECT_TRUE(PortToCombo(&combo, empty, 0, true, true));
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(PortToCombo(nullptr, rs, 0, true, true));
}

TEST_F(EditorWidgetsTest, HeaderClickFlipsTheSharedDirectionAndKeepsTheListSorted)
{
    QTreeWidget list;
    list.setColumnCount(3);
    for (const char* name : {"Ben", "aisha", "Chloe"})
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString(), QLatin1String(name)}));
    AttachHeaderSort(&list);
    list.show();
    ASSERT_FALSE(Globals::Session.SortDescending);

    auto names = [&] {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(2);
        return out;
    };
    SortByHeader(&list, 2); // false -> true: descending
    EXPECT_TRUE(Globals::Session.SortDescending);
    EXPECT_EQ(names(), (QStringList{"Chloe", "Ben", "aisha"}));
    EXPECT_FALSE(list.headerItem()->icon(2).isNull());
    EXPECT_TRUE(list.headerItem()->icon(1).isNull());

    SortByHeader(&list, 1);
    SortByHeader(&list, 2); // two more flips: descending again
    EXPECT_TRUE(Globals::Session.SortDescending);
    EXPECT_TRUE(list.headerItem()->icon(1).isNull());
    // A row added later takes its place in the order.
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{QString(), QString(), QStringLiteral("Bz")}));
    QApplication::processEvents();
    EXPECT_EQ(names(), (QStringList{"Chloe", "Bz", "Ben", "aisha"}));
}

TEST_F(EditorWidgetsTest, NumberSortOrdersTheFirstColumnAsNumbers)
{
    QTreeWidget list;
    list.setColumnCount(2);
    for (const char* n : {"10", "9", "100"})
        list.addTopLevelItem(new QTreeWidgetItem(QStringList{QLatin1String(n), QString()}));
    SortByHeader(&list, 0, HeaderSort::NumberFirstColumn); // SortDescending true: ascending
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
        names_->setCurrentIndex(-1);
        numbers_->setCurrentIndex(-1);
        window_.show();
    }
    QWidget window_;
    QComboBox* names_ = new QComboBox(&window_);
    QComboBox* numbers_ = new QComboBox(&window_);
    TypeAheadCombos group_;
};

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
    qRegisterMetaType<QComboBox*>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        names_->setCurrentIndex(-1);
        names_->setEditText(QString());
        ASSERT_TRUE(Keyboard::Focus(names_));
        QSignalSpy chosen(&group_, &TypeAheadCombos::entryChosen);
        Keyboard::Press(c.keys);
        EXPECT_EQ(names_->currentIndex(), c.index);
        EXPECT_EQ(names_->lineEdit()->text(), QLatin1String(c.text));
        EXPECT_EQ(names_->lineEdit()->selectedText(), QLatin1String(c.selected));
        EXPECT_EQ(chosen.count(), c.chosen);
        if (c.index >= 0)
            EXPECT_EQ(group_.RememberedIndex(), c.index);
        EXPECT_EQ(names_->count(), 3);
    }
}

TEST_F(TypeAhead, EnterChoosesTheRememberedPositionInThisComboOnce)
{
    qRegisterMetaType<QComboBox*>();
    QSignalSpy chosen(&group_, &TypeAheadCombos::entryChosen);
    Keyboard::TypeInto(names_, QStringLiteral("c")); // position 2
    numbers_->setCurrentIndex(0);                    // shows an entry, not chosen by a person
    chosen.clear();
    Keyboard::KeyInto(numbers_, Qt::Key_Return);
    EXPECT_EQ(numbers_->currentIndex(), 2);
    EXPECT_EQ(numbers_->currentText(), QStringLiteral("70-1"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QComboBox*>(), numbers_);
}

TEST_F(TypeAhead, EnterInAComboThatChoosesNothingSaysSoAndChoosesNothing)
{
    qRegisterMetaType<QComboBox*>();
    for (const char* typed : {"abz", ""}) {
        SCOPED_TRACE(typed);
        names_->setCurrentIndex(-1);
        names_->setEditText(QString());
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
        EXPECT_EQ(group_.RefuseUnmatched(&window_), *typed != 0) << "a save is refused on a text no entry is";
    }
}

TEST_F(EditorWidgetsTest, BusyCursorShowsTheHourglassWhileItLives)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor outer;
        {
            BusyCursor inner;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace test_editorwidgets
