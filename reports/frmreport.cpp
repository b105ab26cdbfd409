// The numbered report viewer.
#include "frmreport.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmreport.h"

#include "reports/reportviewer.h"

#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/widgets/msgbox.h"

// Shows one numbered report per opening. LoadRequest composes the request and hands it to CRV,
// whose loadFinished signal brings control back to LoadEnded; PreviewJob instead opens, reads and
// lays out a report within one call. Both leave their result in loaded_, which done() gives up
// when the window closes.
frmReport::frmReport(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmReport>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    connect(ui->CRV, &Reports::ReportViewer::loadFinished, this, &frmReport::LoadEnded);
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 1088}});
}

frmReport::~frmReport() = default;

Reports::ReportViewer* frmReport::Viewer() const { return ui->CRV; }

Reports::ReportDocument* frmReport::CurrentReport() const { return loaded_.report.get(); }

bool frmReport::LoadRequest(const Reports::ReportRequest& request)
{
    setWindowState(windowState() | Qt::WindowMaximized);
    ui->CRV->Clear();
    // Cleared before anything can fail, so LoadSucceeded() answers false while a load runs and
    // after a refused request.
    loadOk_ = false;
    Reports::LoadedReport prepared;
    const bool ok = Reports::PrepareNumberedReport(request, prepared);
    if (!ok) {
        // Moved in before the report of the failure, because ReportFailure takes its number and
        // text from loaded_.
        loaded_ = std::move(prepared);
        if (loaded_.refused)
            Module_Common::ShowErrorBox(loaded_.refusal, this);
        else
            ReportFailure();
        return false;
    }
    // What was composed stays readable while the report loads.
    Reports::DisposeLater(std::move(loaded_));
    // These two are copied out first; the next step moves prepared, with all it holds, to the
    // viewer.
    loaded_.numbered = prepared.numbered;
    loaded_.path = prepared.path;
    ui->CRV->Load(std::move(prepared));
    return true;
}

bool frmReport::Loading() const { return ui->CRV->Loading(); }

void frmReport::LoadEnded(bool ok)
{
    loadOk_ = ok;
    const bool failed = ui->CRV->TakeAndView(ok, loaded_);
    if (failed)
        ReportFailure();
    // Sent before the window closes itself, so a listener can still read Loaded(): reject() goes
    // through done(), which releases it.
    emit loadFinished(ok);
    // A report that could not be read has no page to show: once told, the viewer closes, and the
    // menu's Preview reads it again.
    if (failed && isVisible())
        reject();
}

void frmReport::ReportFailure()
{
    // A reporter that was set replaces both the box and the log line. It gets the plain error text
    // for a failure while preparing, and the composed failure text for a later step.
    if (reporter_) {
        reporter_(QStringLiteral("frmReport - "), loaded_.errNumber,
                  loaded_.failedAt == Reports::LoadedReport::Step::Preparing ? loaded_.errText
                                                                            : Reports::LoadFailureText(loaded_));
        return;
    }
    // The viewer says so; the log keeps the line.
    Module_Common::ShowErrorBox(Reports::LoadFailureText(loaded_), this);
    Module_Common::ReportError(nullptr, QStringLiteral("frmReport - "), false, loaded_.errNumber,
                               loaded_.errText);
}

bool frmReport::PreviewJob(const QString& sSQL, const QString& sPath, const QString& sTitle, QString& errText)
{
    if (!loaded_.app)
        loaded_.app = std::make_unique<Reports::ReportApplication>();
    auto report = loaded_.app->OpenReport(sPath, errText);
    if (!report)
        return false;
    // Replaced only once the file has opened, so a failed open leaves the earlier report and path
    // in loaded_.
    loaded_.report = std::move(report);
    loaded_.path = sPath;
    loaded_.report->SetRecordSelectionFormula(sSQL);
    loaded_.report->SetReportTitle(sTitle);
    loaded_.report->DiscardSavedData();
    if (!loaded_.app->LoggedOn() && !loaded_.app->LogOnServer()) {
        // The description is copied before ClearError wipes the current error.
        errText = Module_Common::CurrentError().description;
        Module_Common::ClearError();
        return false;
    }
    if (!loaded_.report->Read(loaded_.app->Connection(), errText))
        return false;
    loaded_.pages = loaded_.report->Layout();
    ui->CRV->ViewReport(loaded_.pages);
    return true;
}

void frmReport::Release()
{
    ui->CRV->Clear();
    Reports::DisposeLater(std::move(loaded_));
}

void frmReport::done(int result)
{
    // The load is stopped first, so none is running when the shared connection closes and loaded_
    // is released.
    ui->CRV->CancelLoad();
    // Closing the viewer closes the shared connection; the next access opens it again.
    Module_Common::CloseDB();
    Release();
    QDialog::done(result);
}
