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

    // The description column gives up what the assignee column needs so that code,
    // description, quantity and assignee are seen without scrolling, with a vertical scroll
    // bar or without one (the other details, which the description repeats, may lie beyond).
    // Called once the window has set the list's size and its other columns' widths.
    void KeepAssigneeInView();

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
    // The row chosen (current and selected alone) and shown; the list.
    QTreeWidget* ShowRow(int row);

    // The first row holding a character no frame can carry ("|", the protocol's control
    // characters), -1 when none does; *inAssignee tells whether its assignee holds it.
    int FirstUnsendableRow(bool* inAssignee = nullptr) const;
    // A row as it was entered, to put back into the entry boxes.
    struct Entered {
        QString code;
        QString description; // the chosen job's description, without the other details
        QString others;      // the other details as typed
        QString qty;
        QString assignee;
    };
    // Takes the row out of the list and gives it as it was entered.
    Entered Take(int row);

private:
    QTreeWidget* list_;
};

} // namespace JobEntry
