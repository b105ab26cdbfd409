// The front desk's check-out of three rooms while the server stand-in goes down at the second
// room: before or after its job-number request, its runner lookup or its job's insert ran (or
// before the insert ran, the test then running it itself: the server ran it late). The window
// keeps its events running while it waits, says which rooms were checked out and which not, a
// Check-out while the server is still down writes nothing, and once the server is back a
// Check-out raises the rest so that every room has exactly one check-out job (rows counted),
// each for its own runner. On both database roads.
#include "housekeepingfixture.h"

#include "housekeeping/frmfrontdesk.h"
#include "housekeeping/housekeepingstatements.h"
#include "housekeeping/housekeepingwindows.h"

#include <QListWidget>
#include <QPushButton>
#include <QSet>

#include <ostream>
#include <tuple>

namespace e2e_frontdeskfaults {

using Fault = CallCenterServer::Fault;
using TestSupport::WaitFor;

struct FaultCase {
    const char* name;
    const char* request; // the texts that mark the second room's request
    const char* also;
    Fault fault;
    bool lateRun;         // the test runs the stopped request itself once the window gave up
    bool unreadableDb;    // the client's database cannot be read while the window looks for the job
    const char* told;     // what the operator is told at the failed Check-out (lines joined by "\r\n")
    int storedAtOnce;     // the rooms with a job after the failed Check-out
    int checkedOutAtOnce; // the rooms ticked no more after it
    int lastUpdated;      // the rooms the Check-out after the server's return raises
    int announced;        // the jobs announced in the end
    bool noRunnerAtLast = false; // 1102, which has no runner by design, is raised at the last Check-out
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

const char kCounterLost[] = "Failed to get next job number.\r\n"
                            "The call-center server could not be reached or did not answer.\r\n"
                            "Checked out: 1101.\r\nNot checked out: 1102, 1103.\r\n";
const char kInsertLost[] = "Fail To Save this Job.\r\n"
                           "The call-center server could not be reached or did not answer.\r\n"
                           "Checked out: 1101.\r\nNot checked out: 1102, 1103.\r\n";

const FaultCase kFrontDeskFaultCases[] = {
    {"CounterLostBeforeItRan", "CounterJob", "", Fault::StopBeforeRunning, false, false, kCounterLost, 1, 1,
     2, 3, true},
    {"CounterRanReplyLost", "CounterJob", "", Fault::StopAfterRunning, false, false, kCounterLost, 1, 1, 2,
     3, true},
    // A runner look-up that got no answer is told as such: the room is not stored paging nobody.
    {"RunnerLookupLost", "tbRoomEscalationDetail", "'1102'", Fault::StopBeforeRunning, false, false,
     "The front-desk runner of room 1102 could not be looked up, so the room was not checked out.\r\n"
     "The call-center server could not be reached or did not answer.\r\n"
     "Checked out: 1101.\r\nNot checked out: 1102, 1103.\r\n",
     1, 1, 2, 3, true},
    {"InsertLostBeforeItRan", "into tbJobMaster", "'1102'", Fault::StopBeforeRunning, false, false,
     kInsertLost, 1, 1, 2, 3, true},
    {"InsertRanLate", "into tbJobMaster", "'1102'", Fault::StopBeforeRunning, true, false, kInsertLost, 1, 1,
     2, 3},
    {"InsertRanReplyLost", "into tbJobMaster", "'1102'", Fault::StopAfterRunning, false, false,
     "Fail To Save this Job.\r\n"
     "The call-center server could not be reached or did not answer.\r\n"
     "Checked out: 1101, 1102.\r\n"
     "Checked out, but the other stations were not told of the job: 1102.\r\n"
     "Checked out with no runner (the room has no front-desk runner, so nobody was paged): 1102.\r\n"
     "Not checked out: 1103.\r\n",
     2, 2, 1, 2},
    // The window cannot know: it says so, keeps the room ticked, and finds the job on the next
    // Check-out (while the server is still down) instead of raising it again.
    {"InsertRanReplyLostDatabaseUnreadable", "into tbJobMaster", "'1102'", Fault::StopAfterRunning, false,
     true,
     "Fail To Save this Job.\r\n"
     "The call-center server could not be reached or did not answer.\r\n"
     "Checked out: 1101.\r\n"
     "Not checked out: 1103.\r\n"
     "Not known whether checked out (the database could not be read): 1102. Check-out looks for their jobs "
     "before "
     "it raises them again.\r\n",
     2, 1, 1, 2},
};

using Param = std::tuple<Roads::Road, FaultCase>;

std::string ParamName(const ::testing::TestParamInfo<Param>& info) { return Roads::NameWithCase(info); }

class FrontDeskFault : public HousekeepingFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        road_ = std::get<0>(GetParam());
        HousekeepingFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // 1102 has no front-desk runner: its job must not take another room's.
        Direct(QStringLiteral("DELETE FROM tbRoomEscalationDetail WHERE sRoom='1102' AND sJobType='800'"));
        maxBefore_ = DbValue(QStringLiteral("select max(nJobID) from tbJobMaster"));
        allBefore_ = Count(QStringLiteral("select count(*) from tbJobMaster"));
    }
    qint64 Count(const QString& sql) { return DbValue(sql).toLongLong(); }
    // The check-out jobs raised by the test: "room|runner", in job order.
    QStringList Jobs()
    {
        return Rows(QStringLiteral("select sRoomNo, sAssignToUser from tbJobMaster where nJobID > ") +
                    maxBefore_ + QStringLiteral(" and sRemarks = 'Check-Out' order by nJobID"));
    }
    QStringList Announced() const
    {
        QStringList jobs;
        for (const QString& f : frames_) {
            if (!f.contains(QStringLiteral("MNEW")))
                continue;
            clsMsgFmt m;
            m.SetMsg(f);
            if (m.GetField(QStringLiteral("INF")).startsWith(QStringLiteral("Notification for New Job")))
                jobs << m.GetField(QStringLiteral("JOB"));
        }
        return jobs;
    }
    frmFrontDesk* OpenAndTick()
    {
        HousekeepingWindows::OpenFrontDesk();
        frmFrontDesk* w = HousekeepingWindows::FrontDesk();
        if (!w || !QTest::qWaitForWindowExposed(w))
            return nullptr;
        auto* box = Control<QLineEdit>(w, "txtRoom");
        for (const char* room : {"1101", "1102", "1103"}) {
            QTest::keyClicks(box, QLatin1String(room));
            QTest::keyClick(box, Qt::Key_Return);
        }
        return w;
    }
    static QStringList Ticked(frmFrontDesk* w)
    {
        QStringList rooms;
        auto* list = w->findChild<QListWidget*>(QStringLiteral("LstRoom"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                rooms << Housekeeping::FrontDeskRoomOf(list->item(i)->text());
        return rooms;
    }
    void Reconnect()
    {
        server_->SetFaultHook(nullptr);
        RestartServer();
        link_->Timer1()->setInterval(50);
        link_->Timer1()->start();
        ASSERT_TRUE(WaitFor([this] { return link_->Status() == 1 && server_->ClientCount() == 1; }, 10000));
        link_->Timer1()->stop();
    }

    QString maxBefore_;
    qint64 allBefore_ = 0;
};

INSTANTIATE_TEST_SUITE_P(Roads, FrontDeskFault,
                         ::testing::Combine(Roads::Both(), ::testing::ValuesIn(kFrontDeskFaultCases)), ParamName);

TEST_P(FrontDeskFault, TheOperatorIsToldWhichRoomsWereCheckedOutAndCheckOutAgainRaisesEachOnce)
{
    const FaultCase c = std::get<1>(GetParam());
    frmFrontDesk* w = OpenAndTick();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(Ticked(w), (QStringList{"1101", "1102", "1103"}));
    QPointer<frmFrontDesk> alive(w);

    // The stand-in stops at the second room's request of the kind.
    QStringList stopped;
    int seen = 0;
    server_->SetFaultHook([&](const QString& header, const QStringList& statements) {
        const QString all = statements.join(u' ');
        if (!stopped.isEmpty() || header != QLatin1String("MSGQ") ||
            !all.contains(QLatin1String(c.request), Qt::CaseInsensitive) ||
            !all.contains(QLatin1String(c.also)))
            return Fault::None;
        if (!*c.also && ++seen < 2)
            return Fault::None;
        stopped = statements;
        if (c.unreadableDb) {
            // The client's database is gone by the time the window looks.
            Globals::Workstation.SQLServer = false;
            Globals::Workstation.DataSource = Path(QStringLiteral("missing/hotel.db"));
            Module_Common::ResetConnections();
        }
        return c.fault;
    });
    int ticksWhileBusy = 0;
    bool buttonOffWhileBusy = true;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (alive && alive->Busy()) {
            ++ticksWhileBusy;
            buttonOffWhileBusy = buttonOffWhileBusy && !Control<QPushButton>(alive, "Command1")->isEnabled();
        }
    });
    ticker.start(0);
    Click(w, "Command1");
    ticker.stop();
    ASSERT_FALSE(stopped.isEmpty()) << "the stand-in never saw the request";
    EXPECT_FALSE(server_->IsListening());
    EXPECT_GT(ticksWhileBusy, 0) << "the events stopped while the window waited";
    EXPECT_TRUE(buttonOffWhileBusy);

