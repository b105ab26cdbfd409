#pragma once
// frmGSM, the statistics viewer: the statistics report (RIRStatistic.rpt) of the jobs added
// in a date range, optionally of one property and of the ticked job types, loaded when the
// window opens and again on "Refresh". It always shows its own report: the print-outs asked
// for elsewhere do not change what it shows.
#include "reports/listreads.h"
#include "reports/reportload.h"

#include <QRectF>
#include <QWidget>

#include <memory>

namespace Ui {
class frmGSM;
}

namespace Reports {
class ReportViewer;
}

class frmGSM : public QWidget {
    Q_OBJECT
public:
    explicit frmGSM(QWidget* parent = nullptr);
    ~frmGSM() override;

    // Refills the job types, none ticked, the first one current (a read that fails keeps them, and
    // says so).
    void ReloadServiceGroup();
    // The request the controls make now.
    Reports::StatisticsRequest Request() const;
    // Loads the report with the current controls (the "Refresh" button): composed and opened
    // here, read and laid out on a thread of its own while the viewer shows the progress and
    // Cancel (true: loadFinished follows). When a step fails (false, or loadFinished(false)): a
    // box says the report could not be loaded, one "LoadReport : " line goes to the log, the
    // viewer keeps what it showed and the last-refreshed label is not updated. The chart is
    // zoomed to fit the viewer's pane (again whenever the window changes size). The properties and
    // the job types that could not be read as the window opened are read first: nothing is loaded
    // then (false), the person looks at them and refreshes again.
    bool LoadReport();
    bool Loading() const;
    // The chart's place on the first page, in points (empty when the report has no chart).
    QRectF ChartRect() const;

    Reports::ReportViewer* Viewer() const;
    const Reports::LoadedReport& Loaded() const { return loaded_; }

signals:
    void loadFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Closing the window while the report loads cancels the load.
    void closeEvent(QCloseEvent* event) override;

private:
    // The report with the controls as they are (the lists as read or not).
    bool LoadReportAsShown();
    static QString JobTypesSql();
    void FillJobTypes(Module_Common::Recordset& rs);
    void FitChart();
    void LoadEnded(bool ok);
    void ReportFailure(const Reports::LoadedReport& failed);

    std::unique_ptr<Ui::frmGSM> ui;
    Reports::LoadedReport loaded_;
    Reports::ListReads lists_{this}; // the properties and the job types
};
