#include "foundation/clsrsformat.h"

#include "foundation/dateformat.h"
#include "foundation/errors.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <initializer_list>
#include <limits>
#include <new>

namespace {

constexpr qint32 kOutOfMemory = 7;
constexpr qint32 kRsSubscriptOutOfRange = 9;
constexpr qint32 kOutOfStringSpace = 14;
constexpr qint32 kObjectClosed = 3704;
constexpr qint32 kItemNotFound = 3265;
constexpr qint32 kCannotMoveBack = 3219;

// A table larger than this would exhaust memory long before anyone could read it.
constexpr qint64 kMaxCells = qint64(1) << 26;

// The writer's buffer starts at 4096 characters and grows in steps of at least 40960 (and at
// least its present size), so a large result is not copied once per value.
constexpr qsizetype kFirstBuffer = 4096;
constexpr qsizetype kGrowStep = 40960;

QString SubscriptText() { return QStringLiteral("Subscript out of range"); }

void Report(const char* label) { Module_Common::ReportError(nullptr, QString::fromLatin1(label), false); }

// Appends the parts to buffer, growing it in steps when they do not fit; returns the number of
// characters appended, -1 after a failure (reported under "StrCatEx : ").
qint32 StrCatEx(QString& buffer, std::initializer_list<QStringView> parts)
{
    qsizetype total = 0;
    for (QStringView p : parts)
        total += p.size();
    try {
        if (buffer.capacity() - buffer.size() < total) {
            qsizetype cap = buffer.capacity();
            while (cap - buffer.size() < total)
                cap += qMax(kGrowStep, cap);
            buffer.reserve(cap);
        }
        for (QStringView p : parts)
            buffer.append(p);
    } catch (const std::bad_alloc&) {
        Module_Common::SetError(kOutOfStringSpace, QStringLiteral("Out of string space"));
        Module_Common::ReportError(nullptr, QStringLiteral("StrCatEx : "), false);
        return -1;
    }
    return static_cast<qint32>(total);
}

} // namespace

void clsRSFormat::ClearData()
{
    text_.clear();
    rows_.clear();
    tableRows_.clear();
    cells_.clear();
    tableMade_ = false;
    tableFirstRow_ = 0;
    tableLastRow_ = -1;
    tableFieldBound_ = -1;
    pieceBound_ = -1;
    fieldBound_ = -1;
}

bool clsRSFormat::SplitRows(const QString& strdata)
{
    ClearData();
    if (strdata.size() >= std::numeric_limits<qint32>::max()) {
        Module_Common::SetError(kOutOfStringSpace, QStringLiteral("Out of string space"));
        return false;
    }
    text_ = strdata;
    if (text_.isEmpty())
        return false; // no piece at all: the piece bound stays -1

    const QStringView all(text_);
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = all.indexOf(RowEnd, from);
        if (end < 0) {
            rows_.push_back(Span{static_cast<qint32>(from), static_cast<qint32>(all.size() - from)});
            break;
        }
        rows_.push_back(Span{static_cast<qint32>(from), static_cast<qint32>(end - from)});
        from = end + 1;
    }
    pieceBound_ = static_cast<qint32>(rows_.size()) - 1;
    return pieceBound_ > 0;
}

QStringView clsRSFormat::RowText(qint32 i) const
{
    if (i < 0 || static_cast<size_t>(i) >= rows_.size())
        return {};
    return SpanText(rows_[i]);
}

void clsRSFormat::TakeFieldBound()
{
    const QStringView head = RowText(0);
    // An empty row has no fields at all.
    fieldBound_ = head.isEmpty() ? -1 : static_cast<qint32>(head.count(FieldSep));
}

bool clsRSFormat::AllocateTable(qint64 firstRow, qint64 lastRow, qint32 fieldBound)
{
    if (fieldBound < 0 || lastRow < firstRow) {
        Module_Common::SetError(kRsSubscriptOutOfRange, SubscriptText());
        return false;
    }
    const qint64 count = (lastRow - firstRow + 1) * (qint64(fieldBound) + 1);
    if (count > kMaxCells) {
        Module_Common::SetError(kOutOfMemory, QStringLiteral("Out of memory"));
        return false;
    }
    // One entry per row (a parsed text has one Chr(4) per row); cells come as rows are stored.
    // A parsed text stores at most one cell per Chr(5) or Chr(4) it holds, so room for the
    // smaller of the table and the text is made at once: rows are then stored without the
    // cells being moved as they grow.
    try {
        cells_.clear();
        tableRows_.assign(static_cast<size_t>(lastRow - firstRow + 1), StoredRow{});
        if (firstRow == 0)
            cells_.reserve(static_cast<size_t>(qMin<qint64>(count, qint64(text_.size()) + 1)));
    } catch (const std::bad_alloc&) {
        tableRows_.clear();
        Module_Common::SetError(kOutOfMemory, QStringLiteral("Out of memory"));
        return false;
    }
    tableMade_ = true;
    tableFirstRow_ = firstRow;
    tableLastRow_ = lastRow;
    tableFieldBound_ = fieldBound;
    return true;
}

