// What a supervisor meets in the routing editors when something goes wrong, on both database
// roads: the call-path and expiry tabs of the escalation window stay out of reach (and follow
// the edit right when shown), a batch of rooms wider than the hotel is refused at once, web
// notices to an endpoint that never answers hold the window for one time-out and no longer (and
// the window cannot be closed meanwhile by the program; the person's close, held with the note up,
// is done once they are over), what is given during a Delete's wait is done or told once the Delete
// is over, and a change the database refuses is told in one box.
#include "schedstat.h"
#include "routingfixture.h"
#include "whileitwaits.h"
#include "windowmanager.h"

#include "routingconfig/callpathstatements.h"
#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmescalation.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/waitnotice.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>

namespace e2e_editorfaults {

enum { DirPager = 2 };
enum { FirstPathTab = 2, LastPathTab = 7 };

// Accepts every connection and never answers.
class SilentEndpoint : public QTcpServer {
protected:
    void incomingConnection(qintptr handle) override
    {
        auto* s = new QTcpSocket(this);
        s->setSocketDescriptor(handle);
    }
};

class EditorFaults : public OwnedWindowFixture {
protected:
    void TearDown() override
    {
        frmEscalation::NoticeTimeoutMs = 30000;
        OwnedWindowFixture::TearDown();
    }
    // The directory, its web notices going to an endpoint that never answers (given up after 1.5 s
    // a change), with the rows of the pagers chosen.
    Hands<frmEscalation> OpenOnASilentEndpoint(SilentEndpoint& silent, const QStringList& pagers)
    {
        EXPECT_TRUE(silent.listen(QHostAddress::LocalHost));
        Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
        frmEscalation::NoticeTimeoutMs = 1500;
        Hands<frmEscalation> op = Open<frmEscalation>();
        op.ClickRow("lstGroupPage", DirPager, pagers.first());
        for (const QString& p : pagers.mid(1))
            op.ClickRow("lstGroupPage", DirPager, p, Qt::ControlModifier);
        EXPECT_EQ(op.List("lstGroupPage")->selectedItems().size(), pagers.size());
        return op;
    }
};

// ---- the call-path and expiry tabs ---------------------------------------------------------

TEST_P(EditorFaults, CallPathAndExpiryTabsAreHiddenAndOutOfTheKeyboardsReach)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    ASSERT_EQ(tabs->count(), 8);
    EXPECT_TRUE(tabs->isTabVisible(0));
    EXPECT_TRUE(tabs->isTabVisible(1));
    for (int i = FirstPathTab; i <= LastPathTab; ++i)
        EXPECT_FALSE(tabs->isTabVisible(i)) << tabs->tabText(i).toStdString();

    // Ctrl+Tab walks the tabs a person can reach: the two directory tabs only.
    ASSERT_TRUE(Keyboard::Focus(op.Box("txtPagerNo")));
    QList<int> reached;
    for (int i = 0; i < 6; ++i) {
        Keyboard::Key(Qt::Key_Tab, Qt::ControlModifier);
        reached << tabs->currentIndex();
    }
    EXPECT_EQ(reached, (QList<int>{1, 0, 1, 0, 1, 0}));
}

TEST_P(EditorFaults, CallPathAndExpiryButtonsFollowTheEditRightWhenShown)
{
    const char* editing[] = {"cmdAdd2",  "cmdDelete2", "cmdUpdate3", "Command1",   "Command2", "Command8",
                             "Command9", "cmdAdd3",    "cmdDelete3", "cmdUpdate4", "Command3", "Command4",
                             "Command5", "Command11",  "Command12",  "Command13"};
    struct Case {
        const char* user;
        bool edit;
    } cases[] = {{"admin", true}, {"operator", false}};
    for (const Case& c : cases) {
        Globals::User.UserID = QLatin1String(c.user);
        Hands<frmEscalation> op = Open<frmEscalation>();
        op.w->ShowPathTabs(true);
        for (const char* b : editing)
            EXPECT_EQ(op.Button(b)->isEnabled(), c.edit) << c.user << " " << b;
        // No window creates these in batch: disabled whatever the right.
        EXPECT_FALSE(op.Button("Command7")->isEnabled()) << c.user;
        EXPECT_FALSE(op.Button("Command10")->isEnabled()) << c.user;
    }
}

// ---- Batch Create's room range -------------------------------------------------------------

