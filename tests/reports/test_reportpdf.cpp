// Every numbered report and every named print-out rendered to PDF from the demo hotel on the
// embedded database: the PDF holds the report's name, its title and a row the demo data has.
#include "reportfixture.h"

#include "reports/reportwindows.h"

#include <QFile>

using namespace ReportTests;
using Reports::PrintRequest;
using Reports::ReportRequest;

namespace {

// Two of the tests on this fixture render: each walks a table of cases, builds a request, lets the
// case adjust it, renders it to a PDF and searches the text read back from that PDF. The other two
// render nothing and only look at report files on disk. The fixture adds just the choice of where
// a PDF lands, so a case stays a plain table row.
class ReportPdf : public ReportFolderFixture {
protected:
    // The PDFs go to the test's folder, or to OLV_REPORT_PDF_DIR when it names one (to look at).
    QString PdfPath(const QString& name) const
    {
        // Read at each call, so the variable needs no set-up step in the fixture.
        const QString keep = qEnvironmentVariable("OLV_REPORT_PDF_DIR");
        // An unset variable and an empty one both read as empty and fall back to the test's
        // folder. With the variable at /tmp/out, "report-1.pdf" becomes "/tmp/out/report-1.pdf".
        // The "report-" and "print-" prefixes keep the two rendering tests from overwriting each
        // other's files there.
        return keep.isEmpty() ? Path(name) : keep + QLatin1Char('/') + name;
    }
};

// Filled by position in the table below, so the order of the fields must stay as it is. The name,
// title and row are searched for as written, so they must be spelled exactly as the squeezed PDF
// text has them.
struct NumberedCase {
    // Not always a number: the usage reports go by keys such as "LinenDetailByRoom". It goes into
    // the request, the PDF's file name and the failure trace.
    const char* number;
    const char* name;  // the report's name at the top of each page
    const char* title; // the title the viewer gives it
    const char* row;   // a text of the demo's rows
    // Left empty ({}) when the May request needs nothing more. An empty std::function throws when
    // called, so the loop tests it first.
    std::function<void(ReportRequest&)> adjust;
};

// Has to agree with the period that May2025 puts into the request: change one and the other must
// follow. The cases titled by year or by job ID do not use it.
const char* kMay = "Date : 01/May/2025 00:00:00 To 31/May/2025 23:59:59";

TEST_F(ReportPdf, EveryNumberedReportShowsItsTitleAndItsRows)
{
    // Where a case has an adjust function, its expected texts depend on it: 19 asks for job 9003
    // and expects "Job ID : 9003" as its title, 23 names settler 60-3101 and expects "Settled by
    // 60-3101" among its rows.
    const NumberedCase cases[] = {
        {"1", "Detail Service Request", kMay, "Harriet Vance", {}},
        {"2", "Summary Service Request", kMay, "001 - Housekeeping", {}},
        {"3", "Hourly Report", kMay, "Requests per hour", {}},
        {"4", "Service Request Statistics Yearly Report", "Year : 2025", "001 - Housekeeping", {}},
        {"5",
         "Average Time Statistics Yearly Report By Service Group",
         "Year : 2025",
         "002 - Engineering",
         {}},
        {"6", "Agent Load Statistics Yearly Report", "Year : 2025", "operator", {}},
        {"7", "Average Time Statistics Report", kMay, "1001 - Extra Towels", {}},
        {"8", "Inventory Summary", kMay, "Extra Towels", {}},
        {"9", "Adhoc Report", kMay, "Spring cleaning of the Harbour Tower lobby", {}},
        {"10", "Detail Service Group By Agent", kMay, "Agent : admin", {}},
        {"11", "Courtesy Call Detail", kMay, "Guest very happy", {}},
        {"12", "Service Efficiency", kMay, "005 - Concierge", {}},
        {"13", "Detail Service with Follow up", kMay, "Waiting for the guest", {}},
        {"14", "Service Efficiency Pie Chart", kMay, "On-Time", {}},
        {"15", "Number Request Bar Chart", kMay, "Requests per service group", {}},
        {"16", "Detail Service with Courtesy Call", kMay, "Guest waited too long", {}},
        {"17", "Scheduled Job", kMay, "Lucas Fischer", {}},
        {"18", "PMS Activity", kMay, "Welcome SMS sent", {}},
        {"19", "Detail Service By Job ID", "Job ID : 9003", "Sofia Marquez",
         [](ReportRequest& r) { r.ReportJobID = QStringLiteral("9003"); }},
        {"20", "Job Detail Grouped by Status", kMay, "Status : Pending", {}},
        {"21", "Service Request Detail", kMay, "1001 - Extra Towels",
         [](ReportRequest& r) { r.ReportServiceCode = QStringLiteral("1001"); }},
        {"22", "Settled By Summary", kMay, "Aisha Rahman", {}},
        {"23", "Settled By Detail", kMay, "Settled by 60-3101",
         [](ReportRequest& r) { r.ReportSettledBy = QStringLiteral("60-3101"); }},
        {"LinenDetailByRoom", "Linen Usage by Room", kMay, "Room 1101", {}},
        {"LinenSummaryByRoom", "Linen Usage Summary by Room", kMay, "Bath Towel", {}},
        {"LinenDetailByItem", "Linen Usage by Item", kMay, "Pillow Case", {}},
        {"LinenSummaryByItem", "Linen Usage Summary by Item", kMay, "Bed Sheet", {}},
        {"LinenDetailByRA", "Linen Usage by RA", kMay, "RA 3202", {}},
        {"LinenSummaryByRA", "Linen Usage Summary by RA", kMay, "Hand Towel", {}},
        {"MaterialDetailByJobID", "Material Usage by Job", kMay, "Job 9001", {}},
        {"MaterialSummaryByJobID", "Material Usage Summary by Job", kMay, "9013", {}},
        {"MaterialDetailByItem", "Material Usage by Item", kMay, "Coffee Sachet", {}},
        {"MaterialSummaryByItem", "Material Usage Summary by Item", kMay, "Toothbrush Kit", {}},
        {"MaterialDetailByRA", "Material Usage by RA", kMay, "Posted by 5101", {}},
        {"MaterialSummaryByRA", "Material Usage Summary by RA", kMay, "Shampoo", {}},
    };
    for (const NumberedCase& c : cases) {
        // All cases fail on the same source lines, so the trace is what tells which report was at
        // fault.
        SCOPED_TRACE(c.number);
        // A new request for each case, so that a job ID or service code set by one adjust function
        // does not limit the next report.
        ReportRequest r = May2025(QString::fromLatin1(c.number));
        if (c.adjust)
            c.adjust(r);
        const QString pdf = PdfPath(QStringLiteral("report-%1.pdf").arg(QString::fromLatin1(c.number)));
        QString err;
        int pages = 0;
        // ASSERT leaves the whole test: after a failed render there is no PDF worth reading, and
        // the cases after it are not run. The EXPECT checks below let the loop go on.
        ASSERT_TRUE(Reports::RenderNumberedReportToPdf(r, pdf, err, &pages)) << err.toStdString();
        EXPECT_GE(pages, 1);
        const QString text = Squeezed(PdfText(pdf));
        // The name and title belong near the top, so 600 characters are enough for the message. A
        // row can stand on any page, so its check prints the whole text.
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.name))) << text.left(600).toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.left(600).toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.row))) << text.toStdString();
        // Ties the printed page count to the one handed back: when pages comes back as 3, the text
        // must hold "Page 1 of 3".
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        // A successful render and a right title do not show that the selection found anything, so
        // the notice for an empty report must be absent too.
        EXPECT_FALSE(text.contains(QStringLiteral("No records match"))) << text.toStdString();
    }
}

