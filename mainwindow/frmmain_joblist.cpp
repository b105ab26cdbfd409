// frmMain: loading and drawing the job list.
#include "mainwindow/frmmain.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/errors.h"
#include "mainwindow/joblistquery.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QThread>

namespace {

bool CentredJobColumn(int index)
{
    // Level, Duration, Courtesy, Timer and Picture (0-based positions).
    return index == 9 || index == 11 || index == 14 || index == 16 || index == 17;
}

} // namespace

bool frmMain::LoadJobMaster(qint16& /*iStatus*/, const QDate& startDate, const QDate& endDate)
{
    LastJobLoad = Clock::Now();
    SetPanel(1, QStringLiteral("Loading Messages from Server..."));
    grdJob->setRowCount(0);
    QCoreApplication::processEvents();
    if (LoadPauseMs > 0)
        QThread::msleep(static_cast<unsigned long>(LoadPauseMs));

    const QString sql = JobListQuery::BuildStatement(JobListQuery::FromGlobals(startDate, endDate));
    Module_Common::ConnectDB();
    Module_Common::Recordset rs;
    QString err;
    qint32 rows = 0;
    qint32 completed = 0;
    if (Module_Common::ExecRS(sql, rs, err)) {
        const QDateTime now = Clock::Now();
        // A load started while this one yielded may have filled the grid meanwhile: this
        // load's rows replace them.
        grdJob->setUpdatesEnabled(false);
        grdJob->setRowCount(0);
        grdJob->verticalHeader()->setDefaultSectionSize(18);
        grdJob->setRowCount(rs.RecordCount());
        for (; !rs.IsEOF(); rs.MoveNext()) {
            const MainWindowRules::JobRow row = MainWindowRules::JobRowOf(rs, now);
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
                grdJob->setItem(rows, c, item);
            }
            ++rows;
            if (row.look.completed)
                ++completed;
        }
        grdJob->setRowCount(rows);
        grdJob->setUpdatesEnabled(true);
        JobCounter.rows = rows;
        JobCounter.bold = completed;
        SetPanel(1, MainWindowRules::GetMsgStatText(JobCounter, true));
        rs.Close();
    }
    Module_Common::CloseDB();
    if (rows == 0) {
        SetPanel(1, QStringLiteral("No Message."));
        return false;
    }
    return true;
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
