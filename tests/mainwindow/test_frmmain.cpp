// The main window over a fixture database: settings, lists, refresh loop, link state,
// roll-over, rights, language, layout and exit.
#include "foundation/captions.h"
#include "foundation/programfolder.h"
#include "foundation/settings.h"
#include "mainwindow/gridcolumns.h"
#include "mainwindow/gridcommands.h"
#include "mainwindow/layoutstore.h"
#include "mainwindow/windowmenus.h"
#include "mainwindowfixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <ostream>

namespace {

using MainWindowTest::WindowFixture;

// Jobs of 5 March 2024 (the clock stands at 10:00): every status, one job of another user.
const char* const kMainJobs = R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping'), ('002', 'Engineering');
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, dtSettledDate, sNotifyUsers, nCount, sAddedUserDept, sCourtesy,
    Duration, dtNextExpire, sMobileNo, nPicture, sGuestCode) VALUES
(101, '2024-03-05 08:00:00', 'op1', 0, '1101', 'John Smith', '001', 0, '3101', 'Aisha', '2xTowels',
    '2024-03-05 09:30:00', '', 0, 'Call Centre', 1, 10, '2024-03-05 08:30:00', ' 60-3101 ', 0, 'G1'),
(102, '2024-03-05 08:10:00', 'other', 1, '1102', 'Mary Jones', '001', 0, 'op1', 'HK', 'Cot',
    NULL, '', 2, 'Other', 0, 20, '2024-03-05 10:01:30', '60-3102', 1, 'G2'),
(103, '2024-03-05 08:20:00', 'other', 2, '1103', 'Ali Baba', '002', 0, 'op1', 'ENG', 'Air-con',
    NULL, '', 1, 'Other', 0, NULL, '2024-03-05 09:59:30', '60-4101', 0, 'G3'),
(104, '2024-03-05 08:30:00', 'op1', 3, '1104', 'Lee', '001', 0, '3101', 'HK', 'Taxi',
    '2024-03-05 08:40:00', '', 0, 'Call Centre', 0, 15, '2024-03-05 09:00:00', '60-3101', 0, 'G4'),
(105, '2024-03-05 08:40:00', 'op1', 4, '1105', 'Ng', '001', 1, 'TBA', 'Housekeeping Team', 'Laundry',
    NULL, '', 0, 'Call Centre', 0, 60, '2024-03-05 10:40:00', 'TBA', 0, 'G5'),
(106, '2024-03-05 08:50:00', 'op1', 7, '1106', 'Wong', '002', 0, '4101', 'ENG', 'Leak',
    NULL, '', 3, 'Call Centre', 0, 20, '2024-03-05 09:10:00', '60-4101', 0, 'G6'),
(107, '2024-03-05 09:00:00', 'op1', 8, '1107', 'Tan', '001', 0, '3101', 'HK', 'Wake-up',
    NULL, '', 0, 'Call Centre', 0, 15, '2024-03-05 11:00:00', '60-3101', 0, 'G7'),
(108, '2024-03-05 09:10:00', 'op1', NULL, '1108', 'Ho', '001', 0, '3101', 'HK', 'Unknown',
    NULL, '', NULL, 'Call Centre', 0, NULL, NULL, '60-3101', 0, 'G8'),
(109, '2024-03-05 09:20:00', 'else', 1, '1109', 'Hidden', '001', 0, '9999', 'Other', 'Not mine',
    NULL, '', 0, 'Other', 0, 20, '2024-03-05 10:20:00', '60-9999', 0, 'G9'),
(110, '2024-03-05 09:30:00', 'else', 1, '1110', 'Notify', '002', 0, '9999', 'Other', 'Tell op1',
    NULL, '^op1^', 0, 'Other', 0, 20, '2024-03-05 10:20:00', '60-9999', 0, 'G10');
INSERT INTO tbSecurityUser (sUserID, UserGroupId, sDept) VALUES ('op1', 1, 'Call Centre');
INSERT INTO tbSecurityUserGroupFunction (UserGroupId, FunctionID) VALUES (1, 14), (1, 23), (1, 10), (2, 15);
)SQL";

// The count-down cells are measured from this instant: job 102 expires at 10:01:30 and shows 90,
// job 103 expired at 09:59:30 and shows -30. Moving it changes those figures and the dates the
// tests expect.
const QDateTime kNow(QDate(2024, 3, 5), QTime(10, 0, 0));

