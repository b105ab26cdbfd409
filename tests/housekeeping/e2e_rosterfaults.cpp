// The duty rosters as a supervisor meets them, on both database roads: the second window's Save
// keeps every room on the list it saves, the order the buttons give survives a header click,
// a list belongs to the date shown, and a list too long to save is told.
#include "housekeepingfixture.h"

#include "housekeeping/frmroomassignment.h"
#include "housekeeping/housekeepingwindows.h"

#include <QDateEdit>
#include <QHeaderView>

#include <functional>

namespace e2e_rosterfaults {

enum Column { ColRoom = 1 };

class RosterFaults : public HousekeepingRoadFixture {
protected:
    frmRoomAssignment* Open(const QString& setting)
    {
        Globals::Workstation.LoadRoomAssignment = setting;
        return OpenShown(&HousekeepingWindows::OpenRoomAssignment, &HousekeepingWindows::RoomAssignment);
    }
    QString Day(int offset = 0) const
    {
        return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd")) +
               QStringLiteral(" 00:00:00");
    }
    // "room|maid|supervisor|priority" of the roster rows of a day, in room order.
    QStringList RosterRows(int offset = 0)
    {
        return Rows(QStringLiteral("select roomNumber, maid, supervisor, priority from tbDutyRoster where "
                                   "workDate='") +
                    Day(offset) + QStringLiteral("' order by roomNumber, maid"));
    }
    // A click on a column's header, as the mouse gives it.
    static void ClickHeader(QWidget* w, const char* list, int column)
    {
        QHeaderView* header = Control<QTreeWidget>(w, list)->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QApplication::processEvents();
    }
};

// Supervisor Chloe Lim (3103) has room 1206 worked by Aisha Rahman (3101) on her list.
TEST_P(RosterFaults, SecondRosterSaveKeepsTheSupervisorOfTheListSaved)
{
    Direct(
        QStringLiteral("INSERT INTO tbDutyRoster (roomNumber, status, maid, supervisor, workDate, priority) "
                       "VALUES ('1206', '2', '3101', '3103', '") +
        Day() + QStringLiteral("', 40)"));
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    Choose(w, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    ASSERT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{"1202", "1203", "1204", "1206"}));
    const QStringList before = RosterRows();
    Click(w, "cmdSave");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(" / ").toStdString();
    EXPECT_EQ(RosterRows(), before);
    // Chosen again, the list is the same.
    Choose(w, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{"1202", "1203", "1204", "1206"}));
}

// After a header click, each ordering button and "-> Add" give the order a Save writes.
TEST_P(RosterFaults, OrderButtonsAndAddKeepTheirOrderAfterAHeaderClick)
{
    struct Case {
        const char* name;
        // Acts on the window; gives the order expected from the order before.
        std::function<QStringList(QWidget*, const QStringList&)> act;
    } cases[] = {
        {"Top",
         [](QWidget* w, const QStringList& order) {
             ClickRow(w, "lstRoomSelected", ColRoom, order.last());
             Click(w, "Command7");
             return QStringList{order.last()} + order.mid(0, order.size() - 1);
         }},
        {"Up",
         [](QWidget* w, const QStringList& order) {
             ClickRow(w, "lstRoomSelected", ColRoom, order.last());
             Click(w, "Command5");
             return QStringList{order.at(0), order.at(2), order.at(1)};
         }},
        {"Down",
         [](QWidget* w, const QStringList& order) {
             ClickRow(w, "lstRoomSelected", ColRoom, order.first());
             Click(w, "Command6");
             return QStringList{order.at(1), order.at(0), order.at(2)};
         }},
        {"Bottom",
         [](QWidget* w, const QStringList& order) {
             ClickRow(w, "lstRoomSelected", ColRoom, order.first());
             Click(w, "Command8");
             return order.mid(1) + QStringList{order.first()};
         }},
        {"-> Add",
         [](QWidget* w, const QStringList& order) {
             QTreeWidgetItem* room = Row(w, "lstRoom", ColRoom, QStringLiteral("1101"));
             if (room)
                 room->setCheckState(0, Qt::Checked);
             Click(w, "cmdSelect");
             return QStringList{QStringLiteral("1101")} + order;
         }},
    };
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(w, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
        ASSERT_EQ(Column(w, "lstRoomSelected", ColRoom).size(), 3);
        ClickHeader(w, "lstRoomSelected", ColRoom);
        const QStringList sorted = Column(w, "lstRoomSelected", ColRoom);
        const QStringList expected = c.act(w, sorted);
        QApplication::processEvents();
        QTest::qWait(20);
        EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom), expected);
    }
}

