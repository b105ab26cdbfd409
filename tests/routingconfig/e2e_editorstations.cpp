// The routing editors when another station changed the row being changed since the list was
// loaded, on both database roads (the other station writes on a connection of its own): the
// paging directory, the pager diverts and the job-code catalogue with its expiry levels refuse
// the Update with one box naming the change, store nothing, post no notice and show the stored
// rows. An Update that would give a pager a second divert is refused as an Add is.
#include "routingfixture.h"

#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"

namespace {

enum { DirPager = 2 };
enum { DivPager = 2 };
enum { JobCode = 4 };

const QString kReload = QStringLiteral(
    "\r\nNothing was saved. The list now shows the stored rows: choose the row again to make your change.");

class EditorStations : public OwnedWindowFixture {
protected:
    // Another station's write, on a connection of its own.
    void Elsewhere(const QString& sql)
    {
        const QString why = Roads::RunElsewhere(road_, dbFile_, sql);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
};

// ---- the paging directory ------------------------------------------------------------------------

TEST_P(EditorStations, ADirectoryUpdateOfAnEntryChangedElsewhereIsRefusedAndTheListReloads)
{
    const struct {
        const char* name;
        const char* elsewhere;
        const char* told;
        const char* stored; // Ben Tan's row in the end ("" for none)
    } cases[] = {
        {"Changed", "UPDATE tbPagingGroup SET sPagingName = 'Ben Tan (nights)' WHERE sPagerNo = '3102'",
         "The directory entry of pager 3102 was changed at another station since you opened it (changed "
         "there: "
         "3102 / 60-3102 / Ben Tan / Harbour Tower / Housekeeping to 3102 / 60-3102 / Ben Tan (nights) / "
         "Harbour "
         "Tower / Housekeeping).",
         "3102|60-3102|Ben Tan (nights)"},
        {"Deleted", "DELETE FROM tbPagingGroup WHERE sPagerNo = '3102'",
         "The directory entry of pager 3102 no longer exists: it was deleted at another station since the "
         "list "
         "was loaded.",
         ""},
    };
    const QString members = QStringLiteral(
        "select sGroupName,sCallingNo,sPagerNo from tbPagingGroupDetail order by sGroupName,sPagerNo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        Hands<frmEscalation> op = Open<frmEscalation>();
        op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3102"));
        op.Type("txtPagerNo", QStringLiteral("3112"));
        op.Type("txtPagingNumber", QStringLiteral("60-3112"));
        op.Type("txtDescription", QStringLiteral("Ben Tan Jr"));
        const QStringList membersBefore = Rows(members);
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.elsewhere)));

        op.Click("cmdUpdate");
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QLatin1String(c.told) + kReload});
        const QStringList stored = Rows(QStringLiteral(
            "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sPagerNo in ('3102','3112')"));
        EXPECT_EQ(stored,
                  QLatin1String(c.stored).isEmpty() ? QStringList{} : QStringList{QLatin1String(c.stored)});
        EXPECT_EQ(Rows(members), membersBefore);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from tbCallPath where sPagerNo = '3112'")),
                  QStringLiteral("0"));
        EXPECT_TRUE(Notices().isEmpty());
        // The list shows what is stored.
        EXPECT_FALSE(op.Column("lstGroupPage", DirPager).contains(QStringLiteral("3112")));
        EXPECT_EQ(op.Column("lstGroupPage", DirPager).contains(QStringLiteral("3102")), !stored.isEmpty());
        EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - Update tbPagingGroup : ")));
    }
}

// ---- pager diverts -------------------------------------------------------------------------------

TEST_P(EditorStations, ADivertUpdateThatWouldGiveAPagerASecondDivertIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Elsewhere(
        QStringLiteral("INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, "
                       "sDivertCallingNo, dtDateModified) "
                       "VALUES ('3101', '60-3101', '3103', '60-3103', '2026-01-05 08:00:00.000')")));
    Hands<frmDivert> op = Open<frmDivert>();
    const QString all = QStringLiteral("select sPagerNo,sCallingNo,sDivertPagerNo,sDivertCallingNo from "
                                       "tbPagingGroupDivert order by sPagerNo");
    const QStringList before = Rows(all);
    ASSERT_EQ(before.size(), 2);
    op.ClickRow("ListView1", DivPager, QStringLiteral("3104"));
    Keyboard::Retype(op.Combo("cboPagerName"), QStringLiteral("3101"));
    ASSERT_EQ(op.Combo("cboPagerName")->currentText(), QStringLiteral("3101"));
    op.Click("cmdUpdate");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Record Already Exist !!")});
    EXPECT_EQ(Rows(all), before);
}

TEST_P(EditorStations, ADivertUpdateOfADivertDeletedElsewhereIsTold)
{
    Hands<frmDivert> op = Open<frmDivert>();
    op.ClickRow("ListView1", DivPager, QStringLiteral("3104"));
    Keyboard::Retype(op.Combo("cboDivertPageName"), QStringLiteral("3103"));
    ASSERT_NO_FATAL_FAILURE(
        Elsewhere(QStringLiteral("DELETE FROM tbPagingGroupDivert WHERE sPagerNo = '3104'")));
    op.Click("cmdUpdate");
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral("The divert of pager 3104 no longer exists: it was deleted at another "
                                   "station since the list was loaded.") +
                    kReload});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroupDivert")), QStringLiteral("0"));
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 0);
}

TEST_P(EditorStations, ADivertUpdateWithNoRowChosenIsTold)
{
    Hands<frmDivert> op = Open<frmDivert>();
    Keyboard::Retype(op.Combo("cboPagerName"), QStringLiteral("3101"));
    op.Click("cmdUpdate");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Nothing was saved.\nno row chosen")});
}

// ---- the job-code catalogue ----------------------------------------------------------------------

TEST_P(EditorStations, AJobCodeUpdateOverExpiryLevelsChangedElsewhereIsRefusedAndShowsThem)
{
    Hands<frmEditJob> op = Open<frmEditJob>();
    op.ClickRow("lstJob", JobCode, QStringLiteral("1001"));
    ASSERT_EQ(op.Box("txtTimer1")->text(), QStringLiteral("10"));
    op.Type("txtTimer1", QStringLiteral("12"));
    ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral(
        "UPDATE tbJobExpireByJob SET nExpireTimer = 15 WHERE sJobCode = '1001' AND nExpireLevel = 1")));
    op.Click("Command1");
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral("The job code 1001 was changed at another station since you opened it "
                                   "(changed there: 1 / 10 to 1 / 15).") +
                    kReload});
    EXPECT_EQ(Value(QStringLiteral("select nExpireTimer from tbJobExpireByJob where sJobCode = '1001' and "
                                   "nExpireLevel = 1")),
              QStringLiteral("15"));
    EXPECT_EQ(op.Box("txtTimer1")->text(), QStringLiteral("15"));

    // Made again over what is stored, the change saves.
    MsgBoxSeam::Clear();
    op.Type("txtTimer1", QStringLiteral("12"));
    op.Click("Command1");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Value(QStringLiteral("select nExpireTimer from tbJobExpireByJob where sJobCode = '1001' and "
                                   "nExpireLevel = 1")),
              QStringLiteral("12"));
}

INSTANTIATE_TEST_SUITE_P(Roads, EditorStations, Roads::Both(), Roads::Name);

} // namespace
