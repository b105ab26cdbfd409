// The front desk's check-out end to end: two rooms ticked, one job each raised through the
// server link and seen by the call-center stand-in, each for its room's front-desk runner; a
// room without such a runner gets none; the occupied-rooms choice kept in the settings file.
#include "housekeepingfixture.h"
#include "whileitwaits.h"
#include "windowmanager.h"

#include "foundation/globals.h"
#include "foundation/stationworker.h"
#include "foundation/widgets/waitnotice.h"

#include "foundation/settings.h"
#include "foundation/programfolder.h"
#include "housekeeping/frmfrontdesk.h"
#include "housekeeping/housekeepingstatements.h"
#include "housekeeping/housekeepingwindows.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTimer>

namespace e2e_frontdesk {

class FrontDesk : public HousekeepingRoadFixture {
protected:
    frmFrontDesk* Open()
    {
        HousekeepingWindows::OpenFrontDesk();
        frmFrontDesk* w = HousekeepingWindows::FrontDesk();
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    void Tick(frmFrontDesk* w, const QString& room)
    {
        auto* box = Control<QLineEdit>(w, "txtRoom");
        box->setFocus();
        QTest::keyClicks(box, room);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QList<clsMsgFmt> Frames(const QString& header) const
    {
        return FramesWith(frames_, header);
    }
};

TEST_P(FrontDesk, ChecksOutTwoRoomsEachForItsOwnRunner)
{
    // 1102 has no front-desk call path: its job must not take 1101's runner.
    Direct(QStringLiteral("DELETE FROM tbRoomEscalationDetail WHERE sRoom='1102' AND sJobType='800'"));
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    QSignalSpy reload(HousekeepingWindows::Notifier(), &HousekeepingWindows::HousekeepingNotifier::listsChanged);
    const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
    Tick(w, QStringLiteral("1101"));
    Tick(w, QStringLiteral("1102"));
    EXPECT_EQ(Control<QLabel>(w, "lblCount")->text(), QStringLiteral("2 ext(s) selected"));
    QPointer<frmFrontDesk> alive(w);
    Click(w, "Command1");

    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, nStatus, sJobCode, sJobType, sRemarks, sAssignToUser, sAddedBy, "
                                  "sAddedUserDept from tbJobMaster where nJobID > ") +
                   maxBefore + QStringLiteral(" order by nJobID")),
              (QStringList{QStringLiteral("1101|1|8888|007|Check-Out|9101|operator|Call Centre"),
                           QStringLiteral("1102|1|8888|007|Check-Out||operator|Call Centre")}));
    // The stand-in saw both jobs announced.
    const QList<clsMsgFmt> news = Frames(QStringLiteral("MNEW"));
    ASSERT_EQ(news.size(), 2);
    EXPECT_EQ(news.at(0).GetField(QStringLiteral("ASU")), QStringLiteral("9101"));
    EXPECT_EQ(news.at(1).GetField(QStringLiteral("ASU")), QString());
    // The room with no runner by design is named: its job pages nobody.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("2 room(s) updated\r\nChecked out with no runner (the room has no front-desk "
                                         "runner, so nobody was paged): 1102.")});
    EXPECT_EQ(reload.size(), 1);
    EXPECT_TRUE(!alive || !alive->isVisible());
}

// A room typed with blanks around it is the room listed, and a room's front-desk path stored with
// blanks around the room is its path: its job goes to that path's runner.
TEST_P(FrontDesk, ARoomTypedOrItsPathStoredWithBlanksIsThatRoom)
{
    Direct(QStringLiteral("UPDATE tbRoomEscalationDetail SET sRoom=' 1101 ' WHERE sRoom='1101' AND sJobType='800'"));
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
    Tick(w, QStringLiteral("1101 "));
    Tick(w, QStringLiteral(" 1102"));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(Control<QLabel>(w, "lblCount")->text(), QStringLiteral("2 ext(s) selected"));
    Click(w, "Command1");
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, sAssignToUser from tbJobMaster where nJobID > ") + maxBefore +
                   QStringLiteral(" order by nJobID")),
              (QStringList{QStringLiteral("1101|9101"), QStringLiteral("1102|9101")}));
}

