// The call-path and expiry-timer tabs of frmEscalation on the demo hotel: the operator adds,
// updates and deletes room call paths by job type and by job code, creates and updates them in
// batch and edits the expiry minutes; the rows reach the database, each list acts on the id of
// its own row last clicked, and every change is all or nothing.
#include "routingfixture.h"

#include "routingconfig/frmescalation.h"
#include "routingconfig/printrequests.h"
#include "foundation/widgets/textboxes.h"

#include <QLabel>
#include <QTabWidget>

#include <memory>

namespace e2e_callpaths {

// Columns of lstExt. Its id is in column 7, whereas the other lists below have theirs in column 1.
enum { ExtRoom = 1, ExtJobType = 2, ExtLevel = 3, ExtPager = 4, ExtId = 7 };
// Columns of lstJobUpdate, the list with the check boxes for the batch update.
enum { UpdId = 1, UpdRoom = 2 };
// Columns of lstExtByJob, the call paths by job code.
enum { BjId = 1, BjRoom = 2, BjCode = 3 };
// Columns of lstExpireTiming, the expiry minutes by job type.
enum { TmType = 1, TmLevel = 2 };
// Columns of lstExpireByJob, the expiry minutes by job code.
enum { BcId = 1, BcCode = 2, BcLevel = 4 };
// Positions in SSTab1. They start at 2 because "Page Group" and "Group Detail" take 0 and 1, and
// they must follow the order of the captions checked in the first test.
enum Tab {
    Extension = 2,
    BatchCreate = 3,
    BatchUpdate = 4,
    ExpireTiming = 5,
    ExpireByJob = 6,
    PageByJob = 7
};

// Each test opens the window on the tab it needs, works through the controls and then reads the
// call path and expiry tables back. The window is kept by the fixture, so it lives as long as the
// test body.
class CallPathTabs : public RoadRoutingFixture {
protected:
    // Destroys the window ahead of the base teardown, so it cannot outlive what it was working
    // with.
    void TearDown() override
    {
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    // Builds the window, makes the call path tabs visible and then selects the wanted one. The
    // caller gets a bare pointer inside Hands, valid until the next Open or the teardown.
    Hands<frmEscalation> Open(Tab tab)
    {
        window_ = std::make_unique<frmEscalation>();
        window_->resize(1100, 640);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        Hands<frmEscalation> op{window_.get()};
        window_->ShowPathTabs(true); // hidden as the window loads
        op.Control<QTabWidget>("SSTab1")->setCurrentIndex(tab);
        return op;
    }
    // Counts the rows of whatever follows "from": a table name, with or without a condition.
    static int Count(const QString& where)
    {
        return Value(QStringLiteral("select count(*) from ") + where).toInt();
    }
    std::unique_ptr<frmEscalation> window_;
};

TEST_P(CallPathTabs, TabsFollowTheDirectoryTabsWithTheirChoices)
{
    Hands<frmEscalation> op = Open(Extension);
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    // The captions are read in tab order, so a tab that is moved, added or renamed shows up here
    // before the Tab numbers mislead the other tests.
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions << tabs->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Page Group", "Group Detail", "Extension Page", "Batch Create",
                                     "Batch Update", "Expire Timing", "Expire By Job", "Page By Job"}));
    EXPECT_EQ(op.List("lstExt")->topLevelItemCount(), 600);
    // The four pager boxes are filled from the same directory and must agree: 22 entries now and
    // 23 once a pager has been added below.
    for (const char* c : {"cboPager", "cboPager1", "cboPager2", "cboPagerByCode"})
        EXPECT_EQ(op.Combo(c)->count(), 22) << c;
    EXPECT_EQ(op.Combo("cboRoom")->count(), 70);
    EXPECT_EQ(op.Combo("cboJobType1")->count(), 9);
    EXPECT_EQ(op.Combo("cboJobCodeByCode")->count(), 39);
    // The time boxes start out covering the whole day, from 000000 to 235959.
    EXPECT_EQ(op.Box("txtStartTime1")->text(), QStringLiteral("000000"));
    EXPECT_EQ(op.Box("txtEndTime")->text(), QStringLiteral("235959"));
    // Six characters are just enough for a time such as 235959.
    EXPECT_EQ(TextBoxes::WholeCharacterLimit(op.Box("txtStartTime")), 6);
    // A new pager of the directory reaches the pager combos.
    tabs->setCurrentIndex(0);
    // Adds a pager on the directory tab while the call path tabs are already filled, so the boxes
    // must be refreshed without opening the window again.
    op.Type("txtPagerNo", QStringLiteral("3106"));
    op.Type("txtPagingNumber", QStringLiteral("60-3106"));
    op.Click("cmdAdd");
    for (const char* c : {"cboPager", "cboPager1", "cboPager2", "cboPagerByCode"})
        EXPECT_EQ(op.Combo(c)->count(), 23) << c;
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("frmEscalation"))) << TodaysLog().toStdString();
}

