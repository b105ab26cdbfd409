#pragma once
// The end-to-end ground of the server link's tests: a fresh demo hotel database, the
// call-center server stand-in on a free loopback port running the client's SQL on it, and a
// loaded frmSocket in a temporary program folder pointed at that server. The database layer
// of the client points at the same file. A fixture that sets road_ before LinkFixture::SetUp
// runs the same on the ODBC road (the demo hotel in PostgreSQL, the client with SQLServer = 1).
#include "roads.h"

#include "foundation/clsmsgfmt.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"
#include "testsupport.h"

#include "foundation/clock.h"

#include <QTest>
#include <QTimer>

#include <memory>

class LinkFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        PgTestDb::OdbcFolder(); // before any ODBC use of the process
        ProgramFolderFixture::SetUp();
        OLV_REQUIRE_ROAD(road_);
        dbFile_ = Path(QStringLiteral("hotel.db"));
        const QString why = Roads::MakeDemoHotel(road_, dbFile_);
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();

        Globals::Workstation.LogQuery = 1;
        Globals::User.UserID = QStringLiteral("operator");
        QString error;
        server_ = std::make_unique<CallCenterServer>(
            StandinDb::OpenExecutor(road_ == Roads::Road::Odbc, Roads::RoadSource(road_, dbFile_), &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        StartLink(CallCenterServer::Options{});
    }

    // Starts the server on a free port with the options, writes the client's settings (with the
    // extra [General] lines) and loads a link connected to it.
    void StartLink(CallCenterServer::Options options, const QString& extraGeneral = QString())
    {
        link_.reset();
        options.port = 0;
        ASSERT_TRUE(server_->Start(options));
        lastPort_ = server_->Port();
        TestSupport::WriteFile(
            Path(QStringLiteral("VADazuze.ini")),
            (QStringLiteral("[General]\r\nMAC=ST01\r\nCCServerIP=127.0.0.1\r\nCCServerPort=%1\r\n")
                 .arg(server_->Port()) +
             extraGeneral)
                .toUtf8());
        link_ = std::make_unique<frmSocket>();
        link_->ReplyTimeoutSec = 10;
        link_->Load();
        link_->Timer1()->stop();
        link_->Timer2()->stop();
        ASSERT_TRUE(QTest::qWaitFor([this] { return link_->Status() == 1; }, 5000));
    }

    // Starts the stopped server again on the port the link knows, and waits until the link is
    // connected again (its own reconnect timer does that).
    void RestartServer(CallCenterServer::Options options = {})
    {
        const quint16 port = lastPort_;
        options.port = port;
        ASSERT_TRUE(server_->Start(options)) << "cannot listen again on port " << port;
    }

    void TearDown() override
    {
        link_.reset();
        server_.reset();
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }

    // The frames of the list that carry this header (first, or after a frame start), parsed, in
    // their order.
    static QList<clsMsgFmt> FramesWith(const QStringList& frames, const QString& header)
    {
        QList<clsMsgFmt> out;
        for (const QString& f : frames) {
            if (!f.contains(QChar(2) + header) && !f.startsWith(header))
                continue;
            clsMsgFmt m;
            m.SetMsg(f);
            out << m;
        }
        return out;
    }

    // One value read straight from the database file.
    QString DbValue(const QString& sql)
    {
        Module_Common::Recordset rs;
        QString err;
        if (!Module_Common::ExecRS(sql, rs, err))
            return QString();
        return rs.Text(0);
    }

    Roads::Road road_ = Roads::Road::SQLite;
    quint16 lastPort_ = 0;
    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
    std::unique_ptr<frmSocket> link_;
};

// LinkFixture on the road of the test's parameter (INSTANTIATE_TEST_SUITE_P(..., Roads::Both(), ...)).
class RoadLinkFixture : public LinkFixture, public ::testing::WithParamInterface<Roads::Road> {
protected:
    void SetUp() override
    {
        road_ = GetParam();
        LinkFixture::SetUp();
    }
};