TEST_P(FrontDesk, TheRoomListFilledAfreshWhileACheckOutWaitsLeavesTheCheckOutWhole)
{
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
    Tick(w, QStringLiteral("1101"));
    Tick(w, QStringLiteral("1103"));
    QPointer<frmFrontDesk> alive(w);
    bool switched = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!switched && alive && alive->Busy()) {
            // The operator switches to occupied rooms while the first room's request waits.
            switched = true;
            auto* occupied = alive->findChild<QAbstractButton*>(QStringLiteral("optRoom_1"));
            QTest::mouseClick(occupied, Qt::LeftButton, {}, QPoint(8, occupied->height() / 2));
        }
    });
    ticker.start(0);
    Click(w, "Command1");
    ticker.stop();
    EXPECT_TRUE(switched);
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo from tbJobMaster where nJobID > ") + maxBefore +
                   QStringLiteral(" order by nJobID")),
              (QStringList{QStringLiteral("1101"), QStringLiteral("1103")}));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("2 room(s) updated")});
}

// The room option switched (the rooms read again, the ticks cleared) while another station holds
// the rooms; Check-out clicked during that read, on the room ticked before: once the list is
// filled afresh the Check-out is not done, and one line says so; the window stays. A Check-out with
// no room ticked checks out nothing and says so, never "0 room(s) updated", and the window stays.
TEST_P(FrontDesk, ACheckOutGivenWhileTheRoomsAreReadAgainIsNotDoneAndNoneTickedIsNeverDone)
{
    Globals::Workstation.LockWaitSeconds = 60; // the other station lets go once Check-out is clicked
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    QPointer<frmFrontDesk> alive(w);
    const QString jobs = QStringLiteral("select count(*) from tbJobMaster");
    const QString jobsBefore = DbValue(jobs);
    Tick(w, QStringLiteral("1101"));
    MsgBoxSeam::Clear();

    const auto other = Roads::HoldAgainstReaders(road_, dbFile_, QStringLiteral("Room"), 120000);
    auto* checkOut = Control<QAbstractButton>(w, "Command1");
    Roads::WhileItWaits person(*other, [&] { QTest::mouseClick(checkOut, Qt::LeftButton); });
    auto* occupied = Control<QAbstractButton>(w, "optRoom_1");
    QTest::mouseClick(occupied, Qt::LeftButton, {}, QPoint(8, occupied->height() / 2));
    other->Join();
    ASSERT_TRUE(person.Acted()) << "the rooms' read never waited";
    ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(alive->isVisible()) << "the window closed";
    QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("The command \"Check-out\" was not done: you gave it while the program "
                                                       "waited, and \"")))
        << told.first().toStdString();
    EXPECT_EQ(DbValue(jobs), jobsBefore);

    // Nothing ticked now: Check-out checks out nothing, and says so.
    MsgBoxSeam::Clear();
    Click(w, "Command1");
    told = MsgBoxSeam::ShownTexts();
    EXPECT_EQ(told, QStringList{QStringLiteral("No room is ticked: nothing was checked out. Tick the rooms to check "
                                               "out, then press Check-out.")});
    EXPECT_TRUE(alive && alive->isVisible()) << "the window closed";
    EXPECT_EQ(DbValue(jobs), jobsBefore);
}

