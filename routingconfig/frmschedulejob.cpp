/*
 * Keeps the job schedules of table tbPM: the window lists them, fills its boxes from the row
 * clicked, and adds, updates or deletes them. The first show runs Load, which fills the list and
 * the combos through pending_; a read that fails is kept there and made again before Add, Update
 * or Delete goes on. Clicking a row records it in shown_ before the boxes are filled, and Update
 * checks and writes against that record, so boxes and shown_ must change together. The location
 * type chosen by the radio buttons decides which locations are offered, and locationsOf_ remembers
 * which type the combo holds. The two pickers share one search box and one result list, with mode_
 * telling whose result a double click takes.
 */
#include "routingconfig/frmschedulejob.h"
#include "foundation/widgets/rownames.h"

#include "ui_frmschedulejob.h"

#include "foundation/captions.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/keyroads.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "routingconfig/routingwindowutil.h"
#include "routingconfig/schedulestatements.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace SS = ScheduleStatements;
using EditorWidgets::BusyCursor;

namespace {

// Positions in lstSchedule, which must agree with the order of the fields in SS::ListSql and with
// the widths and captions set in the constructor. The ID column is a mere 10 twips wide, yet its
// text is the key for Update and Delete.
enum Column {
    ColId = 1,
    ColCategory = 2,
    ColJobCode = 3,
    ColLocationType = 4,
    ColLocation = 5,
    ColStatus = 6,
    ColCreated = 7,
    ColIntervalType = 8,
    ColInterval = 9,
    ColExpire = 13
};
// Columns of ListView1, the same for both pickers: the text that goes into the combo, then the
// name that goes into the label.
enum PickColumn { PickKey = 1, PickName = 2 };

// The order counts here and in kIntervalTypes: entry 0 stands for a stored "1", entry 1 for any
// other stored value, and Load chooses entry 0 to begin with.
const QStringList kStatuses{QStringLiteral("1 -Active"), QStringLiteral("2 -Inactive")};
const QStringList kIntervalTypes{QStringLiteral("1 -Fixed"), QStringLiteral("2 -After Completion")};
// Shown as stored, with no number in front: a clicked row's interval is looked up among these
// texts as it stands.
const QStringList kIntervals{QStringLiteral("Daily"),     QStringLiteral("Weekly"),
                             QStringLiteral("BiWeekly"),  QStringLiteral("Monthly"),
                             QStringLiteral("Quarterly"), QStringLiteral("HalfYearly"),
                             QStringLiteral("Yearly")};

// Field 0 of every row into the combo, nothing chosen. A read made again before a command keeps
// the box's text (what the person typed); a reload empties it with the old entries.
void FillCombo(QComboBox* cbo, Module_Common::Recordset& rs, bool keepText)
{
    // Taken before clear(), which empties the edit text along with the entries.
    const QString text = keepText ? cbo->currentText() : QString();
    cbo->clear();
    // A recordset that is not open leaves the combo without entries.
    if (rs.IsOpen())
        EditorWidgets::PortToCombo(cbo, rs, 0, true, false);
    // Qt makes the first entry current when an empty combo is filled, so the choice is taken back.
    // This must come before setEditText, since changing the index rewrites the edit text.
    cbo->setCurrentIndex(-1);
    cbo->setEditText(text);
}

using RoutingWindowUtil::FillList;

// Reads a date as the list shows it, trying one format after another; each must match the whole
// text. "2024-03-05 14:30" fails the formats with seconds and matches the fourth, "05/03/2024
// 08:00:00" is 5 March because the day comes first, and a date alone gives midnight. Empty or
// other text gives an invalid value, and the caller then leaves its date boxes as they are.
QDateTime ParseMoment(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                          "yyyy-MM-dd HH:mm", "dd/MM/yyyy HH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

// Shows a stored text even when the combo has no such entry: findText then gives -1, nothing is
// chosen, and the edit text still carries the stored value. The index is set first because setting
// it would overwrite the text.
void ShowEntry(QComboBox* cbo, const QString& text)
{
    const int i = cbo->findText(text);
    cbo->setCurrentIndex(i);
    cbo->setEditText(text);
}

} // namespace

// Builds and wires the window without reading the database; the lists are read by Load at the
// first show.
frmScheduleJob::frmScheduleJob(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmScheduleJob>())
{
    ui->setupUi(this);
    // With CustomizeWindowHint the title bar gets just the parts named here, so there is no
    // maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // JobCode and IntervalType as wide as their captions.
    EditorWidgets::SetColumnTwips(
        ui->lstSchedule, {10, 10, 1101, 900, 2, 1440, 701, 2000, 1300, 1440, 2000, 2000, 2000, 1800});
    EditorWidgets::SetColumnTwips(ui->ListView1, {10, 1440, 5000});

    connect(ui->cmdAdd, &QPushButton::clicked, this, &frmScheduleJob::cmdAdd_Click);
    connect(ui->cmdUpdate, &QPushButton::clicked, this, &frmScheduleJob::cmdUpdate_Click);
    connect(ui->cmdDelete, &QPushButton::clicked, this, &frmScheduleJob::cmdDelete_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this,
            [this] { emit printRequested(RoutingPrint::ScheduleJobPrintRequest()); });
    connect(ui->cmdSearch, &QPushButton::clicked, this, &frmScheduleJob::cmdSearch_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &frmScheduleJob::Command1_Click);
    connect(ui->Picture1, &QToolButton::clicked, this, &frmScheduleJob::Picture1_Click);
    connect(ui->Picture2, &QToolButton::clicked, this, &frmScheduleJob::Picture2_Click);
    // activated comes from the person's choice, not from setEditText or setCurrentIndex. Code that
    // fills these boxes must therefore call the click handlers itself, as lstSchedule_ItemClick
    // does.
    connect(ui->cboJobCode, &QComboBox::activated, this, [this] { cboJobCode_Click(); });
    connect(ui->cboLocation, &QComboBox::activated, this, [this] { cboLocation_Click(); });
    // The category completes from the stored ones, and a new one is named by typing it.
    ListBoxes::Fit({ui->cboCategory, ui->cboJobCode, ui->cboStatus, ui->cboLocation, ui->cboIntervalType,
                    ui->cboInterval});
    // clicked is likewise not sent by setChecked, so whoever switches the type in code has to call
    // optLocation_Click to get the matching locations.
    connect(ui->optLocation_0, &QRadioButton::clicked, this, [this] { optLocation_Click(0); });
    connect(ui->optLocation_1, &QRadioButton::clicked, this, [this] { optLocation_Click(1); });
    connect(ui->lstSchedule, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lstSchedule_ItemClick(item); });
    connect(ui->ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    // Lets Enter in the search box start the search of the open picker, through eventFilter.
    ui->txtSearch->installEventFilter(this);
    SetPrintEnabled(false);
    // Each entry is a widget name, a column of the list (-1 where there is none) and a caption
    // number. The column numbers are those of enum Column, so moving a column means changing them
    // here too.
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 913}, {"Label1", -1, 914}, {"Label2", -1, 743}, {"Label3", -1, 68}, {"Label4", -1, 734}, {"Label5", -1, 915}, {"Label6", -1, 916}, {"Label7", -1, 917}, {"Label8", -1, 918}, {"cmdAdd", -1, 873}, {"cmdUpdate", -1, 875}, {"cmdDelete", -1, 874}, {"cmdPrint", -1, 22}, {"lstSchedule", 2, 914}, {"lstSchedule", 3, 919}, {"lstSchedule", 5, 734}, {"lstSchedule", 6, 920}, {"lstSchedule", 7, 921}, {"lstSchedule", 8, 922}, {"lstSchedule", 9, 916}, {"lstSchedule", 10, 923}, {"lstSchedule", 11, 924}, {"lstSchedule", 12, 925}, {"lstSchedule", 13, 918}});
    // The commands' access keys, the same in every language, and the list keys: a row chosen
    // with the arrows is the row Update and Delete act on.
    KeyRoads::GiveCommandKeys(
        this, {{"cmdAdd", u'A'}, {"cmdDelete", u'D'}, {"cmdUpdate", u'U'}, {"cmdPrint", u'P'}});
}

