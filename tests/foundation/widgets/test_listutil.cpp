// List, combo-box and list-view fillers, the row movers and the numeric list-view sort.
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "testsupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

using namespace Module_Common;

namespace test_listutil {

// A record source over rows given in the test; an invalid QVariant is a Null value.
class TableSource : public RecordSource {
public:
    // The source starts on row 0, so it is ready to read without a moveFirst(). Both lists are
    // taken by value and moved in, so the test's own lists stay as they are.
    TableSource(QStringList names, QList<QVariantList> rows)
        : names_(std::move(names)), rows_(std::move(rows))
    {
    }
    int fieldCount() const override { return int(names_.size()); }
    QString fieldName(int field) const override { return names_.value(field); }
    // A row shorter than the list of names reads as Null in its missing fields, because value()
    // gives an invalid QVariant past the end. The row itself is not checked: rows_[pos_] needs
    // eof() to be false first.
    bool isNull(int field) const override { return !rows_[pos_].value(field).isValid(); }
    QString text(int field) const override { return rows_[pos_].value(field).toString(); }
    // A source without rows is at its end from the start (0 >= 0), and stays there after
    // moveFirst().
    bool eof() const override { return pos_ >= rows_.size(); }
    void moveFirst() override { pos_ = 0; }
    void moveNext() override { ++pos_; }
    // Not part of RecordSource: it lets a test put the source on a later row before a fill, to
    // show whether that fill rewinds.
    void moveTo(int row) { pos_ = row; }

private:
    QStringList names_;
    QList<QVariantList> rows_;
    // Runs from 0 to rows_.size(); the last of these values means the end and must not be used to
    // read a row.
    int pos_ = 0;
};

QStringList ListTexts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

QStringList ComboTexts(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

QStringList Column(const QTreeWidget& view, int column)
{
    QStringList out;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        out << view.topLevelItem(i)->text(column);
    return out;
}

QStringList Headers(const QTreeWidget& view)
{
    QStringList out;
    for (int i = 0; i < view.columnCount(); ++i)
        out << view.headerItem()->text(i);
    return out;
}

// The letters come in view order, not in the order of selection, so two selected rows that changed
// places read "CB" where they read "BC" before.
QString Selected(const QTreeWidget& view)
{
    QString out;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        if (view.topLevelItem(i)->isSelected())
            out += view.topLevelItem(i)->text(0);
    return out;
}

class ListUtilTest : public TestSupport::ProgramFolderFixture {};

// ---- RecordsetToList -------------------------------------------------------------------------

struct ListCase {
    const char* name;
    QStringList before;
    bool clear;
    bool addStar;
    // Counted from 0 among the two names the test gives its sources: 1 is sName, while 7 names no
    // field at all.
    qint16 field;
    QList<QVariantList> rows;
    QStringList expected;
};

TEST_F(ListUtilTest, RecordsetToListFillsListAndComboAlike)
{
    // The star depends on there being a record, not on a value being added: an empty set leaves
    // "old" alone, while two records without field 7 still give "*". It goes in just before the
    // values, so after "old" when the list is not cleared.
    const QList<ListCase> cases = {
        {"values trimmed, star first",
         {},
         true,
         true,
         1,
         {{1, " Lobby "}, {2, "Pool"}},
         {"*", "Lobby", "Pool"}},
        {"empty set adds not even the star", {"old"}, false, true, 0, {}, {"old"}},
        {"clear on an empty set still clears", {"old"}, true, true, 0, {}, {}},
        {"star after what the list holds", {"old"}, false, true, 0, {{"A"}}, {"old", "*", "A"}},
        {"null values are skipped", {}, true, false, 0, {{"A"}, {QVariant()}, {"B"}}, {"A", "B"}},
        {"a field that does not exist adds only the star", {}, true, true, 7, {{"A"}, {"B"}}, {"*"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names{"ID", "sName"};
        // The combo gets a source of its own, so its result does not depend on where the list's
        // fill left src1.
        TableSource src1(names, c.rows), src2(names, c.rows);
        // With two records or more the source stands on the second, so a fill that did not rewind
        // would lose one: the first case would give "*", "Pool" without "Lobby".
        src1.moveTo(int(c.rows.size()) > 1 ? 1 : 0); // the fill starts at the first record
        QListWidget list;
        list.addItems(c.before);
        EXPECT_TRUE(RecordsetToList(&list, &src1, c.field, c.clear, c.addStar));
        EXPECT_EQ(ListTexts(list), c.expected);

        QComboBox combo;
        combo.addItems(c.before);
        EXPECT_TRUE(RecordsetToList(&combo, &src2, c.field, c.clear, c.addStar));
        EXPECT_EQ(ComboTexts(combo), c.expected);
    }
}

TEST_F(ListUtilTest, RecordsetToListWithoutRecordSetOnlyClears)
{
    QListWidget list;
    list.addItem("old");
    // The cast picks the Recordset overload, since a bare nullptr would fit a RecordSource pointer
    // as well. No record set counts as success, but the star asked for is not added.
    EXPECT_TRUE(RecordsetToList(&list, static_cast<Recordset*>(nullptr), 0, true, true));
    EXPECT_EQ(list.count(), 0);
}

// ---- RecordsetToListView ---------------------------------------------------------------------

TEST_F(ListUtilTest, RebuiltColumnsAreHeadedByFieldNamesWithTheirWidths)
{
    TableSource src({"ID", "sName"}, {{1, "Anna"}});
    QTreeWidget view;
    // With the last argument true the fill makes the columns itself, so the view needs no column
    // count beforehand. The tests that pass false set the count first.
    ASSERT_TRUE(RecordsetToListView(&view, &src, true, true));
    EXPECT_EQ(Headers(view), (QStringList{"#", "ID", "sName"}));
    // The widths are in twips, 15 to the pixel here: 1200 / 15 = 80 and 1560 / 15 = 104, the pixel
    // widths expected below. 500 does not divide evenly, so the "#" column is compared through
    // TwipsToPixels.
    EXPECT_EQ(ListViewColumnTwips("ID"), 1200);
    EXPECT_EQ(ListViewColumnTwips("sName"), 1560);
    EXPECT_EQ(view.columnWidth(0), TwipsToPixels(500));
    EXPECT_EQ(view.columnWidth(1), 80);
    EXPECT_EQ(view.columnWidth(2), 104);
}

TEST_F(ListUtilTest, ListViewRowsAreNumberedWithTrimmedValuesAndEmptyNulls)
{
    TableSource src({"ID", "sName", "sDept"}, {{1, "  Anna ", QVariant()}, {2, "Ben", "HK"}});
    // Both rows are still expected below: this fill goes back to the first record, whereas the
    // marked fill starts where the source stands.
    src.moveTo(1);
    QTreeWidget view;
    // One column for the row number and one for each of the three fields, so field n lands in
    // column n + 1.
    view.setColumnCount(4);
    ASSERT_TRUE(RecordsetToListView(&view, &src, false, false));
    EXPECT_EQ(Column(view, 0), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(view, 2), (QStringList{"Anna", "Ben"}));
    EXPECT_EQ(Column(view, 3), (QStringList{"", "HK"}));
}

TEST_F(ListUtilTest, EmptyRecordSetEmptiesTheListViewAndGivesFalse)
{
    TableSource src({"ID"}, {});
    QTreeWidget view;
    view.setColumnCount(2);
    // The view owns an item made with it as parent, so nothing here has to delete it.
    new QTreeWidgetItem(&view, QStringList{"1", "old"});
    // False does not by itself mean an error: an empty set gives it too, without a box, and the
    // old row is gone all the same.
    EXPECT_FALSE(RecordsetToListView(&view, &src, true, false));
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());
}

TEST_F(ListUtilTest, FieldBeyondTheDesignColumnsFailsWithABoxAndKeepsWhatWasAdded)
{
    // sExtra would need column 3, but the view ends at column 2. Anna's row is already in the view
    // with its first two fields when the third fails, and the fill stops there, so Ben is never
    // added.
    TableSource src({"ID", "sName", "sExtra"}, {{1, "Anna", "x"}, {2, "Ben", "y"}});
    QTreeWidget view;
    view.setColumnCount(3); // "#", ID, sName: no room for sExtra
    EXPECT_FALSE(RecordsetToListView(&view, &src, true, false));
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->text(2), "Anna");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{"Invalid property value"});
    EXPECT_TRUE(TodaysLog().contains("RecordsetToListView : "));
    // The failure is logged, shown and then cleared by the filler, so the caller learns of it by
    // the return value and finds no error pending.
    EXPECT_FALSE(HasError());
}

TEST_F(ListUtilTest, MissingListViewOrRecordSetFails)
{
    TableSource src({"ID"}, {{1}});
    EXPECT_FALSE(RecordsetToListView(nullptr, &src, true, true));
    QTreeWidget view;
    // The cast chooses between the overloads for a null pointer. Each of the two failing calls
    // shows its own box, hence the two texts expected.
    EXPECT_FALSE(RecordsetToListView(&view, static_cast<RecordSource*>(nullptr), true, true));
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 2);
}

