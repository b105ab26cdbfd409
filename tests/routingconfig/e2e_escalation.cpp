// The paging directory and groups editor (frmEscalation) on the demo hotel: the operator adds,
// updates and deletes directory rows and group members; the rows reach the database, each
// directory change reaches the web endpoint stand-in after it succeeded, and the edit right
// decides which buttons work.
#include "directorycolumns.h"
#include "roaddb.h"
#include "routingfixture.h"

#include "routingconfig/frmescalation.h"
#include "routingconfig/printrequests.h"
#include "routingconfig/routingstatements.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <memory>

namespace e2e_escalation {

enum { DirId = 1, DirPager = 2, DirCalling = 3, DirName = 4, DirProperty = 5 };
enum { MemId = 1, MemGroup = 2, MemCalling = 3, MemPager = 4, MemName = 5 };

class EscalationWindow : public RoadRoutingFixture {
protected:
    void TearDown() override
    {
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    Hands<frmEscalation> Open()
    {
        window_ = std::make_unique<frmEscalation>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return Hands<frmEscalation>{window_.get()};
    }
    // Types an entry into the directory tab's boxes and presses Add, as the operator does.
    static void AddEntry(const Hands<frmEscalation>& op, const QString& pager, const QString& calling,
                         const QString& name, const QString& property)
    {
        op.Type("txtPagerNo", pager);
        op.Type("txtPagingNumber", calling);
        op.Type("txtDescription", name);
        op.TypeCombo("cboProperty", property);
        op.TypeCombo("cboDepartment", QStringLiteral("Housekeeping"));
        op.Click("cmdAdd");
    }
    // Chooses a group on the group tab with the arrow keys, as the operator does.
    static void ChooseGroup(const Hands<frmEscalation>& op, const QString& group)
    {
        QComboBox* groups = op.Combo("cboChooseGroup");
        ASSERT_TRUE(Keyboard::Focus(groups));
        for (int k = 0; k < groups->count() && groups->currentText() != group; ++k)
            Keyboard::Key(Qt::Key_Down);
    }
    std::unique_ptr<frmEscalation> window_;
};

TEST_P(EscalationWindow, OpensOnTheDirectoryTabWithTheDirectoryAndTheChoices)
{
    Hands<frmEscalation> op = Open();
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Escalation Table"));
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Page Group"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Group Detail"));
    EXPECT_EQ(op.List("lstGroupPage")->topLevelItemCount(), 22);
    QTreeWidgetItem* first = op.List("lstGroupPage")->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("1"));
    EXPECT_EQ(first->text(DirPager), QStringLiteral("3101"));
    EXPECT_EQ(first->text(DirCalling), QStringLiteral("60-3101"));
    EXPECT_EQ(op.Combo("cboProperty")->count(), 2);
    EXPECT_EQ(op.Combo("cboDepartment")->itemText(0), QStringLiteral("Concierge"));
    EXPECT_EQ(op.Combo("cboChooseGroup")->itemText(0), QStringLiteral("*"));
    EXPECT_EQ(op.Combo("cboChooseGroup")->count(), 3);
    EXPECT_EQ(op.List("lstPageGroup")->topLevelItemCount(), 7);
}

// The edit right (function 13) enables the six edit buttons; the print buttons wait for the
// print-out viewer.
TEST_P(EscalationWindow, EditRightEnablesTheEditButtons)
{
    struct Case {
        const char* user;
        bool edit;
    } cases[] = {{"admin", true}, {"operator", false}, {"O'Neil", false}};
    for (const Case& c : cases) {
        Globals::User.UserID = QLatin1String(c.user);
        Hands<frmEscalation> op = Open();
        EXPECT_EQ(op.w->EditAllowed(), c.edit) << c.user;
        for (const char* b : {"cmdAdd", "cmdDelete", "cmdUpdate", "cmdAdd1", "cmdDelete1", "cmdUpdate1"})
            EXPECT_EQ(op.Button(b)->isEnabled(), c.edit) << c.user << " " << b;
        for (const char* b : {"cmdPrint", "cmPrint1", "Command15"})
            EXPECT_FALSE(op.Button(b)->isEnabled()) << b;
    }
    EXPECT_TRUE(LogLines().isEmpty()) << TodaysLog().toStdString();
}

