#pragma once
// Undoes what a start-up left behind: the main window (without ending the test program), the
// hidden server link, the notice window and the single-instance lock.
#include "foundation/globals.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/startup.h"
#include "serverlink/frmsocket.h"

inline void ReleaseStartupWindows()
{
    if (auto* main = qobject_cast<frmMain*>(Globals::MainForm.data())) {
        main->EndProgram = [] {};
        delete main;
    }
    Globals::MainForm = nullptr;
    if (auto* link = qobject_cast<frmSocket*>(Globals::SocketForm.data())) {
        link->Unload();
        delete link;
    }
    Globals::SocketForm = nullptr;
    delete Globals::IncomingForm.data();
    Globals::IncomingForm = nullptr;
    Module_Main::ReleaseInstanceLock();
}
