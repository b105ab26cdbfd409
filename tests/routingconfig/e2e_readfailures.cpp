// The routing editors whose reads another station holds up past LockWaitSeconds (an exclusive
// table lock on PostgreSQL, an exclusive transaction on SQLite), on both database roads, as at a
// station whose main window is up: the window says in one box what it could not read, shows
// nothing unread as an answer and stores nothing from it; once the lock is gone its next command
// reads again and works, without the window being opened again.
#include "editorunderlock.h"
#include "lockholder.h"
#include "routingfixture.h"

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmescalation.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <memory>

namespace e2e_readfailures {

enum { AdCode = 2, AdMessage = 3 };
enum { RmRoom = 2 };

class ReadFailures : public OwnedWindowFixture {
protected:
    void SetUp() override
    {
        OwnedWindowFixture::SetUp();
        Globals::Workstation.LockWaitSeconds = EditorUnderLock::kLockWaitSeconds;
    }
    // Another station holds the table (on SQLite: the whole database) until the test releases it.
    std::unique_ptr<Roads::LockHolder> Hold(const char* table)
    {
        auto other = std::make_unique<Roads::LockHolder>(
            road_, dbFile_,
            OnOdbc() ? QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(QLatin1String(table))
                     : QStringLiteral("BEGIN EXCLUSIVE"),
            EditorUnderLock::kHeldMs);
        EXPECT_TRUE(other->WaitHeld()) << other->Error().toStdString();
        return other;
    }
    static void Release(std::unique_ptr<Roads::LockHolder>& other)
    {
        other->Release();
        other->Join();
    }
    // One box was shown, saying that what could not be read and why, and ending as it should.
    static void ExpectOneReadFailureTold(const QString& what, const QString& ends)
    {
        const QStringList shown = MsgBoxSeam::ShownTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        // The wait the test set, as it is scaled under a sanitizer.
        EXPECT_TRUE(shown.first().startsWith(
            what + QStringLiteral(" could not be read: another station is saving the rows it reads: the read waited "
                                  "%1 seconds for it and was given up. ")
                       .arg(EditorUnderLock::kLockWaitSeconds)))
            << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(ends + QStringLiteral(" Try again in a moment")))
            << shown.first().toStdString();
    }
    // A window opened while another station holds table: one box names the read it gave up and
    // every list of its load after it, none read (on PostgreSQL `what`, from the list of that
    // table; on SQLite, where the whole database is held, `all`, from its first read), and the
    // lock is then released.
    template <typename W>
    Hands<W> OpenUnderALock(const char* table, const QString& what, const QString& all)
    {
        auto other = Hold(table);
        Hands<W> op = Open<W>();
        const QString named = OnOdbc() ? what : all;
        ExpectOneReadFailureTold(named, named.contains(QStringLiteral(" and "))
                                            ? QStringLiteral("They stay empty until they are read; the next "
                                                             "command reads them again first.")
                                            : QStringLiteral("It stays empty until it is read; the next command "
                                                             "reads it again first."));
        Release(other);
        MsgBoxSeam::Clear();
        return op;
    }
    static int Count(const QString& where) { return Value(QStringLiteral("select count(*) from ") + where).toInt(); }
    static void Choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
};

// Opened while another station holds the speed dials: the box names what was not read (on
// PostgreSQL the list; on SQLite every list, from the first read, the properties) and the list
// shows no row read from it. Update then reads the window again: the list shows the stored codes, and a code
// chosen from it is updated.
TEST_P(ReadFailures, TheSpeedDialsOpenedUnderALockSayItAndUpdateReadsThemAgain)
{
    Hands<frmAdhocSpeedDial> op = OpenUnderALock<frmAdhocSpeedDial>(
        "tbEmergency", QStringLiteral("The speed dials"),
        QStringLiteral("The properties, the paging groups and the speed dials"));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(op.List("lstAdhoc")->topLevelItemCount(), 0);

    op.Click("cmdUpdate");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Nothing was saved.\nNo speed dial is selected")});
    EXPECT_EQ(op.Column("lstAdhoc", AdCode), (QStringList{"101", "101", "102"}));
    EXPECT_EQ(op.Combo("cboProperty")->currentText(), QStringLiteral("*"));

    MsgBoxSeam::Clear();
    op.ClickRow("lstAdhoc", AdCode, QStringLiteral("102"));
    auto* message = op.Control<QPlainTextEdit>("txtMessage");
    ASSERT_TRUE(Keyboard::Focus(message));
    Keyboard::Key(Qt::Key_End);
    Keyboard::Type(QStringLiteral(", now"));
    op.Click("cmdUpdate");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("select sMessage from tbEmergency where code = '102'")),
              QStringLiteral("VIP arrival at the main lobby in 10 minutes, now"));
}

