/*
 * Fills the employee card's drop-down lists and its boxes from the call-center server, over one
 * shared link. Both ways in, a plain show and ShowEmployeeDetailInfo, set the window up once
 * through Prepare and then go to ReadAll, which queues the reads still needed and runs them in
 * order until one fails. FetchEmployee splits the reply into fields and ShowPosition puts each one
 * in its box. What a failure leaves undone is kept in listsRead_ and employeeLeft_; the Save
 * button then appears and runs those reads again through ReadAgain. The lists have to come before
 * the employee, since a coded field is shown by finding its entry in a list.
 */
#include "routingconfig/frmemployeeinfomaintain.h"
#include "routingconfig/pendingreads.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmemployeeinfomaintain.h"

#include "foundation/captions.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/textboxes.h"
#include "foundation/widgets/windowutil.h"
#include "serverlink/cachedlists.h"
#include "serverlink/frmsocket.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>

#include <functional>

namespace {

// Nothing in the system sets the key the card loads with at its opening.
const QString EmployeeDetailKey;

// An empty field never reaches ParseDate, so ok stays false and the picker takes today's date, as
// it does for text that does not parse. Today's date on the card can therefore also mean that the
// employee has no such date stored.
void ShowDate(QDateEdit* picker, const QString& field)
{
    bool ok = false;
    const QDateTime when = field.trimmed().isEmpty() ? QDateTime() : Module_Common::ParseDate(field, &ok);
    picker->setDate(ok ? when.date() : QDate::currentDate());
}

} // namespace

// The link is not owned: link_ is a QPointer, which turns null by itself when the socket window is
// destroyed, and Link() then falls back to the global one.
frmEmployeeInfoMaintain::frmEmployeeInfoMaintain(frmSocket* link, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmEmployeeInfoMaintain>()), link_(link),
      record_(std::make_unique<clsEmployeeDetail>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimits({{ui->txtFirstName, 50}, {ui->txtMiddleInitial, 50},
                                        {ui->txtLastName, 50}, {ui->txtOtherName, 150}});
    // A fixed border, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    // The next command reads first what could not be read (the card itself saves nothing).
    connect(ui->cmdSave, &QPushButton::clicked, this, [this] {
        if (ReadAgain())
            SaveEmployeeInfo();
    });
    connect(ui->cmdClear, &QPushButton::clicked, this, &frmEmployeeInfoMaintain::Clear);
    // textChanged also fires when code sets the text, so the display name follows an employee
    // being loaded as well as typing; no caller has to refresh it after filling the three boxes.
    for (QLineEdit* box : {ui->txtFirstName, ui->txtMiddleInitial, ui->txtLastName})
        connect(box, &QLineEdit::textChanged, this, &frmEmployeeInfoMaintain::ShowDisplayName);
    ui->txtEmployeeID->installEventFilter(this);
    // Widgets are named here by strings, which the compiler cannot check against the .ui file: a
    // widget renamed there has to be renamed in this table too.
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 1020},
                                           {"lblEmployeeID", -1, 1021},
                                           {"lblName", -1, 721},
                                           {"lblOtherName", -1, 1022},
                                           {"lblGender", -1, 1023},
                                           {"lblGreetation", -1, 1024},
                                           {"lblBirthDate", -1, 1025},
                                           {"lblICNo", -1, 1026},
                                           {"lblNationality", -1, 1027},
                                           {"lblPassportNo", -1, 1028},
                                           {"lblPlaceofIssue", -1, 1029},
                                           {"lblExpiryDate", -1, 1030},
                                           {"optGender_0", -1, 1031},
                                           {"optGender_1", -1, 1032},
                                           {"cmdCancel", -1, 64},
                                           {"fraDetail", -1, 1033},
                                           {"SSTab1", 0, 1034},
                                           {"SSTab1", 1, 1035},
                                           {"SSTab1", 2, 1036},
                                           {"lblHomeAddr", -1, 1037},
                                           {"lblHomeCountry", -1, 1038},
                                           {"lblHomeState", -1, 1039},
                                           {"lblHomeTelNo", -1, 1040},
                                           {"lblHandPhoneNo", -1, 1041},
                                           {"lblHomeEmailAddr", -1, 1042},
                                           {"lblRemark", -1, 1043},
                                           {"fraContact", -1, 1044},
                                           {"lblCompanyName", -1, 1045},
                                           {"lblPosition", -1, 1046},
                                           {"lblDivision", -1, 1047},
                                           {"lblSection", -1, 1048},
                                           {"lblDepartment", -1, 740},
                                           {"lblCompanyDID", -1, 1049},
                                           {"lblCompanyFaxNo", -1, 1050},
                                           {"lblCompanyExt", -1, 48},
                                           {"lblPagerNo", -1, 1051},
                                           {"lblCompanyEmail", -1, 1042},
                                           {"fraCompany", -1, 1036}});
}

