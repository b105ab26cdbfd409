// A job sent from one job-entry window while the window manager closes another that holds typed
// work, on both database roads: the other window asks "Close the window and discard it?", and
// while that question stands the save is answered and its new-job notice reaches the server (the
// runner is paged then, not once the question is answered); the answer is then done (No keeps the
// window with what was typed, Yes closes it).
#include "jobentrylinkfixture.h"
#include "windowmanager.h"

#include "foundation/stationworker.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

using namespace JobEntryTests;

namespace e2e_questionduringsave {

class QuestionDuringSave : public EntryLinkFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override { SetUpOnRoad(GetParam()); }
    // A window with a room, a code and one item, not sent.
    Hands Typed(Window kind, const QString& room)
    {
        Hands op = Open(kind);
        op.Retype(op.Box("txtRoomNo"), room);
        ChooseCode(op, QStringLiteral("1001"));
        op.AddItem(QStringLiteral("1"), QString());
        return op;
    }
};

INSTANTIATE_TEST_SUITE_P(Roads, QuestionDuringSave, Roads::Both(), Roads::Name);

TEST_P(QuestionDuringSave, AJobSavedWhileAnotherWindowsCloseQuestionStandsIsAnnouncedWhenAnswered)
{
    const struct {
        const char* name;
        QMessageBox::StandardButton answer;
        bool closes;
    } cases[] = {{"No", QMessageBox::No, false}, {"Yes", QMessageBox::Yes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hands sender = Typed(Window::Tabbed, QStringLiteral("1104"));
        Hands other = Typed(Window::SingleList, QStringLiteral("1105"));
        auto* sending = static_cast<JobEntryForm*>(sender.w);
        QPointer<QWidget> otherWindow(other.w);
        QPointer<QWidget> sendingWindow(sender.w);
        const qsizetype noticesBefore = NoticedJobs().size();
        const auto noticed = [&] { return NoticedJobs().size() > noticesBefore; };

        // The person's hand: the other window's title-bar close while the job is sent; the question
        // read and answered once the notice is in (or, when it never comes while the question
        // stands, long after); any other box answered with Enter.
        bool closeGiven = false;
        bool asked = false;
        bool answered = false;
        bool noticedWhileAsked = false;
        QElapsedTimer questionUp;
        QTimer hand;
        // The close is given as the server takes a request of the send, so that the send waits
        // for its answer.
        server_->SetFaultHook([&](const QString&, const QStringList&) {
            if (!closeGiven && sending->Sending()) {
                closeGiven = true;
                QTimer::singleShot(0, other.w, [&] { WindowManager::Close(otherWindow); });
            }
            return CallCenterServer::Fault::None;
        });
        QObject::connect(&hand, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (!box->text().contains(QStringLiteral("Close the window and discard it?"))) {
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            if (!std::exchange(asked, true))
                questionUp.start();
            if (answered || (!noticed() && !questionUp.hasExpired(15000)))
                return;
            answered = true;
            noticedWhileAsked = noticed();
            QTest::mouseClick(box->button(c.answer), Qt::LeftButton);
        });
        MsgBoxSeam::Enable(false);
        hand.start(0); // at every turn of the event loop
        ClickSend(sender);
        EXPECT_TRUE(TestSupport::WaitFor(
            [&] { return asked && !QApplication::activeModalWidget() && !Module_Common::HeldInput::Pending(); },
            30000));
        hand.stop();
        server_->SetFaultHook(nullptr);
        MsgBoxSeam::Enable(true);

        ASSERT_TRUE(closeGiven) << "the send never waited";
        ASSERT_TRUE(asked) << "the other window never asked";
        EXPECT_TRUE(noticedWhileAsked) << "the new-job notice waited for the other window's question";
        EXPECT_EQ(NoticedJobs().size() - noticesBefore, 1);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return sendingWindow.isNull() || !sendingWindow->isVisible(); }))
            << "the window that sent did not close";
        if (c.closes) {
            EXPECT_TRUE(TestSupport::WaitFor([&] { return otherWindow.isNull() || !otherWindow->isVisible(); }));
        } else {
            ASSERT_FALSE(otherWindow.isNull());
            EXPECT_TRUE(otherWindow->isVisible());
            EXPECT_EQ(other.Box("txtRoomNo")->text(), QStringLiteral("1105")) << "what was typed is kept";
        }
        delete sendingWindow.data();
        delete otherWindow.data();
    }
}

} // namespace e2e_questionduringsave
