// The main window's five lists on the demo hotel, after a real start-up against the
// call-center server stand-in: the demo operator's follow-ups, escalations, scheduled jobs and
// the SMS gateway's failed messages with their colours and counters; a scheduled job erased
// with the Delete key, a failed message resent, the job list sorted by each kind of column.
// With OLV_SCREENSHOT_DIR set it writes the window with each list on screen. Every case runs
// on both database roads: the SQLite file, and PostgreSQL through ODBC (SQLServer = 1, the SMS
// gateway's data source on the same PostgreSQL database).
#include "chinesecaptions.h"
#include "keyboard.h"
#include "lockholder.h"
#include "pgtestdb.h"
#include "roadhelpers.h"
#include "startupwindows.h"
#include "testsupport.h"
#include "whileitwaits.h"
#include "windowmanager.h"

#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/recordset.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/listmodels.h"
#include "mainwindow/startup.h"
#include "mainwindow/windowmenus.h"
#include "joblookup/frmassignjob.h"
#include "joblookup/frmcourtesy.h"
#include "joblookup/frmreplymessage.h"
#include "joblookup/joblookupwindows.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QScopeGuard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <tuple>
#include <utility>

namespace e2e_lists {

using TestSupport::WaitFor;

// The demo hotel's program, running, on the road TheRoad() names.
class DemoListsProgram : public TestSupport::ProgramFolderFixture {
protected:
    virtual Roads::Road TheRoad() const = 0;
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // the SMS gateway's data source, before any ODBC use
        ProgramFolderFixture::SetUp();
        road_ = TheRoad();
        OLV_REQUIRE_ROAD(road_);
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        const QString why = Roads::MakeDemoHotel(road_, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
        db_ = std::make_unique<MainWindowTest::RoadDb>(road_, dbFile_);
        // The demo SMS gateway, as scripts/make-demo-db.sh makes it.
        sms_ = std::make_unique<MainWindowTest::SmsGateway>(road_);
        const QString smsWhy = sms_->Make();
        ASSERT_TRUE(smsWhy.isEmpty()) << smsWhy.toStdString();
        Module_Common::ResetConnections();
        Globals::User.UserID.clear();
        Globals::User.SecurityJobTypeFilter.clear();
        Globals::Session.RefreshBusy = false;

        QString error;
        server_ = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(Odbc(), Roads::RoadSource(road_, dbFile_), &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options)) << error.toStdString();
        port_ = server_->Port();
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nSQLServer=%3\r\n%4GCM=0\r\nCompanyName=Demo Hotel\r\n"
                           "MAC=TEST01\r\nDATA_SOURCE=%1\r\nCCServerIP=127.0.0.1\r\n"
                           "CCServerPort=%2\r\nProperty=*\r\n\r\n[Refresh]\r\n"
                           "ShowOnlyActiveJob=1\r\nShowAllPending=1\r\nShowAllIncompleteTimeout=0\r\n")
                .arg(dbFile_)
                .arg(server_->Port())
                .arg(Odbc() ? 1 : 0)
                .arg(Odbc() ? QStringLiteral("DBUser=olvtest\r\nDBPassword=olvtest\r\n") : QString())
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
        sms_.reset();
        db_.reset();
        ProgramFolderFixture::TearDown();
    }
    // Shows one of the four lists in the list area, as the folder tree does.
    // What a command given during a wait came to: done (what it did, `did`, is the one row `on`, and
    // nothing told), or, when `done` is false, not done and one line saying so.
    static void ExpectDoneOnlyIf(bool done, const QStringList& did, const QString& on, const QStringList& told)
    {
        if (done) {
            EXPECT_EQ(did, QStringList({on})) << told.join(u'\n').toStdString();
            EXPECT_EQ(told, QStringList());
            return;
        }
        EXPECT_EQ(did, QStringList()) << "the command was done on a row the list shows otherwise now";
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told.at(0).contains(QStringLiteral("was not done: you gave it while the program waited")))
            << told.at(0).toStdString();
        EXPECT_TRUE(told.at(0).contains(QStringLiteral("has changed what it shows since"))) << told.at(0).toStdString();
    }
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
    // Right button on a row; picks the entry once the pop-up is on screen (on the next turn of the
    // event loop: the pop-up runs no loop of its own), and returns once it is picked.
    static void RightClickAndPick(ListGrid* grid, int row, const char* pick)
    {
        const QPoint at = CellCentre(grid, row);
        bool looked = false;
        QTimer::singleShot(0, grid, [pick, &looked] {
            looked = true;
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
        EXPECT_TRUE(WaitFor([&looked] { return looked; }));
    }
    // Every cell of every row, a row a line.
    static QStringList Rows(ListGrid* grid)
    {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->Text(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The databases out of reach (cut) and back, each on its own road (the SMS gateway stays on
    // the road of the process's first case, whatever the road of this one): a database on the
    // SQLite road has its file moved away; on the ODBC road the server refuses the login.
    void CutDatabase(bool cut)
    {
        const bool gatewayOnFile = sms_->Road() == Roads::Road::SQLite;
        if (Odbc() || !gatewayOnFile) {
            if (cut)
                loginBeforeCut_ = std::exchange(Globals::Workstation.DBUser, QStringLiteral("olv_nobody"));
            else
                Globals::Workstation.DBUser = loginBeforeCut_;
        }
        QStringList files;
        if (!Odbc())
            files << dbFile_;
        if (gatewayOnFile)
            files << PgTestDb::SmsDbFile();
        const QString away = QStringLiteral(".away");
        for (const QString& file : files) {
            if (cut) {
                ASSERT_TRUE(QFile::rename(file, file + away)) << file.toStdString();
                // A folder in its place: no driver opens it (one would make an empty database
                // where the file was, a database that answers).
                ASSERT_TRUE(QDir().mkdir(file)) << file.toStdString();
            } else {
                ASSERT_TRUE(QDir().rmdir(file)) << file.toStdString();
                ASSERT_TRUE(QFile::rename(file + away, file)) << file.toStdString();
            }
        }
    }
    QPixmap Grab() const { return main_->grab(); }
    bool Odbc() const { return road_ == Roads::Road::Odbc; }
    QStringList Rows(const QString& sql) const { return db_->Rows(sql); }
    QStringList SmsRows(const QString& sql) const { return sms_->Db().Rows(sql); }
    static QString Literal(const QString& text)
    {
        return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
    // A scheduled job made from demo job 10051 with its own number, guest name and remark.
    void AddScheduledJob(int job, const QString& guest, const QString& remark)
    {
        const QString why = db_->Run(
            QStringLiteral(
                "INSERT INTO tbJobMasterSchedule (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, "
                "sJobType, sGuestName, nAssignType, sAssignToDept, sAssignToUser, sRemarks, nCount, "
                "sAddedUserDept) SELECT %1, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sJobType, %2, "
                "nAssignType, sAssignToDept, sAssignToUser, %3, nCount, sAddedUserDept FROM "
                "tbJobMasterSchedule WHERE nJobID = 10051;")
                .arg(job)
                .arg(Literal(guest), Literal(remark)));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    // The scheduled-job list with every job, and the Delete key on the job's row.
    // beforeKey: runs once the row is chosen, before the key (the database taken away, say).
    void EraseScheduledJob(int job, const std::function<void()>& beforeKey = {})
    {
        Globals::Workstation.ShowOnlyActiveJob = -1;
        Show(main_->grdScheduledJob);
        qint16 all = -1;
        ListGrid* s = main_->grdScheduledJob;
        ASSERT_TRUE(main_->LoadScheduleJob(all));
        const int row = int(Column(s, 5).indexOf(QString::number(job)));
        ASSERT_GE(row, 0) << job;
        ClickRow(s, row);
        if (beforeKey)
            beforeKey();
        s->setFocus();
        MsgBoxSeam::Clear();
        QTest::keyClick(s, Qt::Key_Delete);
    }
    // Exit given by `give` while the Delete key's erasure of a scheduled job waits for another
    // station's lock on the scheduled jobs: the program does not end in the middle of the erasure;
    // it ends once the erasure is stored, and no menu is left open.
    void ExitDuringAnErasure(const std::function<void()>& give)
    {
        int ended = 0;
        main_->EndProgram = [&ended] { ++ended; };
        int endedDuringWait = -1;
        std::unique_ptr<Roads::LockHolder> other;
        std::unique_ptr<Roads::WhileItWaits> person;
        EraseScheduledJob(10051, [&] {
            other = std::make_unique<Roads::LockHolder>(
                road_, dbFile_,
                Odbc() ? QStringLiteral("LOCK TABLE tbJobMasterSchedule IN ACCESS EXCLUSIVE MODE")
                       : QStringLiteral("BEGIN EXCLUSIVE"),
                60000);
            ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
            person = std::make_unique<Roads::WhileItWaits>(
                *other, [] { return Module_Common::HeldInput::Holding(); },
                [&] {
                    give();
                    endedDuringWait = ended;
                });
        });
        ASSERT_TRUE(other);
        other->Join();
        ASSERT_TRUE(person->Acted()) << "the erasure never waited";
        EXPECT_EQ(endedDuringWait, 0) << "the program ended in the middle of the erasure";
        EXPECT_TRUE(WaitFor([&] { return ended == 1; })) << "Exit was never done";
        EXPECT_EQ(ScheduledCount(10051), QStringLiteral("0"));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu was left open";
        QTest::qWait(50);
        EXPECT_EQ(ended, 1);
        main_->EndProgram = [] {};
        Globals::MainForm = main_; // for the clean-up
    }
    // The failed-SMS list reloaded, the message selected and the pop-up's entry picked.
    void PickOnMessage(const QString& id, const char* pick, const std::function<void()>& beforePick = {})
    {
        qint16 active = 1;
        main_->LoadSMSFail(active);
        ListGrid* sms = main_->vbalSMS;
        const int row = int(Column(sms, 1).indexOf(id));
        ASSERT_GE(row, 0) << id.toStdString();
        ClickRow(sms, row);
        ASSERT_EQ(main_->SelectedSMSID, id);
        if (beforePick)
            beforePick();
        MsgBoxSeam::Clear();
        RightClickAndPick(sms, row, pick);
    }
    // The log rows of the job written since the test began.
    QString LogCount(int job) const
    {
        return QString::number(
            db_->Value(
                   QStringLiteral("select count(*) from tbJobMasterScheduleLog where nJobID = %1").arg(job))
                .toInt() -
            logBefore_.value(job));
    }
    int AllLogRows() const
    {
        return db_->Value(QStringLiteral("select count(*) from tbJobMasterScheduleLog")).toInt();
    }
    void CountLogRowsBefore()
    {
        for (const QString& row :
             db_->Rows(QStringLiteral("select nJobID, count(*) from tbJobMasterScheduleLog group by nJobID")))
            logBefore_[row.section(QLatin1Char('|'), 0, 0).toInt()] =
                row.section(QLatin1Char('|'), 1, 1).toInt();
    }
    QHash<int, int> logBefore_;
    QString ScheduledCount(int job) const
    {
        return db_->Value(
            QStringLiteral("select count(*) from tbJobMasterSchedule where nJobID = %1").arg(job));
    }

    Roads::Road road_ = Roads::Road::SQLite;
    QString loginBeforeCut_;
    quint16 port_ = 0;
    std::unique_ptr<MainWindowTest::RoadDb> db_;
    std::unique_ptr<MainWindowTest::SmsGateway> sms_;
    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
    frmMain* main_ = nullptr;
    QStringList opened_;
};

class DemoLists : public DemoListsProgram, public ::testing::WithParamInterface<Roads::Road> {
protected:
    Roads::Road TheRoad() const override { return GetParam(); }
};

TEST_P(DemoLists, EveryListShowsTheDemoRowsWithItsColoursAndCounters)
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
TEST_P(DemoLists, ScreenshotOfEveryList)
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

TEST_P(DemoLists, TheOperatorErasesAScheduledJobAndResendsAFailedSms)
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
    EXPECT_EQ(Rows(QStringLiteral("select sAddedBy, sRoomNo, sGuestName, sRemarks from "
                                  "tbJobMasterScheduleLog where nJobID = 10051 and nAction = 1")),
              QStringList({"operator|2204|Benjamin Scott|Benjamin Scott-1xTaxi Booking to the airport"}));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbJobMasterSchedule where nJobID = 10051")),
              QStringList({"0"}));
    EXPECT_FALSE(Column(s, 5).contains(QStringLiteral("10051")));

    ListGrid* sms = main_->vbalSMS;
    ClickRow(sms, 1);
    ASSERT_EQ(main_->SelectedSMSID, QStringLiteral("502"));
    RightClickAndPick(sms, 1, "mnuResend");
    EXPECT_EQ(SmsRows(QStringLiteral(
                  "select msg_receiver, msg_text, msg_status, msg_processing from GNS_MessageTx")),
              QStringList({"+60123456702|Job 10006: Laundry Pick-Up, room 1302, guest asked to come after "
                           "lunch|3|0"}));
    EXPECT_EQ(SmsRows(QStringLiteral("select msg_id from GNS_MessageTxFailLog order by msg_id")),
              QStringList({"501", "503"}));
    EXPECT_EQ(Column(sms, 1), QStringList({"501", "503"}));
    EXPECT_EQ(main_->SelectedSMSID, QString());
}

// F5 reads the failed messages through a connection of its own, off the GUI thread (the window
// goes on answering while the gateway's driver loads and connects), and the list shows them.
TEST_P(DemoLists, F5ReadsTheFailedMessagesOffTheGuiThread)
{
    ListGrid* sms = main_->vbalSMS;
    ASSERT_EQ(Column(sms, 1), QStringList({"501", "502", "503"}));
    ASSERT_EQ(sms_->Db().Run(QStringLiteral("DELETE FROM GNS_MessageTxFailLog WHERE msg_id = 502")), QString());
    QStringList onGuiThread;
    Module_Common::SetGuiThreadStatementHook([&onGuiThread](const QString& statement, const QString& site) {
        onGuiThread << site + QStringLiteral(": ") + statement;
    });
    ASSERT_TRUE(Keyboard::Focus(main_->grdJob));
    Keyboard::Key(Qt::Key_F5);
    const bool shown = WaitFor([&] { return !main_->ReloadActive() && Column(sms, 1) == QStringList({"501", "503"}); });
    TestSupport::InstallGuiThreadStatementGuard();
    EXPECT_TRUE(shown) << Column(sms, 1).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(onGuiThread.isEmpty()) << onGuiThread.join(QLatin1Char('\n')).toStdString();
}

TEST_P(DemoLists, TheJobListSortsByEachKindOfColumnAndOpensTheJobView)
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

// A change refused by the database half-way (a trigger refusing one of its two statements, on
// either road) leaves nothing of it behind and tells the operator so; once the database lets it
// through, pressing again writes it once.
TEST_P(DemoLists, ACommandRefusedHalfWayLeavesNothingAndTheRetryWritesOnce)
{
    const struct {
        int job;
        const char* event;
        const char* table;
    } erasures[] = {{10051, "INSERT", "tbJobMasterScheduleLog"}, {10052, "DELETE", "tbJobMasterSchedule"}};
    CountLogRowsBefore();
    const int logRows = AllLogRows();
    for (const auto& c : erasures) {
        SCOPED_TRACE(c.table);
        ASSERT_EQ(db_->Refuse(QStringLiteral("refuse_it"), QLatin1String(c.event), QLatin1String(c.table)),
                  QString());
        EraseScheduledJob(c.job);
        EXPECT_EQ(LogCount(c.job), QStringLiteral("0"));
        EXPECT_EQ(ScheduledCount(c.job), QStringLiteral("1"));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{frmMain::ScheduleEraseFailedText(QString::number(c.job))});
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("grdScheduledJob_KeyDown : ")));
        ASSERT_EQ(db_->DropTrigger(QStringLiteral("refuse_it"), QLatin1String(c.table)), QString());
        EraseScheduledJob(c.job);
        EXPECT_EQ(LogCount(c.job), QStringLiteral("1"));
        EXPECT_EQ(ScheduledCount(c.job), QStringLiteral("0"));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
    }
    EXPECT_EQ(AllLogRows(), logRows + 2);
    EXPECT_EQ(db_->Value(QStringLiteral("select count(*) from tbJobMasterSchedule")), QStringLiteral("4"));

    const struct {
        const char* id;
        const char* receiver;
        const char* event;
        const char* table;
    } resends[] = {{"502", "+60123456702", "INSERT", "GNS_MessageTx"},
                   {"503", "+60123456703", "DELETE", "GNS_MessageTxFailLog"}};
    const MainWindowTest::RoadDb& sms = sms_->Db();
    for (const auto& c : resends) {
        SCOPED_TRACE(c.table);
        const QString sent = QStringLiteral("select count(*) from GNS_MessageTx where msg_receiver = '%1'")
                                 .arg(QLatin1String(c.receiver));
        const QString failed = QStringLiteral("select count(*) from GNS_MessageTxFailLog where msg_id = %1")
                                   .arg(QLatin1String(c.id));
        ASSERT_EQ(sms.Refuse(QStringLiteral("refuse_it"), QLatin1String(c.event), QLatin1String(c.table)),
                  QString());
        PickOnMessage(QLatin1String(c.id), "mnuResend");
        EXPECT_EQ(sms.Value(sent), QStringLiteral("0"));
        EXPECT_EQ(sms.Value(failed), QStringLiteral("1"));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmMain::SmsChangeFailedText(true)});
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Resend SMS : ")));
        ASSERT_EQ(sms.DropTrigger(QStringLiteral("refuse_it"), QLatin1String(c.table)), QString());
        PickOnMessage(QLatin1String(c.id), "mnuResend");
        EXPECT_EQ(sms.Value(sent), QStringLiteral("1"));
        EXPECT_EQ(sms.Value(failed), QStringLiteral("0"));
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
    }
    EXPECT_EQ(sms.Value(QStringLiteral("select count(*) from GNS_MessageTx")), QStringLiteral("2"));
    EXPECT_EQ(sms.Rows(QStringLiteral("select msg_id from GNS_MessageTxFailLog")), QStringList({"501"}));
}

