#include "mainwindow/listmodels.h"

#include "foundation/dateformat.h"
#include "foundation/heappolicy.h"
#include "foundation/textutil.h"
#include "foundation/widgets/listutil.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <memory>
#include <numeric>
#include <utility>

namespace ListModels {

SortKind SortKindOf(const QString& key)
{
    if (key == QLatin1String("Urgent") || key == QLatin1String("Attach") || key == QLatin1String("Flag"))
        return SortKind::Icon;
    if (key == QLatin1String("Received"))
        return SortKind::Date;
    if (key == QLatin1String("JobID") || key == QLatin1String("MsgID"))
        return SortKind::Number;
    return SortKind::Text;
}

Qt::SortOrder NextSortOrder(QString& tag)
{
    if (tag.isEmpty()) {
        tag = QStringLiteral("DESC");
        return Qt::AscendingOrder;
    }
    tag.clear();
    return Qt::DescendingOrder;
}

namespace {

bool IsWholeNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// True when every record's key in the field is a whole number (a job or entry number as read).
bool WholeNumberKeys(const Module_Common::Recordset& rs, int count, int keyField)
{
    for (int r = 0; r < count; ++r)
        if (!IsWholeNumber(rs.At(r, keyField)))
            return false;
    return true;
}

// Pairs the records by a key taken by keyOf(record set, record): see PairByKey.
template <typename Key, typename KeyOf>
void PairByKeyOf(const Module_Common::Recordset& before, int beforeCount, const Module_Common::Recordset& after,
                 int afterCount, KeyOf keyOf, std::vector<int>& newOf, std::vector<int>& oldOf)
{
    QHash<Key, int> first; // key -> its first new record not paired yet
    std::vector<int> next(size_t(afterCount), -1);
    first.reserve(afterCount);
    for (int r = afterCount - 1; r >= 0; --r) {
        const Key key = keyOf(after, r);
        const auto it = first.find(key);
        if (it == first.end()) {
            first.insert(key, r);
        } else {
            next[size_t(r)] = *it;
            *it = r;
        }
    }
    for (int r = 0; r < beforeCount; ++r) {
        const auto it = first.find(keyOf(before, r));
        if (it == first.end() || *it < 0)
            continue;
        const int paired = *it;
        newOf[size_t(r)] = paired;
        oldOf[size_t(paired)] = r;
        *it = next[size_t(paired)];
    }
}

// Pairs the records of two record sets by the key in field keyField (its text): newOf[old record]
// is the new record of the same key, oldOf[new record] the old one (-1: none). Records of one key
// pair in turn, the first with the first. This goes over every row of both sets on the GUI
// thread: no key's text is made where the keys are whole numbers.
void PairByKey(const Module_Common::Recordset& before, int beforeCount, const Module_Common::Recordset& after,
               int afterCount, int keyField, bool sameKeys, std::vector<int>& newOf, std::vector<int>& oldOf)
{
    newOf.assign(size_t(beforeCount), -1);
    oldOf.assign(size_t(afterCount), -1);
    // Mostly the keys are the same, in the same order: no need to look them up.
    bool same = beforeCount == afterCount;
    for (int r = 0; same && !sameKeys && r < afterCount; ++r)
        same = before.At(r, keyField) == after.At(r, keyField);
    if (same) {
        std::iota(newOf.begin(), newOf.end(), 0);
        std::iota(oldOf.begin(), oldOf.end(), 0);
        return;
    }
    // Whole numbers have the same text exactly when they are equal: paired by their value.
    if (WholeNumberKeys(before, beforeCount, keyField) && WholeNumberKeys(after, afterCount, keyField)) {
        PairByKeyOf<qint64>(
            before, beforeCount, after, afterCount,
            [keyField](const Module_Common::Recordset& rs, int r) { return rs.At(r, keyField).toLongLong(); },
            newOf, oldOf);
        return;
    }
    PairByKeyOf<QString>(
        before, beforeCount, after, afterCount,
        [keyField](const Module_Common::Recordset& rs, int r) { return rs.At(r, keyField).toString(); }, newOf,
        oldOf);
}

// Whether a value's text (QVariant::toString) is a given text, without making the text of a
// string or a whole number: the text is read as a number once, not once a row.
class TextMatch {
public:
    explicit TextMatch(const QString& text) : text_(text)
    {
        // A whole number's text is its decimal digits, a minus sign first when below 0.
        bool ok = false;
        number_ = text.toLongLong(&ok);
        isNumber_ = ok && QString::number(number_) == text;
    }

