// frmMain: the follow-up, reminder, scheduled-job and failed-SMS lists, and the commands of
// the lists (header sort, double-click, the pop-up menus, the Delete key, the selections).
#include "mainwindow/frmmain.h"

#include "foundation/backgroundquery.h"
#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/editorstatements.h"
#include "foundation/dateformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/readresult.h"
#include "foundation/recordset.h"
#include "foundation/sqldialect.h"
#include "foundation/stationworker.h"
#include "foundation/textutil.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/gridcolumns.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/listqueries.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace {

using Module_Common::Recordset;

const QString kLoading = QStringLiteral("Loading Messages from Server...");
const QString kNoMessage = QStringLiteral("No Message.");

QDateTime AsDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    return Module_Common::ParseDate(v.toString());
}

// A listed row's stored fields, tab-joined, as the list read them: what a change made on the row
// requires the database to still hold.
QString ListedRowText(const ListModel* model, int row)
{
    Recordset listed = *model->Records();
    listed.Move(model->RecordOf(row));
    QStringList fields;
    for (int f = 0; f < listed.FieldCount(); ++f)
        fields << listed.Text(f).trimmed();
    return fields.join(QLatin1Char('\t'));
}

QString ReceivedText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return Module_Common::FormatDate(AsDate(v), QStringLiteral("dd/mm/yyyy hh:mm:ss AMPM"));
}

bool IsOne(const QVariant& v)
{
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok && n == 1;
}

// A follow-up or reminder, its fields by position: 0 entry number, 1 job number, 2 added by,
// 3 added date, 4 status, 5 remark, 6 new.
ListModels::Row NoticeRow(const Recordset& rs)
{
    ListModels::Row row;
    row.cells.resize(9);
    const bool isNew = IsOne(rs.Value(6));
    row.cells[0].icon = 12; // URGENTHEAD
    if (Module_Common::ToLong(rs.Text(4)) >= 1)
        row.cells[2].icon = 8; // FLAGHEAD
    row.cells[3].text = rs.Text(1);
    row.cells[4].text = rs.Text(0);
    row.cells[5].text = rs.Text(2);
    row.cells[6].text = rs.Text(5);
    row.cells[7].text = ReceivedText(rs.Value(3));
    row.cells[8].text = isNew ? QStringLiteral("1") : QStringLiteral("0");
    row.bold = isNew;
    return row;
}

ListModels::Row ScheduledRow(const Recordset& rs)
{
    ListModels::Row row;
    row.cells.resize(10);
    const MainWindowRules::StatusLook look =
        MainWindowRules::ScheduledStatusLook(rs.Value(QStringLiteral("nStatus")));
    auto& c = row.cells;
    c[0].text = rs.Text(QStringLiteral("JobIdx"));
    c[1].text = rs.Text(QStringLiteral("sAddedBy"));
    c[2].text = look.text;
    const QVariant count = rs.Value(QStringLiteral("nCount"));
    if (count.isValid() && !count.isNull() && Module_Common::ToLong(count.toString()) >= 2)
        c[3].icon = 8; // FLAGHEAD
    c[4].text = rs.Text(QStringLiteral("nJobID"));
    c[5].text =
        rs.Text(QStringLiteral("sRoomNo")) + QStringLiteral(" - ") + rs.Text(QStringLiteral("sGuestName"));
    bool userAssigned = false;
    const int assignType = rs.Value(QStringLiteral("nAssignType")).toString().trimmed().toInt(&userAssigned);
    userAssigned = userAssigned && assignType == 0;
    c[6].text = rs.Text(userAssigned ? QStringLiteral("sAssignToUser") : QStringLiteral("sAssignToDept"));
    c[7].text = rs.Text(QStringLiteral("sRemarks"));
    c[8].text = ReceivedText(rs.Value(QStringLiteral("dtAddedDate")));
    c[9].text = rs.Text(QStringLiteral("Description"));
    row.colour = look.color;
    row.bold = look.bold;
    return row;
}

ListModels::Row SmsRow(const Recordset& rs)
{
    ListModels::Row row;
    row.cells.resize(4);
    for (int f = 0; f < 4; ++f)
        row.cells[size_t(f)].text = rs.Text(f);
    return row;
}