// Also filled by position. Unlike the numbered cases, these start from a default PrintRequest, so
// any date, property or ID that a print-out needs has to come from adjust.
struct PrintCase {
    const char* key;
    const char* name;
    const char* title; // "" when the key gives no title
    const char* row;
    std::function<void(PrintRequest&)> adjust;
};

TEST_F(ReportPdf, EveryNamedPrintOutShowsItsTitleAndItsRows)
{
    // The day must match the titles of the cases that use it: QDate(2025, 5, 12) is expected in
    // print as "Date : 2025-05-12".
    const auto roster = [](PrintRequest& p) { p.RosterDate = QDate(2025, 5, 12); };
    // Shared by the cases titled "Date Range : 2025-05-01 to 2025-05-31"; the dates here and those
    // titles change together.
    const auto may = [](PrintRequest& p) {
        p.StartDate = QDate(2025, 5, 1);
        p.EndDate = QDate(2025, 5, 31);
    };
    const PrintCase cases[] = {
        {"AssignRoom", "Room Assignment", "Property : Harbour Tower", "VIP arrival, check the minibar",
         [](PrintRequest& p) { p.PrintProperty = QStringLiteral("Harbour Tower"); }},
        {"PrintJob", "Job", "JOB ID : 9001", "Harriet Vance",
         [](PrintRequest& p) { p.PrintJobID = QStringLiteral("9001"); }},
        {"AssignRoomByRoom", "RA Assignment By Room", "Date : 2025-05-12", "VIP arrival", roster},
        {"AssignRoomByRA", "RA Assignment By RA", "Date : 2025-05-12", "Rooms for RA 3101: 2", roster},
        {"AssignRoomCompletedByRoom", "RA Completion By Room", "Date : 2025-05-12",
         "Guest asked to come back", roster},
        {"AssignRoomCompletedByRA", "RA Completion By RA", "Date : 2025-05-12", "RA 3103", roster},
        {"AssignRoomInOutByRoom", "RA In/Out Time By Room", "Date : 2025-05-12", "09:47:00", roster},
        {"DMLogByID", "Duty Manager Log", "Log ID : 901", "Room-service dinner arrived",
         [](PrintRequest& p) { p.PrintLogID = QStringLiteral("901"); }},
        {"DMLogByResults", "Duty Manager Log Search Results", "Date Range : 2025-05-01 to 2025-05-31",
         "Sofia Marquez",
         [may](PrintRequest& p) {
             // This case gives its range twice, as dates here and as bounds inside the selection
             // text below, so both must be kept in step.
             may(p);
             // The pieces join into one formula, so each needs its trailing " AND ". The bounds
             // are strict: an entry at exactly 2025-05-01 00:00:00 would fall outside.
             p.PrintSelection = QStringLiteral("{tbDMLog.IncidentDate} > datetime('2025-05-01 00:00:00') AND "
                                               "{tbDMLog.IncidentDate} < datetime('2025-05-31 23:59:59') AND "
                                               "{tbDMLog.Property}='1 - Harbour Tower'");
         }},
        {"LFDetail", "Lost and Found Detail", "Date Range : 2025-05-01 to 2025-05-31", "Black leather wallet",
         may},
        {"LFSummary", "Lost and Found Summary", "Date Range : 2025-05-01 to 2025-05-31", "Not claimed", may},
        {"LostAndFound", "Lost and Found", "Unknown", "Silver wristwatch",
         [](PrintRequest& p) { p.SelectedLostID = 902; }},
        {"PagingGroup", "Paging Directory", "", "Aisha Rahman", {}},
        {"PagingGroupDetail", "Paging Groups by Group", "", "Group _HT Housekeeping", {}},
        {"PagingGroupByMobileDetail", "Paging Groups by Member", "", "60-3101 Aisha Rahman", {}},
        {"RoomEscByRoom", "Extension Paging by Room", "", "Room 1101", {}},
        {"RoomEscByJobType", "Extension Paging by Job Type", "", "001 - Housekeeping", {}},
        {"ExpireTiming", "Expire Timing", "", "002 - Engineering", {}},
        {"PageByJob", "Paging by Job", "", "In-Room Dining", {}},
        {"ExpireByJob", "Expire Timing by Job", "", "Medical Assistance", {}},
        {"ScheduleJob", "Scheduler", "", "Preventive Maintenance", {}},
        {"PrintLinenItem", "Linen Items", "", "Bath Towel", {}},
        {"PrintMaterialItem", "Material Items", "", "Toothbrush Kit", {}},
        {"PrintRA", "RA Database", "", "Supervisor", {}},
        {"PrintDMCode", "Duty Manager Codes", "", "Noise from air-conditioning", {}},
        {"AssignRoomInOutByRA", "RA In/Out Time By RA", "", "RA 3201", {}},
        {"AssignRoomBySupervisor", "Supervisor Assignment", "", "Supervisor 3105", {}},
        {"AssignRoomCompletedBySupervisor", "Supervisor Completion", "", "Inspected", {}},
        {"AssignRoomInOutBySupervisor", "Supervisor In/Out", "", "13:58:00", {}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.key);
        PrintRequest p;
        // The key alone picks the print-out; it is set before adjust runs, which fills in the
        // rest.
        p.PrintReportName = QString::fromLatin1(c.key);
        if (c.adjust)
            c.adjust(p);
        const QString pdf = PdfPath(QStringLiteral("print-%1.pdf").arg(p.PrintReportName));
        QString err;
        // As with the numbered reports, a failed render ends the test at this case. No page count
        // is asked for here.
        ASSERT_TRUE(Reports::RenderPrintOutToPdf(p, pdf, err)) << err.toStdString();
        const QString text = Squeezed(PdfText(pdf));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.name))) << text.left(600).toStdString();
        // The title goes through Squeezed like the PDF text did, so both sides are compared in the
        // same form.
        EXPECT_TRUE(text.contains(Squeezed(QString::fromUtf8(c.title)))) << text.left(600).toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.row))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("No records match"))) << text.toStdString();
    }
}

