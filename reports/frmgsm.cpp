// The statistics viewer.
#include "frmgsm.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmgsm.h"

#include "reports/reportmenurules.h"
#include "reports/reportviewer.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QLocale>

// Runs one statistics report from the window's controls: two dates, a property and the ticked job
// types. The lists are registered with lists_ and read first; Request then gathers the controls,
// PrepareStatistics turns them into a prepared report, and the viewer loads it and answers through
// LoadEnded. Only LoadEnded replaces loaded_, and only after a successful load, so a failed or
// cancelled refresh leaves the pages on view and the chart's place as they were.
frmGSM::frmGSM(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmGSM>())
{
    ui->setupUi(this);
    if (QWidget* main = QApplication::activeWindow())
        setWindowIcon(main->windowIcon());
    connect(ui->Command1, &QPushButton::clicked, this, [this] { LoadReport(); });
    ListBoxes::Fit({ui->cboProperty});
    connect(ui->CRV, &Reports::ReportViewer::loadFinished, this, &frmGSM::LoadEnded);

    // The properties and the job types (a list that cannot be read is told, and read again by
    // Refresh).
    ui->cboProperty->addItem(QStringLiteral("*"));
    // The "*" entry is there before any read, so the request has a property text even when the
    // list cannot be read.
    ui->cboProperty->setCurrentIndex(0);
    lists_.Add(Module_Main::CaptionText(1377, QStringLiteral("The properties")),
               QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"), [this](Module_Common::Recordset& rs) {
                   // Clearing also drops the "*", so it is put back first. A row with 12 and Park
                   // then shows as "12 - Park".
                   ui->cboProperty->clear();
                   ui->cboProperty->addItem(QStringLiteral("*"));
                   for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext())
                       ui->cboProperty->addItem(rs.Text(0) + QStringLiteral(" - ") + rs.Text(1));
                   ui->cboProperty->setCurrentIndex(0);
               });
    lists_.Add(Reports::ListReads::JobTypesText(), JobTypesSql(),
               [this](Module_Common::Recordset& rs) { FillJobTypes(rs); });
    // One clock reading serves both boxes, so the range starts and ends on the same day even when
    // the window opens at midnight.
    const QDateTime now = Clock::Now();
    ui->DTStartDate->setDateTime(now);
    ui->DTEndDate->setDateTime(now);
    lists_.ReadAll();
    // Runs after ReadAll because Request takes its values from the filled controls. It goes past
    // ReadBeforeCommand, which can stop a refresh, so the opening load is tried whatever the list
    // reads gave.
    LoadReportAsShown();
    Module_Main::ApplyNamedCaptions(this, {{"Label1", -1, 731},
                                           {"Label2", -1, 66},
                                           {"Label3", -1, 67},
                                           {"cmdCancelLoad", -1, 64},
                                           {"Command1", -1, 23},
                                           {"Frame1", -1, 1174}});
}

frmGSM::~frmGSM() = default;

Reports::ReportViewer* frmGSM::Viewer() const { return ui->CRV; }

QString frmGSM::JobTypesSql()
{
    return QStringLiteral("select distinct sJobType,description from tbJobDetail order by sJobType");
}

void frmGSM::ReloadServiceGroup()
{
    // The text is the key under which the constructor added this list; both must come from
    // JobTypesText.
    lists_.ReadNow(Reports::ListReads::JobTypesText());
}

void frmGSM::FillJobTypes(Module_Common::Recordset& rs)
{
    ui->lstJobType->clear();
    for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
        // Passing the list as parent appends the item and makes the list its owner, so the clear
        // above deletes the earlier items.
        auto* item =
            new QListWidgetItem(rs.Text(0).trimmed() + QStringLiteral(" - ") + rs.Text(1).trimmed(), ui->lstJobType);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (ui->lstJobType->count() > 0)
        ui->lstJobType->setCurrentRow(0);
}

