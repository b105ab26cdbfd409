// The main window's follow-up, reminder, scheduled-job and failed-SMS lists over a fixture
// database, and the commands of the lists as the operator gives them: header clicks, double-
// clicks, the pop-up menus, the Delete key and the selections.
#include "foundation/database.h"
#include "keyboard.h"
#include "mainwindow/gridcommands.h"
#include "mainwindowfixture.h"
#include "pgtestdb.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolBar>

namespace test_lists {

using MainWindowTest::WindowFixture;

// 5 March 2024, the clock at 10:00. Jobs of the operator op1 (101-104, 99), one of another
// desk (109), one of yesterday (100); follow-ups and reminders of them; scheduled jobs in
// every colour of their own.
const char* const kListsData = R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping'), ('002', 'Engineering');
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept, dtNextExpire, sMobileNo) VALUES
(99, '2024-03-05 07:00:00', 'op1', 1, '1099', 'Early', '001', 0, '3101', 'HK', 'Water', '', 2, 'Call Centre',
    '2024-03-05 10:10:00', '60-3101'),
(100, '2024-03-04 09:00:00', 'op1', 1, '1100', 'Yesterday', '001', 0, '3101', 'HK', 'Old', '', 0, 'Call Centre',
    NULL, '60-3101'),
(101, '2024-03-05 08:00:00', 'op1', 1, '1101', 'Smith', '001', 0, '3101', 'HK', 'Towels', '', 1, 'Call Centre',
    '2024-03-05 10:30:00', '60-3101'),
(102, '2024-03-05 08:10:00', 'op1', 2, '1102', 'Jones', '002', 0, '4101', 'ENG', 'Leak', '', 0, 'Call Centre',
    '2024-03-05 10:40:00', '60-4101'),
(103, '2024-03-05 08:20:00', 'op1', 0, '1103', 'Lee', '001', 0, '3101', 'HK', 'Cot', '', 0, 'Call Centre',
    NULL, '60-3101'),
(104, '2024-03-05 09:20:00', 'else', 1, '1104', 'Notify', '001', 0, '9999', 'Other', 'Tell op1', '^op1^', 0, 'Other',
    '2024-03-05 10:20:00', '60-9999'),
(109, '2024-03-05 09:30:00', 'else', 1, '1109', 'Hidden', '001', 0, '9999', 'Other', 'Not mine', '', 0, 'Other',
    '2024-03-05 10:20:00', '60-9999');
INSERT INTO tbJobFollowUp (FollowUpIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) VALUES
(1, 101, 'op1', '2024-03-05 08:30:00', 1, 'Runner on the way', 1),
(2, 102, 'op2', '2024-03-05 08:40:00', 2, 'Waiting for a part', 0),
(3, 103, 'op1', '2024-03-05 09:00:00', 0, 'Done', NULL),
(4, 104, 'else', '2024-03-05 09:30:00', 1, 'Notified', 1),
(5, 100, 'op1', '2024-03-05 09:40:00', 1, 'Of yesterday''s job', 1),
(6, 109, 'else', '2024-03-05 09:45:00', 1, 'Not mine', 1),
(7, 101, 'op1', '2024-03-04 22:00:00', 1, 'Before the range', 1);
INSERT INTO tbJobReminder (JobReminderIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) VALUES
(11, 101, '[System]', '2024-03-05 08:45:00', 1, 'Escalated to level 1', 1),
(12, 102, '[System]', '2024-03-05 09:10:00', 'x', 'Escalated, no status', 0),
(13, 99, '[System]', '2024-03-05 09:50:00', 2, 'Escalated to level 2', 0);
INSERT INTO tbJobMasterSchedule (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept) VALUES
(201, '2024-03-06 07:00:00', 'op1', 1, '2204', 'Benjamin Scott', '001', 0, '7101', 'HK', 'Guest''s taxi', '', 2,
    'Call Centre'),
(202, '2024-03-06 08:00:00', 'op1', 2, '2205', 'Anne-Marie', '002', 1, 'TBA', 'Engineering', 'Lamp', '', 0,
    'Call Centre'),
(203, '2024-03-04 08:00:00', 'op1', 7, '2206', 'Tan', '001', 0, '7101', 'HK', 'Late', '', NULL, 'Call Centre'),
(204, '2024-03-03 08:00:00', 'op1', 0, '2207', 'Ng', '001', 0, '7101', 'HK', 'Done', '', 0, 'Call Centre'),
(205, '2024-03-06 09:00:00', 'else', 1, '2208', 'Hidden', '001', 0, '9999', 'Other', 'Not mine', '', 0, 'Other');
)SQL";

// The clock stands at 10:00 for each test. It lies after the latest fixture entry of the day
// (09:45) and before the earliest expiry (10:10), so moving it could change what the lists show as
// well as the times expected in the logs.
const QDateTime kListsNow(QDate(2024, 3, 5), QTime(10, 0, 0));
// The day given as both ends of the range in the loads below, which makes the range one day long:
// an entry of 4 March 22:00 falls outside it.
const QDate kToday(2024, 3, 5);

