// How reports are laid out and read: long texts wrap within their columns, count charts have
// whole-number axes and the statistics chart fits its pane, linked sub-reports are read in one
// statement, and a long load keeps the program's events flowing behind a busy box.
#include "keyboard.h"
#include "reportfixture.h"

#include "reports/frmgsm.h"
#include "reports/frmreport.h"
#include "reports/reportengine.h"
#include "reports/reportload.h"
#include "reports/reportviewer.h"
#include "reports/reportwindows.h"

#include "foundation/database.h"
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QChart>
#include <QDateTimeEdit>
#include <QProcess>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <sqlite3.h>

using namespace ReportTests;
using Reports::PrintRequest;
using Reports::ReportRequest;

namespace test_layout {

// ---- charts ---------------------------------------------------------------------------------

TEST(ReportCharts, CountAxesStepByWholeNumbers)
{
    const struct {
        double largest;
        double max;
        double interval;
    } cases[] = {{0, 1, 1},  {1, 1, 1},   {4, 4, 1},      {7, 7, 1},         {8, 8, 1},
                 {9, 10, 2}, {37, 40, 5}, {250, 250, 50}, {1000, 1000, 200}, {3.2, 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        const Reports::CountAxis axis = Reports::CountAxisFor(c.largest);
        EXPECT_EQ(axis.max, c.max);
        EXPECT_EQ(axis.interval, c.interval);
    }
}

// The bar chart of counts 4, 2, 1 labels its value axis 0, 1, 2, 3, 4.
TEST(ReportCharts, ABarChartOfCountsLabelsEachWholeNumberOnce)
{
    Reports::ChartData data;
    data.type = Reports::ChartData::Type::Bar;
    data.categories = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    data.values = {4, 2, 1};
    const std::unique_ptr<QObject> made = Reports::MakeChart(data);
    auto* chart = qobject_cast<QChart*>(made.get());
    ASSERT_NE(chart, nullptr);
    const auto axes = chart->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* axis = qobject_cast<QValueAxis*>(axes.first());
    ASSERT_NE(axis, nullptr);
    ASSERT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
    QStringList labels;
    for (double v = axis->min(); v <= axis->max() + 1e-9; v += axis->tickInterval())
        labels << QString::asprintf(axis->labelFormat().toLatin1().constData(), v);
    EXPECT_EQ(labels, (QStringList{"0", "1", "2", "3", "4"}));
}

class ReportLayout : public ReportFolderFixture {
protected:
    // Runs a statement on the embedded database of the test's folder.
    void Exec(const QString& sql, const QVariantList& values = {})
    {
        ASSERT_TRUE(Module_Common::OpenConnection(QStringLiteral("layout_db"), false,
                                                  QStringLiteral("VuviVedari.db")));
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("layout_db")));
            ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
            for (const QVariant& v : values)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        Module_Common::RemoveConnection(QStringLiteral("layout_db"));
    }
};

// The statistics viewer's chart fits the viewer's pane, whatever the window's size.
TEST_F(ReportLayout, TheStatisticsChartFitsItsPane)
{
    frmGSM gsm;
    gsm.findChild<QDateTimeEdit*>(QStringLiteral("DTStartDate"))->setDate(QDate(2025, 5, 1));
    gsm.findChild<QDateTimeEdit*>(QStringLiteral("DTEndDate"))->setDate(QDate(2025, 5, 31));
    gsm.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gsm));
    QTest::mouseClick(gsm.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(WaitForLoad(&gsm));
    ASSERT_TRUE(gsm.Viewer()->HasReport());
    const QRectF chart = gsm.ChartRect();
    ASSERT_FALSE(chart.isEmpty());
    for (const QSize size : {QSize(900, 520), QSize(1200, 700), QSize(760, 480)}) {
        SCOPED_TRACE(size.width());
        gsm.resize(size);
        QApplication::processEvents();
        const QRectF pane = gsm.Viewer()->PaneRect();
        const QRectF shown = gsm.Viewer()->PaneRectOf(chart);
        EXPECT_TRUE(pane.adjusted(-1, -1, 1, 1).contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " in "
            << pane.width() << "x" << pane.height();
        EXPECT_GT(shown.width(), pane.width() / 2); // and is not lost in a corner
    }
    // A picture for the documentation.
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        gsm.resize(900, 520);
        QApplication::processEvents();
        EXPECT_TRUE(gsm.grab().save(folder + QStringLiteral("/statistics.png")));
    }
}

// ---- long texts -----------------------------------------------------------------------------

struct Word {
    QString text;
    int page = 0;
    QRectF box;
    double pageWidth = 0;
};

// The words of a PDF with their right edges (pdftotext -bbox).
QList<Word> PdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\""));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                       "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    const QStringList parts = html.split(QStringLiteral("<page "));
    for (int i = 1; i < parts.size(); ++i) {
        const auto pm = page.match(QStringLiteral("<page ") + parts[i]);
        const double width = pm.hasMatch() ? pm.captured(1).toDouble() : 0;
        for (auto it = word.globalMatch(parts[i]); it.hasNext();) {
            const auto m = it.next();
            const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
            const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
            words.append({m.captured(5), i - 1, QRectF(from, to), width});
        }
    }
    return words;
}