    bool operator()(const QVariant& v) const
    {
        if (v.metaType().id() == QMetaType::QString)
            return *static_cast<const QString*>(v.constData()) == text_;
        if (IsWholeNumber(v))
            return isNumber_ && v.toLongLong() == number_;
        return v.toString() == text_;
    }

private:
    QString text_;
    qint64 number_ = 0;
    bool isNumber_ = false;
};

// A record set a reload replaced, and the rows worked out for it: a large one (tens of thousands
// of rows, hundreds of thousands of values, each freed on its own) is freed off the GUI thread,
// which goes on drawing the new rows meanwhile; a small one here.
void ReleaseReplaced(std::unique_ptr<Module_Common::Recordset> rs, std::vector<std::unique_ptr<Row>> rows)
{
    constexpr qint64 kFreedHere = 4096; // values
    const qint64 values = rs && rs->IsOpen() ? qint64(qMax(0, rs->RecordCount())) * rs->FieldCount() : 0;
    if (values + qint64(rows.size()) < kFreedHere)
        return;
    auto replaced = std::make_shared<std::pair<std::unique_ptr<Module_Common::Recordset>, std::vector<std::unique_ptr<Row>>>>(
        std::move(rs), std::move(rows));
    // In steps of about a millisecond (a block of values, or as many rows' cells), each freed on a
    // time slice of its own.
    static constexpr size_t kRowsAStep = 2048;
    Module_Common::ReleaseInSteps([replaced] {
        auto& [set, stepRows] = *replaced;
        if (!stepRows.empty()) {
            stepRows.resize(stepRows.size() - std::min(stepRows.size(), kRowsAStep));
            return true;
        }
        return set && set->CloseInSteps();
    });
}

} // namespace

} // namespace ListModels

using ListModels::Row;
using ListModels::SortKind;

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

ListModel::~ListModel() = default;

void ListModel::SetColumns(const QList<GridColumns::Column>& columns,
                           const std::function<QIcon(const QString&)>& iconOf)
{
    beginResetModel();
    columns_ = columns;
    captions_.clear();
    headerIcons_.clear();
    for (const GridColumns::Column& c : columns) {
        captions_.append(GridColumns::CaptionOf(c));
        headerIcons_.append(!c.headerIcon.isEmpty() && iconOf ? iconOf(c.headerIcon) : QIcon());
    }
    rows_.clear();
    rows_.resize(size_t(count_));
    endResetModel();
}

int ListModel::ColumnOf(const QString& key) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].key == key)
            return i;
    return -1;
}

void ListModel::SetCentredCells(const QList<int>& columns) { centred_ = columns; }

void ListModel::SetFonts(const QFont& regular, const QFont& bold)
{
    regular_ = regular;
    bold_ = bold;
}

bool ListModel::KeysMatch(const Module_Common::Recordset& rs, int keyField, int from, int to) const
{
    if (!rs_ || !rs_->IsOpen() || !rs.IsOpen() || rs_->RecordCount() != rs.RecordCount() || count_ != rs.RecordCount())
        return false;
    for (int r = qMax(0, from); r < qMin(to, count_); ++r)
        if (!(rs_->At(r, keyField) == rs.At(r, keyField)))
            return false;
    return true;
}

