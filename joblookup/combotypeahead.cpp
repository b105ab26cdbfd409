#include "joblookup/combotypeahead.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

ComboTypeAhead::ComboTypeAhead(QComboBox* box) : QObject(box), box_(box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    // The keys reach the box: it has the focus and feeds its line edit by a direct call, past
    // any filter on the line edit.
    box->installEventFilter(this);
}

int ComboTypeAhead::FindPrefix(const QComboBox* box, const QString& prefix)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

bool ComboTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    // The type is asked first: while the box is being destroyed, events still come through here.
    if (event->type() != QEvent::KeyPress || watched != box_ || !box_->lineEdit())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete)
        return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return onEnter ? onEnter() : false;
    QLineEdit* edit = box_->lineEdit();
    const QString text = edit->text();
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    QString prefix;
    if (key->key() == Qt::Key_Backspace) {
        if (caret == 0)
            return true; // nothing before the caret: no entry begins with a backspace
        prefix = text.left(caret - 1);
    } else {
        // Ctrl and Alt make a shortcut (Ctrl+A selects all), not a character of the prefix.
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return QObject::eventFilter(watched, event);
        prefix = text.left(caret) + typed;
    }
    const int index = FindPrefix(box_, prefix);
    if (index >= 0) {
        box_->setCurrentIndex(index);
        const QString entry = box_->itemText(index);
        edit->setText(entry);
        edit->setSelection(int(entry.size()), int(prefix.size()) - int(entry.size()));
    }
    return true;
}
