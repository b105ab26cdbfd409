// The job view end to end, opened as the job list's double-click opens it: the demo hotel's job
// 10001 with the two photos the web endpoint stand-in serves, each view with copies of its own;
// the HTTP status and the picture checked; a photo path that could leave the report folder gets
// no copy; a job that is not there; and the refresh lock held by someone else.
#include "lookupfixture.h"

#include "foundation/programfolder.h"
#include "reports/frmprint.h"
#include "reports/reportwindows.h"
#include "joblookup/frmviewmessage.h"

#include "lockholder.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QImage>
#include <QPainter>

namespace e2e_jobview {

using TestSupport::WaitFor;

class JobView : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        if (HasFatalFailure())
            return;
        photo1_ = Picture(QStringLiteral("www/uploads/job/10001/IMG_10001_1.jpg"), QColor(0x2e, 0x86, 0xc1),
                          "Towels");
        photo2_ = Picture(QStringLiteral("www/uploads/job/10001/IMG_10001_2.jpg"), QColor(0xca, 0x6f, 0x1e),
                          "Trolley");
    }

    // A small picture file below the test's folder; its bytes.
    QByteArray Picture(const QString& relative, const QColor& colour, const char* text)
    {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.drawText(image.rect(), Qt::AlignCenter, QLatin1String(text));
        painter.end();
        const QString file = Path(relative);
        QDir().mkpath(QFileInfo(file).path());
        EXPECT_TRUE(image.save(file)); // the format its name ends in
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    frmViewMessage* Open(const QString& job)
    {
        const QList<frmViewMessage*> before = Windows<frmViewMessage>();
        JobLookupWindows::OpenJobView(job);
        frmViewMessage* opened = nullptr;
        for (frmViewMessage* w : Windows<frmViewMessage>())
            if (!before.contains(w))
                opened = w;
        EXPECT_NE(opened, nullptr);
        if (!opened)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
        EXPECT_TRUE(WaitFor([opened] { return !opened->PhotosLoading(); }, 10000)) << "the photos never came";
        return opened;
    }
    QString ReportFile(const QString& name) const { return Path(QStringLiteral("Report_SQL/") + name); }
    // Every file below the test's folder but the web folder and the logs.
    QStringList FilesOutsideWeb() const
    {
        QStringList out;
        QDirIterator it(dir_.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = QDir(dir_.path()).relativeFilePath(it.next());
            if (!f.startsWith(QStringLiteral("www/")) && !f.startsWith(QStringLiteral("Log/")) &&
                !f.startsWith(QStringLiteral("registry")) && f != QStringLiteral("hotel.db") &&
                f != QStringLiteral("VADazuze.ini") && !f.startsWith(QStringLiteral("hotel.db")))
                out << f;
        }
        out.sort();
        return out;
    }

    QByteArray photo1_, photo2_;
};