void ListModel::Merge(std::unique_ptr<Module_Common::Recordset> rs, ListModels::RowBuilder builder,
                      int keyField, bool sameKeys)
{
    ++generation_;
    keyField_ = keyField;
    const int count = rs && rs->IsOpen() ? qMax(0, rs->RecordCount()) : 0;
    sameKeys = sameKeys && count == count_;
    if (count_ == 0) {
        // Nothing on view: the rows come in one insert.
        if (count > 0)
            beginInsertRows(QModelIndex(), 0, count - 1);
        std::unique_ptr<Module_Common::Recordset> replaced = std::exchange(rs_, std::move(rs));
        builder_ = std::move(builder);
        count_ = count;
        order_.clear();
        rows_.clear();
        rows_.resize(size_t(count));
        if (count > 0)
            endInsertRows();
        ListModels::ReleaseReplaced(std::move(replaced), {});
        return;
    }
    std::vector<int> newOf;
    std::vector<int> oldOf;
    if (count > 0)
        ListModels::PairByKey(*rs_, count_, *rs, count, keyField, sameKeys, newOf, oldOf);
    else
        newOf.assign(size_t(count_), -1);
    if (order_.empty()) {
        order_.resize(size_t(count_));
        std::iota(order_.begin(), order_.end(), 0);
    }
    RemoveLeftRows(newOf);
    // The rows that stay now stand for their new records; a row worked out keeps what it showed
    // until it is compared below.
    std::vector<std::unique_ptr<Row>> rows(static_cast<size_t>(count));
    for (int& record : order_) {
        const int now = newOf[size_t(record)];
        rows[size_t(now)] = std::move(rows_[size_t(record)]);
        record = now;
    }
    std::unique_ptr<Module_Common::Recordset> replaced = std::exchange(rs_, std::move(rs));
    builder_ = std::move(builder);
    std::vector<std::unique_ptr<Row>> replacedRows = std::exchange(rows_, std::move(rows));

    RestoreQueryOrder();
    InsertNewRows(oldOf);
    order_.clear(); // every record, in the query's order
    RedrawChangedRows();
    ListModels::ReleaseReplaced(std::move(replaced), std::move(replacedRows));
}

void ListModel::RemoveLeftRows(const std::vector<int>& newOf)
{
    // From the bottom up, each run of neighbouring rows in one removal.
    for (int end = count_; end > 0;) {
        if (newOf[size_t(order_[size_t(end - 1)])] >= 0) {
            --end;
            continue;
        }
        int first = end - 1;
        while (first > 0 && newOf[size_t(order_[size_t(first - 1)])] < 0)
            --first;
        beginRemoveRows(QModelIndex(), first, end - 1);
        order_.erase(order_.begin() + first, order_.begin() + end);
        count_ = int(order_.size());
        endRemoveRows();
        end = first;
    }
}

void ListModel::RestoreQueryOrder()
{
    if (std::is_sorted(order_.begin(), order_.end()))
        return;
    std::vector<int> ascending = order_;
    std::sort(ascending.begin(), ascending.end());
    Reorder(std::move(ascending));
}

