#pragma once
// The multi-line text box every window of the program uses in place of a bare QPlainTextEdit
// (forms name it in their .ui files as a promoted widget).
//
// A paste or a drop takes only what carries text. With nothing usable on the clipboard (a
// missing source, or one with no formats at all, which the X11 clipboard hands over after it
// is cleared), Ctrl+V, Shift+Insert, the context menu's Paste and a drop do nothing: Qt's own
// insert reads the first format of such a source blindly and takes the program down.
// Tab and Shift+Tab move the focus on, as in a single-line box. Each key that edits (a character,
// a line break, Backspace, Delete) is a step of the undo history of its own, so that Ctrl+Z takes
// back the last key, and Ctrl+Y puts it back (InstallRedoKey). A box may carry a limit (see
// PlainTextBox::limit). Everything else is QPlainTextEdit's own behaviour.
#include <QPlainTextEdit>

#include <functional>
#include <initializer_list>
#include <utility>

class QLineEdit;
class QMimeData;

namespace TextBoxes {

// The length limit of a single-line box, in whole characters: the box holds at most `units`
// UTF-16 units (what its column stores) and never part of a character (half of an emoji, a
// letter without its marks). What the box holds stays; of what is put in (a key, a paste, a
// drop, a text an input method commits) only the whole characters that fit go in, and the rest
// is refused whole: a mark or a skin tone that would join a character already there and make it
// too long is refused, never that character taken out. A paste cut short is one step of the
// box's undo history, as a paste is, each key that edits is one, and a refused key or paste
// leaves the history as it was: Ctrl+Z takes back the last key or paste, Ctrl+Y puts it back.
// A text set by the program keeps its first whole characters. Every box with a length limit
// takes it in place of QLineEdit::setMaxLength (which counts units and cuts an emoji in two).
// The box's own validator, if any, is asked first.
void SetWholeCharacterLimit(QLineEdit* box, int units);
// The same for each box and its limit.
void SetWholeCharacterLimits(std::initializer_list<std::pair<QLineEdit*, int>> boxes);
// The whole-character limit a box carries; 0 when it carries none.
int WholeCharacterLimit(const QLineEdit* box);
// The UTF-16 units a single-line box holds at most: its whole-character limit, else Qt's maxLength.
int TextLimit(const QLineEdit* box);
// What a box limited to `units` keeps when its text `before` is changed to `after` (the caret,
// when given, where the change left it): `after` itself when it is within the limit; else, when
// the change only put text in before the caret (what lies between the two texts' common head and
// tail), what was there stays and of what was put in the whole characters of its own that fit;
// any other change (a text set by the program, whose caret is at its end) keeps the first whole
// characters of `after`. `caret` is set to the end of what was kept of the change.
QString KeepWholeCharacters(const QString& before, const QString& after, int units, int* caret = nullptr);

// Ctrl+Y puts back what Ctrl+Z took in every single-line and multi-line box of the program, as
// Ctrl+Shift+Z does, whatever keys the platform gives redo (once for the program; a box of this
// file sets it up as it is made, and the start-up does).
void InstallRedoKey();

// True when a paste or drop of source would insert anything into a plain text box: a source
// that is there and carries text.
bool CarriesText(const QMimeData* source);

// Makes the box hold `to` by changing only the part of its text that differs, as one step of
// its undo history (joined to the last step when join is true, so that a change and its
// correction undo together); the caret then stands after the changed part. Nothing happens
// when the box holds `to` already: its selection and undo history stay as they are.
void ReplaceDiffering(QPlainTextEdit* box, const QString& to, bool join = false);

class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);
    explicit PlainTextBox(const QString& text, QWidget* parent = nullptr);

    // A limit on what the box takes (none when empty): given the text the box would hold after
    // a typed character or a paste or drop, the text it keeps. The change is weighed before it
    // is made: one refused whole leaves the text, its selection and the undo history exactly as
    // they were; one cut short puts in what is kept as one undo step.
    std::function<QString(const QString& after)> limit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // True when the limit took the insertion of `inserted` over the selection (kept all, part or
    // none of it): the caller then inserts nothing itself.
    bool LimitTook(const QString& inserted);
};

} // namespace TextBoxes