// Fixture of the list tests. It fills the workstation database with the rows above, fixes the
// clock, clears the dialog hooks and offers helpers that read a grid or work it with real mouse
// and key events. Column and Data count columns from 1, as the expectations do, while the mouse
// helpers and ListGrid::Text count from 0.
class Lists : public WindowFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // the SMS gateway's data source, before any ODBC use
        WindowFixture::SetUp();
        // MakeDatabase returns an error text, and an empty one means success. A failure here is
        // fatal, so the test body does not run against a missing or half-filled database.
        ASSERT_EQ(
            MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString::fromUtf8(kListsData)),
            QString());
        // Times written by the commands come from this clock, which is why the tests can compare a
        // log row or an outgoing message with the exact text 2024-03-05 10:00:00.
        Clock::SetFixed(kListsNow);
        // The right is a global, so it is put back to off for each test; those that need the Reply
        // entry or button switch it on themselves.
        Globals::User.ReplyAllowed = false;
        // The hooks stand for the dialogs the lists can open. A null hook means there is no such
        // window, and the pop-up then does not offer its entry.
        GridCommands::OpenJobView = nullptr;
        GridCommands::OpenFollowUp = nullptr;
        GridCommands::OpenCourtesy = nullptr;
        GridCommands::OpenAssign = nullptr;
    }
    void TearDown() override
    {
        // The tests install lambdas that capture their own local variables by reference. Those are
        // gone once the test body returns, so the hooks are cleared before the base class takes
        // the window down.
        GridCommands::OpenJobView = nullptr;
        GridCommands::OpenFollowUp = nullptr;
        GridCommands::OpenCourtesy = nullptr;
        GridCommands::OpenAssign = nullptr;
        WindowFixture::TearDown();
    }
    // Reads one column from top to bottom in the order shown, so a comparison checks the sort and
    // the selection of rows at once. The column counts from 1: 5 reads Text(r, 4).
    static QStringList Column(ListGrid* grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->Text(r, column - 1);
        return texts;
    }
    // Gives what the model holds for a cell under any role, such as font, colour or icon, which
    // Text cannot show. The row counts from 0 and the column from 1.
    static QVariant Data(ListGrid* grid, int row, int column, int role)
    {
        return grid->model()->index(row, column - 1).data(role);
    }
    // Finds a row by the whole text of a cell, not a part of it, and takes the first of equal
    // ones. The result is -1 when the text is not listed, so callers check it before using it as a
    // row.
    static int RowOf(ListGrid* grid, int column, const QString& text)
    {
        return int(Column(grid, column).indexOf(text));
    }
    // Runs a statement on the workstation database. A failure is reported with the database's own
    // message and also returned, so a caller can stop on it with ASSERT_TRUE.
    bool Exec(const QString& sql)
    {
        QString err;
        const bool ok = Module_Common::ExecQuery(sql, err);
        EXPECT_TRUE(ok) << err.toStdString();
        return ok;
    }
    // Reads a query's result as one string per record with its fields joined by a bar, for example
    // 201|op1. A query that fails gives an empty list, just as one without records does.
    QStringList Rows(const QString& sql)
    {
        Module_Common::Recordset rs;
        QString err;
        QStringList rows;
        if (!Module_Common::ExecRS(sql, rs, err))
            return rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList fields;
            for (int f = 0; f < rs.FieldCount(); ++f)
                fields << rs.Text(f);
            rows << fields.join(QLatin1Char('|'));
        }
        Module_Common::CloseDB();
        return rows;
    }
    // For tests that click or type: the window is on screen at a fixed size and its pending events
    // are handled, so that cells and headers have real positions. Tests that only read the lists
    // do with LoadWindow.
    frmMain& ShownWindow()
    {
        frmMain& w = LoadWindow();
        w.showNormal();
        w.resize(1280, 720);
        QApplication::processEvents();
        return w;
    }
    // The row's cell centre in the grid's viewport.
    static QPoint CellCentre(ListGrid* grid, int row, int column0)
    {
        // Layout changes from a load or from show and hide may still be waiting in the event
        // queue; without this turn the cell's rectangle could be that of the old layout.
        QApplication::processEvents();
        // Callers pass 4 for any list; a list with fewer columns falls back to its first one.
        if (column0 >= grid->columnCount())
            column0 = 0;
        // visualRect gives viewport coordinates, so a row scrolled out of sight would have its
        // centre outside the viewport and the click would miss it.
        grid->scrollTo(grid->model()->index(row, column0));
        return grid->visualRect(grid->model()->index(row, column0)).center();
    }
    static void ClickRow(ListGrid* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(grid, row, 4));
    }
    // Press, release and the second press of a double-click, as the window system sends them.
    static void DoubleClick(ListGrid* grid, const QPoint& at)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }
    static void ClickHeader(ListGrid* grid, int column0)
    {
        // The click goes to the middle of the section, and sectionViewportPosition takes sideways
        // scrolling into account. A hidden column has no width to click on, so the sort test calls
        // GridColumnClick for it instead.
        QHeaderView* header = grid->horizontalHeader();
        const int x = header->sectionViewportPosition(column0) + header->sectionSize(column0) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // Opens the pop-up with the right button on a row and, once it is on screen, records which
    // entries it offers and picks one (nullptr: dismisses it).
    QStringList RightClickAndPick(ListGrid* grid, int row, const char* pick)
    {
        // A row of -1, as RowOf returns for a missing text, becomes the first row.
        return RightClickAndPick(grid, CellCentre(grid, qMax(0, row), 4), pick);
    }
    // How the pop-up is asked for: the right button on the list, the Menu key, or the right button
    // where the list shows no row (the list's report of it, as the lists here fill their views).
    enum class Road { Mouse, MenuKey, BesideTheRows };
    // The same at a point of the list's viewport; rowAtMenu: the list's current and selected rows
    // while the pop-up is on screen.
    QStringList RightClickAndPick(ListGrid* grid, const QPoint& at, const char* pick,
                                  std::pair<int, int>* rowAtMenu = nullptr, Road road = Road::Mouse)
    {
        // Returns the object names of the enabled entries in menu order. An empty list therefore
        // means a pop-up that came up with nothing to choose; a pop-up that did not come up fails
        // the test separately.
        QStringList offered;
        bool shown = false;
        bool looked = false;
        // Queued before the button is pressed, so that it runs on the first turn of the event loop
        // after the pop-up opens. It writes to locals of this method by reference, and the method
        // must not return before it has run.
        QTimer::singleShot(0, grid, [&] {
            // Set before anything can return early, so the wait below ends even when no pop-up is
            // found and the failure is reported as such.
            looked = true;
            // Taken before an entry is picked, because the command may reload the list and move or
            // clear the selection.
            if (rowAtMenu)
                *rowAtMenu = {grid->currentIndex().row(), grid->SelectedRow()};
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            for (QAction* a : menu->actions())
                if (a->isEnabled())
                    offered << a->objectName();
            // The entry is looked up by object name, not by its caption. A name that is missing or
            // disabled takes the same way as nullptr: the pop-up is closed with Escape, so it does
            // not stay open over the following steps.
            QAction* chosen = pick ? menu->findChild<QAction*>(QString::fromLatin1(pick)) : nullptr;
            if (chosen && chosen->isEnabled()) {
                // Making the entry active and pressing Return goes through the menu's own
                // handling, as an operator's choice would, instead of triggering the action
                // directly.
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        switch (road) {
        case Road::MenuKey: Keyboard::Key(Qt::Key_Menu); break;
        // The signal carries a screen position, hence the mapping from the viewport. No mouse
        // event is sent here, so nothing selects a row on the way and the pop-up has to work with
        // the selection there is.
        case Road::BesideTheRows: emit grid->rightPressed(grid->viewport()->mapToGlobal(at)); break;
        case Road::Mouse:
            QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
            break;
        }
        // (The pop-up runs no loop of its own: it is looked at, and its entry chosen, on the next
        // turn of the event loop.)
        EXPECT_TRUE(TestSupport::WaitFor([&] { return looked; }));
        EXPECT_TRUE(shown) << "no pop-up";
        return offered;
    }
};

// ---- follow-ups and reminders -----------------------------------------------------------------

TEST_F(Lists, FollowUpsAndRemindersListTheEntriesOfTheUsersJobsNewOnesInBold)
{
    frmMain& w = LoadWindow();
    // With -1 the load does not filter by job status; 1, used further down, keeps the open jobs.
    qint16 all = -1;
    ASSERT_TRUE(w.LoadFollowUp(all, kToday, kToday));
    // Newest first; 5 (job of yesterday), 6 (not the user's) and 7 (before the range) are left out.
    EXPECT_EQ(Column(w.grdFollowUp, 5), QStringList({"4", "3", "2", "1"}));
    // Job 104 was added by another user, yet it is listed because its sNotifyUsers names op1; job
    // 109, also of another user but with an empty sNotifyUsers, is not.
    EXPECT_EQ(Column(w.grdFollowUp, 4), QStringList({"104", "103", "102", "101"}));
    EXPECT_EQ(Column(w.grdFollowUp, 6), QStringList({"else", "op1", "op2", "op1"}));
    EXPECT_EQ(Column(w.grdFollowUp, 7),
              QStringList({"Notified", "Done", "Waiting for a part", "Runner on the way"}));
    EXPECT_EQ(Column(w.grdFollowUp, 8).last(), QStringLiteral("05/03/2024 08:30:00 AM"));
    // The column of the new mark. Entry 3 has NULL in the database and shows 0, the same as entry
    // 2 with a stored 0.
    EXPECT_EQ(Column(w.grdFollowUp, 9), QStringList({"1", "0", "0", "1"}));
    // Follows the new mark row by row: entries 4 and 1 are new, 3 and 2 are not.
    const bool bold[] = {true, false, false, true};
    // Rows 4, 3, 2, 1 have the status 1, 0, 2, 1, so entry 3 is the one without a flag.
    const bool flag[] = {true, false, true, true}; // status 1 or more
    for (int r = 0; r < 4; ++r) {
        for (int c = 1; c <= 9; ++c) {
            const QFont font = Data(w.grdFollowUp, r, c, Qt::FontRole).value<QFont>();
            EXPECT_EQ(font.bold(), bold[r]) << r << "," << c;
            EXPECT_EQ(font.family(), QStringLiteral("Arial"));
            EXPECT_FALSE(Data(w.grdFollowUp, r, c, Qt::ForegroundRole).isValid()); // no colours of its own
        }
        // Column 3 has its flag icon only from status 1 up, while column 1 has an icon whatever
        // the status or the new mark.
        EXPECT_EQ(Data(w.grdFollowUp, r, 3, Qt::DecorationRole).value<QIcon>().isNull(), !flag[r]) << r;
        EXPECT_FALSE(Data(w.grdFollowUp, r, 1, Qt::DecorationRole).value<QIcon>().isNull());
    }
    // The counter holds the number of rows and how many of them are bold; the status bar text
    // repeats the first number.
    EXPECT_EQ(w.FollowUpCounter.rows, 4);
    EXPECT_EQ(w.FollowUpCounter.bold, 2);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Updated : 4 Message(s). "));

    ASSERT_TRUE(w.LoadReminder(all, kToday, kToday));
    // Sorted by time, newest first, which here is also the order of the reminder numbers: 09:50,
    // 09:10 and 08:45.
    EXPECT_EQ(Column(w.grdReminder, 5), QStringList({"13", "12", "11"}));
    EXPECT_EQ(Column(w.grdReminder, 7),
              QStringList({"Escalated to level 2", "Escalated, no status", "Escalated to level 1"}));
    EXPECT_TRUE(Data(w.grdReminder, 1, 3, Qt::DecorationRole).value<QIcon>().isNull()); // no number: 0
    EXPECT_EQ(w.ReminderCounter.rows, 3);
    // Only reminder 11 is stored as new.
    EXPECT_EQ(w.ReminderCounter.bold, 1);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Escalated : 3 Message(s). "));

    // Only the entries of open jobs (status 1) with the active-jobs setting.
    qint16 active = 1;
    ASSERT_TRUE(w.LoadFollowUp(active, kToday, kToday));
    // Jobs 102 (status 2) and 103 (status 0) drop out together with their entries.
    EXPECT_EQ(Column(w.grdFollowUp, 4), QStringList({"104", "101"}));
    ASSERT_TRUE(w.LoadReminder(active, kToday, kToday));
    // It is the job's status that counts, not the entry's: reminder 13 has the status 2 itself but
    // stays, as its job 99 is open.
    EXPECT_EQ(Column(w.grdReminder, 4), QStringList({"99", "101"}));
}

// Both lists are filled first and then loaded for a week without entries, so that rows and
// counters left over from the earlier load would show.
TEST_F(Lists, AnEmptyFollowUpOrReminderLoadResetsItsCounterAndSaysNoMessage)
{
    frmMain& w = LoadWindow();
    qint16 all = -1;
    ASSERT_TRUE(w.LoadFollowUp(all, kToday, kToday));
    ASSERT_TRUE(w.LoadReminder(all, kToday, kToday));
    // Makes sure there is something to reset; otherwise the zeros expected below would prove
    // nothing.
    ASSERT_GT(w.FollowUpCounter.rows, 0);
    const QDate nextWeek = kToday.addDays(7);
    // An empty result is returned as false by the follow-up load but as true by the reminder load
    // further down. The two differ on purpose in these expectations, and a caller cannot treat the
    // return values alike.
    EXPECT_FALSE(w.LoadFollowUp(all, nextWeek, nextWeek));
    EXPECT_EQ(w.grdFollowUp->rowCount(), 0);
    EXPECT_EQ(w.FollowUpCounter.rows, 0);
    EXPECT_EQ(w.FollowUpCounter.bold, 0);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("No Message."));
    EXPECT_TRUE(w.LoadReminder(all, nextWeek, nextWeek));
    EXPECT_EQ(w.grdReminder->rowCount(), 0);
    EXPECT_EQ(w.ReminderCounter.rows, 0);
    EXPECT_EQ(w.ReminderCounter.bold, 0);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("No Message."));
}

// RefreshGrd picks the lists to load by which grid is shown. The job list is hidden and the
// follow-ups are shown in its place before the refresh.
TEST_F(Lists, TheRefreshReloadsTheListsOnScreen)
{
    frmMain& w = LoadWindow();
    w.grdJob->hide();
    w.grdFollowUp->show();
    w.RefreshGrd();
    // The refresh is allowed to finish before the rows are counted.
    Settle(w);
    // The two entries are 4 and 1, of the open jobs 104 and 101.
    EXPECT_EQ(w.grdFollowUp->rowCount(), 2); // the setting's default: entries of open jobs
    // The hidden lists were not loaded and still have no rows.
    EXPECT_EQ(w.grdReminder->rowCount(), 0);
    EXPECT_EQ(w.grdScheduledJob->rowCount(), 0);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Updated : 2 Message(s). "));
}

// ---- scheduled jobs --------------------------------------------------------------------------

TEST_F(Lists, ScheduledJobsInTheirOwnColoursWithoutTouchingTheJobListsLoadTime)
{
    frmMain& w = LoadWindow();
    // Kept to compare after the load. The clock is then moved on, so that a load that wrongly
    // stamped this time would leave a different value.
    const QDateTime lastJobLoad = w.LastJobLoad;
    Clock::Advance(60);
    qint16 all = -1;
    ASSERT_TRUE(w.LoadScheduleJob(all));
    EXPECT_EQ(w.LastJobLoad, lastJobLoad);
    ListGrid* g = w.grdScheduledJob;
    // The order is by job number, highest first, not by date: 204 is the oldest of the four, of 3
    // March, and stands on top. Job 205 belongs to another user and is left out.
    EXPECT_EQ(Column(g, 5), QStringList({"204", "203", "202", "201"}));
    struct Expect {
        const char* job;
        const char* status;
        QColor colour;
        bool bold;
    };
    // The stored status decides both text and colour: 1 is red, 2 green, 7 yellow and 0 blue. Only
    // the completed job is bold.
    const Expect expected[] = {
        {"201", "Opened", QColor(255, 0, 0), false},
        {"202", "Pending", QColor(0, 255, 0), false},
        {"203", "Time-out", QColor(255, 255, 0), false},
        {"204", "Completed", QColor(0, 0, 255), true},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.job);
        // The row is looked up by job number, so the table above need not follow the order of the
        // list.
        const int r = RowOf(g, 5, QString::fromLatin1(e.job));
        ASSERT_GE(r, 0);
        EXPECT_EQ(g->Text(r, 2), QString::fromLatin1(e.status));
        for (int c = 1; c <= 10; ++c) {
            EXPECT_EQ(Data(g, r, c, Qt::ForegroundRole).value<QColor>(), e.colour);
            EXPECT_EQ(Data(g, r, c, Qt::FontRole).value<QFont>().bold(), e.bold);
        }
    }
    const int r201 = RowOf(g, 5, QStringLiteral("201"));
    // Room and guest share one column, joined with a dash.
    EXPECT_EQ(g->Text(r201, 5), QStringLiteral("2204 - Benjamin Scott"));
    // The assignee depends on nAssignType: job 201 has 0 and shows its user 7101, while job 202
    // further down has 1 and shows the department Engineering instead of its user TBA.
    EXPECT_EQ(g->Text(r201, 6), QStringLiteral("7101"));
    EXPECT_EQ(g->Text(r201, 8), QStringLiteral("06/03/2024 07:00:00 AM"));
    EXPECT_EQ(g->Text(r201, 9), QStringLiteral("Housekeeping"));
    EXPECT_FALSE(Data(g, r201, 4, Qt::DecorationRole).value<QIcon>().isNull()); // level 2
    EXPECT_EQ(g->Text(RowOf(g, 5, QStringLiteral("202")), 6), QStringLiteral("Engineering"));
    EXPECT_EQ(w.ScheduledJobCounter.rows, 4);
    // Bold means completed in this list, so the one counted is job 204, not a new entry as in the
    // follow-ups.
    EXPECT_EQ(w.ScheduledJobCounter.bold, 1);
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Scheduled Job : 4 Message(s). "));

    qint16 active = 1;
    ASSERT_TRUE(w.LoadScheduleJob(active));
    // Of op1's four jobs only 201 has the status 1.
    EXPECT_EQ(Column(g, 5), QStringList({"201"}));
    // Job-type rights: every scheduled job of those types, whoever added it.
    Globals::User.SecurityJobTypeFilter = QStringLiteral("(a.sJobType = '001')");
    ASSERT_TRUE(w.LoadScheduleJob(all));
    // Job 205 of another user now appears, since its type is 001, and op1's own job 202
    // disappears, since its type is 002. The filter takes the place of the test on who added the
    // job.
    EXPECT_EQ(Column(g, 5), QStringList({"205", "204", "203", "201"}));
}

