// A guest's call that comes in while the operator is still at the login dialog: it is kept, and
// its job-entry window opens once the main window is up.
#include "startupwindows.h"
#include "testsupport.h"

#include "foundation/database.h"
#include "foundation/globals.h"
#include "jobentry/jobentryform.h"
#include "mainwindow/frmlogin.h"
#include "mainwindow/startup.h"
#include "serverlink/frmsocket.h"
#include "standins/callcenterserver.h"
#include "standins/sqlbatch.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace e2e_callduringlogin {

class CallDuringLogin : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        const QString dbFile = Path(QStringLiteral("VuviVedari.db"));
        ASSERT_TRUE(TestSupport::CopyDemoDatabase(dbFile));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        Module_Common::ResetConnections();
        Globals::User.UserID.clear();
        Globals::Session.RefreshBusy = false;
        QString error;
        server_ = std::make_unique<CallCenterServer>(StandinDb::OpenSqliteExecutor(dbFile, &error));
        CallCenterServer::Options options;
        options.port = 0;
        ASSERT_TRUE(server_->Start(options)) << error.toStdString();
        TestSupport::WriteFile(Path(QStringLiteral("VADazuze.ini")),
                               QStringLiteral("[General]\r\nSQLServer=0\r\nMAC=TEST01\r\nDATA_SOURCE=%1\r\n"
                                              "CCServerIP=127.0.0.1\r\nCCServerPort=%2\r\nProperty=*\r\n")
                                   .arg(dbFile)
                                   .arg(server_->Port())
                                   .toUtf8());
        TestSupport::WriteFile(Path(QStringLiteral("FirstRun.dat")), "01/01/2024 09:00:00 AM\r\n");
    }
    void TearDown() override
    {
        // Deleting a window can take other top-level widgets with it: keep guarded pointers first.
        QList<QPointer<QWidget>> entries;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<JobEntryForm*>(w))
                entries << w;
        for (const QPointer<QWidget>& w : entries)
            delete w.data();
        ReleaseStartupWindows();
        server_.reset();
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    std::unique_ptr<CallCenterServer> server_;
};

TEST_F(CallDuringLogin, TheCallsEntryWindowOpensOnceTheMainWindowIsUp)
{
    // At the login dialog: the call comes in, then the operator logs in.
    bool called = false;
    QTimer atLogin;
    QObject::connect(&atLogin, &QTimer::timeout, [&] {
        frmLogin* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmLogin*>(w); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return;
        atLogin.stop();
        called = server_->PushIncomingCall(QStringLiteral("1104"), QStringLiteral("51104"),
                                           QStringLiteral("Anna Müller"), QStringLiteral("G20111")) > 0;
        QTest::qWait(300); // the notice reaches the link while the dialog is up
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtUserName")),
                         QStringLiteral("operator"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                         QStringLiteral("oper1234"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    atLogin.start(20);
    Module_Main::StartupOptions options;
    options.pauseMs = 0;
    options.linkLoaded = [](frmSocket& link) { link.ReplyTimeoutSec = 5; };
    ASSERT_EQ(Module_Main::RunStartup(options), Module_Main::StartupOutcome::Running);
    ASSERT_TRUE(called);

    // The call's window opens once the main window is up (at once, or at the link's next tick).
    QStringList rooms;
    TestSupport::WaitFor(
        [&] {
            rooms.clear();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<JobEntryForm*>(w) && w->isVisible())
                    if (auto* room = w->findChild<QLineEdit*>(QStringLiteral("txtRoomNo")))
                        rooms << room->text();
            return !rooms.isEmpty();
        },
        5000);
    QTest::qWait(200); // and only one
    rooms.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<JobEntryForm*>(w) && w->isVisible())
            if (auto* room = w->findChild<QLineEdit*>(QStringLiteral("txtRoomNo")))
                rooms << room->text();
    EXPECT_EQ(rooms, QStringList{QStringLiteral("1104")});
}

} // namespace e2e_callduringlogin
