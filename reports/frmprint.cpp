// The named print-out viewer.
#include "frmprint.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmprint.h"

#include "reports/reportviewer.h"

#include "foundation/errors.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"

#include <QCloseEvent>

frmPrint::frmPrint(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmPrint>())
{
    ui->setupUi(this);
    setModal(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    connect(ui->CRV, &Reports::ReportViewer::loadFinished, this, &frmPrint::LoadEnded);
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 22}});
}

frmPrint::~frmPrint() = default;

Reports::ReportViewer* frmPrint::Viewer() const { return ui->CRV; }

Reports::ReportDocument* frmPrint::CurrentReport() const { return loaded_.report.get(); }

bool frmPrint::LoadRequest(const Reports::PrintRequest& request)
{
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    setWindowState(windowState() | Qt::WindowMaximized);
    ui->CRV->CancelLoad();
    ui->CRV->Clear();
    Reports::LoadedReport prepared;
    if (!Reports::PreparePrintOut(request, prepared)) {
        loaded_ = std::move(prepared);
        if (loaded_.refused)
            Module_Common::ShowErrorBox(loaded_.refusal, this);
        else
            ReportFailure();
        return false;
    }
    // What was composed stays readable while the report loads.
    Reports::DisposeLater(std::move(loaded_));
    loaded_.printOut = prepared.printOut;
    loaded_.path = prepared.path;
    ui->CRV->Load(std::move(prepared));
    return true;
}

bool frmPrint::Loading() const { return ui->CRV->Loading(); }

void frmPrint::LoadEnded(bool ok)
{
    const bool failed = ui->CRV->TakeAndView(ok, loaded_);
    if (failed)
        ReportFailure();
    emit loadFinished(ok);
    // A print-out that could not be read has no page to show: once told, the viewer closes, and
    // the window it was asked from asks again.
    if (failed && isVisible())
        close();
}

void frmPrint::ReportFailure()
{
    Module_Common::ShowErrorBox(Reports::LoadFailureText(loaded_), this);
    Module_Common::ReportError(this, QStringLiteral("Form Load : "), false, loaded_.errNumber,
                               loaded_.errText);
}

void frmPrint::closeEvent(QCloseEvent* event)
{
    // Unloading stops a load and releases the engine objects and the watched section.
    ui->CRV->CancelLoad();
    Reports::DisposeLater(std::move(loaded_));
    ui->CRV->Clear();
    QDialog::closeEvent(event);
}
