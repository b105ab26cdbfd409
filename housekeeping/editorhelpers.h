#pragma once
// What the housekeeping list editors share: the multi-row delete of the selected rows and the
// list load from one query.
#include <QString>

#include <functional>

class QWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Module_Common {
class WindowReads;
struct ShownRow;
}

namespace Housekeeping {

// Deletes the selected rows of the list by their key (the text of column 1), at most 11 keys
// per statement ("delete from X where  (key=1 or key=2 …)"), all statements in one
// transaction, after checking inside it that each row is still as listed (rowSql(key) reads it
// with the list's columns, what(row) names it). A row changed or deleted at another station, or
// a failing statement, is reported with the label and told in a box over the window, nothing is
// deleted and false comes back (*changed: the rows differ, the list should be reloaded). With no
// row selected (the list reloaded since the boxes were filled) the row the boxes show (shown) is
// the one deleted; with neither, "no row chosen" is told, nothing runs and false comes back
// with *changed set (the list is read again).
bool DeleteSelectedRows(QTreeWidget* list, const Module_Common::ShownRow& shown, const QString& deleteHead,
                        const QString& keyColumn, QWidget* window, const QString& label,
                        const std::function<QString(const QString&)>& rowSql, const QString& table,
                        const std::function<QString(const QTreeWidgetItem*)>& what, bool* changed);

// Reads the query as one of the window's reads: when it was read, the list is emptied and filled
// from its rows (row numbers in column 0, the fields from column 1 on); when it failed, the list
// keeps the rows it showed, the failure waits in reads (as `what`) and false comes back.
bool LoadList(QTreeWidget* list, const QString& sql, Module_Common::WindowReads& reads, const QString& what);

} // namespace Housekeeping