// Defaulted here and not in the header, because the unique_ptr needs the complete Ui class to
// delete it, and the header only declares that class.
frmEmployeeInfoMaintain::~frmEmployeeInfoMaintain() = default;

// Asked anew for each read and not cached, as either socket may go away while the card is open.
// The result is null when there is neither, or when the global object is no frmSocket, so callers
// test it before use.
frmSocket* frmEmployeeInfoMaintain::Link() const
{
    if (link_)
        return link_;
    return qobject_cast<frmSocket*>(Globals::SocketForm.data());
}

void frmEmployeeInfoMaintain::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

bool frmEmployeeInfoMaintain::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release, when the box already holds the typed space, and takes out every space
    // in the text, not just the last one: "12 34" becomes "1234". The event is still passed on to
    // the base class.
    if (watched == ui->txtEmployeeID && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        QString text = ui->txtEmployeeID->text();
        text.remove(QLatin1Char(' '));
        ui->txtEmployeeID->setText(text);
        ui->txtEmployeeID->setCursorPosition(int(text.size()));
    }
    return QWidget::eventFilter(watched, event);
}

void frmEmployeeInfoMaintain::Prepare()
{
    if (loaded_)
        return;
    // Set before the work below, so a second call, from Load or from ShowEmployeeDetailInfo,
    // returns at once and cannot clear a card that is already filled.
    loaded_ = true;
    gLocalLanguageCode = Globals::Workstation.Language;
    ui->SSTab1->setCurrentIndex(0);
    move(0, 0);
    Clear();
}

void frmEmployeeInfoMaintain::Load()
{
    if (loaded_)
        return;
    Prepare();
    ReadAll(EmployeeDetailKey, false);
}

