// The report viewer control.
#include "reportviewer.h"

#include "foundation/widgets/msgbox.h"

#include <QAction>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace Reports {

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("tbrViewer"));
    const auto add = [this](const QString& name, const QString& text, const QString& tip, auto slot) {
        QAction* a = toolbar_->addAction(text, this, slot);
        a->setObjectName(name);
        a->setToolTip(tip);
        return a;
    };
    add(QStringLiteral("actFirstPage"), QStringLiteral("|<"), QStringLiteral("First page"),
        &ReportViewer::FirstPage);
    add(QStringLiteral("actPreviousPage"), QStringLiteral("<"), QStringLiteral("Previous page"),
        &ReportViewer::PreviousPage);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("lblPage"));
    pageLabel_->setMinimumWidth(90);
    pageLabel_->setAlignment(Qt::AlignCenter);
    toolbar_->addWidget(pageLabel_);
    add(QStringLiteral("actNextPage"), QStringLiteral(">"), QStringLiteral("Next page"),
        &ReportViewer::NextPage);
    add(QStringLiteral("actLastPage"), QStringLiteral(">|"), QStringLiteral("Last page"),
        &ReportViewer::LastPage);
    toolbar_->addSeparator();
    add(QStringLiteral("actZoomOut"), QStringLiteral("-"), QStringLiteral("Zoom out"),
        &ReportViewer::ZoomOut);
    zoomLabel_ = new QLabel(this);
    zoomLabel_->setObjectName(QStringLiteral("lblZoom"));
    zoomLabel_->setMinimumWidth(50);
    zoomLabel_->setAlignment(Qt::AlignCenter);
    toolbar_->addWidget(zoomLabel_);
    add(QStringLiteral("actZoomIn"), QStringLiteral("+"), QStringLiteral("Zoom in"), &ReportViewer::ZoomIn);
    toolbar_->addSeparator();
    add(QStringLiteral("actPrint"), QStringLiteral("Print..."), QStringLiteral("Print the report"),
        &ReportViewer::Print);
    add(QStringLiteral("actExportPdf"), QStringLiteral("Export PDF..."),
        QStringLiteral("Save the report as a PDF file"), &ReportViewer::Export);
    layout->addWidget(toolbar_);

    printer_ = new QPrinter(QPrinter::ScreenResolution);
    preview_ = new QPrintPreviewWidget(printer_, this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
    layout->addWidget(preview_, 1);
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &ReportViewer::Paint);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &ReportViewer::UpdateState);
    UpdateState();
}

ReportViewer::~ReportViewer()
{
    delete preview_;
    preview_ = nullptr;
    delete printer_;
}

void ReportViewer::Paint(QPrinter* printer)
{
    if (!hasReport_) {
        // An empty viewer: one blank page.
        QPainter painter(printer);
        return;
    }
    PaintAll(*printer, pages_);
}

void ReportViewer::ViewReport(const ReportPages& pages)
{
    pages_ = pages;
    hasReport_ = true;
    PreparePrinter(*printer_, pages_);
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(1.0);
    preview_->updatePreview();
    SetCurrentPage(1);
}

void ReportViewer::Clear()
{
    pages_ = ReportPages{};
    hasReport_ = false;
    preview_->updatePreview();
    UpdateState();
}

int ReportViewer::PageCount() const { return hasReport_ ? preview_->pageCount() : 0; }
int ReportViewer::CurrentPage() const { return hasReport_ ? preview_->currentPage() : 0; }
void ReportViewer::SetCurrentPage(int page)
{
    preview_->setCurrentPage(page);
    // The preview centres the page; a page taller than the window is read from its top.
    if (auto* view = preview_->findChild<QGraphicsView*>()) {
        const QPointF centre = view->mapToScene(view->viewport()->rect().center());
        QGraphicsItem* pageItem = nullptr;
        for (QGraphicsItem* item : view->scene()->items(centre)) {
            if (!pageItem || item->sceneBoundingRect().height() > pageItem->sceneBoundingRect().height())
                pageItem = item;
        }
        if (pageItem) {
            const QRectF r = pageItem->sceneBoundingRect();
            view->ensureVisible(QRectF(r.left(), r.top(), 1, 1), 0, 12);
        }
    }
    UpdateState();
}
double ReportViewer::ZoomFactor() const { return preview_->zoomFactor(); }
void ReportViewer::SetZoomFactor(double factor)
{
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(factor);
    UpdateState();
}

