// The two report windows driven as the client drives them: the numbered viewer frmReport and
// the named print-out viewer frmPrint, with their viewer CRV, their refusals, their failures
// and the faults they mend (stale request values, a viewer that did not reload, ids that are
// no numbers or empty).
#include "chinesecaptions.h"
#include "reportfixture.h"

#include "reports/frmgsm.h"
#include "reports/frmprint.h"
#include "reports/frmreport.h"
#include "reports/reportviewer.h"
#include "reports/reportwindows.h"

#include "foundation/database.h"
#include "foundation/widgets/msgbox.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QToolBar>

#include <optional>

using namespace ReportTests;
using Reports::PrintRequest;
using Reports::ReportRequest;

namespace test_windows {

// Loads small requests into the report windows and reads the results from four places: the
// viewer's page texts, the message boxes recorded by MsgBoxSeam, the day's log, and the report
// object behind the window. The print-out window is a single one that outlives the call that
// opened it, so the fixture deletes it after each test, while the tests own the numbered and
// statistics viewers as locals. Boxes and log lines pile up within a test. A test therefore clears
// the boxes before the step it counts, and expects the log to grow by one line for each failure.
class ReportWindows : public ReportFolderFixture {
protected:
    // The print-out window belongs to no test, so it is looked up and deleted here. It goes before
    // the base class tears down, while what the fixture set up for it still stands, and the next
    // test starts without a window.
    void TearDown() override
    {
        if (frmPrint* w = Reports::PrintOutWindow())
            delete w;
        ReportFolderFixture::TearDown();
    }
    // Finds the action by object name at any depth below the window. The ASSERT leaves only this
    // helper, so after a missing action the calling test runs on with a failure recorded.
    static void Trigger(QWidget* window, const char* action)
    {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // The texts of all pages as one string, so a check need not know on which page a line falls.
    // Without a report it gives an empty string and does not ask for the pages.
    static QString Shown(const Reports::ReportViewer* v)
    {
        return v->HasReport() ? v->Pages().Texts().join(QLatin1Char('\n')) : QString();
    }
};

TEST_F(ReportWindows, TheNumberedViewerShowsItsReportAt100PercentAndPagesThrough)
{
    frmReport viewer;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Report"));
    auto* crv = viewer.findChild<Reports::ReportViewer*>(QStringLiteral("CRV"));
    ASSERT_NE(crv, nullptr);
    ASSERT_TRUE(LoadAndWait(viewer, May2025(QStringLiteral("1"))));
    viewer.show();
    // The window state and the zoom are read only after the events that show() posted have been
    // handled.
    QApplication::processEvents();
    EXPECT_TRUE(viewer.windowState() & Qt::WindowMaximized);
    EXPECT_DOUBLE_EQ(crv->ZoomFactor(), 1.0);
    EXPECT_EQ(crv->Pages().title, QStringLiteral("Date : 01/May/2025  00:00:00 To 31/May/2025  23:59:59"));
    EXPECT_TRUE(Shown(crv).contains(QStringLiteral("Harriet Vance")));
    const int pages = crv->PageCount();
    // With a single page the step to page 2 below would have nowhere to go, so the test stops here
    // instead of failing further on.
    ASSERT_GE(pages, 2);
    EXPECT_EQ(crv->CurrentPage(), 1);
    Trigger(&viewer, "actNextPage");
    EXPECT_EQ(crv->CurrentPage(), 2);
    Trigger(&viewer, "actLastPage");
    EXPECT_EQ(crv->CurrentPage(), pages);
    // Next on the last page must stay there, neither wrapping round to page 1 nor running past the
    // end.
    Trigger(&viewer, "actNextPage");
    EXPECT_EQ(crv->CurrentPage(), pages);
    Trigger(&viewer, "actFirstPage");
    EXPECT_EQ(crv->CurrentPage(), 1);
    Trigger(&viewer, "actZoomIn");
    EXPECT_GT(crv->ZoomFactor(), 1.0);
    // One step out may do no more than undo the step in and land on 1.0 again; the second has to
    // take the factor below it.
    Trigger(&viewer, "actZoomOut");
    Trigger(&viewer, "actZoomOut");
    EXPECT_LT(crv->ZoomFactor(), 1.0);
    QString err;
    EXPECT_TRUE(crv->ExportPdf(Path(QStringLiteral("shown.pdf")), err)) << err.toStdString();
    // The PDF is read back as text, so a file that was written but holds no report content fails
    // as well.
    EXPECT_TRUE(
        PdfText(Path(QStringLiteral("shown.pdf"))).contains(QStringLiteral("Detail Service Request")));
    EXPECT_TRUE(TodaysLog().isEmpty()) << TodaysLog().toStdString();
}

TEST_F(ReportWindows, AJobIdThatIsNoNumberIsRefusedWithAMessage)
{
    // One id that begins with digits and one that is empty: reading only the leading digits of
    // "12x" as 12 would let the first one through.
    for (const char* id : {"12x", ""}) {
        SCOPED_TRACE(id);
        // The list of boxes is emptied for each id, so that the count of one below belongs to this
        // refusal alone.
        MsgBoxSeam::Clear();
        ReportRequest r = May2025(QStringLiteral("19"));
        r.ReportJobID = QString::fromLatin1(id);
        frmReport viewer;
        EXPECT_FALSE(viewer.LoadRequest(r));
        // An ASSERT, because the lines below index the first box and must not run on an empty
        // list.
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].kind, MsgBoxSeam::Kind::Error);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].parent, &viewer);
        EXPECT_FALSE(viewer.Viewer()->HasReport());
        // Shown through the entry point, the refused request opens no viewer at all.
        MsgBoxSeam::Clear();
        EXPECT_FALSE(Reports::ShowNumberedReport(r));
        EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    }
    // A refused id is told to the user only. A load that fails is logged too, as
    // LoadFailuresAreShownInABoxAndLogged checks.
    EXPECT_TRUE(TodaysLog().isEmpty());
    // The counter-check: the same report with a numeric id loads, so it was the id that was
    // refused above and not the report number.
    ReportRequest r = May2025(QStringLiteral("19"));
    r.ReportJobID = QStringLiteral("9003");
    frmReport viewer;
    ASSERT_TRUE(LoadAndWait(viewer, r));
    EXPECT_TRUE(Shown(viewer.Viewer()).contains(QStringLiteral("Sofia Marquez")));
}