TEST_F(ListUtilTest, MarkedFillStartsWhereTheSetStandsAndMarksFifthFieldOne)
{
    const QStringList names{"a", "b", "c", "d", "active"};
    // The mark is decided by the text of the fifth field after trimming: " 1 " marks its row, but
    // "01" does not, so it is no comparison of numbers. A Null leaves the row plain.
    TableSource src(names, {{"skipped", "", "", "", "1"},
                            {"r1", "", "", "", "1"},
                            {"r2", "", "", "", " 1 "},
                            {"r3", "", "", "", "01"},
                            {"r4", "", "", "", QVariant()}});
    src.moveTo(1);
    QTreeWidget view;
    ASSERT_TRUE(RecordsetToListViewMarked(&view, &src, true, true));
    EXPECT_EQ(Column(view, 1), (QStringList{"r1", "r2", "r3", "r4"}));
    const bool expectedMarks[] = {true, true, false, false};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        QTreeWidgetItem* item = view.topLevelItem(row);
        // The mark covers the columns of the five fields; column 0, the row number, keeps its
        // normal font and colour.
        for (int col = 1; col <= 5; ++col) {
            EXPECT_EQ(item->font(col).bold(), expectedMarks[row]);
            EXPECT_EQ(item->foreground(col).color() == QColor(0, 255, 0), expectedMarks[row]);
        }
        EXPECT_FALSE(item->font(0).bold());
        EXPECT_NE(item->foreground(0).color(), QColor(0, 255, 0));
    }
}

