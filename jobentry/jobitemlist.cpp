#include "jobentry/jobitemlist.h"

#include "jobentry/newjobrules.h"

#include <QTreeWidget>

#include <algorithm>

namespace JobEntry {

namespace {

constexpr int UnconfirmedRole = Qt::UserRole + 10;

} // namespace

void JobItemList::Add(const QString& code, const QString& description, const QString& others, const QString& qty,
                      const QString& assignee)
{
    auto* row = new QTreeWidgetItem(list_);
    row->setText(0, QStringLiteral(" "));
    row->setText(1, code);
    row->setText(2, NewJobRules::ItemDescription(description, others));
    row->setText(3, qty);
    row->setText(4, assignee);
    row->setText(5, others.trimmed());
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
        item.qty = row->text(3);
        item.assignee = row->text(4);
        item.others = row->text(5);
        item.unconfirmedJobNo = row->data(0, UnconfirmedRole).toInt();
        items << item;
    }
    return items;
}

void JobItemList::DropSaved(const QList<int>& positions)
{
    QList<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int i : std::as_const(sorted))
        if (i >= 0 && i < list_->topLevelItemCount())
            delete list_->takeTopLevelItem(i);
}

void JobItemList::MarkUnconfirmed(const QList<int>& positions, const QList<qint32>& jobNos)
{
    for (int k = 0; k < positions.size() && k < jobNos.size(); ++k)
        if (QTreeWidgetItem* row = list_->topLevelItem(positions.at(k)))
            row->setData(0, UnconfirmedRole, jobNos.at(k));
}

bool JobItemList::DeleteSelected()
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->isSelected()) {
            delete list_->takeTopLevelItem(i);
            return true;
        }
    }
    return false;
}

} // namespace JobEntry