// A command the operator gave while its database cannot be reached: nothing is written, the row
// stays listed, and the box says why (the connection could not be opened, with the server's words)
// as well as what was kept, on both roads.
TEST_P(DemoLists, ACommandWhoseDatabaseCannotBeReachedSaysWhyAndKeepsTheRow)
{
    const QString cannotOpen = Module_Common::CannotOpenText(QString()).section(QLatin1Char(';'), 0, 0);
    const auto cut = [this] { CutDatabase(true); };
    const auto firstBox = [] {
        const QStringList shown = MsgBoxSeam::ShownTexts();
        return shown.isEmpty() ? QString() : shown.first();
    };

    EraseScheduledJob(10051, cut);
    const QString erased = firstBox();
    CutDatabase(false);
    EXPECT_TRUE(erased.startsWith(frmMain::ScheduleEraseFailedText(QStringLiteral("10051")) + QStringLiteral("\r\n") +
                                  cannotOpen))
        << erased.toStdString();
    EXPECT_EQ(ScheduledCount(10051), QStringLiteral("1"));

    PickOnMessage(QStringLiteral("502"), "mnuResend", cut);
    const QString resent = firstBox();
    CutDatabase(false);
    EXPECT_TRUE(resent.startsWith(frmMain::SmsChangeFailedText(true) + QStringLiteral("\r\n") + cannotOpen))
        << resent.toStdString();
    EXPECT_EQ(sms_->Db().Rows(QStringLiteral("select msg_id from GNS_MessageTxFailLog where msg_id = 502")),
              QStringList({"502"}));
}

// The failed-message list's pop-up resends or deletes a message only as the list showed it.
// Another station changes the message after the list read it, and R (or D) is given by the
// pop-up (the Menu key, then the letter): the message stays as the other station left it, nothing
// is sent, and one box says so. Given again on the list read afresh, the letter acts, once.
TEST_P(DemoLists, ThePopUpResendsOrDeletesAFailedMessageOnlyAsTheListShowedIt)
{
    ListGrid* sms = main_->vbalSMS;
    const auto choose = [&](const QString& id) {
        qint16 active = 1;
        main_->LoadSMSFail(active);
        const int row = int(Column(sms, 1).indexOf(id));
        ASSERT_GE(row, 0) << id.toStdString();
        ClickRow(sms, row);
        ASSERT_EQ(main_->SelectedSMSID, id);
    };
    const auto giveLetter = [&](Qt::Key letter) {
        MsgBoxSeam::Clear();
        bool given = false;
        ASSERT_TRUE(Keyboard::Focus(sms));
        QTimer::singleShot(0, sms, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, letter);
                given = true;
            }
        });
        Keyboard::Key(Qt::Key_Menu);
        ASSERT_TRUE(WaitFor([&] { return given && !QApplication::activePopupWidget(); }));
    };
    const struct {
        const char* id;
        Qt::Key letter;
        bool resend;
        const char* sent; // what the gateway is given, once
    } cases[] = {
        {"502", Qt::Key_R, true,
         "+60123456702|Job 10006: Laundry Pick-Up, room 1302, guest asked to come after lunch (room 1304)"},
        {"503", Qt::Key_D, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QLatin1String(c.id);
        const QString stored =
            QStringLiteral("select msg_receiver, msg_text from GNS_MessageTxFailLog where msg_id = ") + id;
        const QString sentSql = QStringLiteral("select msg_receiver, msg_text from GNS_MessageTx order by msg_id");
        const QStringList sentBefore = SmsRows(sentSql);
        choose(id);
        // Another station changes it after the list read it.
        ASSERT_EQ(sms_->Db().Run(QStringLiteral("update GNS_MessageTxFailLog set msg_text = msg_text || "
                                                "' (room 1304)' where msg_id = ") + id),
                  QString());
        const QStringList changed = SmsRows(stored);
        ASSERT_EQ(changed.size(), 1);
        giveLetter(c.letter);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmMain::SmsChangedText(c.resend)});
        EXPECT_EQ(SmsRows(stored), changed) << "a message changed elsewhere was taken out";
        EXPECT_EQ(SmsRows(sentSql), sentBefore) << "a message changed elsewhere was sent";
        EXPECT_TRUE(Column(sms, 1).contains(id));

        // As the list now shows it: done, once.
        choose(id);
        giveLetter(c.letter);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
        EXPECT_EQ(SmsRows(stored), QStringList());
        EXPECT_EQ(SmsRows(sentSql).join(QLatin1Char('\n')).toStdString(),
                  (c.sent ? sentBefore + QStringList{QLatin1String(c.sent)} : sentBefore)
                      .join(QLatin1Char('\n'))
                      .toStdString())
            << "sent other than once";
        EXPECT_FALSE(Column(sms, 1).contains(id));
    }
}

