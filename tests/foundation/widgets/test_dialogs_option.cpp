// The options dialog driven through its named controls against a fixture database, and the
// statements, filters and checks behind it.
#include "testsupport.h"

#include "foundation/captions.h"
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/frmoptionstatements.h"
#include "foundation/globals.h"
#include "foundation/pgcompat.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/userview.h"
#include "foundation/widgets/frmoption.h"
#include "foundation/widgets/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTest>

using namespace OptionStatements;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace test_dialogs_option {

// Drives the options dialog as an operator would, by its named controls, against an SQLite file
// and a settings file in the test's program folder. SetUp builds the schema and one user row, op1;
// Open shows the dialog, which loads that row and the file, and Save clicks its button. A test
// then reads the result in up to three places: the row through Column, the settings file through
// Key, and the view state in Globals. Open must come before Control, Box, Type and Save, which all
// use dialog_. The last tests call the statement and filter functions directly, with no dialog or
// database.
class OptionDialog : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Module_Common::ResetConnections();
        Globals::Workstation.DataSource = QStringLiteral("VuviVedari.db");
        Globals::User.UserID = QStringLiteral("op1");
        // The fixed day differs from both dates in the user's row, so a date taken from the clock
        // cannot pass for one loaded from the row.
        Clock::SetFixed(QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        Sql(ReadFile(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql")));
        // The row is chosen to tell mistakes apart. Its dates, 4 March and 3 April, turn into each
        // other if day and month are swapped. It holds 1, 0 and 2 among the job types and
        // statuses, for the three states of a check box, and Null in nStatus1 and RefreshTime to
        // show what the dialog makes of a missing value. The tenth job type has no column in the
        // row.
        Sql(QStringLiteral(
            "INSERT INTO BlockNo (nBlock, BlockDesc) VALUES (1, 'Harbour Tower'), (2, 'Garden Wing');"
            "INSERT INTO tbJobDetail (sJobType, Description) VALUES "
            "('001','Housekeeping'),('002','Engineering'),"
            "('003','F&B'),('004','Laundry'),('005','Concierge'),('006','IT'),('007','Front Office'),"
            "('008','Security'),('009','Minibar'),('010','Spare');"
            "INSERT INTO tbSecurityUser (sUserID, sUserPassword, UserGroupId, sDept, sShowByType, "
            "sShowAddedBy,"
            " JobType1, JobType2, JobType3, JobType4, JobType5, JobType6, JobType7, JobType8, JobType9,"
            " nStatus0, nStatus1, nStatus2, nStatus3, nStatus4, nStatus5, RefreshTime, UseSystemDate,"
            " StartDate, EndDate) VALUES ('op1', 'pw', 1, 'HK', '1', '2', 1, 0, 2, 0, 0, 0, 0, 0, 1,"
            " 1, NULL, 0, 0, 2, 1, NULL, 0, '2024-03-04 00:00:00', '2024-04-03 00:00:00');"));
    }
    // The dialog is destroyed first, while the database and the folder it works on are still
    // there; the connections are reset before the base fixture takes its own things down.
    void TearDown() override
    {
        dialog_.reset();
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    // Runs a script over a connection of its own, apart from the program's. The inner block is
    // needed: Qt wants every QSqlDatabase handle of a connection gone before removeDatabase, and
    // db goes out of scope at its closing brace.
    void Sql(const QString& script)
    {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("optfixture"));
            db.setDatabaseName(Path(QStringLiteral("VuviVedari.db")));
            ASSERT_TRUE(db.open());
            QString err;
            ASSERT_TRUE(Module_Common::RunSqlScript(db, script, err)) << err.toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("optfixture"));
    }
    // The argument is put into the select as it stands, so it may be an expression as well as a
    // column name: "JobType1 || JobType2" gives both values as one string. The row is read from
    // the database each time, not from what the dialog holds.
    QString Column(const QString& column)
    {
        Module_Common::Recordset rs;
        QString err;
        EXPECT_TRUE(Module_Common::ExecRS(QStringLiteral("select ") + column +
                                              QStringLiteral(" from tbSecurityUser where sUserID = 'op1'"),
                                          rs, err));
        return rs.Text(0);
    }
    // The default "<missing>" tells a key that was never written from one written with an empty
    // value.
    QString Key(const char* section, const char* key)
    {
        return Module_Common::ReadProfileString(Module_Main::MainIni(), QLatin1String(section),
                                                QLatin1String(key), QStringLiteral("<missing>"), 300);
    }
    // Makes the dialog on the first call and shows the same one afterwards. Showing it again after
    // it was hidden loads it again, which the save test relies on; calling this while it is
    // visible leaves the boxes as they are. A test that wants a new dialog resets dialog_ first.
    frmOption& Open()
    {
        if (!dialog_)
            dialog_ = std::make_unique<frmOption>();
        dialog_->show();
        return *dialog_;
    }
    template <typename T>
    T* Control(const char* name)
    {
        // Looks for the type as well as the name, so a control of the right name but another class
        // is reported as not found. The expectation does not stop the test; the caller then gets
        // null.
        T* control = dialog_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QCheckBox* Box(const char* name) { return Control<QCheckBox>(name); }
    // Empties the box by select and Delete, then types key by key, so the edit sees the input a
    // person would give. An empty text leaves the box empty, which the number checks use as a
    // case.
    void Type(const char* box, const QString& text)
    {
        QLineEdit* edit = Control<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void Save() { QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton); }

    // Null until the first Open; the fixture owns the dialog, and TearDown destroys it.
    std::unique_ptr<frmOption> dialog_;
};

TEST_F(OptionDialog, LoadShowsTheFileDefaultsAndTheUsersRow)
{
    // The three globals start with the opposite of what is expected below, so the test fails if
    // the load leaves any of them alone.
    Globals::Workstation.AllowVacant = false;
    Globals::Workstation.FilterPageGroup = true;
    Globals::Workstation.ShowOnlyActiveJob = -1;
    Open();
    auto* property = Control<QComboBox>("cboProperty");
    // "*" and the two rows of BlockNo.
    ASSERT_EQ(property->count(), 3);
    EXPECT_EQ(property->itemText(0), QStringLiteral("*"));
    EXPECT_EQ(property->currentIndex(), 1); // the first property after "*"
    EXPECT_TRUE(Box("chkActive")->isChecked());
    EXPECT_TRUE(Box("chkAllPending")->isChecked());
    EXPECT_TRUE(Box("chkAllowVacant")->isChecked());
    EXPECT_FALSE(Box("chkFilterPaging")->isChecked());
    EXPECT_EQ(Control<QLineEdit>("txtAssignTo")->text(), QStringLiteral("*"));
    // No settings file has been written in this test, so the 4 is the default for a missing key.
    EXPECT_EQ(Control<QLineEdit>("txtRoomNoLen")->text(), QStringLiteral("4"));
    EXPECT_TRUE(Globals::Workstation.AllowVacant);
    EXPECT_FALSE(Globals::Workstation.FilterPageGroup);
    EXPECT_EQ(Globals::Workstation.ShowOnlyActiveJob, 1);

    // sShowByType '1', sShowAddedBy '2'.
    EXPECT_TRUE(Box("chkRoom")->isChecked());
    EXPECT_FALSE(Box("chkCommonArea")->isChecked());
    // The buttons count from 0 and the stored text from 1: '2' selects optAddedBy_1, just as
    // AddedByText(1) gives "2" on the way back.
    EXPECT_TRUE(Control<QRadioButton>("optAddedBy_1")->isChecked());
    // Job types 1, 0, 2 (greyed), ..., 1; captions from tbJobDetail.
    EXPECT_EQ(Box("chkDept1")->checkState(), Qt::Checked);
    EXPECT_EQ(Box("chkDept2")->checkState(), Qt::Unchecked);
    // The stored 2 is the third state of the box, neither on nor off, and has to survive a load
    // and a save.
    EXPECT_EQ(Box("chkDept3")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Box("chkDept9")->checkState(), Qt::Checked);
    EXPECT_EQ(Box("chkDept1")->text(), QStringLiteral("001-Housekeeping"));
    EXPECT_EQ(Box("chkDept9")->text(), QStringLiteral("009-Minibar"));
    // Statuses 1, Null, 0, 0, 2, 1; a Null refresh time shows the one default, 60.
    EXPECT_EQ(Box("chkStatus0")->checkState(), Qt::Checked);
    // A Null status shows the same as a 0.
    EXPECT_EQ(Box("chkStatus1")->checkState(), Qt::Unchecked);
    EXPECT_EQ(Box("chkStatus4")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Control<QLineEdit>("txtRefreshTime")->text(), QStringLiteral("60"));
    // The stored dates and system-date flag, day and month kept apart.
    EXPECT_FALSE(Box("chkSysDate")->isChecked());
    // The end date can be edited because the row's UseSystemDate is 0; the picker test shows it
    // disabled once the flag is set.
    EXPECT_TRUE(Control<QDateTimeEdit>("cboEndDate")->isEnabled());
    EXPECT_EQ(Control<QDateTimeEdit>("cboStartDate")->date(), QDate(2024, 3, 4));
    EXPECT_EQ(Control<QDateTimeEdit>("cboEndDate")->date(), QDate(2024, 4, 3));
    EXPECT_EQ(Globals::User.StartDate, QDate(2024, 3, 4));
    EXPECT_EQ(Globals::User.EndDate, QDate(2024, 4, 3));
    EXPECT_FALSE(Globals::User.UseSystemDate);
    EXPECT_EQ(dialog_->windowTitle(), QStringLiteral("Option"));
}

TEST_F(OptionDialog, SaveWritesRowFileAndViewStateThatTheNextLoadReads)
{
    // Written before Open, since the load takes the flag from the file. It also sets up the check
    // near the end, where the flag in memory and the key in the file differ.
    WriteFile(Module_Main::MainIni(), "[General]\r\nFilterPageGroup=1\r\n");
    Open();
    EXPECT_TRUE(Globals::Workstation.FilterPageGroup);
    Control<QDateTimeEdit>("cboStartDate")->setDate(QDate(2024, 2, 1));
    Control<QDateTimeEdit>("cboEndDate")->setDate(QDate(2024, 2, 11));
    Box("chkCommonArea")->setChecked(true);
    Control<QRadioButton>("optAddedBy_2")->click();
    // Boxes 1 and 3 are left alone on purpose: the save has to write back the 1 and the greyed 2
    // that were loaded.
    Box("chkDept2")->setChecked(true);
    Box("chkDept5")->setChecked(true);
    Box("chkDept9")->setChecked(false);
    Box("chkStatus0")->setChecked(false);
    Box("chkStatus5")->setChecked(false);
    Box("chkStatus2")->setChecked(true);
    Type("txtRefreshTime", QStringLiteral("45"));
    Type("txtRoomNoLen", QStringLiteral("5"));
    Control<QComboBox>("cboProperty")->setCurrentIndex(2);
    Save();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty());

    // The user's row.
    EXPECT_EQ(Column(QStringLiteral("sShowByType")), QStringLiteral("3"));
    EXPECT_EQ(Column(QStringLiteral("sShowAddedBy")), QStringLiteral("3"));
    // Box 1 untouched (1), 2 ticked (1), 3 still greyed (2), 5 ticked (1), 9 cleared (0): "11210".
    EXPECT_EQ(Column(QStringLiteral("JobType1 || JobType2 || JobType3 || JobType5 || JobType9")),
              QStringLiteral("11210"));
    // In SQL a Null in any part makes the whole joined text Null, so "00120" also shows that the
    // Null of nStatus1 was replaced by 0. The rest are 0 cleared, 2 ticked, 4 still greyed and 5
    // cleared.
    EXPECT_EQ(Column(QStringLiteral("nStatus0 || nStatus1 || nStatus2 || nStatus4 || nStatus5")),
              QStringLiteral("00120"));
    EXPECT_EQ(Column(QStringLiteral("RefreshTime")), QStringLiteral("45"));
    EXPECT_EQ(Column(QStringLiteral("UseSystemDate")), QStringLiteral("0"));
    EXPECT_EQ(Column(QStringLiteral("StartDate")), QStringLiteral("2024-02-01 00:00:00"));
    EXPECT_EQ(Column(QStringLiteral("EndDate")), QStringLiteral("2024-02-11 00:00:00"));
    // The file.
    EXPECT_EQ(Key("Refresh", "RefreshTime"), QStringLiteral("45"));
    EXPECT_EQ(Key("Refresh", "RoomNoLen"), QStringLiteral("5"));
    EXPECT_EQ(Key("Refresh", "ShowOnlyActiveJob"), QStringLiteral("1"));
    EXPECT_EQ(Key("Refresh", "AssignTo"), QStringLiteral("*"));
    EXPECT_EQ(Key("General", "Property"), QStringLiteral("2"));
    EXPECT_EQ(Key("General", "FilterPageGroup"), QStringLiteral("1"));
    // The view state the main window's next refresh reads.
    EXPECT_EQ(Globals::User.ShowByType, QStringLiteral("3"));
    EXPECT_EQ(Globals::User.ShowAddedBy, QStringLiteral("3"));
    // Ticked boxes become three-digit codes joined by OR. Type 3 is greyed and type 9 cleared, so
    // neither appears, although the row keeps the 2 of type 3.
    EXPECT_EQ(Globals::User.UserJobTypeFilter,
              QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002' OR a.sJobType = '005')"));
    EXPECT_EQ(Globals::User.UserStatusFilter,
              QStringLiteral("(a.nStatus = 2)")); // a greyed box does not count
    EXPECT_EQ(Globals::User.RefreshTime, 45);
    EXPECT_EQ(Globals::Workstation.RoomNoLen, 5);
    EXPECT_EQ(Globals::User.StartDate, QDate(2024, 2, 1));
    EXPECT_EQ(Globals::User.EndDate, QDate(2024, 2, 11));
    EXPECT_FALSE(Globals::Workstation.FilterPageGroup); // whatever the box showed

    // The next login reads the same view back from the row.
    Globals::User.StartDate = QDate();
    Globals::User.EndDate = QDate();
    // The dates in memory were emptied first, so the values checked next can have come from the
    // row alone.
    ASSERT_TRUE(UserView::ReadUserView(QStringLiteral("op1")));
    EXPECT_EQ(Globals::User.StartDate, QDate(2024, 2, 1));
    EXPECT_EQ(Globals::User.EndDate, QDate(2024, 2, 11));
    EXPECT_EQ(Globals::User.RefreshTime, 45);
    EXPECT_EQ(Globals::User.ShowByType, QStringLiteral("3"));

    // Reopening shows what was saved and sets the paging flag from the file again.
    Open();
    EXPECT_EQ(Control<QComboBox>("cboProperty")->currentIndex(), 2);
    EXPECT_EQ(Control<QLineEdit>("txtRefreshTime")->text(), QStringLiteral("45"));
    EXPECT_EQ(Control<QDateTimeEdit>("cboStartDate")->date(), QDate(2024, 2, 1));
    // The save left this flag false in memory while the file kept 1; loading the file again brings
    // it back to true.
    EXPECT_TRUE(Globals::Workstation.FilterPageGroup);
}

// The typed numbers are checked before anything is written; a refused one is told (the Part's
// "Invalid Refresh Timing !" for a time below 20, else a box naming the box and what it takes),
// and the focus goes back to the box.
TEST_F(OptionDialog, TypedNumbersAreCheckedBeforeAnythingIsWritten)
{
    enum class Told { Nothing, TooShort, NotANumber };
    // 19 and 20 stand on either side of the lowest time allowed. 99999 consists of digits but is
    // refused like a text, since it is beyond what the box takes. The accepted case has to stay
    // last: it changes the row and creates the file, and the refused cases expect the old start
    // date and a missing key.
    const struct {
        const char* box;
        const char* typed;
        Told told;
    } cases[] = {
        {"txtRefreshTime", "19", Told::TooShort},   {"txtRefreshTime", "abc", Told::NotANumber},
        {"txtRefreshTime", "", Told::NotANumber},   {"txtRefreshTime", "99999", Told::NotANumber},
        {"txtRoomNoLen", "four", Told::NotANumber}, {"txtRoomNoLen", "", Told::NotANumber},
        {"txtRefreshTime", "20", Told::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        MsgBoxSeam::Clear();
        Open();
        // Changes something valid along with the bad number. If the dialog wrote the dates before
        // checking the numbers, the row would show 2 January and not 4 March.
        Control<QDateTimeEdit>("cboStartDate")->setDate(QDate(2024, 1, 2));
        Type(c.box, QLatin1String(c.typed));
        Save();
        const bool saved = c.told == Told::Nothing;
        switch (c.told) {
        case Told::Nothing: EXPECT_TRUE(MsgBoxSeam::ShownTexts().isEmpty()); break;
        case Told::TooShort:
            EXPECT_EQ(MsgBoxSeam::ShownTexts(), QStringList{QStringLiteral("Invalid Refresh Timing !")});
            EXPECT_EQ(MsgBoxSeam::ShownBoxes().first().kind, MsgBoxSeam::Kind::Plain);
            break;
        // A text that is no usable number gets an error box owned by the dialog and a line in the
        // log; a time that is too short gets the plain box above.
        case Told::NotANumber: {
            ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1);
            const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes().first();
            EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
            EXPECT_EQ(box.parent, dialog_.get());
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("Nothing was saved.\n")))
                << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QLatin1String(c.box) == QLatin1String("txtRefreshTime")
                                              ? QStringLiteral("Refresh Timing (sec) must be a whole number")
                                              : QStringLiteral("Room No. Length must be a whole number")))
                << box.text.toStdString();
            EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmOption - cmdSave_Click : ")));
            break;
        }
        }
        if (!saved)
            EXPECT_EQ(dialog_->focusWidget(), Control<QLineEdit>(c.box)); // where the keys go next
        EXPECT_EQ(dialog_->isVisible(), !saved);
        // The row and the settings file are both looked at, because a refused save must leave each
        // of them untouched.
        EXPECT_EQ(Column(QStringLiteral("StartDate")),
                  saved ? QStringLiteral("2024-01-02 00:00:00") : QStringLiteral("2024-03-04 00:00:00"));
        EXPECT_EQ(Key("Refresh", "RoomNoLen"), saved ? QStringLiteral("4") : QStringLiteral("<missing>"));
        if (!saved)
            // The next case starts from boxes that hold numbers.
            Type(c.box, QLatin1String(c.box) == QLatin1String("txtRefreshTime") ? QStringLiteral("60")
                                                                                : QStringLiteral("4"));
    }
}

