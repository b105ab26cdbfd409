#pragma once
// The multi-line text box every window of the program uses in place of a bare QPlainTextEdit
// (forms name it in their .ui files as a promoted widget).
//
// A paste or a drop takes only what carries text. With nothing usable on the clipboard (a
// missing source, or one with no formats at all, which the X11 clipboard hands over after it
// is cleared), Ctrl+V, Shift+Insert, the context menu's Paste and a drop do nothing: Qt's own
// insert reads the first format of such a source blindly and takes the program down.
// Tab and Shift+Tab move the focus on, as in a single-line box. Everything else is
// QPlainTextEdit's own behaviour.
#include <QPlainTextEdit>

class QMimeData;

namespace TextBoxes {

// True when a paste or drop of source would insert anything into a plain text box: a source
// that is there and carries text.
bool CarriesText(const QMimeData* source);

class PlainTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextBox(QWidget* parent = nullptr);
    explicit PlainTextBox(const QString& text, QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace TextBoxes
