#pragma once
// The item list (lstJobItems) of both job-entry windows: one row per job item, in the order
// the operator added them, with the columns the job save reads (code, description with the
// other details, quantity, assignee, other details). The list also keeps, per row, the job
// number an earlier save sent it under without confirmation, so the next save settles it
// with the server instead of storing it twice.
#include "serverlink/jobentrysnapshot.h"

#include <QList>

class QTreeWidget;

namespace JobEntry {

class JobItemList {
public:
    explicit JobItemList(QTreeWidget* list = nullptr) : list_(list) {}

    // Adds one row at the end: the code, the description followed by a blank and the other
    // details as typed, the quantity, the assignee, the other details trimmed.
    void Add(const QString& code, const QString& description, const QString& others, const QString& qty,
             const QString& assignee);
    int Count() const;
    // The rows, first to last, as the job save reads them.
    QList<JobItemEntry> Entries() const;
    // Drops the rows at these positions (the save stored them).
    void DropSaved(const QList<int>& positions);
    // Keeps each job number with the row at the same position.
    void MarkUnconfirmed(const QList<int>& positions, const QList<qint32>& jobNos);
    // Removes the first selected row; false when no row is selected.
    bool DeleteSelected();

private:
    QTreeWidget* list_;
};

} // namespace JobEntry