QString WithoutSpace(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

// A 300-character text with a run of 120 characters that has no blank.
QString LongText()
{
    QString text = QStringLiteral("Guest reported a rattling noise from the air conditioning unit during the "
                                  "night; engineering checked the fan, replaced the loose cover and the "
                                  "guest accepted a late check-out. Reference ");
    text += QStringLiteral("0123456789").repeated(12);
    while (text.size() < 300)
        text += QStringLiteral(" done");
    return text;
}

// A long text wraps within its column (a form's field or a list's cell) and the row grows: all
// of it is printed and no word runs past the right margin.
TEST_F(ReportLayout, LongTextsWrapWithinTheirColumns)
{
    const QString text = LongText();
    const struct {
        const char* what;
        const char* update;
        std::function<bool(Reports::LoadedReport&)> load;
    } cases[] = {
        {"duty-manager log print-out", "UPDATE tbDMLog SET IncidentFinding = ? WHERE ID = 901",
         [](Reports::LoadedReport& out) {
             PrintRequest p;
             p.PrintReportName = QStringLiteral("DMLogByID");
             p.PrintLogID = QStringLiteral("901");
             return Reports::LoadPrintOut(p, out);
         }},
        {"duty-manager search results", "UPDATE tbDMLog SET CaseDept = ? WHERE ID = 901",
         [](Reports::LoadedReport& out) {
             PrintRequest p;
             p.PrintReportName = QStringLiteral("DMLogByResults");
             p.PrintSelection = QStringLiteral("{tbDMLog.ID} = 901");
             return Reports::LoadPrintOut(p, out);
         }},
        {"detail service request", "UPDATE tbJobMaster SET sGuestName = ? WHERE nJobID = 9001",
         [this](Reports::LoadedReport& out) {
             return Reports::LoadNumberedReport(May2025(QStringLiteral("1")), out);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QString::fromLatin1(c.update), {text});
        Reports::LoadedReport loaded;
        ASSERT_TRUE(c.load(loaded)) << loaded.errText.toStdString();
        const QString pdf = Path(QStringLiteral("long.pdf"));
        QString err;
        ASSERT_TRUE(Reports::WritePdf(loaded.pages, pdf, err)) << err.toStdString();
        // Where the long text was put.
        int page = -1;
        QRectF cell;
        for (int p = 0; p < loaded.pages.Count() && page < 0; ++p)
            for (const Reports::PageItem& item : loaded.pages.pages[p].items)
                if (item.kind == Reports::PageItem::Kind::Text && item.text == text) {
                    page = p;
                    cell = item.rect;
                }
        ASSERT_GE(page, 0);
        const QList<Word> words = PdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        QString inCell;
        for (const Word& w : words) {
            EXPECT_LE(w.box.right(), w.pageWidth - 36 + 1) << w.text.toStdString();
            if (w.page == page && cell.adjusted(-2, -2, 2, 2).contains(w.box.center()))
                inCell += w.text;
        }
        EXPECT_EQ(inCell.toStdString(), WithoutSpace(text).toStdString());
    }
}

// ---- sub-reports and long loads ---------------------------------------------------------------

// The statements run on an embedded connection while f runs.
int StatementsDuring(const QSqlDatabase& db, const std::function<void()>& f)
{
    const QVariant handle = db.driver()->handle();
    sqlite3* raw = *static_cast<sqlite3* const*>(handle.constData());
    int count = 0;
    sqlite3_trace_v2(
        raw, SQLITE_TRACE_STMT,
        [](unsigned, void* counter, void*, void* x) {
            // Each statement once, not each trigger or nested step.
            if (std::string(static_cast<const char*>(x)).rfind("--", 0) != 0)
                ++*static_cast<int*>(counter);
            return 0;
        },
        &count);
    f();
    sqlite3_trace_v2(raw, 0, nullptr, nullptr);
    return count;
}

// Reports 13 and 19 read each linked sub-report in one statement, whatever the number of jobs,
// and hand each job its own rows.
TEST_F(ReportLayout, LinkedSubReportsAreReadInOneStatement)
{
    ASSERT_TRUE(
        Module_Common::OpenConnection(QStringLiteral("count_db"), false, QStringLiteral("VuviVedari.db")));
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("count_db"));
    const struct {
        const char* number;
        int statements; // the report's own and one per sub-report
    } cases[] = {{"13", 2}, {"19", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        ReportRequest r = May2025(QString::fromLatin1(c.number));
        r.ReportJobID = QStringLiteral("9001");
        const Reports::ComposedReport composed = Reports::ComposeNumberedReport(r, true);
        QString err;
        Reports::ReportApplication app;
        auto doc = app.OpenReport(Path(QStringLiteral("Report_SQL/") + composed.fileName), err);
        ASSERT_NE(doc, nullptr) << err.toStdString();
        doc->SetRecordSelectionFormula(composed.formula);
        bool read = false;
        EXPECT_EQ(StatementsDuring(db, [&] { read = doc->Read(db, err); }), c.statements);
        ASSERT_TRUE(read) << err.toStdString();
        // Each job's follow-ups, in their order, as the job's own statement reads them.
        Reports::ReportDocument* followUps = doc->OpenSubreport(QStringLiteral("followups"));
        ASSERT_NE(followUps, nullptr);
        ASSERT_EQ(followUps->LinkedRows().size(), doc->Rows().size());
        int withFollowUps = 0;
        for (int i = 0; i < doc->Rows().size(); ++i) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("SELECT sRemarks FROM tbJobFollowUp WHERE nJobID = ? ORDER BY dtAddedDate"));
            q.addBindValue(doc->Rows()[i].value(QStringLiteral("njobid")));
            ASSERT_TRUE(q.exec());
            QStringList expected;
            while (q.next())
                expected << q.value(0).toString();
            QStringList got;
            for (const Reports::ReportRow& row : followUps->LinkedRows()[i])
                got << row.value(QStringLiteral("sremarks")).toString();
            EXPECT_EQ(got, expected) << i;
            withFollowUps += got.isEmpty() ? 0 : 1;
        }
        EXPECT_GT(withFollowUps, 0);
    }
    Module_Common::RemoveConnection(QStringLiteral("count_db"));
}