// A settings file that cannot be written: the view in the user's row is saved, the workstation's
// keys are not, and the box says which is which and what to do; the dialog stays.
TEST_F(OptionDialog, ASettingsFileThatCannotBeWrittenIsTold)
{
    Open();
    Type("txtRefreshTime", QStringLiteral("45"));
    Type("txtRoomNoLen", QStringLiteral("5"));
    // Kept to compare with after the save; the 5 typed above must not reach memory when it could
    // not reach the file.
    const qint16 roomNoLen = Globals::Workstation.RoomNoLen;
    // A folder of that name makes every write to the file fail. It is created after Open, so the
    // load is not disturbed by it.
    ASSERT_TRUE(QDir().mkpath(Module_Main::MainIni())); // a folder where the file should be
    Save();
    ASSERT_EQ(MsgBoxSeam::ShownBoxes().size(), 1) << MsgBoxSeam::ShownTexts().join(u'|').toStdString();
    const MsgBoxSeam::Shown box = MsgBoxSeam::ShownBoxes().first();
    EXPECT_EQ(box.kind, MsgBoxSeam::Kind::Error);
    EXPECT_EQ(box.parent, dialog_.get());
    EXPECT_TRUE(box.text.contains(QStringLiteral("was saved, but the settings file ") +
                                  Module_Main::MainIni() + QStringLiteral(" cannot be written")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("press Save again"))) << box.text.toStdString();
    // Every key of the workstation kept its earlier value, and the box names each of them.
    for (const char* key : {"[Refresh] ShowOnlyActiveJob", "[Refresh] AssignTo", "[Refresh] RoomNoLen",
                            "[Refresh] AllowVacant", "[General] FilterPageGroup", "[Refresh] ShowAllPending",
                            "[General] Property", "[Refresh] RefreshTime"})
        EXPECT_TRUE(box.text.contains(QLatin1String(key))) << key << " in " << box.text.toStdString();
    // The dialog stays open so that the operator can press Save again, as the box says.
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_EQ(Column(QStringLiteral("RefreshTime")), QStringLiteral("45"));
    // Memory follows what was really stored: the refresh time went into the user's row and is 45
    // here, while the room number length belongs to the file and keeps its earlier value.
    EXPECT_EQ(Globals::User.RefreshTime, 45);
    EXPECT_EQ(Globals::Workstation.RoomNoLen, roomNoLen);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmOption - cmdSave_Click : ")));
}

