/*
 * Keeps job items as rows of a tree widget: columns 1 to 5 hold the texts shown, and data roles on
 * column 0 hold what those texts cannot give back. Add writes a row, Entries reads them all for a
 * save, and the save's outcome comes back as row positions through DropSaved and MarkUnconfirmed.
 * Positions count the rows as they stand now, so a removal shifts all rows after it; job numbers
 * meant for positions from the same save must be marked before saved rows are dropped. Take
 * reverses Add.
 */
#include "jobentry/jobitemlist.h"

#include "foundation/clsmsgfmt.h"
#include "jobentry/newjobrules.h"
#include "serverlink/jobstatements.h"

#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace JobEntry {

namespace {

constexpr int UnconfirmedRole = Qt::UserRole + 10;
// The chosen description and the other details as they were typed, for a row put back.
constexpr int ChosenDescriptionRole = Qt::UserRole + 11;
constexpr int TypedOthersRole = Qt::UserRole + 12;

} // namespace

void JobItemList::Add(const QString& code, const QString& description, const QString& others, const QString& qty,
                      const QString& assignee)
{
    // Passing the list as parent appends the row at the end and makes the list its owner.
    auto* row = new QTreeWidgetItem(list_);
    row->setText(0, QStringLiteral(" "));
    row->setText(1, code);
    // Once joined, the two parts cannot be told apart again, which is why both are also kept under
    // the roles below.
    row->setText(2, NewJobRules::ItemDescription(description, others));
    row->setText(3, qty);
    row->setText(4, assignee);
    row->setText(5, others.trimmed());
    row->setData(0, ChosenDescriptionRole, description);
    row->setData(0, TypedOthersRole, others);
}

void JobItemList::KeepAssigneeInView()
{
    constexpr int kCode = 1, kDescription = 2, kQty = 3, kAssignee = 4;
    // The scroll bar's width comes off whether or not the bar is showing, so a bar that appears
    // later covers nothing.
    const int room =
        list_->width() - 2 * list_->frameWidth() -
        list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_->verticalScrollBar());
    const int others = list_->columnWidth(kCode) + list_->columnWidth(kQty) + list_->columnWidth(kAssignee);
    // With a room of 600 and 250 for the other three columns, the description gets 350, but only
    // if it was wider than that: this method shrinks the column and never widens it.
    const int description = room - others;
    // Never narrower than a few words; a list too narrow for that keeps its widths.
    if (description >= 120 && description < list_->columnWidth(kDescription))
        list_->setColumnWidth(kDescription, description);
}

int JobItemList::Count() const { return list_->topLevelItemCount(); }

QList<JobItemEntry> JobItemList::Entries() const
{
    QList<JobItemEntry> items;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        JobItemEntry item;
        item.code = row->text(1);
        item.description = row->text(2);
        item.catalogueDescription = row->data(0, ChosenDescriptionRole).toString();
        item.qty = row->text(3);
        item.assignee = row->text(4);
        item.others = row->text(5);
        // A row that was never marked has no value under this role, and toInt then gives 0.
        item.unconfirmedJobNo = row->data(0, UnconfirmedRole).toInt();
        items << item;
    }
    return items;
}

void JobItemList::DropSaved(const QList<int>& positions)
{
    QList<int> sorted = positions;
    // Highest position first, so that a removal does not shift the rows still to be removed: 1, 3,
    // 1 becomes 3, 1. The repeat has to go, or the second 1 would delete the row that moved up
    // into its place.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int i : std::as_const(sorted))
        if (i >= 0 && i < list_->topLevelItemCount())
            delete list_->takeTopLevelItem(i);
}

void JobItemList::MarkUnconfirmed(const QList<int>& positions, const QList<qint32>& jobNos)
{
    // The two lists are paired by index and the shorter one ends the loop. A position outside the
    // list gives a null row and is skipped.
    for (int k = 0; k < positions.size() && k < jobNos.size(); ++k)
        if (QTreeWidgetItem* row = list_->topLevelItem(positions.at(k)))
            row->setData(0, UnconfirmedRole, jobNos.at(k));
}

bool JobItemList::DeleteSelected()
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->isSelected()) {
            // takeTopLevelItem hands over ownership, so the row must be deleted here.
            delete list_->takeTopLevelItem(i);
            return true;
        }
    }
    return false;
}

QTreeWidget* JobItemList::ShowRow(int row)
{
    // A row out of range, such as the -1 of FirstUnsendableRow, leaves the selection as it was;
    // the list is returned all the same.
    if (QTreeWidgetItem* item = list_->topLevelItem(row)) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
    return list_;
}

int JobItemList::FirstUnsendableRow(bool* inAssignee) const
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list_->topLevelItem(i);
        for (int column = 1; column <= 5; ++column) {
            // A runner entry's parts as the paging directory stores them are what is sent.
            const QChar uncarried = column == 4 ? JobStatements::FirstUncarriedAssignee(row->text(column))
                                                : MsgFrame::FirstUnsendable(row->text(column));
            // A null character means that nothing was found in this column.
            if (uncarried.isNull())
                continue;
            // Written only when a row is found; on a result of -1 the caller's variable keeps its
            // old value.
            if (inAssignee)
                *inAssignee = column == 4;
            return i;
        }
    }
    return -1;
}

JobItemList::Entered JobItemList::Take(int row)
{
    Entered e;
    QTreeWidgetItem* item = list_->takeTopLevelItem(row);
    // A position outside the list gives an entry with all its texts empty.
    if (!item)
        return e;
    e.code = item->text(1);
    // Read from the roles and not from columns 2 and 5: the joined text of column 2 would bring
    // the other details in twice when the row is added again.
    e.description = item->data(0, ChosenDescriptionRole).toString();
    e.others = item->data(0, TypedOthersRole).toString();
    e.qty = item->text(3);
    e.assignee = item->text(4);
    delete item;
    return e;
}

} // namespace JobEntry
