// The configuration editors' widget helpers.
#include "foundation/widgets/editorwidgets.h"

#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/typeahead.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace EditorWidgets {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

bool PortToCombo(QComboBox* combo, Module_Common::Recordset& rs, int field, bool clear, bool addStar)
{
    if (!combo)
        return true;
    if (clear)
        combo->clear();
    if (!rs.IsOpen() || rs.RecordCount() <= 0)
        return true;
    rs.MoveFirst();
    if (addStar)
        combo->addItem(QStringLiteral("*"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const QVariant v = rs.Value(field);
        if (!v.isValid() || v.isNull())
            continue;
        combo->addItem(rs.Text(field).trimmed());
    }
    return true;
}

namespace {

QIcon Arrow(bool down)
{
    return QApplication::style()->standardIcon(down ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
}

void ClearHeaderIcons(QTreeWidget* list)
{
    QTreeWidgetItem* header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c)
        header->setIcon(c, QIcon());
}

} // namespace

namespace {

const char* const kSortColumn = "olvHeaderSortColumn";
const char* const kSortPending = "olvHeaderSortPending";

// Sorts the rows by a column as text, without case, keeping equal rows in their order;
// the selection and the current row stay.
void SortRowsAsText(QTreeWidget* list, int column, bool descending)
{
    QTreeWidgetItem* current = list->currentItem();
    QList<QTreeWidgetItem*> rows;
    QList<QTreeWidgetItem*> selected;
    while (list->topLevelItemCount() > 0) {
        QTreeWidgetItem* row = list->topLevelItem(0);
        if (row->isSelected())
            selected << row;
        rows << list->takeTopLevelItem(0);
    }
    std::stable_sort(
        rows.begin(), rows.end(), [column, descending](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            const int c = QString::compare(a->text(column), b->text(column), Qt::CaseInsensitive);
            return descending ? c > 0 : c < 0;
        });
    list->addTopLevelItems(rows);
    for (QTreeWidgetItem* row : selected)
        row->setSelected(true);
    if (current)
        list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void ApplyTextSort(QTreeWidget* list)
{
    const QVariant column = list->property(kSortColumn);
    if (!column.isValid())
        return;
    list->setProperty(kSortPending, true); // the rows this sort moves do not ask for another
    SortRowsAsText(list, column.toInt(), Module_ListView::SortDescending(list));
    list->setProperty(kSortPending, false);
}

} // namespace

void SortByHeader(QTreeWidget* list, int column, HeaderSort kind)
{
    if (!list || column < 0 || column >= list->columnCount())
        return;
    const bool descending = Module_ListView::FlipSortDescending(list);
    ClearHeaderIcons(list);
    if (kind == HeaderSort::Text) {
        list->setProperty(kSortColumn, column);
        ApplyTextSort(list);
        list->headerItem()->setIcon(column, Arrow(descending));
    } else {
        list->setProperty(kSortColumn, QVariant());
        list->setSortingEnabled(false);
        Module_ListView::SortColumn = 0;
        Module_ListView::SortListItems(list);
        list->headerItem()->setIcon(column, Arrow(!descending));
    }
}

void StopHeaderSort(QTreeWidget* list)
{
    if (!list || !list->property(kSortColumn).isValid())
        return;
    list->setProperty(kSortColumn, QVariant());
    ClearHeaderIcons(list);
}

void AttachHeaderSort(QTreeWidget* list, HeaderSort kind)
{
    if (!list)
        return;
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(true);
    QObject::connect(list->header(), &QHeaderView::sectionClicked, list,
                     [list, kind](int column) { SortByHeader(list, column, kind); });
    // Rows added after a text sort take their places once the adding is done.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [list] {
        if (!list->property(kSortColumn).isValid() || list->property(kSortPending).toBool())
            return;
        list->setProperty(kSortPending, true);
        QTimer::singleShot(0, list, [list] { ApplyTextSort(list); });
    });
}

QList<QTreeWidgetItem*> SelectedInListOrder(const QTreeWidget* list)
{
    QList<QTreeWidgetItem*> rows;
    if (!list)
        return rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows << list->topLevelItem(i);
    return rows;
}

void SetColumnTwips(QTreeWidget* list, std::initializer_list<int> twips)
{
    if (!list)
        return;
    int c = 0;
    for (int w : twips) {
        if (c >= list->columnCount())
            break;
        if (w <= 30)
            list->setColumnHidden(c, true);
        else
            list->setColumnWidth(c, Module_Common::TwipsToPixels(w));
        ++c;
    }
}

TypeAheadCombos::TypeAheadCombos(QObject* parent) : QObject(parent) {}

void TypeAheadCombos::Add(QComboBox* combo)
{
    if (!combo)
        return;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combos_ << combo;
    ListBoxes::MarkTypeAhead(combo);
    // The keys reach the combo: it has the focus and feeds its line edit by a direct call, past
    // any filter on the line edit.
    combo->installEventFilter(this);
    connect(combo, &QComboBox::activated, this, [this, combo](int index) { Choose(combo, index); });
    connect(combo, &QComboBox::editTextChanged, this, [combo] { ListTypeAhead::MarkUnmatched(combo); });
    // A paste, a cut, a drop or an input method's text goes through the type-ahead as keys do.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] {
        const int index = ListTypeAhead::Edited(combo);
        if (index >= 0)
            Choose(combo, index); // as a key's match chooses
    });
}

QComboBox* TypeAheadCombos::ComboOf(QObject* watched) const
{
    for (const QPointer<QComboBox>& c : combos_)
        if (c && watched == c.data())
            return c.data();
    return nullptr;
}

void TypeAheadCombos::Choose(QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return;
    combo->setCurrentIndex(index);
    if (combo->currentText() != combo->itemText(index))
        combo->setEditText(combo->itemText(index)); // the entry's own letters
    emit entryChosen(combo, index);
}

bool TypeAheadCombos::RefuseUnmatched(QWidget* window)
{
    for (const QPointer<QComboBox>& c : combos_) {
        if (!c || !ListTypeAhead::MatchesNoEntry(c))
            continue;
        Module_Common::ShowErrorBox(ListBoxes::UnmatchedText(c->currentText(), ListBoxes::BoxName(c)), window);
        c->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool TypeAheadCombos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    QComboBox* combo = ComboOf(watched);
    if (!combo || !combo->lineEdit())
        return QObject::eventFilter(watched, event);
    // A key this filter takes never reaches the combo's own handling (Enter there would choose a
    // second time); the rest (arrows, Home, End, Tab, Escape, shortcuts) go on to the combo.
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Delete: return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A combo emptied, or showing a text no entry begins with, chooses nothing: it says so.
        if (ListTypeAhead::ChoosesNobody(combo)) {
            const QString typed = combo->currentText();
            if (combo->currentIndex() >= 0) {
                combo->setCurrentIndex(-1);
                combo->setEditText(typed); // the text stays as it is shown
            }
            Module_Common::ShowErrorBox(ListTypeAhead::NobodyChosenText(typed), combo->window());
        } else {
            // The entry this combo shows, in its own letters.
            Choose(combo, ListTypeAhead::ShownEntry(combo));
        }
        return true;
    default: break;
    }
    const QChar typed = ListTypeAhead::TypedChar(key);
    if (typed.isNull() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int index = ListTypeAhead::Key(combo, typed);
    if (index >= 0)
        Choose(combo, index); // as a click chooses: remembered and announced
    return true;
}

} // namespace EditorWidgets