// What the person gives while a check-out waits for the call-center server's answer (another
// station holds the job tables, so the server's statement waits on them): the wait notice says the
// program waits for the server, and nothing given meanwhile is done during the wait. Afterwards a
// room typed and entered is ticked only when the check-out changed nothing the window shows (the
// server could not number the job); when it unticked a room it checked out, the Enter is not done
// and one line says so. The window manager's close given during the wait closes the window after.
struct ServerWaitCase {
    const char* name;
    const char* event; // what the database refuses: the event, its table and the rows
    const char* table;
    const char* rows;
    bool closes; // the person closes the window (else types a room and Enter)
    QStringList tickedAfter;
    const char* storedAfter; // the rooms whose jobs were stored
};
const ServerWaitCase kServerWaitCases[] = {
    {"AnEnterWhereTheAnswerUntickedARoomIsNotDoneAndTold", "INSERT", "tbJobMaster", "NEW.sRoomNo = '1102'", false,
     {QStringLiteral("1102")}, "1101"},
    {"AnEnterWhereNothingChangedIsDoneAfterTheWait", "UPDATE", "CounterJob", "1 = 1", false,
     {QStringLiteral("1101"), QStringLiteral("1102"), QStringLiteral("1104")}, ""},
    {"ACloseGivenDuringTheWaitIsDoneAfterIt", "INSERT", "tbJobMaster", "NEW.sRoomNo = '1102'", true, {}, "1101"},
};

class FrontDeskServerWait : public FrontDesk {
protected:
    static QStringList Ticked(QWidget* w)
    {
        QStringList out;
        auto* rooms = w->findChild<QListWidget*>(QStringLiteral("LstRoom"));
        for (int i = 0; rooms && i < rooms->count(); ++i)
            if (rooms->item(i)->checkState() == Qt::Checked)
                out << Housekeeping::FrontDeskRoomOf(rooms->item(i)->text());
        return out;
    }
    // The wait notice up, with its words.
    static QString NoticeShown()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(EditorWidgets::WaitNoticeName) && top->isVisible())
                if (auto* note = qobject_cast<QLabel*>(top))
                    return note->text();
        return QString();
    }
};

TEST_P(FrontDeskServerWait, WhatIsGivenDuringTheServersAnswerIsDoneAfterItOnlyOnWhatTheWindowShowed)
{
    Globals::Workstation.LockWaitSeconds = 60; // the other station lets go once the person has acted
    for (const ServerWaitCase& c : kServerWaitCases) {
        SCOPED_TRACE(c.name);
        Trap(QStringLiteral("refuse_step"), QLatin1String(c.event), QLatin1String(c.table), QLatin1String(c.rows));
        frmFrontDesk* w = Open();
        ASSERT_NE(w, nullptr);
        QPointer<frmFrontDesk> alive(w);
        const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
        Tick(w, QStringLiteral("1101"));
        Tick(w, QStringLiteral("1102"));
        MsgBoxSeam::Clear();

        auto other = std::make_unique<Roads::LockHolder>(
            road_, dbFile_,
            road_ == Roads::Road::Odbc ? QStringLiteral("LOCK TABLE CounterJob, tbJobMaster IN EXCLUSIVE MODE") : QString(),
            30000);
        ASSERT_TRUE(other->WaitHeld()) << other->Error().toStdString();
        QString notice;
        QStringList tickedMeanwhile;
        bool shownMeanwhile = false;
        auto* room = Control<QLineEdit>(w, "txtRoom");
        Roads::WhileItWaits person(
            *other, [&] { return !(notice = NoticeShown()).isEmpty(); },
            [&] {
                if (c.closes) {
                    WindowManager::Close(w);
                } else {
                    QTest::mouseClick(room, Qt::LeftButton);
                    QTest::keyClicks(room, QStringLiteral("1104"));
                    QTest::keyClick(room, Qt::Key_Return);
                }
                tickedMeanwhile = Ticked(w);
                shownMeanwhile = w->isVisible();
            });
        Click(w, "Command1");
        other->Join();
        ASSERT_TRUE(person.Acted()) << "no notice of the wait for the server showed";
        ASSERT_TRUE(TestSupport::WaitFor([] { return !Module_Common::HeldInput::Pending(); }));
        EXPECT_EQ(notice, EditorWidgets::WaitNoticeText(link_->ReplyTimeoutSec,
                                                         Module_Common::StationWorkKind::ServerAnswer));
        EXPECT_EQ(tickedMeanwhile, (QStringList{QStringLiteral("1101"), QStringLiteral("1102")}))
            << "what was given during the wait was done during it";
        EXPECT_TRUE(shownMeanwhile) << "the window closed during the wait";
        EXPECT_EQ(Rows(QStringLiteral("select sRoomNo from tbJobMaster where nJobID > ") + maxBefore).join(u','),
                  QLatin1String(c.storedAfter));
        const QStringList told = MsgBoxSeam::ShownTexts();
        const QStringList notDone = told.filter(QStringLiteral("was not done: you gave it while the program waited"));
        if (c.closes) {
            EXPECT_TRUE(!alive || !alive->isVisible()) << "the close given during the wait was lost";
        } else {
            ASSERT_TRUE(alive && alive->isVisible());
            EXPECT_EQ(Ticked(w), c.tickedAfter);
            EXPECT_EQ(notDone.size(), c.tickedAfter.contains(QStringLiteral("1104")) ? 0 : 1) << told.join(u'\n').toStdString();
        }
        // The check-out's own report: room 1102 was not checked out.
        EXPECT_EQ(told.filter(QStringLiteral("Not checked out: ")).filter(QStringLiteral("1102")).size(), 1)
            << told.join(u'\n').toStdString();
        CloseTopLevels();
        ASSERT_TRUE(TestSupport::WaitFor([] { return !HousekeepingWindows::FrontDesk(); }));
        Untrap(QStringLiteral("refuse_step"), QLatin1String(c.table));
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, FrontDeskServerWait, Roads::Both(), Roads::Name);

TEST_P(FrontDesk, AnUnknownRoomIsSaidSoAndOccupiedOnlyIsKept)
{
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    auto* rooms = Control<QListWidget>(w, "LstRoom");
    const int all = rooms->count();
    Tick(w, QStringLiteral("9999"));
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(QStringLiteral("Extension number not found !\n")));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().contains(QStringLiteral("\"9999\"")));
    // The number typed stays in its box, to be corrected.
    EXPECT_EQ(Control<QLineEdit>(w, "txtRoom")->text(), QStringLiteral("9999"));
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(w, "txtRoom"));
    Click(w, "optRoom_1");
    EXPECT_LT(rooms->count(), all);
    EXPECT_GT(rooms->count(), 0);
    EXPECT_EQ(Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("General"),
                                               QStringLiteral("ShowRoom"), QString(), 300),
              QStringLiteral("1"));
}

