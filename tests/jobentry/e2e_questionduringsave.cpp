// A job sent from one job-entry window while the window manager closes another that holds typed
// work, on both database roads: the other window asks "Close the window and discard it?", and
// while that question stands the save is answered and its new-job notice reaches the server (the
// runner is paged then, not once the question is answered); the answer is then done (No keeps the
// window with what was typed, Yes closes it). Likewise a question another window asks when its
// command is given while the job is sent (the lost item's claim, an assigned room's new attendant,
// clearing a property's assignments, another attendant's roster over one not saved): the notice
// goes out while it stands, and Yes then does the command. So do the pickers and dialogs another
// window's command opens, the main window's pop-ups and the follow-up window it opens, a date
// box's menu, a scroll bar's and a date box's calendar's month menu, and the duty-manager log's
// transfer of an attachment, which waits for the file service beside the send.
#include "jobentrylinkfixture.h"
#include "roaddb.h"
#include "servicedoor.h"
#include "windowmanager.h"

#include "foundation/globals.h"
#include "foundation/programfolder.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/frmsettings.h"
#include "housekeeping/frmlostandfound.h"
#include "housekeeping/frmroomassignment.h"
#include "housekeeping/housekeepingwindows.h"
#include "joblookup/frmreplymessage.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/listmodels.h"
#include "mainwindow/subsystemwindows.h"
#include "messaging/frmadhoc.h"
#include "messaging/frmchoosepicture.h"
#include "messaging/frmdm.h"
#include "messaging/messagingwindows.h"
#include "reports/frmprint.h"
#include "reports/frmreport.h"
#include "reports/frmreportmain.h"
#include "reports/reportviewer.h"
#include "reports/reportwindows.h"
#include "routingconfig/frmassignroom.h"
#include "standins/ftpserviceprocess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QScrollBar>
#include <QTest>
#include <QElapsedTimer>
#include <QFile>
#include <QToolBar>
#include <QToolButton>
#include <QMessageBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>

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
    // The person's hand while a job is sent: `give` is done as the server takes a request of the
    // send (so that the send waits for its answer); the question that says `question` is read and
    // answered with `answer` once the job's notice is in (or, when it never comes while the
    // question stands, long after); any other box is answered with Enter.
    struct Hand {
        bool given = false;
        bool asked = false;
        bool answered = false;
        bool noticedWhileAsked = false;
        QElapsedTimer questionUp;
        QTimer timer;
    };
    // A job typed in a tabbed window of its own, to be sent, and the new-job notices so far.
    struct ToSend {
        Hands hands;
        JobEntryForm* form;
        QPointer<QWidget> window;
        qsizetype noticesBefore;
    };
    ToSend TypedToSend()
    {
        Hands typed = Typed(Window::Tabbed, QStringLiteral("1104"));
        return {typed, static_cast<JobEntryForm*>(typed.w), typed.w, NoticedJobs().size()};
    }
    // As the server takes a request of the send (so that the send waits for its answer), `give`
    // is done once on `at`; *given says it was.
    void GiveDuringTheSend(const JobEntryForm* sending, QObject* at, std::function<void()> give, bool* given)
    {
        server_->SetFaultHook([sending, at, give = std::move(give), given](const QString&, const QStringList&) {
            if (!*given && sending->Sending()) {
                *given = true;
                QTimer::singleShot(0, at, give);
            }
            return CallCenterServer::Fault::None;
        });
    }
    void HandDuringTheSend(Hand& h, const JobEntryForm* sending, QObject* at, std::function<void()> give,
                           const QString& question, QMessageBox::StandardButton answer)
    {
        HandDuringTheSend(h, sending, at, std::move(give), QuestionSaying(question), Answering(answer));
    }
    // The box whose question says the text; the box's button clicked.
    static std::function<bool(QWidget*)> QuestionSaying(const QString& question)
    {
        return [question](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            return box && box->text().contains(question);
        };
    }
    static std::function<void(QWidget*)> Answering(QMessageBox::StandardButton answer)
    {
        return [answer](QWidget* w) { QTest::mouseClick(static_cast<QMessageBox*>(w)->button(answer), Qt::LeftButton); };
    }
    // The same with the window the command opens (a question, a picker) told by `asks` and used
    // by `use`.
    void HandDuringTheSend(Hand& h, const JobEntryForm* sending, QObject* at, std::function<void()> give,
                           std::function<bool(QWidget*)> asks, std::function<void(QWidget*)> use)
    {
        const qsizetype noticesBefore = NoticedJobs().size();
        const auto noticed = [this, noticesBefore] { return NoticedJobs().size() > noticesBefore; };
        GiveDuringTheSend(sending, at, std::move(give), &h.given);
        QObject::connect(&h.timer, &QTimer::timeout, [&h, noticed, asks, use] {
            // (A menu a box opens stands over any window.)
            QWidget* standing = QApplication::activePopupWidget();
            if (!standing)
                standing = QApplication::activeModalWidget();
            if (!standing || !standing->isVisible())
                return;
            if (!asks(standing)) {
                if (qobject_cast<QMessageBox*>(standing))
                    QTest::keyClick(standing, Qt::Key_Return);
                return;
            }
            if (!std::exchange(h.asked, true))
                h.questionUp.start();
            if (h.answered || (!noticed() && !h.questionUp.hasExpired(15000)))
                return;
            h.answered = true;
            h.noticedWhileAsked = noticed();
            use(standing);
        });
        MsgBoxSeam::Enable(false);
        h.timer.start(0); // at every turn of the event loop
    }
    // One case of another window's command given while a job is sent: the other window opened
    // (`open`), a job typed and sent in a window of its own, `give` done on the other window as
    // the send waits; the window the command opens (`asks` tells it) is used (`use`) once the
    // job's notice is in; then `done` tells what that did on the other window.
    void CommandDuringTheSend(const std::function<QWidget*()>& open, const std::function<void(QWidget*)>& give,
                              std::function<bool(QWidget*)> asks, std::function<void(QWidget*)> use,
                              const std::function<bool(QWidget*)>& done)
    {
        QPointer<QWidget> other(open());
        ASSERT_FALSE(other.isNull());
        Hands sender = Typed(Window::Tabbed, QStringLiteral("1104"));
        auto* sending = static_cast<JobEntryForm*>(sender.w);
        QPointer<QWidget> sendingWindow(sender.w);
        const qsizetype noticesBefore = NoticedJobs().size();
        Hand h;
        HandDuringTheSend(h, sending, other, [&] { give(other); }, std::move(asks), std::move(use));
        ClickSend(sender);
        EXPECT_TRUE(TestSupport::WaitFor(
            [&] {
                return h.answered && !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
                       !Module_Common::HeldInput::Pending() && other && done(other);
            },
            30000));
        HandOff(h, noticesBefore, sendingWindow);
        EXPECT_TRUE(other && done(other)) << "what the other window was asked for was not done";
        delete sendingWindow.data();
        delete other.data();
    }
    // The hand taken off, and what it saw: the question asked during the send, the job's one
    // notice out while it stood, the window that sent closed.
    void HandOff(Hand& h, qsizetype noticesBefore, const QPointer<QWidget>& sendingWindow)
    {
        h.timer.stop();
        server_->SetFaultHook(nullptr);
        MsgBoxSeam::Enable(true);
        EXPECT_TRUE(h.given) << "the send never waited";
        EXPECT_TRUE(h.asked) << "the other window never asked";
        EXPECT_TRUE(h.noticedWhileAsked) << "the new-job notice waited for the other window's question";
        EXPECT_EQ(NoticedJobs().size() - noticesBefore, 1);
        EXPECT_TRUE(TestSupport::WaitFor([&] { return sendingWindow.isNull() || !sendingWindow->isVisible(); }))
            << "the window that sent did not close";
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
        // The other window's title-bar close while the job is sent.
        Hand h;
        HandDuringTheSend(
            h, sending, other.w, [&] { WindowManager::Close(otherWindow); },
            QStringLiteral("Close the window and discard it?"), c.answer);
        ClickSend(sender);
        EXPECT_TRUE(TestSupport::WaitFor(
            [&] { return h.asked && !QApplication::activeModalWidget() && !Module_Common::HeldInput::Pending(); },
            30000));
        HandOff(h, noticesBefore, sendingWindow);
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

// The row of a window's list whose column shows the text, clicked as the person clicks it.
QTreeWidgetItem* ListedRow(QWidget* window, const char* list, int column, const QString& text)
{
    auto* l = window->findChild<QTreeWidget*>(QLatin1String(list));
    for (int i = 0; l && i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(column).trimmed() == text)
            return l->topLevelItem(i);
    return nullptr;
}

void ClickListedRow(QWidget* window, const char* list, int column, const QString& text, bool twice = false)
{
    QTreeWidgetItem* row = ListedRow(window, list, column, text);
    ASSERT_NE(row, nullptr) << text.toStdString();
    QTreeWidget* l = row->treeWidget();
    const QModelIndex cell = l->model()->index(l->indexOfTopLevelItem(row), column);
    l->scrollTo(cell);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(cell).center());
    if (twice)
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(cell).center());
}