TEST_F(ReportWindows, ValuesOfAnEarlierRequestNeverReachTheNext)
{
    ReportRequest first = May2025(QStringLiteral("1"));
    first.ReportRoomNo = QStringLiteral("1101");
    // The status and job type filters are pieces of a selection formula that begin with " And ",
    // so they can only narrow what is already selected. Together with room 1101 they leave no
    // record, which makes any value carried over easy to see in the next request.
    first.ReportStatusFilter = QStringLiteral(" And  ( {@status} = 'Pending' )");
    first.ReportJobTypeFilter = QStringLiteral(" And  ( {tbJobMaster.sJobType} = '001' )");
    {
        // The block destroys the first viewer before the second is made. A value that still turned
        // up afterwards would have been kept somewhere outside the window.
        frmReport viewer;
        ASSERT_TRUE(LoadAndWait(viewer, first));
        EXPECT_TRUE(Shown(viewer.Viewer()).contains(QStringLiteral("No records match")));
    }
    // The next request names none of them: every job of the month.
    frmReport viewer;
    ASSERT_TRUE(LoadAndWait(viewer, May2025(QStringLiteral("1"))));
    // The row count shows that no filter took effect; the formula check on the next line shows
    // that the room condition is absent, not merely without effect.
    EXPECT_EQ(viewer.CurrentReport()->Rows().size(), 40);
    EXPECT_FALSE(viewer.CurrentReport()->RecordSelectionFormula().contains(QStringLiteral("sRoomno")));
    // A linen request does not change the caller's room either.
    ReportRequest linen = May2025(QStringLiteral("LinenDetailByRoom"));
    linen.ReportRoomNo = QStringLiteral("1101");
    frmReport linenViewer;
    ASSERT_TRUE(LoadAndWait(linenViewer, linen));
    // The request must come back from the load as it went in, since the caller may use the same
    // object again.
    EXPECT_EQ(linen.ReportRoomNo, QStringLiteral("1101"));
    EXPECT_EQ(linenViewer.CurrentReport()->Rows().size(), 7);

    // The print-out viewer: photos of an earlier print-out are not put into the next one.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // The photo is saved into Report_SQL because the request gives a bare file name, which is
    // looked up there.
    ASSERT_TRUE(photo.save(Path(QStringLiteral("Report_SQL/IMG_901.png"))));
    PrintRequest withPhoto;
    withPhoto.PrintReportName = QStringLiteral("LostAndFound");
    withPhoto.SelectedLostID = 901;
    withPhoto.JobPhotoFile1 = QStringLiteral("IMG_901.png");
    frmPrint* w = PrintOut(withPhoto);
    ASSERT_NE(w->CurrentReport(), nullptr);
    EXPECT_FALSE(w->CurrentReport()
                     ->Section(QStringLiteral("DetailSection1"))
                     ->Picture(QStringLiteral("Picture1"))
                     .isNull());
    PrintRequest without;
    without.PrintReportName = QStringLiteral("LostAndFound");
    without.SelectedLostID = 902;
    // The same window answers, so the picture slot filled for 901 would still hold the photo if
    // the load did not start afresh.
    EXPECT_EQ(PrintOut(without), w);
    EXPECT_TRUE(w->CurrentReport()
                    ->Section(QStringLiteral("DetailSection1"))
                    ->Picture(QStringLiteral("Picture1"))
                    .isNull());
    EXPECT_TRUE(Shown(w->Viewer()).contains(QStringLiteral("Silver wristwatch")));
    EXPECT_FALSE(Shown(w->Viewer()).contains(QStringLiteral("Black leather wallet")));
}