// A list's name in the operator's words, by its control's name.
QString ListName(const QString& gridName, bool capital)
{
    static const QHash<QString, std::pair<qint32, QString>> names{
        {QStringLiteral("grdJob"), {1550, QStringLiteral("job list")}},
        {QStringLiteral("grdFollowUp"), {1551, QStringLiteral("follow-up list")}},
        {QStringLiteral("grdReminder"), {1552, QStringLiteral("escalation list")}},
        {QStringLiteral("grdScheduledJob"), {1553, QStringLiteral("scheduled-job list")}},
        {QStringLiteral("vbalSMS"), {1554, QStringLiteral("list of failed messages")}}};
    const auto named = names.constFind(gridName);
    QString name = named == names.cend() ? gridName : Module_Main::CaptionText(named->first, named->second);
    if (capital && !name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

} // namespace

// ---- the lists ------------------------------------------------------------------------------

bool frmMain::LoadFollowUp(qint16& iStatus, const QDate& startDate, const QDate& endDate)
{
    JobListQuery::Inputs in = JobListQuery::FromGlobals(startDate, endDate);
    return LoadNoticeList(grdFollowUp, FollowUpCounter, ListQueries::FollowUpStatement(in, iStatus));
}

bool frmMain::LoadReminder(qint16& iStatus, const QDate& startDate, const QDate& endDate)
{
    JobListQuery::Inputs in = JobListQuery::FromGlobals(startDate, endDate);
    const bool listed = LoadNoticeList(grdReminder, ReminderCounter, ListQueries::ReminderStatement(in, iStatus));
    return listed || StateOf(grdReminder) == LoadState::Loaded;
}

// A follow-up or reminder load: the rows (merged by entry number), the counter (rows and new
// entries) and panel 1. An empty load leaves the list empty, both counts 0 and "No Message." in
// panel 1; a load the database refused keeps the rows and counts last shown.
bool frmMain::LoadNoticeList(ListGrid* grid, MainWindowRules::MsgCounter& counter, const QString& sql)
{
    SetPanel(1, kLoading);
    auto rs = std::make_unique<Recordset>();
    QString err;
    bool reachable = true;
    const bool listed = QueryList(grid, sql, *rs, err, reachable);
    if (!listed && !err.isEmpty()) {
        ListLoadFailed(grid, reachable, err);
        return false;
    }
    ListLoadSucceeded(grid);
    if (!listed) {
        grid->Model()->Clear();
        counter.rows = 0;
        counter.bold = 0;
        ShowCounts(grid, kNoMessage);
        return false;
    }
    qint32 fresh = 0;
    const int rows = rs->RecordCount();
    for (int r = 0; r < rows; ++r)
        if (IsOne(rs->At(r, 6)))
            ++fresh;
    grid->Reload(std::move(rs), NoticeRow, 0);
    counter.rows = rows;
    counter.bold = fresh;
    ShowCounts(grid, MainWindowRules::GetMsgStatText(counter, false));
    return true;
}

// One list query (on the station's worker once the window is up): true with its rows when it
// found some; false with err "" when it found none, else with why it failed (reachable: the
// database answered and refused it, or another station's lock was waited for).
bool frmMain::QueryList(const ListGrid* grid, const QString& sql, Recordset& rs, QString& err, bool& reachable)
{
    Module_Common::ReadResult read = Module_Common::ReadRows(sql);
    read.Told(ListName(grid->objectName(), false)); // the list tells it its own way (ListLoadFailed)
    Recordset* rows = read.Rows();
    if (!rows) {
        err = read.Why();
        reachable = !read.Unreachable();
        return false;
    }
    err.clear();
    reachable = true;
    if (!rows->IsOpen() || rows->RecordCount() <= 0)
        return false;
    rows->MoveFirst();
    rs = std::move(*rows);
    return true;
}

QString frmMain::DatabaseUnreachablePanel(bool sms)
{
    return sms ? QStringLiteral("Failed SMS not loaded from the SMS database - as last loaded")
               : QStringLiteral("Lists not loaded from the database - as last loaded");
}

QString frmMain::DatabaseWords(const QString& words)
{
    QString said = words;
    said.replace(QLatin1Char('\t'), QLatin1Char(' '));
    said = said.simplified();
    while (said.endsWith(QLatin1Char('.')) || said.endsWith(QLatin1Char('?')) || said.endsWith(QLatin1Char(';')))
        said.chop(1);
    return said.isEmpty() ? Module_Main::CaptionText(1362, QStringLiteral("it gave no reason")) : said;
}

QString frmMain::DatabaseUnreachableText(bool sms, const QString& words)
{
    return sms ? Module_Main::CaptionText(1363, QStringLiteral("The list of failed messages could not be loaded from "
                                                               "the SMS gateway's database: %1. The list shows what was "
                                                               "last loaded and is not up to date; it is loaded again "
                                                               "every few seconds, comes up to date by itself once the "
                                                               "database answers, and this message then closes. If it "
                                                               "keeps failing, call the system administrator and tell "
                                                               "them what the database said."))
                     .arg(DatabaseWords(words))
               : Module_Main::CaptionText(1364, QStringLiteral("The lists could not be loaded from the database: %1. They "
                                                               "show the jobs and messages last loaded and are not up to "
                                                               "date; they are loaded again every few seconds, come up to "
                                                               "date by themselves once the database answers, and this "
                                                               "message then closes. If it keeps failing, call the system "
                                                               "administrator and tell them what the database said."))
                     .arg(DatabaseWords(words));
}

QString frmMain::ListRefusedPanel(const QString& gridName)
{
    return Module_Main::CaptionText(1555, QStringLiteral("%1 could not be loaded - as last loaded"))
        .arg(ListName(gridName, true));
}

QString frmMain::ListRefusedText(const QString& gridName, const QString& words)
{
    return Module_Main::CaptionText(1365, QStringLiteral("The %1 could not be loaded: the database did not carry out its "
                                                         "query: %2. The list shows what was last loaded and is not up "
                                                         "to date; the other lists are loaded as usual. It is tried "
                                                         "again at every refresh; if this goes on, call the system "
                                                         "administrator and tell them what the database said."))
        .arg(ListName(gridName, false), DatabaseWords(words));
}

QString frmMain::FailurePanel(const ListGrid* grid) const
{
    switch (StateOf(grid)) {
    case LoadState::Loaded: return QString();
    case LoadState::Unreachable: return DatabaseUnreachablePanel(grid == vbalSMS);
    case LoadState::Refused: return ListRefusedPanel(grid->objectName());
    }
    return QString();
}

void frmMain::ShowCounts(const ListGrid* grid, const QString& counts)
{
    // The job list is loaded with every reload, on screen or not: its failure stays in view.
    for (const ListGrid* g : {grid, static_cast<const ListGrid*>(grdJob)}) {
        if (const QString failed = FailurePanel(g); !failed.isEmpty()) {
            SetPanel(1, failed);
            return;
        }
    }
    SetPanel(1, grid == grdJob && !leftJobID_.isEmpty() ? counts + QStringLiteral("  ") + ChosenJobLeftText(leftJobID_)
                                                         : counts);
}

void frmMain::ListLoadFailed(ListGrid* grid, bool reachable, const QString& err)
{
    const bool sms = grid == vbalSMS;
    const LoadState state = reachable ? LoadState::Refused : LoadState::Unreachable;
    loadStates_[grid] = state;
    Module_Common::WriteLog(grid->objectName() + QStringLiteral(" : the list keeps its rows, the load failed: ") + err);
    // A failed call-center list keeps its words in the status bar before the SMS gateway's.
    if (!sms || FailurePanel(grdJob).isEmpty())
        SetPanel(1, FailurePanel(grid));
    // Once for each outage or run of refusals, in the database's words of its first failure.
    QString box;
    if (state == LoadState::Unreachable) {
        if (outageTold_[sms ? 1 : 0].isEmpty())
            box = outageTold_[sms ? 1 : 0] = DatabaseUnreachableText(sms, err);
    } else if (refusalTold_.value(grid).isEmpty()) {
        box = refusalTold_[grid] = ListRefusedText(grid->objectName(), err);
    }
    if (box.isEmpty())
        return;
    // After the load's own steps: a box held open inside a reload would hold the reload too.
    QTimer::singleShot(0, this, [this, box] { Module_Common::ShowErrorBox(box, this); });
}

void frmMain::ListLoadSucceeded(ListGrid* grid)
{
    const bool sms = grid == vbalSMS;
    const bool wasSmsFailure = sms && PanelText(1) == FailurePanel(grid) && !FailurePanel(grid).isEmpty();
    loadStates_[grid] = LoadState::Loaded;
    // The database answers again, and the list's query runs: a box still on screen about either
    // is no longer so.
    if (const QString told = std::exchange(outageTold_[sms ? 1 : 0], QString()); !told.isEmpty())
        Module_Common::CloseBoxes(told);
    if (const QString told = refusalTold_.take(grid); !told.isEmpty())
        Module_Common::CloseBoxes(told);
    // The other loads write their own counts; the failed-SMS list gives back the job list's.
    if (wasSmsFailure)
        ShowCounts(grdJob, MainWindowRules::GetMsgStatText(JobCounter, true));
}

bool frmMain::LoadScheduleJob(qint16& iStatus)
{
    SetPanel(1, kLoading);
    const JobListQuery::Inputs in = JobListQuery::FromGlobals(Clock::Today(), Clock::Today());
    auto rs = std::make_unique<Recordset>();
    QString err;
    bool reachable = true;
    const bool listed = QueryList(grdScheduledJob, ListQueries::ScheduledJobStatement(in, iStatus), *rs, err, reachable);
    if (!listed && !err.isEmpty()) {
        ListLoadFailed(grdScheduledJob, reachable, err);
        return false;
    }
    ListLoadSucceeded(grdScheduledJob);
    if (!listed) {
        grdScheduledJob->Model()->Clear();
        ScheduledJobCounter.rows = 0;
        ScheduledJobCounter.bold = 0;
        ShowCounts(grdScheduledJob, kNoMessage);
        return false;
    }
    const int rows = rs->RecordCount();
    const int status = rs->FieldIndex(QStringLiteral("nStatus"));
    qint32 completed = 0;
    for (int r = 0; r < rows; ++r)
        if (MainWindowRules::JobCompleted(rs->At(r, status)))
            ++completed;
    const int key = rs->FieldIndex(QStringLiteral("JobIdx"));
    grdScheduledJob->Reload(std::move(rs), ScheduledRow, key);
    ScheduledJobCounter.rows = rows;
    ScheduledJobCounter.bold = completed;
    ShowCounts(grdScheduledJob, MainWindowRules::GetMsgStatText(ScheduledJobCounter, false));
    return true;
}

bool frmMain::LoadSMSFail(qint16&)
{
    // On a connection opened for it with the gateway's login, off the window's thread (the
    // window goes on answering while the gateway's database works; the person's input waits).
    auto rs = std::make_unique<Recordset>();
    QString err;
    const bool read = Module_Common::RunOnConnectionOpenedForIt(
        Module_Common::SMSConnectionLogin(),
        [&rs](QSqlDatabase& db, QString& errText) {
            int changed = 0;
            return Module_Common::ExecCounted(db, ListQueries::SmsFailSelect(), changed, errText, rs.get());
        },
        err, QStringLiteral("ConnectDBSMS"), Module_Common::StationWorkKind::Reads);
    if (!read && err.isEmpty()) // never told as an empty list: the rows shown stay
        err = QStringLiteral("The database could not be opened.");
    const bool reachable = read || !(Module_Common::IsOutageText(err) || Module_Common::IsCannotOpenText(err));
    const bool listed = read && rs->IsOpen() && rs->RecordCount() > 0;
    if (listed)
        rs->MoveFirst();
    return ShowSMSFail(listed, err, reachable, std::move(rs));
}

// A reload's failed-SMS list: read on a thread of its own through a connection of its own (the
// window goes on answering while the gateway's driver loads and connects); SMSFailRead hands
// the rows over and goes on with the reload.
void frmMain::StartSMSFailRead()
{
    otherLoadPending_ = smsRead_->Start(ListQueries::SmsFailSelect(), Module_Common::SMSConnectionLogin());
}

void frmMain::SMSFailRead()
{
    Module_Common::BackgroundQuery::Outcome read = smsRead_->Take();
    const bool listed = !read.failed && read.rows && read.rows->IsOpen() && read.rows->RecordCount() > 0;
    if (listed)
        read.rows->MoveFirst();
    QString err;
    if (read.failed)
        err = read.errText.isEmpty() ? QStringLiteral("The database could not be opened.") : read.errText;
    ShowSMSFail(listed, err, read.reachable, std::move(read.rows));
    otherLoadPending_ = false;
    QTimer::singleShot(0, this, &frmMain::LoadNextOtherList);
}

bool frmMain::ShowSMSFail(bool listed, const QString& err, bool reachable, std::unique_ptr<Recordset> rs)
{
    ListModel* model = vbalSMS->Model();
    if (!listed && !err.isEmpty()) {
        // The rows last shown stay, and so does the operator's selection among them. A station
        // whose gateway never answered (one without a gateway) only logs it.
        if (smsAnswered_)
            ListLoadFailed(vbalSMS, reachable, err);
        else
            Module_Common::WriteLog(QStringLiteral("vbalSMS : the SMS gateway's database has not answered: ") + err);
        return false;
    }
    smsAnswered_ = true;
    ListLoadSucceeded(vbalSMS);
    if (listed)
        vbalSMS->Reload(std::move(rs), SmsRow, 0);
    else
        model->Clear();
    // The stored selection follows its message while it is listed and goes with it.
    if (!SelectedSMSID.isEmpty()) {
        const int row = listed ? model->FindRowByField(0, SelectedSMSID) : -1;
        if (row >= 0) {
            if (vbalSMS->SelectedRow() != row)
                vbalSMS->SelectRow(row);
        } else {
            SelectedSMSID.clear();
            SelectedSMSReceiver.clear();
            SelectedSMSText.clear();
        }
    }
    return true;
}

// ---- the commands ---------------------------------------------------------------------------

void frmMain::GridColumnClick(ListGrid* grid, int column)
{
    if (!grid || column < 0 || column >= grid->columnCount())
        return;
    const QString key = grid->Model()->Columns().at(column).key;
    const Qt::SortOrder order = ListModels::NextSortOrder(grid->SortTag(column));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    grid->Model()->Sort(column, ListModels::SortKindOf(key), order);
    QGuiApplication::restoreOverrideCursor();
}

// When the job list has no selected row the Reply button is disabled; otherwise a user who
// holds the Reply right gets it enabled.
void frmMain::ApplyReplyButtonRule()
{
    QAction* reply = nullptr;
    for (QAction* a : Toolbar1->actions())
        if (a->property("Key").toString() == QLatin1String("Reply"))
            reply = a;
    if (!reply)
        return;
    // After the job chosen left the list it stays offered, to say so.
    if (grdJob->SelectedRow() < 0 && leftJobID_.isEmpty())
        reply->setEnabled(false);
    else if (Globals::User.ReplyAllowed)
        reply->setEnabled(true);
}

void frmMain::grdJob_SelectionChange(int row)
{
    if (row >= 0 && !leftJobID_.isEmpty()) {
        // A job is chosen: the status line no longer says the one chosen before left.
        const QString note = QStringLiteral("  ") + ChosenJobLeftText(std::exchange(leftJobID_, QString()));
        if (PanelText(1).endsWith(note))
            SetPanel(1, PanelText(1).chopped(note.size()));
    }
    ApplyReplyButtonRule();
    if (row < 0)
        return;
    SelectedJobID = grdJob->Text(row, MainWindowRules::JobColJobID - 1);
    SelectedJobStatus = grdJob->Text(row, MainWindowRules::JobColStatus - 1);
    SelectedJobAssignee = grdJob->Text(row, GridColumns::IndexOf(grdJob, QStringLiteral("To")));
}

void frmMain::grdJob_DblClick(int row)
{
    if (row < 0 || row >= grdJob->rowCount())
        return;
    // Enter on the row that took the place of the job chosen, which is not chosen itself.
    if (grdJob->SelectedRow() != row && TellChosenJobLeft())
        return;
    ApplyReplyButtonRule();
    const QString jobNo = grdJob->Text(row, MainWindowRules::JobColJobID - 1);
    if (jobNo.isEmpty() || !GridCommands::OpenJobView)
        return;
    GridCommands::OpenJobView(jobNo);
}

void frmMain::NoticeDblClick(ListGrid* grid, int row)
{
    if (!grid || row < 0 || row >= grid->rowCount())
        return;
    if (grid->SelectedRow() != row && TellChosenRowLeft(grid))
        return;
    constexpr int kJobID = 3, kMsgID = 4, kIsNew = 8;
    const QString jobNo = grid->Text(row, kJobID);
    const QString entry = grid->Text(row, kMsgID);
    const bool wasNew = grid->Text(row, kIsNew) == QLatin1String("1");
    if (jobNo.isEmpty())
        return;
    QPointer<frmMain> self(this);
    if (GridCommands::OpenJobView)
        GridCommands::OpenJobView(jobNo);
    if (!self || !wasNew)
        return;
    // The job view may have let a reload run: the entry is found again by its own number.
    const int now = grid->Model()->FindRowByField(0, entry);
    if (now < 0 || grid->Text(now, kIsNew) != QLatin1String("1"))
        return;
    MainWindowRules::MsgCounter& counter = grid == grdFollowUp ? FollowUpCounter : ReminderCounter;
    --counter.bold;
    ShowCounts(grid, MainWindowRules::GetMsgStatText(counter, false));
    grid->setUpdatesEnabled(false);
    grid->Model()->SetRowRegular(now, kIsNew, QStringLiteral("0"));
    grid->SelectRow(now);
    grid->setUpdatesEnabled(true);
}

void frmMain::grdJob_MouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button != Qt::RightButton)
        return;
    JobMenuChoice.clear();
    jobMenuJob_.clear();
    // The Menu key after the job chosen left the list: no job is chosen, and no pop-up offered.
    if (TellChosenJobLeft())
        return;
    // An entry is offered when its window can be opened for the job last selected.
    jobMenuJob_ = SelectedJobID; // the job the pop-up acts on, whatever happens while it is open
    const bool selected = !jobMenuJob_.isEmpty();
    auto item = [this](const char* name) {
        return mnuCourtesy->findChild<QAction*>(QString::fromLatin1(name));
    };
    if (QAction* reply = item("mnuReply"))
        reply->setEnabled(Globals::User.ReplyAllowed && selected && bool(GridCommands::OpenFollowUp));
    if (QAction* courtesy = item("mnuCourtesy1"))
        courtesy->setEnabled(selected && bool(GridCommands::OpenCourtesy));
    if (QAction* assign = item("mnuAssignJob"))
        assign->setEnabled(selected && bool(GridCommands::OpenAssign));
    // (No loop of its own: a wait of another window beneath goes on, and ends, while it stands.)
    mnuCourtesy->popup(globalPos);
}

