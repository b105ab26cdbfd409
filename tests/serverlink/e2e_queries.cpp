// The job, reminder, follow-up, directory and reference queries against the call-center
// server stand-in on the demo hotel: the rows the windows will show come back.
#include "schedstat.h"
#include "foundation/clock.h"
#include "foundation/clsrsformat.h"
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "linkfixture.h"
#include "serverlink/cachedlists.h"

#include <QElapsedTimer>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Fixture for the query cases: a link to the server on the demo hotel, a fixed department, no job
// type filter and a date range around today. It changes process-wide globals, which TearDown puts
// back so that later tests do not inherit them.
class QueryLink : public LinkFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because link_ is handed to the globals below.
        LinkFixture::SetUp();
        Globals::User.UserDept = QStringLiteral("Call Centre");
        Globals::User.SecurityJobTypeFilter.clear();
        // The Module_Main and Module_Common calls take no link argument, so the link is published
        // here for them.
        Globals::SocketForm = link_.get();
        // The range moves with the clock: on 10 May it runs from 8 May to 11 May.
        from_ = Clock::Today().addDays(-2);
        to_ = Clock::Today().addDays(1);
    }
    void TearDown() override
    {
        // Lists and pointer are dropped before the base tears down, so no global is left pointing
        // at a link that is gone. SQLServer is reset because one case switches it on.
        Module_Main::ReleaseCachedLists();
        Globals::SocketForm = nullptr;
        Globals::Workstation.SQLServer = false;
        LinkFixture::TearDown();
    }
    // The values of one column over every data row.
    static QStringList Column(const clsRSFormat& rs, int field)
    {
        QStringList values;
        // NumRow is the index of the last data row, not a count: 0 means one row and -1 none. The
        // loop therefore includes NumRow, and an answer without rows gives an empty list.
        for (int i = 0; i <= rs.NumRow(); ++i)
            values << rs.GetData(i, field);
        return values;
    }

    QDate from_;
    QDate to_;
};

TEST_F(QueryLink, SingleJobWithTheSettlersDirectoryEntry)
{
    clsRSFormat rs;
    ASSERT_TRUE(link_->SendQuerySingleJobCmd(rs, QStringLiteral("10004")));
    EXPECT_EQ(rs.NumRow(), 0);
    EXPECT_EQ(rs.GetData(0, 5), QStringLiteral("1105"));          // sRoomNo
    EXPECT_EQ(rs.GetData(0, 8), QStringLiteral("003"));           // sJobType
    EXPECT_EQ(rs.GetData(0, 14), QStringLiteral("60-5101"));      // sSettledBy
    EXPECT_FALSE(rs.GetData(0, 21).isEmpty());                    // sJobCode
    EXPECT_EQ(rs.GetData(0, 32), QStringLiteral("Kavitha Nair")); // the settler's name

    // A job without a settler still comes back; a job that does not exist gives false.
    clsRSFormat open;
    ASSERT_TRUE(link_->SendQuerySingleJobCmd(open, QStringLiteral("10001")));
    // The settler's name comes from an outer join, so without a settler the job row stays and this
    // column is empty.
    EXPECT_EQ(open.GetData(0, 32), QString());
    clsRSFormat none;
    EXPECT_FALSE(link_->SendQuerySingleJobCmd(none, QStringLiteral("99999")));
    EXPECT_EQ(none.NumRow(), -1);
    // An id that is no number asks for job 0, not for every job.
    clsRSFormat injected;
    EXPECT_FALSE(link_->SendQuerySingleJobCmd(injected, QStringLiteral("10001 or 1=1")));
}

