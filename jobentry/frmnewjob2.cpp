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
#include "foundation/widgets/windowutil.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/frmjobtemplate.h"
#include "jobentry/newjobrules.h"
#include "serverlink/frmsocket.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

using JobEntry::PaintEntryField;

frmNewJob2::frmNewJob2(QWidget* parent) : JobEntryForm(parent), ui(std::make_unique<Ui::frmNewJob2>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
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
    c.lblLocSelected = ui->lblLocSelected;
    c.afterRequester = ui->txtSearch;
    panel_ = std::make_unique<JobEntry::EntryPanel>(c);

    // The toolbar holds the hidden job-type box, a label and the title.
    ui->Toolbar1->addWidget(ui->cboJobType)->setVisible(false);
    ui->Toolbar1->addWidget(ui->Label9);
    ui->Toolbar1->addWidget(ui->lblTitle);

    // Status bar: "Ready", the date, the time.
    for (const QString& name : {QStringLiteral("StatusBar1_1"), QStringLiteral("StatusBar1_2"), QStringLiteral("StatusBar1_3")}) {
        auto* panel = new QLabel(ui->StatusBar1);
        panel->setObjectName(name);
        ui->StatusBar1->addWidget(panel, name.endsWith(u'1') ? 1 : 0);
    }
    ui->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_1"))->setText(QStringLiteral("Ready"));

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
    ui->lstLocation->setColumnWidth(0, px(700));
    ui->lstLocation->setColumnHidden(1, true);
    ui->lstLocation->setColumnHidden(2, true);
    ui->lstLocation->setColumnWidth(3, px(4940));
    ui->lstLocation->header()->setSectionsClickable(true);
    ui->cboCode->setCompleter(nullptr);
    ui->cboIndv->setCompleter(nullptr);

    // Mode, guest frame and Clear.
    connect(ui->optLocation_0, &QRadioButton::clicked, this, [this] { SetLocationMode(0); });
    connect(ui->optLocation_1, &QRadioButton::clicked, this, [this] { SetLocationMode(1); });
    connect(ui->cmdClear, &QPushButton::clicked, this, &frmNewJob2::Clear);
    connect(ui->txtRoomNo, &QLineEdit::textChanged, this, &frmNewJob2::RoomChanged);
    connect(ui->cboProperty, &QComboBox::activated, this, &frmNewJob2::GuestPropertyChosen);
    connect(ui->Command2, &QPushButton::clicked, this, [this] { GuestSearch(1); });
    connect(ui->cmdSearchExtNo, &QPushButton::clicked, this, [this] { GuestSearch(2); });
    connect(ui->cmdSearchGuestID, &QPushButton::clicked, this, [this] { GuestSearch(3); });
    connect(ui->cmdSearchGuestName, &QPushButton::clicked, this, [this] { GuestSearch(4); });

    // The job list, the code box, the runner.
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmNewJob2::Find);
    connect(ui->lstJob->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        JobEntry::SortListByColumn(ui->lstJob, column, this, QStringLiteral("lstJob_columnClick : "));
    });
    connect(ui->lstJob, &QTreeWidget::itemDoubleClicked, this, &frmNewJob2::ChooseFromList);
    connect(ui->cboFilterDept, &QComboBox::activated, this, &frmNewJob2::DepartmentFilter);
    connect(ui->cboIndv, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            iIndvIndex = index;
    });

    // Items.
    connect(ui->txtQuantity, &QLineEdit::textChanged, this, &frmNewJob2::QuantityChanged);
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { items_.DeleteSelected(); });

    // Common area.
    connect(ui->cboChooseProperty, &QComboBox::activated, this, &frmNewJob2::AreaPropertyChosen);
    connect(ui->cboFloor, &QComboBox::activated, this, [this] { panel_->FloorChosen(); });
    connect(ui->cboChooseDept, &QComboBox::activated, this, [this] { panel_->DepartmentChosen(); });
    connect(ui->cboRequest, &QComboBox::activated, this, [this] { panel_->RequesterPicked(); });
    connect(ui->lstLocation, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0)
            panel_->LocationTicked(item);
    });
    connect(ui->lstLocation->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        JobEntry::SortListByColumn(ui->lstLocation, column, this, QStringLiteral("lstLocation Column Click : "));
    });

    // Menu and toolbar.
    connect(ui->mnuSend, &QAction::triggered, this, &frmNewJob2::SendCommand);
    connect(ui->mnuClose, &QAction::triggered, this, [this] {
        emit refreshTimerWanted(true);
        close();
    });
    for (QAction* a : {ui->Toolbar1_1, ui->Toolbar1_3, ui->Toolbar1_5})
        connect(a, &QAction::triggered, this, [this, a] { ToolbarButtonClick(a->property("Key").toString()); });

    // Keys: the combos' type-ahead and every Enter of the entry road.
    for (QObject* o : std::initializer_list<QObject*>{ui->cboCode->lineEdit(), ui->cboIndv->lineEdit(), ui->txtRoomNo,
                                                      ui->txtQuantity, ui->txtOthers, ui->txtSearch, ui->txtRequest})
        o->installEventFilter(this);
}

