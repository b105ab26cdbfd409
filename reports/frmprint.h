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

    // The load steps for a request. False when the request was refused (a box told why; the
    // viewer is emptied) or a step failed (one "Form Load : " line in the log, no box; the
    // viewer stays empty).
    bool LoadRequest(const Reports::PrintRequest& request);

    Reports::ReportViewer* Viewer() const;
    Reports::ReportDocument* CurrentReport() const;
    const Reports::LoadedReport& Loaded() const { return loaded_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::frmPrint> ui;
    Reports::LoadedReport loaded_;
};