bool clsRSFormat::MakeTable() { return AllocateTable(0, pieceBound_, fieldBound_); }

const clsRSFormat::Span* clsRSFormat::Cell(qint64 row, qint64 field) const
{
    static const Span empty;
    if (!tableMade_ || row < tableFirstRow_ || row > tableLastRow_ || field < 0 || field > tableFieldBound_)
        return nullptr;
    const StoredRow& stored = tableRows_[static_cast<size_t>(row - tableFirstRow_)];
    if (field >= stored.width)
        return &empty;
    return &cells_[static_cast<size_t>(stored.at + field)];
}

size_t clsRSFormat::RowCells(qint64 row, qint32 width)
{
    StoredRow& stored = tableRows_[static_cast<size_t>(row - tableFirstRow_)];
    if (stored.at < 0 || stored.width < width) {
        // Cells a row stored before keep their values until overwritten.
        const size_t at = cells_.size();
        cells_.resize(at + static_cast<size_t>(width), Span{});
        for (qint32 j = 0; j < stored.width; ++j)
            cells_[at + static_cast<size_t>(j)] = cells_[static_cast<size_t>(stored.at + j)];
        stored.at = static_cast<qint64>(at);
        stored.width = width;
    }
    return static_cast<size_t>(stored.at);
}

bool clsRSFormat::StoreRow(qint32 i, const std::function<void(qint32, QStringView)>& onCell)
{
    if (!Cell(i, 0) || i < 0 || static_cast<size_t>(i) >= rows_.size()) {
        Module_Common::SetError(kRsSubscriptOutOfRange, SubscriptText());
        return false;
    }
    const Span row = rows_[i];
    const QStringView text = SpanText(row);
    StoredRow& stored = tableRows_[static_cast<size_t>(i - tableFirstRow_)];
    // A row stored for the first time (every row of a parse) takes its cells at the end, one
    // per piece as it is found: a short row takes no room for the fields it lacks. A row stored
    // again first gets room for the pieces it has.
    const bool first = stored.at < 0;
    size_t at = 0;
    if (first) {
        at = cells_.size();
        stored.at = static_cast<qint64>(at);
    } else {
        const qint64 pieces = text.isEmpty() ? 0 : text.count(FieldSep) + 1;
        at = RowCells(i, static_cast<qint32>(qMin<qint64>(pieces, qint64(fieldBound_) + 1)));
    }
    // An empty row has no pieces; otherwise pieces run from `from` to the next Chr(5).
    qsizetype from = text.isEmpty() ? 1 : 0;
    for (qint32 j = 0; j <= fieldBound_; ++j) {
        if (from > text.size()) {
            Module_Common::SetError(kRsSubscriptOutOfRange, SubscriptText());
            return false;
        }
        qsizetype end = text.indexOf(FieldSep, from);
        if (end < 0)
            end = text.size();
        const Span cell{row.start + static_cast<qint32>(from), static_cast<qint32>(end - from)};
        if (first) {
            cells_.push_back(cell);
            stored.width = j + 1;
        } else {
            cells_[at + static_cast<size_t>(j)] = cell;
        }
        if (onCell)
            onCell(j, text.mid(from, end - from));
        from = end + 1;
    }
    return true;
}

bool clsRSFormat::InterprateString(const QString& strdata)
{
    if (!SplitRows(strdata)) {
        // A text too long to hold has no pieces; one without any Chr(4) is not reported.
        if (pieceBound_ < 0 && !strdata.isEmpty())
            Report("InterprateString : ");
        return false;
    }
    TakeFieldBound();
    if (!MakeTable()) {
        Report("InterprateString : ");
        return false;
    }
    // The piece after the last Chr(4) is never read.
    for (qint32 i = 0; i < pieceBound_; ++i) {
        if (!StoreRow(i)) {
            Report("InterprateString : ");
            return false;
        }
    }
    return true;
}

QString clsRSFormat::GetData(qint32 iRow, qint32 iField) const
{
    const Span* c = Cell(qint64(iRow) + 1, iField);
    return c ? SpanText(*c).toString() : QString();
}

QString clsRSFormat::GetFieldName(qint32 iField) const
{
    const Span* c = Cell(0, iField);
    if (!c) {
        Module_Common::SetError(kRsSubscriptOutOfRange, SubscriptText());
        Report("GetFieldName : ");
        return QString();
    }
    return SpanText(*c).toString();
}

