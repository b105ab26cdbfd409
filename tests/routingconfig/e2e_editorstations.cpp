// The routing editors when another station changed the row being changed since the list was
// loaded, on both database roads (the other station writes on a connection of its own): the
// paging directory, the pager diverts, the job-code catalogue with its expiry levels, the call
// paths and expiry times, and the room assignments refuse the change with one box naming it,
// store nothing, post no notice and show the stored rows. An Update that would give a pager a
// second divert is refused as an Add is.
#include "chinesecaptions.h"
#include "routingfixture.h"
#include "roweditors.h"
#include "rowchangetold.h"

#include "foundation/captions.h"
#include "foundation/globals.h"

#include "routingconfig/frmadhocspeeddial.h"
#include "routingconfig/frmassignroom.h"
#include "routingconfig/frmdivert.h"
#include "routingconfig/frmeditjob.h"
#include "routingconfig/frmescalation.h"
#include "routingconfig/frmschedulejob.h"

#include <QTabWidget>

#include <future>
#include <ostream>
#include <tuple>

namespace e2e_editorstations {

using RowEditors::RowEditor;
using RowEditors::kRowEditors;
using RowEditors::NewCallPathTabs;
using RowEditors::StationWindow;

enum { DirPager = 2 };
enum { DivPager = 2 };
enum { JobCode = 4 };
enum { UpdId = 1, UpdPager = 7 };
enum { RmRoom = 2, RmAssignTo = 5 };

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
         "there: Pager Description \"Ben Tan\" to \"Ben Tan (nights)\").",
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
        // A changed entry refills the boxes with what is stored now, and the box says so.
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{QLatin1String(c.told) + (*c.stored ? RowChangeTold::kRefilled : kReload)})
            << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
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
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral(
            "Record Already Exist !!\r\nA divert of pager 3101 is stored already. Nothing was saved.")});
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
                                   "(changed there: Level 1: Minutes \"10\" to \"15\").") +
                    RowChangeTold::kRefilled})
        << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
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

// ---- the call paths' batch update -------------------------------------------------------------------

// The ticked rows as the list showed them: one changed or deleted elsewhere refuses the batch.
TEST_P(EditorStations, ABatchUpdateOverACallPathChangedOrDeletedElsewhereIsRefused)
{
    const struct {
        const char* name;
        const char* elsewhere;
        bool gone;
    } cases[] = {
        {"Changed", "UPDATE tbRoomEscalationDetail SET sPagerNo = '5199' WHERE ID = 12", false},
        {"Deleted", "DELETE FROM tbRoomEscalationDetail WHERE ID = 12", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        Hands<frmEscalation> op = Open<frmEscalation>();
        op.w->ShowPathTabs(true);
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(4); // "Batch Update"
        for (const char* id : {"11", "12"}) {
            QTreeWidgetItem* row = op.Row("lstJobUpdate", UpdId, QLatin1String(id));
            ASSERT_NE(row, nullptr) << id;
            row->setCheckState(0, Qt::Checked);
        }
        op.TypeCombo("cboPager2", QStringLiteral("9902"));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.elsewhere)));
        const QString all = QStringLiteral("select * from tbRoomEscalationDetail order by ID");
        const QStringList stored = Rows(all);

        op.Click("Command2");
        ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(
            MsgBoxSeam::ShownTexts(), QStringLiteral("The call path of room 1102, job type 003, level 0"), c.gone));
        EXPECT_EQ(Rows(all), stored);
        EXPECT_EQ(op.Row("lstJobUpdate", UpdId, QStringLiteral("11"))->text(UpdPager), QStringLiteral("4101"));
        EXPECT_EQ(op.Row("lstJobUpdate", UpdPager, QStringLiteral("5199")) != nullptr, !c.gone);
    }
}

// ---- room assignments ----------------------------------------------------------------------------

// Assign and UnAssign act on each ticked room as the list shows it: another station's fresh
// assignment, change or removal since refuses them, and the list shows the stored rooms.
TEST_P(EditorStations, AnAssignmentChangedOrRemovedElsewhereIsNeitherOverwrittenNorRemoved)
{
    const struct {
        const char* name;
        const char* button;
        const char* room;
        const char* elsewhere;
        int questions; // the "already Assigned" questions asked before the change
        bool gone;
        const char* stored; // the room's assignment in the end
        bool added;         // told as an assignment added there (the room was listed free)
    } cases[] = {
        {"AssignOverAReassignedRoom", "cmdAssignRoom", "1101",
         "UPDATE tbAssignRoom SET AssignTo = 'Farid Ismail', Floor = '1', sPagerNo = '3201' WHERE Room = '1101'", 1,
         false, "Farid Ismail|3201", false},
        {"AssignOfARoomAssignedElsewhere", "cmdAssignRoom", "1103",
         "INSERT INTO tbAssignRoom (Date, Room, Property, Floor, AssignTo, sPagerNo, Remarks) "
         "VALUES ('14/12/2026', '1103', 'Harbour Tower', '1', 'Farid Ismail', '3201', '')",
         0, false, "Farid Ismail|3201", true},
        {"UnassignOfAReassignedRoom", "cmdUnAssign", "1102",
         "UPDATE tbAssignRoom SET AssignTo = 'Farid Ismail', Floor = '1', sPagerNo = '3201' WHERE Room = '1102'", 0,
         false, "Farid Ismail|3201", false},
        {"UnassignOfARoomUnassignedElsewhere", "cmdUnAssign", "1101", "DELETE FROM tbAssignRoom WHERE Room = '1101'",
         0, true, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxSeam::Clear();
        Hands<frmAssignRoom> op = Open<frmAssignRoom>();
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
        QComboBox* to = op.Combo("cboAssignTo");
        const int chloe = to->findText(QStringLiteral("Chloe Lim"));
        ASSERT_GE(chloe, 0);
        to->setCurrentIndex(chloe);
        emit to->activated(chloe);
        QTreeWidgetItem* row = op.Row("lstAssignRoom", RmRoom, QLatin1String(c.room));
        ASSERT_NE(row, nullptr);
        row->setCheckState(0, Qt::Checked);
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.elsewhere)));
        const QString all = QStringLiteral("select * from tbAssignRoom order by id");
        const QStringList stored = Rows(all);

        op.Click(c.button);
        const QStringList shown = MsgBoxSeam::ShownTexts();
        SCOPED_TRACE(shown.join(u'\n').toStdString());
        const QString what = QStringLiteral("The assignment of room ") + QLatin1String(c.room);
        if (c.added) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.first().startsWith(
                what + QStringLiteral(" was changed at another station since you opened it (added there: 14/12/2026 / "
                                      "1103 / Harbour Tower / 1 / Farid Ismail / 3201")));
            EXPECT_TRUE(shown.first().endsWith(RowChangeTold::kReload));
        } else {
            ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(shown.mid(c.questions), what, c.gone));
        }
        if (c.questions > 0)
            EXPECT_EQ(shown.first(), QStringLiteral("Room 1101 already Assigned to -Aisha Rahman. Do you still want "
                                                    "to update?"));
        EXPECT_EQ(Rows(all), stored);
        const QString room = QStringLiteral("select AssignTo,sPagerNo from tbAssignRoom where Room = '") +
                             QLatin1String(c.room) + QLatin1Char('\'');
        EXPECT_EQ(Rows(room), QLatin1String(c.stored).isEmpty() ? QStringList{} : QStringList{QLatin1String(c.stored)});
        // The list shows the stored assignment.
        EXPECT_EQ(op.Row("lstAssignRoom", RmRoom, QLatin1String(c.room))->text(RmAssignTo),
                  QString::fromLatin1(c.stored).section(QLatin1Char('|'), 0, 0));
    }
}

