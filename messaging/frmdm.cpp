/*
 * Runs an incident log window with two pages: one to create or amend an entry with its attached
 * files, one to search stored entries and print them. A search fills a list; a double-click on a
 * row reads that entry again, fills the boxes and lists its files from the file server. The log ID
 * label steers a save: blank adds an entry, filled updates that one. Saves write the entry first
 * and upload its new files afterwards. File server work runs one transfer at a time on its own
 * thread, whose answer comes back to the window's thread before the next may start.
 */
#include "messaging/frmdm.h"
#include "foundation/widgets/formcaptions.h"

#include "ui_frmdm.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/errors.h"
#include "foundation/readresult.h"
#include "foundation/stationworker.h"
#include "foundation/globals.h"
#include "foundation/letgo.h"
#include "foundation/textutil.h"
#include "foundation/widgets/listboxes.h"
#include "foundation/widgets/editorwidgets.h"
#include "foundation/widgets/listutil.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/notsaved.h"
#include "foundation/widgets/textboxes.h"
#include "foundation/widgets/unsentwork.h"
#include "foundation/widgets/windowreads.h"
#include "foundation/widgets/windowutil.h"
#include "jobentry/newjobrules.h"
#include "messaging/dmftp.h"
#include "messaging/frmchoosepicture.h"
#include "messaging/messagingwindows.h"
#include "reports/reportwindows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCloseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <utility>

namespace {

// One opener shared by the whole program, held in a function-local static so that it exists at its
// first use. OpenAttachment calls through it and SetFileOpener replaces it, for windows already
// open as well.
std::function<bool(const QUrl&)>& FileOpener()
{
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

// The role decides what a row's text means: true makes it a path on this computer, false a name on
// the file server. Upload, open and delete all branch on it, so a row's text and this flag must
// change together.
constexpr int LocalRole = Qt::UserRole + 7; // true: a local path not yet uploaded

// A date or moment as the list shows it ("2026-12-13 10:20:30", ISO with "T", or a date alone).
QDateTime ReadMoment(const QString& text)
{
    // The formats are tried from the longest to the shortest and each has to match the whole text.
    // "2026-12-13 10:20" fails the four with seconds and matches the fifth; a date alone falls
    // through to the last and gets midnight as its time.
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // ISO forms with a zone, such as "2026-12-13T10:20:30Z", match no pattern above and are read
    // here. Empty or unreadable text ends as an invalid moment, so callers test isValid() before
    // they set a date box.
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    return iso;
}

void SetComboText(QComboBox* box, const QString& text)
{
    // A stored value may no longer be in the list, so it is then shown as text. setEditText has an
    // effect on an editable box alone; the index stays as it was.
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else
        box->setEditText(text);
}

} // namespace

// What a transfer's thread shares with the window: the Cancel asked for, the progress so far, and
// the outcome (read by the window once the thread has ended).
struct frmDM::TransferJob {
    // Set by the window and polled by the work through its progress callback, so a transfer stops
    // at its next report and not at the moment of the click.
    std::atomic<bool> cancel{false};
    // -1 until the work has reported once; ShowTransferProgress leaves the bar in its busy state
    // until then.
    std::atomic<qint64> done{-1};
    // 0 while the size is not known, which also keeps the bar busy instead of dividing by zero.
    std::atomic<qint64> total{0};
    // Not atomic: the thread writes it as its last act and the window reads it after
    // QThread::finished, so the two never touch it together.
    DMLogFtp::Outcome outcome;
};

// Builds the widgets and wires the signals but reads nothing from the database; that waits for the
// first show, in Load.
frmDM::frmDM(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::frmDM>())
{
    ui->setupUi(this);
    // The boxes' limits, in whole characters (the columns' lengths).
    TextBoxes::SetWholeCharacterLimits({{ui->txtRoomNo, 50}, {ui->txtGuestName, 50}, {ui->txtCheckedIn, 50},
                                        {ui->txtLanguage, 10}, {ui->txtLocation, 50}, {ui->txtLocation1, 50}});
    ui->Frame5->hide();
    ui->Command1->hide();
    ui->lblTransfer->hide();
    ui->prgTransfer->hide();
    Module_Common::DrawWithPlainFills(ui->prgTransfer); // it moves for as long as a transfer runs
    ui->cmdCancelTransfer->hide();
    ui->lstviewFile->header()->setStretchLastSection(true);
    // Close and Esc ask before an entry typed and not saved is thrown away.
    shownTexts_ = EntryTexts();
    // During a transfer the watch reports nothing unsaved, so a close goes on to closeEvent, which
    // puts it off until the answer. Otherwise changed text or a file not yet uploaded counts as
    // unsaved work.
    UnsentWork::Watch(this, [this] {
        return !transferRunning_ && (EntryTexts() != shownTexts_ || !LocalAttachments().isEmpty());
    });
    EditorWidgets::AttachHeaderSort(ui->ListView1);
    // One width for each of the 24 list columns, 0 to 23. LoadRow reads these columns by number,
    // up to the guest flag in 23, so the order of the list's columns must stay in step with it.
    EditorWidgets::SetColumnTwips(ui->ListView1,
                                  {300,  1412, 2540, 4304, 2540, 1587, 2540, 2540, 1411, 2540, 2540, 2540,
                                   2540, 2540, 4304, 4304, 2540, 2540, 2540, 4304, 2540, 4304, 2540, 882});
    ui->ListView1->setSelectionMode(QAbstractItemView::SingleSelection);

    connect(ui->optLocation_0, &QRadioButton::clicked, this, [this] { optLocation_Click(0); });
    connect(ui->optLocation_1, &QRadioButton::clicked, this, [this] { optLocation_Click(1); });
    connect(ui->txtRoomNo, &QLineEdit::returnPressed, this, &frmDM::txtRoomNo_Enter);
    // The signal is activated, which a choice by the person sends and a change by code does not.
    // LoadRow can therefore set the department without clearing the requester it has just filled
    // in.
    connect(ui->cboChooseDept, &QComboBox::activated, this, [this] { cboChooseDept_Click(); });
    // "Requested By" completes from the department's staff and takes a name typed as well.
    ListBoxes::Fit({ui->cboProperty, ui->cboProperty1, ui->cboChooseDept, ui->cboRequest, ui->cboStatus,
                    ui->cboCaseGroup, ui->cboChooseProperty, ui->cboChooseCaseGroup, ui->cboChooseCaseDept,
                    ui->cboChooseCreatedBy, ui->cboChooseStatus});
    ListBoxes::MarkTyped(ui->cboRequest, QStringLiteral("a requester not listed is stored as typed"));
    connect(ui->Command3, &QPushButton::clicked, this, &frmDM::Command3_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &frmDM::Command2_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &frmDM::Command4_Click);
    connect(ui->Command1, &QPushButton::clicked, this, [this] { UploadNewFile(QStringLiteral("99")); });
    connect(ui->cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmDM::cmdCancel_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmDM::cmdPrint_Click);
    connect(ui->cmdSearch, &QPushButton::clicked, this, &frmDM::cmdSearch_Click);
    connect(ui->cmdPrintResults, &QPushButton::clicked, this, &frmDM::cmdPrintResults_Click);
    connect(ui->cmdCancelTransfer, &QPushButton::clicked, this, &frmDM::CancelTransfer);
    connect(ui->chkExcludeDate, &QCheckBox::toggled, this, [this](bool on) { ui->Frame4->setVisible(!on); });
    // Turning to the second page searches at once with the criteria as they stand, also when code
    // turns the page through ShowTab(1).
    connect(ui->SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            EditorWidgets::BusyCursor busy;
            cmdSearch_Click();
        }
    });
    connect(ui->ListView1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { LoadRow(row); });
    connect(ui->lstviewFile, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { clickedAttachment_ = item ? item->text(0) : QString(); });
    connect(ui->lstviewFile, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OpenAttachment(item); });
    // Each row names a widget, a position and a caption number. The position is a page of SSTab1
    // or a column of a list, and -1 where the widget has a single caption.
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 975},
                                           {"lblLogIDCaption", -1, 976},
                                           {"lblProperty", -1, 731},
                                           {"lblRoomNo", -1, 47},
                                           {"lblGuestName", -1, 50},
                                           {"lblCheckedIn", -1, 977},
                                           {"lblLanguage", -1, 15},
                                           {"lblLocation", -1, 734},
                                           {"lblArrival", -1, 978},
                                           {"lblDeparture", -1, 979},
                                           {"lblStatus", -1, 68},
                                           {"lblCaseGroup", -1, 980},
                                           {"lblCaseDepartment", -1, 981},
                                           {"lblIncidentDate", -1, 982},
                                           {"lblAttachment", -1, 983},
                                           {"lblIncident", -1, 984},
                                           {"lblFinding", -1, 985},
                                           {"optLocation_0", -1, 986},
                                           {"optLocation_1", -1, 987},
                                           {"Command3", -1, 774},
                                           {"Command2", -1, 988},
                                           {"Command4", -1, 874},
                                           {"cmdSave", -1, 989},
                                           {"cmdCancel", -1, 990},
                                           {"cmdPrint", -1, 22},
                                           {"Frame1", -1, 986},
                                           {"SSTab1", 0, 991},
                                           {"SSTab1", 1, 992},
                                           {"lstviewFile", 0, 993},
                                           {"lblChooseProperty", -1, 731},
                                           {"lblChooseCaseGroup", -1, 980},
                                           {"lblChooseCaseDept", -1, 981},
                                           {"lblChooseCreatedBy", -1, 994},
                                           {"lblChooseStatus", -1, 68},
                                           {"lblChooseRoom", -1, 995},
                                           {"lblChooseIncidentDetail", -1, 996},
                                           {"lblChooseGuestName", -1, 50},
                                           {"lblStart", -1, 997},
                                           {"lblEnd", -1, 998},
                                           {"chkExcludeDate", -1, 999},
                                           {"cmdSearch", -1, 742},
                                           {"cmdPrintResults", -1, 1000},
                                           {"Frame2", -1, 1001},
                                           {"Frame4", -1, 1002},
                                           {"Frame3", -1, 1003},
                                           {"ListView1", 1, 976},
                                           {"ListView1", 2, 731},
                                           {"ListView1", 3, 1004},
                                           {"ListView1", 4, 1005},
                                           {"ListView1", 6, 1006},
                                           {"ListView1", 7, 1007},
                                           {"ListView1", 8, 1008},
                                           {"ListView1", 9, 734},
                                           {"ListView1", 10, 1009},
                                           {"ListView1", 11, 1010},
                                           {"ListView1", 12, 68},
                                           {"ListView1", 13, 1011},
                                           {"ListView1", 14, 1012},
                                           {"ListView1", 15, 1013},
                                           {"ListView1", 16, 983},
                                           {"ListView1", 17, 1014},
                                           {"ListView1", 18, 1015},
                                           {"ListView1", 19, 1016},
                                           {"ListView1", 20, 1017},
                                           {"ListView1", 21, 1018},
                                           {"ListView1", 22, 1019}});
}