// A load of 10,000 jobs is read and laid out on a thread of its own: the window's thread runs
// on meanwhile (its timers fire), the viewer shows the progress and a Cancel button that has
// the keyboard, and the load's connection is closed when it ends. Cancel stops a load: nothing
// is shown, no box and no log line, no connection left; the next load shows every job.
TEST_F(ReportLayout, ALongLoadRunsBesideTheWindowWithProgressAndCancel)
{
    Exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sJobType, sGuestName, "
        "sJobCode, sSettledBy, dtSettledDate, sRemarks) "
        "SELECT 200000 + i, datetime('2025-06-01 00:00:00', '+' || (i * 259) || ' seconds'), 'operator', "
        "i % 4, '1101', '001', 'Guest number ' || i, '1001', '60-3101', "
        "datetime('2025-06-01 00:10:00', '+' || (i * 259) || ' seconds'), 'Extra towels' FROM n"));
    ReportRequest r = May2025(QStringLiteral("13"));
    r.ReportStartDate = QDate(2025, 6, 1);
    r.ReportEndDate = QDate(2025, 6, 30);
    frmReport viewer;
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    auto* strip = viewer.findChild<QWidget*>(QStringLiteral("pnlLoad"));
    auto* bar = viewer.findChild<QProgressBar*>(QStringLiteral("prgLoad"));
    auto* cancel = viewer.findChild<QPushButton*>(QStringLiteral("cmdCancelLoad"));
    ASSERT_TRUE(strip && bar && cancel);
    const QStringList connections = QSqlDatabase::connectionNames();

    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks += viewer.Loading() ? 1 : 0; });
    timer.start();
    ASSERT_TRUE(viewer.LoadRequest(r));
    EXPECT_TRUE(viewer.Loading()); // the call came back before the rows were read
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), cancel);
    // What is painted again and again while it loads is painted on the window's thread alone.
    QImage frame(strip->size(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_FALSE(TestSupport::WaitedForQtsThreadPool([&] { strip->render(&frame); }))
        << "a frame of the load strip waited for Qt's thread pool";
    ASSERT_TRUE(WaitForLoad(&viewer));
    EXPECT_GE(ticks, 3) << "the window's timers did not fire while the report loaded";
    ASSERT_TRUE(viewer.LoadSucceeded());
    EXPECT_EQ(viewer.CurrentReport()->Rows().size(), 10000);
    EXPECT_TRUE(viewer.Viewer()->HasReport());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);

    // Cancelled with the keyboard as soon as it starts.
    MsgBoxSeam::Clear();
    ASSERT_TRUE(viewer.LoadRequest(r));
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    Keyboard::Key(Qt::Key_Space);
    ASSERT_TRUE(WaitForLoad(&viewer, 20000)) << "Cancel did not stop the load";
    EXPECT_FALSE(viewer.LoadSucceeded());
    EXPECT_FALSE(viewer.Viewer()->HasReport());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_TRUE(MsgBoxSeam::ShownBoxes().isEmpty());
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);

    // Closing the window in the middle of a load cancels it too.
    ASSERT_TRUE(viewer.LoadRequest(r));
    viewer.close();
    EXPECT_TRUE(WaitForLoad(&viewer, 20000));
    EXPECT_EQ(QSqlDatabase::connectionNames(), connections);
}

} // namespace test_layout