// Gives each test a database filled with kMainJobs and a clock standing at kNow. The tests then
// load a window themselves, so globals, ini files and saved layout values can be prepared before
// the load reads them.
class MainWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // An empty string means the database was made. Other text is an error message, and since
        // ASSERT_EQ fails inside SetUp, GoogleTest then skips the test body instead of running it
        // on a missing database.
        ASSERT_EQ(MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString::fromUtf8(kMainJobs)), QString());
        Clock::SetFixed(kNow);
    }
    // Finds a job by its number, because row positions depend on the sort order. Text() counts
    // columns from 0, so its column 4 is the one Cell() calls 5. The result is -1 when the job is
    // not listed.
    static int RowOf(ListGrid* grid, const QString& jobId)
    {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->Text(r, 4) == jobId)
                return r;
        return -1;
    }
    // A cell (column from 1) as the view draws it: text, colour, font, icon.
    static QString Cell(ListGrid* grid, int row, int column)
    {
        return grid->model()->index(row, column - 1).data(Qt::DisplayRole).toString();
    }
    // Takes the column from 0, as Font and Icon do, whereas Cell counts from 1: the same cell is
    // column 17 for Cell and column 16 here. Qt lets a model answer ForegroundRole with a brush or
    // a plain colour, so both are unpacked.
    static QColor Colour(ListGrid* grid, int row, int column0)
    {
        const QVariant v = grid->model()->index(row, column0).data(Qt::ForegroundRole);
        return v.metaType().id() == QMetaType::QBrush ? v.value<QBrush>().color() : v.value<QColor>();
    }
    static QFont Font(ListGrid* grid, int row, int column0)
    {
        return grid->model()->index(row, column0).data(Qt::FontRole).value<QFont>();
    }
    static QIcon Icon(ListGrid* grid, int row, int column0)
    {
        return grid->model()->index(row, column0).data(Qt::DecorationRole).value<QIcon>();
    }
    // Looks the action up by object name through the window's whole object tree. The result is
    // null when no action bears the name, and the callers dereference it directly.
    QAction* Item(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
};

