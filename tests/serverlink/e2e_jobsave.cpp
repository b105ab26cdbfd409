// The job save and the follow-up commands against the call-center server stand-in: what lands
// in the database, which frames the server received, what a second client is told, and the
// web-endpoint notice of a follow-up.
#include "foundation/clock.h"
#include "foundation/clsmsgfmt.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/smshttp.h"
#include "foundation/widgets/msgbox.h"
#include "serverlink/followupwindows.h"
#include "serverlink/frmsocket.h"
#include "serverlink/jobentrysnapshot.h"
#include "serverlink/jobstatements.h"
#include "standins/callcenterserver.h"
#include "standins/httpendpoint.h"
#include "standins/sqlbatch.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <ostream>

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30, 7));

bool WaitFor(const std::function<bool()>& cond, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A job-entry window as the save sees it: it drops the items it is told were saved.
class TestJobWindow : public JobEntryWindow {
public:
    JobEntrySnapshot Snapshot() const override { return snap; }
    void ItemsSaved(const QList<int>& indices) override
    {
        savedCalls << indices;
        QList<int> sorted = indices;
        std::sort(sorted.begin(), sorted.end(), std::greater<int>());
        for (int i : sorted)
            snap.items.removeAt(i);
    }
    void ItemsUnconfirmed(const QList<int>& indices, const QList<qint32>& jobNos) override
    {
        for (qsizetype k = 0; k < indices.size(); ++k)
            snap.items[indices[k]].unconfirmedJobNo = jobNos[k];
    }
    void Tell(const QString& text) override { told << text; }
    QObject* Window() override { return nullptr; }

    JobEntrySnapshot snap;
    QList<QList<int>> savedCalls;
    QStringList told;
};

JobItemEntry Item(const QString& code, const QString& desc, const QString& qty, const QString& assignee,
                  const QString& others = QString())
{
    return JobItemEntry{code, desc, qty, assignee, others};
}

// Another operator's station: a plain socket that collects the frames the server pushes.
class OtherClient {
public:
    bool Connect(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [this] { received += QString::fromUtf8(socket.readAll()); });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return WaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    QStringList Frames() const
    {
        QStringList out;
        for (const QString& piece : received.split(QChar(2), Qt::SkipEmptyParts))
            if (piece.endsWith(QChar(3)))
                out << piece.chopped(1);
        return out;
    }
    QTcpSocket socket;
    QString received;
};

class JobSaveE2E : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        Clock::SetFixed(kNow);
        Globals::Workstation.SQLServer = false;
        Globals::Workstation.LogQuery = 1;
        Globals::User.UserID = QStringLiteral("op1");
        Globals::User.UserDept = QStringLiteral("FO");
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        CreateDatabase();
        Globals::Workstation.DataSource = dbFile_;

        real_ = StandinDb::OpenSqliteExecutor(dbFile_);
        ASSERT_TRUE(real_);
        server_ = std::make_unique<CallCenterServer>([this](const QStringList& statements) {
            if (statements.join(QLatin1Char(' ')).contains(QStringLiteral("CounterJob")) &&
                ++counterCalls_ == failCounterCall_)
                return BatchOutcome{false, QString(), QStringLiteral("counter refused")};
            if (beforeBatch_ && beforeBatch_(statements))
                return BatchOutcome{true, QString(), QString()};
            const BatchOutcome out = real_(statements);
            if (afterBatch_)
                afterBatch_(statements);
            return out;
        });
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options));
        QObject::connect(server_.get(), &CallCenterServer::frameHandled,
                         [this](const QString& frame) { serverFrames_ << frame; });

        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n")
                .arg(server_->Port())
                .toUtf8());
        link_ = std::make_unique<frmSocket>();
        link_->ReplyTimeoutSec = 5;
        link_->Load();
        link_->Timer1()->stop();
        link_->Timer2()->stop();
        ASSERT_TRUE(WaitFor(
            [this] { return link_->State() == frmSocket::sckConnected && server_->ClientCount() == 1; }));
        ASSERT_TRUE(other_.Connect(server_->Port()));
        ASSERT_TRUE(WaitFor([this] { return server_->ClientCount() == 2; }));
    }
    void TearDown() override
    {
        link_.reset();
        server_.reset();
        real_ = nullptr;
        Module_Common::ResetConnections();
        QSqlDatabase::removeDatabase(QStringLiteral("jobsave-check"));
        ProgramFolderFixture::TearDown();
    }

    void Exec(const QString& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dbFile_.toUtf8().constData(), &db), SQLITE_OK);
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
        const QString message = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message.toStdString();
    }
    void CreateDatabase()
    {
        Exec(TestSupport::ReadFile(QStringLiteral(OLV_SOURCE_DIR "/db/schema-sqlite.sql")));
        Exec(QStringLiteral("UPDATE CounterJob SET CounterNo = 1000;"
                            "INSERT INTO tbJobExpireByJob (sJobCode, nExpireLevel, nExpireTimer) VALUES "
                            "('H01', 1, 15), ('C10', 1, 0);"
                            "INSERT INTO tbJobExpireAction (sJobType, nExpireLevel, nExpireTimer) VALUES "
                            "('00C', 1, 20), ('00H', 2, 99);"
                            "INSERT INTO tbPagingGroup (sPagerNo, sCallingNo, sPagingName) VALUES "
                            "  ('701', '65-501', 'Lobby Runner'), ('702', ' 502 ', 'Sean O''Brien');"));
    }
    // The rows of a query, each as its values' texts.
    QList<QStringList> Rows(const QString& sql)
    {
        QSqlDatabase db =
            QSqlDatabase::contains(QStringLiteral("jobsave-check"))
                ? QSqlDatabase::database(QStringLiteral("jobsave-check"))
                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("jobsave-check"));
        db.setDatabaseName(dbFile_);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            rows << row;
        }
        return rows;
    }
    // The frames the server received with this header, parsed.
    QList<clsMsgFmt> Received(const QString& header) const
    {
        QList<clsMsgFmt> out;
        for (const QString& f : serverFrames_) {
            if (!f.startsWith(header))
                continue;
            clsMsgFmt m;
            m.SetMsg(f);
            out << m;
        }
        return out;
    }
    QStringList OtherClientNoticeJobs() const
    {
        QStringList jobs;
        for (const QString& f : other_.Frames()) {
            if (!f.startsWith(QStringLiteral("MNEW")))
                continue;
            clsMsgFmt m;
            m.SetMsg(f);
            jobs << m.GetField(QStringLiteral("JOB"));
        }
        return jobs;
    }
    TestJobWindow GuestRoomWindow() const
    {
        TestJobWindow w;
        w.snap.txtRoomNo = QStringLiteral("0512");
        w.snap.txtExtNo = QStringLiteral("5512");
        w.snap.txtCustID = QStringLiteral("G77");
        w.snap.txtCustName = QStringLiteral("Ann O'Lee");
        return w;
    }

    QString dbFile_;
    BatchExecutor real_;
    int counterCalls_ = 0;
    int failCounterCall_ = -1;
    std::function<void(const QStringList&)> afterBatch_; // runs after the server ran a batch
    // Runs before the server runs a batch; true: the batch is never run.
    std::function<bool(const QStringList&)> beforeBatch_;
    std::unique_ptr<CallCenterServer> server_;
    std::unique_ptr<frmSocket> link_;
    OtherClient other_;
    QStringList serverFrames_;
};