// The thread owns a share of the job through its lambda, so the job outlives this window for as
// long as the work still needs it.
frmDM::~frmDM()
{
    // A transfer still running (the program ends, or the window goes with its owner) is cancelled
    // and let go: it touches nothing of the window, and the program's end waits for it.
    if (transferThread_) {
        // Cancel is set before the connection is cut: the work is asked to stop, and its finished
        // signal then no longer reaches TransferAnswered on a window being destroyed.
        transfer_->cancel = true;
        transferThread_->disconnect(this);
        if (!Module_Common::LetGo(transferThread_))
            Module_Common::DeleteWhenEnded(transferThread_);
    }
}

// Replaces the opener for all windows of this kind; an empty function brings back the desktop's
// own. The opener returns false when nothing took the file, and OpenAttachment then tells the
// person where it is kept.
void frmDM::SetFileOpener(std::function<bool(const QUrl&)> opener)
{
    FileOpener() =
        opener ? std::move(opener) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// Tells whether opening the file could start it as a program, by its last suffix in lower case or,
// for a file that exists, by its execute permission. "report.pdf.EXE" has the suffix "exe" and
// counts; "report.exe.pdf" does not by its name. A path that does not exist is judged by its
// suffix alone.
bool frmDM::RunsAsProgram(const QString& path)
{
    static const QStringList kinds = {
        QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),     QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("msi"),     QStringLiteral("vbs"),
        QStringLiteral("vbe"), QStringLiteral("js"),  QStringLiteral("jse"),     QStringLiteral("wsf"),
        QStringLiteral("wsh"), QStringLiteral("ps1"), QStringLiteral("lnk"),     QStringLiteral("hta"),
        QStringLiteral("jar"), QStringLiteral("sh"),  QStringLiteral("desktop"), QStringLiteral("appimage"),
        QStringLiteral("run"), QStringLiteral("reg"), QStringLiteral("cpl"),     QStringLiteral("url")};
    const QFileInfo info(path);
    return kinds.contains(info.suffix().toLower()) || (info.exists() && info.isExecutable());
}

// A show event comes each time the window appears again, so Load guards itself and fills the boxes
// at the first one only.
void frmDM::showEvent(QShowEvent* event)
{
    Load();
    QWidget::showEvent(event);
}

// Reports the failure under the caller's label, and shows a box as well when asked. Callers that
// word their own message for the person pass false, so that two boxes do not follow each other.
void frmDM::ReportFailure(const QString& label, qint32 number, const QString& text, bool box)
{
    Module_Common::ReportError(this, label, false, number, text);
    if (box)
        Module_Common::ShowErrorBox(text, this);
}

// ---- Loading ----------------------------------------------------------------------------

void frmDM::Load()
{
    if (loaded_)
        return;
    // Set before the reads, so a second show event arriving while they run does not start them
    // again.
    loaded_ = true;
    EditorWidgets::BusyCursor busy;
    FillLists();
    const QDateTime now = Clock::Now();
    ui->DTIncidentDate->setDate(now.date());
    ui->DTIncidentTime->setTime(now.time());
    ui->DTCIDate->setDate(now.date());
    ui->DTCODate->setDate(now.date());
    // The search starts with yesterday and today as its range.
    ui->DTStartDate->setDate(now.date().addDays(-1));
    ui->DTEndDate->setDate(now.date());
    ui->cboStatus->clear();
    ui->cboStatus->addItems({"Opened", "Pending", "Cancelled", "Completed"});
    ui->cboStatus->setCurrentIndex(0);
    ui->cboChooseStatus->clear();
    ui->cboChooseStatus->addItems({"All", "Opened", "Pending", "Cancelled", "Completed"});
    ui->cboChooseStatus->setCurrentIndex(0);
    // Goes with the guest side of the entry page; CurrentEntry and cmdSave_Click go by this flag
    // and not by the radio buttons.
    entryGuest_ = true;
    ui->SSTab1->setCurrentIndex(0);
}

void frmDM::ShowTab(int index) { ui->SSTab1->setCurrentIndex(index); }

