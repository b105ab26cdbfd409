// Lost and found end to end: the items of the last seven days, the photos of the chosen item
// fetched from the web endpoint stand-in into copies of the window's own, the search, the claim
// mark (only for a chosen item) and the three print-outs.
#include "housekeepingfixture.h"

#include "housekeeping/frmlostandfound.h"
#include "housekeeping/housekeepingwindows.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

namespace e2e_lostandfound {

using TestSupport::WaitFor;

// Positions in lstJobs as the tests read them. Column 0 is left out because it holds a running
// number, not data of the item.
enum Column { ColId = 1, ColDesc = 2, ColStatus = 7 };

class LostAndFound : public HousekeepingRoadFixture {
protected:
    void SetUp() override
    {
        HousekeepingFixture::SetUp();
        // A failed ASSERT leaves only the function it stands in, so the base SetUp can fail and
        // still return here. Without this check the pictures would be written for a fixture that
        // is not set up.
        if (HasFatalFailure())
            return;
        // Only item 904 gets photos, and only two of them: the third box has to stay empty, and
        // item 905 serves as the item without any photo.
        Picture(QStringLiteral("www/uploads/lost/904/IMG_904_1.jpg"), QColor(0x6d, 0x4c, 0x41), "Glasses");
        Picture(QStringLiteral("www/uploads/lost/904/IMG_904_2.jpg"), QColor(0x45, 0x5a, 0x64), "Case");
    }
    // Draws a small labelled JPEG below the test's own folder. It returns void because ASSERT_TRUE
    // can be used only in a function without a result.
    void Picture(const QString& relative, const QColor& colour, const char* text)
    {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.drawText(image.rect(), Qt::AlignCenter, QLatin1String(text));
        // Painting ends before the save, so the file is written from the finished picture.
        painter.end();
        const QString file = Path(relative);
        // QImage::save does not create missing folders, so the folder of the item has to exist
        // first.
        QDir().mkpath(QFileInfo(file).path());
        ASSERT_TRUE(image.save(file, "JPG"));
    }
    // Opens the window through its menu opener. It returns a value, so it can only use EXPECT; the
    // result may be null, and each test has to assert it before going on.
    frmLostAndFound* Open()
    {
        HousekeepingWindows::OpenLostAndFound();
        frmLostAndFound* w = HousekeepingWindows::LostAndFound();
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Clicks the row with this id and waits up to 10 seconds until the photos are no longer
    // loading. The download runs on after the click, so PhotoFiles and the boxes are looked at
    // only after this wait.
    void ChooseItem(frmLostAndFound* w, const QString& id)
    {
        ClickRow(w, "lstJobs", ColId, id);
        ASSERT_TRUE(WaitFor([w] { return !w->PhotosLoading(); }, 10000)) << "the photos never came";
    }
    QString ReportFolderFile(const QString& name) const { return Path(QStringLiteral("Report_SQL/") + name); }
};

TEST_P(LostAndFound, ListsTheLastSevenDays)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    // The whole list is compared, so an extra item, a missing one or another order fails as well.
    EXPECT_EQ(Column(w, "lstJobs", ColId),
              (QStringList{QStringLiteral("904"), QStringLiteral("905"), QStringLiteral("906")}));
    EXPECT_EQ(Column(w, "lstJobs", 0).value(0), QStringLiteral("1"));
}

TEST_P(LostAndFound, TheChosenItemsPhotosAreCopiesOfTheWindowsOwn)
{
    // A copy someone else keeps under the photo's plain name (the job view's, say).
    QDir().mkpath(Path(QStringLiteral("Report_SQL")));
    // The file lies there before the window opens, so the window meets a name already taken when
    // it stores its first photo.
    TestSupport::WriteFile(ReportFolderFile(QStringLiteral("IMG_904_1.jpg")), "not ours");
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    ChooseItem(w, QStringLiteral("904"));
    const QStringList files = w->PhotoFiles();
    // One entry for each of the three photo boxes; a box without a photo has an empty name.
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("IMG_904_1")));
    // The copy's name begins like the photo's but is not the same, which lets the window delete
    // its own copy later without touching the file of the other owner.
    EXPECT_NE(files.at(0), QStringLiteral("IMG_904_1.jpg"));
    EXPECT_TRUE(files.at(1).startsWith(QStringLiteral("IMG_904_2")));
    EXPECT_TRUE(files.at(2).isEmpty());
    // Stops at two because the third name is empty: the path would then be the folder itself,
    // which exists and would prove nothing.
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(QFileInfo::exists(ReportFolderFile(files.at(k)))) << files.at(k).toStdString();
    EXPECT_FALSE(Control<QLabel>(w, "Image1")->pixmap().isNull());
    // The caption shows the photo's web address, not the name of the local copy.
    EXPECT_TRUE(
        Control<QLabel>(w, "lblPic2")->text().endsWith(QStringLiteral("/uploads/lost/904/IMG_904_2.jpg")));
    EXPECT_TRUE(Control<QLabel>(w, "Image3")->pixmap().isNull());

    // The print form takes the item and its photos.
    QSignalSpy asked(w, &frmLostAndFound::printRequested);
    Click(w, "cmdPrint");
    ASSERT_EQ(asked.size(), 1);
    // QSignalSpy keeps each argument as a QVariant, so the request is taken back out by its type.
    const auto request = asked.at(0).at(0).value<Reports::PrintRequest>();
    EXPECT_EQ(request.PrintReportName, QStringLiteral("LostAndFound"));
    EXPECT_EQ(request.SelectedLostID, 904);
    EXPECT_EQ(request.JobPhotoFile1, files.at(0));
    // The print-out is made before another item is chosen, because the request names a copy that
    // the next choice deletes.
    const QString text = PrintOutText(request);
    EXPECT_TRUE(text.contains(QStringLiteral("Reading glasses"))) << text.toStdString();

    // Another item: the copies go; the other owner's file stays.
    ChooseItem(w, QStringLiteral("905"));
    EXPECT_FALSE(QFileInfo::exists(ReportFolderFile(files.at(0))));
    EXPECT_EQ(w->PhotoFiles(), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(Control<QLabel>(w, "Image1")->pixmap().isNull());
    // Chosen a second time so that there are copies again for the close to remove. Their names are
    // read anew, not assumed to be the earlier ones.
    ChooseItem(w, QStringLiteral("904"));
    const QStringList again = w->PhotoFiles();
    ASSERT_FALSE(again.at(0).isEmpty());
    w->close();
    EXPECT_FALSE(QFileInfo::exists(ReportFolderFile(again.at(0))));
    EXPECT_FALSE(QFileInfo::exists(ReportFolderFile(again.at(1))));
    EXPECT_EQ(TestSupport::ReadFile(ReportFolderFile(QStringLiteral("IMG_904_1.jpg"))),
              QStringLiteral("not ours"));
}

