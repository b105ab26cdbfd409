// The room attendant assignment editor (frmAssignRoom) on the demo hotel: the operator keeps
// the attendants, ticks rooms, assigns and unassigns them; the rows reach the database, every
// command is all or nothing, unassigning skips rooms that have no assignment and clearing every
// assignment needs a real property.
#include "routingfixture.h"

#include "foundation/widgets/listboxes.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/printrequests.h"

#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>

#include <memory>

namespace e2e_assignroom {

// Column of the attendant's name in lstStaff, used to find the row to click.
enum { StName = 4 };
// Columns of lstAssignRoom. RmAssignTo is also a base for its neighbours: RmAssignTo + 3 and + 4,
// columns 8 and 9, hold the attendant's floor and pager. RmId is empty for a room without an
// assignment.
enum { RmRoom = 2, RmAssignTo = 5, RmId = 10 };

// Runs the editor against the demo data that the base fixture provides. A test drives the window
// through the Hands that Open returns and then reads the tables back with Rows, Value or Count, so
// it checks what was stored as well as what is shown.
class AssignRoomWindow : public RoadRoutingFixture {
protected:
    // The window goes first, so it is destroyed while everything the base fixture takes down is
    // still there.
    void TearDown() override
    {
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    // The returned Hands holds a bare pointer; window_ keeps the ownership. Hands from an earlier
    // Open must not be used after a second one, because the assignment to window_ destroys the
    // earlier window.
    Hands<frmAssignRoom> Open()
    {
        window_ = std::make_unique<frmAssignRoom>();
        window_->show();
        // EXPECT and not ASSERT, because the fatal gtest checks need a function returning void. A
        // window that never appears is reported, and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return Hands<frmAssignRoom>{window_.get()};
    }
    // Chooses an entry as a user would. In Qt setCurrentIndex does not emit activated, which is
    // kept for user choices, so the signal is emitted by hand for slots that listen to it.
    static void Choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        // findText gives -1 for a text that is not in the list. The ASSERT leaves this helper and
        // not the calling test, which carries on with the failure recorded.
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Ticks the check box in column 0 of each named room. At a room that is not listed the helper
    // stops: rooms before it stay ticked, those after it are left alone, and the calling test
    // continues.
    static void Tick(Hands<frmAssignRoom>& op, const QStringList& rooms)
    {
        for (const QString& room : rooms) {
            QTreeWidgetItem* row = op.Row("lstAssignRoom", RmRoom, room);
            ASSERT_NE(row, nullptr) << room.toStdString();
            row->setCheckState(0, Qt::Checked);
        }
    }
    // The argument is put straight after "from", so it is a table name with an optional condition,
    // such as "tbAssignRoom where Room = '1103'".
    static int Count(const QString& where)
    {
        return Value(QStringLiteral("select count(*) from ") + where).toInt();
    }
    // Owns the window under test. It is empty until Open and again after a reset.
    std::unique_ptr<frmAssignRoom> window_;
};

TEST_P(AssignRoomWindow, OpensOnTheStaffTabWithEveryList)
{
    Hands<frmAssignRoom> op = Open();
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Assign Room"));
    EXPECT_EQ(op.Control<QTabWidget>("SSTab1")->currentIndex(), 0);
    EXPECT_EQ(op.Combo("cboRAProperty")->currentText(), QStringLiteral("*"));
    EXPECT_EQ(op.Combo("cboRAProperty")->count(), 3);
    EXPECT_EQ(op.Combo("cboAssignRoomProperty")->currentText(), QStringLiteral("Harbour Tower"));
    // With the property box at "*" the attendants of both properties are listed: two of Harbour
    // Tower and one of Garden Wing, the same split that cboAssignTo shows below as 2 and then 1.
    EXPECT_EQ(op.List("lstStaff")->topLevelItemCount(), 3);
    EXPECT_EQ(op.Combo("cboRATitle")->count(), 22);
    EXPECT_EQ(op.List("lstAssignRoom")->topLevelItemCount(), 30);
    EXPECT_EQ(op.Row("lstAssignRoom", RmRoom, "1101")->text(RmAssignTo), QStringLiteral("Aisha Rahman"));
    EXPECT_EQ(op.Combo("cboAssignTo")->count(), 2);
    EXPECT_EQ(op.Control<QDateEdit>("DTPicker1")->date(), QDate::currentDate());
    Choose(op.Combo("cboAssignRoomProperty"), QStringLiteral("Garden Wing"));
    // Both properties list 30 rooms, so the count alone would not show that the list changed. Room
    // 2101, found after the switch, does.
    EXPECT_EQ(op.List("lstAssignRoom")->topLevelItemCount(), 30);
    EXPECT_NE(op.Row("lstAssignRoom", RmRoom, "2101"), nullptr);
    EXPECT_EQ(op.Combo("cboAssignTo")->count(), 1);
}

// An assignment stored with blanks around its room and its attendant's name, in other letters, is
// listed at its room with the attendant's floor and pager.
TEST_P(AssignRoomWindow, AnAssignmentIsListedWithItsAttendantHoweverItIsStored)
{
    // RunElsewhere changes the database outside the window and gives back an error text, empty
    // when the statement worked. It must run before Open, so that the first load already meets the
    // odd spelling.
    const QString stored = Roads::RunElsewhere(
        road_, dbFile_,
        QStringLiteral("UPDATE tbAssignRoom SET Room = '1102 ', AssignTo = ' aisha rahman ' WHERE Room = '1102'"));
    ASSERT_TRUE(stored.isEmpty()) << stored.toStdString();
    Hands<frmAssignRoom> op = Open();
    QTreeWidgetItem* row = op.Row("lstAssignRoom", RmRoom, "1102");
    ASSERT_NE(row, nullptr);
    // Trimmed, so the test holds whether or not the list keeps the stored blanks. The small
    // letters must stay as they were stored.
    EXPECT_EQ(row->text(RmAssignTo).trimmed(), QStringLiteral("aisha rahman"));
    // Floor 1 and pager 3101 show that the row was matched to the attendant Aisha Rahman although
    // case and blanks differ.
    EXPECT_EQ(row->text(RmAssignTo + 3), QStringLiteral("1"));
    EXPECT_EQ(row->text(RmAssignTo + 4), QStringLiteral("3101"));
}

TEST_P(AssignRoomWindow, StaffAddUpdateDelete)
{
    Hands<frmAssignRoom> op = Open();
    // Choosing a property narrows the attendants to its own and the pager choices to the distinct
    // pagers of its paging groups. It is also the property the new attendant is stored under.
    Choose(op.Combo("cboRAProperty"), QStringLiteral("Garden Wing"));
    EXPECT_EQ(op.List("lstStaff")->topLevelItemCount(), 1);
    EXPECT_EQ(op.Combo("cboRATitle")->count(),
              Value("select count(distinct sPagerNo) from tbPagingGroup where "
                    "sProperty = 'Garden Wing'")
                  .toInt());
    // The apostrophe would end an SQL text early if it were not escaped, so add, update and delete
    // are all run with this name.
    op.Type("txtRAName", QStringLiteral("Siti D'Souza"));
    op.Type("txtRAFloor", QStringLiteral("2"));
    op.TypeCombo("cboRATitle", QStringLiteral("3202"));
    op.Click("cmdStaffAdd");
    EXPECT_EQ(Rows("select Property,Floor,RAName,sPagerNo from tbAssignRA where Floor = '2' and Property = "
                   "'Garden Wing'"),
              QStringList{"Garden Wing|2|Siti D'Souza|3202"});
    EXPECT_EQ(op.List("lstStaff")->topLevelItemCount(), 2);

    // The row is clicked before the update and again before the delete, so each command has a
    // current row to act on.
    op.ClickRow("lstStaff", StName, QStringLiteral("Siti D'Souza"));
    op.Type("txtRAFloor", QStringLiteral("3"));
    op.Click("cmdStaffUpdate");
    // The doubled quote is the SQL spelling of the single apostrophe in the stored name.
    EXPECT_EQ(Value("select Floor from tbAssignRA where RAName = 'Siti D''Souza'"), QStringLiteral("3"));

    op.ClickRow("lstStaff", StName, QStringLiteral("Siti D'Souza"));
    op.Click("cmdStaffDelete");
    // Three attendants at the start, one added and one deleted, leaves three. The Garden Wing
    // attendant stored before is therefore still there.
    EXPECT_EQ(Count("tbAssignRA"), 3);
}

TEST_P(AssignRoomWindow, AssignAsksBeforeChangingAnAssignedRoom)
{
    Hands<frmAssignRoom> op = Open();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    // Choosing the attendant fills the floor and pager labels, and these are the values expected
    // in the stored rows further down.
    Choose(op.Combo("cboAssignTo"), QStringLiteral("Chloe Lim"));
    EXPECT_EQ(op.Control<QLabel>("lblFloor")->text(), QStringLiteral("2"));
    EXPECT_EQ(op.Control<QLabel>("lblPagerNo")->text(), QStringLiteral("3103"));
    // A fixed date that differs from the stored 12/05/2025, so the rows written now can be told
    // from the older ones.
    op.Control<QDateEdit>("DTPicker1")->setDate(QDate(2026, 12, 24));
    // Room 1101 has an attendant already, while 1103 and 1104 have none. Only 1101 may raise the
    // question.
    Tick(op, {"1101", "1103", "1104"});
    EXPECT_EQ(op.Control<QLabel>("lblCount")->text(), QStringLiteral("3"));
    // The queued answer serves one box. When the queue is empty the question counts as answered
    // with Yes, which the second Assign below relies on.
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo); // keep 1101 with Aisha Rahman
    op.Click("cmdAssignRoom");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{"Room 1101 already Assigned to -Aisha Rahman. Do you still want to update?"});
    // The No skips room 1101 alone: 1103 and 1104 are still stored with the chosen date. Room 1201
    // was Chloe Lim's before and keeps its own date.
    EXPECT_EQ(Rows("select Date,Room,Property,Floor,AssignTo,sPagerNo from tbAssignRoom where AssignTo = "
                   "'Chloe Lim' "
                   "order by Room"),
              (QStringList{"24/12/2026|1103|Harbour Tower|2|Chloe Lim|3103",
                           "24/12/2026|1104|Harbour Tower|2|Chloe Lim|3103",
                           "12/05/2025|1201|Harbour Tower|2|Chloe Lim|3103"}));
    EXPECT_EQ(Value("select AssignTo from tbAssignRoom where Room = '1101'"), QStringLiteral("Aisha Rahman"));