namespace {

// A list box filled again: the entries first (all after `first`), then the entry it showed, when
// it is still there, else the first.
void RefillBox(QComboBox* box, const QStringList& first, const QStringList& entries)
{
    // The text is remembered because clear() drops the choice; the entry may come back at another
    // index after the refill.
    const QString shown = box->currentText();
    box->clear();
    // The entries go in before `first`, so cboChooseProperty gets "All" as its last item. Lists
    // that want "All" on top put it at the head of the entries instead.
    box->addItems(entries);
    box->addItems(first);
    // With two properties and "All" shown before, the text is found at index 2 and stays chosen. A
    // box that showed nothing, or an entry now gone, falls to index 0.
    const int at = shown.isEmpty() ? -1 : box->findText(shown);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

// The first field of each row (Null rows left out), trimmed; with `second`, "first - second".
QStringList Entries(Module_Common::Recordset& rs, bool second)
{
    // Reads the recordset forward to its end, so it can be used once for each read. FillProperties
    // and FillCodes keep the result in a variable because it fills more than one box.
    QStringList entries;
    for (; !rs.IsEOF(); rs.MoveNext())
        if (!rs.Value(0).isNull())
            entries << (second ? rs.Text(0).trimmed() + QStringLiteral(" - ") + rs.Text(1).trimmed()
                               : rs.Text(0).trimmed());
    return entries;
}

} // namespace

void frmDM::FillProperties(Module_Common::WindowReads& reads)
{
    const QStringList all{QStringLiteral("All")};
    reads.Read(DMLogStatements::PropertiesSql(), Module_Main::CaptionText(1406, QStringLiteral("the properties")),
               [this, &all](Module_Common::Recordset& rs) {
                   const QStringList entries = Entries(rs, true);
                   RefillBox(ui->cboProperty, {}, entries);
                   RefillBox(ui->cboProperty1, {}, entries);
                   RefillBox(ui->cboChooseProperty, all, entries); // "All" after the properties
               });
    // After a failed first read the box would have no item at all; "All" keeps it usable and,
    // being shown, is kept by RefillBox when a later read brings the properties.
    if (ui->cboChooseProperty->count() == 0)
        ui->cboChooseProperty->addItems(all);
}

void frmDM::FillCodes(Module_Common::WindowReads& reads)
{
    // Put in before the read, so "All" is the shown entry that RefillBox finds again at index 0,
    // and is there as well when the read fails.
    if (ui->cboChooseCaseGroup->count() == 0)
        ui->cboChooseCaseGroup->addItem(QStringLiteral("All"));
    reads.Read(DMLogStatements::CaseGroupsSql(), Module_Main::CaptionText(1424, QStringLiteral("the case groups")),
               [this](Module_Common::Recordset& rs) {
                   const QStringList entries = Entries(rs, false);
                   RefillBox(ui->cboCaseGroup, {}, entries);
                   RefillBox(ui->cboChooseCaseGroup, {}, QStringList{QStringLiteral("All")} + entries);
               });
}

void frmDM::FillFilters(Module_Common::WindowReads& reads)
{
    // The two boxes are filled by separate reads below, so each starts with "All" on its own and
    // one failed read leaves the other box complete.
    for (QComboBox* box : {ui->cboChooseCaseDept, ui->cboChooseCreatedBy})
        if (box->count() == 0)
            box->addItem(QStringLiteral("All"));
    reads.Read(DMLogStatements::CaseDepartmentsSql(), Module_Main::CaptionText(1425, QStringLiteral("the case departments")),
               [this](Module_Common::Recordset& rs) {
                   RefillBox(ui->cboChooseCaseDept, {}, QStringList{QStringLiteral("All")} + Entries(rs, true));
               });
    reads.Read(DMLogStatements::CreatorsSql(), Module_Main::CaptionText(1426, QStringLiteral("the creators")),
               [this](Module_Common::Recordset& rs) {
                   RefillBox(ui->cboChooseCreatedBy, {}, QStringList{QStringLiteral("All")} + Entries(rs, false));
               });
}

// Reads the three groups of lists and books each as read or left over in left_, which ListsRead
// goes back to before a search or a save.
void frmDM::FillLists()
{
    const QString kept = Module_Main::CaptionText(
        1427, QStringLiteral("The lists show the rows as last read; Search and Save read them again."));
    Module_Common::WindowReads reads(this, kept);
    // Each group of lists not read is left to the next Search or Save, which reads it, and only it,
    // again.
    using Fill = void (frmDM::*)(Module_Common::WindowReads&);
    const std::pair<const char*, Fill> groups[] = {
        {"properties", &frmDM::FillProperties}, {"codes", &frmDM::FillCodes}, {"filters", &frmDM::FillFilters}};
    for (const auto& [name, fill] : groups) {
        // All groups share one reads object, so a group's own failure shows as a growth of the
        // unread list: with one unread before and two after, this group failed, not an earlier
        // one.
        const qsizetype before = reads.Unread().size();
        (this->*fill)(reads);
        if (reads.Unread().size() == before) {
            left_.Succeeded(QLatin1String(name));
            continue;
        }
        // The retry makes its own WindowReads, as the one here ends with this method, and holds
        // `kept` as a copy for the same reason. Its result says whether the group may leave the
        // list of those still to read.
        left_.Failed(QLatin1String(name), [this, fill, kept](bool) {
            Module_Common::WindowReads again(this, kept);
            (this->*fill)(again);
            return !again.Failed();
        });
    }
}

// True once no group is left unread. cmdSearch_Click goes on at that point, while cmdSave_Click
// stops even then, since the choices were made from incomplete boxes.
bool frmDM::ListsRead() { return left_.ReadAgain(true); }

// ---- Create / Amend -----------------------------------------------------------------------

void frmDM::optLocation_Click(int index)
{
    // Called by the radio buttons and by LoadRow, so it sets the button itself. setChecked does
    // not send clicked, so this does not call the method again.
    if (index == 1) {
        ui->Frame1->hide();
        ui->Frame5->show();
        Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
        // The departments are read again at each switch to this side. The box is cleared inside
        // the callback, so a read that fails leaves the former list in place.
        reads.Read(DMLogStatements::DepartmentsSql(), Module_Main::CaptionText(1428, QStringLiteral("the departments")),
                   [this](Module_Common::Recordset& rs) {
                       ui->cboChooseDept->clear();
                       ui->cboChooseDept->addItems(Entries(rs, false));
                       // No department is preselected; the person chooses one, or LoadRow sets the
                       // stored one after this call.
                       ui->cboChooseDept->setCurrentIndex(-1);
                   });
        entryGuest_ = false;
        ui->optLocation_1->setChecked(true);
    } else {
        ui->Frame1->show();
        ui->Frame5->hide();
        entryGuest_ = true;
        ui->optLocation_0->setChecked(true);
    }
}

void frmDM::cboChooseDept_Click()
{
    // Emptied before the read as well: if it fails, the staff of the department chosen before must
    // not remain on offer for the new one.
    ui->cboRequest->clear();
    const QString dept = ui->cboChooseDept->currentText();
    const QString blockDesc = ui->cboChooseProperty->currentText().trimmed() == QLatin1String("*")
                                  ? QString()
                                  : DMLogStatements::BlockDescOf(ui->cboProperty1->currentText());
    Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
    reads.Read(DMLogStatements::RequestersSql(dept, blockDesc), Module_Main::CaptionText(1429, QStringLiteral("the requesters")),
               [this](Module_Common::Recordset& rs) {
                   ui->cboRequest->clear();
                   // Rows whose third field is Null are left out. The text is the third field, a
                   // space, then the second; the same text is what a save stores as the requester.
                   for (; !rs.IsEOF(); rs.MoveNext())
                       if (!rs.Value(2).isNull())
                           ui->cboRequest->addItem(rs.Text(2).trimmed() + QLatin1Char(' ') + rs.Text(1).trimmed());
                   // Adding items to an empty box can select the first one, so the choice is taken
                   // back; nobody is named as requester without being picked or typed.
                   ui->cboRequest->setCurrentIndex(-1);
               });
}

// Looks the typed room up and fills in its guest. A failed read and a room not found are told
// apart: the first says nothing about the room, the second asks for a correction, and both leave
// the other boxes as they are.
void frmDM::txtRoomNo_Enter()
{
    EditorWidgets::BusyCursor busy;
    Module_Common::ReadResult read = Module_Common::ReadRows(DMLogStatements::RoomSql(ui->txtRoomNo->text()));
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        // No verdict on the room: the number typed stays for another Enter.
        read.Tell(this, Module_Main::CaptionText(1430, QStringLiteral("The room's guest")),
                  Module_Main::CaptionText(1431, QStringLiteral("The room number stays in its box: press Enter in it to read again.")));
        ui->txtRoomNo->setFocus();
        return;
    }
    if (rs->IsEOF()) {
        // The number typed stays for the person to correct, as at job entry.
        Module_Common::ShowPlainBox(NewJobRules::RoomNotFoundText(ui->txtRoomNo->text().trimmed()), this);
        ui->txtRoomNo->setFocus();
        return;
    }
    ui->txtGuestName->setText(rs->Text(QStringLiteral("GuestName")).trimmed());
    const QDateTime in = ReadMoment(rs->Text(QStringLiteral("CheckInDate")));
    // A check-in date that cannot be read leaves the arrival box at the date it had.
    if (in.isValid())
        ui->DTCIDate->setDate(in.date());
    ui->txtLanguage->setText(rs->Text(QStringLiteral("Language")).trimmed());
    // The column is looked for first because the result may come without it; the departure box
    // then keeps its date, as it does for a Null.
    if (rs->FieldIndex(QStringLiteral("CheckOutDate")) >= 0 &&
        !rs->Value(QStringLiteral("CheckOutDate")).isNull()) {
        const QDateTime out = ReadMoment(rs->Text(QStringLiteral("CheckOutDate")));
        if (out.isValid())
            ui->DTCODate->setDate(out.date());
    }
}

void frmDM::Command3_Click()
{
    // The template window can call back after this one has gone, so both callbacks go through a
    // guarded pointer. The case group is read when the template window asks for it, not at the
    // click.
    QPointer<frmDM> self(this);
    MessagingWindows::OpenDMTemplate(
        this, [self] { return self ? self->ui->cboCaseGroup->currentText() : QString(); },
        [self](const QString& text) {
            if (self)
                self->ui->txtCaseDepartment->setText(text);
        });
}

void frmDM::Command2_Click()
{
    // One chooser at a time: a click while it is open brings it to the front. Closing destroys it,
    // so the next click relies on chooser_ having become null by then and builds a new one.
    if (!chooser_) {
        chooser_ = new frmChoosePicture(frmChoosePicture::Kind::Attachment, this);
        chooser_->setWindowFlag(Qt::Window, true);
        chooser_->setAttribute(Qt::WA_DeleteOnClose);
        connect(chooser_.data(), &frmChoosePicture::fileChosen, this, &frmDM::AddAttachment);
    }
    chooser_->show();
    chooser_->raise();
    chooser_->activateWindow();
}

