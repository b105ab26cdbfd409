#pragma once
// Report requests and what the report windows make of them: the numbered reports ("1" to "23"
// and the usage report keys) and the named print-outs. Each request is a value the caller fills
// and hands over whole, so nothing of an earlier request reaches the next one.
//
// The composers here are plain functions: they choose the report file, compose the record
// selection formula and the title exactly as the report windows do, and refuse a request that
// cannot be composed (a job id that is no number, an empty id) with the text to show.
// Values the operator typed (room, service code, settled-by, property ...) enter a formula as
// formula text literals (FormulaText), and the formula translator binds every literal: typed
// text never becomes statement text.
#include <QDate>
#include <QString>
#include <QTime>

namespace Reports {

// Which program asks: the client's report menu and usage views, or the stand-alone reporting
// program, whose viewer offers reports 1 to 20 only, always reads Report_SQL/, has no status
// clause and limits a site by its own room prefix or its default runner.
enum class ReportProgram { Client, ReportingProgram };

// A numbered report request (the report menu, the linen and material usage views).
struct ReportRequest {
    QString ReportNumber;  // "1" to "23", or a usage report key such as "LinenDetailByRoom"
    QDate ReportStartDate; // first day of the range
    QDate ReportEndDate;   // last day of the range
    QTime ReportStartTime = QTime(0, 0, 0);
    QTime ReportEndTime = QTime(23, 59, 59);
    QString ReportYear;                         // reports 4, 5 and 6
    QString ReportRoomNo = QStringLiteral("*"); // a room, or "*" for all rooms
    QString ReportJobID;                        // report 19: the job number as typed
    QString ReportSite = QStringLiteral("*");   // "*", or "nBlock - BlockDesc"
    QString ReportBlockDesc;                    // the chosen site's BlockDesc
    QString ReportServiceCode;                  // report 21
    QString ReportSettledBy;                    // report 23 (may be empty)
    QString ReportJobTypeFilter;                // "" or " And  ( {tbJobMaster.sJobType} = '001' … )"
    QString ReportStatusFilter; // "" or " And  ( {@status} = 'Late' … )" (reports 1, 10, 13)
    // Linen reports: the position of the chosen entry of the linen view's property list
    // (0 = "*", n = the n-th site).
    int LinenPropertyPosition = 0;
    ReportProgram Program = ReportProgram::Client;
    QString ReportDefaultRunner; // the reporting program: the chosen site's DefaultRunner
};

// What the numbered viewer does with a request.
struct ComposedReport {
    bool refused = false; // the request cannot be shown; refusal says why (shown in a box)
    QString refusal;
    QString failure;  // the load fails here (logged, no box): a site that is no number
    QString folder;   // "Report_SQL" or "Report"; "" when the mode has no file
    QString fileName; // e.g. "JobMaster.rpt"; "" when there is no file
    QString formula;  // the record selection formula
    QString title;
    bool linenOrMaterial = false;
};

// sqlServer: the [General] SQLServer setting. The file comes from Report_SQL/, except for
// reports 1-20 on the embedded database, which come from Report/.
ComposedReport ComposeNumberedReport(const ReportRequest& request, bool sqlServer);

// The site clause of the job reports for a site entry ("nBlock - BlockDesc"): the room prefix
// is the block number up to 3 and the block number plus 1 from 4 on, compared with as many
// leading characters of the room as it has (so blocks of 9 and more are found too); other is
// the value sNotifyUsers is compared with. False when the entry does not start with a number.
bool JobSiteClause(const QString& site, const QString& roomField, const QString& notifyField,
                   const QString& other, QString& clause);
// The block number of a site entry (the whole number before its first "-"); false when none.
bool SiteBlockNumber(const QString& site, int& block);

// The menu caption of a numbered report ("" for a usage key or an unknown value).
QString NumberedReportCaption(const QString& reportNumber);
// The usage report keys, in the order of the usage views' buttons.
QStringList UsageReportKeys();

// The statistics viewer's request: the jobs added from the first day's 00:00:00 to the last
// day's 23:59:59, optionally of one property ("*" or "nBlock - BlockDesc") and limited by a
// ready-made job-type clause (ReportMenuRules::JobTypeClause). The viewer always shows its
// own statistics report, whatever print-out was asked for last.
struct StatisticsRequest {
    QDate startDate;
    QDate endDate;
    QString property = QStringLiteral("*");
    QString jobTypeFilter;
};

struct ComposedStatistics {
    QString failure;  // the load fails here: a property that does not start with a number
    QString fileName; // "RIRStatistic.rpt" in Report_SQL/
    QString formula;
};
ComposedStatistics ComposeStatistics(const StatisticsRequest& request);

// A named print-out request (every Print button).
struct PrintRequest {
    QString PrintReportName;   // the report key
    QString PrintJobID;        // "PrintJob"
    QString PrintProperty;     // "AssignRoom"
    QString PrintLogID;        // "DMLogByID"
    QString PrintSelection;    // "DMLogByResults": the duty-manager search's formula
    qint32 SelectedLostID = 0; // "LostAndFound"
    // Photo copies in the report folder ("" = no photo in that slot): "PrintJob", "LostAndFound".
    QString JobPhotoFile1;
    QString JobPhotoFile2;
    QString JobPhotoFile3;
    // The asking window's date range (duty-manager log search, lost and found) and the roster
    // date (the duty-roster windows' date picker).
    QDate StartDate;
    QDate EndDate;
    QDate RosterDate;
};

struct ComposedPrintOut {
    bool refused = false;
    QString refusal;
    QString fileName; // in Report_SQL/
    bool hasFormula = false;
    QString formula;
    bool hasTitle = false;
    QString title;
    QString subreport; // "followup" for "PrintJob"
    QString subreportFormula;
    QString photoSection; // "Section4" / "DetailSection1"
};

// companyName: the [General] CompanyName setting (title of "LostAndFound").
ComposedPrintOut ComposePrintOut(const PrintRequest& request, const QString& companyName);

// The named print-out keys the client sends, in the order of the viewer's key table.
QStringList PrintOutKeys();

} // namespace Reports