TEST_P(LostAndFound, FindsTextWithAQuote)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    auto* search = Control<QLineEdit>(w, "txtSearch");
    // The apostrophe would end a quoted SQL text early if it went into the query as typed. Item
    // 905 must be found by it.
    QTest::keyClicks(search, QStringLiteral("child's"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(Column(w, "lstJobs", ColId), QStringList{QStringLiteral("905")});
    // keyClicks adds to what the field holds; without the clear the search would be for
    // "child's2203".
    search->clear();
    QTest::keyClicks(search, QStringLiteral("2203"));
    // The first search was started with Return, this one with the button, so both ways are
    // covered.
    Click(w, "Command1");
    EXPECT_EQ(Column(w, "lstJobs", ColId), QStringList{QStringLiteral("906")});
}

TEST_P(LostAndFound, MarkAsClaimedNeedsAChosenItem)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    const QStringList before = Rows(QStringLiteral("select LostID, status from tbLostAndFound order by LostID"));
    Click(w, "Command2");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Please choose an item of the list first.")});
    EXPECT_EQ(Rows(QStringLiteral("select LostID, status from tbLostAndFound order by LostID")), before);

    MsgBoxSeam::Clear();
    ChooseItem(w, QStringLiteral("905"));
    // The answer is queued before the click because the question comes up while the click is still
    // being handled.
    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    Click(w, "Command2");
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().at(0).startsWith(QStringLiteral("Mark As Claimed for id: 905")));
    // Claimed is stored as status 0, together with the user who marked it. Rows joins the columns
    // with "|", hence "0|operator".
    EXPECT_EQ(Rows(QStringLiteral("select status, lastupdate_maid_id from tbLostAndFound where LostID=905")),
              QStringList{QStringLiteral("0|operator")});
    // The list must show the new status too, without the test searching or opening the window
    // again.
    EXPECT_EQ(Row(w, "lstJobs", ColId, QStringLiteral("905"))->text(ColStatus), QStringLiteral("0"));

    // An item already claimed says so and changes nothing.
    MsgBoxSeam::Clear();
    ChooseItem(w, QStringLiteral("906"));
    Click(w, "Command2");
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().at(0).endsWith(QStringLiteral(" Already MARKED AS Claimed !!")));
}