// Takes a snapshot of the boxes for both sides of the page; entry.guest tells which half counts. A
// save checks and stores this one copy, so what was checked is what is written.
DMLogStatements::Entry frmDM::CurrentEntry() const
{
    DMLogStatements::Entry e;
    e.guest = entryGuest_;
    e.property = ui->cboProperty->currentText();
    e.room = ui->txtRoomNo->text();
    e.guestName = ui->txtGuestName->text();
    e.checkedIn = ui->txtCheckedIn->text();
    e.language = ui->txtLanguage->text();
    e.location = ui->txtLocation->text();
    e.arrival = ui->DTCIDate->date();
    e.departure = ui->DTCODate->date();
    e.property1 = ui->cboProperty1->currentText();
    e.department = ui->cboChooseDept->currentText();
    e.requester = ui->cboRequest->currentText();
    e.location1 = ui->txtLocation1->text();
    e.status = ui->cboStatus->currentText();
    e.caseGroup = ui->cboCaseGroup->currentText();
    e.caseDept = ui->txtCaseDepartment->text();
    e.incidentDate = ui->DTIncidentDate->date();
    // Rebuilt from hour, minute and second to drop the milliseconds that Clock::Now() may have put
    // into the box.
    e.incidentTime = QTime(ui->DTIncidentTime->time().hour(), ui->DTIncidentTime->time().minute(),
                           ui->DTIncidentTime->time().second());
    // Counts the rows listed, files still waiting for upload included, plus those the server holds
    // but could not list. With 2 rows and 3 unlisted the entry is stored with 5.
    e.attachments = ui->lstviewFile->topLevelItemCount() + unlisted_;
    e.incident = ui->txtIncident->toPlainText();
    e.finding = ui->txtFinding->toPlainText();
    return e;
}

// Looks up the id of an entry by its creation moment and user. False means the read failed and
// nothing is known; true with an empty id means it was read and no usable id was found. Callers
// must keep the two apart, or an entry could be added twice.
bool frmDM::StoredEntryId(const QDateTime& created, const QString& user, QString& id)
{
    id.clear();
    Module_Common::ReadResult read = Module_Common::ReadRows(DMLogStatements::NewEntryIdSql(created, user));
    Module_Common::Recordset* rs = read.Rows();
    if (!rs) {
        read.Tell(this, Module_Main::CaptionText(1432, QStringLiteral("The entry saved before")),
                  Module_Main::CaptionText(1433, QStringLiteral("Nothing was saved now: press Save again; the entry is not added twice.")));
        return false;
    }
    if (!rs->IsEOF()) {
        bool number = false;
        const qint64 n = rs->Text(0).trimmed().toLongLong(&number);
        // An id that is not a number or not above zero is treated as not found.
        if (number && n > 0)
            id = QString::number(n);
    }
    return true;
}

// Checks the choices and texts, inserts or updates the entry, then starts the upload. True means
// the entry is stored, though its files may still be on their way; their outcome comes through the
// callback at the end. False means this call ended before that point, with the reason shown unless
// a transfer was running.
bool frmDM::cmdSave_Click()
{
    if (transferRunning_)
        return false;
    // Only the boxes of the side in use are checked for a choice out of their list. The requester
    // is not among them, as a name typed there is stored as it is.
    const QList<QComboBox*> chosen =
        entryGuest_ ? QList<QComboBox*>{ui->cboProperty, ui->cboStatus, ui->cboCaseGroup}
                    : QList<QComboBox*>{ui->cboProperty1, ui->cboChooseDept, ui->cboStatus, ui->cboCaseGroup};
    // Lists not read when the window opened are read first; a choice the boxes could not offer
    // is then the person's to make before anything is stored.
    if (left_.Any()) {
        if (ListsRead())
            Module_Common::ShowPlainBox(
                Module_Main::CaptionText(1436, QStringLiteral("The lists are read now. Nothing was saved: check the "
                                                              "property, status and case group, then press Save.")),
                this);
        return false;
    }
    if (ListBoxes::RefuseUnmatched(this, chosen))
        return false;
    EditorWidgets::BusyCursor busy;
    const QString label = QStringLiteral("frmDM - Save : ");
    const DMLogStatements::Entry entry = CurrentEntry();
    // A text the statement cannot carry as typed is refused, never altered.
    const QString refusal = DMLogStatements::Unstorable(
        {{entry.guest ? QStringLiteral("Room No") : QStringLiteral("Location"),
          entry.guest ? entry.room : entry.location1},
         {entry.guest ? QStringLiteral("Guest Name") : QStringLiteral("Requested By"),
          entry.guest ? entry.guestName : entry.requester},
         {QStringLiteral("Checked In"), entry.checkedIn},
         {QStringLiteral("Language"), entry.language},
         {entry.guest ? QStringLiteral("Location") : QStringLiteral("Dept"),
          entry.guest ? entry.location : entry.department},
         {QStringLiteral("Property"), entry.guest ? entry.property : entry.property1},
         {QStringLiteral("Status"), entry.status},
         {QStringLiteral("Case Group"), entry.caseGroup},
         {QStringLiteral("Case Department"), entry.caseDept},
         {QStringLiteral("Incident Details"), entry.incident},
         {QStringLiteral("Finding And Investigation"), entry.finding}},
        Module_Main::CaptionText(1817, QStringLiteral("saved")));
    if (!refusal.isEmpty()) {
        ReportFailure(label, Module_Common::ErrNo::InvalidArgument, refusal, true);
        return false;
    }
    // One moment serves for the insert and for finding the entry afterwards. A second call of
    // Clock::Now() could differ, and StoredEntryId would then miss the row.
    const QDateTime now = Clock::Now();
    const QString user = Globals::User.UserID;
    QString logId = ui->lblLogID->text().trimmed();
    QString err;
    // An entry saved before whose id could not be read: found now, it is updated, not added twice.
    if (logId.isEmpty() && unreadSave_.isValid()) {
        // A failed look-up stops the save. Going on without an answer would insert the entry a
        // second time if the first insert is there.
        if (!StoredEntryId(unreadSave_, user, logId))
            return false;
        // Once found, the id goes into the label, so this save and later ones take the update
        // path. Not found, the id stays empty and the entry is inserted below.
        if (!logId.isEmpty())
            ui->lblLogID->setText(logId);
    }
    const bool isNew = logId.isEmpty();
    if (isNew) {
        // The insert is written for the database this station works on, as it has to store the row
        // and hand back its new id in one go.
        const SqlDialect::Target target =
            Globals::Workstation.SQLServer ? Module_Common::MainDialect() : SqlDialect::Target::SQLite;
        Module_Common::Recordset rs;
        // Off the window's thread: a wait for another station's save leaves the window answering.
        const bool ran =
            Module_Common::ExecWriteReading(DMLogStatements::InsertSql(entry, now, user, target), rs, err);
        // A statement can succeed and still return no row; that case is not a failed save and goes
        // to the look-up by moment and user below.
        const bool row = ran && rs.IsOpen() && rs.RecordCount() > 0;
        if (row)
            rs.MoveFirst();
        if (!ran) {
            ReportFailure(label, Module_Common::ErrNo::Database, err, false);
            Module_Common::ShowErrorBox(Module_Main::CaptionText(1819, QStringLiteral("The entry was not saved: %1")).arg(err), this);
            return false;
        }
        // Text that is no number leaves the flag false, so it is not taken for an id; 0 and
        // negative numbers are refused in the same way.
        bool number = false;
        const qint64 id = row ? rs.Text(0).trimmed().toLongLong(&number) : 0;
        rs.Close();
        // The insert gave no id back: the entry is looked for by its moment and user (not found,
        // or not read, the next Save looks for it again).
        if (row && number && id > 0)
            logId = QString::number(id);
        else if (!StoredEntryId(now, user, logId))
            logId.clear();
        if (logId.isEmpty()) {
            // Stored, but its number is unknown: the files stay listed for the operator, and the
            // next Save looks for the entry again before it adds one.
            unreadSave_ = now;
            ReportFailure(label, Module_Common::ErrNo::Database,
                          Module_Main::CaptionText(1820, QStringLiteral("The entry was saved but its log ID could not be "
                                                                        "read; the attachments were not uploaded and stay "
                                                                        "listed. Save again: the entry is not added twice.")),
                          true);
            return false;
        }
        // The id is known, so no later save has to look for this entry.
        unreadSave_ = QDateTime();
    } else {
        // Stored only over the entry as it was opened: another station's amendment or attachment
        // since is never written over.
        if (shownEntry_.sql.isEmpty()) {
            // The seen rows are empty when the entry was found again by its moment, or when the
            // reading after an earlier save failed. They are read now, because the check below
            // needs something to compare with.
            Module_Common::ReadResult read =
                Module_Common::ReadRowsSeen(DMLogStatements::EntryRowSql(logId), QStringLiteral("tbDMLog"), shownEntry_);
            if (read.Failed()) {
                read.Tell(this, QStringLiteral("DM Log ID :") + logId, Module_Common::NothingSavedText());
                return false;
            }
        }
        bool changed = false;
        // The update goes through only if the stored row still equals shownEntry_. On success the
        // row is read again further down; without that, this station's own change would look like
        // another's at the next save.
        if (!Module_Common::SaveUnlessChanged(this, label, {shownEntry_},
                                              {DMLogStatements::UpdateSql(entry, logId, now, user)},
                                              QStringLiteral("DM Log ID :") + logId, &changed, {1})) {
            // When another station's change stopped the save, the last search is run again so that
            // the list shows the present state. The boxes keep what was typed.
            if (changed && !lastListSql_.isEmpty())
                ReloadList(lastListSql_);
            return false;
        }
    }
    // The entry as this station stored it: what its next Save (after a failed upload) checks.
    {
        // What the next Save checks; unread, that Save reads it first.
        Module_Common::ReadResult read =
            Module_Common::ReadRowsSeen(DMLogStatements::EntryRowSql(logId), QStringLiteral("tbDMLog"), shownEntry_);
        if (read.Failed()) {
            // Cleared, not kept: the old rows no longer match what was just stored, and an empty
            // sql makes the next save read them first.
            shownEntry_ = {};
            read.Tell(this, QStringLiteral("DM Log ID :") + logId,
                      QStringLiteral("The entry was saved; its next Save reads it again first."));
        }
    }
    lastSavedId_ = logId.toLongLong();
    // Taken before the upload, because each uploaded row then changes from a local path to its
    // server name and leaves this list.
    const QStringList waiting = LocalAttachments();
    // The save ends once its files are on the server (at once when there are none).
    UploadNewFile(logId, [this, logId, isNew, waiting](bool uploaded) {
        if (!uploaded) {
            // The entry is stored: it stays loaded with its id and the files not uploaded, so the
            // next save updates this entry and uploads only those.
            ui->lblLogID->setText(logId);
            // What is still local now was not uploaded. With a, b and c waiting and only b and c
            // left, the message names a as uploaded and the other two as missing.
            const QStringList left = LocalAttachments();
            QStringList done;
            QStringList notUploaded;
            for (const QString& path : waiting)
                (left.contains(path) ? notUploaded : done) << FtpUpload::RemoteName(path);
            QString text = Module_Main::CaptionText(1821, QStringLiteral("DM Log ID :%1 saved, but these attachments "
                                                                         "were not uploaded: %2"))
                               .arg(logId, notUploaded.join(QStringLiteral(", ")));
            if (!done.isEmpty())
                text += QLatin1Char(' ') +
                        Module_Main::CaptionText(1822, QStringLiteral("(uploaded: %1)")).arg(done.join(QStringLiteral(", ")));
            Module_Common::ShowErrorBox(
                text + Module_Main::CaptionText(1823, QStringLiteral(". Save again to upload them.")), this);
            return;
        }
        const QString downloads = !downloadFolder_.isEmpty() ? downloadFolder_
                                  : sessionFolder_           ? sessionFolder_->path()
                                                             : QString();
        // After an amendment the copies fetched for viewing are removed from the download folder,
        // hidden ones included. Subfolders stay, and the folder itself remains for the next
        // download.
        if (!isNew && !downloads.isEmpty()) {
            QDir folder(downloads);
            for (const QString& f : folder.entryList(QDir::Files | QDir::Hidden))
                folder.remove(f);
        }
        // Emptied before the message box is shown, so no row of the finished entry remains while
        // the box is open.
        ui->lstviewFile->clear();
        Module_Common::ShowInfoBox(QStringLiteral("DM Log ID :") + logId +
                                       (isNew ? QStringLiteral(" Created.") : QStringLiteral(" Updated.")),
                                   this);
        // Works here because transferRunning_ is already false when an answer is delivered; during
        // a transfer it would return without doing anything.
        cmdCancel_Click();
    });
    return true;
}

