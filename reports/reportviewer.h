#pragma once
// The report viewer control (named "CRV" on the report windows): a toolbar and a preview of
// laid-out report pages, one page at a time in a scrolled pane, painted when it is shown (a
// report of a thousand pages is on view at once), with page navigation, zoom (100 % when a
// report is viewed), print and export to PDF. While a report is read and laid out (Load), a
// strip under the toolbar shows how far it has come, with a Cancel button.
#include "reportload.h"
#include "reportpages.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolBar;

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

    // Reads and lays out a prepared report on a thread of its own (ReportLoader) while the
    // strip shows its progress and Cancel (which takes the keyboard); loadFinished follows, and
    // TakeLoaded gives the outcome (the caller views the pages; until then the viewer shows
    // what it showed). A load still running is cancelled first.
    void Load(LoadedReport&& prepared);
    bool Loading() const;
    // Stops a running load (Cancel): loadFinished(false) follows once its thread has ended.
    void CancelLoad();
    // The outcome of the load that finished.
    LoadedReport TakeLoaded();
    // For a window's loadFinished: the outcome into `loaded`, its pages on view when ok. True
    // when a failure is to be told (it failed without being cancelled).
    bool TakeAndView(bool ok, LoadedReport& loaded);
    ReportLoader* Loader() const { return loader_; }
    bool HasReport() const { return hasReport_; }
    const ReportPages& Pages() const { return pages_; }

    int PageCount() const;
    int CurrentPage() const; // 1-based
    void SetCurrentPage(int page);
    double ZoomFactor() const;
    void SetZoomFactor(double factor);

    // Zooms so that a part of the page on view (in the page's points) fits the viewer's pane,
    // and shows that part.
    void ZoomToFit(const QRectF& part);
    // Where a part of the page on view (in points) lies in the viewer's pane, in its pixels.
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

signals:
    void loadFinished(bool ok);

private:
    class PagePane;
    void ShowProgress();
    void LoadDone(bool ok);
    void UpdateState();
    void SizePane();
    // Whether the report on view is the one viewed when a command asked (`asked`: viewed_ then);
    // else the person is told `notDone`.
    bool StillViewed(quint64 asked, const QString& notDone);

    QToolBar* toolbar_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PagePane* pane_ = nullptr;
    ReportPages pages_;
    bool hasReport_ = false;
    // Counts the reports viewed (and the clearings): a print or an export asked for one report is
    // not made of another that came on view while its dialog stood.
    quint64 viewed_ = 0;
    int current_ = 0; // 0-based
    double zoom_ = 1.0;
    QWidget* loadStrip_ = nullptr;
    QLabel* loadLabel_ = nullptr;
    QProgressBar* loadBar_ = nullptr;
    QPushButton* loadCancel_ = nullptr;
    QTimer* loadTimer_ = nullptr;
    ReportLoader* loader_ = nullptr;
};

} // namespace Reports