TEST_P(CallPathTabs, PrintButtonsAskForTheirReportsOnceEnabled)
{
    Hands<frmEscalation> op = Open(Extension);
    // All five print buttons stay disabled until SetPrintEnabled is called.
    for (const char* b : {"cmdPrint2", "cmdPrint4", "cmdPrint5", "Command6", "Command14"})
        EXPECT_FALSE(op.Button(b)->isEnabled()) << b;
    op.w->SetPrintEnabled(true);
    QStringList asked;
    // Notes each request as "report|property" in the order it arrives, so a missing, doubled or
    // swapped request changes the list.
    QObject::connect(op.w, &frmEscalation::printRequested, op.w, [&](const RoutingPrint::PrintRequest& r) {
        asked << r.PrintReportName + "|" + r.PrintProperty;
    });
    auto* tabs = op.Control<QTabWidget>("SSTab1");
    // The first two buttons are clicked on the Extension tab. For the other three the matching tab
    // is selected first.
    op.Click("cmdPrint2");
    op.Click("cmdPrint4");
    tabs->setCurrentIndex(ExpireTiming);
    op.Click("cmdPrint5");
    tabs->setCurrentIndex(ExpireByJob);
    op.Click("Command6");
    tabs->setCurrentIndex(PageByJob);
    op.Click("Command14");
    // No property goes with these requests, so each text ends at the bar.
    EXPECT_EQ(asked, (QStringList{"RoomEscByRoom|", "RoomEscByJobType|", "ExpireTiming|", "ExpireByJob|",
                                  "PageByJob|"}));
}

TEST_P(CallPathTabs, ExtensionAddRefusesADuplicateAndRunsAllDay)
{
    Hands<frmEscalation> op = Open(Extension);
    op.TypeCombo("cboRoom", QStringLiteral("1101"));
    op.TypeCombo("cboJobType", QStringLiteral("001"));
    op.TypeCombo("cboLevel", QStringLiteral("0"));
    // No row of the demo data pages 3105, so the new path differs from the stored one in its
    // pager. It is refused all the same: room, job type and level decide what counts as a
    // duplicate.
    op.TypeCombo("cboPager", QStringLiteral("3105"));
    op.Click("cmdAdd2");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Record Already Exist !!\r\nThe call path of room 1101, job type "
                                         "001, level 0 is stored already. Nothing was saved.")});
    // Still the 600 rows of the demo data.
    EXPECT_EQ(Count("tbRoomEscalationDetail"), 600);

    // Typed as 01 and stored as the number 1, which makes it a different path from level 0.
    op.TypeCombo("cboLevel", QStringLiteral("01"));
    // The typed start time is not used by this add: the row below runs from 0:00 to 23:59. The
    // update of a row, tested further down, does store the typed times.
    op.Type("txtStartTime1", QStringLiteral("080000"));
    op.Click("cmdAdd2");
    EXPECT_EQ(Rows("select sRoom,sJobType,nLevel,dtStartTime,dtEndTime,sPagerNo from tbRoomEscalationDetail "
                   "where nLevel = 1"),
              QStringList{"1101|001|1|0:00|23:59|3105"});
    EXPECT_EQ(op.List("lstExt")->topLevelItemCount(), 601);
    // Neither the refused add nor the successful one may leave a wait cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Typing a room in the room combo picks the first room it begins and lists that room's rows.