TEST_F(ListUtilTest, MarkedFillNeedsAFifthField)
{
    // The row is added before its fifth field is looked for, so it stays in the view although the
    // fill fails with one box.
    TableSource src({"a", "b"}, {{"x", "y"}});
    QTreeWidget view;
    EXPECT_FALSE(RecordsetToListViewMarked(&view, &src, true, true));
    EXPECT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
}

TEST_F(ListUtilTest, FillersReadTheDatabaseRecordSet)
{
    Recordset rs;
    // The values come in one flat list, cut into records by the number of names: (1, " Anna ") and
    // (2, Null).
    rs.SetData({"ID", "sName"}, {1, " Anna ", 2, QVariant()});
    QTreeWidget view;
    ASSERT_TRUE(RecordsetToListView(&view, &rs, true, true));
    EXPECT_EQ(Column(view, 2), (QStringList{"Anna", ""}));
    QComboBox combo;
    // The Recordset overload reads on from where the set stands. At the end that counts as an
    // empty set: true is returned, but not even the star is added.
    EXPECT_TRUE(RecordsetToList(&combo, &rs, 1, true, true)); // the fill left rs at its end
    EXPECT_EQ(combo.count(), 0);
    // Needed before a second fill from the same Recordset, which does not rewind by itself. The
    // result then has two entries, as the Null name of record 2 is skipped.
    rs.MoveFirst();
    EXPECT_TRUE(RecordsetToList(&combo, &rs, 1, true, true));
    EXPECT_EQ(ComboTexts(combo), (QStringList{"*", "Anna"}));
    EXPECT_TRUE(RecordsetHasField(&rs, "sname"));
    EXPECT_FALSE(RecordsetHasField(&rs, "sNam"));
    EXPECT_FALSE(RecordsetHasField(static_cast<const Recordset*>(nullptr), "ID"));
}

