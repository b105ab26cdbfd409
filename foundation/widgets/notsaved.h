#pragma once
// A change the database refused, told to the person at the window: one error box over the
// window saying that nothing was saved and why, and the usual line in the daily log.
#include "foundation/editorstatements.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace Module_Common {

// The reason a box gives for a failed change: the database's description of the current error
// (or of errText when given), without the statement it refused ("<statement> : <description>").
QString NotSavedReason(const QString& errText = QString());
// The box's text: "Nothing was saved." and, on the next line, the reason when there is one.
QString NotSavedText(const QString& reason);
// Reports the current error under the label (one log line, as ReportError), then shows the box
// over the window. errText: the failure text when no current error is set (ExecTransaction's).
void ReportNotSaved(QWidget* window, const QString& label, const QString& errText = QString());
// The same for a change refused before it reached the database: the number and reason are the
// error's, the reason is also the box's.
void ReportNotSaved(QWidget* window, const QString& label, qint32 number, const QString& reason);

// A change of rows another station may have changed meanwhile: runs the statements in one
// transaction after checking, inside it, that every guard's rows are still those seen (see
// ExecTransactionIfUnchanged). True when it ran. Otherwise one box over the window, and the log
// line under the label: a row that is gone is named as deleted at another station ("<what> no
// longer exists"), other changes as ChangedElsewhereText names them (by the captions of the list's
// columns when the guard has them, else a row by its fields, " / " between),
// a refusal of the database as ReportNotSaved says it; *changed (when given) tells the first two
// from the third, so the window reloads its list.
// rowsChanged: the rows each statement must change (see ExecTransactionIfUnchanged); an Update or
// Delete of a shown row gives 1, so a row that is not there as shown is never reported saved.
bool SaveUnlessChanged(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                       const QStringList& statements, const QString& what, bool* changed = nullptr,
                       const QList<int>& rowsChanged = {});
// The same with a name for each guard's rows (a change of several listed rows): the box names the
// rows of the guard that differs.
bool SaveRowsUnlessChanged(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                           const QStringList& statements, const QStringList& whats, bool* changed = nullptr,
                           const QList<int>& rowsChanged = {});

// An Add (or a change) that must not give a second row of a kind: runs the statements in one
// transaction after checking, inside it and after the other guards' check, that duplicateSql (the
// rows that would be the same) gives no row; table: the table it reads, locked on PostgreSQL as a
// guard's is, so two stations adding the same row at once cannot both pass the check. True when it
// ran. A row there: the plain box says duplicateText, nothing is written, *duplicate (when given)
// is set. The other guards' rows changed or a refusal of the database: as SaveUnlessChanged, with
// *changed.
bool SaveUnlessDuplicate(QWidget* window, const QString& label, const QString& duplicateSql, const QString& table,
                         const QStringList& statements, const QString& duplicateText, bool* duplicate = nullptr,
                         const QList<RowsSeen>& guards = {}, const QString& what = QString(),
                         bool* changed = nullptr, const QList<int>& rowsChanged = {});

