// The linen and material usage views end to end: today's postings, newest first; the refresh
// picking up a posting another station wrote; the property filter; a report button's request
// shown in the numbered viewer and rendered.
#include "housekeepingfixture.h"

#include "housekeeping/frmusagereport.h"
#include "housekeeping/housekeepingwindows.h"
#include "reports/frmreport.h"

#include <QSignalSpy>
#include <QTimer>

namespace e2e_usage {

// Drives the usage window from outside: a test opens it through HousekeepingWindows, works its
// controls by object name and compares list columns with the demo rows. The linen and material
// views are one window class, told apart here by object name and list name. The report tests arm
// CloseViewerWhenShown before the click that opens the modal viewer, then take the request from
// the reportRequested signal and render it themselves.
class Usage : public HousekeepingRoadFixture {
protected:
    frmUsageReport* OpenLinen()
    {
        HousekeepingWindows::OpenLinenReport();
        frmUsageReport* w = HousekeepingWindows::LinenReport();
        // ASSERT_NE cannot be used in a function that returns a pointer, so the failure is only
        // recorded; null is passed on and each caller asserts on it.
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Closes the modal report viewer once it is up; what it loaded is kept.
    void CloseViewerWhenShown()
    {
        // Queued, so it runs once events are processed after the caller has gone on to its click.
        // The modal viewer holds that click until it closes, so arming afterwards would be too
        // late.
        QTimer::singleShot(0, [this] {
            if (!TestSupport::WaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000))
                return;
            // A modal widget of another type is left alone, and viewerLoaded_ then stays false.
            // The load result is read before reject() closes the viewer.
            if (auto* viewer = qobject_cast<frmReport*>(QApplication::activeModalWidget())) {
                viewerLoaded_ = !viewer->Loaded().failed && !viewer->Loaded().refused;
                viewer->reject();
            }
        });
    }
    bool viewerLoaded_ = false;
};

TEST_P(Usage, TheLinenViewListsTodaysPostingsNewestFirst)
{
    frmUsageReport* w = OpenLinen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmLinenReport"));
    // One row per posting: room 1103 has two and appears twice.
    EXPECT_EQ(Column(w, "lstLinen", 1),
              (QStringList{QStringLiteral("1203"), QStringLiteral("1103"), QStringLiteral("1103"),
                           QStringLiteral("2104")}));
    EXPECT_EQ(Column(w, "lstLinen", 2).value(0), QStringLiteral("Bed Sheet"));
    EXPECT_TRUE(Control<QLabel>(w, "lblUpdated")->text().startsWith(QStringLiteral("Last updated on ")));
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 10000);
    // The second property (Garden Wing) alone.
    Choose(w, "cboProperty", QStringLiteral("2 - Garden Wing"));
    Click(w, "Command1");
    EXPECT_EQ(Column(w, "lstLinen", 1), QStringList{QStringLiteral("2104")});
}

TEST_P(Usage, TheTimerPicksUpAPostingAnotherStationWrote)
{
    frmUsageReport* w = OpenLinen();
    ASSERT_NE(w, nullptr);
    const int before = Control<QTreeWidget>(w, "lstLinen")->topLevelItemCount();
    // The last second of today sorts ahead of the demo rows and still lies within the day's range,
    // so the new posting can be checked at row 0.
    Direct(QStringLiteral("INSERT INTO tbLinen (room, ItemID, qty, txnDate, maid) VALUES ('1301', 2, 7, '") + Today() +
           QStringLiteral(" 23:59:59', '3101')"));
    QSignalSpy refreshed(w, &frmUsageReport::refreshed);
    // The timer as it runs, only quicker.
    w->Timer1()->setInterval(50);
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(Control<QTreeWidget>(w, "lstLinen")->topLevelItemCount(), before + 1);
    EXPECT_EQ(Column(w, "lstLinen", 1).value(0), QStringLiteral("1301"));
    EXPECT_EQ(Column(w, "lstLinen", 3).value(0), QStringLiteral("7"));
    // Closing the window stops its timer.
    QPointer<frmUsageReport> alive(w);
    w->close();
    EXPECT_TRUE(!alive || !alive->Timer1()->isActive());
}

TEST_P(Usage, AReportButtonShowsTheReportOfTheRange)
{
    frmUsageReport* w = OpenLinen();
    ASSERT_NE(w, nullptr);
    QSignalSpy asked(w, &frmUsageReport::reportRequested);
    CloseViewerWhenShown();
    Click(w, "Command7");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(viewerLoaded_);
    const auto request = asked.at(0).at(0).value<Reports::ReportRequest>();
    EXPECT_EQ(request.ReportNumber, QStringLiteral("LinenDetailByRoom"));
    EXPECT_EQ(request.ReportStartDate, QDate::currentDate());
    EXPECT_EQ(request.ReportEndTime, QTime(23, 59, 59));
    EXPECT_EQ(request.LinenPropertyPosition, 0);
    // Rendered apart from the viewer and read back as text. A failed extraction gives an empty
    // text, which fails the check below.
    const QString text = NumberedReportText(request);
    EXPECT_TRUE(text.contains(QStringLiteral("Pillow Case"))) << text.toStdString();
}

TEST_P(Usage, TheMaterialViewListsTodaysJobsMaterial)
{
    HousekeepingWindows::OpenMaterialReport();
    frmUsageReport* w = HousekeepingWindows::MaterialReport();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmMaterialReport"));
    EXPECT_FALSE(Control<QWidget>(w, "cboProperty")->isVisible());
    EXPECT_EQ(Column(w, "lstMaterial", 1),
              (QStringList{QStringLiteral("10001"), QStringLiteral("10001"), QStringLiteral("10002")}));
    EXPECT_EQ(Column(w, "lstMaterial", 3).value(0), QStringLiteral("Soap"));
    QSignalSpy asked(w, &frmUsageReport::reportRequested);
    CloseViewerWhenShown();
    Click(w, "Command2");
    ASSERT_EQ(asked.size(), 1);
    const auto request = asked.at(0).at(0).value<Reports::ReportRequest>();
    EXPECT_EQ(request.ReportNumber, QStringLiteral("MaterialDetailByJobID"));
    const QString text = NumberedReportText(request);
    EXPECT_TRUE(text.contains(QStringLiteral("Coffee Sachet"))) << text.toStdString();
}

// Without OLV_SCREENSHOT_DIR the window is still opened, then the test ends as skipped.
TEST_P(Usage, ScreenshotOfTheLinenView)
{
    frmUsageReport* w = OpenLinen();
    ASSERT_NE(w, nullptr);
    Screenshot(w, QStringLiteral("linen-report.png"));
}

INSTANTIATE_TEST_SUITE_P(Roads, Usage, Roads::Both(), Roads::Name);

} // namespace e2e_usage
