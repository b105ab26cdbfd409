// Two stations on one database, on both database roads: the supervisor's "<- Del" and the lost
// item's "Mark As Claimed" write the row as the list showed it. When the other station changed or
// removed the row since the list was loaded, one box tells it, nothing is written (the other
// station's value stays) and the list shows the stored rows.
#include "housekeepingfixture.h"
#include "rowchangetold.h"

#include "housekeeping/frmlostandfound.h"
#include "housekeeping/frmroomassignment.h"
#include "housekeeping/housekeepingwindows.h"

#include <ostream>
#include <tuple>

namespace e2e_releaseclaimstations {

using TestSupport::WaitFor;

struct OtherCase {
    const char* name;
    const char* other;  // the other station's change, after the list was loaded ("%1": today)
    bool gone;          // it takes the row off the list
    const char* stored; // the row in the end
};
void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }

template <class Case>
class Stations : public HousekeepingFixture, public ::testing::WithParamInterface<std::tuple<Roads::Road, Case>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(this->GetParam());
        HousekeepingFixture::SetUp();
    }
    const Case& The() const { return std::get<1>(this->GetParam()); }
    // Rooms 1104 and 1105 of today on supervisor 3105's list (before: more writes first, "%1"
    // today, ";" between them), and the first roster window open on that list.
    frmRoomAssignment* OpenSupervisorsList(const QString& before = QString())
    {
        const QString today = this->Today();
        this->Direct(QStringLiteral("UPDATE tbDutyRoster SET supervisor='3105' WHERE roomNumber IN ('1104','1105') "
                                    "AND workDate='%1 00:00:00'")
                         .arg(today));
        for (const QString& sql : before.split(u';', Qt::SkipEmptyParts))
            this->Direct(sql.arg(today));
        Globals::Workstation.LoadRoomAssignment = QStringLiteral("1");
        HousekeepingWindows::OpenRoomAssignment();
        frmRoomAssignment* w = HousekeepingWindows::RoomAssignment();
        EXPECT_NE(w, nullptr);
        if (!w || !QTest::qWaitForWindowExposed(w))
            return nullptr;
        this->Click(w, "optRA_1");
        this->Choose(w, "cboAssignTo", QStringLiteral("3105"));
        return w;
    }
};

// ---- the supervisor's "<- Del" -----------------------------------------------------------------

enum RosterColumn { ColRoom = 1 };

// Supervisor 3105 has rooms 1104 and 1105 of today; 1104 is released.
const OtherCase kRelease[] = {
    {"TakenByAnotherSupervisor",
     "UPDATE tbDutyRoster SET supervisor='3106' WHERE roomNumber='1104' AND workDate='%1 00:00:00'", true,
     "3102|3106"},
    {"GivenToAnotherAttendant",
     "UPDATE tbDutyRoster SET maid='3101' WHERE roomNumber='1104' AND workDate='%1 00:00:00'", false, "3101|3105"},
};

using ReleaseStations = Stations<OtherCase>;

TEST_P(ReleaseStations, AReleaseOfARoomChangedElsewhereIsToldAndKeepsTheOtherStationsChange)
{
    const OtherCase& c = The();
    const QString today = Today();
    frmRoomAssignment* w = OpenSupervisorsList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Column(w, "lstRoomSelected", ColRoom), (QStringList{QStringLiteral("1104"), QStringLiteral("1105")}));
    Direct(QLatin1String(c.other).arg(today));
    const QString room1104 =
        QStringLiteral("select maid, supervisor from tbDutyRoster where roomNumber='1104' and workDate='%1 00:00:00'")
            .arg(today);
    MsgBoxSeam::Clear();

    QTreeWidgetItem* row = Row(w, "lstRoomSelected", ColRoom, QStringLiteral("1104"));
    ASSERT_NE(row, nullptr);
    row->setCheckState(0, Qt::Checked);
    Click(w, "cmdUnselect");
    ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(
        MsgBoxSeam::ShownTexts(), QStringLiteral("Room 1104 on the list of 3105"), c.gone));
    EXPECT_EQ(Rows(room1104), QStringList{QLatin1String(c.stored)});
    EXPECT_EQ(DbValue(QStringLiteral("select supervisor from tbDutyRoster where roomNumber='1105'")),
              QStringLiteral("3105"));
    EXPECT_EQ(Column(w, "lstRoomSelected", ColRoom).contains(QStringLiteral("1104")), !c.gone);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Room 1104 on the list of 3105")));
}

INSTANTIATE_TEST_SUITE_P(Roads, ReleaseStations, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kRelease)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

// A room whose stored number is not the list's trimmed text, or shown twice because two Room rows
// differ only in letter case, is released as stored: the check reads the roster row by the number
// as stored and compares it with the row as read.
struct StoredCase {
    const char* name;
    const char* before; // the writes before the list is loaded ("%1": today)
    const char* stored; // room 1104's number as stored
};
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