TEST_F(ReportWindows, TheNamedViewerReloadsOnEachRequest)
{
    PrintRequest ra;
    // The key in the request and the name on the report differ: PrintRA is shown as "RA Database".
    // The checks compare the report's own name, which changes only when another report has really
    // been loaded.
    ra.PrintReportName = QStringLiteral("PrintRA");
    frmPrint* w = PrintOut(ra);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Print"));
    EXPECT_TRUE(w->isVisible());
    // A modal window would block the rest of the program, and no second request could be made
    // while the first print-out is open.
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->Viewer()->Pages().reportName, QStringLiteral("RA Database"));
    PrintRequest codes;
    codes.PrintReportName = QStringLiteral("PrintDMCode");
    EXPECT_EQ(PrintOut(codes), w); // the same single window...
    EXPECT_EQ(w->Viewer()->Pages().reportName,
              QStringLiteral("Duty Manager Codes")); // ...showing the new print-out
    EXPECT_TRUE(Shown(w->Viewer()).contains(QStringLiteral("Lost key card")));
    EXPECT_DOUBLE_EQ(w->Viewer()->ZoomFactor(), 1.0);
    // Closed, it goes; the next request opens a new one.
    w->close();
    QApplication::processEvents();
    // Qt holds back deferred deletions when processEvents runs outside an event loop, so they are
    // sent by hand here. Without this line the closed window could still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Reports::PrintOutWindow(), nullptr);
    // Compared with null and not with w: the old window is gone, and a new one may happen to be
    // given the same address.
    EXPECT_NE(PrintOut(ra), nullptr);
}