// Erasing a scheduled job means copying it to tbJobMasterScheduleLog and deleting it from
// tbJobMasterSchedule. The test checks both tables and the reload after it, and first that nothing
// happens without a selection or with another key.
TEST_F(Lists, TheDeleteKeyLogsAndErasesTheSelectedScheduledJob)
{
    frmMain& w = ShownWindow();
    ListGrid* g = w.grdScheduledJob;
    w.grdJob->hide();
    g->show();
    qint16 all = -1;
    ASSERT_TRUE(w.LoadScheduleJob(all));
    Globals::Workstation.ShowOnlyActiveJob = -1; // the reload after the erasure lists them all
    g->setFocus();

    // Without a selected row the key erases nothing; other keys do nothing.
    QTest::keyClick(g, Qt::Key_Delete);
    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterScheduleLog")), QStringList());
    EXPECT_EQ(g->rowCount(), 4);

    // The click makes the selection that the key handler works on; the focus alone was not enough.
    ClickRow(g, RowOf(g, 5, QStringLiteral("201")));
    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(g->rowCount(), 4);
    QTest::keyClick(g, Qt::Key_Delete);
    // The log row keeps the job's own fields and adds the time of the erasure, from the fixed
    // clock, and the action 1. The apostrophe in Guest's taxi checks that the remark is passed on
    // with its quote intact.
    EXPECT_EQ(Rows(QStringLiteral("select nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName, sAssignToUser, "
                                  "sRemarks, dtCreated, nAction from tbJobMasterScheduleLog")),
              QStringList({"201|2024-03-06 07:00:00|op1|2204|Benjamin Scott|7101|Guest's taxi|2024-03-05 "
                           "10:00:00|1"}));
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterSchedule where nJobID = 201")),
              QStringList());
    EXPECT_EQ(Column(g, 5), QStringList({"204", "203", "202"})); // reloaded
}

