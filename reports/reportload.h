#pragma once
// The load sequences of the two report windows, without a window: what the numbered report
// viewer and the named print-out viewer do with a request, step by step, up to the laid-out
// pages that the window then shows (or that a test writes to a PDF file).
#include "reportengine.h"
#include "reportrequest.h"

#include <QObject>

#include <memory>

namespace Reports {

struct LoadedReport {
    std::unique_ptr<ReportApplication> app;
    std::unique_ptr<ReportDocument> report; // the current report (an empty one until a file opens)
    ComposedReport numbered;                // what the numbered viewer composed
    ComposedPrintOut printOut;              // what the print-out viewer composed
    ComposedStatistics statistics;          // what the statistics viewer composed
    QString path;                           // the report file's full path ("" when none)
    ReportPages pages;
    bool refused = false; // refused before anything was opened: refusal is for a box
    QString refusal;
    bool failed = false; // a load step failed: errNumber / errText are for the log
    qint32 errNumber = 0;
    QString errText;
    // Where it failed: before the database was asked (the request, the report file), at the
    // log-on, or while the rows were read (a read broken off or refused: the database's words).
    enum class Step { Preparing, LoggingOn, Reading };
    Step failedAt = Step::Preparing;
};

// The report folders under the program folder ("Report_SQL" or "Report").
QString ReportFolder(const QString& folder);

// The numbered viewer's sequence: compose, open the file, log on (SQL Server mode), set the
// formula and the title, discard saved data, read and lay out. True when pages are ready.
bool LoadNumberedReport(const ReportRequest& request, LoadedReport& out);

// The print-out viewer's sequence: log on (SQL Server mode), compose by key, open the file,
// watch the photo section, set the title, discard saved data, set the formula and the
// sub-report's formula, read and lay out. True when pages are ready.
bool LoadPrintOut(const PrintRequest& request, LoadedReport& out);

// The statistics viewer's sequence: log on (SQL Server mode), open Report_SQL/RIRStatistic.rpt,
// set its formula, read and lay out. True when pages are ready.
bool LoadStatistics(const StatisticsRequest& request, LoadedReport& out);

// The same sequences up to the read: everything but the log-on, the read and the layout, which
// a ReportLoader then runs on a thread of its own. True when the report is ready to be read.
bool PrepareNumberedReport(const ReportRequest& request, LoadedReport& out);
bool PreparePrintOut(const PrintRequest& request, LoadedReport& out);
bool PrepareStatistics(const StatisticsRequest& request, LoadedReport& out);

// Logs on (when no connection is open), reads the prepared report and lays it out, in the
// calling thread. state, when given, follows the progress and may stop it. When logOff is
// true, the connection is closed once the rows are read (a thread of its own closes what it
// opened before it ends). True when pages are ready.
bool ReadAndLayOut(LoadedReport& out, LoadState* state = nullptr, bool logOff = false);

// Reads and lays out a prepared report on a thread of its own, with a database connection of
// its own opened and closed in that thread, so the window that asked keeps answering, taking
// notices and refreshing meanwhile. Cancel asks the thread to stop and stops the statement in
// flight (the embedded database's interrupt, the ODBC cancel): the thread stops within a few
// hundred rows or as soon as the database lets the statement go, closes its connection and ends;
// finished(false) follows.
class ReportLoader : public QObject {
    Q_OBJECT
public:
    explicit ReportLoader(QObject* parent = nullptr);
    // A load still running is cancelled and not waited for: its thread ends on its own, closes
    // its connection and frees what it read and itself (a window closes at once, even while the
    // database stalls).
    ~ReportLoader() override;

    // Starts reading and laying out a report its Prepare function readied (refused while a
    // load runs: false).
    bool Start(LoadedReport&& prepared);
    void Cancel();
    bool Running() const;
    bool Cancelled() const;
    // Waits for the running load's thread to end (true when none runs or it ended in time).
    bool Wait(int ms);
    // The progress of the running (or last) load.
    const LoadState& State() const;
    // The outcome of the load that finished (the loader gives it up).
    LoadedReport Take();

signals:
    // In the loader's thread, once the load's thread has ended: ok when pages are ready.
    void finished(bool ok);

private:
    struct Job;
    void Finish();
    std::shared_ptr<Job> job_;
    class QThread* thread_ = nullptr;
    quint64 origin_ = 0; // the held input whose reaction started it (0: the program's own)
};

// Releases a report's rows and pages on a thread of the pool, not the caller's: a report of
// thousands of rows takes a noticeable time to free. The engine's application object stays
// (its connection belongs to the thread that opened it) and is released here.
void DisposeLater(LoadedReport&& old);
void DisposeLater(ReportPages&& old);

// The text of the box a viewer shows when its report cannot be loaded: what failed (for a log-on
// or a read, in the database's own words), that no page of it is shown, and what to do. kept: what
// the viewer shows meanwhile ("" for nothing of the report).
QString LoadFailureText(const LoadedReport& loaded, const QString& kept = QString());

} // namespace Reports
