// frmMain: loading and drawing the job list.
#include "mainwindow/frmmain.h"

#include "foundation/backgroundquery.h"
#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/heappolicy.h"
#include "foundation/recordset.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/joblistquery.h"

#include <QTimer>

#include <utility>

namespace {

ListModels::Row JobListRow(const Module_Common::Recordset& rs, const QDateTime& now)
{
    const MainWindowRules::JobRow job = MainWindowRules::JobRowOf(rs, now);
    ListModels::Row row;
    row.cells.resize(job.cells.size());
    for (size_t c = 0; c < job.cells.size(); ++c)
        row.cells[c].text = job.cells[c];
    if (job.flagIcon)
        row.cells[3].icon = 8; // FLAGHEAD
    if (job.courtesyIcon)
        row.cells[14].icon = 16; // ATTACH
    row.colour = job.look.color;
    row.bold = job.look.bold;
    return row;
}

} // namespace

void frmMain::LoadJobMaster(qint16& /*iStatus*/, const QDate& startDate, const QDate& endDate)
{
    if (jobListPhase_ != JobListPhase::Idle) {
        reloadAgain_ = true;
        return;
    }
    BeginJobListLoad(startDate, endDate);
}

// Steps 1-3: the time of the load, the panel, then the pause on a timer. The list keeps its
// rows until the new ones are merged into them, so it never goes blank.
void frmMain::BeginJobListLoad(const QDate& startDate, const QDate& endDate)
{
    jobListPhase_ = JobListPhase::Pausing;
    loadStart_ = startDate;
    loadEnd_ = endDate;
    LastJobLoad = Clock::Now();
    SetPanel(1, QStringLiteral("Loading Messages from Server..."));
    emit jobListLoadStarted();
    loadPause_->start(qMax(0, LoadPauseMs));
}

// Steps 4-5 and 7: the statement, read on a thread of its own through a connection of its
// own, opened and closed there: the window keeps answering while the database works and the
// rows come over the network. The rows go to the list on the next pass of the event loop.
void frmMain::RunJobListQuery()
{
    jobListPhase_ = JobListPhase::Reading;
    const QString sql = JobListQuery::BuildStatement(JobListQuery::FromGlobals(loadStart_, loadEnd_));
    jobListRead_->Start(sql);
}

void frmMain::JobListRead()
{
    Module_Common::BackgroundQuery::Outcome read = jobListRead_->Take();
    loadWritten_ = 0;
    loadCompleted_ = 0;
    if (read.failed) {
        // The rows last shown stay, and the counters with them.
        ListLoadFailed(grdJob, read.reachable, read.errText);
        loadFailed_ = true;
        EndJobListLoad(false);
        return;
    }
    ListLoadSucceeded(grdJob);
    if (!read.rows || !read.rows->IsOpen() || read.rows->RecordCount() <= 0) {
        const QString current = SelectedJobID;
        grdJob->Model()->Clear();
        NoteCurrentJobLeft(current);
        EndJobListLoad(false);
        return;
    }
    read.rows->MoveFirst();
    jobListPhase_ = JobListPhase::Writing;
    loadRows_ = std::move(read.rows);
    loadNow_ = Clock::Now();
    writeSlice_->start();
}

// Step 6: the completed jobs are counted, kCountSlice rows a pass of the event loop (tens of
// thousands of rows would hold the window for tens of milliseconds); then the rows go to the
// list's model as they were read, merged by job number into the rows on view; the model works
// out a row's cells, colour and font when the view first draws it. loadWritten_ counts the rows
// gone over.
void frmMain::WriteJobListSlice()
{
    constexpr int kCountSlice = 10000;
    const Module_Common::Recordset& rs = *loadRows_;
    const int status = rs.FieldIndex(QStringLiteral("nStatus"));
    const int rows = qMax(0, rs.RecordCount());
    const int jobNo = rs.FieldIndex(QStringLiteral("nJobID"));
    const int start = loadWritten_;
    const int end = qMin(rows, start + kCountSlice);
    for (int r = start; r < end; ++r)
        if (MainWindowRules::JobCompleted(rs.At(r, status)))
            ++loadCompleted_;
    // Whether the jobs are those on view, in the same order (mostly they are), found out in the
    // same slices: the merge then need not go over every row in one pass.
    ListModel* model = grdJob->Model();
    if (start == 0) {
        loadKeysOf_ = model->RecordsGeneration();
        loadKeysSame_ = true;
    }
    loadKeysSame_ = loadKeysSame_ && model->KeysMatch(rs, jobNo, start, end);
    loadWritten_ = end;
    // The merge into the list has a pass of its own, after the last slice's.
    if (end > start) {
        writeSlice_->start();
        return;
    }
    const QDateTime now = loadNow_;
    const bool sameKeys = loadKeysSame_ && model->RecordsGeneration() == loadKeysOf_;
    const QString current = SelectedJobID;
    grdJob->Reload(
        std::move(loadRows_),
        [now](const Module_Common::Recordset& records) { return JobListRow(records, now); }, jobNo, sameKeys);
    // The job selected before the reload stays selected while it is listed.
    if (!SelectedJobID.isEmpty()) {
        const int row = grdJob->Model()->FindRowByField(jobNo, SelectedJobID);
        if (row >= 0 && grdJob->SelectedRow() != row)
            grdJob->SelectRow(row);
    }
    NoteCurrentJobLeft(current);
    // The rest on a pass of its own: the event loop (and the drawing of the list) runs between.
    QTimer::singleShot(0, this, [this] { EndJobListLoad(true); });
}

