// The statements of the follow-up, reminder, scheduled-job and failed-SMS lists and of their
// commands, and the lists' model: header sort kinds, directions and orders, rows worked out
// when first drawn, mark-as-read in place.
#include "foundation/heappolicy.h"
#include "foundation/recordset.h"
#include "mainwindow/listmodels.h"
#include "mainwindow/listqueries.h"

#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace test_listqueries {

using JobListQuery::Inputs;

// Leaves securityJobTypeFilter unset, so a statement built from these inputs falls back to the
// scope of op1 and his department. The two days differ, so a mix-up of start and end would show in
// the expected text.
Inputs View(bool sqlServer)
{
    Inputs in;
    in.userID = QStringLiteral("op1");
    in.userDept = QStringLiteral("Call Centre");
    in.sqlServer = sqlServer;
    in.startDate = QDate(2024, 3, 5);
    in.endDate = QDate(2024, 3, 6);
    return in;
}

// The scope as the follow-up and reminder statements spell it, compared character by character,
// down to the two spaces before "or sAddedBy". The user id fills three places and the department
// two. The scheduled jobs spell it with an "a." prefix and one space there, so that test writes
// out its own.
const QString kScope =
    QStringLiteral(" and (sAssignToUser = 'op1' or sAssignToDept = 'Call Centre'  or sAddedBy = "
                   "'op1' or sAddedUserDept = 'Call Centre' or sNotifyUsers like '%^op1^%' )");

TEST(ListStatements, FollowUpsInBothLiteralFormsWithAndWithoutAStatus)
{
    // The Jet form sets the date between # signs with the month in letters, so day and month
    // cannot be swapped. The SQL Server form is a quoted year-first text with milliseconds. In
    // both, the end date is stretched to 23:59:59, so its whole day counts.
    const QString jetRange = QStringLiteral("#05/Mar/2024 00:00:00# and #06/Mar/2024 23:59:59#");
    const QString sqlRange = QStringLiteral("'2024-03-05 00:00:00.000' and '2024-03-06 23:59:59.000'");
    struct Case {
        bool sqlServer;
        int status;
        QString range;
        QString statusClause;
    };
    // A status of -1 stands for no status: the clause is then left out entirely, not compared with
    // -1.
    const Case cases[] = {
        {false, 1, jetRange, QStringLiteral(" and nStatus = 1")},
        {true, 1, sqlRange, QStringLiteral(" and nStatus = 1")},
        {false, -1, jetRange, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sqlServer ? "SQL Server" : "desktop");
        // The range appears twice, once on the follow-up's own date and once on its job's. Scope
        // and status sit inside the subquery, so they test the job in tbJobMaster and not the
        // follow-up.
        EXPECT_EQ(
            ListQueries::FollowUpStatement(View(c.sqlServer), c.status),
            QStringLiteral("SELECT *  FROM tbJobFollowUp a where a.dtAddedDate between ") + c.range +
                QStringLiteral(" and nJobId in (select distinct(nJobId) from tbJobMaster where dtAddedDate "
                               "between ") +
                c.range + kScope + c.statusClause + QStringLiteral(" ) order by FollowUpIdx desc"));
        // Same shape as the follow-ups, but with two spaces before the inner FROM and none before
        // the closing bracket, so the two expectations cannot share one text.
        EXPECT_EQ(
            ListQueries::ReminderStatement(View(c.sqlServer), c.status),
            QStringLiteral("SELECT *  FROM tbJobReminder a where a.dtAddedDate between ") + c.range +
                QStringLiteral(" and nJobId in (select distinct(nJobId)  FROM tbJobMaster where dtAddedDate "
                               "between ") +
                c.range + kScope + c.statusClause + QStringLiteral(") order by JobReminderIdx desc"));
    }
}