const QString kJobColumns = QStringLiteral(
    "nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, sJobType, sGuestName, nAssignType, "
    "sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, sAddedUserDept, sJobCode, sCourtesy, "
    "Duration, "
    "dtNextExpire, sMobileNo, sOther, sQty, nPicture");

TEST_F(JobSaveE2E, TwoItemImmediateJobIsStoredFramedAndAnnounced)
{
    TestJobWindow w = GuestRoomWindow();
    w.snap.txtOthers = QStringLiteral(" quickly ");
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("**Towel"), QStringLiteral("2"),
                         QStringLiteral("Lobby Runner || 501 ; 701"))
                 << Item(QStringLiteral("C10"), QStringLiteral("Cleaning  deep"), QStringLiteral("1"),
                         QStringLiteral("Sean O'Brien || 502;702"), QStringLiteral("near bar"));

    JobSaveOutcome outcome;
    ASSERT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0, 1}));
    EXPECT_EQ(outcome.savedJobNos, (QList<qint32>{1001, 1002}));
    EXPECT_TRUE(outcome.AllSaved());
    EXPECT_TRUE(w.snap.items.isEmpty());

    const QList<QStringList> jobs =
        Rows(QStringLiteral("select ") + kJobColumns + QStringLiteral(" from tbJobMaster order by nJobID"));
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0], (QStringList{"1001",
                                    "2024-03-05 14:30:07",
                                    "op1",
                                    "1",
                                    "0512",
                                    "5512",
                                    "G77",
                                    "00H",
                                    "Ann O'Lee",
                                    "0",
                                    "Lobby Runner",
                                    "701",
                                    "2xTowel quickly",
                                    "1",
                                    "",
                                    "FO",
                                    "H01",
                                    "0",
                                    "15",
                                    "2024-03-05 14:45:07",
                                    "501",
                                    "",
                                    "2",
                                    "0"}));
    // The code's own level-1 row says 0 minutes: the job type's 20 apply.
    EXPECT_EQ(jobs[1], (QStringList{"1002",
                                    "2024-03-05 14:30:07",
                                    "op1",
                                    "1",
                                    "0512",
                                    "5512",
                                    "G77",
                                    "00C",
                                    "Ann O'Lee",
                                    "0",
                                    "Sean O'Brien",
                                    "702",
                                    "1xCleaning  deep quickly",
                                    "1",
                                    "",
                                    "FO",
                                    "C10",
                                    "0",
                                    "20",
                                    "2024-03-05 14:50:07",
                                    "502",
                                    "near bar",
                                    "1",
                                    "0"}));
    EXPECT_EQ(Rows(QStringLiteral("select nJobID, sJobcode, nQty from tbJobSent order by nJobID")),
              (QList<QStringList>{{"1001", "H01", "2"}, {"1002", "C10", "1"}}));

    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 2; }));
    const QList<clsMsgFmt> queries = Received(QStringLiteral("MSGQ"));
    QStringList infs;
    for (const clsMsgFmt& q : queries)
        infs << q.GetField(QStringLiteral("INF"));
    EXPECT_EQ(infs, (QStringList{"GetNextJobCounterRetrieve Next Job Counter.", "Send Job Sent",
                                 "Save Job Command", "GetNextJobCounterRetrieve Next Job Counter.",
                                 "Send Job Sent", "Save Job Command"}));
    EXPECT_TRUE(queries[2]
                    .GetField(QStringLiteral("QRY"))
                    .startsWith(QStringLiteral("insert into tbJobMaster (nJobID")));
    EXPECT_EQ(queries[2].GetField(QStringLiteral("MAC")), QStringLiteral("ST01"));

    const QList<clsMsgFmt> notices = Received(QStringLiteral("MNEW"));
    struct Expected {
        const char *job, *asd, *asu, *ite;
    } expected[] = {{"1001", "Lobby Runner", "701", "H01"}, {"1002", "Sean O'Brien", "702", "C10"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(notices[i].GetField(QStringLiteral("INF")),
                  QStringLiteral("Notification for New Job :: ") + expected[i].job);
        EXPECT_EQ(notices[i].GetField(QStringLiteral("JOB")), QString::fromLatin1(expected[i].job));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("AST")), QStringLiteral("0"));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("ASD")), QString::fromLatin1(expected[i].asd));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("ASU")), QString::fromLatin1(expected[i].asu));
        EXPECT_EQ(notices[i].GetField(QStringLiteral("ITE")), QString::fromLatin1(expected[i].ite));
    }
    // Counters: job number, sent record, insert, notice per item, from 2 upwards.
    EXPECT_EQ(notices[1].GetField(QStringLiteral("CNT")), QStringLiteral("9"));

    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs().size() == 2; }));
    EXPECT_EQ(OtherClientNoticeJobs(), (QStringList{"1001", "1002"}));
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("Save Job:insert into tbJobMaster (nJobID")));
}