TEST_F(JobView, ShowsTheJobWithItsTwoPhotos)
{
    frmViewMessage* w = Open(QStringLiteral("10001"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("View Job :: 10001"));
    EXPECT_EQ(Text(w, "lblTitle"), QStringLiteral("   Job ID :: 10001"));
    EXPECT_EQ(Text(w, "lblStatus"), QStringLiteral("Opened"));
    EXPECT_EQ(Text(w, "lblAssignTo"), QStringLiteral("Aisha Rahman"));
    EXPECT_EQ(Text(w, "lblRequestedBy"), QStringLiteral("G20000 - John Smith"));
    EXPECT_EQ(Text(w, "lblRoomNo"), QStringLiteral("1101"));
    EXPECT_EQ(Text(w, "lblAddedUser"), QStringLiteral("Call Centre - operator"));
    EXPECT_EQ(Text(w, "lblSettledBy"), QStringLiteral(" - "));
    EXPECT_EQ(Text(w, "lblDateSettled"), QString());
    EXPECT_TRUE(Text(w, "lblJobType").startsWith(QStringLiteral("001 - ")));
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtMessage")->toPlainText(), QStringLiteral("John Smith-2xExtra Towels "));
    auto* tree = Control<QTreeWidget>(w, "tvwHistory");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Job ID :: 10001"));

    // The photos, shown and copied under names of this window's own.
    const QString base = Globals::Workstation.URL + QStringLiteral("/uploads/job/10001/");
    EXPECT_FALSE(Control<QLabel>(w, "Image1")->pixmap().isNull());
    EXPECT_FALSE(Control<QLabel>(w, "Image2")->pixmap().isNull());
    EXPECT_TRUE(Control<QLabel>(w, "Image3")->pixmap().isNull());
    EXPECT_EQ(Text(w, "lblPic1"), base + QStringLiteral("IMG_10001_1.jpg"));
    EXPECT_EQ(Text(w, "lblPic2"), base + QStringLiteral("IMG_10001_2.jpg"));
    EXPECT_EQ(Text(w, "lblPic3"), QStringLiteral("Pic3"));
    const QStringList files = w->PhotoFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("IMG_10001_1-"))) << files[0].toStdString();
    EXPECT_TRUE(files[1].startsWith(QStringLiteral("IMG_10001_2-"))) << files[1].toStdString();
    EXPECT_TRUE(files[2].isEmpty());
    QFile copy1(ReportFile(files[0]));
    ASSERT_TRUE(copy1.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy1.readAll(), photo1_);
    QFile copy2(ReportFile(files[1]));
    ASSERT_TRUE(copy2.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy2.readAll(), photo2_);
    const QString served = web_.LogLines().join(u'\n');
    EXPECT_TRUE(served.contains(QStringLiteral("GET /uploads/job/10001/IMG_10001_1.jpg -> 200")))
        << served.toStdString();
    EXPECT_TRUE(served.contains(QStringLiteral("GET /uploads/job/10001/IMG_10001_2.jpg -> 200")));

    // Reply stays off as it always was; Print shows the job's print-out with the window's photos.
    EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("Toolbar1_1"))->isEnabled());
    QAction* printButton = w->findChild<QAction*>(QStringLiteral("Toolbar1_2"));
    ASSERT_NE(printButton, nullptr);
    EXPECT_TRUE(printButton->isEnabled());
    const JobPhotos::PrintRequest print = w->PrintRequest();
    EXPECT_EQ(print.reportName, QStringLiteral("PrintJob"));
    EXPECT_EQ(print.selection, QStringLiteral("{tbJobMaster.nJobID} = 10001"));
    {
        QString err;
        ASSERT_TRUE(Reports::InstallReportFiles(Module_Main::ProgramFolder(), err)) << err.toStdString();
        printButton->trigger();
        frmPrint* viewer = Reports::PrintOutWindow();
        ASSERT_NE(viewer, nullptr);
        EXPECT_FALSE(viewer->Loaded().refused) << viewer->Loaded().refusal.toStdString();
        EXPECT_FALSE(viewer->Loaded().failed) << viewer->Loaded().errText.toStdString();
        EXPECT_EQ(viewer->Loaded().printOut.formula, QStringLiteral("{tbJobMaster.nJobID} = 10001"));
        delete viewer;
    }
    EXPECT_EQ(print.photoFiles, files);

    w->close();
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(ReportFile(files[0])));
    EXPECT_FALSE(QFile::exists(ReportFile(files[1])));
}

