// Reloads of the main window's lists on request: requests folded while a reload is pending or
// running, the pause before the job-list query on the event loop, the Refresh command holding
// the busy flag until its reload is done, and a burst of notices through the notice window.
#include "mainwindow/frmincomingmessage.h"
#include "mainwindowfixture.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace test_reloads {

const char* const kReloadJobs = R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping');
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept, dtNextExpire, sMobileNo) VALUES
(301, '2024-03-05 08:00:00', 'op1', 1, '1101', 'Smith', '001', 0, '3101', 'HK', 'Towels', '', 0, 'Call Centre',
    '2024-03-05 10:30:00', '60-3101'),
(302, '2024-03-05 08:10:00', 'op1', 2, '1102', 'Jones', '001', 0, '3101', 'HK', 'Cot', '', 0, 'Call Centre',
    '2024-03-05 10:40:00', '60-3101');
)SQL";

class Reloads : public MainWindowTest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString::fromUtf8(kReloadJobs)), QString());
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        Globals::Workstation.AlertNewJobSound.clear();
        Globals::Workstation.AlertTimeoutSound.clear();
        main_ = &LoadWindow();
        loads_ = std::make_unique<QSignalSpy>(main_, &frmMain::jobListLoadStarted);
        notice_ = MainWindowTest::ParkedNoticeWindow();
        QObject::connect(notice_.get(), &frmIncomingMessage::refreshRequested, main_, &frmMain::RefreshGrd);
    }
    void TearDown() override
    {
        notice_.reset();
        loads_.reset();
        WindowFixture::TearDown();
    }
    QStringList JobIds() const
    {
        QStringList ids;
        for (int r = 0; r < main_->grdJob->rowCount(); ++r)
            ids << main_->grdJob->Text(r, 4);
        return ids;
    }
    void AddJob(int id)
    {
        QString err;
        ASSERT_TRUE(Module_Common::ExecQuery(
            QStringLiteral("INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, "
                           "sJobType, nAssignType, sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, "
                           "sAddedUserDept) VALUES (%1, '2024-03-05 09:00:00', 'op1', 1, '1103', 'Lee', '001', 0, "
                           "'3101', 'HK', 'Water', '', 0, 'Call Centre')")
                .arg(id),
            err))
            << err.toStdString();
    }

    frmMain* main_ = nullptr;
    std::unique_ptr<QSignalSpy> loads_;
    std::unique_ptr<frmIncomingMessage> notice_;
};

TEST_F(Reloads, ABurstOfNoticesGivesOneReloadAndOneMore)
{
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(notice_->AddNewMessage(2, QStringLiteral("05/03/2024 10:00:00 AM\t\tNEW\t\t%1\t---").arg(i)));
    // The lines are taken in slices, the event loop turning between them: it has not turned yet.
    EXPECT_LT(notice_->MessageCount(), 1000);
    // A job stored while the burst is being handled shows once the lists are settled (the store
    // waits for the station's worker with the event loop turning: slices go on meanwhile).
    AddJob(303);
    EXPECT_TRUE(QTest::qWaitFor([this] { return notice_->MessageCount() == 1000; }));
    EXPECT_EQ(notice_->MessageLine(999), QStringLiteral("05/03/2024 10:00:00 AM\t\tNEW\t\t999\t---"));
    Settle(*main_);
    EXPECT_EQ(loads_->size(), 2); // the first notice's reload, and one for the 999 after it
    EXPECT_EQ(JobIds(), QStringList({"303", "302", "301"}));
    EXPECT_EQ(main_->PanelText(1), QStringLiteral("Job : 3 Message(s). 0 Completed Job(s)."));
}

