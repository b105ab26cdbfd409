// Painting laid-out pages on a printer, the preview or a PDF writer.
#include "reportpages.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QLegend>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>
#include <QValueAxis>

#include <cmath>
#include <optional>

namespace Reports {
namespace {

// Measures text, builds charts and paints laid-out pages, working in points so that the preview,
// the printer and a PDF file share one layout. PaintAll opens a painter on a device and calls
// PaintPage for each index; PaintPage scales points to device pixels, draws the header, the items
// and the footer, and leaves charts to PaintChart, which renders what MakeChart built. The
// measuring functions share their wrap settings with the painting of wrapped text, so a change on
// one side must reach the other. WritePdf prepares its own device and then goes through PaintAll,
// while a printer is prepared by PreparePrinter beforehand.
constexpr double kPaintMargin = 36;
// How much wider and taller printed text comes out than the screen's metrics measure it.
constexpr double kPrintedWidth = 1.08;

// A text with its line breaks as the text layout reads them.
QString LaidOutText(QString text)
{
    // The pair goes first so that it becomes a single separator. Replacing the single characters
    // first would turn one Windows line break into two separators and add an empty line to both
    // the count and the painting.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

// WrappedLineCount, ReportLineHeight and the wrapped texts of PaintPage all take their option from
// here. A different wrap mode in one of them would make the counted lines differ from the painted
// ones.
QTextOption WrapOption(int align)
{
    QTextOption option{Qt::Alignment(align)};
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The same line breaks on the screen, the printer and a PDF file.
    option.setUseDesignMetrics(true);
    return option;
}

} // namespace

QFont ReportFont(double size, bool bold, bool italic)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // PaintPage scales its painter so that one unit is one point, which makes a pixel size here a
    // size in points. Sizes are whole: 8.5 becomes 9, and anything smaller than 1 becomes 1
    // because Qt does not accept a pixel size of 0.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double ReportLineHeight(const QFont& font)
{
    // As the painter's text layout sets its lines.
    QTextLayout layout(QStringLiteral("Xg"), font);
    layout.setTextOption(WrapOption(Qt::AlignLeft));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The larger of the laid-out line's height and the font's own spacing is used, then widened
    // for print: 10 points become 10.8. The font's spacing also stands in when the layout yields
    // no line.
    const double height = line.isValid() ? line.height() : QFontMetricsF(font).lineSpacing();
    layout.endLayout();
    return qMax(height, QFontMetricsF(font).lineSpacing()) * kPrintedWidth;
}

int WrappedLineCount(const QString& text, const QFont& font, double width, const QFontMetricsF* metrics)
{
    // An empty text counts as one line, so the result is at least 1 on every path.
    if (text.isEmpty())
        return 1;
    const bool breaks = text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    const QString laid = breaks ? LaidOutText(text) : text;
    // Narrower than the column: a printer or a PDF file sets the text a little wider than the
    // screen's metrics say.
    const double w = qMax(1.0, (width - 1.5) / kPrintedWidth);
    // A text without breaks can skip the costly layout when it plainly fits. A column of 109.5
    // gives w = 100, so a text up to 90 wide is one line at once; one between 90 and 100 is left
    // to the layout. A text with breaks may need several lines however short it is, so it does not
    // take this path.
    if (!breaks) {
        std::optional<QFontMetricsF> own;
        if (!metrics)
            own.emplace(font);
        const QFontMetricsF& m = metrics ? *metrics : *own;
        // Short texts (dates, numbers, names) by the widest character, the others measured.
        if (text.size() * m.maxWidth() <= w * 0.9 || m.horizontalAdvance(laid) <= w * 0.9)
            return 1;
    }
    QTextLayout layout(laid, font);
    layout.setTextOption(WrapOption(Qt::AlignLeft));
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine, because the next line starts where
        // this one ended.
        line.setLineWidth(w);
        ++lines;
    }
    layout.endLayout();
    return qMax(1, lines);
}

CountAxis CountAxisFor(double largest)
{
    CountAxis axis;
    const double top = std::ceil(qMax(0.0, largest));
    // With nothing to count the default axis from 0 to 1 stays, so the chart does not get a range
    // of no height.
    if (top <= 0)
        return axis;
    // At most about eight steps, each 1, 2 or 5 times a power of ten (never below 1).
    const double rough = qMax(1.0, top / 8.0);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The factor 10 is for a rough step above five powers. For 37 the rough step is 4.625 and the
    // power 1, giving steps of 5 up to 40; for 50 the rough step is 6.25, giving steps of 10 up to
    // 50.
    double step = power;
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= rough)
            break;
    }
    axis.interval = step;
    axis.max = std::ceil(top / step) * step;
    return axis;
}

