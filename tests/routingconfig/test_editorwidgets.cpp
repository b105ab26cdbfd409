// The editors' widget helpers: the combo filler, the header sort, the type-ahead combos and
// the busy pointer.
#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/widgets/editorwidgets.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace EditorWidgets;

namespace {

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

class TypeAhead : public EditorWidgetsTest {
protected:
    void SetUp() override
    {
        EditorWidgetsTest::SetUp();
        for (QComboBox* c : {&names_, &numbers_}) {
            group_.Add(c);
            c->show();
        }
        names_.addItems({QStringLiteral("AB12"), QStringLiteral("ab3"), QStringLiteral("C7")});
        numbers_.addItems({QStringLiteral("60-1"), QStringLiteral("60-2"), QStringLiteral("70-1")});
        names_.setCurrentIndex(-1);
        numbers_.setCurrentIndex(-1);
    }
    QComboBox names_;
    QComboBox numbers_;
    TypeAheadCombos group_;
};

TEST_F(TypeAhead, TypingCompletesTheFirstEntryAndHighlightsTheRest)
{
    QSignalSpy chosen(&group_, &TypeAheadCombos::entryChosen);
    QLineEdit* edit = names_.lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(names_.currentIndex(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("AB12"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(group_.RememberedIndex(), 0);
    EXPECT_EQ(chosen.count(), 2);

    // A character no entry continues is lost; Delete does nothing.
    QTest::keyClick(edit, Qt::Key_Z);
    EXPECT_EQ(edit->text(), QStringLiteral("AB12"));
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("AB12"));

    QTest::keyClick(edit, Qt::Key_3); // "ab3"
    EXPECT_EQ(names_.currentIndex(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("ab3"));
}

TEST_F(TypeAhead, BackspaceAfterTheFirstCharacterChoosesTheFirstEntry)
{
    QLineEdit* edit = names_.lineEdit();
    QTest::keyClicks(edit, QStringLiteral("c"));
    EXPECT_EQ(names_.currentIndex(), 2);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(names_.currentIndex(), 0);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("AB12"));
    // With the caret at the start, Backspace does nothing.
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(names_.currentIndex(), 0);
}

TEST_F(TypeAhead, EnterChoosesTheRememberedPositionInThisCombo)
{
    qRegisterMetaType<QComboBox*>();
    QSignalSpy chosen(&group_, &TypeAheadCombos::entryChosen);
    QTest::keyClicks(names_.lineEdit(), QStringLiteral("c")); // position 2
    chosen.clear();
    QTest::keyClick(numbers_.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(numbers_.currentIndex(), 2);
    EXPECT_EQ(numbers_.currentText(), QStringLiteral("70-1"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<QComboBox*>(), &numbers_);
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

} // namespace
