// The change-password dialog driven through its named controls against the call-center
// server stand-in on the demo hotel database.
#include "../mainwindow/roadhelpers.h" // the main window family's hostile texts
#include "foundation/clsmsgfmt.h"
#include "foundation/globals.h"
#include "foundation/widgets/msgbox.h"
#include "linkfixture.h"
#include "serverlink/frmchangepassword.h"
#include "foundation/widgets/textboxes.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace e2e_changepassword {

using MainWindowTest::HostileTexts;
using MainWindowTest::Shown;

// Fixture for the dialog tests: a new dialog, already shown and joined to the fixture's link, for
// each test. The helpers find controls by object name, so a control renamed in the form has to be
// renamed here too; findChild gives null for a name it does not know.
class ChangePasswordDialog : public RoadLinkFixture {
protected:
    void SetUp() override
    {
        RoadLinkFixture::SetUp();
        // A skip or a fatal failure raised in the base SetUp only returns from that function, so
        // this one has to look for itself. Without the check the dialog would be built on a link
        // that may never have been set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        dialog_ = std::make_unique<frmChangePassword>();
        // The dialog gets a plain pointer; the fixture keeps ownership of the link.
        dialog_->SetLink(link_.get());
        dialog_->show();
    }
    void TearDown() override
    {
        // The dialog goes first, while the link it was handed as a plain pointer still exists.
        dialog_.reset();
        LinkFixture::TearDown();
    }
    QLineEdit* Box(const char* name) { return dialog_->findChild<QLineEdit*>(QLatin1String(name)); }
    // Types each text key by key, so the boxes handle it as they would an operator's typing.
    // Clearing first lets a test call this several times on one dialog without old text staying in
    // front of the new.
    void Fill(const QString& existing, const QString& fresh, const QString& verify)
    {
        const QList<std::pair<const char*, QString>> boxes = {
            {"txtExistingPW", existing}, {"txtNewPW", fresh}, {"txtVerifyPW", verify}};
        for (const auto& [name, text] : boxes) {
            Box(name)->clear();
            QTest::keyClicks(Box(name), text);
        }
    }
    // The texts as the operator pastes them (a paste keeps what typing would drop, and the
    // box's length limit cuts it as it cuts typing).
    void Paste(const QString& existing, const QString& fresh)
    {
        // The verify box gets the same text as the new password, so both are cut alike and the
        // mismatch check cannot be what refuses the change.
        const QList<std::pair<const char*, QString>> boxes = {
            {"txtExistingPW", existing}, {"txtNewPW", fresh}, {"txtVerifyPW", fresh}};
        for (const auto& [name, text] : boxes) {
            Box(name)->clear();
            Box(name)->insert(text);
        }
    }
    // Reads the socket log of the day that Clock gives, not the machine's date: for 5 March 2024
    // the file is Log/SCK-2024-03-05.log.
    QString SocketLog()
    {
        return TestSupport::ReadFile(Path(QStringLiteral("Log/SCK-") +
                                          Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
                                          QStringLiteral(".log")));
    }
    // Forgets the earlier message boxes before clicking, so ShownTexts() afterwards holds just
    // what this press brought up. The click is delivered synchronously: when it returns, the
    // handler has run, including its wait for the server, and callers can check results at once.
    void PressOK()
    {
        MsgBoxSeam::Clear();
        QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }
    QStringList Rows(const QString& sql)
    {
        return TestSupport::DbRows(sql);
    }
    // Asks the database instead of the dialog, so a test sees what was really stored whatever the
    // message box said.
    QString Password()
    {
        return DbValue(QStringLiteral("select sUserPassword from tbSecurityUser where sUserID = 'operator'"));
    }

    std::unique_ptr<frmChangePassword> dialog_;
};

// The whole way of a good change: message, closed window, stored row, then logins with the new and
// the old password. The quote in the new password would end an SQL text early if it were not
// escaped, and the blank must survive as well.
TEST_P(ChangePasswordDialog, PasswordIsChangedAndTheNewOneLogsIn)
{
    EXPECT_EQ(Box("txtNewPW")->echoMode(), QLineEdit::Password);
    Fill(QStringLiteral("oper1234"), QStringLiteral("n'ew 5678"), QStringLiteral("n'ew 5678"));
    PressOK();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Password changed.  Please use the New Password for next Login.")});
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Info);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(Password(), QStringLiteral("n'ew 5678"));
    EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("n'ew 5678")));
    // The refused login comes after the accepted one on purpose: the next check then shows that a
    // failed attempt does not clear the logged-in user.
    EXPECT_FALSE(link_->SendLoginCmd(QStringLiteral("operator"), QStringLiteral("oper1234")));
    EXPECT_EQ(Globals::User.UserID, QStringLiteral("operator")); // still logged in
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("n'ew 5678")));
}