TEST_P(CallPathTabs, RoomTypeAheadListsThatRoom)
{
    Hands<frmEscalation> op = Open(Extension);
    QComboBox* room = op.Combo("cboRoom");
    Keyboard::TypeInto(room, QStringLiteral("2103"));
    EXPECT_EQ(room->currentText(), QStringLiteral("2103"));
    EXPECT_EQ(op.List("lstExt")->topLevelItemCount(), 10);
    // removeDuplicates returns how many entries it removed. Nine removed out of ten leaves one, so
    // all ten rows are of the same room.
    EXPECT_EQ(op.Column("lstExt", ExtRoom).removeDuplicates(), 9);
    // The key goes to the room box, which still has the keyboard from the typing before.
    Keyboard::Type(QStringLiteral("9")); // no room begins 21039: kept as typed, no room chosen
    EXPECT_EQ(room->currentText(), QStringLiteral("21039"));
    EXPECT_EQ(room->currentIndex(), -1);
}

TEST_P(CallPathTabs, ExtensionUpdateActsOnTheRowClickedOrOnNothing)
{
    Hands<frmEscalation> op = Open(Extension);
    op.TypeCombo("cboPager", QStringLiteral("3105"));
    // Without a clicked row there is no id to update. The command must log the failure and write
    // nothing, rather than fall on some row by chance.
    op.Click("cmdUpdate3"); // no row clicked yet
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - tbRoomEscalationDetail : ")));
    EXPECT_EQ(Count("tbRoomEscalationDetail where sPagerNo = '3105'"), 0);

    // Looks for the first row with room 1102 and job type 002, as neither column alone picks out
    // one row. The loop ends as soon as a row is found.
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < op.List("lstExt")->topLevelItemCount() && !row; ++i) {
        QTreeWidgetItem* r = op.List("lstExt")->topLevelItem(i);
        if (r->text(ExtRoom) == "1102" && r->text(ExtJobType) == "002")
            row = r;
    }
    // The id is copied as text, so the check after the update does not depend on the list item.
    const QString id = row->text(ExtId);
    // The click loads the row into the boxes and its id into lblID. The new pager and times must
    // be typed afterwards, or the click would overwrite them.
    op.ClickRow("lstExt", row);
    EXPECT_EQ(op.Combo("cboRoom")->currentText(), QStringLiteral("1102"));
    EXPECT_EQ(op.Control<QLabel>("lblID")->text(), id);
    op.TypeCombo("cboPager", QStringLiteral("3105"));
    op.Type("txtStartTime1", QStringLiteral("070000"));
    op.Type("txtEndTime1", QStringLiteral("190000"));
    op.Click("cmdUpdate3");
    // The same id with the new values shows that the row was changed in place and not added again.
    // It is also the one row with pager 3105, so no other row was touched.
    EXPECT_EQ(
        Rows("select ID,sRoom,sJobType,nLevel,dtStartTime,dtEndTime,sPagerNo from tbRoomEscalationDetail "
             "where sPagerNo = '3105'"),
        QStringList{id + "|1102|002|0|070000|190000|3105"});
}

