// Laying a report's rows out into pages: lists with groups and totals, summaries, cross-tabs,
// forms with sub-reports and pictures, and charts.
#include "reportengine.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Reports {
namespace {

// The distances here are in the unit of ReportPages::PageSize. The left edge and the usable width
// come from this margin, and the bottom limit lies a further 14 above it.
constexpr double kMargin = 36;
// 36 + 46 = 82. Fit compares against this value to tell whether a page is still empty, so moving
// the first line of a page means changing it here and not in NewPage alone.
constexpr double kTop = kMargin + 46; // below the page header
// Height of a one-line table row, and the step that most Fit calls reckon in. Cells lets a row
// grow beyond it when a text wraps.
constexpr double kRow = 12;
constexpr double kFont = 7.5;

QDateTime Moment(const QVariant& v) { return ReportMoment(v); }

// Turns a row value into the text that is printed. The named formats come first and the value's
// own type decides only when none of them matched. Cross-tabs and charts also use the result, with
// an empty format, as the key they group by, so a change to the fallbacks at the end changes which
// rows fall together there.
QString FormatValue(const QVariant& v, const QString& format)
{
    // A null prints as nothing, which also makes an aggregate without a result (an average over no
    // numbers) a blank cell.
    if (!v.isValid() || v.isNull())
        return QString();
    if (format == QLatin1String("datetime") || format == QLatin1String("date") ||
        format == QLatin1String("time")) {
        const QDateTime d = Moment(v);
        // Text that does not read as a moment is printed as it stands rather than dropped.
        if (!d.isValid())
            return v.toString();
        // The C locale keeps the month names in English whatever the workstation's language.
        if (format == QLatin1String("date"))
            return QLocale::c().toString(d.date(), QStringLiteral("dd/MMM/yyyy"));
        if (format == QLatin1String("time"))
            return d.time().toString(QStringLiteral("HH:mm:ss"));
        return QLocale::c().toString(d, QStringLiteral("dd/MMM/yyyy HH:mm"));
    }
    if (format == QLatin1String("number") || format == QLatin1String("minutes") ||
        format.startsWith(QLatin1String("fixed"))) {
        bool ok = false;
        const double n = v.toString().toDouble(&ok);
        if (!ok)
            return v.toString();
        // The digits after "fixed" give the decimals: "fixed2" turns 3.14159 into 3.14, and a bare
        // "fixed" gives none because an empty text converts to 0. "minutes" only means one decimal
        // here; nothing is converted.
        const int decimals = format == QLatin1String("number")    ? 0
                             : format == QLatin1String("minutes") ? 1
                                                                  : format.mid(5).toInt();
        return QString::number(n, 'f', decimals);
    }
    if (format == QLatin1String("yesno"))
        return v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (v.metaType().id() == QMetaType::QDateTime)
        return QLocale::c().toString(v.toDateTime(), QStringLiteral("dd/MMM/yyyy HH:mm:ss"));
    // Without a format a whole double loses its decimals and another gets two: 12.0 prints as 12
    // and 12.5 as 12.50.
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        return d == std::floor(d) ? QString::number(qint64(d)) : QString::number(d, 'f', 2);
    }
    // Trimming makes "Ann " and "Ann" one category in charts and cross-tabs. Summaries and list
    // groups compare the untrimmed text instead.
    return v.toString().trimmed();
}

// Goes through the text so that numbers kept as text count too. Null, blank or non-numeric values
// give 0 with ok false; callers that must tell a real 0 from these have to pass ok.
double Number(const QVariant& v, bool* ok = nullptr)
{
    bool good = false;
    const double d = v.toString().trimmed().toDouble(&good);
    if (ok)
        *ok = good && !v.isNull();
    return good ? d : 0.0;
}

