// A reload of each of the main window's five lists, as the operator watching it sees it: rows
// are updated in place, never the whole list emptied and filled again. New rows come in at the
// top, rows that left the query go, a changed row is redrawn, and the selected row and the rows
// in view stay where they were.
#include "foundation/database.h"
#include "mainwindowfixture.h"
#include "pgtestdb.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>

namespace test_listreload {

// 5 March 2024, 10:00: 60 rows in each list (jobs 1001-1060 of op1 with a follow-up and a
// reminder each, scheduled jobs 2001-2060, failed messages 1-60).
const char* const kListReloadData = R"SQL(
INSERT INTO tbJobDetail (sJobType, Description) VALUES ('001', 'Housekeeping');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, nAssignType,
    sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept, sMobileNo)
SELECT 1000 + i, datetime('2024-03-05 07:00:00', '+' || i || ' minutes'), 'op1', 1, 1000 + i, 'Guest ' || i,
    '001', 0, '3101', 'HK', 'Job ' || i, '', 0, 'Call Centre', '60-3101' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO tbJobFollowUp (FollowUpIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew)
SELECT i, 1000 + i, 'op1', datetime('2024-03-05 08:00:00', '+' || i || ' minutes'), 1, 'Follow-up ' || i, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO tbJobReminder (JobReminderIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew)
SELECT i, 1000 + i, '[System]', datetime('2024-03-05 08:00:00', '+' || i || ' minutes'), 1, 'Escalated ' || i, 0
    FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO tbJobMasterSchedule (JobIdx, nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType,
    nAssignType, sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept)
SELECT i, 2000 + i, datetime('2024-03-06 07:00:00', '+' || i || ' minutes'), 'op1', 1, 2000 + i, 'Guest ' || i,
    '001', 0, '3101', 'HK', 'Schedule ' || i, '', 0, 'Call Centre' FROM n;
)SQL";

const char* const kSmsData = R"SQL(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO GNS_MessageTxFailLog (msg_id, msg_date, msg_receiver, msg_text, msg_status, msg_processing)
SELECT i, datetime('2024-03-05 09:00:00', '+' || i || ' seconds'), '+60' || i, 'Message ' || i, 9, 0 FROM n
)SQL";

// One list: where it shows, which cells hold its key and its text, and the statements that add
// two rows at its top (keys 61 or x061, then 62 or x062 above it), remove rows by key (%1, %2,
// %3) and change one row's text to "Changed" (%1).
struct ListCase {
    const char* name;
    ListGrid* frmMain::*grid;
    const char* folder; // nullptr: the bottom pane
    int keyColumn;      // 0-based
    int textColumn;
    bool smsDatabase;
    QStringList add;
    const char* remove;
    const char* change;
    QStringList added; // the keys of the added rows, top first
};