void ListModel::Reorder(std::vector<int> after)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> before(static_cast<size_t>(count_));
    for (int r = 0; r < count_; ++r)
        before[size_t(r)] = RecordOf(r);
    order_ = std::move(after);
    // Persistent indexes (the selection) follow their records.
    std::vector<int> rowOfRecord(rows_.size(), -1);
    for (int r = 0; r < count_; ++r)
        rowOfRecord[size_t(order_[size_t(r)])] = r;
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(rowOfRecord[size_t(before[size_t(i.row())])], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::InsertNewRows(const std::vector<int>& oldOf)
{
    // The staying records are in ascending order: record r goes to row r, each run of new
    // records in one insert.
    const int count = int(oldOf.size());
    for (int record = 0; record < count;) {
        if (oldOf[size_t(record)] >= 0) {
            ++record;
            continue;
        }
        int last = record;
        while (last + 1 < count && oldOf[size_t(last + 1)] < 0)
            ++last;
        beginInsertRows(QModelIndex(), record, last);
        std::vector<int> added(size_t(last - record + 1));
        std::iota(added.begin(), added.end(), record);
        order_.insert(order_.begin() + record, added.begin(), added.end());
        count_ = int(order_.size());
        endInsertRows();
        record = last + 1;
    }
}

void ListModel::RedrawChangedRows()
{
    // Only a row that was worked out can have been seen: it is worked out again.
    std::vector<bool> changed(static_cast<size_t>(count_), false);
    for (int r = 0; r < count_; ++r) {
        std::unique_ptr<Row>& slot = rows_[size_t(r)];
        if (!slot)
            continue;
        Row now = BuildRow(r);
        if (now == *slot)
            continue;
        *slot = std::move(now);
        changed[size_t(r)] = true;
    }
    for (int r = 0; r < count_;) {
        if (!changed[size_t(r)]) {
            ++r;
            continue;
        }
        int last = r;
        while (last + 1 < count_ && changed[size_t(last + 1)])
            ++last;
        emit dataChanged(index(r, 0), index(last, columnCount() - 1));
        r = last + 1;
    }
}

void ListModel::Clear()
{
    ++generation_;
    if (count_ == 0) {
        ListModels::ReleaseReplaced(std::move(rs_), {});
        return;
    }
    beginRemoveRows(QModelIndex(), 0, count_ - 1);
    std::unique_ptr<Module_Common::Recordset> replaced = std::move(rs_);
    count_ = 0;
    order_.clear();
    std::vector<std::unique_ptr<Row>> replacedRows = std::exchange(rows_, {});
    endRemoveRows();
    ListModels::ReleaseReplaced(std::move(replaced), std::move(replacedRows));
}

Row ListModel::BuildRow(int record) const
{
    rs_->Move(record);
    Row built = builder_ ? builder_(*rs_) : Row();
    built.cells.resize(size_t(columns_.size()));
    return built;
}

int ListModel::RecordOf(int row) const
{
    if (row < 0 || row >= count_)
        return -1;
    return order_.empty() ? row : order_[size_t(row)];
}

int ListModel::FindRowByField(int field, const QString& text) const
{
    if (!rs_)
        return -1;
    const ListModels::TextMatch matches(text);
    for (int r = 0; r < count_; ++r)
        if (matches(rs_->At(RecordOf(r), field)))
            return r;
    return -1;
}

const Row& ListModel::RowAt(int row) const
{
    static const Row empty;
    const int record = RecordOf(row);
    if (record < 0)
        return empty;
    std::unique_ptr<Row>& slot = rows_[size_t(record)];
    if (!slot)
        slot = std::make_unique<Row>(BuildRow(record));
    return *slot;
}

QString ListModel::Text(int row, int column) const
{
    const Row& r = RowAt(row);
    if (column < 0 || size_t(column) >= r.cells.size())
        return QString();
    return r.cells[size_t(column)].text;
}

void ListModel::SetRowRegular(int row, int column, const QString& text)
{
    const int record = RecordOf(row);
    if (record < 0)
        return;
    RowAt(row);
    Row& r = *rows_[size_t(record)];
    r.bold = false;
    if (column >= 0 && size_t(column) < r.cells.size())
        r.cells[size_t(column)].text = text;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ListModel::Sort(int column, SortKind kind, Qt::SortOrder order)
{
    if (column < 0 || column >= columns_.size() || count_ < 2)
        return;
    // The keys of every row in the column, by record.
    std::vector<double> numbers;
    std::vector<QString> texts;
    if (kind == SortKind::Text)
        texts.resize(size_t(count_));
    else
        numbers.resize(size_t(count_));
    // A row not drawn yet is worked out for its key alone and not kept: a kept row is worked out
    // again at every reload.
    Row built;
    for (int rec = 0; rec < count_; ++rec) {
        const std::unique_ptr<Row>& slot = rows_[size_t(rec)];
        if (!slot)
            built = BuildRow(rec);
        const ListModels::Cell& cell = (slot ? *slot : built).cells[size_t(column)];
        switch (kind) {
        case SortKind::Icon: numbers[size_t(rec)] = cell.icon; break;
        case SortKind::Date: {
            bool ok = false;
            const QDateTime when = Module_Common::ParseDate(cell.text, &ok);
            numbers[size_t(rec)] = ok ? double(when.toMSecsSinceEpoch()) : -1e300;
            break;
        }
        case SortKind::Number: {
            double value = 0;
            if (!Module_Common::IsNumeric(cell.text, &value))
                value = 0;
            numbers[size_t(rec)] = value;
            break;
        }
        case SortKind::Text: texts[size_t(rec)] = cell.text; break;
        }
    }

    std::vector<int> after(static_cast<size_t>(count_));
    for (int r = 0; r < count_; ++r)
        after[size_t(r)] = RecordOf(r);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(after.begin(), after.end(), [&](int a, int b) {
        int c = 0;
        if (kind == SortKind::Text) {
            c = QString::compare(texts[size_t(a)], texts[size_t(b)], Qt::CaseInsensitive);
        } else {
            const double x = numbers[size_t(a)];
            const double y = numbers[size_t(b)];
            c = x < y ? -1 : (x > y ? 1 : 0);
        }
        return ascending ? c < 0 : c > 0;
    });
    Reorder(std::move(after));
}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_ || index.column() >= columns_.size())
        return QVariant();
    if (role == Module_Common::ItemKeyRole) // the row's key, whatever the row shows
        return keyField_ >= 0 && rs_ && rs_->IsOpen() && keyField_ < rs_->FieldCount()
                   ? QVariant(rs_->At(RecordOf(index.row()), keyField_).toString())
                   : QVariant();
    const Row& row = RowAt(index.row());
    const ListModels::Cell& cell = row.cells[size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole: return cell.text;
    case Qt::DecorationRole:
        if (cell.icon >= 0 && cell.icon < icons_.size())
            return icons_[cell.icon];
        return QVariant();
    case Qt::ForegroundRole:
        if (row.colour.isValid())
            return row.colour;
        return QVariant();
    case Qt::FontRole: return row.bold ? bold_ : regular_;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(centred_.contains(index.column()) ? Qt::Alignment(Qt::AlignCenter)
                                                                     : (Qt::AlignLeft | Qt::AlignVCenter));
    default: return QVariant();
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole: return captions_[section];
    case Qt::UserRole: return columns_[section].key;
    case Qt::DecorationRole:
        return headerIcons_[section].isNull() ? QVariant() : QVariant(headerIcons_[section]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(columns_[section].centred ? Qt::Alignment(Qt::AlignCenter)
                                                             : (Qt::AlignLeft | Qt::AlignVCenter));
    default: return QVariant();
    }
}

bool ListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size() || role != Qt::DisplayRole)
        return false;
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- the view ------------------------------------------------------------------------------