TEST_F(JobSaveE2E, ScheduledJobGoesToTheScheduleTableAndItsLog)
{
    TestJobWindow w = GuestRoomWindow();
    w.snap.scheduleMode = true;
    w.snap.tbaSelected = true;
    w.snap.dtPicker1 = QDate(2024, 3, 6);
    w.snap.dtPicker2 = QTime(9, 15, 0);
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Iron"), QStringLiteral("1"),
                         QStringLiteral("TBA"));

    JobSaveOutcome outcome;
    ASSERT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_TRUE(outcome.AllSaved());

    EXPECT_TRUE(Rows(QStringLiteral("select * from tbJobMaster")).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select ") + kJobColumns + QStringLiteral(" from tbJobMasterSchedule")),
              (QList<QStringList>{{"1001",      "2024-03-06 09:15:00",
                                   "op1",       "1",
                                   "0512",      "5512",
                                   "G77",       "00H",
                                   "Ann O'Lee", "1",
                                   "TBA",       "TBA",
                                   "1xIron ",   "1",
                                   "",          "FO",
                                   "H01",       "0",
                                   "0",         " ",
                                   "TBA",       "",
                                   "1",         "0"}}));
    EXPECT_EQ(Rows(QStringLiteral(
                  "select nJobID, dtAddedDate, sAddedBy, sRoomNo, sGuestName, sAssignToUser, sRemarks, "
                  "dtCreated, nAction from tbJobMasterScheduleLog")),
              (QList<QStringList>{{"1001", "2024-03-06 09:15:00", "op1", "0512", "Ann O'Lee", "TBA",
                                   "1xIron ", "2024-03-05 14:30:07", "0"}}));

    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    const QList<clsMsgFmt> sche = Received(QStringLiteral("SCHE"));
    ASSERT_EQ(sche.size(), 1);
    EXPECT_EQ(sche[0].GetField(QStringLiteral("INF")), QStringLiteral("Send Schedule Job"));
    EXPECT_TRUE(sche[0]
                    .GetField(QStringLiteral("QRY"))
                    .startsWith(QStringLiteral("insert into tbJobMasterSchedule")));
    const clsMsgFmt notice = Received(QStringLiteral("MNEW")).first();
    EXPECT_EQ(notice.GetField(QStringLiteral("INF")),
              QStringLiteral("Notification for Schedule Job :: 1001"));
    EXPECT_EQ(notice.GetField(QStringLiteral("AST")), QStringLiteral("1"));
    EXPECT_FALSE(notice.MsgText().contains(QStringLiteral("|ITE")));
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs() == QStringList{"1001"}; }));
    EXPECT_FALSE(TodaysLog().contains(QStringLiteral("Save Job:")));
}