const ListCase kLists[] = {
    {"jobs",
     &frmMain::grdJob,
     "Job",
     4,
     7,
     false,
     {"INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, sJobType, "
      "nAssignType, sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept) VALUES "
      "(1061, '2024-03-05 09:01:00', 'op1', 1, '1061', 'New', '001', 0, '3101', 'HK', 'New', '', 0, "
      "'Call Centre'), (1062, '2024-03-05 09:02:00', 'op1', 1, '1062', 'New', '001', 0, '3101', 'HK', 'New', "
      "'', 0, 'Call Centre')"},
     "DELETE FROM tbJobMaster WHERE nJobID IN (%1, %2, %3)",
     "UPDATE tbJobMaster SET sRemarks = 'Changed' WHERE nJobID = %1",
     {"1062", "1061"}},
    {"follow-ups",
     &frmMain::grdFollowUp,
     "FollowUp",
     4,
     6,
     false,
     {"INSERT INTO tbJobFollowUp (FollowUpIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) "
      "VALUES "
      "(61, 1001, 'op1', '2024-03-05 09:30:00', 1, 'New', 0), (62, 1002, 'op1', '2024-03-05 09:31:00', 1, "
      "'New', 0)"},
     "DELETE FROM tbJobFollowUp WHERE FollowUpIdx IN (%1, %2, %3)",
     "UPDATE tbJobFollowUp SET sRemarks = 'Changed' WHERE FollowUpIdx = %1",
     {"62", "61"}},
    {"escalations",
     &frmMain::grdReminder,
     "Reminder",
     4,
     6,
     false,
     {"INSERT INTO tbJobReminder (JobReminderIdx, nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew) "
      "VALUES (61, 1001, '[System]', '2024-03-05 09:30:00', 1, 'New', 0), "
      "(62, 1002, '[System]', '2024-03-05 09:31:00', 1, 'New', 0)"},
     "DELETE FROM tbJobReminder WHERE JobReminderIdx IN (%1, %2, %3)",
     "UPDATE tbJobReminder SET sRemarks = 'Changed' WHERE JobReminderIdx = %1",
     {"62", "61"}},
    {"scheduled jobs",
     &frmMain::grdScheduledJob,
     "ScheduledJob",
     0,
     7,
     false,
     {"INSERT INTO tbJobMasterSchedule (JobIdx, nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, "
      "sJobType, nAssignType, sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, sAddedUserDept) "
      "VALUES (61, 2061, '2024-03-06 09:00:00', 'op1', 1, '2061', 'New', '001', 0, '3101', 'HK', 'New', '', "
      "0, "
      "'Call Centre'), (62, 2062, '2024-03-06 09:01:00', 'op1', 1, '2062', 'New', '001', 0, '3101', 'HK', "
      "'New', '', 0, 'Call Centre')"},
     "DELETE FROM tbJobMasterSchedule WHERE JobIdx IN (%1, %2, %3)",
     "UPDATE tbJobMasterSchedule SET sRemarks = 'Changed' WHERE JobIdx = %1",
     {"62", "61"}},
    // The gateway's log is read in the order it was written: the new rows go before the others.
    {"failed messages",
     &frmMain::vbalSMS,
     nullptr,
     0,
     3,
     true,
     {"INSERT INTO GNS_MessageTxFailLog (rowid, msg_id, msg_date, msg_receiver, msg_text, msg_status, "
      "msg_processing) VALUES (-2, 62, '2024-03-05 09:50:00', '+6062', 'New', 9, 0)",
      "INSERT INTO GNS_MessageTxFailLog (rowid, msg_id, msg_date, msg_receiver, msg_text, msg_status, "
      "msg_processing) VALUES (-1, 61, '2024-03-05 09:51:00', '+6061', 'New', 9, 0)"},
     "DELETE FROM GNS_MessageTxFailLog WHERE msg_id IN (%1, %2, %3)",
     "UPDATE GNS_MessageTxFailLog SET msg_text = 'Changed' WHERE msg_id = %1",
     {"62", "61"}},
};

class ListReload : public MainWindowTest::WindowFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // the SMS gateway's data source, before any ODBC use
        WindowFixture::SetUp();
        Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }
    // A fresh database and gateway log, and the window over them, shown.
    frmMain& FreshWindow()
    {
        window_.reset();
        Module_Common::ResetConnections();
        EXPECT_EQ(
            MainWindowTest::MakeDatabase(Globals::Workstation.DataSource, false, QString::fromUtf8(kListReloadData)),
            QString());
        QFile::remove(PgTestDb::SmsDbFile());
        RunOnSms({MainWindowTest::SourceFile(QStringLiteral("db/sms-schema-sqlite.sql")),
                  QString::fromUtf8(kSmsData)});
        frmMain& w = LoadWindow();
        w.showNormal();
        w.resize(1280, 720);
        QApplication::processEvents();
        return w;
    }
    // A fresh window (FreshWindow) with the case's list in view.
    ListGrid* FreshList(const ListCase& c)
    {
        frmMain& w = FreshWindow();
        if (c.folder)
            w.tvwMsgList_NodeClick(QString::fromLatin1(c.folder));
        return w.*c.grid;
    }
    // Scripts run on the gateway's database file, past the client.
    static void RunOnSms(const QStringList& scripts)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(PgTestDb::SmsDbFile().toUtf8().constData(), &db), SQLITE_OK);
        for (const QString& script : scripts) {
            char* message = nullptr;
            EXPECT_EQ(sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK)
                << (message ? message : "") << " in " << script.toStdString();
            sqlite3_free(message);
        }
        sqlite3_close(db);
    }
    static void Run(const ListCase& c, const QStringList& statements)
    {
        if (c.smsDatabase) {
            RunOnSms(statements);
            return;
        }
        for (const QString& sql : statements) {
            QString err;
            EXPECT_TRUE(Module_Common::ExecQuery(sql, err)) << err.toStdString();
        }
        Module_Common::CloseDB();
    }
    // The list's rows as they stand on screen, drawn by its own delegate.
    static QImage Drawn(ListGrid* g)
    {
        g->viewport()->repaint();
        return g->viewport()->grab().toImage();
    }
    // The same, drawn by Qt's standard delegate.
    static QImage DrawnByTheStandardDelegate(ListGrid* g)
    {
        QAbstractItemDelegate* own = g->itemDelegate();
        QStyledItemDelegate standard;
        g->setItemDelegate(&standard);
        const QImage drawn = Drawn(g);
        g->setItemDelegate(own);
        return drawn;
    }
    static int PixelsApart(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return a.width() * a.height();
        int apart = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                apart += a.pixel(x, y) != b.pixel(x, y);
        return apart;
    }
    static QStringList Keys(ListGrid* g, int column)
    {
        QStringList keys;
        for (int r = 0; r < g->rowCount(); ++r)
            keys << g->Text(r, column);
        return keys;
    }
};