// Empties the entry page for a new entry and forgets what was known of the one shown. The ending
// of a successful save uses it as well as the button.
void frmDM::cmdCancel_Click()
{
    if (transferRunning_)
        return; // the entry shown waits for its transfer
    unreadSave_ = QDateTime(); // a new entry from here on
    unlisted_ = 0;
    for (QLineEdit* box : {ui->txtRoomNo, ui->txtGuestName, ui->txtCheckedIn, ui->txtLanguage,
                           ui->txtLocation, ui->txtCaseDepartment, ui->txtAttachment})
        box->clear();
    ui->txtIncident->clear();
    ui->txtFinding->clear();
    const QDateTime now = Clock::Now();
    ui->DTCIDate->setDate(now.date());
    ui->DTCODate->setDate(now.date());
    ui->DTIncidentDate->setDate(now.date());
    ui->DTIncidentTime->setTime(now.time());
    ui->lstviewFile->clear();
    // The blank label is what makes the next save an insert; together with the cleared shownEntry_
    // below it cuts the tie to the former entry.
    ui->lblLogID->clear();
    clickedAttachment_.clear();
    // Taken after the boxes are emptied, so the blank page counts as unchanged and a close does
    // not ask.
    shownTexts_ = EntryTexts();
    shownEntry_ = Module_Common::RowsSeen{};
}

// Prints by the log ID alone, so the report is made from the stored entry; changes in the boxes
// not yet saved are not passed along.
void frmDM::cmdPrint_Click()
{
    Reports::PrintRequest request;
    request.PrintReportName = QStringLiteral("DMLogByID");
    request.PrintLogID = ui->lblLogID->text();
    Reports::ShowPrintOut(request);
}

// ---- Enquiry ------------------------------------------------------------------------------

void frmDM::cmdSearch_Click()
{
    // Lists that failed to load are read again first, and the search goes on in the same click
    // when that succeeds.
    if (!ListsRead())
        return;
    if (ListBoxes::RefuseUnmatched(this, {ui->cboChooseStatus, ui->cboChooseCreatedBy, ui->cboChooseCaseGroup,
                                          ui->cboChooseCaseDept, ui->cboChooseProperty}))
        return;
    // Cleared here and set again only after the search was built, so a refused search does not
    // leave the former selection for the results report.
    printSelection_.clear();
    DMLogStatements::Criteria c;
    c.room = ui->txtChooseRoom->text();
    c.excludeDates = ui->chkExcludeDate->isChecked();
    c.start = ui->DTStartDate->date();
    c.end = ui->DTEndDate->date();
    c.status = ui->cboChooseStatus->currentText();
    c.guestName = ui->txtChooseGuestName->text();
    c.incidentDetail = ui->txtChooseIncidentDetail->text();
    c.createdBy = ui->cboChooseCreatedBy->currentText();
    c.caseGroup = ui->cboChooseCaseGroup->currentText();
    c.caseDept = ui->cboChooseCaseDept->currentText();
    c.property = ui->cboChooseProperty->currentText();
    const QString refusal =
        DMLogStatements::Unstorable({{QStringLiteral("Room /Location"), c.room},
                                     {QStringLiteral("Guest Name"), c.guestName},
                                     {QStringLiteral("Incident Detail"), c.incidentDetail},
                                     {QStringLiteral("Property"), c.property},
                                     {QStringLiteral("Status"), c.status},
                                     {QStringLiteral("Created By"), c.createdBy},
                                     {QStringLiteral("Case Group"), c.caseGroup},
                                     {QStringLiteral("Case Department"), c.caseDept}},
                                    Module_Main::CaptionText(1818, QStringLiteral("searched for")));
    if (!refusal.isEmpty()) {
        // The old rows belong to other criteria, so they are taken away when the new ones are
        // refused.
        ui->ListView1->clear();
        ReportFailure(QStringLiteral("frmDM - Search : "), Module_Common::ErrNo::InvalidArgument, refusal,
                      true);
        return;
    }
    // One set of criteria gives two forms: a condition for the list's query and a formula for the
    // report. Taking both from the same object keeps the printed results to the search shown.
    const DMLogStatements::Search s = DMLogStatements::BuildSearch(c);
    ReloadDMLog(s.where);
    printSelection_ = s.formula;
}

// Remembers the statement so that a save stopped by another station's change can run the same list
// again, whatever the criteria boxes say by then.
void frmDM::ReloadDMLog(const QString& where)
{
    lastListSql_ = DMLogStatements::ListSql(where);
    ReloadList(lastListSql_);
}

// The list is refilled inside the read's callback, so a failed read leaves the rows shown before.
// The statement is handed on with them.
void frmDM::ReloadList(const QString& sql)
{
    Module_Common::WindowReads reads(this, Module_Common::ListKeptText());
    reads.Read(sql, Module_Main::CaptionText(1434, QStringLiteral("the log entries")), [this, sql](Module_Common::Recordset& rs) {
        Module_Common::RefillListView(ui->ListView1, &rs, sql);
    });
}