frmScheduleJob::~frmScheduleJob() = default;

// Runs at every show; loaded_ makes every call of Load after the first return at once.
void frmScheduleJob::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

void frmScheduleJob::SetPrintEnabled(bool enabled) { ui->cmdPrint->setEnabled(enabled); }

void frmScheduleJob::Load()
{
    if (loaded_)
        return;
    // Set before the reads, so that a show arriving while a failed read is being told cannot add
    // the fixed entries twice. A failed read does not reset it: pending_ repeats the read, not
    // Load.
    loaded_ = true;
    EditorWidgets::AttachHeaderSort(ui->lstSchedule);
    ui->cboInterval->addItems(kIntervals);
    // No interval is chosen to begin with, unlike status and interval type, so the person has to
    // name one.
    ui->cboInterval->setCurrentIndex(-1);
    ui->cboStatus->addItems(kStatuses);
    ui->cboStatus->setCurrentIndex(0);
    ui->cboIntervalType->addItems(kIntervalTypes);
    ui->cboIntervalType->setCurrentIndex(0);
    // One reading of the clock serves both dates. The schedule starts today at 9:00 and expires a
    // month later at 9:00; addMonths keeps to the end of a shorter month, so 31 January gives 28
    // or 29 February.
    const QDateTime now = QDateTime::currentDateTime();
    ui->DTStartDate->setDate(now.date());
    ui->DTStartTime->setTime(QTime(9, 0));
    ui->DTExpireDate->setDate(now.date().addMonths(1));
    ui->DTExpireTime->setTime(QTime(9, 0));
    // Every list in one go: the first read that fails ends it, one box names each list not read, and
    // the next command (or a choice of the location type) reads those again first.
    ReadLists(false);
}

