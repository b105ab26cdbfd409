// The duty-roster windows end to end on the demo hotel's roster of today: an attendant's list
// built, re-ordered and saved as one transaction that keeps the rooms she has started; the
// supervisor mode; the second window, which lists and deletes by the attendant's code in the
// supervisor column and writes back active and remark; the print-outs of the roster date.
#include "housekeepingfixture.h"

#include "housekeeping/frmroomassignment.h"
#include "housekeeping/housekeepingwindows.h"

#include <QSignalSpy>

namespace e2e_roster {

enum Column { ColNumber = 0, ColRoom = 1, ColStaff = 3, ColPriority = 4, ColActive = 5, ColRemark = 6 };

class Roster : public HousekeepingRoadFixture {
protected:
    frmRoomAssignment* Open(const QString& setting)
    {
        Globals::Workstation.LoadRoomAssignment = setting;
        HousekeepingWindows::OpenRoomAssignment();
        frmRoomAssignment* w = HousekeepingWindows::RoomAssignment();
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // The attendant's rows of today: "room|priority|maidInTime set?|supervisor|active|remark".
    QStringList RosterOf(const QString& column, const QString& code)
    {
        return Rows(QStringLiteral("select roomNumber, priority, case when maidInTime is null then 'open' else "
                                   "'started' end, supervisor, active, remark from tbDutyRoster where workDate='") +
                    Today() + QStringLiteral(" 00:00:00' and ") + column + QStringLiteral("='") + code +
                    QStringLiteral("' order by priority, roomNumber"));
    }
    static void Check(QWidget* w, const char* list, const QString& room)
    {
        QTreeWidgetItem* item = Row(w, list, ColRoom, room);
        ASSERT_NE(item, nullptr);
        item->setCheckState(0, Qt::Checked);
    }
};

TEST_P(Roster, TheAttendantsListLeavesOutTheRoomSheHasStarted)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmRoomAssignment"));
    Choose(w, "cboAssignTo", QStringLiteral("3102"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{QStringLiteral("1104"), QStringLiteral("1105")}));
    // Rooms on anybody's roster of today are not offered; the others are, of every property.
    const QStringList offered = Column(w, "lstRoom", ColRoom);
    for (const char* taken : {"1103", "1104", "1202", "1203"})
        EXPECT_FALSE(offered.contains(QLatin1String(taken))) << taken;
    EXPECT_TRUE(offered.contains(QStringLiteral("1101")));
    EXPECT_TRUE(offered.contains(QStringLiteral("2101")));
}

TEST_P(Roster, SaveKeepsTheStartedRoomAndNumbersTheListFromTheTop)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    Choose(w, "cboAssignTo", QStringLiteral("3102"));
    Check(w, "lstRoom", QStringLiteral("1101"));
    Check(w, "lstRoom", QStringLiteral("1102"));
    Click(w, "cmdSelect");
    // Each added room goes to the top: 1102, 1101, then the rooms that were there.
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom),
              (QStringList{QStringLiteral("1102"), QStringLiteral("1101"), QStringLiteral("1104"),
                           QStringLiteral("1105")}));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColNumber).mid(0, 2), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_FALSE(Column(w, "lstRoom", ColRoom).contains(QStringLiteral("1101")));
    Click(w, "cmdSave");
    EXPECT_EQ(RosterOf(QStringLiteral("maid"), QStringLiteral("3102")),
              (QStringList{QStringLiteral("1102|10|open|||"), QStringLiteral("1103|10|started|||"),
                           QStringLiteral("1101|20|open|||"), QStringLiteral("1104|30|open|||"),
                           QStringLiteral("1105|40|open|||")}));
    EXPECT_EQ(DbValue(QStringLiteral("select count(*) from tbDutyRoster where maid='3102' and status='2'")),
              QStringLiteral("5"));
    // The end of a save: the staff box and the list are emptied.
    EXPECT_TRUE(Control<QComboBox>(w, "cboAssignTo")->currentText().isEmpty());
    EXPECT_EQ(Control<QTreeWidget>(w, "lstRoomSelected")->topLevelItemCount(), 0);
}