frmNewJob2::~frmNewJob2() = default;

void frmNewJob2::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // 1-2
    emit refreshTimerWanted(false);
    Globals::Session.RefreshBusy = true;
    emit loadingText(BusyText());
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    bFormLoading = true;
    bDeptListLoaded = false;

    // 3-5: the property boxes; an operator's property is chosen in the common-area box.
    if (panel_->LoadProperties(this))
        AreaPropertyChosen();
    // 6: the runners (and the requesters), the first one selected.
    if (panel_->LoadRunnersAtStart() > 0)
        iIndvIndex = 0;
    // 7: the window's own icon, when the program folder has one (its absence changes nothing).
    ui->txtPlenk->clear();
    const QString icon = QDir(Module_Main::ProgramFolder()).filePath(QStringLiteral("cas.ico"));
    if (QFileInfo::exists(icon))
        setWindowIcon(QIcon(icon));
    // 8
    if (scheduleMode_) {
        ui->DTPicker1->setDate(Clock::Today());
        const QTime now = Clock::Now().time();
        ui->DTPicker2->setTime(QTime(now.hour(), now.minute()));
    }
    const QDateTime now = Clock::Now();
    ui->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_2"))->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    ui->StatusBar1->findChild<QLabel*>(QStringLiteral("StatusBar1_3"))->setText(now.toString(QStringLiteral("hh:mm AP")));
    // 9-10
    ApplySelectedLanguage();
    Globals::Session.RefreshBusy = false;
    emit loadingText(BusyText());
    emit refreshTimerWanted(true);
    // 11-12: Guest Room; the loading ends here whatever went before.
    ui->optLocation_0->setChecked(true);
    SetLocationMode(0);
    bFormLoading = false;
    ui->txtRoomNo->setFocus();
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
    iIndvIndex = -1;
}

void frmNewJob2::ApplySelectedLanguage()
{
    // No control of this window carries a text number, so the generic pass over the form is
    // left out (it would give every label and frame the text of number 0); the statements
    // below set what the window shows.
    Module_Main::ApplyCaptions({{ui->Label1, 47}, {ui->Label2, 48}});
    ui->Label3->setText(QStringLiteral("Guest#"));
    ui->Label4->setText(QStringLiteral("Name"));
    ui->Label7->setText(QStringLiteral("x QTY"));
    Module_Main::ApplyCaptions({{ui->cmdClear, 56}, {ui->Frame1, 52}});
    ui->optType_2->setText(QStringLiteral("           To Be Assigned (TBA)"));
    ui->Toolbar1_1->setText(QStringLiteral("Send"));
    Module_Main::ApplyCaptions({{ui->Toolbar1_3, 58}, {ui->Toolbar1_5, 59}, {this, 2}});
    ui->CIDate->setText(QStringLiteral("Check-In Date"));
    ui->CODate->setText(QStringLiteral("Expect Departure"));
    ui->VIP->setText(QStringLiteral("VIP"));
    ui->Language->setText(QStringLiteral("Language"));
    ui->Frame3->setTitle(QStringLiteral("Guest Information"));
    ui->Frame4->setTitle(QStringLiteral("Other Service Detail"));
    ui->Label8->setText(QStringLiteral("Plenk"));
    ui->Label10->setText(QStringLiteral("Property"));
    ui->optLocation_0->setText(QStringLiteral("Guest Room"));
    ui->optLocation_1->setText(QStringLiteral("Common Area"));
    ui->frame6->setTitle(QStringLiteral("Location"));
    ui->lblFloor->setText(QStringLiteral("Floor"));
    ui->lblLocation->setText(QStringLiteral("Location"));
    ui->Frame3->setVisible(bGuestRoomMode);
    ui->frame6->setVisible(!bGuestRoomMode);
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
    ui->lblSearch->setText(QStringLiteral("Search"));
    ui->Label5->setText(QStringLiteral("Job Code"));
}