// ---- text and field tests --------------------------------------------------------------------

TEST(ListUtil, HasWideChars)
{
    // The limit lies between 255 and 256: ÿ is code 255 and not wide, 0x0100 is 256 and the first
    // that is. One wide character is enough for the whole text.
    const struct {
        QString text;
        bool wide;
    } cases[] = {
        {"", false},
        {"Plain ASCII", false},
        {QString::fromUtf8("Café Müller ÿ"), false}, // Latin-1, codes up to 255
        {QString::fromUtf8("Room 1203 客房"), true},
        {QString(QChar(0x0100)), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasWideChars(c.text), c.wide) << c.text.toStdString();
}

TEST(ListUtil, RecordsetHasFieldIgnoresCase)
{
    // No rows are needed: the names can be looked up while the source is at its end.
    TableSource src({"ID", "sName"}, {});
    EXPECT_TRUE(RecordsetHasField(&src, "sname"));
    EXPECT_TRUE(RecordsetHasField(&src, "id"));
    EXPECT_FALSE(RecordsetHasField(&src, "CheckOutDate"));
    EXPECT_FALSE(RecordsetHasField(static_cast<const RecordSource*>(nullptr), "ID"));
}

// ---- row movers ------------------------------------------------------------------------------

using Mover = void (*)(QTreeWidget*);

struct MoveCase {
    const char* name;
    Mover move;
    // Also the selection expected after the move, so the letters must be in alphabetical order.
    QString selected; // letters of the selected rows
    QString order;    // letters after the move
    int rows = 4;
};

TEST_F(ListUtilTest, MoversMoveSelectedRowsAsTheListViewDid)
{
    // Several selected rows move one after another. To the top, B goes first (BACD) and then C
    // above it (CBAD), so their order turns round; to the bottom, B goes first (ACDB) and then A
    // (CDBA). One step up keeps their order: BACD, then BCAD. A selected row already at the edge
    // stays where it is.
    const QList<MoveCase> cases = {
        {"to top", MoveSelectedToTop, "BC", "CBAD"},
        {"to top, leading selection stays", MoveSelectedToTop, "AC", "CABD"},
        {"up", MoveSelectedUp, "BC", "BCAD"},
        {"up, first row stays", MoveSelectedUp, "AC", "ACBD"},
        {"down", MoveSelectedDown, "A", "BAC", 3},
        {"down, last row stays", MoveSelectedDown, "C", "ABC", 3},
        {"to bottom", MoveSelectedToBottom, "AB", "CDBA"},
        {"nothing selected", MoveSelectedToBottom, "", "ABCD"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidget view;
        view.setColumnCount(2);
        // In the default single selection, selecting C would deselect B, and the cases with two
        // letters could not be set up.
        view.setSelectionMode(QAbstractItemView::MultiSelection);
        for (int i = 0; i < c.rows; ++i) {
            const QString letter(QChar('A' + i));
            // The item is made inside the view because setSelected() has no effect on an item
            // without one. The small letter in column 1 shows later that a row moved whole, not
            // just its first text.
            auto* item = new QTreeWidgetItem(&view, QStringList{letter, letter.toLower()});
            item->setSelected(c.selected.contains(letter));
        }
        c.move(&view);
        QString order;
        for (int i = 0; i < view.topLevelItemCount(); ++i) {
            order += view.topLevelItem(i)->text(0);
            EXPECT_EQ(view.topLevelItem(i)->text(1), view.topLevelItem(i)->text(0).toLower());
        }
        EXPECT_EQ(order, c.order);
        QString selectedNow = Selected(view);
        // Moving can turn the selected letters round ("CB" after a move to the top), so they are
        // sorted before they are compared with "BC".
        std::sort(selectedNow.begin(), selectedNow.end());
        EXPECT_EQ(selectedNow, c.selected);
    }
}

TEST_F(ListUtilTest, MovedRowCarriesTagKeyAndCheckButNotColour)
{
    QTreeWidget view;
    view.setColumnCount(3);
    view.setSelectionMode(QAbstractItemView::MultiSelection);
    new QTreeWidgetItem(&view, QStringList{"A", "a1", "a2"});
    auto* b = new QTreeWidgetItem(&view, QStringList{"B", "b1", "b2"});
    b->setData(0, Qt::UserRole, 42);
    b->setData(0, ItemKeyRole, "K2");
    b->setFlags(b->flags() | Qt::ItemIsUserCheckable);
    b->setCheckState(0, Qt::Checked);
    b->setForeground(1, QColor(255, 0, 0));
    b->setSelected(true);
    MoveSelectedToTop(&view);
    // The row is fetched from the view again instead of using b: a move does not keep everything
    // the item had, so the row must not be taken for the same object.
    QTreeWidgetItem* moved = view.topLevelItem(0);
    EXPECT_EQ(moved->text(0), "B");
    EXPECT_EQ(moved->text(2), "b2");
    EXPECT_EQ(moved->data(0, Qt::UserRole).toInt(), 42);
    EXPECT_EQ(moved->data(0, ItemKeyRole).toString(), "K2");
    EXPECT_EQ(moved->checkState(0), Qt::Checked);
    EXPECT_NE(moved->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_TRUE(moved->isSelected());
    EXPECT_EQ(view.topLevelItemCount(), 2);
}

// ---- the choice kept over a list filled again ---------------------------------------------------

// The rows of a list whose first field repeats (three call paths of one room, two free rooms with no
// date), as a read gives them: one chosen (clicked, ticked) comes back alone once the list is filled
// again, wherever it stands; a row chosen that the list no longer holds is named as dropped; a list
// the fill did not touch keeps its own choice as it stands.
TEST_F(ListUtilTest, AChoiceComesBackByTheRowsKeyAloneAndADroppedOneIsNamed)
{
    MsgBoxSeam::Enable(true);
    const QStringList names{"Room", "JobType", "ID"};
    const QList<QVariantList> first{{"1101", "001", 1}, {"1101", "002", 2}, {"1101", "003", 3}, {"", "1103", 4},
                                    {"", "1104", 5}};
    const QList<QVariantList> again{{"1101", "003", 3}, {"1101", "002", 2}, {"", "1104", 5}, {"", "1103", 4},
                                    {"1101", "001", 1}};
    QWidget window;
    auto* list = new QTreeWidget(&window);
    auto* other = new QTreeWidget(&window);
    list->setColumnCount(4);
    other->setColumnCount(4);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    other->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // An ASSERT may stand in this lambda because it returns nothing, but a failure leaves only the
    // lambda and the test runs on. The check state is set on each row so that every row has a box
    // to tick.
    const auto fill = [&names](QTreeWidget* view, const QList<QVariantList>& rows) {
        TableSource source(names, rows);
        view->clear();
        ASSERT_TRUE(RecordsetToListView(view, &source, true, false));
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            view->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    };
    // Column 2 is JobType, after the row number and Room. It is followed by "s" for a selected row
    // and "t" for a ticked one, so "002s" is selected but not ticked.
    const auto chosen = [](const QTreeWidget* view) {
        QStringList out;
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = view->topLevelItem(i);
            if (row->isSelected() || row->checkState(0) == Qt::Checked)
                out << row->text(2) + (row->isSelected() ? "s" : "") + (row->checkState(0) == Qt::Checked ? "t" : "");
        }
        return out;
    };
    fill(list, first);
    fill(other, first);
    list->topLevelItem(1)->setSelected(true);   // 1101 002
    // NoUpdate moves the current item without touching the selection, so that the two are set, and
    // later checked, independently.
    list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    list->topLevelItem(3)->setCheckState(0, Qt::Checked); // 1103, no date
    other->topLevelItem(0)->setSelected(true);
    other->topLevelItem(2)->setSelected(true);
    {
        // Must be made before the list is filled, while the chosen rows are still there to be
        // read; Restore() comes after the fill.
        ChoicesKept kept(&window);
        fill(list, again);
        EXPECT_TRUE(kept.Restore().isEmpty());
    }
    EXPECT_EQ(chosen(list), (QStringList{"002s", "1103t"}));
    EXPECT_EQ(list->currentItem() ? list->currentItem()->text(2) : QString(), QStringLiteral("002"));
    EXPECT_EQ(chosen(other), (QStringList{"001s", "003s"})) << "a list not filled again is left as it was";

    // The row chosen gone (another station changed it), the other kept: the one gone is named.
    list->topLevelItem(0)->setSelected(true); // 1101 003 joins 1101 002
    QList<QVariantList> changed = again;
    // Room and JobType stay the same and only the ID goes from 3 to 33, yet the row no longer
    // counts as the chosen one: the whole row is its key. The name given back carries the old ID,
    // 3.
    changed[0] = {"1101", "003", 33};
    {
        ChoicesKept kept(&window);
        fill(list, changed);
        EXPECT_EQ(kept.Restore(), QStringList{"1101 - 003 - 3"});
    }
    EXPECT_EQ(chosen(list), (QStringList{"002s", "1103t"}));
}

// ---- numeric sort ----------------------------------------------------------------------------

class ListSortTest : public ListUtilTest {
protected:
    void TearDown() override
    {
        // SortColumn is shared by the whole module, so a test that left it at 1 would change the
        // column the next one sorts by.
        Module_ListView::SortColumn = 0;
        ListUtilTest::TearDown();
    }
};

TEST_F(ListSortTest, SortsByTheNumberInTheColumn)
{
    // In the third case the numbers beside 10, x, 2 and 1 are 1, 40, 3 and 4; smaller first, that
    // gives 10, 2, 1, x.
    const struct {
        bool descendingFlag;
        qint16 column;
        QString expected;
    } cases[] = {
        {true, 0, "x,1,2,10"},  // smaller first; a text that is no number counts as 0
        {false, 0, "10,2,1,x"}, // larger first
        {true, 1, "10,2,1,x"},  // by sub-item 1, which holds the numbers reversed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        QTreeWidget view;
        view.setColumnCount(2);
        const QStringList texts{"10", "x", "2", "1"};
        const QStringList sub{"1", "40", "3", "4"};
        for (int i = 0; i < texts.size(); ++i)
            new QTreeWidgetItem(&view, QStringList{texts[i], sub[i]});
        view.topLevelItem(2)->setSelected(true);
        // The flag belongs to the view, and each round has a new one that starts with it off. That
        // is why the third case flips again and still sorts smaller first.
        if (c.descendingFlag)
            Module_ListView::FlipSortDescending(&view);
        // Has to be set before the sort, which takes no column of its own.
        Module_ListView::SortColumn = c.column;
        Module_ListView::SortListItems(&view);
        EXPECT_EQ(Column(view, 0).join(','), c.expected);
        EXPECT_EQ(Selected(view), "2");
    }
}

TEST_F(ListSortTest, ItemNumberReadsAtMost31Characters)
{
    QTreeWidget view;
    auto* item = new QTreeWidgetItem(&view, QStringList{" 42 "});
    EXPECT_EQ(Module_ListView::GetListItemNumber(&view, item), 42);
    item->setText(0, "");
    EXPECT_EQ(Module_ListView::GetListItemNumber(&view, item), 0);
    // 30 blanks and the 7 make 31 characters, so the digit is still read; one blank more and only
    // blanks are left, which count as 0.
    item->setText(0, QString(30, ' ') + "7"); // the 31st character is the last one read
    EXPECT_EQ(Module_ListView::GetListItemNumber(&view, item), 7);
    item->setText(0, QString(31, ' ') + "7");
    EXPECT_EQ(Module_ListView::GetListItemNumber(&view, item), 0);
    item->setText(0, "99999999999"); // beyond 32 bits: 0, and no error left behind
    EXPECT_EQ(Module_ListView::GetListItemNumber(&view, item), 0);
    EXPECT_FALSE(HasError());
    EXPECT_EQ(Module_ListView::GetListItemNumber(&view, nullptr), 0);
    EXPECT_EQ(Module_ListView::CompareListItems(item, item, &view), 0);
}

} // namespace test_listutil