// Queues the reads as closures first and runs them afterwards, so that when one fails the message
// can also name those that were not tried. The caller's `whole` is written only by FetchEmployee;
// it keeps the caller's value when a list fails first, so callers set it to false beforehand.
bool frmEmployeeInfoMaintain::ReadAll(const QString& employee, bool command, bool* whole)
{
    frmSocket* link = Link();
    // `what` is the name used in the message, `shown` tells whether the card already holds
    // something for this read, and `read` does the work and returns false on failure.
    struct Read {
        QString what;
        bool shown;
        std::function<bool()> read;
    };
    QList<Read> reads;
    // The eight lists count as one unit: if the fifth fails, listsRead_ stays false and the next
    // attempt reads all eight again, including the four that had succeeded.
    if (!listsRead_) {
        const QString greetations =
            QStringLiteral("Select str(nID) + ' - ' + Description from tbGreetation order by nID");
        const QString countries =
            QStringLiteral("Select CountryCode + ' - ' + Description from tbCountry order by CountryCode");
        const struct {
            QComboBox* box;
            QLabel* label;
            QString sql;
        } lists[] = {
            {ui->cboGreetation, ui->lblGreetation, greetations},
            {ui->cboNationality, ui->lblNationality, countries},
            {ui->cboHomeCountry, ui->lblHomeCountry, countries},
            {ui->cboPlaceofIssue, ui->lblPlaceofIssue, countries},
            {ui->cboHomeState, ui->lblHomeState,
             QStringLiteral("select StateCode + ' - ' + Description from tbState order by StateCode")},
            {ui->cboDivision, ui->lblDivision,
             QStringLiteral("Select DivisionCode + ' - ' + Description From tbDivision Order by DivisionCode")},
            {ui->cboSection, ui->lblSection,
             QStringLiteral("Select SectionCode + ' - ' + Description From tbSection Order by SectionCode")},
            {ui->cboDepartment, ui->lblDepartment,
             QStringLiteral("Select DeptCode + ' - ' + Description From tbDepartment Order by DeptCode")},
        };
        for (const auto& l : lists) {
            // The closure runs after this block has ended and `lists` is gone, so the box pointer
            // and the SQL text are copied into it; capturing `l` by reference would leave it
            // dangling.
            QComboBox* box = l.box;
            const QString sql = l.sql;
            // The box's own label names its list; the entry shown stays chosen when the list is read.
            reads.append({l.label->text(), box->count() > 0, [box, sql, link] {
                              // The text is remembered and not the index, since a refilled list
                              // may hold the entry at another position. If the entry is no longer
                              // there, findText gives -1 and the box is left without a selection.
                              const QString chosen = box->currentText();
                              if (!Module_Common::FillListFromServer(sql, box, 0, link))
                                  return false;
                              if (!chosen.isEmpty())
                                  box->setCurrentIndex(box->findText(chosen));
                              return true;
                          }});
        }
    }
    // The number of list reads queued, 8 or 0. It is also the index of the employee's read when
    // there is one, so i < lists below means that a list failed.
    const qsizetype lists = reads.size();
    if (!employee.isEmpty())
        reads.append({Module_Main::CaptionText(1960, QStringLiteral("The employee's details")), !ui->txtEmployeeID->text().isEmpty(),
                      [this, employee, whole] { return FetchEmployee(employee, whole); }});
    for (qsizetype i = 0; i < reads.size(); ++i) {
        if (reads.at(i).read()) {
            // With eight lists this is met at i = 7. Setting the flag here, before the employee is
            // read at i = 8, means that a failure there leaves only the employee to be read again.
            // With no lists queued, i + 1 is never 0.
            if (i + 1 == lists)
                listsRead_ = true;
            continue;
        }
        // Kept even when it was a list that failed, because the employee's read was then not
        // reached. An empty value is no problem after a list failure: listsRead_ is still false,
        // so ReadsLeft() holds.
        employeeLeft_ = employee;
        const auto [named, kept] = RoutingWindowUtil::NotRead(reads, i, command);
        QString text;
        // A missing link is told in the same words as a server that cannot be reached. The other
        // branch is for a server that is there but whose database is down or which gave no answer.
        if (!link || link->ServerUnreachable()) {
            // As the link tells a server that went away: what was not done, then what the card keeps.
            QString notDone = Module_Main::CaptionText(1518, QStringLiteral("the employee's details were not read"));
            // The name goes into the middle of a sentence, so its first letter is lowered:
            // "Division" becomes "division could not be read".
            if (i < lists)
                notDone = QStringLiteral("%1 could not be read").arg(named.at(0).toLower() + named.mid(1));
            text = frmSocket::UnreachableText(notDone) + QLatin1Char(' ') + kept;
        } else {
            const QString why = link->ServerDatabaseDown()
                                    ? Module_Main::CaptionText(1961, QStringLiteral("the call-center server could not reach its database"))
                                    : Module_Main::CaptionText(1962, QStringLiteral("the call-center server did not answer the query"));
            text = Module_Main::CaptionText(1237, QStringLiteral("%1 could not be read: %2."))
                       .arg(named, why) +
                   QLatin1Char(' ') + kept;
        }
        Module_Common::ReportError(this, QStringLiteral("ReadAll : "), true, 91, text);
        // The button serves as the way to try again; it is hidden once a run gets through every
        // read.
        ui->cmdSave->setVisible(true);
        return false;
    }
    listsRead_ = true;
    // ReadAgain passes employeeLeft_ itself by reference, so `employee` may become empty at this
    // call and must not be used after it. The closure above holds its own copy.
    employeeLeft_.clear();
    ui->cmdSave->setVisible(false);
    return true;
}

bool frmEmployeeInfoMaintain::ReadAgain()
{
    // With nothing left this returns true without touching the server. Otherwise the same ReadAll
    // runs, with `command` set so that the message is worded for a command that did nothing.
    if (!ReadsLeft())
        return true;
    return ReadAll(employeeLeft_, true);
}

// Leaves listsRead_ and employeeLeft_ alone, so a read still owed after a failure survives a Clear
// and is made by the next Save.
void frmEmployeeInfoMaintain::Clear()
{
    Module_Common::ClearForm(this);
    ui->txtRemark->clear();
    ui->lblDisplayName->clear();
    ui->optGender_0->setChecked(true);
    // The same value the member starts with: "-1" stands for no employee chosen.
    currentEmployee_ = QStringLiteral("-1");
}

void frmEmployeeInfoMaintain::ShowDisplayName()
{
    ui->lblDisplayName->setText(EmployeeRecord::DisplayName(
        ui->txtFirstName->text(), ui->txtMiddleInitial->text(), ui->txtLastName->text()));
}

// Entries are built as "code - description", so a stored code is found by the start of the entry.
// The first match in list order wins, and a list not read yet gives -1, which is why the lists are
// loaded ahead of the employee.
int frmEmployeeInfoMaintain::FindCboKey(QComboBox* cbo, const QString& strKey)
{
    for (int i = 0; i < cbo->count(); ++i)
        if (cbo->itemText(i).startsWith(strKey, Qt::CaseSensitive)) {
            cbo->setCurrentIndex(i);
            return i;
        }
    return -1;
}

