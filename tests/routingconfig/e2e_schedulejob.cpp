// The recurring job schedules editor (frmScheduleJob) on the demo hotel: the operator adds,
// updates and deletes schedules of tbPM, picks job codes and common areas from the pickers,
// and prints; the rows reach the database as the call-center server reads them.
#include "routingfixture.h"

#include "routingconfig/frmschedulejob.h"
#include "routingconfig/printrequests.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>

#include <memory>

namespace e2e_schedulejob {

// Drives the schedule editor through its own controls and then reads tbPM back by SQL, so a test
// checks both what the window shows and what was stored. Open gives a test its window, and the
// returned hands find controls by object name. The fixture makes a new demo hotel for each test;
// its tbPM starts with one schedule, job code 2001 at room 1201, and the row counts below build on
// that. The enum values are column indexes of lstSchedule, used to find a row by its text.
enum { ColId = 1, ColCategory = 2, ColJobCode = 3, ColLocation = 5, ColStatus = 6 };

class ScheduleJobWindow : public RoadRoutingFixture {
protected:
    void TearDown() override
    {
        // The window goes before the base TearDown, which resets the database connections the
        // window works on.
        window_.reset();
        RoadRoutingFixture::TearDown();
    }
    // The fixture owns the window and the returned hands only point at it, so they are valid until
    // TearDown or a second Open. The exposure check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    Hands<frmScheduleJob> Open()
    {
        window_ = std::make_unique<frmScheduleJob>();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        return Hands<frmScheduleJob>{window_.get()};
    }
    // Chooses a combo entry as a click on it would.
    static void Choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        // A failed ASSERT leaves only this helper; the calling test goes on with the combo
        // unchanged.
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand to reach slots connected to it.
        emit c->activated(i);
    }
    std::unique_ptr<frmScheduleJob> window_;
};

TEST_P(ScheduleJobWindow, OpensWithTheValueSetsAndTheSchedules)
{
    Hands<frmScheduleJob> op = Open();
    EXPECT_EQ(op.w->windowTitle(), QStringLiteral("Scheduler"));
    EXPECT_EQ(op.Combo("cboStatus")->currentText(), QStringLiteral("1 -Active"));
    EXPECT_EQ(op.Combo("cboIntervalType")->currentText(), QStringLiteral("1 -Fixed"));
    EXPECT_EQ(op.Combo("cboInterval")->count(), 7);
    EXPECT_TRUE(op.Combo("cboInterval")->currentText().isEmpty());
    EXPECT_EQ(op.Combo("cboLocation")->count(), 60); // the guest rooms
    EXPECT_EQ(op.Combo("cboJobCode")->count(), 39);
    EXPECT_EQ(op.Combo("cboCategory")->count(), 1);
    EXPECT_EQ(op.Control<QTimeEdit>("DTStartTime")->time(), QTime(9, 0));
    // addMonths stops at the end of a shorter month: 31 January gives 28 February, or 29 in a leap
    // year.
    EXPECT_EQ(op.Control<QDateEdit>("DTExpireDate")->date(), QDate::currentDate().addMonths(1));
    EXPECT_EQ(op.List("lstSchedule")->topLevelItemCount(), 1);
    EXPECT_FALSE(op.Button("cmdPrint")->isEnabled());
    EXPECT_FALSE(op.List("ListView1")->isVisible());
}