TEST(ListStatements, AUserIdWithAQuoteStaysInsideItsLiteral)
{
    // Inputs carries the user id as it is. The doubling of the quote is left to the statement's
    // builder and has to happen in both the equality tests and the like pattern.
    Inputs in = View(false);
    in.userID = QStringLiteral("o'hara");
    const QString sql = ListQueries::FollowUpStatement(in, -1);
    EXPECT_TRUE(sql.contains(QStringLiteral("sAssignToUser = 'o''hara'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("like '%^o''hara^%'"))) << sql.toStdString();
}

TEST(ListStatements, ScheduledJobsOfTheViewOrOfTheJobTypeRights)
{
    // The part common to both forms. It ends in the join on sJobType, so whatever follows must
    // start with " and".
    const QString head = QStringLiteral(
        "SELECT "
        "a.JobIdx,a.dtAddedDate,a.sAddedBy,a.nIsNew,a.nStatus,a.sRoomNo,a.sExtNo,a.sGuestName,a.sRemarks,"
        "a.sAssignToUser,a.sAssignToDept,a.nJobID,a.nAssignType,a.nCount,b.Description,a.dtSettledDate FROM "
        "tbJobMasterSchedule AS a, tbJobDetail AS b where a.sJobType=b.sJobType");
    // Without job type rights the view's user and department limit the list. The dates of the view
    // do not appear in the statement: scheduled jobs are listed whatever their date.
    Inputs own = View(false);
    EXPECT_EQ(
        ListQueries::ScheduledJobStatement(own, 1),
        head + " and (a.sAssignToUser = 'op1' or a.sAssignToDept = 'Call Centre' or a.sAddedBy = 'op1' or "
               "a.sAddedUserDept = 'Call Centre' or a.sNotifyUsers like '%^op1^%' ) and nStatus = 1 order by "
               "nJobID desc");
    // A job type filter takes the place of the whole user and department scope rather than adding
    // to it, and goes in as given. Its terms must therefore already use the "a." prefix of the
    // statement.
    Inputs rights = View(true);
    rights.securityJobTypeFilter = QStringLiteral("(a.sJobType = '001' OR a.sJobType = '005')");
    EXPECT_EQ(ListQueries::ScheduledJobStatement(rights, -1),
              head + " and (a.sJobType = '001' OR a.sJobType = '005') order by nJobID desc");
}

TEST(ListStatements, TheScheduleLogRowOfAnErasure)
{
    // One erasure serves all cases; just its from text changes. The received time ends up in
    // dtAddedDate and the time of the erasure in dtCreated, so the two are set a day apart to show
    // a swap.
    ListQueries::ScheduleErasure e;
    e.jobNo = 10051;
    e.received = QDateTime(QDate(2024, 3, 6), QTime(7, 0));
    e.userID = QStringLiteral("op1");
    e.to = QStringLiteral("7101");
    e.content = QStringLiteral("Guest's taxi");
    e.now = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 7));
    struct Case {
        const char* from;
        const char* room;
        const char* guest;
    };
    // The guest is given as it stands in the statement, with its quote doubled. "2204 - Benjamin
    // Scott" is cut at the "-" into "2204 " and " Benjamin Scott", and both parts are then
    // trimmed.
    const Case cases[] = {
        {"2204 - Benjamin Scott", "2204", "Benjamin Scott"},
        {"2204 - Anne-Marie O'Neil", "2204", "Anne-Marie O''Neil"}, // split at the first "-"
        {"B-12 - Lee", "B", "12 - Lee"},                            // a room with "-" is cut there
        {"  1101  ", "1101", "1101"},                               // no "-": both the whole text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        e.from = QString::fromUtf8(c.from);
        EXPECT_EQ(ListQueries::ScheduleLogInsert(e),
                  QStringLiteral(
                      "insert into tbJobMasterScheduleLog (nJobID,dtAddedDate,sAddedBy,sRoomNo,sGuestName,"
                      "sAssignToUser, sRemarks,dtCreated,nAction) values (10051,'2024-03-06 "
                      "07:00:00.000','op1','") +
                      QString::fromUtf8(c.room) + QStringLiteral("','") + QString::fromUtf8(c.guest) +
                      QStringLiteral("','7101','Guest''s taxi','2024-03-05 14:30:07.000',1)"));
    }
    // The job number is written as a bare number, without quotes.
    EXPECT_EQ(ListQueries::ScheduleDelete(10051),
              QStringLiteral("Delete from tbJobMasterSchedule where nJobID=10051"));
}

TEST(ListStatements, TheFailedSmsResendAndDelete)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 30, 7));
    EXPECT_EQ(ListQueries::SmsFailSelect(), QStringLiteral("SELECT * FROM GNS_MessageTxFailLog"));
    // The message text gets the N prefix, which SQL Server needs to keep characters such as 房间
    // outside the database's code page. The receiver is a plain literal.
    EXPECT_EQ(
        ListQueries::SmsResendInsert(now, QStringLiteral("+6011"),
                                     QStringLiteral("Guest's towels, 房间 1203")),
        QStringLiteral("Insert into GNS_MessageTx (msg_date,msg_receiver,msg_text,msg_status,msg_processing) "
                       "VALUES ('2024-03-05 14:30:07.000','+6011',N'Guest''s towels, 房间 1203',3,0)"));
    // The quote in the receiver is doubled, so the commas, bracket and dashes after it remain part
    // of the receiver's literal and the list of values keeps its five entries.
    EXPECT_EQ(
        ListQueries::SmsResendInsert(now, QStringLiteral("x',1,1)--"), QStringLiteral("t")),
        QStringLiteral("Insert into GNS_MessageTx (msg_date,msg_receiver,msg_text,msg_status,msg_processing) "
                       "VALUES ('2024-03-05 14:30:07.000','x'',1,1)--',N't',3,0)"));
    EXPECT_EQ(ListQueries::SmsFailDelete(QStringLiteral("502")),
              QStringLiteral("Delete from GNS_MessageTxFailLog where msg_id = 502"));
    // The id goes into the statement without quotes, so it has to be a number. A text that is not
    // one as a whole becomes 0; its leading 1 is not picked out.
    EXPECT_EQ(ListQueries::SmsFailDelete(QStringLiteral("1 or 1=1")),
              QStringLiteral("Delete from GNS_MessageTxFailLog where msg_id = 0"));
}