TEST_F(QueryLink, HistoryOfAJobAndTheSingleReminderMarkedRead)
{
    clsRSFormat reminders;
    ASSERT_TRUE(link_->SendQueryReminderBasedOnJobIDCmd(reminders, QStringLiteral("10007"), from_, to_));
    // Both columns are compared as whole lists, which fixes the number of reminders, their order,
    // and which calling number belongs to which extension.
    EXPECT_EQ(Column(reminders, 5), (QStringList{QStringLiteral("3105"), QStringLiteral("9901")}));
    EXPECT_EQ(Column(reminders, 6), (QStringList{QStringLiteral("60-3105"), QStringLiteral("60-9901")}));
    EXPECT_TRUE(reminders.GetData(1, 4).contains(QStringLiteral("level 2")));

    clsRSFormat followUps;
    ASSERT_TRUE(link_->SendQueryFollowUpBasedOnJobIDCmd(followUps, QStringLiteral("10003"), from_, to_));
    EXPECT_EQ(followUps.NumRow(), 0);
    EXPECT_TRUE(followUps.GetData(0, 5).contains(QStringLiteral("spare part")));
    clsRSFormat noFollowUps;
    EXPECT_FALSE(link_->SendQueryFollowUpBasedOnJobIDCmd(noFollowUps, QStringLiteral("10001"), from_, to_));

    // The index of an unread reminder is looked up in the table, so the case does not depend on
    // how the demo rows are numbered.
    const QString unread =
        DbValue(QStringLiteral("select JobReminderIdx from tbJobReminder where nIsNew = 1"));
    ASSERT_FALSE(unread.isEmpty());
    clsRSFormat one;
    ASSERT_TRUE(link_->SendQuerySingleReminderCmd(one, unread));
    EXPECT_EQ(one.GetData(0, 0), unread);
    EXPECT_EQ(one.GetData(0, 2), QStringLiteral("[System]"));
    // Fetching a single reminder also writes: the row chosen for nIsNew = 1 now holds 0. A caller
    // that only wants to look changes the state as well.
    EXPECT_EQ(DbValue(QStringLiteral("select nIsNew from tbJobReminder where JobReminderIdx = ") + unread),
              QStringLiteral("0"));

    const QString followUpId =
        DbValue(QStringLiteral("select FollowUpIdx from tbJobFollowUp where nJobID = 10003"));
    clsRSFormat oneFollowUp;
    ASSERT_TRUE(link_->SendQuerySingleFollowUpCmd(oneFollowUp, followUpId));
    EXPECT_EQ(oneFollowUp.GetData(0, 2), QStringLiteral("operator"));
}

TEST_F(QueryLink, ListsOfTheUsersViewInBothLiteralForms)
{
    // The setting decides how the client writes its literals; the data stays the same, so both
    // passes must meet the same expectations.
    for (bool sqlServer : {false, true}) {
        SCOPED_TRACE(sqlServer ? "SQL Server literals" : "Jet literals");
        Globals::Workstation.SQLServer = sqlServer;
        clsRSFormat jobs;
        ASSERT_TRUE(link_->SendQueryJobMasterCmd(jobs, -1, from_, to_));
        const QStringList ids = Column(jobs, 11);
        EXPECT_TRUE(ids.contains(QStringLiteral("10001")));
        EXPECT_FALSE(ids.contains(QStringLiteral("10011"))); // scheduled jobs live elsewhere
        // The row is looked up by job number, so the check does not depend on the sort order.
        EXPECT_EQ(jobs.GetData(ids.indexOf(QStringLiteral("10001")), 15), QStringLiteral("Housekeeping"));

        clsRSFormat opened;
        // The second argument narrows the list: 4 leaves job 10006 alone, while -1 above brought
        // 10001 as well.
        ASSERT_TRUE(link_->SendQueryJobMasterCmd(opened, 4, from_, to_));
        EXPECT_EQ(Column(opened, 11), QStringList{QStringLiteral("10006")});

        clsRSFormat byGuest;
        ASSERT_TRUE(link_->SendQueryJobBasedOnGuestCodeCmd(byGuest, QStringLiteral("G20000"), from_, to_));
        EXPECT_EQ(byGuest.GetData(0, 1), QStringLiteral("10001"));
        clsRSFormat guestReminders;
        EXPECT_TRUE(link_->SendQueryReminderBasedOnGuestCodeCmd(guestReminders, QStringLiteral("G21628"),
                                                                from_, to_));
        // A last index of 1 means exactly two reminders for this guest.
        EXPECT_EQ(guestReminders.NumRow(), 1);
        clsRSFormat guestFollowUps;
        EXPECT_TRUE(link_->SendQueryFollowUpBasedOnGuestCodeCmd(guestFollowUps, QStringLiteral("G20444"),
                                                                from_, to_));
        clsRSFormat quoted;
        // The quotes must stay inside the literal. If they ended it, the condition '1'='1' would
        // match the jobs of other guests and the call would give true.
        EXPECT_FALSE(
            link_->SendQueryJobBasedOnGuestCodeCmd(quoted, QStringLiteral("G' or '1'='1"), from_, to_));

        clsRSFormat followUps;
        ASSERT_TRUE(link_->SendQueryJobFollowUpCmd(followUps, -1, from_, to_));
        // At least four follow-ups, as NumRow counts from zero.
        EXPECT_GE(followUps.NumRow(), 3);
        clsRSFormat reminders;
        ASSERT_TRUE(link_->SendQueryJobReminderCmd(reminders, 7, from_, to_));
        EXPECT_EQ(reminders.NumRow(), 1);
    }
    // A range without jobs is still an answer.
    clsRSFormat empty;
    EXPECT_TRUE(link_->SendQueryJobMasterCmd(empty, -1, QDate(2001, 1, 1), QDate(2001, 1, 2)));
    // True together with -1 is "answered, nothing found". The single-job query differs: there a
    // missing row makes the call itself return false.
    EXPECT_EQ(empty.NumRow(), -1);
}