// The Delete key erases a scheduled job only as the list shows it. Another station changes the
// job inside its lock while the erasure waits for it: the job is kept, with the other station's
// change, nothing is logged, and one box says so. Another station changes a second job while the
// first one's erasure waits, and the Delete key is given on that second job during the wait: the
// list read again after the erasure shows it changed, so the key is not done, and told.
TEST_P(DemoLists, TheDeleteKeyErasesAScheduledJobOnlyAsTheListShowedIt)
{
    CountLogRowsBefore();
    const auto remarksOf = [this](int job) {
        return db_->Value(QStringLiteral("select sRemarks from tbJobMasterSchedule where nJobID = %1").arg(job));
    };
    // The erasure of `erased` waits for another station, which changes `job` inside its lock.
    const auto changeInItsLock = [this](int erased, int job, const std::function<void()>& duringTheWait) {
        auto other = std::make_shared<std::unique_ptr<Roads::LockHolder>>();
        auto person = std::make_shared<std::unique_ptr<Roads::WhileItWaits>>();
        EraseScheduledJob(erased, [&, job] {
            *other = Roads::HoldAgainstReaders(
                road_, dbFile_, QStringLiteral("tbJobMasterSchedule"), 60000,
                [job](const Roads::LockHolder::Runner& run) {
                    EXPECT_TRUE(run(QStringLiteral("UPDATE tbJobMasterSchedule SET sRemarks = 'Call at 9 pm instead' "
                                                   "WHERE nJobID = %1")
                                        .arg(job),
                                    nullptr));
                });
            *person = std::make_unique<Roads::WhileItWaits>(**other, duringTheWait ? duringTheWait : std::function<void()>([] {}));
        });
        ASSERT_TRUE(*other);
        (*other)->Join();
        EXPECT_TRUE((*person)->Acted()) << "the erasure never waited";
        EXPECT_TRUE(WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
        QApplication::processEvents();
    };

    changeInItsLock(10051, 10051, {});
    EXPECT_EQ(ScheduledCount(10051), QStringLiteral("1")) << "the job another station changed was erased";
    EXPECT_EQ(remarksOf(10051), QStringLiteral("Call at 9 pm instead"));
    EXPECT_EQ(LogCount(10051), QStringLiteral("0"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmMain::ScheduleChangedText(QStringLiteral("10051"))});

    ListGrid* s = main_->grdScheduledJob;
    changeInItsLock(10053, 10052, [this, s] {
        ClickRow(s, int(Column(s, 5).indexOf(QStringLiteral("10052"))));
        Keyboard::Key(Qt::Key_Delete);
    });
    EXPECT_EQ(ScheduledCount(10053), QStringLiteral("0"));
    EXPECT_EQ(ScheduledCount(10052), QStringLiteral("1")) << "the Delete key given during the wait erased a job "
                                                             "the list showed changed since";
    EXPECT_EQ(remarksOf(10052), QStringLiteral("Call at 9 pm instead"));
    EXPECT_EQ(LogCount(10052), QStringLiteral("0"));
    const QStringList told = MsgBoxSeam::ShownTexts();
    EXPECT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(!told.isEmpty() && told.first().startsWith(QStringLiteral("The command \"Del\" was not done")))
        << told.join(u'\n').toStdString();
}

// A row another workstation took care of while this window still lists it: the command
// writes nothing (no second log row, no second message sent) and says why.
TEST_P(DemoLists, ACommandOnARowAlreadyTakenCareOfElsewhereWritesNothing)
{
    CountLogRowsBefore();
    Globals::Workstation.ShowOnlyActiveJob = -1;
    Show(main_->grdScheduledJob);
    qint16 all = -1;
    ASSERT_TRUE(main_->LoadScheduleJob(all));
    ListGrid* s = main_->grdScheduledJob;
    const int row = int(Column(s, 5).indexOf(QStringLiteral("10051")));
    ASSERT_GE(row, 0);
    ClickRow(s, row);
    ASSERT_EQ(db_->Run(QStringLiteral("DELETE FROM tbJobMasterSchedule WHERE nJobID = 10051;")), QString());
    s->setFocus();
    MsgBoxSeam::Clear();
    QTest::keyClick(s, Qt::Key_Delete);
    EXPECT_EQ(LogCount(10051), QStringLiteral("0"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{frmMain::ScheduleAlreadyErasedText(QStringLiteral("10051"))});
    EXPECT_FALSE(Column(s, 5).contains(QStringLiteral("10051")));

    const MainWindowTest::RoadDb& sms = sms_->Db();
    ListGrid* list = main_->vbalSMS;
    for (const char* pick : {"mnuResend", "mnuDeleteSMS"}) {
        SCOPED_TRACE(pick);
        qint16 active = 1;
        main_->LoadSMSFail(active);
        ClickRow(list, 0);
        const QString id = main_->SelectedSMSID;
        ASSERT_FALSE(id.isEmpty());
        ASSERT_EQ(sms.Run(QStringLiteral("DELETE FROM GNS_MessageTxFailLog WHERE msg_id = %1;").arg(id)),
                  QString());
        MsgBoxSeam::Clear();
        RightClickAndPick(list, 0, pick);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmMain::SmsAlreadyHandledText()});
    }
    EXPECT_EQ(sms.Value(QStringLiteral("select count(*) from GNS_MessageTx")), QStringLiteral("0"));
    EXPECT_EQ(sms.Value(QStringLiteral("select count(*) from GNS_MessageTxFailLog")), QStringLiteral("1"));
}

// Whatever text another window stored in a scheduled job or the gateway logged with a failed
// message, the erasure logs it and the resend queues it exactly, and no other row changes.
TEST_P(DemoLists, StoredHostileTextsAreLoggedAndResentExactly)
{
    const QStringList texts = MainWindowTest::HostileTexts();
    const MainWindowTest::RoadDb& sms = sms_->Db();
    const int logRows = AllLogRows();
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        SCOPED_TRACE(MainWindowTest::Shown(text));
        const int job = 20000 + i;
        AddScheduledJob(job, text, text);
        const QString scheduledBefore =
            db_->Value(QStringLiteral("select count(*) from tbJobMasterSchedule"));
        EraseScheduledJob(job);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
        EXPECT_EQ(
            db_->Rows(
                QStringLiteral("select sGuestName from tbJobMasterScheduleLog where nJobID = %1").arg(job)),
            QStringList{text});
        EXPECT_EQ(
            db_->Rows(
                QStringLiteral("select sRemarks from tbJobMasterScheduleLog where nJobID = %1").arg(job)),
            QStringList{text});
        EXPECT_EQ(db_->Value(QStringLiteral("select count(*) from tbJobMasterSchedule")),
                  QString::number(scheduledBefore.toInt() - 1));
        EXPECT_EQ(AllLogRows(), logRows + i + 1);

        const QString id = QString::number(600 + i);
        const QString receiver = QStringLiteral("+6019%1").arg(600 + i);
        ASSERT_EQ(
            sms.Run(QStringLiteral(
                        "INSERT INTO GNS_MessageTxFailLog (msg_id, msg_date, msg_receiver, msg_text, "
                        "msg_status, msg_processing) VALUES (%1, '2024-03-05 09:00:00', '%2', %3, 9, 0);")
                        .arg(id, receiver, Literal(text))),
            QString());
        PickOnMessage(id, "mnuResend");
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
        EXPECT_EQ(
            sms.Rows(
                QStringLiteral("select msg_text from GNS_MessageTx where msg_receiver = '%1'").arg(receiver)),
            QStringList{text});
        EXPECT_EQ(sms.Value(QStringLiteral("select count(*) from GNS_MessageTx")), QString::number(i + 1));
        EXPECT_EQ(sms.Value(QStringLiteral("select count(*) from GNS_MessageTxFailLog")),
                  QStringLiteral("3"));
    }
}

// While the call-center server is stopped the window goes on: its event loop runs, the refresh
// timer reloads the lists from the database, the status bar says the link is down; once the
// server is back the link connects again by itself.
TEST_P(DemoLists, TheListsKeepRefreshingWhileTheServerIsStoppedAndTheLinkComesBack)
{
    auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data());
    ASSERT_NE(link, nullptr);
    link->ReconnectDelayMs = 100;
    link->Timer1()->setInterval(50);
    link->Timer1()->start();
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start();

    server_->Stop();
    ASSERT_TRUE(WaitFor([&] { return link->State() != frmSocket::sckConnected; }));
    ASSERT_TRUE(WaitFor([&] { return main_->PanelText(2) != QStringLiteral("Connected"); }));

    // A scheduled job added meanwhile shows with the next refreshes.
    AddScheduledJob(10070, QStringLiteral("Guest"), QStringLiteral("Late taxi"));
    Globals::Workstation.ShowOnlyActiveJob = -1;
    Show(main_->grdScheduledJob);
    QSignalSpy loads(main_, &frmMain::jobListLoadStarted);
    Globals::User.RefreshTime = 0;
    main_->TmrReFresh()->setInterval(100);
    main_->TmrReFresh()->start();
    const int before = ticks;
    EXPECT_TRUE(WaitFor([&] { return loads.size() >= 3 && !main_->ReloadActive(); }, 30000)) << loads.size();
    // Three refreshes at least 100 ms apart: the event loop ran all the while.
    EXPECT_GE(ticks - before, 10);
    EXPECT_TRUE(Column(main_->grdScheduledJob, 5).contains(QStringLiteral("10070")));
    EXPECT_NE(link->State(), frmSocket::sckConnected);

    CallCenterServer::Options options;
    options.port = port_;
    ASSERT_TRUE(server_->Start(options)) << "cannot listen again on port " << port_;
    EXPECT_TRUE(WaitFor([&] { return link->State() == frmSocket::sckConnected; }));
    EXPECT_TRUE(WaitFor([&] { return main_->PanelText(2) == QStringLiteral("Connected"); }))
        << main_->PanelText(2).toStdString();
    main_->TmrReFresh()->stop();
    // The link is good for a request again.
    EXPECT_TRUE(link->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("oper1234")));
}

// Each list answers to the keys as to the mouse: the arrows select a row as a click does, Enter
// (and the keypad's) opens it as a double-click does, the Menu key and Shift+F10 open its pop-up
// menu as the right button does; in the folder tree the arrows show a folder's list as a click
// does. The keys go to the focused list.
TEST_P(DemoLists, EveryListAnswersToTheKeysAsToTheMouse)
{
    const QDate today = Clock::Today();
    qint16 active = 1;
    ASSERT_TRUE(main_->LoadFollowUp(active, today, today)) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    ASSERT_TRUE(main_->LoadReminder(active, today, today));
    QStringList assigned;
    QStringList courtesy;
    const auto keepAssign = GridCommands::OpenAssign;
    const auto keepCourtesy = GridCommands::OpenCourtesy;
    GridCommands::OpenAssign = [&assigned](const QString& job) { assigned << job; };
    GridCommands::OpenCourtesy = [&courtesy](const QString& job) { courtesy << job; };
    constexpr int kJob = MainWindowRules::JobColJobID - 1;
    struct Case {
        const char* name;
        ListGrid* frmMain::* grid;
        int jobColumn;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QMenu* frmMain::* menu; // the pop-up that must open, or none
        const char* pick;       // its entry then chosen (with the keys), or none
        QStringList* opened;    // where the job chosen must go
    };
    const Case cases[] = {
        {"job list, Enter", &frmMain::grdJob, kJob, Qt::Key_Return, {}, nullptr, nullptr, &opened_},
        {"job list, keypad Enter", &frmMain::grdJob, kJob, Qt::Key_Enter, Qt::KeypadModifier, nullptr, nullptr,
         &opened_},
        {"follow-ups, Enter", &frmMain::grdFollowUp, 3, Qt::Key_Return, {}, nullptr, nullptr, &opened_},
        {"escalations, Enter", &frmMain::grdReminder, 3, Qt::Key_Return, {}, nullptr, nullptr, &opened_},
        {"job list, Menu key", &frmMain::grdJob, kJob, Qt::Key_Menu, {}, &frmMain::mnuCourtesy, "mnuAssignJob",
         &assigned},
        {"job list, Shift+F10", &frmMain::grdJob, kJob, Qt::Key_F10, Qt::ShiftModifier, &frmMain::mnuCourtesy,
         "mnuCourtesy1", &courtesy},
        {"failed SMS, Menu key", &frmMain::vbalSMS, 0, Qt::Key_Menu, {}, &frmMain::mnuSMSOption, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListGrid* grid = main_->*c.grid;
        if (grid != main_->vbalSMS)
            Show(grid);
        ASSERT_GE(grid->rowCount(), 2);
        ASSERT_TRUE(Keyboard::Focus(grid));
        Keyboard::Key(Qt::Key_Home, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_Down);
        ASSERT_EQ(grid->SelectedRow(), 1);
        const QString job = grid->Text(1, c.jobColumn);
        if (grid == main_->grdJob)
            EXPECT_EQ(main_->SelectedJobID, job);
        opened_.clear();
        assigned.clear();
        courtesy.clear();
        QMenu* popped = nullptr;
        QTimer::singleShot(0, grid, [&popped, &c] {
            popped = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popped)
                return;
            QAction* chosen = c.pick ? popped->findChild<QAction*>(QString::fromLatin1(c.pick)) : nullptr;
            if (chosen && chosen->isEnabled()) {
                popped->setActiveAction(chosen);
                QTest::keyClick(popped, Qt::Key_Return);
            } else {
                QTest::keyClick(popped, Qt::Key_Escape);
            }
        });
        Keyboard::Key(c.key, c.modifiers);
        QTest::qWait(20);
        EXPECT_EQ(popped, c.menu ? main_->*c.menu : nullptr);
        if (c.opened)
            EXPECT_EQ(*c.opened, QStringList{job});
    }
    GridCommands::OpenAssign = keepAssign;
    GridCommands::OpenCourtesy = keepCourtesy;

    // The folder tree: the arrows walk from folder to folder, each showing its list.
    QTreeWidget* tree = main_->tvwMsgList;
    QTreeWidgetItem* jobs = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("Job"))
            jobs = *it;
    ASSERT_NE(jobs, nullptr);
    Show(main_->grdJob);
    tree->setCurrentItem(jobs);
    ASSERT_TRUE(Keyboard::Focus(tree));
    const std::pair<Qt::Key, ListGrid* frmMain::*> walk[] = {
        {Qt::Key_Down, &frmMain::grdFollowUp}, {Qt::Key_Down, &frmMain::grdReminder},
        {Qt::Key_Up, &frmMain::grdFollowUp}, {Qt::Key_Up, &frmMain::grdJob}};
    for (const auto& step : walk) {
        // No structured binding: clang before 16 cannot capture one in a lambda.
        ListGrid* frmMain::*shown = step.second;
        Keyboard::Key(step.first);
        EXPECT_TRUE(WaitFor([&] { return !(main_->*shown)->isHidden(); })) << (main_->*shown)->objectName().toStdString();
    }
}