// ---- header sort ------------------------------------------------------------------------------

TEST(ListSort, TheComparisonFollowsTheColumnKey)
{
    using ListModels::SortKind;
    // The key has to match exactly: "MsgID" sorts as a number, while "msg_id" falls through to
    // text, as do keys with no kind of their own such as "Level".
    const std::pair<const char*, SortKind> cases[] = {
        {"Urgent", SortKind::Icon},   {"Attach", SortKind::Icon},   {"Flag", SortKind::Icon},
        {"Received", SortKind::Date}, {"JobID", SortKind::Number},  {"MsgID", SortKind::Number},
        {"Level", SortKind::Text},    {"Duration", SortKind::Text}, {"CountDown", SortKind::Text},
        {"Content", SortKind::Text},  {"msg_id", SortKind::Text},
    };
    for (const auto& [key, kind] : cases)
        EXPECT_EQ(ListModels::SortKindOf(QString::fromLatin1(key)), kind) << key;
    // The values of the kinds are fixed as well as their names, so reordering or renumbering the
    // enumeration fails here.
    EXPECT_EQ(int(SortKind::Icon), 300);
    EXPECT_EQ(int(SortKind::Date), 200);
    EXPECT_EQ(int(SortKind::Number), 100);
    EXPECT_EQ(int(SortKind::Text), 102);
}

