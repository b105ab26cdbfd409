// The report menu.
#include "frmreportmain.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmreportmain.h"

#include "frmjobtemplatereport.h"
#include "reportwindows.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/windowutil.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <QVersionNumber>

namespace Reports {
namespace {

// The client's side of the menu: each method passes straight on to a shared routine, so the menu
// itself never names the connection, the log or the viewer it works with.
class ClientServices : public ReportMenuServices {
public:
    Module_Common::ReadResult Query(const QString& sql) override { return Module_Common::ReadRows(sql); }
    void ReportFailure(const QObject* window, const QString& label, qint32 number,
                       const QString& description) override
    {
        Module_Common::ReportError(window, label, false, number, description);
    }
    bool ShowReport(const ReportRequest& request, QWidget* parent) override
    {
        return ShowNumberedReport(request, parent);
    }
};

// Copies every row in list order, the unticked ones too, so the rules can tell a full selection
// from a partial one.
QList<TickEntry> Ticks(const QListWidget* list)
{
    QList<TickEntry> out;
    for (int i = 0; i < list->count(); ++i)
        out.append({list->item(i)->text(), list->item(i)->checkState() == Qt::Checked});
    return out;
}

void AddTickEntry(QListWidget* list, const QString& text)
{
    // Giving the list as parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The state must be set even though it is unticked: Qt draws a check box only for an item that
    // has a check state.
    item->setCheckState(Qt::Unchecked);
}

} // namespace

std::shared_ptr<ReportMenuServices> ClientMenuServices() { return std::make_shared<ClientServices>(); }

} // namespace Reports

using Reports::ReportMenuRules;

// Builds the window and lets Load fill it; from then on ChoiceClicked shows the inputs of the
// picked report, and Preview gathers them, has rules_ compose a request and passes it to
// services_. The reader given to lists_ copies services_, the member, because the parameter has
// been moved from by then; this relies on services_ being declared before lists_.
frmReportMain::frmReportMain(std::shared_ptr<Reports::ReportMenuServices> services,
                             Reports::ReportProgram program, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmReportMain>()), services_(std::move(services)),
      rules_(program), lists_(this, [services = services_](const QString& sql) { return services->Query(sql); })
{
    ui->setupUi(this);
    // The size is fixed below, so there is nothing to maximise. At 15 twips to the pixel, 10260 by
    // 10500 twips make 684 by 700 pixels.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // 10260 by 10500 twips; the reporting program's menu is shorter by its missing choices.
    setFixedSize(684, program == Reports::ReportProgram::Client ? 700 : 604);

    capsPanel_ = new QLabel(this);
    datePanel_ = new QLabel(this);
    timePanel_ = new QLabel(this);
    ui->StatusBar1->addPermanentWidget(capsPanel_);
    ui->StatusBar1->addPermanentWidget(datePanel_);
    ui->StatusBar1->addPermanentWidget(timePanel_);
    ui->StatusBar1->setSizeGripEnabled(false);
    clockTimer_ = new QTimer(this);
    clockTimer_->setInterval(1000);
    connect(clockTimer_, &QTimer::timeout, this, &frmReportMain::UpdateStatusBar);
    clockTimer_->start();
    // Called once by hand, as the timer first fires after a full second and the panels would be
    // blank until then.
    UpdateStatusBar();

    for (int i = 0; i < 23; ++i) {
        // The buttons are found by object name, Option1_0 to Option1_22, so these names in the
        // form must stay. A number without a button is skipped, and a choice the program does not
        // offer is hidden.
        auto* option = findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i));
        if (!option)
            continue;
        option->setVisible(rules_.ChoiceOffered(i));
        connect(option, &QRadioButton::clicked, this, [this, i] { ChoiceClicked(i); });
    }
    // A choice hides the inputs it does not use; the others, and the choices below them, stay
    // where they are, so the next click lands where the operator aims.
    for (QWidget* input : ui->Frame1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
        QSizePolicy policy = input->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        input->setSizePolicy(policy);
    }
    // A program without statuses gives up the space of these two widgets instead of keeping it.
    // This has to follow the loop above, which turns space keeping on for the direct children of
    // Frame1.
    if (!rules_.HasStatus()) {
        for (QWidget* absent : {static_cast<QWidget*>(ui->Label8), static_cast<QWidget*>(ui->lstStatus)}) {
            QSizePolicy policy = absent->sizePolicy();
            policy.setRetainSizeWhenHidden(false);
            absent->setSizePolicy(policy);
            absent->hide();
        }
    }
    connect(ui->cmdAll, &QPushButton::clicked, this, [this] { SetAllGroups(true); });
    connect(ui->cmdDeSel, &QPushButton::clicked, this, [this] { SetAllGroups(false); });
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmReportMain::Find);
    connect(ui->cmdPreview, &QPushButton::clicked, this, &frmReportMain::Preview);
    ListBoxes::Fit({ui->cboProperty});
    ListBoxes::MarkTyped(ui->cboYear, QStringLiteral("a year is typed, four digits; the list offers the near ones"));
    Load();
    Module_Main::ApplyNamedCaptions(
        this, {{"Label1", -1, 66},       {"Label2", -1, 67},       {"Label4", -1, 47},
               {"Label7", -1, 1120},     {"Label5", -1, 1121},     {"Label8", -1, 68},
               {"Label3", -1, 1122},     {"cmdAll", -1, 1123},     {"cmdDeSel", -1, 1124},
               {"Option1_0", -1, 1125},  {"Option1_1", -1, 1126},  {"Option1_2", -1, 1127},
               {"Option1_6", -1, 1128},  {"Option1_7", -1, 1129},  {"Option1_8", -1, 1130},
               {"Option1_9", -1, 1131},  {"Option1_10", -1, 970},  {"Option1_11", -1, 1132},
               {"Option1_12", -1, 1133}, {"Option1_13", -1, 1134}, {"Option1_14", -1, 1135},
               {"Option1_15", -1, 1136}, {"Option1_16", -1, 1137}, {"Option1_17", -1, 1138},
               {"Option1_18", -1, 1139}, {"Option1_19", -1, 1140}, {"Option1_20", -1, 1141},
               {"Option1_21", -1, 1142}, {"Option1_22", -1, 1143}, {"Option1_3", -1, 1144},
               {"Option1_4", -1, 1145},  {"cmdPreview", -1, 1146}, {"Frame1", -1, 1147}});
}