// What the front desk says of room 1101 whose runner's pager, as the paging directory stores it,
// holds the character named.
QString RunnerRefused(const char* character)
{
    return QStringLiteral("Room 1101 was not checked out: its front-desk runner holds %1, which cannot be sent. It is "
                          "the runner's pager number as the paging directory stores it: have it corrected in the "
                          "paging directory (Escalation Table, Page Group), then press Check-out again.\r\nChecked "
                          "out: none.\r\nNot checked out: 1101.\r\nThe rooms not checked out stay ticked: press "
                          "Check-out again to retry.")
        .arg(QString::fromUtf8(character));
}

// A runner look-up that failed (here the server cannot read the front-desk call paths) is told, and
// the room is not checked out but stays ticked for another try; once the paths can be read, the
// next Check-out raises the room's job for its runner.
TEST_P(FrontDesk, ARunnerLookUpThatFailedIsToldAndTheRoomKeptForAnotherTry)
{
    Direct(QStringLiteral("ALTER TABLE tbRoomEscalationDetail RENAME TO tbRoomEscalationDetailAway"));
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
    Tick(w, QStringLiteral("1101"));
    QPointer<frmFrontDesk> alive(w);
    MsgBoxSeam::Clear();
    Click(w, "Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("The front-desk runner of room 1101 could not be looked up, so the room was "
                                         "not checked out.\r\nChecked out: none.\r\nNot checked out: 1101.\r\nThe "
                                         "rooms not checked out stay ticked: press Check-out again to retry.")});
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbJobMaster where nJobID > ") + maxBefore), QStringLiteral("0"));
    EXPECT_TRUE(Frames(QStringLiteral("MNEW")).isEmpty());
    ASSERT_FALSE(alive.isNull());
    ASSERT_TRUE(alive->isVisible());
    auto* rooms = w->findChild<QListWidget*>(QStringLiteral("LstRoom"));
    const QList<QListWidgetItem*> ticked = rooms->findItems(QStringLiteral("1101"), Qt::MatchStartsWith);
    ASSERT_EQ(ticked.size(), 1);
    EXPECT_EQ(ticked.first()->checkState(), Qt::Checked);

    Direct(QStringLiteral("ALTER TABLE tbRoomEscalationDetailAway RENAME TO tbRoomEscalationDetail"));
    MsgBoxSeam::Clear();
    Click(w, "Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("1 room(s) updated")});
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, sAssignToUser from tbJobMaster where nJobID > ") + maxBefore),
              QStringList{QStringLiteral("1101|9101")});
    ASSERT_EQ(Frames(QStringLiteral("MNEW")).size(), 1);
    EXPECT_EQ(Frames(QStringLiteral("MNEW")).first().GetField(QStringLiteral("ASU")), QStringLiteral("9101"));
}

