/*
 * Runs a window's database changes as guarded transactions and tells the operator why one was
 * refused. RowAsListed turns a list row into a guard, the save functions hand the guards to
 * ExecTransactionIfUnchanged, and the RowsChange that comes back separates a conflict or a
 * duplicate from a refusal by the database. Conflicts go through TellChangedElsewhere and database
 * refusals through ReportNotSaved, both with a log line and an error box, while a duplicate gets a
 * plain box alone. ShownRow remembers the row behind the window's boxes, so Retake, Reselect and
 * ShowStoredRow belong after the list has been reloaded. The functions share the program's current
 * error and one property set on the window.
 */
#include "foundation/widgets/notsaved.h"

#include "foundation/captions.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/keymeaning.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QWidget>

#include <algorithm>

namespace Module_Common {

namespace {
const QString kSeparator = QStringLiteral(" : ");
// The window property a RefillAfterRefusal sets while it lives.
const char* const kRefills = "olvRefillsAfterRefusal";
// The caption of RefilledText.
constexpr qint32 kRefilledCaption = 862;

// What changed in a guard's rows: by the captions of the list's columns where the guard has them
// (the row's name when it held several), else by every field.
QString TextOfChange(const QString& what, const RowsSeen& guard, const RowsChange& change, const QString& reload)
{
    if (!guard.captions.isEmpty())
        return ChangedElsewhereText(what, change, guard.captions, guard.rows.size() != 1, reload);
    // Without captions, as for a guard whose row was not in a list, the fields cannot be named, so
    // each row is written out whole, its fields parted by slashes.
    return ChangedElsewhereText(what, change, [](const QStringList& f) { return f.join(QStringLiteral(" / ")); },
                                reload);
}
} // namespace

QString NotSavedReason(const QString& errText)
{
    // The current error wins over errText, so an error left over from earlier work would be given
    // as the reason; that is why other functions here clear it.
    QString text = HasError() ? CurrentError().description : errText;
    // ExecTransaction's failures read "<statement> : <description>": the part after the last
    // separator is the database's own words (a typed value in the statement may hold one too).
    const qsizetype at = text.lastIndexOf(kSeparator);
    // For "Update T Set N='a : b' : disk full" the cut falls at the last separator and leaves
    // "disk full". Text without a separator is kept whole.
    if (at >= 0)
        text = text.mid(at + kSeparator.size());
    return text.trimmed();
}

QString NotSavedText(const QString& reason)
{
    const QString head = NothingSavedText();
    // An empty reason adds no line break, so the box does not end in a blank line.
    return reason.isEmpty() ? head : head + QLatin1Char('\n') + reason;
}

void ReportNotSaved(QWidget* window, const QString& label, const QString& errText)
{
    // The reason is taken before ReportError runs, so the box's words do not depend on what
    // reporting does to the current error.
    const QString reason = NotSavedReason(errText);
    // The log receives the full failure text, statement included; only the box gets the shortened
    // reason.
    if (HasError())
        ReportError(window, label, false);
    else
        ReportError(window, label, false, ErrNo::Database, errText);
    ShowErrorBox(NotSavedText(reason), window);
}

void ReportNotSaved(QWidget* window, const QString& label, qint32 number, const QString& reason)
{
    ReportError(window, label, false, number, reason);
    // The reason goes to the box as given, not through NotSavedReason, so a " : " inside it cuts
    // nothing off.
    ShowErrorBox(NotSavedText(reason), window);
}

bool SaveUnlessChanged(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                       const QStringList& statements, const QString& what, bool* changed,
                       const QList<int>& rowsChanged)
{
    // One name is enough for several guards: TellChangedElsewhere falls back to the first name
    // when the guard that differs has none of its own.
    return SaveRowsUnlessChanged(window, label, guards, statements, QStringList{what}, changed, rowsChanged);
}

bool SaveRowsUnlessChanged(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                           const QStringList& statements, const QStringList& whats, bool* changed,
                           const QList<int>& rowsChanged)
{
    // Cleared before anything else, so the caller can read the flag after every outcome, success
    // included.
    if (changed)
        *changed = false;
    QString err;
    RowsChange change;
    if (ExecTransactionIfUnchanged(guards, statements, err, &change, nullptr, rowsChanged)) {
        // Called after a success and after a conflict, but not when the database refused the
        // statements.
        NoteChoiceActedOn(window);
        return true;
    }
    // No guard differed, so the failure is the database's own. *changed stays false, which tells
    // the window that its list is not out of date on this account.
    if (!change.Changed()) {
        ReportNotSaved(window, label, err);
        return false;
    }
    if (changed)
        *changed = true;
    NoteChoiceActedOn(window);
    TellChangedElsewhere(window, label, guards, change, whats);
    return false;
}

namespace {

// SaveUnlessDuplicate, its box's text made of the rows found (each row's fields joined by a tab).
bool SaveUnlessFound(QWidget* window, const QString& label, const QString& duplicateSql, const QString& table,
                     const QStringList& statements,
                     const std::function<QString(const QStringList&)>& duplicateText, bool* duplicate,
                     const QList<RowsSeen>& guards, const QString& what, bool* changed,
                     const QList<int>& rowsChanged)
{
    if (duplicate)
        *duplicate = false;
    if (changed)
        *changed = false;
    // The rows seen first, then "no such row yet" as one more guard: a row there now is a duplicate.
    QList<RowsSeen> all = guards;
    // This guard expects no rows, so each row the select finds counts as added. It must stay last:
    // the test below knows it by its index, guards.size(). With two guards before it that index is
    // 2, with none it is 0.
    all << RowsSeen{duplicateSql, {}, table};
    QString err;
    RowsChange change;
    if (ExecTransactionIfUnchanged(all, statements, err, &change, nullptr, rowsChanged)) {
        NoteChoiceActedOn(window);
        return true;
    }
    // Only the appended guard means a duplicate. A difference in one of the caller's guards falls
    // through and is told as a conflict.
    if (change.Changed() && change.guard == guards.size() && change.gone.isEmpty()) {
        // A duplicate is an answer to the operator, not a failure to log: no error is left current
        // and ReportError is not called.
        ClearError();
        if (duplicate)
            *duplicate = true;
        ShowPlainBox(duplicateText(change.added), window);
        return false;
    }
    if (!change.Changed()) {
        ReportNotSaved(window, label, err);
        return false;
    }
    if (changed)
        *changed = true;
    NoteChoiceActedOn(window);
    // Passes all rather than guards, because change.guard is an index into the list the
    // transaction was given.
    TellChangedElsewhere(window, label, all, change, QStringList{what});
    return false;
}

} // namespace

bool SaveUnlessDuplicate(QWidget* window, const QString& label, const QString& duplicateSql, const QString& table,
                         const QStringList& statements, const QString& duplicateText, bool* duplicate,
                         const QList<RowsSeen>& guards, const QString& what, bool* changed,
                         const QList<int>& rowsChanged)
{
    // The fixed text ignores the rows found. Capturing it by reference holds because the function
    // is called before SaveUnlessFound returns.
    return SaveUnlessFound(
        window, label, duplicateSql, table, statements, [&duplicateText](const QStringList&) { return duplicateText; },
        duplicate, guards, what, changed, rowsChanged);
}

NewRowKey RowKey(const QString& table, const QList<KeyColumn>& key,
                 const std::function<QString(const QStringList&)>& nameOf, const QTreeWidget* list,
                 const QString& idColumn, int idListColumn, const QString& id)
{
    QList<QPair<QString, QString>> stored;
    QList<QPair<int, QString>> listed;
    QStringList values;
    // Splits each key column three ways, in the same order: by table column for the select, by
    // list column for the look in the list, and the bare values for nameOf.
    for (const KeyColumn& k : key) {
        stored << QPair<QString, QString>{k.column, k.value};
        listed << QPair<int, QString>{k.listColumn, k.value};
        values << k.value;
    }
    // An id column marks an Update. The row's own id is then left out of both the select and the
    // list look, or a row that keeps its key would be refused as its own duplicate.
    const bool update = !idColumn.isEmpty();
    // nameOf is called here without a test, so it must hold a function. The listed flag is a
    // snapshot of the list at this moment; build the key before any reload.
    return NewRowKey{update ? KeyRowsSql(table, stored, idColumn, id) : KeyRowsSql(table, stored), table,
                     nameOf(values), ListHoldsRow(list, listed, {update ? idListColumn : -1, id}), nameOf,
                     TypedKey(list, listed)};
}

QList<QPair<QString, QString>> TypedKey(const QTreeWidget* list, const QList<QPair<int, QString>>& columns)
{
    QList<QPair<QString, QString>> typed;
    // Without a list the captions are empty but the values are kept, so KeyLeftBlank can still
    // judge them.
    const QTreeWidgetItem* header = list ? list->headerItem() : nullptr;
    for (const QPair<int, QString>& c : columns)
        typed << QPair<QString, QString>{header ? header->text(c.first).trimmed() : QString(), c.second};
    return typed;
}

bool KeyLeftBlank(const NewRowKey& key)
{
    // One blank box is enough: a key of "D01" and "  " is blank, since spaces are trimmed away. A
    // key with no boxes counts as blank too.
    return key.typed.isEmpty() ||
           std::any_of(key.typed.cbegin(), key.typed.cend(),
                       [](const QPair<QString, QString>& box) { return box.second.trimmed().isEmpty(); });
}

bool RefuseBlankKey(QWidget* window, const NewRowKey& key)
{
    if (!KeyLeftBlank(key))
        return false;
    ShowPlainBox(EmptyKeyText(key), window);
    return true;
}

QString EmptyKeyText(const NewRowKey& key)
{
    QStringList names;
    // Names a caption once even if two blank boxes share it, and passes over boxes that have no
    // caption.
    for (const QPair<QString, QString>& box : key.typed)
        if (box.second.trimmed().isEmpty() && !box.first.isEmpty() && !names.contains(box.first))
            names << box.first;
    return Module_Main::CaptionText(1981, QStringLiteral("Fill in %1: a row without it is not stored."))
               .arg(names.join(QStringLiteral(" / "))) +
           QLatin1Char(' ') + NothingSavedText();
}

QString KeyStoredText(const NewRowKey& key, const QStringList& stored)
{
    // The row that holds the key, as it is stored (its letters, its blanks gone).
    const QString name = key.nameOf && !stored.isEmpty() ? key.nameOf(stored) : key.name;
    const QString head = Module_Main::CaptionText(848, QStringLiteral("Record Already Exist !!")) + QStringLiteral("\r\n");
    // A row the list already showed needs no word about another station. Otherwise the text also
    // speaks of the reloaded list, which UpdateUnlessKeyStored provides through reloadList after
    // the box.
    if (key.listed)
        return head + Module_Main::CaptionText(849, QStringLiteral("%1 is stored already.")).arg(name) +
               QLatin1Char(' ') + NothingSavedText();
    return head +
           Module_Main::CaptionText(850, QStringLiteral("%1 was added at another station since the list was loaded."))
               .arg(name) +
           QLatin1Char(' ') + NothingSavedText() + QLatin1Char(' ') +
           Module_Main::CaptionText(852, QStringLiteral("The list now shows the stored rows."));
}

bool AddUnlessKeyStored(QWidget* window, const QString& label, const NewRowKey& key,
                        const QStringList& statements, const std::function<void()>& reloadList, bool* stored)
{
    // With no guards of its own, an Add has the key look as its only check, at index 0, so a row
    // found there is told as a duplicate.
    return UpdateUnlessKeyStored(window, label, key, {}, statements, QString(), nullptr, {}, reloadList, stored);
}

bool UpdateUnlessKeyStored(QWidget* window, const QString& label, const NewRowKey& key,
                           const QList<RowsSeen>& guards, const QStringList& statements, const QString& what,
                           bool* changed, const QList<int>& rowsChanged, const std::function<void()>& reloadList,
                           bool* stored)
{
    // Both flags are cleared before the blank key check, so that early return leaves them false as
    // well.
    if (changed)
        *changed = false;
    if (stored)
        *stored = false;
    // A row nobody named: a box that names it holds no character.
    if (RefuseBlankKey(window, key))
        return false;
    // Kept locally because the reload below depends on it even when the caller passes no stored.
    bool there = false;
    // The box names the row found with the key, as stored.
    const auto told = [&key](const QStringList& found) {
        // Several stored rows may hold the key; the box names the first one found.
        return KeyStoredText(key, found.isEmpty() ? QStringList() : FieldsOf(found.constFirst()));
    };
    const bool saved =
        SaveUnlessFound(window, label, key.sql, key.table, statements, told, &there, guards, what, changed, rowsChanged);
    if (stored)
        *stored = there;
    // The list is reloaded only when it lacked the row that blocked the save. The box has been
    // shown by then, and a row already listed needs no reload.
    if (there && !key.listed && reloadList)
        reloadList();
    return saved;
}

bool ListHoldsRow(const QTreeWidget* list, const QList<QPair<int, QString>>& columns, const QPair<int, QString>& except)
{
    // The key meaning is fetched once and captured, so every row is compared by the same rules.
    const auto same = [meaning = Module_Common::MainKeyMeaning()](const QTreeWidgetItem* row, int column, const QString& text) {
        return Module_Common::SameKey(row->text(column), text, meaning);
    };
    // A null list ends the loop at once and the answer is false. Only top-level rows are looked
    // at.
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (except.first >= 0 && row->text(except.first).trimmed() == except.second.trimmed())
            continue;
        // All columns must match in the same row. With an empty column list this is true of the
        // first row not excepted.
        if (std::all_of(columns.cbegin(), columns.cend(),
                        [&](const QPair<int, QString>& c) { return same(row, c.first, c.second); }))
            return true;
    }
    return false;
}