// True when every list was read. The reads are built inside the lambda, so they follow the
// location type chosen when it runs, and its flag decides whether the combos keep their typed
// text.
bool frmScheduleJob::ReadLists(bool command)
{
    return pending_.ReadAll(
        this, QStringLiteral("lists"),
        [this](bool again) {
            return QList<RoutingWindowUtil::ListRead>{ScheduleRead(), JobCodeRead(again), LocationRead(again),
                                                      CategoryRead(again)};
        },
        command);
}

// Describes the read without running it: the statement, the name a failure is told by, whether the
// list already holds rows, and the step that fills it. The other functions returning a ListRead
// follow the same pattern.
RoutingWindowUtil::ListRead frmScheduleJob::ScheduleRead()
{
    return {SS::ListSql(), Module_Main::CaptionText(1944, QStringLiteral("The schedules")),
            ui->lstSchedule->topLevelItemCount() > 0, [this](Module_Common::Recordset& rs) {
                Module_Common::RefillListView(ui->lstSchedule, &rs, SS::ListSql());
            }};
}

RoutingWindowUtil::ListRead frmScheduleJob::JobCodeRead(bool command)
{
    return {SS::JobCodesSql(), Module_Main::CaptionText(1300, QStringLiteral("The job codes")),
            ui->cboJobCode->count() > 0,
            [this, command](Module_Common::Recordset& rs) { FillCombo(ui->cboJobCode, rs, command); }};
}

RoutingWindowUtil::ListRead frmScheduleJob::LocationRead(bool command)
{
    // Fixed once for the statement, its name and the filler, so that locationsOf_ records the type
    // the rows were read for even if the radio buttons change in between.
    const int type = LocationType();
    return {type == 1 ? SS::CommonAreasSql() : SS::GuestRoomsSql(),
            type == 1 ? Module_Main::CaptionText(1946, QStringLiteral("The common areas"))
                      : Module_Main::CaptionText(1945, QStringLiteral("The guest rooms")),
            locationsOf_ == type && ui->cboLocation->count() > 0, [this, type, command](Module_Common::Recordset& rs) {
                FillCombo(ui->cboLocation, rs, command);
                // Recorded after the combo is filled. While it differs from the chosen type,
                // entries in the combo do not count as this type's locations.
                locationsOf_ = type;
            }};
}

RoutingWindowUtil::ListRead frmScheduleJob::CategoryRead(bool command)
{
    return {SS::CategoriesSql(), Module_Main::CaptionText(1947, QStringLiteral("The categories of the schedules")),
            ui->cboCategory->count() > 0,
            [this, command](Module_Common::Recordset& rs) { FillCombo(ui->cboCategory, rs, command); }};
}

void frmScheduleJob::ReloadSchedule(const QString& /*DCode*/)
{
    pending_.ReadOne(this, QStringLiteral("schedules"), [this](bool) { return ScheduleRead(); }, false);
}

