#include "jobentry/entrywidgets.h"

#include "foundation/errors.h"
#include "foundation/globals.h"
#include "jobentry/newjobrules.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace JobEntry {

bool IsEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

QChar TypedChar(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Backspace)
        return QChar(8);
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).unicode() >= 32 && key->key() != Qt::Key_Delete)
        return text.at(0);
    return QChar();
}

int ComboTypeAhead(QComboBox* box, QChar key)
{
    QLineEdit* edit = box->lineEdit();
    if (!edit)
        return -1;
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString prefix = NewJobRules::TypeAheadPrefix(edit->text(), caret, key);
    const int index = NewJobRules::FirstEntryWithPrefix(entries, prefix);
    if (index < 0)
        return -1;
    box->setCurrentIndex(index);
    const QString entry = box->itemText(index);
    edit->setText(entry);
    edit->setSelection(int(entry.size()), -int(entry.size() - prefix.size()));
    return index;
}

void PaintEntryField(QWidget* box, bool green)
{
    if (!box)
        return;
    QPalette p = box->palette();
    p.setColor(QPalette::Base, green ? QColor(0, 255, 0) : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(p);
}

void SortListByColumn(QTreeWidget* list, int column, QWidget* window, const QString& label)
{
    // One direction flag for every list of the program, flipped by every column click.
    Globals::Session.SortDescending = !Globals::Session.SortDescending;
    if (!list || column < 0 || column >= list->columnCount()) {
        Module_Common::ReportError(window, label, false, Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("No such column"));
        return;
    }
    const Qt::SortOrder order = Globals::Session.SortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->sortItems(column, order); // by text: "10" before "9"
    list->header()->setSortIndicatorShown(true);
    list->header()->setSortIndicator(column, order);
}

void SelectCurrentRow(QTreeWidget* list)
{
    if (QTreeWidgetItem* row = list ? list->currentItem() : nullptr; row && !row->isSelected())
        list->setCurrentItem(row); // selects it as well
}

} // namespace JobEntry