TEST_F(MainWindow, ListsTheUsersJobsWithStatusTextsColoursAndFonts)
{
    frmMain& w = LoadWindow();
    ListGrid* grid = w.grdJob;
    // Job 110 is among the nine although another user added it and it is assigned elsewhere: its
    // sNotifyUsers field holds '^op1^'.
    ASSERT_EQ(grid->rowCount(), 9); // 109 is neither the user's nor the department's
    EXPECT_EQ(Cell(grid, 0, 5), QStringLiteral("110")); // newest job number first
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Job : 9 Message(s). 1 Completed Job(s)."));
    EXPECT_EQ(w.PanelText(3), QStringLiteral("op1"));
    EXPECT_EQ(w.PanelText(4), QStringLiteral("Loading ..False"));

    struct Expect {
        const char* job;
        const char* status;
        QColor colour;
        bool bold;
    };
    // The texts stand for the stored nStatus: 0 Completed, 1 Opened, 2 Pending, 3 Cancelled, 4
    // Extended, 7 Time-out, 8 Scheduled. Job 108 has a Null status and is drawn like an opened
    // one. The completed job is the one in bold, which matches the single completed job in the
    // status panel.
    const Expect expected[] = {
        {"101", "Completed", QColor(0, 0, 255), true},    {"102", "Opened", QColor(255, 0, 0), false},
        {"103", "Pending", QColor(0, 100, 0), false},     {"104", "Cancelled", QColor(0, 0, 0), false},
        {"105", "Extended", QColor(255, 0, 255), false},  {"106", "Time-out", QColor(255, 128, 0), false},
        {"107", "Scheduled", QColor(120, 45, 55), false}, {"108", "Opened", QColor(255, 0, 0), false},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.job);
        const int r = RowOf(grid, QString::fromLatin1(e.job));
        ASSERT_GE(r, 0);
        EXPECT_EQ(Cell(grid, r, 3), QString::fromLatin1(e.status));
        for (int c = 0; c < grid->columnCount(); ++c) {
            EXPECT_EQ(Colour(grid, r, c), e.colour);
            EXPECT_EQ(Font(grid, r, c).bold(), e.bold);
            EXPECT_EQ(Font(grid, r, c).family(), QStringLiteral("Arial"));
        }
    }

    const int r101 = RowOf(grid, QStringLiteral("101"));
    EXPECT_EQ(Cell(grid, r101, 6), QStringLiteral("1101 - John Smith"));
    EXPECT_EQ(Cell(grid, r101, 7), QStringLiteral("3101"));
    EXPECT_EQ(Cell(grid, r101, 9), QStringLiteral("05/03/2024 08:00:00 AM"));
    // The number is stored as ' 60-3101 ', so this also checks that the surrounding blanks are
    // trimmed.
    EXPECT_EQ(Cell(grid, r101, 11), QStringLiteral("60-3101"));
    // The settled column shows the time alone, while the added column above carries date and time,
    // day before month.
    EXPECT_EQ(Cell(grid, r101, 14), QStringLiteral("09:30:00 AM"));
    EXPECT_EQ(Cell(grid, r101, 13), QString()); // no expiry shown for a completed job
    EXPECT_EQ(Cell(grid, r101, 17), QString());
    EXPECT_FALSE(Icon(grid, r101, 14).isNull()); // courtesy call
    const int r102 = RowOf(grid, QStringLiteral("102"));
    // Expiry minus the fixed clock in seconds: 10:01:30 less 10:00:00 gives 90.
    EXPECT_EQ(Cell(grid, r102, 17), QStringLiteral("90"));
    EXPECT_EQ(Cell(grid, r102, 13), QStringLiteral("05/03/2024 10:01:30 AM"));
    // The level is the job's nCount. Job 102 has 2 and gets an icon, job 103 has 1 and gets none.
    EXPECT_FALSE(Icon(grid, r102, 3).isNull()); // level 2
    // The job stores the type code 001; the text comes from the matching row of tbJobDetail.
    EXPECT_EQ(Cell(grid, r102, 16), QStringLiteral("Housekeeping"));
    // A pending job past its expiry keeps counting below zero: 09:59:30 is 30 seconds before the
    // clock.
    EXPECT_EQ(Cell(grid, RowOf(grid, QStringLiteral("103")), 17), QStringLiteral("-30"));
    EXPECT_EQ(Cell(grid, RowOf(grid, QStringLiteral("103")), 12), QString()); // Null duration
    EXPECT_TRUE(Icon(grid, RowOf(grid, QStringLiteral("103")), 3).isNull());
    // This job has nAssignType 1 and the user 'TBA', and the cell shows its department. Jobs with
    // nAssignType 0, such as 101, show the assigned user instead.
    EXPECT_EQ(Cell(grid, RowOf(grid, QStringLiteral("105")), 7), QStringLiteral("Housekeeping Team"));
    EXPECT_EQ(Cell(grid, RowOf(grid, QStringLiteral("106")), 17), QString()); // time-out: no count-down
    EXPECT_EQ(Cell(grid, RowOf(grid, QStringLiteral("104")), 17), QString()); // cancelled
}