void frmMain::JobMenuChosen(QAction* picked)
{
    const QString opened = std::exchange(jobMenuJob_, QString());
    const QString name = picked ? picked->objectName() : QString();
    if (name == QLatin1String("mnuReply"))
        JobMenuChoice = QStringLiteral("A");
    else if (name == QLatin1String("mnuCourtesy1"))
        JobMenuChoice = QStringLiteral("B");
    else if (name == QLatin1String("mnuAssignJob"))
        JobMenuChoice = QStringLiteral("C");
    if (JobMenuChoice.isEmpty() || opened.isEmpty())
        return;
    // A reload while the pop-up was open may have taken its job out of the list: the command is
    // not done, and the person is told (never done on the job that took its row).
    const ListModel* model = grdJob->Model();
    const Recordset* records = model->Records();
    const int row = records ? model->FindRowByField(records->FieldIndex(QStringLiteral("nJobID")), opened) : -1;
    if (row < 0) {
        Module_Common::ShowInfoBox(ChosenJobLeftText(opened), this);
        return;
    }
    // The job's row as the list shows it now (a reload since it was selected may have changed it):
    // what the follow-up compares with the database.
    if (grdJob->SelectedRow() == row)
        grdJob_SelectionChange(row);
    if (JobMenuChoice == QLatin1String("B") && GridCommands::OpenCourtesy)
        GridCommands::OpenCourtesy(opened);
    else if (JobMenuChoice == QLatin1String("A") && GridCommands::OpenFollowUp)
        GridCommands::OpenFollowUp(opened, SelectedJobStatus, SelectedJobAssignee);
    else if (JobMenuChoice == QLatin1String("C") && GridCommands::OpenAssign)
        GridCommands::OpenAssign(opened);
}