// An aggregate over rows [from, to).
QVariant Aggregate(const QVector<ReportRow>& rows, int from, int to, const QString& fn, const QString& field,
                   const QString& equals = QString())
{
    // Rows are keyed by lower-case name, so the field's spelling in the report file does not
    // matter.
    const QString f = field.toLower();
    // A count without a field counts rows; with a field it counts only the rows where that field
    // is neither null nor blank.
    if (fn == QLatin1String("count") && f.isEmpty())
        return to - from;
    int n = 0;
    int matched = 0;
    double sum = 0;
    double lo = 0;
    double hi = 0;
    for (int i = from; i < to; ++i) {
        const QVariant v = rows[i].value(f);
        // n counts the rows looked at, null values included, because it is the base of the
        // percentage: 3 matches in 4 rows give 75. The comparison ignores case and surrounding
        // spaces.
        if (fn == QLatin1String("countif") || fn == QLatin1String("percent")) {
            ++n;
            if (v.toString().trimmed().compare(equals, Qt::CaseInsensitive) == 0)
                ++matched;
            continue;
        }
        bool ok = false;
        const double d = Number(v, &ok);
        if (fn == QLatin1String("count")) {
            if (!v.isNull() && !v.toString().trimmed().isEmpty())
                ++n;
            continue;
        }
        // Values that are not numbers are left out of n as well, so 5, blank and 7 average to 6
        // and not to 4.
        if (!ok)
            continue;
        // The first number seeds both bounds; starting from 0 would give a wrong minimum for
        // positive values and a wrong maximum for negative ones.
        if (n == 0)
            lo = hi = d;
        lo = qMin(lo, d);
        hi = qMax(hi, d);
        sum += d;
        ++n;
    }
    if (fn == QLatin1String("count"))
        return n;
    if (fn == QLatin1String("countif"))
        return matched;
    if (fn == QLatin1String("percent"))
        return n == 0 ? QVariant() : QVariant(100.0 * matched / n);
    // With no numbers at all a sum is 0, while avg, min and max have no value and come back
    // invalid, which FormatValue prints as blank. This also keeps the division for avg from
    // meeting a zero n.
    if (n == 0)
        return fn == QLatin1String("sum") ? QVariant(0.0) : QVariant();
    if (fn == QLatin1String("sum"))
        return sum;
    if (fn == QLatin1String("avg"))
        return sum / n;
    if (fn == QLatin1String("min"))
        return lo;
    if (fn == QLatin1String("max"))
        return hi;
    return QVariant();
}

// A template: {field} of the first row, {count}, {sum:field}, {avg:field}, {min:field},
// {max:field} over the rows.
QString Expand(const QString& tmpl, const QVector<ReportRow>& rows, int from, int to)
{
    // Matches {word} and {word:word}. Braces holding anything else, such as a space or an "@", do
    // not match and stay in the text as written.
    static const QRegularExpression token(QStringLiteral("\\{(\\w+)(?::(\\w+))?\\}"));
    QString out;
    qsizetype last = 0;
    // Copies the plain text between the tokens as it goes, with last marking the end of the
    // previous token. For "{agent}: {count} calls" over 12 rows whose first has agent Ann, the
    // pieces are "Ann", ": ", "12" and " calls".
    for (auto it = token.globalMatch(tmpl); it.hasNext();) {
        const auto m = it.next();
        out += tmpl.mid(last, m.capturedStart() - last);
        const QString a = m.captured(1);
        const QString b = m.captured(2);
        // Tested before the field lookup, so {count} gives the number of rows even when the query
        // has a column of that name.
        if (a == QLatin1String("count") && b.isEmpty())
            out += QString::number(to - from);
        else if (!b.isEmpty())
            out += FormatValue(Aggregate(rows, from, to, a, b),
                               a == QLatin1String("avg") ? QStringLiteral("minutes") : QString());
        else if (from < to)
            out += FormatValue(rows[from].value(a.toLower()), QString());
        last = m.capturedEnd();
    }
    out += tmpl.mid(last);
    return out;
}

// How one table column is drawn and filled. The width is a share and not a measure: Cells divides
// the table's width in proportion. The last two fields matter only to summaries, where fn names
// the aggregate and equals is the value that "countif" and "percent" look for.
struct Column {
    QString field;
    QString title;
    double width = 1;
    int align = Qt::AlignLeft | Qt::AlignVCenter;
    QString format;
    QString fn;
    QString equals;
};

QVector<Column> Columns(const QJsonArray& array)
{
    QVector<Column> cols;
    for (const QJsonValue& v : array) {
        const QJsonObject o = v.toObject();
        Column c;
        c.field = o.value(QStringLiteral("field")).toString().toLower();
        c.title = o.value(QStringLiteral("title")).toString();
        // A column without a width gets one share, so a table with no widths at all has equal
        // columns.
        c.width = o.value(QStringLiteral("width")).toDouble(1);
        const QString align = o.value(QStringLiteral("align")).toString();
        if (align == QLatin1String("right"))
            c.align = Qt::AlignRight | Qt::AlignVCenter;
        else if (align == QLatin1String("center"))
            c.align = Qt::AlignHCenter | Qt::AlignVCenter;
        c.format = o.value(QStringLiteral("format")).toString();
        c.fn = o.value(QStringLiteral("fn")).toString();
        c.equals = o.value(QStringLiteral("equals")).toString();
        cols.append(c);
    }
    return cols;
}

