// frmMain: loading and drawing the job list.
#include "mainwindow/frmmain.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/heappolicy.h"
#include "foundation/recordset.h"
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

// Step 5's fresh connection, a step of its own (replacing a held connection can take a while).
void frmMain::OpenJobListConnection()
{
    Module_Common::ConnectDB();
    queryStep_->start();
}

// Steps 4-5 and 7: the statement, the rows read into memory, the connection closed. The rows
// go to the list on the next pass of the event loop.
void frmMain::RunJobListQuery()
{
    const QString sql = JobListQuery::BuildStatement(JobListQuery::FromGlobals(loadStart_, loadEnd_));
    auto rs = std::make_unique<Module_Common::Recordset>();
    QString err;
    const bool listed = Module_Common::ExecRS(sql, *rs, err);
    Module_Common::CloseDB();
    loadWritten_ = 0;
    loadCompleted_ = 0;
    if (!listed && !err.isEmpty()) {
        // The database refused: the rows last shown stay, and the counters with them.
        ListLoadFailed(ListSource::Main, grdJob->objectName(), err);
        loadFailed_ = true;
        EndJobListLoad(false);
        return;
    }
    ListLoadSucceeded(ListSource::Main);
    if (!listed) {
        grdJob->Model()->Clear();
        EndJobListLoad(false);
        return;
    }
    jobListPhase_ = JobListPhase::Writing;
    loadRows_ = std::move(rs);
    loadNow_ = Clock::Now();
    writeSlice_->start();
}

// Step 6: the rows go to the list's model as they were read, merged by job number into the
// rows on view; the model works out a row's cells, colour and font when the view first draws
// it. Only the completed jobs are counted here.
void frmMain::WriteJobListSlice()
{
    const Module_Common::Recordset& rs = *loadRows_;
    const int status = rs.FieldIndex(QStringLiteral("nStatus"));
    loadWritten_ = qMax(0, rs.RecordCount());
    loadCompleted_ = 0;
    for (int r = 0; r < loadWritten_; ++r)
        if (MainWindowRules::JobStatusLook(rs.At(r, status)).completed)
            ++loadCompleted_;
    const QDateTime now = loadNow_;
    const int jobNo = rs.FieldIndex(QStringLiteral("nJobID"));
    grdJob->Reload(
        std::move(loadRows_),
        [now](const Module_Common::Recordset& records) { return JobListRow(records, now); }, jobNo);
    // The job selected before the reload stays selected while it is listed.
    if (!SelectedJobID.isEmpty()) {
        const int row = grdJob->Model()->FindRowByField(jobNo, SelectedJobID);
        if (row >= 0 && grdJob->SelectedRow() != row)
            grdJob->SelectRow(row);
    }
    EndJobListLoad(true);
}

// Step 6's end and step 8; then the other lists of a reload, and the next reload when one was
// asked for meanwhile.
void frmMain::EndJobListLoad(bool queried)
{
    if (queried) {
        JobCounter.rows = loadWritten_;
        JobCounter.bold = loadCompleted_;
        SetPanel(1, MainWindowRules::GetMsgStatText(JobCounter, true));
    }
    if (loadWritten_ == 0 && !std::exchange(loadFailed_, false))
        SetPanel(1, QStringLiteral("No Message."));
    loadRows_.reset();
    jobListPhase_ = JobListPhase::Idle;
    if (std::exchange(loadOtherLists_, false))
        LoadOtherLists();
    emit jobListLoaded(loadWritten_ > 0);
    if (jobListPhase_ != JobListPhase::Idle)
        return; // a receiver started the next load; a request still due follows that one
    if (std::exchange(reloadAgain_, false)) {
        StartReload();
        return;
    }
    EndRefreshCommand();
    Module_Common::GiveBackFreeMemory(); // what the last rows took and the new ones do not need
    emit reloadsSettled();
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
        SetPanel(1, MainWindowRules::GetMsgStatText(JobCounter, true));
        model->SetRowRegular(r, -1, QString());
        grdJob->SelectRow(r);
    }
    return true;
}