frmReportMain::~frmReportMain() = default;

void frmReportMain::UpdateStatusBar()
{
    // Read once for both panels, so the date and the time belong to the same moment even at
    // midnight.
    const QDateTime now = Clock::Now();
    // The caps-lock panel is drawn greyed: the platform gives no caps-lock state.
    capsPanel_->setText(QStringLiteral("CAPS"));
    capsPanel_->setEnabled(false);
    datePanel_->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
    timePanel_->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

void frmReportMain::Load()
{
    // 1. Dates and times.
    const QDateTime now = Clock::Now();
    // The default range is the whole of today: the date inputs take today, and the separate time
    // inputs hold the bounds 00:00:00 and 23:59:59.
    ui->DTStartDate->setDateTime(now);
    ui->DTEndDate->setDateTime(now);
    ui->DTStartTime->setTime(QTime(0, 0, 0));
    ui->DTEndTime->setTime(QTime(23, 59, 59));
    ui->txtRoomNo->setText(QStringLiteral("*"));
    // 2. Years.
    const int year = now.date().year();
    // Ten years either side of the current one, 21 entries in all: in 2024 the list runs from 2014
    // to 2034, and 2024 is then selected.
    for (int y = year - 10; y <= year + 10; ++y)
        ui->cboYear->addItem(QString::number(y));
    Module_Common::SelectOrAddListItem(ui->cboYear, QString::number(year));
    // The year is typed as four digits at most (the viewer refuses anything but four).
    if (QLineEdit* edit = ui->cboYear->lineEdit())
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edit));
    // 3. The title, with the program's version.
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    // An application version that is not set parses to a null version, whose three parts all read
    // as 0.
    setWindowTitle(Reports::ReportMenuTitle(v.majorVersion(), v.minorVersion(), v.microVersion()));
    // 4. Sites; 5. service groups (a list that cannot be read is told, and read again by Preview).
    ui->cboProperty->clear();
    // Put in before the read, so the box still offers this entry when the sites cannot be read.
    ui->cboProperty->addItem(QStringLiteral("*"));
    ui->cboProperty->setCurrentIndex(0);
    // Add only registers a list; the statement runs in ReadAll below. The sites come first, and as
    // ReadAll stops at the first failure, a failure here leaves the service groups unread as well.
    lists_.Add(Module_Main::CaptionText(1373, QStringLiteral("The sites")),
               QStringLiteral("select nBlock,BlockDesc from BlockNo order by nBlock"), [this](Module_Common::Recordset& rs) {
                   // Emptied here as well, because Preview can run this filler again later;
                   // without it the entries would be doubled.
                   ui->cboProperty->clear();
                   ui->cboProperty->addItem(QStringLiteral("*"));
                   for (; !rs.IsEOF(); rs.MoveNext())
                       ui->cboProperty->addItem(rs.Text(0) + QStringLiteral(" - ") + rs.Text(1));
                   ui->cboProperty->setCurrentIndex(0);
               });
    // Registered under ServiceGroupsText(), the same text ReloadServiceGroup uses to find the list
    // again.
    lists_.Add(ServiceGroupsText(), ServiceGroupsSql(), [this](Module_Common::Recordset& rs) { FillServiceGroups(rs); });
    lists_.ReadAll();
    // 6. Statuses.
    if (rules_.HasStatus())
        for (const QString& s : ReportMenuRules::StatusNames())
            Reports::AddTickEntry(ui->lstStatus, s);
    ui->lblService->setText(QStringLiteral("."));
    ui->Option1_0->setChecked(true);
    // setChecked does not emit clicked, so the inputs of the first choice have to be arranged by a
    // direct call.
    ChoiceClicked(0);
}