// The database goes away under each list, and comes back: the rows last shown stay, the status bar
// says the database cannot be reached, one box says it for the whole outage (not one a reload),
// and the next good load puts the list and the status bar right. The SMS gateway's outage is
// told on its own.
TEST_P(DemoLists, AListWhoseDatabaseCannotBeReachedKeepsItsRowsAndSaysSoOnce)
{
    const QDate today = Clock::Today();
    auto reload = [this] {
        main_->RefreshGrd();
        return WaitFor([this] { return !main_->ReloadActive(); });
    };
    struct Case {
        const char* name;
        ListGrid* frmMain::* grid;
        std::function<void()> load;
        bool sms;
    };
    const Case cases[] = {
        {"job list", &frmMain::grdJob, [&] { ASSERT_TRUE(reload()); }, false},
        {"follow-ups", &frmMain::grdFollowUp,
         [&] {
             qint16 active = 1;
             main_->LoadFollowUp(active, today, today);
         },
         false},
        {"escalations", &frmMain::grdReminder,
         [&] {
             qint16 active = 1;
             main_->LoadReminder(active, today, today);
         },
         false},
        {"scheduled jobs", &frmMain::grdScheduledJob,
         [&] {
             qint16 active = 1;
             main_->LoadScheduleJob(active);
         },
         false},
        {"failed SMS", &frmMain::vbalSMS,
         [&] {
             qint16 active = 1;
             main_->LoadSMSFail(active);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListGrid* grid = main_->*c.grid;
        if (!c.sms)
            Show(grid);
        c.load();
        const QStringList shown = Rows(grid);
        ASSERT_FALSE(shown.isEmpty());
        const QString panel = frmMain::DatabaseUnreachablePanel(c.sms);
        // The box as it begins: the database's words follow.
        const QString box = frmMain::DatabaseUnreachableText(c.sms, QStringLiteral("WORDS")).section(QStringLiteral("WORDS"), 0, 0);
        auto count = [&box](const QStringList& texts) {
            return int(std::count_if(texts.begin(), texts.end(), [&box](const QString& t) { return t.startsWith(box); }));
        };
        auto told = [&count] { return count(MsgBoxSeam::ShownTexts()); };

        MsgBoxSeam::Clear();
        CutDatabase(true);
        c.load();
        c.load();
        QTest::qWait(50);
        EXPECT_EQ(Rows(grid), shown);
        EXPECT_EQ(main_->PanelText(1), panel);
        EXPECT_NE(main_->PanelText(1), QStringLiteral("No Message."));
        EXPECT_EQ(told(), 1) << MsgBoxSeam::ShownTexts().join(QLatin1Char('\n')).toStdString();

        // Back: the same rows (the job list's count-down has moved on meanwhile), and the box
        // that told the outage is taken down if it is still on screen.
        CutDatabase(false);
        c.load();
        EXPECT_EQ(grid->rowCount(), shown.size());
        EXPECT_NE(main_->PanelText(1), panel);
        EXPECT_EQ(count(MsgBoxSeam::ClosedTexts()), 1);

        // The next outage is a new one, told again.
        CutDatabase(true);
        c.load();
        QTest::qWait(50);
        EXPECT_EQ(told(), 2);
        CutDatabase(false);
        c.load();
    }
}

// One list's query is refused (its table is gone) while the others load: each reload tells
// nothing new (one box for the whole time, naming the list and not an outage, in the chosen
// language), the status bar never shows counts while the job list's load fails, whichever list is
// on screen, and once the query runs again the box goes and the counts come back.
TEST_P(DemoLists, AListWhoseQueryIsRefusedIsToldOnceByNameWhileTheOthersLoad)
{
    const QDate today = Clock::Today();
    auto reload = [this] {
        main_->RefreshGrd();
        return WaitFor([this] { return !main_->ReloadActive(); });
    };
    const QString away = Odbc() ? QStringLiteral("ALTER TABLE dbo.tbJobDetail RENAME TO tbJobDetailAway")
                                : QStringLiteral("ALTER TABLE tbJobDetail RENAME TO tbJobDetailAway");
    const QString back = Odbc() ? QStringLiteral("ALTER TABLE dbo.tbJobDetailAway RENAME TO tbJobDetail")
                                : QStringLiteral("ALTER TABLE tbJobDetailAway RENAME TO tbJobDetail");
    qint16 active = 1;
    const struct {
        ListGrid* shown;
        bool chinese;
        const char* panel; // the status bar's words (the English ones as the program makes them)
        const char* told;  // how the box begins
    } cases[] = {{main_->grdJob, false, nullptr, "The job list could not be loaded"},
                 {main_->grdFollowUp, false, nullptr, "The job list could not be loaded"},
                 {main_->grdJob, true, "无法加载工作列表 - 显示上次加载的内容", "无法加载工作列表：数据库没有执行其查询："}};
    for (const auto& c : cases) {
        ListGrid* shownList = c.shown;
        SCOPED_TRACE(shownList->objectName().toStdString() + (c.chinese ? " in Chinese" : ""));
        std::optional<TestCaptions::ChineseWhileAlive> language;
        if (c.chinese) {
            language.emplace();
            ASSERT_TRUE(language->loaded);
        }
        const QString panel = frmMain::ListRefusedPanel(QStringLiteral("grdJob"));
        if (c.panel)
            EXPECT_EQ(panel, QString::fromUtf8(c.panel));
        Show(shownList);
        ASSERT_TRUE(reload());
        const QStringList jobs = Rows(main_->grdJob);
        ASSERT_FALSE(jobs.isEmpty());
        MsgBoxSeam::Clear();
        ASSERT_EQ(db_->Run(away), QString());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(reload());
            EXPECT_EQ(main_->PanelText(1), panel) << i;
        }
        // The folder's own load writes no counts either while the job list is not up to date.
        main_->LoadFollowUp(active, today, today);
        EXPECT_EQ(main_->PanelText(1), panel);
        QTest::qWait(20);
        EXPECT_EQ(Rows(main_->grdJob), jobs);
        // Once, naming the list, in the database's words of the table it misses.
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        const QString box = MsgBoxSeam::ShownTexts().first();
        EXPECT_TRUE(box.startsWith(QString::fromUtf8(c.told))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("tbjobdetail"), Qt::CaseInsensitive)) << box.toStdString();

        ASSERT_EQ(db_->Run(back), QString());
        ASSERT_TRUE(reload());
        EXPECT_EQ(MsgBoxSeam::ClosedTexts().count(box), 1);
        const QString counts =
            shownList == main_->grdJob ? MainWindowRules::GetMsgStatText(main_->JobCounter, true)
                                       : MainWindowRules::GetMsgStatText(main_->FollowUpCounter, false);
        EXPECT_EQ(main_->PanelText(1), counts);
    }
}

// A reload the database breaks off at one row (on the embedded database an integer overflow while
// the statement steps, after the rows of newer jobs have come: the jobs are read in the order of
// an index on their numbers; on PostgreSQL a division by zero at that row) is a failed reload,
// never the rows read before it: the
// job list keeps the rows it showed, says it shows them as last loaded, and the next reload that
// succeeds brings the counts back.
TEST_P(DemoLists, AJobListReloadCutShortKeepsItsRowsAndSaysTheReloadFailed)
{
    auto reload = [this] {
        main_->RefreshGrd();
        return WaitFor([this] { return !main_->ReloadActive(); });
    };
    // The list over the demo hotel's history as well (today alone holds a few jobs, or one only
    // just after midnight).
    struct Range {
        const bool system = Globals::User.UseSystemDate;
        const QDate start = Globals::User.StartDate, end = Globals::User.EndDate;
        ~Range()
        {
            Globals::User.UseSystemDate = system;
            Globals::User.StartDate = start;
            Globals::User.EndDate = end;
        }
    } range;
    Globals::User.UseSystemDate = false;
    Globals::User.StartDate = QDate(2025, 5, 1);
    Globals::User.EndDate = Clock::Today();
    Show(main_->grdJob);
    ASSERT_TRUE(reload());
    const QStringList jobs = Rows(main_->grdJob);
    ASSERT_GE(jobs.size(), 2);
    // The job type whose newest listed job comes last in the list's order (newest job first): the
    // read breaks at that job's row, after the rows of the newer jobs.
    QMap<qint64, QString> typeOfJob;
    {
        const Module_Common::Recordset* listed = main_->grdJob->Model()->Records();
        ASSERT_NE(listed, nullptr);
        Module_Common::Recordset rows = *listed;
        const int job = rows.FieldIndex(QStringLiteral("nJobID"));
        const int type = rows.FieldIndex(QStringLiteral("Description"));
        for (rows.MoveFirst(); !rows.IsEOF(); rows.MoveNext())
            typeOfJob.insert(-rows.Text(job).toLongLong(), rows.Text(type));
    }
    QStringList firstSeen;
    for (const QString& type : typeOfJob)
        if (!firstSeen.contains(type))
            firstSeen << type;
    ASSERT_GE(firstSeen.size(), 2) << "the list shows jobs of one type only";
    const QString broken = firstSeen.last();
    const QString table = Odbc() ? QStringLiteral("dbo.tbJobDetail") : QStringLiteral("tbJobDetail");
    const QString rowsTable = Odbc() ? QStringLiteral("dbo.tbJobDetailRows") : QStringLiteral("tbJobDetailRows");
    // The job types become a view whose description of that type breaks the read as its row is
    // made.
    const QString description =
        Odbc() ? QStringLiteral("CASE WHEN 1 / (CASE WHEN Description = %1 THEN 0 ELSE 1 END) = 1 THEN Description END")
               : QStringLiteral("CASE WHEN Description = %1 THEN abs(-9223372036854775807 - 1) ELSE Description END");
    ASSERT_EQ(db_->Run(QStringLiteral("ALTER TABLE %1 RENAME TO tbJobDetailRows; CREATE VIEW %1 AS SELECT sJobType, "
                                      "%2 AS Description FROM %3")
                           .arg(table, description.arg(Literal(broken)), rowsTable)),
              QString());
    if (!Odbc())
        ASSERT_EQ(db_->Run(QStringLiteral("CREATE INDEX ixJobNumbers ON tbJobMaster (nJobID)")), QString());
    MsgBoxSeam::Clear();
    ASSERT_TRUE(reload());
    EXPECT_EQ(Rows(main_->grdJob), jobs) << "a reload cut short took the place of the rows shown";
    EXPECT_EQ(main_->PanelText(1), frmMain::ListRefusedPanel(QStringLiteral("grdJob")));
    // Told once, in the database's own words.
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    const QString told = MsgBoxSeam::ShownTexts().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("The job list could not be loaded"))) << told.toStdString();
    EXPECT_TRUE(told.contains(Odbc() ? QStringLiteral("division by zero") : QStringLiteral("integer overflow")))
        << told.toStdString();

    ASSERT_EQ(db_->Run(QStringLiteral("DROP VIEW %1; ALTER TABLE %2 RENAME TO tbJobDetail").arg(table, rowsTable)),
              QString());
    ASSERT_TRUE(reload());
    EXPECT_EQ(Rows(main_->grdJob).size(), jobs.size()); // (their times shown have moved on meanwhile)
    EXPECT_EQ(main_->PanelText(1), MainWindowRules::GetMsgStatText(main_->JobCounter, true));
}