// Places items on the pages from top to bottom, with y_ as the position of the next free line.
// Drawing calls other than Cells do not move y_, so a caller asks for room with Fit, reads Y(),
// draws, and then calls Skip. Y() must be read after Fit, since Fit may have moved to a new page.
// Blocks are not split between pages.
class Layouter {
public:
    explicit Layouter(ReportPages& out, LoadState* state = nullptr) : out_(out), state_(state)
    {
        // The page size is read once, here, so the orientation must already be set on the
        // ReportPages.
        page_ = out.PageSize();
        left_ = kMargin;
        width_ = page_.width() - 2 * kMargin;
        bottom_ = page_.height() - kMargin - 14;
        // The first page is made at once: Current() needs a page to exist, and an empty report
        // gets its one blank page this way.
        NewPage();
    }

    double Left() const { return left_; }
    double Width() const { return width_; }
    double Y() const { return y_; }
    void Skip(double h) { y_ += h; }

    void NewPage()
    {
        out_.pages.append(ReportPage{});
        y_ = kTop;
        // The callback draws through this same object, so it runs only after the page was added
        // and y_ was reset; whatever it draws leaves y_ below it.
        if (onNewPage_ && out_.pages.size() > 1)
            onNewPage_();
    }
    // Starts a new page when h does not fit on this one.
    void Fit(double h)
    {
        // The second condition stops a block taller than a page from starting page after page: at
        // the top it is drawn where it is. It also keeps column titles drawn by the page-start
        // callback from calling NewPage again.
        if (y_ + h > bottom_ && y_ > kTop + 0.5)
            NewPage();
    }
    // The function set here repeats the column titles on later pages. It holds references to its
    // caller's columns, so the caller clears it with nullptr when its table ends; otherwise text
    // after the table would get titles above it on a new page.
    void SetPageStart(std::function<void()> f) { onNewPage_ = std::move(f); }

    void Text(const QRectF& r, const QString& text, double size = kFont, bool bold = false,
              bool italic = false, int align = Qt::AlignLeft | Qt::AlignVCenter, bool wrap = false)
    {
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.rect = r;
        item.text = text;
        item.fontSize = size;
        item.bold = bold;
        item.italic = italic;
        item.align = align;
        item.wrap = wrap;
        Current().items.append(item);
    }
    void Line(double x1, double y, double x2)
    {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        // A line travels as a rectangle without height whose corners are its two ends, so x2 is a
        // position and not a length.
        item.rect = QRectF(QPointF(x1, y), QPointF(x2, y));
        Current().items.append(item);
    }
    void Box(const QRectF& r)
    {
        PageItem item;
        item.kind = PageItem::Kind::Box;
        item.rect = r;
        Current().items.append(item);
    }
    void Picture(const QRectF& r, const QImage& image)
    {
        PageItem item;
        item.kind = PageItem::Kind::Picture;
        item.rect = r;
        item.picture = image;
        Current().items.append(item);
    }
    void Chart(const QRectF& r, const ChartData& data)
    {
        // The data goes into the document's own chart list and the page item keeps only its index
        // there, which is why the append comes first.
        out_.charts.append(data);
        PageItem item;
        item.kind = PageItem::Kind::Chart;
        item.rect = r;
        item.chart = int(out_.charts.size()) - 1;
        Current().items.append(item);
    }

    // A table row of cells across the given column widths. A text longer than its column wraps
    // within it and the row grows to its tallest cell (starting a new page when it does not fit).
    void Cells(const QVector<Column>& cols, const QStringList& texts, double x, double w, bool bold = false,
               bool shaded = false, double size = kFont, bool italic = false)
    {
        double total = 0;
        for (const Column& c : cols)
            total += c.width;
        const QFont font = ReportFont(size, bold, italic);
        const QFontMetricsF metrics(font);
        QVector<double> widths;
        int lines = 1;
        for (int i = 0; i < cols.size(); ++i) {
            // Turns shares into widths: shares of 4, 1 and 1 over 540 give 360, 90 and 90. Missing
            // texts read as empty through value(i), so a texts list shorter than cols is allowed.
            widths.append(w * cols[i].width / total);
            // The 4 taken off is the padding of 2 on each side that the cells are drawn with
            // below. Both places and the font must agree, or the counted lines differ from the
            // drawn ones.
            lines = qMax(lines, WrappedLineCount(texts.value(i), font, widths.last() - 4, &metrics));
        }
        const double h = lines == 1 ? kRow : lines * ReportLineHeight(font) + 2;
        // Fit may start a new page and draw the titles through this very method, so y_ is read
        // only after it. The row then lands below the repeated titles.
        Fit(h + (shaded ? 3 : 0));
        if (shaded)
            Box(QRectF(x, y_, w, h + 2));
        double cx = x;
        for (int i = 0; i < cols.size(); ++i) {
            const double cw = widths[i];
            // One tall cell switches the whole row to wrapped, top-aligned text, so that short
            // cells line up with the first line of the long one. Only the horizontal part of the
            // column's alignment is kept then.
            if (lines == 1)
                Text(QRectF(cx + 2, y_, cw - 4, kRow + 2), texts.value(i), size, bold, italic, cols[i].align);
            else
                Text(QRectF(cx + 2, y_ + 1, cw - 4, h), texts.value(i), size, bold, italic,
                     (cols[i].align & Qt::AlignHorizontal_Mask) | Qt::AlignTop, true);
            cx += cw;
        }
        // The extra 3 of a shaded row covers the box, which is 2 taller than the row, and a gap of
        // 1 before the next row.
        y_ += h + (shaded ? 3 : 0);
    }

private:
    ReportPage& Current() { return out_.pages.last(); }
    ReportPages& out_;
    QSizeF page_;
    double left_ = 0;
    double width_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    std::function<void()> onNewPage_;
    LoadState* state_ = nullptr;

public:
    // Row `done` of the report is being laid out; false once the load was cancelled.
    bool Row(qint64 done)
    {
        if (!state_)
            return true;
        // The counter only feeds a progress display and guards no other data, so relaxed order is
        // enough.
        state_->rowsLaidOut.store(done, std::memory_order_relaxed);
        return !state_->Cancelled();
    }
};