// Rows another station stored with blanks around the attendant, the supervisor or the room, in
// other letters, are the attendant's and the room's rows: listed, saved once (not left beside the
// saved list), given the supervisor and released.
TEST_P(Roster, RowsStoredWithBlanksAroundTheirKeysAreListedSavedAndReleased)
{
    const QString today = QStringLiteral(" workDate='") + Today() + QStringLiteral(" 00:00:00'");
    Direct(QStringLiteral("UPDATE tbDutyRoster SET maid=' 3102 ' WHERE roomNumber='1105' AND") + today);
    Direct(QStringLiteral("UPDATE tbDutyRoster SET maid='3102 ', roomNumber=' 1103' WHERE roomNumber='1103' AND") +
           today);
    const QString trimmed = QStringLiteral("select ltrim(rtrim(roomNumber)), priority, case when maidInTime is null "
                                           "then 'open' else 'started' end, ltrim(rtrim(supervisor)) from "
                                           "tbDutyRoster where ltrim(rtrim(maid))='3102' AND") +
                            today + QStringLiteral(" order by priority, ltrim(rtrim(roomNumber))");
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    Choose(w, "cboAssignTo", QStringLiteral("3102"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{QStringLiteral("1104"), QStringLiteral("1105")}));
    Check(w, "lstRoom", QStringLiteral("1101"));
    Click(w, "cmdSelect");
    Click(w, "cmdSave");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(Rows(trimmed), (QStringList{QStringLiteral("1101|10|open|"), QStringLiteral("1103|10|started|"),
                                          QStringLiteral("1104|20|open|"), QStringLiteral("1105|30|open|")}));

    // The supervisor: the room stored with a blank before it is given and released.
    Direct(QStringLiteral("UPDATE tbDutyRoster SET roomNumber=' 1104 ' WHERE roomNumber='1104' AND") + today);
    Click(w, "optRA_1");
    Choose(w, "cboAssignTo", QStringLiteral("3105"));
    Check(w, "lstRoom", QStringLiteral("1104"));
    Click(w, "cmdSelect");
    Click(w, "cmdSave");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(Rows(trimmed).value(2), QStringLiteral("1104|20|open|3105"));
    Choose(w, "cboAssignTo", QStringLiteral("3105"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), QStringList{QStringLiteral("1104")});
    Check(w, "lstRoomSelected", QStringLiteral("1104"));
    Click(w, "cmdUnselect");
    EXPECT_EQ(Rows(trimmed).value(2), QStringLiteral("1104|20|open|"));
}

TEST_P(Roster, AFailedSaveChangesNothing)
{
    // The database refuses one of the inserts: the delete before it must not stay.
    Trap(QStringLiteral("refuse1101"), QStringLiteral("INSERT"), QStringLiteral("tbDutyRoster"),
         QStringLiteral("NEW.roomNumber = '1101'"));
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    const QStringList before = RosterOf(QStringLiteral("maid"), QStringLiteral("3102"));
    Choose(w, "cboAssignTo", QStringLiteral("3102"));
    Check(w, "lstRoom", QStringLiteral("1101"));
    Click(w, "cmdSelect");
    EXPECT_FALSE(w->cmdSave_Click());
    EXPECT_EQ(RosterOf(QStringLiteral("maid"), QStringLiteral("3102")), before);
    // The window keeps what the operator built.
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom).size(), 3);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmRoomAssignment - Save : ")));
}