// A reload that the database server refuses or breaks off without being away (PostgreSQL: the
// session ended by the server while it sends the rows, the station's login refused for too many
// connections) is told in the database's own words, never as a database that cannot be reached
// with advice to check the network; the rows shown stay, and once a reload succeeds the box goes.
TEST_P(DemoLists, AReloadTheServerEndsOrRefusesIsToldInTheDatabasesOwnWords)
{
    if (!Odbc())
        GTEST_SKIP() << "an embedded database has no server to end a session or refuse a login";
    auto reload = [this] {
        main_->RefreshGrd();
        return WaitFor([this] { return !main_->ReloadActive(); });
    };
    Show(main_->grdJob);
    const struct {
        const char* name;
        QString set, unset; // the server's change, and its undoing
        QString user;       // the login of the station meanwhile ("" as it is)
        const char* words;  // the server's own words, as told
    } cases[] = {
        {"the session ended while the rows come",
         QStringLiteral("ALTER TABLE dbo.tbJobDetail RENAME TO tbJobDetailRows; CREATE VIEW dbo.tbJobDetail AS SELECT "
                        "sJobType, CASE WHEN pg_terminate_backend(pg_backend_pid()) THEN Description END AS "
                        "Description FROM dbo.tbJobDetailRows"),
         QStringLiteral("DROP VIEW dbo.tbJobDetail; ALTER TABLE dbo.tbJobDetailRows RENAME TO tbJobDetail"), QString(),
         "terminating connection due to administrator command"},
        {"too many connections",
         QStringLiteral("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'olvfull') THEN CREATE ROLE "
                        "olvfull LOGIN PASSWORD 'olvfull' CONNECTION LIMIT 0; END IF; END$$"),
         QString(), QStringLiteral("olvfull"), "too many connections"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reload());
        const QStringList jobs = Rows(main_->grdJob);
        ASSERT_FALSE(jobs.isEmpty());
        ASSERT_EQ(db_->Run(c.set), QString());
        const QString user = Globals::Workstation.DBUser, password = Globals::Workstation.DBPassword;
        if (!c.user.isEmpty())
            Globals::Workstation.DBUser = Globals::Workstation.DBPassword = c.user;
        MsgBoxSeam::Clear();
        ASSERT_TRUE(reload());
        Globals::Workstation.DBUser = user;
        Globals::Workstation.DBPassword = password;
        EXPECT_EQ(Rows(main_->grdJob), jobs) << "a failed reload took the place of the rows shown";
        // (the failed-SMS list, read with the same login, tells its own)
        ASSERT_TRUE(WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }));
        const QStringList told = MsgBoxSeam::ShownTexts();
        for (const QString& box : told) {
            EXPECT_TRUE(box.contains(QLatin1String(c.words))) << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("cannot be reached"))) << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("Check the network"))) << box.toStdString();
        }
        if (!c.unset.isEmpty())
            ASSERT_EQ(db_->Run(c.unset), QString());
        ASSERT_TRUE(reload());
        for (const QString& box : told)
            EXPECT_EQ(MsgBoxSeam::ClosedTexts().count(box), 1) << "the box goes once a reload succeeds";
        EXPECT_EQ(main_->PanelText(1), MainWindowRules::GetMsgStatText(main_->JobCounter, true));
    }
}

// The outage ends between two refreshes: the lists try again a few seconds after it, not a
// whole refresh interval later, and the box that told it goes.
TEST_P(DemoLists, TheOutageBoxGoesSoonAfterTheOutageEnds)
{
    Show(main_->grdJob);
    Globals::User.RefreshTime = 60;
    main_->OutageRetrySeconds = 5;
    main_->RefreshTick = 0;
    MsgBoxSeam::Clear();
    CutDatabase(true);
    main_->RefreshGrd();
    ASSERT_TRUE(WaitFor([this] { return !main_->ReloadActive(); }));
    ASSERT_EQ(main_->PanelText(1), frmMain::DatabaseUnreachablePanel(false));
    CutDatabase(false);
    // Seven ticks of the refresh timer, a second each.
    for (int tick = 0; tick < 7; ++tick) {
        main_->TmrReFresh_Timer();
        ASSERT_TRUE(WaitFor([this] { return !main_->ReloadActive() && !Globals::Session.RefreshBusy; }));
    }
    main_->TmrReFresh()->stop();
    const QString box = frmMain::DatabaseUnreachableText(false, QStringLiteral("WORDS")).section(QStringLiteral("WORDS"), 0, 0);
    const QStringList closed = MsgBoxSeam::ClosedTexts();
    EXPECT_EQ(std::count_if(closed.begin(), closed.end(), [&box](const QString& t) { return t.startsWith(box); }), 1)
        << closed.join(u'\n').toStdString();
    EXPECT_EQ(main_->PanelText(1), MainWindowRules::GetMsgStatText(main_->JobCounter, true));
}

// The job chosen in the job list leaves it on a reload (completed at another station): no job is
// chosen then, and until the person chooses one no command acts on a job: Enter, the Menu key and
// the toolbar's Reply say "Job X is no longer listed: choose a job", as the status line does next to
// the counts, through the reloads that follow, until a job is chosen. The arrows go on from the
// place where it stood: Up to the job above it, Down to the one that took its row (at the list's end,
// Up to the job before it). With every job gone the Menu key says it too.
TEST_P(DemoLists, WhenTheChosenJobLeavesTheListNoJobIsChosenUntilThePersonChooses)
{
    ListGrid* g = main_->grdJob;
    Show(g);
    QStringList assigned, replied;
    const auto keepAssign = GridCommands::OpenAssign;
    const auto keepReply = GridCommands::OpenFollowUp;
    GridCommands::OpenAssign = [&assigned](const QString& job) { assigned << job; };
    GridCommands::OpenFollowUp = [&replied](const QString& job, const QString&, const QString&) {
        replied << job;
        return true;
    };
    Globals::User.ReplyAllowed = true;
    QAction* reply = nullptr;
    for (QAction* a : main_->Toolbar1->actions())
        if (a->property("Key").toString() == QLatin1String("Reply"))
            reply = a;
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(Column(g, 5), QStringList({"10011", "10009", "10008", "10006", "10003", "10002", "10001"}));
    // (The keyboard is given back to the list before each step: the offscreen platform does not
    // give it back to the window once a pop-up has gone.)
    auto choose = [&](int row) {
        ASSERT_TRUE(Keyboard::Focus(g));
        Keyboard::Key(Qt::Key_Home, Qt::ControlModifier);
        for (int r = 0; r < row; ++r)
            Keyboard::Key(Qt::Key_Down);
    };
    auto reload = [&] {
        ASSERT_TRUE(Keyboard::Focus(g));
        Keyboard::Key(Qt::Key_F5);
        ASSERT_TRUE(WaitFor([&] { return !main_->ReloadActive() && !Globals::Session.RefreshBusy; }));
    };
    auto completeElsewhere = [&](const QString& where) {
        ASSERT_EQ(db_->Run(QStringLiteral("update tbJobMaster set nStatus = 0 where ") + where), QString());
        reload();
    };
    auto menuAndA = [&] {
        ASSERT_TRUE(Keyboard::Focus(g));
        QTimer::singleShot(0, g, [] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                QTest::keyClick(menu, Qt::Key_A);
                if (QApplication::activePopupWidget() == menu) // its entry offers nothing
                    QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        Keyboard::Key(Qt::Key_Menu);
        QTest::qWait(20);
    };
    // Each command given while no job is chosen: not done, and said.
    const struct {
        const char* name;
        std::function<void()> give;
    } commands[] = {
        {"Enter", [&] { Keyboard::KeyInto(g, Qt::Key_Return); }},
        {"the Menu key and A", menuAndA},
        {"the toolbar's Reply", [&] {
             ASSERT_TRUE(reply->isEnabled());
             QTest::mouseClick(main_->Toolbar1->widgetForAction(reply), Qt::LeftButton);
         }},
    };
    const struct {
        int row;
        const char* left;
        int current;      // the row current after the reload (that took its place, or the one before it)
        Qt::Key key;
        const char* then; // the job the key chooses
    } cases[] = {
        {3, "10006", 3, Qt::Key_Up, "10008"},
        {3, "10003", 3, Qt::Key_Down, "10002"},
        {4, "10001", 3, Qt::Key_Up, "10002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        choose(c.row);
        ASSERT_EQ(main_->SelectedJobID, QLatin1String(c.left));
        completeElsewhere(QStringLiteral("nJobID = ") + QLatin1String(c.left));
        ASSERT_FALSE(Column(g, 5).contains(QLatin1String(c.left))) << "a completed job stays listed";
        const QString note = QStringLiteral("Job %1 is no longer listed: choose a job.").arg(QLatin1String(c.left));
        EXPECT_EQ(main_->SelectedJobID, QString());
        EXPECT_EQ(g->SelectedRow(), -1) << "the job that took its row is chosen";
        EXPECT_EQ(g->currentIndex().row(), c.current);
        // A reload more (a notice on a busy night) leaves it said.
        reload();
        EXPECT_TRUE(main_->PanelText(1).endsWith(QStringLiteral("  ") + note)) << main_->PanelText(1).toStdString();
        for (const auto& command : commands) {
            SCOPED_TRACE(command.name);
            MsgBoxSeam::Clear();
            assigned.clear();
            opened_.clear();
            replied.clear();
            command.give();
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{note});
            EXPECT_EQ(assigned + opened_ + replied, QStringList()) << "a command acted on a job not chosen";
            EXPECT_EQ(g->SelectedRow(), -1);
        }
        ASSERT_TRUE(Keyboard::Focus(g));
        Keyboard::Key(c.key);
        EXPECT_EQ(main_->SelectedJobID, QLatin1String(c.then));
        EXPECT_FALSE(main_->PanelText(1).contains(note)) << "said after a job was chosen";
        assigned.clear();
        menuAndA();
        EXPECT_EQ(assigned, QStringList{QLatin1String(c.then)});
    }

    // Every job leaves.
    const QString chosen = main_->SelectedJobID;
    ASSERT_EQ(db_->Run(QStringLiteral("delete from tbJobMasterSchedule")), QString());
    completeElsewhere(QStringLiteral("nStatus <> 0"));
    ASSERT_EQ(g->rowCount(), 0);
    EXPECT_EQ(main_->SelectedJobID, QString());
    EXPECT_EQ(main_->PanelText(1), QStringLiteral("No Message.  Job %1 is no longer listed: choose a job.").arg(chosen));
    MsgBoxSeam::Clear();
    assigned.clear();
    menuAndA();
    EXPECT_EQ(assigned, QStringList());
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmMain::ChosenJobLeftText(chosen)});
    GridCommands::OpenAssign = keepAssign;
    GridCommands::OpenFollowUp = keepReply;
}