// UnAssign ALL asks naming the property and how many assignments go, and removes only those the
// list showed: an assignment another station made since is kept and told; one it changed since
// refuses them all, as UnAssign does.
TEST_P(EditorStations, UnassignAllRemovesOnlyTheAssignmentsTheListShowed)
{
    const struct {
        const char* name;
        const char* elsewhere;
        const char* told;  // the box after the question ("" none)
        const char* stored; // the property's assignments in the end, "room|attendant" by room
    } cases[] = {
        // In this order: the refused clear leaves the three assignments for the next one.
        {"ChangedSince", "UPDATE tbAssignRoom SET AssignTo = 'Farid Ismail' WHERE Room = '1102'", "",
         "1101|Aisha Rahman,1102|Farid Ismail,1201|Chloe Lim"},
        {"AddedSince",
         "INSERT INTO tbAssignRoom (Date, Room, Property, Floor, AssignTo, sPagerNo, Remarks) "
         "VALUES ('14/12/2026', '1103', 'Harbour Tower', '1', 'Farid Ismail', '3201', '')",
         "The 3 room assignments the list showed were cleared. Kept, as made at another station since the list was "
         "loaded: room 1103 (Farid Ismail).",
         "1103|Farid Ismail"},
    };
    const QString property =
        QStringLiteral("select Room,AssignTo from tbAssignRoom where Property = 'Harbour Tower' order by Room");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hands<frmAssignRoom> op = Open<frmAssignRoom>();
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
        QComboBox* properties = op.Combo("cboAssignRoomProperty");
        const int harbour = properties->findText(QStringLiteral("Harbour Tower"));
        ASSERT_GE(harbour, 0);
        properties->setCurrentIndex(harbour);
        emit properties->activated(harbour);
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.elsewhere)));
        const QStringList others =
            Rows(QStringLiteral("select Room,AssignTo from tbAssignRoom where Property <> 'Harbour Tower'"));
        MsgBoxSeam::Clear();
        MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
        op.Click("cmdUnAssignALL");
        const QStringList shown = MsgBoxSeam::ShownTexts();
        SCOPED_TRACE(shown.join(u'\n').toStdString());
        ASSERT_GE(shown.size(), 1);
        EXPECT_EQ(shown.first(), QStringLiteral("You are going to clear the 3 room assignments of Harbour Tower that "
                                                "the list shows. Are you sure to continue ?"));
        if (*c.told)
            EXPECT_EQ(shown.mid(1), QStringList{QLatin1String(c.told)});
        else
            ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(
                shown.mid(1), QStringLiteral("The assignment of room 1102"), false));
        EXPECT_EQ(Rows(property).join(u','), QLatin1String(c.stored));
        EXPECT_EQ(Rows(QStringLiteral("select Room,AssignTo from tbAssignRoom where Property <> 'Harbour Tower'")),
                  others);
    }
}

// Assignments of the property the list never shows (a common area, a room of another property) are
// neither cleared nor told as made at another station since the list was loaded: the question
// named the assignments the list shows, and those go without a further word.
TEST_P(EditorStations, UnassignAllTellsNothingOfAssignmentsTheListNeverShows)
{
    ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral(
        "INSERT INTO tbAssignRoom (Date, Room, Property, Floor, AssignTo, sPagerNo, Remarks) VALUES "
        "('12/05/2025', '1L01', 'Harbour Tower', '1', 'Aisha Rahman', '3101', ''), "
        "('12/05/2025', '2102', 'Harbour Tower', '2', 'Chloe Lim', '3103', '')")));
    Hands<frmAssignRoom> op = Open<frmAssignRoom>();
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(1);
    ASSERT_EQ(op.Combo("cboAssignRoomProperty")->currentText(), QStringLiteral("Harbour Tower"));
    ASSERT_EQ(op.Row("lstAssignRoom", RmRoom, QStringLiteral("1L01")), nullptr);
    ASSERT_EQ(op.Row("lstAssignRoom", RmRoom, QStringLiteral("2102")), nullptr);
    MsgBoxSeam::Clear();
    MsgBoxSeam::QueueAnswer(Module_Common::BoxYes);
    op.Click("cmdUnAssignALL");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("You are going to clear the 3 room assignments of Harbour Tower that the list "
                                         "shows. Are you sure to continue ?")});
    EXPECT_EQ(Rows(QStringLiteral("select Room,AssignTo from tbAssignRoom where Property = 'Harbour Tower' order by "
                                  "Room")),
              (QStringList{"1L01|Aisha Rahman", "2102|Chloe Lim"}));
    EXPECT_TRUE(op.Column("lstAssignRoom", RmAssignTo).join(QString()).isEmpty()) << "the list shows none left";
}

