// The program's multi-line text box.
#include "foundation/widgets/textboxes.h"

#include <QMimeData>

namespace TextBoxes {

bool CarriesText(const QMimeData* source) { return source && source->hasText(); }

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

PlainTextBox::PlainTextBox(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {}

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