// A wrong existing password must change nothing in the database and cost the operator no typing:
// all three boxes keep their texts and the keyboard goes to the one to correct.
TEST_P(ChangePasswordDialog, WrongExistingPasswordIsRefusedAndTheBoxesKeepTheirTexts)
{
    Fill(QStringLiteral("wrong"), QStringLiteral("abc"), QStringLiteral("abc"));
    PressOK();
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Change Password verification failed.")});
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Error);
    EXPECT_TRUE(dialog_->isVisible());
    ASSERT_NE(dialog_->focusWidget(), nullptr);
    EXPECT_EQ(dialog_->focusWidget()->objectName(), QStringLiteral("txtExistingPW")); // the password refused
    EXPECT_EQ(Box("txtExistingPW")->text(), QStringLiteral("wrong"));
    EXPECT_EQ(Box("txtNewPW")->text(), QStringLiteral("abc"));
    EXPECT_EQ(Box("txtVerifyPW")->text(), QStringLiteral("abc"));
    EXPECT_EQ(Password(), QStringLiteral("oper1234"));
    // OK has to be usable again after the refusal, so the operator can correct the entry and retry
    // in the same window.
    EXPECT_TRUE(dialog_->findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
}

// Each row breaks one rule and names the message and the box that gets the keyboard. Blanks alone
// count as no entry. The comparison of the new passwords is exact: "ABC" differs from "abc" in
// case, and "abc " by its last blank.
TEST_P(ChangePasswordDialog, EntriesAreCheckedBeforeTheServerIsAsked)
{
    const struct {
        const char *existing, *fresh, *verify, *box;
        // True for a mismatch only: both new boxes are then emptied, while the other refusals
        // leave the texts alone.
        bool newBoxesEmptied;
        const char* refused; // where the keyboard is then (OK, clicked, had it)
    } cases[] = {
        {"  ", "abc", "abc", "Please Enter Existing Password", false, "txtExistingPW"},
        {"oper1234", "   ", "   ", "Please Enter New Password.", false, "txtNewPW"},
        {"oper1234", "abc", "", "Please Enter New Verify Password.", false, "txtVerifyPW"},
        {"oper1234", "abc", "ABC", "Verified password did not match with the New password", true, "txtNewPW"},
        {"oper1234", "abc", "abc ", "Verified password did not match with the New password", true,
         "txtNewPW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // All three boxes are typed anew, so no row depends on what the one before it left behind.
        Fill(QLatin1String(c.existing), QLatin1String(c.fresh), QLatin1String(c.verify));
        PressOK();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QLatin1String(c.box)});
        EXPECT_TRUE(dialog_->isVisible());
        ASSERT_NE(dialog_->focusWidget(), nullptr);
        EXPECT_EQ(dialog_->focusWidget()->objectName(), QLatin1String(c.refused));
        EXPECT_EQ(Box("txtExistingPW")->text(), QLatin1String(c.existing));
        // For the row with three blanks both terms are false: the box must still hold its blanks,
        // although the dialog treated them as no entry.
        EXPECT_EQ(Box("txtNewPW")->text().isEmpty(), c.newBoxesEmptied || QLatin1String(c.fresh).isEmpty());
        if (c.newBoxesEmptied) {
            EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Plain);
            EXPECT_TRUE(Box("txtVerifyPW")->text().isEmpty());
        }
    }
    // Checked once after the loop: none of the refused presses may have reached the stored
    // password.
    EXPECT_EQ(Password(), QStringLiteral("oper1234"));
}

TEST_P(ChangePasswordDialog, LinkDownSaysTheServerCouldNotBeReached)
{
    server_->Stop();
    // The link learns of the stop only through its events. Pressing OK before it has noticed would
    // test a change sent into a dying connection, not one refused because the link is down.
    ASSERT_TRUE(QTest::qWaitFor([this] { return link_->State() != frmSocket::sckConnected; }, 10000));
    Fill(QStringLiteral("oper1234"), QStringLiteral("abc"), QStringLiteral("abc"));
    PressOK();
    const QString text =
        QStringLiteral("The call-center server could not be reached: the password was not changed. "
                       "Check the connection and try again.");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{text});
    // The log must carry the same sentence the operator saw, behind the name of the action.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("ChangePassword : ") + text));
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_P(ChangePasswordDialog, CancelCloses)
{
    QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Change Log-in Password"));
}