// Every key the README gives the job view ("the job view has Alt+P Print, ...") runs a command of
// the view that is offered (not greyed), whose caption marks that key.
TEST_F(JobView, EveryKeyTheReadmeGivesTheJobViewRunsACommandItOffers)
{
    frmViewMessage* w = Open(QStringLiteral("10001"));
    ASSERT_NE(w, nullptr);
    QFile readme(QStringLiteral(OLV_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    static const QRegularExpression given(QStringLiteral("the job view has ([^.;(]*)"));
    static const QRegularExpression key(QStringLiteral("Alt\\+([A-Z]) ([A-Za-z]+)"));
    int keys = 0;
    for (auto at = given.globalMatch(text); at.hasNext();) {
        const QString list = at.next().captured(1);
        for (auto k = key.globalMatch(list); k.hasNext();) {
            const QRegularExpressionMatch m = k.next();
            SCOPED_TRACE(m.captured(0).toStdString());
            ++keys;
            QAction* command = nullptr;
            for (QAction* a : w->findChildren<QAction*>())
                if (a->text().remove(QLatin1Char('&')).trimmed() == m.captured(2))
                    command = a;
            ASSERT_NE(command, nullptr) << "the view has no such command";
            EXPECT_TRUE(command->isEnabled()) << "the command is greyed";
            EXPECT_TRUE(command->iconText().contains(QLatin1Char('&') + m.captured(1), Qt::CaseInsensitive))
                << command->iconText().toStdString();
        }
    }
    EXPECT_GE(keys, 3);
}

TEST_F(JobView, TwoViewsOfOneJobKeepTheirOwnCopies)
{
    frmViewMessage* a = Open(QStringLiteral("10001"));
    frmViewMessage* b = Open(QStringLiteral("10001"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const QStringList filesA = a->PhotoFiles().mid(0, 2);
    const QStringList filesB = b->PhotoFiles().mid(0, 2);
    for (const QString& f : filesA) {
        EXPECT_FALSE(filesB.contains(f));
        EXPECT_TRUE(QFile::exists(ReportFile(f))) << "opening B leaves A's copies alone";
    }
    a->close();
    QTest::qWait(50);
    for (const QString& f : filesA)
        EXPECT_FALSE(QFile::exists(ReportFile(f)));
    for (const QString& f : b->PrintRequest().photoFiles.mid(0, 2))
        EXPECT_TRUE(QFile::exists(ReportFile(f))) << "closing A leaves B's print-out its photos";
}

TEST_F(JobView, OnlyAPictureServedWithStatus200IsShownOrCopied)
{
    Picture(QStringLiteral("www/uploads/job/10002/IMG_a/b.png"), Qt::darkGreen, "nested");
    TestSupport::WriteFile(Path(QStringLiteral("www/uploads/job/10002/IMG_text.png")), "not a picture");
    Picture(QStringLiteral("www/uploads/job/10002/plain.png"), Qt::darkRed, "no IMG");
    const struct {
        const char* path;
        const char* log;
        bool shown;
    } cases[] = {
        {"uploads/job/10002/IMG_missing.png", "HTTP 404", false},
        {"uploads/job/10002/IMG_text.png", "is no picture", false},
        {"uploads/job/10002/IMG_a/b.png", "no copy made",
         true},                                                // would name a folder below the report folder
        {"uploads/job/10002/plain.png", "no copy made", true}, // no IMG_: shown, not copied
        {"uploads/job/IMG_/../../10001/IMG_10001_1.jpg", "../10001/IMG_10001_1.jpg: HTTP 404",
         false}, // no such file
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Direct(QStringLiteral("delete from tbMobilePhoto where nJobID = 10002"));
        Direct(QStringLiteral(
                   "insert into tbMobilePhoto (nJobID, sPath, nPhotoType) values (10002, '%1', 'Job'), "
                   "(10002, 'uploads/job/10001/IMG_10001_2.jpg', 'Job')")
                   .arg(QLatin1String(c.path)));
        frmViewMessage* w = Open(QStringLiteral("10002"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Control<QLabel>(w, "Image1")->pixmap().isNull(), !c.shown);
        EXPECT_TRUE(Control<QLabel>(w, "Image2")->pixmap().isNull()) << "the walk ends at the first failure";
        EXPECT_EQ(Text(w, "lblPic1"), QStringLiteral("Pic1"));
        EXPECT_EQ(w->PhotoFiles(), (QStringList{QString(), QString(), QString()}));
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmViewMessage Load : ")));
        EXPECT_TRUE(TodaysLog().contains(QLatin1String(c.log))) << TodaysLog().toStdString();
        EXPECT_EQ(FilesOutsideWeb(), QStringList{}) << FilesOutsideWeb().join(u' ').toStdString();
        delete w;
    }
}

TEST_F(JobView, AJobThatIsNotThereClearsTheLabelsAndSaysSo)
{
    frmViewMessage* w = Open(QStringLiteral("99999"));
    ASSERT_NE(w, nullptr);
    for (const char* label : {"lblAddedDate", "lblAddedUser", "lblRequestedBy", "lblJobType", "lblRoomNo", "lblExtNo",
                              "lblAssignTo", "lblStatus", "lblSettledBy", "lblDateSettled"})
        EXPECT_EQ(Text(w, label), QString()) << label;
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtMessage")->toPlainText(), QStringLiteral("Job 99999 was not found."));
    auto* tree = Control<QTreeWidget>(w, "tvwHistory");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);

    // Refresh on a job that is there again shows it (the window keeps its job id).
    frmViewMessage* shown = Open(QStringLiteral("10003"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Text(shown, "lblStatus"), QStringLiteral("Pending"));
    auto* history = Control<QTreeWidget>(shown, "tvwHistory");
    ASSERT_EQ(history->topLevelItemCount(), 1);
    QTreeWidgetItem* root = history->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2) << "one follow-up, then one reminder";
    EXPECT_TRUE(root->child(0)->data(0, JobDetailPanel::KeyRole).toString().startsWith(QStringLiteral("FLW:")));
    EXPECT_TRUE(root->child(1)->text(0).endsWith(QStringLiteral(" ** Notified : 4201-60-4201")));
}

// Reads that fail are never shown as a job without photos or history: the photos' rows this
// station could not read and the follow-ups the call-center server could not read are each said
// (a box for the photos, a line of the history for the follow-ups); Refresh reads both again and
// shows them once they can be read.
TEST_F(JobView, PhotosAndFollowUpsThatCouldNotBeReadAreSaidAndRefreshReadsThemAgain)
{
    Direct(QStringLiteral("ALTER TABLE tbMobilePhoto RENAME TO tbMobilePhotoAway"));
    Direct(QStringLiteral("ALTER TABLE tbJobFollowUp RENAME TO tbJobFollowUpAway"));
    MsgBoxSeam::Clear();
    frmViewMessage* w = Open(QStringLiteral("10003"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("The job's photos could not be read: ")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    auto* tree = Control<QTreeWidget>(w, "tvwHistory");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QStringList history;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        history << tree->topLevelItem(0)->child(i)->text(0);
    EXPECT_TRUE(history.join(u'\n').contains(QStringLiteral("The follow-ups could not be read"))) << history.join(u'\n').toStdString();

    Direct(QStringLiteral("ALTER TABLE tbMobilePhotoAway RENAME TO tbMobilePhoto"));
    Direct(QStringLiteral("ALTER TABLE tbJobFollowUpAway RENAME TO tbJobFollowUp"));
    MsgBoxSeam::Clear();
    w->findChild<QAction*>(QStringLiteral("Toolbar1_4"))->trigger();
    EXPECT_TRUE(WaitFor([w] { return !w->PhotosLoading(); }, 10000));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2) << "one follow-up, then one reminder";
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->data(0, JobDetailPanel::KeyRole).toString().startsWith(QStringLiteral("FLW:")));
    EXPECT_FALSE(TodaysLog().isEmpty()); // the failed reads are in the log
}

TEST_F(JobView, WaitsForARefreshLockItDoesNotHoldAndNeverReleasesIt)
{
    // The job view, the courtesy-call and the re-assignment forms share the detail loader.
    const struct {
        const char* name;
        void (*open)(const QString&);
    } cases[] = {{"frmViewMessage", &JobLookupWindows::OpenJobView},
                 {"frmCourtesy", &JobLookupWindows::OpenCourtesy},
                 {"frmAssignJob", &JobLookupWindows::OpenAssignJob}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Globals::Session.RefreshBusy = true; // the main window's refresh holds it
        QSignalSpy texts(JobLookupWindows::Notifier(), &JobLookupWindows::LookupNotifier::loadingText);
        c.open(QStringLiteral("10001"));
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits(c.name) && top->isVisible())
                w = top;
        ASSERT_NE(w, nullptr);
        QTest::qWait(300);
        EXPECT_TRUE(Globals::Session.RefreshBusy) << "a window never releases a lock it does not hold";
        EXPECT_NE(Text(w, "lblRoomNo"), QStringLiteral("1101")) << "no load while the lock is held";
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first().first().toString(), QStringLiteral("Loading ..True"));

        Globals::Session.RefreshBusy = false;
        EXPECT_TRUE(WaitFor([w] { return w->findChild<QLabel*>(QStringLiteral("lblRoomNo"))->text() == QLatin1String("1101"); }, 5000));
        EXPECT_FALSE(Globals::Session.RefreshBusy);
        EXPECT_EQ(texts.last().first().toString(), QStringLiteral("Loading ..False"));
        delete w;
    }
}

TEST_F(JobView, ScreenshotOfTheWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    frmViewMessage* w = Open(QStringLiteral("10001"));
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/job-view.png")));
}

// Each photo shows whole in its box with its own proportions (the demo's are 240 by 160), at the
// window's own size and whatever size the operator gives it; the window fits a 1366x768 screen.
TEST_F(JobView, PhotosShowWholeWithTheirProportionsAtEverySize)
{
    frmViewMessage* w = Open(QStringLiteral("10001"));
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->height(), 720);
    const QSize sizes[] = {w->size(), QSize(1200, 700), QSize(620, 700), QSize(1300, 640)};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        w->resize(size);
        QApplication::processEvents();
        for (const char* name : {"Image1", "Image2"}) {
            SCOPED_TRACE(name);
            auto* box = Control<QLabel>(w, name);
            const QSize room = box->contentsRect().size();
            const QSize shown = box->pixmap().size();
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.width() <= room.width() && shown.height() <= room.height())
                << "a " << shown.width() << "x" << shown.height() << " photo in a " << room.width() << "x"
                << room.height() << " box";
            // As large as the box allows, and not stretched.
            EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height());
            EXPECT_NEAR(double(shown.width()) / shown.height(), 240.0 / 160.0, 0.02);
        }
    }
    delete w;
}