QStringList Titles(const QVector<Column>& cols)
{
    QStringList t;
    for (const Column& c : cols)
        t << c.title;
    return t;
}

QStringList RowTexts(const QVector<Column>& cols, const ReportRow& row)
{
    QStringList t;
    for (const Column& c : cols)
        t << FormatValue(row.value(c.field), c.format);
    return t;
}

void NoRows(Layouter& l)
{
    l.Fit(kRow);
    l.Text(QRectF(l.Left(), l.Y(), l.Width(), kRow + 4), QStringLiteral("No records match this selection."),
           9, false, true);
    l.Skip(kRow + 4);
}

// Groups the rows by the printed text of the category field and gives each category one aggregate.
// It draws at the current position and needs no rows: preset categories then show as zeros.
void Chart(Layouter& l, const QJsonObject& definition, const QVector<ReportRow>& rows)
{
    if (definition.isEmpty())
        return;
    ChartData chart;
    chart.type = definition.value(QStringLiteral("type")).toString() == QLatin1String("pie")
                     ? ChartData::Type::Pie
                     : ChartData::Type::Bar;
    chart.title = definition.value(QStringLiteral("title")).toString();
    const QString category = definition.value(QStringLiteral("category")).toString().toLower();
    const QString fn = definition.value(QStringLiteral("fn")).toString(QStringLiteral("count"));
    const QString field = definition.value(QStringLiteral("field")).toString();
    // Preset categories keep their order and appear even when no row has them. Other values found
    // in the rows are added behind them in the order they come.
    for (const QJsonValue& v : definition.value(QStringLiteral("categories")).toArray())
        chart.categories << v.toString();
    QHash<QString, QVector<int>> members;
    for (int i = 0; i < rows.size(); ++i) {
        const QString c = FormatValue(rows[i].value(category), QString());
        if (!chart.categories.contains(c))
            chart.categories << c;
        members[c].append(i);
    }
    // Aggregate works on a continuous range, so a category's scattered rows are copied together
    // first. A category without rows gives 0 here, even for an average, since Number turns a
    // missing result into 0.
    for (const QString& c : std::as_const(chart.categories)) {
        QVector<ReportRow> subset;
        for (int i : members.value(c))
            subset.append(rows[i]);
        chart.values.append(Number(Aggregate(subset, 0, int(subset.size()), fn, field)));
    }
    const double h = chart.type == ChartData::Type::Pie ? 250 : 210;
    l.Fit(h);
    l.Chart(QRectF(l.Left(), l.Y(), l.Width(), h), chart);
    l.Skip(h + 8);
}

} // namespace

