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
#include "foundation/widgets/textboxes.h"
#include "jobentry/entrycaptions.h"
#include "jobentry/entrywidgets.h"
#include "jobentry/frmguestlist.h"
#include "jobentry/frmjobtemplate.h"
#include "jobentry/newjobrules.h"
#include "serverlink/frmsocket.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QUrl>

#include <optional>

namespace R = NewJobRules;

frmNewJob::frmNewJob(QWidget* parent)
    : JobEntryForm(parent), ui(std::make_unique<Ui::frmNewJob>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimits({{ui->txtRequest, 50}, {ui->txtAssign, 50}});
    items_ = JobEntry::JobItemList(ui->lstJobItems);
    JobEntry::EntryControls c = JobEntry::EntryControlsOf(*ui);
    c.afterRequester = ui->cboCode;
    SetPanel(c);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    // Status bar: "Ready", the date, the time.
    JobEntry::AddStatusPanels(ui->StatusBar1);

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
    const int itemWidths[] = {2, px(1305), px(7938), px(1060), px(4074), px(2540)};
    for (int c = 1; c < 6; ++c)
        ui->lstJobItems->setColumnWidth(c, itemWidths[c]);
    ui->lstJobItems->setColumnHidden(0, true);
    items_.KeepAssigneeInView();

    // Reactions: the shared controls', then this window's.
    WireCommonControls(*ui, ui->mnuSave);
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, &frmNewJob::TabClicked);
    connect(ui->Command1, &QPushButton::clicked, this, [this] {
        if (templatePicker_)
            templatePicker_(*this);
    });
    // The job-code picker in job-entry mode, on this window; the quantity is next once it closes.
    SetTemplatePicker([](frmNewJob& w) {
        frmJobTemplate::ChooseForEntryThen(w, &w, [&w](bool) {
            w.ui->txtQuantity->setFocus();
            JobEntry::PaintEntryField(w.ui->txtQuantity, true);
        });
    });
    connect(ui->cmdDelete, &QPushButton::clicked, this, [this] { items_.DeleteSelected(); });
    connect(ui->cboProperty, &QComboBox::activated, this, &frmNewJob::PropertyReaction);
    connect(ui->cboChooseProperty, &QComboBox::activated, this, &frmNewJob::AreaPropertyChosen);
    connect(ui->cboFilterDept, &QComboBox::activated, this, &frmNewJob::DepartmentFilter);
    connect(ui->optType_0, &QRadioButton::clicked, this, [this] { SetKind(0); });
    connect(ui->optType_1, &QRadioButton::clicked, this, [this] { SetKind(1); });
    connect(ui->optType_2, &QRadioButton::clicked, this, [this] { SetKind(2); });

    // Keys: the combos' type-ahead and every Enter of the entry road. An editable combo box keeps
    // the focus itself and feeds its line edit by a direct call, so its keys are watched on the
    // combo, where a person's key arrives.
    for (QObject* o :
         std::initializer_list<QObject*>{ui->cboCode, ui->cboIndv, ui->txtRoomNo, ui->txtQuantity,
                                         ui->txtOthers, ui->txtAssign, ui->txtTBA, ui->txtRequest})
        o->installEventFilter(this);
    ui->txtQuantity->installEventFilter(this);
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
    // The property boxes, the runner and requester lists, the icon, the schedule.
    BeginLoad();
    // The tabs of the user's job types, and the first list.
    LoadTabs();
    ui->txtRoomNo->setFocus();
    FillTabList(0);
    EndLoad();
}

void frmNewJob::LoadTabs()
{
    // While the tabs are hidden and shown again the current tab moves through them; the tab
    // reaction (two reads and a list filled) runs once, for the tab the load ends on.
    std::optional<QSignalBlocker> quiet(std::in_place, ui->SSTab1);
    for (int i = 0; i < R::TabCount; ++i)
        ui->SSTab1->setTabVisible(i, false);
    const QString tabs = Module_Main::CaptionText(1733, QStringLiteral("the service tabs"));
    panel_->Read(R::JobTypesSql(), tabs, [this](Module_Common::Recordset& rs) {
        // A job type beyond the ninth has no tab: it is left out (and logged), the load goes on.
        for (int k = 0; !rs.IsEOF(); rs.MoveNext(), ++k) {
            if (k >= R::TabCount) {
                Module_Common::WriteLog(QStringLiteral("Form Load : job type ") + rs.Text(0) +
                                        QStringLiteral(" has no tab (nine tabs)"));
                continue;
            }
            ui->SSTab1->setTabText(k, Module_Main::LiteralCaption(rs.Text(1))); // an "&" shows as "&"
        }
    });
    int first = 0;
    bool any = false;
    panel_->Read(R::UserJobTypesSql(Globals::User.UserID), tabs, [&](Module_Common::Recordset& rights) {
        for (; !rights.IsEOF(); rights.MoveNext()) {
            const int tab = rights.Text(1).trimmed().toInt() - 1;
            if (tab < 0 || tab >= R::TabCount)
                continue;
            ui->SSTab1->setTabVisible(tab, true);
            if (!any)
                first = tab;
            any = true;
        }
    });
    ui->SSTab1->setCurrentIndex(first);
    quiet.reset();
    if (ui->SSTab1->currentIndex() == first)
        TabClicked(first);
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

void frmNewJob::Clear()
{
    panel_->ClearGuest();
}

void frmNewJob::ApplySelectedLanguage()
{
    JobEntry::ApplyCommonCaptions(*ui, this, ui->mnuSave, bGuestRoom, scheduleMode_);
    Module_Main::ApplyCaptions({{ui->Label5, 51}, {ui->Label6, 55}, {ui->Label9, 741}, {ui->Command1, 761}});
    JobEntry::ApplyReplaceableCaption(ui->lblDivert, 762);
    JobEntry::ApplyReplaceableCaption(ui->txtTBA, 771);
    // The tab lists' columns: the number, the description (headed "Code" on the fifth and sixth
    // tabs, as designed) and the code.
    for (int i = 0; i < R::TabCount; ++i)
        Module_Main::ApplyColumnCaptions(TabList(i), {{1, 764}, {3, i == 4 || i == 5 ? 741 : 765}, {4, 741}});
    ui->optType_0->setText(QString());
    ui->optType_1->setText(QString());
    ui->optType_2->setText(QString()); // the TBA box beside it names itself
}

bool frmNewJob::ShowPopUp(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                          const QString& strCustName)
{
    WritePopUp(strRoomNo, strExtNo, strCustID, strCustName);
    // The guest's history is not fetched: nothing on this window shows it, and its three waits
    // for the server would only hold the operator up.
    ShowUnasked();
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
        // Reloads the job codes of the tab on show and the runner list; after lists the
        // database did not give, the load's lists and the tabs as well.
        if (RereadLoadLists())
            LoadTabs();
        else
            TabClicked(ui->SSTab1->currentIndex());
        RefreshDone();
    }
}

// ---- sending -------------------------------------------------------------------------------

void frmNewJob::SetSendEnabled(bool on)
{
    ui->mnuSave->setEnabled(on);
    ui->Toolbar1_1->setEnabled(on);
    ui->mnuClose->setEnabled(on);
}

bool frmNewJob::SaveThrough(frmSocket& link, JobSaveOutcome* outcome)
{
    return link.SendSaveJobCmd(*this, 1, outcome);
}

JobSaveOutcome frmNewJob::SettleThrough(frmSocket& link)
{
    return link.SettleUnconfirmedJobs(*this, false);
}
