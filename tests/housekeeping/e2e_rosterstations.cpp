// The duty rosters at two stations on one database, on both database roads: each station is a
// roster window of its own. A room goes to one list a day whichever window made the list: a
// window opened after the other saved does not offer it, and one opened before is refused at
// Save. A Save of a list that the other station saved since it was loaded, or is saving while the
// Save starts, is refused with a box naming the change, writes nothing and shows the stored list.
// A Save changes only what its window shows: the first window's Save of an attendant's list
// leaves each room's supervisor, active flag and remark, which the second window gave it. An
// attendant's list that could not be read (another station held the roster past the lock wait) is
// said to be so, and is never saved in place of the stored one: its Save is refused until the
// attendant is chosen again.
#include "editorunderlock.h"
#include "housekeepingfixture.h"
#include "lockholder.h"

#include "housekeeping/frmroomassignment.h"

#include <future>
#include <memory>
#include <ostream>
#include <tuple>

namespace e2e_rosterstations {

enum Column { ColRoom = 1 };

template <class Case>
class RosterStations : public HousekeepingFixture,
                       public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(this->GetParam());
        HousekeepingFixture::SetUp();
    }
    const Case& The() const { return std::get<1>(this->GetParam()); }

    // A station's roster window: the first (RA mode) or the second.
    static frmRoomAssignment* Station(bool second)
    {
        frmRoomAssignment* w = second ? new frmRoomAssignment2() : new frmRoomAssignment();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Ticks the rooms on the left, moves them to the list and saves it.
    static void AddAndSave(frmRoomAssignment* w, const QStringList& rooms)
    {
        for (const QString& room : rooms) {
            QTreeWidgetItem* item = Row(w, "lstRoom", ColRoom, room);
            ASSERT_NE(item, nullptr) << room.toStdString();
            item->setCheckState(0, Qt::Checked);
        }
        Click(w, "cmdSelect");
        Click(w, "cmdSave");
    }
    QString Day() const
    {
        return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    }
    // "maid|supervisor" of every roster row of the room today.
    QStringList Holders(const QString& room)
    {
        return this->Rows(QStringLiteral("select maid, supervisor from tbDutyRoster where workDate='") +
                          Day() + QStringLiteral("' and roomNumber='") + room +
                          QStringLiteral("' order by maid"));
    }
};

// ---- a room is on one list a day ---------------------------------------------------------------

struct TakenCase {
    const char* name;
    bool firstIsSecondWindow;
    const char* firstStaff;
    bool laterIsSecondWindow;
    const char* laterStaff;
    bool laterOpenedBefore; // the later station loaded its list before the first one saved
    const char* holder;     // "maid|supervisor" of room 1101 in the end
};
void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }

const TakenCase kTaken[] = {
    {"RosterThenSecondWindow", false, "3101", true, "Chloe Lim || 3103", false, "3101|"},
    {"SecondWindowThenRoster", true, "Chloe Lim || 3103", false, "3102", false, "3103|3103"},
    {"RosterThenStaleSecondWindow", false, "3101", true, "Chloe Lim || 3103", true, "3101|"},
    {"SecondWindowThenStaleRoster", true, "Chloe Lim || 3103", false, "3102", true, "3103|3103"},
    {"RosterThenStaleRoster", false, "3101", false, "3102", true, "3101|"},
};

using RosterRoomTaken = RosterStations<TakenCase>;

