// frmNewJob: construction, loading, the location and schedule modes, the incoming-call pop-up,
// the captions, the Send command and closing.
#include "jobentry/frmnewjob.h"

#include "ui_frmnewjob.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/frmjobtemplate.h"
#include "jobentry/newjobrules.h"
#include "serverlink/frmsocket.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QUrl>

namespace R = NewJobRules;

frmNewJob::frmNewJob(QWidget* parent)
    : JobEntryForm(parent), ui(std::make_unique<Ui::frmNewJob>())
{
    ui->setupUi(this);
    items_ = JobEntry::JobItemList(ui->lstJobItems);
    JobEntry::EntryControls c;
    c.cboProperty = ui->cboProperty;
    c.Label10 = ui->Label10;
    c.txtRoomNo = ui->txtRoomNo;
    c.txtExtNo = ui->txtExtNo;
    c.txtCustID = ui->txtCustID;
    c.txtCustName = ui->txtCustName;
    c.txtPlenk = ui->txtPlenk;
    c.txtCIDate = ui->txtCIDate;
    c.txtCODate = ui->txtCODate;
    c.txtVIP = ui->txtVIP;
    c.txtLang = ui->txtLang;
    c.cboCode = ui->cboCode;
    c.cboIndv = ui->cboIndv;
    c.cboFilterDept = ui->cboFilterDept;
    c.cboDept = ui->cboDept;
    c.cboJobType = ui->cboJobType;
    c.cboChooseProperty = ui->cboChooseProperty;
    c.Label12 = ui->Label12;
    c.cboFloor = ui->cboFloor;
    c.cboChooseDept = ui->cboChooseDept;
    c.txtRequest = ui->txtRequest;
    c.cboRequest = ui->cboRequest;
    c.lstLocation = ui->lstLocation;
    c.txtLocationSelected = ui->txtLocationSelected;
    c.afterRequester = ui->cboCode;
    panel_ = std::make_unique<JobEntry::EntryPanel>(c);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    // Status bar: "Ready", the date, the time.
    for (const QString& name : {QStringLiteral("StatusBar1_1"), QStringLiteral("StatusBar1_2"), QStringLiteral("StatusBar1_3")}) {
        auto* panel = new QLabel(ui->StatusBar1);
        panel->setObjectName(name);
        ui->StatusBar1->addWidget(panel, name.endsWith(u'1') ? 1 : 0);
    }
    ui->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_1"))->setText(QStringLiteral("Ready"));

    // The lists' hidden columns and widths (twips / 15).
    auto px = [](int twips) { return twips / 15; };
    for (int i = 1; i <= 9; ++i) {
        QTreeWidget* list = TabList(i - 1);
        list->setColumnHidden(0, true); // the row number and the group: two twips wide, unseen
        list->setColumnWidth(1, px(1764));
        list->setColumnHidden(2, true);
        list->setColumnWidth(3, px(10583));
        list->setColumnWidth(4, px(2470));
        list->header()->setSectionsClickable(true);
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, i] { ChooseFromList(i); });
        connect(list->header(), &QHeaderView::sectionClicked, this, [this, list, i](int column) {
            JobEntry::SortListByColumn(list, column, this, QStringLiteral("listview%1_ColumnClick : ").arg(i));
        });
        list->installEventFilter(this);
    }
    ui->lstLocation->setColumnWidth(0, px(700));
    ui->lstLocation->setColumnWidth(3, px(4940));
    ui->lstLocation->header()->setSectionsClickable(true);
    connect(ui->lstLocation->header(), &QHeaderView::sectionClicked, this,
            [this](int column) {
                JobEntry::SortListByColumn(ui->lstLocation, column, this, QStringLiteral("lstLocation Column Click : "));
            });
    connect(ui->lstLocation, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0)
            panel_->LocationTicked(item);
    });
    const int itemWidths[] = {2, px(1305), px(7938), px(1060), px(4074), px(2540)};
    for (int c = 1; c < 6; ++c)
        ui->lstJobItems->setColumnWidth(c, itemWidths[c]);
    ui->lstJobItems->setColumnHidden(0, true);
    ui->lstLocation->setColumnHidden(1, true);
    ui->lstLocation->setColumnHidden(2, true);

    // Reactions.
    connect(ui->optLocation_0, &QRadioButton::clicked, this, [this] { SetLocationMode(0); });
    connect(ui->optLocation_1, &QRadioButton::clicked, this, [this] { SetLocationMode(1); });
    connect(ui->cmdClear, &QPushButton::clicked, this, &frmNewJob::Clear);
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &frmNewJob::TabClicked);
    connect(ui->Command1, &QPushButton::clicked, this, [this] {
        if (templatePicker_)
            templatePicker_(*this);
        ui->txtQuantity->setFocus();
        JobEntry::PaintEntryField(ui->txtQuantity, true);
    });
    // The job-code picker in job-entry mode, on this window.
    SetTemplatePicker([](frmNewJob& w) { frmJobTemplate::ChooseForEntry(w, &w); });
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { items_.DeleteSelected(); });
    // The guest picker's four search buttons (hidden, as designed).
    connect(ui->Command2, &QPushButton::clicked, this, [this] { GuestSearch(1); });
    connect(ui->cmdSearchExtNo, &QPushButton::clicked, this, [this] { GuestSearch(2); });
    connect(ui->cmdSearchGuestID, &QPushButton::clicked, this, [this] { GuestSearch(3); });
    connect(ui->cmdSearchGuestName, &QPushButton::clicked, this, [this] { GuestSearch(4); });
    connect(ui->txtRoomNo, &QLineEdit::textChanged, this, &frmNewJob::RoomChanged);
    connect(ui->cboProperty, &QComboBox::activated, this, &frmNewJob::PropertyReaction);
    connect(ui->cboChooseProperty, &QComboBox::activated, this, &frmNewJob::ChooseAreaProperty);
    connect(ui->cboFloor, &QComboBox::activated, this, [this] { panel_->FloorChosen(); });
    connect(ui->cboChooseDept, &QComboBox::activated, this, [this] { panel_->DepartmentChosen(); });
    connect(ui->cboRequest, &QComboBox::activated, this, [this] { panel_->RequesterPicked(); });
    connect(ui->cboFilterDept, &QComboBox::activated, this, &frmNewJob::DepartmentFilter);
    connect(ui->cboIndv, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            runnerIndex_ = index;
    });
    connect(ui->txtQuantity, &QLineEdit::textChanged, this, &frmNewJob::QuantityChanged);
    connect(ui->optType_0, &QRadioButton::clicked, this, [this] { SetKind(0); });
    connect(ui->optType_1, &QRadioButton::clicked, this, [this] { SetKind(1); });
    connect(ui->optType_2, &QRadioButton::clicked, this, [this] { SetKind(2); });
    connect(ui->mnuSave, &QAction::triggered, this, &frmNewJob::SendCommand);
    connect(ui->mnuClose, &QAction::triggered, this, [this] {
        emit refreshTimerWanted(true);
        close();
    });
    for (QAction* a : {ui->Toolbar1_1, ui->Toolbar1_3, ui->Toolbar1_5})
        connect(a, &QAction::triggered, this, [this, a] { ToolbarButtonClick(a->property("Key").toString()); });

    // Keys: the combos' type-ahead and every Enter of the entry road.
    for (QObject* o : std::initializer_list<QObject*>{ui->cboCode->lineEdit(), ui->cboIndv->lineEdit(), ui->txtRoomNo,
                                                      ui->txtQuantity, ui->txtOthers, ui->txtAssign, ui->txtTBA,
                                                      ui->txtRequest})
        o->installEventFilter(this);
    ui->txtQuantity->installEventFilter(this);
    ui->cboCode->setCompleter(nullptr);
    ui->cboIndv->setCompleter(nullptr);
    lastQuantity_.clear();
}