void TellChangedElsewhere(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                          const RowsChange& change, const QStringList& whats)
{
    // change.guard must be a valid index into guards, as it is used unchecked below; whats may be
    // shorter, and then its first name serves.
    const QString what = whats.value(change.guard, whats.value(0));
    // Gone means that every row seen has vanished and none took its place. With one row seen, one
    // gone and none added is a deletion; one gone and one added is a change. With three seen and
    // one gone, it is a change too.
    const bool gone = change.added.isEmpty() && !change.gone.isEmpty() &&
                      change.gone.size() == guards.at(change.guard).rows.size();
    // The refill wording depends on a RefillAfterRefusal living for this window. A row that is
    // gone leaves nothing to refill the boxes from, so it keeps the wording about the list.
    const QString reload =
        !gone && window && window->property(kRefills).toBool()
            ? RefilledText()
            : Module_Main::CaptionText(847, QStringLiteral("The list now shows the stored rows: choose the row again "
                                                             "to make your change."));
    const QString text =
        gone ? Module_Main::CaptionText(846, QStringLiteral("%1 no longer exists: it was deleted at another station "
                                                            "since the list was loaded."))
                       .arg(what) +
                   QStringLiteral("\r\n") + NothingSavedText() + QLatin1Char(' ') + reload
             : TextOfChange(what, guards.at(change.guard), change, reload);
    // Drops any error still current, then reports the conflict under its own text, so the log and
    // the box say the same.
    ClearError();
    ReportError(window, label, false, ErrNo::Database, text);
    ShowErrorBox(text, window);
}