// The dialog object lives on when its window closes, so typed passwords would still be there at
// the next show unless closing empties the boxes. Cancel, close() and Escape are tried in turn,
// then a successful change.
TEST_P(ChangePasswordDialog, NoTypedPasswordOutlivesTheDialogClosing)
{
    const auto allEmpty = [this] {
        return Box("txtExistingPW")->text().isEmpty() && Box("txtNewPW")->text().isEmpty() &&
               Box("txtVerifyPW")->text().isEmpty();
    };
    const std::function<void()> closings[] = {
        [this] {
            QTest::mouseClick(dialog_->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        },
        [this] { dialog_->close(); },
        [this] { QTest::keyClick(dialog_.get(), Qt::Key_Escape); },
    };
    for (const auto& closeIt : closings) {
        // Brings the window back for this round; a hidden window would not take the typing as an
        // operator's does.
        dialog_->show();
        Fill(QStringLiteral("oper1234"), QStringLiteral("n3w"), QStringLiteral("n3w"));
        closeIt();
        EXPECT_FALSE(dialog_->isVisible());
        dialog_->show();
        EXPECT_TRUE(allEmpty());
    }
    // After a change, too.
    Fill(QStringLiteral("oper1234"), QStringLiteral("n3w"), QStringLiteral("n3w"));
    PressOK();
    EXPECT_EQ(Password(), QStringLiteral("n3w"));
    EXPECT_FALSE(dialog_->isVisible());
    dialog_->show();
    EXPECT_TRUE(allEmpty());
}

// Every hostile text pasted as the new password: stored exactly as the box holds it (the new
// password boxes take at most 20 characters, as the login box does) and logging in with it, or
// refused with a message naming the box when no frame can carry it; nothing of it in a log, no
// frame sent for a refused one, no other user's row changed.
TEST_P(ChangePasswordDialog, HostileNewPasswordsAreStoredAsTypedOrRefusedByName)
{
    // Both limits must equal the 20 used below to work out the stored text; otherwise the expected
    // password and the box's content would drift apart.
    EXPECT_EQ(TextBoxes::WholeCharacterLimit(Box("txtNewPW")), 20);
    EXPECT_EQ(TextBoxes::WholeCharacterLimit(Box("txtVerifyPW")), 20);
    int frames = 0;
    // Counts the frames the server handled. Comparing the count before and after a press shows
    // whether a refused password was sent after all.
    QObject::connect(server_.get(), &CallCenterServer::frameHandled, [&frames] { ++frames; });
    const QString others =
        QStringLiteral("select sUserID, sUserPassword from tbSecurityUser where sUserID <> "
                       "'operator' order by sUserID");
    const QStringList othersBefore = Rows(others);
    // Guards the comparison at the end: with no other users, an unchanged list would prove
    // nothing.
    ASSERT_FALSE(othersBefore.isEmpty());
    // The password now in the database. Each accepted text becomes the existing password of the
    // next round, so hostile texts are tried in that box too.
    QString current = QStringLiteral("oper1234");
    QStringList secrets;
    for (const QString& text : HostileTexts()) {
        // What the box keeps of the pasted text: of 25 plain letters, the first 20. The checks
        // below use this form, not the full text.
        const QString stored = TextBoxes::KeepWholeCharacters(QString(), text, 20);
        SCOPED_TRACE(Shown(stored));
        dialog_->show();
        Paste(current, text);
        const int framesBefore = frames;
        PressOK();
        // Predicts the outcome with the message check itself: an empty answer means a frame can
        // carry both texts. A refusal has to name the new password, because the existing one was
        // accepted in an earlier round or is the plain starting value.
        const QString refusal = MsgFrame::Unsendable(
            {{QStringLiteral("Existing Password"), current}, {QStringLiteral("New Password"), stored}});
        if (!refusal.isEmpty()) {
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{refusal});
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("New Password holds ")));
            EXPECT_TRUE(dialog_->isVisible());
            EXPECT_EQ(Password(), current);
            // Lets events run for a moment, so a frame sent by mistake would be counted before the
            // comparison.
            QTest::qWait(20);
            EXPECT_EQ(frames, framesBefore);
            continue;
        }
        EXPECT_EQ(
            MsgBoxSeam::ShownTexts(),
            QStringList{QStringLiteral("Password changed.  Please use the New Password for next Login.")});
        EXPECT_EQ(Password(), stored);
        EXPECT_TRUE(link_->SendLoginCmd(QStringLiteral("operator"), stored));
        // Texts of one or two characters could turn up in a log by chance, so only longer ones are
        // searched for.
        if (stored.size() >= 3)
            secrets << stored;
        // Reached only after a successful change; a refused round leaves the loop body earlier and
        // keeps the old value.
        current = stored;
    }
    // A quote that broke out of the update's SQL text could hit other rows; they must read exactly
    // as before the loop.
    EXPECT_EQ(Rows(others), othersBefore);
    for (const QString& secret : secrets) {
        EXPECT_FALSE(TodaysLog().contains(secret)) << Shown(secret);
        EXPECT_FALSE(SocketLog().contains(secret)) << Shown(secret);
    }
}