// Builds the pages from the rows that Read left in data_ and the sub-reports, without touching the
// database. A chart comes first, then one of four bodies; a kind that is not form, crosstab or
// summary is laid out as a list. Forms and cross-tabs return from their own branch, while
// summaries and lists run on to the shared total line at the end.
ReportPages ReportDocument::Layout()
{
    ReportPages out;
    out.reportName = name_;
    out.title = title_;
    out.printed = QDateTime::currentDateTime();
    // Must be set before the Layouter is made, which takes the page size from it.
    out.orientation =
        definition_.value(QStringLiteral("orientation")).toString() == QLatin1String("landscape")
            ? QPageLayout::Landscape
            : QPageLayout::Portrait;
    Layouter l(out, state_);
    if (IsEmpty())
        return out;
    if (state_)
        state_->rowsToLayOut.store(data_.size(), std::memory_order_relaxed);

    const QString kind = definition_.value(QStringLiteral("layout")).toString(QStringLiteral("list"));
    const QVector<ReportRow>& rows = data_;
    // Drawn before a page-start function is set, so a chart that moves to a new page gets no
    // column titles above it.
    Chart(l, definition_.value(QStringLiteral("chart")).toObject(), rows);

    if (kind == QLatin1String("form")) {
        const QJsonArray fields = definition_.value(QStringLiteral("form")).toArray();
        if (rows.isEmpty())
            NoRows(l);
        // The first record shares its page with the chart, if there is one; each later record
        // starts a page of its own. A cancel ends the loop between records and keeps the pages
        // made so far.
        for (int r = 0; r < rows.size() && l.Row(r); ++r) {
            if (r > 0)
                l.NewPage();
            const double labelW = 120;
            for (const QJsonValue& v : fields) {
                const QJsonObject f = v.toObject();
                const QString text =
                    FormatValue(rows[r].value(f.value(QStringLiteral("field")).toString().toLower()),
                                f.value(QStringLiteral("format")).toString());
                // Every value wraps within the form's width; the field grows by its lines.
                const int lines = WrappedLineCount(text, ReportFont(8, false, false), l.Width() - labelW);
                // One line takes 12 + 3 = 15; more lines take the height of the wrapped text plus
                // 3. The size 8 font measured here must stay the one the value is drawn with
                // below.
                const double h =
                    lines == 1 ? kRow + 3 : lines * ReportLineHeight(ReportFont(8, false, false)) + 3;
                l.Fit(h);
                l.Text(QRectF(l.Left(), l.Y(), labelW, kRow + 2), f.value(QStringLiteral("label")).toString(),
                       8, true);
                l.Text(QRectF(l.Left() + labelW, l.Y(), l.Width() - labelW, h), text, 8, false, false,
                       Qt::AlignLeft | Qt::AlignTop, true);
                l.Skip(h + 1);
            }
            // Sub-reports under the record.
            for (auto& sub : subreports_) {
                // A linked sub-report has its own rows for each parent row, matched by index, and
                // an index out of range gives none. One without a link shows the same rows under
                // each record. Since one choice returns by value, the reference holds a copy that
                // lives until the end of this pass.
                const QVector<ReportRow>& subRows = sub->definition_.value(QStringLiteral("link")).isObject()
                                                        ? sub->linked_.value(r)
                                                        : sub->data_;
                const QVector<Column> cols =
                    Columns(sub->definition_.value(QStringLiteral("columns")).toArray());
                l.Fit(3 * kRow);
                l.Skip(6);
                l.Text(QRectF(l.Left(), l.Y(), l.Width(), kRow + 2),
                       sub->definition_.value(QStringLiteral("title")).toString(sub->name_), 9, true);
                l.Skip(kRow + 4);
                l.Cells(cols, Titles(cols), l.Left(), l.Width(), true, true);
                if (subRows.isEmpty()) {
                    l.Text(QRectF(l.Left() + 2, l.Y(), l.Width(), kRow), QStringLiteral("(none)"), kFont,
                           false, true);
                    l.Skip(kRow);
                }
                for (const ReportRow& sr : subRows) {
                    l.Fit(kRow);
                    l.Cells(cols, RowTexts(cols, sr), l.Left(), l.Width());
                }
            }
            // The picture section: its Format event puts the pictures in.
            for (auto& section : sections_) {
                // The handler has to run before the pictures are fetched below, and it runs again
                // for each record. Pictures stay on the section until the handler replaces or
                // clears them.
                if (section->OnFormat)
                    section->OnFormat(*section);
                const QStringList objects = section->ObjectNames();
                // Tested after the event, so a section without objects still gets it, and before
                // the width is worked out, which divides by the number of objects.
                if (objects.isEmpty())
                    continue;
                const double gap = 10;
                // Equal widths with a gap between neighbours: 3 objects across 500 give (500 - 20)
                // / 3 = 160 each.
                const double w = (l.Width() - gap * (objects.size() - 1)) / objects.size();
                const double h = 150;
                l.Fit(h + 20);
                l.Skip(8);
                l.Text(QRectF(l.Left(), l.Y(), l.Width(), kRow + 2), QStringLiteral("Photos"), 9, true);
                l.Skip(kRow + 4);
                for (int k = 0; k < objects.size(); ++k)
                    l.Picture(QRectF(l.Left() + k * (w + gap), l.Y(), w, h), section->Picture(objects[k]));
                l.Skip(h + 4);
            }
        }
        return out;
    }

    if (kind == QLatin1String("crosstab")) {
        const QJsonObject ct = definition_.value(QStringLiteral("crosstab")).toObject();
        const QString rowField = ct.value(QStringLiteral("rows")).toString().toLower();
        const QString colField = ct.value(QStringLiteral("columns")).toString().toLower();
        const QString fn = ct.value(QStringLiteral("fn")).toString(QStringLiteral("count"));
        const QString field = ct.value(QStringLiteral("field")).toString();
        QStringList colValues;
        const QJsonValue preset = ct.value(QStringLiteral("columnValues"));
        // The two named presets produce "Jan" to "Dec" and "00:00" to "23:00". A row falls into
        // such a column only if its column field prints as exactly that text.
        if (preset.toString() == QLatin1String("months")) {
            for (int m = 1; m <= 12; ++m)
                colValues << QLocale::c().monthName(m, QLocale::ShortFormat);
        } else if (preset.toString() == QLatin1String("hours")) {
            for (int h = 0; h < 24; ++h)
                colValues << QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'));
        } else {
            for (const QJsonValue& v : preset.toArray())
                colValues << v.toString();
        }
        // With fixed columns a row whose value is not among them is kept in cells but never drawn,
        // and the totals of the table leave it out too.
        const bool fixedColumns = !colValues.isEmpty();
        QStringList rowValues;
        // Holds row indices and not values, by row text and then column text, so that each total
        // can be worked out again from the underlying rows.
        QMap<QString, QMap<QString, QVector<int>>> cells;
        for (int i = 0; i < rows.size(); ++i) {
            const QString rv = FormatValue(rows[i].value(rowField), QString());
            const QString cv = FormatValue(rows[i].value(colField), QString());
            if (!rowValues.contains(rv))
                rowValues << rv;
            if (!fixedColumns && !colValues.contains(cv))
                colValues << cv;
            cells[rv][cv].append(i);
        }
        // This sorts as text, so "10" comes before "2". Fixed columns keep the order they were
        // given in, and rows keep the order they come in unless sortRows is set.
        if (!fixedColumns)
            colValues.sort();
        if (ct.value(QStringLiteral("sortRows")).toBool())
            rowValues.sort();
        const bool totals = ct.value(QStringLiteral("totals")).toBool(true);
        const QString format =
            fn == QLatin1String("count") ? QStringLiteral("number") : QStringLiteral("minutes");
        QVector<Column> cols;
        Column first;
        first.title = ct.value(QStringLiteral("rowTitle")).toString();
        first.width = ct.value(QStringLiteral("rowWidth")).toDouble(4);
        cols << first;
        for (const QString& c : std::as_const(colValues)) {
            Column col;
            col.title = c;
            col.align = Qt::AlignRight | Qt::AlignVCenter;
            cols << col;
        }
        if (totals) {
            Column t;
            t.title = fn == QLatin1String("avg") ? QStringLiteral("Average") : QStringLiteral("Total");
            t.align = Qt::AlignRight | Qt::AlignVCenter;
            t.width = 1.3;
            cols << t;
        }
        // Totals pass through here with all their member rows rather than combining finished
        // cells. For an average that matters: one row of 10 beside three rows of 2 gives 16 / 4 =
        // 4, not the 6 that averaging the two cells would give.
        const auto cellValue = [&](const QVector<int>& members) {
            QVector<ReportRow> subset;
            subset.reserve(members.size());
            for (int i : members)
                subset.append(rows[i]);
            return Aggregate(subset, 0, int(subset.size()), fn, field);
        };
        // Set before the titles are first drawn, so both the first page and the later ones get the
        // same title row.
        l.SetPageStart([&]() { l.Cells(cols, Titles(cols), l.Left(), l.Width(), true, true); });
        l.Cells(cols, Titles(cols), l.Left(), l.Width(), true, true);
        if (rows.isEmpty())
            NoRows(l);
        for (const QString& rv : std::as_const(rowValues)) {
            l.Fit(kRow);
            QStringList texts{rv};
            QVector<int> all;
            for (const QString& cv : std::as_const(colValues)) {
                const QVector<int> members = cells.value(rv).value(cv);
                all += members;
                // A combination without rows stays blank instead of showing 0, which keeps it
                // apart from rows that add up to 0.
                texts << (members.isEmpty() ? QString() : FormatValue(cellValue(members), format));
            }
            if (totals)
                texts << FormatValue(cellValue(all), format);
            l.Cells(cols, texts, l.Left(), l.Width());
        }
        if (totals && !rows.isEmpty()) {
            l.Fit(kRow + 4);
            l.Line(l.Left(), l.Y() + 1, l.Left() + l.Width());
            l.Skip(2);
            QStringList texts{fn == QLatin1String("avg") ? QStringLiteral("Average")
                                                         : QStringLiteral("Total")};
            QVector<int> all;
            // Each column gathers its rows over all row values, and all collects them for the
            // corner cell at the right end.
            for (const QString& cv : std::as_const(colValues)) {
                QVector<int> members;
                for (const QString& rv : std::as_const(rowValues))
                    members += cells.value(rv).value(cv);
                all += members;
                texts << (members.isEmpty() ? QString() : FormatValue(cellValue(members), format));
            }
            texts << FormatValue(cellValue(all), format);
            l.Cells(cols, texts, l.Left(), l.Width(), true);
        }
        l.SetPageStart(nullptr);
        const QString total = definition_.value(QStringLiteral("total")).toString();
        // The template sees all the rows read, including those outside fixed columns, so its
        // {count} can be higher than the table's own total.
        if (!total.isEmpty()) {
            l.Fit(kRow + 6);
            l.Skip(4);
            l.Text(QRectF(l.Left(), l.Y(), l.Width(), kRow + 2), Expand(total, rows, 0, int(rows.size())),
                   8.5, true);
            l.Skip(kRow + 2);
        }
        return out;
    }

    QVector<Column> cols = Columns(definition_.value(QStringLiteral("columns")).toArray());

    if (kind == QLatin1String("summary")) {
        // One line per distinct value of the "by" fields, in the order the rows come.
        QStringList by;
        for (const QJsonValue& v : definition_.value(QStringLiteral("by")).toArray())
            by << v.toString().toLower();
        QStringList keys;
        QHash<QString, QVector<ReportRow>> members;
        // Rows of one key need not be neighbours, unlike in a list. Without "by" fields the key is
        // empty for each row and the whole report becomes one line.
        for (const ReportRow& row : rows) {
            QStringList parts;
            for (const QString& f : std::as_const(by))
                parts << row.value(f).toString();
            // The separator is a control character so that different values do not join to the
            // same key: "ab" with "c" and "a" with "bc" would be equal without it.
            const QString key = parts.join(QChar(1));
            if (!members.contains(key))
                keys << key;
            members[key].append(row);
        }
        l.SetPageStart([&]() { l.Cells(cols, Titles(cols), l.Left(), l.Width(), true, true); });
        l.Cells(cols, Titles(cols), l.Left(), l.Width(), true, true);
        if (rows.isEmpty())
            NoRows(l);
        qint64 done = 0;
        for (const QString& key : std::as_const(keys)) {
            // done counts the rows of the groups already drawn. A cancel only leaves this loop, so
            // the total line below is still drawn, over all the rows.
            if (!l.Row(done))
                break;
            const QVector<ReportRow>& group = members[key];
            done += group.size();
            QStringList texts;
            for (const Column& c : std::as_const(cols)) {
                // A column without a function takes its value from the group's first row, which
                // exists because a key is made only together with a row. If the column has no
                // format, counts print whole and other aggregates with one decimal.
                if (c.fn.isEmpty())
                    texts << FormatValue(group.first().value(c.field), c.format);
                else
                    texts << FormatValue(Aggregate(group, 0, int(group.size()), c.fn, c.field, c.equals),
                                         c.format.isEmpty() ? (c.fn == QLatin1String("count") ||
                                                                       c.fn == QLatin1String("countif")
                                                                   ? QStringLiteral("number")
                                                                   : QStringLiteral("minutes"))
                                                            : c.format);
            }
            l.Fit(kRow);
            l.Cells(cols, texts, l.Left(), l.Width());
        }
        l.SetPageStart(nullptr);
    } else {
        // A list with groups.
        struct Group {
            QString by;
            QString header;
            QString footer;
        };
        QVector<Group> groups;
        for (const QJsonValue& v : definition_.value(QStringLiteral("groups")).toArray()) {
            const QJsonObject g = v.toObject();
            groups.append({g.value(QStringLiteral("by")).toString().toLower(),
                           g.value(QStringLiteral("header")).toString(),
                           g.value(QStringLiteral("footer")).toString()});
        }
        l.SetPageStart([&]() { l.Cells(cols, Titles(cols), l.Left(), l.Width(), true, true); });
        l.Cells(cols, Titles(cols), l.Left(), l.Width(), true, true);
        if (rows.isEmpty())
            NoRows(l);
        // The first row of the group now open at each level. Footers need it to know their range,
        // so it may be moved on only after the old group's footer was drawn.
        QVector<int> start(groups.size(), 0);
        // Closes level g over the rows from start[g] up to, but not including, end. An empty
        // footer template takes no space at all.
        const auto footer = [&](int g, int end) {
            if (groups[g].footer.isEmpty())
                return;
            l.Fit(kRow + 2);
            const double indent = 8.0 * g;
            l.Line(l.Left() + indent, l.Y() + 1, l.Left() + l.Width());
            l.Skip(1);
            l.Text(QRectF(l.Left() + indent, l.Y(), l.Width() - indent, kRow + 2),
                   Expand(groups[g].footer, rows, start[g], end), 8, false, true);
            l.Skip(kRow + 5);
        };
        // Two rows share a group at level g only if the outer levels agree as well. With groups by
        // region and then agent, North/Ann followed by South/Ann is a change at level 0, so Ann's
        // group ends too.
        const auto sameGroup = [&](int g, int a, int b) {
            for (int k = 0; k <= g; ++k)
                if (rows[a].value(groups[k].by).toString() != rows[b].value(groups[k].by).toString())
                    return false;
            return true;
        };
        for (int i = 0; i < rows.size(); ++i) {
            // Unlike the summary, a cancelled list returns at once, without closing footers or a
            // total line.
            if (!l.Row(i))
                return out;
            // The outermost level whose group ends between the previous row and this one, or -1
            // for none. Only neighbouring rows are compared, so the query has to sort by the group
            // fields; a value that comes back later opens a second group.
            int changed = -1;
            if (i == 0)
                changed = 0;
            else
                for (int g = 0; g < groups.size(); ++g)
                    if (!sameGroup(g, i - 1, i)) {
                        changed = g;
                        break;
                    }
            if (changed >= 0 && !groups.isEmpty()) {
                // Old groups close from the innermost outwards, with this row as their exclusive
                // end, before new ones open from the outside in. The order matters because the
                // loop below overwrites start.
                if (i > 0)
                    for (int g = int(groups.size()) - 1; g >= changed; --g)
                        footer(g, i);
                for (int g = changed; g < groups.size(); ++g) {
                    start[g] = i;
                    // The end of this group, for headers that count their rows.
                    int end = i + 1;
                    // Looks ahead to the end of the group so that a header can print {count} or a
                    // sum before its rows are drawn.
                    while (end < rows.size() && sameGroup(g, i, end))
                        ++end;
                    // Asks for 36 although the header takes 16, so that the first one-line row
                    // still fits under the innermost header.
                    l.Fit(3 * kRow);
                    const double indent = 8.0 * g;
                    l.Text(QRectF(l.Left() + indent, l.Y() + 2, l.Width() - indent, kRow + 2),
                           Expand(groups[g].header, rows, i, end), 9 - g * 0.5, true);
                    l.Skip(kRow + 4);
                }
            }
            l.Fit(kRow);
            l.Cells(cols, RowTexts(cols, rows[i]), l.Left(), l.Width());
            for (auto& sub : subreports_) {
                // Sub-reports without a link are not shown in lists, as their rows belong to no
                // particular row.
                if (!sub->definition_.value(QStringLiteral("link")).isObject())
                    continue;
                const QVector<ReportRow> subRows = sub->linked_.value(i);
                if (subRows.isEmpty())
                    continue;
                const QVector<Column> subCols =
                    Columns(sub->definition_.value(QStringLiteral("columns")).toArray());
                const double indent = 40;
                l.Fit(2 * kRow);
                l.Cells(subCols, Titles(subCols), l.Left() + indent, l.Width() - indent, false, false, 6.5,
                        true);
                for (const ReportRow& sr : subRows) {
                    l.Fit(kRow);
                    l.Cells(subCols, RowTexts(subCols, sr), l.Left() + indent, l.Width() - indent, false,
                            false, 7, true);
                }
                l.Skip(3);
            }
        }
        // The loop closes a group only when a later row differs, so the groups still open after
        // the last row are closed here.
        if (!rows.isEmpty())
            for (int g = int(groups.size()) - 1; g >= 0; --g)
                footer(g, int(rows.size()));
        // The columns' titles should not head a page that holds only the total line.
        l.SetPageStart(nullptr);
    }

    const QString total = definition_.value(QStringLiteral("total")).toString();
    if (!total.isEmpty()) {
        l.Fit(kRow + 8);
        l.Line(l.Left(), l.Y() + 2, l.Left() + l.Width());
        l.Skip(4);
        // Runs over the whole report, and also when there are no rows: {count} then prints 0 and a
        // plain {field} nothing.
        l.Text(QRectF(l.Left(), l.Y(), l.Width(), kRow + 2), Expand(total, rows, 0, int(rows.size())), 8.5,
               true);
        l.Skip(kRow + 2);
    }
    return out;
}

} // namespace Reports