    // Clearing the seam makes sure no earlier answer is left over for the second attempt.
    MsgBoxSeam::Clear();
    Tick(op, {"1101"});
    op.Click("cmdAssignRoom"); // Yes
    // Changing an assigned room replaces attendant, floor and pager but keeps the row's date and
    // remark. The date stays 12/05/2025 and does not become the 24/12/2026 set in the picker.
    EXPECT_EQ(Rows("select Date,AssignTo,Floor,sPagerNo,Remarks from tbAssignRoom where Room = '1101'"),
              QStringList{"12/05/2025|Chloe Lim|2|3103|VIP arrival, check the minibar"});
    // A null override cursor means that each wait cursor set during the command was taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// An attendant typed over the one chosen (the box completes the name, no entry activated) is
// stored with that attendant's own floor and pager, read for the name the box shows at the save.
TEST_P(AssignRoomWindow, AnAttendantTypedIsStoredWithItsOwnFloorAndPager)
{
    // Read from the table as "floor|pager", so the expected values follow the demo data and are
    // not written out twice.
    const QStringList aisha = Rows("select Floor,sPagerNo from tbAssignRA where RAName = 'Aisha Rahman'");
    ASSERT_EQ(aisha.size(), 1);
    // If both attendants had floor 2 and pager 3103, values left over from Chloe Lim would pass
    // unnoticed.
    ASSERT_NE(aisha.first(), QStringLiteral("2|3103"));
    // Typed key by key, or pasted over the attendant chosen before (in small letters).
    const struct {
        // The name labels a failure, the text is what goes into the box, and paste picks the way
        // it gets there. Each case has a room of its own, because the first case leaves 1103
        // assigned and a second use of it would bring up the question about changing it.
        const char* name;
        const char* text;
        bool paste;
        const char* room;
    } cases[] = {{"typed", "ai", false, "1103"}, {"pasted", "aisha r", true, "1104"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        Hands<frmAssignRoom> op = Open();
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
        // Chloe Lim comes first on purpose: her floor 2 and pager 3103 are then on the labels and
        // would be stored if the save trusted them.
        Choose(op.Combo("cboAssignTo"), QStringLiteral("Chloe Lim"));
        ASSERT_EQ(op.Control<QLabel>("lblPagerNo")->text(), QStringLiteral("3103"));
        if (c.paste)
            op.Paste("cboAssignTo", QLatin1String(c.text));
        else
            op.TypeCombo("cboAssignTo", QLatin1String(c.text));
        // Both inputs must end as the full name: "ai" and "aisha r" are each completed to Aisha
        // Rahman.
        ASSERT_EQ(op.Combo("cboAssignTo")->currentText(), QStringLiteral("Aisha Rahman"));
        Tick(op, {c.room});
        op.Click("cmdAssignRoom");
        // No box at all means that the name was accepted and that the room had no earlier
        // assignment to ask about.
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList());
        EXPECT_EQ(Rows(QStringLiteral("select AssignTo,Floor,sPagerNo from tbAssignRoom where Room = '%1'")
                           .arg(QLatin1String(c.room))),
                  QStringList{QStringLiteral("Aisha Rahman|") + aisha.first()});
        // The window is closed before the next round. Open builds the new window before the
        // assignment releases the old one, so without this reset two editors would exist for a
        // moment.
        window_.reset();
    }
}

// A name typed that no attendant has is refused in words at the save, and nothing is stored.
TEST_P(AssignRoomWindow, AnAttendantNoEntryNamesIsRefusedAtTheSave)
{
    Hands<frmAssignRoom> op = Open();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    Choose(op.Combo("cboAssignTo"), QStringLiteral("Chloe Lim"));
    // Typed over a valid choice, so a save that still used the entry chosen before would store
    // Chloe Lim and fail the count below.
    op.TypeCombo("cboAssignTo", QStringLiteral("Zed"));
    Tick(op, {"1103"});
    op.Click("cmdAssignRoom");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{ListBoxes::UnmatchedText(QStringLiteral("Zed"), QStringLiteral("AssignTo RA"))});
    EXPECT_EQ(Count("tbAssignRoom where Room = '1103'"), 0);
    // The refused name stays in the box, where the operator can correct it.
    EXPECT_EQ(op.Combo("cboAssignTo")->currentText(), QStringLiteral("Zed"));
}