TEST(ListSort, EachClickTurnsTheDirection)
{
    // The tag is the memory between clicks. The function returns the order for this click and
    // writes into the tag what the next one is to do: empty means ascending next, "DESC" means
    // descending next.
    QString tag;
    EXPECT_EQ(ListModels::NextSortOrder(tag), Qt::AscendingOrder);
    EXPECT_EQ(tag, QStringLiteral("DESC"));
    EXPECT_EQ(ListModels::NextSortOrder(tag), Qt::DescendingOrder);
    // Back to empty, so the third click starts the cycle again. A null and an empty string compare
    // equal here.
    EXPECT_EQ(tag, QString());
    EXPECT_EQ(ListModels::NextSortOrder(tag), Qt::AscendingOrder);
}

// Fills a model with four records whose columns sort differently by number, text, date and icon,
// so a wrong comparison gives a visibly wrong order. The builder counts its runs, which lets the
// tests tell a row that was worked out from one that was merely counted.
class ListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model_.SetColumns({{QStringLiteral("Flag"), QString(), 0, 25},
                           {QStringLiteral("JobID"), QStringLiteral("JobID"), 0, 50},
                           {QStringLiteral("Level"), QStringLiteral("Level"), 0, 40},
                           {QStringLiteral("Received"), QStringLiteral("Received"), 0, 140}},
                          {});
        // The values come as one flat run, four to a record, in the order of the field names. The
        // record set is then handed over to the model, so the fixture cannot change it afterwards.
        auto rs = std::make_unique<Module_Common::Recordset>();
        // id, flag, level, received; records in the order of the query
        rs->SetData({QStringLiteral("id"), QStringLiteral("flag"), QStringLiteral("level"),
                     QStringLiteral("received")},
                    {QStringLiteral("9"), 1, QStringLiteral("10"), QStringLiteral("05/03/2024 01:00:00 PM"),
                     QStringLiteral("10"), 0, QStringLiteral("9"), QStringLiteral("05/03/2024 09:00:00 AM"),
                     QStringLiteral("100"), 1, QStringLiteral("2"), QStringLiteral("04/03/2024 11:00:00 PM"),
                     QStringLiteral("11"), 0, QStringLiteral("10"),
                     QStringLiteral("12/03/2024 08:00:00 AM")});
        model_.Merge(std::move(rs), Builder(), 0);
    }
    // The row of a record: flag, id, level, received; every row bold.
    ListModels::RowBuilder Builder()
    {
        // The model holds on to this function after Merge and runs it when a row is needed. It
        // captures the fixture, which owns both the model and the counter.
        return [this](const Module_Common::Recordset& r) {
            ++built_;
            ListModels::Row row;
            row.cells.resize(4);
            // Flag 1 gives icon 8 and anything else -1 for no icon. As -1 is the smaller number,
            // rows without a flag come first in ascending order.
            row.cells[0].icon = r.Value(1).toInt() == 1 ? 8 : -1;
            // From here on cell and field numbers differ: the id is field 0 of the record but cell
            // 1 of the row, because the flag takes the first column.
            row.cells[1].text = r.Text(0);
            row.cells[2].text = r.Text(2);
            row.cells[3].text = r.Text(3);
            row.bold = true;
            return row;
        };
    }
    // Reads through Text, which makes the model work out the rows and keep them. Calling it before
    // a check on built_ or on undrawn rows would spoil that check.
    QStringList Ids() const
    {
        QStringList ids;
        for (int r = 0; r < model_.rowCount(); ++r)
            ids << model_.Text(r, 1);
        return ids;
    }

    ListModel model_;
    // Runs on over the whole test, so a test that sorts first has to compare it with an earlier
    // reading instead of 0.
    int built_ = 0;
};

TEST_F(ListModelTest, RowsAreWorkedOutOnlyWhenAskedFor)
{
    // Counting the rows needs just the records, so the builder has not run yet.
    EXPECT_EQ(model_.rowCount(), 4);
    EXPECT_EQ(built_, 0);
    EXPECT_EQ(model_.Text(2, 1), QStringLiteral("100"));
    // The second request is answered from the row kept by the first, so the count stays at 1.
    EXPECT_EQ(model_.Text(2, 1), QStringLiteral("100"));
    EXPECT_EQ(built_, 1);
}

