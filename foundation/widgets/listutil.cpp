/*
 * Fills list widgets from record sets, moves and sorts their rows, and carries the person's choice
 * of rows over a refill. Database record sets are wrapped as a RecordSource, so one set of fillers
 * serves both kinds. A fill leaves hidden data on column 0 of each row, which later gives the row
 * its identity and its untrimmed fields. ListChoice relies on that identity: it must be made
 * before the list is emptied and restored after the fill, because the old row items are gone by
 * then. ChoicesKept does the same for the lists of a whole window.
 */
#include "foundation/widgets/listutil.h"

#include "foundation/captions.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/textutil.h"
#include "foundation/widgets/msgbox.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QListWidget>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace Module_Common {

namespace {

constexpr qint32 ErrObjectNotSet = 91;
constexpr qint32 ErrInvalidPropertyValue = 380;
constexpr qint32 ErrItemNotFound = 3265;
// Counted from 0, so a marked fill needs a source of at least five fields.
constexpr int MarkField = 4;

// Reports a failed fill: the error's description in an error box over the list's window, and
// the log line.
bool FillFailed(const QString& label, QWidget* list)
{
    ShowErrorBox(CurrentError().description, list);
    ReportError(nullptr, label, false);
    return false;
}

template <typename AddFn>
void FillList(RecordSource* rs, qint16 field, bool addStar, AddFn add)
{
    // A source standing at its end counts as empty, and this is asked before moveFirst. An empty
    // source adds nothing, not even the star.
    if (!rs || rs->eof())
        return;
    rs->moveFirst();
    if (addStar)
        add(QStringLiteral("*"));
    const bool fieldExists = field >= 0 && field < rs->fieldCount();
    // Bounded by the rows: a source that never reaches its end still ends the fill.
    for (; !rs->eof(); rs->moveNext()) {
        // A null field adds no entry, so an entry's position in the list can differ from its row's
        // position in the source. A field that does not exist adds nothing for any row, though the
        // source is still walked to its end.
        if (!fieldExists || rs->isNull(field))
            continue;
        add(rs->text(field).trimmed());
    }
}

// Returns true only when rows were read through to the end. An empty source returns false without
// an error box, after the clearing and the new headers have been done; a failure midway returns
// false and leaves the rows added so far in the list.
bool FillListView(QTreeWidget* listView, RecordSource* rs, bool clearItems, bool rebuildColumns,
                  bool fromFirst, bool marked, const QString& label)
{
    if (!listView || !rs) {
        SetError(ErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        return FillFailed(label, listView);
    }
    const int n = rs->fieldCount();
    if (clearItems)
        listView->clear();
    if (rebuildColumns) {
        // Column 0 holds the row number, so field i stands in column i + 1 throughout.
        QStringList headers{QStringLiteral("#")};
        for (int i = 0; i < n; ++i)
            headers << rs->fieldName(i);
        listView->setColumnCount(0);
        listView->setColumnCount(int(headers.size()));
        listView->setHeaderLabels(headers);
        listView->setColumnWidth(0, TwipsToPixels(RowNumberColumnTwips));
        for (int i = 0; i < n; ++i)
            listView->setColumnWidth(i + 1, TwipsToPixels(ListViewColumnTwips(rs->fieldName(i))));
    }
    if (rs->eof())
        return false;
    // Without fromFirst the fill starts at the row where the source stands, and earlier rows are
    // left out.
    if (fromFirst)
        rs->moveFirst();

    const QColor markColour(0, 255, 0);
    // Numbering starts at 1 in each fill, even when clearItems is false and older rows are still
    // in the list.
    for (int r = 1; !rs->eof(); ++r, rs->moveNext()) {
        auto* item = new QTreeWidgetItem(listView);
        item->setText(0, QString::number(r));
        QStringList loaded;
        QStringList stored;
        bool padded = false;
        for (int i = 0; i < n; ++i) {
            // Reached when the columns were not rebuilt and are too few: three fields need four
            // columns, so with three columns the last field (i = 2) fails here.
            if (i + 1 >= listView->columnCount()) {
                SetError(ErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
                return FillFailed(label, listView);
            }
            stored << (rs->isNull(i) ? QString() : rs->text(i));
            loaded << stored.constLast().trimmed();
            // Trimming can only shorten a text, so comparing the lengths is enough to see that
            // spaces were taken off.
            padded = padded || loaded.constLast().size() != stored.constLast().size();
            item->setText(i + 1, loaded.constLast());
        }
        item->setData(0, LoadedRowRole, loaded.join(QLatin1Char('\t')));
        // The untrimmed texts are kept only for a row that had such spaces. For other rows
        // StoredField reads the columns, which then hold the same texts.
        if (padded)
            item->setData(0, StoredFieldsRole, stored);
        if (!marked)
            continue;
        // Asked inside the row loop: a source with too few fields fails at its first row, which is
        // already in the list, while an empty source does not fail at all.
        if (MarkField >= n) {
            SetError(ErrItemNotFound,
                     QStringLiteral("Item cannot be found in the collection corresponding to "
                                    "the requested name or ordinal."));
            return FillFailed(label, listView);
        }
        if (!rs->isNull(MarkField) && rs->text(MarkField).trimmed() == QLatin1String("1")) {
            for (int i = 1; i <= n; ++i) {
                QFont font = listView->font();
                font.setBold(true);
                item->setForeground(i, markColour);
                item->setFont(i, font);
            }
        }
    }
    return true;
}

// Rebuilds row `from` (0-based) at position `to` (0-based, counted before the old row is
// removed) and selects the copy.
void MoveRow(QTreeWidget* listView, int from, int to)
{
    QTreeWidgetItem* old = listView->topLevelItem(from);
    if (!old)
        return;
    // The copy carries the texts, the flags, the four data roles below and the tick of column 0. A
    // new role stored on rows must be added here too, or a moved row loses it.
    auto* copy = new QTreeWidgetItem;
    copy->setFlags(old->flags());
    const int columns = std::max(old->columnCount(), listView->columnCount());
    for (int c = 0; c < columns; ++c)
        copy->setText(c, old->text(c));
    copy->setData(0, Qt::UserRole, old->data(0, Qt::UserRole));
    copy->setData(0, ItemKeyRole, old->data(0, ItemKeyRole));
    copy->setData(0, LoadedRowRole, old->data(0, LoadedRowRole));
    copy->setData(0, StoredFieldsRole, old->data(0, StoredFieldsRole));
    // Set only when the old row had a check state, because setting one makes a check box appear.
    const QVariant check = old->data(0, Qt::CheckStateRole);
    if (check.isValid())
        copy->setData(0, Qt::CheckStateRole, check);
    // Inserted before the old row is deleted, which is why the target counts the old row: in A B
    // C, moving A (0) to 2 gives A B A C, and then B A C.
    listView->insertTopLevelItem(std::clamp(to, 0, listView->topLevelItemCount()), copy);
    // Deleting an item also takes it out of the list. Pointers to the old row are dead from here
    // on.
    delete old;
    copy->setSelected(true);
}

} // namespace

// ---- record source over the database layer's record set ----------------------------------

int RecordsetSource::fieldCount() const { return rs_.FieldCount(); }
QString RecordsetSource::fieldName(int field) const { return rs_.FieldName(field); }
bool RecordsetSource::isNull(int field) const
{
    const QVariant v = rs_.Value(field);
    return !v.isValid() || v.isNull();
}
QString RecordsetSource::text(int field) const { return rs_.Text(field); }
bool RecordsetSource::eof() const { return rs_.IsEOF(); }
void RecordsetSource::moveFirst() { rs_.MoveFirst(); }
void RecordsetSource::moveNext() { rs_.MoveNext(); }

// ---- fillers -------------------------------------------------------------------------------

int ListViewColumnTwips(const QString& fieldName) { return int(fieldName.size()) * 120 + 960; }

// Adding half a pixel's worth of twips before the division rounds a width to the nearest pixel
// instead of cutting it down.
int TwipsToPixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

namespace {

template <typename List>
bool FillAnyList(List* list, RecordSource* rs, qint16 field, bool clear, bool addStar)
{
    // The list is cleared even when there is no record set to read, so it ends up empty rather
    // than showing old entries. The result is true in every case.
    if (list && clear)
        list->clear();
    if (list)
        FillList(rs, field, addStar, [list](const QString& t) { list->addItem(t); });
    return true;
}

// Runs fill on the record set seen as a record source (an absent set stays absent).
template <typename Fill>
bool WithSource(Recordset* rs, Fill fill)
{
    if (!rs)
        return fill(static_cast<RecordSource*>(nullptr));
    // The wrapper lives only for this call, so fill must not keep the pointer.
    RecordsetSource source(*rs);
    return fill(&source);
}

} // namespace

bool RecordsetToList(QListWidget* list, RecordSource* rs, qint16 field, bool clear, bool addStar)
{
    return FillAnyList(list, rs, field, clear, addStar);
}

bool RecordsetToList(QComboBox* list, RecordSource* rs, qint16 field, bool clear, bool addStar)
{
    return FillAnyList(list, rs, field, clear, addStar);
}

bool RecordsetToList(QListWidget* list, Recordset* rs, qint16 field, bool clear, bool addStar)
{
    return WithSource(rs, [&](RecordSource* src) { return FillAnyList(list, src, field, clear, addStar); });
}

bool RecordsetToList(QComboBox* list, Recordset* rs, qint16 field, bool clear, bool addStar)
{
    return WithSource(rs, [&](RecordSource* src) { return FillAnyList(list, src, field, clear, addStar); });
}

bool RecordsetToListView(QTreeWidget* listView, RecordSource* rs, bool clearItems, bool rebuildColumns)
{
    return FillListView(listView, rs, clearItems, rebuildColumns, true, false,
                        QStringLiteral("RecordsetToListView : "));
}

bool RecordsetToListView(QTreeWidget* listView, Recordset* rs, bool clearItems, bool rebuildColumns)
{
    return WithSource(rs, [&](RecordSource* src) {
        return RecordsetToListView(listView, src, clearItems, rebuildColumns);
    });
}

// Empties and reads the list again with its columns as they are, and puts the choice back by row
// key. The return value tells only whether rows were loaded, so an empty result gives false.
bool RefillListView(QTreeWidget* listView, Recordset* rs, const QString& readWith)
{
    // Must come before the clearing: it notes the choice while the rows still exist.
    const ListChoice chosen(listView);
    if (listView)
        listView->clear();
    const bool filled = rs && rs->IsOpen() && RecordsetToListView(listView, rs, true, false);
    const QStringList dropped = chosen.Restore();
    if (!listView || readWith.isEmpty())
        return filled;
    // The statement the list was last read with: the same one again is a reload.
    constexpr const char* kReadWith = "listReadWith";
    // Lost choices are told only on a reload. With another statement, or on the first read,
    // different rows are expected. While a ChoicesKept lives, nothing is told here, as its own
    // Restore returns the lost rows to its caller.
    const bool again = listView->property(kReadWith).toString() == readWith;
    listView->setProperty(kReadWith, readWith);
    if (again && !ChoicesKept::Keeping())
        TellChoicesDropped(listView->window(), dropped, false);
    return filled;
}

bool RecordsetToListViewMarked(QTreeWidget* listView, RecordSource* rs, bool clearItems, bool rebuildColumns)
{
    // Unlike RecordsetToListView, this reads on from the source's present row.
    return FillListView(listView, rs, clearItems, rebuildColumns, false, true,
                        QStringLiteral("RecordsetToListViewMarked : "));
}

bool RecordsetToListViewMarked(QTreeWidget* listView, Recordset* rs, bool clearItems, bool rebuildColumns)
{
    return WithSource(rs, [&](RecordSource* src) {
        return RecordsetToListViewMarked(listView, src, clearItems, rebuildColumns);
    });
}

// ---- tests of a text and of a record set ---------------------------------------------------

bool HasWideChars(const QString& text)
{
    // The limit is the Latin-1 range: "é" (233) is not wide, "€" (8364) is. Surrogates lie above
    // 255, so characters outside the basic plane count as wide.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 255; });
}

bool RecordsetHasField(const RecordSource* rs, const QString& fieldName)
{
    if (!rs)
        return false;
    for (int i = 0; i < rs->fieldCount(); ++i) {
        if (rs->fieldName(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool RecordsetHasField(const Recordset* rs, const QString& fieldName)
{
    if (!rs)
        return false;
    for (int i = 0; i < rs->FieldCount(); ++i) {
        if (rs->FieldName(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---- row movers ----------------------------------------------------------------------------
// Positions below are 1-based, as the list view's own item indexes were; the number of rows
// is taken once before the walk.

void MoveSelectedToTop(QTreeWidget* listView)
{
    const int count = listView->topLevelItemCount();
    bool passedUnselected = false;
    // Selected rows already at the top stay until another row is put above them. Each moved row
    // goes to position 0, so with B and D selected, A B C D becomes B A C D and then D B A C.
    // Moving a row up leaves the positions still to be visited unchanged.
    for (int i = 1; i <= count; ++i) {
        QTreeWidgetItem* item = listView->topLevelItem(i - 1);
        if (!item->isSelected())
            passedUnselected = true;
        else if (passedUnselected)
            MoveRow(listView, i - 1, 0);
    }
}

void MoveSelectedToBottom(QTreeWidget* listView)
{
    const int count = listView->topLevelItemCount();
    bool passedUnselected = false;
    // Walks from the bottom so that a row moved down does not shift those still to be visited.
    // With A and C selected, A B C D becomes A B D C and then B D C A.
    for (int i = count; i >= 1; --i) {
        QTreeWidgetItem* item = listView->topLevelItem(i - 1);
        if (!item->isSelected())
            passedUnselected = true;
        else if (passedUnselected)
            MoveRow(listView, i - 1, listView->topLevelItemCount());
    }
}

void MoveSelectedUp(QTreeWidget* listView)
{
    const int count = listView->topLevelItemCount();
    bool passedUnselected = false;
    // Going from the top keeps neighbouring selected rows together: with B and C selected, A B C
    // becomes B A C and then B C A. A selected block already at the top does not move.
    for (int i = 1; i <= count; ++i) {
        QTreeWidgetItem* item = listView->topLevelItem(i - 1);
        if (!item->isSelected())
            passedUnselected = true;
        else if (passedUnselected)
            MoveRow(listView, i - 1, i - 2); // before the row above
    }
}

void MoveSelectedDown(QTreeWidget* listView)
{
    const int count = listView->topLevelItemCount();
    bool passedUnselected = false;
    for (int i = count; i >= 1; --i) {
        QTreeWidgetItem* item = listView->topLevelItem(i - 1);
        // The target is i + 1 because it counts the old row: for the first row (i = 1), position 1
        // would leave it where it is, and position 2 puts it below its neighbour.
        if (!item->isSelected())
            passedUnselected = true;
        else if (passedUnselected)
            MoveRow(listView, i - 1, i + 1); // after the row below
    }
}

QString StoredField(const QTreeWidgetItem* item, int field)
{
    // field counts from 0, without the row number column. A missing item or a field beyond the
    // stored ones gives an empty text.
    if (!item)
        return QString();
    const QVariant stored = item->data(0, StoredFieldsRole);
    if (stored.isValid())
        return stored.toStringList().value(field);
    return item->text(field + 1);
}

// A row's identity across refills: its own key if it has one, else the fields as loaded, else the
// texts of its columns. The loaded fields leave out the row number, so a row that only changes its
// position keeps its key.
QString ListChoice::KeyOf(const QTreeWidgetItem* row)
{
    if (const QString key = row->data(0, ItemKeyRole).toString(); !key.isEmpty())
        return key;
    if (const QString loaded = row->data(0, LoadedRowRole).toString(); !loaded.isEmpty())
        return loaded;
    QStringList texts;
    for (int c = 0; c < row->columnCount(); ++c)
        texts << row->text(c);
    return texts.join(QLatin1Char('\t'));
}

// The row in words for a message, with empty fields left out: the fields "12", "" and "Blue" give
// "12 - Blue".
QString ListChoice::ShownRow(const QTreeWidgetItem* row)
{
    const QString loaded = row->data(0, LoadedRowRole).toString();
    QStringList fields;
    if (!loaded.isEmpty())
        fields = loaded.split(QLatin1Char('\t'));
    else
        for (int c = 0; c < row->columnCount(); ++c)
            fields << row->text(c);
    QStringList shown;
    for (const QString& field : fields)
        if (!field.trimmed().isEmpty())
            shown << field.trimmed();
    return shown.join(QStringLiteral(" - "));
}

QTreeWidget* ListChoice::List() const { return list_; }

namespace {
// The keys of the rows a command of the person's acted on, held on the list until its next refill.
constexpr const char* kActedOn = "choiceActedOn";
} // namespace

QStringList ListChoice::Keys() const
{
    // Selected rows come first, then ticked rows not yet named. A row that is merely current is
    // not part of the answer.
    QStringList keys = selected_;
    for (const QString& key : ticked_)
        if (!keys.contains(key))
            keys << key;
    return keys;
}

// To be called while the acted-on rows are still chosen and before the refill: the next ListChoice
// made on the list reads this note, and its Restore then does not report those rows as lost.
void NoteChoiceActedOn(QWidget* window)
{
    if (!window)
        return;
    QList<QTreeWidget*> lists = window->findChildren<QTreeWidget*>();
    // findChildren does not return the window itself, so a window that is a list is added by hand.
    if (auto* own = qobject_cast<QTreeWidget*>(window))
        lists << own;
    for (QTreeWidget* list : lists)
        if (const QStringList keys = ListChoice(list).Keys(); !keys.isEmpty())
            list->setProperty(kActedOn, keys);
}

// Rows are noted by key and not by pointer, since a refill deletes the items. Only top-level rows
// are looked at for selection and ticks.
ListChoice::ListChoice(QTreeWidget* list) : list_(list)
{
    if (!list)
        return;
    for (const QString& key : list->property(kActedOn).toStringList())
        actedOn_.insert(key);
    if (const QTreeWidgetItem* current = list->currentItem()) {
        current_ = KeyOf(current);
        hasCurrent_ = true;
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        const bool selected = row->isSelected();
        const bool ticked = (row->flags() & Qt::ItemIsUserCheckable) && row->checkState(0) == Qt::Checked;
        if (!selected && !ticked)
            continue;
        const QString key = KeyOf(row);
        if (selected)
            selected_ << key;
        if (ticked)
            ticked_ << key;
        // The wording is taken now, because a row that is lost can no longer be read when Restore
        // reports it.
        shown_.insert(key, ShownRow(row));
    }
}

QStringList ListChoice::Restore() const
{
    QTreeWidget* list = list_;
    if (!list)
        return {};
    // What the person's own command took out is not told; the list is refilled after it.
    list->setProperty(kActedOn, QVariant());
    if (!hasCurrent_ && selected_.isEmpty() && ticked_.isEmpty())
        return {};
    // The list's own signals stay quiet while the choice is put back, so handlers connected to
    // them do not take it for a new choice by the person.
    const QSignalBlocker quiet(list);
    QHash<QString, QList<QTreeWidgetItem*>> byKey;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        byKey[KeyOf(row)] << row;
    }
    // Two rows of one key: neither is the one chosen for certain, and neither is chosen.
    const auto one = [&byKey](const QString& key) -> QTreeWidgetItem* {
        const QList<QTreeWidgetItem*> rows = byKey.value(key);
        return rows.size() == 1 ? rows.first() : nullptr;
    };
    QStringList dropped;
    const auto drop = [this, &dropped](const QString& key) {
        if (actedOn_.contains(key))
            return;
        if (const QString shown = shown_.value(key); !dropped.contains(shown))
            dropped << shown;
    };
    // NoUpdate moves the current row without touching the selection. A lost current row is
    // reported only if it was also selected or ticked.
    if (hasCurrent_)
        if (QTreeWidgetItem* current = one(current_))
            list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    // When nothing was selected before, a selection made by the refill itself is left alone.
    if (!selected_.isEmpty()) {
        list->clearSelection();
        for (const QString& key : selected_) {
            if (QTreeWidgetItem* row = one(key))
                row->setSelected(true);
            else
                drop(key);
        }
    }
    // Ticks are only added, so one set by the refill stays. A row that can no longer be ticked
    // counts as lost.
    for (const QString& key : ticked_) {
        QTreeWidgetItem* row = one(key);
        if (row && (row->flags() & Qt::ItemIsUserCheckable))
            row->setCheckState(0, Qt::Checked);
        else
            drop(key);
    }
    return dropped;
}

ChoicesKept::ChoicesKept(QWidget* window) : watch_(std::make_unique<QObject>())
{
    // Counted before the null test, because the destructor counts down in any case. A count lets
    // these objects nest: when the inner one of two ends, Keeping is still true.
    ++keeping_;
    if (!window)
        return;
    for (QTreeWidget* list : window->findChildren<QTreeWidget*>()) {
        chosen_.append(ListChoice(list));
        // Refilled: emptied, or rows put in or taken out (an entry's text changed in place is not).
        const auto refilled = [this, list] { refilled_.insert(list); };
        // The connections hang on watch_, so destroying that object ends them all.
        const QAbstractItemModel* model = list->model();
        QObject::connect(model, &QAbstractItemModel::modelReset, watch_.get(), refilled);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, watch_.get(), refilled);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, watch_.get(), refilled);
    }
}

ChoicesKept::~ChoicesKept() { --keeping_; }

bool ChoicesKept::Keeping() { return keeping_ > 0; }

QStringList ChoicesKept::Restore()
{
    // Ends the watching first, so later changes to the lists are not noted. Only refilled lists
    // are restored; in the others, whatever the person has chosen since stays. The choices are
    // then dropped, so a second call returns nothing.
    watch_.reset();
    QStringList dropped;
    for (const ListChoice& choice : chosen_)
        if (refilled_.contains(choice.List()))
            dropped << choice.Restore();
    chosen_.clear();
    return dropped;
}

void TellChoicesDropped(QWidget* window, const QStringList& dropped, bool command)
{
    if (dropped.isEmpty())
        return;
    QStringList rows;
    for (const QString& row : dropped)
        rows << QStringLiteral("\"%1\"").arg(row);
    // Each caption has one %1, which takes the whole list of quoted rows, as in "A", "B". The
    // singular is used for exactly one row.
    QString text = (dropped.size() == 1
                        ? Module_Main::CaptionText(2981, QStringLiteral("The row %1 you chose is no longer listed once "
                                                                        "the list was read again: it is no longer "
                                                                        "chosen."))
                        : Module_Main::CaptionText(2982, QStringLiteral("The rows %1 you chose are no longer listed "
                                                                        "once the lists were read again: they are no "
                                                                        "longer chosen.")))
                       .arg(rows.join(QStringLiteral(", ")));
    if (command)
        text += QLatin1Char(' ') +
                Module_Main::CaptionText(2983, QStringLiteral("The command did nothing: give it again on the rows "
                                                              "chosen now."));
    ShowInfoBox(text, window);
}

} // namespace Module_Common

namespace Module_ListView {

// The sort number of a row. An empty text, one that does not convert, or an item that is not in
// this list gives 0.
qint32 GetListItemNumber(const QTreeWidget* listView, const QTreeWidgetItem* item)
{
    if (!listView || !item || item->treeWidget() != listView)
        return 0;
    // The item text is read through a 32-character buffer: at most 31 characters arrive.
    const QString text = item->text(SortColumn).left(31);
    if (text.isEmpty())
        return 0;
    // Taken before the conversion, so that a failed one can put the earlier error back.
    const Module_Common::ErrorInfo before = Module_Common::CurrentError();
    bool ok = true;
    const qint32 number = Module_Common::ToLong(text, &ok);
    if (!ok) {
        // A number beyond 32 bits sorts as 0; the comparison leaves the current error as it was.
        if (before.number != 0)
            Module_Common::SetError(before.number, before.description);
        else
            Module_Common::ClearError();
        return 0;
    }
    return number;
}

namespace {
const char* const kSortDescending = "olvSortDescending";
}

// A list never flipped counts as false, so its first flip gives true. Without a list nothing is
// stored and the answer is true each time.
bool FlipSortDescending(QTreeWidget* listView)
{
    const bool descending = !SortDescending(listView);
    if (listView)
        listView->setProperty(kSortDescending, descending);
    return descending;
}

bool SortDescending(const QTreeWidget* listView)
{
    return listView && listView->property(kSortDescending).toBool();
}

// A negative result puts item1 first. For 2 against 10 it is -1 when the property is set, so small
// numbers lead, and 1 when it is not, so large ones lead.
qint32 CompareListItems(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2,
                        const QTreeWidget* listView)
{
    const qint32 a = GetListItemNumber(listView, item1);
    const qint32 b = GetListItemNumber(listView, item2);
    if (a == b)
        return 0;
    if (SortDescending(listView))
        return a < b ? -1 : 1;
    return a > b ? -1 : 1;
}

void SortListItems(QTreeWidget* listView)
{
    if (!listView)
        return;
    // With its own sorting on, the widget would reorder the rows again as they are added.
    listView->setSortingEnabled(false);
    QList<QTreeWidgetItem*> items;
    QSet<QTreeWidgetItem*> selected;
    QTreeWidgetItem* current = listView->currentItem();
    for (int i = 0; i < listView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = listView->topLevelItem(i);
        items << item;
        if (item->isSelected())
            selected.insert(item);
    }
    // Must run while the rows are still in the list: GetListItemNumber gives 0 for an item taken
    // out, and all rows would then compare as equal. The stable sort keeps rows of equal number in
    // their present order.
    std::stable_sort(items.begin(), items.end(),
                     [listView](const QTreeWidgetItem* x, const QTreeWidgetItem* y) {
                         return CompareListItems(x, y, listView) < 0;
                     });
    // Taking a row out does not delete it, so until addTopLevelItems the rows are held only by
    // items. Their selection is lost on the way and is set again afterwards.
    while (listView->topLevelItemCount() > 0)
        listView->takeTopLevelItem(0);
    listView->addTopLevelItems(items);
    for (QTreeWidgetItem* item : items)
        item->setSelected(selected.contains(item));
    // Comes after the selection is restored, and NoUpdate keeps it from changing that selection.
    if (current)
        listView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

} // namespace Module_ListView