TEST_F(QueryLink, DirectoryAndReferenceLists)
{
    clsRSFormat depts;
    ASSERT_TRUE(link_->SendQueryDeptCodeCmd(depts));
    EXPECT_GE(depts.NumRow(), 0);
    clsRSFormat contacts;
    EXPECT_TRUE(link_->SendQueryContactListCmd(contacts));

    clsRSFormat all;
    // An empty name asks for the whole directory; a name, as in the next call, narrows it to that
    // person.
    ASSERT_TRUE(link_->SendQueryIndividualListCmd(all, QString()));
    EXPECT_TRUE(Column(all, 0).contains(QStringLiteral("3101")));
    clsRSFormat one;
    ASSERT_TRUE(link_->SendQueryIndividualListCmd(one, QStringLiteral("Aisha Rahman")));
    EXPECT_EQ(Column(one, 1), QStringList{QStringLiteral("60-3101")});

    clsRSFormat rooms;
    ASSERT_TRUE(link_->SendQueryGuestListDetailCmd(rooms, QStringLiteral("1")));
    EXPECT_EQ(rooms.GetData(0, 0), QStringLiteral("1101"));
    EXPECT_EQ(rooms.GetData(0, 2), QStringLiteral("John Smith"));
    // One is added because NumRow is the last index: 12 rooms in the block give 11. Rooms of the
    // group CommonArea are left out of the count, as the list does not show them.
    EXPECT_EQ(
        rooms.NumRow() + 1,
        DbValue(QStringLiteral("select count(*) from Room where GroupID <> 'CommonArea' and BlockNo = '1'"))
            .toInt());
    clsRSFormat untouched;
    EXPECT_TRUE(link_->SendQueryGuestListDetailCmd(untouched, QStringLiteral("no such block")));
    // For an unknown block the set reports -2, not the -1 of an answer without rows, although the
    // call returns true. A caller looping up to NumRow gets no rows either way.
    EXPECT_EQ(untouched.NumRow(), -2);

    clsRSFormat items;
    ASSERT_TRUE(link_->SendQueryItemCodeCmd(items));
    EXPECT_EQ(items.GetData(0, 3), QStringLiteral("1001"));
    clsRSFormat runners;
    ASSERT_TRUE(link_->SendQueryRunnerIDCmd(runners));
    EXPECT_TRUE(Column(runners, 1).contains(QStringLiteral("60-3101")));

    QString listed = QStringLiteral("before");
    ASSERT_TRUE(link_->SendUserPagerDetail(QStringLiteral("_GW Engineering"), listed));
    EXPECT_EQ(listed.count(clsRSFormat::RowEnd), 4); // names and three members
    EXPECT_TRUE(link_->SendUserPagerDetail(QStringLiteral("O'Brien's group"), listed));
    // The same string is passed again and ends with the names row alone. So the four rows of the
    // first call were replaced, not added to, and the quote in the group name did no more than
    // match no group.
    EXPECT_EQ(listed.count(clsRSFormat::RowEnd), 1);

    // The job-code picker's list gets the codes whose description holds the word.
    QTreeWidget lstJob;
    // The columns must exist before the filler runs; the description is read from column 3 below.
    lstJob.setColumnCount(5);
    clsRSFormat templates;
    EXPECT_TRUE(link_->SendJobTemplate(templates, QStringLiteral("!Towel"), &lstJob));
    ASSERT_EQ(lstJob.topLevelItemCount(), 1);
    EXPECT_EQ(lstJob.topLevelItem(0)->text(3), QStringLiteral("Extra Towels"));
    // Without its list the filler fails on its own; the answer still counts.
    clsRSFormat noList;
    EXPECT_TRUE(link_->SendJobTemplate(noList, QString()));
    clsRSFormat byGroup;
    // Unlike the call above, this one fails when it has no list to fill, and the log names the
    // method.
    EXPECT_FALSE(link_->SendJobTemplateByGroup(byGroup, QStringLiteral("Housekeeping")));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendJobTemplateByGroup : ")));
}