TEST_P(LostAndFound, TheDetailPrintOutCoversTheDateRange)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    QSignalSpy asked(w, &frmLostAndFound::printRequested);
    Click(w, "cmdPrintDetail");
    ASSERT_EQ(asked.size(), 1);
    const auto request = asked.at(0).at(0).value<Reports::PrintRequest>();
    EXPECT_EQ(request.PrintReportName, QStringLiteral("LFDetail"));
    EXPECT_EQ(request.StartDate, QDate::currentDate().addDays(-7));
    EXPECT_EQ(request.EndDate, QDate::currentDate());
    const QString text = PrintOutText(request);
    EXPECT_TRUE(text.contains(QStringLiteral("Phone charger"))) << text.toStdString();
    // The other half of the check: an item that does not belong to the range must be absent, or a
    // report of everything would pass.
    EXPECT_FALSE(text.contains(QStringLiteral("Blue umbrella"))) << text.toStdString();
}

TEST_P(LostAndFound, APhotoThatNeverComesEndsAtTheTransferTimeOut)
{
    // A web service that takes the request and never answers.
    QTcpServer silent;
    // No port is given, so the system picks a free one; serverPort tells it for the address below.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    // Connections are accepted and kept open without a reply, so that only the window's own
    // time-out can end the download.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = silent.nextPendingConnection())
            held << s;
    });
    Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    // Pins the normal limit of 30 seconds, then shortens it to 300 ms. With the normal one the 5
    // second wait below would run out first.
    EXPECT_EQ(w->DownloadTimeoutMs, 30000);
    w->DownloadTimeoutMs = 300;
    // Not ChooseItem, which waits for the end: the loading state has to be seen in between.
    ClickRow(w, "lstJobs", ColId, QStringLiteral("904"));
    ASSERT_TRUE(w->PhotosLoading());
    EXPECT_TRUE(WaitFor([w] { return !w->PhotosLoading(); }, 5000)) << "the download never timed out";
    // Shows that the request reached the server, so the download did not end merely because no
    // connection was made.
    EXPECT_FALSE(held.isEmpty());
    EXPECT_EQ(w->PhotoFiles(), (QStringList{QString(), QString(), QString()}));
    EXPECT_TRUE(Control<QLabel>(w, "Image1")->pixmap().isNull());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmLostAndFound - lstJobs_ItemClick : ")));
}

TEST_P(LostAndFound, ScreenshotOfTheWindow)
{
    frmLostAndFound* w = Open();
    ASSERT_NE(w, nullptr);
    // Waits for the photos, so the picture shows them in their boxes.
    ChooseItem(w, QStringLiteral("904"));
    Screenshot(w, QStringLiteral("lost-and-found.png"));
}

INSTANTIATE_TEST_SUITE_P(Roads, LostAndFound, Roads::Both(), Roads::Name);

} // namespace e2e_lostandfound