// A list chosen for one day, then the date changed: the list shown is the new day's, and a Save
// leaves the first day's roster as it was.
TEST_P(RosterFaults, ChangingTheDateLoadsThatDaysList)
{
    struct Case {
        const char* setting;
        const char* staff;
        QStringList today;
    } cases[] = {{"1", "3102", {"1104", "1105"}}, {"0", "Chloe Lim || 3103", {"1202", "1203", "1204"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        CloseTopLevels();
        frmRoomAssignment* w = Open(QLatin1String(c.setting));
        ASSERT_NE(w, nullptr);
        Choose(w, "cboAssignTo", QLatin1String(c.staff));
        ASSERT_EQ(Column(w, "lstRoomSelected", ColRoom), c.today);
        const QStringList today = RosterRows();
        // The day moved on by one with the keyboard.
        auto* date = Control<QDateEdit>(w, "DTPicker1");
        ASSERT_TRUE(Keyboard::Focus(date));
        date->setCurrentSection(QDateTimeEdit::DaySection);
        Keyboard::Key(Qt::Key_Up);
        ASSERT_EQ(date->date(), QDate::currentDate().addDays(1));
        EXPECT_TRUE(Column(w, "lstRoomSelected", ColRoom).isEmpty());
        MsgBoxSeam::Clear();
        Click(w, "cmdSave");
        EXPECT_EQ(RosterRows(), today);
        EXPECT_TRUE(RosterRows(1).isEmpty());
    }
}

// More rows than a roster takes: one box over the window, the log line, nothing written.
TEST_P(RosterFaults, AListTooLongToSaveIsTold)
{
    const int extra = 3300;
    Direct(
        road_ == Roads::Road::Odbc
            ? QStringLiteral("INSERT INTO dbo.tbDutyRoster (roomNumber, status, maid, supervisor, workDate, "
                             "priority) SELECT 'X' || n, '2', '3103', '3103', '%1', 100 + n FROM "
                             "generate_series(1, %2) AS n")
                  .arg(Day())
                  .arg(extra)
            : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %2) "
                             "INSERT INTO tbDutyRoster (roomNumber, status, maid, supervisor, workDate, "
                             "priority) SELECT 'X' || n, '2', '3103', '3103', '%1', 100 + n FROM s")
                  .arg(Day())
                  .arg(extra));
    frmRoomAssignment* w = Open(QStringLiteral("0"));
    ASSERT_NE(w, nullptr);
    Choose(w, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    ASSERT_EQ(Control<QTreeWidget>(w, "lstRoomSelected")->topLevelItemCount(), extra + 3);
    const QStringList before = RosterRows();
    MsgBoxSeam::Clear();
    Click(w, "cmdSave");
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
    const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes().constFirst();
    EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
    EXPECT_EQ(box.parent, w);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Nothing was saved.\n"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("3275"))) << box.text.toStdString();
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmRoomAssignment - Save : ")))
        << TodaysLog().toStdString();
    EXPECT_EQ(RosterRows(), before);
}

INSTANTIATE_TEST_SUITE_P(Roads, RosterFaults, Roads::Both(), Roads::Name);

} // namespace e2e_rosterfaults