const StoredCase kStored[] = {
    {"StoredWithATrailingSpace",
     "UPDATE tbDutyRoster SET roomNumber='1104 ' WHERE roomNumber='1104' AND workDate='%1 00:00:00'", "1104 "},
    {"TwoRoomRowsInOtherLetterCase",
     "UPDATE tbDutyRoster SET roomNumber='B1104' WHERE roomNumber='1104' AND workDate='%1 00:00:00';"
     "INSERT INTO Room (RoomNo, GuestName) VALUES ('B1104', 'Guest Upper');"
     "INSERT INTO Room (RoomNo, GuestName) VALUES ('b1104', 'Guest Lower')",
     "B1104"},
};

using ReleaseAsStored = Stations<StoredCase>;

TEST_P(ReleaseAsStored, ARoomIsReleasedByItsStoredNumber)
{
    const StoredCase& c = The();
    const QString today = Today();
    frmRoomAssignment* w = OpenSupervisorsList(QString::fromLatin1(c.before));
    ASSERT_NE(w, nullptr);
    const QString shown = QString::fromLatin1(c.stored).trimmed();
    QTreeWidgetItem* row = Row(w, "lstRoomSelected", ColRoom, shown);
    ASSERT_NE(row, nullptr) << Column(w, "lstRoomSelected", ColRoom).join(u',').toStdString();
    MsgBoxSeam::Clear();
    row->setCheckState(0, Qt::Checked);
    Click(w, "cmdUnselect");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select supervisor from tbDutyRoster where roomNumber='%1' and workDate='%2 "
                                  "00:00:00'")
                       .arg(QLatin1String(c.stored), today)),
              QStringList{QString()});
    EXPECT_EQ(DbValue(QStringLiteral("select supervisor from tbDutyRoster where roomNumber='1105'")),
              QStringLiteral("3105"));
    EXPECT_TRUE(Column(w, "lstRoom", ColRoom).contains(shown));
}

INSTANTIATE_TEST_SUITE_P(Roads, ReleaseAsStored, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kStored)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

// ---- "Mark As Claimed" -------------------------------------------------------------------------

enum LostColumn { ColId = 1 };

struct ClaimCase : OtherCase {
    const char* search; // the list is a search's ("": the date range's)
};
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

const char* const kClaimedBy3301 = "UPDATE tbLostAndFound SET status=0, lastupdate_maid_id='3301' WHERE LostID=905";

// Item 905 is not claimed yet; "operator" is the signed-in user.
const ClaimCase kClaim[] = {
    {{"ClaimedElsewhere", kClaimedBy3301, false, "0|3301"}, ""},
    {{"ClaimedElsewhereWhileSearched", kClaimedBy3301, false, "0|3301"}, "teddy"},
    {{"DeletedElsewhere", "DELETE FROM tbLostAndFound WHERE LostID=905", true, ""}, ""},
    {{"NothingElsewhere", "", false, "0|operator"}, ""},
    {{"NothingElsewhereWhileSearched", "", false, "0|operator"}, "teddy"},
};

using ClaimStations = Stations<ClaimCase>;

TEST_P(ClaimStations, AClaimOfAnItemChangedElsewhereIsToldAndKeepsTheOtherStationsClaim)
{
    const ClaimCase& k = The();
    HousekeepingWindows::OpenLostAndFound();
    frmLostAndFound* w = HousekeepingWindows::LostAndFound();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    if (*k.search) {
        auto* search = Control<QLineEdit>(w, "txtSearch");
        QTest::keyClicks(search, QLatin1String(k.search));
        QTest::keyClick(search, Qt::Key_Return);
        ASSERT_EQ(Column(w, "lstJobs", ColId), QStringList{QStringLiteral("905")});
    }
    ClickRow(w, "lstJobs", ColId, QStringLiteral("905"));
    ASSERT_TRUE(WaitFor([w] { return !w->PhotosLoading(); }, 10000)) << "the photos never came";
    if (*k.other)
        Direct(QLatin1String(k.other));
    MsgBoxSeam::Clear();

    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    Click(w, "Command2");
    const QStringList shown = MsgBoxSeam::ShownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Mark As Claimed for id: 905"))) << shown.first().toStdString();
    const QString stored = QStringLiteral("select status, lastupdate_maid_id from tbLostAndFound where LostID=905");
    EXPECT_EQ(Rows(stored), *k.stored ? QStringList{QLatin1String(k.stored)} : QStringList{});
    if (!*k.other) {
        EXPECT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(
        RowChangeTold::ExpectTold(shown.mid(1), QStringLiteral("The item 905 (Child's teddy bear)"), k.gone));
    EXPECT_EQ(Column(w, "lstJobs", ColId).contains(QStringLiteral("905")), !k.gone);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("The item 905")));
}

INSTANTIATE_TEST_SUITE_P(Roads, ClaimStations, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kClaim)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_releaseclaimstations