// The description another station changed before the row was clicked (the list was loaded before
// it) or after: the Update checks the row the boxes show, so it is refused and the boxes then show
// the stored row; the change made again over it keeps the other station's description.
TEST_P(EditorStations, AJobCodeUpdateChecksTheRowItsBoxesShowAndThenShowsTheStoredOne)
{
    const struct {
        const char* name;
        bool beforeClick;
    } cases[] = {{"ChangedBeforeTheClick", true}, {"ChangedAfterTheClick", false}};
    const QString changed = QStringLiteral("Extra Pillows (2)");
    const QString level1 =
        QStringLiteral("select nExpireTimer from tbJobExpireByJob where sJobCode = '1002' and nExpireLevel = 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            Elsewhere(QStringLiteral("UPDATE tbJobInput SET JobDetail = 'Extra Pillows' WHERE sJobCode = '1002'")));
        Hands<frmEditJob> op = Open<frmEditJob>();
        const QString other = QStringLiteral("UPDATE tbJobInput SET JobDetail = '") + changed +
                              QStringLiteral("' WHERE sJobCode = '1002'");
        if (c.beforeClick)
            ASSERT_NO_FATAL_FAILURE(Elsewhere(other));
        op.ClickRow("lstJob", JobCode, QStringLiteral("1002"));
        ASSERT_EQ(op.Box("txtDesc")->text(), QStringLiteral("Extra Pillows"));
        if (!c.beforeClick)
            ASSERT_NO_FATAL_FAILURE(Elsewhere(other));
        op.Type("txtTimer1", QStringLiteral("7"));
        MsgBoxSeam::Clear();
        op.Click("Command1");
        ASSERT_NO_FATAL_FAILURE(
            RowChangeTold::ExpectTold(MsgBoxSeam::ShownTexts(), QStringLiteral("The job code 1002"), false, {},
                                      RowChangeTold::kRefilled));
        EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1002'")), changed);
        EXPECT_EQ(op.Box("txtDesc")->text(), changed);

        // Made again over what the boxes now show: saved, the other station's description kept.
        MsgBoxSeam::Clear();
        op.Type("txtTimer1", QStringLiteral("7"));
        op.Click("Command1");
        EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
        EXPECT_EQ(Value(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1002'")), changed);
        EXPECT_EQ(Value(level1), QStringLiteral("7"));
    }
}

// Two stations add the same new code at once: the other station's insert is being written when
// Add is pressed. The Add looks for the code inside its own write, so it waits, finds the code
// and is refused; the code is stored once.
TEST_P(EditorStations, TwoStationsAddingTheSameJobCodeAtOnceStoreItOnce)
{
    Hands<frmEditJob> op = Open<frmEditJob>();
    op.Type("txtCode", QStringLiteral("1999"));
    op.Type("txtGroup", QStringLiteral("009"));
    op.Type("txtDesc", QStringLiteral("Added here"));
    MsgBoxSeam::Clear();
    std::future<QString> other = Roads::WriteElsewhereHolding(
        road_, dbFile_,
        QStringLiteral("INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (1999, '009', "
                       "'Added there', '1999')"),
        800);
    op.Click("cmdAdd");
    EXPECT_EQ(other.get(), QString());
    EXPECT_EQ(
        MsgBoxSeam::ShownTexts(),
        QStringList{QStringLiteral(
            "Record Already Exist !!\r\nThe job code 1999 was added at another station since the list was "
            "loaded. Nothing was saved. The list now shows the stored rows.")});
    EXPECT_EQ(Rows(QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1999'")),
              QStringList{QStringLiteral("Added there")});
}

// A code stored twice (before Adds looked for their key under a lock): the list shows both rows,
// and an Update or a Delete acts on the row chosen alone and says so; the other row stays.
TEST_P(EditorStations, ACodeStoredTwiceIsChangedRowByRowAsChosen)
{
    const struct {
        const char* name;
        const char* second; // how the code came to be stored twice
        const char* chosen; // the description of the row chosen
        const char* button; // Update (Command1) or Delete
        const char* typed;  // the new description (Update)
        const char* told;
        QStringList after; // the code's rows, by description
    } cases[] = {
        {"UpdateTheSecond",
         "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (1002, '009', 'Added there', "
         "'1002')",
         "Added there",
         "Command1",
         "Spare Pillows",
         "The job code 1002 is stored 2 times. Only the row chosen (group 009, \"Added there\") was updated; "
         "the "
         "other row of the code is as it was.",
         {"Extra Pillows", "Spare Pillows"}},
        {"DeleteTheSecond",
         "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (1002, '009', 'Added there', "
         "'1002')",
         "Added there",
         "cmdDelete",
         nullptr,
         "The job code 1002 is stored 2 times. Only the row chosen (group 009, \"Added there\") was deleted; "
         "the "
         "other row of the code is as it was.",
         {"Extra Pillows"}},
        {"DeleteOneOfTwoEqualRows",
         "INSERT INTO tbJobInput SELECT * FROM tbJobInput WHERE sJobCode = '1002'",
         "Extra Pillows",
         "cmdDelete",
         nullptr,
         "The job code 1002 is stored 2 times. Only the row chosen (group 001, \"Extra Pillows\") was "
         "deleted; the "
         "other row of the code is as it was.",
         {"Extra Pillows"}},
    };
    const QString rows =
        QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1002' order by JobDetail");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral("DELETE FROM tbJobInput WHERE sJobCode = '1002'")));
        ASSERT_NO_FATAL_FAILURE(
            Elsewhere(QStringLiteral("INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES "
                                     "(1002, '001', 'Extra Pillows', '1002')")));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.second)));
        Hands<frmEditJob> op = Open<frmEditJob>();
        ASSERT_EQ(op.Column("lstJob", JobCode).count(QStringLiteral("1002")), 2)
            << "the list shows both rows";
        op.ClickRow("lstJob", 3, QLatin1String(c.chosen));
        if (c.typed)
            op.Type("txtDesc", QLatin1String(c.typed));
        MsgBoxSeam::Clear();
        op.Click(c.button);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(Rows(rows), c.after);
    }
}

// A code stored twice, one row chosen, and a row of the code changed or deleted at another station
// before the Update: the box says what changed there (the row named by what the list shows), the
// boxes show the row chosen as it is stored now and the box says that the typed values were
// replaced; a row chosen that is gone is told so and no other row is put in the boxes.
TEST_P(EditorStations, ARefusedChangeOfACodeStoredTwiceSaysWhatChangedAndRefillsTheRowChosen)
{
    const struct {
        const char* name;
        const char* elsewhere;
        const char* changedThere; // how the box names the change
        const char* reload;       // how it ends
        const char* shown;        // the description box afterwards
    } cases[] = {
        {"TheRowChosenChanged", "UPDATE tbJobInput SET JobDetail = 'Changed there' WHERE JobDetail = 'Added there'",
         "changed there: 009 / Added there / 1002: Description \"Added there\" to \"Changed there\"", "refilled",
         "Changed there"},
        {"TheOtherRowChanged",
         "UPDATE tbJobInput SET JobDetail = 'Extra Pillows (2)' WHERE JobDetail = 'Extra Pillows'",
         "changed there: 001 / Extra Pillows / 1002: Description \"Extra Pillows\" to \"Extra Pillows (2)\"",
         "refilled", "Added there"},
        {"TheRowChosenDeleted", "DELETE FROM tbJobInput WHERE JobDetail = 'Added there'",
         "removed there: 009 / Added there / 1002", "reload", "Typed here"},
    };
    const QString rows = QStringLiteral("select sJobGroup, JobDetail from tbJobInput where sJobCode = '1002' order by "
                                        "JobDetail");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral("DELETE FROM tbJobInput WHERE sJobCode = '1002'")));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral(
            "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (1002, '001', 'Extra Pillows', "
            "'1002'), (1002, '009', 'Added there', '1002')")));
        Hands<frmEditJob> op = Open<frmEditJob>();
        op.ClickRow("lstJob", 3, QStringLiteral("Added there"));
        op.Type("txtDesc", QStringLiteral("Typed here"));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.elsewhere)));
        const QStringList stored = Rows(rows);
        MsgBoxSeam::Clear();
        op.Click("Command1");
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{QStringLiteral("The job code 1002 was changed at another station since you opened it (") +
                              QString::fromUtf8(c.changedThere) + QStringLiteral(").") +
                              (QLatin1String(c.reload) == QLatin1String("refilled") ? RowChangeTold::kRefilled
                                                                                    : kReload)});
        EXPECT_EQ(Rows(rows), stored) << "nothing written";
        EXPECT_EQ(op.Box("txtDesc")->text(), QLatin1String(c.shown));
        if (QLatin1String(c.reload) == QLatin1String("refilled"))
            EXPECT_EQ(op.Box("txtGroup")->text(), QStringLiteral("009")) << "the row chosen, not the other one";
    }
}

