#pragma once
// Small pieces the routing set-up windows share: refilling a list or a combo from a statement
// and the program's icon on a window.
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QTreeWidget;
class QWidget;

namespace RoutingWindowUtil {

// Refills a list from a statement read on the station's worker once the main window is up
// (ReadRows): true when it was read (the list then holds its rows, none when it gave none). A read
// that failed leaves the list as it was and is told over the list's window: `what` could not be
// read (the list's rows when ""), why, and that the list shows its rows as last read.
bool FillList(QTreeWidget* list, const QString& sql, const QString& what = QString());
// Field 0 of every row into the emptied combo (its edit text goes with the old items); as FillList:
// a read that failed leaves the combo's entries as they were and is told.
bool FillCombo(QComboBox* cbo, const QString& sql, const QString& what = QString());
// The same for several combos that offer one list, from one read.
bool FillCombos(const QList<QComboBox*>& combos, const QString& sql, const QString& what = QString());
// Field `field` of every row of a statement, trimmed, read as FillList reads: false when the read
// failed, told over the window (`what` could not be read; kept: what the window shows meanwhile,
// "" for the box's entries as last read).
bool ReadTexts(QWidget* window, const QString& sql, int field, const QString& what, QStringList& texts,
               const QString& kept = QString());
// The window's icon, when the program folder has one (its absence changes nothing else).
void TakeProgramIcon(QWidget* window);

} // namespace RoutingWindowUtil