TEST_P(EscalationWindow, PrintButtonsOnceEnabledAskForTheirReports)
{
    Hands<frmEscalation> op = Open();
    op.w->SetPrintEnabled(true);
    QStringList asked;
    QObject::connect(op.w, &frmEscalation::printRequested, op.w,
                     [&](const RoutingPrint::PrintRequest& r) { asked << r.PrintReportName; });
    op.Click("cmdPrint");
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    op.Click("cmPrint1");
    op.Click("Command15");
    EXPECT_EQ(asked, (QStringList{"PagingGroup", "PagingGroupDetail", "PagingGroupByMobileDetail"}));
}

TEST_P(EscalationWindow, AddStoresTheRowTrimmedAndThenNotifiesTheEndpoint)
{
    Hands<frmEscalation> op = Open();
    AddEntry(op, QStringLiteral(" 3106 "), QStringLiteral("60-3106"), QStringLiteral("Uma O'Hara"),
             QStringLiteral("Harbour Tower"));

    EXPECT_EQ(
        Rows(QStringLiteral("select sPagerNo,sCallingNo,sPagingName,sProperty,sDepartment from tbPagingGroup "
                            "where sPagerNo = '3106'")),
        QStringList{QStringLiteral("3106|60-3106|Uma O'Hara|Harbour Tower|Housekeeping")});
    EXPECT_EQ(Notices(), QStringList{QStringLiteral("add|60-3106|")});
    EXPECT_EQ(op.List("lstGroupPage")->topLevelItemCount(), 23);
    EXPECT_NE(op.Row("lstGroupPage", DirName, QStringLiteral("Uma O'Hara")), nullptr);
    EXPECT_TRUE(op.Box("txtPagerNo")->text().isEmpty()); // the reload empties the boxes
    // The pager picker of the group tab knows the new pager.
    EXPECT_NE(op.Row("lstPagerNo", 1, QStringLiteral("3106")), nullptr);
}

TEST_P(EscalationWindow, FailedAddPostsNoNotice)
{
    Hands<frmEscalation> op = Open();
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("drop table tbPagingGroup"), err));
    op.Type("txtPagerNo", QStringLiteral("3107"));
    op.Type("txtPagingNumber", QStringLiteral("60-3107"));
    op.Click("cmdAdd");
    EXPECT_TRUE(Notices().isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - Insert tbPagingGroup : ")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(EscalationWindow, UpdateCarriesTheNewNumbersIntoGroupsAndCallPaths)
{
    Hands<frmEscalation> op = Open();
    // Ben Tan (3102, 60-3102) is in "_HT Housekeeping" and the night runner of HK-HT.
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3102"));
    EXPECT_EQ(op.Box("txtPagingNumber")->text(), QStringLiteral("60-3102"));
    EXPECT_EQ(op.Control<QLabel>("oldmaidid")->text(), QStringLiteral("60-3102"));
    op.Type("txtPagerNo", QStringLiteral("3112"));
    op.Type("txtPagingNumber", QStringLiteral("60-3112"));
    op.Type("txtDescription", QStringLiteral("Ben Tan Jr"));
    op.Click("cmdUpdate");

    EXPECT_EQ(Rows(QStringLiteral(
                  "select sPagerNo,sCallingNo,sPagingName from tbPagingGroup where sPagingName like 'Ben%'")),
              QStringList{QStringLiteral("3112|60-3112|Ben Tan Jr")});
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sGroupName,sCallingNo,sPagerNo from tbPagingGroupDetail where sPagerNo in "
                  "('3102','3112')")),
              QStringList{QStringLiteral("_HT Housekeeping|60-3112|3112")});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbCallPath where sPagerNo = '3102'")),
              QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbCallPath where sPagerNo = '3112'")),
              QStringLiteral("1"));
    // The notice went out after the change, with the row's old calling number.
    EXPECT_EQ(Notices(), QStringList{QStringLiteral("update|60-3112|60-3102")});
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("frmEscalation"))) << TodaysLog().toStdString();
}