TEST_F(MainWindow, BuildsTheColumnsOfEveryList)
{
    frmMain& w = LoadWindow();
    EXPECT_EQ(w.grdJob->columnCount(), 18);
    EXPECT_EQ(w.grdScheduledJob->columnCount(), 10);
    EXPECT_EQ(w.grdFollowUp->columnCount(), 9);
    EXPECT_EQ(w.grdReminder->columnCount(), 9);
    EXPECT_EQ(w.vbalSMS->columnCount(), 4);
    // IndexOf counts from 0, so this is the column that the cell checks read as 17.
    EXPECT_EQ(GridColumns::IndexOf(w.grdJob, QStringLiteral("CountDown")), 16);
    EXPECT_EQ(w.grdJob->model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Subject"));
    EXPECT_EQ(w.grdJob->columnWidth(7), 250);
    EXPECT_TRUE(w.grdJob->isColumnHidden(0));
    EXPECT_TRUE(w.grdJob->isColumnHidden(3));
    EXPECT_FALSE(w.grdJob->isColumnHidden(4));
    EXPECT_EQ(w.grdFollowUp->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("IsNew"));
    EXPECT_FALSE(w.grdJob->isHidden());
    // isHidden() reports whether the widget itself is hidden, whatever its window's state.
    // isVisible() would be false for all children of a window that has not been shown and could
    // not tell the lists apart.
    for (ListGrid* g : {w.grdFollowUp, w.grdReminder, w.grdScheduledJob})
        EXPECT_TRUE(g->isHidden()) << g->objectName().toStdString();
    EXPECT_FALSE(w.vbalSMS->isHidden());
    EXPECT_EQ(w.TabLeft->count(), 2);
    EXPECT_EQ(w.TabLeft->tabText(0), QStringLiteral("Message List"));
    EXPECT_EQ(w.TabLeft->tabText(1), QStringLiteral("Contact List"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("  Test Hotel"));
}

TEST_F(MainWindow, AnEmptyListSaysNoMessage)
{
    // Both user and department must match nothing, because a job can be listed for either. They
    // are set before the load, which reads them.
    Globals::User.UserID = QStringLiteral("nobody");
    Globals::User.UserDept = QStringLiteral("Nowhere");
    frmMain& w = LoadWindow();
    EXPECT_EQ(w.grdJob->rowCount(), 0);
    qint16 status = 1;
    // The spy is attached after the first load, so the one signal counted below belongs to the
    // explicit LoadJobMaster call. Settle has to run before the count is read, as the result
    // arrives through the event loop.
    QSignalSpy loaded(&w, &frmMain::jobListLoaded);
    w.LoadJobMaster(status, Clock::Today(), Clock::Today());
    Settle(w);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_FALSE(loaded.first().first().toBool()); // no row listed
    EXPECT_EQ(w.PanelText(1), QStringLiteral("No Message."));
}

TEST_F(MainWindow, AUserWithoutJobTypesInTheViewStillSeesTheList)
{
    Globals::User.UserJobTypeFilter.clear();
    frmMain& w = LoadWindow();
    EXPECT_EQ(w.grdJob->rowCount(), 9);
}

TEST_F(MainWindow, JobTypeRightsListTheOpenJobsOfTheRangeOnly)
{
    // The filter names type 001, yet 103 and 110 are of type 002 and still appear, while 109,
    // which op1 does not see otherwise, now does. Completed, cancelled, timed-out and scheduled
    // jobs (101, 104, 106, 107) drop out.
    Globals::User.SecurityJobTypeFilter = QStringLiteral("(a.sJobType = '001')");
    frmMain& w = LoadWindow();
    // Opened, pending and extended jobs of any user: 102, 103, 105, 108 (Null status is not
    // open), 109, 110.
    QStringList ids;
    for (int r = 0; r < w.grdJob->rowCount(); ++r)
        ids << Cell(w.grdJob, r, 5);
    EXPECT_EQ(ids, QStringList({"110", "109", "105", "103", "102"}));
}

TEST_F(MainWindow, AFailedRefreshGivesBackTheBusyFlagTimerAndPointer)
{
    frmMain& w = LoadWindow();
    // The connections are dropped before the path changes, so that the reload has to open the
    // missing file and cannot be served over a connection to the good one.
    Module_Common::ResetConnections();
    Globals::Workstation.DataSource = Path(QStringLiteral("missing.db"));
    w.mnuFileRefresh_Click();
    Settle(w);
    // The failure path must give back what the reload took. A busy flag left set would block later
    // refreshes, as the second half of this test shows, and an override cursor left behind would
    // cover the whole application.
    EXPECT_FALSE(Globals::Session.RefreshBusy);
    EXPECT_TRUE(w.TmrReFresh()->isActive());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.PanelText(4), QStringLiteral("Loading ..False"));
    // The rows last shown stay, and the status bar says why they are not up to date.
    EXPECT_EQ(w.PanelText(1), frmMain::DatabaseUnreachablePanel(false));
    EXPECT_EQ(w.grdJob->rowCount(), 9);

    // While a reload runs the command does nothing.
    Globals::Workstation.DataSource = Path(QStringLiteral("VuviVedari.db"));
    // Set by hand to stand for a reload in progress. The database is reachable again by now, so
    // the unchanged panel text shows that the command was ignored and did not simply fail once
    // more.
    Globals::Session.RefreshBusy = true;
    w.mnuFileRefresh_Click();
    EXPECT_EQ(w.PanelText(1), frmMain::DatabaseUnreachablePanel(false));
    Globals::Session.RefreshBusy = false;
    w.mnuFileRefresh_Click();
    Settle(w);
    EXPECT_EQ(w.grdJob->rowCount(), 9);
}

// One interval of the refresh loop and the tick at which the reload is expected. In the cases
// below that tick is the interval plus two.
struct TickCase {
    int refreshTime;
    int reloadTick; // the tick (1-based) that reloads
    const char* what = "";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TickCase. It names the parameter in the test output.
void PrintTo(const TickCase& c, std::ostream* os)
{
    *os << "RefreshTime " << c.refreshTime << c.what;
}

class RefreshLoop : public MainWindow, public ::testing::WithParamInterface<TickCase> {};

TEST_P(RefreshLoop, ReloadsOnTheTickAfterTheInterval)
{
    frmMain& w = LoadWindow();
    // Set after the load, so that the load cannot replace it; the tick count then starts from a
    // known zero.
    Globals::User.RefreshTime = GetParam().refreshTime;
    w.RefreshTick = 0;
    int reloadedAt = 0;
    // Runs at most two ticks past the expected one, so a late reload is reported with its tick and
    // a missing one leaves 0 instead of looping for ever.
    for (int tick = 1; tick <= GetParam().reloadTick + 2 && reloadedAt == 0; ++tick) {
        // The clock is fixed, so it has to be moved by hand. Without this step a reload would
        // stamp LastJobLoad with the same time as before and the comparison below would miss it.
        Clock::Advance(1);
        const QDateTime before = w.LastJobLoad;
        w.TmrReFresh_Timer();
        // The first tick shows 0, so tick n shows n - 1. With an interval of 3, tick 5 stands for
        // 4, the first count above 3, and that is where the reload falls.
        if (tick == 1)
            EXPECT_EQ(w.PanelText(4), QStringLiteral("Loading ..False***0"));
        if (w.LastJobLoad != before)
            reloadedAt = tick;
    }
    EXPECT_EQ(reloadedAt, GetParam().reloadTick);
    EXPECT_EQ(w.RefreshTick, 0);
    // Lets the reload started by the last tick finish before the fixture is torn down.
    Settle(w);
}

INSTANTIATE_TEST_SUITE_P(Intervals, RefreshLoop,
                         ::testing::Values(TickCase{3, 5}, TickCase{20, 22}, TickCase{60, 62},
                                           TickCase{UserView::DefaultRefreshSeconds, 62, " (the default)"}));

TEST_F(MainWindow, ConnectionStatusShowsTheLinksState)
{
    frmMain& w = LoadWindow();
    struct Case {
        int state;
        const char* text;
    };
    // 10 and -1 read the same as 0, so numbers on either side of the named states also show
    // Closed.
    const Case cases[] = {{7, "Connected"}, {0, "Closed"}, {10, "Closed"}, {-1, "Closed"}, {3, "Connect Pending.."},
                          {9, "Error"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(w.SetConnectionStatus(c.state));
        EXPECT_EQ(w.PanelText(2), QString::fromLatin1(c.text)) << c.state;
    }
}

// A window narrower than the four panels' widths shrinks them side by side: no panel lies over
// the next, and each stays inside the status bar.
TEST_F(MainWindow, StatusPanelsOfANarrowWindowLieSideBySide)
{
    frmMain& w = LoadWindow();
    w.show();
    for (const int width : {1366, 680}) {
        SCOPED_TRACE(width);
        w.resize(width, 600);
        // The resize reaches the status bar through the event loop; without this pass the panels
        // could still have their earlier geometry.
        QCoreApplication::processEvents();
        QStatusBar* bar = w.statusBar();
        int right = 0;
        for (int i = 1; i <= 4; ++i) {
            auto* panel = bar->findChild<QWidget*>(QStringLiteral("Panel%1").arg(i));
            ASSERT_NE(panel, nullptr);
            EXPECT_GE(panel->x(), right) << "Panel" << i << " lies over the one before";
            EXPECT_LE(panel->geometry().right(), bar->width()) << "Panel" << i;
            // QRect::right() is x + width - 1: a panel at 0 that is 100 wide ends at 99, and the
            // next one may start at 100.
            right = panel->geometry().right();
        }
    }
    w.hide();
}

TEST_F(MainWindow, DayRollOverWritesTodayIntoTheProgramSettings)
{
    frmMain& w = LoadWindow();
    struct Case {
        QTime time;
        const char* quenby; // nullptr: no key
        bool written;
    };
    // The dates are written from the minute after the Quenby time: with 00:00 nothing happens at
    // 00:00:30, but 00:01:00 writes. Without the key the limit behaves as 00:20, so 00:20:59 does
    // not write and 00:21:00 does. A value that is not a time writes nothing.
    const Case cases[] = {
        {QTime(0, 20, 59), nullptr, false}, {QTime(0, 21, 0), nullptr, true}, {QTime(23, 59, 0), "23:59", false},
        {QTime(0, 0, 30), "00:00", false},  {QTime(0, 1, 0), "00:00", true},  {QTime(15, 0, 0), "abc", false},
    };
    for (const Case& c : cases) {
        // Both files go before each case; otherwise dates written by an earlier case would be read
        // back as the result of a later one.
        QFile::remove(Module_Main::ProgramIni());
        QFile::remove(Module_Main::MainIni());
        if (c.quenby)
            Module_Common::WriteProfileString(Module_Main::MainIni(), QStringLiteral("Refresh"), QStringLiteral("Quenby"),
                                              QString::fromLatin1(c.quenby));
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), c.time));
        w.uptim_Timer();
        const QString start = Module_Common::ReadIniValue(QStringLiteral("Refresh"), QStringLiteral("StartDate"), {});
        const QString end = Module_Common::ReadIniValue(QStringLiteral("Refresh"), QStringLiteral("EndDate"), {});
        EXPECT_EQ(start, c.written ? QStringLiteral("05/03/2024") : QString()) << c.time.toString().toStdString();
        EXPECT_EQ(end, start);
        // Quenby is read from the main ini, but the dates must land in the program ini. Getting
        // the default "-" back proves that the main ini has no StartDate.
        EXPECT_EQ(Module_Common::ReadProfileString(Module_Main::MainIni(), QStringLiteral("Refresh"),
                                                   QStringLiteral("StartDate"), QStringLiteral("-"), 300),
                  QStringLiteral("-"));
    }
}