void clsRSFormat::InterprateRS(QSqlQuery& rs, qint32 RecordCount)
{
    ClearData();
    if (RecordCount == std::numeric_limits<qint32>::max()) {
        Module_Common::SetError(Module_Common::ErrNo::Overflow, QStringLiteral("Overflow"));
        Report("InterprateRS : ");
        return;
    }
    pieceBound_ = RecordCount + 1;
    if (RecordCount <= 0)
        return;
    fieldBound_ = 3; // the first four fields are loaded
    // Rows 1 to RecordCount + 2; there is no field-name row.
    if (!AllocateTable(1, qint64(RecordCount) + 2, fieldBound_)) {
        Report("InterprateRS : ");
        return;
    }
    if (!rs.isActive() || !rs.isSelect()) {
        Module_Common::SetError(kObjectClosed,
                                QStringLiteral("Operation is not allowed when the object is closed."));
        Report("InterprateRS : ");
        return;
    }
    const qint32 columns = rs.record().count();
    bool on = rs.at() == QSql::BeforeFirstRow ? rs.next() : rs.first();
    for (qint64 r = 1; on; ++r) {
        if (r > tableLastRow_) {
            Module_Common::SetError(kRsSubscriptOutOfRange, SubscriptText());
            Report("InterprateRS : ");
            return;
        }
        const size_t at = RowCells(r, fieldBound_ + 1);
        for (qint32 j = 0; j <= fieldBound_; ++j) {
            if (j >= columns) {
                Module_Common::SetError(kItemNotFound,
                                        QStringLiteral("Item cannot be found in the collection "
                                                       "corresponding to the requested name or ordinal."));
                Report("InterprateRS : ");
                return;
            }
            const QVariant v = rs.value(j);
            const QString t = v.isNull() ? QStringLiteral(" ") : FieldText(v);
            if (text_.size() + t.size() >= std::numeric_limits<qint32>::max()) {
                Module_Common::SetError(kOutOfStringSpace, QStringLiteral("Out of string space"));
                Report("InterprateRS : ");
                return;
            }
            cells_[at + static_cast<size_t>(j)] =
                Span{static_cast<qint32>(text_.size()), static_cast<qint32>(t.size())};
            text_ += t;
        }
        on = rs.next();
    }
    if (rs.lastError().isValid()) {
        Module_Common::SetError(Module_Common::ErrNo::Database, rs.lastError().text());
        Report("InterprateRS : ");
    }
}

QString clsRSFormat::FieldText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return Module_Common::FormatDate(value.toDateTime(), QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"));
    case QMetaType::QDate: return Module_Common::FormatDate(value.toDate(), QStringLiteral("dd/mm/yyyy"));
    case QMetaType::QTime:
        return Module_Common::FormatDate(QDateTime(QDate(1899, 12, 30), value.toTime()),
                                         QStringLiteral("hh:mm:ss AMPM"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15).toUpper();
    default: return value.toString();
    }
}

QString clsRSFormat::FormatString(QSqlQuery* rs)
{
    if (!rs)
        return QString();
    auto fail = [](qint32 number, const QString& description) {
        Module_Common::SetError(number, description);
        Report("FormatString : ");
        return QString();
    };
    if (!rs->isActive() || !rs->isSelect())
        return fail(kObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));

    QString buffer;
    buffer.reserve(kFirstBuffer);
    const QSqlRecord names = rs->record();
    const qint32 columns = names.count();
    for (qint32 j = 0; j < columns; ++j) {
        const QString name = names.fieldName(j);
        if (StrCatEx(buffer, {j > 0 ? QStringView(&FieldSep, 1) : QStringView(), name}) < 0)
            return QString();
    }
    if (StrCatEx(buffer, {QStringView(&RowEnd, 1)}) < 0)
        return QString();

    // From the first record on; a result read to its end before gives the field-name row alone.
    bool on = false;
    const int at = rs->at();
    if (at == QSql::BeforeFirstRow)
        on = rs->next();
    else if (at == 0)
        on = true;
    else if (at != QSql::AfterLastRow) {
        if (rs->isForwardOnly())
            return fail(kCannotMoveBack, QStringLiteral("Rowset does not support fetching backward."));
        on = rs->first();
    }
    while (on) {
        for (qint32 j = 0; j < columns; ++j) {
            const QString value = FieldText(rs->value(j));
            if (StrCatEx(buffer, {j > 0 ? QStringView(&FieldSep, 1) : QStringView(), value}) < 0)
                return QString();
        }
        if (StrCatEx(buffer, {QStringView(&RowEnd, 1)}) < 0)
            return QString();
        on = rs->next();
    }
    if (rs->lastError().isValid())
        return fail(Module_Common::ErrNo::Database, rs->lastError().text());
    return buffer;
}
