// The pager divert editor, the paging directory and the recurring schedules when another station
// holds a table they read past LockWaitSeconds (an exclusive table lock on PostgreSQL, an exclusive
// transaction on SQLite), on both database roads, at a station whose main window is up: the window
// says in a box what it could not read and what it keeps, shows nothing unread as an answer, and
// its next command once the lock is gone reads again and works, keeping what was typed meanwhile.
#include "editorunderlock.h"
#include "lockholder.h"
#include "routingfixture.h"

#include "routingconfig/frmdivert.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"

#include <QLabel>
#include <QTabWidget>

#include <memory>
#include <optional>

namespace e2e_routingreads {

enum { DirPager = 2 };

class RoutingReads : public OwnedWindowFixture {
protected:
    void SetUp() override
    {
        OwnedWindowFixture::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            up_.emplace();
    }
    void TearDown() override
    {
        OwnedWindowFixture::TearDown();
        up_.reset();
    }
    // Another station holds the tables (on SQLite: the whole database) until the test releases it.
    std::unique_ptr<Roads::LockHolder> Hold(const char* tables)
    {
        return Roads::HoldAgainstReaders(road_, dbFile_, QLatin1String(tables), EditorUnderLock::kHeldMs);
    }
    static void Release(std::unique_ptr<Roads::LockHolder>& other)
    {
        other->Release();
        other->Join();
    }
    // A box said that `what` could not be read because another station held it, and what the
    // window keeps; every box shown said that a read failed.
    static void ExpectTold(const QString& what, const QString& kept)
    {
        const QStringList shown = MsgBoxSeam::ShownTexts();
        ASSERT_FALSE(shown.isEmpty()) << "no box said that a read failed";
        const QString head =
            what + QStringLiteral(" could not be read: another station is saving the rows it reads: the read waited "
                                  "2 seconds for it and was given up. ");
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(),
                                [&](const QString& box) { return box.startsWith(head) && box.contains(kept); }))
            << shown.join(u'\n').toStdString();
        for (const QString& box : shown)
            EXPECT_TRUE(box.contains(QStringLiteral(" could not be read: "))) << box.toStdString();
    }
    static void Choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static const inline QString kEmptyUntilRead =
        QStringLiteral("It stays empty until it is read; the next command reads it again first.");
    std::optional<EditorUnderLock::MainWindowUp> up_;
};

// The divert editor opened while its diverts and the directory are held: the list and the pager
// boxes are not shown empty without a word; pagers typed meanwhile, in whatever letters, are added
// once the lock is gone, their numbers filled as a choice fills them.
TEST_P(RoutingReads, TheDivertEditorOpenedUnderALockSaysSoAndAddsOnceItCanRead)
{
    const QString added = Roads::RunElsewhere(
        road_, dbFile_,
        QStringLiteral("INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) "
                       "VALUES ('PG-7', '60-PG7', 'Night porter', 'Harbour Tower', 'Front Office')"));
    ASSERT_TRUE(added.isEmpty()) << added.toStdString();
    auto other = Hold("tbPagingGroupDivert, tbPagingGroup");
    Hands<frmDivert> op = Open<frmDivert>();
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("The pager diverts"), kEmptyUntilRead));
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 0);
    EXPECT_EQ(op.Combo("cboPagerName")->count(), 0);
    Release(other);

    Keyboard::Retype(op.Combo("cboPagerName"), QStringLiteral("pg-7"));
    Keyboard::Retype(op.Combo("cboDivertPageName"), QStringLiteral("3103"));
    MsgBoxSeam::Clear();
    op.Click("cmdAdd");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sPagerNo,sCallingNo,sDivertPagerNo,sDivertCallingNo from tbPagingGroupDivert "
                                  "order by sPagerNo")),
              (QStringList{"3104|60-3104|3105|60-3105", "PG-7|60-PG7|3103|60-3103"}));
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 2);
    EXPECT_EQ(op.Combo("cboPagerName")->count(), 23);
}

// The paging directory opened while the directory is held (on SQLite the whole database, so the
// right to change it could not be read either): said, the list not shown empty without a word, no
// edit button enabled on a right not read; once the lock is gone, choosing a tab reads what was not
// read and an entry typed meanwhile is added.
TEST_P(RoutingReads, ThePagingDirectoryOpenedUnderALockSaysSoAndAddsOnceItCanRead)
{
    auto other = Hold("tbPagingGroup");
    Hands<frmEscalation> op = Open<frmEscalation>();
    if (OnOdbc())
        ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("The paging directory"), kEmptyUntilRead));
    else
        ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("Your right to change the paging directory"),
                                           QStringLiteral("The Add, Update and Delete buttons stay disabled until it "
                                                          "is read; choosing another tab reads it again.")));
    EXPECT_EQ(op.List("lstGroupPage")->topLevelItemCount(), 0);
    EXPECT_EQ(op.Button("cmdAdd")->isEnabled(), OnOdbc());
    Release(other);

    auto* tabs = op.Control<QTabWidget>("SSTab1");
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    ASSERT_TRUE(op.Button("cmdAdd")->isEnabled());
    EXPECT_GT(op.List("lstGroupPage")->topLevelItemCount(), 0);
    op.Type("txtPagerNo", QStringLiteral("3999"));
    op.Type("txtPagingNumber", QStringLiteral("60-3999"));
    op.Type("txtDescription", QStringLiteral("Added here"));
    op.TypeCombo("cboProperty", QStringLiteral("Garden Wing"));
    op.TypeCombo("cboDepartment", QStringLiteral("Engineering"));
    MsgBoxSeam::Clear();
    op.Click("cmdAdd");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sPagerNo = '3999'")),
              QStringList{QStringLiteral("3999|60-3999|Added here")});
    EXPECT_NE(op.Row("lstGroupPage", DirPager, QStringLiteral("3999")), nullptr);
}

// A job code chosen for a schedule while the catalogue is held: its description is not shown as
// another code's (nor as none) without a word; the Add once the lock is gone reads it, shows it and
// stores the schedule.
TEST_P(RoutingReads, AScheduleCodeChosenUnderALockSaysSoAndTheAddReadsItsDescription)
{
    Hands<frmScheduleJob> op = Open<frmScheduleJob>();
    op.TypeCombo("cboCategory", QStringLiteral("Chef's rounds"));
    Choose(op.Combo("cboLocation"), QStringLiteral("1205"));
    Choose(op.Combo("cboInterval"), QStringLiteral("Weekly"));
    auto other = Hold("tbJobInput");
    MsgBoxSeam::Clear();
    Choose(op.Combo("cboJobCode"), QStringLiteral("3001"));
    ASSERT_NO_FATAL_FAILURE(ExpectTold(QStringLiteral("The description of job code 3001"), kEmptyUntilRead));
    EXPECT_TRUE(op.Control<QLabel>("lblJobDetail")->text().isEmpty());
    Release(other);

    MsgBoxSeam::Clear();
    op.Click("cmdAdd");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(op.Control<QLabel>("lblJobDetail")->text(),
              Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '3001'")));
    EXPECT_FALSE(op.Control<QLabel>("lblJobDetail")->text().isEmpty());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPM where JobCode = '3001' and Location = '1205'")),
              QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Roads, RoutingReads, Roads::Both(), Roads::Name);

} // namespace e2e_routingreads