// A group that holds the new pager already (stored with a blank after it: the key compares
// without it) keeps that one member: the entry's old pager there is taken out rather than made a
// second, and one box says so after the save. A group that held the old pager alone has it
// changed to the new one.
TEST_P(EscalationWindow, UpdateNeverMakesAPagerAGroupsMemberTwice)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES "
                       "('_HT Housekeeping', '60-3199', '3199 '), ('_GW Engineering', '60-3101', '3101')"),
        err))
        << err.toStdString();
    Hands<frmEscalation> op = Open();
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3101"));
    op.Type("txtPagerNo", QStringLiteral("3199"));
    MsgBoxSeam::Clear();
    op.Click("cmdUpdate");

    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Pager 3199 was a member of _HT Housekeeping already: there the member 3101 "
                                         "was taken out rather than made a second 3199, so the group lists 3199 "
                                         "once, with the entry's calling number 60-3101.")});
    // The member kept carries the entry's own calling number: group messages still reach 60-3101.
    EXPECT_EQ(Rows(QStringLiteral("select sGroupName, sCallingNo, trim(sPagerNo) from tbPagingGroupDetail where "
                                  "trim(sPagerNo) in ('3101', '3199') order by sGroupName")),
              (QStringList{QStringLiteral("_GW Engineering|60-3101|3199"),
                           QStringLiteral("_HT Housekeeping|60-3101|3199")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroup where sPagerNo = '3199'")), QStringLiteral("1"));
    EXPECT_EQ(Notices(), QStringList{QStringLiteral("update|60-3101|60-3101")});
}

// Every table that names a runner by the entry's pager or calling number follows a change of them
// in the same change: the room escalations (by job type and by job code), the pager diverts (the
// pager diverted and the divert target), the room attendants and their rooms, and the properties'
// default runner. Nothing is left naming a pager or number the directory no longer has.
TEST_P(EscalationWindow, UpdateCarriesTheNewNumbersIntoEveryTableNamingTheRunner)
{
    QString err;
    for (const char* row :
         {"INSERT INTO tbRoomEscalationDetailByJob (sRoom, sJobCode, nLevel, dtStartTime, dtEndTime, sPagerNo, sPath) "
          "VALUES ('1101', '1001', 0, '000000', '235959', '3101 ', 'HK-HT')",
          "INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo) VALUES "
          "('3101', '60-3101', '3102', '60-3102'), ('3103', '60-3103', '3101', '60-3101')",
          "INSERT INTO tbAssignRoom (Date, Room, Property, Floor, AssignTo, sPagerNo, Remarks) VALUES "
          "('01/01/2030', '1101', 'Harbour Tower', '1', 'Aisha Rahman', '3101', '')",
          "UPDATE BlockNo SET DefaultRunner = '60-3101' WHERE nBlock = 1"})
        ASSERT_TRUE(Module_Common::ExecQuery(QString::fromUtf8(row), err)) << err.toStdString();
    ASSERT_NE(Value(QStringLiteral("select count(*) from tbRoomEscalationDetail where sPagerNo = '3101'")),
              QStringLiteral("0"));
    const QString assigned = Value(QStringLiteral("select count(*) from tbAssignRoom where sPagerNo = '3101'"));
    Hands<frmEscalation> op = Open();
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3101"));
    op.Type("txtPagerNo", QStringLiteral("3199"));
    op.Type("txtPagingNumber", QStringLiteral("60-3199"));
    op.Click("cmdUpdate");

    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    for (const char* table : {"tbRoomEscalationDetail", "tbRoomEscalationDetailByJob", "tbAssignRA", "tbAssignRoom",
                              "tbCallPath"})
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1 where trim(sPagerNo) = '3101'").arg(QLatin1String(table))),
                  QStringLiteral("0"))
            << table;
    EXPECT_EQ(Rows(QStringLiteral("select RAName, sPagerNo from tbAssignRA where sPagerNo = '3199'")),
              QStringList{QStringLiteral("Aisha Rahman|3199")});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbAssignRoom where sPagerNo = '3199' and AssignTo = "
                                   "'Aisha Rahman'")),
              assigned);
    EXPECT_EQ(Rows(QStringLiteral("select sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo from "
                                  "tbPagingGroupDivert order by sPagerNo")),
              (QStringList{QStringLiteral("3103|60-3103|3199|60-3199"), QStringLiteral("3104|60-3104|3105|60-3105"),
                           QStringLiteral("3199|60-3199|3102|60-3102")}));
    EXPECT_EQ(Value(QStringLiteral("select DefaultRunner from BlockNo where nBlock = 1")), QStringLiteral("60-3199"));
    EXPECT_EQ(Notices(), QStringList{QStringLiteral("update|60-3199|60-3101")});
}

