#pragma once
// A report laid out into pages: texts, lines, shaded boxes, pictures and charts placed in
// points (1/72 inch) on an A4 page. The page header (report name, title, print date) and the
// page footer ("Page n of m") are drawn when a page is painted, so they know the page count.
// Painting scales the points to the device, so the same pages go to the preview, the printer
// and a PDF file.
#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QFont;
class QFontMetricsF;
class QObject;
class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace Reports {

struct ChartData {
    enum class Type { Pie, Bar };
    Type type = Type::Bar;
    QString title;
    QStringList categories;
    QVector<double> values;
};

struct PageItem {
    enum class Kind { Text, Line, Box, Picture, Chart };
    Kind kind = Kind::Text;
    QRectF rect;
    QString text;
    double fontSize = 8;
    bool bold = false;
    bool italic = false;
    bool wrap = false;
    int align = 0x0001 | 0x0080; // Qt::AlignLeft | Qt::AlignVCenter
    QImage picture;
    int chart = -1; // index into ReportPages::charts
};

struct ReportPage {
    QVector<PageItem> items;
};

struct ReportPages {
    QString reportName;
    QString title;
    QDateTime printed;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QVector<ReportPage> pages;
    QVector<ChartData> charts;

    QSizeF PageSize() const; // in points
    int Count() const { return int(pages.size()); }
    // The text of every item of every page with the header and footer texts, in page order
    // (for tests and searches).
    QStringList Texts() const;
};

// The font of the page's texts, sized in the page's points.
QFont ReportFont(double size, bool bold, bool italic);
// The number of lines a text takes in a column of the given width (in points): it breaks at
// word boundaries, and inside a word longer than the column; line breaks of the text stay.
// metrics, when given, are the font's (a caller measuring many texts makes them once).
int WrappedLineCount(const QString& text, const QFont& font, double width,
                     const QFontMetricsF* metrics = nullptr);
// The height of one such line.
double ReportLineHeight(const QFont& font);

// The scale of a count chart's value axis: whole numbers from 0 to max in steps of interval
// (1, 2 or 5 times a power of ten), covering the largest value.
struct CountAxis {
    double max = 1;
    double interval = 1;
};
CountAxis CountAxisFor(double largest);
// The chart as it is painted (a QChart; tests read its axes).
std::unique_ptr<QObject> MakeChart(const ChartData& data);

// Sets the printer's page to the report's paper and orientation.
void PreparePrinter(QPrinter& printer, const ReportPages& pages);
// Paints page index (0-based) with painter on a device whose whole page is paintable.
void PaintPage(QPainter& painter, const QPagedPaintDevice& device, const ReportPages& pages, int index);
// The same on a surface whose page is `width` device pixels wide (the preview's pane).
void PaintPage(QPainter& painter, double width, const ReportPages& pages, int index);
// Paints every page (a new page between two) on a printer or a PDF writer.
bool PaintAll(QPagedPaintDevice& device, const ReportPages& pages);
// Writes the pages to a PDF file; false with errText.
bool WritePdf(const ReportPages& pages, const QString& path, QString& errText);

} // namespace Reports