// A schedule written here is the row the call-center server raises its jobs from: an active
// schedule of a catalogue code at a guest room, next run at its commencement.
TEST_P(ScheduleJobWindow, AddWritesTheScheduleTheServerRaises)
{
    Hands<frmScheduleJob> op = Open();
    // The apostrophe is deliberate: it must reach the row intact and not end the SQL text early.
    op.TypeCombo("cboCategory", QStringLiteral("Chef's rounds"));
    Choose(op.Combo("cboJobCode"), QStringLiteral("3001"));
    EXPECT_FALSE(op.Control<QLabel>("lblJobDetail")->text().isEmpty());
    Choose(op.Combo("cboLocation"), QStringLiteral("1205"));
    Choose(op.Combo("cboInterval"), QStringLiteral("Weekly"));
    op.Control<QDateEdit>("DTStartDate")->setDate(QDate(2027, 1, 4));
    op.Control<QTimeEdit>("DTStartTime")->setTime(QTime(7, 30));
    op.Control<QDateEdit>("DTExpireDate")->setDate(QDate(2027, 6, 30));
    op.Click("cmdAdd");
    // The start time 07:30 goes into CommenceDate, NextRun and LastRun. Expire keeps 09:00:00, as
    // only its date was set here.
    EXPECT_EQ(
        Rows(
            "select Category,JobCode,LocationType,Location,status,IntervalType,Interval,CommenceDate,NextRun,"
            "LastRun,Expire from tbPM where JobCode = '3001'")
            .join("\n")
            .toStdString(),
        QString{"Chef's rounds|3001|0|1205|1|1|Weekly|2027-01-04 07:30:00|2027-01-04 07:30:00|"
                "2027-01-04 07:30:00|2027-06-30 09:00:00"}
            .toStdString());
    // The inner joins drop the row if its code is not in tbJobInput or its location is not a Room,
    // so a count of 1 proves that both exist.
    EXPECT_EQ(
        Value(
            "select count(*) from tbPM p inner join tbJobInput j on j.sJobCode = p.JobCode inner join Room r "
            "on r.RoomNo = p.Location where p.status = 1 and p.NextRun = p.CommenceDate and p.JobCode = "
            "'3001'"),
        QStringLiteral("1"));
    EXPECT_EQ(op.List("lstSchedule")->topLevelItemCount(), 2);
    EXPECT_EQ(op.Combo("cboCategory")->count(), 2);

    // The same job code and location again, in another category: refused.
    op.TypeCombo("cboCategory", QStringLiteral("Other"));
    // Job code and location together decide what counts as a duplicate, so the new category does
    // not help.
    op.Click("cmdAdd");
    // The whole list of boxes is compared, which also shows that the first, accepted add raised
    // none.
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QStringLiteral("Record Already Exist !!\r\nThe schedule of job code 3001 at 1205 "
                                         "is stored already. Nothing was saved.")});
    EXPECT_EQ(Value("select count(*) from tbPM"), QStringLiteral("2"));
    // A null override cursor means the refused add left no busy cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_P(ScheduleJobWindow, RowClickFillsTheBoxesAndUpdateKeepsTheRunTimes)
{
    Hands<frmScheduleJob> op = Open();
    op.Click("cmdUpdate"); // nothing selected: nothing written
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmScheduleJob - Update : ")));

    op.ClickRow("lstSchedule", ColJobCode, QStringLiteral("2001"));
    EXPECT_EQ(op.Combo("cboCategory")->currentText(), QStringLiteral("Preventive Maintenance"));
    EXPECT_EQ(op.Combo("cboLocation")->currentText(), QStringLiteral("1201"));
    EXPECT_EQ(op.Combo("cboStatus")->currentText(), QStringLiteral("1 -Active"));
    EXPECT_EQ(op.Combo("cboInterval")->currentText(), QStringLiteral("Monthly"));
    EXPECT_TRUE(op.Control<QRadioButton>("optLocation_0")->isChecked());
    EXPECT_EQ(op.Control<QDateEdit>("DTExpireDate")->date(), QDate(2027, 12, 1));
    Choose(op.Combo("cboStatus"), QStringLiteral("2 -Inactive"));
    Choose(op.Combo("cboInterval"), QStringLiteral("Quarterly"));
    op.Click("cmdUpdate");
    // The two dates differ in the demo row, so an update that set NextRun to the commencement, as
    // an add does, would show here.
    EXPECT_EQ(Rows("select status,Interval,CommenceDate,NextRun from tbPM"),
              QStringList{"2|Quarterly|2026-12-01 00:00:00|2027-01-01 00:00:00"});
    // Clicking the row again shows that the list, not just the table, carries the new status.
    op.ClickRow("lstSchedule", ColJobCode, QStringLiteral("2001"));
    EXPECT_EQ(op.Combo("cboStatus")->currentText(), QStringLiteral("2 -Inactive"));
}

