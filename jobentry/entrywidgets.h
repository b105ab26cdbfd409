#pragma once
// The small pieces of widget behaviour that both job-entry windows and the job-code picker
// share: the keys of the entry road, the type-ahead of the code and runner combos, the green
// "next field" colour, and the header-click sort of their lists.
#include <QChar>
#include <QString>

class QComboBox;
class QKeyEvent;
class QTreeWidget;
class QWidget;

namespace JobEntry {

// Enter or the keypad's Enter.
bool IsEnterKey(const QKeyEvent* key);

// The character a key gives the type-ahead: Backspace as Chr(8), a printable character as
// itself; a null character for keys the box handles itself (arrows, Tab, Delete ...).
QChar TypedChar(const QKeyEvent* key);

// Type-ahead in an editable combo: the key continues the typed prefix (text left of the caret,
// or shortened by Backspace), the first entry that begins with it (without case) is selected
// and shown whole with its rest selected. A key that continues no entry is not lost: the box
// shows what was typed, with no entry chosen, and the bell rings (the box is marked by
// MarkUnmatched). Returns the chosen index, or -1.
int ComboTypeAhead(QComboBox* box, QChar key);

// True when an editable combo shows text that is none of its entries (typed past every entry).
bool MatchesNoEntry(const QComboBox* box);
// Marks the box's text red while it matches no entry, in its normal colour otherwise; the
// windows run it on every change of the box's text.
void MarkUnmatched(QComboBox* box);
// Marks a box's text red (a typed value the box cannot take as it stands), or normal.
void MarkRefused(QWidget* box, bool refused);

// The system bell, for a key the entry road cannot take; counted, so that a test hears it.
void Bell();
int BellsRung();

// The field that expects input next is green; a field that is left gets the normal colour.
void PaintEntryField(QWidget* box, bool green);

// A header click on a list: flips the program-wide direction (Globals::Session.SortDescending)
// and sorts the list by the clicked column's text, descending when the flag is now set. A
// column the list does not have is reported under `label` (window `window`).
void SortListByColumn(QTreeWidget* list, int column, QWidget* window, const QString& label);

// The row the keyboard stands on (a list that takes the focus has one, not yet selected)
// becomes the selected one, as a click on it does; nothing without a current row.
void SelectCurrentRow(QTreeWidget* list);

} // namespace JobEntry