// Serves both as the name shown in messages and as the key of the list in lists_, so registering
// and reloading must both take it from here.
QString frmReportMain::ServiceGroupsText()
{
    return Module_Main::CaptionText(1374, QStringLiteral("The service groups"));
}

// distinct applies to the pair of columns: a job type stored with two different descriptions gives
// two rows, and so two entries in the list.
QString frmReportMain::ServiceGroupsSql()
{
    return QStringLiteral("select distinct sJobType,description from tbJobDetail order by sJobType");
}

void frmReportMain::ReloadServiceGroup()
{
    lists_.ReadNow(ServiceGroupsText());
}

void frmReportMain::FillServiceGroups(Module_Common::Recordset& rs)
{
    // The old entries go first, and the operator's ticks with them; a reload starts from the
    // default ticks again.
    ui->lstJobType->clear();
    // Each entry is joined from two columns, so a result with fewer is reported and the list stays
    // empty.
    if (rs.IsOpen() && rs.FieldCount() < 2) {
        services_->ReportFailure(this, QStringLiteral("frmMain - ReloadServiceGroup"), Module_Common::ErrNo::InvalidArgument,
                                 QStringLiteral("The job types came back without their descriptions."));
        return;
    }
    // Both parts are trimmed before joining: "CL  " and "Cleaning " become "CL - Cleaning". A
    // recordset that is not open adds nothing.
    for (; rs.IsOpen() && !rs.IsEOF(); rs.MoveNext())
        Reports::AddTickEntry(ui->lstJobType, rs.Text(0).trimmed() + QStringLiteral(" - ") + rs.Text(1).trimmed());
    SetAllGroups(rules_.GroupsTickedAtLoad());
}

void frmReportMain::SetAllGroups(bool ticked)
{
    for (int i = 0; i < ui->lstJobType->count(); ++i)
        ui->lstJobType->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    // Brings the current row back to the top; an empty list has no row 0 to select.
    if (ui->lstJobType->count() > 0)
        ui->lstJobType->setCurrentRow(0);
}

// Looks only at the choices the rules count for this program. With no button checked it answers 0,
// the choice Load starts with.
int frmReportMain::ChosenIndex() const
{
    for (int i = 0; i < rules_.ChoiceCount(); ++i) {
        auto* option = findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i));
        if (option && option->isChecked())
            return i;
    }
    return 0;
}