RefillAfterRefusal::RefillAfterRefusal(QWidget* window) : window_(window)
{
    // The mark is a flag on the window, not a count: of two objects living on one window, the
    // first to go removes it for both. The window must outlive the object, which keeps a bare
    // pointer.
    if (window_)
        window_->setProperty(kRefills, true);
}

RefillAfterRefusal::~RefillAfterRefusal()
{
    // Setting an invalid QVariant removes a dynamic property, so the window is left as it was
    // before the mark.
    if (window_)
        window_->setProperty(kRefills, QVariant());
}

QString RefilledText()
{
    const QString english = QStringLiteral(
        "The boxes now show the stored row: your typed values were replaced by what is stored now. Make your "
        "change again over it.");
    bool ok = false;
    // The caption number is shifted by the language: with Language 1, caption 863 is looked up.
    const QString text =
        Module_Main::LoadLangString(kRefilledCaption + Globals::Workstation.Language, english, &ok).trimmed();
    // A failed lookup must not stay the current error, since NotSavedReason would later give it as
    // the reason for an unrelated refusal.
    if (!ok)
        ClearError();
    return ok && !text.isEmpty() ? text : english;
}

QString NotReadReason(const QString& what)
{
    return Module_Main::CaptionText(851, QStringLiteral("%1 was not chosen in the list, so the window has not read it: "
                                                        "choose the row in the list, then make your change."))
        .arg(what);
}

