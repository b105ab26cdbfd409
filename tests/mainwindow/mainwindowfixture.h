#pragma once
// A main window over a fixture database in a temporary program folder, with the user's view
// set as the login leaves it and the layout store redirected into the folder.
#include "foundation/clock.h"
#include "foundation/database.h"
#include "foundation/globals.h"
#include "mainwindow/frmmain.h"
#include "mainwindowtestdb.h"
#include "testsupport.h"

#include <QSettings>
#include <QTimer>

#include <memory>

namespace MainWindowTest {

class WindowFixture : public TestSupport::ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("registry")));
        Module_Common::ResetConnections();
        Globals::SQLServer = false;
        Globals::DataSource = Path(QStringLiteral("VuviVedari.db"));
        Globals::UserID = QStringLiteral("op1");
        Globals::UserDept = QStringLiteral("Call Centre");
        Globals::Property = QStringLiteral("*");
        Globals::SecurityJobTypeFilter.clear();
        Globals::UserJobTypeFilter = QStringLiteral("(a.sJobType = '001' OR a.sJobType = '002')");
        Globals::UserStatusFilter.clear();
        Globals::ShowByType = QStringLiteral("3");
        Globals::ShowAddedBy = QStringLiteral("3");
        Globals::ShowAllPending = true;
        Globals::ShowAllIncompleteTimeout = false;
        Globals::UseSystemDate = true;
        Globals::RefreshTime = QStringLiteral("60");
        Globals::RefreshTick = 0;
        Globals::RefreshBusy = false;
        Globals::Language = 0;
        Globals::SocketForm = nullptr;
        Globals::IncomingForm = nullptr;
        Globals::CompanyName = QStringLiteral("Test Hotel");
    }
    void TearDown() override
    {
        window_.reset();
        Globals::MainForm = nullptr;
        Globals::RefreshBusy = false;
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
        w.TmrReFresh()->stop();
        return w;
    }

    std::unique_ptr<frmMain> window_;
    int ended_ = 0;
};

} // namespace MainWindowTest