// A name, calling number or pager that a job could not carry as the directory stores it (a "|",
// which cuts a frame's field and, doubled, joins the runner entry's name to its calling number; a
// ";", which joins its calling number to its pager) is refused at Add and at Update: the box is
// named and takes the keyboard with its text kept; nothing is stored and no notice goes out.
TEST_P(EscalationWindow, ATextAJobCannotCarryIsRefusedAtAddAndUpdate)
{
    const struct {
        bool update;
        const char* box;
        const char* typed;
        const char* told;
    } cases[] = {
        {false, "txtDescription", "Aisha; nights", "Description holds \";\", which cannot be sent."},
        {false, "txtPagingNumber", "60||3106", "Page Number holds \"|\", which cannot be sent."},
        {true, "txtDescription", "Aisha||Rahman", "Description holds \"|\", which cannot be sent."},
        {true, "txtPagingNumber", "60-3101;1", "Page Number holds \";\", which cannot be sent."},
        {true, "txtPagerNo", "31|01", "PagerNo holds \"|\", which cannot be sent."},
    };
    const QStringList stored = Rows(QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by ID"));
    for (const auto& c : cases) {
        Hands<frmEscalation> op = Open();
        if (c.update) {
            op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3101"));
        } else {
            op.Type("txtPagerNo", QStringLiteral("3106"));
            op.Type("txtPagingNumber", QStringLiteral("60-3106"));
            op.Type("txtDescription", QStringLiteral("Uma O'Hara"));
        }
        op.Type(c.box, QString::fromUtf8(c.typed));
        MsgBoxSeam::Clear();
        op.Click(c.update ? "cmdUpdate" : "cmdAdd");

        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{QString::fromUtf8(c.told) +
                              QStringLiteral(" Every job of the runner would be refused at Send. Nothing was saved: "
                                             "remove it and save again.")})
            << c.typed;
        EXPECT_TRUE(op.Box(c.box)->hasFocus()) << c.typed;
        EXPECT_EQ(op.Box(c.box)->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(Rows(QStringLiteral("select sPagerNo,sCallingNo,sPagingName from tbPagingGroup order by ID")), stored)
            << c.typed;
        EXPECT_TRUE(Notices().isEmpty()) << c.typed;
    }
}

TEST_P(EscalationWindow, UpdateWithoutASelectedRowWritesAndPostsNothing)
{
    Hands<frmEscalation> op = Open();
    op.Type("txtPagingNumber", QStringLiteral("60-0000"));
    op.Click("cmdUpdate");
    EXPECT_TRUE(Notices().isEmpty());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroup where sCallingNo = '60-0000'")),
              QStringLiteral("0"));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - Update tbPagingGroup : ")));
}

TEST_P(EscalationWindow, DeleteRemovesEverySelectedRowThenNotifiesEachPager)
{
    Hands<frmEscalation> op = Open();
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3104"));
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("9502"), Qt::ControlModifier);
    op.Click("cmdDelete");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroup where sPagerNo in ('3104','9502')")),
              QStringLiteral("0"));
    EXPECT_EQ(op.List("lstGroupPage")->topLevelItemCount(), 20);
    EXPECT_EQ(Notices(), (QStringList{"delete|3104|", "delete|9502|"}));
}

TEST_P(EscalationWindow, DeletingTwentyThreeRowsTakesThreeStatementsAndTwentyThreeNotices)
{
    // One more row than the directory has: 23 in all.
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("insert into tbPagingGroup (sPagerNo, sCallingNo, "
                                                        "sPagingName) values ('9999', '60-9999', 'Temp')"),
                                         err));
    Hands<frmEscalation> op = Open();
    op.List("lstGroupPage")->selectAll();
    op.Click("cmdDelete");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroup")), QStringLiteral("0"));
    EXPECT_EQ(Notices().size(), 23);
    EXPECT_EQ(op.List("lstGroupPage")->topLevelItemCount(), 0);
}

