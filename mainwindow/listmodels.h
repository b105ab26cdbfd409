#pragma once
// The main window's five lists on Qt's model/view: a table model over the record set a list
// loaded, and the table view that shows it under the list's control name.
//
// The model keeps the loaded record set as it came from the database and works out a row's
// cells (texts, icons, colour, font) only when the row is first asked for, so a load of
// thousands of rows costs the query and little more: the view asks only for the rows it draws.
// A row, once worked out to be drawn, is kept until it changes (a sort works out the others for
// their keys only: every kept row is worked out again at a reload); the mark-as-read command
// redraws a row in place. Sorting reorders the rows inside the model by one column and a comparison kind; a
// reload brings the rows back in the order of the list's own query.
//
// A reload never empties the list: the new rows are merged into the rows on view by their key
// (the job number, the entry number, ...), so the rows that stay keep their selection and the
// operator's place in the list; rows that left the query go, new rows come in at their place
// in the query's order, and a row that shows something else is redrawn.
#include "foundation/recordset.h"
#include "mainwindow/gridcolumns.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QFont>
#include <QIcon>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace ListModels {

struct Cell {
    QString text;
    int icon = -1; // index into the window's icon list; -1 for none
    bool operator==(const Cell&) const = default;
};

struct Row {
    std::vector<Cell> cells; // one per column
    QColor colour;           // the text colour of every cell; invalid = the view's own
    bool bold = false;
    bool operator==(const Row&) const = default;
};

// Works out the row of the record set's current record.
using RowBuilder = std::function<Row(const Module_Common::Recordset& rs)>;

// How a header click compares the cells of its column.
enum class SortKind { Icon = 300, Date = 200, Number = 100, Text = 102 };
// "Urgent", "Attach", "Flag": icon; "Received": date and time; "JobID", "MsgID": number;
// any other key: text.
SortKind SortKindOf(const QString& columnKey);

// The header click's direction from the column's tag: "" sorts ascending and the tag becomes
// "DESC"; any other tag sorts descending and the tag becomes "".
Qt::SortOrder NextSortOrder(QString& tag);

} // namespace ListModels

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    // Columns: created once; rows come and go.
    void SetColumns(const QList<GridColumns::Column>& columns,
                    const std::function<QIcon(const QString&)>& iconOf);
    const QList<GridColumns::Column>& Columns() const { return columns_; }
    // The 0-based position of the column with the key; -1 when there is none.
    int ColumnOf(const QString& key) const;
    // Cell alignment per column (the header keeps its own).
    void SetCentredCells(const QList<int>& columns);
    void SetIcons(const QList<QIcon>& icons) { icons_ = icons; }
    void SetFonts(const QFont& regular, const QFont& bold);

    // A load: the record set's rows, in its order, each worked out by the builder when first
    // asked for, merged into the rows on view by the key in the field keyField (rows of one key
    // pair in turn). Rows whose key left go (rows removed), rows of new keys come in at their
    // place (rows inserted), rows that stay are moved back into the query's order when the
    // list was sorted (a layout change their selection follows), and a staying row that was
    // worked out is worked out again and redrawn when it differs (data changed). No reset.
    // sameKeys: the caller has found that rs holds, record for record, the keys of the records
    // on view (KeysMatch over every record, with RecordsGeneration unchanged since): the merge
    // does not go over them again. A row's key is its data of Module_Common::ItemKeyRole (the
    // key field's text), by which a click held during a wait finds its row again.
    void Merge(std::unique_ptr<Module_Common::Recordset> rs, ListModels::RowBuilder builder, int keyField,
               bool sameKeys = false);
    // Every row goes (rows removed).
    void Clear();

    // The loaded record set (nullptr when there is none) and the record behind a row.
    const Module_Common::Recordset* Records() const { return rs_.get(); }
    // Changes whenever the loaded record set is replaced (a merge, Clear).
    quint64 RecordsGeneration() const { return generation_; }
    // Whether the records [from, to) of rs hold the same keys (field keyField) as the loaded
    // record set's records of the same numbers, which has as many records as rs. A reload of
    // tens of thousands of rows checks this a slice at a time, between passes of the event loop.
    bool KeysMatch(const Module_Common::Recordset& rs, int keyField, int from, int to) const;
    int RecordOf(int row) const;
    // The first row whose record holds the text in the field (by position); -1 when none.
    int FindRowByField(int field, const QString& text) const;

    // The row's cells, worked out on first use.
    const ListModels::Row& RowAt(int row) const;
    QString Text(int row, int column) const;
    // Redraws a row in the regular font, with a cell's text replaced (mark as read).
    void SetRowRegular(int row, int column, const QString& text);

    // Sorts the rows by a column (stable); selections follow their rows.
    void Sort(int column, ListModels::SortKind kind, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The row of a record of the record set, worked out by the builder.
    ListModels::Row BuildRow(int record) const;
    // Merge's steps.
    void RemoveLeftRows(const std::vector<int>& newOf);
    void RestoreQueryOrder();
    // Puts the rows in a new order (row -> record); the selection follows its rows.
    void Reorder(std::vector<int> after);
    void InsertNewRows(const std::vector<int>& oldOf);
    void RedrawChangedRows();

    QList<GridColumns::Column> columns_;
    QList<QString> captions_;
    QList<QIcon> headerIcons_;
    QList<int> centred_; // columns whose cells are centred
    QList<QIcon> icons_;
    QFont regular_;
    QFont bold_;
    std::unique_ptr<Module_Common::Recordset> rs_;
    ListModels::RowBuilder builder_;
    int count_ = 0;
    quint64 generation_ = 0;
    int keyField_ = -1; // the field of the loaded records that holds each row's key
    std::vector<int> order_; // row -> record; empty while the rows stand in record order
    // By record; null until worked out. One pointer a row: a reload of tens of thousands of
    // rows makes a new vector of a few bytes a row, not of a whole row's size.
    mutable std::vector<std::unique_ptr<ListModels::Row>> rows_;
};