QGraphicsView* ReportViewer::View() const { return preview_->findChild<QGraphicsView*>(); }

QGraphicsItem* ReportViewer::FirstPageItem() const
{
    // The page items are the scene's top items; the first page is the topmost.
    QGraphicsView* view = View();
    if (!view || !view->scene())
        return nullptr;
    QGraphicsItem* first = nullptr;
    for (QGraphicsItem* item : view->scene()->items()) {
        if (item->parentItem() || item->boundingRect().width() < 10)
            continue;
        if (!first || item->sceneBoundingRect().top() < first->sceneBoundingRect().top())
            first = item;
    }
    return first;
}

QRectF ReportViewer::PaneRect() const
{
    QGraphicsView* view = View();
    return view ? QRectF(view->viewport()->rect()) : QRectF();
}

QRectF ReportViewer::PaneRectOf(const QRectF& part) const
{
    QGraphicsView* view = View();
    QGraphicsItem* page = FirstPageItem();
    if (!view || !page || !hasReport_)
        return QRectF();
    // The page item's rectangle is the paper; points scale to it.
    const QRectF paper = page->sceneBoundingRect();
    const double perPoint = paper.width() / pages_.PageSize().width();
    const QRectF scene(paper.left() + part.left() * perPoint, paper.top() + part.top() * perPoint,
                       part.width() * perPoint, part.height() * perPoint);
    return view->mapFromScene(scene).boundingRect();
}

void ReportViewer::ZoomToFit(const QRectF& part)
{
    const QRectF pane = PaneRect();
    const QRectF now = PaneRectOf(part);
    if (pane.isEmpty() || now.isEmpty())
        return;
    const double factor = qMin((pane.width() - 8) / now.width(), (pane.height() - 8) / now.height());
    SetZoomFactor(ZoomFactor() * factor);
    QGraphicsView* view = View();
    QGraphicsItem* page = FirstPageItem();
    if (view && page) {
        const QRectF paper = page->sceneBoundingRect();
        const double perPoint = paper.width() / pages_.PageSize().width();
        view->centerOn(
            QPointF(paper.left() + part.center().x() * perPoint, paper.top() + part.center().y() * perPoint));
    }
    UpdateState();
}

void ReportViewer::FirstPage() { SetCurrentPage(1); }
void ReportViewer::PreviousPage() { SetCurrentPage(qMax(1, CurrentPage() - 1)); }
void ReportViewer::NextPage() { SetCurrentPage(qMin(PageCount(), CurrentPage() + 1)); }
void ReportViewer::LastPage() { SetCurrentPage(PageCount()); }
void ReportViewer::ZoomIn() { SetZoomFactor(qMin(4.0, ZoomFactor() * 1.25)); }
void ReportViewer::ZoomOut() { SetZoomFactor(qMax(0.2, ZoomFactor() / 1.25)); }

void ReportViewer::Print()
{
    if (!hasReport_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, pages_);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PaintAll(printer, pages_);
}

void ReportViewer::Export()
{
    if (!hasReport_)
        return;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export PDF"),
                                                pages_.reportName + QStringLiteral(".pdf"),
                                                QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    QString err;
    if (!ExportPdf(path, err))
        Module_Common::ShowErrorBox(err, this);
}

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
    pageLabel_->setText(hasReport_ ? QStringLiteral("%1 of %2").arg(CurrentPage()).arg(PageCount())
                                   : QString());
    zoomLabel_->setText(QStringLiteral("%1 %").arg(qRound(ZoomFactor() * 100)));
}

} // namespace Reports