// The server stopped in the middle of the change (before its update ran, or after it ran
// without answering): the dialog never blocks, says the outcome is not known, and the OK after
// the restart looks whether the new password is in place before sending anything again; the
// update runs exactly once.
TEST_P(ChangePasswordDialog, AChangeWhoseAnswerIsLostIsLookedForBeforeItIsSentAgain)
{
    for (const auto fault :
         {CallCenterServer::Fault::StopBeforeRunning, CallCenterServer::Fault::StopAfterRunning}) {
        SCOPED_TRACE(fault == CallCenterServer::Fault::StopBeforeRunning ? "before running"
                                                                         : "after running");
        int updates = 0;
        bool armed = true;
        // Lets other statements pass, strikes at the first update and lets later ones run. The
        // struck update counts only if it ran: stopping before it gives 0 plus 1 for the resend,
        // stopping after it gives 1 plus 0, so both rounds must end at 1.
        server_->SetFaultHook([&](const QString&, const QStringList& statements) {
            const bool update = statements.join(QLatin1Char(' '))
                                    .contains(QStringLiteral("update tbSecurityUser"), Qt::CaseInsensitive);
            if (!update)
                return CallCenterServer::Fault::None;
            if (armed) {
                armed = false;
                if (fault == CallCenterServer::Fault::StopAfterRunning)
                    ++updates;
                return fault;
            }
            ++updates;
            return CallCenterServer::Fault::None;
        });
        // The rounds need different new passwords: the second starts with "first 1" stored, and a
        // repeated text would be found in place before anything was sent.
        const QString fresh = fault == CallCenterServer::Fault::StopBeforeRunning
                                  ? QStringLiteral("first 1")
                                  : QStringLiteral("second 2");
        const QString existing = Password();
        // Keeps the wait for the lost answer short.
        link_->ReplyTimeoutSec = 2;
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(20);
        dialog_->show();
        Fill(existing, fresh, fresh);
        QElapsedTimer waited;
        waited.start();
        PressOK();
        const qint64 ms = waited.elapsed();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmChangePassword::OutcomeUnknownText()});
        // The window's events ran during the wait (a wait too short for the 20 ms timer proves nothing).
        if (ms >= 100)
            EXPECT_GT(ticks, 0) << "the events stopped while the window waited " << ms << " ms";
        EXPECT_TRUE(dialog_->isVisible());
        EXPECT_FALSE(server_->IsListening());
        // The database already knows what the dialog cannot: the new password is there if the
        // update ran before the stop, the old one if not.
        EXPECT_EQ(Password(), fault == CallCenterServer::Fault::StopAfterRunning ? fresh : existing);

        // Pressed again while the server is still stopped: still not known, nothing sent.
        PressOK();
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{frmChangePassword::OutcomeUnknownText()});

        RestartServer();
        // Short intervals bring the link back quickly after the restart; the timer is stopped
        // again once connected, so no reconnect tick falls into the next press.
        link_->ReconnectDelayMs = 50;
        link_->Timer1()->setInterval(50);
        link_->Timer1()->start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return link_->State() == frmSocket::sckConnected; }, 5000));
        link_->Timer1()->stop();
        // The same message hides two ways: if the update had been lost, it is sent now; if it had
        // run, the dialog finds the new password in place and sends no second update.
        PressOK();
        EXPECT_EQ(
            MsgBoxSeam::ShownTexts(),
            QStringList{QStringLiteral("Password changed.  Please use the New Password for next Login.")});
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(Password(), fresh);
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(Globals::User.UserID, QStringLiteral("operator"));
        // The hook refers to variables of this round, so it must be gone before they are.
        server_->SetFaultHook({});
    }
}

// Runs each test above once per database road, with the road in the test's name.
INSTANTIATE_TEST_SUITE_P(Roads, ChangePasswordDialog, Roads::Both(), Roads::Name);

} // namespace e2e_changepassword