TEST_P(CallPathTabs, ExtensionDeleteRemovesEverySelectedRowAtOnce)
{
    Hands<frmEscalation> op = Open(Extension);
    QTreeWidget* list = op.List("lstExt");
    // The first click selects one row, and the two with Ctrl add to it. Deleting the three leaves
    // 597 of 600.
    op.ClickRow("lstExt", list->topLevelItem(0));
    op.ClickRow("lstExt", list->topLevelItem(1), Qt::ControlModifier);
    op.ClickRow("lstExt", list->topLevelItem(2), Qt::ControlModifier);
    op.Click("cmdDelete2");
    EXPECT_EQ(Count("tbRoomEscalationDetail"), 597);
    EXPECT_EQ(list->topLevelItemCount(), 597);

    // A failing statement in the walk leaves every row in place.
    Refuse("DELETE", "tbRoomEscalationDetail", "OLD.sJobType = '003'");
    list->clearSelection();
    // Ten rows are selected so that a row of job type 003 is among them. The log entry checked at
    // the end confirms that the refusal was met.
    for (int i = 0; i < 10; ++i)
        list->topLevelItem(i)->setSelected(true);
    op.Click("cmdDelete2");
    // The count has not moved, so rows whose own delete would have worked are also still stored.
    EXPECT_EQ(Count("tbRoomEscalationDetail"), 597);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - Delete tbRoomEscalationDetail : ")));
}

TEST_P(CallPathTabs, BatchCreateMakesOneRowPerRoomAndRefusesDuplicates)
{
    Hands<frmEscalation> op = Open(BatchCreate);
    // The range spans eight numbers, 1105 to 1112, of which six are rooms, hence the six in the
    // message. Numbers that are no rooms are passed over without an error.
    op.TypeCombo("cboStartRm", QStringLiteral("1105"));
    op.TypeCombo("cboEndRm", QStringLiteral("1112")); // 1111 and 1112 are no rooms
    op.TypeCombo("cboJobType1", QStringLiteral("888"));
    op.TypeCombo("cboLevel1", QStringLiteral("0"));
    op.TypeCombo("cboPager1", QStringLiteral("9901"));
    op.Click("Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{"6 Room(s) Created."});
    // No times were typed, so each row gets the whole day that the boxes start with.
    EXPECT_EQ(
        Rows("select sRoom,nLevel,dtStartTime,dtEndTime,sPagerNo from tbRoomEscalationDetail where "
             "sJobType = '888' order by sRoom"),
        (QStringList{"1105|0|000000|235959|9901", "1106|0|000000|235959|9901", "1107|0|000000|235959|9901",
                     "1108|0|000000|235959|9901", "1109|0|000000|235959|9901", "1110|0|000000|235959|9901"}));

    // Again over a wider range: one box names the rooms that have the path already, the others are
    // created.
    MsgBoxSeam::Clear();
    // Only the start changes; the end, job type, level and pager are still in the boxes. Rooms
    // 1102 to 1104 are new and 1105 to 1110 are reported as present.
    op.TypeCombo("cboStartRm", QStringLiteral("1102"));
    op.Click("Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              (QStringList{QStringLiteral("Record Already Exist !!\r\nThese rooms have the call path of job type 888 at "
                                          "level 0 from 000000 already and were left as they are: 1105-1110."),
                           QStringLiteral("3 Room(s) Created.")}));
    // Six rows from the first run and three from the second.
    EXPECT_EQ(Count("tbRoomEscalationDetail where sJobType = '888'"), 9);

    // Once more from 1101 to 1201, room 1106's path deleted meanwhile: the rooms in runs.
    const QString why = Roads::RunElsewhere(
        road_, dbFile_, QStringLiteral("DELETE FROM tbRoomEscalationDetail WHERE sJobType = '888' AND sRoom = '1106'"));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    MsgBoxSeam::Clear();
    // With 1106 deleted, eight paths are left. The wider range adds 1101, 1106 and 1201, which
    // makes eleven, and the gap at 1106 splits the report into 1102-1105 and 1107-1110.
    op.TypeCombo("cboStartRm", QStringLiteral("1101"));
    op.TypeCombo("cboEndRm", QStringLiteral("1201"));
    op.Click("Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              (QStringList{QStringLiteral("Record Already Exist !!\r\nThese rooms have the call path of job type 888 at "
                                          "level 0 from 000000 already and were left as they are: 1102-1105, "
                                          "1107-1110."),
                           QStringLiteral("3 Room(s) Created.")}));
    EXPECT_EQ(Count("tbRoomEscalationDetail where sJobType = '888'"), 11);

    // A path another station stored with blanks around its job type and start time is the same path.
    const QString blanks = Roads::RunElsewhere(
        road_, dbFile_,
        QStringLiteral("UPDATE tbRoomEscalationDetail SET sJobType = ' 888', dtStartTime = '000000 ' WHERE "
                       "sJobType = '888' AND sRoom = '1101'"));
    ASSERT_TRUE(blanks.isEmpty()) << blanks.toStdString();
    MsgBoxSeam::Clear();
    op.Click("Command1");
    // Every room in the range has its path now, so none is created. The rooms 1101 to 1110 form
    // one run, and 1201 stands alone because it does not follow on 1110.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              (QStringList{QStringLiteral("Record Already Exist !!\r\nThese rooms have the call path of job type 888 at "
                                          "level 0 from 000000 already and were left as they are: 1101-1110, 1201."),
                           QStringLiteral("0 Room(s) Created.")}));
    // The query trims as well. Without that, the row stored as ' 888' would not be counted and the
    // result would be 10.
    EXPECT_EQ(Count("tbRoomEscalationDetail where ltrim(rtrim(sJobType)) = '888'"), 11);
}