// The key of the row an Add would store: the one look every Add of a row that has a key makes.
struct NewRowKey {
    QString sql;         // the select of the stored rows with that key (bound to no row of the list)
    QString table;       // the table it reads and the Add writes (locked for the look, see GuardLockSql)
    QString name;        // how a box names the row: "The duty-manager code D01"
    bool listed = false; // the window's list shows a row with the key already
    // How a box names a stored row with the key, by the fields sql gives (its key as stored): the
    // refusal names the row that holds the key, in its own letters. None: by name.
    std::function<QString(const QStringList&)> nameOf = {};
    // The boxes that name the row, each as the window names it (the caption of the list's column
    // that shows it) with what it holds: every key column unless the window says fewer. An Add or
    // Update leaving one of them blank stores no row: the box EmptyKeyText names what to fill. A
    // key naming no box names no row, and is refused so.
    QList<QPair<QString, QString>> typed = {};
};
// The typed boxes of a key (NewRowKey::typed): each column of the window's list with the value its
// box holds, named by the column's caption in the chosen language.
QList<QPair<QString, QString>> TypedKey(const QTreeWidget* list, const QList<QPair<int, QString>>& columns);
// True when the key names no row: no box given, or a box given blank.
bool KeyLeftBlank(const NewRowKey& key);
// The refusal of an Add or Update of a key left blank: the blank boxes to fill, nothing saved.
QString EmptyKeyText(const NewRowKey& key);
// True, and the plain box EmptyKeyText over the window, when the key is left blank: what
// AddUnlessKeyStored and UpdateUnlessKeyStored refuse first, for a window that checks the row's
// other boxes after its name.
bool RefuseBlankKey(QWidget* window, const NewRowKey& key);
// One column of a row's key: its name in the table, the column of the window's list that shows it,
// and the value the row would have.
struct KeyColumn {
    QString column;
    int listColumn;
    QString value;
};
// The key of the row an Add would store (id ""), or an Update of the row whose idColumn holds id
// would give it: the look for the key's other rows (KeyRowsSql) and whether the list shows one
// (ListHoldsRow; idListColumn: the list's column of the ids). nameOf names a row by its key's
// values in the order of key: the row the boxes would give (NewRowKey::name) and a stored one.
NewRowKey RowKey(const QString& table, const QList<KeyColumn>& key,
                 const std::function<QString(const QStringList&)>& nameOf, const QTreeWidget* list,
                 const QString& idColumn = QString(), int idListColumn = -1, const QString& id = QString());
// The box's text for an Add refused because a row with the key is stored: "Record Already Exist !!"
// and the row named (stored: the fields of the stored row, named by key.nameOf when it has one);
// when the list did not show it, that it was added at another station since.
QString KeyStoredText(const NewRowKey& key, const QStringList& stored = {});
// An Add of a row that has a key: looks for the key inside the Add's own write transaction, after
// the table's guard lock (SaveUnlessDuplicate), so two stations adding the same key at once store
// it once. True when it ran. A key left blank (KeyLeftBlank): the plain box EmptyKeyText, nothing
// read or written. A row with the key there: the plain box KeyStoredText, nothing is
// written, *stored (when given) is set, and reloadList (when given) runs when the list did not
// show the row. A refusal of the database: as ReportNotSaved.
bool AddUnlessKeyStored(QWidget* window, const QString& label, const NewRowKey& key,
                        const QStringList& statements, const std::function<void()>& reloadList = {},
                        bool* stored = nullptr);
// An Update that may give its row a key: runs the statements as SaveUnlessChanged does over the
// guards (the row as the boxes show it), after looking, inside the same transaction and after the
// table's guard lock, for another row that holds the key the Update would give it (key.sql: the
// stored rows of other ids with that key, KeyRowsSql with the row's id). Such a row there: refused
// as an Add is (the plain box KeyStoredText naming that row, nothing written, the boxes kept as typed), *stored
// (when given) set, and reloadList (when given) run when the list did not show that row. Two
// stations giving two rows one key at once store it once. A key left blank: refused as an Add is. The other refusals: as SaveUnlessChanged.
bool UpdateUnlessKeyStored(QWidget* window, const QString& label, const NewRowKey& key,
                           const QList<RowsSeen>& guards, const QStringList& statements, const QString& what,
                           bool* changed = nullptr, const QList<int>& rowsChanged = {},
                           const std::function<void()>& reloadList = {}, bool* stored = nullptr);
// True when a row of the list holds each text in its column (trimmed, letter case aside, as the
// databases compare the key columns). except: a row whose column except.first holds except.second
// (trimmed) is not looked at (the row an Update changes); column -1 looks at every row.
bool ListHoldsRow(const QTreeWidget* list, const QList<QPair<int, QString>>& columns,
                  const QPair<int, QString>& except = {-1, QString()});