TEST_F(MainWindow, SettingsDefaultsWithoutAnyFile)
{
    Globals::Link.CCServerIP = QStringLiteral("10.1.2.3");
    // These three start with values opposite to the defaults, so the checks below can pass only if
    // the load really assigns them: 0 becomes 4, false becomes true and true becomes false.
    Globals::Workstation.RoomNoLen = 0;
    Globals::Workstation.AllowVacant = false;
    Globals::Workstation.ExpireLocationByRoom = true;
    frmMain& w = LoadWindow();
    EXPECT_EQ(Globals::Workstation.RoomNoLen, 4);
    EXPECT_TRUE(Globals::Workstation.AllowVacant);
    EXPECT_EQ(Globals::Workstation.FrontDesk, QStringLiteral("007"));
    EXPECT_EQ(Globals::Workstation.Property, QStringLiteral("*"));
    EXPECT_EQ(Globals::Workstation.MappedDrive, QStringLiteral("Z"));
    // No URL is configured here, so it is built from the server address set at the top of the
    // test.
    EXPECT_EQ(Globals::Workstation.URL, QStringLiteral("http://10.1.2.3"));
    EXPECT_EQ(Globals::Workstation.LoadNewJob, QStringLiteral("1"));
    EXPECT_EQ(Globals::Workstation.LoadRoomAssignment, QStringLiteral("1"));
    EXPECT_FALSE(Globals::Workstation.ExpireLocationByRoom);
    EXPECT_TRUE(w.mnuViewStatusBar->isChecked());
    EXPECT_TRUE(w.mnuViewToolBar->isChecked());
    EXPECT_TRUE(w.mnuViewWebWindow->isChecked());
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // The fallback passed here is empty, so reading "0" means that the load wrote the default
    // language into the file.
    EXPECT_EQ(Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), {}), QStringLiteral("0"));
    // The global outlives this window, so it is put back for the tests that follow.
    Globals::Link.CCServerIP = QStringLiteral("127.0.0.1");
}

