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
#include <QValueAxis>

namespace Reports {
namespace {

constexpr double kMargin = 36;

QFont Font(double size, bool bold, bool italic)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(qMax(1, qRound(size)));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void PaintChart(QPainter& painter, const ChartData& data, const QRectF& rect)
{
    QGraphicsScene scene;
    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(data.title);
    chart->setBackgroundVisible(false);
    if (data.type == ChartData::Type::Pie) {
        auto* series = new QPieSeries();
        for (int i = 0; i < data.categories.size(); ++i) {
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
        series->attachAxis(axisX);
        auto* axisY = new QValueAxis();
        axisY->setRange(0, top <= 0 ? 1 : top * 1.1);
        axisY->setLabelFormat(QStringLiteral("%d"));
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisY);
        chart->legend()->setVisible(false);
    }
    // Laid out at one and a half times its size in points, then scaled into place: its fonts
    // keep a readable size against the report's text.
    const QSizeF size = rect.size() * 1.5;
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
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), pages.orientation, QMarginsF(0, 0, 0, 0)));
}

void PaintPage(QPainter& painter, const QPagedPaintDevice& device, const ReportPages& pages, int index)
{
    const QSizeF page = pages.PageSize();
    painter.save();
    const double scale = double(device.width()) / page.width();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), page), Qt::white);
    painter.setPen(Qt::black);

    // Page header: the report's name, its title and the print date; a rule under them.
    const double width = page.width() - 2 * kMargin;
    painter.setFont(Font(14, true, false));
    painter.drawText(QRectF(kMargin, kMargin, width, 20), Qt::AlignLeft | Qt::AlignVCenter, pages.reportName);
    painter.setFont(Font(9, false, false));
    painter.drawText(QRectF(kMargin, kMargin + 20, width, 14), Qt::AlignLeft | Qt::AlignVCenter, pages.title);
    painter.drawText(QRectF(kMargin, kMargin + 20, width, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Printed ") +
                         QLocale::c().toString(pages.printed, QStringLiteral("dd/MMM/yyyy HH:mm")));
    painter.drawLine(QPointF(kMargin, kMargin + 38), QPointF(page.width() - kMargin, kMargin + 38));

    if (index >= 0 && index < pages.pages.size()) {
        for (const PageItem& item : pages.pages[index].items) {
            switch (item.kind) {
            case PageItem::Kind::Text: {
                const QFont font = Font(item.fontSize, item.bold, item.italic);
                painter.setFont(font);
                int flags = item.align;
                QString text = item.text;
                if (item.wrap) {
                    flags |= Qt::TextWordWrap;
                } else {
                    // Fonts are sized in pixels of the page's point grid: their metrics need no device.
                    const QFontMetricsF metrics(font);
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
                    const QSizeF fit =
                        QSizeF(item.picture.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
                    const QRectF target(item.rect.topLeft(), fit);
                    painter.drawImage(target, item.picture);
                } else {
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
    painter.setFont(Font(8, false, false));
    const double y = page.height() - kMargin + 6;
    painter.drawLine(QPointF(kMargin, y - 4), QPointF(page.width() - kMargin, y - 4));
    painter.drawText(QRectF(kMargin, y, width, 12), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(index + 1).arg(qMax(1, pages.Count())));
    painter.drawText(QRectF(kMargin, y, width, 12), Qt::AlignLeft | Qt::AlignVCenter, pages.reportName);
    painter.restore();
}

bool PaintAll(QPagedPaintDevice& device, const ReportPages& pages)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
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
