#pragma once
// The small pieces of widget behaviour that both job-entry windows and the job-code picker
// share: the keys of the entry road, the type-ahead of the code and runner combos, the green
// "next field" colour, and the header-click sort of their lists.
#include "foundation/widgets/typeahead.h"

#include <QChar>
#include <QString>

class QComboBox;
class QKeyEvent;
class QTreeWidget;
class QWidget;

namespace JobEntry {

// Enter or the keypad's Enter.
bool IsEnterKey(const QKeyEvent* key);

// The type-ahead of the code and runner boxes is the one of every completing box
// (foundation/widgets/typeahead.h): these are its names on the entry road.
using ListTypeAhead::Bell;
using ListTypeAhead::BellsRung;
using ListTypeAhead::MarkRefused;
using ListTypeAhead::MarkUnmatched;
using ListTypeAhead::MatchesNoEntry;
using ListTypeAhead::TypedChar;
// One key of the type-ahead (ListTypeAhead::Key): returns the chosen index, or -1.
inline int ComboTypeAhead(QComboBox* box, QChar key) { return ListTypeAhead::Key(box, key); }

// The runner the combo shows, before it is filled anew: its text, and whether it is an entry
// chosen (proposed or picked) rather than a text typed that matches none.
struct ShownRunner {
    QString text;
    bool chosen = false;
};
ShownRunner RunnerShown(const QComboBox* runners);
// The runner combo after it was filled anew: the runner chosen before is chosen again (added when
// the new entries do not hold it, as a proposal adds it); a text typed stays as typed with no
// runner chosen. A runner nobody chose (the list's first) is never put in its place.
void ShowRunnerAgain(QComboBox* runners, const ShownRunner& shown);

// The field that expects input next is green; a field that is left gets the normal colour.
void PaintEntryField(QWidget* box, bool green);

// A header click on a list: flips the list's own direction (Module_ListView::FlipSortDescending)
// and sorts the list by the clicked column's text, descending when the flag is now set. A
// column the list does not have is reported under `label` (window `window`).
void SortListByColumn(QTreeWidget* list, int column, QWidget* window, const QString& label);

// The row the keyboard stands on (a list that takes the focus has one, not yet selected)
// becomes the selected one, as a click on it does; nothing without a current row.
void SelectCurrentRow(QTreeWidget* list);

} // namespace JobEntry
