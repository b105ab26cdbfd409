/*
 * Small stateless helpers for key tests, combo boxes, field colours and tree lists. RunnerShown
 * and ShowRunnerAgain work as a pair around a refill: the caller takes the snapshot before
 * clearing the combo and hands it back once the new entries are in. The remaining helpers each
 * stand alone and act directly on the widget passed in.
 */
#include "jobentry/entrywidgets.h"

#include "foundation/errors.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/newjobrules.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace JobEntry {

bool IsEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

ShownRunner RunnerShown(const QComboBox* runners)
{
    // In an editable combo the typed text can differ from the current entry: with "Ann" current
    // and "An" typed, chosen is false.
    const int index = runners->currentIndex();
    return {runners->currentText(), index >= 0 && runners->itemText(index) == runners->currentText()};
}

void ShowRunnerAgain(QComboBox* runners, const ShownRunner& shown)
{
    if (shown.chosen) {
        Module_Common::SelectOrAddListItem(runners, shown.text);
        return;
    }
    // The index goes first, because setting it to -1 also empties the edit text.
    runners->setCurrentIndex(-1);
    runners->setEditText(shown.text);
}

void PaintEntryField(QWidget* box, bool green)
{
    if (!box)
        return;
    QPalette p = box->palette();
    // The normal colour comes from the application's palette, since the box's own may still hold
    // the green.
    p.setColor(QPalette::Base, green ? QColor(0, 255, 0) : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(p);
}

void SortListByColumn(QTreeWidget* list, int column, QWidget* window, const QString& label)
{
    // The list's own direction, flipped by a click on its header.
    const bool descending = Module_ListView::FlipSortDescending(list);
    if (!list || column < 0 || column >= list->columnCount()) {
        Module_Common::ReportError(window, label, false, Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("No such column"));
        return;
    }
    const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->sortItems(column, order); // by text: "10" before "9"
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column, order);
}

void SelectCurrentRow(QTreeWidget* list)
{
    if (QTreeWidgetItem* row = list ? list->currentItem() : nullptr; row && !row->isSelected())
        list->setCurrentItem(row); // selects it as well
}

} // namespace JobEntry