// A pop-up acts on the row it was opened on. The job list's pop-up opened on job 10006; while it
// is open another station completes 10006 and the list is read again: A re-assigns nothing (never
// the job that took its row) and the person is told. The failed-SMS list's pop-up the same, with
// its message resent from another station.
TEST_P(DemoLists, APopUpActsOnTheRowItWasOpenedOnOrIsToldItLeft)
{
    QStringList assigned;
    const auto keepAssign = GridCommands::OpenAssign;
    GridCommands::OpenAssign = [&assigned](const QString& job) { assigned << job; };
    const struct {
        const char* name;
        ListGrid* frmMain::*grid;
        int column; // the row's key
        const char* key;
        const char* gone; // what takes the row out at the other station
        const char* pick;
        QString told;
    } cases[] = {
        {"job list", &frmMain::grdJob, 5, "10006", "update tbJobMaster set nStatus = 0 where nJobID = 10006",
         "mnuAssignJob", frmMain::ChosenJobLeftText(QStringLiteral("10006"))},
        {"failed messages", &frmMain::vbalSMS, 1, "502", "delete from GNS_MessageTxFailLog where msg_id = 502",
         "mnuResend", frmMain::ChosenRowLeftText(QStringLiteral("vbalSMS"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListGrid* g = main_->*c.grid;
        if (g == main_->grdJob)
            Show(g);
        const int row = int(Column(g, c.column).indexOf(QLatin1String(c.key)));
        ASSERT_GE(row, 0);
        ClickRow(g, row);
        MsgBoxSeam::Clear();
        assigned.clear();
        bool picked = false;
        ASSERT_TRUE(Keyboard::Focus(g));
        QTimer::singleShot(0, g, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // While the pop-up is open, the row leaves at another station and the lists are read.
            const QString why = g == main_->vbalSMS ? sms_->Db().Run(QString::fromLatin1(c.gone))
                                                    : db_->Run(QString::fromLatin1(c.gone));
            EXPECT_EQ(why, QString());
            main_->mnuFileRefresh_Click();
            EXPECT_TRUE(WaitFor([&] { return !main_->ReloadActive() && !Globals::Session.RefreshBusy; }));
            EXPECT_FALSE(Column(g, c.column).contains(QLatin1String(c.key)));
            QAction* chosen = menu->findChild<QAction*>(QString::fromLatin1(c.pick));
            ASSERT_TRUE(chosen && chosen->isEnabled());
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
            picked = true;
        });
        Keyboard::Key(Qt::Key_Menu);
        ASSERT_TRUE(WaitFor([&] { return picked && !QApplication::activePopupWidget(); }));
        EXPECT_EQ(assigned, QStringList());
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{c.told});
    }
    EXPECT_EQ(SmsRows(QStringLiteral("select count(*) from GNS_MessageTx")), QStringList({"0"}))
        << "a message was resent";
    GridCommands::OpenAssign = keepAssign;
}

// In the other lists too a command never passes to the row that took the place of the one chosen:
// the follow-up chosen is taken out at another station, and Enter on the follow-up list opens no
// job; the scheduled job chosen is erased at another station, and Delete erases nothing. Each says
// the row chosen is no longer listed; the arrows then choose from its place, and the command acts.
TEST_P(DemoLists, TheOtherListsCommandsNeverPassToTheRowThatTookTheChosenRowsPlace)
{
    const QDate today = Clock::Today();
    qint16 active = Globals::Workstation.ShowOnlyActiveJob;
    // Each list read as a refresh reads it.
    const auto followUps = [&] { return main_->LoadFollowUp(active, today, today); };
    const auto scheduled = [&] { return main_->LoadScheduleJob(active); };
    const struct {
        const char* name;
        ListGrid* frmMain::*grid;
        int row;          // the row chosen, by its job number in column 4 (follow-ups) or 5
        int column;
        const char* gone; // what takes it out at the other station
        std::function<bool()> load;
        Qt::Key command;
        Qt::Key arrow;
        const char* then; // the job of the row the arrow chooses
    } cases[] = {
        {"follow-up list", &frmMain::grdFollowUp, 1, 4, "delete from tbJobFollowUp where nJobId = 10008", followUps,
         Qt::Key_Return, Qt::Key_Up, "10009"},
        {"scheduled-job list", &frmMain::grdScheduledJob, 0, 5, "delete from tbJobMasterSchedule where nJobID = 10052",
         scheduled, Qt::Key_Delete, Qt::Key_Down, "10051"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListGrid* g = main_->*c.grid;
        Show(g);
        ASSERT_TRUE(c.load());
        ASSERT_GT(g->rowCount(), c.row + 1);
        ClickRow(g, c.row);
        ASSERT_EQ(g->SelectedRow(), c.row);
        ASSERT_EQ(db_->Run(QString::fromLatin1(c.gone)), QString());
        ASSERT_TRUE(c.load());
        ASSERT_EQ(g->SelectedRow(), -1) << "the row that took its place is chosen";
        const QString logs = LogCount(10051);
        MsgBoxSeam::Clear();
        opened_.clear();
        ASSERT_TRUE(Keyboard::Focus(g));
        Keyboard::Key(c.command);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmMain::ChosenRowLeftText(g->objectName())});
        EXPECT_EQ(opened_, QStringList());
        EXPECT_EQ(LogCount(10051), logs) << "a scheduled job not chosen was erased";
        Keyboard::Key(c.arrow);
        ASSERT_GE(g->SelectedRow(), 0);
        EXPECT_EQ(g->Text(g->SelectedRow(), c.column - 1), QLatin1String(c.then));
    }
}

// The census of held input: each kind of input a person gives during a wait (typed text, a pop-up
// request and the keys after it, a command, a click on a row) is given in the program's own windows
// while the world it was given against changes (a pop-up opens, the window closes, another station
// puts a row above the one clicked), and acts only on what it was given to, while that still holds;
// otherwise it does nothing there or anywhere else and the person is told what it was.
//
// A box's words are looked for in the one box shown. A case's input, step by step (each a person's
// key or click on what has the keyboard):
//   "Menu", "Esc", "Down", "A", "Alt+S"   a key;  "type:<text>"   text typed;
//   "right:<job>" / "click:<job>"   the right or left button on the list's row of that job;
//   "|"   the other station lets go here, and what follows is given once the wait is over (from
//         inside a pop-up's own loop, when one is open).
namespace heldcensus {

enum class Wait {
    Reload,       // the follow-up list is read again while another station holds its table
    FollowUpSend, // the follow-up of the chosen job is sent while another station holds the jobs
    JobReload,    // the job list is read again (F5) while another station holds the jobs
    OpenRead,     // the window is opened on job 10009 and reads it while another station holds the jobs
};
enum class Change {
    None,
    RowAbove,  // another station adds a follow-up, which the reload lists above every other
    JobLeaves, // another station completes job 10009, which the reload takes out of the job list
    Cancelled, // another station cancels job 10009 and settles it as its own
};

// Where the input goes: the job list (job 10009 chosen), the follow-up list or the failed-SMS list
// (its first row chosen), or a settling window of job 10009: the follow-up (opened on it, its
// status one that keeps the job listed), the re-assignment or the courtesy call.
enum class At { JobList, FollowUps, FailedSms, FollowUp, Assign, Courtesy };

struct Case {
    const char* name;
    // "" or the mend this case waits for: it is not run until then (the census's open points).
    const char* pending;
    Wait wait;
    Change change;
    At at;
    std::vector<const char*> give;
    // The outcome: the jobs re-assigned (joined by ","), the job of the list's chosen row, a box's
    // words ("" none), and the follow-ups and courtesy calls stored for job 10009 (a re-assignment
    // of it is never stored: its assignee stays as it was).
    const char* assigned;
    const char* chosen;
    const char* told;
    int followUpsStored = 0;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    // A pop-up request: the pop-up it opens takes the keys given after it, also while it runs its
    // own loop; once it has closed they reach nothing else.
    {"the Menu key then A: A chooses in the pop-up", "", Wait::Reload, Change::None, At::JobList, {"Menu", "A"},
     "10009", "10009", ""},
    {"the right button on the chosen job then A: A chooses in the pop-up", "", Wait::Reload, Change::None,
     At::JobList, {"right:10009", "A"}, "10009", "10009", ""},
    {"the Menu key, Esc, then Down: Down was the pop-up's, which had closed", "", Wait::Reload, Change::None,
     At::JobList, {"Menu", "Esc", "Down"}, "", "10009",
     "\"the pop-up menu\" has closed: what you typed into it while the program waited was not put in anywhere: "
     "Down"},
    {"the Menu key, Esc, then Down in the failed-SMS list: Down was the pop-up's", "", Wait::Reload, Change::None,
     At::FailedSms, {"Menu", "Esc", "Down"}, "", "501",
     "\"the pop-up menu\" has closed: what you typed into it while the program waited was not put in anywhere: "
     "Down"},
    // Typed text: keys given to a window are that window's.
    {"Down in the job list: the window is still there, and takes it", "", Wait::Reload, Change::None, At::JobList,
     {"Down"}, "", "10008", ""},
    {"text typed into the follow-up after Send: the window closed, the job list takes none of it", "",
     Wait::FollowUpSend, Change::None, At::FollowUp, {"type:ok", "Down"}, "", "10009",
     "has closed: what you typed into it while the program waited was not put in anywhere: \"ok\" Down", 1},
    // A command: done only while the window it was given to is there.
    {"Esc then Alt+S in the follow-up: the window closed, its Send is not done", "", Wait::Reload, Change::None,
     At::FollowUp, {"Esc", "Alt+S"}, "", "10009",
     "has closed: the command Alt+S you gave it while the program waited was not done."},
    // A click on a row: it lands on the row clicked, by its key, wherever the reload put it.
    {"a click on a follow-up row: another station put a row above it", "", Wait::Reload, Change::RowAbove,
     At::FollowUps, {"click:10008"}, "", "10008", ""},
    // A pop-up request: the pop-up acts on the job it was opened on, and only while it is listed.
    {"the Menu key on 10009, then A once the reload took 10009 out: nothing is re-assigned", "", Wait::JobReload,
     Change::JobLeaves, At::JobList, {"Menu", "|", "A"}, "", "", "Job 10009 is no longer listed: choose a job."},
    // A pop-up's letter runs its item on the row as the window showed it: a reload that shows
    // another station's change meanwhile leaves it not done, and told.
    {"the Menu key then A while the reload shows another station's follow-up: not done", "", Wait::Reload,
     Change::RowAbove, At::JobList, {"Menu", "A"}, "", "10009", "The command \"A\" was not done"},
    // A pop-up request on a list that has no pop-up: the keys given for it are told as meant for a
    // pop-up that never opened, not as typed into one that closed.
    {"the Menu key then Down in the follow-up list, which has no pop-up: no pop-up opened", "", Wait::Reload,
     Change::None, At::FollowUps, {"Menu", "Down"}, "", "10009",
     "No pop-up menu opened: what you typed for it while the program waited was not put in anywhere: Down"},
    // A command after the chosen job left: none acts on a job until the person chooses one.
    {"the Menu key then Esc once the reload took the chosen 10009 out: no pop-up, no job chosen", "",
     Wait::JobReload, Change::JobLeaves, At::JobList, {"|", "Menu", "Esc"}, "", "",
     "Job 10009 is no longer listed: choose a job."},

    // A command given before the window showed the job it acts on: not done, what was typed stays.
    {"Alt+S in the follow-up while it reads the job another station cancels: not done",
     "", Wait::OpenRead,
     Change::Cancelled, At::FollowUp, {"type:after lock", "Alt+S"}, "", "10009",
     "was given before this window showed job 10009 as it is now, and was not done"},
    {"Alt+S in the re-assignment while it reads the job another station cancels: not done", "", Wait::OpenRead,
     Change::Cancelled, At::Assign, {"type:ben", "Alt+S"}, "", "10009",
     "was given before this window showed job 10009 as it is now, and was not done"},
    {"Alt+S in the courtesy call while it reads the job another station cancels: not done", "", Wait::OpenRead,
     Change::Cancelled, At::Courtesy, {"type:Mary", "Alt+S"}, "", "10009",
     "was given before this window showed job 10009 as it is now, and was not done"},
};

class HeldCensus : public DemoListsProgram, public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    Roads::Road TheRoad() const override { return std::get<0>(GetParam()); }

    ListGrid* List(const Case& c) const
    {
        return c.at == At::FollowUps ? main_->grdFollowUp : c.at == At::FailedSms ? main_->vbalSMS : main_->grdJob;
    }
    // The column that names a row's job (a failed message's: its number).
    static int JobColumn(const Case& c) { return c.at == At::FollowUps ? 4 : c.at == At::FailedSms ? 1 : 5; }
    int FollowUpsOf10009() const
    {
        return db_->Value(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = 10009")).toInt() +
               db_->Value(QStringLiteral("select count(*) from tbCourtesy where JobID = 10009")).toInt();
    }
    QString AssigneeOf10009() const
    {
        return db_->Value(QStringLiteral("select sAssignToDept from tbJobMaster where nJobID = 10009")) +
               u'|' +
               db_->Value(QStringLiteral("select sAssignToUser from tbJobMaster where nJobID = 10009"));
    }
    // The case's settling window on the screen (null when there is none).
    static QWidget* Settling(const Case& c)
    {
        const char* kind = c.at == At::Assign ? "frmAssignJob" : c.at == At::Courtesy ? "frmCourtesy" : "frmReplyMessage";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits(kind) && w->isVisible())
                return w;
        return nullptr;
    }
    QString ChosenJob(const Case& c) const
    {
        ListGrid* g = List(c);
        const int row = g->SelectedRow();
        return row < 0 ? QString() : g->Text(row, JobColumn(c) - 1);
    }
    int RowOf(const Case& c, const QString& job) const { return int(Column(List(c), JobColumn(c)).indexOf(job)); }