// Follows the link between the system date box and the two pickers in both directions: ticking the
// box locks the end date, and picking a start date clears the box and unlocks it.
TEST_F(OptionDialog, SystemDateBoxAndPickers)
{
    Open();
    auto* sysDate = Box("chkSysDate");
    auto* end = Control<QDateTimeEdit>("cboEndDate");
    auto* start = Control<QDateTimeEdit>("cboStartDate");
    sysDate->click();
    EXPECT_TRUE(sysDate->isChecked());
    EXPECT_FALSE(end->isEnabled());
    EXPECT_TRUE(start->isEnabled());
    // The date has to change for this to work: Qt sends no change signal when a date edit is given
    // the date it already shows.
    start->setDate(start->date().addDays(1));
    EXPECT_FALSE(sysDate->isChecked());
    EXPECT_TRUE(end->isEnabled());
}

// Property=9 points past the three entries, 0 to 2, and the load stops there. RoomNoLen=7 is a
// good value in the same file, so the empty room length box shows that the steps after the
// property list were not run, and the captions keep their bare numbers.
TEST_F(OptionDialog, ALoadFailureEndsTheLoadThere)
{
    WriteFile(Module_Main::MainIni(), "[General]\r\nProperty=9\r\n[Refresh]\r\nRoomNoLen=7\r\n");
    Open();
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Form Load : "))) << TodaysLog().toStdString();
    EXPECT_EQ(Control<QLineEdit>("txtRoomNoLen")->text(), QString()); // not reached
    EXPECT_EQ(Box("chkDept1")->text(), QStringLiteral("001"));        // captions unchanged
}