bool frmNewJob2::ShowPopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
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
    // The guest's history is not fetched: nothing on this window shows it.
    show();
    return true;
}

void frmNewJob2::ShowJobTemplate()
{
    frmJobTemplate::ChooseForEntry(*this, this);
    ui->txtQuantity->setFocus();
    PaintEntryField(ui->txtQuantity, true);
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
        // Reloads the job list as the search box asks.
        Find();
    }
}

void frmNewJob2::QuantityChanged(const QString& text)
{
    // The box holds a whole number of at most two digits; anything else is taken back.
    if (NewJobRules::IsQuantityBoxText(text))
        sLastQty = text;
    else
        ui->txtQuantity->setText(sLastQty);
}

// ---- sending ------------------------------------------------------------------------------

void frmNewJob2::SetSendEnabled(bool on)
{
    ui->mnuSend->setEnabled(on);
    ui->Toolbar1_1->setEnabled(on);
    ui->mnuClose->setEnabled(on);
}

bool frmNewJob2::SaveThrough(frmSocket& link) { return link.SendSaveJobCmd2(*this, 1); }

void frmNewJob2::FillSnapshot(JobEntrySnapshot& s) const
{
    s.windowName = QStringLiteral("frmNewJob2");
    s.guestRoom = ui->optLocation_0->isChecked();
    s.tbaSelected = false;
    s.txtRoomNo = ui->txtRoomNo->text();
    s.txtExtNo = ui->txtExtNo->text();
    s.txtCustID = ui->txtCustID->text();
    s.txtCustName = ui->txtCustName->text();
    s.txtOthers = ui->txtOthers->toPlainText();
    s.txtRequest = ui->txtRequest->text();
    s.cboRequest = ui->cboRequest->currentText();
    s.cboChooseProperty = ui->cboChooseProperty->currentText();
    s.dtPicker1 = ui->DTPicker1->date();
    s.dtPicker2 = ui->DTPicker2->time();
}

// ---- the runner combo and the divert label, as the runner rule and lookups write them -------

void frmNewJob2::SelectOrAddRunner(const QString& entry) { Module_Common::SelectOrAddListItem(ui->cboIndv, entry); }

void frmNewJob2::SetDivertCaption(const QString& text) { ui->lblDivert->setText(text); }

QString frmNewJob2::FloorText() const { return ui->cboFloor->currentText(); }

QString frmNewJob2::SelectedLocationId() const { return ui->lblLocSelected->text(); }

QTime frmNewJob2::ScheduledTime() const { return ui->DTPicker2->time(); }

QString frmNewJob2::RoomText() const { return ui->txtRoomNo->text(); }

bool frmNewJob2::IsGuestRoomMode() const { return ui->optLocation_0->isChecked(); }

void frmNewJob2::ShowChosenItem(const QString& description)
{
    ui->lblItemSelected->setText(description);
    ui->txtItemSelected->setPlainText(description);
}

// ---- keys ---------------------------------------------------------------------------------

bool frmNewJob2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == ui->txtQuantity) {
        QTimer::singleShot(0, ui->txtQuantity, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = JobEntry::IsEnterKey(key);

    if (watched == ui->cboCode->lineEdit() || watched == ui->cboIndv->lineEdit()) {
        const bool code = watched == ui->cboCode->lineEdit();
        if (key->key() == Qt::Key_Delete)
            return true;
        if (enter) {
            if (code)
                ChooseFromCodeBox();
            else
                RunnerEnter();
            return true;
        }
        const QChar c = JobEntry::TypedChar(key);
        if (c.isNull())
            return false;
        JobEntry::ComboTypeAhead(code ? ui->cboCode : ui->cboIndv, c);
        return true; // the key itself never reaches the box
    }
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
    if (watched == ui->txtQuantity) {
        if (enter) {
            ui->txtOthers->setFocus();
            PaintEntryField(ui->txtQuantity, false);
            PaintEntryField(ui->txtOthers, true);
            return true;
        }
        return false;
    }
    if (watched == ui->txtOthers) {
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            ui->cboIndv->setFocus();
            PaintEntryField(ui->txtOthers, false);
            PaintEntryField(ui->cboIndv, true);
            return true;
        }
        return false;
    }
    if (watched == ui->txtRequest) {
        if (!enter && JobEntry::TypedChar(key).isNull())
            return false;
        panel_->RequesterKey(enter);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}