TEST_F(Reloads, RequestsWhileAReloadRunsAreFoldedIntoOneMore)
{
    struct Case {
        const char* name;
        int duringPause;   // requests while the first reload pauses before its query
        int duringSecond;  // requests from the start of the second reload
        int loads;
    };
    const Case cases[] = {
        {"none", 0, 0, 1},
        {"one", 1, 0, 2},
        {"many", 50, 0, 2},
        {"one during the one more", 1, 1, 3},
        {"many during the one more", 1, 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loads_->clear();
        int started = 0;
        const auto connection = QObject::connect(main_, &frmMain::jobListLoadStarted, main_, [&] {
            if (++started == 2)
                for (int i = 0; i < c.duringSecond; ++i)
                    main_->RefreshGrd();
        });
        main_->RefreshGrd();
        ASSERT_TRUE(main_->ReloadActive());
        for (int i = 0; i < c.duringPause; ++i)
            main_->RefreshGrd();
        Settle(*main_);
        QObject::disconnect(connection);
        EXPECT_EQ(loads_->size(), c.loads);
        EXPECT_EQ(JobIds(), QStringList({"302", "301"}));
    }
}

TEST_F(Reloads, ARequestWhileTheWriteOfRowsRunsGivesOneMore)
{
    // A request from the end of the first load (its rows written) is one more reload.
    int ended = 0;
    QObject::connect(main_, &frmMain::jobListLoaded, main_, [&] {
        if (++ended == 1)
            main_->RefreshGrd();
    });
    main_->RefreshGrd();
    Settle(*main_);
    EXPECT_EQ(loads_->size(), 2);
    EXPECT_EQ(ended, 2);
}

TEST_F(Reloads, TheEventLoopRunsDuringThePauseBeforeTheQuery)
{
    main_->LoadPauseMs = 300;
    QSignalSpy loaded(main_, &frmMain::jobListLoaded);
    bool firedInPause = false;
    QTimer::singleShot(0, main_, [&] {
        // The list keeps its rows while the reload waits: it never goes blank.
        firedInPause = main_->ReloadActive() && loaded.isEmpty() && JobIds() == QStringList({"302", "301"});
        // A notice that arrives meanwhile is folded into one more reload.
        notice_->AddNewMessage(1, QStringLiteral("05/03/2024 10:00:00 AM\t\tRMN\t\t301\tLate"));
    });
    main_->RefreshGrd();
    EXPECT_EQ(main_->PanelText(1), QStringLiteral("Loading Messages from Server..."));
    Settle(*main_);
    EXPECT_TRUE(firedInPause);
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_EQ(JobIds(), QStringList({"302", "301"}));
}

TEST_F(Reloads, TheRefreshCommandHoldsTheBusyFlagUntilItsReloadIsDone)
{
    main_->LoadPauseMs = 50;
    main_->TmrReFresh()->start();
    main_->mnuFileRefresh_Click();
    EXPECT_TRUE(Globals::Session.RefreshBusy);
    EXPECT_FALSE(main_->TmrReFresh()->isActive());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(main_->PanelText(4), QStringLiteral("Loading ..True"));
    main_->mnuFileRefresh_Click(); // busy: nothing happens
    notice_->AddNewMessage(2, QStringLiteral("x")); // a notice is folded into one more
    bool busyBetween = true;
    QObject::connect(main_, &frmMain::jobListLoaded, main_, [&] { busyBetween = busyBetween && Globals::Session.RefreshBusy; });
    Settle(*main_);
    EXPECT_TRUE(busyBetween);
    EXPECT_EQ(loads_->size(), 2);
    EXPECT_FALSE(Globals::Session.RefreshBusy);
    EXPECT_TRUE(main_->TmrReFresh()->isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(main_->PanelText(4), QStringLiteral("Loading ..False"));
}

TEST_F(Reloads, AWindowClosedInTheMiddleOfAReloadGivesBackTheBusyFlagAndPointer)
{
    main_->LoadPauseMs = 10000;
    main_->mnuFileRefresh_Click();
    ASSERT_TRUE(Globals::Session.RefreshBusy);
    window_.reset();
    EXPECT_FALSE(Globals::Session.RefreshBusy);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The notice window's request now reaches nobody.
    EXPECT_TRUE(notice_->AddNewMessage(2, QStringLiteral("y")));
}

} // namespace test_reloads
