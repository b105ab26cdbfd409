#pragma once
// The end-to-end ground of the server link's tests: a fresh demo hotel database, the
// call-center server stand-in on a free loopback port running the client's SQL on it, and a
// loaded frmSocket in a temporary program folder pointed at that server. The database layer
// of the client points at the same file.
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
        ProgramFolderFixture::SetUp();
        dbFile_ = Path(QStringLiteral("hotel.db"));
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(dbFile_)) << "the demo database could not be made";

        Globals::Workstation.SQLServer = false;
        Globals::Workstation.DataSource = dbFile_;
        Globals::Workstation.LogQuery = 1;
        Globals::User.UserID = QStringLiteral("operator");
        QString error;
        server_ = std::make_unique<CallCenterServer>(StandinDb::OpenSqliteExecutor(dbFile_, &error));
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

    void TearDown() override
    {
        link_.reset();
        server_.reset();
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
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

    QString dbFile_;
    std::unique_ptr<CallCenterServer> server_;
    std::unique_ptr<frmSocket> link_;
};