TEST_P(CallPathTabs, BatchCreateRefusesARangeItCannotWriteAndIsAllOrNothing)
{
    Hands<frmEscalation> op = Open(BatchCreate);
    op.TypeCombo("cboJobType1", QStringLiteral("888"));
    op.TypeCombo("cboLevel1", QStringLiteral("0"));
    op.TypeCombo("cboPager1", QStringLiteral("9901"));
    // Ranges that cannot be written: one without any room in it, one whose start is not a number
    // and one with an empty start.
    struct Range {
        const char* first;
        const char* last;
    } refused[] = {{"00001", "00009"}, {"11x1", "1105"}, {"", "1105"}};
    for (const Range& r : refused) {
        MsgBoxSeam::Clear();
        op.TypeCombo("cboStartRm", QLatin1String(r.first));
        op.TypeCombo("cboEndRm", QLatin1String(r.last));
        op.Click("Command1");
        // Each range must bring exactly one box, and it must not be the report of a finished run.
        // Even "0 Room(s) Created." would be wrong here.
        ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1) << r.first;
        EXPECT_FALSE(MsgBoxSeam::ShownTexts().constFirst().contains("Created")) << r.first;
    }
    EXPECT_EQ(Count("tbRoomEscalationDetail where sJobType = '888'"), 0);

    // One room the database refuses: none of the range is written.
    Refuse("INSERT", "tbRoomEscalationDetail", "NEW.sRoom = '1208'");
    MsgBoxSeam::Clear();
    op.TypeCombo("cboStartRm", QStringLiteral("1201"));
    op.TypeCombo("cboEndRm", QStringLiteral("1210"));
    op.Click("Command1");
    // No row is left, not even for the rooms that come before 1208, so the batch was undone as a
    // whole.
    EXPECT_EQ(Count("tbRoomEscalationDetail where sJobType = '888'"), 0);
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1); // nothing was saved, and why
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().constFirst().startsWith(QStringLiteral("Nothing was saved.")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - Batch Create : ")));
    // The wait cursor must be taken back on the failing way out as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(CallPathTabs, BatchUpdateChangesTheTickedRowsOnly)
{
    Hands<frmEscalation> op = Open(BatchUpdate);
    QTreeWidget* list = op.List("lstJobUpdate");
    ASSERT_EQ(list->topLevelItemCount(), 600);
    op.TypeCombo("cboPager2", QStringLiteral("9902"));
    op.Type("txtStartTime2", QStringLiteral("060000"));
    op.Type("txtEndTime2", QStringLiteral("180000"));
    // The pager and times are filled in already, so the missing ticks are the one reason why
    // nothing is written.
    op.Click("Command2"); // nothing ticked
    EXPECT_EQ(Count("tbRoomEscalationDetail where sPagerNo = '9902'"), 0);

    // The ids are read before the update because the list is loaded again afterwards. Rows 3 and
    // 40 lie apart, so a command that took a whole stretch of rows would be noticed.
    const QString a = list->topLevelItem(3)->text(UpdId);
    const QString b = list->topLevelItem(40)->text(UpdId);
    list->topLevelItem(3)->setCheckState(0, Qt::Checked);
    list->topLevelItem(40)->setCheckState(0, Qt::Checked);
    op.Click("Command2");
    // Exactly the two ticked ids, in id order: row 3 is expected to have the lower one.
    EXPECT_EQ(Rows("select ID,dtStartTime,dtEndTime from tbRoomEscalationDetail where sPagerNo = '9902' "
                   "order by ID"),
              (QStringList{a + "|060000|180000", b + "|060000|180000"}));
    EXPECT_EQ(list->topLevelItem(3)->checkState(0), Qt::Unchecked); // reloaded

    // Command8 ticks every row and Command9 clears the ticks again. Neither is followed by
    // Command2, so nothing is written.
    op.Click("Command8");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ASSERT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);
    op.Click("Command9");
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

// "Page By Job" and "Expire By Job" each act on the row last clicked in their own list.
TEST_P(CallPathTabs, EachListKeepsItsOwnRow)
{
    Hands<frmEscalation> op = Open(PageByJob);
    // The id is taken from the table and kept for the last check, where the update must still land
    // on this row.
    const QString byJobId = Value("select ID from tbRoomEscalationDetailByJob where sRoom = '1302'");
    op.ClickRow("lstExtByJob", BjRoom, QStringLiteral("1302"));
    EXPECT_EQ(op.Combo("cboJobCodeByCode")->currentText(), QStringLiteral("3001"));

    auto* tabs = op.Control<QTabWidget>("SSTab1");
    tabs->setCurrentIndex(ExpireByJob);
    op.Type("txtExpireJob", QStringLiteral("99"));
    // The row clicked on the other tab must not be used here. If the lists shared one id, this
    // command could write to a timer the operator never chose.
    op.Click("Command5"); // no row of this list clicked: nothing written
    EXPECT_EQ(Count("tbJobExpireByJob where nExpireTimer = 99"), 0);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - tbJobExpireByJob : ")));

    QTreeWidget* timers = op.List("lstExpireByJob");
    QTreeWidgetItem* timer = nullptr;
    // Code and level together pick out the timer, since a code can have one for each level.
    for (int i = 0; i < timers->topLevelItemCount(); ++i)
        if (timers->topLevelItem(i)->text(BcCode) == "5004" && timers->topLevelItem(i)->text(BcLevel) == "2")
            timer = timers->topLevelItem(i);
    op.ClickRow("lstExpireByJob", timer);
    // The leading zero is dropped: 035 is stored as the number 35.
    op.Type("txtExpireJob", QStringLiteral("035"));
    op.Click("Command5");
    EXPECT_EQ(Rows("select sJobCode,nExpireLevel,nExpireTimer from tbJobExpireByJob where nExpireTimer = 35"),
              QStringList{"5004|2|35"});

    // Back on the first tab without a new click. The row of room 1302 is still the current one,
    // although a row of the other list has been clicked and saved since.
    tabs->setCurrentIndex(PageByJob);
    op.TypeCombo("cboPagerByCode", QStringLiteral("7101X"));
    op.Click("Command13");
    EXPECT_EQ(Rows("select ID,sRoom,sPagerNo from tbRoomEscalationDetailByJob where sPagerNo = '7101X'"),
              QStringList{byJobId + "|1302|7101X"});
}

TEST_P(CallPathTabs, PageByJobAddsAtLevelZeroOncePerRoomAndCode)
{
    Hands<frmEscalation> op = Open(PageByJob);
    // Counted before the add, so the checks below do not depend on how many rows the demo data
    // has.
    const int before = Count("tbRoomEscalationDetailByJob");
    // The blanks around the room are removed before the row is stored, as the result below shows.
    op.TypeCombo("cboRoomByCode", QStringLiteral(" 1101 "));
    op.TypeCombo("cboJobCodeByCode", QStringLiteral("1005"));
    op.TypeCombo("cboPagerByCode", QStringLiteral("3104"));
    // Unlike the add on the Extension tab, this one stores the typed start time. The end was not
    // typed and is 235959.
    op.Type("txtJobStartTime", QStringLiteral("080000"));
    op.Click("Command11");
    EXPECT_EQ(
        Rows("select sRoom,sJobCode,nLevel,dtStartTime,dtEndTime,sPagerNo from tbRoomEscalationDetailByJob "
             "where sJobCode = '1005'"),
        QStringList{"1101|1005|0|080000|235959|3104"});
    // The boxes still hold the same values, so the second click asks for the same room and code
    // again and is refused.
    op.Click("Command11");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Record Already Exist !!\r\nThe call path of room 1101 for job code "
                                         "1005 is stored already. Nothing was saved.")});
    EXPECT_EQ(Count("tbRoomEscalationDetailByJob"), before + 1);

    // The row added above is the one with code 1005, so the code is enough to find it, and
    // deleting it brings the count back to where it began.
    op.ClickRow("lstExtByJob", BjCode, QStringLiteral("1005"));
    op.Click("Command12");
    EXPECT_EQ(Count("tbRoomEscalationDetailByJob"), before);
}