TEST_F(MainWindow, ASettingThatDoesNotConvertStopsTheLoadAndIsLogged)
{
    // The file has to exist before the window loads. The value is text where a number is needed,
    // and the load stops there: the job list is left without columns, but the busy flag is clear.
    TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")), "[Refresh]\r\nRoomNoLen=four\r\n");
    frmMain& w = LoadWindow();
    EXPECT_FALSE(Globals::Session.RefreshBusy);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("FormLoad : ERL :: 0")));
    EXPECT_EQ(w.grdJob->columnCount(), 0);
}

TEST_F(MainWindow, AStoredLanguageOtherThanZeroSelectsChinese)
{
    // The number 5 is no language code of its own. The load turns it into 10000 and writes that
    // back, so the file afterwards holds the normalised value.
    Module_Common::WriteIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), QStringLiteral("5"));
    frmMain& w = LoadWindow();
    EXPECT_EQ(Globals::Workstation.Language, 10000);
    EXPECT_TRUE(w.mnuLangChinese->isChecked());
    EXPECT_FALSE(w.mnuLangEnglish->isChecked());
    EXPECT_EQ(Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), {}),
              QStringLiteral("10000"));
    EXPECT_EQ(w.mnuViewWebWindow->text(), QStringLiteral("Show &Failed SMS"));
    // Choosing a language from the menu stores it at once, without waiting for the program to
    // exit.
    w.mnuLangEnglish->trigger();
    EXPECT_EQ(Globals::Workstation.Language, 0);
    EXPECT_EQ(Module_Common::ReadIniValue(QStringLiteral("Advance"), QStringLiteral("Language"), {}), QStringLiteral("0"));
}