// The selection is that of the last search, while the two dates are taken from their boxes at the
// moment of printing.
void frmDM::cmdPrintResults_Click()
{
    Reports::PrintRequest request;
    request.PrintReportName = QStringLiteral("DMLogByResults");
    request.PrintSelection = printSelection_;
    request.StartDate = ui->DTStartDate->date();
    request.EndDate = ui->DTEndDate->date();
    Reports::ShowPrintOut(request);
}

// Loads the entry of a list row in one of three ways: from the database when it can be read, not
// at all when it has been deleted, or from the list row when the read fails. The file listing
// follows on its own thread and sets the attachment count once more.
void frmDM::LoadRow(QTreeWidgetItem* row)
{
    if (transferRunning_)
        return; // the entry shown waits for its transfer
    if (!row) {
        Module_Common::ReportError(this, QStringLiteral("ListView1_DblClick : "), false, 91,
                                   QStringLiteral("No entry selected"));
        return;
    }
    const QString logId = row->text(1).trimmed();
    // The entry as stored now, not as the list was made: another station may have amended it or
    // attached files since. What the boxes are filled from is what a Save checks.
    Module_Common::RowsSeen entry{DMLogStatements::EntryRowSql(logId), {}, QStringLiteral("tbDMLog")};
    QStringList fields; // the list's columns from 1 on
    Module_Common::ReadResult read = Module_Common::ReadRows(entry.sql);
    Module_Common::Recordset* rs = read.Rows();
    if (rs && !rs->IsEOF()) {
        // Field f of the record stands for list column f + 1, so text(5) takes fields[4]. The
        // query's fields and the list's columns must keep the same order.
        for (int f = 0; f < rs->FieldCount(); ++f)
            fields << rs->Text(f).trimmed();
        // These rows become shownEntry_ and are what a save compares with the database, so they
        // come from the same read as the boxes.
        entry.rows = Module_Common::RowsOf(*rs);
    } else if (rs) {
        Module_Common::ShowErrorBox(Module_Main::CaptionText(1824, QStringLiteral("DM Log ID :%1 no longer exists: it was "
                                                                                  "deleted at another station since the "
                                                                                  "list was made. Search again."))
                                        .arg(logId),
                                    this);
        return;
    } else {
        // Not readable now: the list's row, as the list shows it (a Save checks the entry as
        // stored against it), and the person is told.
        read.Tell(this, QStringLiteral("DM Log ID :") + logId,
                  Module_Main::CaptionText(1435, QStringLiteral("The boxes show the entry as the list shows it; a Save "
                                                                "stores nothing over a change made since.")));
        // Both the values and the rows to compare with come from the list here. An entry amended
        // since the list was made then differs at the save, which stops it.
        entry = Module_Common::RowAsListed(row, entry.sql, entry.table);
        for (int c = 1; c < row->columnCount(); ++c)
            fields << row->text(c);
    }
    // A list column's text (column 0 is the list's row number).
    const auto text = [&fields](int column) { return fields.value(column - 1); };
    ui->SSTab1->setCurrentIndex(0);
    ui->lblLogID->setText(logId);
    ui->lstviewFile->clear();
    clickedAttachment_.clear();
    unlisted_ = 0;
    bool ok = false;
    // A flag that cannot be read counts as not guest. text() gives an empty string for a column
    // beyond the fields, so a short row ends here too and does not fail.
    const bool guest = Module_Common::ToBoolean(text(23), &ok) && ok;
    if (guest) {
        // The side is switched before its boxes are filled. On the other side the same call reads
        // the departments again and drops the choice, so the stored one has to be set after it.
        optLocation_Click(0);
        SetComboText(ui->cboProperty, text(2));
        ui->txtRoomNo->setText(text(5));
        ui->txtGuestName->setText(text(6));
        ui->txtCheckedIn->setText(text(7));
        ui->txtLanguage->setText(text(8));
        ui->txtLocation->setText(text(9));
        const QDateTime arrival = ReadMoment(text(10));
        const QDateTime departure = ReadMoment(text(11));
        if (arrival.isValid())
            ui->DTCIDate->setDate(arrival.date());
        if (departure.isValid())
            ui->DTCODate->setDate(departure.date());
    } else {
        optLocation_Click(1);
        SetComboText(ui->cboProperty1, text(2));
        ui->txtLocation1->setText(text(5));
        // The staff list may belong to another department or be empty, so a stored requester who
        // is not in it is put in as typed text.
        SetComboText(ui->cboRequest, text(6));
        SetComboText(ui->cboChooseDept, text(9));
    }
    SetComboText(ui->cboStatus, text(12));
    SetComboText(ui->cboCaseGroup, text(13));
    ui->txtCaseDepartment->setText(text(14));
    const QDateTime incident = ReadMoment(text(15));
    if (incident.isValid()) {
        ui->DTIncidentDate->setDate(incident.date());
        ui->DTIncidentTime->setTime(incident.time());
    }
    // The stored count until the listing has answered.
    const int stored = Module_Common::ToLong(text(16));
    ui->txtAttachment->setText(QString::number(stored));
    ui->txtIncident->setPlainText(text(17));
    ui->txtFinding->setPlainText(text(18));
    // The loaded texts are the new baseline for unsaved work. It is taken before the listing
    // starts, as the file rows are judged by their local flag and not by these texts.
    shownTexts_ = EntryTexts();
    shownEntry_ = entry;
    // Listed whatever the count says: a file may have reached the server after the count was read.
    GetAllFiles(logId, [this, logId, stored](bool listed) {
        // A failed listing may still have brought some names. With 5 stored and 2 listed, 3 stay
        // counted as unlisted and the count remains 5; if more are listed than stored, qMax keeps
        // the number from going below zero.
        if (!listed && stored > 0) {
            // The files are still on the server: a Save keeps them counted, and the person is told.
            unlisted_ = qMax(0, stored - ui->lstviewFile->topLevelItemCount());
            Module_Common::ShowErrorBox(
                Module_Main::CaptionText(1825, QStringLiteral("The attachments of DM Log ID :%1 could not be listed: %2."))
                        .arg(logId, lastListingError_) +
                    QLatin1Char('\n') +
                    Module_Main::CaptionText(1826, QStringLiteral("The entry keeps its %1 stored attachments; a Save "
                                                                  "keeps that count. Open the entry again once the file "
                                                                  "service answers to see them."))
                        .arg(stored),
                this);
        }
        // After a complete listing unlisted_ is 0, so the number of files found replaces the
        // stored count.
        UpdateAttachmentCount();
    });
}

// The typed texts, trimmed, in a fixed order, since two such lists are compared position by
// position. Spaces added at either end do not count as a change; choices and dates are not part of
// it.
QStringList frmDM::EntryTexts() const
{
    QStringList texts;
    for (const QLineEdit* box : {ui->txtRoomNo, ui->txtGuestName, ui->txtCheckedIn, ui->txtLanguage, ui->txtLocation,
                                 ui->txtLocation1, ui->txtCaseDepartment})
        texts << box->text().trimmed();
    for (const QPlainTextEdit* box : {ui->txtIncident, ui->txtFinding})
        texts << box->toPlainText().trimmed();
    return texts;
}

// ---- Attachments --------------------------------------------------------------------------

void frmDM::AddAttachment(const QString& localPath)
{
    // The row belongs to the tree from its construction on. It holds the full local path until an
    // upload replaces it with the server's name.
    auto* item = new QTreeWidgetItem(ui->lstviewFile, {localPath});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The tick marks a file for deletion by Command4_Click; it has no part in uploading. Setting a
    // state is also what makes the box appear.
    item->setCheckState(0, Qt::Unchecked);
    item->setData(0, LocalRole, true);
    UpdateAttachmentCount();
}

QStringList frmDM::Attachments() const
{
    QStringList out;
    for (int i = 0; i < ui->lstviewFile->topLevelItemCount(); ++i)
        out << ui->lstviewFile->topLevelItem(i)->text(0);
    return out;
}

QStringList frmDM::LocalAttachments() const
{
    QStringList out;
    for (int i = 0; i < ui->lstviewFile->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ui->lstviewFile->topLevelItem(i);
        if (item->data(0, LocalRole).toBool())
            out << item->text(0);
    }
    return out;
}

// Follows the same sum as CurrentEntry, so the number shown is the one a save would store.
void frmDM::UpdateAttachmentCount()
{
    ui->txtAttachment->setText(QString::number(ui->lstviewFile->topLevelItemCount() + unlisted_));
}