// An expiry time of a job type and level stored twice (the table has no key; old races and imports
// stored such rows): the list shows both rows, and an Update or a Delete acts on the row chosen
// alone (found by every field it has, shown or not) and says so; the other row stays as stored. An
// Update of a job type and level typed, not chosen, is refused when it is stored twice.
TEST_P(EditorStations, AnExpiryTimeStoredTwiceIsChangedRowByRowAsChosen)
{
    enum { TmType = 1, TmLevel = 2, TmMinutes = 3, TmAction = 4 };
    // The row of job type 008, level 1 stored again as it is, or with other minutes.
    const char* const kSame =
        "INSERT INTO tbJobExpireAction SELECT * FROM tbJobExpireAction WHERE sJobType = '008' AND nExpireLevel = 1";
    const char* const kAnother = "INSERT INTO tbJobExpireAction (sJobType, nExpireLevel, nActionType, "
                                 "nRecipientType, nExpireTimer) VALUES ('008', 1, 2, 1, 25)";
    const struct {
        const char* name;
        const char* second; // how the job type and level came to be stored twice
        int column;         // the row chosen: its text in this column (0: none chosen, typed)
        const char* chosen;
        const char* button; // Update (cmdUpdate4) or Delete (cmdDelete3)
        const char* typed;  // the new minutes (Update)
        const char* told;
        QStringList after; // the job type and level's rows: minutes, action type, recipient type
    } cases[] = {
        {"UpdateOneOfTwoEqualRows", kSame, TmMinutes, "10", "cmdUpdate4", "12",
         "The expiry time of job type 008, level 1 is stored 2 times. Only the row chosen (10 minutes) was updated; "
         "the other row is as it was.",
         {"10|2|1", "12|2|1"}},
        {"DeleteOneOfTwoEqualRows", kSame, TmMinutes, "10", "cmdDelete3", nullptr,
         "The expiry time of job type 008, level 1 is stored 2 times. Only the row chosen (10 minutes) was deleted; "
         "the other row is as it was.",
         {"10|2|1"}},
        {"UpdateTheSecondOfTwo", kAnother, TmMinutes, "25", "cmdUpdate4", "30",
         "The expiry time of job type 008, level 1 is stored 2 times. Only the row chosen (25 minutes) was updated; "
         "the other row is as it was.",
         {"10|2|1", "30|2|1"}},
        {"DeleteTheSecondOfTwo", kAnother, TmMinutes, "25", "cmdDelete3", nullptr,
         "The expiry time of job type 008, level 1 is stored 2 times. Only the row chosen (25 minutes) was deleted; "
         "the other row is as it was.",
         {"10|2|1"}},
        // Two rows the list shows alike: they differ in a field it does not show.
        {"DeleteTheOneOfAnotherActionType", "INSERT INTO tbJobExpireAction (sJobType, nExpireLevel, nActionType, "
         "nRecipientType, nExpireTimer) VALUES ('008', 1, 3, 1, 10)", TmAction, "3", "cmdDelete3", nullptr,
         "The expiry time of job type 008, level 1 is stored 2 times. Only the row chosen (10 minutes) was deleted; "
         "the other row is as it was.",
         {"10|2|1"}},
        {"UpdateTypedNotChosen", kAnother, 0, nullptr, "cmdUpdate4", "30",
         "Nothing was saved.\nThe expiry time of job type 008, level 1 is stored 2 times: choose its row in the list, "
         "then make your change.",
         {"10|2|1", "25|2|1"}},
    };
    const QString rows = QStringLiteral(
        "select nExpireTimer, nActionType, nRecipientType from tbJobExpireAction where sJobType = '008' AND "
        "nExpireLevel = 1 order by nExpireTimer, nActionType");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            Elsewhere(QStringLiteral("DELETE FROM tbJobExpireAction WHERE sJobType = '008' AND nExpireLevel = 1")));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QStringLiteral(
            "INSERT INTO tbJobExpireAction (sJobType, nExpireLevel, nActionType, nRecipientType, nExpireTimer) "
            "VALUES ('008', 1, 2, 1, 10)")));
        ASSERT_NO_FATAL_FAILURE(Elsewhere(QLatin1String(c.second)));
        Hands<frmEscalation> op = Open<frmEscalation>();
        op.w->ShowPathTabs(true);
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(5);
        QList<QTreeWidgetItem*> listed;
        for (int i = 0; i < op.List("lstExpireTiming")->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = op.List("lstExpireTiming")->topLevelItem(i);
            if (row->text(TmType) == u"008" && row->text(TmLevel) == u"1")
                listed << row;
        }
        ASSERT_EQ(listed.size(), 2) << "the list shows both rows";
        if (c.column > 0) {
            QTreeWidgetItem* chosen = nullptr;
            for (QTreeWidgetItem* row : listed)
                if (row->text(c.column) == QLatin1String(c.chosen))
                    chosen = row;
            op.ClickRow("lstExpireTiming", chosen);
        } else {
            op.TypeCombo("cboJobType3", QStringLiteral("008"));
            op.TypeCombo("cboLevel3", QStringLiteral("1"));
        }
        if (c.typed)
            op.Type("txtExpireTime", QLatin1String(c.typed));
        MsgBoxSeam::Clear();
        op.Click(c.button);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(Rows(rows), c.after);
    }
}

// After a saved Update the boxes hold the code as saved: a change another station makes since is
// refused on the next Update (its description is not set back, no expiry level is lost) and the
// boxes then show the stored code, the box saying that the typed values were replaced.
TEST_P(EditorStations, AJobCodeUpdateAfterASavedOneIsCheckedAgainstTheCodeAsSaved)
{
    const QString desc = QStringLiteral("select JobDetail from tbJobInput where sJobCode = '1002'");
    const QString levels = QStringLiteral(
        "select nExpireLevel,nExpireTimer from tbJobExpireByJob where sJobCode = '1002' order by nExpireLevel");
    Hands<frmEditJob> op = Open<frmEditJob>();
    op.ClickRow("lstJob", JobCode, QStringLiteral("1002"));
    op.Type("txtTimer1", QStringLiteral("7"));
    MsgBoxSeam::Clear();
    op.Click("Command1");
    ASSERT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    ASSERT_EQ(Rows(levels), QStringList{QStringLiteral("1|7")});
    EXPECT_EQ(op.Box("txtCode")->text().trimmed(), QStringLiteral("1002"));
    EXPECT_EQ(op.Box("txtTimer1")->text(), QStringLiteral("7"));

    ASSERT_NO_FATAL_FAILURE(
        Elsewhere(QStringLiteral("UPDATE tbJobInput SET JobDetail = 'Extra Pillows (2)' WHERE sJobCode = '1002'")));
    op.Type("txtTimer2", QStringLiteral("9"));
    op.Click("Command1");
    ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(MsgBoxSeam::ShownTexts(), QStringLiteral("The job code 1002"),
                                                      false,
                                                      QStringLiteral("Description \"Extra Pillows\" to \"Extra "
                                                                     "Pillows (2)\""),
                                                      RowChangeTold::kRefilled));
    EXPECT_EQ(Value(desc), QStringLiteral("Extra Pillows (2)"));
    EXPECT_EQ(Rows(levels), QStringList{QStringLiteral("1|7")});
    EXPECT_EQ(op.Box("txtDesc")->text(), QStringLiteral("Extra Pillows (2)"));
    EXPECT_EQ(op.Box("txtTimer1")->text(), QStringLiteral("7"));
    EXPECT_EQ(op.Box("txtTimer2")->text(), QString());

    // In Chinese the box says in Chinese that nothing was saved and the typed values were replaced.
    Globals::Workstation.Language = 10000;
    ASSERT_TRUE(Module_Main::CreateLangObject());
    ASSERT_TRUE(Globals::Session.LangObject->LoadFile(
        QStringLiteral(OLV_SOURCE_DIR "/foundation/lang/captions-zh-CN.txt")));
    ASSERT_NO_FATAL_FAILURE(
        Elsewhere(QStringLiteral("UPDATE tbJobInput SET JobDetail = 'Extra Pillows (3)' WHERE sJobCode = '1002'")));
    op.Type("txtDesc", QStringLiteral("Typed here"));
    MsgBoxSeam::Clear();
    op.Click("Command1");
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().first().endsWith(
        QStringLiteral("\r\n未保存任何内容。 输入框现在显示已存储的记录：您输入的值已被当前存储的内容替换。请在此基础上重新修改。")))
        << MsgBoxSeam::ShownTexts().first().toStdString();
    EXPECT_EQ(op.Box("txtDesc")->text(), QStringLiteral("Extra Pillows (3)"));
    EXPECT_EQ(Value(desc), QStringLiteral("Extra Pillows (3)"));
    Globals::Workstation.Language = 0;
    Module_Main::ReleaseLangObject();
}