// What a check-out job cannot carry ("|" or a control character, as every value of a frame) is
// refused with a word, not cut: in the room's guest name before anything is sent, in its runner
// once the runner is looked up.
TEST_P(FrontDesk, AGuestNameOrRunnerAJobCannotCarryIsRefusedWithAWord)
{
    const QString tab = road_ == Roads::Road::Odbc ? QStringLiteral("chr(9)") : QStringLiteral("char(9)");
    const QString chr5 = road_ == Roads::Road::Odbc ? QStringLiteral("chr(5)") : QStringLiteral("char(5)");
    const struct {
        const char* name;
        QStringList setUp;
        QString told;
        bool roomRefused = true; // refused before anything is sent: the room's row is what to mend
    } cases[] = {
        {"GuestNameWithBar",
         {QStringLiteral("UPDATE Room SET GuestName = 'Mr Left|Right' WHERE RoomNo = '1101'")},
         QStringLiteral(
             "Room 1101 was not checked out: its guest name holds \"|\", which cannot be sent.\r\nNothing "
             "was checked out. Untick the room (or have its name corrected) and press Check-out again.")},
        {"GuestNameWithTab",
         {QStringLiteral("UPDATE Room SET GuestName = 'Mr' || ") + tab +
          QStringLiteral(" || 'Tab' WHERE RoomNo = '1101'")},
         QStringLiteral(
             "Room 1101 was not checked out: its guest name holds Chr(9), which cannot be sent.\r\nNothing "
             "was checked out. Untick the room (or have its name corrected) and press Check-out again.")},
        {"RunnerWithTab",
         {QStringLiteral("UPDATE tbPagingGroup SET sPagerNo = '91' || ") + tab +
              QStringLiteral(" || '01' WHERE sPagerNo = '9101'"),
          QStringLiteral("UPDATE tbRoomEscalationDetail SET sPagerNo = '91' || ") + tab +
              QStringLiteral(" || '01' WHERE sPagerNo = '9101'")},
         RunnerRefused("Chr(9)"),
         false},
        // A ";" joins a runner entry's calling number to its pager: the directory's to correct.
        {"RunnerWithSemicolon",
         {QStringLiteral("UPDATE tbPagingGroup SET sPagerNo = '91;01' WHERE sPagerNo LIKE '91_01'"),
          QStringLiteral("UPDATE tbRoomEscalationDetail SET sPagerNo = '91;01' WHERE sPagerNo LIKE '91_01'")},
         RunnerRefused("\";\""),
         false},
        // What the server's answer leaves out ("|", Chr(5)) is read as stored, beside another
        // entry whose pager is the text left: the job is not stored for that other runner.
        {"RunnerWithBarBesideTheRunnerWithoutIt",
         {QStringLiteral("UPDATE tbPagingGroup SET sPagerNo = '91|01' WHERE sPagerNo = '91;01'"),
          QStringLiteral("UPDATE tbRoomEscalationDetail SET sPagerNo = '91|01' WHERE sPagerNo = '91;01'"),
          QStringLiteral("INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) "
                         "VALUES ('9101', '60-9111', 'Zara Lo', 'Harbour Tower', 'Front Office')")},
         RunnerRefused("\"|\""),
         false},
        {"RunnerWithChr5BesideTheRunnerWithoutIt",
         {QStringLiteral("UPDATE tbPagingGroup SET sPagerNo = '91' || ") + chr5 +
              QStringLiteral(" || '01' WHERE sPagerNo = '91|01'"),
          QStringLiteral("UPDATE tbRoomEscalationDetail SET sPagerNo = '91' || ") + chr5 +
              QStringLiteral(" || '01' WHERE sPagerNo = '91|01'")},
         RunnerRefused("Chr(5)"),
         false},
    };
    const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
    const QString guest = DbValue(QStringLiteral("select GuestName from Room where RoomNo = '1101'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& sql : c.setUp)
            Direct(sql);
        MsgBoxSeam::Clear();
        frmFrontDesk* w = Open();
        ASSERT_NE(w, nullptr);
        Tick(w, QStringLiteral("1101"));
        Click(w, "Command1");
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{c.told});
        if (c.roomRefused) {
            // The keyboard is on the room refused, to untick it.
            auto* rooms = w->findChild<QListWidget*>(QStringLiteral("LstRoom"));
            EXPECT_TRUE(TestSupport::WaitFor([rooms] { return QApplication::focusWidget() == rooms; }));
            ASSERT_NE(rooms->currentItem(), nullptr);
            EXPECT_TRUE(rooms->currentItem()->text().startsWith(QStringLiteral("1101")))
                << rooms->currentItem()->text().toStdString();
        }
        EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbJobMaster where nJobID > ") + maxBefore +
                          QStringLiteral(" and sRoomNo = '1101'")),
                  QStringLiteral("0"));
        EXPECT_TRUE(Frames(QStringLiteral("MNEW")).isEmpty());
        w->close();
        ASSERT_TRUE(TestSupport::WaitFor([] { return !HousekeepingWindows::FrontDesk(); }));
        Direct(QStringLiteral("UPDATE Room SET GuestName = '") +
               QString(guest).replace(u'\'', QStringLiteral("''")) +
               QStringLiteral("' WHERE RoomNo = '1101'"));
    }
}