// The save is one transaction through the access layer: refused in the middle (at the second
// insert) it leaves nothing half-written and says so; saved again once the refusal is gone it
// writes each room once, and saving the same list once more changes nothing.
TEST_P(Roster, ASaveRefusedInTheMiddleIsSaidAndSavingAgainWritesEachRoomOnce)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    const QString all = QStringLiteral("select count(*) from tbDutyRoster");
    const QStringList before = Rows(QStringLiteral("select roomNumber, maid, priority from tbDutyRoster order by "
                                                   "roomNumber, maid"));
    const qint64 countBefore = DbValue(all).toLongLong();
    Trap(QStringLiteral("refuse1101"), QStringLiteral("INSERT"), QStringLiteral("tbDutyRoster"),
         QStringLiteral("NEW.roomNumber = '1101'"));
    Choose(w, "cboAssignTo", QStringLiteral("3102"));
    Check(w, "lstRoom", QStringLiteral("1101"));
    Check(w, "lstRoom", QStringLiteral("1102"));
    Click(w, "cmdSelect");
    Click(w, "cmdSave");
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().at(0).startsWith(
        QStringLiteral("The roster was not saved: nothing of it was changed. The list stays as it is: press Save "
                       "to try again.")))
        << MsgBoxSeam::ShownTexts().at(0).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select roomNumber, maid, priority from tbDutyRoster order by roomNumber, maid")),
              before);
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom),
              (QStringList{QStringLiteral("1102"), QStringLiteral("1101"), QStringLiteral("1104"),
                           QStringLiteral("1105")}));

    Untrap(QStringLiteral("refuse1101"), QStringLiteral("tbDutyRoster"));
    MsgBoxSeam::Clear();
    Click(w, "cmdSave");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    const QStringList saved = RosterOf(QStringLiteral("maid"), QStringLiteral("3102"));
    EXPECT_EQ(saved, (QStringList{QStringLiteral("1102|10|open|||"), QStringLiteral("1103|10|started|||"),
                                  QStringLiteral("1101|20|open|||"), QStringLiteral("1104|30|open|||"),
                                  QStringLiteral("1105|40|open|||")}));
    EXPECT_EQ(DbValue(all).toLongLong(), countBefore + 2);

    // The same list saved again: the same rows, none twice.
    Choose(w, "cboAssignTo", QStringLiteral("3102"));
    Click(w, "cmdSave");
    EXPECT_EQ(RosterOf(QStringLiteral("maid"), QStringLiteral("3102")), saved);
    EXPECT_EQ(DbValue(all).toLongLong(), countBefore + 2);
}

// Releasing several of a supervisor's rooms is one change: refused at the second room, none is
// released and the window keeps its lists; once the refusal is gone, both are.
TEST_P(Roster, ASupervisorsRoomsAreReleasedAllOrNone)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    const QString today = QStringLiteral(" workDate='") + Today() + QStringLiteral(" 00:00:00' ");
    Direct(QStringLiteral("UPDATE tbDutyRoster SET supervisor='3105' WHERE roomNumber IN ('1104','1105') AND") + today);
    Click(w, "optRA_1");
    Choose(w, "cboAssignTo", QStringLiteral("3105"));
    ASSERT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{QStringLiteral("1104"), QStringLiteral("1105")}));
    const QString supervised = QStringLiteral("select roomNumber from tbDutyRoster where supervisor='3105' and") +
                               today + QStringLiteral("order by roomNumber");
    Trap(QStringLiteral("refuse1105"), QStringLiteral("UPDATE"), QStringLiteral("tbDutyRoster"),
         QStringLiteral("OLD.roomNumber = '1105'"));
    Check(w, "lstRoomSelected", QStringLiteral("1104"));
    Check(w, "lstRoomSelected", QStringLiteral("1105"));
    Click(w, "cmdUnselect");
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().at(0).startsWith(QStringLiteral("No room was released: nothing was changed.")))
        << MsgBoxSeam::ShownTexts().at(0).toStdString();
    EXPECT_EQ(Rows(supervised), (QStringList{QStringLiteral("1104"), QStringLiteral("1105")}));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{QStringLiteral("1104"), QStringLiteral("1105")}));
    EXPECT_FALSE(Column(w, "lstRoom", ColRoom).contains(QStringLiteral("1104")));

    Untrap(QStringLiteral("refuse1105"), QStringLiteral("tbDutyRoster"));
    Click(w, "cmdUnselect");
    EXPECT_TRUE(Rows(supervised).isEmpty());
    EXPECT_TRUE(Column(w, "lstRoomSelected", ColRoom).isEmpty());
    EXPECT_EQ(Column(w, "lstRoom", ColRoom).count(QStringLiteral("1104")), 1);
}

TEST_P(Roster, SaveWithoutAnAttendantAsksForOne)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    const QStringList before = Rows(QStringLiteral("select * from tbDutyRoster order by roomNumber"));
    Click(w, "cmdSave");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Please assign the RA for the job !!!")});
    EXPECT_EQ(Rows(QStringLiteral("select * from tbDutyRoster order by roomNumber")), before);
}