// A code the window did not read (typed into the Code box, or typed over the code chosen in the
// list) is neither updated nor deleted: the box asks to choose it in the list.
TEST_P(EditorStations, AJobCodeTypedRatherThanChosenIsNeitherUpdatedNorDeleted)
{
    const struct {
        const char* name;
        const char* button;
        const char* chosen; // the code clicked in the list first ("" for none)
    } cases[] = {
        {"UpdateTyped", "Command1", ""},
        {"DeleteTyped", "cmdDelete", ""},
        {"UpdateTypedOverAnother", "Command1", "1001"},
        {"DeleteTypedOverAnother", "cmdDelete", "1001"},
    };
    const QString all = QStringLiteral("select * from tbJobInput order by sJobCode");
    const QString levels = QStringLiteral("select * from tbJobExpireByJob order by sJobCode,nExpireLevel");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hands<frmEditJob> op = Open<frmEditJob>();
        if (*c.chosen)
            op.ClickRow("lstJob", JobCode, QLatin1String(c.chosen));
        const QStringList before = Rows(all);
        const QStringList levelsBefore = Rows(levels);
        op.Type("txtCode", QStringLiteral("1002"));
        op.Type("txtDesc", QStringLiteral("Typed here"));
        MsgBoxSeam::Clear();
        op.Click(c.button);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(),
                  QStringList{QStringLiteral("Nothing was saved.\nThe job code 1002 was not chosen in the list, so the "
                                             "window has not read it: choose the row in the list, then make your "
                                             "change.")});
        EXPECT_EQ(Rows(all), before);
        EXPECT_EQ(Rows(levels), levelsBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, EditorStations, Roads::Both(), Roads::Name);

// ---- every row editor: its Update and its Delete of a row changed or deleted elsewhere ---------

using RowEditorStations = StationWindow<std::tuple<Roads::Road, RowEditor, bool, bool>>;

// A box's text: a line edit's, or the text an editable combo shows.
QString BoxText(const Hands<QWidget>& op, const char* name)
{
    if (auto* combo = op.w->findChild<QComboBox*>(QLatin1String(name)))
        return combo->currentText();
    return op.Box(name)->text();
}

// What the box says in Chinese of the boxes refilled.
const QString kRefilledInChinese =
    QStringLiteral("输入框现在显示已存储的记录：您输入的值已被当前存储的内容替换。请在此基础上重新修改。");


// Update or Delete (the third parameter: Delete) of a row the other station changed or deleted
// (the fourth: deleted) since the list was loaded: one box names the row and the change, nothing
// is written, and the list shows the stored rows.
TEST_P(RowEditorStations, AChangeOfARowChangedOrDeletedElsewhereIsToldAndTheListReloads)
{
    const auto& [road, c, remove, gone] = GetParam();
    const char* button = remove ? c.remove : c.update;
    Hands<QWidget> op = ShowOnItsRow(c);
    ASSERT_NE(op.Row(c.list, c.column, QLatin1String(c.row)), nullptr);
    const QString elsewhere = QLatin1String(gone ? c.deleted : c.changed);
    const QString why = Roads::RunElsewhere(road_, dbFile_, elsewhere);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString all = QStringLiteral("select * from ") + QLatin1String(c.table) + QStringLiteral(" order by 1");
    const QStringList stored = Rows(all);
    MsgBoxSeam::Clear();

    op.Click(button);
    ASSERT_NO_FATAL_FAILURE(RowChangeTold::ExpectTold(MsgBoxSeam::ShownTexts(), QLatin1String(c.what), gone,
                                                      QString::fromUtf8(c.changedThere),
                                                      (c.refills & (remove ? 2 : 1)) ? RowChangeTold::kRefilled
                                                                                     : RowChangeTold::kReload));
    EXPECT_EQ(Rows(all), stored);
    if (gone)
        EXPECT_EQ(op.Row(c.list, c.column, QLatin1String(c.row)), nullptr);
    else
        EXPECT_NE(op.Row(c.list, c.changedColumn, QLatin1String(c.changedText)), nullptr);
    // Refilled: the box shows the field as the other station stored it.
    if (!gone && (c.refills & (remove ? 2 : 1)) && c.box)
        EXPECT_EQ(BoxText(op, c.box), QLatin1String(c.changedText));
}

// In Chinese, a refused Update of a row changed elsewhere says in Chinese that the boxes now show
// the stored row (not in English), and the boxes show it.
using RefillStations = StationWindow<std::tuple<Roads::Road, RowEditor>>;

TEST_P(RefillStations, ARefusedUpdateSaysInChineseThatTheBoxesShowTheStoredRow)
{
    const auto& [road, c] = GetParam();
    TestCaptions::ChineseWhileAlive chinese;
    ASSERT_TRUE(chinese.loaded);
    Hands<QWidget> op = ShowOnItsRow(c);
    const QString why = Roads::RunElsewhere(road_, dbFile_, QLatin1String(c.changed));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    MsgBoxSeam::Clear();

    op.Click(c.update);
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    const QString shown = MsgBoxSeam::ShownTexts().constFirst();
    EXPECT_TRUE(shown.contains(kRefilledInChinese)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("your typed values were replaced"))) << shown.toStdString();
    ASSERT_NE(c.box, nullptr);
    EXPECT_EQ(BoxText(op, c.box), QLatin1String(c.changedText));
}

// ---- every Add of a row that has a key, at two stations at once ----------------------------------

struct KeyedAdd {
    const char* name;
    QWidget* (*make)();
    int tab;                                       // the tab the boxes are on (-1: no tabs)
    QList<QPair<const char*, const char*>> boxes;  // line edits and their text
    QList<QPair<const char*, const char*>> combos; // editable combos and their text
    const char* add;                               // the Add button
    const char* elsewhere;                         // the other station's insert of the same key
    const char* count;                             // the rows with the key
    const char* what;                              // how the box names the row
};
void PrintTo(const KeyedAdd& c, std::ostream* os) { *os << c.name; }