// A runner's pager stored with a blank after it (as older data holds it): a change of the
// entry's name alone in the paging directory leaves every row naming the pager as the directory
// now stores it, so the room's check-out still pages that runner.
TEST_P(FrontDesk, ARunnerRenamedInTheDirectoryIsStillTheRoomsRunner)
{
    Direct(QStringLiteral("UPDATE tbPagingGroup SET sPagerNo = '9101 ' WHERE sPagerNo = '9101'"));
    Direct(QStringLiteral("UPDATE tbRoomEscalationDetail SET sPagerNo = '9101 ' WHERE sPagerNo = '9101'"));
    UpdateInDirectory(QStringLiteral("Priya Menon"), {{"txtDescription", QStringLiteral("Priya Menon-Rao")}});
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbRoomEscalationDetail where sPagerNo = '9101 '")),
              QStringLiteral("0"));
    MsgBoxSeam::Clear();
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    const QString maxBefore = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
    Tick(w, QStringLiteral("1101"));
    Click(w, "Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("1 room(s) updated")});
    EXPECT_EQ(Rows(QStringLiteral("select sRoomNo, sAssignToUser from tbJobMaster where nJobID > ") + maxBefore),
              QStringList{QStringLiteral("1101|9101")});
}

TEST_P(FrontDesk, ScreenshotOfTheWindow)
{
    frmFrontDesk* w = Open();
    ASSERT_NE(w, nullptr);
    Tick(w, QStringLiteral("1101"));
    Screenshot(w, QStringLiteral("front-desk.png"));
}

INSTANTIATE_TEST_SUITE_P(Roads, FrontDesk, Roads::Both(), Roads::Name);

} // namespace e2e_frontdesk
