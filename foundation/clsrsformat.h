#pragma once
// The record-set text: a table of query results as text, the way the call-center server sends
// it in the "DTA" field of a reply.
//
//   name Chr(5) name ... Chr(4)            the field-name row
//   value Chr(5) value ... Chr(4)          one row per record
//
// Nothing is escaped or quoted; every value is text. clsRSFormat parses such a text into a
// table of cells that callers read by data row and field (both from 0), loads the same table
// from a database result, and writes a database result out as the text.
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class QSqlQuery;
class QVariant;

class clsRSFormat {
public:
    static constexpr QChar RowEnd = QChar(4);   // ends every row
    static constexpr QChar FieldSep = QChar(5); // between the fields of a row

    clsRSFormat() = default;

    // Parses a record-set text. False for a text without any Chr(4) (not reported) and for a
    // text whose field-name row is empty or whose data row is shorter than the field-name row
    // (reported under "InterprateString : "; what was stored before the short row stays
    // readable). The piece after the last Chr(4) is never read.
    bool InterprateString(const QString& strdata);

    // The cell of data row iRow and field iField; iRow = -1 gives the field name. "" for any
    // cell outside the table. Never reports.
    QString GetData(qint32 iRow, qint32 iField) const;
    // The name of field iField; a field outside the field-name row is reported under
    // "GetFieldName : " and gives "".
    QString GetFieldName(qint32 iField) const;

    // The index of the last parsed data row: -1 for the field-name row alone, -2 for a text
    // without Chr(4), -3 for an empty text (and after ClearData). A new object reads -2.
    qint32 NumRow() const { return pieceBound_ - 2; }
    // The index of the last field of the field-name row (-1 after ClearData, 0 for a new object).
    qint32 NumField() const { return fieldBound_; }

    // Loads the first four fields of up to RecordCount + 2 records of rs, read from its first
    // record on, as data rows 0, 1, ...; a Null value reads " ". NumRow reads RecordCount - 1.
    // There is no field-name row. A result that cannot be read, or one with more than
    // RecordCount + 2 records, is reported under "InterprateRS : " (the records loaded before
    // stay).
    void InterprateRS(QSqlQuery& rs, qint32 RecordCount);

    // Writes a database result as record-set text: the field names, then every record from the
    // first on, each row followed by Chr(4); a Null value is written as "". "" for no result
    // (nullptr). A result already read to its end gives the field-name row alone. rs is left at
    // its end. A failure is reported under "FormatString : " and gives "".
    static QString FormatString(QSqlQuery* rs);
    static QString FormatString(QSqlQuery& rs) { return FormatString(&rs); }
    // One value as the writer puts it in the text (dates "dd/mm/yyyy hh:mm:ss AMPM").
    static QString FieldText(const QVariant& value);

    // The parse in its steps, for the fillers that parse a text and put it straight into a
    // window's controls (InterprateString is SplitRows, TakeFieldBound, MakeTable, then StoreRow
    // for rows 0 to PieceBound() - 1). Each step that fails sets the current error and returns
    // false; the caller reports it under its own label.

    // ClearData, then split strdata at every Chr(4) into the row texts. True when there was at
    // least one Chr(4) (the piece bound is 1 or more).
    bool SplitRows(const QString& strdata);
    // The piece bound: the index of the last row text.
    qint32 PieceBound() const { return pieceBound_; }
    // Row text i (0 = the field-name row).
    QStringView RowText(qint32 i) const;
    // Takes the field bound from row text 0 (no table is made).
    void TakeFieldBound();
    // Makes the table of rows 0 to the piece bound and fields 0 to the field bound, every cell
    // "". Fails for an empty field-name row.
    bool MakeTable();
    // Splits row text i at Chr(5) and stores fields 0 to the field bound in row i of the table,
    // calling onCell(j, value) after each stored cell. Fails at the first missing field; pieces
    // past the field bound are ignored.
    bool StoreRow(qint32 i, const std::function<void(qint32, QStringView)>& onCell = {});
    // Empties the rows and the table; both bounds become -1.
    void ClearData();

private:
    struct Span {
        qint32 start = 0; // into text_
        qint32 length = 0;
    };
    QStringView SpanText(const Span& s) const { return QStringView(text_).mid(s.start, s.length); }
    // The cell of the table at row and field: an empty span for a cell in the table that no
    // row has stored, nullptr outside the table.
    const Span* Cell(qint64 row, qint64 field) const;
    // Room for the first `width` cells of table row `row` (in the table); their index in cells_.
    size_t RowCells(qint64 row, qint32 width);
    bool AllocateTable(qint64 firstRow, qint64 lastRow, qint32 fieldBound);

    // The text the cells point into: the parsed text itself, or the values loaded from a result.
    QString text_;
    std::vector<Span> rows_; // the row texts
    // The table: rows tableFirstRow_ to tableLastRow_, fields 0 to tableFieldBound_. Only the
    // cells a row stores take room, so memory follows the text's size, not the table's: a
    // text of a few separators can describe a table of millions of cells, all of them "".
    struct StoredRow {
        qint64 at = -1;   // index of the row's first cell in cells_, -1 while none is stored
        qint32 width = 0; // cells stored for the row, from field 0
    };
    std::vector<StoredRow> tableRows_;
    std::vector<Span> cells_;
    bool tableMade_ = false;
    qint64 tableFirstRow_ = 0;
    qint64 tableLastRow_ = -1;
    qint32 tableFieldBound_ = -1;

    qint32 pieceBound_ = 0;
    qint32 fieldBound_ = 0;
};