void frmMain::grdScheduledJob_KeyDown(int keyCode)
{
    if (keyCode != 46)
        return;
    const int row = grdScheduledJob->SelectedRow();
    if (row < 0) {
        TellChosenRowLeft(grdScheduledJob);
        return; // nothing is erased without a selected job
    }
    const ListModel* model = grdScheduledJob->Model();
    const Recordset* rs = model->Records();
    ListQueries::ScheduleErasure e;
    e.jobNo = Module_Common::ToLong(model->Text(row, 4));
    e.received = AsDate(rs->At(model->RecordOf(row), rs->FieldIndex(QStringLiteral("dtAddedDate"))));
    e.userID = Globals::User.UserID;
    e.from = model->Text(row, 5);
    e.to = model->Text(row, 6);
    e.content = model->Text(row, 7);
    e.now = Clock::Now();
    // The job is erased only as the list shows it: its row read again inside the transaction
    // (another station's change to it waited for) must be the row listed. The row goes first:
    // when another workstation erased the job meanwhile nothing is logged a second time.
    const Module_Common::RowsSeen seen{ListQueries::ScheduledJobAsListed(e.jobNo),
                                       {ListedRowText(model, row)},
                                       QStringLiteral("tbJobMasterSchedule")};
    // On a connection of its own, off the window's thread: a wait for another station's lock
    // leaves the window answering.
    QString err;
    Module_Common::RowsChange change;
    const bool erased = Module_Common::ExecTransactionIfUnchanged(
        {seen}, {ListQueries::ScheduleDelete(e.jobNo), ListQueries::ScheduleLogInsert(e)}, err, &change, nullptr,
        {1, -1});
    const QString job = QString::number(e.jobNo);
    if (!erased && change.Changed()) {
        Module_Common::ClearError(); // kept, as the person is told: no failure
        Module_Common::ShowInfoBox(change.added.isEmpty() ? ScheduleAlreadyErasedText(job) : ScheduleChangedText(job),
                                   this);
    } else if (!erased) {
        Module_Common::ReportError(this, QStringLiteral("grdScheduledJob_KeyDown : "), false,
                                   Module_Common::ErrNo::Database, err);
        Module_Common::ShowErrorBox(ScheduleEraseFailedText(job) + Module_Common::ReasonLineUnlessRefused(err), this);
        return;
    }
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    LoadScheduleJob(active);
}