void frmScheduleJob::ReloadCategoryCombo()
{
    pending_.ReadOne(this, QStringLiteral("categories"), [this](bool again) { return CategoryRead(again); }, false);
}

void frmScheduleJob::ReloadAfterSave()
{
    // The categories and the schedules as one: one box names both when they cannot be read. The
    // category typed stays in its box.
    const QString category = ui->cboCategory->currentText();
    // Called after Add, Update and Delete have succeeded; the categories are read again because
    // the change may have brought in a new one or removed the last use of an old one.
    pending_.ReadAll(
        this, QStringLiteral("saved"),
        [this](bool again) { return QList<RoutingWindowUtil::ListRead>{CategoryRead(again), ScheduleRead()}; },
        false);
    // Needed because a reload, unlike a read repeated before a command, empties the box.
    ui->cboCategory->setEditText(category);
}

void frmScheduleJob::LoadLocations()
{
    // Entries of the other location type are not offered as this one's while its own could not be
    // read: the box then offers none (and keeps its text) until the next command reads them.
    if (!pending_.ReadOne(this, QStringLiteral("locations"), [this](bool again) { return LocationRead(again); },
                          false) &&
        locationsOf_ != LocationType()) {
        const QString text = ui->cboLocation->currentText();
        ui->cboLocation->clear();
        ui->cboLocation->setEditText(text);
        // Matches neither type 0 nor type 1, so the emptied combo belongs to no type until a read
        // succeeds. When the failed read was for the type already shown, this branch is skipped
        // and the entries stay.
        locationsOf_ = -1;
    }
}

// 0 means guest rooms and 1 common areas, the same numbers that the list's location type column
// and SS::Schedule use.
int frmScheduleJob::LocationType() const { return ui->optLocation_0->isChecked() ? 0 : 1; }

void frmScheduleJob::optLocation_Click(int /*index*/) { LoadLocations(); }

void frmScheduleJob::cboJobCode_Click() { ShowName(ui->lblJobDetail, ui->cboJobCode, false); }

void frmScheduleJob::cboLocation_Click()
{
    // Emptied for both types, since a name is looked up for common areas alone; a guest room must
    // not keep the name of the area shown before.
    ui->lblLocation->clear();
    if (LocationType() == 1)
        ShowName(ui->lblLocation, ui->cboLocation, false);
}

bool frmScheduleJob::ShowName(QLabel* label, QComboBox* box, bool command)
{
    const bool code = box == ui->cboJobCode;
    const QString key = box->currentText().trimmed();
    // A name that could not be read is not shown as another's: the label stays empty, the box says
    // so, and the next command reads it again first (for what the box holds then).
    label->clear();
    // The combo's object name is the key of the read, which keeps the job code's and the
    // location's failed reads apart. The last lambda calls ShowName anew instead of repeating the
    // old statement, so the key is taken from the box again. A key without a stored row leaves the
    // label empty and still counts as read.
    return pending_.Read(
        this, box->objectName(), code ? SS::JobDetailSql(key) : SS::LocationNameSql(key),
        (code ? Module_Main::CaptionText(1320, QStringLiteral("The description of job code %1"))
              : Module_Main::CaptionText(1321, QStringLiteral("The name of location %1")))
            .arg(key),
        false, command,
        [label](Module_Common::Recordset& rs) {
            if (rs.IsOpen() && !rs.IsEOF())
                label->setText(rs.Text(0));
        },
        [this, label, box](bool again) { return ShowName(label, box, again); });
}

// ---- the pickers --------------------------------------------------------------------------------

void frmScheduleJob::Picture1_Click()
{
    ui->ListView1->show();
    ui->cmdSearch->show();
    ui->txtSearch->show();
    ui->Command1->hide();
    // Emptied on opening, so that results of the other picker cannot be taken under the new mode_.
    // Picture2_Click does the same.
    ui->ListView1->clear();
    mode_ = PickJobCode;
}

void frmScheduleJob::Picture2_Click()
{
    ui->ListView1->show();
    ui->Command1->show();
    ui->txtSearch->show();
    ui->cmdSearch->hide();
    ui->ListView1->clear();
    mode_ = PickLocation;
}