TEST_F(JobSaveE2E, SingleListWindowAlwaysWritesAssignTypeZero)
{
    TestJobWindow w = GuestRoomWindow();
    w.snap.windowName = QStringLiteral("frmNewJob2");
    w.snap.tbaSelected = true;
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Soap"), QStringLiteral("3"),
                         QStringLiteral("Lobby Runner || 501 ; 701"));
    ASSERT_TRUE(link_->SendSaveJobCmd2(w, 1));
    EXPECT_EQ(Rows(QStringLiteral("select nAssignType from tbJobMaster")), (QList<QStringList>{{"0"}}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    EXPECT_EQ(Received(QStringLiteral("MNEW")).first().GetField(QStringLiteral("AST")), QStringLiteral("0"));
}

TEST_F(JobSaveE2E, RefusedItemIsReportedAndKeptWhileTheOthersAreSaved)
{
    // The database refuses one job code; an empty list saves nothing.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tbJobMaster WHEN NEW.sJobCode = 'BAD' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    TestJobWindow empty = GuestRoomWindow();
    EXPECT_FALSE(link_->SendSaveJobCmd(empty, 1));

    TestJobWindow w = GuestRoomWindow();
    w.snap.items
        << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("BAD"), QStringLiteral("Broken"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("x"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0, 3}));
    EXPECT_EQ(outcome.notSaved, (QList<int>{1, 2}));
    EXPECT_TRUE(outcome.Partial());
    ASSERT_EQ(w.snap.items.size(), 2);
    EXPECT_EQ(w.snap.items[0].code, QStringLiteral("BAD"));
    EXPECT_EQ(w.snap.items[1].code, QStringLiteral("H02"));
    EXPECT_EQ(Rows(QStringLiteral("select nJobID, sJobCode from tbJobMaster order by nJobID")),
              (QList<QStringList>{{"1001", "H01"}, {"1003", "H03"}}));
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs().size() == 2; }));
    EXPECT_EQ(OtherClientNoticeJobs(), (QStringList{"1001", "1003"})) << "no notice for the refused item";
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendSaveJobCmd : items saved: 1, 4; not saved: 2, 3")));
}

TEST_F(JobSaveE2E, LostJobNumberStopsTheSaveAndARetrySavesTheRestOnce)
{
    failCounterCall_ = 2;
    TestJobWindow w = GuestRoomWindow();
    w.snap.items
        << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("2"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    ASSERT_FALSE(w.told.isEmpty());
    EXPECT_EQ(w.told.first(), QStringLiteral("Failed to get next job number."));
    EXPECT_EQ(outcome.saved, (QList<int>{0}));
    EXPECT_EQ(outcome.notSaved, (QList<int>{1, 2}));
    EXPECT_FALSE(outcome.AllSaved());
    ASSERT_EQ(w.snap.items.size(), 2);

    // The operator sends again: only the two items left are stored.
    JobSaveOutcome retry;
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &retry));
    EXPECT_TRUE(retry.AllSaved());
    EXPECT_TRUE(w.snap.items.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster order by nJobID")),
              (QList<QStringList>{{"H01"}, {"H02"}, {"H03"}}));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from tbJobSent")), (QList<QStringList>{{"3"}}));
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs().size() == 3; }));
}

TEST_F(JobSaveE2E, LinkDownSavesNothingAndKeepsEveryItem)
{
    TestJobWindow w = GuestRoomWindow();
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                         QStringLiteral("TBA"));
    server_->Stop();
    ASSERT_TRUE(WaitFor([this] { return link_->State() != frmSocket::sckConnected; }));
    JobSaveOutcome outcome;
    EXPECT_FALSE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.notSaved, (QList<int>{0}));
    EXPECT_EQ(w.snap.items.size(), 1);
}

