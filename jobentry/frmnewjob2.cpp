// frmNewJob2: construction, loading, the two location modes, the schedule mode, the captions,
// the quantity, the toolbar, the keys of the entry road, and what the job save reads.
#include "jobentry/frmnewjob2.h"

#include "ui_frmnewjob2.h"

#include "foundation/clock.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/textboxes.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/entrycaptions.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/frmjobtemplate.h"
#include "jobentry/newjobrules.h"
#include "serverlink/frmsocket.h"

#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QUrl>

using JobEntry::PaintEntryField;

frmNewJob2::frmNewJob2(QWidget* parent) : JobEntryForm(parent), ui(std::make_unique<Ui::frmNewJob2>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimit(ui->txtRequest, 50);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    items_ = JobEntry::JobItemList(ui->lstJobItems);

    JobEntry::EntryControls c = JobEntry::EntryControlsOf(*ui);
    c.lblLocSelected = ui->lblLocSelected;
    c.afterRequester = ui->txtSearch;
    SetPanel(c);

    // The toolbar holds the hidden job-type box, a label and the title.
    ui->Toolbar1->addWidget(ui->cboJobType)->setVisible(false);
    ui->Toolbar1->addWidget(ui->Label9);
    ui->Toolbar1->addWidget(ui->lblTitle);

    // Status bar: "Ready", the date, the time.
    JobEntry::AddStatusPanels(ui->StatusBar1);

    // The lists' hidden columns and widths (twips / 15).
    auto px = [](int twips) { return twips / 15; };
    ui->lstJob->setColumnHidden(0, true); // the row number: about one twip wide
    ui->lstJob->setColumnWidth(1, px(1500));
    ui->lstJob->setColumnWidth(2, px(1000));
    ui->lstJob->setColumnWidth(3, px(6000));
    ui->lstJob->setColumnWidth(4, px(900));
    ui->lstJob->setColumnHidden(5, true); // the id
    ui->lstJob->header()->setSectionsClickable(true);
    ui->lstJobItems->setColumnHidden(0, true);
    const int itemWidths[] = {1, px(740), px(4500), px(601), px(2310), px(1440)};
    for (int k = 1; k < 6; ++k)
        ui->lstJobItems->setColumnWidth(k, itemWidths[k]);
    items_.KeepAssigneeInView();

    // The shared controls' reactions, then this window's: the guest frame's property.
    WireCommonControls(*ui, ui->mnuSend);
    connect(ui->cboProperty, &QComboBox::activated, this, &frmNewJob2::GuestPropertyChosen);

    // The job list, the code box, the runner.
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmNewJob2::Find);
    connect(ui->lstJob->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        JobEntry::SortListByColumn(ui->lstJob, column, this, QStringLiteral("lstJob_columnClick : "));
    });
    connect(ui->lstJob, &QTreeWidget::itemDoubleClicked, this, &frmNewJob2::ChooseFromList);
    connect(ui->cboFilterDept, &QComboBox::activated, this, &frmNewJob2::DepartmentFilter);

    // Items.
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { items_.DeleteSelected(); });

    // Common area.
    connect(ui->cboChooseProperty, &QComboBox::activated, this, &frmNewJob2::AreaPropertyChosen);

    // Keys: the combos' type-ahead and every Enter of the entry road. An editable combo box keeps
    // the focus itself and feeds its line edit by a direct call, so its keys are watched on the
    // combo, where a person's key arrives.
    for (QObject* o :
         std::initializer_list<QObject*>{ui->cboCode, ui->cboIndv, ui->txtRoomNo, ui->txtQuantity,
                                         ui->txtOthers, ui->txtSearch, ui->txtRequest, ui->lstJob})
        o->installEventFilter(this);
}

frmNewJob2::~frmNewJob2() = default;

void frmNewJob2::Load()
{
    if (loaded_)
        return;
    // The property boxes, the runner and requester lists, the icon, the schedule.
    BeginLoad();
    const QDateTime now = Clock::Now();
    ui->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_2"))->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    ui->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_3"))->setText(now.toString(QStringLiteral("hh:mm AP")));
    EndLoad();
}

void frmNewJob2::SetLocationMode(int index)
{
    if (index == 1) {
        panel_->ShowAllLocations();
        ui->Frame3->hide();
        ui->frame6->show();
        bGuestRoomMode = false;
        LoadCommonAreaLists();
        ui->optLocation_1->setChecked(true);
    } else {
        ui->Frame3->show();
        ui->frame6->hide();
        bGuestRoomMode = true;
        ui->optLocation_0->setChecked(true);
        Clear();
    }
    ApplySelectedLanguage();
}

