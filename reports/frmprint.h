#pragma once
// frmPrint, the named print-out viewer: a report chosen by a report key (PrintRequest), shown
// modeless and maximised in its viewer CRV. The program has one; every request loads it afresh,
// also while it is open with an earlier print-out.
#include "reports/reportload.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmPrint;
}

namespace Reports {
class ReportViewer;
}

class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(QWidget* parent = nullptr);
    ~frmPrint() override;

    // The load steps for a request: composed and opened here, then read and laid out on a
    // thread of its own while the viewer shows the progress and Cancel (true: loadFinished
    // follows; an earlier load still running is cancelled). False when the request was refused
    // (a box told why; the viewer is emptied) or a step failed (a box and one "Form Load : "
    // line in the log; the viewer stays empty); a failed read or layout is told the same way
    // when it ends, a cancelled one is not.
    bool LoadRequest(const Reports::PrintRequest& request);
    bool Loading() const;

    Reports::ReportViewer* Viewer() const;
    Reports::ReportDocument* CurrentReport() const;
    // The last load: while a report loads, what was composed for it (the formula, the file).
    const Reports::LoadedReport& Loaded() const { return loaded_; }

signals:
    void loadFinished(bool ok);

protected:
    // Closing the window while a report loads cancels the load.
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadEnded(bool ok);
    void ReportFailure();

    std::unique_ptr<Ui::frmPrint> ui;
    Reports::LoadedReport loaded_;
};
