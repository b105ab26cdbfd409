#pragma once
// The one type-ahead of every box that completes from its list (the job-entry code and runner
// boxes, the re-assignment and follow-up runner boxes, the divert and escalation boxes).
//
// Each key continues the typed prefix (the text left of the caret, or that text shortened by
// Backspace by one whole character); the entry it names is chosen and shown whole, its untyped
// rest selected: an entry equal to it (letter case ignored), else the first that begins with it.
// A key that continues no entry is not lost: the box shows what was typed, chooses no entry, its
// text turns red and the bell rings. A box emptied by Backspace chooses nobody (not its first
// entry). Enter on a box that chooses nobody says so and chooses nothing. Text that comes by
// another road (a paste, a cut, a drop, an input method's committed text) goes through the
// type-ahead as the keys do: the box's whole text is the prefix.
//
// A runner box (FindByEveryPart) finds an entry by any of its parts as well: its runner's name
// or numbers ("ai", "ben tan" or "3101" find "60-3101 - Aisha Rahman" or "Aisha Rahman || 60-3101
// ; 3101"). The entry is shown whole, what was typed picked out in it and the part's rest
// selected; the keys that follow continue what was typed.
//
// What a box chooses is what it shows: the entry equal to its text, trimmed and letter case
// ignored, at the moment the choice is used (ShownEntry); a window keeps no chosen position beside the box.
#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QKeyEvent;
class QWidget;

namespace ListTypeAhead {

// The prefix a key makes of the text with the caret at `caret`: Backspace (8) with the caret
// after the first character takes the whole character before the caret off (an emoji, a letter
// with its accents), any other character continues the first `caret` characters.
QString Prefix(const QString& text, int caret, QChar key);
// The entry the prefix names: the first equal to it, else the first that begins with it,
// compared without case; -1 when none does.
int FirstEntryWithPrefix(const QStringList& entries, const QString& prefix);

// A runner box: its entries join a runner's name and numbers, and the type-ahead finds an entry
// by the beginning of any of its parts (the texts between " - ", "||" and ";") too. An entry one
// of whose parts the prefix names exactly comes before one that only begins with it.
void FindByEveryPart(QComboBox* box);
bool FindsByEveryPart(const QComboBox* box);
// The entry a prefix names in such a list, and where in it the prefix begins (0: the entry's
// own beginning): an entry equal to it; an entry with a part equal to it; the first that begins
// with it; the first with a part that begins with it. Letter case ignored; -1 when none.
struct Found {
    int index = -1;
    qsizetype at = 0;
};
Found FindByParts(const QStringList& entries, const QString& prefix);

// The character a key gives the type-ahead: Backspace as Chr(8), a printable character as
// itself; a null character for keys the box handles itself (arrows, Tab, Delete ...).
QChar TypedChar(const QKeyEvent* key);

// One key of the type-ahead in an editable combo (see above). Returns the chosen index, or -1
// (no entry continues the text, or the box was emptied).
int Key(QComboBox* box, QChar key);

// The entry the box shows: the first whose text equals the box's, both trimmed and letter case
// ignored; -1 when the box is empty (or blank) or shows none of its entries. What a box chooses, read when it is used.
int ShownEntry(const QComboBox* box);
// The text of the entry the box shows (its own letters, whatever the case typed); "" when it
// shows none.
QString ShownEntryText(const QComboBox* box);

// A text put into an editable combo by another road than its keys (a paste, a cut, a drop, an
// input method): the whole text is taken as typed (ListTypeAhead::Key's rules). Returns the
// chosen index, or -1.
int Edited(QComboBox* box);
// Makes every such edit of the combo's text go through Edited; `chosen` (when given) hears the
// index each one chose (-1: nobody).
void FollowEdits(QComboBox* box, std::function<void(int index)> chosen = {});

// True when an editable combo shows text that is none of its entries (trimmed, letter case
// ignored).
bool MatchesNoEntry(const QComboBox* box);
// True when the box chooses nobody: it is empty, or shows text that is none of its entries.
bool ChoosesNobody(const QComboBox* box);
// Marks the box's text red while it matches no entry, in its normal colour otherwise.
void MarkUnmatched(QComboBox* box);
// Marks a box's text red (a typed value the box cannot take as it stands), or normal.
void MarkRefused(QWidget* box, bool refused);

// What Enter on a box that chooses nobody says when its window has no words of its own: what
// was typed names no entry (or the box is empty), nothing was chosen, and how to choose.
QString NobodyChosenText(const QString& typed);

// The system bell, for a key the box cannot take; counted, so that a test hears it.
void Bell();
int BellsRung();

} // namespace ListTypeAhead

// The type-ahead fitted to one combo of a window: the keys are taken on the box itself, which
// holds the keyboard focus; Delete is swallowed; arrows, Home, End, Tab and Escape are left to
// the box. Its text is marked red while it matches no entry.
class ComboTypeAhead : public QObject {
    Q_OBJECT
public:
    explicit ComboTypeAhead(QComboBox* box);

    // Enter in a box that shows one of its entries; return true to swallow the key.
    std::function<bool()> onEnter;
    // Enter in a box that chooses nobody (empty, or text no entry begins with): the window says so
    // (given the box's text); without it the box says NobodyChosenText. The key is swallowed and
    // nothing is chosen.
    std::function<void(const QString& typed)> onNobodyChosen;
    // After every key of the type-ahead, with the index it chose (-1: nobody).
    std::function<void(int index)> onTyped;

    // The entry the prefix names (ListTypeAhead::FirstEntryWithPrefix, or FindByParts in a
    // runner box); -1 for none.
    static int FindPrefix(const QComboBox* box, const QString& prefix);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* box_;
};
