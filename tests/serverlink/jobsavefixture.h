#pragma once
// The ground of the job-save end-to-end tests: a fresh SQLite hotel database, the call-center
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

inline const QString kJobColumns = QStringLiteral(
    "nJobID, dtAddedDate, sAddedBy, nStatus, sRoomNo, sExtNo, sGuestCode, sJobType, sGuestName, nAssignType, "
    "sAssignToDept, sAssignToUser, sRemarks, nIsNew, sNotifyUsers, sAddedUserDept, sJobCode, sCourtesy, "
    "Duration, "
    "dtNextExpire, sMobileNo, sOther, sQty, nPicture");

} // namespace JobSaveTest