const KeyedAdd kKeyedAdds[] = {
    {"SpeedDial",
     [] { return static_cast<QWidget*>(new frmAdhocSpeedDial()); },
     -1,
     {{"txtCode", "105"}},
     {{"cboProperty", "Garden Wing"}, {"cboPager", "_GW Engineering"}},
     "cmdAdd",
     "INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES ('105', 'Added there', 'Garden "
     "Wing', "
     "'_GW Engineering')",
     "select count(*) from tbEmergency where code = '105'",
     "The speed dial 105 of Garden Wing for _GW Engineering"},
    {"RoomAttendant",
     [] { return static_cast<QWidget*>(new frmAssignRoom()); },
     0,
     {{"txtRAName", "Nora Ng"}, {"txtRAFloor", "3"}},
     {{"cboRAProperty", "Garden Wing"}},
     "cmdStaffAdd",
     "INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, Remarks) VALUES ('Garden Wing', '4', 'Nora "
     "Ng', "
     "'3202', 'Added there')",
     "select count(*) from tbAssignRA where RAName = 'Nora Ng'",
     "The attendant Nora Ng"},
    {"DirectoryEntry",
     [] { return static_cast<QWidget*>(new frmEscalation()); },
     0,
     {{"txtPagerNo", "3999"}, {"txtPagingNumber", "60-3999"}, {"txtDescription", "Added here"}},
     {},
     "cmdAdd",
     "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) VALUES ('3999', "
     "'60-3999', 'Added there', 'Garden Wing', 'Engineering')",
     "select count(*) from tbPagingGroup where sPagerNo = '3999'",
     "The directory entry of pager 3999"},
    {"GroupMember",
     [] { return static_cast<QWidget*>(new frmEscalation()); },
     1,
     {{"txtGroupName", "_HT Housekeeping"}, {"txtPagingNo", "60-3999"}, {"txtPagerNo1", "3999"}},
     {},
     "cmdAdd1",
     "INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_HT Housekeeping', "
     "'60-3999', "
     "'3999')",
     "select count(*) from tbPagingGroupDetail where sPagerNo = '3999'",
     "The member 3999 of group _HT Housekeeping"},
};

// A keyed Add's window, its boxes filled as the case gives them.
class KeyedAddWindow : public StationWindow<std::tuple<Roads::Road, KeyedAdd>> {
protected:
    Hands<QWidget> ShowFilled(const KeyedAdd& c)
    {
        Hands<QWidget> op = Show(c.make());
        // The call-path and expiry tabs, hidden as the window loads.
        if (auto* escalation = qobject_cast<frmEscalation*>(window_.get()))
            escalation->ShowPathTabs(true);
        if (c.tab >= 0)
            op.Control<QTabWidget>("SSTab1")->setCurrentIndex(c.tab);
        for (const auto& [combo, text] : c.combos)
            op.TypeCombo(combo, QString::fromUtf8(text));
        for (const auto& [box, text] : c.boxes)
            op.Type(box, QString::fromUtf8(text));
        return op;
    }
};

class KeyedAddStations : public KeyedAddWindow {};

// The other station's insert of the same key is being written when Add is pressed: the Add looks
// for the key inside its own write, after the table's lock, so it waits, finds the row and is
// refused with a box that names it as added there; the row is stored once.
TEST_P(KeyedAddStations, TwoStationsAddingTheSameKeyAtOnceStoreItOnceAndTheSecondIsTold)
{
    const auto& [road, c] = GetParam();
    Hands<QWidget> op = ShowFilled(c);
    RowChangeTold::ExpectAddOfAKeyStoredAtOnceTold(
        road_, dbFile_, QLatin1String(c.elsewhere), [&] { op.Click(c.add); },
        [&] { return Value(QLatin1String(c.count)); }, QLatin1String(c.what));
}

// ---- every Add of a key stored in other letters or with blanks around it -------------------------

const KeyedAdd kKeysSpeltOtherwise[] = {
    {"JobCodeWithABlank",
     [] { return static_cast<QWidget*>(new frmEditJob()); },
     -1,
     {{"txtCode", "5555"}, {"txtGroup", "005"}, {"txtDesc", "Added here"}},
     {},
     "cmdAdd",
     "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (5555, '005', 'Added there', '5555 ')",
     "select count(*) from tbJobInput where upper(trim(sJobCode)) = '5555'",
     "The job code 5555"},
    {"JobCodeInOtherLetters",
     [] { return static_cast<QWidget*>(new frmEditJob()); },
     -1,
     {{"txtCode", "ab12"}, {"txtGroup", "009"}, {"txtDesc", "Added here"}},
     {},
     "cmdAdd",
     "INSERT INTO tbJobInput (ID, sJobGroup, JobDetail, sJobCode) VALUES (0, '009', 'Added there', 'AB12')",
     "select count(*) from tbJobInput where upper(trim(sJobCode)) = 'AB12'",
     "The job code ab12"},
    {"Divert",
     [] { return static_cast<QWidget*>(new frmDivert()); },
     -1,
     {},
     {{"cboPagerName", "3101"}, {"cboDivertPageName", "3103"}},
     "cmdAdd",
     "INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo, dtDateModified) "
     "VALUES ('3101 ', '60-3101', '3105', '60-3105', '2026-01-05 08:00:00')",
     "select count(*) from tbPagingGroupDivert where upper(trim(sPagerNo)) = '3101'",
     "The divert of pager 3101"},
    {"CallPath",
     &NewCallPathTabs,
     2,
     {},
     {{"cboRoom", "1101"}, {"cboJobType", "001"}, {"cboLevel", "5"}, {"cboPager", "3105"}},
     "cmdAdd2",
     "INSERT INTO tbRoomEscalationDetail (sRoom, sJobType, nLevel, dtStartTime, dtEndTime, sPagerNo) VALUES "
     "('1101', '001 ', 5, '0:00', '23:59', '3104')",
     "select count(*) from tbRoomEscalationDetail where nLevel = 5",
     "The call path of room 1101, job type 001, level 5"},
    {"CallPathByJob",
     &NewCallPathTabs,
     7,
     {{"txtJobStartTime", "080000"}},
     {{"cboRoomByCode", "1101"}, {"cboJobCodeByCode", "1005"}, {"cboPagerByCode", "3104"}},
     "Command11",
     "INSERT INTO tbRoomEscalationDetailByJob (sRoom, sJobCode, nLevel, dtStartTime, dtEndTime, sPagerNo) VALUES "
     "('1101 ', '1005', 0, '080000', '235959', '3105')",
     "select count(*) from tbRoomEscalationDetailByJob where upper(trim(sRoom)) = '1101' and "
     "upper(trim(sJobCode)) = '1005'",
     "The call path of room 1101 for job code 1005"},
    {"ExpireTiming",
     &NewCallPathTabs,
     5,
     {{"txtExpireTime", "5"}},
     {{"cboJobType3", "008"}, {"cboLevel3", "9"}},
     "cmdAdd3",
     "INSERT INTO tbJobExpireAction (sJobType, nExpireLevel, nActionType, nRecipientType, nExpireTimer) VALUES "
     "('008 ', 9, 2, 1, 15)",
     "select count(*) from tbJobExpireAction where nExpireLevel = 9",
     "The expiry time of job type 008, level 9"},
    {"ExpireByJob",
     &NewCallPathTabs,
     6,
     {{"txtExpireJob", "12"}},
     {{"cboJobCode", "2001"}, {"cboLevel4", "2"}},
     "Command3",
     "INSERT INTO tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) VALUES ('2001 ', 2, 7)",
     "select count(*) from tbJobExpireByJob where upper(trim(sJobCode)) = '2001' and nExpireLevel = 2",
     "The expiry time of job code 2001, level 2"},
    {"Schedule",
     [] { return static_cast<QWidget*>(new frmScheduleJob()); },
     -1,
     {},
     {{"cboCategory", "Rounds"}, {"cboJobCode", "3001"}, {"cboLocation", "1205"}, {"cboInterval", "Weekly"}},
     "cmdAdd",
     "INSERT INTO tbPM (Category, JobCode, LocationType, Location, status, IntervalType, Interval) VALUES "
     "('Other', '3001 ', 0, '1205', 1, 1, 'Daily')",
     "select count(*) from tbPM where upper(trim(JobCode)) = '3001' and upper(trim(Location)) = '1205'",
     "The schedule of job code 3001 at 1205"},
    // other blanks than a space after the stored key: a tab, a no-break space (Latin-1 A0)
    {"AttendantWithATab",
     [] { return static_cast<QWidget*>(new frmAssignRoom()); },
     0,
     {{"txtRAName", "Ann"}, {"txtRAFloor", "3"}},
     {{"cboRAProperty", "Garden Wing"}},
     "cmdStaffAdd",
     "INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, Remarks) VALUES ('Garden Wing', '4', 'Ann\t', "
     "'3202', 'Added there')",
     "select count(*) from tbAssignRA where RAName like 'Ann%'",
     "The attendant Ann"},
    {"SpeedDialWithANoBreakSpace",
     [] { return static_cast<QWidget*>(new frmAdhocSpeedDial()); },
     -1,
     {{"txtCode", "106"}},
     {{"cboProperty", "Garden Wing"}, {"cboPager", "_GW Engineering"}},
     "cmdAdd",
     "INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES ('106\xA0', 'Added there', 'Garden "
     "Wing', '_GW Engineering')",
     "select count(*) from tbEmergency where code like '106%'",
     "The speed dial 106 of Garden Wing for _GW Engineering"},
};