// Every key the client sends has its report file.
TEST_F(ReportPdf, EveryPrintOutKeyAndReportNumberHasAFile)
{
    // Goes through the program's own list of keys, so a key added there is checked without
    // touching this test.
    for (const QString& key : Reports::PrintOutKeys()) {
        PrintRequest p;
        p.PrintReportName = key;
        // Some print-outs are chosen by a job or log ID, so both get a value. No such record has
        // to exist, since only the composed file name is used.
        p.PrintJobID = p.PrintLogID = QStringLiteral("1");
        const Reports::ComposedPrintOut c = Reports::ComposePrintOut(p, QStringLiteral("Hotel"));
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Report_SQL/") + c.fileName))) << key.toStdString();
    }
    for (int n = 1; n <= 23; ++n) {
        ReportRequest r = May2025(QString::number(n));
        // Set for every number, though it is meant for a report by job ID such as 19; nothing is
        // read from the database here.
        r.ReportJobID = QStringLiteral("1");
        // Composed for both kinds of database, because the folder comes from the composed report
        // and is part of the path checked.
        for (const bool sqlServer : {true, false}) {
            const Reports::ComposedReport c = Reports::ComposeNumberedReport(r, sqlServer);
            // Without a file name the path would end at the folder and say nothing about a report
            // file, so such a result is passed over.
            if (!c.fileName.isEmpty())
                EXPECT_TRUE(QFile::exists(Path(c.folder + QLatin1Char('/') + c.fileName))) << n;
        }
    }
}

} // namespace