// Only asks for the stop. The window stays in its transfer state until the thread has ended and
// TransferAnswered has run.
void frmDM::CancelTransfer()
{
    if (transfer_)
        transfer_->cancel = true;
}

void frmDM::ShowTransferProgress()
{
    if (!transfer_)
        return;
    // done is read before total, the reverse of the order in which the thread writes them, so a
    // report seen here has its total already in place.
    const qint64 done = transfer_->done;
    const qint64 total = transfer_->total;
    if (done < 0)
        return;
    if (total > 0) {
        ui->prgTransfer->setRange(0, 1000);
        // The bar counts in thousandths, which keeps sizes beyond an int out of it: 512 of 2048
        // bytes gives 250. qMin holds it at 1000 if more arrives than was announced.
        ui->prgTransfer->setValue(int(qMin<qint64>(1000, done * 1000 / total)));
    } else {
        ui->prgTransfer->setRange(0, 0);
    }
}

// Starts the work on a thread of its own and returns at once. False means another transfer is
// running and neither function will be called. `work` must not touch the window; `then` runs on
// the window's thread and may. `stores` tells whether the work changes the server, which decides
// what a close does to it.
bool frmDM::Transfer(const QString& what, bool stores, TransferWork work, TransferThen then)
{
    if (transferRunning_)
        return false;
    transferRunning_ = true;
    transferStores_ = stores;
    closeAfterTransfer_ = false;
    // Both pages are locked so that the entry and its rows stay those the transfer was started
    // for; TransferAnswered unlocks them.
    ui->SSTab1->setEnabled(false);
    ui->lblTransfer->setText(what);
    ui->prgTransfer->setRange(0, 0);
    ui->prgTransfer->setValue(0);
    for (QWidget* w : {static_cast<QWidget*>(ui->lblTransfer), static_cast<QWidget*>(ui->prgTransfer),
                       static_cast<QWidget*>(ui->cmdCancelTransfer)})
        w->show();
    // Shared by the window and the thread, so neither has to outlive the other.
    auto job = std::make_shared<TransferJob>();
    transfer_ = job;
    transferThen_ = std::move(then);
    // Its answer is that of the input that started it.
    transferOrigin_ = Module_Common::HeldInput::Origin();
    // The thread touches nothing of the window: it reports into the job, which the window reads.
    transferThread_ = QThread::create([job, work = std::move(work)] {
        job->outcome = work([job](qint64 done, qint64 total) {
            if (done >= 0) {
                // total is written before done, as done is what tells the window that there is
                // something to show. A negative done is a mere question whether to go on and
                // leaves the progress as it was.
                job->total = total;
                job->done = done;
            }
            return !job->cancel;
        });
    });
    transferThread_->setObjectName(QStringLiteral("DMLogTransfer"));
    // Queued, so the answer is handled in the window's own event loop and not on the ending
    // thread.
    connect(transferThread_, &QThread::finished, this, &frmDM::TransferAnswered, Qt::QueuedConnection);
    if (!transferTicker_) {
        // Made at the first transfer and kept for later ones. It looks at the job 20 times a
        // second, so the thread never has to call into the window.
        transferTicker_ = new QTimer(this);
        transferTicker_->setInterval(50);
        connect(transferTicker_, &QTimer::timeout, this, &frmDM::ShowTransferProgress);
    }
    transferTicker_->start();
    transferThread_->start();
    return true;
}

// Ends a transfer: first the window's state is put back, then the answer is delivered. That order
// lets the answer start the next transfer, show boxes, or clear the entry.
void frmDM::TransferAnswered()
{
    if (!transferThread_ || !transferThread_->isFinished())
        return;
    // The work has returned its outcome; its thread's last steps are not waited for here.
    Module_Common::DeleteWhenEnded(std::exchange(transferThread_, nullptr));
    // The members are emptied before the answer runs, since a transfer started from it fills them
    // again. The local copies keep the outcome and the callback alive meanwhile.
    const std::shared_ptr<TransferJob> job = std::exchange(transfer_, nullptr);
    const TransferThen then = std::exchange(transferThen_, nullptr);
    transferTicker_->stop();
    for (QWidget* w : {static_cast<QWidget*>(ui->lblTransfer), static_cast<QWidget*>(ui->prgTransfer),
                       static_cast<QWidget*>(ui->cmdCancelTransfer)})
        w->hide();
    ui->SSTab1->setEnabled(true);
    transferRunning_ = false;
    const bool closing = std::exchange(closeAfterTransfer_, false);
    // A listing or a download the close cancelled has nothing left to show.
    const QPointer<frmDM> self(this);
    if (then && (!closing || transferStores_))
        Module_Common::HeldInput::AsOf(transferOrigin_, [&] { then(job->outcome); });
    // The window may have gone while the answer showed its boxes, hence self. close() goes through
    // the usual question again, so files that failed to upload are not dropped unasked. If the
    // answer began another transfer, the window stays.
    if (closing && self && !transferRunning_)
        close();
}