TEST_F(JobSaveE2E, LinkLostWhileWaitingLeavesTheItemUnconfirmedAndStopsTheSave)
{
    // The server stores the second item, but the link drops before its answer arrives.
    link_->ReplyTimeoutSec = 1;
    afterBatch_ = [this](const QStringList& statements) {
        const QString batch = statements.join(QLatin1Char(' '));
        if (batch.contains(QStringLiteral("insert into tbJobMaster (")) &&
            batch.contains(QStringLiteral("'H02'")))
            link_->Disconnect();
    };

    TestJobWindow w = GuestRoomWindow();
    w.snap.items
        << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("1"), QStringLiteral("TBA"))
        << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"), QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0}));
    EXPECT_EQ(outcome.notSaved, (QList<int>{1, 2}));
    EXPECT_EQ(outcome.unconfirmed, (QList<int>{1}));
    EXPECT_TRUE(outcome.Partial());
    ASSERT_EQ(w.snap.items.size(), 2);
    EXPECT_EQ(w.snap.items[0].code, QStringLiteral("H02"));
    // The server did store the unconfirmed item; the third was never sent.
    EXPECT_EQ(Rows(QStringLiteral("select sJobCode from tbJobMaster order by nJobID")),
              (QList<QStringList>{{"H01"}, {"H02"}}));
    QTest::qWait(100);
    EXPECT_EQ(Received(QStringLiteral("MNEW")).size(), 1);
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendSaveJobCmd : items saved: 1; not saved: 2, 3")));
}

// The server dies with the second item's insert: stored, or lost before it ran.
TEST_F(JobSaveE2E, AnUnconfirmedItemIsSettledWithTheServerAndNeverStoredTwice)
{
    for (const bool storedBeforeTheCrash : {true, false}) {
        SCOPED_TRACE(storedBeforeTheCrash ? "stored before the crash" : "lost before it ran");
        Exec(QStringLiteral(
            "DELETE FROM tbJobMaster; DELETE FROM tbJobSent; UPDATE CounterJob SET CounterNo = 1000;"));
        link_->ReplyTimeoutSec = 1;
        auto isH02Insert = [](const QStringList& statements) {
            const QString batch = statements.join(QLatin1Char(' '));
            return batch.contains(QStringLiteral("insert into tbJobMaster (")) &&
                   batch.contains(QStringLiteral("'H02'"));
        };
        beforeBatch_ = [&](const QStringList& statements) {
            if (!isH02Insert(statements) || storedBeforeTheCrash)
                return false;
            link_->Disconnect();
            return true;
        };
        afterBatch_ = [&](const QStringList& statements) {
            if (isH02Insert(statements))
                link_->Disconnect();
        };

        TestJobWindow w = GuestRoomWindow();
        w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                             QStringLiteral("TBA"))
                     << Item(QStringLiteral("H02"), QStringLiteral("Pillow"), QStringLiteral("1"),
                             QStringLiteral("TBA"))
                     << Item(QStringLiteral("H03"), QStringLiteral("Kettle"), QStringLiteral("1"),
                             QStringLiteral("TBA"));
        JobSaveOutcome first;
        EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &first));
        EXPECT_EQ(first.unconfirmed, (QList<int>{1}));
        ASSERT_EQ(w.snap.items.size(), 2);
        EXPECT_EQ(w.snap.items[0].unconfirmedJobNo, 1002);
        ASSERT_EQ(w.told.size(), 1);
        EXPECT_EQ(
            w.told[0],
            QStringLiteral("Saved: item 1 (job 1001).\n"
                           "Not saved: items 2, 3. They are still in the list; send again to save them.\n"
                           "Item 2 may already be stored as job 1002: the server did not confirm it. "
                           "It is checked with the server before it is sent again."));

        // Sent again while the link is still down: nothing is sent, the number stays with the item.
        w.told.clear();
        JobSaveOutcome down;
        EXPECT_FALSE(link_->SendSaveJobCmd(w, 1, &down));
        EXPECT_EQ(down.unconfirmed, (QList<int>{0}));
        EXPECT_EQ(w.snap.items[0].unconfirmedJobNo, 1002);

        // The link comes back; the operator sends again.
        beforeBatch_ = nullptr;
        afterBatch_ = nullptr;
        link_->Connect();
        ASSERT_TRUE(WaitFor([this] { return link_->State() == frmSocket::sckConnected; }));
        w.told.clear();
        JobSaveOutcome retry;
        EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &retry));
        EXPECT_TRUE(retry.AllSaved());
        EXPECT_TRUE(w.snap.items.isEmpty());
        if (storedBeforeTheCrash) {
            EXPECT_EQ(retry.settledStored, (QList<int>{0}));
            EXPECT_EQ(retry.savedJobNos, (QList<qint32>{1002, 1003}));
            EXPECT_EQ(
                w.told,
                QStringList{QStringLiteral(
                    "Item 1 was found stored as job 1002 after the link came back; it was not sent again.")});
        } else {
            EXPECT_EQ(retry.settledMissing, (QList<int>{0}));
            EXPECT_EQ(retry.savedJobNos, (QList<qint32>{1003, 1004}));
            EXPECT_EQ(w.told, QStringList{QStringLiteral(
                                  "Item 1 had not been stored after all and was sent again.")});
        }
        // Every item is stored once.
        EXPECT_EQ(Rows(QStringLiteral(
                      "select sJobCode, count(*) from tbJobMaster group by sJobCode order by sJobCode")),
                  (QList<QStringList>{{"H01", "1"}, {"H02", "1"}, {"H03", "1"}}));
    }
}