QString frmMain::ScheduleEraseFailedText(const QString& job)
{
    return Module_Main::CaptionText(1739, QStringLiteral("The scheduled job %1 could not be deleted: nothing was "
                                                         "changed. Try again."))
        .arg(job);
}

QString frmMain::ScheduleAlreadyErasedText(const QString& job)
{
    return Module_Main::CaptionText(1740, QStringLiteral("The scheduled job %1 was already deleted from another "
                                                         "workstation: nothing was changed."))
        .arg(job);
}

QString frmMain::ScheduleChangedText(const QString& job)
{
    return Module_Main::CaptionText(2984, QStringLiteral("The scheduled job %1 was changed at another workstation "
                                                         "since the list showed it: it was not deleted. Look at it, "
                                                         "then delete it again if it is still to go."))
        .arg(job);
}

QString frmMain::SmsChangeFailedText(bool resend)
{
    return resend
               ? Module_Main::CaptionText(1741, QStringLiteral("The message could not be resent: it was not sent and "
                                                               "stays in the list of failed messages. Try again."))
               : Module_Main::CaptionText(1742, QStringLiteral("The message could not be deleted: it stays in the list "
                                                               "of failed messages. Try again."));
}

QString frmMain::SmsAlreadyHandledText()
{
    return Module_Main::CaptionText(1743, QStringLiteral("The message was already resent or deleted from another "
                                                         "workstation: nothing was changed."));
}