RowsSeen RowAsListed(const QTreeWidgetItem* row, const QString& rowSql, const QString& table)
{
    // rowSql must give the same columns in the same order as the list's load, as the guard
    // compares with the text stored at loading. A null row still yields one expected row, an empty
    // one, not an empty guard.
    return RowsSeen{rowSql, {row ? row->data(0, LoadedRowRole).toString() : QString()}, table, ListedCaptions(row)};
}

QStringList ListedCaptions(const QTreeWidgetItem* row)
{
    const QTreeWidget* list = row ? row->treeWidget() : nullptr;
    // A row outside a list has no captions, and TextOfChange then writes out every field.
    if (!list)
        return {};
    // Field k of the loaded row stands in column k + 1 (column 0 numbers the rows).
    const int fields = int(FieldsOf(row->data(0, LoadedRowRole).toString()).size());
    QStringList captions;
    for (int k = 0; k < fields; ++k) {
        const int column = k + 1;
        // A column two pixels wide or less counts as hidden. Its caption is left empty rather than
        // skipped, because captions are matched to fields by position: a hidden id before Code and
        // Name gives "", "Code", "Name".
        const bool shown = column < list->columnCount() && !list->isColumnHidden(column) && list->columnWidth(column) > 2;
        captions << (shown ? list->headerItem()->text(column).trimmed() : QString());
    }
    return captions;
}