bool frmScheduleJob::eventFilter(QObject* watched, QEvent* event)
{
    // Return and the keypad's Enter both search, and the key is then consumed. Without an open
    // picker, and for other keys, the event goes on as usual.
    if (watched == ui->txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mode_ != PickNone) {
            if (mode_ == PickJobCode)
                cmdSearch_Click();
            else
                Command1_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmScheduleJob::cmdSearch_Click()
{
    // Run directly instead of through pending_: a search is not among the reads repeated before a
    // command, and the person starts it again.
    FillList(ui->ListView1, SS::JobSearchSql(ui->txtSearch->text(), Globals::Workstation.SQLServer));
    ui->cboCategory->setFocus();
}

void frmScheduleJob::Command1_Click()
{
    FillList(ui->ListView1, SS::LocationSearchSql(ui->txtSearch->text(), Globals::Workstation.SQLServer));
}

void frmScheduleJob::ListView1_DblClick()
{
    // The key and the name come from the same result row, so the label is set here with no further
    // read; setEditText would not start one either.
    QTreeWidgetItem* item = ui->ListView1->currentItem();
    if (!item || mode_ == PickNone)
        return;
    if (mode_ == PickJobCode) {
        ui->cboJobCode->setEditText(item->text(PickKey));
        ui->lblJobDetail->setText(item->text(PickName));
        ui->cmdSearch->hide();
        ui->cboStatus->setFocus();
    } else {
        ui->cboLocation->setEditText(item->text(PickKey));
        ui->lblLocation->setText(item->text(PickName));
        ui->Command1->hide();
        ui->cboIntervalType->setFocus();
    }
    // The picker closes by hiding its widgets while mode_ keeps its value; Picture1_Click or
    // Picture2_Click sets it anew at the next opening.
    ui->ListView1->hide();
    ui->txtSearch->hide();
}

// ---- the list -----------------------------------------------------------------------------------

void frmScheduleJob::lstSchedule_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Comes before the boxes are filled: it keeps the row's ID, the statement to read it again,
    // and its values as listed, which cmdUpdate_Click later compares with what is stored.
    shown_.Take(item, item->text(ColId), SS::RowSql(item->text(ColId)), QStringLiteral("tbPM"), ScheduleName(item));
    const int type = item->text(ColLocationType) == QLatin1String("0") ? 0 : 1;
    (type == 0 ? ui->optLocation_0 : ui->optLocation_1)->setChecked(true);
    // Must come before the location text is set below, because loading the locations of this type
    // empties the box.
    optLocation_Click(type);
    ui->cboCategory->setEditText(item->text(ColCategory));
    ui->cboJobCode->setEditText(item->text(ColJobCode));
    // Whatever is stored other than "1" appears as inactive; the interval type below follows the
    // same rule with its second entry.
    ShowEntry(ui->cboStatus, item->text(ColStatus) == QLatin1String("1") ? kStatuses[0] : kStatuses[1]);
    ui->cboLocation->setEditText(item->text(ColLocation));
    ShowEntry(ui->cboIntervalType,
              item->text(ColIntervalType) == QLatin1String("1") ? kIntervalTypes[0] : kIntervalTypes[1]);
    ShowEntry(ui->cboInterval, item->text(ColInterval));
    const QDateTime created = ParseMoment(item->text(ColCreated));
    if (created.isValid()) {
        ui->DTStartDate->setDate(created.date());
        ui->DTStartTime->setTime(created.time());
    }
    const QDateTime expire = ParseMoment(item->text(ColExpire));
    if (expire.isValid()) {
        ui->DTExpireDate->setDate(expire.date());
        ui->DTExpireTime->setTime(expire.time());
    }
    // Lets the filled boxes appear before the names are read. The events handled here may refill
    // the list and delete its rows, so item must not be used after this line; the lookups below
    // work from the boxes.
    QCoreApplication::processEvents();
    cboJobCode_Click();
    const QString location = ui->cboLocation->currentText();
    cboLocation_Click();
    ui->cboLocation->setEditText(location);
}

void frmScheduleJob::ShowStoredRow()
{
    // Hands over the click handler, so the stored row fills the boxes and renews shown_ by the
    // same path as a click.
    Module_Common::ShowStoredRow(shown_, ui->lstSchedule, ColId, [this](QTreeWidgetItem* row) { lstSchedule_ItemClick(row); });
}

// ---- the commands -------------------------------------------------------------------------------

namespace {
// Takes the texts as they stand in the boxes, untrimmed; the callers trim where they need it. Date
// and time boxes are joined into one local moment each.
SS::Schedule FromBoxes(const Ui::frmScheduleJob& ui, int locationType)
{
    SS::Schedule s;
    s.category = ui.cboCategory->currentText();
    s.jobCode = ui.cboJobCode->currentText();
    s.locationType = locationType;
    s.location = ui.cboLocation->currentText();
    s.status = ui.cboStatus->currentText();
    s.intervalType = ui.cboIntervalType->currentText();
    s.interval = ui.cboInterval->currentText();
    s.start = QDateTime(ui.DTStartDate->date(), ui.DTStartTime->time());
    s.expire = QDateTime(ui.DTExpireDate->date(), ui.DTExpireTime->time());
    return s;
}
// What an Update writes: a text field nobody changed as stored.
SS::Schedule AsStored(SS::Schedule s, const Module_Common::ShownRow& shown)
{
    // s is a copy, so the caller's values stay as typed for the key check while the statement gets
    // these. Category and job code are compared trimmed, the location as it is.
    s.category = shown.AsStored(ColCategory, s.category.trimmed());
    s.jobCode = shown.AsStored(ColJobCode, s.jobCode.trimmed());
    s.location = shown.AsStored(ColLocation, s.location);
    return s;
}
} // namespace

void frmScheduleJob::cmdAdd_Click()
{
    if (RefuseUnmatched())
        return;
    BusyCursor busy;
    // Read once, so the duplicate check, the refusals and the insert all work on the same values.
    const SS::Schedule s = FromBoxes(*ui, LocationType());
    // The code's schedule at the location is looked for inside the write: two stations adding it
    // at once store it once.
    const Module_Common::NewRowKey key{
        SS::DuplicateSql(s.jobCode, s.location), QStringLiteral("tbPM"),
        RowNames::Schedule(s.jobCode.trimmed(), s.location.trimmed()),
        Module_Common::ListHoldsRow(ui->lstSchedule, {{ColJobCode, s.jobCode}, {ColLocation, s.location}}),
        {},
        Module_Common::TypedKey(ui->lstSchedule, {{ColJobCode, s.jobCode}, {ColLocation, s.location}})};
    // The schedule's job code and location first, then its other boxes.
    if (Module_Common::RefuseBlankKey(this, key))
        return;
    // An empty text means that the values may be stored; otherwise it is the reason shown to the
    // person, and nothing is written.
    if (const QString why = SS::Refusal(s); !why.isEmpty()) {
        Module_Common::ShowPlainBox(why, this);
        return;
    }
    if (!Module_Common::AddUnlessKeyStored(this, QStringLiteral("frmScheduler - Add cmdAdd_Click : "), key,
                                           {SS::Insert(s, QDateTime::currentDateTime())},
                                           [this] { ReloadSchedule(QString()); }))
        return;
    // Reached after a successful insert. On the earlier returns the boxes keep what was typed, so
    // it can be corrected and added again.
    ReloadAfterSave();
    ui->cboCategory->setFocus();
}

void frmScheduleJob::cmdUpdate_Click()
{
    if (RefuseUnmatched())
        return;
    BusyCursor busy;
    const QString label = QStringLiteral("frmScheduleJob - Update : ");
    QTreeWidgetItem* row = ui->lstSchedule->currentItem();
    // Qt can keep a current row that is no longer selected, so both are checked; otherwise Update
    // could write to a row that is not highlighted.
    if (!row || !row->isSelected()) {
        Module_Common::ReportNotSaved(this, label, 91, Module_Main::CaptionText(1773, QStringLiteral("No schedule is selected")));
        return;
    }
    // The boxes show the chosen row: not one the list's current row moved to since.
    if (!shown_.Shows(row->text(ColId))) {
        Module_Common::ReportNotSaved(this, label, Module_Common::ErrNo::InvalidArgument,
                                      Module_Common::NotReadReason(ScheduleName(row)));
        return;
    }
    const SS::Schedule s = FromBoxes(*ui, LocationType());
    if (const QString why = SS::Refusal(s); !why.isEmpty()) {
        Module_Common::ShowPlainBox(why, this);
        return;
    }
    // The row as the boxes show it: another station may have changed or deleted it since, or given
    // another schedule the job code and location the boxes give this one (refused as an Add is).
    const Module_Common::NewRowKey key = Module_Common::RowKey(
        QStringLiteral("tbPM"),
        {{QStringLiteral("JobCode"), ColJobCode, s.jobCode}, {QStringLiteral("Location"), ColLocation, s.location}},
        [](const QStringList& k) { return RowNames::Schedule(k.value(0).trimmed(), k.value(1).trimmed()); },
        ui->lstSchedule, QStringLiteral("ID"), ColId, shown_.key);
    bool changed = false;
    bool saved = false;
    {
        // Lives in a block of its own around the update, so that it has ended before the lists are
        // reloaded below; saved and changed are declared outside for that reason.
        Module_Common::RefillAfterRefusal refill(this);
        // shown_.seen holds the row as the boxes got it, and the {1} expects the statement to
        // change exactly one row.
        saved = Module_Common::UpdateUnlessKeyStored(this, label, key, {shown_.seen}, {SS::Update(AsStored(s, shown_), shown_.key)},
                                                     shown_.what, &changed, {1}, [this] {
                                                         ReloadSchedule(QString());
                                                         // The reload builds new list items, so the row is
                                                         // found again by its ID instead of by its old
                                                         // pointer.
                                                         shown_.Reselect(ui->lstSchedule, ColId);
                                                     });
    }
    if (!saved) {
        // When the stored row turned out to differ, list and boxes are brought up to date. After
        // any other refusal they stay as they are, so the person's entries are not lost.
        if (changed) {
            ReloadSchedule(QString());
            ShowStoredRow();
        }
        return;
    }
    // The order matters: the list must hold the updated row before ShowStoredRow looks for it
    // there to fill the boxes and shown_.
    ReloadAfterSave();
    ShowStoredRow();
    ui->cboCategory->setFocus();
}

bool frmScheduleJob::RefuseUnmatched()
{
    // The code and the location go into every job the schedule raises, as stored.
    return !pending_.ReadAgain(true) ||
           ListBoxes::RefuseUnmatched(
               this, {ui->cboJobCode, ui->cboStatus, ui->cboLocation, ui->cboIntervalType, ui->cboInterval}) ||
           RoutingWindowUtil::UncarriedRefused(
               this, {{ui->Label2, ui->cboJobCode}, {ui->Label4, ui->cboLocation}}, JobStatements::StoredText::JobCode,
               Module_Main::CaptionText(2938, QStringLiteral("Every job the schedule raises would reach its runner "
                                                             "cut.")));
}

QString frmScheduleJob::ScheduleName(const QTreeWidgetItem* row)
{
    // Trimmed as in cmdAdd_Click, so that messages name a schedule the same way whether it comes
    // from the list or from the boxes.
    return RowNames::Schedule(row->text(ColJobCode).trimmed(), row->text(ColLocation).trimmed());
}

void frmScheduleJob::cmdDelete_Click()
{
    // Just the failed reads are repeated, without the checks of RefuseUnmatched: Delete works on
    // the selected rows and does not use the boxes.
    if (!pending_.ReadAgain(true))
        return;
    BusyCursor busy;
    const QList<QTreeWidgetItem*> rows = EditorWidgets::SelectedInListOrder(ui->lstSchedule);
    QStringList ids;
    // ids follows the order of rows, one ID for each selected row.
    for (QTreeWidgetItem* row : rows)
        ids << row->text(ColId);
    bool changed = false;
    // Each row is checked against what is stored before it goes, and the expected counts allow one
    // deleted row for each ID: three selected schedules must give three deletions.
    if (!Module_Common::DeleteListedUnlessChanged(
            this, QStringLiteral("frmScheduleJob - Delete : "), rows,
            [](const QTreeWidgetItem* row) { return SS::RowSql(row->text(ColId)); }, QStringLiteral("tbPM"),
            SS::Delete(ids), Module_Common::BatchedDeleteCounts(ids.size(), 1), &ScheduleName, &changed)) {
        // Reloads when a listed row no longer matched the stored one; otherwise the list and its
        // selection stay for another try.
        if (changed)
            ReloadSchedule(QString());
        return;
    }
    ReloadAfterSave();
    ui->cboCategory->setFocus();
}
