// A job the server stored without answering within the wait, sent from either job-entry window
// with nothing but keys. The server stand-in stays up and holds the answer to the job's insert:
// it runs the insert at once, or the test runs it once the window has given up (the server ran
// it late), or never. The window looks in the database before it tells anything or lets itself
// go: a stored job is told as stored (never under a heading of failure, never with the error
// sign), its runner is paged (the new-job notice) and it is not held as unsent; Esc and Main >
// Exit ask about a job only when it is not stored, and then say so in so many words. On both
// database roads.
#include "jobentrylinkfixture.h"

#include "foundation/widgets/keyroads.h"
#include "mainwindow/frmmain.h"
#include "standins/sqlbatch.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <ostream>
#include <tuple>

namespace e2e_storedunanswered {

using namespace JobEntryTests;
using Fault = CallCenterServer::Fault;

// When the server runs the job's insert it holds the answer to.
enum class Run { AtOnce, Late, Never };
// How the window is let go after the send: not at all (the send itself finishes it), the
// window's Esc, or Main > Exit.
enum class Ending { Send, Esc, Exit };

struct Case {
    const char* name;
    Window window;
    Run run;
    Ending ending;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"TabbedStoredAtOnce", Window::Tabbed, Run::AtOnce, Ending::Send},
    {"SingleListStoredAtOnce", Window::SingleList, Run::AtOnce, Ending::Send},
    {"TabbedStoredLateEsc", Window::Tabbed, Run::Late, Ending::Esc},
    {"SingleListStoredLateEsc", Window::SingleList, Run::Late, Ending::Esc},
    {"TabbedStoredLateExit", Window::Tabbed, Run::Late, Ending::Exit},
    {"SingleListStoredLateExit", Window::SingleList, Run::Late, Ending::Exit},
    {"TabbedNeverStoredEsc", Window::Tabbed, Run::Never, Ending::Esc},
    {"SingleListNeverStoredExit", Window::SingleList, Run::Never, Ending::Exit},
};

class StoredUnanswered : public RoadCaseFixture<Case> {
protected:
    // The program's own keys (Esc closes a window through its Close), as the start-up installs them.
    KeyRoads::ProgramKeys keys_;
};

std::string ParamName(const ::testing::TestParamInfo<std::tuple<Roads::Road, Case>>& info)
{
    return Roads::NameWithCase(info);
}

INSTANTIATE_TEST_SUITE_P(Roads, StoredUnanswered, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kCases)),
                         ParamName);

