#include "recordset.h"

#include "foundation/odbcstatement.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace Module_Common {
namespace {

inline int Digits(const QChar* p, int count, bool& ok)
{
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = p[k].unicode();
        if (c < '0' || c > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}

// 'yyyy-mm-dd[ hh:mm:ss[.fff]]' or 'hh:mm:ss[.fff]' (on 30/12/1899, as a time alone reads).
QVariant IsoToDate(const QString& text)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    bool ok = true;
    if (n >= 10 && p[4] == QLatin1Char('-') && p[7] == QLatin1Char('-')) {
        const QDate day(Digits(p, 4, ok), Digits(p + 5, 2, ok), Digits(p + 8, 2, ok));
        QTime time(0, 0);
        if (n >= 19 && (p[10] == QLatin1Char(' ') || p[10] == QLatin1Char('T')))
            time = QTime(Digits(p + 11, 2, ok), Digits(p + 14, 2, ok), Digits(p + 17, 2, ok),
                         n >= 23 && p[19] == QLatin1Char('.') ? Digits(p + 20, 3, ok) : 0);
        else if (n != 10)
            ok = false;
        if (ok && day.isValid() && time.isValid())
            return QDateTime(day, time);
    } else if (n >= 8 && p[2] == QLatin1Char(':') && p[5] == QLatin1Char(':')) {
        const QTime time(Digits(p, 2, ok), Digits(p + 3, 2, ok), Digits(p + 6, 2, ok));
        if (ok && time.isValid())
            return QDateTime(QDate(1899, 12, 30), time);
    }
    return QVariant();
}

// Which columns of an SQLite statement are declared as dates (their values are ISO text).
QVector<bool> SqliteDateColumns(const QSqlQuery& query, int count)
{
    QVector<bool> dates(count, false);
    const QSqlResult* result = query.result();
    if (!result)
        return dates;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return dates;
    sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!stmt)
        return dates;
    for (int i = 0; i < count && i < sqlite3_column_count(stmt); ++i) {
        const char* decl = sqlite3_column_decltype(stmt, i);
        if (!decl)
            continue;
        const QByteArray type = QByteArray(decl).toUpper();
        dates[i] = type.contains("DATE") || type.contains("TIME");
    }
    return dates;
}

// The first block is sized to the set: it starts at the set's values when they are known (at most
// a whole block), else at a row's, and doubles up to a whole block as the set grows; the blocks
// after it are whole. A set of a few values (a settings row, a name looked up) takes a few
// values' room, not a block of a large list's.
constexpr qsizetype kFirstBlockValues = 64;

void ReserveFirstBlock(std::vector<QVector<QVariant>>& blocks, qsizetype values)
{
    if (blocks.empty() && values > 0) {
        blocks.emplace_back();
        blocks.back().reserve(qMin(values, Recordset::kBlockValues));
    }
}

} // namespace

void Recordset::Load(QSqlQuery& query)
{
    Close();
    if (!query.isActive() || !query.isSelect())
        return;
    const QSqlRecord record = query.record();
    const int count = record.count();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.append(record.fieldName(i));
    QVector<bool> dates = SqliteDateColumns(query, count);
    LoadRows(names, [&query] { return query.next(); }, [&query](int i) { return query.value(i); });
    if (dates.contains(true))
        dates_ = std::move(dates);
}

void Recordset::Load(StoppableOdbcStatement& statement)
{
    Close();
    if (!statement.IsSelect())
        return;
    LoadRows(
        statement.Names(), [&statement] { return statement.Next(); },
        [&statement](int i) { return statement.Value(i); });
}

template <typename NextRow, typename ValueAt>
void Recordset::LoadRows(const QStringList& names, NextRow next, ValueAt value)
{
    // The rows go straight into the set's own blocks, which a reload reuses.
    const qsizetype count = names.size();
    ClearValues();
    ReserveFirstBlock(blocks_, count);
    while (next())
        for (int i = 0; i < count; ++i)
            Append(value(i));
    SetNames(names);
}

void Recordset::SetData(const QStringList& names, QVector<QVariant> flatValues)
{
    ClearValues();
    ReserveFirstBlock(blocks_, flatValues.size());
    for (QVariant& value : flatValues)
        Append(std::move(value));
    SetNames(names);
}

void Recordset::SetNames(const QStringList& names)
{
    names_ = names;
    index_.clear();
    for (int i = int(names_.size()) - 1; i >= 0; --i)
        index_.insert(names_[i].toLower(), i);
    dates_.clear();
    rows_ = names_.isEmpty() ? 0 : int(count_ / names_.size());
    pos_ = 0;
    open_ = true;
}

void Recordset::ClearValues()
{
    for (QVector<QVariant>& block : blocks_)
        block.clear(); // keeps its capacity
    count_ = 0;
}

void Recordset::Append(QVariant&& value)
{
    const size_t block = size_t(count_ / kBlockValues);
    if (block == blocks_.size()) {
        blocks_.emplace_back();
        blocks_.back().reserve(block == 0 ? kFirstBlockValues : kBlockValues);
    }
    QVector<QVariant>& values = blocks_[block];
    if (values.size() == values.capacity())
        values.reserve(qMin(kBlockValues, qMax(kFirstBlockValues, values.capacity() * 2)));
    values.append(std::move(value));
    ++count_;
}

bool Recordset::CloseInSteps()
{
    if (open_)
        CloseKeepingValues(); // freed below, a block a call
    count_ = 0;
    if (blocks_.empty())
        return false;
    blocks_.pop_back();
    return !blocks_.empty();
}

void Recordset::Close()
{
    CloseKeepingValues();
    ClearValues();
}

void Recordset::CloseKeepingValues()
{
    open_ = false;
    rows_ = 0;
    pos_ = 0;
    names_.clear();
    index_.clear();
    dates_.clear();
}

int Recordset::FieldIndex(const QString& name) const
{
    auto it = index_.constFind(name.toLower());
    if (it != index_.constEnd())
        return it.value();
    // A qualified name ("a.nJobID") finds the bare field the database returned.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        it = index_.constFind(name.mid(dot + 1).toLower());
        if (it != index_.constEnd())
            return it.value();
    }
    return -1;
}

QVariant Recordset::At(int row, int field) const
{
    if (!open_ || row < 0 || row >= rows_ || field < 0 || field >= names_.size())
        return QVariant();
    const qsizetype at = qsizetype(row) * names_.size() + field;
    const QVariant& v = blocks_[size_t(at / kBlockValues)].at(at % kBlockValues);
    // Date columns of SQLite hold ISO text: made a date when read (reading, not loading,
    // pays for the conversion).
    if (!dates_.isEmpty() && dates_[field] && !v.isNull() && v.metaType().id() == QMetaType::QString) {
        QVariant d = IsoToDate(v.toString());
        if (d.isValid())
            return d;
    }
    return v;
}

QVariant Recordset::Value(int field) const { return At(pos_, field); }

QString Recordset::Text(int field) const
{
    const QVariant v = Value(field);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

} // namespace Module_Common