TEST_F(OptionDialog, PropertyPositionsOfTheFile)
{
    // The list has positions 0 to 2. " 1 " is accepted with its spaces; 3 is one past the end and
    // x is no number, so both end the load and leave entry 0, which Qt selects when a list is
    // filled. -1 means no entry at all, and the load goes on.
    const struct {
        const char* value;
        int selected;
        bool loaded; // the load went on past the property list
    } cases[] = {
        {"*", 0, true}, {"2", 2, true}, {" 1 ", 1, true}, {"3", 0, false}, {"x", 0, false}, {"-1", -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WriteFile(Module_Main::MainIni(), QByteArray("[General]\r\nProperty=") + c.value + "\r\n");
        // Each case needs a new dialog: a used one would still hold the 4 of an earlier load in
        // txtRoomNoLen, and a load that stopped early would look complete.
        dialog_.reset();
        Open();
        EXPECT_EQ(Control<QComboBox>("cboProperty")->currentIndex(), c.selected);
        // The room length is filled after the property list, so 4, the default, means the load
        // went on, and an empty box that it stopped.
        EXPECT_EQ(Control<QLineEdit>("txtRoomNoLen")->text(), c.loaded ? QStringLiteral("4") : QString());
    }
    // No entry selected (the last case) is written back as -1.
    Save();
    EXPECT_EQ(Key("General", "Property"), QStringLiteral("-1"));
}

// With OLV_SCREENSHOT_DIR set, the dialog as the operator sees it is saved there.
TEST_F(OptionDialog, Screenshot)
{
    const QString folder = qEnvironmentVariable("OLV_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "OLV_SCREENSHOT_DIR not set";
    // The language object has to exist before the dialog loads, so that the picture shows its
    // captions.
    ASSERT_TRUE(Module_Main::CreateLangObject());
    Open();
    QTest::qWait(50); // let the layout follow the captions
    // The result is kept and checked after the release, so the language object is let go even when
    // the picture could not be written.
    const bool saved = dialog_->grab().save(folder + QStringLiteral("/options-dialog.png"));
    Module_Main::ReleaseLangObject();
    EXPECT_TRUE(saved);
}

// Compares the statements as whole texts, so the order of the columns and the quoting count. The
// apostrophe in the user id must be doubled, O'Brien to O''Brien, or it would end the SQL string
// early; numbers are written without quotes.
TEST(OptionStatements, SaveStatementsQuoteTheUserAndKeepNumbersNumbers)
{
    RowValues v;
    v.userId = QStringLiteral("O'Brien");
    v.useSystemDate = 1;
    v.startDate = QDateTime(QDate(2018, 3, 5), QTime(0, 0));
    v.endDate = QDateTime(QDate(2018, 3, 6), QTime(14, 30, 5));
    v.showByType = QStringLiteral("1");
    v.showAddedBy = QStringLiteral("3");
    v.jobTypes = {1, 0, 2, 0, 0, 0, 0, 0, 1};
    v.statuses = {1, 1, 0, 0, 0, 1};
    v.refreshTime = 60;
    // The flag chooses how dates are written. With true the end date is '2018-03-06 14:30:05.000';
    // the same value through DateLiteral with false is #06/Mar/2018 14:30:05#.
    const QStringList sql = SaveStatements(v, true);
    // One statement each for the dates, the location and added-by texts, the job types, and the
    // statuses together with the refresh time; all four name the same user.
    ASSERT_EQ(sql.size(), 4);
    EXPECT_EQ(sql[0], QStringLiteral(
                          "Update tbSecurityUser Set UseSystemDate = 1,StartDate='2018-03-05 00:00:00.000',"
                          "EndDate='2018-03-06 14:30:05.000' where sUserId = 'O''Brien'"));
    EXPECT_EQ(sql[1],
              QStringLiteral(
                  "Update tbSecurityUser Set sShowByType = '1',sShowAddedBy='3' where sUserId = 'O''Brien'"));
    EXPECT_EQ(sql[2], QStringLiteral(
                          "Update tbSecurityUser Set JobType1=1,JobType2=0,JobType3=2,JobType4=0,JobType5=0,"
                          "JobType6=0,JobType7=0,JobType8=0,JobType9=1 where sUserId = 'O''Brien'"));
    EXPECT_EQ(sql[3], QStringLiteral(
                          "Update tbSecurityUser Set nStatus0=1,nStatus1=1,nStatus2=0,nStatus3=0,nStatus4=0,"
                          "nStatus5=1,RefreshTime=60 where sUserId = 'O''Brien'"));
    EXPECT_EQ(DateLiteral(v.endDate, false), QStringLiteral("#06/Mar/2018 14:30:05#"));
    EXPECT_EQ(ShowBySql(QStringLiteral("a'b")),
              QStringLiteral("select sShowByType,sShowAddedBy from tbSecurityUser where sUserID ='a''b'"));
}

// Pins the texts stored for each choice, odd inputs included. With neither location ticked the
// result is "2", the same as for the second alone, so the text is never empty. No added-by button,
// -1, counts as the third, "3". For the property, 0 becomes "*" and other positions are written as
// their number, -1 too.
TEST(OptionStatements, LocationAndAddedByTexts)
{
    EXPECT_EQ(LocationText(true, false), QStringLiteral("1"));
    EXPECT_EQ(LocationText(false, true), QStringLiteral("2"));
    EXPECT_EQ(LocationText(false, false), QStringLiteral("2"));
    EXPECT_EQ(LocationText(true, true), QStringLiteral("3"));
    EXPECT_EQ(AddedByText(0), QStringLiteral("1"));
    EXPECT_EQ(AddedByText(1), QStringLiteral("2"));
    EXPECT_EQ(AddedByText(2), QStringLiteral("3"));
    EXPECT_EQ(AddedByText(-1), QStringLiteral("3"));
    EXPECT_EQ(PropertyKeyText(0), QStringLiteral("*"));
    EXPECT_EQ(PropertyKeyText(2), QStringLiteral("2"));
    EXPECT_EQ(PropertyKeyText(-1), QStringLiteral("-1"));
}

// A filter is built from positions holding 1; 0 and the greyed 2 are both passed over, so {2, 2,
// 1, ...} gives just '003'. With no position left the result is an empty string and not a pair of
// empty brackets.
TEST(OptionStatements, Filters)
{
    EXPECT_EQ(JobTypeFilter({}), QString());
    EXPECT_EQ(JobTypeFilter({0, 1, 0, 0, 1, 0, 0, 0, 0}),
              QStringLiteral("(a.sJobType = '002' OR a.sJobType = '005')"));
    EXPECT_EQ(JobTypeFilter({2, 2, 1, 0, 0, 0, 0, 0, 0}), QStringLiteral("(a.sJobType = '003')"));
    EXPECT_EQ(StatusFilter({0, 0, 0, 0, 1, 0}), QStringLiteral("(a.nStatus = 4)"));
    // The sixth status box does not follow its position: it stands for status 7, not 5, while the
    // fifth, one line up, is status 4.
    EXPECT_EQ(StatusFilter({0, 0, 0, 0, 0, 1}), QStringLiteral("(a.nStatus = 7)"));
    EXPECT_EQ(StatusFilter({1, 2, 0, 0, 0, 0}), QStringLiteral("(a.nStatus = 0)"));
    EXPECT_EQ(StatusFilter({}), QString());
}

} // namespace test_dialogs_option