// Opened while another station holds the attendants: the box says so; Assign (with no room
// ticked) then reads the window again, and every list shows the stored rows.
TEST_P(ReadFailures, AssignRoomOpenedUnderALockSaysItAndTheNextCommandReadsAgain)
{
    Hands<frmAssignRoom> op = OpenUnderALock<frmAssignRoom>(
        "tbAssignRA", QStringLiteral("The attendants and the rooms and their assignments"),
        QStringLiteral("The properties, the pagers, the attendants and the rooms and their assignments"));
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(op.List("lstStaff")->topLevelItemCount(), 0);
    EXPECT_EQ(op.List("lstAssignRoom")->topLevelItemCount(), 0);

    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    op.Click("cmdAssignRoom");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.List("lstStaff")->topLevelItemCount(), 3);
    EXPECT_EQ(op.List("lstAssignRoom")->topLevelItemCount(), 30);
    EXPECT_EQ(op.Combo("cboAssignRoomProperty")->currentText(), QStringLiteral("Harbour Tower"));
    EXPECT_EQ(op.Combo("cboAssignTo")->count(), 2);
}

// The attendant's floor and pager could not be read at Assign: the box says so and that nothing
// was saved; the room is not stored with an empty floor and pager (on PostgreSQL the assignments
// themselves are free). Once the lock is gone, Assign reads them and stores the room with them.
TEST_P(ReadFailures, AssignStoresNothingWhenTheAttendantCannotBeReadAndReadsItAgain)
{
    Hands<frmAssignRoom> op = Open<frmAssignRoom>();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    Choose(op.Combo("cboAssignTo"), QStringLiteral("Chloe Lim"));
    ASSERT_EQ(op.Control<QLabel>("lblPagerNo")->text(), QStringLiteral("3103"));
    QTreeWidgetItem* room = op.Row("lstAssignRoom", RmRoom, QStringLiteral("1103"));
    ASSERT_NE(room, nullptr);
    room->setCheckState(0, Qt::Checked);
    MsgBoxSeam::Clear();

    auto other = Hold("tbAssignRA");
    op.Click("cmdAssignRoom");
    Release(other);
    ExpectOneReadFailureTold(QStringLiteral("The floor and pager of the attendant Chloe Lim"),
                             QStringLiteral("Nothing was saved."));
    EXPECT_EQ(Count(QStringLiteral("tbAssignRoom where Room = '1103'")), 0);
    EXPECT_EQ(op.Control<QLabel>("lblPagerNo")->text(), QString());
    EXPECT_EQ(op.Control<QLabel>("lblFloor")->text(), QString());

    MsgBoxSeam::Clear();
    op.Click("cmdAssignRoom");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select AssignTo,Floor,sPagerNo from tbAssignRoom where Room = '1103'")),
              QStringList{QStringLiteral("Chloe Lim|2|3103")});
    EXPECT_EQ(op.Control<QLabel>("lblPagerNo")->text(), QStringLiteral("3103"));
}

// Batch Create while another station holds the rooms: the box says the room numbers could not be
// read and that nothing was saved (not that the range is wider than the hotel's rooms); once the
// lock is gone, Create reads them and creates the range.
TEST_P(ReadFailures, BatchCreateStoresNothingWhenTheRoomsCannotBeReadAndReadsThemAgain)
{
    Hands<frmEscalation> op = Open<frmEscalation>();
    op.w->ShowPathTabs(true);
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(3); // "Batch Create"
    op.TypeCombo("cboStartRm", QStringLiteral("1105"));
    op.TypeCombo("cboEndRm", QStringLiteral("1110"));
    op.TypeCombo("cboJobType1", QStringLiteral("888"));
    op.TypeCombo("cboLevel1", QStringLiteral("0"));
    op.TypeCombo("cboPager1", QStringLiteral("9901"));
    MsgBoxSeam::Clear();

    auto other = Hold("Room");
    op.Click("Command1");
    Release(other);
    ExpectOneReadFailureTold(QStringLiteral("The hotel's room numbers"), QStringLiteral("Nothing was saved."));
    EXPECT_EQ(Count(QStringLiteral("tbRoomEscalationDetail where sJobType = '888'")), 0);

    MsgBoxSeam::Clear();
    op.Click("Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("6 Room(s) Created.")});
    EXPECT_EQ(Count(QStringLiteral("tbRoomEscalationDetail where sJobType = '888'")), 6);
}

INSTANTIATE_TEST_SUITE_P(Roads, ReadFailures, Roads::Both(), Roads::Name);

} // namespace e2e_readfailures
