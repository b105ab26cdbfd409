#pragma once
// Small pieces the routing set-up windows share: refilling a list or a combo from a statement
// and the program's icon on a window.
#include <QList>
#include <QString>
#include <QStringList>

#include "serverlink/jobstatements.h"

class QComboBox;
class QLabel;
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
// A box whose text a job carries as the window stores it: named by its label, read as the window
// stores it (trimmed, a combo's current text).
struct StoredBox {
    const QLabel* label;
    QWidget* box; // a QLineEdit or a QComboBox
};
// A text a job could not carry as stored is never stored (JobStatements::FirstUncarried of the
// kind): every job with it would be refused at Send for what the operator there cannot change.
// True when one of the boxes holds one: the window is told which (by its label), what follows
// (`consequence`, e.g. "Every job paging the runner would be refused at Send.") and that nothing
// was saved; the box takes the keyboard, its text kept for the person to correct.
bool UncarriedRefused(QWidget* window, const QList<StoredBox>& boxes, JobStatements::StoredText kind,
                      const QString& consequence);

// The window's icon, when the program folder has one (its absence changes nothing else).
void TakeProgramIcon(QWidget* window);

} // namespace RoutingWindowUtil