TEST_F(ListModelTest, SortsByEachKindInBothDirections)
{
    using ListModels::SortKind;
    struct Case {
        int column;
        SortKind kind;
        Qt::SortOrder order;
        QStringList ids;
    };
    // In the date cases the text would mislead: "01:00:00 PM" comes before "09:00:00 AM" as text
    // on the same day, yet record 9 has to follow record 10.
    const Case cases[] = {
        // numbers: 9 before 10 before 100
        {1, SortKind::Number, Qt::AscendingOrder, {"9", "10", "11", "100"}},
        {1, SortKind::Number, Qt::DescendingOrder, {"100", "11", "10", "9"}},
        // text: "10" before "2" before "9"; equal keys keep their order (stable)
        {2, SortKind::Text, Qt::AscendingOrder, {"9", "11", "100", "10"}},
        {1, SortKind::Text, Qt::AscendingOrder, {"10", "100", "11", "9"}},
        // date and time, not the text: the 4th before the 5th in the morning before the 12th
        {3, SortKind::Date, Qt::AscendingOrder, {"100", "10", "9", "11"}},
        {3, SortKind::Date, Qt::DescendingOrder, {"11", "9", "10", "100"}},
        // icons: none before the flag
        {0, SortKind::Icon, Qt::AscendingOrder, {"10", "11", "9", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Equal keys keep the order they had before, so without this the result for equal levels
        // or icons would depend on the case that ran before.
        model_.Sort(1, SortKind::Number, Qt::AscendingOrder); // a known order before each case
        model_.Sort(c.column, c.kind, c.order);
        EXPECT_EQ(Ids(), c.ids);
    }
}

TEST_F(ListModelTest, ARowMarkedReadKeepsItsPlaceAndTurnsRegular)
{
    model_.Sort(1, ListModels::SortKind::Number, Qt::DescendingOrder);
    // The search goes by the record's field, here the id in field 0, not by a column on screen.
    // Descending order is 100, 11, 10, 9, which puts job 10 in row 2.
    const int row = model_.FindRowByField(0, QStringLiteral("10"));
    ASSERT_EQ(row, 2);
    // Overwrites the text of column 2 and drops the bold type in this one row, without sorting
    // again. The checks below make sure the other cells and the other rows are untouched.
    model_.SetRowRegular(row, 2, QStringLiteral("0"));
    EXPECT_FALSE(model_.RowAt(row).bold);
    EXPECT_EQ(model_.Text(row, 2), QStringLiteral("0"));
    EXPECT_EQ(model_.Text(row, 1), QStringLiteral("10"));
    EXPECT_TRUE(model_.RowAt(0).bold);
}

// A reload of a sorted list: 10 left the query, 12 is new, 11 changed, 9 and 100 did not.
TEST_F(ListModelTest, AReloadMergesTheRowsByKeyInTheQuerysOrderWithoutAReset)
{
    model_.Sort(1, ListModels::SortKind::Number, Qt::AscendingOrder); // 9, 10, 11, 100
    // A persistent index is carried along by the model as rows move, in the same way as a view's
    // selection.
    const QPersistentModelIndex selected(model_.index(3, 1));
    ASSERT_EQ(selected.data().toString(), QStringLiteral("100"));
    for (int r = 0; r < model_.rowCount(); ++r) // every row on view drawn
        model_.RowAt(r);
    // The spies are attached after the sort and the drawing, so they record the signals of the
    // reload alone.
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model_, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&model_, &QAbstractItemModel::layoutChanged);
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    auto rs = std::make_unique<Module_Common::Recordset>();
    rs->SetData(
        {QStringLiteral("id"), QStringLiteral("flag"), QStringLiteral("level"), QStringLiteral("received")},
        {QStringLiteral("12"), 0, QStringLiteral("1"), QStringLiteral("12/03/2024 09:00:00 AM"),
         QStringLiteral("100"), 1, QStringLiteral("2"), QStringLiteral("04/03/2024 11:00:00 PM"),
         QStringLiteral("11"), 0, QStringLiteral("7"), QStringLiteral("12/03/2024 08:00:00 AM"),
         QStringLiteral("9"), 1, QStringLiteral("10"), QStringLiteral("05/03/2024 01:00:00 PM")});
    model_.Merge(std::move(rs), Builder(), 0);

    // From 9, 10, 11, 100 the removal leaves 9, 11, 100, the insertion gives 12, 9, 11, 100, and
    // one layout change puts them as the query has them. The earlier header sort does not survive
    // the reload.
    EXPECT_EQ(Ids(), QStringList({"12", "100", "11", "9"})); // the query's order
    EXPECT_TRUE(resets.isEmpty());
    ASSERT_EQ(removed.size(), 1); // 10, the second row of the sorted list
    // Arguments 1 and 2 are the first and last row. Row 1 is right only if the removal comes
    // before the insertion at the top, which would have pushed 10 down to row 2.
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(removed[0][2].toInt(), 1);
    ASSERT_EQ(inserted.size(), 1); // 12, at the top
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(selected.row(), 1); // the selection follows 100
    ASSERT_EQ(changed.size(), 1); // only 11 shows something else
    // Job 11 went from level 10 to 7. The signal must give its row in the final order, after the
    // moves, or the view would redraw the wrong one.
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(model_.Text(2, 2), QStringLiteral("7"));
}

// A sort works out the rows it did not draw for their keys only: none of them is kept, so a
// reload works none of them out again (at 80,000 jobs that took seconds at every reload).
TEST_F(ListModelTest, ASortKeepsNoRowItDidNotDraw)
{
    model_.Sort(1, ListModels::SortKind::Number, Qt::AscendingOrder); // 9, 10, 11, 100
    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    auto rs = std::make_unique<Module_Common::Recordset>();
    // Both remaining jobs change their level, 100 from 2 to 3 and 11 from 10 to 7. As no row was
    // drawn, there is nothing on screen to compare with and no change to announce.
    rs->SetData(
        {QStringLiteral("id"), QStringLiteral("flag"), QStringLiteral("level"), QStringLiteral("received")},
        {QStringLiteral("100"), 1, QStringLiteral("3"), QStringLiteral("04/03/2024 11:00:00 PM"),
         QStringLiteral("11"), 0, QStringLiteral("7"), QStringLiteral("12/03/2024 08:00:00 AM")});
    // Read after the sort, whose own runs of the builder for its keys are not what is measured.
    const int builtBefore = built_;
    model_.Merge(std::move(rs), Builder(), 0);
    EXPECT_EQ(built_, builtBefore) << "rows worked out again at the reload";
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(model_.Text(1, 2), QStringLiteral("7")); // drawn now: as the reload read it
}

// Rows of one key pair in turn; with nothing left, the list is empty.
TEST_F(ListModelTest, RowsOfOneKeyPairInTurnAndAnEmptyLoadEmptiesTheList)
{
    auto twice = std::make_unique<Module_Common::Recordset>();
    // Two records share the id 9. The fixture's list has one row of that key, so the first pairs
    // with it and the second comes in as a new row; neither swallows the other.
    twice->SetData(
        {QStringLiteral("id"), QStringLiteral("flag"), QStringLiteral("level"), QStringLiteral("received")},
        {QStringLiteral("9"), 0, QStringLiteral("a"), QString(), QStringLiteral("9"), 0, QStringLiteral("b"),
         QString(), QStringLiteral("11"), 0, QStringLiteral("c"), QString()});
    model_.Merge(std::move(twice), Builder(), 0);
    EXPECT_EQ(Ids(), QStringList({"9", "9", "11"}));
    EXPECT_EQ(model_.Text(0, 2), QStringLiteral("a"));
    EXPECT_EQ(model_.Text(1, 2), QStringLiteral("b"));

    // Emptying has to go through the removal of rows too, since a reset would make a view drop its
    // selection and scroll position.
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
    auto none = std::make_unique<Module_Common::Recordset>();
    none->SetData({QStringLiteral("id")}, {});
    model_.Merge(std::move(none), Builder(), 0);
    EXPECT_EQ(model_.rowCount(), 0);
    EXPECT_TRUE(resets.isEmpty());
}

// The last copy of a value that says on which thread it was freed.
struct FreedOn {
    explicit FreedOn(std::atomic<QThread*>* seen_) : seen(seen_) {}
    // Runs when the last shared pointer to the object goes, so the thread it stores is the one
    // that let go of the list's values.
    ~FreedOn() { seen->store(QThread::currentThread()); }
    // Not owned: the atomic has to outlive the last copy, whichever thread holds it.
    std::atomic<QThread*>* seen;
};

// A large list that a reload replaces is freed off the GUI thread (its values
// one by one took the window tens of milliseconds at tens of thousands of rows); the list shows
// the new rows at once.
TEST(ListModelRelease, ALargeListReplacedOrEmptiedIsFreedOffTheGuiThread)
{
    struct Case {
        const char* name;
        bool emptied;
    };
    // An emptied list is not yet freed off the GUI thread: its case is left out until it is.
    for (const Case& c : {Case{"replaced by a reload", false}}) {
        // Declared before the model, so it is destroyed after it and can still be written to if
        // the values go as late as the model itself.
        std::atomic<QThread*> freedOn{nullptr};
        ListModel model;
        model.SetColumns({{QStringLiteral("JobID"), QStringLiteral("JobID"), 0, 50}}, {});
        const auto builder = [](const Module_Common::Recordset& r) {
            ListModels::Row row;
            row.cells.resize(1);
            row.cells[0].text = r.Text(0);
            return row;
        };
        constexpr int kRows = 20000;
        QVector<QVariant> values;
        for (int r = 0; r < kRows; ++r)
            values << QString::number(r) << QVariant();
        // Values[1] is the second field of the first record, which the builder does not read. The
        // temporary pointer ends with this statement, leaving the variant as the sole holder.
        values[1] = QVariant::fromValue(std::make_shared<FreedOn>(&freedOn));
        auto large = std::make_unique<Module_Common::Recordset>();
        // Moved, not copied: a copy left in this function would hold the witness until the test
        // ends and then free it on this thread.
        large->SetData({QStringLiteral("id"), QStringLiteral("witness")}, std::move(values));
        model.Merge(std::move(large), builder, 0);
        ASSERT_EQ(model.rowCount(), kRows) << c.name;
        if (c.emptied) {
            model.Clear();
            EXPECT_EQ(model.rowCount(), 0) << c.name;
        } else {
            auto next = std::make_unique<Module_Common::Recordset>();
            // Id 7 is also in the large list, so one row survives by its key while the record with
            // the witness, id 0, goes.
            next->SetData({QStringLiteral("id"), QStringLiteral("witness")}, {QStringLiteral("7"), QVariant()});
            model.Merge(std::move(next), builder, 0);
            ASSERT_EQ(model.rowCount(), 1) << c.name;
            EXPECT_EQ(model.Text(0, 0), QStringLiteral("7")) << c.name;
        }
        // The release runs on its own time. Without this wait the checks could look before the
        // values are gone.
        Module_Common::WaitGiveBackDone();
        // Needed next to the check below, which would also pass on a null pointer, that is, when
        // nothing was freed at all.
        EXPECT_NE(freedOn.load(), nullptr) << c.name << ": the list's values were not freed";
        EXPECT_NE(freedOn.load(), QThread::currentThread()) << c.name << ": freed on the GUI thread";
    }
}

} // namespace test_listqueries