    // What the operator is told, and what is stored.
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().at(0).startsWith(QString::fromUtf8(c.told)))
        << MsgBoxSeam::ShownTexts().at(0).toStdString();
    if (c.unreadableDb)
        Roads::UseRoad(road_, dbFile_);
    EXPECT_EQ(Jobs().size(), c.storedAtOnce);
    ASSERT_FALSE(alive.isNull()) << "the window stays for another Check-out";
    EXPECT_FALSE(alive->Busy());
    EXPECT_TRUE(Control<QPushButton>(alive, "Command1")->isEnabled());
    // The rooms checked out are ticked no more.
    EXPECT_EQ(Ticked(alive), QStringList({"1101", "1102", "1103"}).mid(c.checkedOutAtOnce));

    // Check-out while the server is still down: nothing is written, the operator is told.
    MsgBoxSeam::Clear();
    Click(alive, "Command1");
    ASSERT_EQ(MsgBoxSeam::ShownTexts().size(), 1);
    EXPECT_TRUE(MsgBoxSeam::ShownTexts().at(0).contains(QStringLiteral("could not be reached")))
        << MsgBoxSeam::ShownTexts().at(0).toStdString();
    EXPECT_EQ(Jobs().size(), c.storedAtOnce);

    if (c.lateRun) {
        // The server ran the stopped insert after all, later than the window looked.
        QString error;
        BatchExecutor late =
            StandinDb::OpenExecutor(road_ == Roads::Road::Odbc, Roads::RoadSource(road_, dbFile_), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(late(Batch(stopped)).ok);
        ASSERT_EQ(Jobs().size(), 2);
    }

    // The server is back: Check-out raises the rest, once each.
    ASSERT_NO_FATAL_FAILURE(Reconnect());
    MsgBoxSeam::Clear();
    Click(alive, "Command1");
    EXPECT_EQ(MsgBoxSeam::ShownTexts(),
              QStringList{QString::number(c.lastUpdated) + QStringLiteral(" room(s) updated") +
                          (c.noRunnerAtLast ? QStringLiteral("\r\nChecked out with no runner (the room has no "
                                                             "front-desk runner, so nobody was paged): 1102.")
                                            : QString())});
    EXPECT_TRUE(WaitFor([&] { return alive.isNull() || !alive->isVisible(); }));

    EXPECT_EQ(Jobs(), (QStringList{"1101|9101", "1102|", "1103|9101"}));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from tbJobMaster")), allBefore_ + 3);
    // Each job announced at most once; only the one found stored while the link was down went
    // unannounced.
    const QStringList announced = Announced();
    EXPECT_EQ(announced.size(), QSet<QString>(announced.begin(), announced.end()).size());
    EXPECT_EQ(announced.size(), c.announced);
}

} // namespace e2e_frontdeskfaults