// Positions count from 1 in the order of the fields ReadEmployee returns, so a change to the
// columns there has to be matched by the case numbers here.
void frmEmployeeInfoMaintain::ShowPosition(int position, const QString& field)
{
    switch (position) {
    case 1: ui->txtEmployeeID->setText(field); break;
    case 2: ui->txtFirstName->setText(field); break;
    case 3: ui->txtMiddleInitial->setText(field); break;
    case 4: ui->txtLastName->setText(field); break;
    case 5: ui->txtOtherName->setText(field); break;
    // Only "1" checks the first button; every other value, an empty one included, checks the
    // second.
    case 6: (field == QLatin1String("1") ? ui->optGender_0 : ui->optGender_1)->setChecked(true); break;
    case 8: ShowDate(ui->cboBirthDate, field); break;
    case 9: ui->txtICNo->setText(field); break;
    case 10: ui->txtPassportNo->setText(field); break;
    case 11: FindCboKey(ui->cboPlaceofIssue, field); break;
    case 12: ShowDate(ui->cboExpiryDate, field); break;
    case 13: FindCboKey(ui->cboGreetation, field); break;
    case 14: FindCboKey(ui->cboNationality, field); break;
    case 15: ui->txtHomeAddr1->setText(field); break;
    case 16: ui->txtHomeAddr2->setText(field); break;
    case 17: ui->txtHomeAddr3->setText(field); break;
    case 18: ui->txtHomeAddr4->setText(field); break;
    case 19: FindCboKey(ui->cboHomeState, field); break;
    case 20: FindCboKey(ui->cboHomeCountry, field); break;
    case 21: ui->txtHomeTelNo->setText(field); break;
    case 22: ui->txtHandPhoneNo->setText(field); break;
    case 23: ui->txtHomeEmailAddr->setText(field); break;
    case 24: ui->txtCompanyName->setText(field); break;
    case 25: ui->txtPosition->setText(field); break;
    case 27: FindCboKey(ui->cboSection, field); break;
    case 28: FindCboKey(ui->cboDepartment, field); break;
    case 29: FindCboKey(ui->cboDivision, field); break;
    case 30: ui->txtCompanyExt->setText(field); break;
    case 31: ui->txtCompanyFaxNo->setText(field); break;
    case 32: ui->txtPagerNo->setText(field); break;
    case 33: ui->txtCompanyDID->setText(field); break;
    case 34: ui->txtRemark->setPlainText(field); break;
    case 35: ui->txtCompanyEmail->setText(field); break;
    default: break; // 7 and 26 are read and not shown
    }
}

bool frmEmployeeInfoMaintain::LoadEmployeeDetail(const QString& sEmployee)
{
    if (sEmployee.isEmpty())
        return false;
    bool whole = false;
    // Both parts are needed: ReadAll also succeeds when the server answered without a complete
    // row, and only `whole` tells that case apart.
    return ReadAll(sEmployee, false, &whole) && whole;
}

bool frmEmployeeInfoMaintain::FetchEmployee(const QString& sEmployee, bool* whole)
{
    if (whole)
        *whole = false;
    frmSocket* link = Link();
    // A server that went away is not taken for an employee that does not exist: the card keeps what
    // it showed.
    if (!link || !link->SendQueryWithoutRSCmd(QStringLiteral("11"), EmployeeRecord::EmployeeSql(sEmployee)))
        return false;
    // The server answered but returned nothing. That is no failed read, so true is returned and
    // nothing is left to retry; `whole` stays false and the boxes keep their contents.
    if (link->QueryResultData.isEmpty())
        return true;
    QStringList fields;
    const bool all = EmployeeRecord::ReadEmployee(link->QueryResultData, sEmployee, fields);
    // An incomplete row is shown as far as it goes: with five fields, positions 1 to 5 are filled
    // and the boxes after txtOtherName keep what they had. The error below tells the user, yet the
    // read counts as done.
    for (qsizetype i = 0; i < fields.size(); ++i)
        ShowPosition(int(i) + 1, fields[i]);
    if (!all)
        Module_Common::ReportError(this, QStringLiteral("LoadEmployeeDetail : "), false, 5,
                                   fields.isEmpty() ? QStringLiteral("The reply holds no row of the employee")
                                                    : QStringLiteral("The employee's row ends early"));
    if (whole)
        *whole = all;
    return true;
}

bool frmEmployeeInfoMaintain::ShowEmployeeDetailInfo(const QString& strEmployeeID, long x, long y)
{
    // Has to come before the fetch. Left to show(), its Clear would wipe the fields just filled
    // and reset currentEmployee_; as loaded_ is now set, the Load that show() triggers returns at
    // once.
    Prepare();
    currentEmployee_ = strEmployeeID;
    LoadEmployeeDetail(strEmployeeID);
    // Shown whether or not the employee could be read, so that after a failure the Save button is
    // there to try again.
    show();
    raise();
    if (x >= 0 && y >= 0)
        move(int(x / 15), int(y / 15));
    return true;
}