TEST_P(Roster, TheSupervisorGetsRosteredRoomsAndReleasesThemAtOnce)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    Click(w, "optRA_1");
    // Only supervisors are offered, and the rostered rooms of today without a supervisor.
    auto* staff = Control<QComboBox>(w, "cboAssignTo");
    ASSERT_EQ(staff->count(), 1);
    EXPECT_EQ(staff->itemText(0), QStringLiteral("3105"));
    EXPECT_EQ(Column(w, "lstRoom", ColRoom),
              (QStringList{QStringLiteral("1103"), QStringLiteral("1104"), QStringLiteral("1105")}));
    EXPECT_EQ(Column(w, "lstRoom", ColStaff).value(0), QStringLiteral("3102"));
    Choose(w, "cboAssignTo", QStringLiteral("3105"));
    Check(w, "lstRoom", QStringLiteral("1104"));
    Click(w, "cmdSelect");
    Click(w, "cmdSave");
    EXPECT_EQ(DbValue(QStringLiteral("select supervisor from tbDutyRoster where roomNumber='1104'")),
              QStringLiteral("3105"));
    Choose(w, "cboAssignTo", QStringLiteral("3105"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), QStringList{QStringLiteral("1104")});
    Check(w, "lstRoomSelected", QStringLiteral("1104"));
    Click(w, "cmdUnselect");
    EXPECT_EQ(DbValue(QStringLiteral("select supervisor from tbDutyRoster where roomNumber='1104'")), QString());
}

TEST_P(Roster, AKeyReleaseFlipsTheCheckOfTheHighlightedRows)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    ClickRow(w, "lstRoom", ColRoom, QStringLiteral("1101"));
    auto* list = Control<QTreeWidget>(w, "lstRoom");
    // The arrow moves the highlight to 1102; its release checks the row it landed on.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Row(w, "lstRoom", ColRoom, QStringLiteral("1101"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Row(w, "lstRoom", ColRoom, QStringLiteral("1102"))->checkState(0), Qt::Checked);
}

// Rooms ticked with the keys (each arrow's release ticks the row it lands on), then the attendant
// or the supervisor chosen with the keyboard: the room list is read again for the choice and the
// rooms ticked that it still lists stay ticked (they were all unticked, without a word).
TEST_P(Roster, ChoosingTheStaffKeepsTheRoomsTickedThatAreStillListed)
{
    struct Case {
        const char* mode;
        const char* from;
        int ticks;
    };
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    for (const Case& c : {Case{"optRA_0", "1101", 3}, Case{"optRA_1", "1103", 2}}) {
        SCOPED_TRACE(c.mode);
        Click(w, c.mode);
        ClickRow(w, "lstRoom", ColRoom, QLatin1String(c.from));
        auto* list = Control<QTreeWidget>(w, "lstRoom");
        for (int i = 0; i < c.ticks; ++i)
            Keyboard::KeyInto(list, Qt::Key_Down);
        const auto ticked = [list] {
            QStringList rooms;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                    rooms << list->topLevelItem(i)->text(ColRoom);
            return rooms;
        };
        const QStringList before = ticked();
        ASSERT_EQ(before.size(), c.ticks);
        auto* staff = Control<QComboBox>(w, "cboAssignTo");
        ASSERT_GT(staff->count(), 0);
        const QSignalSpy chosen(staff, &QComboBox::activated);
        ASSERT_TRUE(Keyboard::Focus(staff));
        Keyboard::Key(Qt::Key_Down);
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(ticked(), before);
    }
}

