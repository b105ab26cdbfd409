#pragma once
// Filling list boxes, combo boxes and list views from a record set, the row movers of the
// list views, and the numeric comparison with which a list view is sorted by a column.
//
// A list view is a QTreeWidget: the item's own text is column 0, sub-item n is column n.
// An item's Tag (list views) or ItemData (list and combo boxes) is its Qt::UserRole data;
// a list-view item's key is its ItemKeyRole data.
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QComboBox;
class QObject;
class QWidget;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Module_Common {

class Recordset;

// What the fillers need of a record set: its fields, and a current row that walks forward.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    // The field of the current row: Null or not, and as text ("" for Null).
    virtual bool isNull(int field) const = 0;
    virtual QString text(int field) const = 0;
    virtual bool eof() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
};

// The fillers over the buffered record set of the database layer.
class RecordsetSource : public RecordSource {
public:
    explicit RecordsetSource(Recordset& rs) : rs_(rs) {}
    int fieldCount() const override;
    QString fieldName(int field) const override;
    bool isNull(int field) const override;
    QString text(int field) const override;
    bool eof() const override;
    void moveFirst() override;
    void moveNext() override;

private:
    Recordset& rs_;
};

constexpr int ItemKeyRole = Qt::UserRole + 1;
// A list-view item's row as the record set gave it, as RowsSeen holds rows (its fields trimmed,
// Null as "", joined by a tab): what the person saw, whatever the window shows of it.
constexpr int LoadedRowRole = Qt::UserRole + 2;
// The fields as stored (not trimmed, Null as ""), a QStringList, on a row where one of them has
// spaces around it: a statement that finds the row by a field uses its stored value.
constexpr int StoredFieldsRole = Qt::UserRole + 3;
// Field `field` (0-based: the list's column field + 1) of a list-view item's row as the record set
// gave it, not trimmed; the column's text on a row not filled from a record set.
QString StoredField(const QTreeWidgetItem* item, int field);

// Column widths of a rebuilt list view, in twips (15 twips = 1 pixel).
constexpr int TwipsPerPixel = 15;
constexpr int RowNumberColumnTwips = 500;
int ListViewColumnTwips(const QString& fieldName); // Len(name) x 120 + 960
int TwipsToPixels(int twips);

// Adds the trimmed value of field `field` of every record (from the first) to the list;
// clears it first when asked; "*" before the values when addStar is true and rs has rows.
// A value that cannot be added (Null, a field that does not exist) is skipped. Always true.
bool RecordsetToList(QListWidget* list, RecordSource* rs, qint16 field, bool clear, bool addStar);
bool RecordsetToList(QComboBox* list, RecordSource* rs, qint16 field, bool clear, bool addStar);
bool RecordsetToList(QListWidget* list, Recordset* rs, qint16 field, bool clear, bool addStar);
bool RecordsetToList(QComboBox* list, Recordset* rs, qint16 field, bool clear, bool addStar);

// One item per record, from the first: text = the row number from 1, sub-item i + 1 = field i
// trimmed ("" for Null). rebuildColumns replaces the headers by "#" and the field names.
// True when rows were added. A failure (a field beyond the list's columns, no list or record
// set) shows the error's description in an error box and gives false; items added stay.
bool RecordsetToListView(QTreeWidget* listView, RecordSource* rs, bool clearItems, bool rebuildColumns);
bool RecordsetToListView(QTreeWidget* listView, Recordset* rs, bool clearItems, bool rebuildColumns);
// Fills the list view anew with the rows of rs (none when rs is closed or absent), keeping what the
// person chose in it (ListChoice): the rows chosen that it still lists are chosen again by their
// keys, wherever they now stand, without the list's signals; a row it no longer lists is not. A
// list read again, reloaded or searched again keeps the row clicked, and the next command acts on
// it. readWith: the statement rs was read with. A row chosen that the list no longer holds once
// it is read again with the same statement (a reload, the same search made again) is told over
// the list's window (TellChoicesDropped), unless the person's own command took it out
// (NoteChoiceActedOn), or a step that keeps the window's choices (ChoicesKept) tells it. Read
// with another statement (another search, another property), the rows the person asked for
// changed: what left is not told. False when rs gave no rows to add.
bool RefillListView(QTreeWidget* listView, Recordset* rs, const QString& readWith = QString());
// The same from the record where rs stands; a row whose fifth field (trimmed) is "1" has
// its sub-items drawn bold in pure green.
bool RecordsetToListViewMarked(QTreeWidget* listView, RecordSource* rs, bool clearItems, bool rebuildColumns);
bool RecordsetToListViewMarked(QTreeWidget* listView, Recordset* rs, bool clearItems, bool rebuildColumns);

