#pragma once
// frmReport, the numbered report viewer: one request per showing. Its caller hands it a whole
// request (ReportRequest) and shows it modally; the window composes the selection formula,
// opens the report file of the report number and the database mode, reads and shows the
// report in its viewer CRV at 100 %. Closing it closes the shared database connection and
// releases the engine objects.
#include "reports/reportload.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class frmReport;
}

namespace Reports {
class ReportViewer;
}

class frmReport : public QDialog {
    Q_OBJECT
public:
    explicit frmReport(QWidget* parent = nullptr);
    ~frmReport() override;

    // The load sequence. The request is composed and its file opened here; the report is then
    // read and laid out on a thread of its own while the viewer shows the progress and Cancel
    // (true: loadFinished follows). False when the request was refused (a box told the operator
    // why; the viewer stays empty) or a step failed (a box says the report could not be loaded,
    // and one "frmReport - " line goes to the log); a failed read or layout is told the same
    // way when it ends, a cancelled one is not.
    bool LoadRequest(const Reports::ReportRequest& request);
    // Whether a load is running, and whether the last one showed its report.
    bool Loading() const;
    bool LoadSucceeded() const { return loadOk_; }
    // Opens the report file sPath, sets its formula (may be empty) and title, reads it and shows
    // it (no log-on, no zoom). False with errText on a failure, which it does not report.
    bool PreviewJob(const QString& sSQL, const QString& sPath, const QString& sTitle, QString& errText);

    // Who reports a failed load step: by default the viewer's box and the client's log line; the
    // reporting program reports through its own reporter (box and log).
    using FailureReporter =
        std::function<void(const QString& label, qint32 number, const QString& description)>;
    void SetFailureReporter(FailureReporter reporter) { reporter_ = std::move(reporter); }

    Reports::ReportViewer* Viewer() const;
    // The current report (an empty one before a file was opened); null once released.
    Reports::ReportDocument* CurrentReport() const;
    // The last load: while a report loads, what was composed for it (the formula, the file).
    const Reports::LoadedReport& Loaded() const { return loaded_; }

    // Closing the window while a report loads cancels the load.
    void done(int result) override;

signals:
    void loadFinished(bool ok);

private:
    void Release();
    void LoadEnded(bool ok);
    void ReportFailure();

    std::unique_ptr<Ui::frmReport> ui;
    Reports::LoadedReport loaded_;
    FailureReporter reporter_;
    bool loadOk_ = false;
};