TEST_P(Roster, PrintAsksForTheRosterOfTheChosenDate)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    QSignalSpy asked(w, &frmRoomAssignment::printRequested);
    Click(w, "Command1");
    ASSERT_EQ(asked.size(), 1);
    const auto request = asked.at(0).at(0).value<Reports::PrintRequest>();
    EXPECT_EQ(request.PrintReportName, QStringLiteral("AssignRoomByRA"));
    EXPECT_EQ(request.PrintProperty, QStringLiteral("*"));
    EXPECT_EQ(request.RosterDate, QDate::currentDate());
    ASSERT_NE(Reports::PrintOutWindow(), nullptr);
    const QString text = PrintOutText(request);
    EXPECT_TRUE(text.contains(QStringLiteral("1104"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Guest allergic to feathers"))) << text.toStdString();
}

class Roster2 : public Roster {};

TEST_P(Roster2, ListsByTheCodeInTheSupervisorColumnAndWritesBackActiveAndRemark)
{
    // A row of the same attendant written by the first window (no supervisor): the second
    // window neither lists it nor deletes it.
    Direct(QStringLiteral("INSERT INTO tbDutyRoster (roomNumber, status, maid, supervisor, workDate, priority) "
                          "VALUES ('1205', '2', '3103', '', '") +
           Today() + QStringLiteral(" 00:00:00', 40)"));
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QStringLiteral("frmRoomAssignment2"));
    EXPECT_FALSE(Control<QWidget>(w, "optRA_0")->isVisible());
    Choose(w, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom),
              (QStringList{QStringLiteral("1202"), QStringLiteral("1203"), QStringLiteral("1204")}));
    QTreeWidgetItem* flagged = Row(w, "lstRoomSelected", ColRoom, QStringLiteral("1202"));
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(flagged->font(ColRoom).bold());
    // The room of the first window's row is on a list of the day already: it is not offered.
    EXPECT_FALSE(Column(w, "lstRoom", ColRoom).contains(QStringLiteral("1205")));
    // 1204 to the top, then save.
    ClickRow(w, "lstRoomSelected", ColRoom, QStringLiteral("1204"));
    ASSERT_EQ(Control<QTreeWidget>(w, "lstRoomSelected")->selectedItems().size(), 1);
    Click(w, "Command7");
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom),
              (QStringList{QStringLiteral("1204"), QStringLiteral("1202"), QStringLiteral("1203")}));
    Click(w, "cmdSave");
    EXPECT_EQ(RosterOf(QStringLiteral("supervisor"), QStringLiteral("3103")),
              (QStringList{QStringLiteral("1204|10|open|3103||"),
                           QStringLiteral("1202|20|open|3103|1|Guest allergic to feathers"),
                           QStringLiteral("1203|30|started|3103||")}));
    EXPECT_EQ(DbValue(QStringLiteral("select priority from tbDutyRoster where roomNumber='1205'")),
              QStringLiteral("40"));
}

TEST_P(Roster2, AddWithoutAnAttendantIsRefused)
{
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    Check(w, "lstRoom", QStringLiteral("1101"));
    Click(w, "cmdSelect");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Please assign the RA for the job !!!")});
    EXPECT_EQ(Control<QTreeWidget>(w, "lstRoomSelected")->topLevelItemCount(), 0);
}

TEST_P(Roster2, ARoomAddedHereIsWrittenUnderTheCodeInBothColumns)
{
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    Choose(w, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    Check(w, "lstRoom", QStringLiteral("1206"));
    Click(w, "cmdSelect");
    Click(w, "cmdSave");
    EXPECT_EQ(Rows(QStringLiteral("select maid, supervisor, priority, active, remark from tbDutyRoster where "
                                  "roomNumber='1206'")),
              QStringList{QStringLiteral("3103|3103|10||")});
}

// Another attendant chosen while the list shown has changes not saved: the window asks first;
// No keeps the list and the attendant it belongs to, Yes shows the other attendant's list. A
// list without changes gives way at once.
TEST_P(Roster2, ChoosingAnotherAttendantAsksBeforeAnUnsavedListGoes)
{
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    const QString chloe = QStringLiteral("Chloe Lim || 3103");
    auto* attendants = Control<QComboBox>(w, "cboAssignTo");
    QString other;
    for (int i = 0; i < attendants->count() && other.isEmpty(); ++i)
        if (!attendants->itemText(i).trimmed().isEmpty() && attendants->itemText(i) != chloe)
            other = attendants->itemText(i);
    ASSERT_FALSE(other.isEmpty());
    Choose(w, "cboAssignTo", chloe);
    const QStringList loaded = Column(w, "lstRoomSelected", ColRoom);
    // Nothing changed: the other list comes without a question, and back again.
    Choose(w, "cboAssignTo", other);
    Choose(w, "cboAssignTo", chloe);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();

    Check(w, "lstRoom", QStringLiteral("1206"));
    Click(w, "cmdSelect");
    const QStringList edited = Column(w, "lstRoomSelected", ColRoom);
    ASSERT_EQ(edited.size(), loaded.size() + 1);
    ASSERT_TRUE(edited.contains(QStringLiteral("1206")));
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    Choose(w, "cboAssignTo", other);
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::YesNo);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
        QStringLiteral("The list of rooms of ") + chloe + QStringLiteral(" has changes that were not saved.")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_EQ(attendants->currentText(), chloe);
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), edited);
    // Closing the window asks the same way.
    MsgBoxSeam::QueueAnswer(Module_Common::BoxNo);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 2);

    MsgBoxSeam::Clear();
    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    Choose(w, "cboAssignTo", other);
    EXPECT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    EXPECT_EQ(attendants->currentText(), other);
    EXPECT_FALSE(Column(w, "lstRoomSelected", ColRoom).contains(QStringLiteral("1206")));
    EXPECT_TRUE(RosterOf(QStringLiteral("roomNumber"), QStringLiteral("1206")).isEmpty());
}

