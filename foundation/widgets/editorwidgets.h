#pragma once
// The widget helpers of the configuration editors: the busy pointer of a write, the combo
// filler, the column-header sort of a list view, the selected rows of a list view in list
// order, designed column widths, and the type-ahead combos whose text only ever becomes one
// of their entries.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <initializer_list>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace Module_Common {
class Recordset;
}

namespace EditorWidgets {

// The hourglass for the whole application while the guard lives: the default pointer comes
// back when the handler ends, whichever way it ends. Guards nest.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Fills a combo (or list) box from a record set: cleared first when clear is true; nothing
// more when the set has no row; else "*" first when addStar is true, then the trimmed field
// `field` of every row from the first (a Null value adds no entry). Every failure is ignored;
// always true.
bool PortToCombo(QComboBox* combo, Module_Common::Recordset& rs, int field, bool clear, bool addStar);

// Column-header sorting of a list view. Text: a header click flips the list's own direction
// (Module_ListView::FlipSortDescending), sorts the rows by the clicked column as text without case
// (descending when it is now set) and sorts rows added later into place once the
// event loop runs again; the clicked header
// shows the "down" arrow for descending and "up" for ascending, every other header none.
// NumberFirstColumn: the rows are sorted once by the first column as numbers
// (Module_ListView::CompareListItems: ascending when SortDescending is true); the header shows
// "up" when SortDescending is true, "down" when false.
enum class HeaderSort { Text, NumberFirstColumn };
void AttachHeaderSort(QTreeWidget* list, HeaderSort kind = HeaderSort::Text);
// What one header click does (the handler AttachHeaderSort connects).
void SortByHeader(QTreeWidget* list, int column, HeaderSort kind = HeaderSort::Text);
// Switches a list's header sort off (a row placed by hand keeps its place); the arrows go.
void StopHeaderSort(QTreeWidget* list);

// The selected rows, in the order the list shows them.
QList<QTreeWidgetItem*> SelectedInListOrder(const QTreeWidget* list);

// Column widths in twips (15 twips = 1 pixel), in column order; a width of up to 30 twips
// hides the column in effect (it keeps its text for the code that reads it).
void SetColumnTwips(QTreeWidget* list, std::initializer_list<int> twips);

// A set of editable combos with the one type-ahead of every completing box (ListTypeAhead::Key:
// a key no entry continues stays as typed, red, with the bell; an emptied combo chooses nobody;
// a paste, a cut, a drop or an input method's text goes through it too). Each combo answers for
// itself: Enter in a combo that shows an entry chooses that entry (the one equal to its text,
// letter case ignored), whatever another combo of the set chose; Enter in a combo that chooses
// nobody says so and chooses nothing. Delete does nothing. Every choice (click, match, Enter) is
// announced by entryChosen. The keys are taken on the combo itself, which holds the keyboard
// focus; arrows, Home, End, Tab and Escape are left to the combo.
class TypeAheadCombos : public QObject {
    Q_OBJECT
public:
    explicit TypeAheadCombos(QObject* parent = nullptr);
    void Add(QComboBox* combo);

    // Before a save: when a combo of the set shows a text none of its entries is, the person is
    // told (nothing was saved, the text stays to be corrected), the combo takes the keyboard, and
    // true is returned.
    bool RefuseUnmatched(QWidget* window);

signals:
    void entryChosen(QComboBox* combo, int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* ComboOf(QObject* watched) const;
    void Choose(QComboBox* combo, int index);

    QList<QPointer<QComboBox>> combos_;
};

} // namespace EditorWidgets
