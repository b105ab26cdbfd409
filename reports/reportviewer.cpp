// The report viewer control.
#include "reportviewer.h"
#include "foundation/captions.h"

#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/windowutil.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace Reports {

// The page on view, as large as the zoom makes it; it paints only the part the scroll area
// shows, when it shows it.
class ReportViewer::PagePane : public QWidget {
public:
    // Made without a parent, because QScrollArea::setWidget takes ownership of the pane in the
    // viewer's constructor.
    explicit PagePane(ReportViewer* viewer) : QWidget(nullptr), viewer_(viewer)
    {
        setObjectName(QStringLiteral("pagePane"));
        // Qt no longer erases the background before a paint, so paintEvent has to fill the whole
        // exposed rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRect(event->rect());
        painter.fillRect(event->rect(), Qt::white);
        // The pane's width in pixels sets the scale of the drawing, so the zoom reaches the page
        // through SizePane's resize. Without a report the white fill is all that is drawn.
        if (viewer_->hasReport_)
            PaintPage(painter, double(width()), viewer_->pages_, viewer_->current_);
    }

private:
    ReportViewer* viewer_;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tbrViewer"));
    // The object name is more than a label: UpdateState enables and disables just those toolbar
    // actions that carry one, so an action added without a name would stay enabled with no report
    // on view.
    const auto add = [this](const QString& name, const QString& text, const QString& tip, auto slot) {
        QAction* a = toolbar_->addAction(text, this, slot);
        a->setObjectName(name);
        a->setToolTip(tip);
        return a;
    };
    add(QStringLiteral("actFirstPage"), QStringLiteral("|<"), Module_Main::CaptionText(1500, QStringLiteral("First page")),
        &ReportViewer::FirstPage);
    add(QStringLiteral("actPreviousPage"), QStringLiteral("<"), Module_Main::CaptionText(1501, QStringLiteral("Previous page")),
        &ReportViewer::PreviousPage);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(90);
    pageLabel_->setAlignment(Qt::AlignCenter);
    // The name is set on the label, not on the action the toolbar wraps around it, so UpdateState
    // passes over this entry; the zoom label works the same way.
    toolbar_->addWidget(pageLabel_);
    add(QStringLiteral("actNextPage"), QStringLiteral(">"), Module_Main::CaptionText(1502, QStringLiteral("Next page")),
        &ReportViewer::NextPage);
    add(QStringLiteral("actLastPage"), QStringLiteral(">|"), Module_Main::CaptionText(1503, QStringLiteral("Last page")),
        &ReportViewer::LastPage);
    toolbar_->addSeparator();
    add(QStringLiteral("actZoomOut"), QStringLiteral("-"), Module_Main::CaptionText(1504, QStringLiteral("Zoom out")),
        &ReportViewer::ZoomOut);
    zoomLabel_ = new QLabel(this);
    zoomLabel_->setObjectName(QStringLiteral("lblZoom"));
    zoomLabel_->setMinimumWidth(50);
    zoomLabel_->setAlignment(Qt::AlignCenter);
    toolbar_->addWidget(zoomLabel_);
    add(QStringLiteral("actZoomIn"), QStringLiteral("+"), Module_Main::CaptionText(1505, QStringLiteral("Zoom in")), &ReportViewer::ZoomIn);
    toolbar_->addSeparator();
    add(QStringLiteral("actPrint"), Module_Main::CaptionText(7, QStringLiteral("Print...")),
        Module_Main::CaptionText(1506, QStringLiteral("Print the report")), &ReportViewer::Print);
    add(QStringLiteral("actExportPdf"), Module_Main::CaptionText(1175, QStringLiteral("Export PDF...")),
        Module_Main::CaptionText(1507, QStringLiteral("Save the report as a PDF file")), &ReportViewer::Export);
    layout->addWidget(toolbar_);