std::unique_ptr<QObject> MakeChart(const ChartData& data)
{
    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(data.title);
    chart->setBackgroundVisible(false);
    if (data.type == ChartData::Type::Pie) {
        auto* series = new QPieSeries();
        for (int i = 0; i < data.categories.size(); ++i) {
            // value(i) gives 0 when there are fewer values than categories, so a missing value is
            // left out of the pie just like a zero or negative one. In the bar chart it keeps its
            // place as an empty bar.
            const double v = data.values.value(i);
            if (v <= 0)
                continue;
            QPieSlice* slice = series->append(QStringLiteral("%1 (%2)").arg(data.categories[i]).arg(v), v);
            slice->setLabelVisible(true);
        }
        chart->addSeries(series);
        chart->legend()->setAlignment(Qt::AlignRight);
    } else {
        auto* set = new QBarSet(data.title.isEmpty() ? QStringLiteral("Count") : data.title);
        double top = 0;
        for (int i = 0; i < data.categories.size(); ++i) {
            *set << data.values.value(i);
            top = qMax(top, data.values.value(i));
        }
        auto* series = new QBarSeries();
        series->append(set);
        chart->addSeries(series);
        auto* axisX = new QBarCategoryAxis();
        axisX->append(data.categories);
        chart->addAxis(axisX, Qt::AlignBottom);
        // A series can be attached only to an axis the chart already holds, so addSeries and
        // addAxis come first. Both calls also pass ownership to the chart, which is why nothing is
        // deleted here.
        series->attachAxis(axisX);
        // Counts: whole-number ticks from 0, the top one at or above the largest bar.
        const CountAxis scale = CountAxisFor(top);
        auto* axisY = new QValueAxis();
        axisY->setRange(0, scale.max);
        axisY->setTickType(QValueAxis::TicksDynamic);
        axisY->setTickAnchor(0);
        axisY->setTickInterval(scale.interval);
        axisY->setMinorTickCount(0);
        axisY->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
        chart->legend()->setVisible(false);
    }
    return chart;
}

namespace {

void PaintChart(QPainter& painter, const ChartData& data, const QRectF& rect)
{
    QGraphicsScene scene;
    // Ownership passes from the unique_ptr to the scene at addItem, and the local scene deletes
    // the chart when the function ends. The cast relies on MakeChart building a QChart behind its
    // QObject return type.
    auto* chart = static_cast<QChart*>(MakeChart(data).release());
    // Laid out at one and a half times its size in points, then scaled into place: its fonts
    // keep a readable size against the report's text.
    const QSizeF size = rect.size() * 1.5;
    // An item of 200 by 100 points is laid out at 300 by 150 and rendered at two thirds of that.
    chart->resize(size);
    scene.addItem(chart);
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, rect, QRectF(QPointF(0, 0), size));
}

} // namespace

QSizeF ReportPages::PageSize() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    return orientation == QPageLayout::Landscape ? a4.transposed() : a4;
}

QStringList ReportPages::Texts() const
{
    QStringList out;
    // A report without pages gives an empty list here, although PaintAll still paints one page for
    // it. The print date is not among the texts.
    for (int i = 0; i < pages.size(); ++i) {
        out << reportName << title;
        for (const PageItem& item : pages[i].items)
            if (item.kind == PageItem::Kind::Text)
                out << item.text;
        out << QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size());
    }
    return out;
}

void PreparePrinter(QPrinter& printer, const ReportPages& pages)
{
    // The origin moves to the paper's corner and the margins are zero, because PaintPage keeps its
    // own margin and takes the device's width for the width of the whole page.
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), pages.orientation, QMarginsF(0, 0, 0, 0)));
}

void PaintPage(QPainter& painter, const QPagedPaintDevice& device, const ReportPages& pages, int index)
{
    PaintPage(painter, double(device.width()), pages, index);
}

