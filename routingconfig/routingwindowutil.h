#pragma once
// Small pieces the routing set-up windows share: refilling a list or a combo from a statement
// and the program's icon on a window.
#include <QString>

class QComboBox;
class QTreeWidget;
class QWidget;

namespace RoutingWindowUtil {

// Refills a list from a statement: emptied when the statement fails or yields no row.
void FillList(QTreeWidget* list, const QString& sql);
// Field 0 of every row into the emptied combo (its edit text goes with the old items).
void FillCombo(QComboBox* cbo, const QString& sql);
// The window's icon, when the program folder has one (its absence changes nothing else).
void TakeProgramIcon(QWidget* window);

} // namespace RoutingWindowUtil
