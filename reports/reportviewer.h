#pragma once
// The report viewer control (named "CRV" on the report windows): a toolbar and a print preview
// of laid-out report pages, with page navigation, zoom (100 % when a report is viewed), print
// and export to PDF.
#include "reportpages.h"

#include <QWidget>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;
class QAction;
class QGraphicsItem;
class QGraphicsView;

namespace Reports {

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Shows the pages at 100 % on their first page.
    void ViewReport(const ReportPages& pages);
    // Shows nothing.
    void Clear();
    bool HasReport() const { return hasReport_; }
    const ReportPages& Pages() const { return pages_; }

    int PageCount() const;
    int CurrentPage() const; // 1-based
    void SetCurrentPage(int page);
    double ZoomFactor() const;
    void SetZoomFactor(double factor);

    // Zooms so that a part of the first page (in the page's points) fits the viewer's pane, and
    // shows that part.
    void ZoomToFit(const QRectF& part);
    // Where a part of the first page (in points) lies in the preview's pane, in the pane's pixels.
    QRectF PaneRectOf(const QRectF& part) const;
    // The pane: the preview's visible area, in its own pixels.
    QRectF PaneRect() const;

    // Writes the shown report to a PDF file; false with errText.
    bool ExportPdf(const QString& path, QString& errText);

public slots:
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void ZoomIn();
    void ZoomOut();
    void Print();
    void Export();

private:
    void Paint(QPrinter* printer);
    QGraphicsView* View() const;
    QGraphicsItem* FirstPageItem() const;
    void UpdateState();

    QToolBar* toolbar_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QPrinter* printer_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    ReportPages pages_;
    bool hasReport_ = false;
};

} // namespace Reports