void frmNewJob2::Clear()
{
    panel_->ClearGuest();
}

void frmNewJob2::ApplySelectedLanguage()
{
    JobEntry::ApplyCommonCaptions(*ui, this, ui->mnuSend, bGuestRoomMode, scheduleMode_);
    const QString tba = Module_Main::CaptionText(772, QStringLiteral("To Be Assigned (TBA)"));
    ui->optType_2->setText(QStringLiteral("           ") + tba);
    ui->optType_2->setToolTip(tba); // in the chosen language, as its caption
    Module_Main::ApplyCaptions({{ui->lblSearch, 742}, {ui->Label5, 743}, {ui->cmdFind, 774}});
    // The job list's columns: the department, the group, the description, the code.
    Module_Main::ApplyColumnCaptions(ui->lstJob, {{1, 757}, {2, 766}, {3, 765}, {4, 741}});
}

bool frmNewJob2::ShowPopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                           const QString& strCustName)
{
    WritePopUp(strRoomNo, strExtNo, strCustID, strCustName);
    // The guest's history is not fetched: nothing on this window shows it.
    ShowUnasked();
    return true;
}

void frmNewJob2::ShowJobTemplate()
{
    frmJobTemplate::ChooseForEntryThen(*this, this, [this](bool) {
        ui->txtQuantity->setFocus();
        PaintEntryField(ui->txtQuantity, true);
    });
}

void frmNewJob2::ToolbarButtonClick(const QString& key)
{
    if (key == QLatin1String("Save")) {
        SendCommand();
    } else if (key == QLatin1String("Help")) {
        const QString help = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("VADazuze.chm"));
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help))) {
            Globals::Session.RefreshBusy = false;
            emit refreshTimerWanted(true);
            Module_Common::ReportError(this, QStringLiteral("Toolbar ButtonClick : "), false,
                                       Module_Common::ErrNo::FileNotFound, QStringLiteral("Cannot open ") + help);
        }
    } else if (key == QLatin1String("Refresh")) {
        // Reloads the job list as the search box asks; after lists the database did not give,
        // the load's lists as well.
        RereadLoadLists();
        Find();
        RefreshDone();
    }
}

// ---- sending ------------------------------------------------------------------------------

void frmNewJob2::SetSendEnabled(bool on)
{
    ui->mnuSend->setEnabled(on);
    ui->Toolbar1_1->setEnabled(on);
    ui->mnuClose->setEnabled(on);
}

bool frmNewJob2::SaveThrough(frmSocket& link, JobSaveOutcome* outcome)
{
    return link.SendSaveJobCmd2(*this, 1, outcome);
}

JobSaveOutcome frmNewJob2::SettleThrough(frmSocket& link)
{
    return link.SettleUnconfirmedJobs(*this, true);
}

void frmNewJob2::FillSnapshot(JobEntrySnapshot& s) const
{
    s.windowName = QStringLiteral("frmNewJob2");
    s.tbaSelected = false;
}

QWidget* frmNewJob2::PutBackAssignee(const QString& assignee)
{
    SelectOrAddRunner(assignee);
    return ui->cboIndv;
}

QString frmNewJob2::SelectedLocationId() const { return ui->lblLocSelected->text(); }

// ---- keys ---------------------------------------------------------------------------------

bool frmNewJob2::eventFilter(QObject* watched, QEvent* event)
{
    // The code and runner boxes, the quantity and the other details, and every event but a
    // key press.
    if (const std::optional<bool> handled = EntryRoadEvent(watched, event))
        return *handled;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = JobEntry::IsEnterKey(key);

    if (watched == ui->txtRoomNo) {
        if (enter && !roomLookupRunning_)
            RoomLookup(false);
        return false;
    }
    if (watched == ui->txtSearch) {
        if (enter)
            Find();
        return false;
    }
    // Enter on a job of the search results chooses it, as a double-click does (the row the
    // keyboard stands on, also before an arrow key has selected it).
    if (watched == ui->lstJob) {
        if (!enter)
            return false;
        JobEntry::SelectCurrentRow(ui->lstJob);
        ChooseFromList();
        return true;
    }
    if (watched == ui->txtRequest) {
        if (!enter && JobEntry::TypedChar(key).isNull())
            return false;
        panel_->RequesterKey(enter);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}