    // The load strip: what the load does, its progress bar and Cancel.
    loadStrip_ = new QWidget(this);
    loadStrip_->setObjectName(QStringLiteral("pnlLoad"));
    auto* strip = new QHBoxLayout(loadStrip_);
    strip->setContentsMargins(6, 4, 6, 4);
    loadLabel_ = new QLabel(loadStrip_);
    loadLabel_->setObjectName(QStringLiteral("lblLoad"));
    loadLabel_->setMinimumWidth(260);
    loadBar_ = new QProgressBar(loadStrip_);
    loadBar_->setObjectName(QStringLiteral("prgLoad"));
    Module_Common::DrawWithPlainFills(loadBar_); // it moves for as long as the load runs
    loadCancel_ = new QPushButton(Module_Main::CaptionText(64, QStringLiteral("Cancel")), loadStrip_);
    loadCancel_->setObjectName(QStringLiteral("cmdCancelLoad"));
    loadCancel_->setToolTip(Module_Main::CaptionText(1508, QStringLiteral("Stop loading the report")));
    strip->addWidget(loadLabel_);
    strip->addWidget(loadBar_, 1);
    strip->addWidget(loadCancel_);
    loadStrip_->hide();
    layout->addWidget(loadStrip_);
    connect(loadCancel_, &QPushButton::clicked, this, &ReportViewer::CancelLoad);
    loader_ = new ReportLoader(this);
    connect(loader_, &ReportLoader::finished, this, &ReportViewer::LoadDone);
    loadTimer_ = new QTimer(this);
    // Progress is polled: ten times a second ShowProgress reads the loader's counters, for as long
    // as a load runs.
    loadTimer_->setInterval(100);
    connect(loadTimer_, &QTimer::timeout, this, &ReportViewer::ShowProgress);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("preview"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    pane_ = new PagePane(this);
    scroll_->setWidget(pane_);
    layout->addWidget(scroll_, 1);
    SizePane();
    UpdateState();
}

ReportViewer::~ReportViewer() = default;

// Has to run after each change of zoom_ or pages_, since the pane's size is what paintEvent and
// PaneRectOf take their scale from. The size never falls below 1 by 1 pixel.
void ReportViewer::SizePane()
{
    // 100 % is the page at the screen's size: its points at the screen's dots per inch.
    const QSizeF points = pages_.PageSize();
    // For example, a page 612 points wide at 96 dots per inch and zoom 1.0 gives 612 * 96 / 72 =
    // 816 pixels.
    const double perPoint = zoom_ * logicalDpiX() / 72.0;
    pane_->resize(qMax(1, qRound(points.width() * perPoint)), qMax(1, qRound(points.height() * perPoint)));
    pane_->update();
}

// Starts a load and returns without waiting for it. The end is announced by loadFinished, after
// which the owner collects the result with TakeLoaded or TakeAndView; the report on view stays
// until then.
void ReportViewer::Load(LoadedReport&& prepared)
{
    if (loader_->Running()) {
        // The earlier load is cancelled and left to end on its own; its outcome is dropped.
        ReportLoader* earlier = loader_;
        // Cut off before the cancel, so that the earlier loader's end cannot reach LoadDone, which
        // would stop the timer and hide the strip of the new load.
        earlier->disconnect(this);
        earlier->Cancel();
        // The earlier loader is its own receiver here, so it is deleted once it has finished and
        // not while it still runs.
        connect(earlier, &ReportLoader::finished, earlier, &QObject::deleteLater);
        loader_ = new ReportLoader(this);
        connect(loader_, &ReportLoader::finished, this, &ReportViewer::LoadDone);
    }
    loader_->Start(std::move(prepared));
    // CancelLoad may have left the button disabled in an earlier load.
    loadCancel_->setEnabled(true);
    ShowProgress();
    loadStrip_->show();
    loadCancel_->setFocus(Qt::OtherFocusReason);
    loadTimer_->start();
}

bool ReportViewer::Loading() const { return loader_->Running(); }

// Asks the loader to stop but does not end the load here: the strip stays, showing the cancelling
// text, until the loader's finished signal brings LoadDone.
void ReportViewer::CancelLoad()
{
    if (!loader_->Running())
        return;
    loader_->Cancel();
    loadCancel_->setEnabled(false);
    ShowProgress();
}

LoadedReport ReportViewer::TakeLoaded() { return loader_->Take(); }

// To be called once the load has finished, with the flag loadFinished carried. Returns true just
// for a load that failed without being cancelled, which is the case the caller has to report. The
// loaded report is handed out in every case, and a load that did not succeed leaves the report on
// view as it was.
bool ReportViewer::TakeAndView(bool ok, LoadedReport& loaded)
{
    // Read before Take, so that the answer does not depend on the state Take leaves the loader in.
    const bool cancelled = loader_->Cancelled();
    loaded = loader_->Take();
    if (ok)
        ViewReport(loaded.pages);
    return !ok && !cancelled;
}

void ReportViewer::ShowProgress()
{
    const LoadState& state = loader_->State();
    const QLocale locale;
    // Tested before the stage, because the loader may still be reading or laying out after the
    // cancel. A range of 0 to 0 turns the bar into a busy indicator without a percentage.
    if (loader_->Cancelled()) {
        loadLabel_->setText(Module_Main::CaptionText(1176, QStringLiteral("Cancelling...")));
        loadBar_->setRange(0, 0);
        return;
    }
    switch (state.stage.load()) {
    case LoadState::Reading:
        loadLabel_->setText(Module_Main::CaptionText(1177, QStringLiteral("Reading the report: %1 rows"))
                                .arg(locale.toString(state.rowsRead.load())));
        loadBar_->setRange(0, 0);
        break;
    case LoadState::LayingOut:
    case LoadState::Done: {
        const qint64 total = state.rowsToLayOut.load();
        loadLabel_->setText(
            Module_Main::CaptionText(1178, QStringLiteral("Laying out %1 rows")).arg(locale.toString(total)));
        loadBar_->setRange(0, 1000);
        // Scaled to thousandths, multiplying before the whole-number division: 300 of 1200 rows
        // gives 300000 / 1200 = 250. A total of 0 leaves the bar at its start instead of dividing
        // by zero.
        loadBar_->setValue(total > 0 ? int(1000 * state.rowsLaidOut.load() / total) : 0);
        break;
    }
    default:
        loadLabel_->setText(Module_Main::CaptionText(1179, QStringLiteral("Connecting to the database...")));
        loadBar_->setRange(0, 0);
        break;
    }
}

void ReportViewer::LoadDone(bool ok)
{
    loadTimer_->stop();
    loadStrip_->hide();
    // Emitted last, because a receiver may start another load at once; stopping the timer and
    // hiding the strip afterwards would hit that new load.
    emit loadFinished(ok);
}

void ReportViewer::ViewReport(const ReportPages& pages)
{
    // Marks a change of report for the print and export dialogs still open, which compare this
    // count through StillViewed. Showing the same report again counts as a change too.
    ++viewed_;
    pages_ = pages;
    hasReport_ = true;
    zoom_ = 1.0;
    SizePane();
    SetCurrentPage(1);
}

void ReportViewer::Clear()
{
    // Clearing also counts as a change, so a print or export asked for earlier does not go on.
    ++viewed_;
    DisposeLater(std::move(pages_));
    hasReport_ = false;
    current_ = 0;
    SizePane();
    UpdateState();
}

// A report without pages counts as one page, so "1 of 1" is shown and SetCurrentPage has a valid
// range; 0 means that no report is on view.
int ReportViewer::PageCount() const { return hasReport_ ? qMax(1, pages_.Count()) : 0; }
int ReportViewer::CurrentPage() const { return hasReport_ ? current_ + 1 : 0; }
// Takes page numbers from 1, while current_ counts from 0. Numbers out of range are brought to the
// nearest page: in a report of 5 pages, 9 gives current_ 4 and 0 gives current_ 0.
void ReportViewer::SetCurrentPage(int page)
{
    current_ = hasReport_ ? qBound(1, page, PageCount()) - 1 : 0;
    pane_->update();
    // A page is read from its top.
    scroll_->verticalScrollBar()->setValue(0);
    UpdateState();
}
double ReportViewer::ZoomFactor() const { return zoom_; }
// Takes the factor as given; the limits of 0.2 and 4.0 are applied by ZoomIn and ZoomOut, not
// here.
void ReportViewer::SetZoomFactor(double factor)
{
    zoom_ = factor;
    SizePane();
    UpdateState();
}

QRectF ReportViewer::PaneRect() const { return QRectF(scroll_->viewport()->rect()); }

// Turns a part of the page, in points, into pixels of the visible pane. The pane's geometry is
// relative to the viewport, so scrolling is already included and the result may be negative or lie
// outside PaneRect.
QRectF ReportViewer::PaneRectOf(const QRectF& part) const
{
    if (!hasReport_)
        return QRectF();
    // The pane's rectangle is the paper; points scale to it.
    const QRectF paper = pane_->geometry();
    // Taken from the pane's real width and not from zoom_, so it includes the rounding to whole
    // pixels in SizePane.
    const double perPoint = paper.width() / pages_.PageSize().width();
    return QRectF(paper.left() + part.left() * perPoint, paper.top() + part.top() * perPoint,
                  part.width() * perPoint, part.height() * perPoint);
}

void ReportViewer::ZoomToFit(const QRectF& part)
{
    const QRectF pane = PaneRect();
    const QRectF now = PaneRectOf(part);
    // Covers a missing report as well as a part without width or height, which would be divided by
    // below.
    if (pane.isEmpty() || now.isEmpty())
        return;
    // The tighter direction decides, with 8 pixels kept free in each. In a pane of 808 by 608, a
    // part now 400 by 200 gives the smaller of 800 / 400 and 600 / 200, so the zoom doubles.
    const double factor = qMin((pane.width() - 8) / now.width(), (pane.height() - 8) / now.height());
    SetZoomFactor(ZoomFactor() * factor);
    // The part's middle in the middle of the pane.
    const double perPoint = pane_->width() / pages_.PageSize().width();
    const QPointF middle(part.center().x() * perPoint, part.center().y() * perPoint);
    // The scroll bar limits the value to its range, so a part near the edge of the paper ends up
    // off the middle.
    scroll_->horizontalScrollBar()->setValue(qRound(middle.x() - pane.width() / 2));
    scroll_->verticalScrollBar()->setValue(qRound(middle.y() - pane.height() / 2));
    UpdateState();
}

void ReportViewer::FirstPage() { SetCurrentPage(1); }
void ReportViewer::PreviousPage() { SetCurrentPage(qMax(1, CurrentPage() - 1)); }
void ReportViewer::NextPage() { SetCurrentPage(qMin(PageCount(), CurrentPage() + 1)); }
void ReportViewer::LastPage() { SetCurrentPage(PageCount()); }
// From 100 % six steps lead to about 381 %, and the seventh stops at 400 %.
void ReportViewer::ZoomIn() { SetZoomFactor(qMin(4.0, ZoomFactor() * 1.25)); }
void ReportViewer::ZoomOut() { SetZoomFactor(qMax(0.2, ZoomFactor() / 1.25)); }

void ReportViewer::Print()
{
    if (!hasReport_)
        return;
    // The printer lives as long as its dialog, which may stand without a loop of its own (another
    // window waits for the server meanwhile).
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    PreparePrinter(*printer, pages_);
    // The dialog does not block, so another report may be loaded or the viewer cleared before it
    // is answered; the count tells whether that happened.
    const quint64 asked = viewed_;
    auto* dialog = new QPrintDialog(printer.get(), this);
    // The callback holds a share of the printer, which the dialog knows by a bare pointer only.
    Module_Common::OpenDialogThen(dialog, this, [this, printer, asked](int result) {
        const QString notPrinted = Module_Main::CaptionText(
            3010, QStringLiteral("The viewer shows another report than the one it showed when you asked to print: "
                                 "nothing was printed. Ask again to print the report on view."));
        // The result is tested first because StillViewed shows a box when the report has changed;
        // a dismissed dialog must not bring up that message.
        if (result == QDialog::Accepted && StillViewed(asked, notPrinted))
            PaintAll(*printer, pages_);
    });
}

void ReportViewer::Export()
{
    if (!hasReport_)
        return;
    auto* dialog = new QFileDialog(this, QStringLiteral("Export PDF"), pages_.reportName + QStringLiteral(".pdf"),
                                   QStringLiteral("PDF files (*.pdf)"));
    dialog->setObjectName(QStringLiteral("dlgExportPdf"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    const quint64 asked = viewed_;
    Module_Common::OpenDialogThen(dialog, this, [this, dialog, asked](int result) {
        const QString path = dialog->selectedFiles().value(0);
        const QString notExported = Module_Main::CaptionText(
            3011, QStringLiteral("The viewer shows another report than the one it showed when you asked to export: "
                                 "nothing was exported. Ask again to export the report on view."));
        // StillViewed comes last, so its box appears just when a file was really chosen.
        if (result != QDialog::Accepted || path.isEmpty() || !StillViewed(asked, notExported))
            return;
        QString err;
        if (!ExportPdf(path, err))
            Module_Common::ShowErrorBox(err, this);
    });
}

// Not a plain test: when it returns false it has already shown notDone to the user.
bool ReportViewer::StillViewed(quint64 asked, const QString& notDone)
{
    if (hasReport_ && viewed_ == asked)
        return true;
    Module_Common::ShowErrorBox(notDone, this);
    return false;
}

// Writes without asking anything, and leaves showing errText to the caller, as Export does.
bool ReportViewer::ExportPdf(const QString& path, QString& errText)
{
    if (!hasReport_) {
        errText = QStringLiteral("No report is shown.");
        return false;
    }
    return WritePdf(pages_, path, errText);
}

void ReportViewer::UpdateState()
{
    if (!pageLabel_)
        return;
    // Without a report nothing is paged through, printed or exported.
    for (QAction* a : toolbar_->actions())
        if (!a->isSeparator() && !a->objectName().isEmpty())
            a->setEnabled(hasReport_);
    pageLabel_->setText(
        hasReport_
            ? Module_Main::CaptionText(1180, QStringLiteral("%1 of %2")).arg(CurrentPage()).arg(PageCount())
            : QString());
    // The last percent sign is literal text; a factor of 1.5625 reads "156 %".
    zoomLabel_->setText(QStringLiteral("%1 %").arg(qRound(ZoomFactor() * 100)));
}

} // namespace Reports
