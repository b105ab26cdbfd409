/*
 * Builds one form into a linen or a material view at run time, then keeps its list in step with
 * the date, time and property boxes. Construction fits names, columns and buttons to the kind; the
 * first show runs Load, which sets the range to today, fills the property box for linen, reads the
 * list and starts the timer. The timer and the Refresh button both end in RefreshList, which
 * guards itself with refreshing_ because its read lets other events run. Report buttons take their
 * range straight from the boxes, independently of the list's reads.
 */
#include "housekeeping/frmusagereport.h"
#include "foundation/captions.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmusagereport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/windowreads.h"
#include "housekeeping/editorhelpers.h"
#include "reports/reportwindows.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

using namespace Housekeeping;
using EditorWidgets::BusyCursor;

// The kind is fixed for the window's life, so every later branch on kind_ agrees with the names,
// columns and captions chosen here. Nothing is read from the database yet; that waits for Load.
frmUsageReport::frmUsageReport(ItemKind kind, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmUsageReport>()), kind_(kind)
{
    ui->setupUi(this);
    const bool linen = kind_ == ItemKind::Linen;
    setObjectName(linen ? QStringLiteral("frmLinenReport") : QStringLiteral("frmMaterialReport"));
    setWindowTitle(linen ? QStringLiteral("Linen") : QStringLiteral("Material Report"));
    ui->fraList->setTitle(linen ? QStringLiteral("Linen") : QStringLiteral("Material"));
    // From here on the list is found by its new object name, while the code still reaches it as
    // ui->lstUsage. The rename has to come before the captions are applied, because their entries
    // name lstLinen or lstMaterial.
    ui->lstUsage->setObjectName(linen ? QStringLiteral("lstLinen") : QStringLiteral("lstMaterial"));
    const QStringList headers = linen ? QStringList{QString(), QStringLiteral("Room"), QStringLiteral("Item"),
                                                    QStringLiteral("Qty"), QStringLiteral("Date/Time"),
                                                    QStringLiteral("RA")}
                                      : QStringList{QString(), QStringLiteral("JobID"), QStringLiteral("Item"),
                                                    QStringLiteral("Desc"), QStringLiteral("Qty"),
                                                    QStringLiteral("Date/Time"), QStringLiteral("Post By")};
    ui->lstUsage->setColumnCount(int(headers.size()));
    ui->lstUsage->setHeaderLabels(headers);
    // One width for each header, in the same order: six for linen, seven for material, whose JobID
    // and Desc columns shift the rest. The widths are twips, 1440 to the inch, so 600 is 40 pixels
    // at 96 pixels per inch.
    if (linen)
        EditorWidgets::SetColumnTwips(ui->lstUsage, {600, 1000, 2400, 800, 2600, 1200});
    else
        EditorWidgets::SetColumnTwips(ui->lstUsage, {600, 1000, 800, 2400, 800, 2600, 1200});
    ui->cboProperty->setVisible(linen);
    ui->lblProperty->setVisible(linen);
    for (const UsageButton& b : UsageButtons(kind_)) {
        auto* button = findChild<QPushButton*>(QLatin1String(b.button));
        // A table entry whose button the form lacks is passed over, so the remaining buttons are
        // still connected.
        if (!button)
            continue;
        button->setText(QLatin1String(b.caption));
        // The key is copied into a QString that the lambda captures by value, since the click
        // comes long after the loop variable is gone.
        const QString key = QLatin1String(b.key);
        connect(button, &QPushButton::clicked, this, [this, key] { ReportButton_Click(key); });
    }
    // Refresh reads the properties again only while their last read has failed, and does so before
    // the list, whose linen query uses the box's position. The timer's turns leave the property
    // box alone.
    connect(ui->Command1, &QPushButton::clicked, this, [this] {
        if (propertiesUnread_)
            ReadProperties();
        RefreshList();
    });
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(RefreshMs);
    connect(timer_, &QTimer::timeout, this, [this] { RefreshList(); });
    // In each entry the middle number is a column of the list, or -1 for a widget that has none:
    // Qty is column 3 for linen but 4 for material, both with caption 767. A column added or moved
    // above must be moved here too.
    Module_Main::ApplyNamedCaptions(this, linen ? QList<Module_Main::NamedCaption>{{"", -1, 1080},
                                                                                   {"lblProperty", -1, 731},
                                                                                   {"lblStartDate", -1, 66},
                                                                                   {"lblEndDate", -1, 67},
                                                                                   {"Command2", -1, 1081},
                                                                                   {"Command3", -1, 1082},
                                                                                   {"Command4", -1, 1083},
                                                                                   {"Command5", -1, 1084},
                                                                                   {"Command6", -1, 1085},
                                                                                   {"Command7", -1, 1086},
                                                                                   {"Command1", -1, 23},
                                                                                   {"fraFilter", -1, 1087},
                                                                                   {"fraReport", -1, 1088},
                                                                                   {"fraList", -1, 1080},
                                                                                   {"lstLinen", 2, 1089},
                                                                                   {"lstLinen", 3, 767},
                                                                                   {"lstLinen", 4, 1090}}
                                                : QList<Module_Main::NamedCaption>{{"", -1, 716},
                                                                                   {"lblStartDate", -1, 66},
                                                                                   {"lblEndDate", -1, 67},
                                                                                   {"Command2", -1, 1102},
                                                                                   {"Command3", -1, 1103},
                                                                                   {"Command4", -1, 1082},
                                                                                   {"Command5", -1, 1083},
                                                                                   {"Command6", -1, 1085},
                                                                                   {"Command7", -1, 1084},
                                                                                   {"Command1", -1, 23},
                                                                                   {"fraFilter", -1, 1087},
                                                                                   {"fraReport", -1, 1088},
                                                                                   {"fraList", -1, 714},
                                                                                   {"lstMaterial", 1, 40},
                                                                                   {"lstMaterial", 2, 1089},
                                                                                   {"lstMaterial", 3, 1104},
                                                                                   {"lstMaterial", 4, 767},
                                                                                   {"lstMaterial", 5, 1090},
                                                                                   {"lstMaterial", 6, 1105}});
}