TEST_F(MainWindow, RightsOfTheUsersGroupEnableTheConfigurationMenus)
{
    // The rights enable only items whose windows exist: give the items windows.
    frmMain& w = NewWindow();
    // mnuDivert gets an opener as well, so that its being disabled below comes from the missing
    // right and not from a missing window.
    for (const char* name : {"mnuEditJob", "mnuDMCreate", "mnuDivert"})
        WindowMenus::Table::Of(&w)->SetOpener(QString::fromLatin1(name), [] {});
    w.Load();
    Settle(w);
    EXPECT_TRUE(Item("mnuEditJob")->isEnabled());
    EXPECT_TRUE(Item("mnuDMCreate")->isEnabled());
    EXPECT_FALSE(Item("mnuDivert")->isEnabled());
    EXPECT_FALSE(Item("mnuFileNewJob")->isEnabled()); // only through the server's reply
    EXPECT_FALSE(Globals::User.ReplyAllowed);
    for (QAction* a : w.Toolbar1->actions()) {
        const QString key = a->property("Key").toString();
        if (key == QLatin1String("New") || key == QLatin1String("Reply") || key == QLatin1String("Print"))
            EXPECT_FALSE(a->isEnabled()) << key.toStdString();
    }
}

TEST_F(MainWindow, TheUsersRightsEnableExactlyTheirCommands)
{
    // The Reply button opens the follow-up dialog: one must be there.
    GridCommands::OpenFollowUp = [](const QString&, const QString&, const QString&) { return false; };
    frmMain& w = LoadWindow();
    // The hook is a global, so it is cleared for the other tests. Reply can still be enabled
    // afterwards, which shows that the opener matters during the load and not when the rights are
    // applied.
    GridCommands::OpenFollowUp = nullptr;
    Globals::UserState::CommandRights rights;
    rights.NewJob = true;
    rights.Reply = true;
    w.ApplyRights(rights);
    EXPECT_TRUE(Item("mnuFileNewJob")->isEnabled());
    EXPECT_TRUE(Item("mnuReply")->isEnabled());
    EXPECT_FALSE(Item("mnuFilePrint")->isEnabled());
    EXPECT_FALSE(Item("mnuFileScheduleJob")->isEnabled());
    QStringList buttons;
    for (QAction* a : w.Toolbar1->actions()) {
        const QString key = a->property("Key").toString();
        // The buttons the rights enable (Refresh, Query and Help are enabled as designed when
        // their windows exist).
        if (a->isEnabled() && (key == QLatin1String("New") || key == QLatin1String("Reply") || key == QLatin1String("Print")))
            buttons << key;
    }
    // The comparison includes the order, so New has to stand before Reply on the toolbar.
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("New"), QStringLiteral("Reply")}));
    // Rights only ever grant.
    w.ApplyRights({});
    EXPECT_TRUE(Item("mnuFileNewJob")->isEnabled());
}

