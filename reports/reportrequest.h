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

// The menu caption of a numbered report ("" for a usage key or an unknown value).
QString NumberedReportCaption(const QString& reportNumber);
// The usage report keys, in the order of the usage views' buttons.
QStringList UsageReportKeys();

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
