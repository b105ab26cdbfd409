// The list keys of every list and tree: a key that moves the current row chooses the row it leads
// to, as a click on it does, also when it leads to the current row itself (Ctrl+Home on the first
// row, Down on the last) while only that row's focus frame shows.
#include "foundation/widgets/keyroads.h"
#include "keyboard.h"

#include <QSignalSpy>
#include <QTableWidget>
#include <QTreeWidget>

namespace test_listkeys {

struct Case {
    const char* name;
    int currentRow; // the row with the focus frame, nothing chosen
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

const Case kCases[] = {
    {"Ctrl+Home on the first row", 0, Qt::Key_Home, Qt::ControlModifier},
    {"Home on the first row", 0, Qt::Key_Home, Qt::NoModifier},
    {"Up on the first row", 0, Qt::Key_Up, Qt::NoModifier},
    {"Page Up on the first row", 0, Qt::Key_PageUp, Qt::NoModifier},
    {"Ctrl+End on the last row", 2, Qt::Key_End, Qt::ControlModifier},
    {"Down on the last row", 2, Qt::Key_Down, Qt::NoModifier},
    {"Page Down on the last row", 2, Qt::Key_PageDown, Qt::NoModifier},
};

// A table of rows and a tree of top-level entries, three of each, their keys given.
std::vector<std::unique_ptr<QAbstractItemView>> Views()
{
    std::vector<std::unique_ptr<QAbstractItemView>> views;
    auto table = std::make_unique<QTableWidget>(3, 2);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    views.push_back(std::move(table));
    auto tree = std::make_unique<QTreeWidget>();
    for (const char* entry : {"Job", "Updated", "Escalated"})
        new QTreeWidgetItem(tree.get(), QStringList{QString::fromLatin1(entry)});
    views.push_back(std::move(tree));
    return views;
}

TEST(ListKeys, AKeyLeadingToTheCurrentRowChoosesItAsAClickDoes)
{
    for (const Case& c : kCases) {
        for (auto& view : Views()) {
            SCOPED_TRACE(std::string(c.name) + " of a " + view->metaObject()->className());
            KeyRoads::GiveListKeys(view.get());
            ASSERT_TRUE(Keyboard::Focus(view.get()));
            const QModelIndex current = view->model()->index(c.currentRow, 0);
            view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::Clear);
            ASSERT_FALSE(view->selectionModel()->hasSelection());
            QSignalSpy clicked(view.get(), &QAbstractItemView::clicked);
            Keyboard::Key(c.key, c.modifiers);
            EXPECT_EQ(view->currentIndex().row(), c.currentRow);
            const QModelIndexList rows = view->selectionModel()->selectedRows();
            ASSERT_EQ(rows.size(), 1) << "the key chose no row";
            EXPECT_EQ(rows.first().row(), c.currentRow);
            EXPECT_EQ(clicked.size(), 1);
            // Chosen already: the same key again is no second click.
            Keyboard::Key(c.key, c.modifiers);
            EXPECT_EQ(clicked.size(), 1);
        }
    }
}

} // namespace test_listkeys