// Draws the cells of a ListGrid as the standard delegate does, without laying out a cell's text
// anew on every paint: what the standard delegate writes in a cell (the text as it elides it, where
// and in which font) is read once for the cell's text, size, weight and alignment and kept, laid
// out, so a screenful repainted after a reload (every few seconds, most cells unchanged) costs the
// drawing and not the text shaping, which is most of a standard paint. Cells with an icon or the
// focus frame, and right-to-left rows, go to the standard delegate.
class ListGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct TextKey {
        QString text;
        QSize size;
        bool bold = false;
        int align = 0;
        bool operator==(const TextKey&) const = default;
    };
    friend size_t qHash(const TextKey& key, size_t salt)
    {
        return qHashMulti(salt, key.text, key.size.width(), key.size.height(), key.bold, key.align);
    }
    // One run of text the standard delegate writes in a cell: where its top left stands in the
    // cell, laid out in its font.
    struct Run {
        QPointF topLeft;
        QStaticText text;
    };
    // What the standard delegate writes in a cell of the option's size with the text, in the font.
    std::vector<Run> ReadRuns(const QStyleOptionViewItem& option, const QModelIndex& index, const QFont& font) const;
    // The runs of the cells drawn, by text, size, weight and alignment, for the fonts of a regular
    // and of a bold row in fonts_; a change of either, or more than a few screenfuls of cells
    // (5,000), starts it anew.
    mutable QHash<TextKey, std::vector<Run>> laidOut_;
    mutable QFont fonts_[2];
};

// A list of the main window: a table view over its own ListModel, one whole row selected at
// a time, fixed row height, no editing. It reports the Delete key, the right mouse button
// (after making the row under the pointer the selected one) and changes of the selected row;
// sorting is the window's (a header click).
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent, const QString& name);

    ListModel* Model() const { return model_; }
    int rowCount() const { return model_->rowCount(); }
    int columnCount() const { return model_->columnCount(); }
    // The text of a cell (0-based row and column).
    QString Text(int row, int column) const { return model_->Text(row, column); }
    // The selected row; -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);

    // The column's sort tag ("" or "DESC"); kept across reloads.
    QString& SortTag(int column);

    // A reload of the list (ListModel::Merge). The selection stays on its row; the rows in
    // view stay where they are on screen, unless the list is scrolled to its top, where it
    // stays, so rows new at the top show. A current row that leaves the list gives its place to
    // the row that took it (one that came in there, else the one after it; at the list's end the
    // one before it): that row is current once the reload is over, none when the list is empty,
    // but never chosen: the selection goes with the row that left (no command passes to a row the
    // person did not choose). When the row that left was chosen, the list stays without a chosen
    // row until the person chooses one (ChosenLeft), and Up and Down go on from the place where it
    // stood, to the row that stands above it and the one below it, as they would have from it.
    // sameKeys: see ListModel::Merge.
    void Reload(std::unique_ptr<Module_Common::Recordset> rs, ListModels::RowBuilder builder, int keyField,
                bool sameKeys = false);
    // True from a reload that took the chosen row out of the list until a row is chosen again.
    bool ChosenLeft() const { return chosenLeft_; }

signals:
    void deletePressed();
    void rightPressed(const QPoint& globalPos);
    // The selected row changed; -1 when no row is selected.
    void rowSelected(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The right button makes the row under the pointer the chosen one, then asks for the pop-up.
    // The press the Menu key makes (one the program synthesizes) chooses nothing while the chosen
    // row has left: the pop-up is asked for with no row chosen.
    void mousePressEvent(QMouseEvent* event) override;
    // A current row that goes: the view would make another row current there and then, in the
    // middle of a reload; the row that took its place is made current once the rows have settled
    // (at once when no reload runs).
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void CurrentRowRemoved(int start);
    void TakeLeftPlace();

    ListModel* model_;
    QList<QString> tags_;
    bool reloading_ = false;
    bool currentLeft_ = false;  // the current row went: the row in its place is to be made current
    bool leftChosen_ = false;   // it was selected
    bool chosenLeft_ = false;   // the chosen row went, and no row has been chosen since
    QPersistentModelIndex aboveGap_; // the row above the place where it stood (none: at the top)
    int leftColumn_ = 0;
    bool pickPlaceTaker_ = false; // the removal under way takes the current row
    bool leftAtTop_ = false;      // it stood at the top
    QPersistentModelIndex rowAboveLeft_; // the row that stood above it
};