frmNewJob::~frmNewJob() = default;

QTreeWidget* frmNewJob::TabList(int index) const
{
    QTreeWidget* lists[] = {ui->ListView1, ui->ListView2, ui->ListView3, ui->ListView4, ui->ListView5,
                            ui->ListView6, ui->ListView7, ui->ListView8, ui->ListView9};
    return index >= 0 && index < 9 ? lists[index] : nullptr;
}

void frmNewJob::SetTemplatePicker(std::function<void(frmNewJob&)> picker)
{
    templatePicker_ = std::move(picker);
    ui->Command1->setEnabled(bool(templatePicker_));
}

void frmNewJob::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // 2-3
    emit refreshTimerWanted(false);
    Globals::Session.RefreshBusy = true;
    emit loadingText(BusyText());
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    bFormLoading = true;
    bDeptListLoaded = false;

    // 4-5 the property boxes, 6 the runner and requester lists.
    LoadProperties();
    LoadRunners();

    // 7: the window's own icon, when the program folder has one (its absence changes nothing).
    ui->txtPlenk->clear();
    const QString icon = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));

    // 8-9: the tabs of the user's job types, and the first list.
    LoadTabs();
    ui->txtRoomNo->setFocus();
    FillTabList(0);

    // 10
    if (scheduleMode_) {
        ui->DTPicker1->setDate(Clock::Today());
        const QTime now = Clock::Now().time();
        ui->DTPicker2->setTime(QTime(now.hour(), now.minute()));
    }
    // 11-12
    ApplySelectedLanguage();
    Globals::Session.RefreshBusy = false;
    emit loadingText(BusyText());
    emit refreshTimerWanted(true);
    // 13-14
    ui->optLocation_0->setChecked(true);
    SetLocationMode(0);
    bFormLoading = false;
    // The keyboard road starts in the room box.
    ui->txtRoomNo->setFocus();
}