// An attendant chosen, then the box emptied at the keyboard (Ctrl+A, Ctrl+X): Assign refuses to
// assign the ticked room to nobody, says so, and gives the box the keyboard; nothing is stored.
TEST_P(AssignRoomWindow, AnAttendantEmptiedIsRefusedAndNothingIsStored)
{
    Hands<frmAssignRoom> op = Open();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QComboBox* to = op.Combo("cboAssignTo");
    Choose(to, QStringLiteral("Chloe Lim"));
    // The labels must be filled before the box is emptied. Otherwise the test would not show that
    // a leftover pager is ignored.
    ASSERT_EQ(op.Control<QLabel>("lblPagerNo")->text(), QStringLiteral("3103"));
    // The key presses that follow name no widget, so the box must hold the keyboard first.
    ASSERT_TRUE(Keyboard::Focus(to));
    Keyboard::Key(Qt::Key_A, Qt::ControlModifier);
    Keyboard::Key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(to->currentText(), QString());
    Tick(op, {"1103"});
    op.Click("cmdAssignRoom");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Nothing was saved.\nChoose the attendant the rooms are assigned to: the "
                                         "AssignTo RA box is empty.")});
    EXPECT_EQ(Count("tbAssignRoom where Room = '1103'"), 0);
    // The demo data has four assignments, for rooms 1101, 1102, 1201 and 2101, and all of them
    // must remain.
    EXPECT_EQ(Count("tbAssignRoom"), 4);
    // The inner line edit of an editable combo box can be the widget that holds the focus, so
    // either one counts.
    EXPECT_TRUE(QApplication::focusWidget() == to || QApplication::focusWidget() == to->lineEdit());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmAssignRoom - Add cmdAssignRoom_Click : ")));
}