TEST(BatchRoomRange, ARangeWiderThanTheHotelIsRefusedBeforeAnyRoomIsMade)
{
    const QSet<QString> hotel{"1101", "1102", "1210", "0098", "L01"};
    EXPECT_EQ(CallPathStatements::RoomSpan(hotel), 1210 - 98 + 1);
    EXPECT_EQ(CallPathStatements::RoomSpan({}), 0);
    EXPECT_EQ(CallPathStatements::RoomSpan({"L01", "PH"}), 0);
    struct Case {
        const char* first;
        const char* last;
        qint64 widest;
        bool ok;
        qsizetype rooms;
    } cases[] = {
        {"1", "999999999", 1113, false, 0}, {"1", "10000000", 1113, false, 0},
        {"98", "1210", 1113, true, 1113},   {"98", "1211", 1113, false, 0},
        {"1101", "1110", 0, false, 0},      {"1110", "1101", 0, true, 0},
        {"1101", "1110", -1, true, 10},
    };
    for (const Case& c : cases) {
        SchedTimes::HeldTimer took;
        took.start();
        QStringList rooms;
        QString why;
        EXPECT_EQ(CallPathStatements::RoomRange(QLatin1String(c.first), QLatin1String(c.last), rooms, &why,
                                                c.widest),
                  c.ok)
            << c.first << ".." << c.last;
        EXPECT_EQ(rooms.size(), c.rooms) << c.first << ".." << c.last;
        EXPECT_EQ(why.isEmpty(), c.ok) << c.first << ".." << c.last;
        EXPECT_LT(took.elapsed(), 500) << c.first << ".." << c.last;
    }
}

TEST_P(EditorFaults, BatchCreateRefusesARangeWiderThanTheHotelWithABox)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    op.w->ShowPathTabs(true);
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(3); // "Batch Create"
    op.TypeCombo("cboJobType1", QStringLiteral("888"));
    op.TypeCombo("cboLevel1", QStringLiteral("0"));
    op.TypeCombo("cboPager1", QStringLiteral("9901"));
    for (const char* last : {"999999999", "10000000"}) {
        MsgBoxSeam::Clear();
        op.TypeCombo("cboStartRm", QStringLiteral("1"));
        op.TypeCombo("cboEndRm", QLatin1String(last));
        SchedTimes::HeldTimer took;
        took.start();
        op.Click("Command1");
        EXPECT_LT(took.elapsed(), 1500) << last;
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << last;
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().constFirst().contains(QStringLiteral("wider than the rooms")))
            << MsgBoxSeam::ShownTexts().constFirst().toStdString();
        EXPECT_EQ(MsgBoxSeam::ShownBoxes().constFirst().parent, op.w) << last;
    }
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbRoomEscalationDetail where sJobType = '888'")),
              QStringLiteral("0"));
}

// ---- web notices to an endpoint that never answers -----------------------------------------

TEST_P(EditorFaults, NoticesToASilentEndpointShareOneTimeOutAndTheWindowStaysOpenMeanwhile)
{
    SilentEndpoint silent;
    const QStringList pagers{"3101", "3102", "3103", "3104", "3105"};
    Hands<frmEscalation> op = OpenOnASilentEndpoint(silent, pagers);
    ASSERT_FALSE(HasFailure());

    bool closeAsked = false;
    bool closed = true;
    QTimer::singleShot(400, op.w, [&] {
        closeAsked = true;
        closed = op.w->close();
    });
    QElapsedTimer took;
    SchedTimes::HeldTimer held; // the wall clock less what an over-full machine kept it waiting
    took.start();
    held.start();
    op.Click("cmdDelete");
    EXPECT_LT(held.elapsed(), 5000) << "five notices of up to 30 s each";
    EXPECT_GE(took.elapsed(), 1400);
    EXPECT_TRUE(closeAsked);
    EXPECT_FALSE(closed) << "the window closed while its notices were on their way";
    EXPECT_TRUE(op.w->isVisible());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("notice(s) not sent"))) << TodaysLog().toStdString();
    for (const QString& p : pagers)
        EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroup where sPagerNo = '%1'").arg(p)),
                  QStringLiteral("0"));
    // Done: the window closes again.
    EXPECT_TRUE(op.w->close());
}


// The wait note up now, with its words ("" when none).
QString NoteShown()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String(EditorWidgets::WaitNoticeName) && top->isVisible())
            if (auto* note = qobject_cast<QLabel*>(top))
                return note->text();
    return QString();
}

QString Stored(const QString& pager)
{
    return TestSupport::DbRows(QStringLiteral("select count(*) from tbPagingGroup where sPagerNo = '%1'").arg(pager))
        .value(0);
}

// The notices' wait is one wait with one note, which names its time-out; a close of the window
// given meanwhile (its title bar's) is held, and done once the change is over.
TEST_P(EditorFaults, TheNoticesWaitShowsTheWaitNoteAndAWindowCloseGivenMeanwhileIsDoneOnceItEnds)
{
    SilentEndpoint silent;
    Hands<frmEscalation> op = OpenOnASilentEndpoint(silent, {QStringLiteral("3101"), QStringLiteral("3102")});
    ASSERT_FALSE(HasFailure());
    QPointer<QWidget> window(op.w);

    // The person closes the window (the title bar's close) as the Delete waits, and reads the note.
    QString note;
    bool closeGiven = false;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (note.isEmpty())
            note = NoteShown();
        if (!closeGiven && window && Module_Common::HeldInput::Holding()) {
            closeGiven = true;
            WindowManager::Close(window);
        }
    });
    hand.start(5);
    SchedTimes::HeldTimer held; // the wall clock less what an over-full machine kept it waiting
    held.start();
    op.Click("cmdDelete");
    hand.stop();
    ASSERT_TRUE(closeGiven) << "the Delete never waited";
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));

    EXPECT_TRUE(note.contains(QStringLiteral("(at most 2 seconds)"))) << "no note: \"" << note.toStdString() << "\"";
    EXPECT_LT(held.elapsed(), 5000);
    EXPECT_EQ(Stored(QStringLiteral("3101")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("3102")), QStringLiteral("0"));
    EXPECT_TRUE(window && !window->isVisible()) << "the close given during the notices' wait was not done";
}