// An attendant's pager and number changed in the paging directory: the roster's staff list
// offers the new pager and not the old one, and her rooms of today are listed under it.
TEST_P(Roster, AnAttendantRenumberedInTheDirectoryKeepsHerRoomsUnderHerNewPager)
{
    UpdateInDirectory(QStringLiteral("Ben Tan"), {{"txtPagerNo", QStringLiteral("3192")},
                                               {"txtPagingNumber", QStringLiteral("60-3192")}});
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    auto* staff = Control<QComboBox>(w, "cboAssignTo");
    EXPECT_EQ(staff->findText(QStringLiteral("3102")), -1);
    Choose(w, "cboAssignTo", QStringLiteral("3192"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{QStringLiteral("1104"), QStringLiteral("1105")}));
    // The rooms worked are kept as they were recorded.
    EXPECT_EQ(DbValue(QStringLiteral("select maid from tbDutyRosterReport where roomNumber = '1103'")),
              QStringLiteral("3102"));
}

// The second roster window finds an attendant by her pager: a change of her calling number
// alone, or of both, keeps her listed with her rooms of today.
TEST_P(Roster2, AnAttendantRenumberedInTheDirectoryIsListedWithHerRooms)
{
    const struct {
        const char* pager;
        const char* calling;
        const char* entry;
    } cases[] = {{"3103", "61-9103", "Chloe Lim || 3103"}, {"3193", "60-3193", "Chloe Lim || 3193"}};
    for (const auto& c : cases) {
        UpdateInDirectory(QStringLiteral("Chloe Lim"),
                          {{"txtPagerNo", QLatin1String(c.pager)}, {"txtPagingNumber", QLatin1String(c.calling)}});
        frmRoomAssignment* w = Open(QStringLiteral("0"));
        ASSERT_NE(w, nullptr);
        Choose(w, "cboAssignTo", QLatin1String(c.entry));
        EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom),
                  (QStringList{QStringLiteral("1202"), QStringLiteral("1203"), QStringLiteral("1204")}))
            << c.entry;
        delete w;
    }
}

TEST_P(Roster, ScreenshotOfTheRoster)
{
    frmRoomAssignment* w = Open(QStringLiteral("1"));
    ASSERT_NE(w, nullptr);
    Choose(w, "cboAssignTo", QStringLiteral("3102"));
    w->resize(1100, 640);
    Screenshot(w, QStringLiteral("room-assignment.png"));
}

TEST_P(Roster2, ScreenshotOfTheSecondRoster)
{
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    Choose(w, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    w->resize(1100, 640);
    Screenshot(w, QStringLiteral("room-assignment-2.png"));
}

INSTANTIATE_TEST_SUITE_P(Roads, Roster, Roads::Both(), Roads::Name);
INSTANTIATE_TEST_SUITE_P(Roads, Roster2, Roads::Both(), Roads::Name);

} // namespace e2e_roster
