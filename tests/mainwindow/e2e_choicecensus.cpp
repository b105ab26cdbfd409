// The census of what a person chooses in a list, over a read made again: every list view of every
// window the program opens (EveryWindow::Openings: the main window's menu table and the windows
// opened otherwise), on every page of its tab boxes, on both roads. In each list that shows two rows
// or more, one row is chosen the way a person does (made current and selected with the keys, and
// ticked where the list ticks), a row whose first column another row shows too (where no two rows
// show the same there, another row is made to show the chosen row's first column); the list is
// then filled again with the same rows in another order, its choice kept over the fill as the
// program's reads made again keep it (Module_Common::ListChoice). Exactly that row must come back
// chosen, by its key, and no other: the rows of a list never share the key their choice is known
// by. The census names every list it looked at, with the kind of key its rows are known by and
// whether its first column repeats, as the test's property "lists".
#include "everywindow.h"
#include "rowkeys.h"

#include "foundation/widgets/listutil.h"

#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>

namespace e2e_choicecensus {

using Roads::Road;
using RowKeys::FirstColumn;
using RowKeys::KeyKind;

// The windows are walked in parts, each of its own process and program (a part is a share of the
// openings, by position), so no part runs long on a busy machine.
constexpr int kParts = 6;

class ChoiceCensus : public EveryWindow::RunningProgram,
                     public ::testing::WithParamInterface<std::tuple<Road, int>> {
protected:
    Road TheRoad() const override { return std::get<0>(GetParam()); }

    static QStringList Texts(const QTreeWidgetItem* row)
    {
        QStringList texts;
        for (int c = 0; c < row->columnCount(); ++c)
            texts << row->text(c);
        return texts;
    }

    // One list: a row chosen, the list filled again, that row alone chosen.
    void Census(const QString& where, QTreeWidget* list)
    {
        const int count = list->topLevelItemCount();
        std::map<QString, int> firsts;
        for (int i = 0; i < count; ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            ++firsts[row->text(FirstColumn(row))];
        }
        QTreeWidgetItem* chosen = list->topLevelItem(count - 1);
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (firsts[row->text(FirstColumn(row))] > 1) {
                chosen = row;
                break;
            }
        }
        const bool repeats = firsts[chosen->text(FirstColumn(chosen))] > 1;
        if (!repeats) {
            // No other row shows its first column: another row is made to show the same there, as
            // rows of one room, one date or one blank do (what the row is stays what it was read as).
            const QSignalBlocker quiet(list);
            QTreeWidgetItem* other = list->topLevelItem(chosen == list->topLevelItem(0) ? 1 : 0);
            other->setText(FirstColumn(other), chosen->text(FirstColumn(chosen)));
        }
        const QStringList shown = Texts(chosen);
        const bool ticks = (chosen->flags() & Qt::ItemIsUserCheckable) != 0;
        {
            const QSignalBlocker quiet(list); // chosen as the keys choose it, the window told nothing
            list->clearSelection();
            for (int i = 0; i < count; ++i)
                if (list->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable)
                    list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
            list->setCurrentItem(chosen);
            chosen->setSelected(true);
            if (ticks)
                chosen->setCheckState(0, Qt::Checked);
        }
        const QString kind = KeyKind(chosen);

        // The same rows read again, last first, the choice kept over the fill.
        const Module_Common::ListChoice choice(list);
        {
            const QSignalBlocker quiet(list);
            QList<QTreeWidgetItem*> rows;
            while (list->topLevelItemCount() > 0)
                rows.prepend(list->takeTopLevelItem(0));
            for (QTreeWidgetItem* row : rows) {
                list->addTopLevelItem(row->clone());
                delete row;
            }
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->flags() & Qt::ItemIsUserCheckable)
                    list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        }
        choice.Restore();

        QList<QStringList> selected;
        QList<QStringList> ticked;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            if (row->isSelected())
                selected << Texts(row);
            if ((row->flags() & Qt::ItemIsUserCheckable) && row->checkState(0) == Qt::Checked)
                ticked << Texts(row);
        }
        EXPECT_EQ(selected, QList<QStringList>{shown})
            << where.toStdString() << ": one row selected, " << selected.size() << " selected after the read";
        if (ticks)
            EXPECT_EQ(ticked, QList<QStringList>{shown})
                << where.toStdString() << ": one row ticked, " << ticked.size() << " ticked after the read";
        lists_ << QStringLiteral("%1: %2%3").arg(where, kind,
                                                 repeats ? QStringLiteral(" (its first column repeats)")
                                                         : QStringLiteral(" (its first column made to repeat)"));
    }

    QStringList lists_;
};

TEST_P(ChoiceCensus, EveryListKeepsTheOneRowChosenByItsKeyOverAReadMadeAgain)
{
    ForEachListShown(std::get<1>(GetParam()), kParts, [this](const EveryWindow::Opening& o, QWidget*, QTreeWidget* list) {
        Census(QStringLiteral("%1, %2").arg(QLatin1String(o.name), list->objectName()), list);
    });
    RecordProperty("lists", lists_.join(QStringLiteral("; ")).toStdString());
    std::printf("lists:\n%s\n", qPrintable(lists_.join(QLatin1Char('\n'))));
}

INSTANTIATE_TEST_SUITE_P(Roads, ChoiceCensus, ::testing::Combine(Roads::Both(), ::testing::Range(0, kParts)),
                         [](const ::testing::TestParamInfo<std::tuple<Road, int>>& info) {
                             return EveryWindow::RoadAndWindowName(std::get<0>(info.param), "Part") +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace e2e_choicecensus