QString frmMain::SmsChangedText(bool resend)
{
    return resend ? Module_Main::CaptionText(2993, QStringLiteral("The message was changed at another workstation since "
                                                                  "the list showed it: it was not resent. Look at it, "
                                                                  "then resend it again if it is still to go."))
                  : Module_Main::CaptionText(2994, QStringLiteral("The message was changed at another workstation since "
                                                                  "the list showed it: it was not deleted. Look at it, "
                                                                  "then delete it again if it is still to go."));
}

QString frmMain::ChosenRowLeftText(const QString& gridName)
{
    return Module_Main::CaptionText(1276, QStringLiteral("The row chosen in the %1 is no longer listed: nothing was "
                                                         "done. Choose a row."))
        .arg(ListName(gridName, false));
}

bool frmMain::TellChosenRowLeft(const ListGrid* grid)
{
    if (!grid->ChosenLeft() || grid->SelectedRow() >= 0)
        return false;
    Module_Common::ShowInfoBox(ChosenRowLeftText(grid->objectName()), this);
    return true;
}

void frmMain::vbalSMS_SelectionChange(int row)
{
    if (row < 0)
        return;
    SelectedSMSID = vbalSMS->Text(row, 0);
    SelectedSMSReceiver = vbalSMS->Text(row, 2);
    SelectedSMSText = vbalSMS->Text(row, 3);
}