void DoubleClickListedRow(QWidget* window, const char* list, int column, const QString& text)
{
    ClickListedRow(window, list, column, text, true);
}

// The room assignment window on its tab of assignments.
frmAssignRoom* OpenAssignments()
{
    auto* w = new frmAssignRoom();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    return w;
}

TEST_P(QuestionDuringSave, AJobSavedWhileAnotherWindowsCommandAsksIsAnnouncedBeforeTheAnswerWhichIsThenDone)
{
    enum { LostId = 1, AssignedRoom = 2, RosterRoom = 1 };
    const Roads::RoadDb db(GetParam(), dbFile_);
    const auto click = [](const char* button) {
        return [button](QWidget* w) {
            QTest::mouseClick(w->findChild<QAbstractButton*>(QLatin1String(button)), Qt::LeftButton);
        };
    };
    const auto reads = [&db](const char* statement, const char* value) {
        return [&db, statement, value](QWidget*) { return db.Value(QLatin1String(statement)) == QLatin1String(value); };
    };
    const QString chloe = QStringLiteral("Chloe Lim || 3103");
    const QString rosterForm = Globals::Workstation.LoadRoomAssignment;
    const struct {
        const char* name;
        // Opens the other window, ready for its command; returns it.
        std::function<QWidget*()> open;
        // The command, given to that window.
        std::function<void(QWidget*)> give;
        const char* question;
        // What Yes did, seen.
        std::function<bool(QWidget*)> done;
    } cases[] = {
        {"the lost item's claim",
         [] {
             HousekeepingWindows::OpenLostAndFound();
             QWidget* w = HousekeepingWindows::LostAndFound();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
             ClickListedRow(w, "lstJobs", LostId, QStringLiteral("905"));
             return w;
         },
         click("Command2"), "Mark As Claimed for id: 905", reads("select status from tbLostAndFound where LostID = 905", "0")},
        {"an assigned room's new attendant",
         [] {
             frmAssignRoom* w = OpenAssignments();
             auto* to = w->findChild<QComboBox*>(QStringLiteral("cboAssignTo"));
             const int chloe = to->findText(QStringLiteral("Chloe Lim"));
             to->setCurrentIndex(chloe);
             emit to->activated(chloe);
             ListedRow(w, "lstAssignRoom", AssignedRoom, QStringLiteral("1101"))->setCheckState(0, Qt::Checked);
             return static_cast<QWidget*>(w);
         },
         click("cmdAssignRoom"), "Room 1101 already Assigned to -Aisha Rahman",
         reads("select AssignTo from tbAssignRoom where Room = '1101'", "Chloe Lim")},
        {"clearing the property's assignments",
         [] { return static_cast<QWidget*>(OpenAssignments()); },
         click("cmdUnAssignALL"), "You are going to clear the 3 room assignments of Harbour Tower",
         reads("select count(*) from tbAssignRoom where Property = 'Harbour Tower'", "0")},
        {"another attendant's roster over one not saved",
         [&] {
             Globals::Workstation.LoadRoomAssignment = QStringLiteral("0");
             HousekeepingWindows::OpenRoomAssignment();
             QWidget* w = HousekeepingWindows::RoomAssignment();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
             auto* to = w->findChild<QComboBox*>(QStringLiteral("cboAssignTo"));
             to->setCurrentIndex(to->findText(chloe));
             emit to->activated(to->currentIndex());
             ListedRow(w, "lstRoom", RosterRoom, QStringLiteral("1206"))->setCheckState(0, Qt::Checked);
             QTest::mouseClick(w->findChild<QAbstractButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
             EXPECT_NE(ListedRow(w, "lstRoomSelected", RosterRoom, QStringLiteral("1206")), nullptr);
             return w;
         },
         [&](QWidget* w) {
             auto* to = w->findChild<QComboBox*>(QStringLiteral("cboAssignTo"));
             for (int i = 0; i < to->count(); ++i)
                 if (!to->itemText(i).trimmed().isEmpty() && to->itemText(i) != chloe) {
                     to->setCurrentIndex(i);
                     emit to->activated(i);
                     return;
                 }
         },
         "has changes that were not saved",
         [&](QWidget* w) {
             return w->findChild<QComboBox*>(QStringLiteral("cboAssignTo"))->currentText() != chloe &&
                    !ListedRow(w, "lstRoomSelected", RosterRoom, QStringLiteral("1206"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other window's command clicked while the job is sent; its question answered Yes.
        CommandDuringTheSend(c.open, c.give, QuestionSaying(QLatin1String(c.question)), Answering(QMessageBox::Yes),
                             c.done);
    }
    Globals::Workstation.LoadRoomAssignment = rosterForm;
}

} // namespace e2e_questionduringsave

namespace e2e_questionduringsave {

TEST_P(QuestionDuringSave, AJobSavedWhileAnotherWindowsPickerStandsIsAnnouncedBeforeThePickWhichIsThenDone)
{
    const auto adhoc = [] {
        MessagingWindows::OpenAdhoc();
        QWidget* w = MessagingWindows::Adhoc();
        EXPECT_TRUE(w && QTest::qWaitForWindowExposed(w));
        return w;
    };
    const struct {
        const char* name;
        // Opens the other window, ready for its command; returns it.
        std::function<QWidget*()> open;
        const char* button;
        // The picker the command opens, the column and text of the row double-clicked in it.
        const char* picker;
        int column;
        const char* row;
        // What the pick did on the other window.
        std::function<bool(QWidget*)> done;
    } cases[] = {
        {"a job-entry window's job-code picker",
         [this] {
             Hands other = Open(Window::Tabbed);
             other.Retype(other.Box("txtRoomNo"), QStringLiteral("1104"));
             return other.w;
         },
         "Command1", "frmJobTemplate", 4, "1009",
         [](QWidget* w) {
             Hands other{w};
             return ChoiceOf(other).code == QLatin1String("1009") &&
                    other.Control<QPlainTextEdit>("txtItemSelected")->toPlainText() == QLatin1String("Baby Cot") &&
                    w->focusWidget() == other.Box("txtQuantity");
         }},
        {"the ad-hoc window's speed-dial code picker", adhoc, "Command2", "frmCodeTemplate", 2, "102",
         [](QWidget* w) { return Hands{w}.Box("txtEmergency")->text() == QLatin1String("102"); }},
        {"the ad-hoc window's job-code picker", adhoc, "cmdTemplate", "frmJobTemplate", 4, "5001",
         [](QWidget* w) {
             return w->findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->toPlainText().contains(
                 QLatin1String("Taxi Booking"));
         }},
        {"the report menu's job-code picker",
         [] {
             QWidget* w = Reports::OpenReportMenu();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
             auto* byService = w->findChild<QRadioButton*>(QStringLiteral("Option1_20"));
             QTest::mouseClick(byService, Qt::LeftButton, {}, QPoint(8, byService->height() / 2));
             EXPECT_TRUE(byService->isChecked());
             return w;
         },
         "cmdFind", "frmJobTemplateReport", 4, "1001",
         [](QWidget* w) { return Hands{w}.Box("txtService")->text() == QLatin1String("1001"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other window's command clicked while the job is sent; the row double-clicked in the
        // picker it opens.
        CommandDuringTheSend(
            c.open,
            [&c](QWidget* other) {
                QTest::mouseClick(other->findChild<QAbstractButton*>(QLatin1String(c.button)), Qt::LeftButton);
            },
            [&c](QWidget* w) { return QLatin1String(w->metaObject()->className()) == QLatin1String(c.picker); },
            [&c](QWidget* w) {
                Hands{w}.DoubleClickRow(w->findChild<QTreeWidget*>(QStringLiteral("lstJob")), c.column,
                                        QLatin1String(c.row));
            },
            c.done);
    }
}

} // namespace e2e_questionduringsave

namespace e2e_questionduringsave {

// The main window's pop-up menu, opened by the Menu key on its focused job list while another
// window's job is sent, stands without a loop of its own: the job's notice goes out while it
// stands, and the letter then chosen opens its window on the job the pop-up was opened on.
TEST_P(QuestionDuringSave, AJobSavedWhileTheMainWindowsPopUpStandsIsAnnouncedBeforeTheLetterWhichIsThenDone)
{
    // The job list with every job of the demo hotel.
    const auto user = Globals::User;
    const auto station = Globals::Workstation;
    Globals::User.UseSystemDate = false;
    Globals::User.StartDate = QDate(2000, 1, 1);
    Globals::User.EndDate = Clock::Today();
    Globals::Workstation.ShowAllPending = 1;
    Globals::Workstation.ShowOnlyActiveJob = -1;
    frmMain main;
    main.EndProgram = [] {};
    ASSERT_NO_FATAL_FAILURE(ShowMain(main));
    ListGrid* jobs = main.grdJob;
    ASSERT_GE(jobs->rowCount(), 2);
    // (What the entries open, by the job they were given.)
    QStringList opened;
    const auto keepAssign = GridCommands::OpenAssign;
    const auto keepCourtesy = GridCommands::OpenCourtesy;
    GridCommands::OpenAssign = [&opened](const QString& job) { opened << QStringLiteral("assign ") + job; };
    GridCommands::OpenCourtesy = [&opened](const QString& job) { opened << QStringLiteral("courtesy ") + job; };
    const struct {
        const char* name;
        Qt::Key letter;
        const char* opens;
    } cases[] = {{"Assign Job", Qt::Key_A, "assign "}, {"CourtesyCall", Qt::Key_C, "courtesy "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        ASSERT_TRUE(Keyboard::Focus(jobs));
        Keyboard::Key(Qt::Key_Home, Qt::ControlModifier);
        Keyboard::Key(Qt::Key_Down);
        ASSERT_EQ(jobs->SelectedRow(), 1);
        const QString job = main.SelectedJobID;
        ASSERT_FALSE(job.isEmpty());
        Hands sender = Typed(Window::Tabbed, QStringLiteral("1104"));
        auto* sending = static_cast<JobEntryForm*>(sender.w);
        QPointer<QWidget> sendingWindow(sender.w);
        const qsizetype noticesBefore = NoticedJobs().size();
        const auto noticed = [&] { return NoticedJobs().size() > noticesBefore; };
        // The person's hand: as the send waits for the server, the main window chosen and the Menu
        // key given on its job list; the letter typed into the pop-up once the job's notice is in
        // (or, when it never comes while the pop-up stands, long after).
        bool given = false;
        bool popped = false;
        bool lettered = false;
        bool noticedWhilePopped = false;
        QElapsedTimer popupUp;
        GiveDuringTheSend(
            sending, &main,
            [&] {
                if (Keyboard::Focus(jobs))
                    Keyboard::Key(Qt::Key_Menu);
            },
            &given);
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            if (lettered || !popup || popup != main.mnuCourtesy || !popup->isVisible())
                return;
            if (!std::exchange(popped, true))
                popupUp.start();
            if (!noticed() && !popupUp.hasExpired(15000))
                return;
            lettered = true;
            noticedWhilePopped = noticed();
            QTest::keyClick(popup, c.letter);
        });
        hand.start(0); // at every turn of the event loop
        ClickSend(sender);
        EXPECT_TRUE(TestSupport::WaitFor(
            [&] {
                return lettered && !QApplication::activePopupWidget() && !Module_Common::HeldInput::Pending() &&
                       !opened.isEmpty();
            },
            30000));
        hand.stop();
        server_->SetFaultHook(nullptr);
        EXPECT_TRUE(given) << "the send never waited";
        EXPECT_TRUE(popped) << "the main window's pop-up never opened";
        EXPECT_TRUE(noticedWhilePopped) << "the new-job notice waited for the main window's pop-up";
        EXPECT_EQ(NoticedJobs().size() - noticesBefore, 1);
        EXPECT_EQ(opened, QStringList{QLatin1String(c.opens) + job}) << "the letter did not act on the job";
        EXPECT_TRUE(TestSupport::WaitFor([&] { return sendingWindow.isNull() || !sendingWindow->isVisible(); }))
            << "the window that sent did not close";
        delete sendingWindow.data();
    }
    GridCommands::OpenAssign = keepAssign;
    GridCommands::OpenCourtesy = keepCourtesy;
    Globals::User = user;
    Globals::Workstation = station;
}

// The window the person is at, as its keys reach it.
QWidget* Focused(QWidget* window) { return window->focusWidget() ? window->focusWidget() : window; }

// A file box used as a person uses it: the file's name typed over what its name box shows, Enter.
void TypeFileName(QWidget* box, const QString& path)
{
    QWidget* at = Focused(box);
    QTest::keyClick(at, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(at, path);
    QTest::keyClick(Focused(box), Qt::Key_Return);
}

// The viewer's tool bar button of an action, clicked.
void ClickViewerButton(QWidget* window, const char* action)
{
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbrViewer"));
    QWidget* button = bar ? bar->widgetForAction(bar->findChild<QAction*>(QLatin1String(action))) : nullptr;
    ASSERT_NE(button, nullptr) << action;
    QTest::mouseClick(button, Qt::LeftButton);
}

bool ViewerUp()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmReport*>(w) && w->isVisible())
            return true;
    return false;
}

TEST_P(QuestionDuringSave, AJobSavedWhileAnotherWindowsDialogStandsIsAnnouncedBeforeItIsUsedWhichIsThenDone)
{
    QString err;
    ASSERT_TRUE(Reports::InstallReportFiles(Module_Main::ProgramFolder(), err)) << err.toStdString();
    const QString pdf = Module_Main::ProgramFolder() + QStringLiteral("/exported.pdf");
    const QString sound = Module_Main::ProgramFolder() + QStringLiteral("/ding.wav");
    {
        QFile wav(sound);
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        wav.write("RIFF");
    }
    const auto printOut = [] {
        Reports::PrintRequest p;
        p.PrintReportName = QStringLiteral("PrintJob");
        p.PrintJobID = QStringLiteral("10001");
        frmPrint* w = Reports::ShowPrintOut(p);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(TestSupport::WaitFor([w] { return !w->Loading(); }, 60000));
        EXPECT_TRUE(w->Viewer()->HasReport());
        return static_cast<QWidget*>(w);
    };
    const auto isA = [](const char* kind) {
        return [kind](QWidget* w) { return w->inherits(kind); };
    };
    const auto click = [](const char* button) {
        return [button](QWidget* w) {
            QTest::mouseClick(w->findChild<QAbstractButton*>(QLatin1String(button)), Qt::LeftButton);
        };
    };
    const auto escape = [](QWidget* w) { QTest::keyClick(Focused(w), Qt::Key_Escape); };
    // Assign Room's date, and the day it showed before its menu's Step down.
    const auto dateBox = [](QWidget* w) { return w->findChild<QDateEdit*>(QStringLiteral("DTPicker1")); };
    QDate dayShown;
    // Assign Room's list of rooms, its scroll bar across.
    const auto roomsAcross = [](QWidget* w) {
        return w->findChild<QTreeWidget*>(QStringLiteral("lstAssignRoom"))->horizontalScrollBar();
    };
    const struct {
        const char* name;
        // Opens the other window, ready for its command; returns it.
        std::function<QWidget*()> open;
        // The command, given to that window.
        std::function<void(QWidget*)> give;
        // The kind of window the command opens.
        const char* opens;
        // What the person does in it, and what that did on the other window.
        std::function<void(QWidget*)> use;
        std::function<bool(QWidget*)> done;
    } cases[] = {
        {"the report menu's Preview",
         [] {
             QWidget* w = Reports::OpenReportMenu();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
             return w;
         },
         click("cmdPreview"), "frmReport", escape, [](QWidget* w) { return w->isVisible() && !ViewerUp(); }},
        {"the print-out viewer's Export", printOut, [](QWidget* w) { ClickViewerButton(w, "actExportPdf"); },
         "QFileDialog", [&](QWidget* box) { TypeFileName(box, pdf); },
         [&](QWidget*) {
             QFile out(pdf);
             return out.open(QIODevice::ReadOnly) && out.read(4) == "%PDF";
         }},
        {"the print-out viewer's Print", printOut, [](QWidget* w) { ClickViewerButton(w, "actPrint"); },
         "QPrintDialog", escape, [](QWidget* w) { return w->isVisible() && QApplication::activeModalWidget() == nullptr; }},
        {"the settings' sound-file chooser",
         [] {
             auto* w = new frmSettings();
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
             return static_cast<QWidget*>(w);
         },
         click("Command1"), "QFileDialog", [&](QWidget* box) { TypeFileName(box, sound); },
         [&](QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtNewJobAlert"))->text() == sound; }},
        {"a date box's menu (the Menu key), then its Step down by its key",
         [&] {
             QWidget* w = OpenAssignments();
             dayShown = dateBox(w)->date();
             return w;
         },
         [&](QWidget* w) {
             // The Menu key on the focused box: the window system gives it as the focused
             // widget's context menu event.
             if (!Keyboard::Focus(dateBox(w)))
                 return;
             QWidget* box = QApplication::focusWidget();
             QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, box->rect().center(),
                                       box->mapToGlobal(box->rect().center()));
             QCoreApplication::sendEvent(box, &menuKey);
         },
         "QMenu", [](QWidget* menu) { QTest::keyClick(menu, Qt::Key_D); },
         [&](QWidget* w) { return dateBox(w)->date() < dayShown; }},
        {"a list's scroll bar's menu (the right button), then its Right edge by the keys",
         [&] {
             // Made narrow, as a person makes it.
             QWidget* w = OpenAssignments();
             w->resize(w->minimumSizeHint().width(), w->height());
             EXPECT_TRUE(TestSupport::WaitFor([&] { return roomsAcross(w)->isVisible(); }))
                 << "the list of rooms does not scroll across";
             roomsAcross(w)->setValue(0);
             return w;
         },
         [&](QWidget* w) {
             QScrollBar* bar = roomsAcross(w);
             const QPoint at = bar->rect().center();
             QContextMenuEvent rightButton(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
             QCoreApplication::sendEvent(bar, &rightButton);
         },
         "QMenu",
         [](QWidget* menu) {
             // Scroll here, Left edge, Right edge.
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(menu, Qt::Key_Down);
             QTest::keyClick(menu, Qt::Key_Return);
         },
         [&](QWidget* w) { return roomsAcross(w)->value() == roomsAcross(w)->maximum(); }},
        {"a date box's calendar's month menu (its button pressed), then July by the keys",
         [&] {
             QWidget* w = OpenAssignments();
             dateBox(w)->setDate(QDate(2025, 3, 14));
             return w;
         },
         [&](QWidget* w) {
             // The calendar dropped down by a click on the box's arrow, its month button pressed.
             QDateEdit* box = dateBox(w);
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 5, box->height() / 2));
             QCalendarWidget* calendar = dateBox(w)->calendarWidget();
             if (!TestSupport::WaitFor([&] { return calendar->isVisible(); }))
                 return;
             QTest::mousePress(calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton")),
                               Qt::LeftButton);
         },
         "QMenu",
         [](QWidget* menu) {
             for (int i = 0; i < 7; ++i)
                 QTest::keyClick(menu, Qt::Key_Down);
             QTest::keyClick(menu, Qt::Key_Return);
             // The calendar then closed by Esc.
             if (QWidget* calendar = QApplication::activePopupWidget())
                 QTest::keyClick(Focused(calendar), Qt::Key_Escape);
         },
         [&](QWidget* w) { return dateBox(w)->calendarWidget()->monthShown() == 7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The other window's command clicked while the job is sent; the window it opens used once
        // the job's notice is in.
        CommandDuringTheSend(c.open, c.give, isA(c.opens), c.use, c.done);
    }
}

} // namespace e2e_questionduringsave

namespace e2e_questionduringsave {

// The follow-up window the main window opens on its chosen job (the toolbar's Reply, the job
// pop-up's Reply Job) while another window's job is sent stands without a loop of its own: the
// job's notice goes out while it stands, and the follow-up typed in it then is sent and stored.
TEST_P(QuestionDuringSave, AJobSavedWhileAFollowUpTheMainWindowOpenedStandsIsAnnouncedBeforeItIsSentWhichIsThenDone)
{
    const Roads::RoadDb db(GetParam(), dbFile_);
    // The job list with every job of the demo hotel, the follow-up offered, the program's own
    // window for it.
    const auto user = Globals::User;
    const auto station = Globals::Workstation;
    const auto keepReply = GridCommands::OpenFollowUp;
    const auto keepView = GridCommands::OpenJobView;
    const auto keepCourtesy = GridCommands::OpenCourtesy;
    const auto keepAssign = GridCommands::OpenAssign;
    const QPointer<QWidget> keepLink = Globals::SocketForm;
    Globals::User.UseSystemDate = false;
    Globals::User.StartDate = QDate(2000, 1, 1);
    Globals::User.EndDate = Clock::Today();
    Globals::User.ReplyAllowed = true;
    Globals::Workstation.ShowAllPending = 1;
    Globals::Workstation.ShowOnlyActiveJob = -1;
    Globals::SocketForm = link_.get();
    SubsystemWindows::ConnectGridCommands();
    QString job;
    int followUpsBefore = 0;
    const auto followUps = [&] {
        return db.Value(QStringLiteral("select count(*) from tbJobFollowUp where nJobID = ") + job).toInt();
    };
    // The main window on show, an open job of its list chosen by the keyboard (the jobs sent
    // meanwhile come first).
    job = QStringLiteral("10001");
    const auto openMain = [&]() -> QWidget* {
        auto* main = new frmMain();
        main->EndProgram = [] {};
        ShowMain(*main);
        ListGrid* jobs = main->grdJob;
        EXPECT_TRUE(Keyboard::Focus(jobs));
        Keyboard::Key(Qt::Key_Home, Qt::ControlModifier);
        for (int row = 0; row < jobs->rowCount() && main->SelectedJobID != job; ++row)
            Keyboard::Key(Qt::Key_Down);
        EXPECT_EQ(main->SelectedJobID, job);
        followUpsBefore = followUps();
        return main;
    };
    const auto toolbarReply = [](QWidget* w) {
        auto* main = static_cast<frmMain*>(w);
        for (QAction* a : main->Toolbar1->actions())
            if (a->property("Key").toString() == QLatin1String("Reply")) {
                ASSERT_TRUE(a->isEnabled());
                QTest::mouseClick(main->Toolbar1->widgetForAction(a), Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no Reply on the main window's toolbar";
    };
    const auto popUpReply = [](QWidget* w) {
        auto* main = static_cast<frmMain*>(w);
        ASSERT_TRUE(Keyboard::Focus(main->grdJob));
        Keyboard::Key(Qt::Key_Menu);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_EQ(popup, main->mnuCourtesy);
        QTest::keyClick(popup, Qt::Key_R);
    };
    // The follow-up window on the chosen job, once it shows the job as read.
    const auto followUpOnTheJob = [&](QWidget* w) {
        auto* reply = qobject_cast<frmReplyMessage*>(w);
        return reply && reply->JobId() == job &&
               reply->findChild<QStatusBar*>(QStringLiteral("StatusBar1"))->currentMessage().isEmpty();
    };
    // A pending follow-up typed and sent.
    const auto typeAndSend = [](QWidget* w) {
        Hands reply{w};
        auto* status = reply.Control<QComboBox>("cboStatus");
        ASSERT_EQ(status->count(), 5);
        status->setCurrentIndex(2);
        QTest::keyClicks(reply.Control<QPlainTextEdit>("txtMessage"), QStringLiteral("Guest asked again"));
        ClickSend(reply);
    };
    const auto stored = [&](QWidget*) { return followUps() == followUpsBefore + 1; };
    const struct {
        const char* name;
        std::function<void(QWidget*)> give;
    } cases[] = {{"the toolbar's Reply", toolbarReply}, {"the job pop-up's Reply Job", popUpReply}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommandDuringTheSend(openMain, c.give, followUpOnTheJob, typeAndSend, stored);
    }
    GridCommands::OpenFollowUp = keepReply;
    GridCommands::OpenJobView = keepView;
    GridCommands::OpenCourtesy = keepCourtesy;
    GridCommands::OpenAssign = keepAssign;
    Globals::SocketForm = keepLink;
    Globals::User = user;
    Globals::Workstation = station;
}

// The duty-manager log's transfers (the Save's upload, an attachment's download) run beside the
// other windows: one started while another window's job is sent leaves that send's end alone,
// so the job's notice goes out while the transfer waits for the file service; the transfer then
// ends and what follows it is done (the entry saved and the form new again, the file opened).
TEST_P(QuestionDuringSave, AJobSavedWhileTheDutyManagerLogsTransferRunsIsAnnouncedBeforeItEndsWhichIsThenDone)
{
    const QString root = Module_Main::ProgramFolder() + QStringLiteral("/ftp");
    const QString pictures = Module_Main::ProgramFolder() + QStringLiteral("/pics");
    QDir().mkpath(root);
    QDir().mkpath(pictures);
    {
        QFile notes(pictures + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("text");
    }
    FtpServiceProcess ftp;
    FtpServiceProcess::Options options;
    options.root = root;
    options.user = QStringLiteral("olvftp");
    options.password = QStringLiteral("Ftp-Dm-S3cret");
    ASSERT_TRUE(ftp.Start(options));
    TestSupport::ServiceDoor door(ftp.Port());
    ASSERT_NE(door.Port(), 0);
    const auto link = Globals::Link;
    Globals::Link.CCServerIP = QStringLiteral("127.0.0.1");
    Globals::Link.FTPPort = door.Port();
    Globals::Link.FTPUser = options.user;
    Globals::Link.FTPPassword = options.password;
    QList<QUrl> opened;
    frmDM::SetFileOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    QPointer<frmDM> dm(MessagingWindows::OpenDMCreate());
    ASSERT_FALSE(dm.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dm));
    dm->SetDownloadFolder(Module_Main::ProgramFolder() + QStringLiteral("/dl"));
    Hands log{dm.data()};
    const auto remote = [&](const QString& name) {
        return root + QStringLiteral("/DMLog/%1/").arg(dm->LastSavedId()) + name;
    };
    const struct {
        const char* name;
        // Readies the log for its command (the door open), and gives it.
        std::function<void()> ready;
        std::function<void()> give;
        // What the transfer's answer did.
        std::function<bool()> done;
    } cases[] = {
        {"the Save's upload",
         [&] {
             log.Retype(log.Box("txtRoomNo"), QStringLiteral("1105"));
             QTest::mouseClick(log.Control<QAbstractButton>("Command2"), Qt::LeftButton);
             auto* chooser = dm->findChild<frmChoosePicture*>();
             ASSERT_NE(chooser, nullptr);
             chooser->SetFolder(pictures);
             ASSERT_TRUE(chooser->SelectFile(QStringLiteral("notes.txt")));
             chooser->Command1_Click();
             ASSERT_EQ(dm->LocalAttachments(), QStringList{pictures + QStringLiteral("/notes.txt")});
         },
         [&] { QTest::mouseClick(log.Control<QAbstractButton>("cmdSave"), Qt::LeftButton); },
         [&] {
             return dm->LastSavedId() > 0 && QFileInfo(remote(QStringLiteral("notes.txt"))).size() == 4 &&
                    dm->Attachments().isEmpty() && log.Control<QLabel>("lblLogID")->text().isEmpty();
         }},
        {"an attachment's download",
         [&] {
             // The entry just saved, found and opened: its file listed from the server.
             dm->ShowTab(1);
             log.Retype(log.Box("txtChooseRoom"), QStringLiteral("1105"));
             QTest::mouseClick(log.Control<QAbstractButton>("cmdSearch"), Qt::LeftButton);
             DoubleClickListedRow(dm, "ListView1", 1, QString::number(dm->LastSavedId()));
             ASSERT_TRUE(TestSupport::WaitFor([&] { return !dm->TransferRunning(); }));
             ASSERT_EQ(dm->Attachments(), QStringList{QStringLiteral("notes.txt")});
             opened.clear();
         },
         [&] { DoubleClickListedRow(dm, "lstviewFile", 0, QStringLiteral("notes.txt")); },
         [&] {
             return opened == QList<QUrl>{QUrl::fromLocalFile(Module_Main::ProgramFolder() +
                                                               QStringLiteral("/dl/notes.txt"))};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        door.Open();
        ASSERT_NO_FATAL_FAILURE(c.ready());
        door.Shut();
        const ToSend job = TypedToSend();
        const auto noticed = [&] { return NoticedJobs().size() > job.noticesBefore; };
        // The person's hand: the log's command given as the send waits for the server; the door
        // opened once the job's notice is in while the transfer waits at it (or, when the notice
        // never comes meanwhile, long after); any box answered with Enter.
        bool given = false;
        bool waited = false;
        bool noticedWhileWaiting = false;
        QElapsedTimer waiting;
        GiveDuringTheSend(job.form, dm, c.give, &given);
        QTimer hand;
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (QWidget* box = QApplication::activeModalWidget(); qobject_cast<QMessageBox*>(box) && box->isVisible())
                QTest::keyClick(box, Qt::Key_Return);
            if (waited || !dm || !dm->TransferRunning() || door.Waiting() == 0)
                return;
            if (!waiting.isValid())
                waiting.start();
            if (!noticed() && !waiting.hasExpired(5000))
                return;
            waited = true;
            noticedWhileWaiting = noticed();
            door.Open();
        });
        MsgBoxSeam::Enable(false);
        hand.start(0); // at every turn of the event loop
        ClickSend(job.hands);
        EXPECT_TRUE(TestSupport::WaitFor(
            [&] {
                return waited && dm && !dm->TransferRunning() && !QApplication::activeModalWidget() &&
                       !Module_Common::HeldInput::Pending() && c.done();
            },
            30000));
        hand.stop();
        server_->SetFaultHook(nullptr);
        MsgBoxSeam::Enable(true);
        EXPECT_TRUE(given) << "the send never waited";
        EXPECT_TRUE(waited) << "the log's transfer never waited for the file service";
        EXPECT_TRUE(noticedWhileWaiting) << "the new-job notice waited for the log's transfer";
        EXPECT_EQ(NoticedJobs().size() - job.noticesBefore, 1);
        EXPECT_TRUE(dm && c.done()) << "what the transfer was for was not done";
        EXPECT_TRUE(TestSupport::WaitFor([&] { return job.window.isNull() || !job.window->isVisible(); }))
            << "the window that sent did not close";
        delete job.window.data();
    }
    delete dm.data();
    frmDM::SetFileOpener({});
    Globals::Link = link;
}

} // namespace e2e_questionduringsave