class KeySpeltOtherwiseStations : public KeyedAddWindow {};

// Another station stored the key in other letters or with a blank after it, a space, a tab or a
// no-break space (the database compares the key columns without any of them): the Add finds it, is refused with a box that names it, and the
// key is stored once.
TEST_P(KeySpeltOtherwiseStations, AnAddOfAKeyStoredInOtherLettersOrWithBlanksIsRefused)
{
    const auto& [road, c] = GetParam();
    Hands<QWidget> op = ShowFilled(c);
    ASSERT_EQ(Value(QLatin1String(c.count)), QStringLiteral("0"));
    const QString why = Roads::RunElsewhere(road_, dbFile_, QLatin1String(c.elsewhere));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    MsgBoxSeam::Clear();
    op.Click(c.add);
    const QStringList shown = MsgBoxSeam::ShownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.first() == RowChangeTold::KeyStoredText(QLatin1String(c.what), true) ||
                shown.first() == RowChangeTold::KeyStoredText(QLatin1String(c.what), false))
        << shown.first().toStdString();
    EXPECT_EQ(Value(QLatin1String(c.count)), QStringLiteral("1")) << "stored once";
}

INSTANTIATE_TEST_SUITE_P(Roads, KeySpeltOtherwiseStations,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kKeysSpeltOtherwise)),
                         Roads::NameWithCase<KeyedAdd>);

// ---- every Update that could give its row a key another row holds --------------------------------

struct KeyedUpdate {
    const char* name;
    QWidget* (*make)();
    int tab;          // the tab the list is on (-1: no tabs)
    const char* list; // the row chosen: the list, the column and the text it is found by
    int column;
    const char* row;
    QList<QPair<const char*, const char*>> boxes;  // line edits typed over the row's key
    QList<QPair<const char*, const char*>> combos; // editable combos typed over it
    const char* update;                            // the Update button
    const char* elsewhere;                         // the other row's insert, with the key typed
    const char* table;                             // the table the Update writes
    const char* count;                             // the rows with the key
    const char* what;                              // how the box names the row with the key
};
void PrintTo(const KeyedUpdate& c, std::ostream* os) { *os << c.name; }

const KeyedUpdate kKeyedUpdates[] = {
    {"SpeedDial", [] { return static_cast<QWidget*>(new frmAdhocSpeedDial()); }, -1, "lstAdhoc", 2, "102",
     {{"txtCode", "105"}}, {{"cboProperty", "Garden Wing"}, {"cboPager", "_GW Engineering"}}, "cmdUpdate",
     "INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES ('105', 'Added there', 'Garden Wing', "
     "'_GW Engineering')",
     "tbEmergency", "select count(*) from tbEmergency where code = '105'",
     "The speed dial 105 of Garden Wing for _GW Engineering"},
    {"RoomAttendant", [] { return static_cast<QWidget*>(new frmAssignRoom()); }, 0, "lstStaff", 4, "Chloe Lim",
     {{"txtRAName", "Nora Ng"}}, {}, "cmdStaffUpdate",
     "INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, Remarks) VALUES ('Garden Wing', '4', ' nora NG', "
     "'3202', 'Added there')",
     // Named as the other row stores it, not as typed.
     "tbAssignRA", "select count(*) from tbAssignRA where upper(trim(RAName)) = 'NORA NG'", "The attendant nora NG"},
    {"DirectoryEntry", [] { return static_cast<QWidget*>(new frmEscalation()); }, 0, "lstGroupPage", 2, "3103",
     {{"txtPagerNo", "3999"}}, {}, "cmdUpdate",
     "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) VALUES ('3999', "
     "'60-3999', 'Added there', 'Garden Wing', 'Engineering')",
     "tbPagingGroup", "select count(*) from tbPagingGroup where sPagerNo = '3999'",
     "The directory entry of pager 3999"},
    {"GroupMember", [] { return static_cast<QWidget*>(new frmEscalation()); }, 1, "lstPageGroup", 4, "3102",
     {{"txtPagingNo", "60-3999"}, {"txtPagerNo1", "3999"}}, {}, "cmdUpdate1",
     "INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_HT Housekeeping', '60-3999', "
     "'3999')",
     "tbPagingGroupDetail", "select count(*) from tbPagingGroupDetail where sPagerNo = '3999'",
     "The member 3999 of group _HT Housekeeping"},
    {"Schedule", [] { return static_cast<QWidget*>(new frmScheduleJob()); }, -1, "lstSchedule", 3, "2001", {},
     {{"cboJobCode", "1001"}}, "cmdUpdate",
     "INSERT INTO tbPM (Category, JobCode, LocationType, Location, status, IntervalType, Interval) VALUES "
     "('Housekeeping', '1001', 0, '1201', 1, 1, 'Weekly')",
     "tbPM", "select count(*) from tbPM where JobCode = '1001'", "The schedule of job code 1001 at 1201"},
};

// The chosen row, the key typed over its own: the first Update below finds the other row listed
// (stored before the window read its list), the second finds it stored at that moment by another
// station (the Update looks for the key inside its own write, after the table's lock, so it waits
// and finds it). Each is refused as an Add is, in one box that names the row with the key as that
// row stores it: nothing
// is written (an announcement of the code's other rows is not overwritten), the key is stored once
// and the boxes keep what was typed.
using KeyedUpdateStations = StationWindow<std::tuple<Roads::Road, KeyedUpdate, bool>>;