// An attendant stored twice with other pagers (as before names were kept one to an attendant):
// the rooms would page whichever pager was read first, so the choice says so and Assign stores
// nothing; the same for one deleted at another station since the names were read.
TEST_P(AssignRoomWindow, AnAttendantWhosePagerCannotBeToldIsRefusedAtAssign)
{
    const QString twice = QStringLiteral(
        "The attendant Chloe Lim is stored more than once, with other floors or pagers (2 / 3103, 3 / 3105): which "
        "pager the rooms would page cannot be told. Rename or delete the others on the Staff tab.");
    // Adds a second Chloe Lim with floor 3 and pager 3105 beside the stored 2 / 3103. It is done
    // before Open, so the window meets both rows when it reads the names.
    ASSERT_TRUE(Roads::RunElsewhere(road_, dbFile_,
                                    QStringLiteral("INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, "
                                                   "Remarks) VALUES ('Harbour Tower', '3', 'Chloe Lim', '3105', '')"))
                    .isEmpty());
    Hands<frmAssignRoom> op = Open();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    Choose(op.Combo("cboAssignTo"), QStringLiteral("Chloe Lim"));
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{twice});
    // The label stays empty, so neither of the two pagers is presented as the right one.
    EXPECT_EQ(op.Control<QLabel>("lblPagerNo")->text(), QString());
    Tick(op, {"1103"});
    // Drops the warning from the choice, so the next check sees what Assign itself says.
    MsgBoxSeam::Clear();
    op.Click("cmdAssignRoom");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Nothing was saved.\n") + twice});
    EXPECT_EQ(Count("tbAssignRoom where Room = '1103'"), 0);

    // Aisha Rahman deleted at another station after the names were read.
    ASSERT_TRUE(
        Roads::RunElsewhere(road_, dbFile_, QStringLiteral("DELETE FROM tbAssignRA WHERE RAName = 'Aisha Rahman'"))
            .isEmpty());
    // The open window read its names before the delete, so the box can still offer Aisha Rahman.
    // The save has to look her up again to notice that she is gone.
    op.TypeCombo("cboAssignTo", QStringLiteral("Aisha Rahman"));
    MsgBoxSeam::Clear();
    op.Click("cmdAssignRoom");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Nothing was saved.\nThe attendant Aisha Rahman is not stored: it was deleted "
                                         "or renamed at another station since the list of attendants was read.")});
    EXPECT_EQ(Count("tbAssignRoom where Room = '1103'"), 0);
    // The refusal also reads the names again: the entry is gone from the list, while the edit text
    // is kept.
    EXPECT_EQ(op.Combo("cboAssignTo")->findText(QStringLiteral("Aisha Rahman")), -1) << "the names as stored";
    EXPECT_EQ(op.Combo("cboAssignTo")->currentText(), QStringLiteral("Aisha Rahman")) << "the box keeps the name";
}