TEST_P(RosterRoomTaken, ARoomTakenOnEitherWindowIsTakenOnBoth)
{
    const TakenCase& c = The();
    const QString firstStaff = QLatin1String(c.firstStaff);
    const QString laterStaff = QLatin1String(c.laterStaff);
    frmRoomAssignment* later = nullptr;
    if (c.laterOpenedBefore) {
        later = Station(c.laterIsSecondWindow);
        Choose(later, "cboAssignTo", laterStaff);
        ASSERT_TRUE(Column(later, "lstRoom", ColRoom).contains(QStringLiteral("1101")));
    }
    frmRoomAssignment* first = Station(c.firstIsSecondWindow);
    Choose(first, "cboAssignTo", firstStaff);
    ASSERT_NO_FATAL_FAILURE(AddAndSave(first, {QStringLiteral("1101")}));
    ASSERT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    ASSERT_EQ(Holders(QStringLiteral("1101")), QStringList{QLatin1String(c.holder)});

    if (!c.laterOpenedBefore) {
        later = Station(c.laterIsSecondWindow);
        Choose(later, "cboAssignTo", laterStaff);
        EXPECT_FALSE(Column(later, "lstRoom", ColRoom).contains(QStringLiteral("1101")));
        EXPECT_TRUE(Column(later, "lstRoom", ColRoom).contains(QStringLiteral("1102")));
        return;
    }
    // The list loaded before still offers the room: its Save is refused and keeps the list.
    const QStringList before =
        Rows(QStringLiteral("select roomNumber, maid, supervisor, priority from tbDutyRoster "
                            "order by roomNumber, maid"));
    ASSERT_NO_FATAL_FAILURE(AddAndSave(later, {QStringLiteral("1101"), QStringLiteral("1102")}));
    const QString holderCode = QString::fromLatin1(c.holder).section(u'|', 0, 0);
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral("The roster was not saved: another list of that day already holds room "
                                   "1101 (list of ") +
                    holderCode +
                    QStringLiteral("). A room goes to one list a day. Nothing was changed: take the room off "
                                   "this list (or off the other one) and press Save again.")});
    EXPECT_EQ(Rows(QStringLiteral("select roomNumber, maid, supervisor, priority from tbDutyRoster order by "
                                  "roomNumber, maid")),
              before);
    EXPECT_TRUE(Column(later, "lstRoomSelected", ColRoom).contains(QStringLiteral("1101")));
    EXPECT_FALSE(Column(later, "lstRoom", ColRoom).contains(QStringLiteral("1101")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("another list of that day already holds room 1101")));

    // Without the room, the same list saves.
    MsgBoxSeam::Clear();
    Row(later, "lstRoomSelected", ColRoom, QStringLiteral("1101"))->setCheckState(0, Qt::Checked);
    Click(later, "cmdUnselect");
    Click(later, "cmdSave");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Holders(QStringLiteral("1101")), QStringList{QLatin1String(c.holder)});
    EXPECT_EQ(Holders(QStringLiteral("1102")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, RosterRoomTaken,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kTaken)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

// ---- a list saved at the other station since it was loaded -------------------------------------

struct StaleCase {
    const char* name;
    bool secondWindow;
    const char* staff;
    const char* code;
    const char* column; // the column the list is read by
};
void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

const StaleCase kStale[] = {
    {"AttendantsList", false, "3102", "3102", "maid"},
    {"SecondWindowsList", true, "Chloe Lim || 3103", "3103", "supervisor"},
};

using RosterStaleList = RosterStations<StaleCase>;

TEST_P(RosterStaleList, ASaveOverAListChangedSinceItLoadedIsRefusedAndTheListReloads)
{
    const StaleCase& c = The();
    const QString staff = QLatin1String(c.staff);
    const QString code = QLatin1String(c.code);
    frmRoomAssignment* one = Station(c.secondWindow);
    frmRoomAssignment* two = Station(c.secondWindow);
    Choose(one, "cboAssignTo", staff);
    Choose(two, "cboAssignTo", staff);
    const QString listOf = QStringLiteral("select roomNumber from tbDutyRoster where workDate='") + Day() +
                           QStringLiteral("' and ") + QLatin1String(c.column) + QStringLiteral("='") + code +
                           QStringLiteral("' order by roomNumber");

    // Station 1 adds 1101 and saves.
    ASSERT_NO_FATAL_FAILURE(AddAndSave(one, {QStringLiteral("1101")}));
    ASSERT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    const QStringList saved = Rows(listOf);
    ASSERT_TRUE(saved.contains(QStringLiteral("1101")));

    // Station 2 saves its older list with 1102 added: refused, 1101 stays.
    ASSERT_NO_FATAL_FAILURE(AddAndSave(two, {QStringLiteral("1102")}));
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral("The roster of ") + code + QLatin1Char(' ') + QStringLiteral("for ") +
                    QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral(" was changed at another station since you opened it (added there: room "
                                   "1101).\r\nNothing was saved. The list now shows the stored rooms: make "
                                   "your changes again and press Save.")});
    EXPECT_EQ(Rows(listOf), saved);
    QStringList shown = Column(two, "lstRoomSelected", ColRoom);
    shown.sort();
    EXPECT_EQ(shown.contains(QStringLiteral("1101")), true) << shown.join(u',').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("1102")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("was changed at another station")));

    // Made again on the list as stored, the change saves.
    MsgBoxSeam::Clear();
    ASSERT_NO_FATAL_FAILURE(AddAndSave(two, {QStringLiteral("1102")}));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    const QStringList now = Rows(listOf);
    EXPECT_TRUE(now.contains(QStringLiteral("1101")));
    EXPECT_TRUE(now.contains(QStringLiteral("1102")));
}