TEST_F(ReportWindows, AnEmptyOrNonNumericIdIsRefusedAndTheViewerEmptied)
{
    PrintRequest job;
    job.PrintReportName = QStringLiteral("PrintJob");
    job.PrintJobID = QStringLiteral("9001");
    frmPrint* w = PrintOut(job);
    // There must be a report on view first, or the check that a refusal empties the viewer would
    // pass with nothing to empty.
    ASSERT_TRUE(w->Viewer()->HasReport());
    struct Case {
        const char* key;
        const char* id;
    } cases[] = {{"PrintJob", ""}, {"DMLogByID", ""}, {"PrintJob", "9001 OR 1=1"}, {"DMLogByID", "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.id);
        MsgBoxSeam::Clear();
        PrintRequest p;
        p.PrintReportName = QString::fromLatin1(c.key);
        // The id goes into both the job and the log field, so the loop need not tell apart which
        // of them a key reads.
        p.PrintJobID = p.PrintLogID = QString::fromLatin1(c.id);
        EXPECT_EQ(PrintOut(p), w);
        EXPECT_FALSE(w->Viewer()->HasReport()); // the earlier job is not left on view
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].parent, w);
    }
    EXPECT_TRUE(TodaysLog().isEmpty());
}

// Whenever a report cannot be loaded, its viewer says so in a box over itself, and the log
// keeps its line: the print-out viewer, the numbered viewer and the statistics viewer.
TEST_F(ReportWindows, LoadFailuresAreShownInABoxAndLogged)
{
    // Checks the one box of the latest failure: its kind, the window it lies over and the name or
    // value it complains of. It counts from an empty list, so each step clears MsgBoxSeam first.
    // Its ASSERT leaves only the lambda, not the test.
    const auto expectBox = [](const QWidget* parent, const char* about) {
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].kind, MsgBoxSeam::Kind::Error);
        EXPECT_EQ(MsgBoxSeam::ShownBoxes()[0].parent, parent);
        EXPECT_TRUE(MsgBoxSeam::ShownBoxes()[0].text.contains(QStringLiteral("could not be loaded")));
        EXPECT_TRUE(MsgBoxSeam::ShownBoxes()[0].text.contains(QString::fromLatin1(about)))
            << MsgBoxSeam::ShownBoxes()[0].text.toStdString();
    };
    // A key without a report file: the print-out viewer stays empty.
    MsgBoxSeam::Clear();
    PrintRequest missing;
    missing.PrintReportName = QStringLiteral("NoSuchPrintOut");
    frmPrint* w = PrintOut(missing);
    EXPECT_FALSE(w->Viewer()->HasReport());
    expectBox(w, "NoSuchPrintOut.rpt");
    QString log = TodaysLog();
    // Lines are counted by their line ends. The log is not reset between the steps, so the
    // expected count climbs from 1 to 4 through the test.
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("frmPrint")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tForm Load : \t")));
    EXPECT_TRUE(log.contains(QStringLiteral("NoSuchPrintOut.rpt")));

    // The numbered viewer without its report file: logged as the viewer's, with no window name.
    MsgBoxSeam::Clear();
    // The file has to be gone before the request is made, since the load is what looks for it.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("Report/PMS.rpt"))));
    frmReport viewer;
    EXPECT_FALSE(viewer.LoadRequest(May2025(QStringLiteral("18"))));
    EXPECT_FALSE(viewer.Viewer()->HasReport());
    expectBox(&viewer, "PMS.rpt");
    log = TodaysLog();
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("***")));
    EXPECT_TRUE(log.contains(QStringLiteral("\tfrmReport - \t")));

    // A site that is no number fails the load too.
    MsgBoxSeam::Clear();
    // Asked of the viewer whose last load failed, so this also shows that it still takes requests.
    // The box has to name the value at fault, "East".
    ReportRequest site = May2025(QStringLiteral("1"));
    site.ReportSite = QStringLiteral("East");
    EXPECT_FALSE(viewer.LoadRequest(site));
    expectBox(&viewer, "East");
    EXPECT_EQ(TodaysLog().count(QStringLiteral("\r\n")), 3);

    // The statistics viewer without its report file.
    MsgBoxSeam::Clear();
    // Removed before the window is constructed, because frmGSM starts its load without being
    // asked.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("Report_SQL/RIRStatistic.rpt"))));
    frmGSM statistics;
    // True here means that the load has ended, not that it succeeded: the next line finds no
    // report.
    ASSERT_TRUE(WaitForLoad(&statistics));
    EXPECT_FALSE(statistics.Viewer()->HasReport());
    expectBox(&statistics, "RIRStatistic.rpt");
    log = TodaysLog();
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 4) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\tLoadReport : \t")));
}

