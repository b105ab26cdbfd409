#pragma once
// The ground of the job-save end-to-end tests, on either database road (the test parameter): a
// fresh hotel database (SQLite, or copied into PostgreSQL for the ODBC road), the call-center
// server stand-in running the client's SQL on it, a loaded frmSocket connected to it and a
// second operator's station listening for what the server pushes. Both test files of the job
// save share this fixture (one fixture class per GoogleTest suite), so it has a namespace of its
// own rather than an anonymous one.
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
#include "roaddb.h"
#include "roads.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ostream>

static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace JobSaveTest {

using TestSupport::WaitFor;

inline const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30, 7));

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

inline JobItemEntry Item(const QString& code, const QString& desc, const QString& qty,
                         const QString& assignee, const QString& others = QString())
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

class JobSaveE2E : public TestSupport::ProgramFolderFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        road_ = GetParam();
        OLV_REQUIRE_ROAD(road_);
        Clock::SetFixed(kNow);
        Globals::Workstation.LogQuery = 1;
        Globals::User.UserID = QStringLiteral("op1");
        Globals::User.UserDept = QStringLiteral("FO");
        dbFile_ = Path(QStringLiteral("VuviVedari.db"));
        db_ = std::make_unique<Roads::RoadDb>(Roads::Road::SQLite, dbFile_);
        CreateDatabase();
        if (road_ == Roads::Road::Odbc) {
            const QString why = Roads::CopySqliteToPostgres(dbFile_);
            ASSERT_TRUE(why.isEmpty()) << why.toStdString();
            db_ = std::make_unique<Roads::RoadDb>(road_, dbFile_);
        }
        Roads::UseRoad(road_, dbFile_);

        QString error;
        real_ = StandinDb::OpenExecutor(road_ == Roads::Road::Odbc, Roads::RoadSource(road_, dbFile_), &error);
        ASSERT_TRUE(real_) << error.toStdString();
        server_ = std::make_unique<CallCenterServer>([this](const Batch& batch) {
            const QStringList& statements = batch.statements;
            if (statements.join(QLatin1Char(' ')).contains(QStringLiteral("CounterJob")) &&
                ++counterCalls_ == failCounterCall_)
                return BatchOutcome{false, QString(), QStringLiteral("counter refused")};
            if (beforeBatch_ && beforeBatch_(statements))
                return BatchOutcome{true, QString(), QString()};
            const BatchOutcome out = real_(batch);
            if (afterBatch_)
                afterBatch_(statements);
            return out;
        });
        // The fault hooks (beforeBatch_, afterBatch_) drop the link in the middle of a batch: the
        // batches run inside the frame's handling, on the thread of the link under test.
        server_->SetBatchesOnThreadOfTheirOwn(false);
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
        ProgramFolderFixture::TearDown();
    }

    // Runs a script straight on the road's database (test set-up only).
    void Exec(const QString& sql) { ASSERT_EQ(db_->Run(sql), QString()) << sql.toStdString(); }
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
    QList<QStringList> Rows(const QString& sql) { return db_->Table(sql); }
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

    Roads::Road road_ = Roads::Road::SQLite;
    QString dbFile_;
    std::unique_ptr<Roads::RoadDb> db_;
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

inline const QString kJobColumns = QStringLiteral(
    "nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, sJobType, sGuestName, nAssignType, "
    "sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, sAddedUserDept, sJobCode, sCourtesy, "
    "Duration, "
    "dtNextExpire, sMobileNo, sOther, sQty, nPicture");

} // namespace JobSaveTest
