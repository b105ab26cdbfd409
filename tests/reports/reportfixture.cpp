/*
 * Gives each report test its own copy of the demo database and its own installed report files,
 * then reads back the PDFs the reports produce. SetUp resets the connections before it names the
 * new database in the shared Globals::Workstation, and TearDown resets them again. PrintOut opens
 * a viewer and waits for its load; PdfText and Squeezed turn an exported PDF into text that a test
 * can search.
 */
#include "reportfixture.h"

#include "reports/frmprint.h"
#include "reports/reportwindows.h"

#include "foundation/database.h"
#include "foundation/globals.h"

#include <QProcess>
#include <QRegularExpression>

namespace ReportTests {

void ReportFolderFixture::SetUp()
{
    ProgramFolderFixture::SetUp();
    Module_Common::ResetConnections();
    ASSERT_TRUE(TestSupport::CopyDemoDatabase(Path(QStringLiteral("VuviVedari.db"))));
    Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
    QString err;
    ASSERT_TRUE(Reports::InstallReportFiles(dir_.path(), err)) << err.toStdString();
}

void ReportFolderFixture::TearDown()
{
    Module_Common::ResetConnections();
    ProgramFolderFixture::TearDown();
}

Reports::ReportRequest ReportFolderFixture::May2025(const QString& number)
{
    Reports::ReportRequest r;
    r.ReportNumber = number;
    r.ReportStartDate = QDate(2025, 5, 1);
    r.ReportEndDate = QDate(2025, 5, 31);
    r.ReportYear = QStringLiteral("2025");
    return r;
}

frmPrint* PrintOut(const Reports::PrintRequest& request)
{
    frmPrint* w = Reports::ShowPrintOut(request);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return the window. The caller gets it even when the load timed out.
    EXPECT_TRUE(WaitForLoad(w)) << "the print-out did not finish loading";
    return w;
}

QString PdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString Squeezed(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // pdftotext gives ligatures ("ﬃ") as one character: compatibility form splits them.
    return text.normalized(QString::NormalizationForm_KC).replace(space, QStringLiteral(" "));
}

} // namespace ReportTests