TEST_F(QueryLink, CachedListsAndListFilling)
{
    ASSERT_TRUE(Module_Main::LoadJobTypeList());
    EXPECT_EQ(Module_Main::GetJobType(QStringLiteral("001")), QStringLiteral("Housekeeping"));
    // Codes are compared as text: "1" and "001" would be equal as numbers but are different codes
    // here.
    EXPECT_EQ(Module_Main::GetJobType(QStringLiteral("1")), QString());
    ASSERT_TRUE(Module_Main::GetRunner());
    EXPECT_GE(Module_Main::RunnerListRS->NumRow(), 10);
    ASSERT_TRUE(Module_Main::LoadIndvListWithFilter(QStringLiteral("Ben Tan")));
    EXPECT_EQ(Module_Main::IndvListRS->GetData(0, 0), QStringLiteral("3102"));

    QListWidget list;
    list.addItem(QStringLiteral("old"));
    const QString jobTypes = QStringLiteral("select sJobType from tbJobDetail order by sJobType");
    // The last argument is the row to select once the list is filled. The old entry goes, the nine
    // codes come in, and row 2 becomes current.
    EXPECT_TRUE(Module_Common::FillListFromServer(jobTypes, &list, 2));
    ASSERT_EQ(list.count(), 9);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("001"));
    EXPECT_EQ(list.currentRow(), 2);

    // A server that cannot answer the query drops the list loaded before.
    QString err;
    // Dropping the table makes the query fail at the server while the link stays up, so this
    // failure is apart from the lost link tested further down.
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("drop table tbJobDetail"), err)) << err.toStdString();
    EXPECT_FALSE(Module_Main::LoadJobTypeList());
    EXPECT_FALSE(Module_Main::JobTypeListRS);
    // A box whose read failed keeps the entries it had, the chosen one too.
    EXPECT_FALSE(Module_Common::FillListFromServer(jobTypes, &list, 0));
    EXPECT_EQ(list.count(), 9);
    // The failed call asked for row 0, yet row 2 stays current: neither the entries nor the
    // selection is touched until the read has succeeded.
    EXPECT_EQ(list.currentRow(), 2);

    // The link goes down: the loader fails and leaves the list absent; the box keeps its entries.
    server_->Stop();
    // Disconnecting the client as well makes its state certain at once, with no wait for it to
    // notice that the server has gone.
    link_->Disconnect();
    EXPECT_FALSE(Module_Main::LoadJobTypeList());
    EXPECT_FALSE(Module_Main::JobTypeListRS);
    QComboBox combo;
    combo.addItems({QStringLiteral("001"), QStringLiteral("002")});
    combo.setCurrentIndex(1);
    EXPECT_FALSE(Module_Common::FillListFromServer(jobTypes, &combo, 0));
    EXPECT_EQ(combo.count(), 2);
    // As with the list box, the requested row 0 is not applied when the read fails.
    EXPECT_EQ(combo.currentIndex(), 1);
    // With no list and no link the lookup gives an empty description instead of failing, so a
    // window can show it as it is.
    EXPECT_EQ(Module_Main::GetJobType(QStringLiteral("001")), QString());
}