INSTANTIATE_TEST_SUITE_P(Roads, RosterStaleList,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kStale)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

// ---- a Save that starts while the other station's is being written -------------------------------

// The other station's change of the same list is written while this one's Save starts: the Save
// waits for it, then is refused as above (on the embedded road it was refused with the database's
// "database is locked" and the statement's text).
TEST_P(RosterStaleList, ASaveWhileTheOtherStationsSaveIsBeingWrittenWaitsAndIsTold)
{
    const StaleCase& c = The();
    const QString staff = QLatin1String(c.staff);
    const QString code = QLatin1String(c.code);
    frmRoomAssignment* one = Station(c.secondWindow);
    Choose(one, "cboAssignTo", staff);
    const QString listOf = QStringLiteral("select roomNumber from tbDutyRoster where workDate='") + Day() +
                           QStringLiteral("' and ") + QLatin1String(c.column) + QStringLiteral("='") + code +
                           QStringLiteral("' order by roomNumber");
    QStringList withTheOthers = Rows(listOf);
    withTheOthers << QStringLiteral("1101");
    withTheOthers.sort();
    std::future<QString> other = Roads::WriteElsewhereHolding(
        road_, dbFile_,
        QStringLiteral("INSERT INTO tbDutyRoster(roomNumber,status,maid,supervisor,workDate,priority) VALUES "
                       "('1101','2','%1','%2','%3',10)")
            .arg(code, c.secondWindow ? code : QString(), Day()),
        800);

    ASSERT_NO_FATAL_FAILURE(AddAndSave(one, {QStringLiteral("1102")}));
    EXPECT_EQ(other.get(), QString());
    const QStringList shown = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("The roster of ") + code + QStringLiteral(" for ") +
                                         QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                                         QStringLiteral(" was changed at another station since you opened it "
                                                        "(added there: room 1101).")))
        << shown.first().toStdString();
    EXPECT_EQ(Rows(listOf), withTheOthers);
    EXPECT_TRUE(Column(one, "lstRoomSelected", ColRoom).contains(QStringLiteral("1101")));
}

// ---- a Save changes only what its window shows ---------------------------------------------------