TEST_P(KeyedUpdateStations, AnUpdateThatWouldGiveItsRowAKeyAnotherRowHoldsIsRefusedAsAnAddIs)
{
    const auto& [road, c, listed] = GetParam();
    if (listed) {
        const QString why = Roads::RunElsewhere(road_, dbFile_, QLatin1String(c.elsewhere));
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    Hands<QWidget> op = Show(c.make());
    if (c.tab >= 0)
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(c.tab);
    op.ClickRow(c.list, c.column, QLatin1String(c.row));
    for (const auto& [combo, text] : c.combos)
        op.TypeCombo(combo, QString::fromUtf8(text));
    for (const auto& [box, text] : c.boxes)
        op.Type(box, QString::fromUtf8(text));
    const QString all = QStringLiteral("select * from ") + QLatin1String(c.table) + QStringLiteral(" order by 1");
    const QStringList before = Rows(all);
    const auto count = [&] { return Value(QLatin1String(c.count)); };
    MsgBoxSeam::Clear();

    if (listed) {
        op.Click(c.update);
        EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{RowChangeTold::KeyStoredText(QLatin1String(c.what), true)});
        EXPECT_EQ(Rows(all), before);
    } else {
        RowChangeTold::ExpectAddOfAKeyStoredAtOnceTold(road_, dbFile_, QLatin1String(c.elsewhere),
                                                       [&] { op.Click(c.update); }, count, QLatin1String(c.what));
        EXPECT_EQ(Rows(all).mid(0, before.size()), before) << "the chosen row as it was";
    }
    EXPECT_EQ(count(), QStringLiteral("1"));
    for (const auto& [box, text] : c.boxes)
        EXPECT_EQ(BoxText(op, box), QString::fromUtf8(text));
    for (const auto& [combo, text] : c.combos)
        EXPECT_EQ(BoxText(op, combo), QString::fromUtf8(text));
}

INSTANTIATE_TEST_SUITE_P(Roads, KeyedUpdateStations,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kKeyedUpdates), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Roads::Road::SQLite ? "SQLite_" : "Odbc_") +
                                    std::get<1>(info.param).name +
                                    (std::get<2>(info.param) ? "_Listed" : "_StoredAtOnce");
                         });

// ---- every Update that keeps its row's key beside a twin stored before ---------------------------

struct KeptKey {
    const char* name;
    QWidget* (*make)();
    int tab;                 // the tab the list is on (-1: no tabs)
    QStringList twins;       // rows of one key stored by hand (in other letters, with a blank)
    const char* list;        // the row chosen: the list, the column and the text it is found by
    int column;
    const char* row;
    const char* box;         // the box of a field outside the key, and its new text
    const char* text;
    const char* update;      // the Update button
    const char* changed;     // the rows with the new text
    const char* rows = "1";  // how many
};
void PrintTo(const KeptKey& c, std::ostream* os) { *os << c.name; }

const KeptKey kKeptKeys[] = {
    {"SpeedDial", [] { return static_cast<QWidget*>(new frmAdhocSpeedDial()); }, -1,
     {"INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES ('AB12', 'Stored first', "
      "'Harbour Tower', '_HT Housekeeping')",
      "INSERT INTO tbEmergency (code, sMessage, sProperty, sPageGroup) VALUES ('ab12', 'Stored second', "
      "'Harbour Tower', '_HT Housekeeping')"},
     "lstAdhoc", 2, "ab12", "txtMessage", "Changed here", "cmdUpdate",
     // The message is carried to every row of the code: its twin too.
     "select count(*) from tbEmergency where upper(code) = 'AB12' and sMessage = 'Changed here'", "2"},
    {"RoomAttendant", [] { return static_cast<QWidget*>(new frmAssignRoom()); }, 0,
     {"INSERT INTO tbAssignRA (Property, Floor, RAName, sPagerNo, Remarks) VALUES ('Garden Wing', '4', "
      "'chloe LIM ', '3202', 'Stored by hand')"},
     "lstStaff", 4, "Chloe Lim", "txtRARemark", "Changed here", "cmdStaffUpdate",
     "select count(*) from tbAssignRA where RAName = 'Chloe Lim' and Remarks = 'Changed here'"},
    {"DirectoryEntry", [] { return static_cast<QWidget*>(new frmEscalation()); }, 0,
     {"INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName, sProperty, sDepartment) VALUES ('3103 ', "
      "'60-3193', 'Stored by hand', 'Garden Wing', 'Engineering')"},
     "lstGroupPage", 2, "3103", "txtDescription", "Changed here", "cmdUpdate",
     "select count(*) from tbPagingGroup where sPagingName = 'Changed here'"},
    {"GroupMember", [] { return static_cast<QWidget*>(new frmEscalation()); }, 1,
     {"INSERT INTO tbPagingGroupDetail (sGroupName, sCallingNo, sPagerNo) VALUES ('_ht housekeeping', "
      "'60-3192', '3102 ')"},
     "lstPageGroup", 3, "60-3102", "txtPagingNo", "60-3177", "cmdUpdate1",
     "select count(*) from tbPagingGroupDetail where sCallingNo = '60-3177'"},
    {"Schedule", [] { return static_cast<QWidget*>(new frmScheduleJob()); }, -1,
     {"INSERT INTO tbPM (Category, JobCode, LocationType, Location, status, IntervalType, Interval) VALUES "
      "('Rounds', '2001 ', 0, '1201', 1, 1, 'Daily')"},
     "lstSchedule", 2, "Preventive Maintenance", "cboCategory", "Rounds", "cmdUpdate",
     "select count(*) from tbPM where Category = 'Rounds'", "2"},
    {"Divert", [] { return static_cast<QWidget*>(new frmDivert()); }, -1,
     {"INSERT INTO tbPagingGroupDivert (sPagerNo, sCallingNo, sDivertPagerNo, sDivertCallingNo, dtDateModified) "
      "VALUES ('3104 ', '60-3104', '3101', '60-3101', '2026-01-05 08:00:00')"},
     "ListView1", 4, "3105", "cboDivertPageName", "3103", "cmdUpdate",
     "select count(*) from tbPagingGroupDivert where sDivertPagerNo = '3103'"},
};

using KeptKeyStations = StationWindow<std::tuple<Roads::Road, KeptKey>>;

// Two rows of one key stored before (by hand, in other letters or with a blank after it): an
// Update of one of them that changes a field outside the key keeps its key, gives no row a key
// it did not have, and is stored, with no box.
TEST_P(KeptKeyStations, AnUpdateThatKeepsItsKeyIsNotRefusedForATwinStoredBefore)
{
    const auto& [road, c] = GetParam();
    for (const QString& twin : c.twins) {
        const QString why = Roads::RunElsewhere(road_, dbFile_, twin);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    Hands<QWidget> op = Show(c.make());
    if (c.tab >= 0)
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(c.tab);
    op.ClickRow(c.list, c.column, QLatin1String(c.row));
    Keyboard::Retype(op.Control<QWidget>(c.box), QString::fromUtf8(c.text));
    MsgBoxSeam::Clear();
    op.Click(c.update);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()) << MsgBoxSeam::ShownTexts().join(u'\n').toStdString();
    EXPECT_EQ(Value(QLatin1String(c.changed)), QLatin1String(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Roads, KeptKeyStations, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kKeptKeys)),
                         Roads::NameWithCase<KeptKey>);

INSTANTIATE_TEST_SUITE_P(Roads, KeyedAddStations,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kKeyedAdds)),
                         Roads::NameWithCase<KeyedAdd>);

INSTANTIATE_TEST_SUITE_P(Roads, RefillStations, ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kRowEditors)),
                         Roads::NameWithCase<RowEditor>);

INSTANTIATE_TEST_SUITE_P(Roads, RowEditorStations,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kRowEditors), ::testing::Bool(),
                                            ::testing::Bool()),
                         [](const auto& info) { return RowChangeTold::Name(info.param); });

} // namespace e2e_editorstations