TEST_F(JobSaveE2E, TextsTheFrameCannotCarryAreRefusedNamingTheirBox)
{
    const QString stx(QChar(2));
    const struct {
        std::function<void(JobEntrySnapshot&)> type;
        const char* told;
    } cases[] = {
        {[](JobEntrySnapshot& s) { s.txtCustName = QStringLiteral("Ann|Lee"); },
         "Guest Name holds \"|\", which cannot be sent. Remove it and send again."},
        {[&](JobEntrySnapshot& s) { s.txtRoomNo = QStringLiteral("05") + stx; },
         "Room No holds Chr(2), which cannot be sent. Remove it and send again."},
        {[](JobEntrySnapshot& s) {
             s.items[0].others = QStringLiteral("x") + QChar(6) + QStringLiteral("delete from tbJobMaster");
         },
         "Item 1 other details holds Chr(6), which cannot be sent. Remove it and send again."},
        {[](JobEntrySnapshot& s) { s.items[0].assignee = QStringLiteral("Lobby | Runner || 501 ; 701"); },
         "Item 1 assignee holds \"|\", which cannot be sent. Remove it and send again."},
    };
    for (const auto& c : cases) {
        TestJobWindow w = GuestRoomWindow();
        w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                             QStringLiteral("TBA"));
        c.type(w.snap);
        JobSaveOutcome outcome;
        EXPECT_FALSE(link_->SendSaveJobCmd(w, 1, &outcome));
        EXPECT_EQ(outcome.refusal, QString::fromUtf8(c.told));
        EXPECT_EQ(w.told, QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(outcome.notSaved, (QList<int>{0}));
        EXPECT_EQ(w.snap.items.size(), 1);
    }
    // Nothing reached the server: no job number taken, nothing stored.
    QTest::qWait(100);
    EXPECT_TRUE(serverFrames_.isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("select CounterNo from CounterJob")), (QList<QStringList>{{"1000"}}));
    // A runner entry's own "||" is no refusal.
    TestJobWindow ok = GuestRoomWindow();
    ok.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Towel"), QStringLiteral("1"),
                          QStringLiteral("Lobby Runner || 501 ; 701"));
    EXPECT_TRUE(link_->SendSaveJobCmd(ok, 1));
}

TEST_F(JobSaveE2E, FailedScheduleLogStopsTheSaveWithoutANotice)
{
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tbJobMasterScheduleLog "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    TestJobWindow w = GuestRoomWindow();
    w.snap.scheduleMode = true;
    w.snap.dtPicker1 = QDate(2024, 3, 6);
    w.snap.dtPicker2 = QTime(9, 15, 0);
    w.snap.items << Item(QStringLiteral("H01"), QStringLiteral("Iron"), QStringLiteral("1"),
                         QStringLiteral("TBA"))
                 << Item(QStringLiteral("H02"), QStringLiteral("Board"), QStringLiteral("1"),
                         QStringLiteral("TBA"));
    JobSaveOutcome outcome;
    // The first job is stored (so the result is true and it leaves the window), but not
    // announced; the second is not handled.
    EXPECT_TRUE(link_->SendSaveJobCmd(w, 1, &outcome));
    EXPECT_EQ(outcome.saved, (QList<int>{0}));
    EXPECT_EQ(outcome.notSaved, (QList<int>{1}));
    ASSERT_EQ(w.snap.items.size(), 1);
    EXPECT_EQ(w.snap.items[0].code, QStringLiteral("H02"));
    EXPECT_EQ(Rows(QStringLiteral("select nJobID from tbJobMasterSchedule")), (QList<QStringList>{{"1001"}}));
    EXPECT_EQ(Received(QStringLiteral("SCHE")).size(), 1);
    QTest::qWait(100);
    EXPECT_TRUE(Received(QStringLiteral("MNEW")).isEmpty());
    EXPECT_TRUE(TodaysLog().contains(QStringLiteral("SendSaveJobCmd : ")));
}

TEST_F(JobSaveE2E, JobDurationFallsBackFromTheCodeToTheType)
{
    struct Case {
        const char *code, *type, *minutes;
    } cases[] = {{"H01", "00H", "15"}, {"C10", "00C", "20"}, {"Z99", "00Z", "0"}, {"Q'1", "00Q", "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(QString::number(
                      JobStatements::ReadExpiryMinutes(QString::fromUtf8(c.code), QString::fromUtf8(c.type))),
                  QString::fromUtf8(c.minutes))
            << c.code;
}