Reports::StatisticsRequest frmGSM::Request() const
{
    Reports::StatisticsRequest r;
    r.startDate = ui->DTStartDate->date();
    r.endDate = ui->DTEndDate->date();
    r.property = ui->cboProperty->currentText();
    QList<Reports::TickEntry> ticks;
    // Unticked rows are passed too, with their state. The text is the whole label made by
    // FillJobTypes, such as "3 - Repair", so a change to that format reaches JobTypeClause.
    for (int i = 0; i < ui->lstJobType->count(); ++i)
        ticks.append({ui->lstJobType->item(i)->text(), ui->lstJobType->item(i)->checkState() == Qt::Checked});
    r.jobTypeFilter = Reports::ReportMenuRules::JobTypeClause(ticks);
    return r;
}

bool frmGSM::LoadReport()
{
    // The && stops here when the lists are not ready, so no report is prepared from them.
    return lists_.ReadBeforeCommand() && LoadReportAsShown();
}

bool frmGSM::LoadReportAsShown()
{
    if (ListBoxes::RefuseUnmatched(this, {ui->cboProperty}))
        return false;
    Reports::LoadedReport prepared;
    if (!Reports::PrepareStatistics(Request(), prepared)) {
        ReportFailure(prepared);
        return false;
    }
    // The report is moved into the viewer; prepared must not be used after this line.
    ui->CRV->Load(std::move(prepared));
    return true;
}

bool frmGSM::Loading() const { return ui->CRV->Loading(); }

void frmGSM::LoadEnded(bool ok)
{
    const bool cancelled = ui->CRV->Loader()->Cancelled();
    Reports::LoadedReport next = ui->CRV->TakeLoaded();
    if (!ok) {
        // A cancelled load also ends with ok false. It gets no error box, but listeners still
        // receive loadFinished(false).
        if (!cancelled)
            ReportFailure(next);
        emit loadFinished(false);
        return;
    }
    // The old report is handed off before loaded_ is overwritten. The new one must be in place
    // before ViewReport and FitChart, which both read loaded_.
    Reports::DisposeLater(std::move(loaded_));
    loaded_ = std::move(next);
    ui->lblLastRefresh->setText(Module_Main::CaptionText(1196, QStringLiteral("Last Refreshed at %1"))
                                    .arg(QLocale::system().toString(Clock::Now(), QLocale::ShortFormat)));
    ui->CRV->ViewReport(loaded_.pages);
    FitChart();
    emit loadFinished(true);
}

void frmGSM::ReportFailure(const Reports::LoadedReport& failed)
{
    // The statistics read before stay on view while a refresh fails.
    Module_Common::ShowErrorBox(
        Reports::LoadFailureText(failed, ui->CRV->HasReport()
                                             ? Module_Main::CaptionText(1370, QStringLiteral("The window shows the "
                                                                                             "statistics as last read."))
                                             : QString()),
        this);
    Module_Common::ReportError(this, QStringLiteral("LoadReport : "), false, failed.errNumber,
                               failed.errText);
}

void frmGSM::closeEvent(QCloseEvent* event)
{
    ui->CRV->CancelLoad();
    QWidget::closeEvent(event);
}

QRectF frmGSM::ChartRect() const
{
    // value(0) gives a default page when there are none, so asking before the first load is
    // allowed. The first chart found wins.
    for (const Reports::PageItem& item : loaded_.pages.pages.value(0).items)
        if (item.kind == Reports::PageItem::Kind::Chart)
            return item.rect;
    return QRectF();
}

void frmGSM::FitChart()
{
    // The statistics' chart fits the pane (the figures are on the page below it).
    const QRectF chart = ChartRect();
    // Show and resize events can come before a report is loaded; nothing is zoomed then. The
    // margin adds 6 points on each side: a 100 by 50 chart is fitted as 112 by 62.
    if (!chart.isEmpty() && ui->CRV->HasReport())
        ui->CRV->ZoomToFit(chart.adjusted(-6, -6, 6, 6));
}

void frmGSM::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitChart();
}

void frmGSM::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitChart();
}