// Defined here, where ui_frmusagereport.h makes Ui::frmUsageReport complete; the header only
// declares that type, and unique_ptr cannot delete an incomplete one.
frmUsageReport::~frmUsageReport() = default;

QTreeWidget* frmUsageReport::UsageList() const { return ui->lstUsage; }

void frmUsageReport::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmUsageReport::closeEvent(QCloseEvent* event)
{
    // Without this a window that is closed but not destroyed would go on querying the database at
    // each tick.
    timer_->stop();
    QWidget::closeEvent(event);
}

void frmUsageReport::Load()
{
    if (loaded_)
        return;
    // Set before the reads below, which let events run: a second call arriving meanwhile returns
    // at once instead of resetting the range.
    loaded_ = true;
    EditorWidgets::AttachHeaderSort(ui->lstUsage);
    const QDate today = Clock::Today();
    // The range starts as the whole current day, 00:00:00 to 23:59:59. Nothing here reacts to a
    // change of these boxes, so a new range shows at the next tick or Refresh.
    ui->DTStartDate->setDate(today);
    ui->DTEndDate->setDate(today);
    ui->DTStartTime->setTime(QTime(0, 0, 0));
    ui->DTEndTime->setTime(QTime(23, 59, 59));
    if (kind_ == ItemKind::Linen) {
        ui->cboProperty->clear();
        // The "*" entry stands before the read, so position 0 is valid even when the properties
        // cannot be read.
        ui->cboProperty->addItem(QStringLiteral("*"));
        ui->cboProperty->setCurrentIndex(0);
        ReadProperties();
    }
    RefreshList();
    timer_->start();
}