TEST_P(EscalationWindow, GroupTabAddsUpdatesAndDeletesMembers)
{
    Hands<frmEscalation> op = Open();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    EXPECT_EQ(op.List("lstPagerNo")->topLevelItemCount(), 22);

    // Search the picker: Enter runs it.
    op.Type("txtSearch", QStringLiteral("41"));
    Keyboard::KeyInto(op.Box("txtSearch"), Qt::Key_Return);
    EXPECT_EQ(op.Column("lstPagerNo", 1), (QStringList{"4101", "4102"}));

    // A group name without "_" first is refused.
    op.Type("txtGroupName", QStringLiteral(" _Night"));
    op.Click("cmdAdd1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Please use the _ as the first character")});

    // Pick Henry Chua and add him to a new group.
    op.Type("txtGroupName", QStringLiteral("_Night Shift "));
    op.ClickRow("lstPagerNo", 1, QStringLiteral("4101"));
    EXPECT_EQ(op.Box("txtPagingNo")->text(), QStringLiteral("60-4101"));
    op.Click("cmdAdd1");
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sCallingNo,sPagerNo from tbPagingGroupDetail where sGroupName = '_Night Shift'")),
              QStringList{QStringLiteral("60-4101|4101")});
    EXPECT_EQ(op.Combo("cboChooseGroup")->currentText(), QStringLiteral("_Night Shift"));
    ASSERT_EQ(op.List("lstPageGroup")->topLevelItemCount(), 1);
    EXPECT_EQ(op.List("lstPageGroup")->topLevelItem(0)->text(MemName), QStringLiteral("Henry Chua"));

    // Update the member to Irfan's pager; the group name stays.
    op.ClickRow("lstPageGroup", MemPager, QStringLiteral("4101"));
    op.Type("txtGroupName", QStringLiteral("_Elsewhere"));
    op.ClickRow("lstPagerNo", 1, QStringLiteral("4102"));
    op.Click("cmdUpdate1");
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sGroupName,sCallingNo,sPagerNo from tbPagingGroupDetail where sPagerNo = '4102' "
                  "order by sGroupName")),
              (QStringList{"_GW Engineering|60-4102|4102", "_Night Shift|60-4102|4102"}));

    // Delete it: the group stays among the choices, with no member.
    op.ClickRow("lstPageGroup", MemPager, QStringLiteral("4102"));
    op.Click("cmdDelete1");
    EXPECT_EQ(
        Value(QStringLiteral("select count(*) from tbPagingGroupDetail where sGroupName = '_Night Shift'")),
        QStringLiteral("0"));
    EXPECT_EQ(op.List("lstPageGroup")->topLevelItemCount(), 0);
    EXPECT_GE(op.Combo("cboChooseGroup")->findText(QStringLiteral("_Night Shift")), 0);
    // The group tab posts no notice.
    EXPECT_TRUE(Notices().isEmpty());
}

TEST_P(EscalationWindow, ScreenshotOfTheWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands<frmEscalation> op = Open();
    op.w->resize(980, 600);
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("3103"));
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/escalation.png")));
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/escalation-groups.png")));
}

// The rows an Update follows are those that name the entry: a blank calling number names nobody,
// and a number two entries share names neither alone. Entries added with no calling number, and
// one added with another entry's number, are each given a number of their own: the other entries,
// the properties' default runners and the runner list keep theirs.
// The person is told what was left on the shared number.
TEST_P(EscalationWindow, AnUpdateOfACallingNumberLeavesEveryOtherEntrysRows)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("UPDATE BlockNo SET DefaultRunner = CASE WHEN nBlock = 1 THEN '60-3101' ELSE '' END"), err))
        << err.toStdString();
    const QStringList groups = Rows(QStringLiteral("select sGroupName, sCallingNo, sPagerNo from tbPagingGroupDetail "
                                                   "order by ID"));
    Hands<frmEscalation> op = Open();
    const struct {
        const char* pager;
        const char* calling;
        const char* name;
    } added[] = {{"3106", "", "Uma Hart"}, {"3107", "", "Vera Tan"}, {"3108", "60-3101", "Wan Li"}};
    for (const auto& a : added)
        AddEntry(op, QLatin1String(a.pager), QLatin1String(a.calling), QLatin1String(a.name), QStringLiteral("Garden Wing"));
    for (const auto& [pager, calling] : {std::pair{"3106", "60-3106"}, std::pair{"3108", "60-3108"}}) {
        op.ClickRow("lstGroupPage", DirPager, QLatin1String(pager));
        op.Type("txtPagingNumber", QLatin1String(calling));
        op.Click("cmdUpdate");
    }

    // What was left on the shared number, and why, is told once, after the Update that left it.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral(
                  "Calling number 60-3101 is held by another entry too (3101 Aisha Rahman), so it names neither entry "
                  "alone; left on 60-3101: the default runner of Harbour Tower, the runner list's Aisha Rahman. If "
                  "these meant this runner, change them to 60-3108 where they are kept.")});
    EXPECT_EQ(Rows(QStringLiteral("select sPagerNo, sCallingNo from tbPagingGroup where sPagerNo in ('3101', '3106', "
                                  "'3107', '3108') order by sPagerNo")),
              (QStringList{QStringLiteral("3101|60-3101"), QStringLiteral("3106|60-3106"), QStringLiteral("3107|"),
                           QStringLiteral("3108|60-3108")}));
    EXPECT_EQ(Rows(QStringLiteral("select BlockDesc, DefaultRunner from BlockNo order by nBlock")),
              (QStringList{QStringLiteral("Harbour Tower|60-3101"), QStringLiteral("Garden Wing|")}));
    EXPECT_EQ(Rows(QStringLiteral("select sGroupName, sCallingNo, sPagerNo from tbPagingGroupDetail order by ID")),
              groups);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from tbRunner where sRunnerID = '60-3101'")), QStringLiteral("1"));
}