TEST_F(ListReload, RowsAreUpdatedInPlaceKeepingTheSelectionAndTheRowsInView)
{
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.name);
        ListGrid* g = FreshList(c);
        frmMain& w = *window_;
        ASSERT_TRUE(g->isVisible());
        ASSERT_EQ(g->rowCount(), 60);

        // The operator picks row 25 and scrolls the list so row 20 is its top row.
        const QModelIndex picked = g->model()->index(25, c.textColumn);
        g->scrollTo(picked);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(picked).center());
        ASSERT_EQ(g->SelectedRow(), 25);
        g->verticalScrollBar()->setValue(20);
        QApplication::processEvents();
        ASSERT_EQ(g->rowAt(0), 20);
        const QString selectedKey = g->Text(25, c.keyColumn);
        const QString topKey = g->Text(20, c.keyColumn);
        const QString changedKey = g->Text(21, c.keyColumn); // a row in view
        const QStringList removedKeys{g->Text(1, c.keyColumn), g->Text(3, c.keyColumn),
                                      g->Text(5, c.keyColumn)};

        // Meanwhile two rows are added at the top, three above the view go, one in view changes.
        Run(c, c.add + QStringList{
                           QString::fromLatin1(c.remove).arg(removedKeys[0], removedKeys[1], removedKeys[2]),
                           QString::fromLatin1(c.change).arg(changedKey)});
        QSignalSpy resets(g->model(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(g->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(g->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(g->model(), &QAbstractItemModel::dataChanged);
        w.RefreshGrd();
        Settle(w);

        EXPECT_TRUE(resets.isEmpty()) << "the list was emptied and filled again";
        EXPECT_FALSE(removed.isEmpty());
        EXPECT_FALSE(inserted.isEmpty());
        const QStringList keys = Keys(g, c.keyColumn);
        EXPECT_EQ(keys.size(), 59);
        EXPECT_EQ(keys.mid(0, 2), c.added);
        for (const QString& gone : removedKeys)
            EXPECT_FALSE(keys.contains(gone)) << gone.toStdString();
        // The selection stays on its row, the rows in view where they were on screen.
        ASSERT_GE(g->SelectedRow(), 0);
        EXPECT_EQ(g->Text(g->SelectedRow(), c.keyColumn), selectedKey);
        EXPECT_EQ(g->currentIndex().row(), g->SelectedRow());
        EXPECT_EQ(g->Text(g->rowAt(0), c.keyColumn), topKey);
        // Only the changed row is redrawn.
        const int changedRow = int(keys.indexOf(changedKey));
        EXPECT_EQ(g->Text(changedRow, c.textColumn), QStringLiteral("Changed"));
        ASSERT_FALSE(changed.isEmpty());
        for (const QList<QVariant>& signal : changed) {
            EXPECT_EQ(signal[0].toModelIndex().row(), changedRow);
            EXPECT_EQ(signal[1].toModelIndex().row(), changedRow);
        }
    }
}

// Each list draws its cells (the texts elided to their columns, bold rows, colours, the selected
// row) as Qt's standard delegate does, also once a reload has changed a row and a column narrowed:
// a text laid out once and kept is drawn again only while it is what the cell holds.
TEST_F(ListReload, EachListDrawsItsCellsAsTheStandardDelegateDoes)
{
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.name);
        ListGrid* g = FreshList(c);
        frmMain& w = *window_;
        ASSERT_TRUE(g->isVisible());
        g->SelectRow(2);
        QApplication::processEvents();
        EXPECT_EQ(PixelsApart(Drawn(g), DrawnByTheStandardDelegate(g)), 0);

        Run(c, {QString::fromLatin1(c.change).arg(g->Text(1, c.keyColumn))});
        w.RefreshGrd();
        Settle(w);
        ASSERT_EQ(g->Text(1, c.textColumn), QStringLiteral("Changed"));
        g->horizontalHeader()->resizeSection(c.textColumn, 40);
        g->horizontalHeader()->resizeSection(c.keyColumn, 20);
        QApplication::processEvents();
        EXPECT_EQ(PixelsApart(Drawn(g), DrawnByTheStandardDelegate(g)), 0);
    }
}