// The folder tree opens wide enough to read each of its entries in full, and no wider; a wider
// width the operator left it at is kept.
TEST_F(MainWindow, TheFolderTreeOpensWideEnoughToReadItsEntries)
{
    // The order matters: the case without a saved width must come first, because the later ones
    // write the setting. There are 15 twips to a pixel, so 6000 is 400 pixels and is kept, while
    // 1500 is 100 pixels and gives way to the width the entries need.
    const struct {
        const char* name;
        const char* saved; // twips; nullptr: none saved
        int width;         // the pane's width in pixels; 0: as wide as its entries need
    } cases[] = {
        {"no width saved", nullptr, 0},
        {"the width of the first start", "1500", 0},
        {"a wider width left by the operator", "6000", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the window is made, because the load reads the saved width.
        if (c.saved)
            MainWindowLayoutStore::Write(QStringLiteral("TreeViewWidth"), QString::fromLatin1(c.saved));
        frmMain& w = LoadWindow();
        // The tree must really be shown and laid out for its viewport width to mean anything, and
        // showNormal also takes the window out of the maximised state.
        w.showNormal();
        QCoreApplication::processEvents();
        QTreeWidget* tree = w.tvwMsgList;
        ASSERT_TRUE(tree->isVisible());
        // The widest entry, indented, with its icon, as the tree itself measures it.
        const int needed = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0);
        EXPECT_GT(needed, 0);
        EXPECT_LE(needed, tree->viewport()->width()) << "an entry is cut off";
        if (c.width)
            EXPECT_EQ(w.PicLeft->width(), c.width);
        else
            EXPECT_LE(tree->viewport()->width() - needed, 16) << "wider than its entries need";
    }
}

TEST_F(MainWindow, CaptionCarriesTheVersion)
{
    // The application version belongs to the whole process, so it is kept here and restored at the
    // end. It has to be set before the load, which composes the caption.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.13"));
    frmMain& w = LoadWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Halvoric Call Center Client version  <2.0.13>"));
    QCoreApplication::setApplicationVersion(saved);
}

TEST_F(MainWindow, ExitSavesTheLayoutThatTheNextStartRestores)
{
    frmMain& w = LoadWindow();
    w.mnuViewStatusBar->trigger(); // hides the status bar
    EXPECT_TRUE(w.statusBar()->isHidden());
    w.mnuViewWebWindow->trigger();
    EXPECT_TRUE(w.PicBottom->isHidden());
    EXPECT_TRUE(w.vbalSMS->isHidden());
    w.mnuFileExit->trigger();
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(Globals::MainForm, nullptr);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral(" Program Exit at : 05/03/2024 10:00:00 AM")));
    // Opens the store directly by scope and name, so that the test checks what was written and not
    // what the layout code would read back.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, Module_Main::ExeName());
    s.beginGroup(QStringLiteral("General"));
    EXPECT_EQ(s.value(QStringLiteral("StatusBar")).toString(), QStringLiteral("0"));
    EXPECT_EQ(s.value(QStringLiteral("ToolBar")).toString(), QStringLiteral("1"));
    EXPECT_EQ(s.value(QStringLiteral("WebWindow")).toString(), QStringLiteral("0"));
    // Sizes are stored in twips, 15 to a pixel. The window object must still exist after the exit
    // for its width to be compared.
    EXPECT_EQ(s.value(QStringLiteral("Width")).toInt(), w.width() * 15);
    // A remainder of 0 means that the stored width is a whole number of pixels.
    EXPECT_EQ(s.value(QStringLiteral("TreeViewWidth")).toInt() % 15, 0);

    // A second window in the same test reads the values just saved. The toolbar was never switched
    // off, so its tick has to survive while the other two stay cleared.
    frmMain& next = LoadWindow();
    EXPECT_FALSE(next.mnuViewStatusBar->isChecked());
    EXPECT_TRUE(next.statusBar()->isHidden());
    EXPECT_FALSE(next.mnuViewWebWindow->isChecked());
    EXPECT_TRUE(next.vbalSMS->isHidden());
    EXPECT_TRUE(next.mnuViewToolBar->isChecked());
}

} // namespace

namespace {

TEST_F(MainWindow, RefreshJobStatusRedrawsALevelOneRowInTheRegularFont)
{
    frmMain& w = LoadWindow();
    const int r = RowOf(w.grdJob, QStringLiteral("103")); // level 1
    EXPECT_TRUE(w.RefreshJobStatus(QStringLiteral("103")));
    // After the load the count stood at 1, for the completed job 101. The call brings it to 0, and
    // the second figure in the panel follows it.
    EXPECT_EQ(w.JobCounter.bold, 0);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Job : 9 Message(s). 0 Completed Job(s)."));
    EXPECT_FALSE(Font(w.grdJob, r, 2).bold());
    EXPECT_EQ(w.grdJob->SelectedRow(), r);
    // Job 102 has nCount 2. The call still returns true, so the result does not tell whether a row
    // was redrawn.
    EXPECT_TRUE(w.RefreshJobStatus(QStringLiteral("102"))); // level 2: nothing changes
    EXPECT_EQ(w.JobCounter.bold, 0);
}

} // namespace