// Step 6's end and step 8; then the other lists of a reload, each on a pass of the event loop
// of its own, and the next reload when one was asked for meanwhile.
void frmMain::EndJobListLoad(bool queried)
{
    if (queried) {
        JobCounter.rows = loadWritten_;
        JobCounter.bold = loadCompleted_;
        ShowCounts(grdJob, MainWindowRules::GetMsgStatText(JobCounter, true));
    }
    if (loadWritten_ == 0 && !std::exchange(loadFailed_, false))
        ShowCounts(grdJob, QStringLiteral("No Message."));
    loadRows_.reset();
    otherLoads_.clear();
    if (std::exchange(loadOtherLists_, false))
        otherLoads_ = OtherListLoads();
    jobListPhase_ = JobListPhase::OtherLists;
    QTimer::singleShot(0, this, &frmMain::LoadNextOtherList);
}

void frmMain::LoadNextOtherList()
{
    if (!otherLoads_.empty()) {
        const std::function<void()> load = std::move(otherLoads_.front());
        otherLoads_.erase(otherLoads_.begin());
        load();
        if (otherLoadPending_)
            return; // its read hands over and goes on
        QTimer::singleShot(0, this, &frmMain::LoadNextOtherList);
        return;
    }
    jobListPhase_ = JobListPhase::Idle;
    emit jobListLoaded(loadWritten_ > 0);
    if (jobListPhase_ != JobListPhase::Idle)
        return; // a receiver started the next load; a request still due follows that one
    if (std::exchange(reloadAgain_, false)) {
        StartReload();
        return;
    }
    EndRefreshCommand();
    // What the last rows took and the new ones do not need, when the lists have shrunk (off this
    // thread).
    Module_Common::GiveBackFreeMemory();
    emit reloadsSettled();
}

// The job chosen before the load (before) has left the list: no job is chosen until the person
// chooses one (the row that took its place is only current: the arrows go on from its place), and
// until then the job list's commands (Enter, the Menu key, the toolbar's Reply) do nothing but say
// so, as the status line does next to the counts.
void frmMain::NoteCurrentJobLeft(const QString& before)
{
    if (before.isEmpty())
        return;
    const ListModel* model = grdJob->Model();
    if (const Module_Common::Recordset* rs = model->Records();
        rs && model->FindRowByField(rs->FieldIndex(QStringLiteral("nJobID")), before) >= 0)
        return;
    SelectedJobID.clear();
    SelectedJobStatus.clear();
    SelectedJobAssignee.clear();
    leftJobID_ = before;
    ApplyReplyButtonRule();
}

QString frmMain::ChosenJobLeftText(const QString& job)
{
    return Module_Main::CaptionText(1277, QStringLiteral("Job %1 is no longer listed: choose a job.")).arg(job);
}

bool frmMain::TellChosenJobLeft()
{
    if (leftJobID_.isEmpty() || grdJob->SelectedRow() >= 0)
        return false;
    Module_Common::ShowInfoBox(ChosenJobLeftText(leftJobID_), this);
    return true;
}

bool frmMain::RefreshJobStatus(const QString& strJobId)
{
    ListModel* model = grdJob->Model();
    if (!model->Records())
        return true;
    const int r = model->FindRowByField(model->Records()->FieldIndex(QStringLiteral("nJobID")), strJobId);
    if (r < 0)
        return true;
    if (model->Text(r, MainWindowRules::JobColLevel - 1) == QLatin1String("1")) {
        --JobCounter.bold;
        ShowCounts(grdJob, MainWindowRules::GetMsgStatText(JobCounter, true));
        model->SetRowRegular(r, -1, QString());
        grdJob->SelectRow(r);
    }
    return true;
}