class FollowUpE2E : public JobSaveE2E {
protected:
    void SetUp() override
    {
        JobSaveE2E::SetUp();
        Exec(QStringLiteral("INSERT INTO tbJobMaster (nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, "
                            "sAssignToDept, sAssignToUser, "
                            "sMobileNo, sJobCode, sCourtesy) VALUES (1234, '2024-03-05 10:00:00', 'op2', 1, "
                            "'0512', 'Lobby Runner', "
                            "'701', '501', 'H01', 0);"
                            "INSERT INTO tbJobReminder (nJobID, sPagingName) VALUES (1234, '701'), (1234, "
                            "'799'), (1234, '701'), "
                            "(1234, '702'), (999, '702');"));
    }
};

TEST_F(FollowUpE2E, ReassignToARunnerAndToFreeText)
{
    AssignJobSnapshot f;
    f.cboIndv = QStringLiteral("Sean O'Brien || 502;702");
    f.lblAssignTo = QStringLiteral("Lobby Runner");
    f.lblItemCode = QStringLiteral("H01");
    ASSERT_TRUE(link_->SendAssignJobCmd(f, 1234, 30));
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"702", "Sean O'Brien", "502"}}));
    EXPECT_EQ(Rows(QStringLiteral(
                  "select nJobID, sAddedBy, dtAddedDate, nStatus, sRemarks, nIsNew from tbJobFollowUp")),
              (QList<QStringList>{{"1234", "op1", "2024-03-05 14:30:07", "1",
                                   "ReAssign Job 1234 By:op1 From : Lobby Runner To : Sean O'Brien", "0"}}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    clsMsgFmt notice = Received(QStringLiteral("MNEW")).last();
    EXPECT_EQ(Received(QStringLiteral("MSGQ")).last().GetField(QStringLiteral("INF")),
              QStringLiteral("AssignJobAdd FollowUp for Job : 1234"));
    EXPECT_EQ(notice.GetField(QStringLiteral("JOB")), QStringLiteral("1234"));
    EXPECT_EQ(notice.GetField(QStringLiteral("AST")), QStringLiteral("0"));
    EXPECT_EQ(notice.GetField(QStringLiteral("ASD")), QStringLiteral("Sean O''Brien"));
    EXPECT_EQ(notice.GetField(QStringLiteral("ASU")), QStringLiteral("702"));
    EXPECT_EQ(notice.GetField(QStringLiteral("ITE")), QStringLiteral("H01"));

    // Free text: no pager and no runner's number, whatever the runner combo shows.
    f.runnerChosen = false;
    f.txtAssign = QStringLiteral(" Night | desk ");
    f.lblAssignTo = QStringLiteral("Sean O'Brien");
    // A bar the frame cannot carry is refused, not dropped.
    EXPECT_EQ(JobStatements::UnsendableText(f),
              QStringLiteral("Assign To holds \"|\", which cannot be sent. Remove it and send again."));
    EXPECT_FALSE(link_->SendAssignJobCmd(f, 1234, 0));
    EXPECT_EQ(Received(QStringLiteral("MSGQ")).size(), 1);
    f.txtAssign = QStringLiteral(" Night  desk ");
    ASSERT_TRUE(link_->SendAssignJobCmd(f, 1234, 0));
    EXPECT_EQ(Rows(QStringLiteral(
                  "select sAssignToUser, sAssignToDept, sMobileNo from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"", "Night  desk", ""}}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 2; }));
    notice = Received(QStringLiteral("MNEW")).last();
    EXPECT_EQ(notice.GetField(QStringLiteral("ASU")), QString());
    EXPECT_EQ(notice.GetField(QStringLiteral("ASD")), QStringLiteral("Night  desk"));
    ASSERT_TRUE(WaitFor([this] { return OtherClientNoticeJobs() == QStringList{"1234", "1234"}; }));
}

TEST_F(FollowUpE2E, CourtesyCallIsRecordedAndARefusedRecordIsAFailure)
{
    CourtesySnapshot f;
    f.dtDate = QDate(2024, 3, 5);
    f.dtTime = QTime(15, 0, 0);
    f.txtAgent = QStringLiteral(" Amy ");
    f.guestFeedback = 3;
    f.txtComment = QStringLiteral("Guest's on DND");
    f.lblItemCode = QStringLiteral("H01");
    ASSERT_TRUE(link_->SendSaveCourtesyCmd(f, 1234));
    EXPECT_EQ(
        Rows(QStringLiteral("select JobID, cDate, cTime, Status, Agent, Remarks from tbCourtesy")),
        (QList<QStringList>{{"1234", "2024-03-05 00:00:00", "15:00:00", "4", "Amy", "Guest's on DND"}}));
    EXPECT_EQ(Rows(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"1"}}));
    ASSERT_TRUE(WaitFor([this] { return Received(QStringLiteral("MNEW")).size() == 1; }));
    const clsMsgFmt notice = Received(QStringLiteral("MNEW")).last();
    EXPECT_EQ(
        notice.MsgText(),
        QStringLiteral(
            "MNEW|MACST01|UIDop1|INFNotification for New Job :: 1234|CNT%1|JOB1234|AST0|ASD|ASU|ITEH01|")
            .arg(link_->CommandCounter()));

    // A record the database refuses: no mark on the job, no notice, and the caller hears of it.
    Exec(QStringLiteral(
        "UPDATE tbJobMaster SET sCourtesy = 0;"
        "CREATE TRIGGER refuse BEFORE INSERT ON tbCourtesy BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(link_->SendSaveCourtesyCmd(f, 1234));
    EXPECT_EQ(Rows(QStringLiteral("select sCourtesy from tbJobMaster where nJobID = 1234")),
              (QList<QStringList>{{"0"}}));
    QTest::qWait(100);
    EXPECT_EQ(Received(QStringLiteral("MNEW")).size(), 1);
}

TEST_F(FollowUpE2E, CancelAndCompletePageEveryRemindedRunnerAndTheEndpointHearsOfIt)
{
    HttpEndpoint endpoint;
    const quint16 httpPort = endpoint.Listen();
    ASSERT_NE(httpPort, 0);
    Globals::Workstation.URL = QStringLiteral("http://127.0.0.1:%1").arg(httpPort);

    ASSERT_TRUE(link_->SendCancelJobCmd(QStringLiteral("1234")));
    ASSERT_TRUE(WaitFor([this] { return server_->Pages().size() == 3; }));
    ASSERT_TRUE(link_->SendCompleteJobCmd(QStringLiteral("1234")));
    ASSERT_TRUE(WaitFor([this] { return server_->Pages().size() == 6; }));
    SMSHttp().sendSMS(QStringLiteral("completejob"), QStringLiteral("1234"), QString());

    const QList<CallCenterServer::Page> pages = server_->Pages();
    QStringList seen;
    QStringList counters;
    for (const CallCenterServer::Page& p : pages) {
        seen << p.pgp + QLatin1Char('/') + p.pgn + QLatin1Char('/') + p.job + QLatin1Char('/') + p.rem;
        counters << p.cnt;
        EXPECT_EQ(p.mac, QStringLiteral("ST01"));
        EXPECT_EQ(p.uid, QStringLiteral("op1"));
        EXPECT_TRUE(p.aid.isEmpty() && p.att.isEmpty());
    }
    // The reminder to a pager without a directory entry (799) is skipped, not the end.
    EXPECT_EQ(seen, (QStringList{"501/701/888/Cancel Job# (1234)", "501/701/888/Cancel Job# (1234)",
                                 "502/702/888/Cancel Job# (1234)", "501/701/888/OK#1234",
                                 "501/701/888/OK#1234", "502/702/888/OK#1234"}));
    counters.removeDuplicates();
    EXPECT_EQ(counters.size(), 6);
    EXPECT_TRUE(TodaysLog().contains(
        QStringLiteral("SendCancelJobCmd : a reminder of job 1234 has no paging-directory entry")));

    ASSERT_EQ(endpoint.Posts().size(), 1);
    const HttpEndpoint::Post post = endpoint.Posts().first();
    EXPECT_EQ(post.path, QStringLiteral("/DERUdavaz.php"));
    EXPECT_EQ(post.body, QByteArray("maid_id=1234&action=completejob"));
    EXPECT_EQ(post.Field(QStringLiteral("action")), QStringLiteral("completejob"));
    EXPECT_EQ(post.hostHeader, QByteArray("127.0.0.1"));

    // No reminders: nobody is paged; a job id that is no number pages nobody and fails.
    EXPECT_TRUE(link_->SendCompleteJobCmd(QStringLiteral("4321")));
    EXPECT_FALSE(link_->SendCompleteJobCmd(QStringLiteral("1234 or 1=1")));
    QTest::qWait(100);
    EXPECT_EQ(server_->Pages().size(), 6);
    Globals::Workstation.URL.clear();
}

TEST_F(FollowUpE2E, PagesFailWithTheLinkDown)
{
    server_->Stop();
    ASSERT_TRUE(WaitFor([this] { return link_->State() != frmSocket::sckConnected; }));
    EXPECT_FALSE(link_->SendCancelJobCmd(QStringLiteral("1234")));
    EXPECT_TRUE(link_->SendCancelJobCmd(QStringLiteral("4321"))); // nobody to page
}

} // namespace
