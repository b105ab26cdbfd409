// Exit while a settling window waits for the call-center server: the program does not end under
// the send (the re-assignment's announcement, the courtesy call's mark and the follow-up's pages
// would be cut off); Exit says what is being sent, the send finishes, and the next Exit ends the
// program. The follow-up dialog is modal, so only the window system's close or the session's end
// reaches Exit while it sends; the check is the same.
#include "chinesecaptions.h"
#include "settlingforms.h"

#include "housekeeping/frmfrontdesk.h"
#include "housekeeping/housekeepingwindows.h"
#include "mainwindow/dialogmenus.h"
#include "mainwindow/frmmain.h"
#include "serverlink/frmchangepassword.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace e2e_settlingexit {

using TestSupport::WaitFor;

// What Exit did when it was chosen in the middle of a request: the boxes it had shown and how often
// the program had ended by then.
struct ExitMidway {
    bool chosen = false;
    QStringList told;
    int ended = -1;
};

// Runs `request`, which returns once it is answered, while Exit is chosen on `main` the first time
// `waiting` holds. `keepLink`: the link is held back from Exit, so that it stays for what follows.
ExitMidway ChooseExitWhile(frmMain& main, const int& ended, const std::function<bool()>& waiting,
                           const std::function<void()>& request, bool keepLink)
{
    ExitMidway exit;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (exit.chosen || !waiting())
            return;
        exit.chosen = true;
        const QPointer<QWidget> link = Globals::SocketForm;
        if (keepLink)
            Globals::SocketForm = nullptr;
        main.mnuFileExit_Click();
        if (keepLink)
            Globals::SocketForm = link;
        exit.told = MsgBoxSeam::ShownTexts();
        exit.ended = ended;
    });
    ticker.start(0);
    request();
    ticker.stop();
    return exit;
}

class SettlingExit : public SettlingFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        SettlingFixture::SetUp();
    }
    void ExitWaitsForEverySettlingSend(bool chinese);
};

// Exit during each settling window's send, in English or (chinese) in the chosen Chinese: the box
// says what is being sent in the station's language.
void SettlingExit::ExitWaitsForEverySettlingSend(bool chinese)
{
    std::unique_ptr<TestCaptions::ChineseWhileAlive> language;
    if (chinese) {
        language = std::make_unique<TestCaptions::ChineseWhileAlive>();
        ASSERT_TRUE(language->loaded);
    }
    frmMain main;
    int ended = 0;
    main.EndProgram = [&] { ++ended; };
    const struct {
        Form form;
        const char* job;
        const char* told;
        const char* toldInChinese;
        const char* stored; // the job's row once the send finished
        const char* storedSql;
    } cases[] = {
        {Form::Assign, "10001",
         "A re-assignment of job 10001 is being sent and the server has not answered yet.",
         "工作 10001 的重新分派正在发送，服务器尚未答复。", "Ben Tan",
         "select sAssignToDept from tbJobMaster where nJobID = 10001"},
        {Form::Courtesy, "10002",
         "A courtesy call of job 10002 is being sent and the server has not answered yet.",
         "工作 10002 的礼貌回访正在发送，服务器尚未答复。", "Mary",
         "select Agent from tbCourtesy where JobID = 10002 and Agent = 'Mary'"},
        {Form::FollowUp, "10003",
         "A follow-up of job 10003 is being sent and the server has not answered yet.",
         "工作 10003 的跟进正在发送，服务器尚未答复。", "0",
         "select nStatus from tbJobMaster where nJobID = 10003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormName(c.form));
        MsgBoxSeam::Clear();
        QPointer<QWidget> alive = OpenShown(c.form, QLatin1String(c.job));
        ASSERT_FALSE(alive.isNull());
        const ExitMidway exit = ChooseExitWhile(
            main, ended, [&] { return alive && Sending(c.form, alive); }, [&] { Send(c.form, alive); }, false);
        ASSERT_TRUE(exit.chosen) << "the send never waited";
        EXPECT_EQ(ended, 0);
        ASSERT_EQ(exit.told.size(), 1);
        const QString told = QString::fromUtf8(chinese ? c.toldInChinese : c.told);
        EXPECT_TRUE(exit.told[0].startsWith(told)) << exit.told[0].toStdString();
        // The send finished on the link Exit left alone, and its window closed as after any save.
        EXPECT_TRUE(WaitFor([&] { return alive.isNull(); }));
        EXPECT_EQ(Rows(QLatin1String(c.storedSql)), QStringList{QLatin1String(c.stored)});
    }
    EXPECT_TRUE(JobLookupWindows::PendingSendText().isEmpty());
    main.mnuFileExit_Click();
    EXPECT_EQ(ended, 1);
}

TEST_P(SettlingExit, ExitWaitsForEverySettlingSend) { ExitWaitsForEverySettlingSend(false); }

TEST_P(SettlingExit, ExitDuringASettlingSendIsToldInTheChosenLanguage) { ExitWaitsForEverySettlingSend(true); }

// Exit waits for a request that can store something and for nothing else: a re-assignment or a
// courtesy-call window that only reads its job (nothing is sent) does not hold it back (it ends the
// program once the read is answered, with no word); a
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
        // The link stays for the next case: Exit leaves a link it is not given alone.
        const ExitMidway exit = ChooseExitWhile(main, ended, c.waiting, c.start, true);
        ASSERT_TRUE(exit.chosen) << "the request never waited";
        if (*c.told) {
            EXPECT_EQ(exit.ended, 0);
            ASSERT_FALSE(exit.told.isEmpty());
            EXPECT_TRUE(exit.told[0].startsWith(QLatin1String(c.told))) << exit.told[0].toStdString();
        } else {
            // Nothing is told and the program ends: at once, or once the read's answer is in (the
            // wait for the call-center server holds what is given meanwhile, Exit among it).
            EXPECT_TRUE(exit.told.isEmpty()) << exit.told.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(WaitFor([&] { return ended == 1; }));
        }
        CloseWindows();
        if (QWidget* desk = HousekeepingWindows::FrontDesk())
            delete desk;
        // An Exit that went once the read was answered took the link down: it is back for the next case.
        if (!link_->Link().IsLoaded()) {
            link_->Load();
            link_->Timer1()->stop();
            link_->Timer2()->stop();
            ASSERT_TRUE(WaitFor([&] { return link_->Status() == 1; }));
        }
        Globals::SocketForm = link_.get();
    }
}

