#pragma once
// The load sequences of the two report windows, without a window: what the numbered report
// viewer and the named print-out viewer do with a request, step by step, up to the laid-out
// pages that the window then shows (or that a test writes to a PDF file).
#include "reportengine.h"
#include "reportrequest.h"

#include <functional>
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
};

// The report folders under the program folder ("Report_SQL" or "Report").
QString ReportFolder(const QString& folder);

// The numbered viewer's sequence: compose, open the file, log on (SQL Server mode), set the
// formula and the title, discard saved data, read and lay out. True when pages are ready.
// progress, when given, is called now and then while the report is read and laid out.
bool LoadNumberedReport(const ReportRequest& request, LoadedReport& out,
                        const std::function<void()>& progress = {});

// The print-out viewer's sequence: log on (SQL Server mode), compose by key, open the file,
// watch the photo section, set the title, discard saved data, set the formula and the
// sub-report's formula, read and lay out. True when pages are ready.
bool LoadPrintOut(const PrintRequest& request, LoadedReport& out, const std::function<void()>& progress = {});

// The statistics viewer's sequence: log on (SQL Server mode), open Report_SQL/RIRStatistic.rpt,
// set its formula, read and lay out. True when pages are ready.
bool LoadStatistics(const StatisticsRequest& request, LoadedReport& out,
                    const std::function<void()>& progress = {});

// The text of the box a viewer shows when its report cannot be loaded.
QString LoadFailureText(const LoadedReport& loaded);

} // namespace Reports