// Only visibility changes here. A hidden input keeps its value, and Inputs() hands it over like
// the visible ones.
void frmReportMain::ChoiceClicked(int index)
{
    const Reports::MenuVisibility v = rules_.ForChoice(index);
    for (QWidget* w : {static_cast<QWidget*>(ui->Label1), static_cast<QWidget*>(ui->Label2),
                       static_cast<QWidget*>(ui->DTStartDate), static_cast<QWidget*>(ui->DTEndDate),
                       static_cast<QWidget*>(ui->DTStartTime), static_cast<QWidget*>(ui->DTEndTime)})
        w->setVisible(v.dates);
    ui->lblYear->setVisible(v.year);
    ui->cboYear->setVisible(v.year);
    ui->Label6->setVisible(v.jobId);
    ui->txtJobID->setVisible(v.jobId);
    ui->Label8->setVisible(v.status);
    ui->lstStatus->setVisible(v.status);
    for (QWidget* w : {static_cast<QWidget*>(ui->Label9), static_cast<QWidget*>(ui->txtService),
                       static_cast<QWidget*>(ui->cmdFind), static_cast<QWidget*>(ui->lblService)})
        w->setVisible(v.service);
    for (QWidget* w : {static_cast<QWidget*>(ui->Label5), static_cast<QWidget*>(ui->lstJobType),
                       static_cast<QWidget*>(ui->cmdAll), static_cast<QWidget*>(ui->cmdDeSel)})
        w->setVisible(v.groups);
    ui->Label10->setVisible(v.settledBy);
    ui->txtSettledBy->setVisible(v.settledBy);
    // The rules name the widget to focus by its object name. Any other value, an empty one
    // included, leaves the focus where it was.
    if (v.focus == QLatin1String("txtJobID"))
        ui->txtJobID->setFocus();
    else if (v.focus == QLatin1String("txtService"))
        ui->txtService->setFocus();
}

void frmReportMain::Find()
{
    auto* picker = new frmJobTemplateReport(this);
    // The rest of the work sits in this callback, which receives the dialog's result; lastPicked_
    // changes only when the picker was accepted.
    Module_Common::OpenDialogThen(picker, this, [this, picker](int result) {
        // A picker closed without a pick brings back this window's last pick.
        if (result == QDialog::Accepted)
            lastPicked_ = picker->Picked();
        // Both fields are set whatever the result, so a code typed by hand gives way to the last
        // pick even when the picker is cancelled.
        ui->txtService->setText(lastPicked_.code);
        ui->lblService->setText(lastPicked_.description);
    });
}

// Takes a snapshot of all inputs, whatever the choice uses. siteValue is not filled here: it needs
// a query, which Preview runs afterwards.
Reports::MenuInputs frmReportMain::Inputs() const
{
    Reports::MenuInputs in;
    in.choice = ChosenIndex();
    in.startDate = ui->DTStartDate->dateTime();
    in.endDate = ui->DTEndDate->dateTime();
    in.startTime = ui->DTStartTime->time();
    in.endTime = ui->DTEndTime->time();
    in.year = ui->cboYear->currentText();
    in.roomNo = ui->txtRoomNo->text();
    in.jobId = ui->txtJobID->text();
    in.settledBy = ui->txtSettledBy->text();
    // The whole entry text, such as "12 - North" or "*"; the rules work out the site from it.
    in.site = ui->cboProperty->currentText();
    in.serviceCode = ui->txtService->text();
    in.jobTypes = Reports::Ticks(ui->lstJobType);
    in.statuses = Reports::Ticks(ui->lstStatus);
    return in;
}

// Lists, site entry and site lookup are checked in this order, and each can end the command before
// a request is composed. Only a Preview that gets past all of them changes last_ and opens the
// viewer.
void frmReportMain::Preview()
{
    // Lists that could not be read as the menu opened are read first (nothing is shown this time).
    if (!lists_.ReadBeforeCommand())
        return;
    if (ListBoxes::RefuseUnmatched(this, {ui->cboProperty}))
        return;
    Reports::MenuInputs in = Inputs();
    // The chosen site's description (client) or default runner (reporting program), found by
    // the site's whole block number; a site that cannot be read shows no report without it.
    const QString lookup = rules_.SiteLookupSql(in.site);
    // An empty statement means the rules need no lookup for this site, and siteValue stays as
    // Inputs() left it.
    if (!lookup.isEmpty()) {
        Module_Common::ReadResult read = services_->Query(lookup);
        Module_Common::Recordset* rs = read.Rows();
        // Null rows mean the read failed, which ends the command. A read that worked but found no
        // row goes on, with siteValue left as it was.
        if (!rs) {
            read.Tell(this, Module_Main::CaptionText(1375, QStringLiteral("The site chosen")),
                      Module_Main::CaptionText(1376, QStringLiteral("No report was shown; Preview reads it again.")));
            return;
        }
        if (rs->IsOpen() && rs->RecordCount() > 0) {
            rs->MoveFirst();
            in.siteValue = rs->Text(0).trimmed();
        }
    }
    // Stored before the signal, so a listener that calls LastRequest() gets this request. The
    // signal in turn precedes ShowReport, which returns only when the viewer has closed.
    last_ = rules_.Compose(in);
    emit PreviewRequested(last_);
    services_->ShowReport(last_, this);
}