// The viewer's tool-tips in the numbered viewer, the print-out and the statistics window: each
// command's and the load's Cancel in the chosen language (in English as they always read).
TEST_F(ReportWindows, TheViewersToolTipsFollowTheChosenLanguage)
{
    // The names are looked up in each of the three windows, so one table covers them and a new
    // command needs a single row here.
    const struct {
        const char* control;
        const char* english;
        const char* chinese;
    } tips[] = {
        {"actFirstPage", "First page", "第一页"},
        {"actPreviousPage", "Previous page", "上一页"},
        {"actNextPage", "Next page", "下一页"},
        {"actLastPage", "Last page", "最后一页"},
        {"actZoomOut", "Zoom out", "缩小"},
        {"actZoomIn", "Zoom in", "放大"},
        {"actPrint", "Print the report", "打印报表"},
        {"actExportPdf", "Save the report as a PDF file", "将报表另存为 PDF 文件"},
        {"cmdCancelLoad", "Stop loading the report", "停止加载报表"},
    };
    // The tool-tip a person sees over the control: the toolbar's button of an action.
    const auto shown = [](QWidget* window, const char* control) {
        // Cancel is a push button of its own, while the commands are actions whose buttons the
        // toolbar makes. Those are tool buttons and do not match QPushButton, so the search falls
        // through to the toolbar. A control that is not found yields a "<no ...>" text, which
        // fails the comparison and says which one it was.
        if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(control)))
            return button->toolTip();
        auto* action = window->findChild<QAction*>(QString::fromLatin1(control));
        auto* toolbar = window->findChild<QToolBar*>(QStringLiteral("tbrViewer"));
        QWidget* button = action && toolbar ? toolbar->widgetForAction(action) : nullptr;
        return button ? button->toolTip() : QStringLiteral("<no %1>").arg(QString::fromLatin1(control));
    };
    PrintRequest p;
    p.PrintReportName = QStringLiteral("PrintJob");
    p.PrintJobID = QStringLiteral("9001");
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "in Chinese" : "in English");
        // Declared before the windows, so it is destroyed after them: they are built and read in
        // the chosen language and gone before it is given back.
        std::optional<TestCaptions::ChineseWhileAlive> language;
        if (chinese) {
            language.emplace();
            ASSERT_TRUE(language->loaded);
        }
        frmReport numbered;
        frmGSM statistics;
        ASSERT_TRUE(WaitForLoad(&statistics));
        frmPrint* printOut = PrintOut(p);
        ASSERT_NE(printOut, nullptr);
        // The list type is spelled out because the three pointers have different types and none
        // could be deduced from them.
        for (QWidget* window : std::initializer_list<QWidget*>{&numbered, printOut, &statistics})
            for (const auto& tip : tips)
                EXPECT_EQ(shown(window, tip.control), QString::fromUtf8(chinese ? tip.chinese : tip.english))
                    << window->metaObject()->className() << " " << tip.control;
        // Left open, this window would be handed back by PrintOut in the Chinese pass with the
        // tool-tips it was built with.
        delete printOut;
    }
}