// A group's member is the directory's entry of its pager, as the key compares it: an entry added
// with a calling number another entry holds lists no member twice, and a member stored with a
// blank after its pager and number (as older data holds it) is listed with its runner's name.
TEST_P(EscalationWindow, TheGroupListsEachMemberOnceWithTheEntryOfItsPager)
{
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("update tbPagingGroupDetail set sPagerNo = '3102 ', sCallingNo = "
                                                        "'60-3102 ' where sPagerNo = '3102'"),
                                         err))
        << err.toStdString();
    Hands<frmEscalation> op = Open();
    AddEntry(op, QStringLiteral("3108"), QStringLiteral("60-3101"), QStringLiteral("Wan Li"), QStringLiteral("Harbour Tower"));
    ASSERT_EQ(Value(QStringLiteral("select sPagingName from tbPagingGroup where sPagerNo = '3108'")), QStringLiteral("Wan Li"));

    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ChooseGroup(op, QStringLiteral("_HT Housekeeping"));
    ASSERT_EQ(op.Combo("cboChooseGroup")->currentText(), QStringLiteral("_HT Housekeeping"));
    QStringList members;
    for (int i = 0; i < op.List("lstPageGroup")->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = op.List("lstPageGroup")->topLevelItem(i);
        members << row->text(MemPager).trimmed() + QLatin1Char(' ') + row->text(MemName);
    }
    members.sort();
    EXPECT_EQ(members, (QStringList{"3101 Aisha Rahman", "3102 Ben Tan", "3103 Chloe Lim", "3105 Esther Ng"}));
}

// A member is its own row: a second directory entry on the member's pager is no change to the
// member, so its Delete deletes it (one row) and leaves both entries; a change of the member
// itself made at another station is still refused and told.
TEST_P(EscalationWindow, AMembersDeleteIsCheckedByItsOwnRowNotByTheEntriesSharingItsPager)
{
    struct Case {
        const char* elsewhere; // what another station changes after the row was chosen; "" nothing
        bool deleted;
    };
    const Case cases[] = {
        {"", true},
        {"update tbPagingGroupDetail set sCallingNo = '60-3177' where sGroupName = '_HT Housekeeping' and "
         "sPagerNo = '3102'",
         false},
    };
    const QString member = QStringLiteral(
        "select count(*) from tbPagingGroupDetail where sGroupName = '_HT Housekeeping' and sPagerNo = '3102'");
    const QString entries = QStringLiteral("select sPagingName from tbPagingGroup where sPagerNo = '3102' order by sPagingName");
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("insert into tbPagingGroup (sPagerNo,sCallingNo,sPagingName) "
                                                        "values ('3102','60-3199','Nadia Karim')"),
                                         err))
        << err.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elsewhere);
        MsgBoxSeam::Clear();
        const int before = Value(QStringLiteral("select count(*) from tbPagingGroupDetail")).toInt();
        ASSERT_EQ(Value(member), QStringLiteral("1"));
        Hands<frmEscalation> op = Open();
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
        ChooseGroup(op, QStringLiteral("_HT Housekeeping"));
        ASSERT_EQ(op.Combo("cboChooseGroup")->currentText(), QStringLiteral("_HT Housekeeping"));
        op.ClickRow("lstPageGroup", MemName, QStringLiteral("Ben Tan"));
        if (*c.elsewhere)
            ASSERT_TRUE(Module_Common::ExecQuery(QString::fromLatin1(c.elsewhere), err)) << err.toStdString();
        op.Click("cmdDelete1");

        EXPECT_EQ(Value(member), c.deleted ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(Value(QStringLiteral("select count(*) from tbPagingGroupDetail")).toInt(), before - (c.deleted ? 1 : 0));
        EXPECT_EQ(Rows(entries), (QStringList{"Ben Tan", "Nadia Karim"}));
        const QStringList shown = MsgBoxSeam::ShownTexts();
        if (c.deleted) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.first().contains(QStringLiteral("changed at another station"))) << shown.first().toStdString();
            EXPECT_TRUE(shown.first().contains(QStringLiteral("60-3177"))) << shown.first().toStdString();
            EXPECT_FALSE(shown.first().contains(QStringLiteral("Nadia Karim"))) << shown.first().toStdString();
        }
        window_.reset();
        // The next case starts from the member as it was.
        ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("delete from tbPagingGroupDetail where sGroupName = "
                                                            "'_HT Housekeeping' and sPagerNo = '3102'"),
                                             err));
        ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("insert into tbPagingGroupDetail (sGroupName,sCallingNo,"
                                                            "sPagerNo) values ('_HT Housekeeping','60-3102','3102')"),
                                             err));
    }
}