// A list scrolled to its top stays there, so the rows new at the top come into view.
TEST_F(ListReload, AListAtItsTopShowsTheNewRows)
{
    const ListCase& jobs = kLists[0];
    frmMain& w = FreshWindow();
    ASSERT_EQ(w.grdJob->verticalScrollBar()->value(), 0);
    Run(jobs, jobs.add);
    w.RefreshGrd();
    Settle(w);
    EXPECT_EQ(w.grdJob->rowAt(0), 0);
    EXPECT_EQ(w.grdJob->Text(0, jobs.keyColumn), QStringLiteral("1062"));
}

// A reload reads the failed messages through a connection of its own, off the GUI thread: the
// window goes on answering while the gateway's driver loads and connects.
TEST_F(ListReload, AReloadReadsTheFailedMessagesOffTheGuiThread)
{
    frmMain& w = FreshWindow();
    ASSERT_EQ(w.vbalSMS->rowCount(), 60);
    RunOnSms({QStringLiteral("DELETE FROM GNS_MessageTxFailLog WHERE msg_id = 7")});
    QStringList onGuiThread;
    Module_Common::SetGuiThreadStatementHook([&onGuiThread](const QString& statement, const QString& site) {
        onGuiThread << site + QStringLiteral(": ") + statement;
    });
    w.RefreshGrd();
    Settle(w);
    TestSupport::InstallGuiThreadStatementGuard();
    EXPECT_TRUE(onGuiThread.isEmpty()) << onGuiThread.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.vbalSMS->rowCount(), 59);
    EXPECT_FALSE(Keys(w.vbalSMS, 0).contains(QStringLiteral("7")));
}

// A reload of more jobs than the window goes over in one pass: a job that left past the first
// pass's rows, its place in the list's order taken by another (the list as long as before), gives
// its place to the job that took it: that one shows and is current, but no job is chosen.
TEST_F(ListReload, AJobReplacedPastTheFirstPassOfAReloadGivesItsPlaceButNotItsChoiceToTheJobInIt)
{
    frmMain& w = FreshWindow();
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 15000) "
                       "INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sGuestName, "
                       "sJobType, nAssignType, sAssignToUser, sAssignToDept, sRemarks, sNotifyUsers, nCount, "
                       "sAddedUserDept, sMobileNo) SELECT 100000 + 2 * i, datetime('2024-03-05 06:00:00', '-' || i || "
                       "' seconds'), 'op1', 1, 1000 + i, 'Guest ' || i, '001', 0, '3101', 'HK', 'Job ' || i, '', 0, "
                       "'Call Centre', '60-3101' FROM n"),
        err))
        << err.toStdString();
    Module_Common::CloseDB();
    w.RefreshGrd();
    Settle(w);
    ListGrid* g = w.grdJob;
    ASSERT_EQ(g->rowCount(), 15060);
    const int key = kLists[0].keyColumn;
    int row = -1;
    for (int r = 0; r < g->rowCount() && row < 0; ++r)
        if (g->Text(r, key) == QLatin1String("102000"))
            row = r;
    ASSERT_GT(row, 12000);
    g->SelectRow(row);
    ASSERT_EQ(g->SelectedRow(), row);

    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("UPDATE tbJobMaster SET nJobID = 102001 WHERE nJobID = 102000"),
                                         err))
        << err.toStdString();
    Module_Common::CloseDB();
    w.RefreshGrd();
    Settle(w);
    ASSERT_EQ(g->rowCount(), 15060);
    EXPECT_EQ(g->Text(row, key), QStringLiteral("102001"));
    EXPECT_EQ(g->currentIndex().row(), row);
    EXPECT_EQ(g->SelectedRow(), -1);
    EXPECT_EQ(w.SelectedJobID, QString());
    EXPECT_TRUE(w.PanelText(1).endsWith(frmMain::ChosenJobLeftText(QStringLiteral("102000"))))
        << w.PanelText(1).toStdString();
}

} // namespace test_listreload
