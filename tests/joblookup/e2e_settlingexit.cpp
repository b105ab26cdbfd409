// Exit while a settling window waits for the call-center server: the program does not end under
// the send (the re-assignment's announcement, the courtesy call's mark and the follow-up's pages
// would be cut off); Exit says what is being sent, the send finishes, and the next Exit ends the
// program. The follow-up dialog is modal, so only the window system's close or the session's end
// reaches Exit while it sends; the check is the same.
#include "settlingforms.h"

#include "housekeeping/frmfrontdesk.h"
#include "housekeeping/housekeepingwindows.h"
#include "mainwindow/frmmain.h"

#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace {

using TestSupport::WaitFor;

class SettlingExit : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
    }
};

TEST_P(SettlingExit, ExitWaitsForEverySettlingSend)
{
    frmMain main;
    int ended = 0;
    main.EndProgram = [&] { ++ended; };
    const struct {
        Form form;
        const char* job;
        const char* told;
        const char* stored; // the job's row once the send finished
        const char* storedSql;
    } cases[] = {
        {Form::Assign, "10001",
         "A re-assignment of job 10001 is being sent and the server has not answered yet.", "Ben Tan",
         "select sAssignToDept from tbJobMaster where nJobID = 10001"},
        {Form::Courtesy, "10002",
         "A courtesy call of job 10002 is being sent and the server has not answered yet.", "Mary",
         "select Agent from tbCourtesy where JobID = 10002 and Agent = 'Mary'"},
        {Form::FollowUp, "10003",
         "A follow-up of job 10003 is being sent and the server has not answered yet.", "0",
         "select nStatus from tbJobMaster where nJobID = 10003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenShown(c.form, QLatin1String(c.job));
        ASSERT_FALSE(alive.isNull());
        QStringList toldAtExit;
        bool exitChosen = false;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (exitChosen || !alive || !Sending(c.form, alive))
                return;
            exitChosen = true;
            main.mnuFileExit_Click();
            toldAtExit = MsgBoxSeam::ShownTexts();
        });
        ticker.start(0);
        Send(c.form, alive);
        ticker.stop();
        ASSERT_TRUE(exitChosen) << "the send never waited";
        EXPECT_EQ(ended, 0);
        ASSERT_EQ(toldAtExit.size(), 1);
        EXPECT_TRUE(toldAtExit[0].startsWith(QLatin1String(c.told))) << toldAtExit[0].toStdString();
        // The send finished on the link Exit left alone, and its window closed as after any save.
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }));
        EXPECT_EQ(Rows(QLatin1String(c.storedSql)), QStringList{QLatin1String(c.stored)});
    }
    EXPECT_TRUE(JobLookupWindows::PendingSendText().isEmpty());
    main.mnuFileExit_Click();
    EXPECT_EQ(ended, 1);
}

// Exit waits for a request that can store something and for nothing else: a re-assignment or a
// courtesy-call window that only reads its job (nothing is sent) does not hold it back; a
// front-desk check-out on its way does, until the check-out has told what it stored.
TEST_P(SettlingExit, ExitWaitsForWhatCanStoreAndForNothingElse)
{
    const struct {
        const char* name;
        std::function<void()> start; // opens the window, whose request then waits for its answer
        std::function<bool()> waiting;
        const char* told; // Exit's box while the request waits; "" when Exit goes
    } cases[] = {
        {"re-assignment loading its job",
         [] { JobLookupWindows::OpenAssignJobWindow(QStringLiteral("10001")); },
         [] { return !Windows<frmAssignJob>().isEmpty(); }, ""},
        {"courtesy call loading its job",
         [] { JobLookupWindows::OpenCourtesyWindow(QStringLiteral("10002")); },
         [] { return !Windows<frmCourtesy>().isEmpty(); }, ""},
        {"front-desk check-out",
         [] {
             HousekeepingWindows::OpenFrontDesk();
             frmFrontDesk* desk = HousekeepingWindows::FrontDesk();
             auto* room = desk->findChild<QLineEdit*>(QStringLiteral("txtRoom"));
             room->setFocus();
             QTest::keyClicks(room, QStringLiteral("1101"));
             QTest::keyClick(room, Qt::Key_Return);
             desk->Command1_Click();
         },
         [] { return HousekeepingWindows::FrontDesk() && HousekeepingWindows::FrontDesk()->Busy(); },
         "A check-out is being sent and the server has not answered yet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmMain main;
        int ended = 0;
        main.EndProgram = [&] { ++ended; };
        MsgBoxSeam::Clear();
        bool exitChosen = false;
        QStringList toldAtExit;
        int endedAtExit = -1;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (exitChosen || !c.waiting())
                return;
            exitChosen = true;
            // The link stays for the next case: Exit leaves a link it is not given alone.
            const QPointer<QWidget> link = Globals::SocketForm;
            Globals::SocketForm = nullptr;
            main.mnuFileExit_Click();
            Globals::SocketForm = link;
            toldAtExit = MsgBoxSeam::ShownTexts();
            endedAtExit = ended;
        });
        ticker.start(0);
        c.start();
        ticker.stop();
        ASSERT_TRUE(exitChosen) << "the request never waited";
        if (*c.told) {
            EXPECT_EQ(endedAtExit, 0);
            ASSERT_FALSE(toldAtExit.isEmpty());
            EXPECT_TRUE(toldAtExit[0].startsWith(QLatin1String(c.told))) << toldAtExit[0].toStdString();
        } else {
            EXPECT_EQ(endedAtExit, 1);
            EXPECT_TRUE(toldAtExit.isEmpty()) << toldAtExit.join(QLatin1Char('\n')).toStdString();
        }
        CloseWindows();
        if (QWidget* desk = HousekeepingWindows::FrontDesk())
            delete desk;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingExit, Roads::Both(), Roads::Name);

} // namespace