struct KeptCase {
    const char* name;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
const KeptCase kKept[] = {{"AttendantOfASupervisorsList"}};

using RosterSaveKeeps = RosterStations<KeptCase>;

TEST_P(RosterSaveKeeps, TheFirstWindowsSaveLeavesARoomOnTheSecondWindowsList)
{
    // The second window gives room 1101 to the list of 3103, highlighted with a remark.
    frmRoomAssignment* second = Station(true);
    Choose(second, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    ASSERT_NO_FATAL_FAILURE(AddAndSave(second, {QStringLiteral("1101")}));
    ASSERT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    Direct(QStringLiteral("UPDATE tbDutyRoster SET active = '1', remark = 'VIP' WHERE roomNumber = '1101' AND "
                          "workDate = '") +
           Day() + QLatin1Char('\''));
    ASSERT_EQ(Holders(QStringLiteral("1101")), QStringList{"3103|3103"});

    // The first window's list of the attendant 3103 shows the room; a room is added and saved.
    frmRoomAssignment* first = Station(false);
    Choose(first, "cboAssignTo", QStringLiteral("3103"));
    ASSERT_TRUE(Column(first, "lstRoomSelected", ColRoom).contains(QStringLiteral("1101")));
    ASSERT_NO_FATAL_FAILURE(AddAndSave(first, {QStringLiteral("1102")}));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();

    // Room 1101 is still on the supervisor's list as the second window left it.
    EXPECT_EQ(Holders(QStringLiteral("1101")), QStringList{"3103|3103"});
    EXPECT_EQ(Rows(QStringLiteral("select active, remark from tbDutyRoster where roomNumber = '1101' and "
                                  "workDate = '") +
                   Day() + QLatin1Char('\'')),
              QStringList{"1|VIP"});
    EXPECT_EQ(Holders(QStringLiteral("1102")), QStringList{"3103|"});
    Choose(second, "cboAssignTo", QStringLiteral("Chloe Lim || 3103"));
    EXPECT_TRUE(Column(second, "lstRoomSelected", ColRoom).contains(QStringLiteral("1101")));
}

// ---- a list that could not be read ------------------------------------------------------------

struct UnreadCase {
    const char* name;
    bool secondWindow;
    const char* staff;
};
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

const UnreadCase kUnread[] = {
    {"AttendantsList", false, "3102"},
    {"SecondWindowsList", true, "Chloe Lim || 3103"},
};

using RosterListUnread = RosterStations<UnreadCase>;

TEST_P(RosterListUnread, AListThatCouldNotBeReadIsToldAndNeverSavedInPlaceOfTheStoredOne)
{
    const UnreadCase& c = The();
    const QString staff = QLatin1String(c.staff);
    frmRoomAssignment* w = Station(c.secondWindow);
    Choose(w, "cboAssignTo", staff);
    ASSERT_NO_FATAL_FAILURE(AddAndSave(w, {QStringLiteral("1101")}));
    ASSERT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    const QString all = QStringLiteral("select roomNumber, maid, supervisor, priority from tbDutyRoster order by "
                                       "roomNumber, maid");
    const QStringList stored = Rows(all);

    // The attendant chosen while another station holds the roster: the list could not be read.
    const EditorUnderLock::MainWindowUp up;
    {
        Roads::LockHolder other(road_, dbFile_,
                                road_ == Roads::Road::Odbc
                                    ? QStringLiteral("LOCK TABLE tbDutyRoster IN ACCESS EXCLUSIVE MODE")
                                    : QStringLiteral("BEGIN EXCLUSIVE"),
                                EditorUnderLock::kHeldMs);
        ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();
        MsgBoxSeam::Clear();
        Choose(w, "cboAssignTo", staff);
        ASSERT_TRUE(TestSupport::WaitFor([] { return !MsgBoxSeam::ShownTexts().isEmpty(); }, TestSupport::Scaled(30000)));
        other.Release();
    }
    const QStringList told = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("could not be read"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("Save is refused until it is read"))) << told.first().toStdString();

    // A room added to the list as it stands, and Save: refused, nothing changed.
    MsgBoxSeam::Clear();
    ASSERT_NO_FATAL_FAILURE(AddAndSave(w, {QStringLiteral("1102")}));
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().startsWith(
        QStringLiteral("The roster was not saved: the list of the attendant could not be read")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_EQ(Rows(all), stored);

    // Chosen again, the list shows the stored rooms and saves as usual.
    MsgBoxSeam::Clear();
    Choose(w, "cboAssignTo", staff);
    EXPECT_TRUE(Column(w, "lstRoomSelected", ColRoom).contains(QStringLiteral("1101")));
    ASSERT_NO_FATAL_FAILURE(AddAndSave(w, {QStringLiteral("1102")}));
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Holders(QStringLiteral("1102")).size(), 1);
    EXPECT_EQ(Holders(QStringLiteral("1101")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, RosterListUnread,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kUnread)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

INSTANTIATE_TEST_SUITE_P(Roads, RosterSaveKeeps,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kKept)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_rosterstations
