// A save while another station holds the write lock of its table, on both database roads: the
// window keeps answering while it waits (its event loop runs: a timer of the test beats through
// the wait), a note says that it waits for another station, the wait ends after [General]
// LockWaitSeconds (not when the other station lets go), and one box says in words what waited,
// that nothing was saved and what to do. Nothing is written.
#include "gapwatch.h"
#include "housekeepingfixture.h"
#include "lockholder.h"

#include "foundation/database.h"
#include "foundation/widgets/waitnotice.h"
#include "housekeeping/frmitemcatalogue.h"
#include "housekeeping/frmroomassignment.h"
#include "housekeeping/housekeepingwindows.h"

#include <QElapsedTimer>
#include <QTimer>

#include <ostream>
#include <tuple>

namespace e2e_lockwait {

constexpr int kLockWaitSeconds = TestSupport::TestLockWaitSeconds(2);
constexpr int kHeldMs = 8000; // far longer than the wait

struct WaitCase {
    const char* name;
    const char* table;               // the table the other station holds
    QWidget* (*prepare)();           // the window with the change made, up to the press
    const char* button;              // the press that saves
    const char* told;                // the box's words before the wait's own
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

enum { ColRoom = 1 };

class LockWait : public HousekeepingFixture,
                 public ::testing::WithParamInterface<std::tuple<Roads::Road, WaitCase>> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        HousekeepingFixture::SetUp();
        Globals::Workstation.LockWaitSeconds = kLockWaitSeconds;
    }
};

// An item of the linen catalogue renamed: the shared checked editor road (SaveUnlessChanged).
QWidget* RenameLinenItem()
{
    HousekeepingWindows::OpenLinenItem();
    QWidget* w = HousekeepingWindows::LinenItem();
    if (!w || !QTest::qWaitForWindowExposed(w))
        return nullptr;
    QTreeWidgetItem* row = nullptr;
    auto* list = w->findChild<QTreeWidget*>(QStringLiteral("lstLinen"));
    for (int i = 0; list && i < list->topLevelItemCount() && !row; ++i)
        if (list->topLevelItem(i)->text(2) == QLatin1String("Hand Towel"))
            row = list->topLevelItem(i);
    if (!row)
        return nullptr;
    const QRect cell = list->visualItemRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    w->findChild<QLineEdit*>(QStringLiteral("txtItemDescription"))->setText(QStringLiteral("Changed here"));
    return w;
}

// Room 1102 added to the roster of 3102: the roster's own guarded transaction.
QWidget* AddToRoster()
{
    auto* w = new frmRoomAssignment();
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return nullptr;
    auto* staff = w->findChild<QComboBox*>(QStringLiteral("cboAssignTo"));
    const int i = staff->findText(QStringLiteral("3102"));
    if (i < 0)
        return nullptr;
    staff->setCurrentIndex(i);
    emit staff->activated(i);
    auto* rooms = w->findChild<QTreeWidget*>(QStringLiteral("lstRoom"));
    for (int r = 0; r < rooms->topLevelItemCount(); ++r)
        if (rooms->topLevelItem(r)->text(ColRoom) == QLatin1String("1102"))
            rooms->topLevelItem(r)->setCheckState(0, Qt::Checked);
    auto* select = w->findChild<QAbstractButton*>(QStringLiteral("cmdSelect"));
    QTest::mouseClick(select, Qt::LeftButton, {}, QPoint(8, select->height() / 2));
    return w;
}

const WaitCase kWaitCases[] = {
    {"CatalogueUpdate", "tbLinenItem", &RenameLinenItem, "cmdUpdate", "Nothing was saved.\n"},
    {"RosterSave", "tbDutyRoster", &AddToRoster, "cmdSave",
     "The roster was not saved: nothing of it was changed. The list stays as it is: press Save to try again.\r\n"},
};

TEST_P(LockWait, ASaveWaitsAnsweringForTheSettingThenSaysInWordsThatNothingWasSaved)
{
    const WaitCase& c = std::get<1>(GetParam());
    QWidget* w = c.prepare();
    ASSERT_NE(w, nullptr);
    const QString all = QStringLiteral("select * from ") + QLatin1String(c.table) + QStringLiteral(" order by 1, 2");
    const QStringList before = Rows(all);
    MsgBoxSeam::Clear();

    // The other station's save holds the table: on SQLite the file's write lock, on PostgreSQL a
    // lock that lets readers read and makes every writer of the table wait.
    Roads::LockHolder other(road_, dbFile_,
                            QStringLiteral("LOCK TABLE ") + QLatin1String(c.table) + QStringLiteral(" IN SHARE MODE"),
                            kHeldMs);
    ASSERT_TRUE(other.WaitHeld()) << other.Error().toStdString();

    QElapsedTimer clock;
    QString noteSeen;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String(EditorWidgets::WaitNoticeName) && top->isVisible())
                if (auto* note = qobject_cast<QLabel*>(top))
                    noteSeen = note->text();
    });
    clock.start();
    look.start();
    TestSupport::GapWatch watch;
    Click(w, c.button);
    const qint64 waited = clock.elapsed();
    const qint64 largestGap = watch.Largest();
    look.stop();

    // A behaviour check, not a measure: a window frozen for the wait misses every beat.
    EXPECT_LT(largestGap, TestSupport::GapWatch::AnsweringBound(kLockWaitSeconds))
        << "the window did not answer for " << largestGap << " ms";
    EXPECT_EQ(noteSeen, EditorWidgets::WaitNoticeText(kLockWaitSeconds));
    // Given up after the setting, while the other station still held its lock.
    EXPECT_GE(waited, kLockWaitSeconds * 1000 - 100);
    EXPECT_LT(waited, kHeldMs - 1000);
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QLatin1String(c.told) + Module_Common::LockWaitText(kLockWaitSeconds)});
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == QLatin1String(EditorWidgets::WaitNoticeName) && top->isVisible())
            << "the note stays after the wait";
    other.Join();
    EXPECT_EQ(other.Error(), QString());
    EXPECT_EQ(Rows(all), before);
    EXPECT_TRUE(TodaysLog().contains(Module_Common::LockWaitText(kLockWaitSeconds)));
}

INSTANTIATE_TEST_SUITE_P(Roads, LockWait, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kWaitCases)),
                         [](const auto& info) { return Roads::NameWithCase(info); });

} // namespace e2e_lockwait