void frmDM::closeEvent(QCloseEvent* event)
{
    // Closed during a transfer: the window stays until the answer, and closes then. What only
    // reads is cancelled for it; an upload or a delete ends and tells its outcome first.
    if (transferRunning_) {
        // Remembered until TransferAnswered. A new transfer sets it back to false, so a close
        // asked for during one does not carry over to the next.
        closeAfterTransfer_ = true;
        if (!transferStores_)
            CancelTransfer();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Uploads the rows still marked local under the given log ID. With none there is no transfer, and
// `then` runs with true before this returns; otherwise it runs later. False means nothing was
// started and `then` is not called.
bool frmDM::UploadNewFile(const QString& logId, std::function<void(bool ok)> then)
{
    QStringList local;
    for (int i = 0; i < ui->lstviewFile->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ui->lstviewFile->topLevelItem(i);
        if (item->data(0, LocalRole).toBool())
            local << item->text(0);
    }
    if (transferRunning_)
        return false;
    if (local.isEmpty()) {
        if (then)
            then(true);
        return true;
    }
    // Read on the window's thread and copied into the work, so a later change of the settings does
    // not reach a transfer under way.
    const FtpUpload::Settings settings = DMLogFtp::CurrentSettings();
    return Transfer(
        QStringLiteral("Uploading ..."), true,
        [settings, logId, local](const DMLogFtp::Progress& progress) {
            return DMLogFtp::Upload(settings, logId, local, progress);
        },
        [this, then = std::move(then)](const DMLogFtp::Outcome& outcome) {
            for (const QString& path : outcome.done)
                Module_Common::WriteLog(QLatin1Char('"') + path + QStringLiteral("\" \"") +
                                        FtpUpload::RemoteName(path) + QLatin1Char('"'));
            // Reported without a box, because the caller's `then` tells the person which files are
            // missing.
            if (!outcome.ok)
                ReportFailure(QStringLiteral("UploadNewFile : "), outcome.errorNumber, outcome.error, false);
            // What reached the server is listed as the server's from now on.
            for (int i = 0; i < ui->lstviewFile->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = ui->lstviewFile->topLevelItem(i);
                // Judged file by file and not by outcome.ok: after a partly failed upload the
                // files that arrived become server rows, and the next save sends only the rest.
                if (item->data(0, LocalRole).toBool() && outcome.done.contains(item->text(0))) {
                    item->setText(0, FtpUpload::RemoteName(item->text(0)));
                    item->setData(0, LocalRole, false);
                }
            }
            if (then)
                then(outcome.ok);
        });
}

// Replaces the rows by the names the server holds for the log ID. Like other work that only reads,
// it is cancelled by a close, and `then` is not called in that case.
bool frmDM::GetAllFiles(const QString& logId, std::function<void(bool ok)> then)
{
    const FtpUpload::Settings settings = DMLogFtp::CurrentSettings();
    return Transfer(
        QStringLiteral("Listing ..."), false,
        [settings, logId](const DMLogFtp::Progress& progress) { return DMLogFtp::List(settings, logId, progress); },
        [this, then = std::move(then)](const DMLogFtp::Outcome& outcome) {
            // Kept for the message LoadRow shows, as `then` is told only whether the listing
            // worked.
            lastListingError_ = outcome.ok ? QString() : outcome.error;
            if (!outcome.ok)
                ReportFailure(QStringLiteral("GetAllFiles : "), outcome.errorNumber, outcome.error, false);
            // Cleared in the answer and not at the start, and for a failed listing too, so the
            // rows are exactly the names this outcome brought.
            ui->lstviewFile->clear();
            for (const QString& name : outcome.names) {
                auto* item = new QTreeWidgetItem(ui->lstviewFile, {name});
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(0, Qt::Unchecked);
                item->setData(0, LocalRole, false);
            }
            for (const QString& name : outcome.refused)
                Module_Common::ReportError(this, QStringLiteral("GetAllFiles : "), false, 52,
                                           QStringLiteral("Bad file name refused: ") + name);
            if (then)
                then(outcome.ok);
        });
}

// Gives the folder for downloaded copies: the one set for the window, else a temporary one made at
// first need and used until the window goes. An empty string means none could be made, which the
// caller has to check.
QString frmDM::DownloadFolder()
{
    if (!downloadFolder_.isEmpty())
        return downloadFolder_;
    if (!sessionFolder_) {
        // Made afresh under a name no one can take beforehand, with rights for its owner alone.
        auto folder =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/olvarin-attachments-XXXXXX"));
        if (!folder->isValid())
            return QString();
        QFile::setPermissions(folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Handed over only after it proved valid, so a failed attempt is not remembered and the
        // next download tries again. QTemporaryDir deletes the folder with its files when it is
        // destroyed.
        sessionFolder_ = std::move(folder);
    }
    return sessionFolder_->path();
}

// Fetches one attachment and answers with its local path, or with an empty path and the reason.
// False means a transfer was running and `then` is not called. A bad name or a missing folder is
// answered before this returns, so callers must not count on a later answer.
bool frmDM::DownloadAttachment(const QString& logId, const QString& name, Downloaded then)
{
    const QString label = QStringLiteral("DownloadAttachment : ");
    const auto fail = [this, label](const Downloaded& told, qint32 number, const QString& text) {
        ReportFailure(label, number, text, false);
        if (told)
            told(QString(), text);
    };
    if (transferRunning_)
        return false;
    // The name comes from the server's listing and becomes part of a local path, so it is checked
    // before anything is fetched.
    if (!DMLogFtp::IsSafeName(name)) {
        fail(then, 52, Module_Main::CaptionText(1827, QStringLiteral("Bad file name: %1")).arg(name));
        return true;
    }
    const QString folder = DownloadFolder();
    if (folder.isEmpty()) {
        fail(then, 76,
             Module_Main::CaptionText(1828, QStringLiteral("No download folder could be made under %1")).arg(QDir::tempPath()));
        return true;
    }
    const FtpUpload::Settings settings = DMLogFtp::CurrentSettings();
    return Transfer(
        QStringLiteral("Downloading ..."), false,
        [settings, logId, name, folder](const DMLogFtp::Progress& progress) {
            // Without the execute permission the copy is judged by its suffix when OpenAttachment
            // asks RunsAsProgram; with it, a harmless type would be refused.
            DMLogFtp::Outcome outcome = DMLogFtp::Download(settings, logId, name, folder, progress);
            // Whatever the server held, the copy is data: never marked as a program.
            if (outcome.ok)
                QFile::setPermissions(outcome.localPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return outcome;
        },
        [fail, then = std::move(then)](const DMLogFtp::Outcome& outcome) {
            if (!outcome.ok)
                fail(then, outcome.errorNumber, outcome.error);
            else if (then)
                then(outcome.localPath, QString());
        });
}

// Opens a local row straight from its path; a server row is downloaded first and opened from the
// copy. Both end in the same `open`, so the test for programs covers both.
void frmDM::OpenAttachment(QTreeWidgetItem* item)
{
    if (!item || transferRunning_)
        return;
    const QString label = QStringLiteral("lstviewFile_DblClick : ");
    // Opened by its type through the desktop, never run.
    const auto open = [this, label](const QString& path) {
        if (RunsAsProgram(path)) {
            ReportFailure(label, 70,
                          Module_Main::CaptionText(1831, QStringLiteral("This file type is not opened: %1"))
                              .arg(QFileInfo(path).fileName()),
                          true);
            return;
        }
        if (!FileOpener()(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
            ReportFailure(label, 53,
                          Module_Main::CaptionText(1832, QStringLiteral("No program of this computer opened the attachment "
                                                                        "%1. The file is kept at %2: open it from there, or "
                                                                        "install a program for this kind of file."))
                              .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(path)),
                          true);
    };
    const QString logId = ui->lblLogID->text().trimmed();
    // Without a log ID the entry has nothing on the server yet, so the row's text is taken as a
    // path.
    if (logId.isEmpty() || item->data(0, LocalRole).toBool()) {
        open(item->text(0));
        return;
    }
    // Copied out of the row, because the answer comes later and must not depend on the item still
    // being there.
    QString name = item->text(0);
    name.remove(QLatin1Char('\r'));
    DownloadAttachment(logId, name, [this, open, name](const QString& path, const QString& why) {
        if (path.isEmpty()) {
            // A failed transfer opens nothing (not even an older copy).
            Module_Common::ShowErrorBox(
                Module_Main::CaptionText(1829, QStringLiteral("The attachment %1 could not be downloaded, so it was not "
                                                              "opened: %2."))
                        .arg(name, why) +
                    QLatin1Char('\n') +
                    Module_Main::CaptionText(1830, QStringLiteral("The entry and its attachments are unchanged; try again "
                                                                  "later.")),
                this);
            return;
        }
        open(path);
    });
}

// Deletes the ticked files. For an entry not yet saved the rows are simply removed, without a
// question, as nothing on the server changes; a stored entry's files are deleted there and need a
// Yes first.
void frmDM::Command4_Click()
{
    if (transferRunning_)
        return;
    const QString logId = ui->lblLogID->text().trimmed();
    if (logId.isEmpty()) {
        // Deleting a QTreeWidgetItem takes it out of its tree, so no separate removal is needed.
        qDeleteAll(CheckedFiles());
        UpdateAttachmentCount();
        return;
    }
    Module_Common::AskYesNoThen(
        QStringLiteral("Once deleted, you will NOT be able to recover ! Are you sure to continue ?"), this, this,
        [this, logId](qint16 answer) {
            // The files ticked when the answer comes, of the log the question was asked for.
            if (answer == Module_Common::BoxYes && !transferRunning_ && ui->lblLogID->text().trimmed() == logId)
                DeleteCheckedFiles(logId);
        });
}

QList<QTreeWidgetItem*> frmDM::CheckedFiles() const
{
    QList<QTreeWidgetItem*> checked;
    // Collects pointers, not indexes, so the callers can delete the items one after another
    // without the rest shifting under them.
    for (int i = ui->lstviewFile->topLevelItemCount() - 1; i >= 0; --i)
        if (ui->lstviewFile->topLevelItem(i)->checkState(0) == Qt::Checked)
            checked << ui->lstviewFile->topLevelItem(i);
    return checked;
}

void frmDM::DeleteCheckedFiles(const QString& logId)
{
    const QList<QTreeWidgetItem*> checked = CheckedFiles();
    // Only files on the server are sent for deletion; ticked local rows are just dropped from the
    // list in the answer.
    QStringList names;
    for (QTreeWidgetItem* item : checked)
        if (!item->data(0, LocalRole).toBool())
            names << item->text(0).remove(QLatin1Char('\r'));
    // What the answer takes out: the rows ticked when it comes (the list waits for the transfer, so
    // they are the rows ticked for it), a server file that could not be deleted staying listed.
    const auto drop = [this, logId](const DMLogFtp::Outcome& outcome) {
        QStringList kept;
        for (QTreeWidgetItem* item : CheckedFiles()) {
            // The name is stripped in the same way as when it was sent, otherwise a deleted file
            // would not be found in outcome.done and its row would stay.
            const QString name = item->text(0).remove(QLatin1Char('\r'));
            // With a and b ticked on the server, c ticked and local, and only a deleted, the rows
            // of a and c go while b stays and is named in the message.
            if (!item->data(0, LocalRole).toBool() && !outcome.done.contains(name))
                kept << name;
            else
                delete item;
        }
        UpdateAttachmentCount();
        if (outcome.ok)
            return;
        ReportFailure(QStringLiteral("Command4 : "), outcome.errorNumber, outcome.error, false);
        Module_Common::ShowErrorBox(
            Module_Main::CaptionText(3012, QStringLiteral("These attachments of DM Log ID :%1 were not deleted: %2 (%3)."))
                    .arg(logId, kept.join(QStringLiteral(", ")), outcome.error) +
                QLatin1Char('\n') +
                Module_Main::CaptionText(3013, QStringLiteral("They stay listed and on the file server; tick them and "
                                                              "delete again later.")),
            this);
    };
    // Nothing ticked is on the server, so no transfer is started and the rows are dropped through
    // the same code at once.
    if (names.isEmpty()) {
        drop(DMLogFtp::Outcome{});
        return;
    }
    const FtpUpload::Settings settings = DMLogFtp::CurrentSettings();
    // Marked as storing, so a close during the deletion waits for its end and the outcome is still
    // told.
    Transfer(
        QStringLiteral("Deleting ..."), true,
        [settings, logId, names](const DMLogFtp::Progress& progress) {
            return DMLogFtp::Delete(settings, logId, names, progress);
        },
        drop);
}
