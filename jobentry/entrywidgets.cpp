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
    // The keys as the operator typed them: the prefix takes an entry's own letters from the
    // text shown, the operator's are kept beside it (compared without case).
    QString typed = prefix;
    const QString before = box->property("typedKeys").toString();
    const qsizetype same = qMin(before.size(), prefix.size() - (key == QChar(8) ? 0 : 1));
    if (same > 0 && before.left(same).compare(prefix.left(same), Qt::CaseInsensitive) == 0)
        typed.replace(0, same, before.left(same));
    box->setProperty("typedKeys", typed);
    const int index = NewJobRules::FirstEntryWithPrefix(entries, prefix);
    if (index < 0) {
        // What was typed stays in view, and nothing is chosen: Enter then says so.
        if (box->currentIndex() >= 0)
            box->setCurrentIndex(-1);
        edit->setText(typed);
        edit->setCursorPosition(int(typed.size()));
        if (key != QChar(8))
            Bell();
        return -1;
    }
    box->setCurrentIndex(index);
    const QString entry = box->itemText(index);
    edit->setText(entry);
    edit->setSelection(int(entry.size()), -int(entry.size() - prefix.size()));
    return index;
}

bool MatchesNoEntry(const QComboBox* box)
{
    const QString text = box->currentText();
    return !text.isEmpty() && box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0;
}

void MarkUnmatched(QComboBox* box) { MarkRefused(box, MatchesNoEntry(box)); }

void MarkRefused(QWidget* box, bool refused)
{
    if (!box || box->property("refused").toBool() == refused)
        return;
    box->setProperty("refused", refused);
    QPalette p = box->palette();
    p.setColor(QPalette::Text, refused ? QColor(Qt::red) : QApplication::palette(box).color(QPalette::Text));
    box->setPalette(p);
}

namespace {
int g_bells = 0;
}

void Bell()
{
    ++g_bells;
    QApplication::beep();
}

int BellsRung() { return g_bells; }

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