TEST_F(QueryLink, FramesCarryTheirDescriptionsAndADownLinkAnswersAtOnce)
{
    clsRSFormat rs;
    ASSERT_TRUE(link_->SendQuerySingleJobCmd(rs, QStringLiteral("10004")));
    ASSERT_TRUE(link_->SendQueryJobListCmd(rs));
    const QString socketLog = TestSupport::ReadFile(
        Path(QStringLiteral("Log/SCK-") + Clock::Today().toString(QStringLiteral("yyyy-MM-dd")) +
             QStringLiteral(".log")));
    // The INF field repeats the statement ahead of the description and the job number, and QRY
    // then carries the statement itself. The text is matched exactly, spaces included, so a change
    // in how the query is put together shows up here.
    EXPECT_TRUE(socketLog.contains(
        QStringLiteral("|INF : SELECT * FROM tbJobMaster left outer JOIN tbPagingGroup on "
                       "upper(ltrim(rtrim(tbJobMaster.sSettledBy))) = upper(ltrim(rtrim(tbPagingGroup.sCallingNo))) and "
                       "ltrim(rtrim(tbJobMaster.sSettledBy)) <> ''  where nJobID = 10004 Query "
                       "Single Job. Job ID :: 10004|QRYSELECT * FROM tbJobMaster")));
    // Here INF holds only a short name and the description, without the statement.
    EXPECT_TRUE(socketLog.contains(QStringLiteral("|INFQueryJobList Query Job List|QRYSELECT sJobType, "
                                                  "Description   FROM tbJobDetail order by sJobType|CNT")));

    server_->Stop();
    link_->Disconnect();
    // Taken before the failing calls, to show that a command uses up its number even when nothing
    // can be sent.
    const qint32 before = link_->CommandCounter();
    SchedTimes::HeldTimer waited;
    waited.start();
    EXPECT_FALSE(link_->SendQueryDeptCodeCmd(rs));
    EXPECT_FALSE(link_->SendQueryJobMasterCmd(rs, -1, from_, to_));
    // Two seconds for both calls together: a down link has to be seen before sending, not by
    // waiting for an answer that cannot come.
    EXPECT_LT(waited.elapsed(), 2000);
    EXPECT_EQ(link_->CommandCounter(), before + 2);
}

TEST_F(QueryLink, AnswersWithoutRowsStillCount)
{
    QString err;
    // A department or runner table without rows: the answer alone is success.
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("delete from tbDepartment"), err))
        << err.toStdString();
    clsRSFormat depts;
    EXPECT_TRUE(link_->SendQueryDeptCodeCmd(depts));
    EXPECT_EQ(depts.NumRow(), -1);
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("delete from tbRunner"), err)) << err.toStdString();
    EXPECT_TRUE(Module_Main::GetRunner());
    // The list exists but is empty. After a failed load the pointer would be null, so callers can
    // tell "no runners" from "not loaded".
    ASSERT_TRUE(Module_Main::RunnerListRS);
    EXPECT_EQ(Module_Main::RunnerListRS->NumRow(), -1);

    // A guest room without a guest: the name reads as one blank.
    ASSERT_TRUE(Module_Common::ExecQuery(
        QStringLiteral("insert into Room (RoomNo, ExtNo, GuestName, CustomerID, GroupID, BlockNo) "
                       "values ('9901', '59901', NULL, NULL, 'Deluxe', 'Z')"),
        err))
        << err.toStdString();
    clsRSFormat rooms;
    ASSERT_TRUE(link_->SendQueryGuestListDetailCmd(rooms, QStringLiteral("Z")));
    // The new room is the only one in block Z, so exactly one row comes back.
    EXPECT_EQ(rooms.NumRow(), 0);
    EXPECT_EQ(rooms.GetData(0, 0), QStringLiteral("9901"));
    EXPECT_EQ(rooms.GetData(0, 2), QStringLiteral(" "));
    EXPECT_EQ(rooms.GetData(0, 4), QString()); // the block is not loaded
}