void ShownRow::Take(const QTreeWidgetItem* row, const QString& rowKey, const QString& rowSql, const QString& table,
                    const QString& rowName)
{
    key = rowKey.trimmed();
    seen = RowAsListed(row, rowSql, table);
    what = rowName;
    const QVariant padded = row ? row->data(0, StoredFieldsRole) : QVariant();
    // Rows without separately stored fields fall back to the listed ones, and AsStored then gives
    // back the listed text for an unchanged box.
    stored = padded.isValid() ? padded.toStringList() : FieldsOf(seen.rows.value(0));
}

// List column 2 is field 1. Column 0 becomes field -1, which FieldAsStored answers with the typed
// text.
QString ShownRow::AsStored(int listColumn, const QString& typed) const
{
    // Field k of the loaded row stands in column k + 1 (column 0 numbers the rows).
    return FieldAsStored(FieldsOf(seen.rows.value(0)), stored, listColumn - 1, typed);
}

QString FieldAsStored(const QStringList& listed, const QStringList& stored, int field, const QString& typed)
{
    // Stored "Bay 4  " is listed as "Bay 4". A box still reading "Bay 4" writes back "Bay 4  "
    // with its blanks, while "Bay 5" is written as typed. Blanks added or removed at the ends
    // alone therefore do not count as a change.
    if (field >= 0 && field < listed.size() && field < stored.size() && typed.trimmed() == listed.at(field))
        return stored.at(field);
    return typed;
}

void ShownRow::Retake(const QTreeWidget* list, int keyColumn)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->text(keyColumn).trimmed() == key) {
            // The arguments refer to this object's own members, which Take overwrites. It works
            // because Take builds each new value in full before assigning it; keep that order when
            // changing Take.
            Take(row, key, seen.sql, seen.table, what);
            return;
        }
    }
    *this = ShownRow{};
}

// An empty key matches nothing, so a blank key box is not mistaken for a shown row before one has
// been taken.
bool ShownRow::Shows(const QString& rowKey) const { return !key.isEmpty() && rowKey.trimmed() == key; }

QTreeWidgetItem* ShownRow::Reselect(QTreeWidget* list, int keyColumn) const
{
    if (key.isEmpty())
        return nullptr;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        if (row->text(keyColumn).trimmed() != key)
            continue;
        // The old selection goes first, so that only this row is selected afterwards. The row is
        // then selected explicitly, because whether setCurrentItem selects depends on the list's
        // selection mode. Handlers connected to the list's selection signals run during these
        // calls.
        list->clearSelection();
        list->setCurrentItem(row);
        row->setSelected(true);
        return row;
    }
    return nullptr;
}

void ShowStoredRow(ShownRow& shown, QTreeWidget* list, int keyColumn,
                   const std::function<void(QTreeWidgetItem*)>& fill)
{
    // Reselect leaves shown as it was, still holding the row as first taken. fill has to Take the
    // row again if the next Update is to check against the values now in the boxes.
    if (QTreeWidgetItem* row = shown.Reselect(list, keyColumn))
        fill(row);
    else
        shown = ShownRow{};
}

bool DeleteListedUnlessChanged(QWidget* window, const QString& label, const QList<QTreeWidgetItem*>& rows,
                               const std::function<QString(const QTreeWidgetItem*)>& rowSql,
                               const QString& table, const QStringList& statements,
                               const QList<int>& rowsChanged,
                               const std::function<QString(const QTreeWidgetItem*)>& what, bool* changed)
{
    QList<RowsSeen> guards;
    QStringList whats;
    // Guards and names are built in step, so the index of the guard that differs also finds its
    // name: a change in the third row gives index 2 and whats[2]. One changed row stops the whole
    // Delete, since all statements share a transaction.
    for (const QTreeWidgetItem* row : rows) {
        guards << RowAsListed(row, rowSql(row), table);
        whats << what(row);
    }
    return SaveRowsUnlessChanged(window, label, guards, statements, whats, changed, rowsChanged);
}

} // namespace Module_Common