TEST_P(AssignRoomWindow, AssignIsAllOrNothing)
{
    // Makes the database reject the insert for room 1105, one of the four rooms ticked below.
    Refuse("INSERT", "tbAssignRoom", "NEW.Room = '1105'");
    Hands<frmAssignRoom> op = Open();
    Choose(op.Combo("cboAssignTo"), QStringLiteral("Chloe Lim"));
    Tick(op, {"1103", "1104", "1105", "1106"});
    op.Click("cmdAssignRoom");
    // Still the four assignments of the demo data: rooms 1103, 1104 and 1106 must not be stored
    // without 1105.
    EXPECT_EQ(Count("tbAssignRoom"), 4);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmAssignRoom - Add cmdAssignRoom_Click : ")));
}

TEST_P(AssignRoomWindow, UnassignSkipsRoomsWithoutAnAssignment)
{
    Hands<frmAssignRoom> op = Open();
    // Rooms 1101 and 1201 have assignments, 1105 and 1109 have none. Two of the four rows are
    // deleted, which leaves 1102 and 2101.
    Tick(op, {"1101", "1105", "1109", "1201"});
    op.Click("cmdUnAssign");
    EXPECT_EQ(Rows("select Room from tbAssignRoom order by Room"), (QStringList{"1102", "2101"}));
    // A ticked room without an assignment is no error, so nothing about the command may reach the
    // log.
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("cmdUnAssign_Click")));
    // The list was read again after the delete, so the room is still there but no longer carries
    // an assignment id.
    EXPECT_EQ(op.Row("lstAssignRoom", RmRoom, "1101")->text(RmId), QString());

    op.Click("cmdUnAssign"); // nothing ticked after the reload: nothing deleted
    EXPECT_EQ(Count("tbAssignRoom"), 2);
}