// Exit while a password change waits for the call-center server's answer (the dialog is not
// modal, so the main window's Exit can be chosen meanwhile): the program does not end under the
// change, whose new password would be stored and never told; Exit says what it waits for, the
// dialog tells its outcome, and the next Exit ends the program.
TEST_P(SettlingExit, ExitWaitsForAPasswordChangeWithTheServer)
{
    frmMain main;
    int ended = 0;
    main.EndProgram = [&] { ++ended; };
    QPointer<frmChangePassword> form = FoundationDialogs::ChangePasswordForm(nullptr);
    FoundationDialogs::ShowShared(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (const auto& [name, text] : {std::pair{"txtExistingPW", "oper1234"}, std::pair{"txtNewPW", "fresh5678"},
                                     std::pair{"txtVerifyPW", "fresh5678"}})
        QTest::keyClicks(form->findChild<QLineEdit*>(QLatin1String(name)), QLatin1String(text));

    MsgBoxSeam::Clear();
    // The link stays for the change: Exit leaves a link it is not given alone.
    const ExitMidway exit = ChooseExitWhile(
        main, ended, [&] { return form && form->Sending(); },
        [&] { QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton); }, true);
    ASSERT_TRUE(exit.chosen) << "the change never waited";
    EXPECT_EQ(exit.ended, 0);
    ASSERT_EQ(exit.told.size(), 1);
    EXPECT_TRUE(exit.told[0].startsWith(QStringLiteral("A password change is with the server")))
        << exit.told[0].toStdString();
    // The change finished and told its outcome; then Exit ends the program.
    EXPECT_EQ(MsgBoxSeam::ShownTexts().value(1),
              QStringLiteral("Password changed.  Please use the New Password for next Login."));
    EXPECT_EQ(Rows(QStringLiteral("select sUserPassword from tbSecurityUser where sUserID = 'operator'")),
              QStringList{QStringLiteral("fresh5678")});
    EXPECT_EQ(FoundationDialogs::PendingSendText(), QString());
    main.mnuFileExit_Click();
    EXPECT_EQ(ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, SettlingExit, Roads::Both(), Roads::Name);

} // namespace e2e_settlingexit
