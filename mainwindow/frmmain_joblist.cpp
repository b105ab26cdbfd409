// frmMain: loading and drawing the job list.
#include "mainwindow/frmmain.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "foundation/recordset.h"
#include "mainwindow/joblistquery.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

#include <utility>

namespace {

// The longest a slice of row writing holds the event loop, in milliseconds.
constexpr qint64 kWriteSliceMs = 20;

bool CentredJobColumn(int index)
{
    // Level, Duration, Courtesy, Timer and Picture (0-based positions).
    return index == 9 || index == 11 || index == 14 || index == 16 || index == 17;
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

// Steps 1-3: the time of the load, the panel, the list emptied, then the pause on a timer.
void frmMain::BeginJobListLoad(const QDate& startDate, const QDate& endDate)
{
    jobListPhase_ = JobListPhase::Pausing;
    loadStart_ = startDate;
    loadEnd_ = endDate;
    LastJobLoad = Clock::Now();
    SetPanel(1, QStringLiteral("Loading Messages from Server..."));
    grdJob->setRowCount(0);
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
// are then written a slice at a time.
void frmMain::RunJobListQuery()
{
    const QString sql = JobListQuery::BuildStatement(JobListQuery::FromGlobals(loadStart_, loadEnd_));
    auto rs = std::make_unique<Module_Common::Recordset>();
    QString err;
    const bool listed = Module_Common::ExecRS(sql, *rs, err);
    Module_Common::CloseDB();
    loadWritten_ = 0;
    loadCompleted_ = 0;
    if (!listed) {
        EndJobListLoad(false);
        return;
    }
    jobListPhase_ = JobListPhase::Writing;
    loadRows_ = std::move(rs);
    loadNow_ = Clock::Now();
    grdJob->setUpdatesEnabled(false);
    grdJob->setRowCount(0);
    grdJob->verticalHeader()->setDefaultSectionSize(18);
    grdJob->setRowCount(loadRows_->RecordCount());
    writeSlice_->start();
}

// Step 6: rows in record order, each in its status's colour and font, until the slice's time
// is up; the rest follows on the next pass of the event loop.
void frmMain::WriteJobListSlice()
{
    Module_Common::Recordset& rs = *loadRows_;
    QElapsedTimer slice;
    slice.start();
    while (!rs.IsEOF() && slice.elapsed() < kWriteSliceMs) {
        const MainWindowRules::JobRow row = MainWindowRules::JobRowOf(rs, loadNow_);
        const QFont& font = row.look.bold ? boldFont_ : regularFont_;
        const QBrush brush(row.look.color);
        for (int c = 0; c < 18; ++c) {
            auto* item = new QTableWidgetItem(row.cells[size_t(c)]);
            item->setFont(font);
            item->setForeground(brush);
            item->setTextAlignment(CentredJobColumn(c) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
            if (c == 3 && row.flagIcon)
                item->setIcon(icons_.value(8));
            if (c == 14 && row.courtesyIcon)
                item->setIcon(icons_.value(16));
            grdJob->setItem(loadWritten_, c, item);
        }
        ++loadWritten_;
        if (row.look.completed)
            ++loadCompleted_;
        rs.MoveNext();
    }
    if (rs.IsEOF())
        EndJobListLoad(true);
    else
        writeSlice_->start();
}

// Step 6's end and step 8; then the other lists of a reload, and the next reload when one was
// asked for meanwhile.
void frmMain::EndJobListLoad(bool queried)
{
    if (queried) {
        grdJob->setRowCount(loadWritten_);
        grdJob->setUpdatesEnabled(true);
        JobCounter.rows = loadWritten_;
        JobCounter.bold = loadCompleted_;
        SetPanel(1, MainWindowRules::GetMsgStatText(JobCounter, true));
    }
    if (loadWritten_ == 0)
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
    emit reloadsSettled();
}

bool frmMain::RefreshJobStatus(const QString& strJobId)
{
    for (int r = 0; r < grdJob->rowCount(); ++r) {
        const QTableWidgetItem* id = grdJob->item(r, MainWindowRules::JobColJobID - 1);
        if (!id || id->text() != strJobId)
            continue;
        const QTableWidgetItem* level = grdJob->item(r, MainWindowRules::JobColLevel - 1);
        if (level && level->text() == QLatin1String("1")) {
            --JobCounter.bold;
            SetPanel(1, MainWindowRules::GetMsgStatText(JobCounter, true));
            grdJob->setUpdatesEnabled(false);
            for (int c = 0; c < grdJob->columnCount(); ++c)
                if (QTableWidgetItem* cell = grdJob->item(r, c))
                    cell->setFont(regularFont_);
            grdJob->selectRow(r);
            grdJob->setUpdatesEnabled(true);
        }
        break;
    }
    return true;
}

// The follow-up, reminder, scheduled-job and failed-SMS lists are filled by the folder tree's
// lists; until they are built the loads list nothing.
bool frmMain::LoadFollowUp(qint16&, const QDate&, const QDate&)
{
    return false;
}

bool frmMain::LoadReminder(qint16&, const QDate&, const QDate&)
{
    return false;
}

bool frmMain::LoadScheduleJob(qint16&)
{
    return false;
}

bool frmMain::LoadSMSFail(qint16&)
{
    return false;
}