// An entry stored with no pager (as older data holds it) is given one: the rows that store no
// pager name no runner and keep none, in every table that names a runner by pager.
TEST_P(EscalationWindow, AnEntryStoredWithNoPagerGivenOneChangesThatEntryAlone)
{
    const char* blankRows[] = {
        "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) VALUES "
        "('', '60-3109', 'Xena Hill', 'Garden Wing', 'Housekeeping')",
        "INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, Remarks) VALUES "
        "('Garden Wing', '3', 'Nobody Yet', '', '')",
        "INSERT INTO tbAssignRoom (Date, Room, Property, Floor, AssignTo, sPagerNo, Remarks) VALUES "
        "('01/01/2030', '2301', 'Garden Wing', '3', 'Nobody Yet', '', '')",
        "UPDATE tbPagingGroupDivert SET sDivertPagerNo = '', sDivertCallingNo = '' WHERE sPagerNo = '3104'",
        "INSERT INTO tbCallPath (sPath, nLevel, sPagerNo, dtStartTime, dtEndTime) VALUES "
        "('HK-GW', 2, '', '000000', '235959')",
        "INSERT INTO tbRoomEscalationDetail (sRoom, sJobType, nLevel, dtStartTime, dtEndTime, sPagerNo, sPath) "
        "VALUES ('2301', '001', 1, '000000', '235959', '', 'HK-GW')",
        "INSERT INTO tbRoomEscalationDetailByJob (sRoom, sJobCode, nLevel, dtStartTime, dtEndTime, sPagerNo, sPath) "
        "VALUES ('2301', '1001', 1, '000000', '235959', '', 'HK-GW')",
        "INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_GW Engineering', '', '')",
    };
    QString err;
    for (const char* row : blankRows)
        ASSERT_TRUE(Module_Common::ExecQuery(QString::fromUtf8(row), err)) << err.toStdString();
    const char* const tables[][2] = {{"tbAssignRA", "sPagerNo"},        {"tbAssignRoom", "sPagerNo"},
                                     {"tbPagingGroupDivert", "sDivertPagerNo"}, {"tbCallPath", "sPagerNo"},
                                     {"tbRoomEscalationDetail", "sPagerNo"}, {"tbRoomEscalationDetailByJob", "sPagerNo"},
                                     {"tbPagingGroupDetail", "sPagerNo"}};
    const auto blanks = [&] {
        QStringList counts;
        for (const auto& [table, column] : tables)
            counts << Value(QStringLiteral("select count(*) from %1 where %2 = ''").arg(QLatin1String(table), QLatin1String(column)));
        return counts;
    };
    const QStringList blanksBefore = blanks();
    Hands<frmEscalation> op = Open();
    op.ClickRow("lstGroupPage", DirName, QStringLiteral("Xena Hill"));
    op.Type("txtPagerNo", QStringLiteral("3109"));
    op.Click("cmdUpdate");

    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select sPagerNo, sCallingNo from tbPagingGroup where sPagingName = 'Xena Hill'")),
              QStringList{QStringLiteral("3109|60-3109")});
    for (const auto& [table, column] : tables)
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1 where %2 = '3109'").arg(QLatin1String(table), QLatin1String(column))),
                  QStringLiteral("0"))
            << table;
    EXPECT_EQ(blanks(), blanksBefore);
    EXPECT_EQ(Rows(QStringLiteral("select sCallingNo from tbPagingGroupDetail where sPagerNo = ''")), QStringList{QString()});
}