// While one lives, a refusal of a change by another station's change (TellChangedElsewhere) over
// the window says that the window's boxes are refilled with the stored row (RefilledText) instead
// of asking to choose the row again: the window refills them once the box is closed. A row that is
// gone is told as before.
class RefillAfterRefusal {
public:
    explicit RefillAfterRefusal(QWidget* window);
    ~RefillAfterRefusal();
    RefillAfterRefusal(const RefillAfterRefusal&) = delete;
    RefillAfterRefusal& operator=(const RefillAfterRefusal&) = delete;

private:
    QWidget* window_;
};
// What such a box says of the boxes, in the chosen language.
QString RefilledText();
// The reason a box gives (ReportNotSaved) for an Update or Delete of a row the window did not read
// (typed, not chosen in the list): what it is and what to do.
QString NotReadReason(const QString& what);

// The box and log line of a change refused because the guards' rows changed (change.Changed()),
// as SaveRowsUnlessChanged gives them.
void TellChangedElsewhere(QWidget* window, const QString& label, const QList<RowsSeen>& guards,
                          const RowsChange& change, const QStringList& whats);

// The check that a row of a list filled from a record set (RecordsetToListView) is still as the
// list showed it: rowSql reads that row alone, with the columns the list was filled from.
// The guard carries the captions of the list's columns (ListedCaptions): the box names each
// changed field by its column's caption, and leaves out the fields the list hides.
RowsSeen RowAsListed(const QTreeWidgetItem* row, const QString& rowSql, const QString& table = QString());
// The caption of each field of a listed row (its column's caption), "" for a hidden column.
QStringList ListedCaptions(const QTreeWidgetItem* row);

// The row a window's boxes were filled from, as its list showed it at that moment: what the
// window's Update checks, though the list may be reloaded meanwhile (after a refusal, or when its
// reload failed) while the boxes still show this row. Empty until a row is taken.
struct ShownRow {
    QString key;   // the row's key, trimmed
    RowsSeen seen; // the row as listed; seen.sql reads it alone
    QString what;  // how a box names the row
    QStringList stored; // the row's fields as stored (the list shows them trimmed)
    // Takes a row of a list filled from a record set, as RowAsListed checks it.
    void Take(const QTreeWidgetItem* row, const QString& rowKey, const QString& rowSql, const QString& table,
              const QString& rowName);
    // After this station's own save: the row with the key as the reloaded list now shows it
    // (keyColumn: where the list shows the key); empty when the list no longer holds it.
    void Retake(const QTreeWidget* list, int keyColumn);
    // True when the boxes were filled from the row with this key.
    bool Shows(const QString& rowKey) const;
    // What an Update writes to the field shown in the list's column listColumn: the field as
    // stored when its box still holds what the list showed (a field nobody changed keeps its
    // blanks and tabs), else typed (what the box holds, as the window takes it).
    QString AsStored(int listColumn, const QString& typed) const;
    // After a save or a refusal, once the list is reloaded: the list's row with the key (keyColumn:
    // where the list shows it), made the current, selected row, for the window to fill its boxes
    // from again; null when the list no longer holds it.
    QTreeWidgetItem* Reselect(QTreeWidget* list, int keyColumn) const;
};

// What an Update writes to field k of a row the list showed as listed (its fields trimmed) and the
// database holds as stored: the stored field when typed (the box's text) still reads as listed,
// else typed.
QString FieldAsStored(const QStringList& listed, const QStringList& stored, int field, const QString& typed);

// After a save or a refusal, the list reloaded: the boxes filled again (fill) from the row they
// showed, as the list holds it now, made the current row; shown cleared when it is gone.
void ShowStoredRow(ShownRow& shown, QTreeWidget* list, int keyColumn,
                   const std::function<void(QTreeWidgetItem*)>& fill);

// The Delete of listed rows (the rows chosen, in list order): the statements delete them, one row
// per id as rowsChanged says, after checking that each row is still as listed (rowSql(row) reads
// it; what(row) names it in the box). True when they ran; otherwise as SaveRowsUnlessChanged.
bool DeleteListedUnlessChanged(QWidget* window, const QString& label, const QList<QTreeWidgetItem*>& rows,
                               const std::function<QString(const QTreeWidgetItem*)>& rowSql,
                               const QString& table, const QStringList& statements,
                               const QList<int>& rowsChanged,
                               const std::function<QString(const QTreeWidgetItem*)>& what,
                               bool* changed = nullptr);

} // namespace Module_Common
