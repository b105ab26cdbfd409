// The pager divert editor (frmDivert) on the demo hotel: the operator chooses pagers by typing
// their first characters, adds, updates and deletes diverts; the rows and log lines follow.
#include "routingfixture.h"

#include "routingconfig/frmdivert.h"

#include <QLabel>

#include <memory>

namespace e2e_divert {

// Column positions in ListView1, handed to text() and ClickRow, so they have to follow the order
// in which the window lays out its columns.
enum { ColId = 1, ColPager = 2, ColCalling = 3, ColDivertPager = 4, ColDivertCalling = 5 };

// Each test opens the window through Open, drives its controls by object name, and then compares
// three things: the list on screen, the rows of tbPagingGroupDivert and today's log.
class DivertWindow : public RoadRoutingFixture {
protected:
    void TearDown() override
    {
        // The window goes first, so that it never outlives what the base fixture takes down.
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    // The handle returned points at the window that window_ owns: it is good until TearDown or a
    // second Open, which destroys the earlier window.
    Hands<frmDivert> Open()
    {
        window_ = std::make_unique<frmDivert>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return Hands<frmDivert>{window_.get()};
    }
    // Types into a combo's text as an operator does: each key completes an entry.
    static void TypeAhead(const Hands<frmDivert>& op, const char* combo, const QString& keys)
    {
        Keyboard::Retype(op.Combo(combo), keys);
    }
    std::unique_ptr<frmDivert> window_;
};

TEST_P(DivertWindow, LoadsTheDivertsAndThePagerChoices)
{
    Hands<frmDivert> op = Open();
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Mobile Divert"));
    // An ASSERT, because topLevelItem(0) on the next line is null when the list is empty.
    ASSERT_EQ(op.List("ListView1")->topLevelItemCount(), 1);
    EXPECT_EQ(op.List("ListView1")->topLevelItem(0)->text(ColDivertPager), QStringLiteral("3105"));
    for (const char* c : {"cboPagerName", "cboPagerNumber", "cboDivertPageName", "cboDivertPageNumber"})
        EXPECT_EQ(op.Combo(c)->count(), 22) << c;
    EXPECT_EQ(op.Combo("cboPagerNumber")->itemText(0), QStringLiteral("60-3101"));
}

TEST_P(DivertWindow, AddChoosesPagersByTypeAheadAndRefusesASecondDivert)
{
    Hands<frmDivert> op = Open();
    TypeAhead(op, "cboPagerName", QStringLiteral("3101"));
    EXPECT_EQ(op.Combo("cboPagerName")->currentText(), QStringLiteral("3101"));
    EXPECT_EQ(op.Combo("cboPagerNumber")->currentText(), QStringLiteral("60-3101")); // the partner
    // "60-31" begins both 60-3101 and 60-3103, and the box is expected to settle on 60-3101; the
    // whole number typed next replaces that choice and moves the partner name to 3103.
    TypeAhead(op, "cboDivertPageNumber", QStringLiteral("60-31"));
    EXPECT_EQ(op.Combo("cboDivertPageNumber")->currentText(), QStringLiteral("60-3101"));
    TypeAhead(op, "cboDivertPageNumber", QStringLiteral("60-3103"));
    EXPECT_EQ(op.Combo("cboDivertPageName")->currentText(), QStringLiteral("3103"));
    // A key no entry continues stays as typed, choosing nothing; Backspace takes it back.
    Keyboard::KeyInto(op.Combo("cboDivertPageNumber"), Qt::Key_X);
    EXPECT_EQ(op.Combo("cboDivertPageNumber")->currentText(), QStringLiteral("60-3103x"));
    EXPECT_EQ(op.Combo("cboDivertPageNumber")->currentIndex(), -1);
    Keyboard::KeyInto(op.Combo("cboDivertPageNumber"), Qt::Key_Backspace);
    EXPECT_EQ(op.Combo("cboDivertPageNumber")->currentText(), QStringLiteral("60-3103"));

    op.Click("cmdAdd");
    // Only one box of each pair was typed into, yet the row must hold name and number of both
    // pagers, so this also checks that the partner boxes reach the insert.
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sPagerNo,sCallingNo,sDivertPagerNo,sDivertCallingNo from tbPagingGroupDivert "
                  "where sPagerNo = '3101'")),
              QStringList{QStringLiteral("3101|60-3101|3103|60-3103")});
    // The time stored differs on each run, so it is only checked to be there.
    EXPECT_FALSE(
        Value(QStringLiteral("select dtDateModified from tbPagingGroupDivert where sPagerNo = '3101'"))
            .isEmpty());
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 2);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("JobDivert Add insert into tbPagingGroupDivert")));

    // The boxes still hold pager 3101, so the same Add meets its own row. The whole list of boxes
    // shown is compared, which also proves that the first Add showed none.
    op.Click("cmdAdd");
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral(
            "Record Already Exist !!\r\nThe divert of pager 3101 is stored already. Nothing was saved.")});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroupDivert")), QStringLiteral("2"));
}

TEST_P(DivertWindow, UpdateAndDeleteActOnTheClickedRowWhateverTheConnection)
{
    Hands<frmDivert> op = Open();
    op.ClickRow("ListView1", ColPager, QStringLiteral("3104"));
    // Read now because the row is gone by the time the delete's log line is checked against this
    // id.
    const QString id = op.Control<QLabel>("ID")->text();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(op.Combo("cboDivertPageName")->currentText(), QStringLiteral("3105"));
    TypeAhead(op, "cboDivertPageName", QStringLiteral("3103"));
    EXPECT_EQ(op.Combo("cboDivertPageNumber")->currentText(), QStringLiteral("60-3103"));

    // A write elsewhere has closed the shared connection: the update opens it again.
    QString err;
    ASSERT_TRUE(
        Module_Common::ExecQuery(QStringLiteral("update Room set VIP = '' where RoomNo = '1101'"), err));
    // Makes sure of the starting point: with the connection still open, the update below would
    // pass without having opened it again.
    ASSERT_FALSE(Module_Common::DBConnectionPresent());
    op.Click("cmdUpdate");
    // The query has no where clause, so one row back means that the divert of 3104 was changed in
    // place, from 3105 to 3103, and no second one was added.
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sPagerNo,sCallingNo,sDivertPagerNo,sDivertCallingNo from tbPagingGroupDivert")),
              QStringList{QStringLiteral("3104|60-3104|3103|60-3103")});
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Divert Updated update tbPagingGroupDivert")));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("frmEditJob - Update")));

    op.ClickRow("ListView1", ColPager, QStringLiteral("3104"));
    op.Click("cmdDelete");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroupDivert")), QStringLiteral("0"));
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 0);
    EXPECT_TRUE(TodaysLog().contains(
        QStringLiteral("frmdivert Deleted delete from tbPagingGroupDivert where ID =") + id));
}

TEST_P(DivertWindow, ScreenshotOfTheWindow)
{
    // Runs only on request. The folder has to exist already, since save() creates none and would
    // return false.
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands<frmDivert> op = Open();
    op.ClickRow("ListView1", ColPager, QStringLiteral("3104"));
    // Lets events still queued after the click, repaints among them, be handled before the window
    // is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/divert.png")));
}

// Runs every TEST_P of the fixture once for each value Roads::Both() gives.
INSTANTIATE_TEST_SUITE_P(Roads, DivertWindow, Roads::Both(), Roads::Name);

} // namespace e2e_divert