TEST_P(CallPathTabs, ExpireTimingAddUpdateDelete)
{
    Hands<frmEscalation> op = Open(ExpireTiming);
    QTreeWidget* list = op.List("lstExpireTiming");
    EXPECT_EQ(list->topLevelItemCount(), 27);
    op.TypeCombo("cboJobType3", QStringLiteral("001"));
    // Job type 001 has a timer at level 1 in the demo data, so this add is refused, although the
    // minutes may differ.
    op.TypeCombo("cboLevel3", QStringLiteral("1"));
    op.Type("txtExpireTime", QStringLiteral("5"));
    op.Click("cmdAdd3");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Record Already Exist !!\r\nThe expiry time of job type 001, level "
                                         "1 is stored already. Nothing was saved.")});

    // Job type 001 is still in its box after the refusal, so a free level is all that is needed.
    op.TypeCombo("cboLevel3", QStringLiteral("7"));
    op.Type("txtExpireTime", QStringLiteral("045"));
    op.Click("cmdAdd3");
    // The window supplies the action type 2 and the recipient type 1 itself; neither was entered
    // here. The minutes 045 are stored as 45.
    EXPECT_EQ(
        Rows("select sJobType,nExpireLevel,nActionType,nRecipientType,nExpireTimer from tbJobExpireAction "
             "where nExpireLevel = 7"),
        QStringList{"001|7|2|1|45"});
    EXPECT_TRUE(op.Combo("cboJobType3")->currentText().isEmpty()); // the reload empties the boxes

    // The reload emptied the boxes, so the row is clicked to become the current one before its
    // minutes are changed.
    op.ClickRow("lstExpireTiming", TmLevel, QStringLiteral("7"));
    // 40000 is above 32767, the largest value of a signed 16-bit number. The update must refuse
    // and log it, not store a wrapped value.
    op.Type("txtExpireTime", QStringLiteral("40000"));
    op.Click("cmdUpdate4"); // beyond 16 bits: nothing written
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmEscalation - tbJobExpireAction : ")));
    // Corrected without clicking the row again: the refused update keeps its row, and the second
    // attempt reaches it.
    op.Type("txtExpireTime", QStringLiteral("50"));
    op.Click("cmdUpdate4");
    EXPECT_EQ(Value("select nExpireTimer from tbJobExpireAction where nExpireLevel = 7"),
              QStringLiteral("50"));

    op.ClickRow("lstExpireTiming", TmLevel, QStringLiteral("7"));
    op.Click("cmdDelete3");
    // One timer added and one deleted leaves the 27 of the demo data.
    EXPECT_EQ(Count("tbJobExpireAction"), 27);
    EXPECT_EQ(list->topLevelItemCount(), 27);
}