// What the person chose in a list view (its current row, the rows selected, the rows ticked), each
// row by its key as held clicks know it: its item key (ItemKeyRole), else the record it was filled
// from (every field, as LoadedRowRole holds it), else the texts it shows; never one text a row
// shows, which other rows may show too. Taken before the list is filled again (a read made again, a
// reload) and given back after it to the rows of those keys the list still holds, wherever they
// stand now, without the list's signals: the window's boxes keep what they show and what was typed,
// and the next command acts on the rows chosen, not on none and not on others.
class ListChoice {
public:
    explicit ListChoice(QTreeWidget* list);
    // The choice given back to the list as it is now. A row selected or ticked whose key the list no
    // longer holds (or holds on several rows, none of them the one chosen for certain) is not chosen
    // again: the rows so dropped, as the person saw them (ShownRow), are given back.
    QStringList Restore() const;
    // The rows chosen (selected or ticked), by their keys.
    QStringList Keys() const;
    // The key the choice knows a row by.
    static QString KeyOf(const QTreeWidgetItem* row);
    // How a row is named to the person: the fields it was filled from (the texts it shows on a row
    // not filled from a record set), the blank ones left out.
    static QString ShownRow(const QTreeWidgetItem* row);
    QTreeWidget* List() const;

private:
    QPointer<QTreeWidget> list_;
    QString current_;
    bool hasCurrent_ = false;
    QStringList selected_;
    QStringList ticked_;
    QHash<QString, QString> shown_; // the rows chosen as the person saw them, by key
    QSet<QString> actedOn_;         // rows the person's own command took out (NoteChoiceActedOn)
};

// The choices in every list view of a window, kept over a step that may fill some of them again:
// given back only to the lists the step refilled (cleared, rows added or taken away); a list it did
// not touch keeps its own choice as it stands.
class ChoicesKept {
public:
    explicit ChoicesKept(QWidget* window);
    ~ChoicesKept();
    ChoicesKept(const ChoicesKept&) = delete;
    ChoicesKept& operator=(const ChoicesKept&) = delete;
    // The choices given back to the lists refilled since; the rows dropped (ListChoice::Restore).
    QStringList Restore();
    // True while one is kept: whoever keeps it tells the rows dropped, not each list refilled.
    static bool Keeping();

private:
    QList<ListChoice> chosen_;
    QSet<const QTreeWidget*> refilled_;
    std::unique_ptr<QObject> watch_;
    static inline int keeping_ = 0;
};

// A command of the person's acted on the rows now chosen in the lists of `window` (deleted them,
// changed them, moved them out of a list, or found them changed at another station and said so):
// the next refill of such a list that no longer holds one of them does not tell it as a choice
// dropped. Their going is the person's own doing, not news to them.
void NoteChoiceActedOn(QWidget* window);

// The box over `window` naming the rows chosen that a list read again no longer holds, so they are
// no longer chosen (`command`: the command given did nothing, and is given again on what is chosen
// now). Nothing when none was dropped.
void TellChoicesDropped(QWidget* window, const QStringList& dropped, bool command);

// True when a character of the text lies above code 255.
bool HasWideChars(const QString& text);

// True when rs has a field of that name (compared without case); false when rs is absent.
bool RecordsetHasField(const RecordSource* rs, const QString& fieldName);
bool RecordsetHasField(const Recordset* rs, const QString& fieldName);

// Row movers for a list view in which several rows may be selected. A selected row met
// before any unselected one stays where it is. A moved row is rebuilt from its text, Tag,
// key, check state and sub-item texts (colours, fonts and icons are not carried) and
// selected.
void MoveSelectedToTop(QTreeWidget* listView);
void MoveSelectedToBottom(QTreeWidget* listView);
void MoveSelectedUp(QTreeWidget* listView);
void MoveSelectedDown(QTreeWidget* listView);

} // namespace Module_Common

namespace Module_ListView {

// The column whose number the comparison reads: 0 = the item's own text, n = sub-item n.
inline qint16 SortColumn = 0;

// The number in the SortColumn column of an item (the first 31 characters of its text read
// by Module_Common::ToLong): 0 for an empty text, a text that is no number, or no item.
qint32 GetListItemNumber(const QTreeWidget* listView, const QTreeWidgetItem* item);

// A list's own sort direction (true: descending), kept on the list: each header click on that
// list flips it, and no click on another list, in this window or another, changes it.
bool FlipSortDescending(QTreeWidget* listView);
bool SortDescending(const QTreeWidget* listView);

// Compares two items by their numbers. With the list's SortDescending true smaller numbers
// come first (negative when a < b); with it false larger numbers come first.
qint32 CompareListItems(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2,
                        const QTreeWidget* listView);

// Sorts the list view's rows with CompareListItems (a stable sort; the view's own sorting is
// switched off, as it would undo the order). Selection and the current row are kept.
void SortListItems(QTreeWidget* listView);

} // namespace Module_ListView