TEST_F(QueryLink, UserPagerAsksForTheGroupsWhateverThePagersAnswer)
{
    QTreeWidget lstUser;
    lstUser.setColumnCount(4);
    clsRSFormat rs;
    ASSERT_TRUE(link_->SendUserPager(rs, &lstUser));
    const int both = lstUser.topLevelItemCount();
    // More than two entries are needed here, because the two group names alone already make two,
    // as the next step shows. Anything above that came from the pager query.
    EXPECT_GT(both, 2);

    // The pager query fails on the server; the group names still come.
    QString err;
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("drop table tbPagingGroup"), err))
        << err.toStdString();
    // Emptied so that the count below holds only what the second call adds.
    lstUser.clear();
    clsRSFormat groupsOnly;
    EXPECT_TRUE(link_->SendUserPager(groupsOnly, &lstUser));
    ASSERT_EQ(lstUser.topLevelItemCount(), 2);
    EXPECT_EQ(lstUser.topLevelItem(0)->text(1), QStringLiteral("_GW Engineering"));

    // Neither answered: false.
    ASSERT_TRUE(Module_Common::ExecQuery(QStringLiteral("drop table tbPagingGroupDetail"), err))
        << err.toStdString();
    clsRSFormat none;
    // One answer out of two is enough for success; only when both queries fail does the call
    // return false.
    EXPECT_FALSE(link_->SendUserPager(none, &lstUser));
}

// Works without a server: the cached list is built by hand, which allows a duplicate code to be
// put in.
TEST(CachedLists, JobTypeDescriptionByExactCodeFirstRowWins)
{
    const QChar r = clsRSFormat::RowEnd;
    const QChar f = clsRSFormat::FieldSep;
    Module_Main::JobTypeListRS = std::make_shared<clsRSFormat>();
    // The first row holds the field names and is not data. Two rows with code 001 follow, and the
    // lookup has to stop at the first, "Housekeeping", and never reach "Second".
    Module_Main::JobTypeListRS->InterprateString(
        QStringLiteral("sJobType") + f + QStringLiteral("Description") + r + QStringLiteral("001") + f +
        QStringLiteral("Housekeeping") + r + QStringLiteral("001") + f + QStringLiteral("Second") + r);
    EXPECT_EQ(Module_Main::GetJobType(QStringLiteral("001")), QStringLiteral("Housekeeping"));
    EXPECT_EQ(Module_Main::GetJobType(QStringLiteral("1")), QString());
    Module_Main::ReleaseCachedLists();
    EXPECT_EQ(Module_Main::GetJobType(QStringLiteral("001")), QString());
    EXPECT_TRUE(Module_Main::JobTypeListRS); // a reader holds an empty list in place of none
    // Released again, so the empty list made by the lookup does not stay behind for other tests.
    Module_Main::ReleaseCachedLists();
}

} // namespace

namespace {

// The same link on both database roads: the stand-in and the client on the demo hotel in the
// embedded file, and on PostgreSQL through ODBC with the SQL Server statement forms.
class QueryLinkRoads : public QueryLink, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        // The road has to be set before the base set-up, which prepares the database and the link
        // for it.
        road_ = GetParam();
        QueryLink::SetUp();
    }
};

TEST_P(QueryLinkRoads, TheSameJobAndListsComeBackOnEitherRoad)
{
    clsRSFormat rs;
    ASSERT_TRUE(link_->SendQuerySingleJobCmd(rs, QStringLiteral("10004")));
    EXPECT_EQ(rs.GetData(0, 5), QStringLiteral("1105"));
    EXPECT_EQ(rs.GetData(0, 32), QStringLiteral("Kavitha Nair"));
    clsRSFormat jobs;
    ASSERT_TRUE(link_->SendQueryJobMasterCmd(jobs, 0, from_, to_));
    // At least two jobs, since the last index must be above 0.
    EXPECT_GT(jobs.NumRow(), 0);
    // Reads the table directly, past the link, to show that the demo hotel is really loaded on the
    // road under test.
    EXPECT_EQ(DbValue(QStringLiteral("SELECT RoomNo FROM Room WHERE RoomNo = '1105'")), QStringLiteral("1105"));
}

INSTANTIATE_TEST_SUITE_P(Roads, QueryLinkRoads, Roads::Both(), Roads::Name);

} // namespace
