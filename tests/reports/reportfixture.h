#pragma once
// The report tests' program folder: a copy of the demo hotel database as the embedded
// database, the report files installed into Report_SQL/ and Report/, and a way to read the
// text of a PDF file.
#include "testsupport.h"

#include "reports/reportrequest.h"

#include <QString>
#include <QtCore/qtestsupport_core.h>

class frmPrint;

namespace ReportTests {

class ReportFolderFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A numbered request over May 2025 (the month of the demo's report rows), every site and
    // room, the year 2025.
    static Reports::ReportRequest May2025(const QString& number);
};

// Waits while the window's report is read and laid out on its thread, the events running;
// true once no load runs (false when one still runs after ms, scaled for a sanitizer's build).
template <typename W>
bool WaitForLoad(W* window, int ms = 60000)
{
    return QTest::qWaitFor([window] { return !window->Loading(); }, TestSupport::Scaled(ms));
}
// A viewer's load of the request, waited for: true when the report is shown.
template <typename W, typename R>
bool LoadAndWait(W& viewer, const R& request)
{
    return viewer.LoadRequest(request) && WaitForLoad(&viewer) && viewer.LoadSucceeded();
}
// The print-out viewer for the request, once its load has ended.
frmPrint* PrintOut(const Reports::PrintRequest& request);

// The text of a PDF file as pdftotext reads it ("" when it cannot).
QString PdfText(const QString& pdfPath);
// The text with every run of white space made one blank (words broken over lines still match).
QString Squeezed(const QString& text);

} // namespace ReportTests
