// The watch of what a window shows, which holds a command given during a wait to what its window
// showed: every role a list's cells show, the rows it hides, a checkable group, a label's picture,
// the row chosen; two different states never weigh the same, and a list filled again with the very
// rows it showed is no change. A long list is known by its model's own changes and never read.
#include "foundation/stationworker.h"
#include "foundation/widgets/heldcommands.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace test_shownwatch {

QPixmap Picture(Qt::GlobalColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return p;
}

// A window with a short list (three rows of two fields, the first chosen), a checkable group, a
// label with a picture and two with words.
struct Window {
    QWidget window;
    QStandardItemModel model{0, 2};
    QTableView* list = new QTableView(&window);
    QGroupBox* group = new QGroupBox(QStringLiteral("Only mine"), &window);
    QLabel* picture = new QLabel(&window);
    QLabel* first = new QLabel(QStringLiteral("a"), &window);
    QLabel* second = new QLabel(QStringLiteral("b"), &window);

    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(group);
        layout->addWidget(picture);
        layout->addWidget(first);
        layout->addWidget(second);
        group->setCheckable(true);
        group->setChecked(true);
        picture->setPixmap(Picture(Qt::red));
        Fill({{"1001", "a"}, {"1002", "b"}, {"1003", "c"}});
        list->setModel(&model);
        list->setCurrentIndex(model.index(0, 0));
        window.show();
    }
    void Fill(const QList<QStringList>& rows)
    {
        model.removeRows(0, model.rowCount());
        for (const QStringList& texts : rows) {
            QList<QStandardItem*> items;
            for (const QString& text : texts)
                items << new QStandardItem(text);
            model.appendRow(items);
        }
    }
    QStandardItem* Cell(int row, int column) { return model.item(row, column); }
};

struct Case {
    const char* name;
    std::function<void(Window&)> change;
    bool changed;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"TheTextOfAField", [](Window& w) { w.Cell(1, 1)->setText(QStringLiteral("B")); }, true},
    {"ATick", [](Window& w) { w.Cell(1, 1)->setCheckState(Qt::Checked); }, true},
    {"AnIcon", [](Window& w) { w.Cell(1, 0)->setIcon(QIcon(Picture(Qt::blue))); }, true},
    {"TheColourOfARow", [](Window& w) { w.Cell(2, 1)->setForeground(QColor(255, 0, 0)); }, true},
    {"TheBackgroundOfARow", [](Window& w) { w.Cell(2, 1)->setBackground(QColor(0, 255, 0)); }, true},
    {"ARowInBold",
     [](Window& w) {
         QFont bold = w.list->font();
         bold.setBold(true);
         w.Cell(2, 0)->setFont(bold);
     },
     true},
    {"ARowHidden", [](Window& w) { w.list->setRowHidden(2, true); }, true},
    {"TheCheckableGroupUnticked", [](Window& w) { w.group->setChecked(false); }, true},
    {"TheLabelsPicture", [](Window& w) { w.picture->setPixmap(Picture(Qt::green)); }, true},
    {"AnotherRowChosen", [](Window& w) { w.list->setCurrentIndex(w.model.index(1, 1)); }, true},
    // Texts that joined with a closing zero would read alike: ("a", "b") and ("a\u6200", "").
    {"TextsThatRunTogether",
     [](Window& w) {
         w.first->setText(QStringLiteral("a") + QChar(0x6200));
         w.second->setText(QString());
     },
     true},
    {"TheVeryRowsFilledAgain_TheSameRowChosen",
     [](Window& w) {
         w.Fill({{"1001", "a"}, {"1002", "b"}, {"1003", "c"}});
         w.list->setCurrentIndex(w.model.index(0, 0));
     },
     false},
    {"TheSamePictureReadAgain", [](Window& w) { w.picture->setPixmap(Picture(Qt::red)); }, false},
    {"AnIconPutBackAsItWas", [](Window& w) {
         w.Cell(1, 0)->setIcon(QIcon(Picture(Qt::blue)));
         w.Cell(1, 0)->setIcon(QIcon());
     },
     false},
};

class ShownWatch : public ::testing::TestWithParam<Case> {};

TEST_P(ShownWatch, AChangeOfWhatTheWindowShowsIsSeenAndNothingElse)
{
    const Case& c = GetParam();
    Window w;
    QApplication::processEvents();
    int changes = 0;
    const auto watch = HeldCommands::WatchShown(&w.window, [&changes] { ++changes; });
    watch->Settle();
    ASSERT_EQ(changes, 0) << "nothing changed yet";
    c.change(w);
    QApplication::processEvents();
    watch->Settle();
    EXPECT_EQ(changes, c.changed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Roles, ShownWatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A model that counts the cells read of it.
class CountedModel : public QAbstractTableModel {
public:
    explicit CountedModel(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (reading)
            ++read;
        if (role != Qt::DisplayRole)
            return {};
        return index.row() == 5 && index.column() == 1 ? changedText : QString::number(index.row());
    }
    void Change(const QString& text)
    {
        changedText = text;
        emit dataChanged(index(5, 0), index(5, 7));
    }
    bool reading = false;
    mutable qint64 read = 0;
    QString changedText = QStringLiteral("5");

private:
    int rows_;
};

// A long list (80,000 rows): the watch reads none of its cells to weigh it, and sees a row its model
// tells changed.
TEST(ShownWatchOfALongList, ReadsNoCellAndSeesTheRowsItsModelTellsChanged)
{
    QWidget window;
    CountedModel model(80000);
    auto* list = new QTableView(&window);
    list->setModel(&model);
    window.show();
    QApplication::processEvents();
    int changes = 0;
    model.reading = true;
    const auto watch = HeldCommands::WatchShown(&window, [&changes] { ++changes; });
    watch->Settle();
    EXPECT_EQ(model.read, 0) << "cells read to weigh the list";
    EXPECT_EQ(changes, 0);
    model.Change(QStringLiteral("five"));
    watch->Settle();
    EXPECT_EQ(model.read, 0) << "cells read to weigh the list";
    EXPECT_EQ(changes, 1);
}

} // namespace test_shownwatch