void frmNewJob::LoadProperties()
{
    if (panel_->LoadProperties(this))
        ChooseAreaProperty();
}

void frmNewJob::LoadRunners()
{
    if (panel_->LoadRunnersAtStart() > 0)
        runnerIndex_ = 0;
}

void frmNewJob::LoadTabs()
{
    for (int i = 0; i < R::TabCount; ++i)
        ui->SSTab1->setTabVisible(i, false);
    Module_Common::Recordset rs;
    QString err;
    if (Module_Common::ExecRS(R::JobTypesSql(), rs, err)) {
        // A job type beyond the ninth has no tab: it is left out (and logged), the load goes on.
        for (int k = 0; !rs.IsEOF(); rs.MoveNext(), ++k) {
            if (k >= R::TabCount) {
                Module_Common::WriteLog(QStringLiteral("Form Load : job type ") + rs.Text(0) +
                                        QStringLiteral(" has no tab (nine tabs)"));
                continue;
            }
            ui->SSTab1->setTabText(k, rs.Text(1));
        }
    }
    int first = 0;
    bool any = false;
    Module_Common::Recordset rights;
    if (Module_Common::ExecRS(R::UserJobTypesSql(Globals::User.UserID), rights, err)) {
        for (; !rights.IsEOF(); rights.MoveNext()) {
            const int tab = rights.Text(1).trimmed().toInt() - 1;
            if (tab < 0 || tab >= R::TabCount)
                continue;
            ui->SSTab1->setTabVisible(tab, true);
            if (!any)
                first = tab;
            any = true;
        }
    }
    if (ui->SSTab1->currentIndex() == first)
        TabClicked(first);
    else
        ui->SSTab1->setCurrentIndex(first); // runs the tab reaction
}

void frmNewJob::SetLocationMode(int index)
{
    if (index == 1) {
        panel_->ShowAllLocations();
        ui->Frame3->hide();
        ui->frame6->show();
        LoadCommonAreaLists();
        bGuestRoom = false;
        ui->optLocation_1->setChecked(true);
    } else {
        ui->Frame3->show();
        ui->frame6->hide();
        bGuestRoom = true;
        ui->optLocation_0->setChecked(true);
        Clear();
    }
    ApplySelectedLanguage();
}

void frmNewJob::Clear() { panel_->ClearGuest(); }

