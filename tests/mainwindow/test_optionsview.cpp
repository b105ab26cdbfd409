// The options dialog changes the user's view, and the main window's next refresh lists by it.
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "foundation/widgets/frmoption.h"
#include "foundation/widgets/msgbox.h"
#include "mainwindowfixture.h"
#include "roadhelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace test_optionsview {

// Seeds a database with one user and two open jobs of different types, then drives the options
// dialog through its own widgets. One test unticks a job type, saves, and follows the change from
// the dialog into the shared Globals::User filter and from there into the main window's grid. The
// other saves unusable numbers and compares the database row, the settings file and Globals::User
// with their earlier state. The user's row starts with JobType1 and JobType2 on, so both jobs are
// listed until one type is dropped.
const char* const kOptionsData = R"SQL(
INSERT INTO BlockNo (nBlock, BlockDesc) VALUES (1, 'Harbour Tower');
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping'), ('002', 'Engineering');
INSERT INTO tbSecurityUser (sUserID, sUserPassword, UserGroupId, sDept, sShowByType, sShowAddedBy,
    JobType1, JobType2, JobType3, JobType4, JobType5, JobType6, JobType7, JobType8, JobType9,
    nStatus0, nStatus1, nStatus2, nStatus3, nStatus4, nStatus5, RefreshTime, UseSystemDate)
    VALUES ('op1', 'pw', 1, 'Call Centre', '3', '3', 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 60, 1);
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept, sCourtesy, Duration,
    dtNextExpire, sMobileNo, nPicture, sGuestCode) VALUES
(201, '2024-03-05 08:00:00', 'op1', 1, '1101', 'John Smith', '001', 0, '3101', 'HK', 'Towels', '', 0,
    'Call Centre', 0, 20, '2024-03-05 10:30:00', '60-3101', 0, 'G1'),
(202, '2024-03-05 08:10:00', 'op1', 1, '1102', 'Mary Jones', '002', 0, '4101', 'ENG', 'Air-con', '', 0,
    'Call Centre', 0, 20, '2024-03-05 10:30:00', '60-4101', 0, 'G2');
)SQL";

class OptionsThenRefresh : public MainWindowTest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // An empty string from MakeDatabase means success; any other text fails here, and a fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_EQ(
            MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString::fromUtf8(kOptionsData)),
            QString());
        // The clock stands on the day of both jobs, after they were added (08:00 and 08:10) and
        // before their 10:30 expiry, so the result doesn't depend on the real date.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0)));
    }
    // Reads column 4, the job number, from top to bottom, so comparisons check the order of the
    // rows as well as their presence.
    static QStringList JobIds(ListGrid* grid)
    {
        QStringList ids;
        for (int r = 0; r < grid->rowCount(); ++r)
            ids << grid->Text(r, 4);
        return ids;
    }
};

TEST_F(OptionsThenRefresh, AJobTypeTakenOutOfTheViewLeavesTheList)
{
    frmMain& w = LoadWindow();
    // The later job, 202, comes first.
    EXPECT_EQ(JobIds(w.grdJob), (QStringList{QStringLiteral("202"), QStringLiteral("201")}));

    frmOption options;
    options.show();
    auto* engineering = options.findChild<QCheckBox*>(QStringLiteral("chkDept2"));
    ASSERT_NE(engineering, nullptr);
    // Unticking proves something only if the box starts ticked, as JobType2 = 1 in the user's row
    // makes it.
    ASSERT_TRUE(engineering->isChecked());
    engineering->setChecked(false);
    QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
    ASSERT_TRUE(MsgBoxSeam::ShownTexts().isEmpty())
        << MsgBoxSeam::ShownTexts().join(QLatin1Char('|')).toStdString();
    // Saving alone rebuilds the filter: with 002 gone, only the 001 term remains, before the grid
    // has been reloaded.
    EXPECT_EQ(Globals::User.UserJobTypeFilter, QStringLiteral("(a.sJobType = '001')"));

    w.RefreshGrd();
    // The reload finishes on the event loop, so the grid is read only after it settles.
    Settle(w);
    EXPECT_EQ(JobIds(w.grdJob), QStringList{QStringLiteral("201")});
}

// The options dialog's two text boxes take numbers only: a hostile text in either is refused
// (the refusal logged) before anything is written: the user's row, the settings file and the
// view stay as they were, and the dialog stays open for a correction.
TEST_F(OptionsThenRefresh, HostileTextsInTheNumberBoxesWriteNothing)
{
    Globals::User.UserID = QStringLiteral("op1");
    const QString row = QStringLiteral("select * from tbSecurityUser where sUserID = 'op1'");
    MainWindowTest::RoadDb db(Roads::Road::SQLite, Globals::Workstation.DataSource);
    const QStringList before = db.Rows(row);
    // Exactly one row must be found, otherwise two empty results would compare equal below and
    // prove nothing.
    ASSERT_EQ(before.size(), 1);
    const int refresh = Globals::User.RefreshTime;
    for (const char* box : {"txtRefreshTime", "txtRoomNoLen"}) {
        for (const QString& text : MainWindowTest::HostileTexts()) {
            SCOPED_TRACE(std::string(box) + ": " + MainWindowTest::Shown(text));
            // A new dialog for each text, so no pass inherits what an earlier one left in the
            // boxes.
            frmOption options;
            options.show();
            auto* edit = options.findChild<QLineEdit*>(QLatin1String(box));
            ASSERT_NE(edit, nullptr);
            edit->clear();
            // insert() goes through any validator on the box, as typing does, which setText()
            // would bypass.
            edit->insert(text);
            MsgBoxSeam::Clear();
            QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
            EXPECT_TRUE(options.isVisible());
            EXPECT_EQ(db.Rows(row), before);
            EXPECT_EQ(Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("Refresh"),
                                                       QStringLiteral("RefreshTime"),
                                                       QStringLiteral("<none>"), 300),
                      QStringLiteral("<none>"));
            EXPECT_EQ(Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("Refresh"),
                                                       QStringLiteral("RoomNoLen"), QStringLiteral("<none>"),
                                                       300),
                      QStringLiteral("<none>"));
            EXPECT_EQ(Globals::User.RefreshTime, refresh);
            EXPECT_TRUE(TodaysLog().contains(QStringLiteral("frmOption - cmdSave_Click : ")));
        }
    }
}

} // namespace test_optionsview