TEST_P(AssignRoomWindow, UnassignAllNeedsARealPropertyAndClearsOnlyIt)
{
    Hands<frmAssignRoom> op = Open();
    // Three texts that name no property: the entry for all of them, an unknown name and an empty
    // box. Each must be stopped before the question is asked, or a wider set of rows could be
    // cleared.
    for (const char* typed : {"*", "Nowhere", ""}) {
        MsgBoxSeam::Clear();
        op.TypeCombo("cboAssignRoomProperty", QLatin1String(typed));
        op.Click("cmdUnAssignALL");
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{"Please choose a property first."}) << typed;
        EXPECT_EQ(Count("tbAssignRoom"), 4) << typed;
    }
    Choose(op.Combo("cboAssignRoomProperty"), QStringLiteral("Harbour Tower"));
    MsgBoxSeam::Clear();
    // The No belongs to the first click, which must change nothing. The second click finds the
    // queue empty and is taken as Yes.
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    op.Click("cmdUnAssignALL");
    EXPECT_EQ(Count("tbAssignRoom"), 4);
    op.Click("cmdUnAssignALL");
    // The last box is checked because the question has been shown twice by now. The 3 stands for
    // rooms 1101, 1102 and 1201; room 2101 belongs to Garden Wing and stays.
    EXPECT_EQ(MsgBoxSeam::ShownTexts().last(),
              QStringLiteral("You are going to clear the 3 room assignments of Harbour Tower that the list shows. Are "
                             "you sure to continue ?"));
    EXPECT_EQ(Rows("select Room from tbAssignRoom"), QStringList{"2101"});
}

TEST_P(AssignRoomWindow, PrintAsksForTheAssignmentsOfTheProperty)
{
    Hands<frmAssignRoom> op = Open();
    EXPECT_FALSE(op.Button("cmdPrintAssignment")->isEnabled());
    // The button is disabled as the window opens, and the code that uses the window has to enable
    // printing.
    op.w->SetPrintEnabled(true);
    QStringList asked;
    // The window prints nothing here but emits a request, which is noted as "report|property". The
    // list is captured by reference, so no request may be emitted once the test body has ended.
    QObject::connect(op.w, &frmAssignRoom::printRequested, op.w, [&](const RoutingPrint::PrintRequest& r) {
        asked << r.PrintReportName + "|" + r.PrintProperty;
    });
    Choose(op.Combo("cboAssignRoomProperty"), QStringLiteral("Garden Wing"));
    op.Click("cmdPrintAssignment");
    EXPECT_EQ(asked, QStringList{"AssignRoom|Garden Wing"});
}

TEST_P(AssignRoomWindow, ScreenshotOfTheWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    // Pictures are taken on demand: without the variable the test counts as skipped and not as
    // failed.
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands<frmAssignRoom> op = Open();
    op.w->resize(960, 620);
    // Lets the pending resize and layout events run before the window is drawn into the picture.
    QApplication::processEvents();
    // save returns false when the file cannot be written, for example because the folder does not
    // exist, and that fails the test.
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/assign-room-staff.png")));
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    Choose(op.Combo("cboAssignTo"), QStringLiteral("Chloe Lim"));
    Tick(op, {"1103", "1104"});
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/assign-room.png")));
}

// Runs each TEST_P above once for every value of Roads::Both(), with Roads::Name supplying the
// ending of the test name.
INSTANTIATE_TEST_SUITE_P(Roads, AssignRoomWindow, Roads::Both(), Roads::Name);

} // namespace e2e_assignroom