    // The person's input of the case, to what has the keyboard (a row: where it stands now). At a
    // "|" the other station lets go (once the steps before it are given, or the pop-up one of them
    // opened is up), and the steps after it are given once the wait is over.
    void Give(const Case& c, Roads::LockHolder& other, const std::function<bool()>& waiting)
    {
        const auto mark = std::find_if(c.give.begin(), c.give.end(), [](const char* s) { return *s == '|'; });
        const std::vector<const char*> before(c.give.begin(), mark);
        if (mark == c.give.end()) {
            GiveSteps(c, before);
            return;
        }
        const std::vector<const char*> after(mark + 1, c.give.end());
        auto beforeGiven = std::make_shared<bool>(false);
        auto* rest = new QTimer(main_);
        QObject::connect(rest, &QTimer::timeout, rest, [this, &c, &other, waiting, after, beforeGiven, rest] {
            if (!*beforeGiven && !QApplication::activePopupWidget())
                return;
            other.Release();
            if (waiting())
                return;
            rest->stop();
            GiveSteps(c, after);
            restGiven_ = true;
            rest->deleteLater();
        });
        rest->start(5);
        GiveSteps(c, before);
        *beforeGiven = true;
    }
    void GiveSteps(const Case& c, const std::vector<const char*>& steps)
    {
        static const QHash<QString, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {"Menu", {Qt::Key_Menu, {}}}, {"Esc", {Qt::Key_Escape, {}}},      {"Down", {Qt::Key_Down, {}}},
            {"A", {Qt::Key_A, {}}},       {"Alt+S", {Qt::Key_S, Qt::AltModifier}}};
        for (auto at = steps.begin(); at != steps.end(); ++at) {
            const char* step = *at;
            const QString s = QString::fromLatin1(step);
            // A pop-up request that opens its pop-up at once (none is held) runs the pop-up's own
            // loop: the steps after it are given to the pop-up from there.
            auto rest = std::make_shared<std::vector<const char*>>(at + 1, steps.end());
            auto returned = std::make_shared<bool>(false);
            auto toPopup = std::make_shared<bool>(false);
            if (!rest->empty() && (s == QLatin1String("Menu") || s.startsWith(QLatin1String("right:")))) {
                auto* popupLoop = new QTimer(main_);
                QObject::connect(popupLoop, &QTimer::timeout, popupLoop, [this, &c, rest, returned, toPopup, popupLoop] {
                    if (!*returned && !QApplication::activePopupWidget())
                        return;
                    popupLoop->stop();
                    popupLoop->deleteLater();
                    if (*returned)
                        return;
                    *toPopup = true;
                    GiveSteps(c, *rest);
                });
                popupLoop->start(5);
            }
            const auto done = qScopeGuard([&] { *returned = true; });
            const QString arg = s.section(QLatin1Char(':'), 1);
            if (s.startsWith(QLatin1String("type:"))) {
                Keyboard::Type(arg);
            } else if (s.startsWith(QLatin1String("right:")) || s.startsWith(QLatin1String("click:"))) {
                const int row = RowOf(c, arg);
                ASSERT_GE(row, 0) << step;
                const QPoint at = CellCentre(List(c), row);
                const Qt::MouseButton button = s.startsWith(QLatin1String("right:")) ? Qt::RightButton : Qt::LeftButton;
                QTest::mousePress(List(c)->viewport(), button, {}, at);
                QTest::mouseRelease(List(c)->viewport(), button, {}, at);
            } else if (QWidget* popup = QApplication::activePopupWidget()) {
                // An open pop-up has the keyboard to itself.
                ASSERT_TRUE(keys.contains(s)) << step;
                QTest::keyClick(popup, keys.value(s).first, keys.value(s).second);
            } else {
                ASSERT_TRUE(keys.contains(s)) << step;
                Keyboard::Key(keys.value(s).first, keys.value(s).second);
            }
            if (*toPopup)
                return;
        }
    }

    // Another station's lock on the table the wait reads or saves, with the case's change made
    // inside it (seen once it lets go).
    std::unique_ptr<Roads::LockHolder> OtherStation(const Case& c)
    {
        const QString table = c.wait == Wait::Reload ? QStringLiteral("tbJobFollowUp") : QStringLiteral("tbJobMaster");
        std::function<void(const Roads::LockHolder::Runner&)> change;
        const char* statement = c.change == Change::JobLeaves ? "update tbJobMaster set nStatus = 0 where nJobID = 10009"
                                : c.change == Change::Cancelled
                                    ? "update tbJobMaster set nStatus = 3, sSettledBy = '3105', dtSettledDate = "
                                      "'2024-03-05 10:00:00' where nJobID = 10009"
                                    : nullptr;
        if (statement)
            change = [this, statement](const Roads::LockHolder::Runner& run) {
                changed_ = run(QString::fromLatin1(statement), nullptr);
            };
        if (c.change == Change::RowAbove)
            change = [](const Roads::LockHolder::Runner& run) {
                EXPECT_TRUE(run(QStringLiteral("INSERT INTO tbJobFollowUp (nJobID, sAddedBy, dtAddedDate, nStatus, "
                                               "sRemarks, nIsNew) SELECT nJobID, sAddedBy, dtAddedDate, nStatus, "
                                               "'At another station', 0 FROM tbJobFollowUp WHERE nJobID = 10002"),
                                nullptr));
            };
        auto other = std::make_unique<Roads::LockHolder>(
            road_, dbFile_,
            Odbc() ? QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table) : QStringLiteral("BEGIN EXCLUSIVE"),
            60000, change);
        EXPECT_TRUE(other->WaitHeld()) << other->Error().toStdString();
        if (statement)
            EXPECT_TRUE(TestSupport::WaitFor([&] { return changed_.load(); })) << "the other station's change did not run";
        return other;
    }

    std::atomic<bool> changed_{false};
    bool restGiven_ = false;
};

TEST_P(HeldCensus, InputGivenDuringAWaitActsOnlyOnWhatItWasGivenTo)
{
    const Case& c = std::get<1>(GetParam());
    if (*c.pending)
        GTEST_SKIP() << "to be enabled with " << c.pending;
    QStringList assigned;
    const auto keepAssign = GridCommands::OpenAssign;
    GridCommands::OpenAssign = [&assigned](const QString& job) { assigned << job; };
    Globals::Workstation.LockWaitSeconds = 30;
    const QDate today = Clock::Today();
    qint16 active = 1;
    ASSERT_TRUE(main_->LoadFollowUp(active, today, today)) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();

    // The job list shows the jobs, 10009 chosen; or another list, its first row chosen.
    ListGrid* g = List(c);
    Show(c.at == At::FollowUps ? g : main_->grdJob);
    ASSERT_TRUE(Keyboard::Focus(g));
    if (c.at == At::FollowUps || c.at == At::FailedSms) {
        ClickRow(g, 0);
    } else {
        Keyboard::Key(Qt::Key_Home, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_Down);
        ASSERT_EQ(main_->SelectedJobID, QStringLiteral("10009"));
    }
    const QString chosenBefore = ChosenJob(c);
    QPointer<frmReplyMessage> reply;
    const int followUpsBefore = FollowUpsOf10009();
    const QString assigneeBefore = AssigneeOf10009();
    if (c.at == At::FollowUp && c.wait != Wait::OpenRead) {
        // The follow-up of the chosen job, its status one that keeps the job listed, a remark typed.
        reply = JobLookupWindows::OpenFollowUpWindow(main_->SelectedJobID, main_->SelectedJobStatus,
                                                     main_->SelectedJobAssignee);
        ASSERT_FALSE(reply.isNull());
        ASSERT_TRUE(TestSupport::SettleStationWorker()); // its read of the job at open
        auto* status = reply->findChild<QComboBox*>(QStringLiteral("cboStatus"));
        ASSERT_TRUE(Keyboard::Focus(status));
        Keyboard::Key(Qt::Key_Down);
        Keyboard::Key(Qt::Key_Down);
        ASSERT_EQ(status->currentText(), QStringLiteral("2 - Pending"));
        ASSERT_TRUE(Keyboard::Focus(reply->findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))));
        if (c.wait == Wait::FollowUpSend)
            Keyboard::Type(QStringLiteral("Air-con fixed"));
    }

    // The wait, with the person's input given during it.
    std::unique_ptr<Roads::LockHolder> other = OtherStation(c);
    MsgBoxSeam::Clear();
    const std::function<bool()> waiting = [&] {
        switch (c.wait) {
        case Wait::FollowUpSend: return reply && reply->Sending();
        case Wait::JobReload: return main_->ReloadActive();
        case Wait::OpenRead: {
            // The window is up, has the keyboard, and reads the job as it opens.
            QWidget* w = Settling(c);
            return w && w->isActiveWindow() && Keyboard::Focused();
        }
        case Wait::Reload: break;
        }
        return Module_Common::HeldInput::Holding();
    };
    const Roads::WhileItWaits person(*other, waiting, [&] { Give(c, *other, waiting); });
    // (A pop-up left open with its keys undelivered would hold the test in its own loop: taken
    // down once the outcome is overdue.)
    bool popupLeftOpen = false;
    QTimer overdue;
    overdue.setSingleShot(true);
    QObject::connect(&overdue, &QTimer::timeout, [&popupLeftOpen] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popupLeftOpen = true;
            popup->close();
        }
    });
    overdue.start(TestSupport::Scaled(10000));
    QPointer<QWidget> opened;
    if (c.wait == Wait::Reload) {
        main_->LoadFollowUp(active, today, today);
    } else if (c.wait == Wait::JobReload) {
        Keyboard::Key(Qt::Key_F5);
        EXPECT_TRUE(WaitFor([&] { return person.Acted() && !main_->ReloadActive(); }, 30000));
    } else if (c.wait == Wait::OpenRead) {
        const QString job = main_->SelectedJobID;
        if (c.at == At::Assign)
            opened = JobLookupWindows::OpenAssignJobWindow(job);
        else if (c.at == At::Courtesy)
            opened = JobLookupWindows::OpenCourtesyWindow(job);
        else
            opened = JobLookupWindows::OpenFollowUpWindow(job, main_->SelectedJobStatus, main_->SelectedJobAssignee);
        EXPECT_FALSE(opened.isNull());
        EXPECT_TRUE(WaitFor([&] { return person.Acted(); }, 30000));
    } else {
        Keyboard::Key(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(WaitFor([&] { return reply.isNull(); }, 30000)) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        main_->activateWindow(); // as the window manager gives the keyboard back
    }
    EXPECT_TRUE(person.Acted()) << "the input was never given during a wait";
    other->Release();
    other->Join();
    EXPECT_TRUE(WaitFor([&] {
        return !Module_Common::HeldInput::Pending() && !QApplication::activePopupWidget() &&
               (c.wait != Wait::JobReload || !main_->ReloadActive()) &&
               (std::find(c.give.begin(), c.give.end(), std::string_view("|")) == c.give.end() || restGiven_);
    })) << "what was held was never delivered";
    if (c.wait == Wait::OpenRead) {
        // The window's answer to the command (its button's click comes a moment after Alt+S):
        // stored and closed, or a box after the click.
        const auto clicking = [&] {
            const auto buttons = opened->findChildren<QAbstractButton*>();
            return std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); });
        };
        EXPECT_TRUE(WaitFor([&] { return opened.isNull() || !clicking(); }, 30000)) << "the click never came";
        EXPECT_TRUE(WaitFor([&] { return opened.isNull() || !MsgBoxSeam::ShownTexts().isEmpty(); }, 30000));
        EXPECT_TRUE(TestSupport::SettleStationWorker());
    }
    overdue.stop();
    QApplication::processEvents();

    EXPECT_FALSE(popupLeftOpen) << "the pop-up was left open with the keys given to it undelivered";
    EXPECT_EQ(assigned.join(QLatin1Char(',')), QLatin1String(c.assigned)) << "the jobs re-assigned";
    EXPECT_EQ(ChosenJob(c), QLatin1String(c.chosen)) << "the job chosen before: " << chosenBefore.toStdString();
    EXPECT_EQ(FollowUpsOf10009() - followUpsBefore, c.followUpsStored) << "the follow-ups stored";
    EXPECT_EQ(AssigneeOf10009(), assigneeBefore) << "job 10009 re-assigned";
    if (c.wait == Wait::OpenRead)
        EXPECT_FALSE(opened.isNull()) << "the window stored and closed";
    const QStringList told = MsgBoxSeam::ShownTexts();
    if (*c.told) {
        // One box; a window opened on a job that changed since the list showed it says so first.
        const bool changedFirst = c.wait == Wait::OpenRead && c.at == At::FollowUp;
        EXPECT_EQ(told.size(), changedFirst ? 2 : 1) << told.join(QStringLiteral("\n----\n")).toStdString();
        EXPECT_TRUE(!told.isEmpty() && told.last().contains(QString::fromUtf8(c.told)))
            << told.join(u'\n').toStdString();
    } else {
        EXPECT_EQ(told, QStringList());
    }
    if (opened)
        opened->deleteLater();
    GridCommands::OpenAssign = keepAssign;
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldCensus, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Roads::Road, Case>>& info) {
                             std::string name = Roads::Name(::testing::TestParamInfo<Roads::Road>(
                                                    std::get<0>(info.param), info.index)) + "_";
                             for (const char* p = std::get<1>(info.param).name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

} // namespace heldcensus

// Ctrl+X while a save waits: Exit acts on nothing the window shows, so the save's reload of the
// list leaves it to be done once the save is.
TEST_P(DemoLists, ExitGivenWithCtrlXDuringASaveEndsTheProgramOnceTheSaveIsStored)
{
    ExitDuringAnErasure([] { Keyboard::Key(Qt::Key_X, Qt::ControlModifier); });
}

namespace heldlook {

// Enter given on the chosen follow-up while the follow-ups are read again, the person's input held,
// waiting for another station's lock, inside which that station changes only how the row looks
// (the flag of an acknowledged follow-up; its bold once read): the window no longer shows what it
// showed, so Enter is not done and one line says so; with nothing changed it is done.
struct Case {
    const char* name;
    const char* statement; // the other station's change ("" for none)
    bool done;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"NothingChanged_EnterIsDone", "", true},
    {"FlagAcknowledged_EnterIsNotDone", "update tbJobFollowUp set nStatus = 0 where nJobID = 10009", false},
    {"NoLongerNew_EnterIsNotDone", "update tbJobFollowUp set nIsNew = 0 where nJobID = 10009", false},
};

class HeldOnALook : public DemoListsProgram, public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    Roads::Road TheRoad() const override { return std::get<0>(GetParam()); }
};