// The job view read again (Refresh, Alt+F) after another station changed the job (or changed
// nothing), while that station holds the directory the read looks the job's adder up in, and a
// Print given during that wait (Alt+P): the view's labels show the job as read, and the Print,
// given on what they showed before, is done only while they show what they showed.
struct HeldPrint {
    const char* name;
    const char* other; // the other station's statement
    bool done;
};
void PrintTo(const HeldPrint& c, std::ostream* os) { *os << c.name; }

const HeldPrint kHeldPrints[] = {
    {"JobUnchanged_PrintIsDone", "update tbJobMaster set nStatus = nStatus where nJobID = 0", true},
    {"JobCancelled_PrintIsNotDone",
     "update tbJobMaster set nStatus = 3, sSettledBy = '3105', dtSettledDate = '2024-03-05 10:00:00' where nJobID = "
     "10001",
     false},
};

class JobViewHeldPrint : public JobView, public ::testing::WithParamInterface<std::tuple<Roads::Road, HeldPrint>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        JobView::SetUp();
    }
};

TEST_P(JobViewHeldPrint, APrintGivenWhileTheJobIsReadAgainIsDoneOnlyOnWhatTheViewShowed)
{
    const HeldPrint& c = std::get<1>(GetParam());
    Globals::Workstation.LockWaitSeconds = TestSupport::TestLockWaitSeconds(20);
    Module_Common::SetMainWindowUp(true);
    QString err;
    ASSERT_TRUE(Reports::InstallReportFiles(Module_Main::ProgramFolder(), err)) << err.toStdString();
    frmViewMessage* w = Open(QStringLiteral("10001"));
    ASSERT_NE(w, nullptr);
    // The operator is at the view: its description has the keyboard.
    ASSERT_TRUE(Keyboard::Focus(Control<QPlainTextEdit>(w, "txtMessage")));
    const QString status = Text(w, "lblStatus");
    QSignalSpy printed(w, &frmViewMessage::printRequested);
    MsgBoxSeam::Clear();

    Direct(QString::fromLatin1(c.other));
    // The other station takes the directory as soon as the server has answered the view's read of
    // the job (which looks in it too): the view's own look-up of the job's adder then waits.
    std::unique_ptr<Roads::LockHolder> other;
    QObject::connect(server_.get(), &CallCenterServer::frameHandled, w, [&](const QString& frame) {
        if (!other && frame.contains(QStringLiteral("Query Single Job")))
            other = Roads::HoldAgainstReaders(road_, dbFile_, QStringLiteral("tbPagingGroup"), TestSupport::Scaled(60000));
    });
    // The operator gives Print during that wait; the other station lets go once it is given.
    bool acted = false;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (!other || !Module_Common::HeldInput::Holding())
            return;
        person.stop();
        Keyboard::Key(Qt::Key_P, Qt::AltModifier);
        acted = true;
        other->Release();
    });
    person.start(5);
    Keyboard::Key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return acted; }, TestSupport::Scaled(30000))) << "the Refresh never waited";
    other->Join();
    ASSERT_TRUE(WaitFor([] { return !Module_Common::HeldInput::Pending(); }, TestSupport::Scaled(30000)));
    ASSERT_TRUE(TestSupport::SettleStationWorker());

    const QStringList told = MsgBoxSeam::ShownTexts();
    if (c.done) {
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        EXPECT_EQ(Text(w, "lblStatus"), status);
        // The button's access key clicks it a moment after it is given.
        EXPECT_TRUE(WaitFor([&] { return printed.count() == 1; }));
    } else {
        EXPECT_NE(Text(w, "lblStatus"), status) << "the view shows the job as read again";
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.at(0).startsWith(QStringLiteral("The command \"Print (Alt+P)\" was not done: you gave it "
                                                         "while the program waited, and \"") +
                                          w->windowTitle()))
            << told.at(0).toStdString();
        EXPECT_EQ(printed.count(), 0);
    }
    delete Reports::PrintOutWindow();
}

INSTANTIATE_TEST_SUITE_P(Roads, JobViewHeldPrint, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kHeldPrints)),
                         [](const ::testing::TestParamInfo<std::tuple<Roads::Road, HeldPrint>>& info) {
                             return Roads::Name(::testing::TestParamInfo<Roads::Road>(std::get<0>(info.param),
                                                                                      info.index)) +
                                    "_" + std::get<1>(info.param).name;
                         });

} // namespace e2e_jobview