void PaintPage(QPainter& painter, double deviceWidth, const ReportPages& pages, int index)
{
    const QSizeF page = pages.PageSize();
    painter.save();
    // A portrait A4 page is 595 points wide, so a surface of 1190 pixels gives a scale of 2. The
    // same factor serves the height, which keeps the proportions.
    const double scale = deviceWidth / page.width();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), page), Qt::white);
    painter.setPen(Qt::black);

    // Page header: the report's name, its title and the print date; a rule under them.
    const double width = page.width() - 2 * kPaintMargin;
    painter.setFont(ReportFont(14, true, false));
    painter.drawText(QRectF(kPaintMargin, kPaintMargin, width, 20), Qt::AlignLeft | Qt::AlignVCenter, pages.reportName);
    painter.setFont(ReportFont(9, false, false));
    painter.drawText(QRectF(kPaintMargin, kPaintMargin + 20, width, 14), Qt::AlignLeft | Qt::AlignVCenter, pages.title);
    painter.drawText(QRectF(kPaintMargin, kPaintMargin + 20, width, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Printed ") +
                         QLocale::c().toString(pages.printed, QStringLiteral("dd/MMM/yyyy HH:mm")));
    painter.drawLine(QPointF(kPaintMargin, kPaintMargin + 38), QPointF(page.width() - kPaintMargin, kPaintMargin + 38));

    // An index outside the pages leaves just the header and footer, which PaintAll uses for a
    // report without pages. Items are painted in list order, so a shaded box must come before the
    // text that stands on it.
    if (index >= 0 && index < pages.pages.size()) {
        for (const PageItem& item : pages.pages[index].items) {
            switch (item.kind) {
            case PageItem::Kind::Text: {
                const QFont font = ReportFont(item.fontSize, item.bold, item.italic);
                painter.setFont(font);
                int flags = item.align;
                QString text = item.text;
                if (item.wrap) {
                    // Within its column, breaking inside a word that is longer than the column.
                    painter.drawText(item.rect, LaidOutText(text), WrapOption(item.align));
                    break;
                } else {
                    // Fonts are sized in pixels of the page's point grid: their metrics need no device.
                    const QFontMetricsF metrics(font);
                    // A text that does not wrap is cut with an ellipsis, so it cannot run into the
                    // next column.
                    if (metrics.horizontalAdvance(text) > item.rect.width())
                        text = metrics.elidedText(text, Qt::ElideRight, item.rect.width());
                }
                painter.drawText(item.rect, flags, text);
                break;
            }
            case PageItem::Kind::Line: painter.drawLine(item.rect.topLeft(), item.rect.bottomRight()); break;
            case PageItem::Kind::Box: painter.fillRect(item.rect, QColor(230, 234, 240)); break;
            case PageItem::Kind::Picture:
                if (!item.picture.isNull()) {
                    // The picture keeps its proportions and stays at the top left: 400 by 200
                    // pixels in a square of 100 points are painted 100 by 50.
                    const QSizeF fit =
                        QSizeF(item.picture.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
                    const QRectF target(item.rect.topLeft(), fit);
                    painter.drawImage(target, item.picture);
                } else {
                    // A dashed frame marks the place of an absent picture. The black pen must come
                    // back afterwards, because later lines and texts use the painter's current
                    // pen.
                    painter.setPen(QPen(Qt::gray, 0.5, Qt::DashLine));
                    painter.drawRect(item.rect);
                    painter.setPen(Qt::black);
                }
                break;
            case PageItem::Kind::Chart:
                if (item.chart >= 0 && item.chart < pages.charts.size())
                    PaintChart(painter, pages.charts[item.chart], item.rect);
                break;
            }
        }
    }

    // Page footer.
    painter.setFont(ReportFont(8, false, false));
    // The footer lies inside the bottom margin: on a portrait page 842 points high its text starts
    // at 812 and its rule is at 808, below the body's end at 806.
    const double y = page.height() - kPaintMargin + 6;
    painter.drawLine(QPointF(kPaintMargin, y - 4), QPointF(page.width() - kPaintMargin, y - 4));
    painter.drawText(QRectF(kPaintMargin, y, width, 12), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(index + 1).arg(qMax(1, pages.Count())));
    painter.drawText(QRectF(kPaintMargin, y, width, 12), Qt::AlignLeft | Qt::AlignVCenter, pages.reportName);
    painter.restore();
}

bool PaintAll(QPagedPaintDevice& device, const ReportPages& pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A report without pages still gives one page, numbered 1 of 1, rather than an empty document.
    const int count = qMax(1, pages.Count());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            device.newPage();
        PaintPage(painter, device, pages, i);
    }
    return painter.end();
}

bool WritePdf(const ReportPages& pages, const QString& path, QString& errText)
{
    QPdfWriter writer(path);
    // The resolution decides the device's width in pixels, from which PaintPage derives its scale,
    // so it is set before painting starts.
    writer.setResolution(300);
    writer.setTitle(pages.reportName);
    writer.setCreator(QStringLiteral("Olvarin reports"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), pages.orientation, QMarginsF(0, 0, 0, 0)));
    if (!PaintAll(writer, pages)) {
        errText = QStringLiteral("The PDF file %1 could not be written.").arg(path);
        return false;
    }
    return true;
}

} // namespace Reports
