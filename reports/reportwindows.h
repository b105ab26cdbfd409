#pragma once
// The report windows as the rest of the client uses them. A caller fills a request value and
// hands it over whole: nothing of an earlier request carries over to the next one.
//
//   Numbered reports (the report menu, the linen and material usage views):
//       Reports::ReportRequest r;
//       r.ReportNumber = "1"; r.ReportStartDate = ...; r.ReportEndDate = ...;
//       Reports::ShowNumberedReport(r, this);      // modal; returns when the viewer closes (at once
//                                                  // while another window waits for the server)
//   Named print-outs (every Print button):
//       Reports::PrintRequest p;
//       p.PrintReportName = "PrintJob"; p.PrintJobID = "10004";
//       Reports::ShowPrintOut(p);                   // modeless, the program's one frmPrint
//   The main window's commands (each window is the program's one, modeless; opening it again
//   while it is open brings it forward without loading it again):
//       Reports::OpenReportMenu(this);   // "Print..." and the toolbar button "Print"
//       Reports::OpenStatistics(this);   // "GSM"
//   Without a window (tests, batch runs):
//       Reports::RenderNumberedReportToPdf(r, "/tmp/r.pdf", err);
//
// The report files live in the program folder's Report_SQL/ (and Report/ for the embedded
// database's reports 1-20); InstallReportFiles puts the files shipped with the program there.
#include "reports/reportrequest.h"

#include <QString>

class QWidget;
class frmPrint;
class frmReportMain;
class frmGSM;

namespace Reports {

// Shows frmReport modally for the request; the report loads on a thread of its own while the
// viewer is up. False when the request was refused (a box said why, and no viewer was shown),
// its load failed (a box and the log; the viewer was shown empty) or was cancelled. Asked for
// while another window waits for the server, the viewer stands without a loop of its own and this
// returns true at once (a failed load is told by the viewer all the same).
bool ShowNumberedReport(const ReportRequest& request, QWidget* parent = nullptr);

// Shows the program's print-out viewer for the request, modeless and in front, loading it
// afresh even when it is open. Returns the viewer (the same window on every call while it is
// open); the report loads on a thread of its own after the call returns: frmPrint::loadFinished
// tells the outcome, and frmPrint::Loaded() holds it.
frmPrint* ShowPrintOut(const PrintRequest& request);
// The print-out viewer when one is open, else null.
frmPrint* PrintOutWindow();

// Shows the client's report menu frmReportMain (reports 1 to 23), modeless, centred on owner
// when it is first opened. Closing it deletes it; the next opening loads it afresh.
frmReportMain* OpenReportMenu(QWidget* owner = nullptr);
frmReportMain* ReportMenuWindow(); // the open report menu, else null
// Shows the statistics viewer frmGSM, modeless, the same way.
frmGSM* OpenStatistics(QWidget* owner = nullptr);
frmGSM* StatisticsWindow(); // the open statistics viewer, else null

// Renders a request to a PDF file without a window: the same load sequence as the viewer.
// False with errText when it was refused or failed (nothing is logged and no box is shown).
// pageCount, when given, receives the number of pages written.
bool RenderNumberedReportToPdf(const ReportRequest& request, const QString& pdfPath, QString& errText,
                               int* pageCount = nullptr);
bool RenderPrintOutToPdf(const PrintRequest& request, const QString& pdfPath, QString& errText,
                         int* pageCount = nullptr);

// Copies the report files shipped with the program into programFolder/Report_SQL/ (every
// file) and programFolder/Report/ (the files of reports 1-20). Files already there are kept
// unless overwrite is true, so a report edited on site survives. False with errText.
bool InstallReportFiles(const QString& programFolder, QString& errText, bool overwrite = false);

} // namespace Reports