void frmNewJob::ApplySelectedLanguage()
{
    // No control of this window carries a text number, so the generic pass over the form is
    // left out (it would give every label and frame the text of number 0); the statements
    // below set what the window shows.
    Module_Main::ApplyCaptions({{ui->Label1, 47}, {ui->Label2, 48}});
    ui->Label3->setText(QStringLiteral("Guest#"));
    ui->Label4->setText(QStringLiteral("Name"));
    Module_Main::ApplyCaptions({{ui->Label5, 51}, {ui->Label6, 55}});
    ui->Label7->setText(QStringLiteral("x QTY"));
    Module_Main::ApplyCaptions({{ui->cmdClear, 56}, {ui->Frame1, 52}});
    ui->optType_0->setText(QString());
    ui->optType_1->setText(QString());
    ui->optType_2->setText(QString()); // the TBA box beside it names itself
    ui->Toolbar1_1->setText(QStringLiteral("Send"));
    Module_Main::ApplyCaptions({{ui->Toolbar1_3, 58}, {ui->Toolbar1_5, 59}, {this, 2}});
    ui->CIDate->setText(QStringLiteral("Check-In Date"));
    ui->CODate->setText(QStringLiteral("Expect Departure"));
    ui->VIP->setText(QStringLiteral("VIP"));
    ui->Language->setText(QStringLiteral("Language"));
    ui->Frame3->setTitle(QStringLiteral("Guest Information"));
    ui->Frame4->setTitle(QStringLiteral("Other Service Detail"));
    ui->Label8->setText(QStringLiteral("Plenk"));
    ui->Label9->setText(QStringLiteral("Code"));
    ui->Label10->setText(QStringLiteral("Property"));
    ui->optLocation_0->setText(QStringLiteral("Guest Room"));
    ui->optLocation_1->setText(QStringLiteral("Common Area"));
    ui->frame6->setTitle(QStringLiteral("Location"));
    ui->lblFloor->setText(QStringLiteral("Floor"));
    ui->lblLocation->setText(QStringLiteral("Location"));
    ui->Frame3->setVisible(bGuestRoom);
    ui->frame6->setVisible(!bGuestRoom);
    ui->fraSchedule->hide();
    ui->fraSchedule->setTitle(QStringLiteral("Schedule Job"));
    ui->lblDate->setText(QStringLiteral("Date"));
    ui->lblTime->setText(QStringLiteral("Time"));
    if (scheduleMode_) {
        setWindowTitle(QStringLiteral("Schedule Job"));
        ui->fraSchedule->show();
    }
    ui->Label11->setText(QStringLiteral("Request By"));
    ui->Label12->setText(QStringLiteral("Property"));
    ui->Label13->setText(QStringLiteral("Department"));
    ui->lblDept->setText(QStringLiteral("Department"));
}

bool frmNewJob::ShowPopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                          const QString& strCustName)
{
    Load();
    ui->lblTitle->setText(QStringLiteral("Receive New Job (") +
                          Module_Common::FormatDate(Clock::Now(), QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM")) +
                          QLatin1Char(')'));
    ui->txtRoomNo->setText(strRoomNo); // a room of RoomNoLen characters is looked up here
    ui->txtExtNo->setText(strExtNo);
    ui->txtCustID->setText(strCustID);
    ui->txtCustName->setText(strCustName);
    // The guest's history is not fetched: nothing on this window shows it, and its three waits
    // for the server would only hold the operator up.
    show();
    raise();
    activateWindow();
    return true;
}

void frmNewJob::ToolbarButtonClick(const QString& key)
{
    if (key == QLatin1String("Save")) {
        SendCommand();
    } else if (key == QLatin1String("Help")) {
        const QString help = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("VADazuze.chm"));
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
            Module_Common::ReportError(this, QStringLiteral("Toolbar ButtonClick : "), false,
                                       Module_Common::ErrNo::FileNotFound, QStringLiteral("Cannot open ") + help);
    } else if (key == QLatin1String("Refresh")) {
        // Reloads the job codes of the tab on show and the runner list.
        TabClicked(ui->SSTab1->currentIndex());
    }
}

// ---- sending -------------------------------------------------------------------------------

void frmNewJob::SetSendEnabled(bool on)
{
    ui->mnuSave->setEnabled(on);
    ui->Toolbar1_1->setEnabled(on);
    ui->mnuClose->setEnabled(on);
}

bool frmNewJob::SaveThrough(frmSocket& link) { return link.SendSaveJobCmd(*this, 1); }