namespace {

// A paint device that draws nothing and keeps the texts written on it: each run's text, font and
// baseline. Its metrics are those of the widget it stands in for, so fonts come out the same size.
class TextCapture : public QPaintDevice {
public:
    struct Written {
        QPointF baseline;
        QString text;
        QFont font;
    };

    TextCapture(const QWidget* like, const QSize& size) : like_(like), size_(size), engine_(this) {}
    ~TextCapture() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Written> written;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDpiX: return like_ ? like_->logicalDpiX() : 96;
        case PdmDpiY: return like_ ? like_->logicalDpiY() : 96;
        case PdmPhysicalDpiX: return like_ ? like_->physicalDpiX() : 96;
        case PdmPhysicalDpiY: return like_ ? like_->physicalDpiY() : 96;
        case PdmWidthMM: return size_.width() * 254 / (10 * metric(PdmDpiX));
        case PdmHeightMM: return size_.height() * 254 / (10 * metric(PdmDpiY));
        default: return QPaintDevice::metric(m);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextCapture* device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            device_->written.push_back({painter()->worldTransform().map(p), item.text(), item.font()});
        }

    private:
        TextCapture* device_;
    };

    const QWidget* like_;
    QSize size_;
    mutable Engine engine_;
};

} // namespace

std::vector<ListGridDelegate::Run> ListGridDelegate::ReadRuns(const QStyleOptionViewItem& option,
                                                              const QModelIndex& index, const QFont& font) const
{
    QStyleOptionViewItem cell = option;
    cell.rect = QRect(QPoint(0, 0), option.rect.size());
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    TextCapture capture(option.widget, cell.rect.size());
    {
        QPainter painter(&capture);
        QStyledItemDelegate::paint(&painter, cell, index);
    }
    std::vector<Run> runs;
    for (const TextCapture::Written& written : capture.written) {
        QFont runFont = written.font.resolve(font);
        QStaticText text(written.text);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), runFont);
        runs.push_back({QPointF(written.baseline.x(), written.baseline.y() - QFontMetricsF(runFont).ascent()), text});
    }
    return runs;
}

void ListGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const ListModel*>(index.model());
    if (!model || !index.isValid() || index.row() >= model->rowCount() ||
        index.column() >= model->columnCount() || option.direction != Qt::LeftToRight ||
        (option.state & QStyle::State_HasFocus)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const ListModels::Row& row = model->RowAt(index.row());
    const ListModels::Cell& cell = row.cells[size_t(index.column())];
    if (cell.icon >= 0 || cell.text.isRightToLeft()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background (the selection's colour), as the style draws an item's panel.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    if (cell.text.isEmpty())
        return;

    // The model's font for the row, completed by the view's, as the standard delegate takes it.
    const QFont font = index.data(Qt::FontRole).value<QFont>().resolve(option.font);
    QFont& laidOutFont = fonts_[row.bold ? 1 : 0];
    if (!(font == laidOutFont) || laidOut_.size() > 5000) {
        laidOut_.clear();
        laidOutFont = font;
    }
    const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    const TextKey key{cell.text, option.rect.size(), row.bold, int(align)};
    auto found = laidOut_.constFind(key);
    if (found == laidOut_.constEnd())
        found = laidOut_.insert(key, ReadRuns(option, index, font));
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
    QColor colour;
    if (option.state & QStyle::State_Selected)
        colour = option.palette.color(group, QPalette::HighlightedText);
    else if (row.colour.isValid())
        colour = row.colour;
    else
        colour = option.palette.color(group, QPalette::Text);
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setFont(font);
    painter->setPen(colour);
    for (const Run& run : found.value())
        painter->drawStaticText(option.rect.topLeft() + run.topLeft, run.text);
    painter->restore();
}

ListGrid::ListGrid(QWidget* parent, const QString& name) : QTableView(parent), model_(new ListModel(this))
{
    setObjectName(name);
    setModel(model_);
    setItemDelegate(new ListGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(true);
    setSortingEnabled(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setMinimumSectionSize(12);
    horizontalHeader()->setFixedHeight(18);
    horizontalHeader()->setHighlightSections(false);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    connect(model_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int start, int) { CurrentRowRemoved(start); });
}

int ListGrid::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListGrid::SelectRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
}

QString& ListGrid::SortTag(int column)
{
    while (tags_.size() <= column)
        tags_.append(QString());
    return tags_[column];
}

void ListGrid::Reload(std::unique_ptr<Module_Common::Recordset> rs, ListModels::RowBuilder builder,
                      int keyField, bool sameKeys)
{
    // The rows in view, top first, with their places on screen: the first of them still listed
    // goes back to its place.
    QScrollBar* bar = verticalScrollBar();
    QList<std::pair<QPersistentModelIndex, int>> inView;
    if (bar->value() > bar->minimum()) {
        const int top = rowAt(0);
        int bottom = rowAt(viewport()->height() - 1);
        if (bottom < 0)
            bottom = rowCount() - 1;
        for (int r = top; r >= 0 && r <= bottom; ++r)
            inView.append({QPersistentModelIndex(model_->index(r, 0)), rowViewportPosition(r)});
    }
    reloading_ = true;
    model_->Merge(std::move(rs), std::move(builder), keyField, sameKeys);
    reloading_ = false;
    for (const auto& [row, place] : inView) {
        if (!row.isValid())
            continue;
        updateGeometries();
        if (verticalScrollMode() == QAbstractItemView::ScrollPerItem)
            bar->setValue(verticalHeader()->visualIndex(row.row()));
        else
            bar->setValue(verticalHeader()->sectionPosition(row.row()) - place);
        break;
    }
    TakeLeftPlace();
}

void ListGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= start && current.row() <= end) {
        currentLeft_ = true;
        pickPlaceTaker_ = true;
        leftChosen_ = selectionModel()->isRowSelected(current.row(), QModelIndex());
        leftColumn_ = current.column();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

// The rows from start on went, the current row among them. Its place is after the row that stood
// above it (a merge removes each run of leaving rows whole, so that row stays), or at the top.
void ListGrid::CurrentRowRemoved(int start)
{
    if (!std::exchange(pickPlaceTaker_, false))
        return;
    leftAtTop_ = start == 0;
    rowAboveLeft_ = start > 0 ? QPersistentModelIndex(model_->index(start - 1, leftColumn_)) : QPersistentModelIndex();
    if (!reloading_)
        TakeLeftPlace();
}

// The row that took the place of the current row that left: the one that stands there once the
// rows have settled (a row that came in there, or the one that came after it), else, at the list's
// end, the one before it.
void ListGrid::TakeLeftPlace()
{
    if (!std::exchange(currentLeft_, false))
        return;
    int row = -1;
    if (rowAboveLeft_.isValid())
        row = rowAboveLeft_.row() + 1;
    else if (leftAtTop_)
        row = 0;
    if (leftChosen_ && SelectedRow() < 0) {
        chosenLeft_ = true;
        aboveGap_ = rowAboveLeft_;
    }
    rowAboveLeft_ = QPersistentModelIndex();
    row = qMin(row, model_->rowCount() - 1);
    if (row < 0)
        return;
    const QModelIndex next = model_->index(row, leftColumn_);
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
}

void ListGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        event->accept();
        return;
    }
    // From the place where the chosen row stood: Up to the row above it, Down to the one below it
    // (the row that took its place; none at the list's end, where the row before it is current).
    const bool upOrDown = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (chosenLeft_ && upOrDown && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        currentIndex().isValid() && SelectedRow() < 0) {
        const int above = aboveGap_.isValid() ? aboveGap_.row() : -1;
        const int to = event->key() == Qt::Key_Up ? above : above + 1;
        if (to >= 0 && to < rowCount()) {
            setCurrentIndex(model_->index(to, currentIndex().column()));
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        // The pop-up acts on the row under the pointer: that row is made current (and selected)
        // first, as a left click would. A press beside the rows leaves the selection as it is.
        const QModelIndex under = indexAt(event->position().toPoint());
        const bool menuKey = event->source() == Qt::MouseEventSynthesizedByApplication;
        if (under.isValid() && !(menuKey && chosenLeft_) &&
            (under.row() != SelectedRow() || currentIndex().row() != under.row()))
            SelectRow(under.row());
        emit rightPressed(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

void ListGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (SelectedRow() >= 0) {
        chosenLeft_ = false;
        aboveGap_ = QPersistentModelIndex();
    }
    emit rowSelected(SelectedRow());
}
