// The main window's five lists on the demo hotel, after a real start-up against the
// call-center server stand-in: the demo operator's follow-ups, escalations, scheduled jobs and
// the SMS gateway's failed messages with their colours and counters; a scheduled job erased
// with the Delete key, a failed message resent, the job list sorted by each kind of column.
// With OLV_SCREENSHOT_DIR set it writes the window with each list on screen.
#include "pgtestdb.h"
#include "startupwindows.h"
#include "testsupport.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/startup.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <memory>

namespace {

using TestSupport::WaitFor;

QString SourceFile(const QString& relative)
{
    QFile f(QStringLiteral(OLV_SOURCE_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool RunOnFile(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    const bool ok = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QStringList Select(const QString& file, const QString& sql)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            rows << fields.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// Types the operator's name and password into the login dialog once it is on screen.
void LogInWhenAsked(QObject* owner, const QString& user, const QString& password)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, user, password] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<frmLogin*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            timer->stop();
            timer->deleteLater();
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName")), user);
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")), password);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return;
        }
    });
    timer->start(20);
}

class DemoLists : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // the SMS gateway's data source, before any ODBC use
        ProgramFolderFixture::SetUp();
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(dbFile_)) << "the demo database could not be made";
        // The demo SMS gateway, as scripts/make-demo-db.sh makes it.
        QFile::remove(PgTestDb::SmsDbFile());
        ASSERT_TRUE(RunOnFile(PgTestDb::SmsDbFile(), SourceFile(QStringLiteral("db/sms-schema-sqlite.sql"))));
        ASSERT_TRUE(RunOnFile(PgTestDb::SmsDbFile(), SourceFile(QStringLiteral("db/sms-demo-data.sql"))));
        Module_Common::ResetConnections();
        Globals::User.UserID.clear();
        Globals::User.SecurityJobTypeFilter.clear();
        Globals::Session.RefreshBusy = false;

        QString error;
        server_ = std::make_unique<CallCenterServer>(StandinDb::OpenSqliteExecutor(dbFile_, &error));
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options)) << error.toStdString();
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nSQLServer=0\r\nGCM=0\r\nCompanyName=Demo Hotel\r\n"
                           "MAC=TEST01\r\nDATA_SOURCE=%1\r\nCCServerIP=127.0.0.1\r\n"
                           "CCServerPort=%2\r\nProperty=*\r\n\r\n[Refresh]\r\n"
                           "ShowOnlyActiveJob=1\r\nShowAllPending=1\r\nShowAllIncompleteTimeout=0\r\n")
                .arg(dbFile_)
                .arg(server_->Port())
                .toUtf8());
        TestSupport::WriteFile(Path(QStringLiteral("FirstRun.dat")), "01/01/2024 09:00:00 AM\r\n");

        Module_Main::StartupOptions startup;
        startup.pauseMs = 0;
        startup.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
        LogInWhenAsked(server_.get(), QStringLiteral("operator"), QStringLiteral("oper1234"));
        ASSERT_EQ(Module_Main::RunStartup(startup), Module_Main::StartupOutcome::Running);
        main_ = qobject_cast<frmMain*>(Globals::MainForm.data());
        ASSERT_NE(main_, nullptr);
        // The start-up gave the lists their windows; the job view is watched here instead.
        ASSERT_TRUE(bool(GridCommands::OpenJobView));
        ASSERT_TRUE(bool(GridCommands::OpenFollowUp));
        GridCommands::OpenJobView = [this](const QString& job) { opened_ << job; };
        main_->EndProgram = [] {};
        main_->LoadPauseMs = 0;
        ASSERT_TRUE(WaitFor([&] { return !main_->ReloadActive(); }));
        main_->TmrReFresh()->stop();
        main_->showNormal();
        main_->resize(1280, 720);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        GridCommands::OpenJobView = nullptr;
        ReleaseStartupWindows();
        server_.reset();
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    // Shows one of the four lists in the list area, as the folder tree does.
    void Show(ListGrid* grid)
    {
        for (ListGrid* g : {main_->grdJob, main_->grdFollowUp, main_->grdReminder, main_->grdScheduledJob})
            g->setVisible(g == grid);
        QApplication::processEvents();
    }
    static QStringList Column(ListGrid* grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->Text(r, column - 1);
        return texts;
    }
    static QVariant Data(ListGrid* grid, int row, int column, int role)
    {
        return grid->model()->index(row, column - 1).data(role);
    }
    static QPoint CellCentre(ListGrid* grid, int row)
    {
        QApplication::processEvents();
        int column = 0;
        while (column < grid->columnCount() - 1 && grid->isColumnHidden(column))
            ++column;
        grid->scrollTo(grid->model()->index(row, column));
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    static void ClickRow(ListGrid* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row));
    }
    static void ClickHeader(ListGrid* grid, const QString& key)
    {
        const int column = GridColumns::IndexOf(grid, key);
        QHeaderView* header = grid->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Right button on a row; picks the entry once the pop-up is on screen.
    static void RightClickAndPick(ListGrid* grid, int row, const char* pick)
    {
        const QPoint at = CellCentre(grid, row);
        QTimer::singleShot(0, grid, [pick] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = menu->findChild<QAction*>(QString::fromLatin1(pick));
            if (chosen && chosen->isEnabled()) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    }
    QPixmap Grab() const { return main_->grab(); }

    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
    frmMain* main_ = nullptr;
    QStringList opened_;
};

TEST_F(DemoLists, EveryListShowsTheDemoRowsWithItsColoursAndCounters)
{
    const QDate today = Clock::Today();
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    ASSERT_EQ(active, 1);

    // Follow-ups of the open jobs of today, newest first, the unread ones in bold.
    Show(main_->grdFollowUp);
    ASSERT_TRUE(main_->LoadFollowUp(active, today, today));
    EXPECT_EQ(Column(main_->grdFollowUp, 4), QStringList({"10009", "10008", "10002"}));
    EXPECT_EQ(Column(main_->grdFollowUp, 9), QStringList({"1", "0", "1"}));
    EXPECT_TRUE(Data(main_->grdFollowUp, 0, 7, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Data(main_->grdFollowUp, 1, 7, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(main_->FollowUpCounter.bold, 2);
    EXPECT_EQ(main_->PanelText(1), QStringLiteral("Updated : 3 Message(s). "));

    // Escalations.
    Show(main_->grdReminder);
    ASSERT_TRUE(main_->LoadReminder(active, today, today));
    EXPECT_EQ(Column(main_->grdReminder, 4), QStringList({"10009", "10002"}));
    EXPECT_EQ(Column(main_->grdReminder, 6), QStringList({"[System]", "[System]"}));
    EXPECT_EQ(main_->ReminderCounter.bold, 1);
    EXPECT_EQ(main_->PanelText(1), QStringLiteral("Escalated : 2 Message(s). "));

    // Scheduled jobs: the operator's job-type rights show the duty manager's ones too.
    Show(main_->grdScheduledJob);
    ASSERT_TRUE(main_->LoadScheduleJob(active));
    EXPECT_EQ(Column(main_->grdScheduledJob, 5), QStringList({"10052", "10051"}));
    qint16 all = -1;
    ASSERT_TRUE(main_->LoadScheduleJob(all));
    ListGrid* s = main_->grdScheduledJob;
    EXPECT_EQ(Column(s, 5), QStringList({"10055", "10054", "10053", "10052", "10051", "10011"}));
    EXPECT_EQ(Column(s, 3),
              QStringList({"Completed", "Time-out", "Pending", "Opened", "Opened", "Scheduled"}));
    const QColor colours[] = {QColor(0, 0, 255), QColor(255, 255, 0), QColor(0, 255, 0),
                              QColor(255, 0, 0), QColor(255, 0, 0),   QColor(120, 45, 55)};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(Data(s, r, 3, Qt::ForegroundRole).value<QColor>(), colours[r]) << r;
    EXPECT_EQ(s->Text(3, 6), QStringLiteral("Housekeeping")); // assigned to a department
    EXPECT_EQ(main_->PanelText(1), QStringLiteral("Scheduled Job : 6 Message(s). "));

    // The failed SMS of the gateway, in the bottom pane since the start.
    EXPECT_EQ(Column(main_->vbalSMS, 1), QStringList({"501", "502", "503"}));
    EXPECT_EQ(main_->vbalSMS->Text(2, 3),
              QStringLiteral("Job 10009: Medical Assistance, room 1202 - guest's nurse on the way"));
}

// The window with each of the four lists on screen (as the folder tree shows them, the failed
// SMS below), two by two.
TEST_F(DemoLists, ScreenshotOfEveryList)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    const QDate today = Clock::Today();
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    qint16 all = -1;
    QList<QPixmap> shots{Grab()};
    Show(main_->grdFollowUp);
    main_->LoadFollowUp(active, today, today);
    shots << Grab();
    Show(main_->grdReminder);
    main_->LoadReminder(active, today, today);
    shots << Grab();
    Show(main_->grdScheduledJob);
    main_->LoadScheduleJob(all);
    shots << Grab();
    const QSize size = shots.first().size() / 2;
    QPixmap sheet(size.width() * 2 + 6, size.height() * 2 + 6);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < 4; ++i)
        p.drawPixmap(QRect(QPoint((i % 2) * (size.width() + 6), (i / 2) * (size.height() + 6)), size),
                     shots[i]);
    p.end();
    EXPECT_TRUE(sheet.save(folder + QStringLiteral("/main-window-lists.png")));
}

TEST_F(DemoLists, TheOperatorErasesAScheduledJobAndResendsAFailedSms)
{
    qint16 all = -1;
    Globals::Workstation.ShowOnlyActiveJob = -1;
    Show(main_->grdScheduledJob);
    ListGrid* s = main_->grdScheduledJob;
    ASSERT_TRUE(main_->LoadScheduleJob(all));
    const int row = int(Column(s, 5).indexOf(QStringLiteral("10051")));
    ASSERT_GE(row, 0);
    ClickRow(s, row);
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Delete);
    EXPECT_EQ(Select(dbFile_, QStringLiteral("select sAddedBy, sRoomNo, sGuestName, sRemarks from "
                                             "tbJobMasterScheduleLog where nJobID = 10051 and nAction = 1")),
              QStringList({"operator|2204|Benjamin Scott|Benjamin Scott-1xTaxi Booking to the airport"}));
    EXPECT_EQ(
        Select(dbFile_, QStringLiteral("select count(*) from tbJobMasterSchedule where nJobID = 10051")),
        QStringList({"0"}));
    EXPECT_FALSE(Column(s, 5).contains(QStringLiteral("10051")));

    ListGrid* sms = main_->vbalSMS;
    ClickRow(sms, 1);
    ASSERT_EQ(main_->SelectedSMSID, QStringLiteral("502"));
    RightClickAndPick(sms, 1, "mnuResend");
    EXPECT_EQ(Select(PgTestDb::SmsDbFile(),
                     QStringLiteral(
                         "select msg_receiver, msg_text, msg_status, msg_processing from GNS_MessageTx")),
              QStringList({"+60123456702|Job 10006: Laundry Pick-Up, room 1302, guest asked to come after "
                           "lunch|3|0"}));
    EXPECT_EQ(Select(PgTestDb::SmsDbFile(), QStringLiteral("select msg_id from GNS_MessageTxFailLog")),
              QStringList({"501", "503"}));
    EXPECT_EQ(Column(sms, 1), QStringList({"501", "503"}));
    EXPECT_EQ(main_->SelectedSMSID, QString());
}

TEST_F(DemoLists, TheJobListSortsByEachKindOfColumnAndOpensTheJobView)
{
    ListGrid* g = main_->grdJob;
    const QStringList queryOrder = Column(g, 5);
    ASSERT_EQ(queryOrder, QStringList({"10011", "10009", "10008", "10006", "10003", "10002", "10001"}));
    ClickHeader(g, QStringLiteral("JobID"));
    EXPECT_EQ(Column(g, 5), QStringList({"10001", "10002", "10003", "10006", "10008", "10009", "10011"}));
    ClickHeader(g, QStringLiteral("Received")); // the scheduled wake-up call of tomorrow comes last
    EXPECT_EQ(Column(g, 5).last(), QStringLiteral("10011"));
    ClickHeader(g, QStringLiteral("Status"));
    EXPECT_EQ(Column(g, 3),
              QStringList({"Extended", "Opened", "Opened", "Opened", "Opened", "Pending", "Scheduled"}));
    // No listed job is above level 1: sorted by the flag icon, both ways, the rows keep their order.
    const QStringList byStatus = Column(g, 5);
    main_->GridColumnClick(g, GridColumns::IndexOf(g, QStringLiteral("Flag")));
    EXPECT_EQ(Column(g, 5), byStatus);
    main_->GridColumnClick(g, GridColumns::IndexOf(g, QStringLiteral("Flag")));
    EXPECT_EQ(Column(g, 5), byStatus);
    QApplication::processEvents();
    const int row = int(Column(g, 5).indexOf(QStringLiteral("10009")));
    const QPoint at = CellCentre(g, row);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(opened_, QStringList({"10009"}));
}

} // namespace