// A job waiting to be raised and the runner list name the runner by its pager and calling number:
// both follow a change of them, so the job pages the new ones when it is raised.
TEST_P(EscalationWindow, AWaitingJobAndTheRunnerListFollowAChangeOfTheRunnersNumbers)
{
    Hands<frmEscalation> op = Open();
    op.ClickRow("lstGroupPage", DirPager, QStringLiteral("7101"));
    op.Type("txtPagerNo", QStringLiteral("7109"));
    op.Type("txtPagingNumber", QStringLiteral("60-7109"));
    op.Click("cmdUpdate");
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join('\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select nJobID, sAssignToUser, sMobileNo from tbJobMasterSchedule where nStatus = 8 "
                                  "and sAssignToDept = 'Nadia Hassan'")),
              QStringList{QStringLiteral("10011|7109|60-7109")});
    EXPECT_EQ(Rows(QStringLiteral("select sRunnerID from tbRunner where sRunnerName = 'Nadia Hassan'")),
              QStringList{QStringLiteral("60-7109")});
}

// The census of the columns that name a runner: every text column of the database's own catalogue
// whose name says it holds a pager or a calling number, or whose rows in the demo hotel hold one
// of the directory's pagers or calling numbers (as the key compares), is followed by the
// directory's Update (a column it sets) or named as kept by it, with why. A column added to the
// schema, or a follower dropped from the Update, fails here.
TEST_P(EscalationWindow, EveryColumnNamingARunnerIsFollowedByTheDirectoryUpdateOrNamedAsKept)
{
    const Roads::RoadDb db(road_, dbFile_);
    const QList<QStringList> columns =
        OnOdbc() ? db.Table(QStringLiteral("SELECT c.table_name, c.column_name FROM information_schema.columns c JOIN "
                                           "pg_tables t ON t.schemaname = c.table_schema AND t.tablename = "
                                           "c.table_name WHERE c.table_schema = 'dbo' AND (c.data_type IN "
                                           "('character varying', 'text') OR c.udt_name = 'citext') ORDER BY 1, 2"))
                 : db.Table(QStringLiteral("SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) c "
                                           "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' AND upper(c.type) "
                                           "LIKE '%TEXT%' ORDER BY 1, 2"));
    ASSERT_GT(columns.size(), 100);
    QSet<QString> followed;
    for (const auto& [table, column] : DirectoryUpdateColumns())
        followed << table + QLatin1Char('.') + column;
    QSet<QString> kept;
    for (const RoutingStatements::KeptColumn& k : RoutingStatements::DirectoryColumnsKept()) {
        const QString column = (QLatin1String(k.table) + QLatin1Char('.') + QLatin1String(k.column)).toLower();
        EXPECT_FALSE(followed.contains(column)) << column.toStdString() << " is both followed and kept";
        EXPECT_FALSE(QString::fromUtf8(k.why).isEmpty()) << column.toStdString();
        kept << column;
    }
    static const QRegularExpression byName(QStringLiteral("(pager|calling)no$"), QRegularExpression::CaseInsensitiveOption);
    QStringList naming;
    for (const QStringList& c : columns) {
        const QString table = c.value(0);
        const QString column = c.value(1);
        if (table.compare(QLatin1String("tbPagingGroup"), Qt::CaseInsensitive) == 0)
            continue; // the entry itself, changed by its id
        const bool named = byName.match(column).hasMatch();
        const bool holds =
            Value(QStringLiteral("select count(*) from %1 where upper(ltrim(rtrim(%2))) in (select "
                                 "upper(ltrim(rtrim(sPagerNo))) from tbPagingGroup union select "
                                 "upper(ltrim(rtrim(sCallingNo))) from tbPagingGroup)")
                      .arg(table, column)) != QLatin1String("0");
        if (named || holds)
            naming << (table + QLatin1Char('.') + column).toLower();
    }
    // The census found what it looks for: the columns an Update has always followed.
    for (const char* known : {"tbcallpath.spagerno", "tbdutyrosterra.ra", "blockno.defaultrunner", "tbjobmaster.sassigntouser"})
        EXPECT_TRUE(naming.contains(QLatin1String(known))) << known;
    for (const QString& column : naming)
        EXPECT_TRUE(followed.contains(column) || kept.contains(column))
            << column.toStdString() << " names a runner's pager or calling number: the directory's Update neither "
                                       "follows it nor names it as kept";
}

INSTANTIATE_TEST_SUITE_P(Roads, EscalationWindow, Roads::Both(), Roads::Name);

} // namespace e2e_escalation