TEST_P(CallPathTabs, ExpireByJobListsCatalogueCodesAndAddsOncePerLevel)
{
    QString err;
    // A timer for a code the catalogue does not have, stored before the window opens so that the
    // first load meets it.
    ASSERT_TRUE(Module_Common::ExecQuery(
        "insert into tbJobExpireByJob (sJobCode,nExpireLevel,nExpireTimer) values ('X999',1,5)", err));
    Hands<frmEscalation> op = Open(ExpireByJob);
    QTreeWidget* list = op.List("lstExpireByJob");
    EXPECT_EQ(list->topLevelItemCount(), 17); // X999 is no catalogue code
    op.TypeCombo("cboJobCode", QStringLiteral("2001"));
    op.TypeCombo("cboLevel4", QStringLiteral("1"));
    op.Type("txtExpireJob", QStringLiteral("12"));
    op.Click("Command3");
    // This list keeps its boxes filled after an add, so a second click repeats the same code and
    // level. The first click stores the timer and the second is refused.
    op.Click("Command3");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Record Already Exist !!\r\nThe expiry time of job code 2001, level "
                                         "1 is stored already. Nothing was saved.")});
    // One row with 12 minutes shows that the refused click neither added a second timer nor
    // changed the first.
    EXPECT_EQ(Rows("select sJobCode,nExpireLevel,nExpireTimer from tbJobExpireByJob where sJobCode = '2001'"),
              QStringList{"2001|1|12"});
    // The timer just added is the one with code 2001 in the list, so the delete takes that row.
    op.ClickRow("lstExpireByJob", BcCode, QStringLiteral("2001"));
    op.Click("Command4");
    EXPECT_EQ(Count("tbJobExpireByJob where sJobCode = '2001'"), 0);
    EXPECT_FALSE(op.Button("Command7")->isEnabled());
}

TEST_P(CallPathTabs, ScreenshotOfTheTabs)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    // Without a folder to write to, the test is reported as skipped.
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands<frmEscalation> op = Open(Extension);
    // Clicking a row fills the boxes, so the picture shows the tab with values in it.
    op.ClickRow("lstExt", op.List("lstExt")->topLevelItem(4));
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/escalation-callpaths.png")));
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(BatchCreate);
    // The range and job type are filled in for the picture. Command1 is not clicked, so no call
    // path is created.
    op.TypeCombo("cboStartRm", QStringLiteral("1101"));
    op.TypeCombo("cboEndRm", QStringLiteral("1110"));
    op.TypeCombo("cboJobType1", QStringLiteral("800"));
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/escalation-batchcreate.png")));
    op.Control<QTabWidget>("SSTab1")->setCurrentIndex(ExpireByJob);
    // Lets the change of tab be processed before the window is drawn.
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/escalation-expiry.png")));
}

// Without this line the TEST_P bodies above would not run. Each runs once for every value of
// Roads::Both().
INSTANTIATE_TEST_SUITE_P(Roads, CallPathTabs, Roads::Both(), Roads::Name);

} // namespace e2e_callpaths
