#pragma once
// A main window over a fixture database in a temporary program folder, with the user's view
// set as the login leaves it and the layout store redirected into the folder.
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "mainwindow/frmincomingmessage.h"
#include "mainwindow/frmmain.h"
#include "mainwindowtestdb.h"
#include "testsupport.h"

#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

namespace MainWindowTest {

// The notice window as the start-up leaves it: parked off every screen, out of sight.
inline std::unique_ptr<frmIncomingMessage> ParkedNoticeWindow()
{
    auto notice = std::make_unique<frmIncomingMessage>();
    notice->Park();
    return notice;
}

class WindowFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        Module_Common::ResetConnections();
        Globals::Workstation.SQLServer = false;
        Globals::Workstation.DataSource = Path(QStringLiteral("VuviVedari.db"));
        Globals::User.UserID = QStringLiteral("op1");
        Globals::User.UserDept = QStringLiteral("Call Centre");
        Globals::Workstation.Property = QStringLiteral("*");
        Globals::User.SecurityJobTypeFilter.clear();
        Globals::User.UserJobTypeFilter = QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002')");
        Globals::User.UserStatusFilter.clear();
        Globals::User.ShowByType = QStringLiteral("3");
        Globals::User.ShowAddedBy = QStringLiteral("3");
        Globals::Workstation.ShowAllPending = true;
        Globals::Workstation.ShowAllIncompleteTimeout = false;
        Globals::User.UseSystemDate = true;
        Globals::User.RefreshTime = 60;
        Globals::Session.RefreshBusy = false;
        Globals::Workstation.Language = 0;
        Globals::SocketForm = nullptr;
        Globals::IncomingForm = nullptr;
        Globals::Workstation.CompanyName = QStringLiteral("Test Hotel");
    }
    void TearDown() override
    {
        window_.reset();
        Globals::MainForm = nullptr;
        Globals::Session.RefreshBusy = false;
        Module_Common::ResetConnections();
        ProgramFolderFixture::TearDown();
    }
    // A new main window, not loaded yet, its timers stopped and its end recorded.
    frmMain& NewWindow()
    {
        window_ = std::make_unique<frmMain>();
        window_->LoadPauseMs = 0;
        window_->EndProgram = [this] { ++ended_; };
        window_->TmrReFresh()->stop();
        window_->Uptim()->stop();
        Globals::MainForm = window_.get();
        return *window_;
    }
    frmMain& LoadWindow()
    {
        frmMain& w = NewWindow();
        w.Load();
        Settle(w);
        w.TmrReFresh()->stop();
        return w;
    }
    // Runs the event loop until the window's lists are loaded and no reload is due.
    static void Settle(frmMain& w)
    {
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.ReloadActive(); }, 30000)) << "the lists never settled";
    }

    std::unique_ptr<frmMain> window_;
    int ended_ = 0;
};

} // namespace MainWindowTest
