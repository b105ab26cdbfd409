#pragma once
// What the two code pickers share: their window icon, their list's columns and header sort,
// the fill from a statement, and the row a double-click picks.
#include <QString>

#include <initializer_list>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace PickerUtil {

// The icon "cas.ico" of the program folder, when it is there.
void SetPickerIcon(QWidget* window);
// Text sorting on every column header; column widths in twips.
void PrepareList(QTreeWidget* list, std::initializer_list<int> twips);
// Fills the list from the statement when it was read (emptied first); a read that failed leaves
// the list as it was and is told over its window.
void Fill(QTreeWidget* list, const QString& sql);
// The row a double-click picks: the current row when it is selected; null for none.
QTreeWidgetItem* PickedRow(const QTreeWidget* list);

// True (the operator told in a box, the list emptied) when a search text holds a character no
// statement can carry as typed (Chr(2) to Chr(6)); the search then does not run.
bool SearchRefused(QWidget* window, QTreeWidget* list, const QString& boxName, const QString& text);

} // namespace PickerUtil
