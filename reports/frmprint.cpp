// The named print-out viewer.
#include "frmprint.h"

#include "ui_frmprint.h"

#include "reports/loadprogress.h"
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
}

frmPrint::~frmPrint() = default;

Reports::ReportViewer* frmPrint::Viewer() const { return ui->CRV; }

Reports::ReportDocument* frmPrint::CurrentReport() const { return loaded_.report.get(); }

bool frmPrint::LoadRequest(const Reports::PrintRequest& request)
{
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    setWindowState(windowState() | Qt::WindowMaximized);
    ui->CRV->Clear();
    bool ok = false;
    {
        Reports::LoadProgress progress(this);
        ok = Reports::LoadPrintOut(request, loaded_, progress.Callback());
    }
    if (loaded_.refused) {
        Module_Common::ShowErrorBox(loaded_.refusal, this);
        return false;
    }
    if (!ok) {
        Module_Common::ShowErrorBox(Reports::LoadFailureText(loaded_), this);
        Module_Common::ReportError(this, QStringLiteral("Form Load : "), false, loaded_.errNumber,
                                   loaded_.errText);
        return false;
    }
    ui->CRV->ViewReport(loaded_.pages);
    return true;
}

void frmPrint::closeEvent(QCloseEvent* event)
{
    // Unloading releases the engine objects and the watched section.
    loaded_ = Reports::LoadedReport{};
    ui->CRV->Clear();
    QDialog::closeEvent(event);
}
