// frmOption: the options dialog.
#include "foundation/widgets/frmoption.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/dateformat.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/frmoptionstatements.h"
#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/textutil.h"
#include "foundation/userview.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/windowreads.h"
#include "foundation/widgets/windowutil.h"
#include "ui_frmoption.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QLayout>
#include <QShowEvent>

namespace {

using Module_Common::Recordset;

// Section names shared by LoadSteps and SaveSteps. Changing one would leave the stored values
// unread and bring the defaults back.
const QString Refresh = QStringLiteral("Refresh");
const QString General = QStringLiteral("General");
// The name the property list's read is left under when it failed.
const QString PropertiesLeft = QStringLiteral("properties");
constexpr int BufferSize = 300;

QString ReadKey(const QString& section, const QString& key, const QString& defaultValue)
{
    return Module_Common::ReadProfileString(Module_Main::MainIni(), section, key, defaultValue, BufferSize);
}

// Returns false in every case, so a step can set the error and end with one return statement. Load
// reports what was set.
bool Fail(qint32 number, const QString& description)
{
    Module_Common::SetError(number, description);
    return false;
}

// A column read as a 16-bit number; Null is a failure.
bool ColumnNumber(const Recordset& rs, int field, qint16& value)
{
    // Null is tested on the value itself, because the text form need not tell a Null from an empty
    // string. Columns in which Null is allowed are tested by the caller before it comes here.
    if (rs.Value(field).isNull())
        return Fail(94, QStringLiteral("Invalid use of Null"));
    return OptionStatements::ToInteger16(rs.Text(field).trimmed(), value);
}

bool ColumnDate(const Recordset& rs, int field, QDateTime& value)
{
    return UserView::ViewDateFrom(rs.Text(field), value);
}

// Restores the normal mouse pointer however the save ends.
struct BusyCursor {
    // Remembers whether this object has put a cursor on, so repeated Start or Stop calls still
    // give one override and one restore. SaveSteps relies on that when it stops early to show a
    // box and the destructor then runs Stop again.
    bool on = false;
    void Start()
    {
        if (!on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        on = true;
    }
    void Stop()
    {
        if (on)
            QApplication::restoreOverrideCursor();
        on = false;
    }
    ~BusyCursor() { Stop(); }
};

} // namespace

// The third state has its own number, so callers must choose their test. With "== 1" a partly
// checked box counts as off, as for ShowOnlyActiveJob; with "!= 0" it counts as on, as for
// AllowVacant.
int frmOption::CheckValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// The inverse of CheckValue. A number outside 0 to 2, say 3, leaves the box as it was and sets the
// error that ends the load.
bool frmOption::SetCheckValue(QCheckBox* box, int value)
{
    switch (value) {
    case 0: box->setCheckState(Qt::Unchecked); return true;
    case 1: box->setCheckState(Qt::Checked); return true;
    case 2: box->setCheckState(Qt::PartiallyChecked); return true;
    default: return Fail(380, QStringLiteral("Invalid property value"));
    }
}

frmOption::frmOption(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmOption>())
{
    ui->setupUi(this);
    // The members point at widgets owned by the dialog; the generated form class only lays them
    // out.
    fraRefresh = ui->fraRefresh;
    Label1 = ui->Label1;
    cboStartDate = ui->cboStartDate;
    Label2 = ui->Label2;
    cboEndDate = ui->cboEndDate;
    chkSysDate = ui->chkSysDate;
    lblRefresh = ui->lblRefresh;
    txtRefreshTime = ui->txtRefreshTime;
    Label4 = ui->Label4;
    Label3 = ui->Label3;
    txtRoomNoLen = ui->txtRoomNoLen;
    lblProperty = ui->lblProperty;
    cboProperty = ui->cboProperty;
    lblAssignTo = ui->lblAssignTo;
    txtAssignTo = ui->txtAssignTo;
    chkActive = ui->chkActive;
    chkAllPending = ui->chkAllPending;
    chkFilterPaging = ui->chkFilterPaging;
    chkAllowVacant = ui->chkAllowVacant;
    fraView = ui->fraView;
    fraLocation = ui->fraLocation;
    chkRoom = ui->chkRoom;
    chkCommonArea = ui->chkCommonArea;
    fraAddedBy = ui->fraAddedBy;
    fraDept = ui->fraDept;
    fraStatus = ui->fraStatus;
    cmdSave = ui->cmdSave;
    cmdClose = ui->cmdClose;
    // The position in these arrays carries meaning. Button 0 stands for a stored "1", button 1 for
    // "2" and button 2 for the rest.
    optAddedBy = {ui->optAddedBy_0, ui->optAddedBy_1, ui->optAddedBy_2};
    // chkDept[0] is chkDept1: index i goes with column i of the user's row and with the i-th row
    // of the job-type list.
    chkDept = {ui->chkDept1, ui->chkDept2, ui->chkDept3, ui->chkDept4, ui->chkDept5,
               ui->chkDept6, ui->chkDept7, ui->chkDept8, ui->chkDept9};
    // Index i is status column i, and also entry i of the captions in ApplySelectedLanguage. All
    // three orders must change together.
    chkStatus = {ui->chkStatus0, ui->chkStatus1, ui->chkStatus2,
                 ui->chkStatus3, ui->chkStatus4, ui->chkStatus5};
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Done before the signals are connected, so setting today's midnight does not run
    // cboStartDate_Change and clear the system-date box.
    for (QDateTimeEdit* picker : {cboStartDate, cboEndDate})
        picker->setDateTime(QDateTime(Clock::Today(), QTime(0, 0)));
    // Hidden but still in use: the load fills these boxes from the settings and Save writes them
    // back, so removing one also means removing its key from both.
    for (QWidget* hidden : std::initializer_list<QWidget*>{lblAssignTo, txtAssignTo, chkActive, chkAllPending,
                                                           chkFilterPaging, chkAllowVacant})
        hidden->setVisible(false);

    connect(cmdSave, &QPushButton::clicked, this, &frmOption::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmOption::cmdClose_Click);
    connect(cboStartDate, &QDateTimeEdit::dateTimeChanged, this, &frmOption::cboStartDate_Change);
    // Also when the program sets the box.
    connect(chkSysDate, &QCheckBox::stateChanged, this, &frmOption::chkSysDate_Click);
    // Connecting sends no signal for the state the form starts with, so the end date is brought
    // into line by hand once.
    chkSysDate_Click();
}

frmOption::~frmOption() = default;

void frmOption::showEvent(QShowEvent* event)
{
    // Reloads whenever the program shows the window, which drops edits left unsaved from an
    // earlier showing. Spontaneous events, such as a restore from the task bar, leave the boxes
    // alone.
    if (!event->spontaneous()) {
        Load();
        // What the load put in the boxes widens the frames: the form takes its fixed size from
        // them now, not at a later pass of the event loop once it has shown at its old size.
        Module_Common::SettleFixedSize(this);
    }
    QDialog::showEvent(event);
}

// Picking a start date means a range of one's own. Clearing the box fires its stateChanged signal,
// and chkSysDate_Click then enables the end date.
void frmOption::cboStartDate_Change() { chkSysDate->setChecked(false); }

// The partly checked state disables the end date just as the checked one does.
void frmOption::chkSysDate_Click() { cboEndDate->setEnabled(chkSysDate->checkState() == Qt::Unchecked); }

void frmOption::cmdClose_Click() { close(); }

int frmOption::AddedByChoice() const
{
    for (int i = 0; i < 3; ++i) {
        if (optAddedBy[i]->isChecked())
            return i;
    }
    // No button is chosen. Once the user's row has been read this does not arise, because
    // LoadSteps checks one of the three for whatever the row holds.
    return -1;
}

// A failed step ends the load where it stands: boxes filled before it keep their new values, later
// ones keep what they had, and the window stays open.
void frmOption::Load()
{
    Module_Common::ClearError();
    if (!LoadSteps())
        Module_Common::ReportError(this, QStringLiteral("Form Load : "), false);
}

// Reports two things separately. The return value is false when the stored position is unusable,
// which ends the load; *read is false when the list could not be fetched, which the caller keeps
// for a later try.
bool frmOption::ReadProperties(Module_Common::WindowReads& reads, bool* read)
{
    using namespace OptionStatements;
    // Emptied first because the method also runs again from cmdSave_Click. "*" takes index 0, so
    // the rows read begin at index 1 and the default key "1" means the first property.
    cboProperty->clear();
    cboProperty->addItem(QStringLiteral("*"));
    *read = reads.Read(PropertyListSql(), Module_Main::CaptionText(1406, QStringLiteral("the properties")),
                       [this](Recordset& rs) {
                           for (; !rs.IsEOF(); rs.MoveNext())
                               cboProperty->addItem(rs.Text(1));
                       });
    cboProperty->setCurrentIndex(0);
    // The key holds a position, not a name. With two properties the list is "*", A, B: "2" selects
    // B, while "3" equals the count and is refused. A change in the order of the query's rows
    // would thus change what a stored number means.
    const QString property = ReadKey(General, QStringLiteral("Property"), QStringLiteral("1"));
    // The station's property is chosen from the list read: not read, "*" stays shown.
    if (*read && !property.startsWith(QLatin1Char('*'))) {
        qint16 position = 0;
        if (!ToInteger16(property.trimmed(), position))
            return false;
        // -1 (what Save writes when no entry is selected) selects none; a position beyond the
        // list is a failure.
        if (position < -1 || position >= cboProperty->count())
            return Fail(380, QStringLiteral("Invalid property value"));
        cboProperty->setCurrentIndex(position);
    }
    return true;
}

bool frmOption::LoadSteps()
{
    using namespace OptionStatements;
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    // One box for what could not be read; the boxes it would have filled show defaults.
    Module_Common::WindowReads reads(
        this, Module_Main::CaptionText(1445, QStringLiteral("The boxes show defaults, not your stored view: Save asks "
                                                            "before it stores them, and Close leaves the view as it is.")));
    const QString viewWhat = Module_Main::CaptionText(1446, QStringLiteral("your view"));

    // Properties.
    bool propertiesRead = false;
    if (!ReadProperties(reads, &propertiesRead))
        return false;
    // A list that was not read is remembered under a name together with the means to read it
    // again, which cmdSave_Click uses before it stores anything.
    if (propertiesRead)
        left_.Succeeded(PropertiesLeft);
    else
        left_.Failed(PropertiesLeft, [this](bool) {
            // Repeats just the property read, so what the person has changed in the other boxes
            // survives. It clears the error first, so that a failure reported here is its own and
            // not one from the opening load.
            Module_Common::WindowReads again(this, Module_Common::ListKeptText());
            bool read = false;
            Module_Common::ClearError();
            if (!ReadProperties(again, &read))
                Module_Common::ReportError(this, QStringLiteral("Form Load : "), false);
            return read;
        });

    // Workstation flags.
    struct Flag {
        QCheckBox* box;
        QString section, key, defaultValue;
    };
    // Section and key must match the list SaveSteps writes. FilterPageGroup sits under General,
    // unlike the other three.
    const Flag flags[] = {
        {chkActive, Refresh, QStringLiteral("ShowOnlyActiveJob"), QStringLiteral("1")},
        {chkAllPending, Refresh, QStringLiteral("ShowAllPending"), QStringLiteral("1")},
        {chkAllowVacant, Refresh, QStringLiteral("AllowVacant"), QStringLiteral("1")},
        {chkFilterPaging, General, QStringLiteral("FilterPageGroup"), QStringLiteral("0")},
    };
    for (const Flag& flag : flags) {
        bool ok = false;
        const qint16 value =
            Module_Common::ToInteger(ReadKey(flag.section, flag.key, flag.defaultValue), &ok);
        // Text that is no number, or a number that is no check value, stops the load; flags
        // earlier in the table have been applied by then.
        if (!ok || !SetCheckValue(flag.box, value))
            return false;
        if (flag.box == chkAllowVacant)
            Globals::Workstation.AllowVacant = CheckValue(chkAllowVacant) != 0;
        if (flag.box == chkFilterPaging)
            Globals::Workstation.FilterPageGroup = CheckValue(chkFilterPaging) != 0;
    }
    // Stored as 1 or -1 rather than as the check value: 1 gives 1, while 0 and 2 both give -1.
    // SaveSteps repeats the same rule.
    Globals::Workstation.ShowOnlyActiveJob = CheckValue(chkActive) == 1 ? 1 : -1;

    txtAssignTo->setText(ReadKey(Refresh, QStringLiteral("AssignTo"), QStringLiteral("*")));
    Globals::Workstation.AssignTo = txtAssignTo->text();
    txtRoomNoLen->setText(ReadKey(Refresh, QStringLiteral("RoomNoLen"), QStringLiteral("4")));
    qint16 roomNoLen = 0;
    // The text is put in the box before it is checked, so a bad stored value stays visible for
    // correction when the load ends here.
    if (!ToInteger16(txtRoomNoLen->text(), roomNoLen))
        return false;
    Globals::Workstation.RoomNoLen = roomNoLen;

    // The user's row. A value the row holds that is no check value ends the load (parsed false).
    bool parsed = true;
    // parsed begins as true, so a read that fails or finds no row does not count as a bad value.
    // Failed reads are tracked apart, in reads.
    reads.Read(ShowBySql(Globals::User.UserID), viewWhat, [&](Recordset& rs) {
        if (!rs.IsEOF()) {
            const QString showBy = rs.Text(0);
            // "1" means rooms only and "2" common areas only. Anything else, such as an empty
            // text, checks both boxes.
            chkRoom->setChecked(showBy != QLatin1String("2"));
            chkCommonArea->setChecked(showBy != QLatin1String("1"));
            const QString addedBy = rs.Text(1);
            optAddedBy[addedBy == QLatin1String("1")   ? 0
                       : addedBy == QLatin1String("2") ? 1
                                                       : 2]
                ->setChecked(true);
        }
    });
    reads.Read(JobTypesAndDatesSql(Globals::User.UserID), viewWhat, [&](Recordset& rs) {
        // The inner lambda is called on the spot, so its returns leave the parsing early and land
        // in parsed instead of ending LoadSteps.
        parsed = parsed && [&] {
            if (rs.IsEOF())
                return true;
            for (int i = 0; i < 9; ++i) {
                qint16 value = 0;
                if (!ColumnNumber(rs, i, value) || !SetCheckValue(chkDept[i], value))
                    return false;
            }
            // A Null here leaves both the global flag and the box unchanged, whereas a Null in one
            // of the nine job-type columns ends the load with an error.
            if (!rs.Value(9).isNull()) {
                qint16 value = 0;
                if (!ColumnNumber(rs, 9, value))
                    return false;
                Globals::User.UseSystemDate = UserView::TodayOnly(value);
                if (!SetCheckValue(chkSysDate, value))
                    return false;
            }
            // Filling the pickers is no change of the operator's: the stored flag stays.
            const QSignalBlocker blockStart(cboStartDate);
            QDateTime when;
            if (!rs.Value(10).isNull()) {
                if (!ColumnDate(rs, 10, when))
                    return false;
                Globals::User.StartDate = when.date();
                cboStartDate->setDateTime(when);
            }
            // The end picker needs no signal blocker, since the constructor connects nothing to
            // its change signal.
            if (!rs.Value(11).isNull()) {
                if (!ColumnDate(rs, 11, when))
                    return false;
                Globals::User.EndDate = when.date();
                cboEndDate->setDateTime(when);
            }
            return true;
        }();
    });
    // Stops before the status query, so the error set by the bad column is the one Load reports.
    if (!parsed)
        return false;
    reads.Read(StatusesSql(Globals::User.UserID), viewWhat, [&](Recordset& rs) {
        parsed = [&] {
            if (rs.IsEOF())
                return true;
            for (int i = 0; i < 6; ++i) {
                qint16 value = 0;
                // A Null status counts as 0 and shows unchecked, more lenient than the job-type
                // columns, where ColumnNumber refuses it.
                if (!rs.Value(i).isNull() && !ColumnNumber(rs, i, value))
                    return false;
                if (!SetCheckValue(chkStatus[i], value))
                    return false;
            }
            // Without a stored time the default is shown, and a Save then stores it as the user's
            // own.
            txtRefreshTime->setText(rs.Value(6).isNull() ? QString::number(UserView::DefaultRefreshSeconds)
                                                         : rs.Text(6));
            return true;
        }();
    });
    // The three reads of the user's row share one description, so a failure in any of them marks
    // the whole view as unread. cmdSave_Click then asks before it overwrites the stored row.
    viewUnread_ = reads.Unread().contains(viewWhat);
    if (!parsed)
        return false;

    ApplySelectedLanguage();
    return true;
}

void frmOption::ApplySelectedLanguage()
{
    Module_Main::ApplyLanguageToForm(this);
    Module_Main::ApplyCaptions({{this, 9},
                                {fraRefresh, 8},
                                {Label1, 105},
                                {Label2, 106},
                                {chkSysDate, 108},
                                {chkActive, 107},
                                {cmdSave, 57},
                                {cmdClose, 71}});
    // These fixed English texts have to come before ApplyNamedCaptions at the end of the method;
    // in the opposite order they would overwrite the captions chosen by number.
    lblRefresh->setText(QStringLiteral("Refresh Timing (sec)"));
    lblAssignTo->setText(QStringLiteral("Assigned To"));
    Label3->setText(QStringLiteral("Room No. Length"));
    chkAllowVacant->setText(QStringLiteral("Allow Send Job For Vacant Room"));
    chkFilterPaging->setText(QStringLiteral("Filter Paging List Based on Job Group"));
    Label4->setText(QStringLiteral("minimum 20 seconds"));
    chkAllPending->setText(QStringLiteral("Show All Pending Job"));
    lblProperty->setText(QStringLiteral("Property"));
    fraView->setTitle(QStringLiteral("View Option"));
    fraLocation->setTitle(QStringLiteral("Location"));
    fraAddedBy->setTitle(QStringLiteral("Added By"));
    fraDept->setTitle(QStringLiteral("Dept JobCode"));
    chkRoom->setText(QStringLiteral("Room"));
    chkCommonArea->setText(QStringLiteral("Common Area"));
    optAddedBy[0]->setText(QStringLiteral("By Login"));
    optAddedBy[1]->setText(QStringLiteral("By Department"));
    optAddedBy[2]->setText(QStringLiteral("All"));
    {
        // Not read: the boxes keep the names they showed.
        Module_Common::WindowReads reads(this, Module_Main::CaptionText(1447, QStringLiteral("The job-type boxes keep the names they showed.")));
        reads.Read(OptionStatements::JobDetailSql(), Module_Main::CaptionText(1449, QStringLiteral("the job types")),
                   [this](Recordset& rs) {
                       // Rows are matched to boxes by their order, up to nine. With fewer rows the
                       // remaining boxes keep their names. For example "3" and "Heat & Air" become
                       // "3-Heat && Air", which shows as "3-Heat & Air".
                       for (int i = 0; i < 9 && !rs.IsEOF(); ++i, rs.MoveNext())
                           // An "&" of the data is shown as itself, not as a mnemonic.
                           chkDept[i]->setText(QString(rs.Text(0) + QLatin1Char('-') + rs.Text(1))
                                                   .replace(QLatin1Char('&'), QStringLiteral("&&")));
                   });
    }
    fraStatus->setTitle(QStringLiteral("Job Status"));
    // The order is that of chkStatus, and so of the status columns, not an order chosen for
    // display.
    const QStringList statusCaptions = {QStringLiteral("Completed"), QStringLiteral("Opened"),
                                        QStringLiteral("Pending"),   QStringLiteral("Cancelled"),
                                        QStringLiteral("Extended"),  QStringLiteral("Timeout")};
    for (int i = 0; i < 6; ++i)
        chkStatus[i]->setText(statusCaptions[i]);
    // Finds the widgets by object name, so renaming one in the form also means changing its entry
    // here.
    Module_Main::ApplyNamedCaptions(this, {{"lblRefresh", -1, 1106},
                                           {"Label4", -1, 1107},
                                           {"Label3", -1, 1108},
                                           {"lblProperty", -1, 731},
                                           {"chkCommonArea", -1, 733},
                                           {"optAddedBy_0", -1, 1109},
                                           {"optAddedBy_1", -1, 1110},
                                           {"optAddedBy_2", -1, 1111},
                                           {"chkStatus4", -1, 1112},
                                           {"chkStatus5", -1, 1113},
                                           {"fraView", -1, 1114},
                                           {"fraLocation", -1, 734},
                                           {"fraAddedBy", -1, 30},
                                           {"fraDept", -1, 1115},
                                           {"fraStatus", -1, 31}});
}

// Two gates stand before SaveSteps. A property list still unread must be read first, because its
// index is what gets stored, and a view that was not read needs the person's consent.
void frmOption::cmdSave_Click()
{
    Module_Common::ClearError();
    // A property list not read is read first: nothing is stored from it meanwhile.
    if (!left_.ReadAgain(true))
        return;
    // Defaults shown in place of a view that could not be read are stored only on the person's
    // word; No reads the view again.
    if (!viewUnread_) {
        SaveSteps();
        return;
    }
    // The answer arrives through the function passed in, so nothing that depends on it may follow
    // this call. On No the whole load runs again, replacing what the boxes show.
    Module_Common::AskYesNoThen(
        Module_Main::CaptionText(1448, QStringLiteral("Your view could not be read when this window opened: the "
                                                      "boxes show defaults, not your stored view. Store what the "
                                                      "boxes show as your view? (No reads your view again.)")),
        this, this, [this](qint16 answer) {
            if (answer == Module_Common::BoxYes)
                SaveSteps();
            else
                Load();
        });
}

namespace {

const QString SaveLabel = QStringLiteral("frmOption - cmdSave_Click : ");

} // namespace

// Reports the reason, then puts the focus in the box with its text selected, so that typing
// replaces the bad value. The result is false, so SaveSteps can return it directly.
bool frmOption::Refuse(QLineEdit* box, const QString& reason)
{
    Module_Common::ReportNotSaved(this, SaveLabel, Module_Common::ErrNo::TypeMismatch, reason);
    box->setFocus();
    box->selectAll();
    return false;
}

// Works in a fixed order: check the typed numbers, store the user's row in one transaction, update
// the user's globals, write the settings file, update the workstation's globals, close. Database
// and file do not share a transaction, so a failure at the file leaves the view saved, and the
// message there says so. A false result leaves the window open.
bool frmOption::SaveSteps()
{
    using namespace OptionStatements;
    // Declared at the top but started only after the checks, so their boxes appear under the
    // normal pointer. The destructor covers whichever return ends the save.
    BusyCursor busy;
    QString errText;

    // The typed numbers are checked before anything is written.
    int refreshSeconds = 0;
    // Besides the verdict the call fills refreshSeconds, the number used for the row and the
    // global. The settings file gets the text as typed.
    switch (UserView::CheckRefreshTime(txtRefreshTime->text(), refreshSeconds)) {
    case UserView::RefreshCheck::NotANumber:
        return Refuse(
            txtRefreshTime,
            Module_Main::CaptionText(1757, QStringLiteral("Refresh Timing (sec) must be a whole number of seconds, "
                                                          "from %1 to 32767. Correct it and press Save again."))
                .arg(UserView::MinimumRefreshSeconds));
    case UserView::RefreshCheck::TooShort:
        txtRefreshTime->setFocus();
        Module_Common::ShowPlainBox(QStringLiteral("Invalid Refresh Timing !"), this);
        return false;
    case UserView::RefreshCheck::Ok: break;
    }
    qint16 roomNoLen = 0;
    if (!ToInteger16(txtRoomNoLen->text(), roomNoLen))
        return Refuse(txtRoomNoLen, Module_Main::CaptionText(1758, QStringLiteral("Room No. Length must be a whole "
                                                                                  "number, from 0 to 32767. Correct "
                                                                                  "it and press Save again.")));

    // Collects the boxes into one plain value, from which the statements, the globals and both
    // filters are made, so they all describe the same choice.
    RowValues row;
    row.userId = Globals::User.UserID;
    // Kept as the raw check value, so a partly checked box is stored as 2 and comes back that way
    // on the next load. The global below holds TodayOnly's reading of it instead.
    row.useSystemDate = CheckValue(chkSysDate);
    row.startDate = cboStartDate->dateTime();
    row.endDate = cboEndDate->dateTime();
    // The partly checked state does not select a location here, because the test is for exactly 1.
    row.showByType = LocationText(CheckValue(chkRoom) == 1, CheckValue(chkCommonArea) == 1);
    row.showAddedBy = AddedByText(AddedByChoice());
    for (int i = 0; i < 9; ++i)
        row.jobTypes[i] = CheckValue(chkDept[i]);
    for (int i = 0; i < 6; ++i)
        row.statuses[i] = CheckValue(chkStatus[i]);
    row.refreshTime = refreshSeconds;

    // The user's row: every statement or none.
    busy.Start();
    // On failure the globals have not been touched yet, so the running program still agrees with
    // the row the database kept.
    if (!Module_Common::ExecTransaction(SaveStatements(row, Globals::Workstation.SQLServer), errText)) {
        busy.Stop();
        Module_Common::ReportNotSaved(
            this, SaveLabel, Module_Common::ErrNo::Database,
            Module_Common::NotSavedReason(errText) +
                QLatin1Char('\n') +
                Module_Main::CaptionText(1759, QStringLiteral("Your view stays as it was. Press Save again once the "
                                                              "database can be reached.")));
        return false;
    }
    // Reached only after the transaction succeeded. These lines bring the running program into
    // step with the stored row, without reading it back.
    Globals::User.StartDate = row.startDate.date();
    Globals::User.EndDate = row.endDate.date();
    Globals::User.UseSystemDate = UserView::TodayOnly(row.useSystemDate);
    Globals::User.RefreshTime = refreshSeconds;
    Globals::User.ShowByType = row.showByType;
    Globals::User.ShowAddedBy = row.showAddedBy;
    Globals::User.UserJobTypeFilter = JobTypeFilter(row.jobTypes);
    Globals::User.UserStatusFilter = StatusFilter(row.statuses);

    // The workstation's keys: every one or none.
    const QList<Module_Common::ProfileEntry> keys = {
        {Refresh, QStringLiteral("ShowOnlyActiveJob"), QString::number(CheckValue(chkActive))},
        {Refresh, QStringLiteral("AssignTo"), txtAssignTo->text()},
        {Refresh, QStringLiteral("RoomNoLen"), txtRoomNoLen->text()},
        {Refresh, QStringLiteral("AllowVacant"), QString::number(CheckValue(chkAllowVacant))},
        {General, QStringLiteral("FilterPageGroup"), QString::number(CheckValue(chkFilterPaging))},
        {Refresh, QStringLiteral("ShowAllPending"), QString::number(CheckValue(chkAllPending))},
        {General, QStringLiteral("Property"), PropertyKeyText(cboProperty->currentIndex())},
        {Refresh, QStringLiteral("RefreshTime"), txtRefreshTime->text()},
    };
    // Receives the name of the key that could not be written, for the message.
    QString failedKey;
    if (!Module_Common::WriteProfileStrings(Module_Main::MainIni(), keys, &failedKey)) {
        busy.Stop();
        // None of the keys was written (the ones before the failed one went back): each is named.
        QStringList kept;
        // Gives entries such as "[Refresh] RoomNoLen". The list is built from the same keys that
        // were to be written, so a new setting appears in the message by itself.
        for (const Module_Common::ProfileEntry& key : keys)
            kept << QLatin1Char('[') + key.section + QStringLiteral("] ") + key.key;
        // The four texts go in through one arg call, which replaces the markers in a single pass;
        // a "%2" inside the file path would not be taken for a marker.
        const QString reason =
            Module_Main::CaptionText(1760, QStringLiteral("Your view (dates, refresh time, locations, job types and "
                                                          "statuses) was saved, but the settings file %1 cannot be "
                                                          "written (setting %2): none of its %3 settings was changed, "
                                                          "each keeps its earlier value: %4. Make the file writable (or "
                                                          "ask the system administrator) and press Save again."))
                .arg(Module_Main::MainIni(), failedKey, QString::number(keys.size()), kept.join(QStringLiteral(", ")));
        Module_Common::ReportError(this, SaveLabel, false, Module_Common::ErrNo::PathNotFound, reason);
        Module_Common::ShowErrorBox(reason, this);
        return false;
    }
    // Set after the file was written, so a failed write leaves the earlier room number length in
    // use, in line with the value the file still holds.
    Globals::Workstation.RoomNoLen = roomNoLen;
    Globals::Workstation.ShowOnlyActiveJob = CheckValue(chkActive) == 1 ? 1 : -1;
    Globals::Workstation.AllowVacant = CheckValue(chkAllowVacant) != 0;
    Globals::Workstation.FilterPageGroup = false;

    // Restores the pointer before the window closes instead of leaving it to the destructor, which
    // then finds nothing to do.
    busy.Stop();
    close();
    return true;
}