TEST_P(HeldOnALook, EnterOnARowWhoseLookChangedDuringTheWaitIsNotDoneAndTold)
{
    const Case& c = std::get<1>(GetParam());
    Globals::Workstation.LockWaitSeconds = 30;
    const QDate today = Clock::Today();
    qint16 active = 1;
    ASSERT_TRUE(main_->LoadFollowUp(active, today, today)) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    ListGrid* g = main_->grdFollowUp;
    Show(g);
    ASSERT_TRUE(Keyboard::Focus(g));
    ClickRow(g, 0);
    ASSERT_EQ(g->Text(g->SelectedRow(), 3), QStringLiteral("10009"));
    opened_.clear();

    std::atomic<bool> changed{!*c.statement};
    Roads::LockHolder other(road_, dbFile_,
                            Odbc() ? QStringLiteral("LOCK TABLE tbJobFollowUp IN ACCESS EXCLUSIVE MODE")
                                   : QStringLiteral("BEGIN EXCLUSIVE"),
                            60000, [&](const Roads::LockHolder::Runner& run) {
                                if (*c.statement)
                                    changed = run(QString::fromLatin1(c.statement), nullptr);
                            });
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
    ASSERT_TRUE(WaitFor([&] { return changed.load(); })) << "the other station's change did not run";
    MsgBoxSeam::Clear();
    const Roads::WhileItWaits person(other, [&] {
        Keyboard::Key(Qt::Key_Return);
        other.Release();
    });
    main_->LoadFollowUp(active, today, today);
    other.Join();
    EXPECT_TRUE(person.Acted()) << "Enter was never given during a wait";
    EXPECT_TRUE(WaitFor([] { return !Module_Common::HeldInput::Pending(); })) << "what was held was never delivered";
    QApplication::processEvents();

    ExpectDoneOnlyIf(c.done, opened_, QStringLiteral("10009"), MsgBoxSeam::ShownTexts());
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldOnALook, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Roads::Road, Case>>& info) {
                             return Roads::Name(::testing::TestParamInfo<Roads::Road>(std::get<0>(info.param),
                                                                                      info.index)) +
                                    "_" + std::get<1>(info.param).name;
                         });

} // namespace heldlook

namespace heldbeside {

// A command given to the main window's job list while another window waits for the database (the
// duty-manager codes' Update, held by another station's lock: a wait of the whole program, which
// holds the main window's input too), during which the refresh loop reads the job list again: it
// shows another station's change to the chosen job, made just before the wait, or the very rows it
// showed. The command (a pop-up's letter, Enter on the row) is done in the second case only; in
// the first it is not done, and one line says so.
enum class Given { PopupLetter, Enter };
struct Case {
    const char* name;
    Given given;
    const char* statement; // the other station's change, read by the job list during the wait ("": none)
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const char kRemarkChanged[] = "update tbJobMaster set sRemarks = 'Changed at another station' where nJobID = 10009";
const Case kCases[] = {
    {"PopUpLetter_NothingChanged_Done", Given::PopupLetter, ""},
    {"PopUpLetter_TheChosenJobChanged_NotDone", Given::PopupLetter, kRemarkChanged},
    {"EnterOnTheRow_NothingChanged_Done", Given::Enter, ""},
    {"EnterOnTheRow_TheChosenJobChanged_NotDone", Given::Enter, kRemarkChanged},
};

class HeldBesideAnotherWindow : public DemoListsProgram,
                                public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    Roads::Road TheRoad() const override { return std::get<0>(GetParam()); }
};

TEST_P(HeldBesideAnotherWindow, AJobListCommandGivenDuringAnotherWindowsWaitIsDoneOnlyOnWhatTheListShowed)
{
    const Case& c = std::get<1>(GetParam());
    QStringList assigned;
    const auto keepAssign = GridCommands::OpenAssign;
    GridCommands::OpenAssign = [&assigned](const QString& job) { assigned << job; };
    const auto restore = qScopeGuard([keepAssign] { GridCommands::OpenAssign = keepAssign; });
    Globals::Workstation.LockWaitSeconds = 30;

    // The job list read at a moment the clock stays at (its count-downs are of the moment it is read),
    // 10009 chosen.
    Clock::SetFixed(Clock::Now());
    const auto clock = qScopeGuard([] { Clock::Reset(); });
    ListGrid* jobs = main_->grdJob;
    Show(jobs);
    main_->mnuFileRefresh_Click();
    ASSERT_TRUE(WaitFor([&] { return !main_->ReloadActive(); }));
    ASSERT_TRUE(Keyboard::Focus(jobs));
    Keyboard::Key(Qt::Key_Home, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_Down);
    ASSERT_EQ(main_->SelectedJobID, QStringLiteral("10009"));
    if (*c.statement) {
        const QString why = db_->Run(QString::fromLatin1(c.statement));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }

    // The duty-manager codes in front, their first code chosen.
    WindowMenus::Table* menus = WindowMenus::Table::Of(main_);
    ASSERT_NE(menus, nullptr);
    menus->Open(QStringLiteral("mnuDMCode"));
    QPointer<QWidget> codes;
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("frmDMCodeInput"))
                codes = w;
        return !codes.isNull();
    }));
    const auto close = qScopeGuard([&codes] { delete codes.data(); });
    ASSERT_TRUE(TestSupport::SettleStationWorker());
    auto* list = codes->findChild<QAbstractItemView*>(QStringLiteral("lstCode"));
    ASSERT_TRUE(list && list->model() && list->model()->rowCount() > 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    auto* update = codes->findChild<QAbstractButton*>(QStringLiteral("cmdUpdate"));
    ASSERT_TRUE(update && update->isEnabled());
    ASSERT_TRUE(TestSupport::SettleStationWorker());
    MsgBoxSeam::Clear();
    opened_.clear();

    // Its Update waits for another station; meanwhile the person turns to the job list and gives the
    // command, and the refresh loop reads the list again. The other station lets go once the list has
    // taken the rows read.
    Roads::LockHolder other(road_, dbFile_,
                            Odbc() ? QStringLiteral("LOCK TABLE tbDMCode IN ACCESS EXCLUSIVE MODE")
                                   : QStringLiteral("BEGIN IMMEDIATE"),
                            60000);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
    bool read = false;
    const Roads::WhileItWaits person(other, [&] {
        main_->activateWindow(); // (the window manager gives it the keyboard)
        EXPECT_TRUE(QTest::qWaitForWindowActive(main_));
        jobs->setFocus(Qt::MouseFocusReason);
        if (c.given == Given::PopupLetter) {
            QTest::keyClick(jobs, Qt::Key_Menu);
            QTest::keyClick(jobs, 'a');
        } else {
            QTest::keyClick(jobs, Qt::Key_Return);
        }
        EXPECT_TRUE(Module_Common::HeldInput::Holding()) << "the command was given after the wait";
        const quint64 before = jobs->Model()->RecordsGeneration();
        main_->RefreshTick = Globals::User.RefreshTime + 1; // (the refresh loop's turn is due)
        main_->TmrReFresh_Timer();
        read = WaitFor([&] { return jobs->Model()->RecordsGeneration() != before; }, 30000);
    });
    QTest::mouseClick(update, Qt::LeftButton);
    other.Join();
    ASSERT_TRUE(person.Acted()) << "the Update never waited";
    EXPECT_TRUE(read) << "the job list was not read again during the wait";
    EXPECT_TRUE(WaitFor([&] {
        return !Module_Common::HeldInput::Pending() && !QApplication::activePopupWidget() && !main_->ReloadActive();
    })) << "what was held was never delivered";
    QApplication::processEvents();

    ExpectDoneOnlyIf(!*c.statement, c.given == Given::PopupLetter ? assigned : opened_, QStringLiteral("10009"),
                     MsgBoxSeam::ShownTexts());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a pop-up was left open";
}

INSTANTIATE_TEST_SUITE_P(Roads, HeldBesideAnotherWindow, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         Roads::NameWithCase<Case>);

} // namespace heldbeside

// Exit chosen from the Main menu with Alt+M then X while a save waits: done once the save is.
TEST_P(DemoLists, ExitChosenWithTheKeysDuringASaveEndsTheProgramOnceTheSaveIsStored)
{
    ExitDuringAnErasure([] {
        Keyboard::Key(Qt::Key_M, Qt::AltModifier);
        Keyboard::Key(Qt::Key_X);
    });
}

// The window manager's close of the main window while a save waits: Exit, once the save is stored.
TEST_P(DemoLists, TheWindowManagersCloseDuringASaveEndsTheProgramOnceTheSaveIsStored)
{
    ExitDuringAnErasure([this] { WindowManager::Close(main_); });
}

// The desktop session ends (a logout) while a save waits: the program ends once the save is
// stored, never with the save in flight.
TEST_P(DemoLists, ALogoutDuringASaveEndsTheProgramOnceTheSaveIsStored)
{
    ExitDuringAnErasure([] {
        // Qt asks the application to commit its data; the program reads nothing of the session
        // manager, which only Qt itself can make.
        alignas(QSessionManager) unsigned char storage[sizeof(QSessionManager)] = {};
        emit qApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(storage));
    });
}

INSTANTIATE_TEST_SUITE_P(Roads, DemoLists, Roads::Both(), Roads::Name);

} // namespace e2e_lists