// A row clicked and Delete clicked while a Delete of the directory waits for another station's
// lock: once the Delete is over (its web notices sent), the second Delete is weighed against what
// the window shows then, and told as not done (the list changed since it was given); it is never
// delivered while the window is still busy with the first, to be refused with no word.
TEST_P(EditorFaults, ADeleteClickedDuringADeletesWaitIsToldOnceItIsOverNeverDroppedWithNoWord)
{
    Globals::Workstation.LockWaitSeconds = 60; // the other station lets go once the person has acted
    Hands<frmEscalation> op = Open<frmEscalation>();
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3103"));
    ASSERT_NE(op.Row("lstGroupPage", DirPager, QStringLiteral("3104")), nullptr);
    MsgBoxSeam::Clear();
    const auto other = Roads::HoldAgainstReaders(road_, dbFile_, QStringLiteral("tbPagingGroup"), 120000);
    Roads::WhileItWaits person(*other, [&] {
        op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3104"));
        op.Click("cmdDelete");
    });
    op.Click("cmdDelete");
    other->Join();
    ASSERT_TRUE(person.Acted()) << "the Delete never waited";
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));

    EXPECT_EQ(Stored(QStringLiteral("3103")), QStringLiteral("0"));
    // The first Delete took its row out of the list after the second was given: that Delete is
    // not done, and one line says so (the row stays stored and listed).
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << "the second Delete was dropped with no word";
    EXPECT_TRUE(told.at(0).startsWith(QStringLiteral("The command \"Delete\" was not done: you gave it while the "
                                                     "program waited, and \"") +
                                      op.w->windowTitle().trimmed() + QStringLiteral("\" has changed what it shows since.")))
        << told.at(0).toStdString();
    EXPECT_EQ(Stored(QStringLiteral("3104")), QStringLiteral("1"));
    EXPECT_NE(op.Row("lstGroupPage", DirPager, QStringLiteral("3104")), nullptr);
}

// ---- a change the database refuses ----------------------------------------------------------

// One case per editor: the table whose deletes the database refuses, and a delete as a person
// does it (open the window, click a row, click Delete); the case gives the window.
struct RefusedDelete {
    const char* name;
    const char* table;
    const char* label;
    std::function<QWidget*()> act;
};

TEST_P(EditorFaults, ADeleteTheDatabaseRefusesIsToldInOneBoxOverTheWindow)
{
    const RefusedDelete cases[] = {
        {"directory", "tbPagingGroup", "frmEscalation - Delete tbPagingGroup : ",
         [this]() -> QWidget* {
             Hands<frmEscalation> op = Open<frmEscalation>();
             op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3101"));
             op.Click("cmdDelete");
             return op.w;
         }},
        {"group members", "tbPagingGroupDetail", "frmEscalation - Delete tbPagingGroupDetail : ",
         [this]() -> QWidget* {
             Hands<frmEscalation> op = Open<frmEscalation>();
             op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
             op.ClickRow("lstPageGroup", op.List("lstPageGroup")->topLevelItem(0));
             op.Click("cmdDelete1");
             return op.w;
         }},
        {"pager divert", "tbPagingGroupDivert", "frmEditJob - Deleted",
         [this]() -> QWidget* {
             Hands<frmDivert> op = Open<frmDivert>();
             op.ClickRow("ListView1", op.List("ListView1")->topLevelItem(0));
             op.Click("cmdDelete");
             return op.w;
         }},
        {"speed dial", "tbEmergency", "frmAdhocSpeeddial - Delete : ",
         [this]() -> QWidget* {
             Hands<frmAdhocSpeedDial> op = Open<frmAdhocSpeedDial>();
             op.ClickRow("lstAdhoc", op.List("lstAdhoc")->topLevelItem(0));
             op.Click("cmdDelete");
             return op.w;
         }},
    };
    for (const RefusedDelete& c : cases)
        Refuse(QStringLiteral("DELETE"), QLatin1String(c.table), QStringLiteral("1 = 1"));
    for (const RefusedDelete& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        const QString before = Value(QStringLiteral("select count(*) from ") + QLatin1String(c.table));
        QWidget* window = c.act();
        ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << MsgBoxSeam::ShownTexts().join(" / ").toStdString();
        const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes().constFirst();
        EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
        EXPECT_EQ(box.parent, window);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Nothing was saved.\n"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("refused by the test"))) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("delete from"), Qt::CaseInsensitive))
            << box.text.toStdString();
        EXPECT_TRUE(TodaysLog().contains(QLatin1String(c.label))) << TodaysLog().toStdString();
        EXPECT_EQ(Value(QStringLiteral("select count(*) from ") + QLatin1String(c.table)), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, EditorFaults, Roads::Both(), Roads::Name);

} // namespace e2e_editorfaults
