#pragma once
// A record set read into memory: the rows of a query with their field names, read by field
// name (without case, the first field of a name wins) or by position, with a current row
// that moves both ways. It holds no connection, so it stays valid after the connection that
// filled it is closed or reopened. Values are QVariants; a date column gives QDateTime.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <vector>

class QSqlQuery;

namespace Module_Common {

class StoppableOdbcStatement;

class Recordset {
public:
    // Reads every remaining row of an executed query. A statement that returned no rows
    // at all (an update) leaves the set closed; a query leaves it open, on its first row.
    void Load(QSqlQuery& query);
    // The same from a statement that may be stopped (a stopped read keeps the rows read so far).
    void Load(StoppableOdbcStatement& statement);
    // Fills the set from names and rows (each row as long as names); open, on the first row.
    void SetData(const QStringList& names, QVector<QVariant> flatValues);
    void Close();
    // Closes the set and frees its values a block at a time (kBlockValues values a call, each
    // freed on its own): true while values remain to free. For freeing a set of hundreds of
    // thousands of values in steps, off the GUI thread, without holding the heap for long.
    bool CloseInSteps();

    bool IsOpen() const { return open_; }
    int RecordCount() const { return open_ ? rows_ : -1; }
    int FieldCount() const { return int(names_.size()); }
    QString FieldName(int index) const { return names_.value(index); }
    // The position of a field, without case; -1 when there is none.
    int FieldIndex(const QString& name) const;

    // The current row: 0-based position, -1 before the first (BOF) and RecordCount at EOF.
    bool IsEOF() const { return !open_ || pos_ >= rows_; }
    bool IsBOF() const { return !open_ || pos_ < 0; }
    int AbsolutePosition() const { return pos_; }
    void MoveFirst() { pos_ = 0; }
    void MoveLast() { pos_ = rows_ - 1; }
    void MoveNext()
    {
        if (pos_ < rows_)
            ++pos_;
    }
    void MovePrevious()
    {
        if (pos_ >= 0)
            --pos_;
    }
    void Move(int row) { pos_ = qBound(-1, row, rows_); }

    // A field of the current row (an invalid QVariant off the rows or for an unknown field).
    QVariant Value(int field) const;
    QVariant Value(const QString& name) const { return Value(FieldIndex(name)); }
    // A field as text: "" for Null; a date as "yyyy-MM-dd HH:mm:ss".
    QString Text(int field) const;
    QString Text(const QString& name) const { return Text(FieldIndex(name)); }
    // A field of any row.
    QVariant At(int row, int field) const;

    // The values are kept in blocks of this many (1 MiB each), row-major, FieldCount per row: a
    // set of 80,000 rows needs no single block of tens of megabytes, which the heap could only
    // give from a hole that large (or by growing, its pages touched afresh); blocks of one size
    // freed by the rows a reload replaces serve the next reload, whatever was allocated between
    // them meanwhile by other threads.
    static constexpr qsizetype kBlockValues = 32768;

private:
    void ClearValues(); // keeps the blocks for the next load
    void CloseKeepingValues(); // closed, the values left to the caller to free
    void Append(QVariant&& value);
    void SetNames(const QStringList& names);
    template <typename NextRow, typename ValueAt>
    void LoadRows(const QStringList& names, NextRow next, ValueAt value);

    bool open_ = false;
    int rows_ = 0;
    int pos_ = 0;
    QStringList names_;
    QHash<QString, int> index_; // lower-case name -> first position
    std::vector<QVector<QVariant>> blocks_; // the values, kBlockValues a block
    qsizetype count_ = 0;                   // the values held
    QVector<bool> dates_;       // columns declared as dates whose values are ISO text
};

} // namespace Module_Common