TEST_P(ScheduleJobWindow, PickersFillJobCodeAndCommonArea)
{
    Hands<frmScheduleJob> op = Open();
    op.Click("Picture1");
    EXPECT_EQ(op.w->Mode(), frmScheduleJob::PickJobCode);
    EXPECT_TRUE(op.List("ListView1")->isVisible());
    op.Type("txtSearch", QStringLiteral("zzz-no-such"));
    Keyboard::KeyInto(op.Box("txtSearch"), Qt::Key_Return);
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 0);
    // A search of blanks alone counts as no filter: all 39 codes return, as many as cboJobCode
    // holds.
    op.Type("txtSearch", QStringLiteral("   "));
    Keyboard::KeyInto(op.Box("txtSearch"), Qt::Key_Return);
    EXPECT_EQ(op.List("ListView1")->topLevelItemCount(), 39);
    QTreeWidgetItem* row = op.Row("ListView1", 1, QStringLiteral("2003"));
    ASSERT_NE(row, nullptr);
    // Emitting the signal skips the mouse press that would make the row current, so that is done
    // first.
    op.List("ListView1")->setCurrentItem(row);
    emit op.List("ListView1")->itemDoubleClicked(row, 1);
    EXPECT_EQ(op.Combo("cboJobCode")->currentText(), QStringLiteral("2003"));
    EXPECT_FALSE(op.List("ListView1")->isVisible());

    QTest::mouseClick(op.Control<QRadioButton>("optLocation_1"), Qt::LeftButton);
    EXPECT_EQ(op.Combo("cboLocation")->count(), 10); // the common areas
    op.Click("Picture2");
    op.Type("txtSearch", QStringLiteral("Main Lobby"));
    op.Click("Command1");
    // Must stop the test on failure, since the next line takes item 0.
    ASSERT_EQ(op.List("ListView1")->topLevelItemCount(), 1);
    row = op.List("ListView1")->topLevelItem(0);
    op.List("ListView1")->setCurrentItem(row);
    emit op.List("ListView1")->itemDoubleClicked(row, 1);
    EXPECT_EQ(op.Combo("cboLocation")->currentText(), QStringLiteral("1L01"));
    EXPECT_EQ(op.Control<QLabel>("lblLocation")->text(), QStringLiteral("Main Lobby"));
    Choose(op.Combo("cboInterval"), QStringLiteral("Daily"));
    op.Click("cmdAdd");
    // The job code picked before the switch to common areas is still stored, and LocationType is
    // now 1 where a guest room has 0.
    EXPECT_EQ(Rows("select JobCode,LocationType,Location from tbPM where Location = '1L01'"),
              QStringList{"2003|1|1L01"});
}

TEST_P(ScheduleJobWindow, DeleteRemovesTheSelectedSchedulesAtOnceAndPrintAsks)
{
    QString err;
    // Inserted before Open so that the window's first read lists them: 1 demo row and 2 new ones
    // make 3.
    ASSERT_TRUE(Module_Common::ExecQuery(
        "insert into tbPM (Category,JobCode,LocationType,Location,status) values ('B','1001',0,'1101',1),"
        "('C','1002',0,'1102',1)",
        err));
    Hands<frmScheduleJob> op = Open();
    ASSERT_EQ(op.List("lstSchedule")->topLevelItemCount(), 3);
    op.ClickRow("lstSchedule", ColJobCode, QStringLiteral("1001"));
    op.ClickRow("lstSchedule", ColJobCode, QStringLiteral("1002"), Qt::ControlModifier);
    op.Click("cmdDelete");
    EXPECT_EQ(Rows("select JobCode from tbPM"), QStringList{"2001"});
    EXPECT_EQ(op.List("lstSchedule")->topLevelItemCount(), 1);

    // The print button starts disabled, and a click on a disabled button does nothing.
    op.w->SetPrintEnabled(true);
    QStringList asked;
    QObject::connect(op.w, &frmScheduleJob::printRequested, op.w, [&](const RoutingPrint::PrintRequest& r) {
        asked << r.PrintReportName + "|" + r.PrintProperty;
    });
    op.Click("cmdPrint");
    // The text after the bar is empty: the request names the report but no property.
    EXPECT_EQ(asked, QStringList{"ScheduleJob|"});
}

TEST_P(ScheduleJobWindow, ScreenshotOfTheWindow)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR is not set";
    Hands<frmScheduleJob> op = Open();
    op.w->resize(1000, 560);
    op.ClickRow("lstSchedule", ColJobCode, QStringLiteral("2001"));
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(op.w->grab().save(folder + QStringLiteral("/schedule-job.png")));
}

// Runs each test above on both database roads; RoadRoutingFixture copies the parameter into road_
// before the hotel is made.
INSTANTIATE_TEST_SUITE_P(Roads, ScheduleJobWindow, Roads::Both(), Roads::Name);

} // namespace e2e_schedulejob
