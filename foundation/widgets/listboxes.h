#pragma once
// The boxes that choose from a list, as a window fits them: each takes the one type-ahead
// (ComboTypeAhead, foundation/widgets/typeahead.h), or is a box whose text is typed and not
// chosen, marked with the reason. Both marks are read back by the checks that walk every window.
// A text that names no entry of its box is refused at save, in words, with the keyboard put back
// in the box.
#include <QList>
#include <QString>

#include <initializer_list>

class QComboBox;
class QWidget;

namespace ListBoxes {

// The marks: a box fitted with the type-ahead (set where the type-ahead is fitted), and a box
// whose text is typed (the reason kept with it).
void MarkTypeAhead(QComboBox* box);
bool HasTypeAhead(const QComboBox* box);
void MarkTyped(QComboBox* box, const QString& why);
QString TypedWhy(const QComboBox* box);

// Fits the type-ahead to each box. Enter on a box that shows one of its entries chooses it as a
// click does (its activated signals); Enter on an empty box chooses
// nothing and says nothing when emptyChoosesNothing (an optional box), and says so otherwise.
void Fit(std::initializer_list<QComboBox*> boxes, bool emptyChoosesNothing = true);

// What a save says of a box whose text names no entry of its list; with the box's name (its
// label's caption) first when it has one.
QString UnmatchedText(const QString& typed);
QString UnmatchedText(const QString& typed, const QString& boxName);
// The name a person reads beside the box: its accessible name when it has one, else the caption
// of the label on its left on the same line, else of the nearest label above it ("" when none).
QString BoxName(const QComboBox* box);
// Before a save: the first of the boxes that shows a text none of its entries is (an empty box
// passes) is told, by its name, takes the keyboard, and true is returned: nothing is to be saved.
bool RefuseUnmatched(QWidget* window, const QList<QComboBox*>& boxes);

} // namespace ListBoxes
