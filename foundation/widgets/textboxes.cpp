// The program's multi-line text box.
#include "foundation/widgets/textboxes.h"

#include <QMimeData>

namespace TextBoxes {

bool CarriesText(const QMimeData* source) { return source && source->hasText(); }

// Tab and Shift+Tab move on to the next box and back, as in every other box of a form: a tab
// character in a message or a log entry is never wanted, and the keyboard must be able to leave.
PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

PlainTextBox::PlainTextBox(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent)
{
    setTabChangesFocus(true);
}

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return CarriesText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (CarriesText(source))
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace TextBoxes