void frmUsageReport::ReadProperties()
{
    // Not read: "*" (every property) alone is offered, and the box says why.
    Module_Common::WindowReads reads(
        this, Module_Main::CaptionText(1412, QStringLiteral("Only \"*\" (every property) is offered until they are "
                                                            "read: Refresh reads them again.")));
    const QString chosen = ui->cboProperty->currentText();
    propertiesUnread_ = !reads.Read(PropertiesByBlockSql(), Module_Main::CaptionText(1406, QStringLiteral("the properties")),
                                    [this](Module_Common::Recordset& rs) {
                                        ui->cboProperty->clear();
                                        ui->cboProperty->addItem(QStringLiteral("*"));
                                        // Entries keep the order of the query, because the box's
                                        // position, not its text, goes to the linen query and the
                                        // reports: "*" is 0, the first row read is 1.
                                        for (; !rs.IsEOF(); rs.MoveNext())
                                            ui->cboProperty->addItem(rs.Text(0) + QStringLiteral(" - ") + rs.Text(1));
                                    });
    // The property shown stays chosen wherever the new list puts it.
    ui->cboProperty->setCurrentIndex(qMax(0, ui->cboProperty->findText(chosen)));
}

void frmUsageReport::RefreshList()
{
    // The read waits for the station's worker with the event loop running: the refresh timer may
    // come meanwhile, and the window may go.
    if (refreshing_)
        return;
    refreshing_ = true;
    // Tells after the read whether the window was destroyed while events ran; the members may be
    // touched again only once this is checked.
    const QPointer<frmUsageReport> alive(this);
    BusyCursor busy;
    // Both ends are taken before the read, so a change made while it waits counts from the next
    // refresh.
    const QString start = UsageMoment(ui->DTStartDate->date(), ui->DTStartTime->time());
    const QString end = UsageMoment(ui->DTEndDate->date(), ui->DTEndTime->time());
    const QString sql = kind_ == ItemKind::Linen ? LinenUsageSql(start, end, ui->cboProperty->currentIndex())
                                                 : MaterialUsageSql(start, end);
    // The list refreshes itself: a read that failed is told on the window's line, not in a box
    // at every turn, and the next turn (or Refresh) reads again.
    Module_Common::WindowReads reads(this);
    const QString what = Module_Main::CaptionText(1410, QStringLiteral("the usage"));
    const bool read = LoadList(ui->lstUsage, sql, reads, what);
    reads.Told();
    if (!alive)
        return;
    // Cleared after failed reads as well, otherwise one failure would block every later refresh.
    // It comes before refreshed() is emitted, so a directly connected slot may call RefreshList
    // itself.
    refreshing_ = false;
    const QString now = Module_Common::GeneralDate(Clock::Now());
    // The three values go into one arg call, which fills all places in a single pass: a "%1"
    // inside the error text stays as it is.
    ui->lblUpdated->setText(
        read ? Module_Main::CaptionText(1185, QStringLiteral("Last updated on %1")).arg(now)
             : Module_Main::CaptionText(2163, QStringLiteral("Not updated on %1: %2 could not be read: %3. The list shows "
                                                             "the rows as last read and is read again at the next "
                                                             "refresh."))
                   .arg(now, what, reads.Why()));
    // Emitted after a failed read too, so it marks the end of a turn, not the arrival of new rows.
    emit refreshed();
}

// Uses the boxes as they stand at the call, so after a change of range the report can cover a
// period the list does not show yet. For material the property position keeps the request's
// default.
Reports::ReportRequest frmUsageReport::RequestFor(const QString& reportKey) const
{
    Reports::ReportRequest r;
    r.ReportNumber = reportKey;
    r.ReportStartDate = ui->DTStartDate->date();
    r.ReportEndDate = ui->DTEndDate->date();
    r.ReportStartTime = ui->DTStartTime->time();
    r.ReportEndTime = ui->DTEndTime->time();
    if (kind_ == ItemKind::Linen)
        r.LinenPropertyPosition = ui->cboProperty->currentIndex();
    return r;
}

void frmUsageReport::ReportButton_Click(const QString& reportKey)
{
    const Reports::ReportRequest r = RequestFor(reportKey);
    // The signal goes out before the viewer opens, so directly connected slots have handled the
    // request by then.
    emit reportRequested(r);
    Reports::ShowNumberedReport(r, this);
}