TEST_F(ReportWindows, PhotosGoIntoTheirSlotsAndOnlyFromTheReportFolder)
{
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(Path(QStringLiteral("Report_SQL/IMG_1.png"))));
    ASSERT_TRUE(photo.save(Path(QStringLiteral("outside.png"))));
    PrintRequest p;
    p.PrintReportName = QStringLiteral("PrintJob");
    p.PrintJobID = QStringLiteral("9001");
    // Seen from Report_SQL this path leads to a file that exists, saved just above. An empty slot
    // therefore means the path was refused, not that the photo was missing.
    p.JobPhotoFile1 = QStringLiteral("../outside.png");
    p.JobPhotoFile2 = QStringLiteral("IMG_1.png");
    p.JobPhotoFile3 = QStringLiteral("IMG_missing.png");
    frmPrint* w = PrintOut(p);
    Reports::ReportSection* s = w->CurrentReport()->Section(QStringLiteral("Section4"));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Picture(QStringLiteral("Picture1")).isNull());
    // The second photo lands in the second slot although the first was refused: slots are not
    // closed up, and one bad photo does not hold back the others.
    EXPECT_FALSE(s->Picture(QStringLiteral("Picture2")).isNull());
    EXPECT_TRUE(s->Picture(QStringLiteral("Picture3")).isNull());
    EXPECT_TRUE(TodaysLog().isEmpty()); // photo problems are never logged
    // The follow-up sub-report shows the job's follow-ups.
    EXPECT_TRUE(Shown(w->Viewer()).contains(QStringLiteral("Completed ** admin ** Done")));
}

TEST_F(ReportWindows, ClosingTheNumberedViewerClosesTheSharedConnection)
{
    {
        // The shared connection as the start-up left it open, before the main window was up.
        const TestSupport::MainWindowNotUpYet startUp;
        ASSERT_TRUE(Module_Common::ConnectDB());
    }
    // Without an open connection here, the check after close() would pass with nothing having been
    // closed.
    ASSERT_TRUE(Module_Common::DBConnectionPresent());
    frmReport viewer;
    ASSERT_TRUE(LoadAndWait(viewer, May2025(QStringLiteral("2"))));
    viewer.show();
    viewer.close();
    EXPECT_FALSE(Module_Common::DBConnectionPresent());
    EXPECT_EQ(viewer.CurrentReport(), nullptr); // the engine objects are released
}

TEST_F(ReportWindows, PreviewJobOpensAFileWithItsFormulaAndTitle)
{
    frmReport viewer;
    QString err;
    // The empty first argument sets no selection, which is why the rows expected below are not
    // limited to a month or a room.
    ASSERT_TRUE(viewer.PreviewJob(QString(), Path(QStringLiteral("Report_SQL/JobMaster.rpt")),
                                  QStringLiteral("Job Detail Report"), err))
        << err.toStdString();
    EXPECT_EQ(viewer.Viewer()->Pages().title, QStringLiteral("Job Detail Report"));
    EXPECT_GE(viewer.CurrentReport()->Rows().size(), 50); // every job
    // A file that is not there is reported through the return value and the err text, so the
    // caller decides what to show.
    EXPECT_FALSE(viewer.PreviewJob(QString(), Path(QStringLiteral("Report_SQL/None.rpt")), QString(), err));
    EXPECT_FALSE(err.isEmpty());
}

// Pictures of two previews and a chart report for the documentation.
TEST_F(ReportWindows, ScreenshotOfThePreviews)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    // The viewers open maximized, and a maximized window would not keep the size set here, so the
    // state is reset first. Saving does not create the folder: it has to exist, or the expectation
    // fails.
    const auto shoot = [&](QWidget& w, const QString& file) {
        w.setWindowState(Qt::WindowNoState);
        w.resize(1000, 760);
        w.show();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + QLatin1Char('/') + file));
    };
    {
        frmReport viewer;
        ASSERT_TRUE(LoadAndWait(viewer, May2025(QStringLiteral("1"))));
        shoot(viewer, QStringLiteral("report-detail-service.png"));
    }
    {
        frmReport viewer;
        ASSERT_TRUE(LoadAndWait(viewer, May2025(QStringLiteral("14"))));
        shoot(viewer, QStringLiteral("report-efficiency-pie.png"));
    }
    PrintRequest p;
    p.PrintReportName = QStringLiteral("PrintJob");
    p.PrintJobID = QStringLiteral("9003");
    frmPrint* w = PrintOut(p);
    shoot(*w, QStringLiteral("print-job.png"));
}

} // namespace test_windows