namespace {

// Installing the report files again keeps a file edited on site, unless asked to overwrite.
TEST_F(ReportPdf, InstallingKeepsEditedFilesUnlessToldToOverwrite)
{
    const QString file = Path(QStringLiteral("Report_SQL/JobMaster.rpt"));
    // Stands in for an edit made on site; the word "Edited" is the mark looked for after the first
    // install.
    TestSupport::WriteFile(file, "{\"name\": \"Edited\", \"sql\": \"SELECT 1\"}");
    QString err;
    // Without the third argument the install must leave the existing file alone. This call has to
    // come before the overwriting one, which replaces the edit.
    ASSERT_TRUE(Reports::InstallReportFiles(dir_.path(), err)) << err.toStdString();
    EXPECT_TRUE(TestSupport::ReadFile(file).contains(QStringLiteral("Edited")));
    ASSERT_TRUE(Reports::InstallReportFiles(dir_.path(), err, true)) << err.toStdString();
    // The report's own name is back in the file, which shows that the content was really replaced
    // and not merely that the install reported success.
    EXPECT_TRUE(TestSupport::ReadFile(file).contains(QStringLiteral("Detail Service Request")));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Report/.rpt"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Report/JobMasterByStatus.rpt"))));
    // The absence matters as well: a copy in Report/ would be one that nobody reads, and edits
    // made to it would have no effect.
    EXPECT_FALSE(
        QFile::exists(Path(QStringLiteral("Report/ServiceRequest.rpt")))); // 21 is read from Report_SQL/
}

} // namespace