TEST_P(StoredUnanswered, AStoredJobIsToldAsStoredAndPagedAndNeverAskedAboutAsNotSaved)
{
    const Case c = TheCase();
    frmMain main;
    int ended = 0;
    main.EndProgram = [&] { ++ended; };
    const qint64 lastJob = Count(QStringLiteral("select max(nJobID) from tbJobMaster"));
    const auto stored = [&] {
        return Rows(QStringLiteral("select nJobID from tbJobMaster where nJobID > %1").arg(lastJob));
    };

    Hands op = Open(c.window);
    QPointer<QWidget> window = op.w;
    op.Retype(op.Box("txtRoomNo"), QStringLiteral("1104"));
    ChooseCode(op, QStringLiteral("1001"));
    op.AddItem(QStringLiteral("1"), QString());
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);

    // The insert's answer is held past the window's wait.
    link_->ReplyTimeoutSec = 2;
    QStringList held;
    server_->SetFaultHook([&](const QString& header, const QStringList& statements) {
        if (header != QLatin1String("MSGQ") || !held.isEmpty() ||
            !statements.join(u' ').contains(QLatin1String("into tbJobMaster"), Qt::CaseInsensitive))
            return Fault::None;
        held = statements;
        return c.run == Run::AtOnce ? Fault::RunWithoutAnswer : Fault::DropRequest;
    });
    MsgBoxSeam::Clear();
    ASSERT_TRUE(Keyboard::Focus(op.Box("txtRoomNo")));
    Keyboard::Key(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(TestSupport::WaitFor([&] { return !MsgBoxSeam::ShownBoxes().isEmpty(); }));
    ASSERT_FALSE(held.isEmpty()) << "the insert was never sent";
    const auto atSend = MsgBoxSeam::ShownBoxes();
    ASSERT_EQ(atSend.size(), 1) << MsgBoxSeam::ShownTexts().join("\n---\n").toStdString();
    const QString toldAtSend = atSend.first().text;

    if (c.run == Run::AtOnce) {
        // Stored: told as stored, without the error sign; paged; nothing is held.
        const QStringList jobs = stored();
        ASSERT_EQ(jobs.size(), 1);
        EXPECT_EQ(toldAtSend,
                  QStringLiteral("The call-center server did not answer, but item 1 is stored as job %1; its "
                                 "runner was paged.")
                      .arg(jobs.first()));
        EXPECT_NE(atSend.first().kind, MsgBoxSeam::Kind::Error);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return NoticedJobs().contains(jobs.first()); }))
            << NoticedJobs().join(',').toStdString();
        EXPECT_TRUE(TestSupport::WaitFor([&] { return window.isNull() || !window->isVisible(); }));
        return;
    }

    // Not stored when the window looked: it says so, and keeps the item with its job number.
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(toldAtSend.contains(QStringLiteral("Not saved: item 1."))) << toldAtSend.toStdString();
    ASSERT_TRUE(window && window->isVisible());
    ASSERT_EQ(op.List("lstJobItems")->topLevelItemCount(), 1);

    if (c.run == Run::Late) {
        // The server ran the insert after all, later than the window looked.
        QString error;
        BatchExecutor late =
            StandinDb::OpenExecutor(road_ == Roads::Road::Odbc, Roads::RoadSource(road_, dbFile_), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(late(Batch(held)).ok);
        ASSERT_EQ(stored().size(), 1);
    }

    MsgBoxSeam::Clear();
    if (c.ending == Ending::Esc) {
        window->activateWindow();
        ASSERT_TRUE(Keyboard::Focus(op.Box("txtRoomNo")));
        Keyboard::Key(Qt::Key_Escape);
    } else {
        // The person goes to the main window and chooses Main > Exit with Alt+M then X: the menu
        // bar's keys are the main window's, and reach it only while it is shown and active.
        ASSERT_NO_FATAL_FAILURE(ShowMain(main));
        MsgBoxSeam::Clear();
        ASSERT_TRUE(Keyboard::Focus(main.grdJob));
        Keyboard::Key(Qt::Key_M, Qt::AltModifier);
        // The menu that opens takes the keys, as the window system gives them to it.
        ASSERT_TRUE(TestSupport::WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X);
    }
    const auto atClose = MsgBoxSeam::ShownBoxes();
    QStringList texts;
    for (const auto& b : atClose)
        texts << b.text;
    const QString all = texts.join(QStringLiteral("\n---\n"));

    if (c.run == Run::Late) {
        // Found stored: told so and paged; no question, the window goes (the program ends).
        const QString job = stored().first();
        ASSERT_EQ(atClose.size(), 1) << all.toStdString();
        EXPECT_EQ(atClose.first().text,
                  QStringLiteral("The call-center server did not answer, but item 1 is stored as job %1; its "
                                 "runner was paged.")
                      .arg(job));
        EXPECT_EQ(atClose.first().kind, MsgBoxSeam::Kind::Info);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return NoticedJobs().contains(job); }))
            << NoticedJobs().join(',').toStdString();
        EXPECT_TRUE(TestSupport::WaitFor([&] { return window.isNull() || !window->isVisible(); }));
        EXPECT_EQ(ended, c.ending == Ending::Exit ? 1 : 0);
        return;
    }

    // Never stored: the question says what became of it in so many words; Yes (the seam's answer)
    // lets the window go.
    ASSERT_EQ(atClose.size(), 1) << all.toStdString();
    EXPECT_EQ(atClose.first().kind, MsgBoxSeam::Kind::YesNo);
    const QString title = window ? window->windowTitle().trimmed() : QString();
    EXPECT_TRUE(atClose.first().text.startsWith(
        QStringLiteral("Item 1 of \"%1\" was sent as job ").arg(title)))
        << all.toStdString();
    EXPECT_TRUE(atClose.first().text.contains(QStringLiteral("but the server did not answer and it is not stored.")))
        << all.toStdString();
    EXPECT_FALSE(atClose.first().text.contains(QStringLiteral("has not been sent or saved"))) << all.toStdString();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(NoticedJobs().isEmpty());
}

} // namespace e2e_storedunanswered