// Log entry and deletion belong to one transaction: if the job cannot be deleted, the log must not
// claim that it was.
TEST_F(Lists, AnErasureThatCannotCompleteLeavesNeitherTheLogRowNorTheGap)
{
    frmMain& w = ShownWindow();
    ListGrid* g = w.grdScheduledJob;
    w.grdJob->hide();
    g->show();
    qint16 all = -1;
    ASSERT_TRUE(w.LoadScheduleJob(all));
    // The trigger makes SQLite refuse each delete on this table, while the log table still takes
    // inserts. That fails just one half of the erasure.
    ASSERT_TRUE(Exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tbJobMasterSchedule "
                                    "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    g->setFocus();
    ClickRow(g, RowOf(g, 5, QStringLiteral("202")));
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterScheduleLog")),
              QStringList()); // rolled back
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterSchedule where nJobID = 202")),
              QStringList({"202"}));
    // The failure reaches the operator's side as an entry in the day's log, under the name of the
    // key handler.
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("grdScheduledJob_KeyDown : ")))
        << TodaysLog().toStdString();
}

// ---- header sort --------------------------------------------------------------------------

TEST_F(Lists, HeaderClicksSortByNumberDateTextAndIconAndEachColumnKeepsItsTurn)
{
    frmMain& w = ShownWindow();
    ListGrid* g = w.grdJob;
    // The query's own order, highest job number first. The first click must change it, or the test
    // could not tell a sort from none.
    ASSERT_EQ(Column(g, 5), QStringList({"104", "103", "102", "101", "99"}));
    // The columns are found by key and not by a fixed position. The index counts from 0, as
    // ClickHeader expects.
    const int jobId = GridColumns::IndexOf(g, QStringLiteral("JobID"));
    const int level = GridColumns::IndexOf(g, QStringLiteral("Level"));
    const int received = GridColumns::IndexOf(g, QStringLiteral("Received"));
    const int flag = GridColumns::IndexOf(g, QStringLiteral("Flag"));

    // Compared as text, 101 would come before 99. The three clicks go ascending, descending and
    // ascending again.
    ClickHeader(g, jobId); // numbers: 99 before 101
    EXPECT_EQ(Column(g, 5), QStringList({"99", "101", "102", "103", "104"}));
    ClickHeader(g, jobId);
    EXPECT_EQ(Column(g, 5), QStringList({"104", "103", "102", "101", "99"}));
    ClickHeader(g, jobId);
    EXPECT_EQ(Column(g, 5), QStringList({"99", "101", "102", "103", "104"}));

    // JobID was last sorted ascending, and Received starts ascending all the same: the direction
    // is remembered for each column and not for the grid.
    ClickHeader(g, received); // by date and time: 99 was added first
    EXPECT_EQ(Column(g, 5), QStringList({"99", "101", "102", "103", "104"}));
    ClickHeader(g, level); // as text: "0" < "1" < "2"; equal keys keep their order
    EXPECT_EQ(Column(g, 10), QStringList({"0", "0", "0", "1", "2"}));
    // Jobs 102, 103 and 104 all have level 0 and stay in the order the sort by Received left them;
    // 101 with level 1 and 99 with level 2 follow.
    EXPECT_EQ(Column(g, 5), QStringList({"102", "103", "104", "101", "99"}));
    w.GridColumnClick(g, flag); // a hidden column: by its icon
    EXPECT_EQ(Column(g, 5).last(), QStringLiteral("99"));

    // A reload brings the query's order back; the next click on Received sorts descending.
    qint16 status = 1;
    // Loading again replaces the rows but not the columns' turns. Received has been clicked once,
    // ascending, so its next click is descending.
    w.LoadJobMaster(status, kToday, kToday);
    Settle(w);
    EXPECT_EQ(Column(g, 5), QStringList({"104", "103", "102", "101", "99"}));
    ClickHeader(g, received);
    // Descending by date gives the same order as the reload just did, so this click alone would
    // not show that the turn was kept; the ascending result of the following click does.
    EXPECT_EQ(Column(g, 5), QStringList({"104", "103", "102", "101", "99"}));
    ClickHeader(g, received);
    EXPECT_EQ(Column(g, 5), QStringList({"99", "101", "102", "103", "104"}));

    // The other lists sort the same way.
    qint16 all = -1;
    ASSERT_TRUE(w.LoadFollowUp(all, kToday, kToday));
    w.GridColumnClick(w.grdFollowUp, GridColumns::IndexOf(w.grdFollowUp, QStringLiteral("MsgID")));
    EXPECT_EQ(Column(w.grdFollowUp, 5), QStringList({"1", "2", "3", "4"}));
    w.GridColumnClick(w.grdFollowUp, GridColumns::IndexOf(w.grdFollowUp, QStringLiteral("From")));
    // By text, so else comes before op1 and op2, whatever the entries' numbers are.
    EXPECT_EQ(Column(w.grdFollowUp, 6), QStringList({"else", "op1", "op1", "op2"}));
    ASSERT_TRUE(w.LoadReminder(all, kToday, kToday));
    w.GridColumnClick(w.grdReminder, GridColumns::IndexOf(w.grdReminder, QStringLiteral("JobID")));
    EXPECT_EQ(Column(w.grdReminder, 4), QStringList({"99", "101", "102"}));
    ASSERT_TRUE(w.LoadScheduleJob(all));
    w.GridColumnClick(w.grdScheduledJob, GridColumns::IndexOf(w.grdScheduledJob, QStringLiteral("Received")));
    // By date and time, not by job number: 201 is due at 07:00 and 202 at 08:00 on the same day,
    // so 201 comes first although the load had put it last.
    EXPECT_EQ(Column(w.grdScheduledJob, 5), QStringList({"204", "203", "201", "202"}));
    // No wait cursor is left behind after the sorts.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- double-click, pop-up, selection --------------------------------------------------------

TEST_F(Lists, ADoubleClickOpensTheJobViewAndMarksANewEntryReadByItsNumber)
{
    frmMain& w = ShownWindow();
    QStringList opened;
    qint16 all = -1;
    // The hook reloads the list while the double-click is still being handled. The row number
    // known at the click then points to another entry, so the entry has to be found again by its
    // number before it is marked as read.
    GridCommands::OpenJobView = [&](const QString& job) {
        opened << job;
        // The lists may reload while the job view loads: here with one entry more on top.
        Exec(QStringLiteral(
            "INSERT INTO tbJobFollowUp (FollowUpIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, "
            "nIsNew) VALUES (8, 102, 'op2', '2024-03-05 09:55:00', 1, 'Later', 1)"));
        w.LoadFollowUp(all, kToday, kToday);
    };
    w.grdJob->hide();
    ListGrid* g = w.grdFollowUp;
    g->show();
    ASSERT_TRUE(w.LoadFollowUp(all, kToday, kToday));
    QApplication::processEvents();
    const int row = RowOf(g, 5, QStringLiteral("1")); // new, job 101
    // A double-click begins with a normal click, which selects the row; the entry is then marked
    // as read after the hook returns.
    DoubleClick(g, CellCentre(g, row, 4));
    EXPECT_EQ(opened, QStringList({"101"}));
    const int now = RowOf(g, 5, QStringLiteral("1"));
    EXPECT_EQ(now, row + 1); // the reload put entry 8 above it
    // The new mark has gone from 1 to 0 in the row of entry 1, and the font with it. Entry 8,
    // which took over the old row number, must stay new and bold.
    EXPECT_EQ(g->Text(now, 8), QStringLiteral("0"));
    EXPECT_EQ(g->Text(now, 6), QStringLiteral("Runner on the way"));
    EXPECT_FALSE(Data(g, now, 7, Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(Data(g, RowOf(g, 5, QStringLiteral("8")), 7, Qt::FontRole).value<QFont>().bold());
    // The selection follows the entry to its new row instead of staying at the old position.
    EXPECT_EQ(g->SelectedRow(), now);
    // New after the reload are the entries 8, 4 and 1; reading entry 1 leaves two. The row count
    // in the status bar stays at 5, since reading removes nothing.
    EXPECT_EQ(w.FollowUpCounter.bold, 2); // 3 new after the reload, one read
    EXPECT_EQ(w.PanelText(1), QStringLiteral("Updated : 5 Message(s). "));

    // An entry already read opens the job view and changes nothing.
    GridCommands::OpenJobView = [&](const QString& job) { opened << job; };
    DoubleClick(g, CellCentre(g, RowOf(g, 5, QStringLiteral("2")), 4));
    EXPECT_EQ(opened.last(), QStringLiteral("102"));
    EXPECT_EQ(w.FollowUpCounter.bold, 2);

    // The job list: the job view of the row's job, twice for two double-clicks.
    g->hide();
    w.grdJob->show();
    QApplication::processEvents();
    const int r101 = RowOf(w.grdJob, 5, QStringLiteral("101"));
    DoubleClick(w.grdJob, CellCentre(w.grdJob, r101, 4));
    DoubleClick(w.grdJob, CellCentre(w.grdJob, r101, 4));
    // The first two names, 101 and 102, came from the follow-up list and are skipped.
    EXPECT_EQ(opened.mid(2), QStringList({"101", "101"}));

    // Without a job view nothing opens and nothing breaks.
    GridCommands::OpenJobView = nullptr;
    // The handlers are called directly here, as no mouse event could deliver row -1. The reminder
    // list has not been loaded in this test, so its row 0 is a row that does not exist.
    w.grdJob_DblClick(r101);
    w.grdJob_DblClick(-1);
    w.NoticeDblClick(w.grdReminder, 0);
}

// An entry of the pop-up is offered when its dialog hook is set and a job is selected; Reply needs
// the user's right as well. The test adds these conditions one after the other and checks the
// offer and the job number passed on.
TEST_F(Lists, ThePopUpActsOnTheRowUnderThePointerAndOffersOnlyWhatItCanOpen)
{
    frmMain& w = ShownWindow();
    ListGrid* g = w.grdJob;
    QStringList calls;
    // Nothing selected, no windows: nothing to offer.
    EXPECT_EQ(RightClickAndPick(g, QPoint(), "mnuCourtesy1", nullptr, Road::BesideTheRows), QStringList());

    GridCommands::OpenCourtesy = [&](const QString& job) { calls << QStringLiteral("courtesy ") + job; };
    GridCommands::OpenAssign = [&](const QString& job) { calls << QStringLiteral("assign ") + job; };
    GridCommands::OpenFollowUp = [&](const QString& job, const QString& status, const QString&) {
        calls << QStringLiteral("reply ") + job + QLatin1Char(' ') + status;
        return true;
    };
    // Still no selection, and no row under the pointer: Courtesy and Assign need a job.
    EXPECT_EQ(RightClickAndPick(g, QPoint(), "mnuCourtesy1", nullptr, Road::BesideTheRows), QStringList());
    // The entry asked for was disabled, so the helper closed the pop-up and no hook was called.
    EXPECT_EQ(calls, QStringList());

    ClickRow(g, RowOf(g, 5, QStringLiteral("103")));
    EXPECT_EQ(w.SelectedJobID, QStringLiteral("103"));
    // The status is kept as the text of the list and not as the stored 0; the follow-up dialog
    // gets it in this form further down.
    EXPECT_EQ(w.SelectedJobStatus, QStringLiteral("Completed"));
    // The right button acts on the row under the pointer, which it selects first; beside the
    // rows, on the row selected.
    EXPECT_EQ(RightClickAndPick(g, RowOf(g, 5, QStringLiteral("99")), "mnuCourtesy1"),
              QStringList({"mnuCourtesy1", "mnuAssignJob"}));
    // The right button moved the selection from 103 to 99 before the entry was run.
    EXPECT_EQ(w.SelectedJobID, QStringLiteral("99"));
    ClickRow(g, RowOf(g, 5, QStringLiteral("103")));
    EXPECT_EQ(RightClickAndPick(g, QPoint(), "mnuAssignJob", nullptr, Road::BesideTheRows), QStringList({"mnuCourtesy1", "mnuAssignJob"}));
    EXPECT_EQ(RightClickAndPick(g, RowOf(g, 5, QStringLiteral("103")), nullptr),
              QStringList({"mnuCourtesy1", "mnuAssignJob"}));
    // Two calls for three pop-ups, as the third was closed without a choice. Courtesy went to the
    // row under the pointer, Assign to the row selected before.
    EXPECT_EQ(calls, QStringList({"courtesy 99", "assign 103"}));
    EXPECT_EQ(w.JobMenuChoice, QString()); // dismissed

    // The Reply right adds the follow-up dialog, with the status as listed.
    Globals::User.ReplyAllowed = true;
    EXPECT_EQ(RightClickAndPick(g, RowOf(g, 5, QStringLiteral("103")), "mnuReply"),
              QStringList({"mnuReply", "mnuCourtesy1", "mnuAssignJob"}));
    EXPECT_EQ(calls.last(), QStringLiteral("reply 103 Completed"));
    // The choice of the last pop-up is kept as a letter, A for Reply, and is empty after one that
    // was dismissed.
    EXPECT_EQ(w.JobMenuChoice, QStringLiteral("A"));
    // The selection survives a reload.
    w.RefreshGrd();
    Settle(w);
    // The rows are new after the refresh, so the selection is found again by job number rather
    // than kept as a row index.
    EXPECT_EQ(w.SelectedJobID, QStringLiteral("103"));
    EXPECT_EQ(g->Text(g->SelectedRow(), 4), QStringLiteral("103"));

    // A left click opens no pop-up.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, CellCentre(g, 0, 4));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The toolbar's Reply button is enabled when a job is selected and the user has the right. The
// loop runs both kinds of user through the same steps: select a row, clear the selection,
// double-click.
TEST_F(Lists, TheReplyButtonFollowsTheSelectionForAUserWithTheRight)
{
    struct Case {
        bool right;
        bool enabledWhenSelected;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.right);
        // The button opens the follow-up dialog; without one it stays disabled whatever the rule.
        GridCommands::OpenFollowUp = [](const QString&, const QString&, const QString&) { return false; };
        frmMain& w = ShownWindow();
        // Set after the window has loaded and before the row is clicked, so the click is what
        // applies the right to the button.
        Globals::User.ReplyAllowed = c.right;
        QAction* reply = nullptr;
        // The button is found by its Key property, which does not depend on the caption. If
        // several matched, the last would be taken.
        for (QAction* a : w.Toolbar1->actions())
            if (a->property("Key").toString() == QLatin1String("Reply"))
                reply = a;
        ASSERT_NE(reply, nullptr);
        ClickRow(w.grdJob, 1);
        EXPECT_EQ(reply->isEnabled(), c.enabledWhenSelected);
        w.grdJob->clearSelection();
        EXPECT_FALSE(reply->isEnabled());
        w.grdJob_DblClick(1); // a double-click applies the rule too
        EXPECT_FALSE(reply->isEnabled());
    }
}

// ---- failed SMS ----------------------------------------------------------------------------

class FailedSms : public Lists {
protected:
    // Builds the gateway's database as an SQLite file with three failed messages, 1 to 3. The
    // second one has an apostrophe and Chinese characters, which have to survive listing and
    // resending.
    void SetUp() override
    {
        Lists::SetUp();
        // A file from an earlier test would still have its tables and rows, and the messages 1 to
        // 3 would come on top of them.
        QFile::remove(PgTestDb::SmsDbFile());
        {
            // The inner block destroys the connection handle and the query before removeDatabase
            // is called. Qt requires that; a handle still alive would leave the connection in use.
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("smsfixture"));
            db.setDatabaseName(PgTestDb::SmsDbFile());
            ASSERT_TRUE(db.open());
            // Qt's SQLite driver runs one statement per call, so the schema is cut at its
            // semicolons and the pieces are run one by one, followed by the inserts.
            const QStringList statements =
                MainWindowTest::SourceFile(QStringLiteral("db/sms-schema-sqlite.sql"))
                    .split(QLatin1Char(';')) +
                QStringList{"INSERT INTO GNS_MessageTxFailLog VALUES (1, '2024-03-05 09:00:00', '+6011', "
                            "'Towels ready', 9, 0)",
                            "INSERT INTO GNS_MessageTxFailLog VALUES (2, '2024-03-05 09:30:00', '+6022', "
                            "'Guest''s lamp, 房间 1203', 9, 0)",
                            "INSERT INTO GNS_MessageTxFailLog VALUES (3, '2024-03-05 09:40:00', '+6033', "
                            "'Iron', 9, 0)"};
            QSqlQuery q(db);
            // The cut leaves blank pieces, at least after a last semicolon, and these are not
            // statements.
            for (const QString& s : statements)
                if (!s.trimmed().isEmpty())
                    q.exec(s);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("smsfixture"));
    }
    // Looks into the gateway's file over a connection of its own and not over the one the program
    // uses, so it shows what was really stored. It also runs statements without a result, such as
    // the drop table below, and then returns an empty list.
    QStringList SmsRows(const QString& sql)
    {
        QStringList rows;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("smscheck"));
            db.setDatabaseName(PgTestDb::SmsDbFile());
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            while (q.next()) {
                QStringList fields;
                for (int f = 0; f < q.record().count(); ++f)
                    fields << q.value(f).toString();
                rows << fields.join(QLatin1Char('|'));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("smscheck"));
        return rows;
    }
};

// The window's own start fills this list, so there is no load to call here. Message number, date,
// receiver and text are the first four columns.
TEST_F(FailedSms, TheListShowsTheGatewaysFailureLog)
{
    frmMain& w = LoadWindow();
    EXPECT_EQ(Column(w.vbalSMS, 1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Column(w.vbalSMS, 3), QStringList({"+6011", "+6022", "+6033"}));
    EXPECT_EQ(w.vbalSMS->Text(1, 3), QStringLiteral("Guest's lamp, 房间 1203"));
    // Only the beginning is compared, so a fraction of a second after the time would not matter.
    EXPECT_TRUE(w.vbalSMS->Text(0, 1).startsWith(QStringLiteral("2024-03-05 09:00:00")));
}

// Resending inserts the message into GNS_MessageTx and removes it from GNS_MessageTxFailLog. The
// selection must go with it, or a second Resend could send the same message twice.
TEST_F(FailedSms, AResentMessageMovesToTheOutgoingTableAndTheSelectionGoesWithIt)
{
    frmMain& w = ShownWindow();
    ListGrid* g = w.vbalSMS;
    ASSERT_EQ(g->rowCount(), 3);
    // A right-click beside the rows before any selection offers nothing.
    EXPECT_EQ(RightClickAndPick(g, QPoint(), "mnuResend", nullptr, Road::BesideTheRows), QStringList());
    ClickRow(g, 0);
    EXPECT_EQ(w.SelectedSMSID, QStringLiteral("1"));
    // Message 1 was selected and the pointer is on the row of message 2, so it is message 2 that
    // must be sent.
    EXPECT_EQ(RightClickAndPick(g, 1, "mnuResend"), QStringList({"mnuResend", "mnuDeleteSMS"}));
    // The outgoing row carries the time of the resend, 10:00, not that of the failure, 09:30, and
    // the status 3 instead of the 9 it had in the failure log.
    EXPECT_EQ(
        SmsRows(QStringLiteral("select msg_date, msg_receiver, msg_text, msg_status, msg_processing from "
                               "GNS_MessageTx")),
        QStringList({"2024-03-05 10:00:00|+6022|Guest's lamp, 房间 1203|3|0"}));
    EXPECT_EQ(SmsRows(QStringLiteral("select msg_id from GNS_MessageTxFailLog")), QStringList({"1", "3"}));
    EXPECT_EQ(Column(g, 1), QStringList({"1", "3"}));
    // The resent message is no longer selected: a second resend is not offered.
    EXPECT_EQ(w.SelectedSMSID, QString());
    EXPECT_EQ(RightClickAndPick(g, QPoint(), "mnuResend", nullptr, Road::BesideTheRows), QStringList());
    // Still one row: the pop-up had no Resend to run.
    EXPECT_EQ(SmsRows(QStringLiteral("select count(*) from GNS_MessageTx")), QStringList({"1"}));

    // Delete: gone from the log, nothing sent; a selection still listed stays.
    ClickRow(g, 0);
    ClickRow(g, 1);
    // Row 1 is message 3 by now, since message 2 has left the list.
    EXPECT_EQ(RightClickAndPick(g, 1, "mnuDeleteSMS"), QStringList({"mnuResend", "mnuDeleteSMS"}));
    EXPECT_EQ(SmsRows(QStringLiteral("select msg_id from GNS_MessageTxFailLog")), QStringList({"1"}));
    EXPECT_EQ(SmsRows(QStringLiteral("select count(*) from GNS_MessageTx")), QStringList({"1"}));
    ClickRow(g, 0);
    qint16 active = 1;
    // Message 1 is still in the log, so the load finds it again by its number and keeps it
    // selected.
    w.LoadSMSFail(active);
    EXPECT_EQ(w.SelectedSMSID, QStringLiteral("1"));
    EXPECT_EQ(g->SelectedRow(), 0);
}

// Every list with a pop-up menu: the right button on a row that is not the selected one makes
// it current and selected before the pop-up shows, and the entry picked acts on it; the Menu key
// acts on the current row, as before.
TEST_F(FailedSms, ThePopUpOfEveryListActsOnTheRowUnderThePointer)
{
    // The cases share one window and one database and run in the order of the table. Deleting
    // message 3 leaves 1 and 2, so the last case starts on message 1, moves down to 2 and resends
    // that. A case added before it must leave two rows.
    frmMain& w = ShownWindow();
    Globals::User.ReplyAllowed = true;
    QStringList calls;
    GridCommands::OpenCourtesy = [&](const QString& job) { calls << QStringLiteral("courtesy ") + job; };
    GridCommands::OpenAssign = [&](const QString& job) { calls << QStringLiteral("assign ") + job; };
    GridCommands::OpenFollowUp = [&](const QString& job, const QString& status, const QString&) {
        calls << QStringLiteral("reply ") + job + QLatin1Char(' ') + status;
        return true;
    };
    const struct {
        const char* name;
        ListGrid* frmMain::* grid;
        int keyColumn; // 1-based column of the row's key
        const char* chosen; // the row selected first (its key; "" = the first row)
        const char* target; // the row right-clicked ("" = with the Menu key, the next row, moved to with Down)
        bool menuKey;
        const char* pick;
        const char* did; // the command it ran, or "" for the failed-SMS list (see below)
    } cases[] = {
        {"job list, Reply Job", &frmMain::grdJob, 5, "103", "99", false, "mnuReply", "reply 99 Opened"},
        {"job list, CourtesyCall", &frmMain::grdJob, 5, "99", "101", false, "mnuCourtesy1", "courtesy 101"},
        {"job list, Assign Job", &frmMain::grdJob, 5, "101", "102", false, "mnuAssignJob", "assign 102"},
        {"job list, Menu key", &frmMain::grdJob, 5, "", "", true, "mnuAssignJob", ""},
        {"failed SMS, Delete SMS", &frmMain::vbalSMS, 1, "1", "3", false, "mnuDeleteSMS", ""},
        {"failed SMS, Menu key", &frmMain::vbalSMS, 1, "", "", true, "mnuResend", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListGrid* g = w.*c.grid;
        calls.clear();
        // An empty key stands for the first row; *c.chosen is the first character, which is zero
        // for an empty string.
        const int chosen = *c.chosen ? RowOf(g, c.keyColumn, QLatin1String(c.chosen)) : 0;
        ASSERT_GE(chosen, 0);
        ClickRow(g, chosen);
        int target = *c.target ? RowOf(g, c.keyColumn, QLatin1String(c.target)) : -1;
        if (c.menuKey) {
            // Key events go to the widget with the focus, so the list needs it before Down and the
            // Menu key can reach it.
            ASSERT_TRUE(Keyboard::Focus(g));
            Keyboard::Key(Qt::Key_Down);
            target = chosen + 1;
        }
        ASSERT_GE(target, 0);
        // If both were the same row, the test could not tell the row under the pointer from the
        // one selected before.
        ASSERT_NE(target, chosen);
        // Read before the pop-up, because the failed-SMS commands take the row out of the list.
        const QString key = g->Text(target, c.keyColumn - 1);
        std::pair<int, int> atMenu{-1, -1};
        const QStringList offered =
            RightClickAndPick(g, c.menuKey ? QPoint() : CellCentre(g, target, 4), c.pick, &atMenu,
                              c.menuKey ? Road::MenuKey : Road::Mouse);
        EXPECT_TRUE(offered.contains(QLatin1String(c.pick))) << offered.join(' ').toStdString();
        // Current row and selected row must both have moved by the time the pop-up is on screen,
        // not only once the command runs.
        EXPECT_EQ(atMenu, std::make_pair(target, target));
        if (g == w.grdJob) {
            EXPECT_EQ(w.SelectedJobID, key);
            // The Menu key case has no fixed text and builds it from the row reached: from job 104
            // at the top, Down leads to 103, and assign 103 is expected. Comparing the whole list
            // also rules out a second call.
            EXPECT_EQ(calls, QStringList{*c.did ? QLatin1String(c.did) : QStringLiteral("assign ") + key});
        } else {
            // The picked command went to the message right-clicked: gone from the failure log.
            EXPECT_FALSE(SmsRows(QStringLiteral("select msg_id from GNS_MessageTxFailLog")).contains(key));
            EXPECT_EQ(RowOf(g, 1, key), -1);
        }
    }
}

// A message may leave the failure log only once it is in the outgoing table; if that insert fails,
// it must stay where the operator can resend it.
TEST_F(FailedSms, AFailedResendKeepsTheMessageInTheFailureLog)
{
    frmMain& w = ShownWindow();
    ListGrid* g = w.vbalSMS;
    // Without the outgoing table the insert of the resend has to fail, while the failure log can
    // still be changed.
    SmsRows(QStringLiteral("drop table GNS_MessageTx"));
    ClickRow(g, 0);
    RightClickAndPick(g, 0, "mnuResend");
    EXPECT_EQ(SmsRows(QStringLiteral("select msg_id from GNS_MessageTxFailLog")),
              QStringList({"1", "2", "3"}));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Resend SMS : "))) << TodaysLog().toStdString();
    EXPECT_EQ(g->rowCount(), 3);
}

TEST_F(FailedSms, WithoutTheGatewaysDatabaseTheStatementsReportFailure)
{
    frmMain& w = LoadWindow();
    // An open connection would go on working whatever the environment says. Dropping it forces the
    // next statement to look up the data source again.
    Module_Common::ResetConnections();
    const QByteArray savedIni = qgetenv("ODBCINI");
    const QByteArray savedSys = qgetenv("ODBCSYSINI");
    // Both variables are pointed at a place without configuration, so neither the user's nor the
    // system's data sources can be found.
    qputenv("ODBCSYSINI", QFile::encodeName(Path(QStringLiteral("nowhere"))));
    qputenv("ODBCINI", QFile::encodeName(Path(QStringLiteral("nowhere/odbc.ini"))));
    QString err;
    {
        const TestSupport::FixtureStatements mine; // the test's own, past the list's commands
        EXPECT_FALSE(Module_Common::ExecQuerySMS(
            QStringLiteral("Delete from GNS_MessageTxFailLog where msg_id = 1"), err));
    }
    // The list keeps the messages last loaded, and the load says it failed.
    qint16 active = 1;
    // Unlike a successful load that finds nothing, a failed one must not empty the list: the three
    // rows from the start stay in place.
    EXPECT_FALSE(w.LoadSMSFail(active));
    EXPECT_EQ(w.vbalSMS->rowCount(), 3);
    // The environment belongs to the whole process, so it is put back, and the connections are
    // dropped once more so that none outlives the broken settings.
    qputenv("ODBCINI", savedIni);
    qputenv("ODBCSYSINI", savedSys);
    Module_Common::ResetConnections();
    // Read straight from the file, this shows that the failed delete of message 1 did not reach
    // the database.
    EXPECT_EQ(SmsRows(QStringLiteral("select msg_id from GNS_MessageTxFailLog")),
              QStringList({"1", "2", "3"}));
}

} // namespace test_lists
