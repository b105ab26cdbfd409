#pragma once
// The report tests' program folder: a copy of the demo hotel database as the embedded
// database, the report files installed into Report_SQL/ and Report/, and a way to read the
// text of a PDF file.
#include "testsupport.h"

#include "reports/reportrequest.h"

#include <QString>

namespace ReportTests {

class ReportFolderFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A numbered request over May 2025 (the month of the demo's report rows), every site and
    // room, the year 2025.
    static Reports::ReportRequest May2025(const QString& number);
};

// The text of a PDF file as pdftotext reads it ("" when it cannot).
QString PdfText(const QString& pdfPath);
// The text with every run of white space made one blank (words broken over lines still match).
QString Squeezed(const QString& text);

} // namespace ReportTests