void frmMain::vbalSMS_MouseDown(Qt::MouseButton button, const QPoint& globalPos)
{
    if (button != Qt::RightButton)
        return;
    SMSMenuChoice.clear();
    // The message the pop-up acts on, whatever happens while it is open.
    smsMenuId_ = SelectedSMSID;
    const bool selected = !smsMenuId_.isEmpty();
    if (QAction* resend = mnuSMSOption->findChild<QAction*>(QStringLiteral("mnuResend")))
        resend->setEnabled(selected);
    if (QAction* remove = mnuSMSOption->findChild<QAction*>(QStringLiteral("mnuDeleteSMS")))
        remove->setEnabled(selected);
    // (No loop of its own, as the job list's pop-up.)
    mnuSMSOption->popup(globalPos);
}

void frmMain::SmsMenuChosen(QAction* picked)
{
    const QString id = std::exchange(smsMenuId_, QString());
    const QString name = picked ? picked->objectName() : QString();
    if (name == QLatin1String("mnuResend"))
        SMSMenuChoice = QStringLiteral("Resend");
    else if (name == QLatin1String("mnuDeleteSMS"))
        SMSMenuChoice = QStringLiteral("Delete");
    if (SMSMenuChoice.isEmpty() || id.isEmpty())
        return;
    // The message's row as the list shows it as the entry is chosen (all its stored fields; a
    // reload may have changed it since it was selected): what is resent, and what the database
    // must still hold. A reload while the pop-up was open took it out of the list: not done, and
    // told.
    const ListModel* model = vbalSMS->Model();
    const Recordset* rs = model->Records();
    const int row = model->FindRowByField(0, id);
    if (!rs || row < 0) {
        Module_Common::ShowInfoBox(ChosenRowLeftText(vbalSMS->objectName()), this);
        return;
    }
    const QString receiver = vbalSMS->Text(row, 2);
    const QString text = vbalSMS->Text(row, 3);
    const QString shownRow = ListedRowText(model, row);
    // A resend takes the message out of the failure log and queues it in one transaction: never
    // one without the other, and a message another workstation took care of is not sent twice.
    // The message's row is read again inside the transaction (another station's change to it
    // waited for): only the row the list showed is deleted or resent.
    const bool resending = SMSMenuChoice == QLatin1String("Resend");
    QStringList statements{ListQueries::SmsFailDelete(id)};
    if (resending)
        statements << ListQueries::SmsResendInsert(Clock::Now(), receiver, text);
    const Module_Common::RowsSeen seen{ListQueries::SmsFailAsListed(id), {shownRow},
                                       QStringLiteral("GNS_MessageTxFailLog")};
    // On a connection opened for it, off the window's thread, as the list is read after it.
    QString err;
    Module_Common::RowsChange change;
    const bool done = Module_Common::RunOnConnectionOpenedForIt(
        Module_Common::SMSConnectionLogin(),
        [&](QSqlDatabase& db, QString& errText) {
            return Module_Common::ExecTransactionIfUnchangedOn(db, {seen}, statements, errText, &change, nullptr,
                                                               {1, -1});
        },
        err, QStringLiteral("ConnectDBSMS"));
    if (!done && change.Changed()) {
        Module_Common::ClearError(); // kept, as the person is told: no failure
        Module_Common::ShowInfoBox(change.added.isEmpty() ? SmsAlreadyHandledText() : SmsChangedText(resending),
                                   this);
    } else if (!done) {
        Module_Common::ReportError(
            nullptr, (resending ? QStringLiteral("Resend SMS : ") : QStringLiteral("Delete SMS : ")) + err,
            false);
        Module_Common::ShowErrorBox(SmsChangeFailedText(resending) + Module_Common::ReasonLineUnlessRefused(err), this);
    }
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    LoadSMSFail(active);
}
