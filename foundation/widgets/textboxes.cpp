// The program's multi-line text box.
#include "foundation/widgets/textboxes.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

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
    if (CarriesText(source) && !LimitTook(source->text()))
        QPlainTextEdit::insertFromMimeData(source);
}

void PlainTextBox::keyPressEvent(QKeyEvent* event)
{
    // A character typed (Enter makes a line break); commands and moves are the box's own.
    QString typed = event->text();
    if (typed == QStringLiteral("\r"))
        typed = QStringLiteral("\n");
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool character = !typed.isEmpty() && (typed.at(0).unicode() >= 32 || typed == QStringLiteral("\n")) &&
                           typed.at(0).unicode() != 127;
    if (limit && character && !command && !isReadOnly() && LimitTook(typed)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void PlainTextBox::inputMethodEvent(QInputMethodEvent* event)
{
    // A text committed whole (no composition under way) is weighed as a typed one.
    if (limit && !isReadOnly() && event->preeditString().isEmpty() && event->replacementLength() == 0 &&
        !event->commitString().isEmpty() && LimitTook(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool PlainTextBox::LimitTook(const QString& inserted)
{
    if (!limit)
        return false;
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    const QString after = text.left(cursor.selectionStart()) + inserted + text.mid(cursor.selectionEnd());
    const QString kept = limit(after);
    if (kept == after)
        return false; // all of it fits: the box inserts it as it always does
    ReplaceDiffering(this, kept);
    return true;
}

void ReplaceDiffering(QPlainTextEdit* box, const QString& to, bool join)
{
    const QString from = box->toPlainText();
    if (from == to)
        return;
    const qsizetype shorter = qMin(from.size(), to.size());
    qsizetype head = 0;
    while (head < shorter && from.at(head) == to.at(head))
        ++head;
    // Never inside a surrogate pair.
    if (head > 0 && head < shorter && from.at(head - 1).isHighSurrogate())
        --head;
    qsizetype tail = 0;
    while (tail < shorter - head && from.at(from.size() - 1 - tail) == to.at(to.size() - 1 - tail))
        ++tail;
    if (tail > 0 && from.at(from.size() - tail).isLowSurrogate())
        --tail;
    QTextCursor cursor(box->document());
    if (join)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    cursor.setPosition(int(head));
    cursor.setPosition(int(from.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(to.mid(head, to.size() - head - tail));
    cursor.endEditBlock();
    box->setTextCursor(cursor);
}

} // namespace TextBoxes
